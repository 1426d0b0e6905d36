/*
 * Keeps compression properties on the handle and drives one compression. SetCompressProperty
 * checks each value's range, then stores the container, bit depth, colour space and callbacks
 * itself and passes every other id to the integer coding settings through a table of member
 * pointers. CompressImage first lets Describe derive the components and colour transform and
 * reject a bad picture or tiling before any byte goes out. WriteFile then emits the head boxes,
 * runs the encoder, which pulls samples through the input callback and pushes coded bytes through
 * the output callback, and finally patches the jp2c box length.
 */
#include "outside/kvw_jp2/api/CompressHandle.h"

#include <algorithm>

#include "outside/kvw_jp2/JP2Limits.h"

namespace KVWJP2 {

namespace {

// The integer coding settings, by property id.
struct SettingField {
    int32_t id;
    uint32_t EncoderSettings::*field;
};

// An id missing from this table falls through to cJP2_Error_Unknown_Property.
const SettingField kSettingFields[] = {
    {cJP2_Prop_Width, &EncoderSettings::width},
    {cJP2_Prop_Height, &EncoderSettings::height},
    {cJP2_Prop_Tile_Width, &EncoderSettings::tileWidth},
    {cJP2_Prop_Tile_Height, &EncoderSettings::tileHeight},
    {cJP2_Prop_Code_Block_Width, &EncoderSettings::codeBlockWidth},
    {cJP2_Prop_Code_Block_Height, &EncoderSettings::codeBlockHeight},
    {cJP2_Prop_Wavelet, &EncoderSettings::wavelet},
    {cJP2_Prop_Levels, &EncoderSettings::levels},
    {cJP2_Prop_Layers, &EncoderSettings::layers},
    {cJP2_Prop_Code_Block_Style, &EncoderSettings::codeBlockStyle},
    {cJP2_Prop_Progression, &EncoderSettings::progression},
};

JP2_Error SetCoding(JP2_Comp_Rec& handle, int32_t id, intptr_t value)
{
    EncoderSettings& s = handle.settings;
    // The target size is 64-bit, so it cannot sit in the table of 32-bit members; Refused lets it
    // exceed INT32_MAX.
    if (id == cJP2_Prop_Target_Size) {
        s.targetSize = static_cast<uint64_t>(value);
        return cJP2_Error_OK;
    }
    for (const SettingField& setting : kSettingFields)
        if (setting.id == id) {
            s.*setting.field = static_cast<uint32_t>(value);
            // Any nonzero value becomes 1, which FillParameters turns into the irreversible
            // wavelet.
            if (id == cJP2_Prop_Wavelet)
                s.wavelet = value ? 1 : 0;
            return cJP2_Error_OK;
        }
    return cJP2_Error_Unknown_Property;
}

// Whether an argument of an integer property is out of its range.
bool Refused(int32_t id, intptr_t value)
{
    // Callback and user values are addresses passed as intptr_t, so only they may be negative.
    if (value < 0 && id != cJP2_Prop_Input_Callback && id != cJP2_Prop_Input_User && id != cJP2_Prop_Output_Callback &&
        id != cJP2_Prop_Output_User)
        return true;
    // Values above INT32_MAX pass only for the target size and for ids from
    // cJP2_Prop_Input_Callback upward.
    return value > INT32_MAX && id != cJP2_Prop_Target_Size && id < cJP2_Prop_Input_Callback;
}

// The rows of a tile, component by component, from the caller's input callback.
JP2_Error AskTile(JP2_Comp_Rec& handle, uint32_t x0, uint32_t y0, uint32_t width, uint32_t height, uint8_t* planar)
{
    for (uint32_t c = 0; c < handle.settings.components; ++c)
        for (uint32_t row = 0; row < height; ++row) {
            // Planar layout, one plane per component: with width 4 and height 2, component 1, row
            // 1 starts at (1 * 2 + 1) * 4 = 12.
            uint8_t* destination = planar + (uint64_t(c) * height + row) * width;
            if (handle.input(destination, c, y0 + row, x0, width, handle.inputUser) != 0)
                return cJP2_Error_Callback;
        }
    return cJP2_Error_OK;
}

// The output callback addresses the file with 32-bit offsets: every byte
// stays below 4 GiB.
JP2_Error Emit(JP2_Comp_Rec& handle, const uint8_t* bytes, uint64_t offset, uint64_t size)
{
    // The sum is 64-bit and cannot wrap: offset 0xFFFFFFF0 with 0x20 bytes is refused rather than
    // truncated.
    if (offset + size > UINT32_MAX)
        return cJP2_Error_Too_Large;
    return handle.output(bytes, static_cast<uint32_t>(offset), static_cast<uint32_t>(size), handle.outputUser) == 0
               ? cJP2_Error_OK
               : cJP2_Error_Output;
}

// Codes the picture behind the file's head boxes (none for a raw codestream),
// its bytes going out as they come, then gives the jp2c box its length.
JP2_Error WriteFile(JP2_Comp_Rec& handle)
{
    Bytes head;
    if (handle.container != 0)
        WriteJP2Head(handle.file, head);
    JP2_Error status = head.empty() ? cJP2_Error_OK : Emit(handle, head.data(), 0, head.size());
    // The head ends with the 8-byte jp2c header, so the encoder's offsets, which count from the
    // codestream's first byte, are shifted by the head's size.
    const uint64_t start = head.size();
    const TileSource source = [&handle](uint32_t x0, uint32_t y0, uint32_t width, uint32_t height, uint8_t* planar) {
        return AskTile(handle, x0, y0, width, height, planar);
    };
    const CodestreamSink sink = [&handle, start](const uint8_t* bytes, uint64_t offset, uint32_t size) {
        return Emit(handle, bytes, start + offset, size);
    };
    uint64_t length = 0;
    if (status == cJP2_Error_OK)
        status = EncodeCodestream(handle.settings, source, sink, length, handle.lastError);
    if (status != cJP2_Error_OK || handle.container == 0)
        return status;
    // Emit has kept every byte below 4 GiB, so the length fits 32 bits.
    const std::array<uint8_t, 4> box = CodestreamBoxLength(static_cast<uint32_t>(length));
    // Rewrites the zero LBox placeholder that ends the head, so the output callback must accept a
    // write at an earlier offset.
    return Emit(handle, box.data(), start - kBoxHeaderBytes, box.size());
}

// The components and colour transform the colour space and palette ask for.
JP2_Error Describe(JP2_Comp_Rec& handle)
{
    EncoderSettings& s = handle.settings;
    if (s.width == 0 || s.height == 0 || handle.bits != 8 || !handle.input || !handle.output)
        return cJP2_Error_Invalid_Argument;
    const bool palette = handle.file.palette.present;
    if (handle.colourSpace != cJP2_Space_Grey && handle.colourSpace != cJP2_Space_sRGB)
        return cJP2_Error_Invalid_Argument;
    // A palette picture codes one index component and gets no colour transform, even in sRGB.
    const bool rgb = handle.colourSpace == cJP2_Space_sRGB && !palette;
    s.components = rgb ? 3 : 1;
    s.colourTransform = rgb;
    handle.file.width = s.width;
    handle.file.height = s.height;
    handle.file.components = static_cast<uint16_t>(s.components);
    handle.file.rgb = rgb;
    TileGrid grid;
    // Only to refuse a bad or oversized tiling before output starts; the grid is dropped and
    // EncodeCodestream plans it again.
    return PlanTiles(s, grid);
}

}  // namespace

JP2_Error SetCompressProperty(JP2_Comp_Rec& handle, int32_t id, intptr_t value)
{
    if (Refused(id, value))
        return cJP2_Error_Invalid_Argument;
    switch (id) {
    case cJP2_Prop_Container:
        handle.container = value ? 1 : 0;
        return cJP2_Error_OK;
    case cJP2_Prop_Bits:
        // The value is stored even when refused; Describe refuses anything but 8 as well.
        handle.bits = static_cast<int32_t>(value);
        return value == 8 ? cJP2_Error_OK : cJP2_Error_Unsupported;
    case cJP2_Prop_Colour_Space:
        // Stored unchecked; Describe accepts only grey and sRGB.
        handle.colourSpace = static_cast<int32_t>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Input_Callback:
        handle.input = reinterpret_cast<JP2_Callback_Input>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Input_User:
        handle.inputUser = reinterpret_cast<void*>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Output_Callback:
        handle.output = reinterpret_cast<JP2_Callback_Write>(value);
        return cJP2_Error_OK;
    case cJP2_Prop_Output_User:
        handle.outputUser = reinterpret_cast<void*>(value);
        return cJP2_Error_OK;
    default:
        return SetCoding(handle, id, value);
    }
}

JP2_Error CompressImage(JP2_Comp_Rec& handle)
{
    const JP2_Error status = Describe(handle);
    return status == cJP2_Error_OK ? WriteFile(handle) : status;
}

}  // namespace KVWJP2
