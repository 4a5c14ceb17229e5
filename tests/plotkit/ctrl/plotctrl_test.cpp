// The plot control: construction and defaults, plot <-> pixel conversion,
// curves, the active curve, markers, key text and the notification pattern
// as a parent frame sees it; destruction.
#include "plotctrl_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include <wx/scrolbar.h>
#include <wx/timer.h>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotclasscast.h"
#include "plotkit/data/plotfunction.h"
#include "plotkit/ctrl/plotwindows.h"

using namespace plotctrltest;
using testsupport::FlushEvents;

// ---------------------------------------------------------------------------
// Construction and defaults
// ---------------------------------------------------------------------------

TEST(PlotCtrlCreate, DefaultConstructedControlHasNoPartsUntilCreate)
{
    // Without Create, the control has only its member defaults; no child windows or drawers exist,
    // and drawing is blocked.
    TestPlotCtrl plot;
    EXPECT_EQ(plot.GetRedrawType(), wxPLOTCTRL_REDRAW_BLOCKED);
    EXPECT_EQ(plot.GetAreaWindow(), nullptr);
    EXPECT_EQ(plot.GetXAxisDrawer(), nullptr);
    EXPECT_EQ(plot.GetCurveCount(), 0);
    EXPECT_EQ(plot.GetActiveIndex(), -1);
    EXPECT_EQ(plot.GetPlotTitle(), "Title");
    EXPECT_EQ(plot.GetXAxisLabel(), "X-Axis");
    EXPECT_EQ(plot.GetYAxisLabel(), "Y-Axis");
    // The view and the default plot rectangle are both the square from -10 to 10 on each axis.
    EXPECT_EQ(plot.GetViewRect(), wxRect2DDouble(-10, -10, 20, 20));
    EXPECT_EQ(plot.GetDefaultPlotRect(), wxRect2DDouble(-10, -10, 20, 20));
    // The area size is a fixed 10 × 10 until a layout measures the real window.
    EXPECT_EQ(plot.GetAreaClientRect(), wxRect(0, 0, 10, 10));
    EXPECT_EQ(plot.GetXAxisTickFormat(), "%lf");
    EXPECT_EQ(plot.GetXAxisTickCount(), 4);
    EXPECT_EQ(plot.GetSelectionMode(), wxPLOTCTRL_SELECT_ANY);
    EXPECT_EQ(plot.GetAreaMouseFunction(), wxPLOTCTRL_MOUSE_ZOOM);
    EXPECT_EQ(plot.GetAreaMouseMarker(), wxPLOTCTRL_MARKER_RECT);
    EXPECT_EQ(plot.GetAreaMouseCursor(), wxCURSOR_CROSS);
    EXPECT_EQ(plot.GetYAxisTextWidth(), 30);
    EXPECT_EQ(plot.GetExponentThreshold(), 1000);
    EXPECT_DOUBLE_EQ(plot.GetPrintPenWidth(), 0.4);
    EXPECT_TRUE(plot.GetShowKey());
    EXPECT_FALSE(plot.GetShowPlotTitle());
    EXPECT_TRUE(plot.GetDrawGrid());
    EXPECT_TRUE(plot.GetFitOnNewCurve());
    EXPECT_TRUE(plot.GetCorrectTicks());

    // The data cursor marker: a 2 x 2 green dot.
    EXPECT_EQ(plot.GetCursorMarker().GetMarkerType(), 7);
    EXPECT_EQ(plot.GetCursorSize(), wxSize(2, 2));
    EXPECT_EQ(plot.GetCursorColour(), wxColour(0, 255, 0));
    // The focus indicator bitmaps are 15 pixels on each side.
    EXPECT_EQ(plot.m_focusedBitmap.GetWidth(), 15);
    EXPECT_EQ(plot.m_unfocusedBitmap.GetHeight(), 15);
}

TEST(PlotCtrlCreate, CreateMakesPartsWithTheirIdsAndColours)
{
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, "plot");
    wxPanel* panel = new wxPanel(frame);
    // A size of 0 x 0 is raised to 20 x 20; the style argument is not used.
    TestPlotCtrl* plot = new TestPlotCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(0, 0), 0x220);

    EXPECT_EQ(plot->GetSize(), wxSize(20, 20));
    // Create adds clipping of child windows and key input to the style, whatever style it was
    // given.
    EXPECT_EQ(plot->GetWindowStyleFlag() & (wxCLIP_CHILDREN | wxWANTS_CHARS), wxCLIP_CHILDREN | wxWANTS_CHARS);
    EXPECT_EQ(plot->GetMinSize(), wxSize(20, 20));
    ASSERT_NE(plot->GetAreaWindow(), nullptr);
    // The axes, area and scroll bars get the consecutive ids 100 to 104, in that order.
    EXPECT_EQ(plot->GetXAxis()->GetId(), 100);
    EXPECT_EQ(plot->GetYAxis()->GetId(), 101);
    EXPECT_EQ(plot->GetAreaWindow()->GetId(), 102);
    EXPECT_EQ(plot->GetXScrollBar()->GetId(), 103);
    EXPECT_EQ(plot->GetYScrollBar()->GetId(), 104);
    EXPECT_TRUE(plot->GetXScrollBar()->HasFlag(wxSB_HORIZONTAL));
    EXPECT_TRUE(plot->GetYScrollBar()->HasFlag(wxSB_VERTICAL));
    EXPECT_TRUE(plot->GetXAxis()->IsXAxis());
    EXPECT_FALSE(plot->GetYAxis()->IsXAxis());
    EXPECT_EQ(plot->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(plot->GetGridColour(), *wxLIGHT_GREY);
    EXPECT_EQ(plot->GetXAxis()->GetBackgroundColour(), *wxWHITE);
    ASSERT_NE(plot->GetXAxisDrawer(), nullptr);
    ASSERT_NE(plot->GetMarkerDrawer(), nullptr);
    // Without a font of its own, the axis font is the control's font.
    EXPECT_EQ(plot->GetAxisFont(), plot->GetFont());
    EXPECT_GE(plot->GetAxisFontCharWidth(), 2);
    EXPECT_GE(plot->GetAxisFontCharHeight(), 2);
    // After Create, drawing is no longer blocked.
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_BLOCKED);

    testsupport::DestroyNow(frame);
}

TEST(PlotCtrlCreate, SecondControlWorksBesideTheFirst)
{
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, "plot");
    wxPanel* panel = new wxPanel(frame);
    // Two controls on one panel check that the mouse cursors of pan mode can be used by more than
    // one control at a time.
    wxPlotCtrl* a = new wxPlotCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
    wxPlotCtrl* b = new wxPlotCtrl(panel, wxID_ANY, wxPoint(200, 0), wxSize(200, 200));
    // Both use the shared hand cursors of the pan mode.
    a->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    b->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    EXPECT_EQ(a->GetAreaMouseCursor(), wxCURSOR_HAND);
    EXPECT_TRUE(a->GetAreaWindow()->GetCursor().IsOk());
    EXPECT_TRUE(b->GetAreaWindow()->GetCursor().IsOk());
    // Pan mode also switches the area's drag marker off.
    EXPECT_EQ(b->GetAreaMouseMarker(), wxPLOTCTRL_MARKER_NONE);
    testsupport::DestroyNow(frame);
}

// ---------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------

namespace {

// The counter is static, so each test that reads it must reset it first.
int s_deletedCurves = 0;

// A formula line whose destructor counts how many curves the control deletes.
class CountedCurve : public LineCurve {
public:
    CountedCurve() : LineCurve(1, 0, wxRect2DDouble(0, 0, 1, 1)) {}
    ~CountedCurve() override { ++s_deletedCurves; }
};

} // namespace

