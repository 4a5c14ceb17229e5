// View, zoom, fitting, aspect ratio, history and scroll bars of the plot
// control.
#include "plotctrl_fixture.h"

#include <cmath>

#include <wx/scrolbar.h>

using namespace plotctrltest;

namespace {

// A control with a fixed 400 x 300 area and no tick snapping, so that the
// view is exactly what the operations make of it.
class ViewFixture : public PlotFixture {
protected:
    // Turns off tick correction and fitting on new curves so that only the calls under test move
    // the view. The area is given 400 x 300 pixels before the view is set, so the zoom worked out
    // from the 40 x 30 view is 400 / 40 = 300 / 30 = 10 pixels per unit on both axes.
    void SetUp() override
    {
        PlotFixture::SetUp();
        plot->SetCorrectTicks(false);
        plot->SetFitOnNewCurve(false);
        plot->m_areaClientRect = wxRect(0, 0, 400, 300);
        plot->SetViewRect(wxRect2DDouble(0, 0, 40, 30));
    }
    void ExpectView(double x, double y, double w, double h) { ExpectRect(plot->GetViewRect(), x, y, w, h); }
    // Compares with a tolerance because the view's edges come from dividing pixel sizes by zooms,
    // which need not be exact in binary.
    static void ExpectRect(const wxRect2DDouble& v, double x, double y, double w, double h)
    {
        EXPECT_NEAR(v.m_x, x, 1e-9);
        EXPECT_NEAR(v.m_y, y, 1e-9);
        EXPECT_NEAR(v.m_width, w, 1e-9);
        EXPECT_NEAR(v.m_height, h, 1e-9);
    }
};

} // namespace

TEST_F(ViewFixture, SetZoomKeepsTheViewConsistentAndNotifies)
{
    Log();
    // The view size is area over zoom: 400 / 20 = 20 units wide and 300 / 5 = 60 high. The origin
    // (1, 2) becomes the view's corner.
    EXPECT_TRUE(plot->SetZoom(20, 5, 1, 2, true));
    ExpectView(1, 2, 20, 60);
    EXPECT_EQ(plot->GetZoom(), wxPoint2DDouble(20, 5));
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_VIEW_CHANGING", "wxEVT_PLOTCTRL_VIEW_CHANGED"}));
    // The changing event already carries the new origin, so a handler can see where the view is
    // about to go.
    EXPECT_EQ(log->events[0].x, 1);
    EXPECT_EQ(log->events[0].y, 2);
}

TEST_F(ViewFixture, UnchangedZoomRedrawsTheAreaOnly)
{
    Log();
    // The redraw flags are cleared first so that the expected value shows only what the next call
    // added.
    plot->SetRedrawType(0);
    // Zoom 10, 10 at origin 0, 0 is the view the fixture set up, so no events are sent and only
    // the area is marked for redraw.
    EXPECT_TRUE(plot->SetZoom(10, 10, 0, 0, true));
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_AREA);

    // A change along x only redraws the x axis too.
    plot->SetRedrawType(0);
    EXPECT_TRUE(plot->SetZoom(10, 10, 5, 0, false));
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_XAXIS);
}

TEST_F(ViewFixture, VetoedViewChangeLeavesEverything)
{
    plot->AddCurve(MakeData({0, 100}, {0, 50}));
    // With 10 pixels per unit this box zooms in and stores one history entry. View, zoom, history
    // and both scroll bar values are recorded so that the vetoed call can be checked against each
    // of them.
    plot->SetZoom(wxRect(100, 100, 50, 50)); // one history entry
    const wxRect2DDouble view = plot->GetViewRect();
    const wxPoint2DDouble zoom = plot->GetZoom();
    const int thumb = plot->GetXScrollBar()->GetThumbPosition();
    const int range = plot->GetXScrollBar()->GetRange();

    Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
    // Vetoing the changing event must leave everything as it was, and no changed event may follow
    // it.
    EXPECT_FALSE(plot->SetZoom(wxRect(0, 0, 100, 100), true));
    EXPECT_EQ(plot->GetViewRect(), view);
    EXPECT_EQ(plot->GetZoom(), zoom);
    EXPECT_EQ(plot->GetHistoryViewCount(), 1);
    EXPECT_EQ(plot->GetXScrollBar()->GetThumbPosition(), thumb);
    EXPECT_EQ(plot->GetXScrollBar()->GetRange(), range);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_VIEW_CHANGING"}));
}

