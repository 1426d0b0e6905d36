#include "tool/LibraryObjects.h"

#include "foundation/files/FileUtils.h"
#include "support/NoDescriptorLeft.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace ZAV;

TEST(LibraryObjects, PluginPathsLieBesideTheProgramOrAreAPlaceholder)
{
    const std::string folder = GetModuleDirectory(nullptr).ToStdString();
    const std::string j2k = folder + "ZAVJ2k20.so";
    ASSERT_FALSE(ZAVTest::FileExists(j2k)) << "the test puts its own file there";
    EXPECT_EQ(J2kPluginPath().ToStdString(), "c:\\YourPath\\ZAVJ2k20.so");

    ZAVTest::WriteText(j2k, "not a library");
    EXPECT_EQ(J2kPluginPath().ToStdString(), j2k);
    std::remove(j2k.c_str());

    // The document object only keeps the names; a missing plug-in is no failure.
    CLogFile log;
    log.SetFileName(String("run.log"));
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocument(log);
    EXPECT_EQ(document->GetJpeg2000PluginPath(), J2kPluginPath().ToStdString());
    EXPECT_EQ(document->GetJbig2PluginPath(), JbgPluginPath().ToStdString());
    EXPECT_EQ(document->GetLogFileName(), "run.log");
    EXPECT_EQ(document->GetRefCount(), 1);
}

// A plug-in beside the program that the process has no descriptor left to
// open is still the one beside the program, and binding it fails with that
// reason, not as a missing file under the placeholder name.
TEST(LibraryObjects, APluginWithoutADescriptorLeftFailsWithThatReason)
{
    const std::string j2k = GetModuleDirectory(nullptr).ToStdString() + "ZAVJ2k20.so";
    ASSERT_FALSE(ZAVTest::FileExists(j2k)) << "the test puts its own file there";
    ZAVTest::WriteText(j2k, "not a library");
    const struct {
        const char* name;
        bool descriptorsLeft;
        const char* reason;
    } cases[] = {
        // Also has the sanitizer build meet every type of the call before no
        // descriptor is left for its checks.
        {"descriptors left", true, "The module could not be found."},
        {"no descriptor left", false, "Too many files are open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path, text;
        {
            std::unique_ptr<ZAVTest::NoDescriptorLeft> none(c.descriptorsLeft ? nullptr
                                                                              : new ZAVTest::NoDescriptorLeft);
            path = J2kPluginPath().ToStdString();
            text = ZAVTest::ThrownText([] { CreateImageEdit(); });
        }
        EXPECT_EQ(path, j2k);
        EXPECT_EQ(text, "Dll '" + j2k + "' not found! " + c.reason);
    }
    std::remove(j2k.c_str());
}

}  // namespace
