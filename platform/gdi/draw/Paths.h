// Path brackets: between BeginPath and EndPath the shape calls add to the
// DC's path instead of drawing; the path is then stroked, filled or made
// the clip. Each of these calls uses the path up.
#pragma once

#include "platform/gdi/GdiTypes.h"

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
// Turns every curve of the closed path into lines.
BOOL FlattenPath(HDC dc);
// The closed path becomes the area the selected pen's stroke of it covers
// (on the visible part of the device).
BOOL WidenPath(HDC dc);
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
// The pixels the path fills (in the polygon fill mode) combined with the
// clip under the mode, as ExtSelectClipRgn combines a region.
BOOL SelectClipPath(HDC dc, int mode);

namespace ZAV {
namespace Gdi {

struct Canvas;
class DCClip;

// The calls above on a canvas (GdiObjects.h): the path is the state's the
// canvas draws with, drawn and widened with its attributes. SelectClipPath
// changes its clip (Regions.h) and gives the kind of what it leaves
// visible, or ERROR.
bool BeginPath(const Canvas& on);
bool EndPath(const Canvas& on);
bool AbortPath(const Canvas& on);
bool CloseFigure(const Canvas& on);
bool FlattenPath(const Canvas& on);
bool WidenPath(const Canvas& on);
bool StrokePath(const Canvas& on);
bool FillPath(const Canvas& on);
bool StrokeAndFillPath(const Canvas& on);
int SelectClipPath(const Canvas& on, int mode);

}  // namespace Gdi
}  // namespace ZAV
