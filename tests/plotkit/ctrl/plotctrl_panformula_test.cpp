// Pan drags over formula curves, splines and data wider than the view.
// Formula curves are sampled anew in each view, at x a rounding apart from
// where the moved column was sampled, a spline follows the rounded pixels of
// its points, and a line the area's edge cuts is drawn from where the cut
// falls: after every motion the cache must still be, pixel for pixel, a
// plain full redraw of the view it shows, while the pixels are moved rather
// than drawn again.
#include "plotctrl_input.h"
#include "plotctrl_randomplot.h"
#include "support/testsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plotkit/data/plotfunction.h"
#include "plotkit/data/plotmarker.h"
#include "plotkit/ctrl/plotwindows.h"

using namespace plotctrltest;

namespace {

// Steep parts, poles, gaps where the formula is undefined, fast waves.
const char* const kFormulas[] = {
    "1/x",       "sqrt(x)",   "tan(x)",      "sin(50*x)",   "x^3/20 - x", "log(x)",
    "1/(x-2.5)^2", "asin(x/4)", "exp(x) - 3", "abs(x) - 2", "sin(x)*4+5", "1/sin(3*x)",
};

wxPlotFunction* Formula(const char* text)
{
    wxPlotFunction* f = new wxPlotFunction;
    EXPECT_EQ(f->Create(text, "x"), -1) << text;
    return f;
}

class PanFormulas : public RandomPlotFixture {
protected:
    void SetUp() override
    {
        RandomPlotFixture::SetUp();
        plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    }

    // A plot of 1 to 3 formula curves, now and then with data drawn as a
    // spline, grid, markers and selected x ranges; `what` tells it.
    void RandomScene(std::string& what)
    {
        const wxSize size(Int(260, 520), Int(200, 420));
        if (plot->GetSize() != size) {
            plot->SetSize(size);
            testsupport::FlushEvents();
        }
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        what = "size " + std::to_string(size.x) + "x" + std::to_string(size.y);
        double w = Chance(0.3) ? Real(0.5, 3) : Real(3, 40), h = Real(2, 30);
        double x = Real(-10, 5) - w / 2, y = Real(-5, 5) - h / 2;
        plot->SetDrawGrid(Chance(0.5));
        plot->SetDrawLines(!Chance(0.2));
        plot->SetDrawSymbols(Chance(0.3));
        const bool spline = Chance(0.5);
        if (!spline && Chance(0.2)) {
            // A few doubles wide: one double spans many pixels, and the
            // formula curves' columns share their samples.
            x = Real(1, 2000);
            w = (std::nextafter(x, HUGE_VAL) - x) * Real(2, 40);
            what += ", a few doubles wide";
        }
        plot->SetViewRect(wxRect2DDouble(x, y, w, h));
        plot->SetDrawSpline(spline);
        what += ", curves";
        for (int i = Int(1, 3); i > 0; --i) {
            const char* text = kFormulas[Int(0, int(sizeof kFormulas / sizeof *kFormulas) - 1)];
            wxPlotFunction* f = Formula(text);
            f->SetPen(wxPLOTPEN_NORMAL, Pen(6));
            f->SetPen(wxPLOTPEN_ACTIVE, Pen(6));
            f->SetPen(wxPLOTPEN_SELECTED, Pen(6));
            plot->AddCurve(f, Chance(0.5));
            what += std::string(" ") + text;
        }
        if (spline) {
            const wxRect2DDouble v = plot->GetViewRect();
            // Mostly a smooth wave of short lines; now and then sparse
            // noise, whose long lines the area's edge cuts.
            const bool noisy = Chance(0.15);
            const int n = noisy ? Int(3, 80) : Int(300, 3000);
            const double mid = v.m_y + v.m_height / 2, a = v.m_height * Real(0, 0.6), k = Real(0.5, 20) / v.m_width;
            std::vector<double> xs, ys;
            for (int i = 0; i < n; ++i) {
                xs.push_back(v.m_x - v.m_width + 3 * v.m_width * (i + Real(0, 1)) / n);
                ys.push_back(noisy ? v.m_y + v.m_height * Real(-0.3, 1.3) : mid + a * std::sin(k * xs.back()));
            }
            if (Chance(0.2))
                std::shuffle(xs.begin(), xs.end(), rng);
            wxPlotData* data = MakeData(xs, ys);
            data->SetPen(wxPLOTPEN_NORMAL, Pen(5));
            data->SetPen(wxPLOTPEN_ACTIVE, Pen(5));
            data->SetPen(wxPLOTPEN_SELECTED, Pen(5));
            plot->AddCurve(data, Chance(0.5));
            if (Chance(0.5)) {
                const int a = Int(0, n - 1);
                plot->SelectDataRange(plot->GetCurveCount() - 1, wxIntRange(a, std::min(n - 1, a + Int(0, n / 3))));
            }
            what += ", spline of " + std::to_string(n) + " points";
        }
        if (Chance(0.4)) {
            const wxRect2DDouble v = plot->GetViewRect();
            const double a = v.m_x + Real(-0.2, 1) * v.m_width;
            plot->SelectXRange(Int(0, plot->GetCurveCount() - 1), wxDoubleRange(a, a + Real(0, 0.5) * v.m_width));
        }
        for (int i = Int(0, 2); i > 0; --i) {
            plot->AddMarker(Marker());
            what += ", marker of kind " + std::to_string(plot->GetPlotMarkers().Last().GetMarkerType());
        }
        plot->EndBatch(true);
    }

