// The data cursor and the selections of the plot control.
#include "plotctrl_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <wx/dcmemory.h>

#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/genericpen.h"

using namespace plotctrltest;
using testsupport::FlushEvents;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// ---------------------------------------------------------------------------
// Data cursor
// ---------------------------------------------------------------------------

TEST_F(PlotFixture, CursorOnDataPointsNotifiesAndRefusesWhatItCannotShow)
{
    // Curve 0 holds three points whose y is x squared; curve 1 is a formula line, so it has no
    // data indexes for the cursor.
    plot->AddCurve(MakeData({0, 1, 2}, {0, 1, 4}), true, false);
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 2, 2)), false, false);

    // Each refusal has its own reason: curve 1 is not point data, index 3 is past the last of
    // three points, -1 is below the first, and there is no curve 2.
    EXPECT_FALSE(plot->SetCursorDataIndex(1, 0, true)) << "not point data";
    EXPECT_FALSE(plot->SetCursorDataIndex(0, 3, true));
    EXPECT_FALSE(plot->SetCursorDataIndex(0, -1, true));
    EXPECT_FALSE(plot->SetCursorDataIndex(2, 0, true));
    // With every request refused, no cursor exists and the point reads as (0, 0).
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(0, 0));

    Log().Clear();
    // An accepted move sends the vetoable notification first and then the closing one, and both
    // carry the new curve, index and point values.
    EXPECT_TRUE(plot->SetCursorDataIndex(0, 2, true));
    ASSERT_EQ(Log().Names(),
              (std::vector<std::string>{"wxEVT_PLOTCTRL_CURSOR_CHANGING", "wxEVT_PLOTCTRL_CURSOR_CHANGED"}));
    for (const Seen& s : Log().events) {
        EXPECT_EQ(s.curveIndex, 0);
        EXPECT_EQ(s.dataIndex, 2);
        EXPECT_EQ(s.x, 2);
        EXPECT_EQ(s.y, 4);
    }
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(2, 4));

    Log().Clear();
    // Asking for the index the cursor already holds returns false and sends nothing, not even the
    // vetoable half.
    EXPECT_FALSE(plot->SetCursorDataIndex(0, 2, true)) << "already there";
    EXPECT_TRUE(Log().events.empty());

    // A veto keeps the cursor and draws nothing.
    Log().Veto(wxEVT_PLOTCTRL_CURSOR_CHANGING);
    // Setting the redraw type to none means any redraw the refused move asked for would show up in
    // the check below.
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_NONE);
    // The veto on the changing notification makes the call return false, and the cursor stays on
    // index 2.
    EXPECT_FALSE(plot->SetCursorDataIndex(0, 1, true));
    EXPECT_EQ(plot->GetCursorDataIndex(), 2);
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_NONE);
    Log().AllowAll();

    // The nearest point to an x.
    EXPECT_TRUE(plot->SetCursorXPoint(0, 1.4));
    // The point nearest to x = 1.4 is chosen: it is 0.4 from x = 1 and 0.6 from x = 2, so index 1
    // wins.
    EXPECT_EQ(plot->GetCursorDataIndex(), 1);

    Log().Clear();
    // Removing an existing cursor sends only the closing notification; there is no vetoable half
    // for an invalidation.
    plot->InvalidateCursor(true);
    EXPECT_EQ(Log().Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_CURSOR_CHANGED"}));
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(0, 0));
    Log().Clear();
    // A second invalidation has no cursor to remove.
    plot->InvalidateCursor(true);
    EXPECT_TRUE(Log().events.empty()) << "no cursor, nothing to tell";
}

