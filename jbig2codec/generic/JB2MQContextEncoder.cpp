#include "jbig2codec/generic/JB2MQContextEncoder.h"

#include "jbig2codec/mq/JB2MQContexts.h"

namespace ZAV {

namespace {

JB2_Error Start(JB2MQContextEncoder** out, JB2Memory* memory, uint32_t width, uint32_t height, uint8_t gbTemplate,
                uint8_t nominal, const int8_t* atX, const int8_t* atY, uint8_t tpgdon, JB2MQEncoder* shared,
                uint32_t offset, JB2WriteData* output, JB2Message* message)
{
    if (!out)
        return cJB2_Error_Internal;
    *out = nullptr;
    JB2ContextBuffer* buffer = nullptr;
    JB2_Error status = Context_Buffer_Create(&buffer, memory, width, height, gbTemplate, nominal, atX, atY, message);
    if (status != cJB2_Error_OK)
        return status;
    auto* e = JB2MemoryNew<JB2MQContextEncoder>(memory);
    if (!e) {
        Context_Buffer_End(&buffer, memory);
        return JB2Fail(message, cJB2_Error_Allocation_Failure, "Unable to allocate MQ context encoder object!");
    }
    e->buffer = buffer;
    e->width = width;
    e->height = height;
    e->tpgdon = tpgdon ? 1 : 0;
    if (shared) {
        MQ_Encoder_Share(shared);
        e->mq = shared;
    } else {
        status = MQ_Encoder_Start(&e->mq, memory, JB2MQContexts::kCount, offset, output, message);
        if (status != cJB2_Error_OK) {
            MQ_Context_Encoder_End(&e, memory);
            return status;
        }
    }
    *out = e;
    return cJB2_Error_OK;
}

// A line's window of the template moved on one pixel: the pixel entering
// is pixel j of the 24 read ahead (`ahead`, the first in bit 23).
constexpr uint32_t Slide(uint32_t window, uint32_t ahead, uint32_t j, uint32_t mask)
{
    return ((window << 1) | ((ahead >> (23 - j)) & 1)) & mask;
}

// The context from the three lines' windows, each holding its line's
// template pixels, the last in bit 0; line y's take the lowest bits.
constexpr uint32_t SlidingContext(const JB2TemplateShape& t, uint32_t slide2, uint32_t slide1, uint32_t left)
{
    return (slide2 << t.above2.place) | (slide1 << t.above1.place) | left;
}

// The encoder's windows, started at pixel 0 and slid along the first two
// bytes of a line as EncodeNominal slides them, give every pixel the
// context the slow path gives it. Here the pattern's pixel is at column
// blackX of the bitmap, which is white left of column 0 on line y.
constexpr bool SlidingAgreesWithSlowPath(const JB2TemplateShape& t)
{
    for (int32_t dy = -2; dy <= 0; ++dy)
        for (int32_t blackX = dy == 0 ? 0 : kJB2UnitPatternFirstX; blackX <= kJB2UnitPatternLastX; ++blackX) {
            const JB2UnitPattern bitmap{blackX, dy};
            uint32_t slide2 = bitmap.Pixels(-2, t.above2.first, t.above2.count);
            uint32_t slide1 = bitmap.Pixels(-1, t.above1.first, t.above1.count);
            uint32_t left = 0;
            for (int32_t base = 0; base < 16; base += 8) {
                const uint32_t ahead2 = bitmap.Pixels(-2, base + t.above2.first + t.above2.count, 24);
                const uint32_t ahead1 = bitmap.Pixels(-1, base + t.above1.first + t.above1.count, 24);
                const uint32_t pixels = bitmap.Pixels(0, base, 8);
                for (uint32_t j = 0; j < 8; ++j) {
                    const JB2UnitPattern seen{blackX - base - int32_t(j), dy};
                    if (SlidingContext(t, slide2, slide1, left) != seen.Context(t))
                        return false;
                    slide2 = Slide(slide2, ahead2, j, JB2TemplateLineMask(t.above2));
                    slide1 = Slide(slide1, ahead1, j, JB2TemplateLineMask(t.above1));
                    left = ((left << 1) | ((pixels >> (7 - j)) & 1)) & JB2TemplateLineMask(t.current);
                }
            }
        }
    return true;
}
static_assert(SlidingAgreesWithSlowPath(kJB2TemplateShapes[0]),
              "the encoder's windows form other contexts than template 0");
static_assert(SlidingAgreesWithSlowPath(kJB2TemplateShapes[1]),
              "the encoder's windows form other contexts than template 1");
static_assert(SlidingAgreesWithSlowPath(kJB2TemplateShapes[2]),
              "the encoder's windows form other contexts than template 2");
static_assert(SlidingAgreesWithSlowPath(kJB2TemplateShapes[3]),
              "the encoder's windows form other contexts than template 3");

// The pixels of a line with the nominal template: each line's window of
// the template slides one pixel to the right per pixel, which gives the
// same contexts as cutting them anew for every pixel. The pixels entering
// the windows are read eight at a time. Eight white pixels whose windows
// are white and stay white all code 0 in context 0: such bytes, common on
// a page, are gathered and coded as one run.
void EncodeNominal(JB2MQContextEncoder* e)
{
    const JB2ContextBuffer* b = e->buffer;
    const JB2TemplateShape& t = kJB2TemplateShapes[b->gbTemplate & 3];
    const uint32_t mask2 = JB2TemplateLineMask(t.above2), mask1 = JB2TemplateLineMask(t.above1);
    const uint32_t mask0 = JB2TemplateLineMask(t.current);
    uint32_t slide2 = JB2RingPixels(b->above2, t.above2.first, t.above2.count);
    uint32_t slide1 = JB2RingPixels(b->above, t.above1.first, t.above1.count);
    uint32_t left = 0;
    uint64_t white = 0;  // pixels of context 0 and value 0 not yet coded
    const int64_t next2 = t.above2.first + t.above2.count, next1 = t.above1.first + t.above1.count;
    const uint8_t* current = b->current + kJB2ContextMarginBytes;
    for (uint32_t base = 0; base < e->width; base += 8) {
        const uint32_t ahead2 = JB2RingPixels(b->above2, base + next2, 24);
        const uint32_t ahead1 = JB2RingPixels(b->above, base + next1, 24);
        const uint32_t pixels = current[base / 8];
        const uint32_t n = e->width - base < 8 ? e->width - base : 8;
        if (n == 8 && (pixels | slide2 | slide1 | left | (t.above2.count ? ahead2 >> 16 : 0) | (ahead1 >> 16)) == 0) {
            white += 8;
            continue;
        }
        if (white) {
            MQ_Encoder_Encode_Run(e->mq, JB2MQContexts::kGeneric, 0, white);
            white = 0;
        }
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t pixel = (pixels >> (7 - j)) & 1;
            MQ_Encoder_Encode_Bit_Inline(e->mq, JB2MQContexts::kGeneric + SlidingContext(t, slide2, slide1, left),
                                         uint8_t(pixel));
            slide2 = Slide(slide2, ahead2, j, mask2);
            slide1 = Slide(slide1, ahead1, j, mask1);
            left = ((left << 1) | pixel) & mask0;
        }
    }
    if (white)
        MQ_Encoder_Encode_Run(e->mq, JB2MQContexts::kGeneric, 0, white);
}

}  // namespace

