// Replacing a file's whole content so that its name never holds half of it:
// the bytes go to a new file beside it, which is renamed over the name only
// once everything is on disk.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

// Permissions of a new file before the umask, as the C library's fopen
// gives them.
constexpr mode_t kNewFileMode = 0666;

// Writes every byte to the descriptor, again after an interruption: 0, or
// the errno of the write that failed.
int WriteWhole(int fd, const void* bytes, size_t size);

// 0 on success, else the errno of the step that failed; on failure the name
// keeps what it held before and no temporary file is left. The new file gets
// the mode (less the umask).
int ReplaceFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);
int ReplaceFileAtomically(const std::string& path, const void* bytes, size_t size, mode_t mode);

// The same for content too large to gather first: writeContent gets the
// new file's descriptor and returns 0 or the errno of its failure. An
// exception from it passes on after the new file is removed.
int ReplaceFileAtomically(const std::string& path, const std::function<int(int fd)>& writeContent, mode_t mode);

// A new file that never replaces one: the bytes go to a file beside the
// first name, which is then put under the first of the names that is still
// free at that moment, so that two writers choosing one name both keep
// their files. nameAt(i) gives the i-th name to try (i from 0), "" when
// none is left; an exception from it passes on after the new file is
// removed. 0 with placedName set, else the errno of the step that failed
// (EEXIST when every name was taken); on failure no file is left.
int CreateNewFileAtomically(const std::function<std::string(int index)>& nameAt,
                            const std::function<int(int fd)>& writeContent, mode_t mode, std::string& placedName);

// Puts the file at from under the name to unless something holds that name
// already (EEXIST, from left as it was). 0 on success, else the errno.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// A new file beside the path under a name no other writer of this process
// or another one is using (the process id and a counter), created
// exclusively for reading and writing with the mode (less the umask).
// Returns its descriptor and sets tempName, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& tempName);