TEST_F(ViewFixture, NotFiniteValuesAreRefusedWithTheirMessage)
{
    struct {
        double zx, zy, ox, oy;
        const char* message;
    } cases[] = {
        {std::nan(""), 1, 0, 0, "X zoom is NaN"},
        {1, HUGE_VAL, 0, 0, "Y zoom is NaN"},
        {1, 1, HUGE_VAL, 0, "X origin is not finite"},
        {1, 1, 0, std::nan(""), "Y origin is not finite"},
        {1e-320, 1, 0, 0, "Plot width is NaN"},
        {1, 1e-320, 0, 0, "Plot height is NaN"},
    };
    for (const auto& c : cases) {
        // The log is cleared on each pass so that events[0] is the error raised by this case
        // alone.
        Log().Clear();
        const wxRect2DDouble view = plot->GetViewRect();
        EXPECT_FALSE(plot->SetZoom(c.zx, c.zy, c.ox, c.oy, true));
        ASSERT_EQ(log->events.size(), 1u) << c.message;
        EXPECT_EQ(log->events[0].text, c.message);
        EXPECT_EQ(plot->GetViewRect(), view);
    }
}

TEST_F(ViewFixture, ZeroZoomFitsTheCurvesWithMargins)
{
    plot->AddCurve(MakeData({0, 100}, {0, 50}));
    // A zero zoom fits all curves, and the origin arguments are not used. The bounds 0..100 by
    // 0..50 get a margin of 2 % of each extent on every side: 2 units in x and 1 in y, giving (-2,
    // -1, 104, 52).
    EXPECT_TRUE(plot->SetZoom(0, 0, 123, 456));
    ExpectView(-2, -1, 104, 52);

    // Fitting to a single curve uses its bare bounds without the margin. Index 1 does not exist,
    // so that call returns false.
    EXPECT_TRUE(plot->FitToCurve(0));
    ExpectView(0, 0, 100, 50);
    EXPECT_FALSE(plot->FitToCurve(1));
}

TEST_F(ViewFixture, FitWithoutCurvesShowsTheDefaultRectangle)
{
    EXPECT_TRUE(plot->FitToCurve(-1));
    ExpectView(-10, -10, 20, 20);
}

TEST_F(ViewFixture, DegenerateBoundsComeFromTheDefaultRectangle)
{
    // One point: no extent at all.
    plot->AddCurve(MakeData({3}, {4}));
    // A single point has zero width and height, so the bounds fall back to the default rectangle.
    EXPECT_EQ(plot->GetCurveBoundingRect(), wxRect2DDouble(-10, -10, 20, 20));

    // A horizontal line as a second curve is left out; the first stays.
    plot->DeleteCurve(-1);
    plot->AddCurve(MakeData({0, 10}, {0, 10}));
    plot->AddCurve(MakeData({-100, 100}, {5, 5}));
    // The flat second curve adds nothing. The first curve's 0..10 extent gets margins of 0.2,
    // giving -0.2 and 10.4.
    ExpectRect(plot->GetCurveBoundingRect(), -0.2, -0.2, 10.4, 10.4);

    // A horizontal line as the first curve: its height from the default.
    plot->DeleteCurve(-1);
    plot->AddCurve(MakeData({0, 50}, {5, 5}));
    // The x extent 0..50 with margins of 1 becomes -1..51. The height of the flat line is zero, so
    // y and height are taken from the default rectangle.
    EXPECT_EQ(plot->GetCurveBoundingRect(), wxRect2DDouble(-1, -10, 52, 20));

    // Fitting to a curve without extent is refused.
    Log();
    // The curve has zero height, so its y zoom, 300 over a height of 0, is not finite and the fit
    // is refused.
    EXPECT_FALSE(plot->FitToCurve(0));
    EXPECT_EQ(log->events.back().text, "Y zoom is NaN");
}

TEST_F(ViewFixture, CurvesWithNotFiniteBoundsAreLeftOut)
{
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 10, 10)));
    Log();
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, HUGE_VAL, 10)));
    // Adding the curve with an infinite width reports one error, and the bounding rectangle below
    // still covers only the first curve.
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_ERROR"), 1);
    EXPECT_EQ(log->events[0].text, "right curve boundary is NaN");
    ExpectRect(plot->GetCurveBoundingRect(), -0.2, -0.2, 10.4, 10.4);
}

