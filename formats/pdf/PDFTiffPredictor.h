// The TIFF horizontal predictor (TIFF 6.0 section 14; PDF /Predictor 2):
// each sample stored as its difference to the same sample of the pixel to
// its left, row by row.
#pragma once

#include <cstdint>

namespace ZAV {

class CZAVImg;

// True when Deflate data of a picture of that depth and TIFF predictor
// setting carries the predictor: the setting is 2 and the picture has 8 bits
// per sample (8 or 24 bits per pixel). Whoever describes the data asks this,
// so the description and the bytes agree.
bool CarriesHorizontalPredictor(int bitsPerPixel, int tiffPredictor);
// The same for the image's own depth and setting.
bool UsesHorizontalPredictor(const CZAVImg& image);
void ApplyHorizontalPredictor(uint8_t* pixels, int width, int height, int samplesPerPixel);
void UndoHorizontalPredictor(uint8_t* pixels, int width, int height, int samplesPerPixel);

}  // namespace ZAV
