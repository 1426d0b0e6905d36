/*
 * Keeps LibreOffice renders of metafiles in a cache folder named by ZAV_LIBREOFFICE_CACHE, where
 * each metafile is named by a 64-bit FNV-1a hash of its bytes and its PNG sits beside it under the
 * same stem. Callers first place the bytes with CachedMetafile, then call RenderWithLibreOffice on
 * the whole list, then fetch each PNG with LibreOfficeRender. RenderWithLibreOffice holds an
 * exclusive flock on the folder's .lock file while it checks which renders are missing and
 * converts them all in one soffice run. CompareWithLibreOffice writes our pixels as a PPM and
 * reads the figures back from the Python comparer's output.
 */
#include "formats/support/LibreOfficeRenders.h"

#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ZAVTest {

namespace {

std::string CacheFolder()
{
    const std::string folder = ZAV_LIBREOFFICE_CACHE;
    // "mkdir -p" succeeds when the folder already exists, so every call can run it.
    Run("mkdir -p " + ShellQuote(folder));
    return folder;
}

bool Exists(const std::string& path)
{
    // A path counts as present when it can be opened for reading.
    return std::ifstream(path).good();
}

// FNV-1a over the bytes: a name for the file, not a guard against anyone.
std::string HashName(const std::vector<uint8_t>& bytes)
{
    // These are the 64-bit FNV offset basis and prime; the name is 16 hex digits, and the 17th
    // char of the buffer holds the terminator.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 0x100000001B3ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// The lock of the cache folder, held while this object lives.
class CacheLock {
public:
    // O_CREAT makes the lock file on first use; if open fails, m_fd stays negative and the object
    // goes on without a lock.
    explicit CacheLock(const std::string& folder) : m_fd(open((folder + "/.lock").c_str(), O_CREAT | O_RDWR, 0644))
    {
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~CacheLock()
    {
        if (m_fd >= 0)
            close(m_fd);  // releases the lock
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    int m_fd;
};

double NumberAfter(const std::string& text, const std::string& key)
{
    // Finds `"key": ` and parses the number after it; key.size()+4 skips the two quotes, the colon
    // and the space, and a missing key gives -1.
    const size_t at = text.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 4);
}

}  // namespace

std::string CachedMetafile(const std::vector<uint8_t>& bytes, bool enhanced)
{
    // The same bytes always map to the same path, so every test and shard asking for them shares
    // one file.
    const std::string path = CacheFolder() + "/" + HashName(bytes) + (enhanced ? ".emf" : ".wmf");
    if (!Exists(path)) {
        // The bytes are written under a per-process name and then renamed, so no other process can
        // see a half-written file at the final path.
        const std::string part = path + ".part" + std::to_string(getpid());
        WriteBytes(part, bytes);
        std::rename(part.c_str(), path.c_str());
    }
    return path;
}

std::string LibreOfficeRender(const std::string& cachedMetafile)
{
    // Drops the 4-character ".emf" or ".wmf" and adds ".png": soffice writes its output into the
    // same folder, named after the input's stem.
    const std::string png = cachedMetafile.substr(0, cachedMetafile.size() - 4) + ".png";
    return Exists(png) ? png : "";
}

void RenderWithLibreOffice(const std::vector<std::string>& cachedMetafiles)
{
    const std::string folder = CacheFolder();
    // The lock spans both the check and the conversion, so a shard that was waiting finds the PNGs
    // already made and returns early.
    CacheLock lock(folder);
    std::string missing;
    for (const std::string& file : cachedMetafiles)
        if (LibreOfficeRender(file).empty())
            missing += " " + ShellQuote(file);
    if (missing.empty())
        return;
    // A profile of its own, so that no other soffice (or test run) shares it.
    TempDir profile;
    // soffice's exit status is not checked; a render that failed shows up later as "" from
    // LibreOfficeRender.
    Run("soffice -env:UserInstallation=file://" + profile.File("profile") + " --headless --convert-to png --outdir " +
        ShellQuote(folder) + missing);
}

InkAgreement CompareWithLibreOffice(const std::vector<uint8_t>& rgb, int width, int height,
                                    const std::string& libreOfficePng, int distance)
{
    TempDir dir;
    // Ours as a binary PPM, which Pillow reads as it is.
    std::vector<uint8_t> ppm;
    // A binary PPM header, "P6", then width and height, then maxval 255; rgb must then hold
    // width*height*3 bytes.
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.assign(head.begin(), head.end());
    ppm.insert(ppm.end(), rgb.begin(), rgb.end());
    WriteBytes(dir.File("ours.ppm"), ppm);
    const std::string script = std::string(ZAV_TEST_DATA_DIR) + "/../support/metafile_ink.py";
    const RunResult run = Run("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(dir.File("ours.ppm")) + " " +
                              ShellQuote(libreOfficePng) + " " + std::to_string(distance));
    InkAgreement agreement;
    agreement.report = run.output;
    // ran is true only when the script exits with 0; a figure missing from its output stays -1.
    agreement.ran = run.exitCode == 0;
    agreement.aspect = NumberAfter(run.output, "aspect");
    agreement.oursNear = NumberAfter(run.output, "ours_near");
    agreement.theirsNear = NumberAfter(run.output, "theirs_near");
    return agreement;
}

}  // namespace ZAVTest
