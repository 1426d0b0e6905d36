// The records of mixes and brushes ([MS-EMF] 2.3.11 state and 2.3.7 object
// creation records): EMR_SETROP2 (the sixteen binary mixes of lines and
// fills), EMR_SETSTRETCHBLTMODE (how a shrinking picture combines the
// pixels it drops), EMR_SETBRUSHORGEX, EMR_CREATEMONOBRUSH and
// EMR_CREATEDIBPATTERNBRUSHPT; and EMR_GRADIENTFILL, rectangles and
// triangles of colours interpolated between their vertices.
#include "platform/gdi/PatternBrushes.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/SurfaceRows.h"
#include "platform/gdi/metafile/play/EmfPlayBitmapPlace.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint32_t kGradientFillFixedBytes = 36;
constexpr uint32_t kTriVertexBytes = 16;
constexpr uint32_t GRADIENT_FILL_RECT_V = 1;
constexpr uint32_t GRADIENT_FILL_TRIANGLE = 2;
constexpr int kLastStretchMode = 4;  // HALFTONE

// The record's one value into the state's field; passed over when it lies
// outside [low, high].
PlayResult SetModeIn(const EmfRecord& r, uint32_t low, uint32_t high, int& field)
{
    const uint32_t value = GetDword(r.data + 8);
    if (value < low || value > high)
        return PlayResult::PassedOver;
    field = static_cast<int>(value);
    return PlayResult::Played;
}

PlayResult SetRop2(PlayContext& c, const EmfRecord& r)
{
    return SetModeIn(r, R2_BLACK, R2_WHITE, c.state.draw.rop2);
}

PlayResult SetStretchMode(PlayContext& c, const EmfRecord& r)
{
    return SetModeIn(r, BLACKONWHITE, kLastStretchMode, c.state.draw.stretchMode);
}

// The origin is in the reference device's pixels.
PlayResult SetBrushOrigin(PlayContext& c, const EmfRecord& r)
{
    c.state.draw.brushOrigin = BrushOriginOnTarget(c, POINT{GetLong(r.data + 8), GetLong(r.data + 12)});
    return PlayResult::Played;
}

// EMR_CREATEMONOBRUSH and EMR_CREATEDIBPATTERNBRUSHPT: ihBrush, Usage,
// offBmi, cbBmi, offBits, cbBits. A mono brush draws its bits in the text
// and background colours, whatever its colour table says.
PlayResult PatternBrush(PlayContext& c, const EmfRecord& r)
{
    const bool mono = r.type == EMR_CREATEMONOBRUSH;
    const uint32_t usage = GetDword(r.data + 12);
    DibPlace place;
    place.offInfo = GetDword(r.data + 16), place.cbInfo = GetDword(r.data + 20);
    place.offBits = GetDword(r.data + 24), place.cbBits = GetDword(r.data + 28);
    if (place.cbInfo == 0)
        return PlayResult::PassedOver;  // no pattern to make a brush of
    RecordDib dib;
    const DibCheck check = LocateDib(r.data, r.size, place, mono ? DIB_RGB_COLORS : usage, dib, &PlayPalette(c));
    if (check != DibCheck::Ok)
        return check == DibCheck::Unsupported ? PlayResult::PassedOver : PlayResult::Damaged;
    return StoreObject(c, GetDword(r.data + 8), Gdi::CreateDibPatternBrush(dib.Info(), dib.bits, mono));
}

// A TriVertex: x, y, then red, green, blue and alpha in 16 bits each.
struct Vertex {
    double x = 0, y = 0;  // on the device
    double rgb[3] = {0, 0, 0};
};

