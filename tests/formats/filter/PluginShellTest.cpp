// The two built plug-ins as the host meets them: what they export, and the
// checks and texts they share before their codecs are reached.
#include "formats/FilterInterface.h"
#include "platform/GlobalMem.h"
#include "platform/Loader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

// One plug-in's expected answers. refusedDepth must be turned down with depthText, and
// acceptedDepth must pass the shell's checks; codecSaveResult 0 means the codec's save fails with
// writeText, 1 means it succeeds with an empty error text.
struct ShellCase {
    const char* file;
    const char* extensions;
    int options;
    const char* openText;
    const char* writeText;
    const char* dibText;
    int refusedDepth;
    const char* depthText;
    int acceptedDepth;
    std::set<std::string> exports;
    const char* loadText;  // a load of another format's data
    int codecSaveResult;   // a save of the accepted depth that passes the checks: 1 once the codec is in
};

// Thirteen functions every plug-in exports; With adds each plug-in's own settings functions to
// this set.
const std::set<std::string> kCommonExports = {
    "GetSupportedFileExtensions", "IsFileFormatFromFile", "IsFileFormatFromMem", "GetFileInfoFromFile",
    "GetFileInfoFromMem",         "LoadPictureFromFile",  "LoadPictureFromMem",  "SavePictureToFile",
    "SavePictureToMem",           "GetOptions",           "GetImageProperties",  "SetNotification",
    "GetLastFailureKind"};

std::set<std::string> With(std::set<std::string> names, std::initializer_list<const char*> more)
{
    // The set is taken by value, so kCommonExports itself stays unchanged, and a name given twice
    // is kept once.
    names.insert(more.begin(), more.end());
    return names;
}

// One entry per built plug-in, in ShellCase field order: the JPEG 2000 one refuses 1-bit data and
// accepts 24 bits, the JBIG2 one refuses 8 bits and accepts 1.
const ShellCase kShells[] = {
    {"ZAVJ2k20.so", "JP2;JPC;J2C;J2K;JPX;JPF;", 36, "Error opening JPEG2000 file!", "Error writing JPEG2000 file",
     "Jpeg2000 Export library can not use DIB Data!", 1, "Jpeg2000 Export library does not support 1bpp image data!",
     24, With(kCommonExports, {"FastThumbLoading", "JPEG2000Settings", "JPEG2000Settings2"}),
     "Internal library error (-11).\n", 1},
    {"ZAVJbg20.so", "JBG2;JB2;", 64, "Error opening JBIG2 file!", "Error writing JBIG2 file",
     "Jbig2 Export library can not use DIB Data!", 8, "Jbig2 Export library requires black&white image data!", 1,
     With(kCommonExports, {"JBIG2Settings"}), "Error (-500)", 1},
};

// Each test loads the parameter's shared object afresh; a failed load stops the test in SetUp, and
// TearDown frees the module only if it was loaded.
class PluginShell : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA(ZAVTest::BinPath(GetParam().file).c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    // Looks an export up by name and casts it to the filter function type F, so each caller must
    // name the F that matches the symbol; a missing symbol is reported with its name.
    template <class F>
    F* Export(const char* name)
    {
        FARPROC proc = GetProcAddress(m_module, name);
        EXPECT_NE(proc, nullptr) << name;
        return reinterpret_cast<F*>(proc);
    }

    // Saves one 2 x 2 picture to a file; the palette block may be null.
    int SaveToFile(const std::string& path, int32_t isDib, int32_t depth, HGLOBAL pixels, HGLOBAL palette, char* error)
    {
        // A 2 x 2 picture at the depth under test.
        const FilterImageInfo info = {2, 2, depth, 96, 96};
        // Starts at 77 so a refused save is seen to reset the written count to 0.
        uint32_t written = 77;
        const int result = Export<FilterSavePictureToFile>("SavePictureToFile")(
            path.c_str(), pixels, static_cast<uint32_t>(GlobalSize(pixels)), isDib, palette,
            palette ? static_cast<uint32_t>(GlobalSize(palette)) : 0, &info, &written, error);
        // Only a refused save is checked for the zeroed count; a successful one may report any
        // size.
        if (result == 0) {
            EXPECT_EQ(written, 0u);
        }
        return result;
    }

    HMODULE m_module = nullptr;
};