    // A motion: mostly small, now and then along one axis only or long.
    wxPoint Step(wxPoint pos)
    {
        const wxRect client = plot->GetAreaClientRect();
        const int reach = Chance(0.15) ? 150 : 25;
        const int kind = Int(0, 3);
        if (kind != 1)
            pos.x += Int(-reach, reach);
        if (kind != 2)
            pos.y += Int(-reach, reach);
        pos.x = std::max(0, std::min(client.width - 1, pos.x));
        pos.y = std::max(0, std::min(client.height - 1, pos.y));
        return pos;
    }

    // A batch begun with one formula curve, lines only, no grid, at 32
    // pixels a unit from an origin off the pixel grid: the ticks of a few
    // motions fall on the moved ones, none by the area's edges.
    void BeginPlainPlot(const char* formula, bool spline)
    {
        const wxRect client = plot->GetAreaClientRect();
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        plot->SetDrawGrid(false);
        plot->SetDrawSymbols(false);
        plot->SetDrawLines(true);
        plot->SetDrawSpline(spline);
        plot->SetViewRect(wxRect2DDouble(-0.3, 0.2, client.width / 32.0, client.height / 32.0));
        plot->AddCurve(Formula(formula), true);
    }

    // Five motions (or `count`) by step from the area's middle, each to
    // leave the cache a plain full redraw, without drawing the area whole
    // when `moves`.
    void Drag(const wxPoint& step, const std::string& what, bool moves = true, int count = 5)
    {
        const wxRect client = plot->GetAreaClientRect();
        area->PrepareBitmap(wxRegion(client));
        wxPoint pos(client.width / 2, client.height / 2);
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int i = 0; i < count; ++i) {
            pos += step;
            plot->fullRenders = 0;
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            area->PrepareBitmap(wxRegion(client));
            if (moves) {
                EXPECT_EQ(plot->fullRenders, 0) << what << " motion " << i;
            }
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << what << " motion " << i;
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        area->PrepareBitmap(wxRegion(client));
    }

    // The random scene and drag of one seed, each motion's cache compared
    // with a plain full redraw when `compare`.
    void DragSeed(int seed, bool compare)
    {
        rng.seed(unsigned(seed) * 7919u);
        std::string what;
        RandomScene(what);
        const wxRect client = plot->GetAreaClientRect();
        area->PrepareBitmap(wxRegion(client));
        if (compare) {
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed << ": " << what;
        }
        wxPoint pos(Int(0, client.width - 1), Int(0, client.height - 1));
        std::string trail = "seed " + std::to_string(seed) + " (" + what + "): down at " + std::to_string(pos.x) +
                            "," + std::to_string(pos.y);
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int step = Int(1, 10); step > 0; --step) {
            pos = Step(pos);
            trail += " to " + std::to_string(pos.x) + "," + std::to_string(pos.y);
            plot->fullRenders = 0;
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            area->PrepareBitmap(wxRegion(client));
            ++motions;
            moved += plot->fullRenders == 0;
            if (compare) {
                ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail;
            }
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        area->PrepareBitmap(wxRegion(client));
        if (compare) {
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail << " up";
        }
    }