TEST_F(PlotFixture, DestroyingTheControlDeletesItsCurves)
{
    s_deletedCurves = 0;
    plot->AddCurve(new CountedCurve);
    plot->AddCurve(new CountedCurve);
    // Destroy defers the deletion, so pending events must be processed before the destructors have
    // run.
    plot->Destroy();
    FlushEvents();
    // Each of the two curves is deleted exactly once.
    EXPECT_EQ(s_deletedCurves, 2);
}

TEST_F(PlotFixture, DestroyingTheControlStopsTheTimerAndReleasesTheCapture)
{
    // A drag in progress: the area holds the capture and the auto-scroll
    // timer runs. Destruction must stop both before the children go.
    plot->StartMouseTimer(wxPLOTCTRL_TIMER_AREA);
    ASSERT_TRUE(plot->IsTimerRunning());
    plot->SetCaptureWindow(plot->GetAreaWindow());
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    EXPECT_TRUE(area->HasCapture());

    plot->Destroy();
    FlushEvents();
    // No window may keep the capture after the control is gone.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // Any leftover timer event would reach freed memory; the sanitizer build
    // catches that. The toolkit's loop runs for a quarter more than the
    // timer's interval, so that one left running would fire.
    testsupport::RunToolkitFor(wxPLOTCTRL_AUTOSCROLL_INTERVAL * 5 / 4);
}

namespace {

// The toolkit's two reports of a capture taken away: with the grab already
// dropped, and (a grab broken by another client) while the window is still
// the capture window of the toolkit, which then clears its capture stack.
struct CaptureBreaker : wxWindow {
    // NotifyCaptureLost is protected in wxWindow, so a derived struct is needed to reach it from
    // the test.
    static void ReportWhileHeld() { wxWindow::NotifyCaptureLost(); }
};

} // namespace

TEST_F(PlotFixture, LostCaptureEndsTheDragWithoutReleasingAgain)
{
    // When held is true, the control gets the report while the window still holds the grab, and
    // then gets it again when the grab is released.
    for (bool held : {false, true}) {
        for (wxWindow* win :
             {static_cast<wxWindow*>(plot->GetAreaWindow()), static_cast<wxWindow*>(plot->GetXAxis())}) {
            plot->SetCaptureWindow(win);
            plot->StartMouseTimer(wxPLOTCTRL_TIMER_AREA);
            // A mouse rectangle is set so that the reset at the end of the drag can be seen.
            plot->GetAreaWindow()->SetMouseRect(wxRect(5, 5, 30, 30));
            ASSERT_TRUE(win->HasCapture());
            if (held)
                CaptureBreaker::ReportWhileHeld();
            // Drops the toolkit's own grab (and reports it, once more after
            // the report while held: the control has nothing left to end).
            win->GTKReleaseMouseAndNotify();
            // The lost capture ends the whole drag: capture window, timer and mouse rectangle are
            // all reset.
            EXPECT_EQ(plot->GetCaptureWindow(), nullptr);
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
            EXPECT_FALSE(plot->IsTimerRunning());
            EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0));
            // The control can take the capture again.
            plot->SetCaptureWindow(win);
            EXPECT_TRUE(win->HasCapture());
            // Passing NULL releases the capture that was taken back.
            plot->SetCaptureWindow(NULL);
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        }
    }
}

TEST_F(PlotFixture, StartMouseTimerWithAnotherIdReplacesTheTimer)
{
    plot->StartMouseTimer(wxPLOTCTRL_TIMER_XAXIS);
    ASSERT_NE(plot->m_timer, nullptr);
    // The timer carries the id it was started with.
    EXPECT_EQ(plot->m_timer->GetId(), wxPLOTCTRL_TIMER_XAXIS);
    plot->StartMouseTimer(wxPLOTCTRL_TIMER_YAXIS);
    // Starting with another id replaces the running timer.
    EXPECT_EQ(plot->m_timer->GetId(), wxPLOTCTRL_TIMER_YAXIS);
    plot->StopMouseTimer();
    // Stopping deletes the timer and clears the pointer.
    EXPECT_EQ(plot->m_timer, nullptr);
    EXPECT_FALSE(plot->IsTimerRunning());
}

// ---------------------------------------------------------------------------
// Plot <-> pixel conversion
// ---------------------------------------------------------------------------

TEST(PlotPixel, ClampRule)
{
    // Values are cut toward zero: 0.9 and -0.9 give 0, 1.5 gives 1, and -1.5 gives -1. Values at
    // or past either end of int, and NaN, are clamped to INT_MAX or INT_MIN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        double t;
        int expected;
    } cases[] = {
        {0.0, 0},           {0.9, 0},           {-0.9, 0},          {1.5, 1},
        {-1.5, -1},         {2147483646.9, 2147483646},             {2147483647.0, INT_MAX},
        {1e300, INT_MAX},   {inf, INT_MAX},     {nan, INT_MAX},     {-2147483647.5, -2147483647},
        {-2147483648.0, INT_MIN},               {-1e300, INT_MIN},  {-inf, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxPlotClampToPixel(c.t), c.expected) << c.t;
}

// A pan drag's mapping: the view where it began, moved by whole pixels.
// Every value lands exactly that many pixels on (values cut toward zero
// included), the pixels map back to the moved plot positions, and values
// clamped to the ends stay there.
TEST(PlotPixel, ShiftedMappingMovesEveryValueWhole)
{
    const wxPlotTransform plain{ 0.3, -7.1, 1.0 / 3.0, 0.7, 480.0 };
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-40.0, 40.0);
    // The shifts include negative values, a single pixel, and a large one.
    for (int shift : { -17, -1, 1, 2, 250 }) {
        wxPlotTransform moved = plain;
        // The vertical shift has the opposite sign, and the assertions check y moving by minus the
        // shift.
        moved.shiftX = shift;
        moved.shiftY = -shift;
        for (int k = 0; k < 2000; ++k) {
            // Values a rounding from a pixel's edge as often as not.
            const double x = k % 2 ? value(rng) : plain.PixelToX(std::floor(value(rng)) + 0.5);
            const double y = value(rng);
            ASSERT_EQ(moved.XToPixel(x), plain.XToPixel(x) + shift) << x;
            ASSERT_EQ(moved.YToPixel(y), plain.YToPixel(y) - shift) << y;
        }
        // Mapping back, shifted pixel 10 + shift gives the same plot x as unshifted pixel 10.
        EXPECT_DOUBLE_EQ(moved.PixelToX(10 + shift), plain.PixelToX(10));
        EXPECT_DOUBLE_EQ(moved.PixelToY(10 - shift), plain.PixelToY(10));
        // Clamped results are not shifted; in y a huge value clamps to INT_MIN because pixel y
        // grows downward.
        EXPECT_EQ(moved.XToPixel(1e300), INT_MAX);
        EXPECT_EQ(moved.YToPixel(1e300), INT_MIN);
        EXPECT_EQ(moved.XToPixel(std::numeric_limits<double>::quiet_NaN()), INT_MAX);
    }
}

