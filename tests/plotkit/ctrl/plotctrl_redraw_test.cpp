// Partial redraws of the plot area against full redraws. Whatever the area
// draws into its cached bitmap (a whole paint, pieces of a damaged region,
// the strip a change redraws) must hold exactly the pixels that a full
// redraw of the same state draws into a fresh bitmap.
//
// The differential test runs seeded random sequences of operations on a
// shown control and compares after every operation. KELVANE_REDRAW_SEQUENCES
// sets the number of sequences (a long run by hand), KELVANE_REDRAW_SEED the
// first seed (to replay a failure alone) and KELVANE_REDRAW_DUMP a folder
// where a failing comparison leaves full.png and cache.png.
#include "plotctrl_areacompare.h"
#include "plotctrl_randomplot.h"
#include "plotctrl_input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/data/plotfunction.h"
#include "plotkit/data/plotmarker.h"

using namespace plotctrltest;

namespace {

// Random pieces of the area: what a partial expose asks to be drawn.
wxRegion RandomPieces(std::mt19937& rng, const wxRect& client)
{
    wxRegion pieces;
    const int count = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < count; ++i) {
        const int w = std::uniform_int_distribution<int>(1, std::max(1, client.width / 2))(rng);
        const int h = std::uniform_int_distribution<int>(1, std::max(1, client.height / 2))(rng);
        const int x = std::uniform_int_distribution<int>(0, std::max(0, client.width - w))(rng);
        const int y = std::uniform_int_distribution<int>(0, std::max(0, client.height - h))(rng);
        pieces.Union(wxRect(x, y, w, h));
    }
    return pieces;
}

// ---------------------------------------------------------------------------
// The differential test
// ---------------------------------------------------------------------------

