// Syncs that fail as they do on a disk that lost a write: a child process
// in which every sync call (fsync, fdatasync, syncfs, sync_file_range)
// returns an errno, through a seccomp filter, so that the code under test
// meets the failure where the kernel reports it, with nothing of its own
// replaced. Writes, renames and links work as ever.
#pragma once

#include <functional>

namespace ZAVTest {

// Runs the action in a child process whose syncs fail with err; returns
// what the action returned (0 to 125), or -1 when the child could not be
// made, the filter not installed, or the child died otherwise.
int WithFailingSyncs(int err, const std::function<int()>& action);

}  // namespace ZAVTest