// The line's values, checked below, follow y = 2x + 1, so x = 3 gives y = 7.
TEST_F(PlotFixture, CursorOnAFormulaCurveTakesTheValueAtX)
{
    plot->AddCurve(new LineCurve(2, 1, wxRect2DDouble(0, 0, 10, 20)), true, false);
    Log().Clear();
    EXPECT_TRUE(plot->SetCursorXPoint(0, 3, true));
    EXPECT_EQ(plot->GetCursorCurveIndex(), 0);
    // A cursor on a formula curve has no data index, so the index is -1, and the same -1 is
    // carried in the notifications.
    EXPECT_EQ(plot->GetCursorDataIndex(), -1);
    EXPECT_EQ(plot->GetCursorPoint(), wxPoint2DDouble(3, 7));
    ASSERT_EQ(Log().events.size(), 2u);
    EXPECT_EQ(Log().events[1].dataIndex, -1);
    EXPECT_EQ(Log().events[1].y, 7);

    Log().Clear();
    // The same x again changes nothing, so the call returns false and sends no notification.
    EXPECT_FALSE(plot->SetCursorXPoint(0, 3, true));
    EXPECT_TRUE(Log().events.empty());
    // There is no curve 1, so the call is refused.
    EXPECT_FALSE(plot->SetCursorXPoint(1, 3, true));
}

TEST_F(PlotFixture, CursorWhosePointWentIsRemovedAfterThePaintNotInsideIt)
{
    plot->AddCurve(Ramp(5), true, false);
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 4));
    // The pointer is the control's own stored curve, so assigning the shortened data through it
    // changes the control's data without telling the control.
    wxPlotData* data = plot->GetDataCurve(0);
    *data = data->RemovePoints(2, 3);
    // Only two points remain, so the cursor's index 4 no longer exists.
    ASSERT_EQ(data->GetCount(), 2);

    Log().Clear();
    const wxRect r = plot->GetAreaClientRect();
    wxBitmap bmp(r.width, r.height);
    {
        wxMemoryDC mdc(bmp);
        // Drawing into a memory DC runs the same drawing a paint does, and the drawing is where
        // the dead cursor is found.
        plot->DrawAreaWindow(&mdc, r);
    }
    // The removal is noticed while drawing, but its notification must not be sent from inside the
    // drawing.
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_CURSOR_CHANGED"), 0) << "told from inside the drawing";

    // Processing pending events delivers the deferred notification exactly once, and by then the
    // cursor is gone.
    FlushEvents();
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_CURSOR_CHANGED"), 1);
    EXPECT_EQ(plot->GetCursorCurveIndex(), -1);

    // Outside a paint the check tells at once.
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 1));
    *data = data->RemovePoints(1, 1);
    Log().Clear();
    // An update outside drawing returns false and sends its notification at once, without waiting
    // for the event loop.
    EXPECT_FALSE(plot->UpdateCursor());
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_CURSOR_CHANGED"), 1);
}

TEST_F(PlotFixture, MakeCursorVisibleScrollsJustFarEnoughOrCentres)
{
    // The points lie at x = -10, 0 and 50, all at y = 5, so only the horizontal scroll matters
    // below.
    plot->AddCurve(MakeData({-10, 0, 50}, {5, 5, 5}), true, false);
    // Zoom 2 means 2 pixels per plot unit, and the view origin is put at (0, 0).
    ASSERT_TRUE(plot->SetZoom(2, 2, 0, 0));
    // This is the view width in plot units, used for the centring check below.
    const double vw = plot->GetViewRect().m_width;

    ASSERT_TRUE(plot->SetCursorDataIndex(0, 1));
    // The point at x = 0 is on the left edge and already shown, so the view does not move.
    plot->MakeCursorVisible(false);
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(0, 0)) << "already in view";

    ASSERT_TRUE(plot->SetCursorDataIndex(0, 0));
    plot->MakeCursorVisible(false);
    // At zoom 2, four pixels are 2 plot units, so the origin becomes -10 - 2 = -12.
    EXPECT_EQ(plot->GetViewOrigin(), wxPoint2DDouble(-12, 0)) << "four pixels at zoom 2 inside the left edge";

    plot->MakeCursorVisible(true);
    // Centring puts the cursor's x half a view width from the origin, and the zoom is kept.
    EXPECT_DOUBLE_EQ(plot->GetViewOrigin().m_x, -10 - vw / 2);
    EXPECT_EQ(plot->GetZoom(), wxPoint2DDouble(2, 2));
}

