/*
 * Drives the JP2_ codec through in-memory callbacks. DecodeJP2 and EncodeJP2 each open a handle
 * with Alloc and Free, pass a byte vector, an Output or the EncodeRequest as the user pointer of
 * the read, write and fill callbacks, and end every handle whose start succeeded. Decoding first
 * has Describe size one Plane per component, then lets TakeSamples store delivered runs of samples
 * into those planes. Encoding sets the basic properties before the request's own, and pulls pixels
 * through Fill. Pattern and SmoothPicture make test pictures; OpjRaw, OpjPixels and Interleaved
 * bring the external and internal decodes into one interleaved 8-bit layout.
 */
#include "JP2TestCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/TestSupport.h"

namespace JP2Test {

namespace {

void* Alloc(uint32_t size, void*)
{
    return std::malloc(size);
}

int32_t Free(void* block, void*)
{
    std::free(block);
    return 0;
}

// Serves reads at any offset from the vector behind user. Past the end it returns 0, and near the
// end it returns a short count: with 10 bytes, offset 8 and size 4, it copies 2.
uint32_t Read(uint8_t* buffer, uint32_t offset, uint32_t size, void* user)
{
    const auto& bytes = *static_cast<const std::vector<uint8_t>*>(user);
    if (offset >= bytes.size())
        return 0;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(size, bytes.size() - offset));
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
}

// Stores one run of count samples of a component's row, starting at column. Two-byte samples
// arrive high byte first, so 0x01, 0x02 becomes 258. A run outside the plane returns -1 and writes
// nothing.
int32_t TakeSamples(const uint8_t* samples, uint32_t component, uint32_t row, uint32_t column, uint32_t count,
                    void* user)
{
    Plane& plane = static_cast<Decoded*>(user)->planes.at(component);
    const uint32_t bytes = (plane.bits + 7) / 8;
    if (row >= plane.height || column + count > plane.width)
        return -1;
    for (uint32_t i = 0; i < count; ++i)
        plane.samples[size_t(row) * plane.width + column + i] =
            bytes == 2 ? (uint32_t(samples[2 * i]) << 8) | samples[2 * i + 1] : samples[i];
    return 0;
}

// Sizes decoded.planes from the component count, and each plane from its own width, height and
// depth, before any sample is delivered; TakeSamples relies on these sizes for its bounds.
void Describe(JP2_Decomp_Handle handle, Decoded& decoded)
{
    int32_t components = 0;
    JP2_Decompress_GetProp(handle, cJP2_Prop_Components, &components, 0, 0);
    JP2_Decompress_GetProp(handle, cJP2_Prop_Colour_Space, &decoded.colourSpace, 0, 0);
    decoded.planes.resize(components);
    for (int32_t c = 0; c < components; ++c) {
        Plane& plane = decoded.planes[c];
        int32_t width = 0, height = 0, isSigned = 0;
        JP2_Decompress_GetProp(handle, cJP2_Prop_Width, &width, 0, c);
        JP2_Decompress_GetProp(handle, cJP2_Prop_Height, &height, 0, c);
        JP2_Decompress_GetProp(handle, cJP2_Prop_Bits, &plane.bits, 0, c);
        JP2_Decompress_GetProp(handle, cJP2_Prop_Signed, &isSigned, 0, c);
        plane.width = width;
        plane.height = height;
        plane.isSigned = isSigned != 0;
        // Every sample starts at a value wider than 8 bits, so a sample the callback never writes
        // differs from any decoded 8-bit one.
        plane.samples.assign(size_t(width) * height, 0xDEADu);
    }
}

struct Output {
    const EncodeRequest* request;
    std::vector<uint8_t>* bytes;
};

// Writes may come at any offset, also below the current end, so the vector grows to offset + size
// and earlier bytes are overwritten in place. A nonzero result from onOutput is returned before
// anything is written.
int32_t Write(const uint8_t* buffer, uint32_t offset, uint32_t size, void* user)
{
    const Output& output = *static_cast<const Output*>(user);
    if (output.request->onOutput)
        if (const int32_t refused = output.request->onOutput(offset, size))
            return refused;
    std::vector<uint8_t>& out = *output.bytes;
    if (out.size() < size_t(offset) + size)
        out.resize(size_t(offset) + size);
    std::memcpy(out.data() + offset, buffer, size);
    return 0;
}

// Copies count samples of one component from the interleaved request.pixels. The bounds are
// checked as count > width - column after column <= width, so a large column + count cannot wrap
// past the check.
int32_t Fill(uint8_t* destination, uint32_t component, uint32_t row, uint32_t column, uint32_t count, void* user)
{
    const EncodeRequest& r = *static_cast<const EncodeRequest*>(user);
    if (r.onInput)
        if (const int32_t refused = r.onInput(component, row, column, count))
            return refused;
    if (row >= r.height || column > r.width || count > r.width - column || component >= r.components)
        return -1;
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = r.pixels[(size_t(row) * r.width + column + i) * r.components + component];
    return 0;
}

}  // namespace

