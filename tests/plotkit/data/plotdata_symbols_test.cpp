// Point symbols: which bitmap each state reads and replaces, and the pixels
// and masks of the generated shapes.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <functional>

#include "plotkit/data/plotdata.h"

namespace {

wxPlotData SomeData()
{
    return wxPlotData(3);
}

// Checks every pixel: opaque and black where inShape says, else transparent.
::testing::AssertionResult ShapeIs(const wxBitmap& bitmap, const std::function<bool(int, int)>& inShape)
{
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
            if (opaque != inShape(x, y) || (opaque && !black))
                ok = false;
        }
        picture += '\n';
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixels:\n" << picture;
}

TEST(PlotDataSymbols, EachStateReadsAndReplacesItsOwnSymbol)
{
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
    data.SetSymbol(wxNullBitmap, wxPLOTPEN_SELECTED);
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_SELECTED).IsSameAs(mark));

    data.SetSymbol(wxPLOTSYMBOL_RECTANGLE, wxPLOTPEN_ACTIVE, 5, 6);
    const wxBitmap active = data.GetSymbol(wxPLOTPEN_ACTIVE);
    EXPECT_EQ(active.GetSize(), wxSize(5, 6));
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_SELECTED).IsSameAs(mark));

    wxPlotData empty;
    empty.SetSymbol(mark, wxPLOTPEN_NORMAL);
    empty.SetSymbol(wxPLOTSYMBOL_PLUS, wxPLOTPEN_NORMAL, 5, 5);
    EXPECT_FALSE(empty.Ok());
    EXPECT_FALSE(empty.GetSymbol(wxPLOTPEN_NORMAL).IsOk());
}

TEST(PlotDataSymbols, GeneratedShapesAreOpaqueOnATransparentBackground)
{
    const int w = 7, h = 7;
    auto make = [&](int shape) { return wxPlotData::MakeSymbolBitmap(shape, 0, w, h, *wxBLACK_PEN, *wxBLACK_BRUSH); };

    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_PLUS), [](int x, int y) { return x == 3 || y == 3; }));
    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_CROSS), [](int x, int y) { return x == y || x + y == 7; }));
    EXPECT_TRUE(ShapeIs(make(wxPLOTSYMBOL_RECTANGLE), [](int, int) { return true; }));
    EXPECT_TRUE(ShapeIs(make(9), [](int, int) { return false; }));

    // The ellipse fills the bitmap like the other shapes: opaque in the middle
    // of every edge, transparent in the corners.
    const wxImage ellipse = make(wxPLOTSYMBOL_ELLIPSE).ConvertToImage();
    for (const wxPoint& p : {wxPoint(3, 3), wxPoint(0, 3), wxPoint(6, 3), wxPoint(3, 0), wxPoint(3, 6)})
        EXPECT_FALSE(ellipse.IsTransparent(p.x, p.y)) << p.x << "," << p.y;
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(6, 0), wxPoint(0, 6), wxPoint(6, 6)})
        EXPECT_TRUE(ellipse.IsTransparent(p.x, p.y)) << p.x << "," << p.y;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(ellipse.IsTransparent(x, y), ellipse.IsTransparent(w - 1 - x, y)) << x << "," << y;
            EXPECT_EQ(ellipse.IsTransparent(x, y), ellipse.IsTransparent(x, h - 1 - y)) << x << "," << y;
        }
    }
}

TEST(PlotDataSymbols, WhiteInTheShapeVanishesWithTheBackground)
{
    const wxBitmap bitmap = wxPlotData::MakeSymbolBitmap(wxPLOTSYMBOL_RECTANGLE, 0, 6, 6, *wxBLACK_PEN, *wxWHITE_BRUSH);
    // The black outline stays; the white inside is transparent.
    EXPECT_TRUE(ShapeIs(bitmap, [](int x, int y) { return x == 0 || y == 0 || x == 5 || y == 5; }));
}

TEST(PlotDataSymbols, ASizeWithoutPixelsGivesTheNullBitmap)
{
    for (const wxSize& size : {wxSize(0, 5), wxSize(5, 0), wxSize(-3, 4), wxSize(0, 0)})
        EXPECT_FALSE(wxPlotData::MakeSymbolBitmap(wxPLOTSYMBOL_PLUS, 0, size.x, size.y).IsOk());
    wxPlotData data = SomeData();
    const wxBitmap before = data.GetSymbol(wxPLOTPEN_NORMAL);
    data.SetSymbol(wxPLOTSYMBOL_PLUS, wxPLOTPEN_NORMAL, 0, 4);
    EXPECT_TRUE(data.GetSymbol(wxPLOTPEN_NORMAL).IsSameAs(before));
}

}  // namespace
