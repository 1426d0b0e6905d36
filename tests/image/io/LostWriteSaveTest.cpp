// Saving a picture onto a disk that loses the write behind its cache: the
// loss shows only at the sync, so the picture must be synced before it
// takes the place of an earlier one. Through a placing batch (a command
// saving many pictures) the picture is placed with its batch.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "image/object/ZAVImg.h"
#include "platform/files/PlacingBatch.h"
#include "support/FailingSync.h"
#include "support/NoDescriptorLeft.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

using namespace ZAV;
using namespace ZAVTest;

namespace {

constexpr int kFormatPng = 6;
constexpr int kFormatTiff = 5;

void MakeRamp(CZAVImg& image, int shift)
{
    ASSERT_EQ(image.Create(16, 16, 24), 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetPixel24(x, y, RGB(x * 16 + shift, y * 16, shift));
}

// 0 when the save failed as a write the system could not do, with err's
// reason after the file's name.
int FailedAsLostWrite(const std::function<void()>& save, const std::string& path)
{
    try {
        save();
    } catch (const CTextException& e) {
        const std::string text = e.GetText();
        if (!e.IsSystemWriteFailure())
            return 2;
        return text.find("'" + path + "'") != std::string::npos ? 0 : 3;
    }
    return 1;
}

// Hang guard, not a speed check: a batch puts closed work on disk a quarter
// of a second after it is closed, a sanitizer build on a slow busy machine
// within a few seconds.
constexpr auto kHangGuard = std::chrono::seconds(120);

// Without a call on any batch: the batch's own thread does the work.
bool Eventually(const std::function<bool()>& condition)
{
    return ZAVTest::Eventually(condition, kHangGuard);
}

// A log line that loads the picture as it is written (on the batch's own
// thread), to show the picture was in place and whole by then.
class LoadsWhenWritten : public CHeldLineWriter {
public:
    explicit LoadsWhenWritten(const std::string& picture) : m_picture(picture) {}
    int WriteHeldText(const std::string&, std::string&) override
    {
        // Nothing may escape the batch's thread.
        int width = -1;
        try {
            CZAVImg loaded;
            loaded.LoadFromFile(m_picture.c_str(), 0);
            width = loaded.GetWidth();
        } catch (...) {
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_widthSeen = width;
        m_written = true;
        return 0;
    }
    bool Written() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    // The loaded picture's width, -1 when it did not load.
    int WidthSeen() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_widthSeen;
    }

private:
    std::string m_picture;
    mutable std::mutex m_mutex;
    bool m_written = false;
    int m_widthSeen = 0;
};

// A ramp picture to be saved as a.png through a batch whose log line loads
// it when it is written.
struct PictureThroughABatch {
    PictureThroughABatch() { MakeRamp(image, 0); }

    TempDir dir;
    const std::string path = dir.File("a.png");
    CZAVImg image;
    LoadsWhenWritten log{path};
    CPlacingBatch batch{log};
};

// The picture at path loads, the width of the ramp.
void ExpectTheRampIn(const std::string& path)
{
    CZAVImg loaded;
    ASSERT_EQ(ThrownText([&] { loaded.LoadFromFile(path.c_str(), 0); }), kNothingThrown);
    EXPECT_EQ(loaded.GetWidth(), 16);
}

}  // namespace

TEST(LostWriteSave, TheSaveFailsAndTheEarlierFileKeepsItsBytes)
{
    TempDir dir;
    const std::string path = dir.File("a.png");
    const std::string pages = dir.File("pages.tif");
    CZAVImg image;
    MakeRamp(image, 0);
    CZAVImg* list[] = {&image, &image};
    image.SaveToFile(path.c_str(), kFormatPng, nullptr);
    image.SaveMultipageToFile(pages.c_str(), list, 2, kFormatTiff, 0, nullptr);
    const std::vector<uint8_t> earlier = ReadBytes(path);
    const std::vector<uint8_t> earlierPages = ReadBytes(pages);
    MakeRamp(image, 8);
    const int outcome = WithFailingSyncs(EIO, [&] {
        const int single = FailedAsLostWrite([&] { image.SaveToFile(path.c_str(), kFormatPng, nullptr); }, path);
        if (single != 0)
            return single;
        return 10 + FailedAsLostWrite(
                        [&] { image.SaveMultipageToFile(pages.c_str(), list, 2, kFormatTiff, 0, nullptr); }, pages);
    });
    EXPECT_EQ(10, outcome);
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(ReadBytes(pages), earlierPages);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "pages.tif"}));
}

// Through a placing batch the picture takes its name only with the batch:
// at the batch's flush, or a moment after a line closed its work, the line
// then written once the picture is in place and whole.
TEST(LostWriteSave, ThroughABatchThePictureIsPlacedWithItsBatch)
{
    for (const bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "flushed" : "closed by a line");
        PictureThroughABatch saved;
        saved.image.SaveToFile(saved.path.c_str(), kFormatPng, nullptr, &saved.batch);
        EXPECT_FALSE(std::filesystem::exists(saved.path));
        if (flushed) {
            ASSERT_EQ(0, saved.batch.Flush());
        } else {
            ASSERT_EQ(0, saved.batch.HoldText("a.png saved\n"));
            ASSERT_TRUE(Eventually([&] { return saved.log.Written(); }));
            EXPECT_EQ(saved.log.WidthSeen(), 16);
        }
        ExpectTheRampIn(saved.path);
    }
}

// A file the system refuses names the system's reason behind the file's
// name; a picture short of a descriptor is a failure of the system, which
// ends a job of many pictures rather than losing them one by one.
TEST(LostWriteSave, ARefusedFileNamesItsReason)
{
    TempDir dir;
    WriteText(dir.File("plain"), "a file, not a folder");
    CZAVImg image;
    MakeRamp(image, 0);
    const std::string underAFile = dir.File("plain") + "/a.png";
    try {
        image.SaveToFile(underAFile.c_str(), kFormatPng, nullptr);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(std::string(e.GetText()), "Error saving to file '" + underAFile + "'; The path could not be found.");
        EXPECT_FALSE(e.IsSystemFailure());
    }
    const std::string path = dir.File("a.png");
    std::string text;
    bool systemFailure = false;
    try {
        const ZAVTest::NoDescriptorLeft none;
        image.SaveToFile(path.c_str(), kFormatPng, nullptr);
    } catch (const CTextException& e) {
        text = e.GetText();
        systemFailure = e.IsSystemFailure();
    }
    EXPECT_EQ(text, "Error saving to file '" + path + "'; Too many files are open.");
    EXPECT_TRUE(systemFailure);
}

// Through a batch a picture costs the process one descriptor from its
// making to its placing: its encoder writes through the file's own. With
// one descriptor free and none besides, the save goes through and the
// picture comes in place.
TEST(LostWriteSave, ThroughABatchAPictureTakesOneDescriptor)
{
    PictureThroughABatch saved;
    // Once before the limit: the sanitizers check the types on the way
    // once, through a pipe they could not open with no descriptor left.
    saved.image.SaveToFile(saved.dir.File("first.png").c_str(), kFormatPng, nullptr, &saved.batch);
    ASSERT_EQ(0, saved.batch.Flush());
    const std::string thrown = ThrownText([&] {
        const ZAVTest::NoDescriptorLeft oneSpare(1);
        saved.image.SaveToFile(saved.path.c_str(), kFormatPng, nullptr, &saved.batch);
    });
    EXPECT_EQ(thrown, kNothingThrown);
    ASSERT_EQ(0, saved.batch.Flush());
    ExpectTheRampIn(saved.path);
}
