// The area's fast paths against the plain drawing: many curves sharing one
// picture per paint, and a pan drag that moves the cached pixels and draws
// only what they do not cover. Whatever the cache holds must be, pixel for
// pixel, what a plain full redraw of the same view draws.
#include "plotctrl_areacompare.h"
#include "plotctrl_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotmarker.h"

using namespace plotctrltest;

namespace {

class FastPaint : public RedrawFixture {
protected:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    wxColour Colour() { return wxColour(Int(0, 255), Int(0, 255), Int(0, 255)); }

    // Mostly solid pens (the ones the picture takes), now and then a
    // dashed one, which is drawn on the context between the others.
    wxGenericPen Pen(int maxWidth)
    {
        static const int widths[] = {1, 1, 2, 3, 5, 9, 14};
        int width = widths[Int(0, 6)];
        while (width > maxWidth)
            width = widths[Int(0, 3)];
        const int style = Chance(0.15) ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID;
        return wxGenericPen(wxGenericColour(Colour()), width, style, Chance(0.5) ? wxCAP_ROUND : wxCAP_BUTT);
    }

    // Noisy or sparse data, or (smooth) dense waves whose lines are all
    // short.
    wxPlotData* DataCurve(bool smooth)
    {
        const int n = smooth ? Int(800, 3000) : Chance(0.3) ? Int(300, 1500) : Int(2, 80);
        std::vector<double> xs, ys;
        const double y0 = Real(1, 9), amplitude = Real(0, 5), k = Real(0.5, 3);
        for (int i = 0; i < n; ++i) {
            xs.push_back(16.0 * (i + 0.5) / n - 3.0);
            ys.push_back(y0 + (smooth ? amplitude * std::sin(k * xs.back()) + Real(-0.05, 0.05)
                                      : amplitude * Real(-1, 1)));
        }
        if (!smooth && Chance(0.2))
            std::shuffle(xs.begin(), xs.end(), rng);
        wxPlotData* data = MakeData(xs, ys);
        data->SetPen(wxPLOTPEN_NORMAL, Pen(Chance(0.3) ? 14 : 3));
        data->SetPen(wxPLOTPEN_ACTIVE, Pen(Chance(0.3) ? 14 : 3));
        data->SetPen(wxPLOTPEN_SELECTED, Pen(3));
        return data;
    }

    wxPlotCurve* SampledCurve()
    {
        WaveCurve* curve = new WaveCurve(Real(0.5, 4), Real(0.2, 4), Real(2, 8));
        curve->SetPen(wxPLOTPEN_NORMAL, Pen(5));
        curve->SetPen(wxPLOTPEN_ACTIVE, Pen(5));
        return curve;
    }

    // A plot of several curves, data and sampled mixed, with markers.
    void NewCurves(bool sampled, bool smooth = false)
    {
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
        plot->SetDrawLines(!Chance(0.1));
        plot->SetDrawSymbols(Chance(0.5));
        plot->SetDrawGrid(Chance(0.5));
        const int curves = Int(2, 8);
        for (int i = 0; i < curves; ++i)
            plot->AddCurve(sampled && Chance(0.25) ? SampledCurve() : DataCurve(smooth && !Chance(0.1)), Chance(0.3));
        for (int i = Int(0, 3); i > 0; --i) {
            wxPlotMarker m;
            const wxPoint2DDouble at(Real(-1, 11), Real(-1, 11));
            switch (Int(0, 5)) {
            case 0:
                m.MakeDotMarker(at, wxSize(Int(2, 40), Int(2, 40)), Pen(9), wxGenericBrush(wxGenericColour(Colour())));
                break;
            case 1:
                m.MakePointMarker(at, Pen(5));
                break;
            case 2:
                m.MakeBoxMarkerAt(at, wxSize(Int(2, 60), Int(2, 60)), Pen(5),
                                  wxGenericBrush(wxGenericColour(Colour())));
                break;
            case 3:
                m.MakeSegmentMarker(wxRect2DDouble(at.m_x, at.m_y, Real(-30, 30), Real(-30, 30)), Pen(9));
                break;
            case 4:
                m.MakeXLineMarker(at.m_x, Pen(9));
                break;
            default:
                m.MakeYLineMarker(at.m_y, Pen(9));
                break;
            }
            plot->AddMarker(m);
        }
        plot->EndBatch(true);
    }

    // The paints after a change: first a few pieces, then the rest.
    void Paint(bool pieces)
    {
        if (pieces) {
            const wxRect c = plot->GetAreaClientRect();
            wxRegion region;
            for (int i = Int(1, 3); i > 0; --i) {
                const int w = Int(1, c.width / 2), h = Int(1, c.height / 2);
                region.Union(wxRect(Int(0, c.width - w), Int(0, c.height - h), w, h));
            }
            area->PrepareBitmap(region);
        }
        testsupport::FlushEvents();
        area->PrepareBitmap(wxRegion(plot->GetAreaClientRect()));
    }

