// The formulas of the public raster-operation tables ([MS-WMF] 2.1.1.2 and
// 2.1.1.31) evaluated on their own: reverse Polish notation over P (pen or
// pattern), S (source) and D (destination) with the operators a (and),
// o (or), x (xor) and n (not), and the constants 0 and 1, bit by bit on
// 24-bit colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZAVTest {

inline uint32_t EvaluateRasterFormula(const std::string& formula, uint32_t p, uint32_t s, uint32_t d)
{
    std::vector<uint32_t> stack;
    const auto pop = [&stack] {
        const uint32_t v = stack.empty() ? 0 : stack.back();
        if (!stack.empty())
            stack.pop_back();
        return v;
    };
    for (char c : formula) {
        switch (c) {
        case 'P':
            stack.push_back(p & 0xFFFFFF);
            break;
        case 'S':
            stack.push_back(s & 0xFFFFFF);
            break;
        case 'D':
            stack.push_back(d & 0xFFFFFF);
            break;
        case '0':
            stack.push_back(0);
            break;
        case '1':
            stack.push_back(0xFFFFFF);
            break;
        case 'n':
            stack.push_back(~pop() & 0xFFFFFF);
            break;
        default: {
            const uint32_t b = pop(), a = pop();
            stack.push_back(c == 'a' ? (a & b) : c == 'o' ? (a | b) : (a ^ b));
            break;
        }
        }
    }
    return stack.empty() ? 0 : stack.back();
}

}  // namespace ZAVTest
