#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotdrawer_fixture.h"

#include <cstdlib>

using namespace drawertest;

namespace {

// 200 x 100 pixels showing (0, 0)-(200, 100): plot (x, y) is pixel
// (x, 100 - y) for whole numbers.
struct MarkerDrawing : ::testing::Test {
    Owner owner{ 200, 100, wxRect2DDouble(0, 0, 200, 100) };
    wxPlotDrawerMarker drawer{ &owner };

    void SetUp() override
    {
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        drawer.SetPlotViewRect(owner.GetViewRect());
    }

    wxImage DrawOne(const wxPlotMarker& marker, int w = 200, int h = 100)
    {
        Canvas c(w, h);
        drawer.Draw(&c.dc, marker);
        return c.Take();
    }
};

} // namespace

TEST_F(MarkerDrawing, PointInsideIsOnePixelOutsideNothing)
{
    wxPlotMarker inside, outside;
    inside.MakePointMarker(wxPoint2DDouble(30, 40), Pen(*wxBLUE));
    outside.MakePointMarker(wxPoint2DDouble(230, 40), Pen(*wxBLUE));
    const wxImage a = DrawOne(inside);
    EXPECT_EQ(InkBox(a), wxRect(30, 60, 1, 1));
    EXPECT_EQ(At(a, 30, 60), *wxBLUE);
    EXPECT_EQ(InkBox(DrawOne(outside)), wxRect());
}

TEST_F(MarkerDrawing, VerticalAndHorizontalLinesSpanTheRectangle)
{
    wxPlotMarker v, h, away;
    v.MakeXLineMarker(70, Pen(*wxBLUE));
    h.MakeYLineMarker(25, Pen(*wxBLUE));
    away.MakeXLineMarker(-30, Pen(*wxBLUE));
    EXPECT_EQ(InkBox(DrawOne(v)), wxRect(70, 0, 1, 100));
    EXPECT_EQ(InkBox(DrawOne(h)), wxRect(0, 75, 200, 1));
    EXPECT_EQ(InkBox(DrawOne(away)), wxRect());
}

TEST_F(MarkerDrawing, SegmentIsClippedToTheViewAndTheArea)
{
    wxPlotMarker m;
    m.MakeSegmentMarker(wxRect2DDouble(150, 50, 100, 0), Pen(*wxBLUE));
    // The view's right edge is column 200, just beside the area: not painted.
    EXPECT_EQ(InkBox(DrawOne(m, 260, 100)), wxRect(150, 50, 50, 1));

    // A thick cursor-like dot at the area's corner stays inside the area.
    wxPlotMarker dot;
    dot.MakeDotMarker(wxPoint2DDouble(199, 99), wxSize(4, 4), Pen(*wxBLUE, 3),
                      wxGenericBrush(wxGenericColour(*wxRED)));
    Canvas c(230, 130);
    c.dc.SetDeviceOrigin(15, 15);
    drawer.Draw(&c.dc, dot);
    const wxRect ink = InkBox(c.Take());
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(wxRect(15, 15, 200, 100).Contains(ink));
}

TEST_F(MarkerDrawing, RectangleInsideShowsAllFourBordersOnTheRightRows)
{
    wxPlotMarker m;
    m.MakeBoxMarker(wxRect2DDouble(20, 20, 40, 20), Pen(*wxBLUE), wxGenericBrush(wxGenericColour(*wxRED)));
    const wxImage image = DrawOne(m);
    // columns 20..60, rows 60 (y = 40) .. 80 (y = 20)
    EXPECT_EQ(InkBox(image), wxRect(20, 60, 41, 21));
    EXPECT_EQ(At(image, 40, 60), *wxBLUE);
    EXPECT_EQ(At(image, 40, 80), *wxBLUE);
    EXPECT_EQ(At(image, 20, 70), *wxBLUE);
    EXPECT_EQ(At(image, 60, 70), *wxBLUE);
    EXPECT_EQ(At(image, 40, 70), *wxRED);
}

TEST_F(MarkerDrawing, RectangleBeyondTheViewFillsItWithoutBorders)
{
    wxPlotMarker m;
    m.MakeBoxMarker(wxRect2DDouble(-50, -50, 300, 200), Pen(*wxBLUE, 2), wxGenericBrush(wxGenericColour(*wxRED)));
    const wxImage image = DrawOne(m);
    EXPECT_EQ(Count(image, *wxRED), 200 * 100);
}

TEST_F(MarkerDrawing, CallersClippingRegionSurvivesARectangle)
{
    wxPlotMarker m;
    m.MakeBoxMarker(wxRect2DDouble(20, 20, 40, 20), Pen(*wxBLUE), wxGenericBrush(wxGenericColour(*wxRED)));
    Canvas c(200, 100);
    c.dc.SetClippingRegion(wxRect(0, 0, 40, 100));
    drawer.Draw(&c.dc, m);
    wxRect box;
    EXPECT_TRUE(c.dc.GetClippingBox(box));
    EXPECT_EQ(box, wxRect(0, 0, 40, 100));
    c.dc.SetPen(*wxBLACK_PEN);
    c.dc.DrawLine(0, 5, 199, 5);  // still clipped by the caller's region
    const wxImage image = c.Take();
    EXPECT_EQ(InkBox(image, wxRect(0, 50, 200, 50)), wxRect(20, 60, 20, 21));
    EXPECT_EQ(InkBox(image, wxRect(0, 0, 200, 10)), wxRect(0, 5, 40, 1));
}

