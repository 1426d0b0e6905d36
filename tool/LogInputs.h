// The log of a command must not be one of the files the command reads:
// starting the log empties its file, which would destroy that input.
#pragma once

#include <string>
#include <vector>

namespace ZAV {

// The files a picture command reads: every picture the input name and the
// masks give, and each picture's possible side files (mask pictures and
// text). None when the input names nothing; the command itself reports that.
std::vector<std::string> PictureCommandInputs(const std::string& inputName, const std::string& fileMask);

// Fails with "Log file '%s' is the input file '%s'!" when the log names the
// same file as one of the inputs: the same device and inode, however either
// is spelled (another path, a link). A log or an input that does not exist
// is no match.
void RefuseLogAmongInputs(const std::string& logName, const std::vector<std::string>& inputs);

}  // namespace ZAV
