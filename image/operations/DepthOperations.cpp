// Depth conversion. Every step writes a new block; the image takes the
// last one only when all steps succeeded.
#include <set>

#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"
#include "image/operations/ImageOperation.h"

namespace ZAV {

namespace {

// Passed to operation.Check with every kernel result, so the reduction, the main step and the
// expansion all report under the same text.
constexpr char kConvertPrefix[] = "Error converting Image! ";
// The size of the palette buffer each step hands to the kernels: an 8-bit result copies all 256
// entries from it, a 1-bit result only the first 2.
constexpr int kMaxPaletteEntries = 256;

// Checked for both the requested depth and the image's own before any work, so a 4- or 16-bit
// image, or a request for one, throws before any pixels are touched.
bool IsConvertibleDepth(int depth)
{
    return depth == 1 || depth == 8 || depth == 24 || depth == 32;
}

// Pixels of one step of the chain with their depth and palette.
struct DepthStage {
    // The image's own data in the first stage and the block's data in every later one, so only
    // later stages own their pixels.
    const BYTE* pixels = nullptr;
    int depth = 0;
    CImagePalette palette;
    // Empty in the first stage, which borrows the image; the block of the last filled stage is
    // what Install receives.
    CGlobalMemBlock block;
};

// Builds a fresh palette of the given depth and copies at most count entries, stopping early at
// the palette's own size.
void TakePalette(CImagePalette& palette, int depth, const uint32_t* entries, int count)
{
    palette.Create(depth);
    for (int i = 0; i < count && i < palette.GetCount(); ++i)
        palette.SetEntry(i, entries[i]);
}

// One step between 1, 8 and 24 bits into the next stage.
int ConvertStep(CImgKernels& kernels, const DepthStage& from, int width, int height, int toDepth, int method,
                int paletteFlag, DepthStage& to)
{
    // Filled by the kernel with a new global block, which is attached to the stage before the
    // result is judged, so even a failing kernel's block ends up held by the stage.
    HGLOBAL target = nullptr;
    // Zeroed so that slots a kernel leaves unset copy as 0, since TakePalette reads all 256
    // entries for an 8-bit result.
    uint32_t entries[kMaxPaletteEntries] = {};
    int colorCount = 0;
    const int count = from.palette.GetCount();
    const uint32_t* palette = from.palette.GetEntries();
    int result = 0;
    // Here from.depth is 1, 8 or 24 and differs from toDepth, which is also 1, 8 or 24, so the six
    // branches cover every pair; 24 to 1, for example, falls to the last. Only the 24-to-8 branch
    // uses method and paletteFlag.
    if (from.depth == 1 && toDepth == 8)
        result = kernels.Convert1To8(from.pixels, width, height, count, palette, target, entries);
    else if (from.depth == 1)
        result = kernels.Convert1To24(from.pixels, width, height, count, palette, target);
    else if (from.depth == 8 && toDepth == 1)
        result = kernels.Convert8To1ViaColor(from.pixels, width, height, count, palette, target, entries, colorCount);
    else if (from.depth == 8)
        result = kernels.Convert8To24(from.pixels, width, height, count, palette, target);
    else if (toDepth == 8)
        result =
            kernels.Convert24To8(from.pixels, width, height, paletteFlag != 0, method, target, entries, colorCount);
    else
        result = kernels.Convert24To1(from.pixels, width, height, target, entries, colorCount);
    to.block.Attach(target);
    to.depth = toDepth;
    to.pixels = to.block.GetData<BYTE>();
    // A 24-bit result keeps the stage's default palette; only palettized results take the kernel's
    // entries.
    if (toDepth == 8)
        TakePalette(to.palette, 8, entries, kMaxPaletteEntries);
    else if (toDepth == 1)
        TakePalette(to.palette, 1, entries, 2);
    // A step counts as done only when the kernel reports success and a block came back.
    return result && target ? 1 : 0;
}

}  // namespace

// At most three stages are used. 32 to 8 runs the reduction into stages[1], then ConvertStep 24 to
// 8 into stages[2]; 8 to 32 runs ConvertStep 8 to 24, then the expansion. A 32-bit target never
// meets a 32-bit source, because equal depths return early.
void CZAVImg::ConvertBitDepth(int depth, int method, int paletteFlag)
{
    // Having no image is not an error: the call returns quietly, before the depth checks run.
    if (!HasImage())
        return;
    if (!IsConvertibleDepth(depth))
        ThrowTextException("Invalid destination Bitdepth");
    if (!IsConvertibleDepth(m_bitsPerPixel))
        ThrowTextException("Error");
    if (depth == m_bitsPerPixel)
        return;
    CImageOperation operation(*this);
    CImgKernels& kernels = operation.Kernels();
    DepthStage stages[3];
    DepthStage* current = &stages[0];
    current->pixels = static_cast<const BYTE*>(GetImageData());
    current->depth = m_bitsPerPixel;
    current->palette = m_palette;
    DepthStage* next = &stages[1];
    if (current->depth == 32) {
        next->block.Alloc(GPTR, CalcImageSize(m_width, m_height, 24));
        operation.Check(kernels.Reduce32To24(current->pixels, m_width, m_height, next->block.GetData<BYTE>()),
                        kConvertPrefix);
        next->pixels = next->block.GetData<BYTE>();
        next->depth = 24;
        next->palette = current->palette;
        current = next++;
    }
    // A 32-bit target is reached through 24 bits: the step stops there, and the expansion below
    // adds the rest.
    const int stepDepth = depth == 32 ? 24 : depth;
    // Skipped when the source already sits at stepDepth, as for 32 to 24 after the reduction, or
    // for 24 to 32.
    if (current->depth != stepDepth) {
        operation.Check(ConvertStep(kernels, *current, m_width, m_height, stepDepth, method, paletteFlag, *next),
                        kConvertPrefix);
        current = next++;
    }
    if (depth == 32) {
        next->block.Alloc(GPTR, CalcImageSize(m_width, m_height, 32));
        operation.Check(kernels.Expand24To32(current->pixels, m_width, m_height, 0, next->block.GetData<BYTE>()),
                        kConvertPrefix);
        next->depth = 32;
        current = next;
    }
    // Only palettized targets take the last stage's palette; for 24 and 32 bits, m_palette is left
    // as it was.
    if (depth == 1 || depth == 8)
        m_palette = current->palette;
    // Since depth differs from the source depth, at least one step has run, so current is never
    // the first stage and its block is always one this call built.
    operation.Install(current->block, m_width, m_height, depth);
}

// A 9 in the set stands for 8-bit gray: ConvertToGray8 produces it, and an 8-bit image with a gray
// palette already meets it. When several depths are allowed, each case tries them in its own
// order.
void CZAVImg::ConvertToAllowedBitDepth(const std::set<int>& allowed)
{
    if (!HasImage())
        return;
    const auto has = [&](int depth) { return allowed.count(depth) != 0; };
    const int depth = m_bitsPerPixel;
    // A 32-bit image that may not stay at 32 bits is first reduced to 24. With {8} allowed, for
    // example, it goes from 32 to 24 here and then to 8 in the 24 case.
    if (depth == 32 && !has(32))
        ConvertBitDepth(24, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
    // The switch reads m_bitsPerPixel afresh rather than depth, so it sees the result of that
    // reduction.
    switch (m_bitsPerPixel) {
    case 1:
        if (has(1))
            return;
        if (has(8))
            return ConvertBitDepth(8, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        if (has(9))
            return ConvertToGray8();
        if (has(24) || has(32))
            return ConvertBitDepth(24, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        break;
    case 8:
        if (has(8) || (has(9) && m_palette.IsGrayScale()))
            return;
        if (has(9))
            return ConvertToGray8();
        if (has(24))
            return ConvertBitDepth(24, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        if (has(1))
            return ConvertBitDepth(1, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        break;
    case 24:
        if (has(24))
            return;
        if (has(8))
            return ConvertBitDepth(8, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        if (has(9))
            return ConvertToGray8();
        if (has(1))
            return ConvertBitDepth(1, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
        break;
    case 32:
        // Reached only when 32 is allowed, because any other 32-bit image was reduced above.
        return;
    default:
        break;
    }
    // Reached when no allowed depth matched, for example a 1-bit image with only 4 allowed, or an
    // image whose depth is not 1, 8, 24 or 32.
    ThrowTextException("Can't convert to required bitdepth!");
}

CArraySimple<int32_t, 2> CZAVImg::BitsPerPixelSetToArray(const std::set<int>& depths)
{
    // A std::set yields its values in ascending order and without duplicates, so the array comes
    // out sorted and unique.
    return CArraySimple<int32_t, 2>(std::vector<int32_t>(depths.begin(), depths.end()));
}

}  // namespace ZAV