TEST(PlotPixel, ConversionsOfTheControl)
{
    TestPlotCtrl plot;
    // The view spans x from 10 to 60 and y from 20 to 45, at 4 and 8 pixels per unit, on a 200 ×
    // 200 area.
    plot.m_viewRect = wxRect2DDouble(10, 20, 50, 25);
    plot.m_zoomX = 4;
    plot.m_zoomY = 8;
    plot.m_areaClientRect = wxRect(0, 0, 200, 200);

    // The view's left edge maps to pixel 0.
    EXPECT_EQ(plot.GetClientCoordFromPlotX(10), 0);
    EXPECT_EQ(plot.GetClientCoordFromPlotX(10 + 2.5 / 4), 3); // 2.5 + 0.5
    EXPECT_EQ(plot.GetClientCoordFromPlotX(10 - 0.4 / 4), 0); // 0.4 px left
    EXPECT_EQ(plot.GetClientCoordFromPlotX(10 - 1.4 / 4), 0); // trunc(-0.9)
    // Half a unit is 2 pixels at zoom 4, so this is exactly -2 × ... cut toward zero gives -1 only
    // because the value sits past -1.
    EXPECT_EQ(plot.GetClientCoordFromPlotX(10 - 2.0 / 4), -1);
    EXPECT_EQ(plot.GetClientCoordFromPlotX(1e308), INT_MAX);
    EXPECT_EQ(plot.GetClientCoordFromPlotX(std::nan("")), INT_MAX);
    EXPECT_EQ(plot.GetClientCoordFromPlotX(-1e308), INT_MIN);

    // Pixel y is flipped: the bottom edge y = 20 is row 200, the top y = 45 is (45 - 20) × 8 = 200
    // rows up, which is row 0, and y = 30 is 200 - 80 = 120.
    EXPECT_EQ(plot.GetClientCoordFromPlotY(20), 200);
    EXPECT_EQ(plot.GetClientCoordFromPlotY(45), 0);
    EXPECT_EQ(plot.GetClientCoordFromPlotY(30), 120);

    // Pixel 40 at zoom 4 is 10 units right of 10, which is 20; row 120 is (200 - 120) / 8 = 10
    // units above 20, which is 30.
    EXPECT_DOUBLE_EQ(plot.GetPlotCoordFromClientX(40), 20);
    EXPECT_DOUBLE_EQ(plot.GetPlotCoordFromClientY(120), 30);

    // x from 20 to 30 becomes pixels 40 to 80. The top edge y = 35 lands on row 200 - 15 × 8 = 80,
    // and the 5 units of height become 40 rows.
    const wxRect pixels = plot.GetClientRectFromPlotRect(wxRect2DDouble(20, 30, 10, 5));
    EXPECT_EQ(pixels, wxRect(40, 80, 40, 40));

    // The whole area: y is one pixel row above the view's lower edge.
    const wxRect2DDouble whole = plot.GetPlotRectFromClientRect(wxRect(0, 0, 200, 200));
    EXPECT_DOUBLE_EQ(whole.m_x, 10);
    EXPECT_DOUBLE_EQ(whole.m_y, 20 + 1.0 / 8);
    EXPECT_DOUBLE_EQ(whole.m_width, 50);
    EXPECT_DOUBLE_EQ(whole.m_height, 25);
}

TEST_F(PlotFixture, AreaMousePlotPointUsesTheLastMousePosition)
{
    // With the view origin at (0, 0), a pixel's plot x is simply the pixel divided by the zoom.
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    const wxRect area = plot->GetAreaClientRect();
    // The mouse is set half the width across, on the bottom row.
    plot->GetAreaWindow()->SetLastMousePosition(wxPoint(area.width / 2, area.height));
    const wxPoint2DDouble p = plot->GetAreaMousePlotPoint();
    EXPECT_NEAR(p.m_x, (area.width / 2) / plot->GetZoom().m_x, 1e-12);
    // The bottom row maps to the view's lower edge, y = 0.
    EXPECT_NEAR(p.m_y, 0.0, 1e-12);
}

// ---------------------------------------------------------------------------
// Curves and the active curve
// ---------------------------------------------------------------------------

TEST_F(PlotFixture, AddCurveRefusesNullAndEmptyCurves)
{
    // A null pointer is refused.
    EXPECT_FALSE(plot->AddCurve(static_cast<wxPlotCurve*>(NULL)));
    EXPECT_FALSE(plot->AddCurve(new wxPlotData())); // not Ok: deleted at once
    // An empty curve passed by reference is refused as well.
    EXPECT_FALSE(plot->AddCurve(wxPlotCurve()));
    // By reference only point data and formula curves are taken.
    LineCurve other(1, 0, wxRect2DDouble(0, 0, 1, 1));
    EXPECT_FALSE(plot->AddCurve(other));
    // None of the refused adds left a curve behind.
    EXPECT_EQ(plot->GetCurveCount(), 0);
}

TEST_F(PlotFixture, AddCurveRefusesACurveItAlreadyHolds)
{
    wxPlotData* first = MakeData({0, 1}, {0, 1});
    wxPlotData* second = MakeData({0, 2}, {0, 2});
    ASSERT_TRUE(plot->AddCurve(first));
    ASSERT_TRUE(plot->AddCurve(second));
    // Held already: refused and not deleted (the control deletes each once
    // when it goes; a second owner would crash there).
    EXPECT_FALSE(plot->AddCurve(first));
    EXPECT_FALSE(plot->AddCurve(second, true, true));
    EXPECT_EQ(plot->GetCurveCount(), 2);
    // There is one index selection per held curve; the refused adds added none.
    EXPECT_EQ(plot->GetDataCurveSelections().GetCount(), 2u);
    // The refused curve was not deleted and still holds its two points.
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_EQ(plot->GetCurve(0), first);
}

TEST_F(PlotFixture, RefusedFitOnANewCurveStillDrawsIt)
{
    ASSERT_TRUE(plot->GetFitOnNewCurve());
    const wxRect2DDouble view = plot->GetViewRect();
    // The veto refuses the fit, and the redraw type is reset so that the draw request of the add
    // can be seen.
    Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
    plot->SetRedrawType(0);
    ASSERT_TRUE(plot->AddCurve(MakeData({0, 100}, {0, 50}), false, false));
    // The vetoed fit leaves the view as it was, but the new curve still asks for an area redraw.
    EXPECT_EQ(plot->GetViewRect(), view);
    EXPECT_TRUE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_AREA);
}

TEST_F(PlotFixture, AddCurveByReferenceSharesTheData)
{
    // The test keeps ownership of its data; the control stores its own handle to the same values.
    std::unique_ptr<wxPlotData> data(MakeData({0, 1, 2}, {0, 1, 4}));
    ASSERT_TRUE(plot->AddCurve(*data));
    ASSERT_EQ(plot->GetCurveCount(), 1);
    wxPlotData* stored = plot->GetDataCurve(0);
    ASSERT_NE(stored, nullptr);
    // The stored object is a different one, yet it compares equal to the test's data.
    EXPECT_NE(stored, data.get());
    EXPECT_TRUE(*stored == *data);
}

TEST_F(PlotFixture, AddCurveNotifiesSelectsAndFitsTheView)
{
    plot->SetCorrectTicks(false); // the tick snap would add view notifications of its own
    Log();
    // Selecting and sending gives this order: the add, the switch of the active curve in both
    // halves, and then the fit of the view in both halves.
    ASSERT_TRUE(plot->AddCurve(MakeData({0, 100}, {0, 50}), true, true));
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_ADD_CURVE", "wxEVT_PLOTCTRL_CURVE_SEL_CHANGING",
                                        "wxEVT_PLOTCTRL_CURVE_SEL_CHANGED", "wxEVT_PLOTCTRL_VIEW_CHANGING",
                                        "wxEVT_PLOTCTRL_VIEW_CHANGED"}));
    EXPECT_EQ(log->events[0].curveIndex, 0);
    EXPECT_EQ(log->events[1].curveIndex, -1); // the active curve before
    EXPECT_EQ(log->events[2].curveIndex, 0);
    EXPECT_EQ(plot->GetActiveIndex(), 0);
    EXPECT_EQ(plot->GetDataCurveSelections().GetCount(), 1u);
    EXPECT_EQ(plot->GetCurveSelections().GetCount(), 1u);

    // The view is fitted to the bounds with a margin of 1/50 on each side
    // (the x correction of the ticks may nudge the x origin and zoom).
    const wxRect2DDouble& bounds = plot->GetCurveBoundingRect();
    // The points span 0 to 100 and 0 to 50; margins of 100 / 50 = 2 and 50 / 50 = 1 give x from -2
    // with width 104, and y from -1 with height 52.
    EXPECT_DOUBLE_EQ(bounds.m_x, -2);
    EXPECT_DOUBLE_EQ(bounds.m_y, -1);
    EXPECT_DOUBLE_EQ(bounds.m_width, 104);
    EXPECT_DOUBLE_EQ(bounds.m_height, 52);
}

