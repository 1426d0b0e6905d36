// A file with no name, for bytes that live only while the process holds
// them: however the process ends, a killed one included, nothing is left
// in the folder.
#pragma once

#include <string>

// A new file in the folder, open for reading and writing, readable by the
// owner alone. The system makes it without a name where the file system
// can (O_TMPFILE); elsewhere it is made under a fresh name that is removed
// at once. Returns its descriptor, or -1 with errno set.
int CreateUnnamedFile(const std::string& folder);