TEST_F(ViewFixture, ZoomAroundTheCentre)
{
    // The view centre (20, 15) is kept: at zoom 20 the view is 20 by 15 units, so its corner is
    // (10, 7.5).
    plot->SetZoom(wxPoint2DDouble(20, 20), true);
    ExpectView(10, 7.5, 20, 15);
    // With false the origin stays at (10, 7.5) and only the size goes back to 40 x 30, so the
    // centre is not kept.
    plot->SetZoom(wxPoint2DDouble(10, 10), false);
    ExpectView(10, 7.5, 40, 30);
}

TEST_F(ViewFixture, FixedAspectRatioKeepsTheCentre)
{
    plot->SetFixAspectRatio(true, 2.0);
    // Centre before: (50, 150) for zoom (4, 1) at origin 0, 0.
    EXPECT_TRUE(plot->SetZoom(4, 1, 0, 0));
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, 2);
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_y, 1);
    const wxRect2DDouble& v = plot->GetViewRect();
    EXPECT_DOUBLE_EQ(v.m_x + v.m_width / 2, 50);
    EXPECT_DOUBLE_EQ(v.m_y + v.m_height / 2, 150);

    // A ratio of 0 is refused, so both the flag and the ratio of 2 keep their earlier values.
    plot->SetFixAspectRatio(false, 0); // refused: ratio must be > 0
    EXPECT_TRUE(plot->GetFixAspectRatio());
    EXPECT_DOUBLE_EQ(plot->GetAspectRatio(), 2);

    double a = 1, b = 1, c = 1;
    plot->FixAspectRatio(&a, &b, &c, NULL); // ignored
    EXPECT_EQ(a, 1);
}

TEST_F(ViewFixture, PixelRectangleZoomAndHistory)
{
    // 40 x 30 units on 400 x 300 pixels: 10 px per unit.
    EXPECT_FALSE(plot->SetZoom(wxRect(0, 0, 0, 10)));
    // The zero-width box just above is refused. This box is 200 x 100 pixels, which at 10 pixels
    // per unit is 20 x 10 units.
    EXPECT_TRUE(plot->SetZoom(wxRect(100, 100, 200, 100)));
    // x from 10, y from (300 - 100 - 100) / 10 = 10; 20 x 10 units.
    ExpectView(10, 10, 20, 10);
    EXPECT_EQ(plot->GetHistoryViewCount(), 1);
    EXPECT_EQ(plot->GetHistoryViewIndex(), 0);

    // Walking back from the first entry fits all curves (the default
    // rectangle here); forward returns to the entry.
    EXPECT_TRUE(plot->NextHistoryView(false));
    ExpectView(-10, -10, 20, 20);
    plot->NextHistoryView(true);
    ExpectView(10, 10, 20, 10);
    // The index already points at the last entry, so moving forward returns false.
    EXPECT_FALSE(plot->NextHistoryView(true)); // at the end
}

TEST_F(ViewFixture, HistoryHoldsFiveAndPointsAtTheNewest)
{
    // Each box is 380 x 280 of the 400 x 300 pixels and shrinks the view again. Six boxes leave
    // five entries, with the index on the newest.
    for (int i = 0; i < 6; ++i)
        plot->SetZoom(wxRect(10, 10, 380, 280));
    EXPECT_EQ(plot->GetHistoryViewCount(), 5);
    EXPECT_EQ(plot->GetHistoryViewIndex(), 4);
    EXPECT_EQ(plot->GetHistoryViews().back(), plot->GetViewRect());

    // Back twice, then a new zoom box: the index follows the new entry.
    plot->NextHistoryView(false);
    plot->NextHistoryView(false);
    EXPECT_EQ(plot->GetHistoryViewIndex(), 2);
    plot->SetZoom(wxRect(50, 50, 100, 100));
    const int index = plot->GetHistoryViewIndex();
    // After going back two steps from index 4, the new box's view is stored at index 2 and the
    // count stays at 5.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(plot->GetHistoryViews()[size_t(index)], plot->GetViewRect());
    EXPECT_EQ(plot->GetHistoryViewCount(), 5);
}

