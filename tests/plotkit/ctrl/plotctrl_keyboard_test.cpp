// Keyboard commands of the plot control, sent through the toolkit's event
// processing to the area window (and to the control and an axis window).
#include "plotctrl_input.h"

#include "plotkit/ctrl/plotwindows.h"

#include <cmath>
#include <functional>

#include <wx/uiaction.h>

using namespace plotctrltest;
using testsupport::FlushEvents;

namespace {

// y = sqrt(x): not defined left of 0.
class RootCurve : public wxPlotCurve {
public:
    // The bounding rectangle spans x from 0 to 100 and y from 0 to 10, since sqrt(100) = 10.
    RootCurve()
    {
        SetRefData(new wxPlotCurveRefData);
        SetBoundingRect(wxRect2DDouble(0, 0, 100, 10));
    }
    // std::sqrt gives NaN for any negative x, so the curve has no value left of 0; the End test
    // below relies on this.
    double GetY(double x) const override { return std::sqrt(x); }
};

// Not defined anywhere.
class NowhereCurve : public wxPlotCurve {
public:
    NowhereCurve()
    {
        SetRefData(new wxPlotCurveRefData);
        SetBoundingRect(wxRect2DDouble(0, 0, 1, 1));
    }
    // A quiet NaN at every x, so a fit of this curve finds no defined value to span.
    double GetY(double) const override { return std::nan(""); }
};

class KeyFixture : public PlotFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it builds the frame and the control that the line below
        // changes.
        PlotFixture::SetUp();
        // Tick snapping nudges the view after each change; the view keys
        // are checked on exact figures.
        plot->SetCorrectTicks(false);
    }

    // Sends a char event to the area window and returns true only when a handler consumed it
    // rather than skipping it.
    bool Press(int code, int mods = 0) { return Key(plot->GetAreaWindow(), code, mods); }
};

} // namespace

TEST_F(KeyFixture, KeysWithCtrlOrAltArePassedOn)
{
    // One pixel per unit with the origin at (0, 0) gives a known view to compare against.
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    const wxRect2DDouble view = plot->GetViewRect();
    // A return of false means the control skipped the key, so a letter with Ctrl or Alt never runs
    // the zoom command.
    EXPECT_FALSE(Press('a', kCtrl));
    EXPECT_FALSE(Press('a', kAlt));
    EXPECT_FALSE(Press('y')) << "not a command";
    EXPECT_EQ(plot->GetViewRect(), view);
    // A plain 'a' zooms x out by 1.5, as the letter zoom test checks, so the view must differ.
    EXPECT_TRUE(Press('a'));
    EXPECT_NE(plot->GetViewRect(), view);
    // The control and the axis windows take the same commands.
    EXPECT_TRUE(Key(plot, 'd'));
    EXPECT_TRUE(Key(plot->GetYAxis(), WXK_LEFT));
}

TEST_F(KeyFixture, SpaceCyclesTheActiveCurve)
{
    Press(WXK_SPACE);
    // With no curves the key does nothing, and the active index stays -1.
    EXPECT_EQ(plot->GetActiveIndex(), -1) << "no curves";
    plot->AddCurve(Ramp(3), true, false);
    Log().Clear();
    Press(WXK_SPACE);
    EXPECT_EQ(plot->GetActiveIndex(), 0);
    // Space on the only curve, which is already active, must not send a selection change.
    EXPECT_TRUE(Log().events.empty()) << "the only curve is already active";

    plot->AddCurve(Ramp(3), false, false);
    plot->AddCurve(Ramp(3), false, false);
    plot->SetActiveIndex(2);
    // From the last of three curves (index 2) the cycle wraps to 0 and sends exactly one
    // CURVE_SEL_CHANGED.
    Press(WXK_SPACE);
    EXPECT_EQ(plot->GetActiveIndex(), 0);
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_CURVE_SEL_CHANGED"), 1);
    // With no active curve, space starts the cycle at curve 0.
    plot->SetActiveIndex(-1);
    Press(WXK_SPACE);
    EXPECT_EQ(plot->GetActiveIndex(), 0);
}