// Reads nm's address, kind and name triples and keeps the names, giving every defined dynamic
// symbol of the file.
std::set<std::string> DefinedDynamicSymbols(const std::string& file)
{
    const ZAVTest::RunResult run = ZAVTest::Run("nm -D --defined-only " + file);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> names;
    std::istringstream lines(run.output);
    std::string address, kind, name;
    while (lines >> address >> kind >> name)
        names.insert(name);
    return names;
}

TEST_P(PluginShell, ExportsExactlyItsFilterFunctions)
{
    // Set equality, so an extra exported symbol fails the test as surely as a missing one.
    EXPECT_EQ(DefinedDynamicSymbols(ZAVTest::BinPath(GetParam().file)), GetParam().exports);
}

TEST_P(PluginShell, AnswersItsExtensionsAndOptions)
{
    char text[kFilterTextBufferSize] = {};
    EXPECT_EQ(Export<FilterGetSupportedFileExtensions>("GetSupportedFileExtensions")(text), 1);
    EXPECT_STREQ(text, GetParam().extensions);
    EXPECT_EQ(Export<FilterGetOptions>("GetOptions")(), GetParam().options);
    EXPECT_NE(Export<FilterGetImageProperties>("GetImageProperties")(), nullptr);
}

// Each call must fail and write this plug-in's open text; the buffer is cleared between calls so
// every text comes from the call just made.
TEST_P(PluginShell, DeclinesDataOfAnotherFormat)
{
    ZAVTest::TempDir dir;
    const std::string path = dir.File("picture.bmp");
    ZAVTest::WriteText(path, "BM not a picture of this plug-in");
    char error[kFilterTextBufferSize] = {};
    EXPECT_EQ(Export<FilterIsFileFormatFromFile>("IsFileFormatFromFile")(path.c_str(), error), 0);
    EXPECT_STREQ(error, GetParam().openText);
    error[0] = 0;
    EXPECT_EQ(Export<FilterIsFileFormatFromMem>("IsFileFormatFromMem")("BM", 2, error), 0);
    EXPECT_STREQ(error, GetParam().openText);
    error[0] = 0;
    FilterImageInfo info = {};
    EXPECT_EQ(Export<FilterGetFileInfoFromFile>("GetFileInfoFromFile")(dir.File("missing").c_str(), &info, error), 0);
    EXPECT_STREQ(error, GetParam().openText);

    HGLOBAL pixels = nullptr, palette = nullptr;
    uint32_t pixelBytes = 0, paletteBytes = 0;
    // Starts at 5 so the load is seen to set it to 0 on failure.
    int32_t isDib = 5;
    EXPECT_EQ(Export<FilterLoadPictureFromFile>("LoadPictureFromFile")(path.c_str(), &pixels, &pixelBytes, &isDib,
                                                                       &palette, &paletteBytes, &info, error),
              0);
    EXPECT_STREQ(error, GetParam().loadText);
    EXPECT_EQ(isDib, 0);
    EXPECT_EQ(pixels, nullptr);
}

