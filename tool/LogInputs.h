// The log of a command must not be one of the files the command reads:
// starting the log empties its file, which would destroy that input.
#pragma once

#include "foundation/text/String.h"

#include <string>
#include <vector>

namespace ZAV {

// The pictures of a picture command, listed once before the log starts, so
// that the log guard and the command see the same list; or the listing's
// failure, which the command reports once its log is open.
struct CPictureInputs {
    std::vector<String> files;
    std::string failure;
};

// The input name itself when it is a file; else the files of the folder the
// masks match, without the log: the command writes it and never reads it.
// The log is the entry that is the same directory entry (device and inode,
// a link not followed), and only while the file has no other name, which a
// picture of the folder could be.
CPictureInputs ListPictureInputs(const std::string& inputName, const std::string& fileMask, const std::string& logName);

// The files a picture command reads: every picture of the list and each
// picture's possible side files (mask pictures and text).
std::vector<std::string> PictureCommandInputs(const CPictureInputs& pictures);

// Fails with "Log file '%s' is the input file '%s'!" when the log names the
// same file as one of the inputs: the same device and inode, however either
// is spelled (another path, a link). A log or an input that does not exist
// is no match.
void RefuseLogAmongInputs(const std::string& logName, const std::vector<std::string>& inputs);

}  // namespace ZAV
