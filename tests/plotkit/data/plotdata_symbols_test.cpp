// Point symbols: which bitmap each state reads and replaces, and the pixels
// and masks of the generated shapes.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <functional>
#include <string>
#include <vector>

#include "plotkit/data/plotdata.h"

namespace {

// Three points are enough for valid data whose symbols can be read and set.
wxPlotData SomeData()
{
    return wxPlotData(3);
}

// Checks every pixel: opaque and black where inShape says, else transparent.
::testing::AssertionResult ShapeIs(const wxBitmap& bitmap, const std::function<bool(int, int)>& inShape)
{
    // A symbol without a mask fails at once. The loop goes on after a bad pixel so the message
    // shows the whole picture: '#' for black, '?' for another opaque colour, '.' for transparent.
    if (!bitmap.IsOk() || !bitmap.GetMask())
        return ::testing::AssertionFailure() << "no bitmap or no mask";
    const wxImage image = bitmap.ConvertToImage();
    std::string picture;
    bool ok = true;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool opaque = !image.IsTransparent(x, y);
            const bool black = image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
            picture += opaque ? (black ? '#' : '?') : '.';
            // A pixel fails when its opacity differs from inShape, or when it is opaque but not
            // pure black.
            if (opaque != inShape(x, y) || (opaque && !black))
                ok = false;
        }
        picture += '\n';
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixels:\n" << picture;
}