TEST_F(KeyFixture, ShiftOrCtrlSpaceSelectsOrDeselectsTheCursorPoint)
{
    plot->AddCurve(Ramp(5), true, false);
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 4, 4)), false, false);
    Press(WXK_SPACE, kShift);
    EXPECT_FALSE(plot->HasSelection()) << "no cursor";

    // Data point 3 of the ramp is (3, 3); Shift+Space then selects the one-point range 3..3.
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 3));
    Press(WXK_SPACE, kShift);
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(3, 3)}));
    Press(WXK_SPACE, kCtrl | kShift);
    EXPECT_EQ(plot->GetSelectionCount(0), 0);

    // On a formula curve the selection is held in plot units, so the cursor at x = 2.5 becomes the
    // range 2.5..2.5.
    ASSERT_TRUE(plot->SetCursorXPoint(1, 2.5));
    Press(WXK_SPACE, kShift);
    EXPECT_EQ(Ranges(plot->GetCurveSelection(1)), (std::vector<wxDoubleRange>{wxDoubleRange(2.5, 2.5)}));
}

TEST_F(KeyFixture, EscapePeelsSelectionsCursorAndActiveCurveOneAtATime)
{
    plot->AddCurve(Ramp(5), false, false);
    plot->AddCurve(Ramp(5), false, false);
    plot->AddCurve(Ramp(5), true, false);
    ASSERT_TRUE(plot->SelectDataRange(0, wxIntRange(0, 1)));
    ASSERT_TRUE(plot->SelectDataRange(1, wxIntRange(0, 1)));
    ASSERT_TRUE(plot->SelectDataRange(2, wxIntRange(2, 3)));
    ASSERT_TRUE(plot->SetCursorDataIndex(2, 4));

    // Expected state after each Escape: selection counts of curves 0 to 2, the cursor's curve and
    // the active index.
    struct After {
        int count0, count1, count2, cursorCurve, active;
    };
    const After steps[] = {
        {1, 1, 0, 2, 2},   // the active curve's selection
        {0, 1, 0, 2, 2},   // then the first curve with a selection
        {0, 0, 0, 2, 2},   // the next one
        {0, 0, 0, -1, 2},  // the cursor
        {0, 0, 0, -1, -1}, // the active curve
        {0, 0, 0, -1, -1}, // nothing left
    };
    for (const After& a : steps) {
        // Escape counts as handled even on the last row, where nothing is left to clear.
        EXPECT_TRUE(Press(WXK_ESCAPE));
        EXPECT_EQ(plot->GetSelectionCount(0), a.count0);
        EXPECT_EQ(plot->GetSelectionCount(1), a.count1);
        EXPECT_EQ(plot->GetSelectionCount(2), a.count2);
        EXPECT_EQ(plot->GetCursorCurveIndex(), a.cursorCurve);
        EXPECT_EQ(plot->GetActiveIndex(), a.active);
    }
}

TEST_F(KeyFixture, CommaWalksTheCursorLeftAndScrollsItIntoView)
{
    plot->AddCurve(Ramp(100), true, false);
    // Ten pixels per unit and the left edge at x = 50, so the ramp's points 50 onward are in view.
    ASSERT_TRUE(plot->SetZoom(10, 10, 50, 0));
    const double vw = plot->GetViewRect().m_width;
    const int W = plot->GetAreaClientRect().width;
    // The x of the rightmost pixel column; for example, a width of 391 gives 50 + 39 = 89, so the
    // cursor lands on point 89.
    const double right = 50 + (W - 1) / 10.0;

    Press(',');
    EXPECT_EQ(plot->GetCursorDataIndex(), int(std::floor(right))) << "the last point not right of the edge";
    // '<' does the same as ','.
    Press('<');
    EXPECT_EQ(plot->GetCursorDataIndex(), int(std::floor(right)) - 1);

    // Walk out of the left edge: the view follows, 4 pixels inside.
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 51));
    Press(',');
    EXPECT_EQ(plot->GetCursorDataIndex(), 50);
    EXPECT_EQ(plot->GetViewOrigin().m_x, 50) << "still in view";
    // Point 49 is left of the edge, so the view scrolls until the cursor is 4 pixels inside: 4 /
    // 10 = 0.4 units, putting the origin at 48.6.
    Press(',');
    EXPECT_EQ(plot->GetCursorDataIndex(), 49);
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_x, 49 - 0.4);
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_width, vw);

    ASSERT_TRUE(plot->SetCursorDataIndex(0, 1));
    Press(',');
    Press(',');
    Press(',');
    EXPECT_EQ(plot->GetCursorDataIndex(), 0) << "stops at the first point";

    // '.' from no cursor starts at the first point at the left edge.
    plot->InvalidateCursor();
    // With the left edge at 20.5, the first point at or right of it is 21.
    ASSERT_TRUE(plot->SetZoom(10, 10, 20.5, 0));
    Press('.');
    EXPECT_EQ(plot->GetCursorDataIndex(), 21);
    Press('>');
    EXPECT_EQ(plot->GetCursorDataIndex(), 22);
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 99));
    Press('.');
    EXPECT_EQ(plot->GetCursorDataIndex(), 99) << "stops at the last point";
}

