// Pictures of 8-bit samples as the JPEG 2000 tests meet them: raw planes
// put back into pixels, and how near two pictures are, as lossy coders are
// judged.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace ZAVTest {

// Planes one after another (as opj_decompress writes a .raw file) into
// pixels of their components side by side.
inline std::vector<uint8_t> InterleavedPlanes(const std::vector<uint8_t>& planar, uint32_t components)
{
    std::vector<uint8_t> pixels(planar.size());
    const size_t count = planar.size() / components;
    for (size_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < components; ++c)
            pixels[i * components + c] = planar[c * count + i];
    return pixels;
}

// Peak signal-to-noise ratio in dB; 99 when equal, 0 when the lengths differ.
inline double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * a.size() / sum);
}

}  // namespace ZAVTest
