// Files without a name, for bytes that live only while the process holds
// them: however the process ends, a killed one included, nothing is left
// in the folder.
#pragma once

#include <string>
#include <sys/types.h>

// A new file in the folder that has no name until one is given it with
// linkat (O_TMPFILE), open for reading and writing with the mode (less the
// umask). Returns its descriptor, or -1 with errno set: EOPNOTSUPP when the
// file system or the kernel can't make such a file.
int OpenUnnamedFile(const std::string& folder, mode_t mode);

// A new file in the folder that never gets a name, open for reading and
// writing, readable by the owner alone: made by OpenUnnamedFile where the
// file system can, elsewhere under a fresh name that is removed at once.
// Returns its descriptor, or -1 with errno set.
int CreateUnnamedFile(const std::string& folder);

// Test knob: while set, OpenUnnamedFile answers EOPNOTSUPP, as on a file
// system that refuses unnamed files, so the named routes run.
void SetUnnamedFilesRefused(bool refused);