TEST_F(KeyFixture, CursorStepsStayOnTheCursorCurveAndNeverOverflow)
{
    // The cursor on a longer curve than the active one still steps right.
    plot->AddCurve(Ramp(10), false, false);
    plot->AddCurve(Ramp(3), true, false);
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 5));
    Press('.');
    EXPECT_EQ(plot->GetCursorCurveIndex(), 0);
    EXPECT_EQ(plot->GetCursorDataIndex(), 6);

    // On a formula curve one step is one pixel column, even where the
    // column number no longer fits an int.
    plot->DeleteCurve(-1);
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 10, 10)), true, false);
    // At one pixel per unit a one-column step is one x unit, so x = 10 goes to 11.
    ASSERT_TRUE(plot->SetZoom(1, 1, 0, 0));
    ASSERT_TRUE(plot->SetCursorXPoint(0, 10));
    Press('.');
    EXPECT_DOUBLE_EQ(plot->GetCursorPoint().m_x, 11);
    ASSERT_TRUE(plot->SetCursorXPoint(0, 5e9));
    Press('.');
    // The result 2147483648 is 2^31, one past the largest int, and it has not wrapped to a
    // negative value.
    EXPECT_DOUBLE_EQ(plot->GetCursorPoint().m_x, 2147483648.0);
}

TEST_F(KeyFixture, LetterZoomsSendNoViewNotifications)
{
    ASSERT_TRUE(plot->SetZoom(2, 3, 10, 20));
    const wxRect2DDouble view = plot->GetViewRect();
    // Each key's zoom factors: the letters form a 3 by 3 grid, with the left column zooming x out
    // by 1.5, the right column zooming x in, the top row zooming y in and the bottom row zooming y
    // out.
    const struct {
        int key;
        double fx, fy;
    } cases[] = {
        {'q', 1 / 1.5, 1.5}, {'w', 1, 1.5}, {'e', 1.5, 1.5}, {'a', 1 / 1.5, 1},
        {'d', 1.5, 1},       {'z', 1 / 1.5, 1 / 1.5}, {'x', 1, 1 / 1.5}, {'c', 1.5, 1 / 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.key));
        // Reset before every key, so each factor is measured from a zoom of (2, 3).
        ASSERT_TRUE(plot->SetZoom(2, 3, 10, 20));
        Log().Clear();
        EXPECT_TRUE(Press(c.key));
        EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, 2 * c.fx);
        EXPECT_DOUBLE_EQ(plot->GetZoom().m_y, 3 * c.fy);
        // Not even the VIEW_CHANGING/VIEW_CHANGED pair is sent for a letter zoom.
        EXPECT_TRUE(Log().events.empty());
    }

    ASSERT_TRUE(plot->SetZoom(2, 3, 10, 20));
    // 'e' scales both zooms by 1.5 and 'z' by 1 / 1.5, so the pair returns the zoom to 2 and the
    // view to where it was, to rounding.
    Press('e');
    Press('z');
    EXPECT_NEAR(plot->GetViewRect().m_x, view.m_x, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_y, view.m_y, 1e-9);
    EXPECT_NEAR(plot->GetZoom().m_x, 2, 1e-12);
}