TEST_F(PlotFixture, CursorColourShowsAtOnceWithoutRedrawingThePlot)
{
    plot->AddCurve(Ramp(5), true, false);
    plot->SetCursorSize(6);
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 2));
    PaintAndWait(plot->GetAreaWindow());
    const wxBitmap& bmp = plot->GetAreaWindow()->GetBitmap();
    ASSERT_TRUE(bmp.IsOk());
    const wxColour colour(200, 0, 200);
    // The chosen colour is not present before the change, so any pixel of it found afterwards
    // comes from the cursor.
    EXPECT_EQ(testsupport::CountPixels(bmp, colour), 0);

    plot->SetCursorColour(colour);
    EXPECT_EQ(plot->GetCursorColour(), colour);
    // A colour change repaints only the cursor onto the bitmap that is already there; no area
    // redraw is requested.
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_AREA) << "the whole plot is not drawn again";
    EXPECT_GT(testsupport::CountPixels(plot->GetAreaWindow()->GetBitmap(), colour), 0);

    plot->SetCursorColour(wxColour());
    // An invalid colour leaves the previous colour in place.
    EXPECT_EQ(plot->GetCursorColour(), colour) << "a colour that is not Ok is ignored";
}

TEST_F(PlotFixture, CursorSizeIsTheSizeOfTheDrawnCursor)
{
    plot->AddCurve(Ramp(5), true, false);
    ASSERT_TRUE(plot->SetCursorDataIndex(0, 2));
    const wxColour colour(200, 0, 200);
    plot->SetCursorColour(colour);
    // This helper sets the size, forces a full area redraw and paint, and then measures the box of
    // pixels that have the cursor colour.
    auto cursorBox = [this, &colour](int size) {
        plot->SetCursorSize(size);
        plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        PaintAndWait(plot->GetAreaWindow());
        const wxImage image = plot->GetAreaWindow()->GetBitmap().ConvertToImage();
        // The minimum corner starts at the image size and the maximum at -1, so any match moves
        // both; with no match, the returned size would be negative.
        int x0 = image.GetWidth(), y0 = image.GetHeight(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
                    && image.GetBlue(x, y) == colour.Blue()) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return wxSize(x1 - x0 + 1, y1 - y0 + 1);
    };
    // A dot marker of size s covers 3s pixels each way (the marker drawer's
    // rule).
    EXPECT_EQ(cursorBox(4), wxSize(12, 12));
    // Size 10 gives 3 × 10 = 30 pixels on each side.
    EXPECT_EQ(cursorBox(10), wxSize(30, 30));
    // The cursor size is reported as a square of the value that was set.
    EXPECT_EQ(plot->GetCursorSize(), wxSize(10, 10));
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

TEST_F(PlotFixture, SelectionModeDecidesWhatANewSelectionClears)
{
    // Each case gives the number of ranges each curve holds, and the number of selection
    // notifications, after selecting {0} on curve 1 in one mode.
    struct Case {
        int mode;
        int curve0Ranges; // of curve 0's {0..1} after selecting {0} on curve 1
        int curve1Ranges; // of curve 1's {3..4} plus the new one
        int changes;      // selection notifications
    };
    // ONE_RANGE clears both earlier ranges: 2 clearings plus the selection make 3 notifications.
    // ONE_CURVE clears only the other curve, so curve 1 keeps {3..4}. ONE_RANGE_PER_CURVE clears
    // only curve 1. ANY clears nothing.
    const Case cases[] = {
        {wxPLOTCTRL_SELECT_ONE_RANGE, 0, 1, 3},
        {wxPLOTCTRL_SELECT_ONE_CURVE, 0, 2, 2},
        {wxPLOTCTRL_SELECT_ONE_RANGE_PER_CURVE, 1, 1, 2},
        {wxPLOTCTRL_SELECT_ANY, 1, 2, 1},
    };
    plot->AddCurve(Ramp(5), false, false);
    plot->AddCurve(Ramp(5), false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode ANY is set so that the two starting ranges can sit side by side before the mode
        // under test is switched on.
        plot->SetSelectionMode(wxPLOTCTRL_SELECT_ANY);
        plot->ClearSelectedRanges(-1);
        ASSERT_TRUE(plot->SelectDataRange(0, wxIntRange(0, 1)));
        ASSERT_TRUE(plot->SelectDataRange(1, wxIntRange(3, 4)));

        plot->SetSelectionMode(c.mode);
        // The log is built after the setup, so it holds only what the tested selection sends.
        SelLog sel(frame);
        EXPECT_TRUE(plot->SelectDataRange(1, wxIntRange(0, 0), true));
        EXPECT_EQ(plot->GetSelectionCount(0), c.curve0Ranges);
        EXPECT_EQ(plot->GetSelectionCount(1), c.curve1Ranges);
        ASSERT_EQ(int(sel.events.size()), c.changes);
        // Clearing comes first, then the selection itself.
        EXPECT_TRUE(sel.events.back().selecting);
        EXPECT_EQ(sel.events.back().curveIndex, 1);
        EXPECT_EQ(sel.events.back().dataRange, wxIntRange(0, 0));
        // Every notification before the last one is a clearing.
        for (size_t i = 0; i + 1 < sel.events.size(); ++i)
            EXPECT_FALSE(sel.events[i].selecting);
    }
}

TEST_F(PlotFixture, SelectingRefusesWhatChangesNothing)
{
    plot->AddCurve(Ramp(10), true, false);
    SelLog sel(frame);

    // Refusals, in order: a reversed range, a negative start, an end past the last of ten indexes
    // (9), and a curve that does not exist.
    EXPECT_FALSE(plot->SelectDataRange(0, wxIntRange(5, 3), true));
    EXPECT_FALSE(plot->SelectDataRange(0, wxIntRange(-1, 3), true));
    EXPECT_FALSE(plot->SelectDataRange(0, wxIntRange(8, 10), true));
    EXPECT_FALSE(plot->SelectDataRange(1, wxIntRange(0, 1), true));
    EXPECT_TRUE(plot->SelectDataRange(0, wxIntRange(2, 6), true));
    // A range inside one already selected changes nothing, so it is refused and sends no
    // notification.
    EXPECT_FALSE(plot->SelectDataRange(0, wxIntRange(3, 4), true)) << "already selected";
    EXPECT_EQ(sel.events.size(), 1u);

    EXPECT_FALSE(plot->SelectPlotRect(0, wxRect2DDouble(1, 1, 0, 0), true)) << "no width, no height";
    EXPECT_FALSE(plot->SelectPlotRect(0, wxRect2DDouble(-9, 0, 2, 20), true)) << "left of every point";
    // After the refused rectangles, the single range from the accepted selection is all that
    // remains.
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(2, 6)}));

    // Mode none refuses every selecting operation, yet clearing works.
    plot->SetSelectionMode(wxPLOTCTRL_SELECT_NONE);
    EXPECT_FALSE(plot->SelectDataRange(0, wxIntRange(0, 0)));
    EXPECT_FALSE(plot->DeselectDataRange(0, wxIntRange(2, 2)));
    EXPECT_FALSE(plot->SelectXRange(0, wxDoubleRange(0, 9)));
    // Clearing still returns true in mode none, because there was a range to clear.
    EXPECT_TRUE(plot->ClearSelectedRanges(0));
    EXPECT_FALSE(plot->HasSelection());
}

