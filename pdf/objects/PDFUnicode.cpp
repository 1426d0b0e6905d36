#include "pdf/objects/PDFUnicode.h"

namespace ZAVPDF {

namespace {

// The lead bytes of multi-byte UTF-8 sequences: the bits that mark them,
// the continuation bytes that follow and the smallest code point that needs
// that many (a smaller one is an overlong form).
struct CUtf8Lead {
    unsigned char mask, marker;
    int following;
    uint32_t smallest;
};
constexpr CUtf8Lead kUtf8Leads[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

}  // namespace

uint32_t NextUtf8CodePoint(const std::string& text, size_t& at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    for (const CUtf8Lead& kind : kUtf8Leads) {
        if ((lead & kind.mask) != kind.marker)
            continue;
        if (text.size() - at < static_cast<size_t>(kind.following))
            return kUnicodeReplacement;
        uint32_t point = lead & static_cast<unsigned char>(~kind.mask);
        for (int i = 0; i < kind.following; ++i) {
            const unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return kUnicodeReplacement;
            point = (point << 6) | (next & 0x3F);
        }
        if (point < kind.smallest || point > kUnicodeLast || (point >= kFirstSurrogate && point <= kLastSurrogate))
            return kUnicodeReplacement;
        at += static_cast<size_t>(kind.following);
        return point;
    }
    return kUnicodeReplacement;
}

}  // namespace ZAVPDF