TEST_F(KeyFixture, ViewKeysMoveTheView)
{
    // dx and dy are the moves as fractions of the view: an arrow moves 10 percent, a page key 50
    // percent, and Up raises y.
    const struct {
        int key;
        double dx, dy; // in view widths and heights
    } cases[] = {
        {WXK_LEFT, -0.1, 0}, {WXK_RIGHT, 0.1, 0},  {WXK_UP, 0, 0.1},
        {WXK_DOWN, 0, -0.1}, {WXK_PAGEUP, 0, 0.5}, {WXK_PAGEDOWN, 0, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(plot->SetZoom(2, 2, 10, 20));
        const wxRect2DDouble v = plot->GetViewRect();
        Log().Clear();
        EXPECT_TRUE(Press(c.key));
        EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_x, 10 + c.dx * v.m_width);
        EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_y, 20 + c.dy * v.m_height);
        EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_VIEW_CHANGED"), 1);
    }

    // '-' with the mouse at the centre grows the view about its centre.
    ASSERT_TRUE(plot->SetZoom(2, 2, 10, 20));
    const wxRect2DDouble v = plot->GetViewRect();
    const wxRect r = plot->GetAreaClientRect();
    // The zoom keys scale about the last mouse position, so putting it at the centre makes '-'
    // grow the view about its middle.
    plot->GetAreaWindow()->SetLastMousePosition(wxPoint(r.width / 2, r.height / 2));
    const wxPoint2DDouble centre = plot->GetAreaMousePlotPoint();
    Press('-');
    EXPECT_NEAR(plot->GetViewRect().m_width, 1.5 * v.m_width, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_x + plot->GetViewRect().m_width / 2, centre.m_x, 1e-9);
    Press('=');
    // '=' scales by 0.67, which is not the exact inverse of 1.5, so the width ends at 1.005 times
    // the original.
    EXPECT_NEAR(plot->GetViewRect().m_width, 0.67 * 1.5 * v.m_width, 1e-9);

    // Home puts (0, 0) in the middle; brackets walk the history.
    Press(WXK_HOME);
    EXPECT_NEAR(plot->GetViewRect().m_x + plot->GetViewRect().m_width / 2, 0, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_y + plot->GetViewRect().m_height / 2, 0, 1e-9);
    ASSERT_TRUE(plot->SetZoom(wxRect(10, 10, 100, 100)));
    const wxRect2DDouble zoomed = plot->GetViewRect();
    // Two box zooms leave the first zoomed view in the history, so '[' steps back to it and ']'
    // steps forward past it.
    ASSERT_TRUE(plot->SetZoom(wxRect(10, 10, 100, 100)));
    Press('[');
    EXPECT_EQ(plot->GetViewRect(), zoomed);
    Press(']');
    EXPECT_NE(plot->GetViewRect(), zoomed);
}

TEST_F(KeyFixture, HomeCentresTheCursorEndFitsTheActiveCurveDeleteRemovesIt)
{
    // The points are (0, 0), (10, 40) and (20, 80); the cursor below is placed on the middle one.
    plot->AddCurve(MakeData({0, 10, 20}, {0, 40, 80}), true, false);
    ASSERT_TRUE(plot->SetZoom(2, 2, 100, 100));
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 1));
    Press(WXK_HOME);
    EXPECT_NEAR(plot->GetViewRect().m_x + plot->GetViewRect().m_width / 2, 10, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_y + plot->GetViewRect().m_height / 2, 40, 1e-9);

    // End fits the curve with 1/80 of each span added on every side: x gets 20 / 80 = 0.25, giving
    // -0.25 and width 20.5; y gets 80 / 80 = 1, giving -1 and height 82.
    Press(WXK_END);
    EXPECT_NEAR(plot->GetViewRect().m_x, -0.25, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_width, 20.5, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_y, -1, 1e-9);
    EXPECT_NEAR(plot->GetViewRect().m_height, 82, 1e-9);

    EXPECT_TRUE(Press(WXK_DELETE));
    EXPECT_EQ(plot->GetCurveCount(), 0);
    // Delete is consumed even when no curve is left to remove.
    EXPECT_TRUE(Press(WXK_DELETE));
}

TEST_F(KeyFixture, EndFitsAFormulaCurveToWhatIsDefinedInTheView)
{
    plot->AddCurve(new RootCurve, true, false);
    // At one unit per pixel from -50, only the columns with x >= 0 give a defined value.
    ASSERT_TRUE(plot->SetZoom(1, 1, -50, -50));
    const wxRect2DDouble before = plot->GetViewRect();
    // End keeps x and fits y from sqrt(0) = 0 up to sqrt of the x of the last whole column, one
    // pixel inside the right edge.
    Press(WXK_END);
    EXPECT_EQ(plot->GetViewRect().m_x, before.m_x);
    EXPECT_NEAR(plot->GetViewRect().m_width, before.m_width, 1e-9);
    EXPECT_EQ(plot->GetViewRect().m_y, 0);
    EXPECT_NEAR(plot->GetViewRect().m_height, std::sqrt(std::floor(before.m_x + before.m_width - 1)), 1e-9);

    // Not defined anywhere: the view refuses a rectangle that is not a
    // number.
    plot->DeleteCurve(-1);
    plot->AddCurve(new NowhereCurve, true, false);
    ASSERT_TRUE(plot->SetZoom(1, 1, -50, -50));
    Log().Clear();
    // Every value is NaN, so the fitted y zoom is NaN, the view is left unchanged, and an error
    // notification carries the text.
    Press(WXK_END);
    EXPECT_EQ(plot->GetViewRect(), before);
    ASSERT_GE(Log().events.size(), 1u);
    EXPECT_EQ(Log().events[0].text, "Y zoom is NaN");
}

