/*
 * Encodes and decodes the horizontal predictor in place over tightly packed rows of 8-bit samples,
 * and decides from a depth and a predictor setting whether data carries it.
 */
#include "formats/pdf/PDFTiffPredictor.h"

#include <cstddef>

#include "formats/pdf/PDFCodes.h"
#include "image/object/ZAVImg.h"

namespace ZAV {

bool CarriesHorizontalPredictor(int bitsPerPixel, int tiffPredictor)
{
    return (bitsPerPixel == 8 || bitsPerPixel == 24) && tiffPredictor == kTiffPredictorHorizontal;
}

bool UsesHorizontalPredictor(const CZAVImg& image)
{
    return CarriesHorizontalPredictor(image.GetBitsPerPixel(), image.m_tiffOptionA);
}

void ApplyHorizontalPredictor(uint8_t* pixels, int width, int height, int samplesPerPixel)
{
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(samplesPerPixel);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        // Runs right to left so that each sample loses its left neighbour's original value; the
        // first pixel of a row stays as it is, and the results wrap modulo 256: 10 12 15 gives 10
        // 2 3.
        for (size_t i = rowBytes; i-- > static_cast<size_t>(samplesPerPixel);)
            row[i] = static_cast<uint8_t>(row[i] - row[i - static_cast<size_t>(samplesPerPixel)]);
    }
}

void UndoHorizontalPredictor(uint8_t* pixels, int width, int height, int samplesPerPixel)
{
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(samplesPerPixel);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        // Runs left to right, because each sum needs the neighbour already restored: 10 2 3 gives
        // back 10 12 15.
        for (size_t i = static_cast<size_t>(samplesPerPixel); i < rowBytes; ++i)
            row[i] = static_cast<uint8_t>(row[i] + row[i - static_cast<size_t>(samplesPerPixel)]);
    }
}

}  // namespace ZAV