COLORREF Colour(const double rgb[3])
{
    const auto channel = [](double v) { return BYTE(std::min(255.0, std::max(0.0, std::floor(v / 256)))); };
    return RGB(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

// A rectangle between two vertices, its colour running across (or down).
void FillGradientRect(const Gdi::Canvas& on, const Vertex& a, const Vertex& b, bool vertical)
{
    Gdi::SurfaceRows rows(on);
    const RECT box{LONG(std::lround(std::min(a.x, b.x))), LONG(std::lround(std::min(a.y, b.y))),
                   LONG(std::lround(std::max(a.x, b.x))), LONG(std::lround(std::max(a.y, b.y)))};
    const double from = vertical ? a.y : a.x, to = vertical ? b.y : b.x;
    rows.EachVisiblePixel(box, [&](LONG x, LONG y) {
        const double at = (vertical ? y : x) + 0.5;
        const double t = to == from ? 0 : std::min(1.0, std::max(0.0, (at - from) / (to - from)));
        double rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = a.rgb[i] + (b.rgb[i] - a.rgb[i]) * t;
        rows.Write(x, y, Colour(rgb));
    });
}

// A triangle, each pixel centre inside it coloured by its barycentric
// weights.
void FillGradientTriangle(const Gdi::Canvas& on, const Vertex& a, const Vertex& b, const Vertex& c)
{
    const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(det) < 1e-9)
        return;
    Gdi::SurfaceRows rows(on);
    const RECT box{LONG(std::floor(std::min({a.x, b.x, c.x}))), LONG(std::floor(std::min({a.y, b.y, c.y}))),
                   LONG(std::ceil(std::max({a.x, b.x, c.x}))), LONG(std::ceil(std::max({a.y, b.y, c.y})))};
    rows.EachVisiblePixel(box, [&](LONG x, LONG y) {
        const double px = x + 0.5, py = y + 0.5;
        const double wa = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / det;
        const double wb = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / det;
        const double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0)
            return;
        double rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = wa * a.rgb[i] + wb * b.rgb[i] + wc * c.rgb[i];
        rows.Write(x, y, Colour(rgb));
    });
}

// EMR_GRADIENTFILL: Bounds, nVer, nTri, ulMode, the vertices, then nTri
// GradientRectangle (two indices) or GradientTriangle (three) objects.
PlayResult GradientFill(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint32_t vertices = GetDword(r.data + 24), shapes = GetDword(r.data + 28), mode = GetDword(r.data + 32);
    if (mode > GRADIENT_FILL_TRIANGLE)
        return PlayResult::PassedOver;
    const uint32_t corners = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    const uint64_t objectsAt = kGradientFillFixedBytes + uint64_t(vertices) * kTriVertexBytes;
    if (objectsAt > r.size || uint64_t(shapes) * corners * 4 > r.size - objectsAt)
        return PlayResult::Damaged;
    std::vector<Vertex> v(vertices);
    for (uint32_t i = 0; i < vertices; ++i) {
        const uint8_t* p = r.data + kGradientFillFixedBytes + uint64_t(i) * kTriVertexBytes;
        if (!PointOnDevice(on, GetLong(p), GetLong(p + 4), v[i].x, v[i].y))
            return PlayResult::PassedOver;
        for (int k = 0; k < 3; ++k)
            v[i].rgb[k] = GetWord(p + 8 + 2 * k);
    }
    for (uint32_t s = 0; s < shapes; ++s) {
        uint32_t index[3] = {0, 0, 0};
        for (uint32_t k = 0; k < corners; ++k) {
            index[k] = GetDword(r.data + objectsAt + (uint64_t(s) * corners + k) * 4);
            if (index[k] >= vertices)
                return PlayResult::Damaged;
        }
        if (mode == GRADIENT_FILL_TRIANGLE)
            FillGradientTriangle(on, v[index[0]], v[index[1]], v[index[2]]);
        else
            FillGradientRect(on, v[index[0]], v[index[1]], mode == GRADIENT_FILL_RECT_V);
    }
    return PlayResult::Played;
}

}  // namespace

RecordFamily RasterRecords()
{
    return {
        {EMR_SETROP2, kValueBytes, SetRop2},
        {EMR_SETSTRETCHBLTMODE, kValueBytes, SetStretchMode},
        {EMR_SETBRUSHORGEX, kPointBytes, SetBrushOrigin},
        {EMR_CREATEMONOBRUSH, kPatternBrushBytes, PatternBrush},
        {EMR_CREATEDIBPATTERNBRUSHPT, kPatternBrushBytes, PatternBrush},
        {EMR_GRADIENTFILL, kGradientFillFixedBytes, Drawn<GradientFill>},
    };
}

}  // namespace Meta
}  // namespace ZAV
