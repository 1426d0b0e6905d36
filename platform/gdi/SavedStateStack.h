// The saved states of one owner (a DC's SaveDC, a metafile play's
// EMR_SAVEDC, a metafile DC's recorded mapping, an old-style conversion's
// colours), with the rules every owner counts its saves by: the depth
// ceiling, the budget of path copied by saves of an open bracket, and which
// saved state a restore level names. A save or restore can carry a step of
// the owner's own (writing its record) that must succeed for it to count,
// so that what the stack holds and what the owner wrote always agree.
// Internal to the graphics layer.
#pragma once

#include "platform/PlatformLimits.h"
#include "platform/gdi/PathBracket.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace ZAV {
namespace Gdi {

// The path of a saved item that holds none.
struct NoSavedPath {
    template <class State>
    const PathBracket* operator()(const State&) const
    {
        return nullptr;
    }
};

// PathOf gives the path bracket a State holds (null for none): a save of
// an open bracket copies it, and the copies are charged to the stack.
template <class State, class PathOf>
class SavedStateStack {
public:
    // Saves held: the level of the newest, 0 for none.
    int Depth() const { return static_cast<int>(m_saved.size()); }

    // True when a save would pass kMaxSaveDepth.
    bool Full() const { return Depth() >= kMaxSaveDepth; }

    // How many saved states a restore to level leaves: a negative level
    // goes that many saves back, a positive one to that level (1 the
    // oldest); -1 when the level names none of them.
    int KeptBy(int level) const
    {
        const int depth = Depth();
        const int keep = level < 0 ? depth + level : level - 1;
        return level == 0 || keep < 0 || keep >= depth ? -1 : keep;
    }

    // Keeps a copy of state once commit() succeeds; returns the new depth,
    // or 0 with nothing kept when the stack is full, the path budget refuses
    // the copy, or commit fails (commit is not called for the first two).
    template <class Commit>
    int Save(const State& state, Commit commit)
    {
        if (Full() || (Open(state) && m_copiedPath > kMaxSavedPathElements))
            return 0;
        State copy(state);
        if (!Charge(copy) || !commit())
            return 0;
        m_saved.push_back(std::move(copy));
        return Depth();
    }

    int Save(const State& state)
    {
        return Save(state, [] { return true; });
    }

    // Puts the saved state level names into into, dropping it and every
    // later one, once commit(back) succeeds, back being the restore as a
    // negative level (how many saves it goes back). False, with nothing
    // changed, when the level names no saved state or commit fails.
    template <class Commit>
    bool Restore(int level, State& into, Commit commit)
    {
        const int keep = KeptBy(level);
        if (keep < 0 || !commit(keep - Depth()))
            return false;
        into = std::move(m_saved[static_cast<size_t>(keep)]);
        m_saved.resize(static_cast<size_t>(keep));
        return true;
    }

    bool Restore(int level, State& into)
    {
        return Restore(level, into, [](int) { return true; });
    }

private:
    static bool Open(const State& state)
    {
        const PathBracket* path = PathOf()(state);
        return path && path->open;
    }

    // Charges the copy of an open bracket to the path the stack's saves
    // have copied over its life (a restore frees the copy but not the time
    // it took, so saving and restoring one long path over and over stops at
    // the budget too); false when that passes kMaxSavedPathElements.
    bool Charge(const State& copy)
    {
        const PathBracket* path = PathOf()(copy);
        m_copiedPath += path ? path->copiedElements : 0;
        return m_copiedPath <= kMaxSavedPathElements;
    }

    std::vector<State> m_saved;
    size_t m_copiedPath = 0;
};

}  // namespace Gdi
}  // namespace ZAV
