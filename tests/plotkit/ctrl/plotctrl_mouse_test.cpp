// The plot control's mouse handling: zoom box, pan, wheel, clicks on
// curves, selection drags, axis drags, the auto-scroll timer, the crosshair
// and the mouse function chosen by the modifier keys.
#include "plotctrl_input.h"

#include "plotkit/ctrl/plotwindows.h"

#include <wx/timer.h>
#include <wx/uiaction.h>

using namespace plotctrltest;
using testsupport::FlushEvents;

namespace {

// Counts the crosshairs drawn too.
class CountingPlotCtrl : public TestPlotCtrl {
public:
    using TestPlotCtrl::TestPlotCtrl;
    // Counts each crosshair, then calls the base, so the crosshair is still drawn.
    void DrawCrosshairCursor(wxDC* dc, const wxPoint& pos) override
    {
        ++crosshairs;
        TestPlotCtrl::DrawCrosshairCursor(dc, pos);
    }
    int crosshairs = 0;
};

class MouseFixture : public PlotFixture {
protected:
    // The fixture builds its control through this hook; counting keeps the derived pointer so the
    // tests can read its counters.
    TestPlotCtrl* NewPlot(wxWindow* parent) override
    {
        counting = new CountingPlotCtrl(parent, 55, wxPoint(0, 0), wxSize(420, 320));
        return counting;
    }
    void SetUp() override
    {
        // Logging starts after the base setup, so events from creating the control are not
        // recorded.
        PlotFixture::SetUp();
        area = plot->GetAreaWindow();
        Log();
    }

    // The area pixel of a plot point.
    wxPoint PixelOf(double x, double y) const
    {
        // Converts a plot point to area client pixels, the coordinates the mouse events below are
        // given in.
        return wxPoint(plot->GetClientCoordFromPlotX(x), plot->GetClientCoordFromPlotY(y));
    }

    CountingPlotCtrl* counting = nullptr;
    wxPlotCtrlArea* area = nullptr;
};

} // namespace

// The band must be more than 10 pixels on a side: a drag of 10 x 50 leaves the zoom and the
// history alone, while 11 x 11 zooms even when dragged up and to the left.
TEST_F(MouseFixture, ZoomBoxNeedsMoreThanTenPixelsAndNeverRendersWhileDragging)
{
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    PaintAndWait(area);
    const int history = plot->GetHistoryViewCount();

    Mouse(area, wxEVT_LEFT_DOWN, 20, 20, true);
    // Reset after the press, so only paints made during the drag count.
    counting->fullRenders = 0;
    for (int i = 1; i <= 5; ++i) {
        Mouse(area, wxEVT_MOTION, 20 + 2 * i, 20 + 10 * i, true);
        PaintAndWait(area);
    }
    EXPECT_EQ(counting->fullRenders, 0) << "a band drag repaints from the cached plot";
    // After five steps the pointer is at (30, 70): the band is 10 wide and 50 high.
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(20, 20, 10, 50));
    EXPECT_EQ(area->GetCapture(), area);
    Mouse(area, wxEVT_LEFT_UP, 30, 70);
    EXPECT_EQ(plot->GetZoom(), wxPoint2DDouble(1, 1)) << "10 pixels wide is too small";
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));
    EXPECT_EQ(plot->GetHistoryViewCount(), history);
    // The release gives up the capture the press took.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // A drag from (31, 31) back to (20, 20) gives an 11 x 11 band once normalised.
    Drag(area, wxPoint(31, 31), wxPoint(20, 20));
    EXPECT_NE(plot->GetZoom(), wxPoint2DDouble(1, 1)) << "11 x 11 zooms, dragged either way";
    // Each zoom by band adds exactly one view to the history.
    EXPECT_EQ(plot->GetHistoryViewCount(), history + 1);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));
}