class RandomSequences : public RandomPlotFixture {
protected:
    // One random operation; its description goes to `steps`.
    void Operate(bool& pieces)
    {
        pieces = false;
        const int op = Int(0, 30);
        steps << " [" << op << "]";
        switch (op) {
        case 0:
        case 1:
        case 2: {
            const int c = RandomDataCurve();
            if (c < 0)
                break;
            const int n = plot->GetDataCurve(c)->GetCount();
            int index = Int(0, n - 1);
            if (c == plot->GetCursorCurveIndex() && Chance(0.6))
                index = std::max(0, std::min(n - 1, plot->GetCursorDataIndex() + Int(-2, 2)));
            steps << " cursor " << c << ":" << index;
            plot->SetCursorDataIndex(c, index, Chance(0.5));
            break;
        }
        case 3:
        case 4:
            steps << " key step";
            Key(area, Chance(0.5) ? '.' : ',');
            break;
        case 5: {
            const int c = RandomCurve();
            steps << " cursor x on " << c;
            plot->SetCursorXPoint(c, Real(-1, 11), true);
            break;
        }
        case 6:
            steps << " cursor colour";
            plot->SetCursorColour(Colour());
            break;
        case 7: {
            const int size = Int(1, 12);
            steps << " cursor size " << size;
            plot->SetCursorSize(size);
            break;
        }
        case 8:
            steps << " invalidate cursor";
            plot->InvalidateCursor(Chance(0.5));
            break;
        case 9:
        case 10: {
            const int c = RandomDataCurve();
            if (c < 0)
                break;
            const int n = plot->GetDataCurve(c)->GetCount();
            const int a = Int(0, n - 1);
            const wxIntRange range(a, std::min(n - 1, a + (Chance(0.5) ? 0 : Int(0, n / 2))));
            const bool select = Chance(0.6);
            steps << (select ? " select " : " deselect ") << c << ":" << range.m_min << "-" << range.m_max;
            plot->DoSelectDataRange(c, range, select, Chance(0.5));
            break;
        }
        case 11: {
            const int c = Chance(0.2) ? -1 : RandomCurve();
            const wxRect2DDouble v = plot->GetViewRect();
            const double x = v.m_x + v.m_width * Real(-0.1, 1.1);
            const wxDoubleRange range(x, x + (Chance(0.3) ? 0.0 : v.m_width * Real(0, 0.5)));
            const bool select = Chance(0.6);
            steps << (select ? " select x " : " deselect x ") << c;
            if (select)
                plot->SelectXRange(c, range, true);
            else
                plot->DeselectXRange(c, range, true);
            break;
        }
        case 12: {
            const int c = Chance(0.2) ? -1 : RandomCurve();
            const wxPoint2DDouble a = Spot();
            const bool select = Chance(0.6);
            steps << (select ? " select rect " : " deselect rect ") << c;
            plot->SelectRectangle(c, wxRect2DDouble(a.m_x, a.m_y, Real(0, 6), Real(0, 6)), select, true);
            break;
        }
        case 13:
        case 14: {
            const int c = Chance(0.3) ? -1 : RandomCurve();
            steps << " clear " << c;
            plot->ClearSelectedRanges(c, Chance(0.5));
            break;
        }
        case 15: {
            const int mode = Int(0, 4);
            steps << " mode " << mode;
            plot->SetSelectionMode(mode);
            break;
        }
        case 16: {
            const int func = Chance(0.7) ? wxPLOTCTRL_MOUSE_SELECT : wxPLOTCTRL_MOUSE_DESELECT;
            plot->SetAreaMouseFunction(func);
            plot->SetAreaMouseMarker(Int(1, 3));
            const wxPoint from = AreaPoint(), to = AreaPoint();
            steps << " drag " << func << " (" << from.x << "," << from.y << ")-(" << to.x << "," << to.y << ")";
            Drag(area, from, to);
            plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
            break;
        }
        case 17: {
            // A click on a point: the cursor, or a selection of the point.
            const int c = RandomDataCurve();
            if (c < 0)
                break;
            wxPlotData* data = plot->GetDataCurve(c);
            const int k = Int(0, data->GetCount() - 1);
            const int func = Int(0, 2) == 0 ? wxPLOTCTRL_MOUSE_SELECT : wxPLOTCTRL_MOUSE_ZOOM;
            plot->SetAreaMouseFunction(func);
            const int x = plot->GetClientCoordFromPlotX(data->GetXValue(k));
            const int y = plot->GetClientCoordFromPlotY(data->GetYValue(k));
            steps << " click " << func << " at " << c << ":" << k;
            Mouse(area, wxEVT_LEFT_DOWN, x, y, true);
            Mouse(area, wxEVT_LEFT_UP, x, y, false);
            plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_ZOOM);
            break;
        }
        case 18:
            if (Chance(0.3)) {
                // Clears a selection, or else removes the cursor.
                steps << " key escape";
                Key(area, WXK_ESCAPE);
            } else {
                steps << " key select";
                Key(area, WXK_SPACE, Chance(0.5) ? kShift : kCtrl);
            }
            break;
        case 19: {
            const int what = Int(0, 2);
            steps << " colour " << what;
            if (what == 0)
                plot->SetBackgroundColour(Colour());
            else if (what == 1)
                plot->SetGridColour(Colour());
            else if (wxPlotCurve* curve = plot->GetCurve(RandomCurve())) {
                curve->SetPen(Int(0, 2), Pen(14));
                plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
            }
            break;
        }
        case 20:
            steps << " add marker";
            plot->AddMarker(Marker());
            plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
            pieces = Chance(0.5);
            break;
        case 21:
            if (plot->GetPlotMarkers().GetCount()) {
                steps << " remove marker";
                plot->RemoveMarker(Int(0, int(plot->GetPlotMarkers().GetCount()) - 1));
                plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
            }
            break;
        case 22:
            if (plot->GetCurveCount() < 4) {
                steps << " add curve";
                plot->AddCurve(NewCurve(), Chance(0.5), Chance(0.5));
            } else {
                steps << " delete curve";
                plot->DeleteCurve(RandomCurve(), Chance(0.5));
            }
            break;
        case 23:
            if (plot->GetCurveCount() > 0) {
                steps << " delete curve";
                plot->DeleteCurve(RandomCurve(), Chance(0.5));
            }
            break;
        case 24: {
            steps << " active curve";
            plot->SetActiveIndex(RandomCurve(), Chance(0.5));
            break;
        }
        case 25: {
            const wxRect2DDouble v = plot->GetViewRect();
            steps << " scroll";
            plot->SetOrigin(v.m_x + Real(-3, 3), v.m_y + Real(-3, 3), true);
            pieces = Chance(0.5);
            break;
        }
        case 26: {
            const wxRect2DDouble v = plot->GetViewRect();
            const double f = Real(0.3, 2.5);
            steps << " zoom " << f;
            plot->SetViewRect(wxRect2DDouble(v.m_x + v.m_width * (1 - f) / 2, v.m_y + v.m_height * (1 - f) / 2,
                                             v.m_width * f, v.m_height * f),
                               true);
            pieces = Chance(0.5);
            break;
        }
        case 27: {
            const int w = Int(180, 480), h = Int(140, 360);
            steps << " resize " << w << "x" << h;
            plot->SetSize(w, h);
            pieces = Chance(0.7);
            break;
        }
        case 28: {
            const int which = Int(0, 3);
            steps << " option " << which;
            if (which == 0)
                plot->SetDrawSymbols(!plot->GetDrawSymbols());
            else if (which == 1)
                plot->SetDrawLines(!plot->GetDrawLines());
            else if (which == 2)
                plot->SetDrawSpline(!plot->GetDrawSpline());
            else
                plot->SetDrawGrid(!plot->GetDrawGrid());
            break;
        }
        case 29: {
            // A view a few doubles wide: one double spans many pixels, and
            // a sampled curve's columns share their samples.
            const wxRect2DDouble v = plot->GetViewRect();
            const double x = v.m_x + v.m_width * Real(0, 1), y = v.m_y + v.m_height * Real(0, 1);
            const double w = (std::nextafter(x, HUGE_VAL) - x) * Real(2, 40);
            const double h = Chance(0.5) ? v.m_height : (std::nextafter(y, HUGE_VAL) - y) * Real(2, 40);
            steps << " doubles wide " << w;
            plot->SetViewRect(wxRect2DDouble(x, y - h / 2, w, h), true);
            break;
        }
        default:
            steps << " expose in pieces";
            plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
            pieces = true;
            break;
        }
    }
};