TEST_P(PluginShell, RefusesAnEmptyLoadAndLeavesTheOutputsAlone)
{
    // Every output holds a recognisable value (0x1, 0x2, 3 to 10) so the test sees that a
    // zero-length load writes none of them.
    HGLOBAL pixels = reinterpret_cast<HGLOBAL>(0x1), palette = reinterpret_cast<HGLOBAL>(0x2);
    uint32_t pixelBytes = 3, paletteBytes = 4;
    int32_t isDib = 5;
    FilterImageInfo info = {6, 7, 8, 9, 10};
    char error[kFilterTextBufferSize] = "earlier text";
    const unsigned char data[1] = {0};
    EXPECT_EQ(Export<FilterLoadPictureFromMem>("LoadPictureFromMem")(data, 0, &pixels, &pixelBytes, &isDib, &palette,
                                                                     &paletteBytes, &info, error),
              0);
    EXPECT_STREQ(error, "Invalid Parameter!");
    EXPECT_EQ(pixels, reinterpret_cast<HGLOBAL>(0x1));
    EXPECT_EQ(palette, reinterpret_cast<HGLOBAL>(0x2));
    EXPECT_EQ(pixelBytes, 3u);
    EXPECT_EQ(paletteBytes, 4u);
    EXPECT_EQ(isDib, 5);
    EXPECT_EQ(info.width, 6);
    // An empty path is refused with the same text as zero-length data.
    EXPECT_EQ(Export<FilterLoadPictureFromFile>("LoadPictureFromFile")("", &pixels, &pixelBytes, &isDib, &palette,
                                                                       &paletteBytes, &info, error),
              0);
    EXPECT_STREQ(error, "Invalid Parameter!");
}

// The checks run in a fixed order: the DIB flag, the depth, the path, the pixel block, then
// locking the pixels and the palette; each case below passes the earlier checks to reach the next.
TEST_P(PluginShell, SaveChecksComeBeforeTheCodec)
{
    ZAVTest::TempDir dir;
    const std::string path = dir.File("out");
    // 12 bytes hold 2 rows of 2 pixels at 24 bits; GHND gives zeroed, movable memory.
    HGLOBAL pixels = GlobalAlloc(GHND, 12);
    HGLOBAL palette = GlobalAlloc(GHND, 8);
    char error[kFilterTextBufferSize] = {};
    const int depth = GetParam().acceptedDepth;

    // A DIB is refused even at the accepted depth.
    EXPECT_EQ(SaveToFile(path, 1, depth, pixels, nullptr, error), 0);
    EXPECT_STREQ(error, GetParam().dibText);
    EXPECT_EQ(SaveToFile(path, 0, GetParam().refusedDepth, pixels, nullptr, error), 0);
    EXPECT_STREQ(error, GetParam().depthText);
    EXPECT_EQ(SaveToFile("", 0, depth, pixels, nullptr, error), 0);
    EXPECT_STREQ(error, "Invalid Parameter!");
    EXPECT_EQ(SaveToFile(path, 0, depth, nullptr, nullptr, error), 0);
    EXPECT_STREQ(error, "Invalid Parameter!");

    // Makes GlobalLock fail for this block only, until it is switched off again.
    SetGlobalLockRefused(pixels, true);
    EXPECT_EQ(SaveToFile(path, 0, depth, pixels, palette, error), 0);
    EXPECT_STREQ(error, "Invalid memory block!");
    SetGlobalLockRefused(pixels, false);

    SetGlobalLockRefused(palette, true);
    EXPECT_EQ(SaveToFile(path, 0, depth, pixels, palette, error), 0);
    EXPECT_STREQ(error, "Invalid palette memory block!");
    SetGlobalLockRefused(palette, false);
    // The pixel block was unlocked again: one lock and one unlock leave it free.
    ASSERT_NE(GlobalLock(pixels), nullptr);
    // GlobalUnlock gives FALSE once the lock count is back to zero, so FALSE after a single lock
    // shows the refused palette save left no lock on the pixels.
    EXPECT_EQ(GlobalUnlock(pixels), FALSE);

    // With every check passed the codec is reached; its result and text come from codecSaveResult.
    EXPECT_EQ(SaveToFile(path, 0, depth, pixels, palette, error), GetParam().codecSaveResult);
    EXPECT_STREQ(error, GetParam().codecSaveResult ? "" : GetParam().writeText);
    ASSERT_NE(GlobalLock(palette), nullptr);
    // The palette, too, must be left unlocked after the codec's save.
    EXPECT_EQ(GlobalUnlock(palette), FALSE);
    GlobalFree(palette);
    GlobalFree(pixels);
}

// Runs each parameterised test once for every entry of kShells.
INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginShell, ::testing::ValuesIn(kShells));

}  // namespace