TEST_F(MouseFixture, BandShapesZoomOneAxis)
{
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    const wxRect2DDouble before = plot->GetViewRect();
    // At zoom 1 with origin 0 a pixel is one plot unit, so an x-range band from 50 to 150 sets the
    // view's x to 50 and its width to 100, and ignores the 2 pixels of y.
    plot->SetAreaMouseMarker(wxPLOTCTRL_MARKER_XRANGE);
    Drag(area, wxPoint(50, 40), wxPoint(150, 42));
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_x, 50);
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_width, 100);
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_height, before.m_height);

    plot->SetAreaMouseMarker(wxPLOTCTRL_MARKER_YRANGE);
    const wxRect2DDouble xview = plot->GetViewRect();
    // Wide but only 10 pixels high, so a y-range band too small to zoom.
    Drag(area, wxPoint(10, 10), wxPoint(200, 20));
    EXPECT_EQ(plot->GetViewRect().m_height, xview.m_height) << "10 pixels high is too small";
    // A 50-pixel-high band zooms y only; the 2 pixels of x are ignored.
    Drag(area, wxPoint(10, 10), wxPoint(12, 60));
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_width, xview.m_width);
    EXPECT_LT(plot->GetViewRect().m_height, xview.m_height);
}

TEST_F(MouseFixture, PanFollowsTheMouseAndGivesTheBandShapeBack)
{
    // At zoom 2 a pixel is half a unit: moving 10 pixels left moves the origin 5 units right, and
    // 4 pixels down moves it 2 units up.
    ASSERT_TRUE(plot->SetZoom(2, 2, 0, 0));
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    // Pan draws no band and shows an open hand, which becomes a closed hand while dragging.
    EXPECT_EQ(plot->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_NONE);
    EXPECT_EQ(plot->GetAreaMouseCursor(), int(wxCURSOR_HAND));

    Mouse(area, wxEVT_LEFT_DOWN, 100, 100, true);
    EXPECT_EQ(plot->GetAreaMouseCursor(), int(wxPLOTCTRL_CURSOR_CLOSED_HAND));
    Mouse(area, wxEVT_MOTION, 90, 104, true);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(5, 2)) << "10 pixels left at zoom 2";
    Mouse(area, wxEVT_LEFT_UP, 90, 104);
    EXPECT_EQ(plot->GetAreaMouseCursor(), int(wxCURSOR_HAND));

    // Back in zoom mode the band is drawn and zooms again.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
    // Leaving pan gives back the rectangle band that was in use before.
    EXPECT_EQ(plot->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_RECT);
    const int history = plot->GetHistoryViewCount();
    Drag(area, wxPoint(20, 20), wxPoint(80, 80));
    EXPECT_EQ(plot->GetHistoryViewCount(), history + 1);

    // A shape chosen while panning is the one kept.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    plot->SetAreaMouseMarker(wxPLOTCTRL_MARKER_YRANGE);
    // A shape set while in pan mode is stored and becomes the marker when select mode comes on.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_SELECT);
    EXPECT_EQ(plot->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_YRANGE);
}

TEST_F(MouseFixture, NoMouseFunctionKeepsTheBandShapeForLater)
{
    // Through "none", alone and on the way to or from pan: back in a mode
    // that drags a band, the shape chosen before is there and a drag zooms.
    const std::vector<std::vector<int>> paths = {
        {wxPLOTCTRL_MOUSE_NONE},
        {wxPLOTCTRL_MOUSE_NONE, wxPLOTCTRL_MOUSE_PAN},
        {wxPLOTCTRL_MOUSE_PAN, wxPLOTCTRL_MOUSE_NONE},
        {wxPLOTCTRL_MOUSE_NONE, wxPLOTCTRL_MOUSE_SELECT, wxPLOTCTRL_MOUSE_NONE},
    };
    // The tick snap is switched off so that it leaves the zoomed view alone, and the width stays
    // exactly the 60 dragged pixels.
    plot->SetCorrectTicks(false);
    for (const std::vector<int>& path : paths) {
        SCOPED_TRACE(testing::Message() << "through " << path.size() << " modes from " << path[0]);
        ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
        plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
        plot->SetAreaMouseMarker(wxPLOTCTRL_MARKER_XRANGE);
        for (int mode : path) {
            plot->SetAreaMouseFunction(mode);
            // In none and pan modes the marker reads NONE, yet the x-range shape set before the
            // path must come back in zoom mode.
            if (mode == wxPLOTCTRL_MOUSE_NONE || mode == wxPLOTCTRL_MOUSE_PAN) {
                EXPECT_EQ(plot->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_NONE);
            }
        }
        plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
        EXPECT_EQ(plot->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_XRANGE);
        const double height = plot->GetViewRect().m_height;
        // From 20 to 80 at zoom 1 is 60 units wide, and the x-range band leaves the height alone.
        Drag(area, wxPoint(20, 20), wxPoint(80, 80));
        EXPECT_NEAR(plot->GetViewRect().m_width, 60, 1e-9) << "the x-range band zoomed";
        EXPECT_DOUBLE_EQ(plot->GetViewRect().m_height, height);
    }

    // A drag in "none" mode draws nothing and leaves the view.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_NONE);
    const wxRect2DDouble view = plot->GetViewRect();
    Drag(area, wxPoint(20, 20), wxPoint(80, 80));
    EXPECT_EQ(plot->GetViewRect(), view);
}

