/*
 * Builds a shell command that runs the ZAVPdf binary from the runner's temporary folder, with
 * DISPLAY and WAYLAND_DISPLAY removed and ZAVPDF_REGISTRY pointing at a file in that folder, and
 * collects the exit code and both output streams through two files there. RecordOpenedFiles writes
 * an xdg-open script into a .bin folder and sets a flag that makes later Run calls add DISPLAY=:99
 * and put .bin first on PATH, so it must come before the Run it should affect; OpenedFiles then
 * polls for the record that script appends. The free helpers build expected log lines and
 * repeatable noise, and check PDFs and pictures with qpdf, Python with Pillow, and Ghostscript.
 */
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace ZAVToolTest {

ProgramRunner::ProgramRunner() = default;

ProgramResult ProgramRunner::Run(const std::vector<std::string>& arguments) const
{
    // m_shellSetup sits between cd and env, so it must end in "&& " itself; a variable exported
    // there still reaches the program, because env removes only the two display variables.
    std::string command =
        "cd " + ZAVTest::ShellQuote(m_dir.Path()) + " && " + m_shellSetup + "env -u DISPLAY -u WAYLAND_DISPLAY ";
    // $PATH stays in double quotes so the shell expands it when the command runs; .bin comes
    // first, so the recording xdg-open is found before any other.
    if (m_recording)
        command += "DISPLAY=:99 PATH=" + ZAVTest::ShellQuote(m_dir.File(".bin")) + ":\"$PATH\" ";
    command += "ZAVPDF_REGISTRY=" + ZAVTest::ShellQuote(RegistryPath()) + " " +
               ZAVTest::ShellQuote(ZAVTest::BinPath("ZAVPdf"));
    for (const std::string& argument : arguments)
        command += " " + ZAVTest::ShellQuote(argument);
    // Output goes to files rather than a pipe, so stdout and stderr stay apart; the > redirections
    // truncate them, so each Run sees only its own output.
    const std::string outName = m_dir.File(".stdout");
    const std::string errName = m_dir.File(".stderr");
    command += " >" + ZAVTest::ShellQuote(outName) + " 2>" + ZAVTest::ShellQuote(errName);
    ProgramResult result;
    // Only the exit code is kept from ZAVTest::Run; what the program printed is read back from the
    // two files.
    result.exitCode = ZAVTest::Run(command).exitCode;
    result.out = ZAVTest::ReadText(outName);
    result.err = ZAVTest::ReadText(errName);
    return result;
}

void ProgramRunner::RecordOpenedFiles()
{
    const std::string folder = m_dir.File(".bin");
    const std::string record = ZAVTest::ShellQuote(m_dir.File(".opened"));
    ZAVTest::Run("mkdir -p " + ZAVTest::ShellQuote(folder));
    // The script appends its first argument as one line to .opened, so several opens pile up in
    // the record.
    ZAVTest::WriteText(folder + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + record + "\n");
    ZAVTest::Run("chmod +x " + ZAVTest::ShellQuote(folder + "/xdg-open"));
    // Only the flag is set here; the display and PATH changes take effect on the next Run.
    m_recording = true;
}

std::string ProgramRunner::OpenedFiles(int waitMilliseconds) const
{
    // xdg-open runs detached; give it a moment.
    const std::string record = m_dir.File(".opened");
    // Polls every 20 ms until the record exists or the wait is used up, e.g. 100 gives at most
    // five sleeps; zero or less means a single look. It stops as soon as the file appears, so a
    // later line may not be in it yet.
    for (int waited = 0; waited < waitMilliseconds && !ZAVTest::FileExists(record); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ZAVTest::FileExists(record) ? ZAVTest::ReadText(record) : "";
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ZAVTest::ReadText(path));
    std::string line;
    // getline drops each '\n' and still keeps a last line that has none; an empty file gives an
    // empty vector.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> LogHead()
{
    // The head is a line of 51 dashes, the program name, the same dashes again and one empty line.
    const std::string dashes(51, '-');
    return {dashes, "ZAVPdf", dashes, ""};
}

std::vector<std::string> LogWith(const std::vector<std::string>& more)
{
    std::vector<std::string> lines = LogHead();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string NoiseBytes(size_t count, uint32_t seed)
{
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        // Each byte is the top eight bits of the state after one linear congruential step;
        // uint32_t arithmetic wraps, so the bytes depend only on seed and count.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

int CheckedPageCount(const std::string& path)
{
    // 2>&1 puts qpdf's complaints into the message shown when the check fails.
    const ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + ZAVTest::ShellQuote(path) + " 2>&1");
    EXPECT_EQ(check.exitCode, 0) << path << ": " << check.output;
    const ZAVTest::RunResult pages = ZAVTest::Run("qpdf --show-npages " + ZAVTest::ShellQuote(path));
    // -1 when either qpdf call fails; stoi reads the leading number of --show-npages output and
    // throws if there is none.
    return check.exitCode == 0 && pages.exitCode == 0 ? std::stoi(pages.output) : -1;
}

void ExpectEveryPictureWhole(const std::string& folder, const std::string& reference)
{
    // One interpreter for the whole folder: a run may leave thousands.
    const ZAVTest::RunResult same =
        ZAVTest::Run("/usr/bin/python3 -c \"import os, sys\nfrom PIL import Image\nbad = []\n"
                     "for name in sorted(os.listdir(sys.argv[1])):\n"
                     "    try:\n"
                     "        a, b = (Image.open(os.path.join(d, name)) for d in sys.argv[1:])\n"
                     "        a.load(); b.load()\n"
                     "        if a.size != b.size or a.tobytes() != b.tobytes(): bad.append(name)\n"
                     "    except Exception as e: bad.append(name + ': ' + str(e))\n"
                     "print(chr(10).join(bad)); sys.exit(1 if bad else 0)\" " +
                     ZAVTest::ShellQuote(folder) + " " + ZAVTest::ShellQuote(reference) + " 2>&1");
    // The script iterates only the names in folder and compares each with the same name in
    // reference after loading both; a name missing from reference or a file that cannot be read is
    // listed with its error. A nonzero exit means at least one name was listed, and the listed
    // names appear in the failure message.
    EXPECT_EQ(same.exitCode, 0) << "not whole: " << same.output;
}

void WriteNoisePictures(const std::string& folder, int count, int width, int height, bool colour)
{
    // "L" is Pillow's 8-bit grey mode.
    const std::string mode = colour ? "RGB" : "L";
    // Image.effect_noise takes its sigma as the second argument, here 40 + i, so it rises by one
    // per picture; names use two digits, so p00.png to p99.png stay in sorted order.
    const ZAVTest::RunResult made = ZAVTest::Run(
        "mkdir -p " + ZAVTest::ShellQuote(folder) + " && /usr/bin/python3 -c \"import sys; from PIL import Image\n" +
        "for i in range(" + std::to_string(count) + "): Image.effect_noise((" + std::to_string(width) + ", " +
        std::to_string(height) + "), 40 + i).convert('" + mode + "').save(sys.argv[1] + '/p%02d.png' % i)\" " +
        ZAVTest::ShellQuote(folder) + " 2>&1");
    // ASSERT in a void helper only returns from the helper; the calling test keeps going unless it
    // checks for a fatal failure.
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

std::string MakeThreePagePdf(const std::string& path)
{
    // EXPECT rather than ASSERT, so a missing gs is recorded but the run is still tried.
    EXPECT_TRUE(ZAVTest::HaveTool("gs"));
    const std::string ps = path + ".ps";
    // For n from 1 to 3 the loop draws "Page n" and a rectangle n*50 wide at (100, 100), so the
    // pages differ in drawing as well as text; page 2 gets a box 100 wide.
    ZAVTest::WriteText(ps, "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
                           "1 1 3 { /n exch def 72 700 moveto (Page ) show n 3 string cvs show "
                           "100 100 n 50 mul 50 rectfill showpage } for\n");
    const auto result =
        ZAVTest::Run("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + ZAVTest::ShellQuote(path) + " " +
                     ZAVTest::ShellQuote(ps));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The path comes back even when gs failed; the failure is only recorded.
    return path;
}

}  // namespace ZAVToolTest