// The sequences run in blocks, each its own test, so that the test program's
// shards stay balanced: block b takes every kSequenceBlocks-th sequence.
const int kSequenceBlocks = 8;

class RandomSequenceBlocks : public RandomSequences, public testing::WithParamInterface<int> {};

TEST_P(RandomSequenceBlocks, EveryStateTheCacheHoldsIsAFullRedraw)
{
    const int sequences = EnvInt("KELVANE_REDRAW_SEQUENCES", 200);
    const unsigned firstSeed = unsigned(EnvInt("KELVANE_REDRAW_SEED", 1));
    long states = 0;
    for (int s = GetParam(); s < sequences; s += kSequenceBlocks) {
        const unsigned seed = firstSeed + unsigned(s);
        rng.seed(seed);
        steps.str("");
        steps << "seed " << seed << ":";
        NewState();
        ASSERT_TRUE(Settled()) << steps.str();
        const int length = Int(1, 6);
        for (int i = 0; i < length; ++i) {
            bool pieces = false;
            Operate(pieces);
            const wxRegion region = RandomPieces(rng, plot->GetAreaClientRect());
            ASSERT_TRUE(Settled(pieces ? &region : nullptr)) << steps.str();
            ++states;
        }
    }
    std::printf("[          ] block %d: %ld states after an operation\n", GetParam(), states);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RandomSequenceBlocks, testing::Range(0, kSequenceBlocks));

// ---------------------------------------------------------------------------
// The cases found first
// ---------------------------------------------------------------------------

class ReportedCases : public RedrawFixture {
protected:
    // An active x-ordered curve of n points with dots, the cursor on its
    // middle point.
    void ActiveCurveWithCursor(int cursorSize, int n = 40)
    {
        plot->BeginBatch();
        plot->AddCurve(Curve(n, 5, 3, true, 7), true);
        plot->SetDrawSymbols(true);
        plot->SetCursorSize(cursorSize);
        plot->SetCursorDataIndex(0, n / 2);
        plot->EndBatch(true);
        ASSERT_TRUE(Settled());
    }
};

TEST_F(ReportedCases, CursorStepsAtEverySize)
{
    for (int size : {1, 2, 3, 4, 6, 9, 12}) {
        SCOPED_TRACE(size);
        plot->DeleteCurve(-1);
        ActiveCurveWithCursor(size);
        for (int index : {21, 22, 21, 20, 19, 0, 1, 39, 38}) {
            ASSERT_TRUE(plot->SetCursorDataIndex(0, index));
            ASSERT_TRUE(Settled()) << "after the step to " << index;
        }
        for (int i = 0; i < 3; ++i) {
            Key(area, ',');
            ASSERT_TRUE(Settled()) << "after a key step";
        }
    }
}