TEST_F(MouseFixture, WheelScrollsAQuarterViewPerWholeStep)
{
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    const double vh = plot->GetViewRect().m_height;
    // Each step of 40 is a third of a standard step of 120: the first two only add up, and the
    // third completes one step and scrolls a quarter of the view height.
    Wheel(area, 10, 10, 40);
    Wheel(area, 10, 10, 40);
    EXPECT_EQ(plot->GetViewOrigin().m_y, 0) << "small turns add up first";
    Wheel(area, 10, 10, 40);
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_y, vh * 0.25);
    // A horizontal wheel over the area moves neither axis.
    Wheel(area, 10, 10, 240, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_y, vh * 0.25) << "sideways turns do nothing";
    EXPECT_EQ(plot->GetViewOrigin().m_x, 0);
    // One step back returns the origin to 0.
    Wheel(area, 10, 10, -120);
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_y, 0);

    // Over the x axis the wheel scrolls x.
    Wheel(plot->GetXAxis(), 10, 5, 120);
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_x, plot->GetViewRect().m_width * 0.25);
}

TEST_F(MouseFixture, ClickOnAPointOfAnotherCurveActivatesItAndMovesTheCursor)
{
    // The second curve is added active, so index 1 is active until the click.
    plot->AddCurve(MakeData({1, 2, 3}, {1, 4, 9}), false, false);
    plot->AddCurve(MakeData({1, 2, 3}, {5, 5, 5}), true, false);
    ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10)));
    ASSERT_EQ(plot->GetActiveIndex(), 1);

    const wxPoint p = PixelOf(2, 4);
    log->Clear();
    // One pixel right of point (2, 4) of curve 0 still counts as a hit on it: the click activates
    // curve 0 and puts the cursor on its data index 1.
    Mouse(area, wxEVT_LEFT_DOWN, p.x + 1, p.y, true);
    const std::vector<std::string> names = log->Names();
    // Checked before indexing, so a short event list fails here instead of reading past its end.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "wxEVT_PLOTCTRL_MOUSE_MOTION");
    EXPECT_EQ(names[1], "wxEVT_PLOTCTRL_CLICKED");
    EXPECT_EQ(names[2], "wxEVT_PLOTCTRL_POINT_CLICKED");
    EXPECT_EQ(log->events[2].curveIndex, 0);
    EXPECT_EQ(log->events[2].dataIndex, 1);
    EXPECT_EQ(log->events[2].y, 4);
    EXPECT_EQ(plot->GetActiveIndex(), 0);
    EXPECT_EQ(plot->GetCursorCurveIndex(), 0);
    EXPECT_EQ(plot->GetCursorDataIndex(), 1);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_CURSOR_CHANGED"), 1);
    Mouse(area, wxEVT_LEFT_UP, p.x + 1, p.y);

    // Far from every point: a plain click.
    log->Clear();
    // (8, 8) is far from every point, so only the plain click event is sent.
    Mouse(area, wxEVT_LEFT_DOWN, PixelOf(8, 8).x, PixelOf(8, 8).y, true);
    Mouse(area, wxEVT_LEFT_UP, PixelOf(8, 8).x, PixelOf(8, 8).y);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_POINT_CLICKED"), 0);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_CLICKED"), 1);
}

