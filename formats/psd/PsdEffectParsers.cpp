/*
 * Parses the keyed blocks in a PSD layer record's additional information and reports their values
 * as file facts under the layer's prefix. Run points a parser at the shared cursor and its block
 * length, calls Parse, then skips whatever Parse did not consume. This means m_consumed must grow
 * by exactly the bytes taken from the cursor. Nested blocks go through TakeBlockHeader and
 * RunChild. The adjustment-layer parser dispatches by key to the layer-info parsers, and the lrFX
 * parser dispatches to the effect parsers. An unknown key gets an empty parser, and its block is
 * skipped whole.
 */
#include "formats/psd/PsdEffectParsers.h"

#include "formats/codec/FileFacts.h"
#include "formats/codec/FileBytes.h"
#include "foundation/text/TextException.h"

#include <cstring>

namespace ZAV {

namespace {

// A nested header is the four signature bytes, a four-byte key and a 32-bit length, 12 bytes in
// all.
constexpr int32_t kBlockHeaderBytes = 12;
// The only length accepted for iOpa, lyid and lnsr blocks; any other length leaves the block
// unread, and Run skips it.
constexpr int32_t kShortValueBytes = 4;
// The drop-shadow record of version 0; version 2 adds a native colour,
// which the skip after Parse passes over.
constexpr int32_t kShadowRecordBytes = 41;
constexpr int32_t kEffectsHeaderBytes = 4;

std::string Text(const uint8_t* bytes, size_t count)
{
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// The high 16 bits of a 16.16 fixed-point field, with its sign.
int32_t HighWord(uint32_t value)
{
    // The fraction is dropped. Example: 0x00030000 gives 3, and 0xFFFB8000 gives -5.
    return static_cast<int16_t>(value >> 16);
}

// The fill-opacity byte goes by reference to the iOpa parser, which writes into it directly.
std::unique_ptr<CPSDEffectParser> MakeLayerInfoParser(const String& key, uint8_t& fillOpacity)
{
    const std::string name = key.ToStdString();
    if (name == "lrFX")
        return std::make_unique<CPSDlyFXParser>();
    if (name == "iOpa")
        return std::make_unique<CPSDiOpaParser>(fillOpacity);
    if (name == "lyid")
        return std::make_unique<CPSDlyidParser>();
    if (name == "lnsr")
        return std::make_unique<CPSDlnsrParser>();
    return std::make_unique<CPSDEmptyParser>();
}

// The inner forms share the parser of the outer ones; the flag only picks the prefix of the fact
// names.
std::unique_ptr<CPSDEffectParser> MakeEffectParser(const String& key)
{
    const std::string name = key.ToStdString();
    if (name == "dsdw" || name == "isdw")
        return std::make_unique<CPSDDropShadowParser>(name == "isdw");
    if (name == "oglw" || name == "iglw")
        return std::make_unique<CPSDGlowParser>(name == "iglw");
    if (name == "bevl")
        return std::make_unique<CPSDBevelParser>();
    return std::make_unique<CPSDEmptyParser>();
}

}  // namespace

void ReadPsdBlockSignature(CFileBytes& cursor)
{
    const uint8_t* signature = cursor.Take(4);
    // The four bytes are taken before the comparison, so the cursor has moved past them even when
    // this throws.
    if (std::memcmp(signature, "8BIM", 4) != 0) {
        String text;
        text.Format("Signature was '%.4s' instead of 8BIM", Text(signature, 4).c_str());
        ThrowTextException(text.GetText());
    }
}

void CPSDEffectParser::Run(CFileFacts& facts, const std::string& prefix, CFileBytes& cursor, const String& key,
                           int32_t length)
{
    // The cursor is borrowed, not owned, and must stay valid while Parse runs.
    m_cursor = &cursor;
    m_key = key;
    m_length = length;
    m_consumed = 0;
    Parse(facts, prefix);
    // Example: a length of 30 with 22 bytes consumed skips 8. If the cursor holds fewer than 8,
    // Run throws.
    if (!cursor.TrySkip(static_cast<uint64_t>(m_length - m_consumed)))
        ThrowTextException("Error decoding PSD: Error skipping adjustment layer.");
}

const uint8_t* CPSDEffectParser::Take(int32_t count)
{
    // Every read inside a block must go through Take or TakeU32; bytes read any other way must be
    // added to m_consumed by hand, or Run's skip overshoots.
    m_consumed += count;
    return m_cursor->Take(static_cast<size_t>(count));
}

uint32_t CPSDEffectParser::TakeU32()
{
    m_consumed += 4;
    return m_cursor->BE32();
}

bool CPSDEffectParser::TakeBlockHeader(String& key, uint32_t& length)
{
    // With fewer than 12 bytes left, the caller's loop ends, and the trailing bytes are left for
    // Run to skip.
    if (!Has(kBlockHeaderBytes))
        return false;
    ReadPsdBlockSignature(*m_cursor);
    key = String(reinterpret_cast<const char*>(m_cursor->Take(4)), size_t(4));
    length = m_cursor->BE32();
    // The signature, key and length come straight from the cursor, so all 12 bytes are counted
    // here in one step.
    m_consumed += kBlockHeaderBytes;
    return true;
}

// A block that claims more than its parent holds is cut to the parent's
// end, so no child reads past the block it lies in.
void CPSDEffectParser::RunChild(CPSDEffectParser& child, CFileFacts& facts, const std::string& prefix,
                                const String& key, uint32_t length)
{
    // Left() is measured after this block's header was counted. Example: with 20 bytes left and a
    // claimed length of 30, the child gets 20.
    const int32_t bounded = length > static_cast<uint32_t>(Left()) ? Left() : static_cast<int32_t>(length);
    child.Run(facts, prefix, *m_cursor, key, bounded);
    // The child has already skipped to its own end, so the parent counts the whole bounded length,
    // not just what the child parsed.
    m_consumed += bounded;
}

void CPSDAdjustmentLayerParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    String key;
    uint32_t length = 0;
    while (TakeBlockHeader(key, length)) {
        // A zero-length block is only its header, so no parser is made for it.
        if (length != 0)
            RunChild(*MakeLayerInfoParser(key, m_fillOpacity), facts, prefix, key, length);
    }
}

void CPSDlyFXParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    if (!Has(kEffectsHeaderBytes))
        return;
    Take(kEffectsHeaderBytes);  // version and effect count
    String key;
    uint32_t length = 0;
    // The effect count in the skipped header is not used; blocks are read until fewer than 12
    // bytes remain.
    while (TakeBlockHeader(key, length)) {
        if (length != 0)
            RunChild(*MakeEffectParser(key), facts, prefix, key, length);
    }
}

void CPSDiOpaParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    if (m_length != kShortValueBytes)
        return;
    // Only the first of the four bytes is read; Run skips the other three.
    m_fillOpacity = *Take(1);
    m_value = m_fillOpacity;
    facts.SetInt((prefix + "iOpa").c_str(), m_value);
}

void CPSDlyidParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    if (m_length != kShortValueBytes)
        return;
    m_value = static_cast<int32_t>(TakeU32());
    facts.SetInt((prefix + "lyid").c_str(), m_value);
}

void CPSDlnsrParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    if (m_length != kShortValueBytes)
        return;
    m_value = String(reinterpret_cast<const char*>(Take(4)), size_t(4));
    facts.SetText((prefix + "lnsr").c_str(), m_value.ToStdString());
}

void CPSDDropShadowParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    // A record shorter than its fields sets nothing; Run skips it whole.
    if (!Has(kShadowRecordBytes))
        return;
    // The 41 bytes are five 32-bit words (20), the colour (10), the signature and blend key (8)
    // and three single bytes.
    m_version = static_cast<int32_t>(TakeU32());
    m_blur = HighWord(TakeU32());
    m_intensity = static_cast<int32_t>(TakeU32());
    m_angle = HighWord(TakeU32());
    m_distance = HighWord(TakeU32());
    const uint8_t* colour = Take(10);  // colour space, then four 16-bit components
    // Bytes 0 and 1 hold the colour space, and bytes 2, 4 and 6 are the high bytes of the first
    // three components, packed first component lowest. Example: 0x12, 0x34, 0x56 give 0x563412.
    m_colour = colour[6] * 65536 + colour[4] * 256 + colour[2];
    ReadPsdBlockSignature(*m_cursor);
    // The signature is read straight from the cursor, so its four bytes are counted by hand.
    m_consumed += 4;
    m_blendKey = String(reinterpret_cast<const char*>(Take(4)), size_t(4));
    m_enabled = *Take(1) ? 1 : 0;
    m_useGlobalAngle = *Take(1) ? 1 : 0;
    m_opacity = *Take(1);
    const std::string name = prefix + (m_inner ? "isdw" : "dsdw");
    facts.SetInt((name + "Blur").c_str(), m_blur);
    facts.SetInt((name + "Intensity").c_str(), m_intensity);
    facts.SetInt((name + "Angle").c_str(), m_angle);
    facts.SetInt((name + "Dist").c_str(), m_distance);
    facts.SetText((name + "Blend").c_str(), m_blendKey.ToStdString());
    facts.SetInt((name + "Color").c_str(), m_colour);
    facts.SetInt((name + "Enabled").c_str(), m_enabled);
    facts.SetInt((name + "Opa").c_str(), m_opacity);
    facts.SetInt((name + "GlobLight").c_str(), m_useGlobalAngle);
}

void CPSDGlowParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    // Nothing is read, so the facts carry the member defaults and Run skips the whole block.
    const std::string name = prefix + (m_inner ? "iglw" : "oglw");
    facts.SetInt((name + "Blur").c_str(), m_blur);
    facts.SetInt((name + "Intensity").c_str(), m_intensity);
    facts.SetText((name + "Blend").c_str(), m_blendKey.ToStdString());
    facts.SetInt((name + "Enabled").c_str(), m_enabled);
    facts.SetInt((name + "Opa").c_str(), m_opacity);
}

void CPSDBevelParser::Parse(CFileFacts& facts, const std::string& prefix)
{
    // Like the glow parser, this reads nothing, and its block is skipped whole by Run.
    const std::string name = prefix + "bevl";
    facts.SetInt((name + "Angle").c_str(), m_angle);
    facts.SetInt((name + "Strength").c_str(), m_strength);
    facts.SetInt((name + "Blur").c_str(), m_blur);
    facts.SetInt((name + "Style").c_str(), m_style);
    facts.SetInt((name + "HighOpa").c_str(), m_highlightOpacity);
    facts.SetInt((name + "ShaOpa").c_str(), m_shadowOpacity);
    facts.SetText((name + "HighBlend").c_str(), m_highlightBlendKey.ToStdString());
    facts.SetText((name + "ShaBlend").c_str(), m_shadowBlendKey.ToStdString());
    facts.SetInt((name + "Enabled").c_str(), m_enabled);
    facts.SetInt((name + "GlobLight").c_str(), m_useGlobalAngle);
    facts.SetInt((name + "InvUpDown").c_str(), m_upDownInverted);
}

}  // namespace ZAV