TEST_F(ReportedCases, RemovingTheCursorRemovesItsPixels)
{
    for (int size : {2, 3, 6, 12}) {
        SCOPED_TRACE(size);
        plot->DeleteCurve(-1);
        ActiveCurveWithCursor(size);
        plot->InvalidateCursor(true);
        EXPECT_TRUE(Settled());
    }
}

TEST_F(ReportedCases, ANewCursorColourOrSizeReachesEveryPixelOfTheCursor)
{
    for (int size : {2, 3, 4, 6, 9}) {
        SCOPED_TRACE(size);
        plot->DeleteCurve(-1);
        ActiveCurveWithCursor(size);
        plot->SetCursorColour(wxColour(200, 0, 200));
        EXPECT_TRUE(Settled()) << "colour";
        plot->SetCursorSize(size + 3);
        EXPECT_TRUE(Settled()) << "larger";
        plot->SetCursorSize(1);
        EXPECT_TRUE(Settled()) << "smaller";
    }
}

// Points closer than a pixel: a dot reaches past the pixels of its
// neighbours, which may share its column.
TEST_F(ReportedCases, SelectingOnTheActiveCurveRedrawsTheWholeDots)
{
    ActiveCurveWithCursor(2, 600);
    for (int k = 100; k < 160; ++k) {
        EXPECT_TRUE(plot->SelectDataRange(0, wxIntRange(k, k)));
        ASSERT_TRUE(Settled()) << "select " << k;
    }
    EXPECT_TRUE(plot->DeselectDataRange(0, wxIntRange(120, 124)));
    EXPECT_TRUE(Settled()) << "deselect";
}

TEST_F(ReportedCases, AWideLineMarkerSurvivesSelectionsAndSteps)
{
    ActiveCurveWithCursor(2);
    wxPlotMarker line;
    line.MakeSegmentMarker(wxRect2DDouble(1, 1, 8, 7), wxGenericPen(wxGenericColour(*wxBLUE), 14));
    plot->AddMarker(line);
    plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
    ASSERT_TRUE(Settled());
    for (int k = 0; k < 40; k += 3) {
        plot->SelectDataRange(0, wxIntRange(k, k));
        ASSERT_TRUE(Settled()) << "select " << k;
        plot->SetCursorDataIndex(0, k);
        ASSERT_TRUE(Settled()) << "cursor " << k;
    }
}

// Large ellipses whose centre lies far left of a strip reach into it: an
// ellipse marker's box runs from a size left to two sizes right of its point.
TEST_F(ReportedCases, LargeEllipseMarkersReachIntoStripsFarFromTheirCentre)
{
    const struct {
        int size;
        int distance;  // pixels from the centre to the strip's point
    } cases[] = {{40, 70}, {40, 75}, {60, 100}, {150, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " px at " << c.distance << " px");
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        ActiveCurveWithCursor(2, 400);
        const double x = plot->GetDataCurve(0)->GetXValue(250);
        const double y = plot->GetDataCurve(0)->GetYValue(250);
        wxPlotMarker dot;
        dot.MakeDotMarker(wxPoint2DDouble(x - c.distance / plot->GetZoom().m_x, y), wxSize(c.size, c.size),
                          wxGenericPen(wxGenericColour(*wxBLUE), 2), wxGenericBrush(wxGenericColour(*wxCYAN)));
        plot->AddMarker(dot);
        plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        ASSERT_TRUE(Settled());
        plot->SelectDataRange(0, wxIntRange(250, 250));
        EXPECT_TRUE(Settled()) << "select";
        plot->SetCursorDataIndex(0, 250);
        EXPECT_TRUE(Settled()) << "cursor step";
    }
}

TEST_F(ReportedCases, AResizedAreaDrawnInPiecesKeepsALargeMarkerWhole)
{
    ActiveCurveWithCursor(2);
    wxPlotMarker dot;
    dot.MakeDotMarker(wxPoint2DDouble(5, 5), wxSize(132, 132), wxGenericPen(wxGenericColour(*wxBLUE), 3),
                      wxGenericBrush(wxGenericColour(*wxGREEN)));
    plot->AddMarker(dot);
    plot->SetSize(520, 400);
    testsupport::FlushEvents();
    std::mt19937 rng(5);
    for (int i = 0; i < 8; ++i) {
        plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        const wxRegion pieces = RandomPieces(rng, plot->GetAreaClientRect());
        ASSERT_TRUE(Settled(&pieces)) << "expose " << i;
    }
}