TEST_F(PlotFixture, FittingAlwaysNotifiesTheView)
{
    plot->SetCorrectTicks(false);
    Log();
    plot->AddCurve(MakeData({0, 1}, {0, 1}), false, false);
    // sendEvent false: no curve notifications, yet the fit announces itself.
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_VIEW_CHANGING", "wxEVT_PLOTCTRL_VIEW_CHANGED"}));
    // Without selecting, no curve becomes active.
    EXPECT_EQ(plot->GetActiveIndex(), -1);

    log->Clear();
    // With fitting off, an add neither moves the view nor sends view notifications.
    plot->SetFitOnNewCurve(false);
    const wxRect2DDouble view = plot->GetViewRect();
    plot->AddCurve(MakeData({5, 6}, {5, 6}), false, false);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(plot->GetViewRect(), view);
}

TEST_F(PlotFixture, DeleteCurveKeepsTheActiveCurveAndShiftsTheCursor)
{
    plot->SetFitOnNewCurve(false);
    wxPlotData* c0 = MakeData({0, 1}, {0, 1});
    wxPlotData* c1 = MakeData({0, 1}, {1, 2});
    wxPlotData* c2 = MakeData({0, 1}, {2, 3});
    plot->AddCurve(c0);
    plot->AddCurve(c1);
    plot->AddCurve(c2);
    // Adding with the default arguments makes each new curve active, so the last one added is
    // active.
    EXPECT_EQ(plot->GetActiveCurve(), c2);
    // The cursor is put on curve 2 through the members directly, which sends nothing.
    plot->m_cursorCurveIndex = 2;
    plot->m_cursorDataIndex = 1;

    // Deleting curve 0 moves every later index down by one, for the active curve and for the
    // cursor's curve alike.
    ASSERT_TRUE(plot->DeleteCurve(0));
    EXPECT_EQ(plot->GetActiveCurve(), c2);
    EXPECT_EQ(plot->GetActiveIndex(), 1);
    EXPECT_EQ(plot->GetCursorCurveIndex(), 1);
    EXPECT_EQ(plot->GetCurveCount(), 2);
    EXPECT_EQ(plot->GetDataCurveSelections().GetCount(), 2u);
    EXPECT_EQ(plot->GetCurveSelections().GetCount(), 2u);
}

TEST_F(PlotFixture, DeletingTheActiveCurveActivatesItsSuccessor)
{
    plot->SetFitOnNewCurve(false);
    wxPlotData* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = MakeData({0, 1}, {double(i), double(i + 1)});
        plot->AddCurve(c[i]);
    }
    plot->SetActiveIndex(1);
    // The curve after the deleted active one slides into its index and becomes active.
    ASSERT_TRUE(plot->DeleteCurve(1));
    EXPECT_EQ(plot->GetActiveCurve(), c[2]);
    EXPECT_EQ(plot->GetActiveIndex(), 1);

    // The active last curve: the new last one becomes active.
    ASSERT_TRUE(plot->DeleteCurve(1));
    EXPECT_EQ(plot->GetActiveCurve(), c[0]);
    EXPECT_EQ(plot->GetActiveIndex(), 0);

    ASSERT_TRUE(plot->DeleteCurve(0));
    // With no curves left, the active index is -1.
    EXPECT_EQ(plot->GetActiveCurve(), nullptr);
    EXPECT_EQ(plot->GetActiveIndex(), -1);
}

TEST_F(PlotFixture, DeleteCurveRangesAndAll)
{
    Log();
    // An index below -1, or any index on an empty control, is refused with no notifications.
    EXPECT_FALSE(plot->DeleteCurve(-2, true));
    EXPECT_FALSE(plot->DeleteCurve(0, true));
    EXPECT_TRUE(log->events.empty());

    // Deleting all on an empty control still notifies both halves.
    EXPECT_TRUE(plot->DeleteCurve(-1, true));
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_DELETING_CURVE", "wxEVT_PLOTCTRL_DELETED_CURVE"}));
    // Deleting all is reported with curve index -1 in both halves.
    EXPECT_EQ(log->events[0].curveIndex, -1);
    EXPECT_EQ(log->events[1].curveIndex, -1);

    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    plot->AddCurve(MakeData({0, 1}, {1, 2}));
    EXPECT_FALSE(plot->DeleteCurve(static_cast<wxPlotCurve*>(NULL)));
    // A separate object that compares equal to curve 0 is not held by the control, so it cannot be
    // deleted through it.
    wxPlotData stranger(*plot->GetDataCurve(0));
    EXPECT_FALSE(plot->DeleteCurve(&stranger));
    EXPECT_TRUE(plot->DeleteCurve(-1));
    EXPECT_EQ(plot->GetCurveCount(), 0);
    EXPECT_EQ(plot->GetActiveIndex(), -1);
    // Deleting all curves also drops every index selection.
    EXPECT_EQ(plot->GetDataCurveSelections().GetCount(), 0u);
    // The bounds fall back to the default rectangle.
    EXPECT_EQ(plot->GetCurveBoundingRect(), plot->GetDefaultPlotRect());
}

TEST_F(PlotFixture, DeleteNotifiesWithTheOldStateThenTheNew)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    plot->AddCurve(MakeData({0, 1}, {1, 2}));
    Log();
    // Deleting the active curve 1 changes the active curve, so its notifications sit between the
    // two halves of the delete.
    ASSERT_TRUE(plot->DeleteCurve(1, true));
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_DELETING_CURVE", "wxEVT_PLOTCTRL_CURVE_SEL_CHANGING",
                                        "wxEVT_PLOTCTRL_CURVE_SEL_CHANGED", "wxEVT_PLOTCTRL_DELETED_CURVE"}));
    // The vetoable half sees the control unchanged, the closing half sees
    // the result.
    EXPECT_EQ(log->events[0].curveCount, 2);
    // The vetoable half reports two curves with index 1 active; the closing half reports one curve
    // with index 0 active.
    EXPECT_EQ(log->events[0].activeIndex, 1);
    EXPECT_EQ(log->events.back().curveCount, 1);
    EXPECT_EQ(log->events.back().activeIndex, 0);
}

TEST_F(PlotFixture, VetoedDeleteChangesNothing)
{
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    Log().Veto(wxEVT_PLOTCTRL_DELETING_CURVE);
    // The vetoed delete returns false, and only the vetoable half is sent.
    EXPECT_FALSE(plot->DeleteCurve(0, true));
    EXPECT_EQ(plot->GetCurveCount(), 1);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_DELETING_CURVE"}));
}

TEST_F(PlotFixture, VetoedSelectionChangeDuringDeleteKeepsTheSurvivingActiveCurve)
{
    plot->SetFitOnNewCurve(false);
    wxPlotData* c0 = MakeData({0, 1}, {0, 1});
    wxPlotData* c1 = MakeData({0, 1}, {1, 2});
    plot->AddCurve(c0);
    plot->AddCurve(c1);
    ASSERT_EQ(plot->GetActiveCurve(), c1);

    Log().Veto(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING);
    // The delete itself goes ahead even though the active-curve change is vetoed.
    ASSERT_TRUE(plot->DeleteCurve(0, true));
    EXPECT_EQ(plot->GetActiveCurve(), c1);
    // The active curve stays c1, now at index 0 because curve 0 is gone.
    EXPECT_EQ(plot->GetActiveIndex(), 0);
    EXPECT_EQ(plot->GetCurve(0), c1);
}

