/*
 * Keeps the latest lines of a generic region in a ring of padded rows and builds each pixel's
 * arithmetic-coding context from them. Create validates the template, AT pixels and size, then
 * points current, above and above2 at ring slot 0, the last slot and the second-to-last slot.
 * Next_Line rotates those three pointers, and the line counter selects the new slot. Contexts come
 * from the template shape with AT pixels at their nominal places; Apply_AT rewrites those bits
 * when the AT pixels were moved. Put, Clear, Copy_Above and Get act on the current line's bytes
 * between the margins.
 */
#include "jbig2codec/generic/JB2ContextBuffer.h"

#include <cstring>

#include "jbig2codec/support/JB2Limits.h"
#include "jbig2codec/segments/JB2SegmentFields.h"

namespace ZAV {

namespace {

// The context bit of each AT pixel: the bit of its nominal place.
struct ATBits {
    // Indexed by template and AT pixel: the bit position in the context word where that AT pixel
    // sits.
    uint8_t bit[4][4];
};
constexpr ATBits MakeATBits()
{
    ATBits bits{};
    for (uint32_t t = 0; t < 4; ++t) {
        const JB2TemplateShape& shape = kJB2TemplateShapes[t];
        for (uint32_t i = 0; i < shape.atCount; ++i)
            bits.bit[t][i] = uint8_t(JB2TemplateBit(shape, shape.atX[i], shape.atY[i]));
    }
    return bits;
}
// Built at compile time from the template shapes, so Apply_AT finds each bit without searching.
constexpr ATBits kATBits = MakeATBits();

// Pixel x of a line, 0 outside the bitmap: an A1 on the current line may lie
// further left than the margins reach.
inline uint32_t Pixel(const JB2ContextBuffer* b, const uint8_t* line, int64_t x)
{
    // Negative x, or x at or beyond width, reads 0. The int8_t AT offsets can reach 128 pixels to
    // the left.
    if (x < 0 || x >= int64_t(b->width))
        return 0;
    return JB2RingPixel(line, x);
}

inline uint8_t* RingLine(const JB2ContextBuffer* b, uint64_t index)
{
    return b->ring + (index % b->ringLines) * b->stride;
}

// The context with every AT pixel at its nominal place (T.88 6.2.5.3).
template <uint8_t Template>
inline uint32_t NominalContextOf(const JB2ContextBuffer* b, uint32_t x)
{
    const uint8_t* const lines[3] = {b->above2, b->above, b->current};
    // The shape's callback receives a row offset dy of -2, -1 or 0, hence lines[dy + 2]; template
    // reads just outside the bitmap fall into the margins.
    return JB2TemplateContext(kJB2TemplateShapes[Template], [&](int32_t dy, int32_t first, uint32_t count) {
        return JB2RingPixels(lines[dy + 2], int64_t(x) + first, count);
    });
}

inline uint32_t NominalContext(const JB2ContextBuffer* b, uint32_t x)
{
    // One instantiation per template makes the shape a compile-time constant inside the per-pixel
    // work.
    switch (b->gbTemplate) {
    case 0:
        return NominalContextOf<0>(b, x);
    case 1:
        return NominalContextOf<1>(b, x);
    case 2:
        return NominalContextOf<2>(b, x);
    default:
        return NominalContextOf<3>(b, x);
    }
}

}  // namespace

uint32_t JB2GenericATCount(uint8_t gbTemplate)
{
    // Masking with 3 keeps the index within the four shapes, whatever byte is passed.
    return kJB2TemplateShapes[gbTemplate & 3].atCount;
}

JB2_Error JB2GenericCheckAT(uint8_t gbTemplate, const int8_t* atX, const int8_t* atY, JB2Message* message)
{
    for (uint32_t i = 0; i < JB2GenericATCount(gbTemplate); ++i) {
        // A pixel not yet coded cannot be part of the context.
        if (atY[i] > 0 || (atY[i] == 0 && atX[i] >= 0)) {
            return JB2Fail(message, cJB2_Error_Invalid_Segment_Data, "Invalid AT pixel position (%d, %d)!", atX[i],
                           atY[i]);
        }
    }
    return cJB2_Error_OK;
}

JB2_Error JB2GenericCheckSize(uint32_t width, uint32_t height, JB2Message* message)
{
    // Width, height and their product are each capped; the product is taken in 64 bits so that
    // 65536 x 65536 cannot wrap.
    if (width > kJB2MaxRegionWidth || height > kJB2MaxRegionHeight || uint64_t(width) * height > kJB2MaxRegionPixels) {
        return JB2Fail(message, cJB2_Error_Not_Yet_Supported, "Region of %u x %u pixels is too large!", width, height);
    }
    return cJB2_Error_OK;
}

JB2_Error Context_Buffer_Create(JB2ContextBuffer** out, JB2Memory* memory, uint32_t width, uint32_t height,
                                uint8_t gbTemplate, uint8_t nominal, const int8_t* atX, const int8_t* atY,
                                JB2Message* message)
{
    // Bad arguments here are caller errors, not data errors, hence cJB2_Error_Internal rather than
    // a message.
    if (!out || width == 0 || height == 0 || gbTemplate > 3 || (!nominal && (!atX || !atY)))
        return cJB2_Error_Internal;
    *out = nullptr;
    int8_t x[4];
    int8_t y[4];
    JB2GenericNominalATPixels(gbTemplate, x, y);
    if (!nominal) {
        const uint32_t n = JB2GenericATCount(gbTemplate);
        // AT positions equal to the nominal ones take the nominal path, which uses the nominal
        // ring size and skips Apply_AT.
        if (std::memcmp(x, atX, n) == 0 && std::memcmp(y, atY, n) == 0) {
            nominal = 1;
        } else {
            JB2_Error status = JB2GenericCheckAT(gbTemplate, atX, atY, message);
            if (status != cJB2_Error_OK)
                return status;
            // Unused slots are zeroed, so the 4-byte copies into the buffer hold no stale values.
            std::memset(x, 0, 4);
            std::memset(y, 0, 4);
            std::memcpy(x, atX, n);
            std::memcpy(y, atY, n);
        }
    }
    JB2_Error status = JB2GenericCheckSize(width, height, message);
    if (status != cJB2_Error_OK)
        return status;

    auto* b = JB2MemoryNew<JB2ContextBuffer>(memory);
    if (!b)
        return JB2Fail(message, cJB2_Error_Allocation_Failure, "Unable to allocate context buffer object!");
    b->width = width;
    b->height = height;
    // For example, width 10 gives 2 bytes a line; stride adds a margin on each side for the
    // template reads.
    b->bytesPerLine = (width + 7) / 8;
    b->stride = b->bytesPerLine + 2 * kJB2ContextMarginBytes;
    b->ringLines = nominal ? kJB2ContextNominalRingLines : kJB2ContextRingLines;
    b->ring = JB2MemoryAllocArray<uint8_t>(memory, uint64_t(b->stride) * b->ringLines);
    if (!b->ring) {
        JB2MemoryFree(memory, &b);
        return JB2Fail(message, cJB2_Error_Allocation_Failure, "Unable to allocate context buffer object!");
    }
    b->gbTemplate = gbTemplate;
    b->nominal = nominal;
    std::memcpy(b->atX, x, 4);
    std::memcpy(b->atY, y, 4);
    b->line = 0;
    b->current = RingLine(b, 0);
    // above and above2 take the last ring slots, which equal line - 1 and line - 2 modulo
    // ringLines, the same slots Apply_AT computes.
    b->above = RingLine(b, b->ringLines - 1);
    b->above2 = RingLine(b, b->ringLines - 2);
    *out = b;
    return cJB2_Error_OK;
}

JB2_Error Context_Buffer_Next_Line(JB2ContextBuffer* b)
{
    // Refuses to step past the last line, so line stays below height.
    if (!b || b->line + 1 >= b->height)
        return cJB2_Error_Internal;
    ++b->line;
    // Only the pointers move. The new current slot keeps the bytes of the line that last used it
    // until Put, Clear or Copy_Above overwrites them.
    b->above2 = b->above;
    b->above = b->current;
    b->current = RingLine(b, b->line);
    return cJB2_Error_OK;
}

void Context_Buffer_Put_Line(JB2ContextBuffer* b, const uint8_t* line)
{
    uint8_t* target = b->current + kJB2ContextMarginBytes;
    std::memcpy(target, line, b->bytesPerLine);
    // Bits past width in the last byte are cleared so they read as 0. For example, width 10 keeps
    // the top 2 bits: 0xFF << 6 = 0xC0.
    if (b->width % 8)
        target[b->bytesPerLine - 1] &= uint8_t(0xFF << (8 - b->width % 8));
}

uint32_t Context_Buffer_Context(const JB2ContextBuffer* b, uint32_t x)
{
    const uint32_t context = NominalContext(b, x);
    return b->nominal ? context : Context_Buffer_Apply_AT(b, x, context);
}

uint32_t Context_Buffer_Apply_AT(const JB2ContextBuffer* b, uint32_t x, uint32_t context)
{
    for (uint32_t i = 0; i < JB2GenericATCount(b->gbTemplate); ++i) {
        // Adding ringLines keeps the value non-negative when a negative atY is applied on the
        // first lines.
        const uint8_t* line = RingLine(b, uint64_t(b->line) + b->ringLines + b->atY[i]);
        const uint32_t bit = kATBits.bit[b->gbTemplate][i];
        // Clears the nominal bit and puts the AT pixel's value in its place.
        context = (context & ~(1u << bit)) | (Pixel(b, line, int64_t(x) + b->atX[i]) << bit);
    }
    return context;
}

uint32_t Context_Buffer_Context_Current_AT(const JB2ContextBuffer* b, uint32_t x, int32_t offset)
{
    // Only AT pixel 0 is replaced, and it is read from the current line at x plus offset.
    const uint32_t bit = kATBits.bit[b->gbTemplate][0];
    return (NominalContext(b, x) & ~(1u << bit)) | (Pixel(b, b->current, int64_t(x) + offset) << bit);
}

uint32_t Context_Buffer_TP_Context(const JB2ContextBuffer* b)
{
    return kJB2TemplateShapes[b->gbTemplate].tpContext;
}

void Context_Buffer_Clear_Line(JB2ContextBuffer* b)
{
    std::memset(b->current + kJB2ContextMarginBytes, 0, b->bytesPerLine);
}

void Context_Buffer_Copy_Above(JB2ContextBuffer* b)
{
    std::memcpy(b->current + kJB2ContextMarginBytes, b->above + kJB2ContextMarginBytes, b->bytesPerLine);
}

void Context_Buffer_Get_Line(const JB2ContextBuffer* b, uint8_t* line)
{
    std::memcpy(line, b->current + kJB2ContextMarginBytes, b->bytesPerLine);
}

bool Context_Buffer_Line_Repeats(const JB2ContextBuffer* b)
{
    // Compares only the bytes between the margins; with Put_Line masking the tail bits, equal
    // pixels give equal bytes.
    return std::memcmp(b->current + kJB2ContextMarginBytes, b->above + kJB2ContextMarginBytes, b->bytesPerLine) == 0;
}

JB2_Error Context_Buffer_End(JB2ContextBuffer** holder, JB2Memory* memory)
{
    if (!holder || !*holder)
        return cJB2_Error_Internal;
    JB2ContextBuffer* b = *holder;
    // The ring is freed before the object. The holder is cleared, so a second End returns
    // cJB2_Error_Internal.
    if (b->ring)
        JB2MemoryFree(memory, &b->ring);
    *holder = nullptr;
    return JB2MemoryFree(memory, &b);
}

}  // namespace ZAV