TEST_F(MouseFixture, SelectModeClicksSelectButDoubleClicksMoveTheCursor)
{
    plot->AddCurve(MakeData({1, 2, 3}, {1, 4, 9}), true, false);
    ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10)));
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_SELECT);
    SelLog sel(frame);

    // In select mode a click on a point selects that single index, 1 to 1, and leaves the cursor
    // unset (-1).
    const wxPoint p = PixelOf(2, 4);
    Mouse(area, wxEVT_LEFT_DOWN, p.x, p.y, true);
    Mouse(area, wxEVT_LEFT_UP, p.x, p.y);
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(1, 1)}));
    EXPECT_EQ(plot->GetCursorCurveIndex(), -1);

    // A double click moves the cursor to index 2, the point at (3, 9), without changing the
    // selection.
    Mouse(area, wxEVT_LEFT_DCLICK, PixelOf(3, 9).x, PixelOf(3, 9).y, true);
    Mouse(area, wxEVT_LEFT_UP, PixelOf(3, 9).x, PixelOf(3, 9).y);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_POINT_DOUBLECLICKED"), 1);
    EXPECT_EQ(plot->GetCursorDataIndex(), 2);
    EXPECT_EQ(plot->GetSelectionCount(0), 1);

    // Deselect mode takes the point out again.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_DESELECT);
    Mouse(area, wxEVT_LEFT_DOWN, p.x, p.y, true);
    Mouse(area, wxEVT_LEFT_UP, p.x, p.y);
    EXPECT_EQ(plot->GetSelectionCount(0), 0);
    ASSERT_EQ(sel.events.size(), 2u);
    EXPECT_TRUE(sel.events[0].selecting);
    EXPECT_FALSE(sel.events[1].selecting);
}

TEST_F(MouseFixture, SelectionDragsSelectAndDeselectOnTheActiveCurve)
{
    plot->AddCurve(MakeData({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}), true, false);
    ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10)));
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_SELECT);
    SelLog sel(frame);

    // Around points 2..4 (indexes 1..3).
    Drag(area, PixelOf(1.5, 4.5), PixelOf(4.5, 1.5));
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(1, 3)}));
    ASSERT_EQ(sel.events.size(), 1u);
    EXPECT_TRUE(sel.events[0].selecting);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));

    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_DESELECT);
    // The x-range band from 2.5 to 3.5 takes out only index 2, splitting 1 to 3 into 1 to 1 and 3
    // to 3; its y extent is ignored.
    plot->SetAreaMouseMarker(wxPLOTCTRL_MARKER_XRANGE);
    Drag(area, PixelOf(2.5, 9), PixelOf(3.5, 8));
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)),
              (std::vector<wxIntRange>{wxIntRange(1, 1), wxIntRange(3, 3)}));
    ASSERT_EQ(sel.events.size(), 2u);
    EXPECT_FALSE(sel.events[1].selecting);

    // With no active curve a drag selects nothing and leaves no band.
    plot->SetActiveIndex(-1);
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_SELECT);
    Drag(area, PixelOf(0.5, 9), PixelOf(9, 0.5));
    EXPECT_EQ(sel.events.size(), 2u);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));
}

TEST_F(MouseFixture, PressAtTheCornerLeavesTheBandUnsetUntilTheDragMoves)
{
    // A press at (0, 0) leaves the band at all zeros; the first motion puts its corner at (30, 40)
    // with no size, and the next one gives it a size of 20 x 30.
    Mouse(area, wxEVT_LEFT_DOWN, 0, 0, true);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));
    Mouse(area, wxEVT_MOTION, 30, 40, true);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(30, 40, 0, 0));
    Mouse(area, wxEVT_MOTION, 50, 70, true);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(30, 40, 20, 30));
    Mouse(area, wxEVT_LEFT_UP, 50, 70);
}

