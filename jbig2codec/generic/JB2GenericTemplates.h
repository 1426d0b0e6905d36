// The nominal templates of generic region coding (T.88 6.2.5.3, Figures 3
// to 6), written once. The context of a pixel gathers the template's pixels
// in reading order, the first one in the highest bit. The slow path, the
// decoder's byte windows and the encoder's sliding lines all derive from
// these shapes, and the fast paths check at compile time that they form
// the contexts the slow path forms.
#pragma once

#include <cstdint>

namespace ZAV {

// The pixels a template takes from one line: `count` pixels from column
// x + first on, the last in context bit `place` and each one before it a
// bit higher.
struct JB2TemplateLine {
    int8_t first;
    uint8_t count;  // 0: the template has no pixel on this line
    uint8_t place;
};

struct JB2TemplateShape {
    JB2TemplateLine above2;   // line y - 2
    JB2TemplateLine above1;   // line y - 1
    JB2TemplateLine current;  // line y: the pixels just left of x, in the lowest bits
    uint8_t atCount;
    int8_t atX[4];  // nominal AT pixels (T.88 Table 5), A1 first; unused ones 0
    int8_t atY[4];
    uint32_t tpContext;  // the context that codes a line's SLTP bit (T.88 Figures 8 to 11)
};

constexpr JB2TemplateShape kJB2TemplateShapes[4] = {
    // x-2..x+2 of y-2 (A4, A3), x-3..x+3 of y-1 (A2, A1), x-4..x-1 of y
    {{-2, 5, 11}, {-3, 7, 4}, {-4, 4, 0}, 4, {3, -3, 2, -2}, {-1, -1, -2, -2}, 0x9B25},
    // x-1..x+2 of y-2, x-2..x+3 of y-1 (A1), x-3..x-1 of y
    {{-1, 4, 9}, {-2, 6, 3}, {-3, 3, 0}, 1, {3, 0, 0, 0}, {-1, 0, 0, 0}, 0x0795},
    // x-1..x+1 of y-2, x-2..x+2 of y-1 (A1), x-2..x-1 of y
    {{-1, 3, 7}, {-2, 5, 2}, {-2, 2, 0}, 1, {2, 0, 0, 0}, {-1, 0, 0, 0}, 0x00E5},
    // x-3..x+2 of y-1 (A1), x-4..x-1 of y
    {{0, 0, 0}, {-3, 6, 4}, {-4, 4, 0}, 1, {2, 0, 0, 0}, {-1, 0, 0, 0}, 0x0195},
};

constexpr uint32_t JB2TemplateLineMask(const JB2TemplateLine& line)
{
    return (1u << line.count) - 1;
}

// The line of a shape that row dy (-2 to 0) of the template lies on.
constexpr const JB2TemplateLine& JB2TemplateLineAt(const JB2TemplateShape& shape, int32_t dy)
{
    return dy == -2 ? shape.above2 : dy == -1 ? shape.above1 : shape.current;
}

// The context bit of template pixel (x + dx, y + dy); the pixel must be one
// of the template's.
constexpr uint32_t JB2TemplateBit(const JB2TemplateShape& shape, int32_t dx, int32_t dy)
{
    const JB2TemplateLine& line = JB2TemplateLineAt(shape, dy);
    return uint32_t(line.place + (line.first + line.count - 1 - dx));
}

// The context of pixel x with every AT pixel at its nominal place, from
// `read(dy, first, count)`: `count` pixels of row dy from column x + first
// on, the first in the highest bit. The slow path reads them from the ring
// lines; the compile-time checks read them from patterns.
template <class Read>
constexpr uint32_t JB2TemplateContext(const JB2TemplateShape& shape, Read read)
{
    return (read(-2, shape.above2.first, shape.above2.count) << shape.above2.place) |
           (read(-1, shape.above1.first, shape.above1.count) << shape.above1.place) |
           (read(0, shape.current.first, shape.current.count) << shape.current.place);
}

// A shape gathers its pixels in reading order into bits that follow on
// without a gap, has the current line's pixels just left of x, and holds
// its nominal AT pixels on its lines.
constexpr bool JB2TemplateShapeIsSound(const JB2TemplateShape& shape)
{
    const bool gathered = shape.current.place == 0 && shape.above1.place == shape.current.count &&
                          (shape.above2.count == 0 || shape.above2.place == shape.above1.place + shape.above1.count);
    bool holdsAT = shape.atCount <= 4;
    for (uint32_t i = 0; holdsAT && i < shape.atCount; ++i) {
        const JB2TemplateLine& line = JB2TemplateLineAt(shape, shape.atY[i]);
        holdsAT = shape.atY[i] < 0 && shape.atX[i] >= line.first && shape.atX[i] < line.first + line.count;
    }
    return gathered && holdsAT && shape.current.first == -int32_t(shape.current.count);
}
static_assert(JB2TemplateShapeIsSound(kJB2TemplateShapes[0]) && JB2TemplateShapeIsSound(kJB2TemplateShapes[1]) &&
                  JB2TemplateShapeIsSound(kJB2TemplateShapes[2]) && JB2TemplateShapeIsSound(kJB2TemplateShapes[3]),
              "a template shape is not laid out as the coders expect");

// The checks of the fast paths: every way of forming a context makes each
// of its bits the OR of some pixels, so two ways that agree on every
// pattern with a single black pixel agree on every pattern.
// A unit pattern: the one black pixel is at (blackX, blackY) relative to x.
struct JB2UnitPattern {
    int32_t blackX;
    int32_t blackY;

    // Pixels first to first + count - 1 of row dy (count at most 32), the
    // first in the highest bit; worked out at once, so that the checks stay
    // well within the compilers' limits on constant evaluation.
    constexpr uint32_t Pixels(int32_t dy, int32_t first, uint32_t count) const
    {
        const int32_t last = first + int32_t(count) - 1;
        return dy == blackY && blackX >= first && blackX <= last ? 1u << (last - blackX) : 0;
    }
    // What the slow path forms for this pattern.
    constexpr uint32_t Context(const JB2TemplateShape& shape) const
    {
        return JB2TemplateContext(
            shape, [this](int32_t dy, int32_t first, uint32_t count) { return Pixels(dy, first, count); });
    }
};

// The columns, relative to x, the unit patterns put their pixel on: every
// column a window of a byte's pixels covers, and a few more on each side.
constexpr int32_t kJB2UnitPatternFirstX = -24;
constexpr int32_t kJB2UnitPatternLastX = 24;

}  // namespace ZAV
