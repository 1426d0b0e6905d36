// Runs the built ZAVPdf with a registry store of its own and no display, and
// keeps what it printed on each of its two outputs apart.
#pragma once

#include "support/TestSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZAVToolTest {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ProgramRunner {
public:
    ProgramRunner();

    // Arguments are quoted one by one.
    ProgramResult Run(const std::vector<std::string>& arguments) const;

    // Shell commands run before the program from now on, ending in "&& "
    // (limits a test puts on it).
    void SetShellSetup(const std::string& setup) { m_shellSetup = setup; }

    // From now on the program runs with a display and finds a recording
    // xdg-open first on its PATH; OpenedFiles tells what it was asked to open.
    void RecordOpenedFiles();
    std::string OpenedFiles(int waitMilliseconds) const;

    const ZAVTest::TempDir& Dir() const { return m_dir; }
    std::string File(const std::string& name) const { return m_dir.File(name); }
    std::string RegistryPath() const { return m_dir.File("registry"); }

private:
    ZAVTest::TempDir m_dir;
    bool m_recording = false;
    std::string m_shellSetup;
};

// The lines of a text file, without their line ends.
std::vector<std::string> ReadLines(const std::string& path);

// The head every log starts with.
std::vector<std::string> LogHead();

// The head followed by more lines.
std::vector<std::string> LogWith(const std::vector<std::string>& more);

// True when part stands somewhere in text.
bool Contains(const std::string& text, const std::string& part);

// count bytes of noise, the same for the same seed.
std::string NoiseBytes(size_t count, uint32_t seed);

// The page count qpdf reads, after its check passed; -1 when it failed.
int CheckedPageCount(const std::string& path);

// Each picture in the folder reads whole and has the pixels of the one
// under its name in the reference folder (what an uninterrupted run wrote).
void ExpectEveryPictureWhole(const std::string& folder, const std::string& reference);

// count noise pictures made by Pillow in a new folder, named p00.png,
// p01.png ..., each of width x height, colour or grey, each with its own
// noise.
void WriteNoisePictures(const std::string& folder, int count, int width, int height, bool colour);

// A three-page PDF made by Ghostscript; page n shows the text "Page n".
std::string MakeThreePagePdf(const std::string& path);

}  // namespace ZAVToolTest
