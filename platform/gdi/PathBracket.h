// The path of a drawing state: between BeginPath and EndPath the bracket is
// open and the shapes drawn join it instead of being drawn; EndPath leaves
// the ended path (device coordinates) for the path calls. A copy of the
// state (SaveDC) holds the path as it stands, so that shapes added after
// the copy are not in it and a restore brings back the bracket of the save.
// Internal to the graphics layer.
#pragma once

#include "platform/PlatformLimits.h"

#include <cstddef>
#include <memory>
#include <vector>

struct _cairo;      // cairo_t: an open path bracket builds on one
struct cairo_path;  // cairo_path_t: an ended path

namespace ZAV {
namespace Gdi {

struct PathBracket {
    PathBracket() = default;
    // An open bracket is copied onto a context of its own; an ended path,
    // which no call changes in place, is shared.
    PathBracket(const PathBracket& other);
    PathBracket& operator=(const PathBracket& other);
    PathBracket(PathBracket&&) = default;
    PathBracket& operator=(PathBracket&&) = default;

    std::shared_ptr<_cairo> open;
    std::shared_ptr<cairo_path> ended;
    // Path elements the copy of an open bracket took; 0 for the rest.
    size_t copiedElements = 0;
};

// Pushes a copy of state (its path given by pathOf) onto saved, charging
// the copy of its open bracket to copied, the path elements its owner's
// saves (a DC's, a play's) have copied so far. False, with nothing saved,
// when that count passes kMaxSavedPathElements; from then on a save of an
// open bracket is refused before it copies anything, so that saving and
// restoring one long path over and over costs no more than the ceiling.
template <class State, class PathOf>
bool SaveState(std::vector<State>& saved, const State& state, PathOf pathOf, size_t& copied)
{
    if (pathOf(state).open && copied > kMaxSavedPathElements)
        return false;
    saved.push_back(state);
    copied += pathOf(saved.back()).copiedElements;
    if (copied <= kMaxSavedPathElements)
        return true;
    saved.pop_back();
    return false;
}

// A context on a 1 x 1 surface, where paths are built and turned; null
// when cairo cannot make one.
std::shared_ptr<_cairo> ScratchContext();

}  // namespace Gdi
}  // namespace ZAV