TEST_F(PlotFixture, VetoThatAlsoSkipsStillVetoes)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    Log().Veto(wxEVT_PLOTCTRL_DELETING_CURVE);
    // The handler both vetoes and skips the event, and the veto still holds.
    log->SkipAfterVeto(true);
    EXPECT_FALSE(plot->DeleteCurve(0, true));
    EXPECT_EQ(plot->GetCurveCount(), 1);
}

TEST_F(PlotFixture, HandlerThatAllowsLetsTheChangeHappen)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    Log(); // processes every notification without vetoing
    EXPECT_TRUE(plot->DeleteCurve(0, true));
    EXPECT_EQ(plot->GetCurveCount(), 0);
}

TEST_F(PlotFixture, SetActiveIndexRangeAndNotifications)
{
    plot->SetFitOnNewCurve(false);
    for (int i = 0; i < 3; ++i)
        plot->AddCurve(MakeData({0, 1}, {0, 1}), false);
    Log();

    // An index past the last curve is ignored without notifications; with no selecting adds, no
    // curve is active.
    plot->SetActiveIndex(5, true);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(plot->GetActiveIndex(), -1);

    plot->SetActiveIndex(2, true);
    EXPECT_EQ(plot->GetActiveIndex(), 2);
    plot->SetActiveIndex(-1, true);
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_CURVE_SEL_CHANGING", "wxEVT_PLOTCTRL_CURVE_SEL_CHANGED",
                                        "wxEVT_PLOTCTRL_CURVE_SEL_CHANGING", "wxEVT_PLOTCTRL_CURVE_SEL_CHANGED"}));
    // The changing half reports the active index before the change (2); the changed half reports
    // the new one (-1).
    EXPECT_EQ(log->events[2].curveIndex, 2);
    EXPECT_EQ(log->events[3].curveIndex, -1);
    EXPECT_EQ(plot->GetActiveCurve(), nullptr);

    log->Clear();
    log->Veto(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING);
    // The vetoed change leaves no curve active and sends only the changing half.
    plot->SetActiveIndex(1, true);
    EXPECT_EQ(plot->GetActiveIndex(), -1);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_CURVE_SEL_CHANGING"}));

    // SetActiveCurve with NULL or a foreign curve does nothing.
    log->AllowAll();
    plot->SetActiveIndex(1);
    plot->SetActiveCurve(NULL);
    EXPECT_EQ(plot->GetActiveIndex(), 1);
    // SetActiveCurve finds the curve's index and activates it.
    plot->SetActiveCurve(plot->GetCurve(0));
    EXPECT_EQ(plot->GetActiveIndex(), 0);
}

TEST_F(PlotFixture, CurveKindsAndIndexLists)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 1, 1)));
    plot->AddCurve(MakeData({0, 1}, {0, 1}));

    EXPECT_TRUE(plot->IsDataCurve(0));
    EXPECT_FALSE(plot->IsDataCurve(1));
    EXPECT_EQ(plot->GetDataCurve(-1), nullptr);
    // GetDataCurve gives null both for indexes out of range and for the formula curve at index 1.
    EXPECT_EQ(plot->GetDataCurve(1), nullptr);
    EXPECT_EQ(plot->GetDataCurve(3), nullptr);
    EXPECT_EQ(plot->GetCurve(3), nullptr);
    // The line is not a wxPlotFunction, so it has no function curve either, and the list of
    // function indexes stays empty.
    EXPECT_EQ(plot->GetFunctionCurve(1), nullptr);
    const wxArrayInt dataIndexes = plot->GetPlotDataIndexes();
    ASSERT_EQ(dataIndexes.GetCount(), 2u);
    EXPECT_EQ(dataIndexes[0], 0);
    EXPECT_EQ(dataIndexes[1], 2);
    EXPECT_TRUE(plot->GetPlotFunctionIndexes().empty());
    // The last add made index 2 active, and index 2 is point data.
    EXPECT_NE(plot->GetActiveDataCurve(), nullptr);
    plot->SetActiveIndex(1);
    EXPECT_EQ(plot->GetActiveDataCurve(), nullptr);
    EXPECT_EQ(plot->GetActiveFunctionCurve(), nullptr);
    EXPECT_TRUE(plot->CurveIndexOk(2));
    EXPECT_FALSE(plot->CurveIndexOk(-1));
}

TEST_F(PlotFixture, KeyTextHasOneLinePerCurve)
{
    plot->SetFitOnNewCurve(false);
    wxPlotData* named = MakeData({0, 1}, {0, 1});
    named->SetOption("File.Name", "a.dat", true);
    plot->AddCurve(named);
    plot->AddCurve(MakeData({0, 1}, {0, 1}));
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 1, 1)));
    // Each curve gives one line: the file name of a data curve, an empty line for a data curve
    // without one, and "Curve i" with the current index for the line.
    EXPECT_EQ(plot->GetKeyString(), "a.dat\n\nCurve 2\n");
    plot->DeleteCurve(0);
    // The names follow the current indexes, so after the delete the line becomes "Curve 1".
    EXPECT_EQ(plot->GetKeyString(), "\nCurve 1\n");
}

namespace {

// The key text and the curves' bounding rectangle as the plain walk over the
// curves gives them, to hold the control's own against.
wxString PlainKeyString(const wxPlotCtrl& plot)
{
    // Data curves give their file name option, formulas their expression, and anything else "Curve
    // i", each followed by a newline.
    wxString key;
    for (int i = 0; i < plot.GetCurveCount(); ++i) {
        wxPlotCurve* curve = plot.GetCurve(i);
        if (wxPlotClassCast<wxPlotData>(curve))
            key += curve->GetOption("File.Name");
        else if (wxPlotFunction* f = wxPlotClassCast<wxPlotFunction>(curve))
            key += f->GetExpression();
        else
            key += wxString::Format("Curve %d", i);
        key += "\n";
    }
    return key;
}

wxRect2DDouble PlainBoundingRect(const wxPlotCtrl& plot)
{
    const wxRect2DDouble def = plot.GetDefaultPlotRect();
    // With no curves, the default rectangle is returned with no margin.
    if (plot.GetCurveCount() == 0)
        return def;
    // A rectangle counts as valid only with finite edges and sizes that are not negative.
    auto valid = [](const wxRect2DDouble& r) {
        return std::isfinite(r.m_x) && std::isfinite(r.m_y) && std::isfinite(r.m_x + r.m_width) &&
               std::isfinite(r.m_y + r.m_height) && r.m_width >= 0 && r.m_height >= 0;
    };
    wxRect2DDouble result(0, 0, 0, 0);
    bool found = false;
    for (int i = 0; i < plot.GetCurveCount(); ++i) {
        const wxRect2DDouble r = plot.GetCurve(i)->GetBoundingRect();
        // After the first curve, a curve without both a positive width and height is skipped; the
        // first is taken whenever it is valid.
        if (i > 0 && !(r.m_width > 0 && r.m_height > 0))
            continue;
        wxRect2DDouble candidate = r;
        // Once a rectangle has been taken, the candidate is the union of it and this curve's
        // rectangle.
        if (found) {
            const double left = std::min(result.m_x, r.m_x), bottom = std::min(result.m_y, r.m_y);
            const double right = std::max(result.m_x + result.m_width, r.m_x + r.m_width);
            const double top = std::max(result.m_y + result.m_height, r.m_y + r.m_height);
            candidate = wxRect2DDouble(left, bottom, right - left, top - bottom);
        }
        // A candidate that is not valid, for example one whose union overflows to infinity, is
        // dropped, and the earlier result is kept.
        if (valid(candidate)) {
            result = candidate;
            found = true;
        }
    }
    // The margin is 1/50 of each side; a side of 100 gives 2.
    double mx = result.m_width / 50.0, my = result.m_height / 50.0;
    // A zero width takes the default x span with no margin, so a single point at x = 5 gets x from
    // -10 with width 20.
    if (result.m_width == 0) {
        result.m_x = def.m_x;
        result.m_width = def.m_width;
        mx = 0;
    }
    if (result.m_height == 0) {
        result.m_y = def.m_y;
        result.m_height = def.m_height;
        my = 0;
    }
    // The rectangle is grown by the margin on both sides of each axis.
    return wxRect2DDouble(result.m_x - mx, result.m_y - my, result.m_width + 2 * mx, result.m_height + 2 * my);
}

} // namespace

