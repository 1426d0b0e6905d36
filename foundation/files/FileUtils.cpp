/*
 * Answers questions about files and folders through stat, fstat and faccessat, reads and writes
 * whole files through C library streams, and uses the platform's calls for temporary names, folder
 * listings and module paths. OpenRegularForReading keeps a folder from passing as a file for the
 * size and whole-file reads. StatPath drops a trailing separator before asking, so a path with or
 * without one answers alike. Deletes, temporary names and listings throw with the system's reason
 * on failure; the other functions report false, 0 or an empty name.
 */
#include "foundation/files/FileUtils.h"

#include "foundation/files/FileHandle.h"
#include "foundation/FoundationLimits.h"
#include "foundation/text/TextException.h"
#include "platform/CrtShims.h"
#include "platform/files/Files.h"
#include "platform/LastError.h"
#include "platform/Loader.h"

#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZAV {

namespace {

// Room for temporary folder and module names; GetTempFolder treats a name that would fill it as a
// failure.
const DWORD kNameBufferSize = 2048;

// Opens for reading; null for a folder, which the C library would open too.
FILE* OpenRegularForReading(const char* name)
{
    FILE* file = nullptr;
    if (!name || fopen_s(&file, name, "rb") != 0 || !file)
        return nullptr;
    struct stat info;
    // The opened stream is asked, not the name, so the check applies to the file actually opened;
    // the last error is set so a caller sees a reason for the null.
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

bool StatPath(const char* path, struct stat& info)
{
    if (!path)
        return false;
    String trimmed(path);
    trimmed.RemoveTrailingBackslash(true);
    return stat(trimmed.GetText(), &info) == 0;
}

}  // namespace

bool FileExists(const char* name)
{
    // Asked of the file system instead of opening the file: a file that is
    // there stays there when the process has no descriptor left to open it,
    // and the failure then comes from the open that needs one, with that
    // reason.
    struct stat info;
    if (!name || stat(name, &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // AT_EACCESS checks with the effective ids, the ones an open would use.
    return faccessat(AT_FDCWD, name, R_OK, AT_EACCESS) == 0;
}

bool FileExists(const std::string& name)
{
    return FileExists(name.c_str());
}

bool PathExists(const char* path)
{
    struct stat info;
    return StatPath(path, info);
}

bool IsFolder(const char* path)
{
    struct stat info;
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

void DeleteFileChecked(const char* name)
{
    if (!DeleteFileA(name)) {
        String text;
        text.Format("Can't delete file '%s'!", name ? name : "");
        ThrowLastError(text.GetText());
    }
}

uint64_t GetFileSizeByName(const char* name)
{
    FILE* file = OpenRegularForReading(name);
    if (!file)
        return 0;
    struct stat info;
    // A failed or non-positive size gives 0, the same answer as a file that cannot be opened.
    uint64_t size = fstat(fileno(file), &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    std::fclose(file);
    return size;
}

bool ReadFileToBuffer(const char* name, unsigned char*& buffer, size_t& size)
{
    buffer = nullptr;
    size = 0;
    FILE* file = OpenRegularForReading(name);
    if (!file)
        return false;
    off_t length = -1;
    // The length comes from a seek to the end; on a stream that cannot seek, the length stays -1
    // and the file is refused.
    if (fseeko(file, 0, SEEK_END) == 0)
        length = ftello(file);
    // A size the stream cannot tell, or one too large to hold, is refused.
    if (length < 0 || static_cast<uint64_t>(length) > kMaxFileToBufferSize || fseeko(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    size_t count = static_cast<size_t>(length);
    // One byte beyond the data holds the closing zero, so text can be used as a C string; nothrow
    // turns a failed allocation into a plain false.
    unsigned char* data = new (std::nothrow) unsigned char[count + 1];
    if (!data) {
        std::fclose(file);
        return false;
    }
    // An empty file reads nothing but still gets a one-byte buffer holding the zero.
    size_t got = count > 0 ? std::fread(data, 1, count, file) : 0;
    std::fclose(file);
    // A file that shrank while it was read is not handed back in part.
    if (got != count) {
        delete[] data;
        return false;
    }
    data[count] = 0;
    buffer = data;
    size = count;
    return true;
}

bool WriteBufferToFile(const void* buffer, size_t size, const char* name)
{
    FILE* file = nullptr;
    if (!name || fopen_s(&file, name, "wb") != 0 || !file)
        return false;
    // An empty write succeeds even with a null buffer and leaves an empty file.
    bool written = size == 0 || (buffer && std::fwrite(buffer, 1, size, file) == size);
    // Bytes still buffered can fail to reach the disk at the close.
    bool closed = std::fclose(file) == 0;
    return written && closed;
}

String GetTempFolder()
{
    char buffer[kNameBufferSize];
    DWORD length = GetTempPathA(kNameBufferSize, buffer);
    // A result of kNameBufferSize or more is the size the path would need, not a path written into
    // the buffer.
    if (length == 0 || length >= kNameBufferSize)
        ThrowLastError("Can't get temporary foldername!");
    return String(buffer);
}

String MakeTempFileName(const char* prefix)
{
    String folder = GetTempFolder();
    char name[MAX_PATH];
    // A unique value of 0 makes the call choose the name and create the empty file, so the name is
    // taken before it is returned.
    if (GetTempFileNameA(folder.GetText(), prefix ? prefix : "", 0, name) == 0)
        ThrowLastError("Can't get name of temporary file!");
    return String(name);
}

void ReadTextFileLines(const char* name, std::vector<String>& lines, bool keepEmpty)
{
    CFileHandle file;
    file.Open(name, "rb");
    std::string line;
    bool more = true;
    while (more) {
        line.clear();
        int c;
        // Bytes are read one at a time, so a line of any length is kept whole.
        while ((c = std::getc(file.GetFile())) != EOF && c != '\n')
            line += static_cast<char>(c);
        more = c != EOF;
        // The last read before the end brings nothing: no line.
        if (!more && line.empty())
            break;
        // Everything from the first CR on is dropped: "a\rb\n" becomes "a".
        size_t cr = line.find('\r');
        if (cr != std::string::npos)
            line.resize(cr);
        if (keepEmpty || !line.empty())
            lines.push_back(String(line));
    }
}

void EnumerateFiles(const char* folder, const char* mask, std::vector<String>& found, bool clear, bool wantFolders,
                    bool wantFiles)
{
    if (clear)
        found.clear();
    String base(folder ? folder : "");
    base.AddTrailingBackslash(true);
    String pattern = base + String(mask ? mask : "");

    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.GetText(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder) {
            // The folder's entries for itself and its parent are never listed.
            if (wantFolders && std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
                found.push_back(base + String(data.cFileName));
        } else if (wantFiles) {
            found.push_back(base + String(data.cFileName));
        }
    } while (FindNextFileA(find, &data));
    // The loop ends when FindNextFileA fails; only ERROR_NO_MORE_FILES means the end was reached,
    // and any other error throws after the handle is closed.
    DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
        char text[kSystemMessageBufferSize];
        throw CTextException(FormatSystemMessage(error, "Error enumerating files!", text));
    }
}

String GetModulePath(HMODULE module)
{
    char buffer[kNameBufferSize] = "";
    // A failed call gives an empty name rather than a partly written buffer.
    if (GetModuleFileNameA(module, buffer, kNameBufferSize) == 0)
        buffer[0] = 0;
    return String(buffer);
}

String GetModuleDirectory(HMODULE module)
{
    return GetPathDirectory(GetModulePath(module));
}

}  // namespace ZAV