TEST_F(MouseFixture, AxisDragsScrollTheirOwnAxis)
{
    // At zoom 2 a 10-pixel drag moves the origin 5 units: to the right along the x axis, and up
    // the y axis moves y by +5.
    ASSERT_TRUE(plot->SetZoom(2, 2, 0, 0));
    wxPlotCtrlAxis* xaxis = plot->GetXAxis();
    wxPlotCtrlAxis* yaxis = plot->GetYAxis();

    Mouse(xaxis, wxEVT_LEFT_DOWN, 50, 5, true);
    // The axis holds the plot's capture window for the whole drag, and gives it up on release.
    EXPECT_EQ(plot->GetCaptureWindow(), xaxis);
    Mouse(xaxis, wxEVT_MOTION, 60, 5, true);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(5, 0));
    Mouse(xaxis, wxEVT_LEFT_UP, 60, 5);
    EXPECT_EQ(plot->GetCaptureWindow(), nullptr);

    Mouse(yaxis, wxEVT_LEFT_DOWN, 5, 50, true);
    Mouse(yaxis, wxEVT_MOTION, 5, 40, true);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(5, 5));
    Mouse(yaxis, wxEVT_LEFT_UP, 5, 40);

    // Scrolling on release only.
    plot->SetScrollOnThumbRelease(true);
    Mouse(xaxis, wxEVT_LEFT_DOWN, 50, 5, true);
    Mouse(xaxis, wxEVT_MOTION, 70, 5, true);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(5, 5));
    Mouse(xaxis, wxEVT_LEFT_UP, 70, 5);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(15, 5));
}

TEST_F(MouseFixture, AutoScrollMovesOnlyTheDraggedAxisAndStopsWithoutADrag)
{
    ASSERT_TRUE(plot->SetZoom(2, 2, 0, 0));
    wxPlotCtrlAxis* xaxis = plot->GetXAxis();
    // The axis's client width: pointers beyond it are outside the axis along x.
    const int w = xaxis->GetClientSize().x;

    // Above the x axis but within its width: nothing to scroll.
    Mouse(xaxis, wxEVT_LEFT_DOWN, 50, 5, true);
    Mouse(xaxis, wxEVT_MOTION, 50, -30, true);
    // A timer with the x axis id only serves as the source of the tick, which is sent straight to
    // OnTimer.
    wxTimer source(plot, wxPLOTCTRL_TIMER_XAXIS);
    wxTimerEvent tick(source);
    // The axis's last mouse position is set to what the motion gave, so the tick sees a pointer
    // above the axis but within its width.
    xaxis->SetLastMousePosition(wxPoint(50, -30));
    plot->StartMouseTimer(wxPLOTCTRL_TIMER_XAXIS);
    // Nothing to scroll, so the tick stops the timer instead of scrolling y.
    plot->OnTimer(tick);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(0, 0)) << "a drag along x never scrolls y";
    EXPECT_FALSE(plot->IsTimerRunning());

    // Right of the x axis: x scrolls by 20 pixels and the timer goes on.
    Mouse(xaxis, wxEVT_MOTION, w + 10, -30, true);
    EXPECT_TRUE(plot->IsTimerRunning());
    const double x0 = plot->GetViewOrigin().m_x;
    plot->OnTimer(tick);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(x0 + 10, 0));
    EXPECT_TRUE(plot->IsTimerRunning());

    // The drag ends: a tick that still arrives stops the timer and
    // scrolls nothing.
    plot->SetCaptureWindow(NULL);
    plot->OnTimer(tick);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(x0 + 10, 0));
    EXPECT_FALSE(plot->IsTimerRunning());

    // A pan dragged out of the area starts the area timer; losing the
    // capture stops it.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    Mouse(area, wxEVT_LEFT_DOWN, 50, 50, true);
    // A pan dragged 10 pixels left of the area starts the area timer.
    Mouse(area, wxEVT_MOTION, -10, 50, true);
    EXPECT_TRUE(plot->IsTimerRunning());
    // Releasing the mouse with notice, the way losing the capture happens, stops the timer and
    // clears the capture window.
    area->GTKReleaseMouseAndNotify();
    EXPECT_FALSE(plot->IsTimerRunning());
    EXPECT_EQ(plot->GetCaptureWindow(), nullptr);
}

TEST_F(MouseFixture, CrosshairGoesWhenTheMouseLeaves)
{
    plot->SetCrosshairCursor(true);
    Mouse(area, wxEVT_ENTER_WINDOW, 40, 40);
    Mouse(area, wxEVT_MOTION, 50, 60);
    // Reset after the pointer moves in, so only the next paint counts.
    counting->crosshairs = 0;
    PaintAndWait(area);
    EXPECT_GT(counting->crosshairs, 0);

    // Once the pointer has left, a paint must not draw the crosshair; entering again brings it
    // back.
    Mouse(area, wxEVT_LEAVE_WINDOW, 50, 60);
    counting->crosshairs = 0;
    PaintAndWait(area);
    EXPECT_EQ(counting->crosshairs, 0) << "left behind after the mouse went";

    Mouse(area, wxEVT_ENTER_WINDOW, 70, 60);
    PaintAndWait(area);
    EXPECT_GT(counting->crosshairs, 0);
}

