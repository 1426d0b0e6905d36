// Text keeps drawing the same letters however many fonts a run of
// metafiles selects: far more face names, weights, slants, sizes and
// escapements than the layer remembers, with characters the named face
// lacks, and scales of the page far past any face's sizes.
#include "platform/PlatformLimits.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/KeptFaces.h"
#include "support/GdiPixels.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 48;
const WCHAR kLatinAndCjk[] = {'A', 0x4E2D, 'g'};  // U+4E2D only in a stand-in face

LOGFONTA FontOf(const std::string& face, LONG height, LONG escapement, bool bold, bool italic)
{
    LOGFONTA f{};
    f.lfHeight = height;
    f.lfEscapement = f.lfOrientation = escapement;
    f.lfWeight = bold ? 700 : 400;
    f.lfItalic = italic;
    snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", face.c_str());
    return f;
}

// The pixels of the text drawn in the font on a fresh white surface.
std::vector<COLORREF> Drawn(const LOGFONTA& font)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = kSide;
    HDC dc = ZAV::CreateTestDC(settings);
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, made);
    const RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ExtTextOutW(dc, 4, 30, 0, nullptr, kLatinAndCjk, 3, nullptr);
    int width = 0, height = 0;
    std::vector<COLORREF> pixels = ZAVTest::SurfacePixels(dc, width, height);
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return pixels;
}

size_t Inked(const std::vector<COLORREF>& pixels)
{
    size_t inked = 0;
    for (COLORREF p : pixels)
        inked += p != RGB(255, 255, 255);
    return inked;
}

TEST(TextFaces, SelectionsFarPastTheRememberedOnesDrawAsTheFirstTime)
{
    const std::vector<LOGFONTA> references = {FontOf("DejaVu Sans", -16, 0, false, false),
                                              FontOf("No Such Face 0", -14, 0, true, false),
                                              FontOf("DejaVu Serif", -15, 300, false, true)};
    std::vector<std::vector<COLORREF>> first;
    for (const LOGFONTA& f : references) {
        first.push_back(Drawn(f));
        EXPECT_GT(Inked(first.back()), 40u) << f.lfFaceName;
    }
    const size_t selections = 3 * std::max(ZAV::kMaxKeptFallbackSelections, ZAV::kMaxKeptFaceSelections) + 7;
    for (size_t i = 0; i < selections; ++i) {
        const std::string face = i % 5 == 0 ? "DejaVu Sans Mono" : "No Such Face " + std::to_string(i);
        Drawn(FontOf(face, -LONG(8 + i % 23), LONG(i * 450 % 3600), i % 2 != 0, i % 3 == 0));
    }
    for (size_t i = 0; i < references.size(); ++i)
        EXPECT_EQ(first[i], Drawn(references[i])) << references[i].lfFaceName;
}

// Unknown names, in either case, land on one installed font: they must
// reach cairo as one face, and a stand-in for a character as a face of its
// own file, so that no two faces share the scaled fonts of one font.
TEST(TextFaces, NamesOfOneInstalledFontGiveCairoOneKeptFace)
{
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_size(cr, 12);
    const LOGFONTA unknownA = FontOf("No Such Face A", -12, 0, false, false);
    const LOGFONTA unknownB = FontOf("NO SUCH FACE B", -12, 0, false, false);
    cairo_font_face_t* a = ZAV::Gdi::SelectedFaceOf(unknownA, cr);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, ZAV::Gdi::SelectedFaceOf(unknownB, cr));
    EXPECT_EQ(CAIRO_FONT_TYPE_FT, cairo_font_face_get_type(a));
    // Kept: still alive after every reference of ours is gone and more
    // selections than are remembered came and went.
    for (size_t i = 0; i < 2 * ZAV::kMaxKeptFaceSelections; ++i)
        ZAV::Gdi::SelectedFaceOf(FontOf("Other Face " + std::to_string(i), -12, 0, i % 2, false), cr);
    EXPECT_EQ(a, ZAV::Gdi::SelectedFaceOf(unknownA, cr));
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_font_face_status(a));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Pages scaled so that the letters are millions of pixels tall: the font
// engine refuses such sizes, leaving cairo's scaled fonts in error, and
// names that reach one installed font ask for them again in turn.
TEST(TextFaces, LettersMillionsOfPixelsTallFromNamesOfOneFontDoNotAbort)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = kSide;
    HDC dc = ZAV::CreateTestDC(settings);
    SetMapMode(dc, 8);  // MM_ANISOTROPIC
    const char* names[] = {"No Such Face A", "No Such Face B", "DejaVu Sans"};
    const LONG heights[] = {-32767, -12, -30000, 32767};
    const int scales[] = {1, 200000, 1000000, 7};
    for (int round = 0; round < 3; ++round)
        for (int scale : scales)
            for (LONG height : heights)
                for (const char* name : names) {
                    SetWindowExtEx(dc, 1, 1, nullptr);
                    SetViewportExtEx(dc, scale, scale, nullptr);
                    const LOGFONTA font = FontOf(name, height, round * 900, round == 1, false);
                    HFONT made = CreateFontIndirectA(&font);
                    HGDIOBJ old = SelectObject(dc, made);
                    ExtTextOutW(dc, 0, 0, 0, nullptr, kLatinAndCjk, 3, nullptr);
                    SelectObject(dc, old);
                    DeleteObject(made);
                }
    DeleteDC(dc);
    SUCCEED();
}

}  // namespace

namespace {

// Ink of one "H" of the em given (pixels) on a white surface large enough
// to hold it.
size_t InkOfLargeLetter(LONG em)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 800;
    HDC dc = ZAV::CreateTestDC(settings);
    const LOGFONTA font = FontOf("DejaVu Sans", -em, 0, false, false);
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, made);
    const RECT all{0, 0, settings.width, settings.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const WCHAR letter[] = {'H'};
    ExtTextOutW(dc, 20, 20, 0, nullptr, letter, 1, nullptr);  // the cell's top at y = 20
    int width = 0, height = 0;
    const size_t inked = Inked(ZAVTest::SurfacePixels(dc, width, height));
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return inked;
}

}  // namespace

// Past the em that glyph images are made for, letters are filled as their
// outlines: the same letter, its ink growing with the square of the size.
TEST(TextFaces, LettersPastTheGlyphImageSizeAreFilledAsOutlines)
{
    const LONG below = LONG(ZAV::kMaxGlyphImageEmPixels) - 12, above = LONG(ZAV::kMaxGlyphImageEmPixels) + 12;
    const double imaged = double(InkOfLargeLetter(below));
    const double outlined = double(InkOfLargeLetter(above));
    ASSERT_GT(imaged, 10000.0);
    const double expected = double(above) * above / (double(below) * below);
    EXPECT_NEAR(outlined / imaged, expected, 0.05);
}
