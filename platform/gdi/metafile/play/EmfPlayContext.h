// The state of one PlayEnhMetaFile: where the frame lands on the target DC,
// the metafile DC's mapping and clip, and its saved states. Internal to the
// player's files.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SavedStateStack.h"
#include "platform/gdi/metafile/EmfRecords.h"
#include "platform/gdi/metafile/MetaMapping.h"

#include <memory>
#include <vector>

namespace ZAV {
namespace Meta {

// What became of one record: drawn (or taken into the state), passed over
// as the platform passes over what it cannot play, or damaged (its sizes,
// counts or offsets do not fit), which fails the picture.
enum class PlayResult { Played, PassedOver, Damaged };

// A rectangle in reference-device pixels, right and bottom exclusive.
struct DeviceBox {
    double left;
    double top;
    double right;
    double bottom;
};

// The metafile DC's state, which SaveDC keeps and RestoreDC puts back
// whole: its mapping and its drawing state (what the drawing records draw
// with, the current position, the clip and the path). Its clip is in
// the target's device pixels, inside the clip the target had when the play
// began (the clip's meta region); its world transform is the metafile's
// own.
struct PlayState {
    MetaMapping mapping;
    Gdi::DrawState draw;
};

// The path a saved play state holds, charged to the saves that copy it.
struct PathOfPlayState {
    const Gdi::PathBracket* operator()(const PlayState& state) const { return &state.draw.path; }
};

struct PlayContext {
    HDC dc = nullptr;
    Gdi::DC* target = nullptr;
    ENHMETAHEADER header{};
    // Reference-device pixel p lands at origin + (p - frameOrigin) * scale.
    double frameLeft = 0, frameTop = 0, scaleX = 1, scaleY = 1;
    double originX = 0, originY = 0;
    PlayState state;
    Gdi::SavedStateStack<PlayState, PathOfPlayState> saved;
    // The metafile's object table (index 0 is the metafile itself), and
    // every object made, deleted when the play ends: an object deleted while
    // selected keeps drawing until another is selected.
    std::vector<HGDIOBJ> objects;
    std::vector<HGDIOBJ> made;
};

// The transform a drawing record draws through on the target: the play's
// world transform, page mapping and frame placement made one, then the
// target's own world transform and window origin; false when that lies out
// of range.
bool DrawingTransform(const PlayContext& context, double (&out)[6]);

// Puts a new object into the metafile's object table at index; passed over
// for an index the table cannot hold or a null object.
PlayResult StoreObject(PlayContext& context, uint32_t index, HGDIOBJ object);
// A colour of a record as drawn: a palette index (0x01 in the high byte)
// names an entry of the selected palette; the rest are their red, green and
// blue.
COLORREF PlayColour(const PlayContext& context, uint32_t colour);

// A brush origin in reference-device pixels on the target's device.
POINT BrushOriginOnTarget(const PlayContext& context, POINT reference);

// A reference-device box on the target, in the target's logical units;
// false when it lies out of range.
bool ToTarget(const PlayContext& context, const DeviceBox& box, RECT& out);
// Starts the play's drawing state from the target's (the play draws with
// its own and leaves the target's as they are); at its end deletes every
// object the play made.
void StartOnTarget(PlayContext& context);
void FinishOnTarget(PlayContext& context);

}  // namespace Meta
}  // namespace ZAV