TEST_F(MouseFixture, ModifierKeysChooseTheMouseFunction)
{
    // One key event and the mouse function expected after it; mods is what the event reports.
    struct Step {
        int code;
        bool down;
        int mods; // held after the event, as the toolkit reports them
        int function;
    };
    // Shift selects and Ctrl deselects; Ctrl pressed with Shift reported goes back to zoom, Alt
    // pressed with both reported pans, and releasing the key returns to zoom even if its modifier
    // is still reported.
    const Step steps[] = {
        {WXK_SHIFT, true, kShift, wxPLOTCTRL_MOUSE_SELECT},
        {WXK_SHIFT, false, 0, wxPLOTCTRL_MOUSE_ZOOM},
        {WXK_CONTROL, true, kCtrl, wxPLOTCTRL_MOUSE_DESELECT},
        {WXK_CONTROL, false, kCtrl, wxPLOTCTRL_MOUSE_ZOOM},
        {WXK_SHIFT, true, 0, wxPLOTCTRL_MOUSE_SELECT},
        {WXK_CONTROL, true, kShift, wxPLOTCTRL_MOUSE_ZOOM},
        {WXK_ALT, true, kShift | kCtrl, wxPLOTCTRL_MOUSE_PAN},
        {WXK_ALT, false, kShift | kCtrl | kAlt, wxPLOTCTRL_MOUSE_ZOOM},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        const int before = plot->GetAreaMouseFunction();
        log->Clear();
        // Key events are skipped on, so the handler returns false.
        EXPECT_FALSE(Key(area, s.code, s.mods, s.down ? wxEVT_KEY_DOWN : wxEVT_KEY_UP)) << "passed on";
        EXPECT_EQ(plot->GetAreaMouseFunction(), s.function);
        // A change sends the changing and changed events in that order; no change sends no event
        // at all.
        if (before != s.function)
            EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING",
                                                              "wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED"}));
        else
            EXPECT_TRUE(log->events.empty());
    }

    // Vetoing the changing event keeps zoom mode although Shift is pressed.
    log->Veto(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING);
    Key(area, WXK_SHIFT, kShift, wxEVT_KEY_DOWN);
    EXPECT_EQ(plot->GetAreaMouseFunction(), wxPLOTCTRL_MOUSE_ZOOM);
}

TEST_F(MouseFixture, RealPointerDragZoomsThroughTheToolkit)
{
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    const int history = plot->GetHistoryViewCount();
    // The frame is raised so the simulated pointer lands on the area.
    frame->Raise();
    PaintAndWait(area);
    wxUIActionSimulator sim;
    const wxPoint start = area->ClientToScreen(wxPoint(30, 30));
    sim.MouseMove(start);
    FlushEvents();
    sim.MouseDown();
    FlushEvents();
    // Five moves of (20, 15) each leave the pointer 100 x 75 pixels from the start, with short
    // sleeps so the toolkit sees them as motion.
    for (int i = 1; i <= 5; ++i) {
        sim.MouseMove(start + wxPoint(20 * i, 15 * i));
        wxMilliSleep(10);
        FlushEvents();
    }
    sim.MouseUp();
    // Waits at most 20 rounds of 10 ms for the zoom to reach the history.
    for (int i = 0; i < 20 && plot->GetHistoryViewCount() == history; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
        FlushEvents();
    }
    // If nothing changed and the area never saw the pointer move, the display gives no real input,
    // and the test is skipped instead of failing.
    if (plot->GetHistoryViewCount() == history && plot->GetAreaMousePosition() == wxPoint(0, 0))
        GTEST_SKIP() << "the display delivers no pointer input";
    EXPECT_EQ(plot->GetHistoryViewCount(), history + 1);
    // At zoom 1 with origin 0 the band's left edge, 30 pixels, becomes the new view x.
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_x, 30);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}