TEST_F(ViewFixture, NewZoomAfterGoingBackIsTheCurrentEntry)
{
    plot->SetZoom(wxRect(0, 0, 200, 150));   // A
    plot->SetZoom(wxRect(0, 0, 200, 150));   // B
    plot->SetZoom(wxRect(0, 0, 200, 150));   // C
    ASSERT_EQ(plot->GetHistoryViewIndex(), 2);
    plot->NextHistoryView(false);            // back to B
    EXPECT_EQ(plot->GetHistoryViewIndex(), 1);
    plot->SetZoom(wxRect(100, 100, 100, 100)); // D
    // D does not replace C: the count grows from 3 to 4, and D is at the end with the index on it.
    EXPECT_EQ(plot->GetHistoryViewCount(), 4);
    EXPECT_EQ(plot->GetHistoryViewIndex(), 3);
    EXPECT_EQ(plot->GetHistoryViews()[3], plot->GetViewRect());
    // Forward from the newest does nothing.
    EXPECT_FALSE(plot->NextHistoryView(true));
    EXPECT_EQ(plot->GetHistoryViews()[3], plot->GetViewRect());
}

TEST_F(ViewFixture, ScrollBarsSpanTheBoundsAndFollowTheView)
{
    plot->AddCurve(MakeData({0, 100}, {0, 100})); // bounds -2 .. 102
    // The whole bounds at 1 px per unit... then half of them.
    plot->SetViewRect(wxRect2DDouble(-2, -2, 104, 104));
    wxScrollBar* h = plot->GetXScrollBar();
    wxScrollBar* v = plot->GetYScrollBar();
    // The view covers the whole 104-unit bounds, so the range is the zoom times 104 (about 400).
    // The thumb fills all of it and sits at 0.
    const int rangeX = int(plot->GetZoom().m_x * 104);
    EXPECT_EQ(h->GetRange(), rangeX);
    EXPECT_EQ(h->GetThumbSize(), rangeX);
    EXPECT_EQ(h->GetThumbPosition(), 0);

    // The view is 26 units from x 50. At zoom 400 / 26 the range is 1600, the thumb is 26 / 104 of
    // it (400), and the position is the offset 50 - (-2) = 52 units as a share of the bounds: 800.
    plot->SetViewRect(wxRect2DDouble(50, 50, 26, 26));
    const int range = h->GetRange();
    EXPECT_EQ(range, std::min(32000, int(plot->GetZoom().m_x * 104)));
    EXPECT_EQ(h->GetThumbSize(), int(26.0 / 104 * range));
    EXPECT_EQ(h->GetThumbPosition(), int(range * 52.0 / 104));
    // y counts from the top.
    const int rangeY = v->GetRange();
    // With a y range of 1200 this is 1200 - 600 - 300 = 300. The bar's zero is the top of the
    // bounds.
    EXPECT_EQ(v->GetThumbPosition(),
              int(rangeY - rangeY * 52.0 / 104 - int(26.0 / 104 * rangeY)));
}

TEST_F(ViewFixture, ScrollRangeIsCappedAt32000)
{
    plot->AddCurve(MakeData({0, 98}, {0, 98})); // bounds 100 units wide
    // A zoom of 1000 over bounds about 100 units wide would give a range near 100000, so it is
    // held at 32000.
    plot->SetZoom(1000, 1000, 0, 0);
    EXPECT_EQ(plot->GetXScrollBar()->GetRange(), 32000);
}

