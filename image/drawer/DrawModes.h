// The drawer's draw modes: what CZAVImgDrawer::Paint does with the image.
// Mode 2 and values outside 0 to 6 draw nothing.
#pragma once

namespace ZAV {

// The copy or stretch path.
constexpr int kDrawModePlain = 0;
// Resampled to the target by area averaging, then smoothed.
constexpr int kDrawModeAntialiasFiltered = 1;
// As mode 1; a picture of a 1-bit image also gets its contrast stretched.
constexpr int kDrawModeAntialiasStretched = 3;
// Resampled to the target by area averaging alone.
constexpr int kDrawModeAntialiasResample = 4;
// The copy or stretch path, leaving the transparent colour out.
constexpr int kDrawModeTransparent = 5;
// The copy or stretch path; the image-edit object sets the drawer up for it
// as for mode 5, without DrawDib and without a background fill.
constexpr int kDrawModeNoBackground = 6;

}  // namespace ZAV