TEST_F(PlotFixture, RectangleWithANotFiniteFieldIsReported)
{
    plot->AddCurve(Ramp(5), true, false);
    const struct {
        wxRect2DDouble rect;
        const char* message;
    } cases[] = {
        {wxRect2DDouble(kNaN, 0, 1, 1), "Selection x is NaN"},
        {wxRect2DDouble(0, kNaN, 1, 1), "Selection y is NaN"},
        {wxRect2DDouble(0, 0, kNaN, 1), "Selection width is NaN"},
        {wxRect2DDouble(0, 0, 1, HUGE_VAL), "Selection height is NaN"},
    };
    for (const auto& c : cases) {
        Log().Clear();
        // Each rectangle with a non-finite field is refused and reported by exactly one
        // notification that carries that field's message.
        EXPECT_FALSE(plot->SelectPlotRect(-1, c.rect, true));
        ASSERT_EQ(Log().events.size(), 1u) << c.message;
        EXPECT_EQ(Log().events[0].text, c.message);
    }
    // No refused rectangle left any selection behind.
    EXPECT_FALSE(plot->HasSelection());
}

TEST_F(PlotFixture, XRangeOnOrderedPointsSelectsTheIndexesInside)
{
    // The x values are ordered while the y values jump around, so only x can decide what falls
    // inside an x range.
    plot->AddCurve(MakeData({0, 1, 2, 3, 4}, {0, 9, -9, 3, 4}), true, false);
    // Height 0: an x range only.
    const wxRect2DDouble xOnly(0.6, 0, 1.8, 0);
    // The x range from 0.6 to 2.4 holds x = 1 and 2, so indexes 1 and 2 are selected whatever
    // their y values of 9 and -9.
    EXPECT_TRUE(plot->SelectPlotRect(0, xOnly, true));
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(1, 2)}));
    ASSERT_EQ(plot->GetCurveSelection(0)->GetCount(), 1);
    // The x range is also kept as plot values, ending at 0.6 + 1.8 = 2.4.
    EXPECT_DOUBLE_EQ((*plot->GetCurveSelection(0))[0].m_max, 2.4);

    // A band over every y picks the same points whatever their y.
    plot->ClearSelectedRanges(0);
    EXPECT_TRUE(plot->SelectXRange(0, wxDoubleRange(0.6, 2.4), true));
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(1, 2)}));

    // Modes that clear the curve before a new range end with the index range
    // only: the x range stored first is cleared again.
    for (int mode : {wxPLOTCTRL_SELECT_ONE_RANGE, wxPLOTCTRL_SELECT_ONE_RANGE_PER_CURVE}) {
        plot->ClearSelectedRanges(-1);
        plot->SetSelectionMode(mode);
        SelLog sel(frame);
        EXPECT_TRUE(plot->SelectPlotRect(0, xOnly, true));
        EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)), (std::vector<wxIntRange>{wxIntRange(1, 2)}));
        // The x range stored along the way has been cleared, so the list of x ranges ends empty.
        EXPECT_TRUE(Ranges(plot->GetCurveSelection(0)).empty());
        EXPECT_EQ(sel.events.size(), 1u) << "the cleared x range alone is no index change";
    }
}

