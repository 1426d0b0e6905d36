// Files without a name: they take and give back bytes like any file, leave
// no name in their folder, and a folder that can't hold one says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/files/UnnamedFile.h"
#include "support/TestSupport.h"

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

TEST(UnnamedFile, AMissingFolderIsRefused)
{
    ZAVTest::TempDir folder;
    errno = 0;
    EXPECT_EQ(CreateUnnamedFile(folder.File("missing")), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(ZAVTest::FolderNames(folder.Path()).empty());
}