// Random adds, deletes, file names and other options set and removed, point
// values moved through handles that share the curves' data: after each add
// and delete the control's key and bounding rectangle are the plain ones.
TEST_F(PlotFixture, KeyTextAndBoundsMatchPlainWalkOverRandomEdits)
{
    plot->SetFitOnNewCurve(false);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* const names[] = {"a.dat", "", "b c.txt", "Curve 0", "\xc3\xa9t\xc3\xa9.csv"};
    const char* const exprs[] = {"sin(x)", "x^2", "1/x"};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        plot->DeleteCurve(-1);
        std::mt19937 rng(seed);
        // Draws an index from 0 to n - 1 using the seeded generator.
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
        // One draw in 14 gives NaN, one gives ±infinity, one gives 1e308 and one gives -1e308; the
        // rest are multiples of 1/8 from -125 to 125.
        auto value = [&]() {
            switch (pick(14)) {
            case 0: return nan;
            case 1: return pick(2) ? inf : -inf;
            case 2: return 1e308;
            case 3: return -1e308;
            default: return double(pick(2001) - 1000) / 8.0;
            }
        };
        // The copies share their data with the curves the control holds, so edits through them
        // change the control's curves behind its back.
        std::vector<wxPlotData> shared; // outside handles on data the control holds
        for (int step = 0; step < 150; ++step) {
            // Operations 0 to 2 add data, 3 adds a line, 4 adds a formula, 5 deletes, 6 to 8 edit
            // behind the control's back, and 9 does nothing.
            const int op = pick(10);
            bool check = true;
            if (op <= 2) {
                const int n = 1 + pick(4);
                std::vector<double> xs, ys;
                for (int k = 0; k < n; ++k) {
                    xs.push_back(value());
                    ys.push_back(value());
                }
                wxPlotData* data = MakeData(xs, ys);
                if (pick(2))
                    data->SetOption(pick(2) ? "File.Name" : "Other", names[pick(5)], true);
                // The handle is kept before ownership of the data passes to the control.
                shared.push_back(*data);
                plot->AddCurve(data, pick(2) != 0);
            } else if (op == 3) {
                plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(value(), value(), value(), value())));
            } else if (op == 4) {
                wxPlotFunction* f = new wxPlotFunction;
                f->Create(exprs[pick(3)], "x");
                plot->AddCurve(f);
            } else if (op == 5 && plot->GetCurveCount() > 0) {
                // One delete in twenty removes every curve at once.
                plot->DeleteCurve(pick(20) == 0 ? -1 : pick(plot->GetCurveCount()));
            } else if (op == 6 && !shared.empty()) {
                wxPlotData& d = shared[size_t(pick(int(shared.size())))];
                d.SetOption(pick(3) ? "File.Name" : "A.Other", names[pick(5)], true);
                // Edits are checked only at the next add or delete, which must pick them up.
                check = false;
            } else if (op == 7 && !shared.empty()) {
                wxPlotData& d = shared[size_t(pick(int(shared.size())))];
                // Each added data curve has at least one point, so picking an index from its count
                // is always possible.
                d.SetXValue(pick(d.GetCount()), value());
                d.SetYValue(pick(d.GetCount()), value());
                check = false;
            } else if (op == 8 && plot->GetCurveCount() > 0) {
                wxPlotCurve* curve = plot->GetCurve(pick(plot->GetCurveCount()));
                curve->SetOption("File.Name", names[pick(5)], true);
                check = false;
            } else {
                check = false;
            }
            if (!check)
                continue;
            SCOPED_TRACE(step);
            // Both the key text and the bounds are compared bit for bit with the plain walk, NaN
            // and infinities included.
            ASSERT_EQ(plot->GetKeyString(), PlainKeyString(*plot));
            const wxRect2DDouble got = plot->GetCurveBoundingRect(), want = PlainBoundingRect(*plot);
            ASSERT_TRUE(got.m_x == want.m_x && got.m_y == want.m_y && got.m_width == want.m_width &&
                        got.m_height == want.m_height)
                << got.m_x << " " << got.m_y << " " << got.m_width << " " << got.m_height << " vs " << want.m_x
                << " " << want.m_y << " " << want.m_width << " " << want.m_height;
        }
    }
}

