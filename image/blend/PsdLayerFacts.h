// What the layer record of a Photoshop document says about one layer, as
// the PSD decoder read it and CZAVImg::CompositePsdLayers lays it: the
// decoder keeps one per layer with every frame it decodes.
#pragma once

#include <cstdint>
#include <string>

namespace ZAV {

struct CPsdLayerFacts {
    // The layer's bounds on the canvas.
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string blendKey;
    uint8_t opacity = 255;      // the record's opacity byte
    uint8_t fillOpacity = 255;  // the "iOpa" block's; opaque without one
    bool visible = true;        // bit 1 of the record's flags clear
    // The user mask's rectangle, what it is outside it, and whether it is on
    // (bit 1 of its flags clear).
    int32_t maskLeft = 0;
    int32_t maskTop = 0;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    uint8_t maskColour = 255;
    bool maskEnabled = true;
};

}  // namespace ZAV