TEST_F(PlotFixture, RectangleOnUnorderedPointsListsExactlyThePointsThatChanged)
{
    // x not ordered; inside (1..3, 0..10): indexes 1, 2, 4, 5.
    plot->AddCurve(MakeData({5, 1, 2, 0, 3, 2.5, 9}, {1, 1, 1, 1, 1, 1, 1}), true, false);
    // Index 2 is selected before the rectangle, so it must not be reported as changed.
    ASSERT_TRUE(plot->SelectDataRange(0, wxIntRange(2, 2)));
    SelLog sel(frame);

    // The rectangle spans x from 1 to 3 and y from 0 to 10, and holds x = 1, 2, 3 and 2.5, which
    // are indexes 1, 2, 4 and 5.
    EXPECT_TRUE(plot->SelectPlotRect(0, wxRect2DDouble(1, 0, 2, 10), true));
    EXPECT_EQ(Ranges(plot->GetDataCurveSelection(0)),
              (std::vector<wxIntRange>{wxIntRange(1, 2), wxIntRange(4, 5)}));
    ASSERT_EQ(sel.events.size(), 1u);
    // The change lists only the newly selected indexes, leaving out 2, and the notification's data
    // range is the first changed run (1, 1).
    EXPECT_EQ(sel.events[0].changed, (std::vector<wxIntRange>{wxIntRange(1, 1), wxIntRange(4, 5)}));
    EXPECT_EQ(sel.events[0].dataRange, wxIntRange(1, 1));
    // The rectangle's x span is also stored as a plot range.
    EXPECT_EQ(Ranges(plot->GetCurveSelection(0)), (std::vector<wxDoubleRange>{wxDoubleRange(1, 3)}));

    EXPECT_FALSE(plot->SelectPlotRect(0, wxRect2DDouble(1, 0, 2, 10), true)) << "nothing left to change";

    // Deselecting a y band takes the points out again.
    sel.events.clear();
    // Every y equals 1, so the band from 0.5 to 1.5 holds all four selected points, and all four
    // are deselected.
    EXPECT_TRUE(plot->DeselectYRange(0, wxDoubleRange(0.5, 1.5), true));
    EXPECT_EQ(plot->GetSelectionCount(0), 0);
    ASSERT_EQ(sel.events.size(), 1u);
    EXPECT_FALSE(sel.events[0].selecting);
    EXPECT_EQ(sel.events[0].changed, (std::vector<wxIntRange>{wxIntRange(1, 2), wxIntRange(4, 5)}));
}