namespace {

// The notifications in a log, each as one line of its fields.
std::vector<std::string> EventLines(const EventLog& log)
{
    // Each line joins the name, text, curve index, x, y and active index of one notification.
    std::vector<std::string> lines;
    for (const Seen& s : log.events)
        lines.push_back(s.name + " " + s.text + " " + std::to_string(s.curveIndex) + " " + std::to_string(s.x) +
                        " " + std::to_string(s.y) + " " + std::to_string(s.activeIndex));
    return lines;
}

bool SameRect(const wxRect2DDouble& a, const wxRect2DDouble& b)
{
    // A byte comparison treats two NaNs with the same bits as equal and tells -0 from +0, which ==
    // cannot do.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A curve of a class of its own that computes its rectangle: here it reads
// one that the test changes, shared with its twin.
class ComputedBoundsCurve : public LineCurve {
public:
    explicit ComputedBoundsCurve(std::shared_ptr<wxRect2DDouble> rect)
        : LineCurve(1, 0, wxRect2DDouble()), m_rect(std::move(rect))
    {
    }
    wxRect2DDouble GetBoundingRect() const override { return *m_rect; }

private:
    std::shared_ptr<wxRect2DDouble> m_rect;
};

} // namespace

// Seeded random adds, deletes and changes of the curves behind the control's
// back (points, rectangles, options, formulas, handles pointed at other
// data, a curve class of its own), mirrored on a second control of the same
// size through handles on the same data, which forgets its fold of the
// curves and its key before every add: each add gives the same
// notifications, bounds, view and key text with the fold carried on as with
// all curves folded and the key built anew.
TEST_F(PlotFixture, AddingCurvesMatchesAFullRecomputation)
{
    // The second control sits below the first at the same size, so both have equal areas and
    // fitted views can be compared.
    TestPlotCtrl* plain = NewPlot(panel);
    plain->SetSize(420, 320);
    plain->SetPosition(wxPoint(0, 320));
    FlushEvents();
    ASSERT_EQ(plain->GetAreaClientRect(), plot->GetAreaClientRect());
    // One log per control, so the two notification streams can be compared line by line.
    EventLog got(plot), want(plain);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* const names[] = {"a.dat", "", "b c.txt", "\xc3\xa9t\xc3\xa9.csv"};
    // The last expression is left unbalanced on purpose.
    const char* const exprs[] = {"sin(x)", "x^2", "1/x", "("};
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        plot->DeleteCurve(-1);
        plain->DeleteCurve(-1);
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
        auto value = [&]() {
            // One draw in 24 gives each special value, so ordinary values are more common here
            // than in the key test.
            switch (pick(24)) {
            case 0: return nan;
            case 1: return pick(2) ? inf : -inf;
            case 2: return 1e308;
            case 3: return -1e308;
            default: return double(pick(2001) - 1000) / 8.0;
            }
        };
        auto points = [&](int n) {
            std::vector<double> xs, ys;
            for (int k = 0; k < n; ++k) {
                xs.push_back(value());
                ys.push_back(value());
            }
            return std::unique_ptr<wxPlotData>(MakeData(xs, ys));
        };
        auto anyIndex = [&]() { return pick(plot->GetCurveCount()); };
        std::vector<std::shared_ptr<wxRect2DDouble>> computed;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const int op = pick(16);
            const int count = plot->GetCurveCount();
            got.Clear();
            want.Clear();
            // Forgetting the cached fold and key makes the second control rebuild both from all of
            // its curves at the next add.
            plain->m_boundsFold.valid = false;
            plain->m_keyBuilt.valid = false;
            if (op <= 4) {
                std::unique_ptr<wxPlotData> data = points(1 + pick(4));
                if (pick(2))
                    data->SetOption("File.Name", names[pick(4)], true);
                const bool select = pick(2) != 0;
                // The second control gets its own handle on the same data, and the first takes
                // ownership of the original.
                plain->AddCurve(new wxPlotData(*data), select);
                ASSERT_TRUE(plot->AddCurve(data.release(), select));
            } else if (op == 5 && pick(2)) {
                LineCurve* line = new LineCurve(1, 0, wxRect2DDouble(value(), value(), value(), value()));
                LineCurve* twin = new LineCurve(1, 0, wxRect2DDouble());
                // The twin shares the line's data, so both controls see the same rectangle.
                twin->Ref(*line);
                plain->AddCurve(twin);
                ASSERT_TRUE(plot->AddCurve(line));
            } else if (op == 5) {
                computed.push_back(std::make_shared<wxRect2DDouble>(value(), value(), value(), value()));
                // The two curves are separate objects that read one shared rectangle.
                plain->AddCurve(new ComputedBoundsCurve(computed.back()));
                ASSERT_TRUE(plot->AddCurve(new ComputedBoundsCurve(computed.back())));
            } else if (op == 6) {
                wxPlotFunction f;
                // Only expressions for which Create returns -1 are added; the step is skipped for
                // the others.
                if (f.Create(exprs[pick(3)], "x") != -1)
                    continue;
                f.SetBoundingRect(wxRect2DDouble(value(), value(), value(), value()));
                plain->AddCurve(f);
                // Both controls add the formula by reference, so each stores its own copy.
                ASSERT_TRUE(plot->AddCurve(f));
            } else if (count == 0) {
                continue;
            } else if (op == 7) {
                const int index = pick(10) == 0 ? -1 : anyIndex();
                // The same index is deleted from both controls, so they stay in step.
                plot->DeleteCurve(index);
                plain->DeleteCurve(index);
                continue;
            } else {
                // A change the control is not told of; the next add shows it.
                const int index = anyIndex();
                wxPlotCurve* curve = plot->GetCurve(index);
                wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);
                wxPlotFunction* f = wxPlotClassCast<wxPlotFunction>(curve);
                // The point index is picked only for valid data; otherwise it is 0 and unused.
                const int k = data && data->Ok() ? pick(data->GetCount()) : 0;
                if (op == 8 && data && data->Ok())
                    data->SetPoint(k, value(), value());
                else if (op == 9 && data && data->Ok())
                    pick(2) ? data->SetXValue(k, value()) : data->SetYValue(k, value());
                else if (op == 10 && !computed.empty() && pick(2))
                    *computed[size_t(pick(int(computed.size())))] = wxRect2DDouble(value(), value(), value(), value());
                else if (op == 10 && curve->Ok())
                    curve->SetBoundingRect(wxRect2DDouble(value(), value(), value(), value()));
                else if (op == 11)
                    curve->SetOption(pick(2) ? "File.Name" : "Other", names[pick(4)], true);
                else if (op == 12 && data)
                    *data = *points(1 + pick(3)); // the handle points at other data
                else if (op == 13 && data)
                    data->Destroy();
                else if (op == 14 && f)
                    f->Parse(exprs[pick(4)], "x");
                else if (op == 15 && data && data->Ok())
                    data->ShiftY(value());
                // The twin follows a handle pointed elsewhere.
                wxPlotData* twin = wxPlotClassCast<wxPlotData>(plain->GetCurve(index));
                // After an edit that points the handle at other data, or clears it, the twin is
                // pointed at the same data. Edits that change the shared values already show in
                // the twin.
                if (data && twin && !(*twin == *data))
                    *twin = *data;
                continue;
            }
            // Checks run only after an add, which is where the carried-on fold and key must agree
            // with the rebuilt ones.
            ASSERT_EQ(plot->GetKeyString(), plain->GetKeyString());
            ASSERT_PRED2(SameRect, plot->GetCurveBoundingRect(), plain->GetCurveBoundingRect());
            ASSERT_PRED2(SameRect, plot->GetViewRect(), plain->GetViewRect());
            ASSERT_EQ(EventLines(got), EventLines(want));
        }
    }
}

// A curve another control owns would be deleted twice: refused.
TEST_F(PlotFixture, AddCurveRefusesACurveAnotherControlHolds)
{
    TestPlotCtrl* other = NewPlot(panel);
    wxPlotData* data = MakeData({0, 1}, {0, 1});
    ASSERT_TRUE(other->AddCurve(data));
    // The curve is already owned by the other control, so adding it here is refused.
    EXPECT_FALSE(plot->AddCurve(data));
    EXPECT_EQ(plot->GetCurveCount(), 0);
    // The other control keeps the curve.
    EXPECT_EQ(other->GetCurve(0), data);
}

TEST_F(PlotFixture, Markers)
{
    wxPlotMarker marker;
    marker.MakePointMarker(wxPoint2DDouble(1, 2), wxGenericPen(*wxRED));
    // AddMarker returns the index of the new marker.
    EXPECT_EQ(plot->AddMarker(marker), 0);
    EXPECT_EQ(plot->AddMarker(marker), 1);
    EXPECT_TRUE(plot->GetMarker(1) == marker);
    // An index out of range gives a marker that is not Ok.
    EXPECT_FALSE(plot->GetMarker(-1).Ok());
    EXPECT_FALSE(plot->GetMarker(2).Ok());
    // Removing an index out of range is ignored.
    plot->RemoveMarker(5);
    plot->RemoveMarker(0);
    EXPECT_EQ(plot->GetPlotMarkers().GetCount(), 1u);
    plot->ClearMarkers();
    EXPECT_EQ(plot->GetPlotMarkers().GetCount(), 0u);
}

// ---------------------------------------------------------------------------
// The state the curve list keeps for cursor and selections
// ---------------------------------------------------------------------------

TEST_F(PlotFixture, CursorGoesWithItsCurveAndPoint)
{
    plot->SetFitOnNewCurve(false);
    wxPlotData* data = MakeData({0, 1, 2}, {5, 6, 7});
    plot->AddCurve(data);
    // The cursor is set through the members, so only UpdateCursor computes its point.
    plot->m_cursorCurveIndex = 0;
    plot->m_cursorDataIndex = 2;
    EXPECT_TRUE(plot->UpdateCursor());
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(2, 7));

    // The point is gone: the next update removes the cursor and says so.
    plot->m_cursorDataIndex = 3;
    Log();
    EXPECT_FALSE(plot->UpdateCursor());
    EXPECT_EQ(plot->GetCursorCurveIndex(), -1);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_CURSOR_CHANGED"}));
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(0, 0));

    // No cursor: nothing to remove, nothing sent.
    log->Clear();
    plot->InvalidateCursor(true);
    EXPECT_TRUE(log->events.empty());

    // A cursor on the deleted curve goes with it.
    plot->m_cursorCurveIndex = 0;
    plot->m_cursorDataIndex = 0;
    // Deleting the cursor's curve removes the cursor and reports it once.
    plot->DeleteCurve(0, true);
    EXPECT_EQ(plot->GetCursorCurveIndex(), -1);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_CURSOR_CHANGED"), 1);
}