namespace {

// The graph window's setting: tick snapping on, a data curve, and every
// notification recorded.
class SnappingKeyFixture : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        ASSERT_TRUE(plot->GetCorrectTicks());
        // Fitting is turned off so that adding the curve does not move the view; the cursor then
        // gives Home a point, and the mouse position gives '-' and '=' a centre.
        plot->SetFitOnNewCurve(false);
        plot->AddCurve(MakeData({0, 3, 7, 10}, {0, 9, 2, 5}), true, false);
        ASSERT_TRUE(plot->SetCursorDataIndex(0, 1));
        plot->GetAreaWindow()->SetLastMousePosition(wxPoint(40, 30));
    }

    bool Press(int code) { return Key(plot->GetAreaWindow(), code); }

    // The view changes the log holds: CHANGING, CHANGED in pairs.
    void ExpectPairs(int pairs)
    {
        std::vector<std::string> views;
        // Only the view notifications are compared, so other events the keys send do not count.
        for (const std::string& name : Log().Names()) {
            if (name.find("VIEW") != std::string::npos)
                views.push_back(name);
        }
        std::vector<std::string> expected;
        for (int i = 0; i < pairs; ++i) {
            expected.push_back("wxEVT_PLOTCTRL_VIEW_CHANGING");
            expected.push_back("wxEVT_PLOTCTRL_VIEW_CHANGED");
        }
        EXPECT_EQ(views, expected);
    }

    void ExpectTicksOnBothAxes()
    {
        EXPECT_GT(plot->GetXAxisTickCount(), 0);
        EXPECT_GT(plot->GetYAxisTickCount(), 0);
        EXPECT_FALSE(plot->GetXAxisTickLabels().empty());
        EXPECT_FALSE(plot->GetYAxisTickLabels().empty());
    }

    // Every view key, with the notifications it sends: none for the letter
    // zooms, one pair for the others.
    struct ViewKey {
        int code;
        int pairs;
    };
    static std::vector<ViewKey> ViewKeys()
    {
        std::vector<ViewKey> keys;
        // The letter zooms send no notifications; every other view key sends one pair.
        for (int code : {'q', 'w', 'e', 'a', 'd', 'z', 'x', 'c'})
            keys.push_back({code, 0});
        for (int code : {int(WXK_LEFT), int(WXK_RIGHT), int(WXK_UP), int(WXK_DOWN), int(WXK_PAGEUP),
                         int(WXK_PAGEDOWN), int(WXK_HOME), int(WXK_END), int('s'), int('-'), int('=')})
            keys.push_back({code, 1});
        return keys;
    }
};

} // namespace

TEST_F(SnappingKeyFixture, OneViewChangeSendsAtMostOnePairCarryingTheViewShown)
{
    for (const ViewKey& key : ViewKeys()) {
        SCOPED_TRACE(key.code);
        // An uneven view, so that tick snapping has something to move.
        ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(-3.3, -2.1, 17.7, 13.9)));
        Log().Clear();
        const wxRect2DDouble before = plot->GetViewRect();
        EXPECT_TRUE(Press(key.code));
        EXPECT_NE(plot->GetViewRect(), before);
        ExpectPairs(key.pairs);
        // The closing notification tells where the view ended up, snapped.
        for (const Seen& e : Log().events) {
            if (e.name == "wxEVT_PLOTCTRL_VIEW_CHANGED") {
                // The closing notification must carry exactly the snapped origin that the control
                // now shows.
                EXPECT_EQ(e.x, plot->GetViewRect().m_x);
                EXPECT_EQ(e.y, plot->GetViewRect().m_y);
            }
        }
        ExpectTicksOnBothAxes();
    }
}