    // Data reaching far past both edges, as a user pans along it: dense
    // dots joined by the long lines of their noise, or a few points whose
    // long lines the edges cut (the top and bottom ones too); now and then
    // shuffled, a selection, a cursor or a marker. `what` tells it.
    void WideScene(std::string& what)
    {
        const wxSize size(Int(260, 520), Int(200, 420));
        if (plot->GetSize() != size) {
            plot->SetSize(size);
            testsupport::FlushEvents();
        }
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        const bool dense = Chance(0.5);
        const int n = dense ? Int(8000, 30000) : Int(15, 120);
        // Points across the view.
        const double shown = dense ? n / Real(4, 10) : Real(3, 12);
        plot->SetDrawGrid(Chance(0.5));
        plot->SetDrawLines(true);
        plot->SetDrawSymbols(dense || Chance(0.3));
        plot->SetDrawSpline(false);
        std::vector<double> xs, ys;
        const double k = Real(1, 8) / shown;
        for (int i = 0; i < n; ++i) {
            xs.push_back(i);
            ys.push_back(dense ? 0.6 * std::sin(k * i) + Real(-0.25, 0.25) : Real(-0.8, 0.8));
        }
        const bool shuffled = Chance(0.15);
        if (shuffled)
            std::shuffle(xs.begin(), xs.end(), rng);
        wxPlotData* data = MakeData(xs, ys);
        for (int type : { wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED })
            data->SetPen(type, Pen(9));
        plot->AddCurve(data, Chance(0.7));
        plot->SetViewRect(wxRect2DDouble(n / 2.0 - shown / 2 + Real(0, 1), -0.5, shown, 1.0));
        what = "size " + std::to_string(size.x) + "x" + std::to_string(size.y) + ", " + std::to_string(n) +
               (shuffled ? " shuffled" : "") + " points, " + std::to_string(shown) + " across";
        if (Chance(0.3)) {
            const int a = Int(0, n - 1);
            plot->SelectDataRange(0, wxIntRange(a, std::min(n - 1, a + Int(0, int(shown)))));
            what += ", a selection";
        }
        if (Chance(0.3)) {
            plot->SetCursorDataIndex(0, Int(n / 3, 2 * n / 3));
            what += ", the cursor";
        }
        if (Chance(0.2)) {
            wxPlotMarker m;
            m.MakeXLineMarker(n / 2.0 + Real(-1, 1) * shown, Pen(6));
            plot->AddMarker(m);
            what += ", a marker";
        }
        plot->EndBatch(true);
    }

    // A long drag one way, now and then a step up or down, each motion's
    // cache compared with a plain full redraw when `compare`; the motions
    // sideways, and those of them that moved the pixels, are counted. With
    // `anyWay` the drag goes up, down or diagonally as well, every motion
    // that way and counted.
    void DragWideSeed(int seed, bool compare, bool anyWay = false)
    {
        rng.seed(unsigned(seed) * (anyWay ? 7451u : 6007u));
        std::string what;
        WideScene(what);
        const wxRect client = plot->GetAreaClientRect();
        area->PrepareBitmap(wxRegion(client));
        const int way = Chance(0.5) ? 1 : -1;
        // (Up or down; diagonally half the time.)
        const int wayX = anyWay ? (Chance(0.5) ? 0 : Chance(0.5) ? 1 : -1) : way;
        const int wayY = anyWay ? way : 0;
        // From the side the drag moves away from.
        auto from = [this](int w, int extent) {
            return w > 0 ? Int(0, 20) : w < 0 ? extent - 1 - Int(0, 20) : Int(0, extent - 1);
        };
        wxPoint pos(from(wayX, client.width), anyWay ? from(wayY, client.height) : Int(0, client.height - 1));
        std::string trail = "seed " + std::to_string(seed) + " (" + what + "): down at " + std::to_string(pos.x) +
                            "," + std::to_string(pos.y);
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int step = Int(8, 20); step > 0; --step) {
            const bool sideways = anyWay || !Chance(0.15);
            const int stepY = anyWay ? wayY * Int(1, 20) : sideways ? 0 : Int(-15, 15);
            const int toX = std::max(0, std::min(client.width - 1, pos.x + wayX * Int(1, 20)));
            const wxPoint to(toX, std::max(0, std::min(client.height - 1, pos.y + stepY)));
            if (to == pos)
                continue;
            pos = to;
            trail += " to " + std::to_string(pos.x) + "," + std::to_string(pos.y);
            plot->fullRenders = 0;
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            area->PrepareBitmap(wxRegion(client));
            if (sideways) {
                ++motions;
                moved += plot->fullRenders == 0;
            }
            if (compare) {
                ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail;
            }
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        area->PrepareBitmap(wxRegion(client));
        if (compare) {
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail << " up";
        }
    }

