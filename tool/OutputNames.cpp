/*
 * Derives output names and input lists from paths. OutputPdfName turns a file or folder into a
 * .pdf path. MakeUniqueFileName and FreeNumberedFileName walk NumberedFileName's "_N" sequence up
 * to kMaxUniqueFileNumber. CollectInputFiles gathers a file, or a folder's mask matches without
 * duplicates, and every failure is thrown as text.
 */
#include "tool/OutputNames.h"

#include "foundation/files/FileUtils.h"
#include "foundation/text/TextException.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace ZAV {

namespace {

[[noreturn]] void ThrowNoUniqueName(const String& name)
{
    String text;
    text.Format("Can't find useful unique filename for existing file '%s'!", name.GetText());
    ThrowTextException(text.GetText());
}

[[noreturn]] void ThrowMissingFolder(const String& folder)
{
    String text;
    text.Format("Output folder '%s' does not exist!", folder.GetText());
    ThrowTextException(text.GetText());
}

bool EndsWithSeparator(const String& name)
{
    const int length = name.GetLength();
    // Both slash kinds count, so "out/" and "out\" are treated alike; an empty name is no folder.
    return length > 0 && (name.GetText()[length - 1] == '/' || name.GetText()[length - 1] == '\\');
}

// The letters and digits of a folder's path; for a path that has none
// (".", "./", ".."), those of the folder's own name, so that its PDF is not
// the hidden ".pdf".
String FolderLetters(const String& folder)
{
    const String letters = GetPathDirectory(folder).StripNonAlphanumeric();
    if (letters.GetLength() > 0)
        return letters;
    std::error_code error;
    // canonical resolves "." or ".." against the current directory; for example, "../" from
    // /home/a/docs gives /home/a and the letters "a". If it fails, the empty letters are returned.
    const std::filesystem::path resolved = std::filesystem::canonical(folder.ToStdString(), error);
    return error ? letters : String(resolved.filename().string()).StripNonAlphanumeric();
}

}  // namespace

String NumberedFileName(const String& name, int number)
{
    if (number == 0)
        return name;
    const String folder = GetPathDirectory(name);
    const String base = GetPathFileName(name, true);
    const String extension = GetPathExtension(name);
    String candidate;
    // For example, "out/scan.pdf" with 3 gives "out/scan_3.pdf", and "out/readme" with 3 gives
    // "out/readme_3".
    if (extension.GetLength() > 0)
        candidate.Format("%s%s_%d.%s", folder.GetText(), base.GetText(), number, extension.GetText());
    else
        candidate.Format("%s%s_%d", folder.GetText(), base.GetText(), number);
    return candidate;
}

String FreeNumberedFileName(const String& name, int index)
{
    // Index 0 is the plain name, so indices run from 0 to 999 like MakeUniqueFileName's loop;
    // index 1000 throws.
    if (index > kMaxUniqueFileNumber)
        ThrowNoUniqueName(name);
    return NumberedFileName(name, index);
}

String MakeUniqueFileName(const String& name)
{
    for (int number = 0; number <= kMaxUniqueFileNumber; ++number) {
        const String candidate = NumberedFileName(name, number);
        if (!PathExists(candidate.GetText()))
            return candidate;
    }
    ThrowNoUniqueName(name);
}

void CheckOutputFolder(const String& fileName)
{
    const String folder = GetPathDirectory(fileName);
    if (folder.GetLength() > 0 && !IsFolder(folder.GetText()))
        ThrowMissingFolder(folder);
}

String OutputPdfName(const String& name)
{
    if (IsFolder(name.GetText())) {
        String folder = name;
        // The separator is added first so that the whole folder, not its parent, is the directory
        // part FolderLetters reads; for example, "docs/scans" gives "docs/scans/docsscans.pdf".
        folder.AddTrailingBackslash(true);
        String outputName;
        outputName.Format("%s%s.pdf", folder.GetText(), FolderLetters(folder).GetText());
        return outputName;
    }
    // A name that ends in a separator names a folder, not a file ".pdf".
    if (EndsWithSeparator(name))
        ThrowMissingFolder(name);
    const String outputName = SetPathExtension(name, "pdf");
    CheckOutputFolder(outputName);
    return outputName;
}

String MakeOutputName(const String& name)
{
    return MakeUniqueFileName(OutputPdfName(name));
}

bool IsExistingFile(const std::string& name)
{
    return PathExists(name.c_str()) && !IsFolder(name.c_str());
}

void CollectInputFiles(const String& inputName, const String& fileMask, std::vector<String>& files)
{
    // An existing file wins over the masks, and the list is not cleared in this case, so the file
    // is appended to what the caller passed.
    if (FileExists(inputName.GetText())) {
        files.push_back(inputName);
        return;
    }
    if (!PathExists(inputName.GetText())) {
        String text;
        text.Format("No inputfiles found in '%s'!", inputName.GetText());
        ThrowTextException(text.GetText());
    }
    std::vector<String> masks;
    if (fileMask.GetLength() == 0)
        masks.push_back(String("*.*"));
    else
        fileMask.Split(";", masks);

    files.clear();
    // Names already taken across masks are kept here; with "*.jpg;scan*", a scan.jpg matched by
    // both is listed only at its first mask's place.
    std::set<std::string> listed;
    std::vector<String> found;
    for (const String& mask : masks) {
        // Empty parts, as from "a;;b" or a trailing ";", are skipped.
        if (mask.GetLength() == 0)
            continue;
        EnumerateFiles(inputName.GetText(), mask.GetText(), found, true);
        for (const String& file : found)
            if (listed.insert(file.ToStdString()).second)
                files.push_back(file);
    }
}

}  // namespace ZAV