// Each pixel as a character: '.' transparent, 'P' the pen's black, 'B' the
// brush's red, '?' anything else.
std::vector<std::string> Picture(const wxBitmap& bitmap)
{
    // Transparency is tested before colour, so a masked pixel counts as '.' whatever colour lies
    // under it.
    const wxImage image = bitmap.ConvertToImage();
    std::vector<std::string> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (image.IsTransparent(x, y))
                row += '.';
            else if (r == 0 && g == 0 && b == 0)
                row += 'P';
            else if (r == 255 && g == 0 && b == 0)
                row += 'B';
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Show(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// The red brush makes inside pixels distinct from the black pen in Picture.
wxBitmap Symbol(int shape, int w, int h, const wxPen& pen = *wxBLACK_PEN)
{
    return wxPlotData::MakeSymbolBitmap(shape, 0, w, h, pen, *wxRED_BRUSH);
}

TEST(PlotDataSymbols, TheEllipseIsSymmetricAndFilledAtEverySize)
{
    // Covers all 4096 sizes from 1x1 to 64x64.
    for (int h = 1; h <= 64; ++h) {
        for (int w = 1; w <= 64; ++w) {
            const std::vector<std::string> p = Picture(Symbol(wxPLOTSYMBOL_ELLIPSE, w, h));
            ASSERT_EQ(int(p.size()), h);
            bool top = false, bottom = false, left = false, right = false, brush = false;
            for (int y = 0; y < h; ++y) {
                // Opaque pixels form one run in each row.
                const size_t first = p[y].find_first_not_of('.'), last = p[y].find_last_not_of('.');
                // Every row must hold at least one opaque pixel, with no transparent gap inside
                // its run.
                ASSERT_NE(first, std::string::npos) << w << "x" << h << " row " << y << "\n" << Show(p);
                ASSERT_EQ(p[y].substr(first, last - first + 1).find('.'), std::string::npos)
                    << w << "x" << h << "\n" << Show(p);
                for (int x = 0; x < w; ++x) {
                    const char c = p[y][x];
                    ASSERT_NE(c, '?') << w << "x" << h << "\n" << Show(p);
                    // Each pixel must match its mirror across the vertical axis and across the
                    // horizontal axis.
                    ASSERT_EQ(c, p[y][w - 1 - x]) << w << "x" << h << "\n" << Show(p);
                    ASSERT_EQ(c, p[h - 1 - y][x]) << w << "x" << h << "\n" << Show(p);
                    const bool opaque = c != '.';
                    top |= opaque && y == 0;
                    bottom |= opaque && y == h - 1;
                    left |= opaque && x == 0;
                    right |= opaque && x == w - 1;
                    brush |= c == 'B';
                }
            }
            // It fills the bitmap, and wherever there is an inside the brush
            // shows there.
            EXPECT_TRUE(top && bottom && left && right) << w << "x" << h << "\n" << Show(p);
            // With a one-pixel outline, a side of 1 or 2 pixels is all outline, so the brush shows
            // only from 3x3 up.
            EXPECT_EQ(brush, w >= 3 && h >= 3) << w << "x" << h << "\n" << Show(p);
        }
    }
}

TEST(PlotDataSymbols, TheRectangleHasAOnePixelOutlineAndABrushInside)
{
    for (int h = 1; h <= 64; ++h) {
        for (int w = 1; w <= 64; ++w) {
            const std::vector<std::string> p = Picture(Symbol(wxPLOTSYMBOL_RECTANGLE, w, h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                    // When w or h is 1 or 2, every pixel lies on an edge, so the whole bitmap is
                    // pen.
                    ASSERT_EQ(p[y][x], edge ? 'P' : 'B') << w << "x" << h << "\n" << Show(p);
                }
            }
        }
    }
}

TEST(PlotDataSymbols, OutlinesFollowThePen)
{
    // Each picture also gives the size: the length of its first row is the width and its row count
    // is the height. The two-pixel pen leaves a 2x2 brush inside a 6x6 rectangle.
    const struct Case {
        const char* name;
        int shape;
        wxPen pen;
        std::vector<std::string> picture;
    } cases[] = {
        {"two pixels wide", wxPLOTSYMBOL_RECTANGLE, wxPen(*wxBLACK, 2),
         {"PPPPPP", "PPPPPP", "PPBBPP", "PPBBPP", "PPPPPP", "PPPPPP"}},
        {"no pen", wxPLOTSYMBOL_RECTANGLE, *wxTRANSPARENT_PEN, {"BBBB", "BBBB", "BBBB"}},
        {"ellipse, no pen", wxPLOTSYMBOL_ELLIPSE, *wxTRANSPARENT_PEN,
         {"..BBB..", ".BBBBB.", "BBBBBBB", "BBBBBBB", "BBBBBBB", ".BBBBB.", "..BBB.."}},
        {"ellipse", wxPLOTSYMBOL_ELLIPSE, *wxBLACK_PEN,
         {"..PPP..", ".PBBBP.", "PBBBBBP", "PBBBBBP", "PBBBBBP", ".PBBBP.", "..PPP.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = int(c.picture[0].size()), h = int(c.picture.size());
        EXPECT_EQ(Show(Picture(Symbol(c.shape, w, h, c.pen))), Show(c.picture));
    }
}

TEST(PlotDataSymbols, ASymbolOnePixelWideOrHighShowsItsPixels)
{
    // These sizes have no inside, so every shape must be all pen.
    for (const wxSize& size : {wxSize(1, 1), wxSize(1, 7), wxSize(7, 1), wxSize(1, 64)}) {
        for (int shape : {wxPLOTSYMBOL_ELLIPSE, wxPLOTSYMBOL_RECTANGLE, wxPLOTSYMBOL_CROSS,
                          wxPLOTSYMBOL_PLUS}) {
            const std::vector<std::string> p = Picture(Symbol(shape, size.x, size.y));
            for (const std::string& row : p)
                EXPECT_EQ(row, std::string(row.size(), 'P'))
                    << "shape " << shape << ", " << size.x << "x" << size.y << "\n" << Show(p);
        }
        // Without a pen the brush shows.
        const std::vector<std::string> p =
            Picture(Symbol(wxPLOTSYMBOL_ELLIPSE, size.x, size.y, *wxTRANSPARENT_PEN));
        for (const std::string& row : p)
            EXPECT_EQ(row, std::string(row.size(), 'B')) << size.x << "x" << size.y;
    }
}

TEST(PlotDataSymbols, EachStateReadsAndReplacesItsOwnSymbol)
{
    // Data without points give a null symbol.
    EXPECT_FALSE(wxPlotData().GetSymbol(0).IsOk());

    wxPlotData data = SomeData();
    // Fresh data share the kit's empty symbols; an unknown state is normal.
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_NORMAL).IsSameAs(wxPlotSymbolNormal));
    EXPECT_TRUE(data.GetSymbol(5).IsSameAs(data.GetSymbol(wxPLOTPEN_NORMAL)));

    const wxBitmap mark(4, 4);
    data.SetSymbol(mark, wxPLOTPEN_SELECTED);
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_SELECTED).IsSameAs(mark));
    EXPECT_FALSE(data.GetSymbol(wxPLOTPEN_ACTIVE).IsSameAs(mark));
    EXPECT_FALSE(data.GetSymbol(wxPLOTPEN_NORMAL).IsSameAs(mark));
    // A null bitmap is ignored, so the selected state keeps the earlier mark.
    data.SetSymbol(wxNullBitmap, wxPLOTPEN_SELECTED);
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_SELECTED).IsSameAs(mark));

    data.SetSymbol(wxPLOTSYMBOL_RECTANGLE, wxPLOTPEN_ACTIVE, 5, 6);
    const wxBitmap active = data.GetSymbol(wxPLOTPEN_ACTIVE);
    // The generated active symbol has the asked size, and the other states are not touched.
    EXPECT_EQ(active.GetSize(), wxSize(5, 6));
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_SELECTED).IsSameAs(mark));

    wxPlotData empty;
    empty.SetSymbol(mark, wxPLOTPEN_NORMAL);
    empty.SetSymbol(wxPLOTSYMBOL_PLUS, wxPLOTPEN_NORMAL, 5, 5);
    // Data with no points take neither kind of SetSymbol.
    EXPECT_FALSE(empty.Ok());
    EXPECT_FALSE(empty.GetSymbol(wxPLOTPEN_NORMAL).IsOk());
}

