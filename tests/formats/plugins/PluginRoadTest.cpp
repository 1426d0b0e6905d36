// The image object's load and save through a bound plug-in (the fake one,
// a real shared object): by extension and by id, the plug-in's own failure
// text after "; ", and the fast-thumbnail refusal before the plug-in is
// called. The sink's end follows every begin.
#include "image/object/ZAVImg.h"
#include "image/support/ImageTestSupport.h"
#include "support/FullDisk.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZAV;
using ZAVTest::ThrownText;

namespace {

class PluginRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_image.AddImportExportDll((std::string(ZAV_FAKE_PLUGIN_DIR) + "/FakeComplete.so").c_str()), 101);
    }
    std::string Calls() { return ZAVTest::FileExists(m_log) ? ZAVTest::ReadText(m_log) : ""; }

    ZAVTest::TempDir m_dir;
    std::string m_log = m_dir.File("calls.txt");
    ZAVTest::ScopedEnv m_env{"ZAV_FAKE_PLUGIN_LOG", m_log};
    ZAVTest::CRecordingSink m_sink;
    CZAVImg m_image{&m_sink};
};

}  // namespace

TEST_F(PluginRoad, LoadsAndSavesFilesThroughThePlugin)
{
    for (int format : {0, 101}) {  // 0: the plug-in's extension decides
        SCOPED_TRACE(format);
        const std::string path = m_dir.File("picture.jb2");
        ASSERT_EQ(ThrownText([&] { m_image.LoadFromFile(path.c_str(), format); }), "(nothing thrown)");
        EXPECT_EQ(m_image.GetWidth(), 4);
        EXPECT_EQ(m_image.GetBitsPerPixel(), 8);
        EXPECT_EQ(m_image.m_lastLoadedFile, path);
    }
    int64_t bytes = 0;
    ZAVTest::WriteText(m_log, "");
    ASSERT_EQ(ThrownText([&] { m_image.SaveToFile(m_dir.File("out.jb2").c_str(), 101, &bytes); }), "(nothing thrown)");
    // The JBIG2 plug-in's id: CheckSaveOptions made the picture 1 bit first.
    EXPECT_NE(Calls().find("SavePictureToFile bpp=1"), std::string::npos) << Calls();
    EXPECT_EQ(m_image.GetBitsPerPixel(), 1);
    EXPECT_EQ(m_sink.endCalls, m_sink.beginCalls);
}

TEST_F(PluginRoad, FailuresCarryThePluginText)
{
    EXPECT_EQ(ThrownText([&] { m_image.LoadFromMemory("E", 1, 101); }), "Error loading the file!; fake load failed");
    EXPECT_FALSE(m_image.HasImage());
    // The fake's file routes always succeed; the JPEG 2000 plug-in refuses
    // a file that is none.
    const int jpeg2000 = m_image.AddImportExportDll(ZAVTest::BinPath("ZAVJ2k20.so").c_str());
    const std::string junk = m_dir.File("junk.jp2");
    ZAVTest::WriteText(junk, "no codestream here");
    EXPECT_EQ(ThrownText([&] { m_image.LoadFromFile(junk.c_str(), jpeg2000); }),
              "Error loading the file!; Internal library error (-11).\n");
    EXPECT_FALSE(m_image.HasImage());
    EXPECT_EQ(m_sink.endCalls, m_sink.beginCalls);
}

TEST_F(PluginRoad, FastThumbnailsNeedBothSizesBeforeThePluginIsCalled)
{
    m_image.m_fastThumb[0] = 1;
    m_image.m_fastThumb[1] = 32;
    m_image.m_fastThumb[2] = 0;
    EXPECT_EQ(ThrownText([&] { m_image.LoadFromFile(m_dir.File("picture.jb2").c_str(), 0); }),
              "To enable FastThumbLoading set the properties FastThumbWidth and FastThumbHeight!");
    EXPECT_EQ(Calls().find("LoadPictureFromFile"), std::string::npos) << Calls();
    EXPECT_EQ(m_sink.endCalls, m_sink.beginCalls);
    m_image.m_fastThumb[2] = 16;
    m_image.LoadFromFile(m_dir.File("picture.jb2").c_str(), 0);
    EXPECT_NE(Calls().find("FastThumbLoading 1 32 16\n"), std::string::npos) << Calls();
}

// A full disk under a plug-in's save is no fault of the picture: the failure
// reaches the caller as the system's, as it does under a built-in encoder,
// so a job saving many pictures ends there instead of skipping each one.
TEST_F(PluginRoad, AFullDiskUnderThePluginStaysAFailureOfTheSystem)
{
    const int jpeg2000 = m_image.AddImportExportDll(ZAVTest::BinPath("ZAVJ2k20.so").c_str());
    ASSERT_GT(jpeg2000, 0);
    constexpr int kSide = 256;
    ASSERT_EQ(m_image.Create(kSide, kSide, 24), 1);
    uint32_t state = 99;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            state = state * 1103515245u + 12345u;
            m_image.SetPixel24(x, y, RGB(state >> 24, state >> 16, state >> 8));
        }
    ZAVTest::CFullDisk disk(m_dir.File("disk"));
    disk.Fill();
    const std::string path = disk.File("a.jp2");
    std::string text;
    TextFailureKind kind = TextFailureKind::Input;
    {
        ZAVTest::CFullDiskWrites full(disk);
        try {
            m_image.SaveToFile(path.c_str(), jpeg2000, nullptr);
        } catch (const CTextException& e) {
            text = e.GetText();
            kind = e.GetKind();
        }
    }
    EXPECT_EQ(text.rfind("Error saving to file!; ", 0), 0u) << text;
    EXPECT_NE(text.find(disk.Reason()), std::string::npos) << text;
    EXPECT_EQ(kind, TextFailureKind::SystemWrite) << text;
    EXPECT_EQ(disk.Names(), std::vector<std::string>{});

    // A picture the plug-in refuses (one bit a pixel) stays the picture's
    // fault, also right after the full disk.
    ASSERT_EQ(m_image.Create(4, 4, 1), 1);
    m_image.m_prepareBeforeSave = 0;
    CTextException refused("");
    try {
        m_image.SaveToFile(m_dir.File("b.jp2").c_str(), jpeg2000, nullptr);
    } catch (const CTextException& e) {
        refused = e;
    }
    EXPECT_NE(std::string(refused.GetText()).find("1bpp"), std::string::npos) << refused.GetText();
    EXPECT_EQ(refused.GetKind(), TextFailureKind::Input) << refused.GetText();
}
