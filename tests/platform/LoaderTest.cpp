/*
 * Checks the Windows-style loader: names ending in ".dll" map to ".so" files, and loading by
 * either spelling finds the probe library's exports. Failed lookups and loads set last-error
 * codes, and global memory blocks cross freely between the program and a loaded library. Library
 * functions are reached through Symbol and each loaded module is released with FreeLibrary.
 */
#include "platform/GlobalMem.h"
#include "platform/LastError.h"
#include "platform/Loader.h"
#include "support/NoDescriptorLeft.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const std::string kProbe = ZAV_LOADER_PROBE;  // .../ZAVLoaderProbe.so

std::string ProbeAsDll()
{
    // Swaps the trailing ".so" for an upper-case ".DLL", e.g. "/x/ZAVLoaderProbe.so" becomes
    // "/x/ZAVLoaderProbe.DLL", so the mapping is exercised on a full path regardless of case.
    return kProbe.substr(0, kProbe.size() - 3) + ".DLL";
}

template <typename F>
F Symbol(HMODULE module, const char* name)
{
    // Casts the untyped export address to the function type the caller names; a missing export
    // stays null, so callers check before calling.
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

}  // namespace

TEST(Loader, MapsDllNamesToSharedObjects)
{
    // Only a trailing ".dll", in any case, is rewritten: "a.dll.bak", bare "dll" and ".so.1" names
    // pass through unchanged.
    const struct {
        const char* name;
        const char* mapped;
    } cases[] = {
        {"ZAVJ2k20.dll", "ZAVJ2k20.so"},
        {"/opt/x/kvd_jb2.DLL", "/opt/x/kvd_jb2.so"},
        {"libz.so.1", "libz.so.1"},
        {"a.dll.bak", "a.dll.bak"},
        {".dll", ".so"},
        {"dll", "dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLibraryFileName(c.name), c.mapped) << c.name;
}

TEST(Loader, LoadsByDllNameAndFindsExports)
{
    // A path and a bare name, so mapping works both for an explicit file and for a search by name.
    for (const std::string& name : {ProbeAsDll(), std::string("ZAVLoaderProbe.dll")}) {
        SCOPED_TRACE(name);
        HMODULE module = LoadLibraryA(name.c_str());
        ASSERT_NE(module, nullptr);
        auto answer = Symbol<int (*)()>(module, "ZAVProbeAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);

        // Clearing first proves the ERROR_PROC_NOT_FOUND below comes from this lookup.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

        char path[2048];
        const DWORD length = GetModuleFileNameA(module, path, sizeof(path));
        EXPECT_GT(length, 0u);
        // The reported file is the mapped ".so", not the ".dll" that was asked for.
        EXPECT_NE(std::strstr(path, "ZAVLoaderProbe.so"), nullptr) << path;
        EXPECT_EQ(FreeLibrary(module), TRUE);
    }
}

TEST(Loader, ReportsMissingModules)
{
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryA("/nonexistent/ZAVNoSuchPlugin.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);

    char path[8];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));  // the program, cut to fit
    // An 8-byte buffer takes 7 characters plus the terminator, so the returned length is the cut
    // length, not the full path's.
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(std::strlen(path), 7u);
}

// A library file that is there but cannot be opened fails with the system's
// reason, so that its caller can say more than that the module is missing;
// a file that opens but is no library, or no file at all, is no module.
TEST(Loader, TellsWhyAFileThatIsThereCouldNotBeLoaded)
{
    ZAVTest::TempDir dir;
    const std::string library = dir.File("CopiedProbe.so");  // a copy: not loaded yet under this name
    ZAVTest::WriteBytes(library, ZAVTest::ReadBytes(kProbe));
    const std::string notLibrary = dir.File("NotALibrary.so");
    ZAVTest::WriteText(notLibrary, "not a library");
    const struct {
        const char* name;
        std::string path;
        bool descriptorsLeft;
        DWORD error;
    } cases[] = {
        {"no library", notLibrary, true, ERROR_MOD_NOT_FOUND},
        {"a library without a descriptor left", library, false, ERROR_TOO_MANY_OPEN_FILES},
        {"no library without a descriptor left", notLibrary, false, ERROR_TOO_MANY_OPEN_FILES},
        {"no file without a descriptor left", dir.File("Missing.so"), false, ERROR_MOD_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        HMODULE module = nullptr;
        DWORD error = ERROR_SUCCESS;
        {
            // Cases without descriptors hold a NoDescriptorLeft only across the load and the error
            // read; the inner braces release it before the checks.
            std::unique_ptr<ZAVTest::NoDescriptorLeft> none(c.descriptorsLeft ? nullptr
                                                                              : new ZAVTest::NoDescriptorLeft);
            module = LoadLibraryA(c.path.c_str());
            error = GetLastError();
        }
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(error, c.error);
        // Releases a module that loaded unexpectedly, so the copy is not left mapped.
        if (module)
            FreeLibrary(module);
    }
}

TEST(Loader, GlobalBlocksCrossBetweenProgramAndLibrary)
{
    HMODULE module = LoadLibraryA(ProbeAsDll().c_str());
    ASSERT_NE(module, nullptr);
    auto makeBlock = Symbol<HGLOBAL (*)(size_t, unsigned char)>(module, "ZAVProbeMakeBlock");
    auto blockSize = Symbol<size_t (*)(HGLOBAL)>(module, "ZAVProbeBlockSize");
    auto freeBlock = Symbol<int (*)(HGLOBAL)>(module, "ZAVProbeFreeBlock");
    ASSERT_TRUE(makeBlock && blockSize && freeBlock);

    // A 300-byte block filled with 0x7E by the library; the program checks its size and both end
    // bytes.
    HGLOBAL fromLibrary = makeBlock(300, 0x7E);
    ASSERT_NE(fromLibrary, nullptr);
    EXPECT_EQ(GlobalSize(fromLibrary), 300u);
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(fromLibrary));
    EXPECT_EQ(bytes[0], 0x7E);
    EXPECT_EQ(bytes[299], 0x7E);
    GlobalUnlock(fromLibrary);
    // Growing may move the block, so only the returned handle is freed; GlobalFree returns null on
    // success.
    HGLOBAL grown = GlobalReAlloc(fromLibrary, 5000, GHND);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalFree(grown), nullptr);

    // The reverse direction: a program block the library sizes and frees, its free reporting 1.
    HGLOBAL fromProgram = GlobalAlloc(GPTR, 123);
    EXPECT_EQ(blockSize(fromProgram), 123u);
    EXPECT_EQ(freeBlock(fromProgram), 1);
    EXPECT_EQ(FreeLibrary(module), TRUE);
}