TEST(PlotDataSymbols, GeneratedShapesAreOpaqueOnATransparentBackground)
{
    const int w = 7, h = 7;
    // A black pen and brush make the whole shape black, as ShapeIs requires. A 7x7 size puts the
    // centre at (3, 3).
    auto make = [&](int shape) { return wxPlotData::MakeSymbolBitmap(shape, 0, w, h, *wxBLACK_PEN, *wxBLACK_BRUSH); };

    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_PLUS), [](int x, int y) { return x == 3 || y == 3; }));
    // The second diagonal, x + y == 7, runs from (1, 6) to (6, 1) on a 7x7 bitmap, so the corners
    // (0, 6) and (6, 0) are expected to be transparent.
    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_CROSS), [](int x, int y) { return x == y || x + y == 7; }));
    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_RECTANGLE), [](int, int) { return true; }));
    // Shape 9 is not one of the named shapes: it gives a valid, masked bitmap with nothing drawn.
    EXPECT_TRUE(ShapeIs(make(9), [](int, int) { return false; }));

    // The ellipse fills the bitmap like the other shapes: opaque in the middle
    // of every edge, transparent in the corners.
    const wxImage ellipse = make(wxPLOTSYMBOL_ELLIPSE).ConvertToImage();
    for (const wxPoint& p : {wxPoint(3, 3), wxPoint(0, 3), wxPoint(6, 3), wxPoint(3, 0), wxPoint(3, 6)})
        EXPECT_FALSE(ellipse.IsTransparent(p.x, p.y)) << p.x << "," << p.y;
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(6, 0), wxPoint(0, 6), wxPoint(6, 6)})
        EXPECT_TRUE(ellipse.IsTransparent(p.x, p.y)) << p.x << "," << p.y;
    // Mirror checks across both axes, on every pixel.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(ellipse.IsTransparent(x, y), ellipse.IsTransparent(w - 1 - x, y)) << x << "," << y;
            EXPECT_EQ(ellipse.IsTransparent(x, y), ellipse.IsTransparent(x, h - 1 - y)) << x << "," << y;
        }
    }
}

TEST(PlotDataSymbols, WhiteInTheShapeVanishesWithTheBackground)
{
    // The white brush matches the background colour, so it goes transparent along with the
    // background.
    const wxBitmap bitmap = wxPlotData::MakeSymbolBitmap(wxPLOTSYMBOL_RECTANGLE, 0, 6, 6, *wxBLACK_PEN, *wxWHITE_BRUSH);
    // The black outline stays; the white inside is transparent.
    EXPECT_TRUE(ShapeIs(bitmap, [](int x, int y) { return x == 0 || y == 0 || x == 5 || y == 5; }));
}

TEST(PlotDataSymbols, ASizeWithoutPixelsGivesTheNullBitmap)
{
    // A zero or negative side gives no bitmap.
    for (const wxSize& size : {wxSize(0, 5), wxSize(5, 0), wxSize(-3, 4), wxSize(0, 0)})
        EXPECT_FALSE(wxPlotData::MakeSymbolBitmap(wxPLOTSYMBOL_PLUS, 0, size.x, size.y).IsOk());
    wxPlotData data = SomeData();
    const wxBitmap before = data.GetSymbol(wxPLOTPEN_NORMAL);
    // A size with no pixels leaves the normal state's earlier symbol in place.
    data.SetSymbol(wxPLOTSYMBOL_PLUS, wxPLOTPEN_NORMAL, 0, 4);
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_NORMAL).IsSameAs(before));
}

}  // namespace