TEST_F(ViewFixture, ScrollingMovesTheOriginOnly)
{
    plot->AddCurve(MakeData({0, 100}, {0, 100})); // bounds -2 .. 102
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    const wxPoint2DDouble zoom = plot->GetZoom();
    const int range = plot->GetXScrollBar()->GetRange();

    Log();
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, wxPLOTCTRL_ID_XSCROLLBAR, range / 2, wxHORIZONTAL);
    plot->GetEventHandler()->ProcessEvent(track);
    // The thumb position is mapped back onto the 104-unit bounds starting at -2, so half the range
    // puts x near 50. Scrolling sends no view events and leaves the zoom as it was.
    EXPECT_NEAR(plot->GetViewRect().m_x, double(range / 2) / range * 104 - 2, 1e-9);
    EXPECT_EQ(plot->GetZoom(), zoom);
    EXPECT_TRUE(log->events.empty());

    // Only the release counts when so set.
    plot->SetScrollOnThumbRelease(true);
    const double x = plot->GetViewRect().m_x;
    wxScrollEvent track2(wxEVT_SCROLL_THUMBTRACK, wxPLOTCTRL_ID_XSCROLLBAR, 0, wxHORIZONTAL);
    plot->GetEventHandler()->ProcessEvent(track2);
    // When scrolling waits for the release, a thumb-track event leaves the view unchanged.
    EXPECT_EQ(plot->GetViewRect().m_x, x);
    wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, wxPLOTCTRL_ID_XSCROLLBAR, 0, wxHORIZONTAL);
    plot->GetEventHandler()->ProcessEvent(release);
    EXPECT_NEAR(plot->GetViewRect().m_x, -2, 1e-9);

    // The vertical bar counts from the top.
    const int rangeY = plot->GetYScrollBar()->GetRange();
    const int thumbY = plot->GetYScrollBar()->GetThumbSize();
    wxScrollEvent top(wxEVT_SCROLL_THUMBRELEASE, wxPLOTCTRL_ID_YSCROLLBAR, 0, wxVERTICAL);
    plot->GetEventHandler()->ProcessEvent(top);
    // A thumb at the top shows the top of the bounds. For the 10-unit view at zoom 30, the range
    // is 3120 and the thumb 300, so y = 2820 / 3120 * 104 - 2 = 92, which is 102 - 10.
    EXPECT_NEAR(plot->GetViewRect().m_y, double(rangeY - thumbY) / rangeY * 104 - 2, 1e-9);
}

TEST_F(ViewFixture, DefaultPlotRectangle)
{
    // A rectangle of zero width is refused, and the default stays at (-10, -10, 20, 20).
    plot->SetDefaultPlotRect(wxRect2DDouble(0, 0, 0, 5)); // refused
    EXPECT_EQ(plot->GetDefaultPlotRect(), wxRect2DDouble(-10, -10, 20, 20));
    plot->SetDefaultPlotRect(wxRect2DDouble(1, 2, 3, 4));
    EXPECT_EQ(plot->GetDefaultPlotRect(), wxRect2DDouble(1, 2, 3, 4));
    // With no curves, the new default becomes the bounding rectangle and the view as well.
    EXPECT_EQ(plot->GetCurveBoundingRect(), wxRect2DDouble(1, 2, 3, 4));
    ExpectView(1, 2, 3, 4);
}

TEST_F(ViewFixture, BatchesDeferRedrawsToTheOutermostEnd)
{
    plot->SetRedrawType(0);
    plot->BeginBatch();
    plot->BeginBatch();
    plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
    plot->SetZoom(5, 5, 0, 0);
    // While any batch is open, neither Redraw nor the zoom change adds to the stored redraw flags.
    EXPECT_EQ(plot->GetRedrawType(), 0);
    plot->EndBatch(true);
    EXPECT_EQ(plot->GetRedrawType(), 0);
    EXPECT_EQ(plot->GetBatchCount(), 1);
    // Only closing the outermost batch with true applies the deferred plot redraw.
    plot->EndBatch(true);
    EXPECT_EQ(plot->GetBatchCount(), 0);
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_PLOT);

    // Closing without redraw, and closing an unopened batch, do nothing.
    plot->SetRedrawType(0);
    plot->BeginBatch();
    plot->EndBatch(false);
    // Closing a batch with false requests no redraw, and an extra EndBatch does not push the count
    // below zero.
    plot->EndBatch(true);
    EXPECT_EQ(plot->GetRedrawType(), 0);
    EXPECT_EQ(plot->GetBatchCount(), 0);

    // The window flag is never stored.
    plot->Redraw(wxPLOTCTRL_REDRAW_WINDOW);
    EXPECT_EQ(plot->GetRedrawType(), 0);
}

TEST_F(ViewFixture, OriginSetterKeepsTheZoom)
{
    // The zoom stays at 10, so moving the origin to (3, 4) keeps the view at 40 x 30 units.
    EXPECT_TRUE(plot->SetOrigin(3, 4));
    ExpectView(3, 4, 40, 30);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(3, 4));
}