TEST_F(PlotFixture, CursorOnOtherCurvesFollowsTheCurveValue)
{
    plot->SetFitOnNewCurve(false);
    // The line is y = 2x + 1, so the cursor at x = 3 must read y = 7 from the curve, not the
    // stored y of 0.
    plot->AddCurve(new LineCurve(2, 1, wxRect2DDouble(0, 0, 10, 10)));
    plot->m_cursorCurveIndex = 0;
    plot->m_cursorMarker.SetPlotPosition(wxPoint2DDouble(3, 0));
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(3, 7));
}

TEST_F(PlotFixture, DeletingACurveClearsItsSelectionsAndNotifies)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1, 2, 3}, {0, 1, 2, 3}));
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 3, 3)));
    // The selections are edited directly, without notifications.
    plot->GetDataCurveSelection(0)->AddRange(wxIntRange(1, 2));
    plot->GetCurveSelection(1)->AddRange(wxDoubleRange(0.5, 1.5));
    EXPECT_TRUE(plot->HasSelection(-1));
    EXPECT_EQ(plot->GetSelectionCount(0), 1);
    EXPECT_EQ(plot->GetSelectionCount(1), 1);
    EXPECT_EQ(plot->GetSelectionCount(2), 0);
    // The selection pointer leads straight to the curve entry's own storage.
    EXPECT_EQ(plot->GetCurveSelection(1), &plot->m_curves[1].curveSelection);
    EXPECT_EQ(plot->GetDataCurveSelection(2), nullptr);
    EXPECT_EQ(plot->GetCurveSelection(-1), nullptr);

    Log();
    ASSERT_TRUE(plot->DeleteCurve(-1, true));
    // Each of the two curves had a range, so deleting both sends two range notifications.
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_RANGE_SEL_CHANGED"), 2);
    EXPECT_FALSE(plot->HasSelection(-1));
}

TEST_F(PlotFixture, ClearingXRangesOfADataCurveReportsNoChange)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1, 2, 3}, {0, 1, 2, 3}));
    plot->GetCurveSelection(0)->AddRange(wxDoubleRange(0.5, 1.5));
    Log();
    // Only an x range was held on the data curve, so no index changed: the call returns false and
    // sends nothing, yet the x range is cleared.
    EXPECT_FALSE(plot->ClearSelectedRanges(0, true));
    EXPECT_FALSE(plot->HasSelection(0));
    EXPECT_TRUE(log->events.empty());
    EXPECT_FALSE(plot->ClearSelectedRanges(-2));
    // An index below -1, or past the last curve, is refused.
    EXPECT_FALSE(plot->ClearSelectedRanges(1));
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

TEST_F(PlotFixture, IsFiniteReportsWithTheMessage)
{
    Log();
    EXPECT_TRUE(plot->IsFinite(1.0, "never"));
    EXPECT_FALSE(plot->IsFinite(std::nan(""), "Plot zoom is NaN"));
    // An infinite value is refused too, but with an empty message no notification is sent, so the
    // log holds only the NaN report.
    EXPECT_FALSE(plot->IsFinite(HUGE_VAL, ""));
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].name, "wxEVT_PLOTCTRL_ERROR");
    EXPECT_EQ(log->events[0].text, "Plot zoom is NaN");
}

// Every option setter stores its value and then does what its option needs:
// a drawing option redraws only the area, a shown part lays the plot out at
// once (the area moves), and the rest wait for their next use.
TEST_F(PlotFixture, OptionSettersRedrawOrLayOut)
{
    enum Effect { kRedrawsTheArea, kLaysOut, kNothingYet };
    struct Case {
        const char* name;
        std::function<void()> toggle;
        Effect effect;
    };
    // A plain pointer is captured so the lambdas do not depend on the fixture.
    wxPlotCtrl* p = plot;
    const Case cases[] = {
        {"SetShowKey", [p] { p->SetShowKey(!p->GetShowKey()); }, kRedrawsTheArea},
        {"SetDrawSymbols", [p] { p->SetDrawSymbols(!p->GetDrawSymbols()); }, kRedrawsTheArea},
        {"SetDrawLines", [p] { p->SetDrawLines(!p->GetDrawLines()); }, kRedrawsTheArea},
        {"SetDrawSpline", [p] { p->SetDrawSpline(!p->GetDrawSpline()); }, kRedrawsTheArea},
        {"SetDrawGrid", [p] { p->SetDrawGrid(!p->GetDrawGrid()); }, kRedrawsTheArea},
        {"SetCrosshairCursor", [p] { p->SetCrosshairCursor(!p->GetCrosshairCursor()); }, kRedrawsTheArea},
        {"SetShowPlotTitle", [p] { p->SetShowPlotTitle(!p->GetShowPlotTitle()); }, kLaysOut},
        {"SetShowXAxisLabel", [p] { p->SetShowXAxisLabel(!p->GetShowXAxisLabel()); }, kLaysOut},
        {"SetShowYAxisLabel", [p] { p->SetShowYAxisLabel(!p->GetShowYAxisLabel()); }, kLaysOut},
        {"SetShowXAxis", [p] { p->SetShowXAxis(!p->GetShowXAxis()); }, kLaysOut},
        {"SetShowYAxis", [p] { p->SetShowYAxis(!p->GetShowYAxis()); }, kLaysOut},
        {"SetFitOnNewCurve", [p] { p->SetFitOnNewCurve(!p->GetFitOnNewCurve()); }, kNothingYet},
        {"SetScrollOnThumbRelease", [p] { p->SetScrollOnThumbRelease(!p->GetScrollOnThumbRelease()); },
         kNothingYet},
        {"SetCorrectTicks", [p] { p->SetCorrectTicks(!p->GetCorrectTicks()); }, kNothingYet},
        {"SetGreedyFocus", [p] { p->SetGreedyFocus(!p->GetGreedyFocus()); }, kNothingYet},
        {"SetExponentThreshold", [p] { p->SetExponentThreshold(p->GetExponentThreshold() + 1); }, kNothingYet},
        {"SetSelectionMode", [p] { p->SetSelectionMode(wxPLOTCTRL_SELECT_NONE); }, kNothingYet},
        {"SetPrintPenWidth", [p] { p->SetPrintPenWidth(1.5); }, kNothingYet},
    };
    // Texts, so that showing or hiding them changes the layout.
    plot->SetPlotTitle("Title");
    plot->SetXAxisLabel("x");
    plot->SetYAxisLabel("y");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pending layout is processed first, so the area rectangle is measured in a settled state.
        testsupport::FlushEvents();
        const wxRect area = plot->GetPlotAreaRect();
        // The redraw type is cleared so that only what the setter asks for shows.
        plot->SetRedrawType(0);
        c.toggle();
        switch (c.effect) {
        case kRedrawsTheArea:
            EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_AREA);
            EXPECT_EQ(plot->GetPlotAreaRect(), area);
            break;
        case kLaysOut:
            EXPECT_NE(plot->GetPlotAreaRect(), area);
            EXPECT_EQ(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_PLOT, wxPLOTCTRL_REDRAW_PLOT);
            break;
        case kNothingYet:
            EXPECT_EQ(plot->GetRedrawType(), 0);
            EXPECT_EQ(plot->GetPlotAreaRect(), area);
            break;
        }
    }

    // The crosshair starts afresh: no line where the pointer last was.
    plot->GetAreaWindow()->SetLastMousePosition(wxPoint(10, 10));
    // Toggling the crosshair forgets the last mouse position, which is reset to (-1, -1).
    plot->SetCrosshairCursor(!plot->GetCrosshairCursor());
    EXPECT_EQ(plot->GetAreaMousePosition(), wxPoint(-1, -1));
}
