#include "tool/LogInputs.h"

#include <sys/stat.h>

#include "foundation/text/String.h"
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

}  // namespace

std::vector<std::string> PictureCommandInputs(const std::string& inputName, const std::string& fileMask)
{
    std::vector<String> pictures;
    try {
        CollectInputFiles(String(inputName), String(fileMask), pictures);
    } catch (const CTextException&) {
        return {};
    }
    std::vector<std::string> inputs;
    for (const String& picture : pictures) {
        inputs.push_back(picture.ToStdString());
        for (const String& side : SideFileNames(picture))
            inputs.push_back(side.ToStdString());
    }
    return inputs;
}

void RefuseLogAmongInputs(const std::string& logName, const std::vector<std::string>& inputs)
{
    struct stat log = {};
    if (!FileIdentity(logName, log))
        return;
    for (const std::string& input : inputs) {
        struct stat facts = {};
        if (FileIdentity(input, facts) && facts.st_dev == log.st_dev && facts.st_ino == log.st_ino) {
            String text;
            text.Format("Log file '%s' is the input file '%s'!", logName.c_str(), input.c_str());
            ThrowTextException(text.GetText());
        }
    }
}

}  // namespace ZAV