    long long motions = 0, moved = 0;
};

// Seeded random drags over random formula plots, with and without spline
// data: every motion's cache against a plain full redraw of its view, and
// once more after the drag ends. The seeds run in blocks, each its own
// test, so that the test program's shards stay balanced.
const int kSeedBlocks = 12;

// (A sample of them under the sanitizer, which slows drawing tenfold.)
int PanSeeds()
{
    return EnvInt("KELVANE_PAN_SEEDS", testsupport::kUnderSanitizer ? 12 : 60);
}

class PanFormulaSeeds : public PanFormulas, public testing::WithParamInterface<int> {};

TEST_P(PanFormulaSeeds, EveryMotionIsThePlainFullRedraw)
{
    // (Every kSeedBlocks-th seed: the blocks draw alike scenes.)
    for (int seed = GetParam() + 1; seed <= PanSeeds(); seed += kSeedBlocks)
        ASSERT_NO_FATAL_FAILURE(DragSeed(seed, true));
}

INSTANTIATE_TEST_SUITE_P(Blocks, PanFormulaSeeds, testing::Range(0, kSeedBlocks));

// The same drags: a new tick step draws the area whole, and so do long
// lines the edge cuts; most motions move the pixels. Every seed (a sample
// can fall either side of a half); a share of the work, not of memory
// safety, so the optimised build alone counts it (under the sanitizer the
// seed blocks above drag the same scenes).
TEST_F(PanFormulas, MostMotionsMoveThePixels)
{
    if (testsupport::kUnderSanitizer)
        GTEST_SKIP() << "counted in the optimised build";
    for (int seed = 1; seed <= EnvInt("KELVANE_PAN_SEEDS", 60); ++seed)
        DragSeed(seed, false);
    std::printf("[          ] %lld of %lld motions moved the pixels\n", moved, motions);
    EXPECT_GT(moved * 2, motions) << moved << " of " << motions;
}

// Seeded long drags over dense dotted data and sparse long lines that reach
// past both edges: every motion's cache is a plain full redraw of its view,
// and once more after the drag ends. In blocks of seeds, as above.
class PanWideSeeds : public PanFormulas, public testing::WithParamInterface<int> {};

TEST_P(PanWideSeeds, EveryMotionIsThePlainFullRedraw)
{
    for (int seed = GetParam() + 1; seed <= PanSeeds(); seed += kSeedBlocks)
        ASSERT_NO_FATAL_FAILURE(DragWideSeed(seed, true));
}

INSTANTIATE_TEST_SUITE_P(Blocks, PanWideSeeds, testing::Range(0, kSeedBlocks));

// Seeded long drags up, down and diagonally over the same scenes, every
// motion against a plain full redraw. In blocks of seeds, as above.
class PanWideAnyWaySeeds : public PanFormulas, public testing::WithParamInterface<int> {};

TEST_P(PanWideAnyWaySeeds, EveryMotionIsThePlainFullRedraw)
{
    for (int seed = GetParam() + 1; seed <= PanSeeds(); seed += kSeedBlocks)
        ASSERT_NO_FATAL_FAILURE(DragWideSeed(seed, true, true));
}

INSTANTIATE_TEST_SUITE_P(Blocks, PanWideAnyWaySeeds, testing::Range(0, kSeedBlocks));

// The same drags: a motion sideways draws again only the lines the edges
// cut (and the edges), not the area whole, unless the ticks fall elsewhere
// or the data are not ordered. Counted in the optimised build, as above.
TEST_F(PanFormulas, MostMotionsOverDataWiderThanTheViewMoveThePixels)
{
    if (testsupport::kUnderSanitizer)
        GTEST_SKIP() << "counted in the optimised build";
    for (int seed = 1; seed <= EnvInt("KELVANE_PAN_SEEDS", 60); ++seed)
        DragWideSeed(seed, false);
    std::printf("[          ] %lld of %lld motions sideways moved the pixels\n", moved, motions);
    EXPECT_GT(moved * 3, motions * 2) << moved << " of " << motions;
}

// The pixels of the area and both axes as they are now, and as a redraw of
// the whole plot in the same state draws them.
struct PlotPixels {
    wxImage area, xAxis, yAxis;
};

// (What the paints of the three windows do.)
PlotPixels Snapshot(TestPlotCtrl* plot)
{
    testsupport::FlushEvents();
    for (wxPlotCtrlAxis* axis : {plot->GetXAxis(), plot->GetYAxis()}) {
        const int flag = axis->IsXAxis() ? wxPLOTCTRL_REDRAW_XAXIS : wxPLOTCTRL_REDRAW_YAXIS;
        if (plot->GetRedrawType() & flag) {
            plot->SetRedrawType(plot->GetRedrawType() & ~flag);
            axis->CreateBitmap();
        }
    }
    plot->GetAreaWindow()->PrepareBitmap(wxRegion(plot->GetAreaClientRect()));
    PlotPixels p;
    p.area = plot->GetAreaWindow()->GetBitmap().ConvertToImage();
    p.xAxis = plot->GetXAxis()->GetBitmap().ConvertToImage();
    p.yAxis = plot->GetYAxis()->GetBitmap().ConvertToImage();
    return p;
}

PlotPixels Redrawn(TestPlotCtrl* plot)
{
    plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
    return Snapshot(plot);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Seeded drags over a small table and a large one, at views off the pixel
// grid: once the button is up, the area and both axes hold what a redraw of
// the whole plot draws, the grid lines and tick labels included.
TEST_F(PanFormulas, ADragEndsAsTheWholePlotRedrawn)
{
    for (int seed = 1; seed <= 11; ++seed) {
        rng.seed(unsigned(seed) * 104729u);
        const int n = seed % 2 ? 5 : 100000;
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(10.0 * i / (n - 1));
            ys.push_back(std::sin(xs.back()) * 3 + 5);
        }
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        plot->SetDrawGrid(true);
        plot->AddCurve(MakeData(xs, ys), true);
        plot->SetViewRect(wxRect2DDouble(Real(-3, 1), Real(-1, 3), Real(8, 14), Real(6, 12)));
        plot->EndBatch(true);
        testsupport::FlushEvents();
        const wxRect client = plot->GetAreaClientRect();
        wxPoint pos(Int(0, client.width - 1), Int(0, client.height - 1));
        std::string trail = "seed " + std::to_string(seed);
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int step = Int(1, 6); step > 0; --step) {
            pos = Step(pos);
            trail += " to " + std::to_string(pos.x) + "," + std::to_string(pos.y);
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            Snapshot(plot);
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        const PlotPixels after = Snapshot(plot), full = Redrawn(plot);
        EXPECT_TRUE(SamePixels(after.area, full.area)) << trail << ": the area";
        EXPECT_TRUE(SamePixels(after.xAxis, full.xAxis)) << trail << ": the x axis";
        EXPECT_TRUE(SamePixels(after.yAxis, full.yAxis)) << trail << ": the y axis";
    }
}

// A plain plot pans by moving its pixels: no motion draws the area whole,
// whether the rows of the columns stay (sideways) or the cut at the area's
// edge moves (up and down, across poles), and whatever spline data lie
// beside the curves, also a spline cut at the top and bottom as it moves
// sideways.
TEST_F(PanFormulas, SimplePlotsMoveTheirPixels)
{
    struct Case {
        const char* formula;
        bool spline;
        wxPoint step;
        double swing;  // of the spline data, far beyond the area's top and bottom at 40
    };
    const Case cases[] = {
        {"sin(x)*3+5", false, wxPoint(-7, 0), 0},
        {"sin(x)*3+5", false, wxPoint(4, -5), 0},
        {"tan(x)+5", false, wxPoint(0, 6), 0},
        {"sqrt(x)", false, wxPoint(-5, 3), 0},
        {"x/2+3", true, wxPoint(-6, 0), 3},
        {"x/2+3", true, wxPoint(3, 4), 3},
        {"x/2+3", true, wxPoint(-6, 0), 40},
        {"x/2+3", true, wxPoint(5, 0), 40},
    };
    for (const Case& c : cases) {
        BeginPlainPlot(c.formula, c.spline);
        if (c.spline) {
            std::vector<double> xs, ys;
            // (A wide swing stays within the columns both views show: its
            // long lines cross the top and bottom only.)
            const double from = c.swing > 10 ? 1 : -5, span = c.swing > 10 ? 7 : 20;
            for (int i = 0; i < 400; ++i) {
                xs.push_back(from + span * i / 400);
                ys.push_back(5 + c.swing * std::sin(xs.back() * 1.3));
            }
            plot->AddCurve(MakeData(xs, ys), false);
        }
        plot->EndBatch(true);
        Drag(c.step, c.formula);
    }
}

// Data wider than the view, on a plain plot: the long lines the left and
// right edges cut as a drag moves sideways are drawn again, and no motion
// draws the area whole, over a few sparse points and over dense dots; nor
// as the drag goes up, down or diagonally over them, while the ticks pass
// the top and bottom edges.
TEST_F(PanFormulas, LinesCutByTheEdgesAreDrawnAgainNotTheArea)
{
    const struct {
        int points;
        bool dots;
        wxPoint step;
    } cases[] = {
        {40, false, wxPoint(-9, 0)},
        {40, true, wxPoint(7, 0)},
        {200000, true, wxPoint(-6, 0)},
        {200000, true, wxPoint(10, 0)},
        {200000, true, wxPoint(0, -7)},
        {200000, true, wxPoint(-8, -6)},
        {40, false, wxPoint(6, 8)},
    };
    for (const auto& c : cases) {
        BeginPlainPlot("x/2+3", false);
        plot->SetDrawSymbols(c.dots);
        const wxRect2DDouble v = plot->GetViewRect();
        std::vector<double> xs, ys;
        for (int i = 0; i < c.points; ++i) {
            // Ten times the view's width, zigzagging over most of its height.
            xs.push_back(v.m_x - 4.5 * v.m_width + 10 * v.m_width * i / c.points);
            ys.push_back(v.m_y + v.m_height * (i % 2 ? 0.85 : 0.15 + 0.1 * std::sin(i * 0.37)));
        }
        plot->AddCurve(MakeData(xs, ys), false);
        plot->EndBatch(true);
        Drag(c.step, std::to_string(c.points) + " points by " + std::to_string(c.step.x) + "," + std::to_string(c.step.y));
    }
}

// Ticks off the pixel grid pass the area's edges as a drag moves the dense
// dots up and down a pixel at a time: the view lists a tick less than a
// pixel beyond the top edge on the edge's row, where the moved ones lie a
// pixel outside. The ring along the edges is drawn again anyway: no motion
// draws the area whole.
// Each way a test of its own, so that the shards share them out.
class PanTicksPassingTheEdges : public PanFormulas, public testing::WithParamInterface<wxPoint> {};

TEST_P(PanTicksPassingTheEdges, MoveWithThePixels)
{
    const wxPoint step = GetParam();
    BeginPlainPlot("x/2+3", false);
    plot->SetDrawGrid(true);
    plot->SetDrawSymbols(true);
    // (Ticks 41.6 pixels apart, each a fraction of a pixel off the grid.)
    const wxRect client = plot->GetAreaClientRect();
    plot->SetViewRect(wxRect2DDouble(-0.3, 0.2, client.width / 41.6, client.height / 41.6));
    const wxRect2DDouble v = plot->GetViewRect();
    std::vector<double> xs, ys;
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(v.m_x - 4.5 * v.m_width + 10 * v.m_width * i / 100000);
        ys.push_back(v.m_y + v.m_height * (0.5 + 0.15 * std::sin(i * 0.37)));
    }
    plot->AddCurve(MakeData(xs, ys), false);
    plot->EndBatch(true);
    Drag(step, "by " + std::to_string(step.x) + "," + std::to_string(step.y), true, 45);
}