    std::mt19937 rng;
};

// Every curve of a paint (and of each damaged piece and strip) laid into
// one picture ends as the plain drawing of the curves one after another,
// sampled curves in between included.
TEST_F(FastPaint, CurvesSharingOnePictureAreThePlainDrawing)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        rng.seed(seed);
        NewCurves(true);
        plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        Paint(Chance(0.6));
        ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed;
        // A strip of one curve, as a selection or a cursor change asks.
        const int curve = Int(0, plot->GetCurveCount() - 1);
        if (wxPlotData* data = plot->GetDataCurve(curve)) {
            const int n = int(data->GetCount());
            const int lo = Int(0, n - 1), hi = std::min(n - 1, lo + Int(0, 30));
            plot->SelectDataRange(curve, wxIntRange(lo, hi));
            Paint(false);
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed << " after selecting " << lo << ".." << hi;
        }
    }
}

// Dots whose values fall a rounding from the edges between pixels, at view
// origins and zooms that do not divide evenly: a view origin moved by whole
// pixels in plot units may round such a value to the neighbouring pixel,
// where the moved cache would hold it one pixel off. The drag maps from
// where it began, moved by whole pixels, so every motion moves the cache and
// is still the full redraw of what the control shows.
TEST_F(FastPaint, PanMovesValuesOnPixelEdgesWhole)
{
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    plot->SetDrawLines(false);
    plot->SetDrawSymbols(true);
    const wxRect client = plot->GetAreaClientRect();
    int moved = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        rng.seed(seed);
        while (plot->GetCurveCount() > 0)
            plot->DeleteCurve(0, false);
        const double x0 = Real(-50, 50), y0 = Real(-50, 50), w = Real(3, 70), h = Real(3, 70);
        plot->SetViewRect(wxRect2DDouble(x0, y0, w, h));
        const double zoomX = plot->GetZoom().m_x, zoomY = plot->GetZoom().m_y;
        // Isolated dots, each a value a half pixel from the origin's grid.
        std::vector<double> xs, ys;
        for (int k = 0; k < 400; ++k) {
            xs.push_back(x0 + (Int(-40, client.width + 40) + 0.5) / zoomX);
            ys.push_back(y0 + (Int(-40, client.height + 40) + 0.5) / zoomY);
        }
        wxPlotData* data = MakeData(xs, ys);
        data->SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxGenericColour(0, 0, 0), 1));
        data->SetPen(wxPLOTPEN_ACTIVE, wxGenericPen(wxGenericColour(0, 0, 0), 1));
        plot->AddCurve(data, true, false);
        Paint(false);
        wxPoint pos(client.width / 2, client.height / 2);
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int step = 0; step < 8; ++step) {
            pos.x += Int(-9, 9);
            pos.y += Int(-9, 9);
            plot->fullRenders = 0;
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            area->PrepareBitmap(wxRegion(client));
            moved += plot->fullRenders == 0;
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed << " step " << step;
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        area->PrepareBitmap(wxRegion(client));
        ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed << " up";
    }
    EXPECT_GT(moved, 48) << "motions that moved the cache";
}

// The forty seeds of the pan drags below run in blocks, each its own test,
// so that the shards of the test program share them; each block holds every
// kPanSeedBlocks-th seed and so draws alike scenes.
const unsigned kPanSeedBlocks = 4;

class FastPaintPanSeeds : public FastPaint, public testing::WithParamInterface<unsigned> {};

// Seeded random pan drags, through the mouse handlers, over curves with
// lines, dots, wide pens and markers: after every motion the cache is the
// plain full redraw of the view it shows, though only the strips the moved
// pixels leave uncovered (and the area's edges) were drawn; after the drag
// ends the area is drawn whole once, and is the same again.
TEST_P(FastPaintPanSeeds, PanDragsMoveTheCacheAndDrawOnlyWhatIsUncovered)
{
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    long long motions = 0, partial = 0;
    for (unsigned seed = GetParam() + 1; seed <= 40; seed += kPanSeedBlocks) {
        rng.seed(seed);
        NewCurves(Chance(0.2), true);
        Paint(false);
        ASSERT_TRUE(CacheIsPlainRedraw(plot)) << "seed " << seed;
        const wxRect client = plot->GetAreaClientRect();
        wxPoint pos(Int(0, client.width - 1), Int(0, client.height - 1));
        std::string trail = "seed " + std::to_string(seed) + ": down at " + std::to_string(pos.x) + "," +
                            std::to_string(pos.y);
        if (Chance(0.5)) {
            if (wxPlotData* data = plot->GetDataCurve(0))
                plot->SetCursorDataIndex(0, Int(0, int(data->GetCount()) - 1));
            area->PrepareBitmap(wxRegion(client));
        }
        Mouse(area, wxEVT_LEFT_DOWN, pos.x, pos.y, true);
        for (int step = Int(1, 12); step > 0; --step) {
            const int reach = Chance(0.2) ? 200 : 30;
            pos.x = std::max(0, std::min(client.width - 1, pos.x + Int(-reach, reach)));
            pos.y = std::max(0, std::min(client.height - 1, pos.y + Int(-reach, reach)));
            trail += " to " + std::to_string(pos.x) + "," + std::to_string(pos.y);
            plot->fullRenders = 0;
            Mouse(area, wxEVT_MOTION, pos.x, pos.y, true);
            area->PrepareBitmap(wxRegion(client));
            ++motions;
            partial += plot->fullRenders == 0;
            ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail;
        }
        Mouse(area, wxEVT_LEFT_UP, pos.x, pos.y, false);
        plot->fullRenders = 0;
        area->PrepareBitmap(wxRegion(client));
        EXPECT_EQ(plot->fullRenders, 1) << trail;
        ASSERT_TRUE(CacheIsPlainRedraw(plot)) << trail << " up";
    }
    // Many motions move the pixels; the others (a new tick step, sampled
    // curves, long lines cut by the edge) draw the area whole.
    std::printf("[          ] %lld of %lld motions moved the pixels\n", partial, motions);
    EXPECT_GT(partial * 5, motions) << partial << " of " << motions << " motions drew part of the area";
}