TEST_F(ReportedCases, ClearingTheSelectionsTwiceThenMovingTheCursor)
{
    for (int size : {2, 5, 9}) {
        SCOPED_TRACE(size);
        plot->DeleteCurve(-1);
        ActiveCurveWithCursor(size);
        plot->SelectDataRange(0, wxIntRange(10, 25));
        ASSERT_TRUE(Settled());
        plot->ClearSelectedRanges(-1, true);
        ASSERT_TRUE(Settled()) << "first clear";
        plot->ClearSelectedRanges(-1, true);
        ASSERT_TRUE(Settled()) << "second clear";
        plot->SetCursorDataIndex(0, 30);
        ASSERT_TRUE(Settled()) << "cursor";
    }
}

// A range of no width on a sampled curve can hold a column's x: that column
// changes pen and gets a dot.
TEST_F(ReportedCases, AZeroWidthRangeOnASampledCurveIsRedrawn)
{
    plot->AddCurve(new WaveCurve(3, 1, 5), true);
    ASSERT_TRUE(Settled());
    const double x = plot->GetPlotCoordFromClientX(100);
    ASSERT_TRUE(plot->SelectXRange(0, wxDoubleRange(x, x)));
    EXPECT_TRUE(Settled());
}

// Where one step between doubles spans many pixels, the columns whose
// samples fall in a range reach beyond the pixels of the range's ends.
TEST_F(ReportedCases, ASelectionWhereADoubleSpansManyPixels)
{
    const struct {
        const char* formula;
        wxRect2DDouble view;
        double from, to;  // of the view's width
    } cases[] = {
        {"log(x)", wxRect2DDouble(1685.24590163934, 7.4296667678286186, 4.39e-12, 1.28e-12), 0.2, 0.45},
        {"log(x)", wxRect2DDouble(1685.24590163934, 7.4296667678286186, 4.39e-12, 1.28e-12), 0.61, 0.62},
        {"log(x)", wxRect2DDouble(1685.24590163934, 7.4296667678286186, 9e-13, 1.28e-12), 0.3, 0.5},
        {"x*x", wxRect2DDouble(3.0, 9.0, 3e-14, 2e-13), 0.3, 0.5},
    };
    plot->SetSize(900, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        plot->DeleteCurve(-1);
        wxPlotFunction* f = new wxPlotFunction;
        ASSERT_EQ(f->Create(c.formula, "x"), -1);
        f->SetPen(wxPLOTPEN_SELECTED, wxGenericPen(wxGenericColour(200, 0, 0), 3));
        plot->AddCurve(f, true);
        plot->SetViewRect(c.view);
        ASSERT_TRUE(Settled());
        const wxRect2DDouble v = plot->GetViewRect();
        ASSERT_TRUE(plot->SelectXRange(0, wxDoubleRange(v.m_x + c.from * v.m_width, v.m_x + c.to * v.m_width)));
        EXPECT_TRUE(Settled()) << "select";
        ASSERT_TRUE(plot->DeselectXRange(0, wxDoubleRange(v.m_x + c.from * v.m_width, v.m_x + c.to * v.m_width)));
        EXPECT_TRUE(Settled()) << "deselect";
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Selections among scattered (not x-ordered) points
// ---------------------------------------------------------------------------

namespace {

class ScatteredSelections : public RandomPlotFixture {
protected:
    // An unordered curve of n points across the view, a few of them far
    // outside it and (with gaps) a few not numbers.
    wxPlotData* Scatter(int n, bool gaps)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(Real(0, 10));
            ys.push_back(Real(0, 10));
            if (Chance(0.03))
                (Chance(0.5) ? xs.back() : ys.back()) = Real(-1e6, 1e6);
            if (gaps && Chance(0.03))
                (Chance(0.5) ? xs.back() : ys.back()) = std::nan("");
        }
        return MakeData(xs, ys);
    }

    // The cache after the paints that follow a change, against a plain
    // drawing of the whole area.
    ::testing::AssertionResult PaintedAsPlainRedraw()
    {
        testsupport::FlushEvents();
        area->PrepareBitmap(wxRegion(plot->GetAreaClientRect()));
        return CacheIsPlainRedraw(plot);
    }
};

} // namespace