JB2_Error MQ_Context_Encoder_Start(JB2MQContextEncoder** out, JB2Memory* memory, uint32_t width, uint32_t height,
                                   uint8_t gbTemplate, uint32_t offset, JB2WriteData* output, JB2Message* message)
{
    if (!output)
        return cJB2_Error_Internal;
    return Start(out, memory, width, height, gbTemplate, 1, nullptr, nullptr, 0, nullptr, offset, output, message);
}

JB2_Error MQ_Context_Encoder_Start_Shared(JB2MQContextEncoder** out, JB2Memory* memory, uint32_t width, uint32_t height,
                                          uint8_t gbTemplate, JB2MQEncoder* shared, JB2Message* message)
{
    if (!shared)
        return cJB2_Error_Internal;
    return Start(out, memory, width, height, gbTemplate, 1, nullptr, nullptr, 0, shared, 0, nullptr, message);
}

JB2_Error MQ_Context_Encoder_Start_Adaptive(JB2MQContextEncoder** out, JB2Memory* memory, uint32_t width,
                                            uint32_t height, uint8_t gbTemplate, const int8_t* atX, const int8_t* atY,
                                            uint8_t tpgdon, uint32_t offset, JB2WriteData* output, JB2Message* message)
{
    if (!output || !atX || !atY)
        return cJB2_Error_Internal;
    return Start(out, memory, width, height, gbTemplate, 0, atX, atY, tpgdon, nullptr, offset, output, message);
}

JB2_Error MQ_Context_Encoder_Line(JB2MQContextEncoder* e, const uint8_t* line)
{
    if (!e || !line || e->linesDone >= e->height)
        return cJB2_Error_Internal;
    JB2ContextBuffer* b = e->buffer;
    Context_Buffer_Put_Line(b, line);
    bool predicted = false;
    if (e->tpgdon) {
        const uint8_t typical = Context_Buffer_Line_Repeats(b) ? 1 : 0;
        MQ_Encoder_Encode_Bit(e->mq, JB2MQContexts::kGeneric + Context_Buffer_TP_Context(b), typical ^ e->ltp);
        e->ltp = typical;
        predicted = typical != 0;
    }
    if (!predicted && b->nominal) {
        EncodeNominal(e);
    } else if (!predicted) {
        const uint8_t* pixels = b->current + kJB2ContextMarginBytes;
        for (uint32_t x = 0; x < e->width; ++x)
            MQ_Encoder_Encode_Bit(e->mq, JB2MQContexts::kGeneric + Context_Buffer_Context(b, x),
                                  (pixels[x / 8] >> (7 - x % 8)) & 1);
    }
    ++e->linesDone;
    return e->linesDone < e->height ? Context_Buffer_Next_Line(b) : cJB2_Error_OK;
}

JB2_Error MQ_Context_Encoder_End(JB2MQContextEncoder** holder, JB2Memory* memory)
{
    if (!holder || !*holder)
        return cJB2_Error_Internal;
    JB2MQContextEncoder* e = *holder;
    JB2_Error status = cJB2_Error_OK;
    if (e->mq)
        status = MQ_Encoder_End(&e->mq, memory);
    if (e->buffer)
        Context_Buffer_End(&e->buffer, memory);
    *holder = nullptr;
    JB2MemoryFree(memory, &e);
    return status;
}

}  // namespace ZAV
