// The path of a drawing state: between BeginPath and EndPath the bracket is
// open and the shapes drawn join it instead of being drawn; EndPath leaves
// the ended path (device coordinates) for the path calls. A copy of the
// state (SaveDC) holds the path as it stands, so that shapes added after
// the copy are not in it and a restore brings back the bracket of the save.
// Internal to the graphics layer.
#pragma once

#include <cstddef>
#include <memory>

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
    // Path elements the copy of an open bracket took, charged to the saves
    // that copy it (SavedStateStack.h); 0 for the rest.
    size_t copiedElements = 0;
};

// A context on a 1 x 1 surface, where paths are built and turned; null
// when cairo cannot make one.
std::shared_ptr<_cairo> ScratchContext();

}  // namespace Gdi
}  // namespace ZAV
