/*
 * Gives every test the paths under the data and build folders fixed when the tests are built, a
 * temporary folder that removes itself, whole-file reads and writes, and a way to run shell
 * command lines and capture their output. ReadText and WriteText go through the byte versions, so
 * they throw the same runtime_error on failure. HaveTool is Run applied to a ShellQuote'd name.
 * FileExists and FolderNames swallow filesystem errors instead of throwing. Eventually polls every
 * 10 ms against the steady clock.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace ZAVTest {

std::string DataPath(const std::string& relative)
{
    return std::string(ZAV_TEST_DATA_DIR) + "/" + relative;
}

std::string BinPath(const std::string& name)
{
    return std::string(ZAV_BIN_DIR) + "/" + name;
}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the trailing XXXXXX in place, so the
    // pattern is copied into a writable buffer that ends in a NUL.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zavtest-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, even when the folder is already
    // gone.
    fs::remove_all(m_path, ignored);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checking the stream once, after the write, catches both a failed open and a short write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // An unreadable folder, or an error partway through, ends the loop and keeps the names
    // gathered so far.
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

RunResult Run(const std::string& commandLine)
{
    RunResult result;
    // The parentheses make 2>&1 cover the whole line: for "a; b", the errors of both commands land
    // in the output.
    std::string full = "( " + commandLine + " ) 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return result;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, got);
    int status = pclose(pipe);
    // pclose returns a wait status. A command ended by a signal, or a failing pclose, leaves
    // exitCode at -1.
    if (status != -1 && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Each quote closes the quoted run, adds an escaped quote and reopens the run, so it's
        // becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool HaveTool(const std::string& tool)
{
    return Run("command -v " + ShellQuote(tool) + " >/dev/null").exitCode == 0;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // 256 is above any difference of two bytes (at most 255), so a tolerance check never lets a
    // length mismatch pass.
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds hangGuard)
{
    const auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds returns true even
        // with a zero guard.
        if (std::chrono::steady_clock::now() - start > hangGuard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace ZAVTest