TEST_F(MarkerDrawing, EllipseBoxDependsOnThePath)
{
    wxPlotMarker m;
    m.MakeDotMarker(wxPoint2DDouble(50, 50), wxSize(2, 2), Pen(*wxBLUE), wxGenericBrush(wxGenericColour(*wxRED)));
    // fast path: (cx - 2, cy - 2) to (cx + 4, cy + 4), right and bottom excluded
    EXPECT_EQ(InkBox(DrawOne(m)), wxRect(48, 48, 6, 6));

    // another device origin: the same box, moved with it
    {
        Canvas c(220, 100);
        c.dc.SetDeviceOrigin(10, 0);
        drawer.Draw(&c.dc, m);
        EXPECT_EQ(InkBox(c.Take()), wxRect(58, 48, 6, 6));
    }
    // a scaled context: the toolkit's 2 x 2 ellipse centred on the point
    {
        Canvas c(240, 240);
        c.dc.SetUserScale(2.0, 2.0);
        wxDCFastPath::NoAntialias(c.dc);
        drawer.Draw(&c.dc, m);
        const wxRect box = InkBox(c.Take());
        EXPECT_LE(std::abs(box.x + box.width / 2 - 100), 1) << box.x << " " << box.width;
        EXPECT_LE(std::abs(box.y + box.height / 2 - 100), 1) << box.y << " " << box.height;
    }

    wxPlotMarker none;
    none.MakeDotMarker(wxPoint2DDouble(50, 50), wxSize(0, 2), Pen(*wxBLUE), wxGenericBrush(wxGenericColour(*wxRED)));
    EXPECT_EQ(InkBox(DrawOne(none)), wxRect());
}

TEST_F(MarkerDrawing, BitmapIsCentredRoundingAwayFromZero)
{
    wxBitmap bitmap(15, 15, 24);
    {
        wxMemoryDC mdc(bitmap);
        mdc.SetBackground(*wxBLUE_BRUSH);
        mdc.Clear();
    }
    wxPlotMarker m, near, far;
    m.MakeImageMarker(wxPoint2DDouble(100, 50), bitmap);
    EXPECT_EQ(InkBox(DrawOne(m)), wxRect(93, 43, 15, 15));  // 100 - 7.5 rounds to 93

    // a point just outside the view still shows its bitmap
    near.MakeImageMarker(wxPoint2DDouble(203, 50), bitmap);
    EXPECT_EQ(InkBox(DrawOne(near)), wxRect(196, 43, 4, 15));

    // wholly outside: skipped, also where the pixel is clamped to the int
    // limits and the bitmap's far edge lies beyond them
    for (const wxPoint2DDouble p : { wxPoint2DDouble(1e12, 50), wxPoint2DDouble(1e300, 50),
                                     wxPoint2DDouble(100, -1e300), wxPoint2DDouble(-1e300, 1e300),
                                     wxPoint2DDouble(2147483600.0, 50) }) {
        SCOPED_TRACE(testing::Message() << p.m_x << "," << p.m_y);
        far.MakeImageMarker(p, bitmap);
        EXPECT_EQ(InkBox(DrawOne(far)), wxRect());
    }
}

TEST_F(MarkerDrawing, EmptyMarkerEndsTheListAndPensCarryOver)
{
    wxPlotMarker first, noPen, after;
    first.MakePointMarker(wxPoint2DDouble(10, 50), Pen(*wxRED));
    noPen.MakePointMarker(wxPoint2DDouble(20, 50), wxNullGenericPen);
    after.MakePointMarker(wxPoint2DDouble(40, 50), Pen(*wxBLUE));
    wxArrayPlotMarker list;
    list.Add(first);
    list.Add(noPen);
    list.Add(wxPlotMarker());
    list.Add(after);
    Canvas c(200, 100);
    drawer.Draw(&c.dc, list);
    const wxImage image = c.Take();
    EXPECT_EQ(At(image, 10, 50), *wxRED);
    EXPECT_EQ(At(image, 20, 50), *wxRED);  // the previous marker's pen
    EXPECT_TRUE(IsWhite(image, 40, 50));   // after the empty marker: not drawn
}

// A piece of the area is drawn: a marker beyond it whose wide pen reaches
// into it is drawn there, whatever pen the device context had before.
TEST_F(MarkerDrawing, WidePenBeyondThePieceReachesIntoIt)
{
    drawer.SetDCRect(wxRect(0, 0, 100, 100));
    wxPlotMarker line;
    line.MakeXLineMarker(103, Pen(*wxBLUE, 9));
    Canvas c(200, 100);
    c.dc.SetPen(wxPen(*wxBLACK, 1));
    drawer.Draw(&c.dc, line);
    EXPECT_EQ(InkBox(c.Take()), wxRect(99, 0, 1, 100));
}

TEST_F(MarkerDrawing, NullContextOrOwnerDrawNothing)
{
    wxPlotMarker m;
    m.MakePointMarker(wxPoint2DDouble(10, 50), Pen(*wxRED));
    drawer.Draw(nullptr, m);
    wxPlotDrawerMarker orphan(nullptr);
    orphan.SetDCRect(wxRect(0, 0, 200, 100));
    Canvas c(200, 100);
    orphan.Draw(&c.dc, m);
    EXPECT_EQ(InkBox(c.Take()), wxRect());
}