INSTANTIATE_TEST_SUITE_P(Blocks, FastPaintPanSeeds, testing::Range(0u, kPanSeedBlocks));

// A region comes in bands of rows: rectangles stacked on about the same
// columns are drawn as one piece, since each piece walks the points of all
// its columns, and rectangles far apart stay apart. Seeded regions of
// stacked and scattered rectangles over dense curves leave the cache a full
// redraw.
TEST_F(FastPaint, StackedPiecesOfARegionAreDrawnAsOne)
{
    // (As a pan marks the pixels it does not move: a move by nothing.)
    auto DrawAgain = [this](const wxRegion& region) {
        area->ScrollBitmap(0, 0, region);
        area->PrepareBitmap(region);
    };
    rng.seed(5u);
    NewCurves(false, true);
    ASSERT_TRUE(Settled());
    const struct {
        const char* name;
        std::vector<wxRect> rects;
        int pieces;
    } cases[] = {
        {"three bands on the same columns", {wxRect(10, 20, 40, 5), wxRect(10, 25, 40, 7), wxRect(10, 32, 40, 30)}, 1},
        {"bands a few columns apart", {wxRect(30, 20, 20, 5), wxRect(32, 25, 16, 6), wxRect(31, 31, 18, 40)}, 1},
        {"a row band and a column", {wxRect(0, 0, 300, 12), wxRect(0, 12, 12, 150)}, 2},
        {"two pieces far apart", {wxRect(5, 5, 20, 20), wxRect(200, 150, 20, 20)}, 2},
    };
    for (const auto& c : cases) {
        wxRegion region;
        for (const wxRect& r : c.rects)
            region.Union(r);
        plot->pieceRenders = 0;
        DrawAgain(region);
        EXPECT_EQ(plot->pieceRenders, c.pieces) << c.name;
        EXPECT_TRUE(Settled()) << c.name;
    }
    for (unsigned seed = 1; seed <= 30; ++seed) {
        rng.seed(seed * 31u);
        NewCurves(Chance(0.3), Chance(0.7));
        ASSERT_TRUE(Settled()) << "seed " << seed;
        const wxRect client = plot->GetAreaClientRect();
        wxRegion region;
        for (int i = Int(1, 6); i > 0; --i) {
            const int w = Int(1, client.width / 3), h = Int(1, client.height / 4);
            wxRect r(Int(0, client.width - w), Int(0, client.height - h), w, h);
            region.Union(r);
            // Now and then bands stacked under it.
            for (int k = Chance(0.5) ? Int(1, 3) : 0; k > 0 && r.GetBottom() + 2 < client.height; --k) {
                r = wxRect(r.x + Int(-3, 3), r.GetBottom() + 1, r.width + Int(-3, 3), Int(1, 20));
                region.Union(wxRect(r).Intersect(client));
            }
        }
        DrawAgain(region);
        EXPECT_TRUE(Settled()) << "seed " << seed;
    }
}

// A drag of many small steps ends on the very view one step of the same
// length gives: the steps do not add up rounding (ticks left where they
// fall, so that no snap hides it).
TEST_F(FastPaint, APanDragOfManyStepsEndsWhereOneStepPutsIt)
{
    plot->SetCorrectTicks(false);
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    const wxRect2DDouble start(0.1, 0.3, 7.3, 9.1);
    plot->SetViewRect(start);
    Mouse(area, wxEVT_LEFT_DOWN, 300, 200, true);
    for (int i = 1; i <= 150; ++i)
        Mouse(area, wxEVT_MOTION, 300 - i, 200 + (i % 7), true);
    const wxRect2DDouble many = plot->GetViewRect();
    Mouse(area, wxEVT_LEFT_UP, 150, 200 + (150 % 7), false);

    plot->SetViewRect(start);
    Mouse(area, wxEVT_LEFT_DOWN, 300, 200, true);
    Mouse(area, wxEVT_MOTION, 150, 200 + (150 % 7), true);
    const wxRect2DDouble one = plot->GetViewRect();
    Mouse(area, wxEVT_LEFT_UP, 150, 200 + (150 % 7), false);
    EXPECT_EQ(many.m_x, one.m_x);
    EXPECT_EQ(many.m_y, one.m_y);
    EXPECT_NE(one.m_x, start.m_x);
}

} // namespace