// Selecting points on the left of a scattered curve, taking some of them
// back and clearing the rest each draw only the ink of the points that
// changed (and of the lines between them), not the whole area.
TEST_F(ScatteredSelections, ChangesDrawOnlyTheInkOfThePointsThatChanged)
{
    rng.seed(5);
    plot->SetSize(400, 300);
    plot->SetSelectionMode(wxPLOTCTRL_SELECT_ANY);
    plot->SetDrawSymbols(true);
    plot->AddCurve(Scatter(300, false), true);
    ASSERT_TRUE(PaintedAsPlainRedraw());
    const struct {
        const char* what;
        std::function<bool()> change;
    } changes[] = {
        { "select", [&] { return plot->SelectRectangle(0, wxRect2DDouble(-1, -1, 3, 12), true); } },
        { "deselect", [&] { return plot->SelectRectangle(0, wxRect2DDouble(-1, 5, 3, 6), false); } },
        { "select a range", [&] { return plot->SelectDataRange(0, wxIntRange(40, 40)); } },
        { "clear", [&] { return plot->ClearSelectedRanges(0); } },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        plot->fullRenders = 0;
        ASSERT_TRUE(c.change());
        testsupport::FlushEvents();
        EXPECT_EQ(plot->fullRenders, 0);
        EXPECT_TRUE(PaintedAsPlainRedraw());
    }
}

// Seeded random selections, deselections and clears on scattered curves
// with random pens (their dots reach as far as the pens' widths), lines,
// dots or a spline, a cursor on a curve or not: every state the cache holds
// is a plain full redraw. KELVANE_SCATTER_SEQUENCES sets the number of
// sequences, KELVANE_REDRAW_SEED the first seed.
TEST_F(ScatteredSelections, EveryStateIsAPlainFullRedraw)
{
    const int sequences = EnvInt("KELVANE_SCATTER_SEQUENCES", 40);
    const unsigned firstSeed = unsigned(EnvInt("KELVANE_REDRAW_SEED", 1));
    for (int s = 0; s < sequences; ++s) {
        const unsigned seed = firstSeed + unsigned(s);
        rng.seed(seed);
        steps.str("");
        steps << "seed " << seed << ":";
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->SetSize(Int(200, 420), Int(150, 320));
        plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
        plot->SetSelectionMode(Chance(0.8) ? wxPLOTCTRL_SELECT_ANY : Int(1, 3));
        plot->SetDrawLines(!Chance(0.2));
        plot->SetDrawSymbols(Chance(0.7));
        plot->SetDrawSpline(Chance(0.1));
        for (int c = Int(1, 2); c > 0; --c) {
            wxPlotData* data = Scatter(Chance(0.2) ? Int(500, 2000) : Int(2, 120), Chance(0.3));
            for (int state : { wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED })
                data->SetPen(state, Pen(Chance(0.3) ? 14 : 4));
            plot->AddCurve(data, Chance(0.5));
        }
        if (Chance(0.5)) {
            plot->SetCursorSize(Int(1, 12));
            const int c = Int(0, plot->GetCurveCount() - 1);
            plot->SetCursorDataIndex(c, Int(0, plot->GetDataCurve(c)->GetCount() - 1));
        }
        plot->EndBatch(true);
        ASSERT_TRUE(PaintedAsPlainRedraw()) << steps.str();
        for (int i = Int(1, 8); i > 0; --i) {
            const int c = Int(0, plot->GetCurveCount() - 1);
            const int n = plot->GetDataCurve(c)->GetCount();
            const int op = Int(0, 5);
            if (op <= 2) {
                const wxPoint2DDouble a = Spot();
                const bool select = op != 2;
                steps << (select ? " select rect " : " deselect rect ") << c;
                plot->SelectRectangle(c, wxRect2DDouble(a.m_x, a.m_y, Real(0, 8), Chance(0.2) ? 0.0 : Real(0, 8)),
                                      select, Chance(0.5));
            } else if (op <= 4) {
                const int a = Int(0, n - 1);
                const wxIntRange range(a, std::min(n - 1, a + Int(0, n / 3)));
                steps << (op == 3 ? " select " : " deselect ") << c << ":" << range.m_min << "-" << range.m_max;
                plot->DoSelectDataRange(c, range, op == 3, Chance(0.5));
            } else {
                steps << " clear " << c;
                plot->ClearSelectedRanges(c, Chance(0.5));
            }
            ASSERT_TRUE(PaintedAsPlainRedraw()) << steps.str();
        }
    }
}
