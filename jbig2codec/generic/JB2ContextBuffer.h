// The ring of lines from which the generic region coders form the context
// of every pixel. Each ring line has 128 pixels of zero margin on both sides
// and the ring holds 129 lines, so that every template and AT pixel outside
// the bitmap reads as 0 without a test.
#pragma once

#include <cstdint>

#include "jbig2codec/generic/JB2GenericTemplates.h"
#include "jbig2codec/support/JB2Memory.h"
#include "jbig2codec/support/JB2Message.h"
#include "jbig2codec/support/JB2Status.h"

namespace ZAV {

constexpr uint32_t kJB2ContextRingLines = 129;
// With every AT pixel at its nominal place no pixel lies more than two lines
// up, so three ring lines serve: a dictionary's hundreds of small bitmaps
// then clear 3 lines each instead of 129.
constexpr uint32_t kJB2ContextNominalRingLines = 3;
constexpr uint32_t kJB2ContextMarginBytes = 16;

struct JB2ContextBuffer {
    uint32_t line;  // number of the current line
    uint32_t width;
    uint32_t height;
    uint32_t bytesPerLine;
    uint32_t stride;     // bytes per line plus both margins
    uint32_t ringLines;  // kJB2ContextRingLines, or 3 for nominal AT pixels
    uint8_t* ring;
    uint8_t* current;  // the three ring lines in use, at their first margin byte
    uint8_t* above;
    uint8_t* above2;
    uint8_t gbTemplate;
    uint8_t nominal;  // 1 when every AT pixel is at its nominal place
    int8_t atX[4];
    int8_t atY[4];
};

// Reading a ring line, given by its first margin byte, at pixel x of the
// bitmap: the margins let x run from -8 * kJB2ContextMarginBytes to as far
// past the line's last byte, and every pixel there reads 0.
inline uint64_t JB2RingPosition(int64_t x)
{
    return uint64_t(x + 8 * int64_t(kJB2ContextMarginBytes));
}

// Pixel x of a ring line.
inline uint32_t JB2RingPixel(const uint8_t* line, int64_t x)
{
    const uint64_t position = JB2RingPosition(x);
    return (line[position / 8] >> (7 - position % 8)) & 1;
}

// Pixels x to x + n - 1 of a ring line (n at most 24), pixel x in the
// highest bit. Reads the four bytes from the one holding pixel x, so that
// byte may lie at most 13 bytes past the line's last byte.
inline uint32_t JB2RingPixels(const uint8_t* line, int64_t x, uint32_t n)
{
    const uint64_t position = JB2RingPosition(x);
    const uint8_t* p = line + position / 8;
    const uint64_t bytes = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return uint32_t(((bytes << (position % 8)) >> (32 - n)) & ((1u << n) - 1));
}

// Number of AT pixels of a template (4 for template 0, else 1).
uint32_t JB2GenericATCount(uint8_t gbTemplate);
// cJB2_Error_OK when the AT pixels of a template all lie above the current
// pixel or left of it on its line; cJB2_Error_Invalid_Segment_Data (with a
// message) for one at or after it.
JB2_Error JB2GenericCheckAT(uint8_t gbTemplate, const int8_t* atX, const int8_t* atY, JB2Message* message);
// cJB2_Error_OK when a bitmap of this size can be coded;
// cJB2_Error_Not_Yet_Supported (with a message) beyond the ceilings.
JB2_Error JB2GenericCheckSize(uint32_t width, uint32_t height, JB2Message* message);

// With nominal set the AT offsets may be null. AT offsets equal to the
// nominal ones count as nominal.
JB2_Error Context_Buffer_Create(JB2ContextBuffer** out, JB2Memory* memory, uint32_t width, uint32_t height,
                                uint8_t gbTemplate, uint8_t nominal, const int8_t* atX, const int8_t* atY,
                                JB2Message* message);
// Moves on one line; refused (cJB2_Error_Internal) when the next line would
// reach the height.
JB2_Error Context_Buffer_Next_Line(JB2ContextBuffer* buffer);
// Copies a packed line into the current ring line, the bits past the width cleared.
void Context_Buffer_Put_Line(JB2ContextBuffer* buffer, const uint8_t* line);
// Context number of pixel x of the current line.
uint32_t Context_Buffer_Context(const JB2ContextBuffer* buffer, uint32_t x);
// The context with every AT pixel read from its place (T.88 6.2.5.4), for a
// buffer whose AT pixels are not all nominal.
uint32_t Context_Buffer_Apply_AT(const JB2ContextBuffer* buffer, uint32_t x, uint32_t context);
// The context with A1 taken from pixel x + offset of the current line.
uint32_t Context_Buffer_Context_Current_AT(const JB2ContextBuffer* buffer, uint32_t x, int32_t offset);
// The context number that codes a line's typical-prediction bit.
uint32_t Context_Buffer_TP_Context(const JB2ContextBuffer* buffer);
JB2_Error Context_Buffer_End(JB2ContextBuffer** buffer, JB2Memory* memory);

// Pixel operations on the current line.
inline void Context_Buffer_Set_Pixel(JB2ContextBuffer* buffer, uint32_t x)
{
    buffer->current[kJB2ContextMarginBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
}
void Context_Buffer_Clear_Line(JB2ContextBuffer* buffer);
void Context_Buffer_Copy_Above(JB2ContextBuffer* buffer);
void Context_Buffer_Get_Line(const JB2ContextBuffer* buffer, uint8_t* line);
// 1 when the current line equals the line above.
bool Context_Buffer_Line_Repeats(const JB2ContextBuffer* buffer);

}  // namespace ZAV
