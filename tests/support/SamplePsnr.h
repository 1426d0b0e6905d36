// How near two pictures of 8-bit samples are, as lossy coders are judged.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace ZAVTest {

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
