/*
 * Keeps the log file apart from the files a command reads. ListPictureInputs collects the pictures
 * once and drops the log's own entry from a folder's list. PictureCommandInputs widens that list
 * with each picture's side files. RefuseLogAmongInputs compares the log's device and inode with
 * each input and throws on a match. Identities are read with stat, which follows links, except
 * where the log's entry is dropped, which uses lstat.
 */
#include "tool/LogInputs.h"

#include <sys/stat.h>

#include <algorithm>

#include "foundation/text/TextException.h"
#include "tool/OutputNames.h"
#include "tool/PictureSideFiles.h"

namespace ZAV {

namespace {

// Device and inode of an existing file (a link is followed).
bool FileIdentity(const std::string& name, struct stat& facts)
{
    return !name.empty() && stat(name.c_str(), &facts) == 0;
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Takes the log's own directory entry out of a folder's list.
void LeaveOutLog(const std::string& logName, std::vector<String>& files)
{
    struct stat log = {};
    // A log with a second hard link (st_nlink above 1) stays in the list, since that other name
    // could be a picture of the folder; a missing log leaves the list as it is.
    if (logName.empty() || lstat(logName.c_str(), &log) != 0 || log.st_nlink != 1)
        return;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&log](const String& file) {
                                   struct stat facts = {};
                                   return lstat(file.GetText(), &facts) == 0 && SameFile(facts, log);
                               }),
                files.end());
}

}  // namespace

CPictureInputs ListPictureInputs(const std::string& inputName, const std::string& fileMask, const std::string& logName)
{
    CPictureInputs pictures;
    try {
        CollectInputFiles(String(inputName), String(fileMask), pictures.files);
    } catch (const CTextException& failure) {
        // Whatever CollectInputFiles appended before it failed is dropped, so the guard and the
        // command see no inputs from a failed listing.
        pictures.files.clear();
        pictures.failure = failure.GetText();
        return pictures;
    }
    // A file named as the input is read, whatever it is: the guard refuses
    // a log of that name.
    if (!IsExistingFile(inputName))
        LeaveOutLog(logName, pictures.files);
    return pictures;
}

std::vector<std::string> PictureCommandInputs(const CPictureInputs& pictures)
{
    std::vector<std::string> inputs;
    for (const String& picture : pictures.files) {
        inputs.push_back(picture.ToStdString());
        for (const String& side : SideFileNames(picture))
            inputs.push_back(side.ToStdString());
    }
    return inputs;
}

void RefuseLogAmongInputs(const std::string& logName, const std::vector<std::string>& inputs)
{
    struct stat log = {};
    // No log name, or a log that does not exist yet, matches nothing.
    if (!FileIdentity(logName, log))
        return;
    for (const std::string& input : inputs) {
        struct stat facts = {};
        if (FileIdentity(input, facts) && SameFile(facts, log)) {
            String text;
            text.Format("Log file '%s' is the input file '%s'!", logName.c_str(), input.c_str());
            ThrowTextException(text.GetText());
        }
    }
}

}  // namespace ZAV
