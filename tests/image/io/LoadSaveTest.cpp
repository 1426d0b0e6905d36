/*
 * Drives the load and save paths of CZAVImg through fake codecs installed with
 * SetPicCodecFactories. The fake data is a per-format magic followed by one byte, and the width a
 * fake decoder gives reveals which format was chosen. The fixture installs the fakes before each
 * test and removes them after, and g_throwAfterWrite makes the encoder fail after it has written.
 * The tests cover detection by extension or content, saving through a temporary so a failure
 * leaves no file or the old bytes, refusals that write nothing, file modes under the umask,
 * exact-size memory saves, and balanced begin and end calls on the recording sink.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/datasource/DataSource.h"
#include "foundation/text/TextException.h"
#include "formats/codec/PicCodecFactory.h"
#include "image/object/ZAVImg.h"
#include "image/support/ImageTestSupport.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

using namespace ZAV;
using ZAVTest::CRecordingSink;
using ZAVTest::ThrownText;

namespace {

// Fake codecs: data "FAKE<id>" followed by one byte is a picture of format
// id; the decoder of a format makes a 1 x 1 image whose width is its id.
// The encoder writes "FAKE<id>" and one byte, or throws after writing when
// g_throwAfterWrite is set.
bool g_throwAfterWrite = false;

// The ';' ends the id, so Magic(1) = "FAKE1;" is not a prefix of Magic(15) = "FAKE15;".
std::string Magic(int format)
{
    return "FAKE" + std::to_string(format) + ";";
}

class FakeDecoder : public CPicDecoder {
public:
    explicit FakeDecoder(int format) : m_format(format) {}

protected:
    // Asks for the magic's length and accepts only when that many bytes came back and match. For
    // the data "FAKE6;x", the decoder of 6 accepts, and the decoder of 5 compares against "FAKE5;"
    // and refuses.
    int DoIsFileFormat(IDataSource* source) override
    {
        const std::string magic = Magic(m_format);
        size_t count = magic.size();
        const unsigned char* head = source->ReadAvailable(count);
        return count == magic.size() && std::string(reinterpret_cast<const char*>(head), count) == magic;
    }
    int DoGetFileInfo(IDataSource*, FilterImageInfo*) override { return 1; }
    // Ignores the bytes and makes an image m_format wide and 1 high, so GetWidth tells which
    // decoder loaded.
    int DoLoadPicture(IDataSource*, int*) override { return GetImage()->Create(m_format, 1, 24); }
    // The page count a matching format reports in LoadFromMemoryDetectsByContent.
    int DoGetFrameCount(IDataSource*) override { return 3; }

private:
    int m_format;
};

class FakeEncoder : public CPicEncoder {
public:
    explicit FakeEncoder(int format) : m_format(format) {}

protected:
    // Writes before it can throw, so a failing save has partial output that the save path must
    // discard. For format 6 it writes "FAKE6;x" and reports 7 bytes.
    int DoSavePicture(IDataSource* target, uint32_t* bytes) override
    {
        const std::string data = Magic(m_format) + "x";
        target->WriteChecked(data.data(), data.size());
        *bytes = static_cast<uint32_t>(data.size());
        if (g_throwAfterWrite)
            ThrowTextException("Encoder broke");
        return 1;
    }

private:
    int m_format;
};

class LoadSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs the fakes for every format id. TearDown passes nulls so the fakes do not reach
        // other tests.
        SetPicCodecFactories([](int f) -> std::unique_ptr<CPicDecoder> { return std::make_unique<FakeDecoder>(f); },
                             [](int f) -> std::unique_ptr<CPicEncoder> { return std::make_unique<FakeEncoder>(f); });
        // Cleared here, because a test that failed midway could have left it set.
        g_throwAfterWrite = false;
    }
    void TearDown() override { SetPicCodecFactories(nullptr, nullptr); }

    std::string WriteFile(const std::string& name, const std::string& content)
    {
        const std::string path = dir.File(name);
        ZAVTest::WriteText(path, content);
        return path;
    }

    ZAVTest::TempDir dir;
};

// wantFormat 0 means the load must fail with text. With extension detection, "a.jpg" loads as
// format 4 even though its content is format 6, because the fake load ignores the bytes. With
// content detection, the content's id wins. m_gifEnabled = 0 turns format 15 off both by content
// and by the .gif extension, with different messages.
TEST_F(LoadSave, LoadCasesAsOneTable)
{
    const struct {
        const char* name;
        const char* file;
        int content;
        int detectMode;
        int gif;
        int wantFormat;  // 0: fails with the text
        const char* text;
    } cases[] = {
        {"extension decides", "a.jpg", 6, 1, 1, 4, ""},
        {"unregistered extension", "a.xyz", 6, 1, 1, 0, "Error detecting FileFormat!"},
        {"content decides", "b.jpg", 6, 0, 1, 6, ""},
        {"gif by content", "c.bin", 15, 0, 1, 15, ""},
        {"gif switched off", "d.bin", 15, 0, 0, 0, "Error detecting FileFormat!"},
        {"gif extension switched off", "e.gif", 15, 1, 0, 0, "Error loading image. Invalid ImageFormat!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingSink sink;
        CZAVImg image(&sink);
        image.m_detectByExtension = c.detectMode;
        image.m_gifEnabled = c.gif;
        const std::string path = WriteFile(c.file, Magic(c.content) + "x");
        const std::string thrown = ThrownText([&] { image.LoadFromFile(path.c_str(), 0); });
        if (c.wantFormat) {
            EXPECT_EQ(thrown, "(nothing thrown)");
            EXPECT_EQ(image.GetWidth(), c.wantFormat);
            EXPECT_EQ(image.m_lastLoadedFile, path);
        } else {
            EXPECT_EQ(thrown, c.text);
            EXPECT_FALSE(image.HasImage());
        }
        // Every begin on the sink is matched by an end, whether the load succeeded or threw.
        EXPECT_EQ(sink.beginCalls, sink.endCalls);
    }
}

TEST_F(LoadSave, LoadFromMemoryDetectsByContent)
{
    const std::string data = Magic(5) + "x";
    CZAVImg image;
    image.LoadFromMemory(data.data(), static_cast<int64_t>(data.size()), 255);
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(ThrownText([&] { image.LoadFromMemory("junk", 4, 0); }), "Error detecting FileFormat!");
    EXPECT_FALSE(image.HasImage());
    CDataSource source;
    ASSERT_TRUE(source.OpenMemory(data.data(), data.size()));
    // The source holds format 5 data, so asking as format 4 finds no pages, while format 5 gets
    // the fake's 3.
    EXPECT_EQ(image.GetPageCount(source, 4), 0);
    EXPECT_EQ(image.GetPageCount(source, 5), 3);
}

TEST_F(LoadSave, NothingHalfWritten)
{
    CRecordingSink sink;
    CZAVImg image(&sink);
    ASSERT_EQ(image.Create(3, 2, 24), 1);
    const std::string fresh = dir.File("fresh.png");
    const std::string old = WriteFile("old.png", "older bytes");
    g_throwAfterWrite = true;
    // The save adds "; " after the encoder's text. Afterwards the new path must not exist and the
    // old file must keep its bytes.
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(fresh.c_str(), 6, nullptr); }), "Encoder broke; ");
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(old.c_str(), 6, nullptr); }), "Encoder broke; ");
    EXPECT_FALSE(ZAVTest::FileExists(fresh));
    EXPECT_EQ(ZAVTest::ReadText(old), "older bytes");
    g_throwAfterWrite = false;
    int64_t bytes = 0;
    image.SaveToFile(old.c_str(), 6, &bytes);
    EXPECT_EQ(ZAVTest::ReadText(old), Magic(6) + "x");
    // "FAKE6;" plus 'x' is 7 bytes, and the count reaches the caller.
    EXPECT_EQ(bytes, static_cast<int64_t>(Magic(6).size() + 1));
    const std::string multi = dir.File("multi.bmp");
    CZAVImg* list[] = {&image};
    // Multipage saving refuses format 1 before any file is made.
    EXPECT_EQ(ThrownText([&] { image.SaveMultipageToFile(multi.c_str(), list, 1, 1, 0, nullptr); }),
              "Error saving multipage image. Invalid ImageFormat! (TIF, PDF, DCX supported)");
    EXPECT_FALSE(ZAVTest::FileExists(multi));
    EXPECT_EQ(sink.beginCalls, sink.endCalls);
    // No temporary is left beside the targets.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// The temporary file becomes the saved file: it must get the mode of any
// new file under the umask, not that of a private temporary.
TEST_F(LoadSave, SavedFilesGetTheModeOfANewFile)
{
    CRecordingSink sink;
    CZAVImg image(&sink);
    ASSERT_EQ(image.Create(3, 2, 24), 1);
    const std::string saved = dir.File("saved.png");
    // Each mask yields 0666 with the masked bits cleared: 022 gives 0644, 077 gives 0600, 002
    // gives 0664.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        // Removed first, so every pass creates the file anew instead of keeping the earlier mode.
        std::remove(saved.c_str());
        const mode_t previous = umask(mask);
        image.SaveToFile(saved.c_str(), 6, nullptr);
        umask(previous);
        struct stat facts = {};
        ASSERT_EQ(stat(saved.c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 0777, 0666u & ~mask);
    }
}

TEST_F(LoadSave, SaveRefusalsWriteNothing)
{
    CRecordingSink sink;
    CZAVImg image(&sink);
    ASSERT_EQ(image.Create(3, 2, 24), 1);
    // Compression 8 is rejected for format 11 before any file appears.
    image.m_tiffCompression = 8;
    const std::string pdf = dir.File("a.pdf");
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(pdf.c_str(), 11, nullptr); }),
              "Invalid PDF/TIFF compression subformat. Supported values are CCITT, LZW, PACKBITS!");
    EXPECT_FALSE(ZAVTest::FileExists(pdf));
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(pdf.c_str(), 0, nullptr); }), "Invalid Imageformat!");
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(pdf.c_str(), 77, nullptr); }),
              "Error saving the image! No format provider found.");
    image.m_gifEnabled = 0;
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(pdf.c_str(), 15, nullptr); }),
              "Error saving image. Invalid ImageFormat!; ");
    EXPECT_FALSE(ZAVTest::FileExists(pdf));
    EXPECT_EQ(ThrownText([&] { image.SaveToFile(dir.File("no/such/folder/a.png").c_str(), 6, nullptr); }),
              "Error saving to file '" + dir.File("no/such/folder/a.png") + "'; The file could not be found.");
    // Exactly two of these refusals get far enough to begin the sink, and each of them ends it.
    EXPECT_EQ(sink.beginCalls, 2);
    EXPECT_EQ(sink.endCalls, sink.beginCalls);
}

TEST_F(LoadSave, SaveToMemoryFillsExactlyTheBlock)
{
    CZAVImg image;
    ASSERT_EQ(image.Create(3, 2, 24), 1);
    const std::string expected = Magic(6) + "x";
    std::vector<char> exact(expected.size());
    int64_t bytes = 0;
    image.SaveToMemory(exact.data(), static_cast<int64_t>(exact.size()), 6, &bytes);
    EXPECT_EQ(std::string(exact.begin(), exact.end()), expected);
    EXPECT_EQ(bytes, static_cast<int64_t>(expected.size()));
    // A block one byte short of the encoded size must throw rather than keep a cut-off picture.
    std::vector<char> shortBlock(expected.size() - 1);
    EXPECT_NE(
        ThrownText([&] { image.SaveToMemory(shortBlock.data(), static_cast<int64_t>(shortBlock.size()), 6, &bytes); }),
        "(nothing thrown)");
}

}  // namespace