JP2_Error WithDecoder(const std::vector<uint8_t>& bytes, const std::function<void(JP2_Decomp_Handle)>& use)
{
    JP2_Decomp_Handle handle = nullptr;
    // The user pointer is untyped, so the const vector is cast; Read only reads through it.
    const JP2_Error status =
        JP2_Decompress_Start(&handle, Alloc, nullptr, Free, nullptr, Read, const_cast<std::vector<uint8_t>*>(&bytes));
    if (status != 0)
        return status;
    use(handle);
    // End runs only after a successful start, and use has finished with the handle by then.
    EXPECT_EQ(JP2_Decompress_End(handle), 0);
    return 0;
}

Decoded DecodeJP2(const std::vector<uint8_t>& bytes, int32_t delivery, bool decode)
{
    Decoded decoded;
    decoded.status = WithDecoder(bytes, [&](JP2_Decomp_Handle handle) {
        EXPECT_EQ(JP2_Decompress_SetProp(handle, cJP2_Prop_Sample_Delivery, delivery), 0);
        Describe(handle, decoded);
        if (!decode)
            return;
        // The output user and callback are set only when decoding is asked for, after Describe has
        // sized the planes TakeSamples writes into.
        JP2_Decompress_SetProp(handle, cJP2_Prop_Decomp_Output_User, reinterpret_cast<intptr_t>(&decoded));
        JP2_Decompress_SetProp(handle, cJP2_Prop_Decomp_Output_Callback, reinterpret_cast<intptr_t>(TakeSamples));
        decoded.status = JP2_Decompress_Image(handle);
    });
    return decoded;
}

JP2_Error EncodeJP2(const EncodeRequest& request, std::vector<uint8_t>& out)
{
    JP2_Comp_Handle handle = nullptr;
    Output output = {&request, &out};
    JP2_Error status = JP2_Compress_Start(&handle, Alloc, nullptr, Free, nullptr, &output);
    if (status != 0)
        return status;
    // before sees the handle before any property is set.
    if (request.before)
        request.before(handle);
    const std::vector<std::pair<int32_t, intptr_t>> basics = {
        {cJP2_Prop_Width, request.width},
        {cJP2_Prop_Height, request.height},
        {cJP2_Prop_Bits, 8},
        {cJP2_Prop_Colour_Space, request.components == 3 ? cJP2_Space_sRGB : cJP2_Space_Grey},
        {cJP2_Prop_Input_User, reinterpret_cast<intptr_t>(&request)},
        {cJP2_Prop_Input_Callback, reinterpret_cast<intptr_t>(Fill)},
        {cJP2_Prop_Output_User, reinterpret_cast<intptr_t>(&output)},
        {cJP2_Prop_Output_Callback, reinterpret_cast<intptr_t>(Write)}};
    // Once a call fails, status stays nonzero and the remaining SetProp calls are skipped. Basics
    // go first, so a request property such as cJP2_Prop_Bits 16 replaces the value set here.
    for (const auto& property : basics)
        status = status ? status : JP2_Compress_SetProp(handle, property.first, property.second, -1, -1);
    for (const auto& property : request.properties)
        status = status ? status : JP2_Compress_SetProp(handle, property.first, property.second, -1, -1);
    if (status == 0)
        status = JP2_Compress_Image(handle);
    // End is called even when a property or the compression failed.
    EXPECT_EQ(JP2_Compress_End(handle), 0);
    return status;
}