INSTANTIATE_TEST_SUITE_P(Ways, PanTicksPassingTheEdges,
                         testing::Values(wxPoint(0, -1), wxPoint(0, 1), wxPoint(-1, -1)));

// A wide bitmap of odd size centred near the area's left and top edges: as
// a sideways and downward drag carries its corner across them,
// it stays where its moved pixels are (half a pixel rounded the same way on
// both sides of the edge).
TEST_F(PanFormulas, BitmapMarkersAcrossTheEdgeMoveWhole)
{
    for (const wxPoint& step : { wxPoint(3, 0), wxPoint(0, 3), wxPoint(2, 3) }) {
        BeginPlainPlot("x/2+3", false);
        wxBitmap bitmap(121, 81, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
        }
        // Its corner starts 2.5 pixels beyond each edge; its far edges lie
        // beyond the pixels the edges' ring draws again.
        const wxPlotTransform xf = plot->GetTransform();
        wxPlotMarker m;
        m.MakeImageMarker(wxPoint2DDouble(xf.PixelToX(58), xf.PixelToY(38)), bitmap);
        plot->AddMarker(m);
        plot->EndBatch(true);
        Drag(step, "bitmap");
    }
}

// A patterned pen's dashes run from where its line starts, and the area's
// edge sets that start for a line marker across the area or a box it cuts:
// such markers are drawn again where they lie, the rest is moved.
TEST_F(PanFormulas, PatternedMarkersCutByTheEdgeAreDrawnAgain)
{
    const wxGenericPen dashed(wxGenericColour(200, 40, 120), 3, wxPENSTYLE_LONG_DASH);
    struct Case {
        const char* name;
        int kind;
        wxPoint step;
    };
    const Case cases[] = {
        {"line across, sideways", 0, wxPoint(-7, 0)},
        {"line across, up", 0, wxPoint(0, -6)},
        {"line down, sideways and down", 1, wxPoint(5, 4)},
        {"box cut by the edge", 2, wxPoint(-6, 3)},
        {"segment within the area", 3, wxPoint(6, -2)},
    };
    for (const Case& c : cases) {
        BeginPlainPlot("sin(x)*2+4", false);
        wxPlotMarker m;
        switch (c.kind) {
        case 0:
            m.MakeYLineMarker(3.3, dashed);
            break;
        case 1:
            m.MakeXLineMarker(2.7, dashed);
            break;
        case 2:
            m.MakeBoxMarker(wxRect2DDouble(-3, 1.1, 6.2, 3.3), dashed, wxGenericBrush(wxGenericColour(90, 200, 90)));
            break;
        default:
            m.MakeSegmentMarker(wxRect2DDouble(1.5, 2.1, 3, 0.3), dashed);
            break;
        }
        plot->AddMarker(m);
        plot->EndBatch(true);
        Drag(c.step, c.name);
    }
}