TEST_F(PlotFixture, RectangleSelectionMatchesPointByPointSelection)
{
    // Many short runs against a selection that already holds many ranges:
    // the runs merged in one pass must give what point-by-point adding and
    // removing gives.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<double> xs, ys;
    for (int i = 0; i < 3000; ++i) {
        xs.push_back(u(rng));
        ys.push_back(u(rng));
    }
    plot->AddCurve(MakeData(xs, ys), true, false);
    wxIntRangeSelection expect;
    // Selecting index pairs i and i + 1 for every third i leaves about 1000 two-point ranges with
    // one-index gaps between them.
    for (int i = 0; i < 3000; i += 3) {
        plot->SelectDataRange(0, wxIntRange(i, i + 1));
        expect.AddRange(wxIntRange(i, i + 1));
    }

    const struct {
        wxRect2DDouble rect;
        bool select;
    } steps[] = {
        {wxRect2DDouble(10, 10, 50, 50), true},
        {wxRect2DDouble(30, 0, 40, 100), false},
        {wxRect2DDouble(0, 20, 100, 30), true},
        {wxRect2DDouble(0, 0, 100, 100), false},
    };
    for (const auto& s : steps) {
        for (int k = 0; k < 3000; ++k) {
            const double x = xs[size_t(k)], y = ys[size_t(k)];
            const wxRect2DDouble& r = s.rect;
            // The rectangle's edges count as inside, so the expectation is built with inclusive
            // comparisons.
            if (r.m_x <= x && x <= r.m_x + r.m_width && r.m_y <= y && y <= r.m_y + r.m_height) {
                if (s.select)
                    expect.AddRange(wxIntRange(k, k));
                else
                    expect.RemoveRange(wxIntRange(k, k));
            }
        }
        // The last argument is false, so no notifications are involved; only the stored selection
        // is compared.
        plot->SelectRectangle(0, s.rect, s.select, false);
        EXPECT_TRUE(*plot->GetDataCurveSelection(0) == expect);
    }
    // The random values lie in [0, 100), so the final deselection of the whole square takes out
    // every point.
    EXPECT_EQ(plot->GetSelectionCount(0), 0);
}

TEST_F(PlotFixture, XRangeOnAFormulaCurveSelectsTheRange)
{
    // A line over x from 0 to 10, so selections are stored as plot ranges rather than indexes.
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(0, 0, 10, 10)), true, false);
    SelLog sel(frame);
    EXPECT_TRUE(plot->SelectXRange(0, wxDoubleRange(2, 4), true));
    // From 2.5 to 3 lies inside the selected 2 to 4, so nothing changes and no notification is
    // sent.
    EXPECT_FALSE(plot->SelectXRange(0, wxDoubleRange(2.5, 3), true));
    EXPECT_EQ(plot->GetSelectionCount(0), 1);
    ASSERT_EQ(sel.events.size(), 1u);
    // The notification carries the plot range, not an index range.
    EXPECT_EQ(sel.events[0].curveRange, wxDoubleRange(2, 4));
    EXPECT_TRUE(plot->DeselectXRange(0, wxDoubleRange(2.5, 3), true));
    // Deselecting a piece from the middle splits 2 to 4 into two ranges.
    EXPECT_EQ(plot->GetSelectionCount(0), 2);
}
