#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotdrawer_fixture.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace drawertest;

namespace {

// 200 x 100 pixels showing (0, 0)-(200, 100): one plot unit per pixel, and
// plot y = 50.3 lands on row trunc(100 - 50.3 + 0.5) = 50.
struct CurveDrawing : ::testing::Test {
    Owner owner{ 200, 100, wxRect2DDouble(0, 0, 200, 100) };
    wxPlotDrawerCurve drawer{ &owner };
    int index = -1;
    wxPlotCurve* curve = nullptr;

    void SetUp() override
    {
        curve = new FunctionCurve([](double) { return 50.3; });
        index = owner.Add(curve);
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        drawer.SetPlotViewRect(owner.GetViewRect());
    }
};

int InkRowsAt(const wxImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        n += !IsWhite(image, x, y);
    return n;
}

} // namespace

TEST_F(CurveDrawing, HorizontalCurveLightsExactlyItsRow)
{
    Canvas c(200, 100);
    drawer.Draw(&c.dc, curve, index);
    const wxImage image = c.Take();
    // Segments run from column -1 to the second-last column of the rectangle.
    EXPECT_EQ(InkBox(image), wxRect(0, 50, 199, 1));
    EXPECT_EQ(Count(image, *wxBLACK), 199);
}

TEST_F(CurveDrawing, ActiveCurveUsesTheActivePen)
{
    owner.Activate(index);
    Canvas c(200, 100);
    drawer.Draw(&c.dc, curve, index);
    const wxImage image = c.Take();
    EXPECT_EQ(Count(image, wxColour(0, 0, 255)), 199);
}

TEST_F(CurveDrawing, NothingDrawnAndPenKeptWithoutCurveDcOrOwner)
{
    Canvas c(200, 100);
    const wxPen pen(*wxCYAN, 2);
    c.dc.SetPen(pen);
    FunctionCurve empty([](double) { return 0.0; });
    empty.UnRef();
    drawer.Draw(&c.dc, &empty, index);
    drawer.Draw(&c.dc, nullptr, index);
    drawer.Draw(nullptr, curve, index);
    wxPlotDrawerCurve orphan(nullptr);
    orphan.SetDCRect(wxRect(0, 0, 200, 100));
    orphan.Draw(&c.dc, curve, index);
    EXPECT_TRUE(c.dc.GetPen() == pen);
    EXPECT_EQ(InkBox(c.Take()), wxRect());
}

TEST_F(CurveDrawing, SelectedRangeSwitchesPenAndDotsEveryColumn)
{
    owner.CurveSelection(index).AddRange(wxDoubleRange(50, 100));
    Canvas c(200, 100);
    drawer.Draw(&c.dc, curve, index);
    const wxImage image = c.Take();
    EXPECT_EQ(At(image, 47, 50), *wxBLACK);
    EXPECT_EQ(At(image, 75, 50), *wxRED);
    EXPECT_EQ(At(image, 101, 50), *wxBLACK);
    EXPECT_EQ(At(image, 150, 50), *wxBLACK);
    // The 6 x 6 dots (fast path) round each selected column, filled with the
    // device context's brush: nowhere else.
    const wxRect dots = InkBox(image, wxRect(0, 40, 200, 9));  // rows 40..48
    EXPECT_EQ(dots.y, 48);
    EXPECT_GE(dots.x, 48);  // the first dot is round column 50
    EXPECT_LE(dots.x, 50);
    EXPECT_LE(dots.GetRight(), 103);
    EXPECT_EQ(InkBox(image, wxRect(0, 51, 200, 10)).GetBottom(), 53);
    int green = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 45; y < 56; ++y)
            if (At(image, x, y) == *wxGREEN) {
                ++green;
                EXPECT_GE(x, 48);
                EXPECT_LE(x, 103);
            }
    EXPECT_GT(green, 0);
}

TEST_F(CurveDrawing, NotANumberLeavesAGapUpToTheSecondFiniteColumn)
{
    Owner shifted(200, 100, wxRect2DDouble(-50, 0, 200, 100));  // column i is x = i - 50
    wxPlotCurve* half = new FunctionCurve([](double x) {
        return x < 0 ? std::numeric_limits<double>::quiet_NaN() : 50.3;
    });
    const int i = shifted.Add(half);
    wxPlotDrawerCurve d(&shifted);
    d.SetDCRect(wxRect(0, 0, 200, 100));
    Canvas c(200, 100);
    d.Draw(&c.dc, half, i);
    const wxImage image = c.Take();
    EXPECT_EQ(InkBox(image), wxRect(50, 50, 149, 1));
}

// Whole-plot rendering draws the area at a shifted origin: the pixels are
// the screen's, moved. A scaled context takes the toolkit path, with its dots
// centred on the points.
TEST_F(CurveDrawing, ShiftedContextGetsTheScreenPixelsAndAScaledOneCentredDots)
{
    owner.CurveSelection(index).AddRange(wxDoubleRange(50, 100));
    Canvas screen(220, 110), shifted(220, 110);
    drawer.Draw(&screen.dc, curve, index);
    shifted.dc.SetDeviceOrigin(10, 7);
    drawer.Draw(&shifted.dc, curve, index);
    const wxImage a = screen.Take(), b = shifted.Take();
    EXPECT_EQ(At(a, 85, 48), *wxRED);  // a dot's top row
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(At(a, x, y), At(b, x + 10, y + 7)) << x << "," << y;

    Canvas scaled(440, 220);
    scaled.dc.SetUserScale(2.0, 2.0);
    wxDCFastPath::NoAntialias(scaled.dc);
    drawer.Draw(&scaled.dc, curve, index);
    const wxImage image = scaled.Take();
    // dots round row 50 (device row 100), lines on it
    const wxRect box = InkBox(image, wxRect(150, 0, 40, 220));
    EXPECT_LE(std::abs(box.y + box.height / 2 - 100), 1) << box.y << " " << box.height;
}

TEST_F(CurveDrawing, PenScaleMultipliesAndTruncatesTheWidth)
{
    curve->SetPen(0, Pen(*wxBLACK, 3));
    {
        Canvas c(200, 100);
        drawer.Draw(&c.dc, curve, index);
        EXPECT_EQ(InkRowsAt(c.Take(), 100), 3);
    }
    {
        drawer.SetPenScale(2.0);
        Canvas c(200, 100);
        drawer.Draw(&c.dc, curve, index);
        EXPECT_EQ(InkRowsAt(c.Take(), 100), 6);
    }
}