// An ellipse is drawn where its rectangle's line enters the area: with the
// line's start beyond the area, that place slides along the edge as the
// view moves, and the ellipse does not move with the pixels. Small ones are
// drawn again where they were and are, the rest moved.
TEST_F(PanFormulas, EllipsesPlacedOnTheAreasEdgeFollowTheirLine)
{
    const struct {
        wxRect2DDouble rect;
        wxSize size;
        wxPoint step;
        bool moves;
    } cases[] = {
        {wxRect2DDouble(-100, -20, 300, 60), wxSize(150, 150), wxPoint(4, 0), false},
        {wxRect2DDouble(-100, -20, 300, 60), wxSize(150, 150), wxPoint(0, 4), false},
        {wxRect2DDouble(-100, -20, 300, 60), wxSize(9, 6), wxPoint(4, 0), true},
        {wxRect2DDouble(-100, -20, 300, 60), wxSize(9, 6), wxPoint(-3, 5), true},
        {wxRect2DDouble(2, 30, 4, -60), wxSize(12, 12), wxPoint(0, -5), true},
    };
    for (const auto& c : cases) {
        BeginPlainPlot("x/2+3", false);
        std::vector<double> xs, ys;
        for (int i = 0; i < 2000; ++i) {
            xs.push_back(50.0 * i / 2000);
            ys.push_back(4 + 3 * std::sin(xs.back()));
        }
        plot->AddCurve(MakeData(xs, ys), false);
        wxPlotMarker m;
        m.Create(wxPLOTMARKER_ELLIPSE, c.rect, c.size, wxGenericPen(wxGenericColour(20, 90, 200), 2),
                 wxGenericBrush(wxGenericColour(240, 200, 60)));
        plot->AddMarker(m);
        plot->EndBatch(true);
        Drag(c.step, "ellipse of " + std::to_string(c.size.x) + " by " + std::to_string(c.step.x) + "," +
                         std::to_string(c.step.y),
             c.moves);
    }
}

} // namespace
