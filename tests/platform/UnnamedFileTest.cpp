// Files without a name: they take and give back bytes like any file, leave
// no name in their folder, and a folder that can't hold one says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/UnnamedFile.h"
#include "support/TestSupport.h"

namespace {

mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

TEST(UnnamedFile, HoldsBytesAndLeavesNoName)
{
    ZAVTest::TempDir folder;
    const int fd = CreateUnnamedFile(folder.Path());
    ASSERT_GE(fd, 0);
    const std::string bytes = "coded picture";
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    std::string back(bytes.size(), '\0');
    ASSERT_EQ(pread(fd, &back[0], back.size(), 0), static_cast<ssize_t>(back.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(ZAVTest::FolderNames(folder.Path()).empty());
    // Closed on an exec: a program the process starts gets no copy.
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

// A file made for linkat gets its name only when given one, with its mode.
TEST(UnnamedFile, ALinkableOneGetsItsNameWhenGivenOne)
{
    ZAVTest::TempDir folder;
    const int fd = OpenUnnamedFile(folder.Path(), 0640);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(ZAVTest::FolderNames(folder.Path()).empty());
    ASSERT_EQ(write(fd, "abc", 3), 3);
    const std::string name = folder.File("placed");
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ASSERT_EQ(linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW), 0);
    close(fd);
    EXPECT_EQ(ZAVTest::ReadText(name), "abc");
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640 & ~CurrentUmask());
}

TEST(UnnamedFile, AMissingFolderIsRefused)
{
    ZAVTest::TempDir folder;
    errno = 0;
    EXPECT_EQ(CreateUnnamedFile(folder.File("missing")), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(OpenUnnamedFile(folder.File("missing"), 0600), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(ZAVTest::FolderNames(folder.Path()).empty());
}
