// The text a picture saved to a file fails with, before the system's
// reason: one text whether the save itself failed or the disk did not keep
// the file afterwards.
#pragma once

#include <string>

namespace ZAV {

inline std::string SaveToFileFailureText(const std::string& path)
{
    return "Error saving to file '" + path + "'";
}

}  // namespace ZAV