TEST_F(SnappingKeyFixture, AVetoingListenerNeverLeavesAnAxisWithoutTicks)
{
    Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
    for (const ViewKey& key : ViewKeys()) {
        SCOPED_TRACE(key.code);
        // Vetoing is lifted while the view is reset, or the reset would be refused too.
        Log().AllowAll();
        ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(-3.3, -2.1, 17.7, 13.9)));
        Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
        Log().Clear();
        const wxRect2DDouble before = plot->GetViewRect();
        Press(key.code);
        // The letter zooms ask nobody and snap as usual; the others are
        // refused whole.
        if (key.pairs == 0) {
            EXPECT_NE(plot->GetViewRect(), before);
            EXPECT_TRUE(Log().events.empty());
        } else {
            EXPECT_EQ(plot->GetViewRect(), before);
            // A refused change logs only the CHANGING notification, never its CHANGED.
            EXPECT_EQ(Log().Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_VIEW_CHANGING"}));
        }
        ExpectTicksOnBothAxes();
    }
}

TEST_F(SnappingKeyFixture, MouseAndProgramViewChangesSendOnePair)
{
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"view rectangle", [&] { plot->SetViewRect(wxRect2DDouble(0.7, 0.3, 9.1, 7.7), true); }},
        {"wheel", [&] { Wheel(area, 50, 50, 120); }},
        {"zoom box", [&] { Drag(area, wxPoint(20, 20), wxPoint(90, 80)); }},
        {"axis wheel", [&] { Wheel(plot->GetXAxis(), 10, 5, -120); }},
        {"fit", [&] { plot->FitToCurve(-1, true); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(-3.3, -2.1, 17.7, 13.9)));
        Log().Clear();
        change.second();
        ExpectPairs(1);
        ASSERT_EQ(Log().events.back().name, "wxEVT_PLOTCTRL_VIEW_CHANGED");
        EXPECT_EQ(Log().events.back().x, plot->GetViewRect().m_x);
        EXPECT_EQ(Log().events.back().y, plot->GetViewRect().m_y);
        ExpectTicksOnBothAxes();
    }

    // A pan drag: one pair per step of the drag.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    Log().Clear();
    // A pan sends one pair for each motion, and Drag makes three motions.
    Drag(area, wxPoint(100, 100), wxPoint(70, 90), 3);
    ExpectPairs(3);

    // The history walk goes straight to the view it shows.
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
    // Two equal box zooms put an entry in the history that '[' can return to.
    ASSERT_TRUE(plot->SetZoom(wxRect(10, 10, 120, 100)));
    ASSERT_TRUE(plot->SetZoom(wxRect(10, 10, 120, 100)));
    plot->SetViewRect(wxRect2DDouble(-1, -1, 3, 3));
    Log().Clear();
    Press('[');
    ExpectPairs(1);
}

TEST_F(SnappingKeyFixture, RealPointerLetterZoomsSendNothingAndKeepTheirTicks)
{
    // Raised and painted, so that the simulated pointer reaches a window that is really shown.
    frame->Raise();
    PaintAndWait(plot->GetAreaWindow());
    wxUIActionSimulator sim;
    // A click gives the area the keys.
    sim.MouseMove(plot->GetAreaWindow()->ClientToScreen(wxPoint(60, 60)));
    FlushEvents();
    sim.MouseClick();
    // Waits up to about half a second for the click to give the area the focus.
    for (int i = 0; i < 50 && wxWindow::FindFocus() != plot->GetAreaWindow(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
        FlushEvents();
    }
    if (wxWindow::FindFocus() != plot->GetAreaWindow())
        GTEST_SKIP() << "the display delivers no pointer input";

    Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
    for (int code : {'q', 'w', 'e', 'a', 'd', 'z', 'x', 'c'}) {
        SCOPED_TRACE(char(code));
        Log().Clear();
        const wxPoint2DDouble zoom = plot->GetZoom();
        sim.Char(code);
        // Real key input arrives asynchronously, so the loop polls until the zoom changes or about
        // half a second has passed.
        for (int i = 0; i < 50 && plot->GetZoom() == zoom; ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield(true);
            FlushEvents();
        }
        EXPECT_NE(plot->GetZoom(), zoom);
        // The VIEW_CHANGING veto set above has no effect, because letter zooms never ask.
        ExpectPairs(0);
        ExpectTicksOnBothAxes();
    }
}