std::vector<uint32_t> Pattern(uint32_t width, uint32_t height, uint32_t components, uint32_t bits)
{
    std::vector<uint32_t> values(size_t(width) * height * components);
    // With bits 8, mask is 255. At x=1, y=1, c=0 the value is (37 + 11) ^ (3 >> 2) = 48.
    const uint32_t mask = (1u << bits) - 1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < components; ++c)
                values[(size_t(y) * width + x) * components + c] =
                    ((x * 37 + y * 11 + c * 90) ^ (x * y * (c + 3) >> 2)) & mask;
    return values;
}

std::vector<uint8_t> OpjRaw(const std::string& path, const std::string& options)
{
    // opj_decompress writes its result next to the input; if it wrote nothing, the result is
    // empty.
    const std::string out = path + ".out.raw";
    const ZAVTest::RunResult run = ZAVTest::Run("opj_decompress -i " + ZAVTest::ShellQuote(path) + " -o " +
                                                ZAVTest::ShellQuote(out) + " " + options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ZAVTest::FileExists(out) ? ZAVTest::ReadBytes(out) : std::vector<uint8_t>();
}

std::vector<uint8_t> OpjPixels(const std::string& path, uint32_t components, const std::string& options)
{
    return ZAVTest::InterleavedPlanes(OpjRaw(path, options), components);
}

std::vector<uint8_t> Interleaved(const Decoded& decoded)
{
    std::vector<uint8_t> pixels;
    // Takes the count from the first plane and reads every plane at the same index, so all planes
    // must be at least that size; each sample keeps only its low 8 bits.
    const size_t count = decoded.planes.empty() ? 0 : decoded.planes[0].samples.size();
    for (size_t i = 0; i < count; ++i)
        for (const Plane& plane : decoded.planes)
            pixels.push_back(static_cast<uint8_t>(plane.samples[i]));
    return pixels;
}

std::vector<uint8_t> SmoothPicture(uint32_t width, uint32_t height, uint32_t components)
{
    std::vector<uint8_t> pixels(size_t(width) * height * components);
    const double cx = width * 0.4, cy = height * 0.6, radius = std::min(width, height) / 4.0;
    uint32_t noise = 1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < components; ++c) {
                // A linear congruential step; noise >> 30 lies in 0..3, so the value moves by -2
                // to 1.
                noise = noise * 1664525u + 1013904223u;
                // The disc, centred at 0.4 width and 0.6 height with radius a quarter of the
                // smaller side, adds 30 - 20c: +30, +10 and -10 for components 0, 1 and 2. Sums
                // are clamped to 0..255.
                const bool disc = std::hypot(x - cx, y - cy) < radius;
                const double value = 60 + 120.0 * x / width + 40 * std::sin(y / 37.0 + c) +
                                     20 * std::sin(x * 0.3 + y * 0.01 * x / width) * std::cos(y * 0.2) +
                                     (disc ? 30 - 20.0 * c : 0) + int(noise >> 30) - 2;
                pixels[(size_t(y) * width + x) * components + c] =
                    static_cast<uint8_t>(std::min(255.0, std::max(0.0, value)));
            }
    return pixels;
}

}  // namespace JP2Test
