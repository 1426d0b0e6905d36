// Saving and restoring a DC's state (every drawing attribute at once), the
// page-space extents and viewport origin, the arc direction, and clipping
// to a rectangle. Ordinary DCs draw in MM_TEXT only, so
// on them the extents change nothing and the viewport origin stays (0, 0);
// a metafile DC records each call (platform/gdi/metafile/).
#pragma once

#include "platform/gdi/GdiTypes.h"

// Returns the new save level (from 1), 0 on failure.
int SaveDC(HDC dc);
// A negative level goes that many saves back; a positive one to that level.
BOOL RestoreDC(HDC dc, int level);

// The direction Arc, ArcTo, Chord and Pie draw in from the start radial.
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;
// The old direction, 0 for another value or an unknown DC.
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old);
// Only (0, 0) on an ordinary DC.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);

// The clip becomes its intersection with the logical rectangle.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
