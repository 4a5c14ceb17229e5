#include "plotdrawer_fixture.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/private/plotspline.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace drawertest;

namespace {

// 200 x 100 pixels showing (0, 0)-(200, 100): one plot unit per pixel;
// plot y = 50.3 is row 50.
struct DataDrawing : ::testing::Test {
    Owner owner{ 200, 100, wxRect2DDouble(0, 0, 200, 100) };
    wxPlotDrawerDataCurve drawer{ &owner };

    void SetUp() override
    {
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        drawer.SetPlotViewRect(owner.GetViewRect());
        wxPlotDrawerDataCurve::EnableColumnReduction(true);
    }
    void TearDown() override { wxPlotDrawerDataCurve::EnableColumnReduction(true); }

    // The curve drawn on a fresh canvas with or without the column-run
    // merging of the fast path.
    wxImage DrawWith(bool reduce, wxPlotData* data, int curveIndex)
    {
        wxPlotDrawerDataCurve::EnableColumnReduction(reduce);
        Canvas c(200, 100);
        drawer.Draw(&c.dc, data, curveIndex);
        return c.Take();
    }

    // Ten points on row 50 at columns 10, 30, ..., 190.
    wxPlotData* TenPoints()
    {
        std::vector<double> xs, ys;
        for (int k = 0; k < 10; ++k) {
            xs.push_back(10 + 20 * k);
            ys.push_back(50.3);
        }
        return MakeData(xs, ys);
    }
};

// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
    unsigned long long s;
    double Next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) / double(1ULL << 53);
    }
};

// Dense data over the whole view: n points from x -5 to 205, y a random walk
// from 50 in steps of up to step/2, kept inside -10 to 110 and set off by
// 0.3 so that no point sits on a pixel edge.
wxPlotData* RandomWalk(unsigned seed, int n, double step)
{
    Lcg rng{ seed };
    std::vector<double> xs, ys;
    double y = 50;
    for (int k = 0; k < n; ++k) {
        xs.push_back(-5 + 210.0 * k / n);
        y += (rng.Next() - 0.5) * step;
        y = std::max(-10.0, std::min(110.0, y));
        ys.push_back(y + 0.3);
    }
    return MakeData(xs, ys);
}

} // namespace

TEST_F(DataDrawing, SelectedRangeSwitchesPenAtTheRightSegments)
{
    wxPlotData* data = TenPoints();
    const int i = owner.Add(data);
    owner.DataSelection(i).AddRange(wxIntRange(3, 5));

    for (bool reduce : { true, false }) {
        SCOPED_TRACE(reduce);
        wxPlotDrawerDataCurve::EnableColumnReduction(reduce);
        Canvas c(200, 100);
        drawer.Draw(&c.dc, data, i);
        const wxImage image = c.Take();
        // the middle column of segment k-1 -> k is 20k
        EXPECT_EQ(At(image, 40, 50), *wxBLACK);   // 1-2
        EXPECT_EQ(At(image, 60, 50), *wxBLACK);   // 2-3
        EXPECT_EQ(At(image, 80, 50), *wxRED);     // 3-4
        EXPECT_EQ(At(image, 100, 50), *wxRED);    // 4-5
        EXPECT_EQ(At(image, 120, 50), *wxBLACK);  // 5-6
        EXPECT_EQ(InkBox(image), wxRect(10, 50, 181, 1));
    }

    // With dots: the dots of points 3, 4 and 5 are drawn with the selected pen.
    owner.Options(true, true, false);
    Canvas c(200, 100);
    drawer.Draw(&c.dc, data, i);
    const wxImage image = c.Take();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int cx = 10 + 20 * k;
        EXPECT_EQ(At(image, cx, 48), (k >= 3 && k <= 5) ? *wxRED : *wxBLACK);  // top of the dot
        EXPECT_EQ(At(image, cx, 51), *wxGREEN);  // inside, the device context's brush
    }
}

TEST_F(DataDrawing, ViewBetweenTwoPointsDrawsTheClippedLineWithoutDots)
{
    wxPlotData* data = MakeData({ -100, 300 }, { 50.3, 50.3 });
    const int i = owner.Add(data);
    owner.Options(true, true, false);
    // The bitmap is larger than the area: nothing may land beside the area.
    Canvas c(230, 130);
    drawer.Draw(&c.dc, data, i);
    const wxImage image = c.Take();
    EXPECT_EQ(InkBox(image), wxRect(0, 50, 200, 1));
}

TEST_F(DataDrawing, NothingIsPaintedOutsideTheAreaPixels)
{
    // Thick lines and dots running off the top and the sides of the view.
    wxPlotData* data = MakeData({ -10, 2, 100, 198, 210 }, { 50, 99.5, 140, 0.2, 50 });
    const int i = owner.Add(data);
    data->SetPen(0, Pen(*wxBLACK, 5));
    owner.Options(true, true, false);
    {
        Canvas c(230, 130);  // fast path
        drawer.Draw(&c.dc, data, i);
        const wxImage image = c.Take();
        const wxRect ink = InkBox(image);
        EXPECT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(wxRect(0, 0, 200, 100).Contains(ink)) << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
    }
    {
        // The whole plot on one device context: the area starts at (15, 15).
        Canvas c(230, 130);
        c.dc.SetDeviceOrigin(15, 15);
        drawer.Draw(&c.dc, data, i);
        const wxImage image = c.Take();
        const wxRect ink = InkBox(image);
        EXPECT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(wxRect(15, 15, 200, 100).Contains(ink)) << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
    }
}

TEST_F(DataDrawing, CallersClippingRegionIsKept)
{
    wxPlotData* data = TenPoints();
    const int i = owner.Add(data);
    Canvas c(200, 100);
    c.dc.SetClippingRegion(wxRect(0, 0, 100, 100));
    drawer.Draw(&c.dc, data, i);
    wxRect box;
    EXPECT_TRUE(c.dc.GetClippingBox(box));
    EXPECT_EQ(box, wxRect(0, 0, 100, 100));
    const wxImage image = c.Take();
    EXPECT_EQ(InkBox(image), wxRect(10, 50, 90, 1));
}

TEST_F(DataDrawing, DataOutsideTheRectangleDrawNothingAndKeepThePen)
{
    wxPlotData* data = MakeData({ 300, 310, 320 }, { 10, 20, 30 });
    const int i = owner.Add(data);
    Canvas c(200, 100);
    const wxPen pen(*wxCYAN, 2);
    c.dc.SetPen(pen);
    drawer.Draw(&c.dc, data, i);
    EXPECT_TRUE(c.dc.GetPen() == pen);
    EXPECT_EQ(InkBox(c.Take()), wxRect());
}

TEST_F(DataDrawing, DotsOnlyShowThePointsAndTheFirstVisibleOne)
{
    wxPlotData* data = MakeData({ 50, 100, 150, 250 }, { 50.3, 50.3, 50.3, 50.3 });
    const int i = owner.Add(data);
    owner.Options(false, true, false);
    Canvas c(200, 100);
    drawer.Draw(&c.dc, data, i);
    const wxImage image = c.Take();
    EXPECT_EQ(InkBox(image), wxRect(48, 48, 106, 6));  // dots of 50, 100 and 150
    EXPECT_TRUE(IsWhite(image, 75, 50));                 // no lines
    EXPECT_EQ(At(image, 50, 51), *wxGREEN);
}

TEST_F(DataDrawing, SplineThroughCollinearPointsIsStraight)
{
    wxPlotData* data = MakeData({ 20, 60, 100, 140, 180 }, { 50.3, 50.3, 50.3, 50.3, 50.3 });
    const int i = owner.Add(data);
    owner.Options(false, false, true);
    Canvas c(200, 100);
    if (wxGraphicsContext* gc = c.dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    drawer.Draw(&c.dc, data, i);
    const wxImage image = c.Take();
    const wxRect ink = InkBox(image);
    EXPECT_EQ(ink.y, 50);
    EXPECT_EQ(ink.height, 1);
    EXPECT_EQ(ink.x, 20);
    EXPECT_GE(ink.GetRight(), 160);
}

// The view ends between the third and the fourth of five points: the curve
// up to the view's edge is the one a wider view shows, not a chord to the
// fourth point.
TEST_F(DataDrawing, SplineNearTheViewsEdgeIsTheCurveOfAWiderView)
{
    const std::vector<double> xs = { 20, 70, 120, 230, 300 }, ys = { 20.3, 80.3, 30.3, 90.3, 10.3 };
    owner.Options(false, false, true);
    const int i = owner.Add(MakeData(xs, ys));

    Owner wide{ 400, 100, wxRect2DDouble(0, 0, 400, 100) };
    wide.Options(false, false, true);
    const int j = wide.Add(MakeData(xs, ys));
    wxPlotDrawerDataCurve wideDrawer{ &wide };
    wideDrawer.SetDCRect(wxRect(0, 0, 400, 100));
    wideDrawer.SetPlotViewRect(wide.GetViewRect());

    Canvas narrowCanvas(200, 100), wideCanvas(400, 100);
    for (Canvas* c : { &narrowCanvas, &wideCanvas })
        if (wxGraphicsContext* gc = c->dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
    drawer.Draw(&narrowCanvas.dc, owner.GetDataCurve(i), i);
    wideDrawer.Draw(&wideCanvas.dc, wide.GetDataCurve(j), j);
    const wxImage narrow = narrowCanvas.Take();
    const wxImage whole = wideCanvas.Take();

    // Lines crossing the narrow area's edge end there; left of it the two
    // drawings agree.
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 190; ++x)
            differing += At(narrow, x, y) != At(whole, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(InkBox(narrow, wxRect(175, 0, 15, 100)).IsEmpty());
}

// A selected range left of the view does not take the selected pen from
// the spline of a selected range in it.
TEST_F(DataDrawing, SelectionLeftOfTheViewKeepsTheSplineOfOneInItSelected)
{
    std::vector<double> xs, ys;
    for (int k = 0; k < 12; ++k) {
        xs.push_back(-30 + 20 * k);
        ys.push_back(k % 2 ? 30.3 : 70.3);
    }
    const int i = owner.Add(MakeData(xs, ys));
    wxPlotData* data = owner.GetDataCurve(i);
    data->SetPen(wxPLOTPEN_NORMAL, Pen(*wxBLUE));
    data->SetPen(wxPLOTPEN_SELECTED, Pen(*wxRED));
    owner.Options(false, false, true);
    owner.DataSelection(i).AddRange(wxIntRange(5, 8));  // x 70 to 130
    const wxImage alone = DrawWith(true, data, i);
    owner.DataSelection(i).AddRange(wxIntRange(0, 1));  // x -30 to -10, left of the view
    const wxImage both = DrawWith(true, data, i);
    EXPECT_GT(Count(alone, *wxRED), 20);
    EXPECT_TRUE(SamePixels(alone, both));
}

TEST_F(DataDrawing, SplineOfOnePointDrawsNothing)
{
    wxPlotData* data = MakeData({ 100 }, { 50.3 });
    const int i = owner.Add(data);
    owner.Options(false, false, true);
    Canvas c(200, 100);
    drawer.Draw(&c.dc, data, i);
    EXPECT_EQ(InkBox(c.Take()), wxRect());
}

TEST_F(DataDrawing, SplineGoesOnAfterABrokenPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    wxPlotData* data = MakeData({ 10, 30, 50, 70, 90, 110, 130, 150, 170, 190 },
                                { 20, 30, 40, nan, 60, 70, 60, 50, 40, 30 });
    const int i = owner.Add(data);
    owner.Options(false, false, true);
    Canvas c(200, 100);
    const wxPen pen(*wxCYAN, 1);
    c.dc.SetPen(pen);
    drawer.Draw(&c.dc, data, i);
    const wxImage image = c.Take();
    // drawn on both sides of the broken point
    EXPECT_FALSE(InkBox(image, wxRect(0, 0, 60, 100)).IsEmpty());
    EXPECT_FALSE(InkBox(image, wxRect(120, 0, 80, 100)).IsEmpty());
}

TEST(AddSplinePoint, AbandonedPieceStillMovesControlPointsAndRestoresThePen)
{
    Canvas c(100, 100);
    const wxPen curvePen(*wxBLACK, 1), selectedPen(*wxRED, 1);
    c.dc.SetPen(curvePen);
    wxDoubleRangeSelection all;
    all.AddRange(wxDoubleRange(-1e300, 1e300));

    SplineDrawState st;
    st.dc = &c.dc;
    st.clipRect = wxRect2DDouble(0, 0, 100, 100);
    st.x1 = 10; st.y1 = 10; st.x2 = 20; st.y2 = 10;
    st.cx1 = 15; st.cy1 = 10; st.cx2 = 17.5; st.cy2 = 10;
    st.lastX = 10; st.lastY = 10;
    st.curvePen = curvePen;
    st.selectedPen = selectedPen;
    st.pixelSelection = &all;

    AddSplinePoint(st, 30, 10);  // an ordinary piece, drawn selected
    EXPECT_TRUE(c.dc.GetPen() == curvePen);
    EXPECT_DOUBLE_EQ(st.cx1, 25);

    // A point so far away that the piece never becomes flat enough.
    AddSplinePoint(st, 1e15, 1e15);
    EXPECT_EQ(st.stackCount, 0);
    EXPECT_TRUE(c.dc.GetPen() == curvePen);
    EXPECT_DOUBLE_EQ(st.cx1, (30 + 1e15) / 2);
    EXPECT_DOUBLE_EQ(st.cy1, (10 + 1e15) / 2);
    EXPECT_DOUBLE_EQ(st.cx2, (st.cx1 + 1e15) / 2);

    const wxImage image = c.Take();
    EXPECT_FALSE(InkBox(image).IsEmpty());
    EXPECT_GT(Count(image, *wxRED), 0);
}

// The merged drawing of the fast path and the plain segment-by-segment one
// give the same pixels, on dense data with selected ranges and several pens,
// with and without the spline.
TEST_F(DataDrawing, ReducedDrawingMatchesThePlainOnePixelForPixel)
{
    const struct { int width; bool spline; } configs[] = {
        { 1, false }, { 3, false }, { 1, true }, { 2, true },
    };
    for (const auto& config : configs) {
        const int width = config.width;
        SCOPED_TRACE(testing::Message() << "width " << width << (config.spline ? " spline" : ""));
        owner.Options(true, false, config.spline);
        wxPlotData* data = RandomWalk(42u + unsigned(width), 20000, 6);
        const int i = owner.Add(data);
        data->SetPen(0, Pen(*wxBLACK, width));
        data->SetPen(2, Pen(*wxRED, width + 1));
        owner.DataSelection(i).AddRange(wxIntRange(3000, 4500));
        owner.DataSelection(i).AddRange(wxIntRange(9000, 9001));
        owner.DataSelection(i).AddRange(wxIntRange(15000, 19000));

        const wxImage plain = DrawWith(false, data, i);
        const wxImage reduced = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxRED), 0);
        EXPECT_GT(Count(plain, *wxBLACK), 0);
        EXPECT_TRUE(SamePixels(plain, reduced));
    }
}

// Dots too: where the line comes back through a pixel that already has its
// dot, the point's own dot is drawn again over the line, as the plain drawing
// does.
TEST_F(DataDrawing, ReducedDotsMatchThePlainOnes)
{
    owner.Options(true, true, false);
    // Up and down inside column 100 (x 100.0 to 100.4), back to row 50 each
    // time, then on to the right.
    const std::vector<double> xs = { 100.0, 100.1, 100.2, 100.3, 100.4, 150.0 };
    const std::vector<double> ys = { 50.3, 70.3, 50.3, 30.3, 50.3, 50.3 };
    wxPlotData* data = MakeData(xs, ys);
    const int i = owner.Add(data);
    data->SetPen(0, Pen(*wxBLACK, 1));

    const wxImage plain = DrawWith(false, data, i);
    const wxImage reduced = DrawWith(true, data, i);
    EXPECT_EQ(At(plain, 100, 51), *wxGREEN);  // inside the last dot of the column
    EXPECT_TRUE(SamePixels(plain, reduced));
}

// Dense data with dots: many points per column, the line crossing the dots
// of the column again and again, selected ranges switching to a pen of
// another width (and back) inside columns. The fast path draws only the last
// dot of a pixel and pen; the pixels are those of drawing every dot.
TEST_F(DataDrawing, DenseReducedDotsMatchThePlainOnesPixelForPixel)
{
    owner.Options(true, true, false);
    for (int width : { 1, 3 }) {
        SCOPED_TRACE(width);
        wxPlotData* data = RandomWalk(7u + unsigned(width), 12000, 8);
        const int i = owner.Add(data);
        data->SetPen(0, Pen(*wxBLACK, width));
        data->SetPen(2, Pen(*wxRED, width + 1));
        owner.DataSelection(i).AddRange(wxIntRange(3001, 4503));
        owner.DataSelection(i).AddRange(wxIntRange(7000, 7002));
        owner.DataSelection(i).AddRange(wxIntRange(9999, 11000));

        const wxImage plain = DrawWith(false, data, i);
        const wxImage reduced = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxRED), 0);
        EXPECT_GT(Count(plain, *wxBLACK), 0);
        if (width == 1) {  // thick dots of dense data leave no inside showing
            EXPECT_GT(Count(plain, *wxGREEN), 0);
        }
        EXPECT_TRUE(SamePixels(plain, reduced));
    }
}

namespace {

// n points walking in both x and y by up to step/2 plot units (pixels here)
// a step, turned back at the view's edges: unordered and crossing itself.
wxPlotData* PlaneWalk(unsigned seed, int n, double step)
{
    Lcg rng{ seed };
    std::vector<double> xs, ys;
    double x = 100.3, y = 50.3;
    for (int k = 0; k < n; ++k) {
        x = std::max(-5.0, std::min(205.0, x + (rng.Next() - 0.5) * step));
        y = std::max(-5.0, std::min(105.0, y + (rng.Next() - 0.5) * step));
        xs.push_back(x);
        ys.push_back(y);
    }
    return MakeData(xs, ys);
}

} // namespace

// The pipeline against the plain drawing (every segment and dot drawn as it
// comes): each case takes another of the sink's ways (merged columns, the
// pixel canvas, held-back dots, pens it must not touch).
TEST_F(DataDrawing, PipelineMatchesThePlainDrawingPixelForPixel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* name;
        bool ordered;      // else a walk in the plane
        bool lines, dots, spline;
        wxGenericPen pen, selectedPen;
        bool nanGaps;
    } cases[] = {
        { "unordered lines", false, true, false, false, Pen(*wxBLACK), Pen(*wxRED), false },
        { "unordered wide lines", false, true, false, false, Pen(*wxBLACK, 3), Pen(*wxRED, 2), false },
        { "unordered lines and dots", false, true, true, false, Pen(*wxBLACK), Pen(*wxRED, 2), false },
        { "unordered dots only", false, false, true, false, Pen(*wxBLUE), Pen(*wxRED), false },
        { "NaN gaps", false, true, true, false, Pen(*wxBLACK), Pen(*wxRED), true },
        { "dashed pen", true, true, true, false, Pen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH), Pen(*wxRED), false },
        { "dashed wide pen, unordered", false, true, false, false, Pen(*wxBLACK, 3, wxPENSTYLE_DOT),
          Pen(*wxRED, 2, wxPENSTYLE_LONG_DASH), false },
        { "see-through pen", false, true, true, false,
          wxGenericPen(wxGenericColour(0, 0, 255, 120), 2), Pen(*wxRED), false },
        { "spline and dots", true, false, true, true, Pen(*wxBLACK), Pen(*wxRED), false },
        { "spline over an unordered walk", false, true, false, true, Pen(*wxBLACK), Pen(*wxRED, 3), false },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        owner.Options(t.lines, t.dots, t.spline);
        wxPlotData* data = t.ordered ? RandomWalk(11u, 6000, 8) : PlaneWalk(5u, 6000, 4);
        if (t.nanGaps)
            for (int k = 100; k < 6000; k += 377)
                data->GetYArray()[k] = nan;
        const int i = owner.Add(data);
        data->SetPen(0, t.pen);
        data->SetPen(2, t.selectedPen);
        owner.DataSelection(i).AddRange(wxIntRange(1500, 2200));
        owner.DataSelection(i).AddRange(wxIntRange(4000, 4001));

        const wxImage plain = DrawWith(false, data, i);
        const wxImage pipeline = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxRED), 0);
        EXPECT_TRUE(SamePixels(plain, pipeline));
    }
}

// Gaps (points whose x or y is not a number, or infinite) at random places
// and densities, alone or in runs, in ordered and near-ordered data (x steps
// back now and then), dense or a few points a column: the pipeline, which
// folds the points of a column across gaps and joins the spans that meet,
// gives the plain drawing's pixels, lines alone or with dots, with a
// selection switching pens.
TEST_F(DataDrawing, RandomGapsMatchThePlainDrawingPixelForPixel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Lcg rng{ seed };
        const bool nearOrdered = seed % 2 == 0, dots = seed % 4 == 3;
        const int n = seed % 3 == 0 ? 1500 : 30000;
        const double gapShare = std::vector<double>{ 0.01, 0.1, 0.2, 0.5 }[(seed / 2) % 4];
        const int width = seed % 5 == 4 ? 3 : 1;
        SCOPED_TRACE(testing::Message() << "seed " << seed << (nearOrdered ? " near-ordered" : " ordered") << ", "
                                        << n << " points, gaps " << gapShare << (dots ? ", dots" : "")
                                        << ", width " << width);
        owner.Options(true, dots, false);
        std::vector<double> xs, ys;
        double y = 50;
        for (int k = 0; k < n; ++k) {
            const double jitter = nearOrdered && rng.Next() < 0.2 ? -1.5 * rng.Next() : 0.0;
            xs.push_back(-5 + 210.0 * k / n + jitter);
            y = std::max(-10.0, std::min(110.0, y + (rng.Next() - 0.5) * 6));
            ys.push_back(y + 0.3);
        }
        for (int k = 0; k < n; ++k) {
            if (rng.Next() >= gapShare)
                continue;
            const double bad = rng.Next() < 0.8 ? nan : (rng.Next() < 0.5 ? inf : -inf);
            for (int run = rng.Next() < 0.7 ? 1 : 1 + int(rng.Next() * 4); run > 0 && k < n; --run, ++k)
                (rng.Next() < 0.75 ? ys : xs)[size_t(k)] = bad;
        }
        wxPlotData* data = MakeData(xs, ys);
        const int i = owner.Add(data);
        data->SetPen(0, Pen(*wxBLACK, width));
        data->SetPen(2, Pen(*wxRED, width));
        owner.DataSelection(i).AddRange(wxIntRange(n / 3, n / 3 + n / 10));

        const wxImage plain = DrawWith(false, data, i);
        const wxImage pipeline = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxBLACK), 0);
        EXPECT_TRUE(SamePixels(plain, pipeline));
    }
}

// A strip redraw (selection changes redraw the strip of the points
// concerned) paints only its strip, and the pipeline's strip is the plain
// drawing's strip.
TEST_F(DataDrawing, StripRedrawMatchesThePlainStripAndStaysInIt)
{
    owner.Options(true, true, false);
    wxPlotData* data = RandomWalk(3u, 4000, 10);
    const int i = owner.Add(data);
    owner.DataSelection(i).AddRange(wxIntRange(900, 1300));
    for (const wxRect strip : { wxRect(37, 0, 46, 100), wxRect(0, 0, 9, 100), wxRect(150, 0, 50, 100) }) {
        SCOPED_TRACE(testing::Message() << strip.x << "+" << strip.width);
        drawer.SetDCRect(strip);
        const wxImage plain = DrawWith(false, data, i);
        const wxImage pipeline = DrawWith(true, data, i);
        EXPECT_TRUE(SamePixels(plain, pipeline));
        EXPECT_EQ(InkBox(plain, *wxWHITE).Intersect(strip), InkBox(plain, *wxWHITE));
        EXPECT_FALSE(InkBox(plain).IsEmpty());
    }
    drawer.SetDCRect(wxRect(0, 0, 200, 100));
}

// The caches the drawing keeps between paints (the canvas's pixel array, its
// image, the pixels of each pen's steps) are each plot control's own: its
// drawing fills its caches and leaves another plot's as they were.
TEST(DataCurveCaches, EachPlotControlHasItsOwn)
{
    auto draw = [](Owner& owner, Canvas& c) {
        wxPlotData* data = RandomWalk(5, 20000, 6);
        const int i = owner.Add(data);
        wxPlotDrawerDataCurve drawer(&owner);
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        drawer.SetPlotViewRect(owner.GetViewRect());
        drawer.Draw(&c.dc, data, i);
    };
    Owner first(200, 100, wxRect2DDouble(0, 0, 200, 100));
    Owner second(200, 100, wxRect2DDouble(0, 0, 200, 100));
    const size_t firstBefore = wxDCPixelCanvas::GetCacheBytes(wxPlotDrawPass::GetCaches(first));
    Canvas drawn(200, 100);
    draw(second, drawn);
    EXPECT_GT(wxDCPixelCanvas::GetCacheBytes(wxPlotDrawPass::GetCaches(second)), size_t(200 * 100 * 4));
    EXPECT_EQ(wxDCPixelCanvas::GetCacheBytes(wxPlotDrawPass::GetCaches(first)), firstBefore);
}

// Curves drawn one after the other into one shared canvas give the pixels of
// drawing each on its own, with one image for the lot; a dashed curve in
// between (drawn directly) stays between the curves before and after it.
TEST_F(DataDrawing, CurvesSharingOneCanvasMatchCurvesDrawnOneByOne)
{
    owner.Options(true, true, false);
    std::vector<int> curves;
    // The third pen's hatch lines up with the device origin: the canvas
    // hands it back.
    const wxGenericPen pens[] = { Pen(*wxBLACK, 1), Pen(*wxRED, 3), Pen(*wxBLUE, 1, wxPENSTYLE_BDIAGONAL_HATCH),
                                  Pen(wxColour(0, 128, 0), 2), Pen(*wxCYAN, 1) };
    for (int k = 0; k < 5; ++k) {
        wxPlotData* data = RandomWalk(300u + unsigned(k), 3000, 9);
        data->SetPen(0, pens[k]);
        data->SetPen(2, Pen(*wxRED, 2));
        curves.push_back(owner.Add(data));
    }
    owner.DataSelection(curves[1]).AddRange(wxIntRange(500, 900));
    owner.DataSelection(curves[4]).AddRange(wxIntRange(0, 100));
    auto drawAll = [&](bool shared) {
        Canvas c(200, 100);
        std::optional<wxPlotDrawPass> pass;
        if (shared) {
            pass.emplace(owner, &c.dc);
            pass->BeginSharedCanvas(wxRect(0, 0, 200, 100));
        }
        for (int i : curves)
            drawer.Draw(&c.dc, static_cast<wxPlotData*>(owner.GetCurve(i)), i);
        const long images = pass ? pass->GetSharedCanvas()->GetImagesDrawn() : 0;
        pass.reset();
        if (shared) {
            EXPECT_EQ(images, 1);  // the curves before the hatched one; the rest when it goes
        }
        return c.Take();
    };
    const wxImage oneByOne = drawAll(false), shared = drawAll(true);
    EXPECT_GT(Count(oneByOne, *wxCYAN), 0);
    EXPECT_TRUE(SamePixels(oneByOne, shared));
}

// The picture a drawing pass shares is that of its own device context: the
// curves drawn meanwhile on another one reach that one at once, and leave
// the pass's picture as it was.
TEST_F(DataDrawing, ASharedPictureTakesOnlyItsOwnContextsCurves)
{
    wxPlotData* data = RandomWalk(77, 3000, 9);
    const int i = owner.Add(data);
    Canvas alone(200, 100);
    drawer.Draw(&alone.dc, data, i);
    const wxImage expected = alone.Take();
    EXPECT_FALSE(InkBox(expected, *wxWHITE).IsEmpty());
    Canvas shared(200, 100), other(200, 100);
    {
        wxPlotDrawPass pass(owner, &shared.dc);
        pass.BeginSharedCanvas(wxRect(0, 0, 200, 100));
        drawer.Draw(&other.dc, data, i);
        EXPECT_TRUE(SamePixels(other.Take(), expected));
    }
    EXPECT_TRUE(InkBox(shared.Take(), *wxWHITE).IsEmpty());
}

namespace {

// n points scattered over the view and a little beyond it, in no order.
wxPlotData* Scatter(unsigned seed, int n)
{
    Lcg rng{ seed };
    std::vector<double> xs, ys;
    for (int k = 0; k < n; ++k) {
        xs.push_back(-10 + 220 * rng.Next());
        ys.push_back(-10 + 120 * rng.Next());
    }
    return MakeData(xs, ys);
}

} // namespace

// Random selections over scattered data drawn with lines and dots, as a
// rectangle dragged over such data makes them: the pens take turns every
// point or few, and the lines cross the plot again and again, so that the
// picture is laid back to front under the latest lines, and with many
// points in bands of rows side by side. Its pixels are the plain drawing's.
TEST_F(DataDrawing, RandomSelectionsOverScatteredDotsMatchThePlainDrawing)
{
    owner.Options(true, true, false);
    const struct {
        unsigned seed;
        int n, width, selectedWidth;
    } cases[] = { { 1, 4000, 1, 1 }, { 2, 6000, 1, 2 }, { 3, 3000, 2, 1 }, { 4, 5000, 1, 3 },
                  // enough pieces to be laid in bands of rows on threads
                  { 5, 12000, 1, 1 } };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.seed);
        wxPlotData* data = Scatter(t.seed, t.n);
        const int i = owner.Add(data);
        data->SetPen(0, Pen(*wxBLACK, t.width));
        data->SetPen(2, Pen(*wxRED, t.selectedWidth));
        Lcg rng{ t.seed * 7919u };
        for (int k = 0; k < t.n;) {
            const int run = 1 + int(rng.Next() * 4);
            if (rng.Next() < 0.5)
                owner.DataSelection(i).AddRange(wxIntRange(k, std::min(k + run, t.n) - 1));
            k += run + 1 + int(rng.Next() * 3);
        }
        const wxImage plain = DrawWith(false, data, i);
        const wxImage pipeline = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxRED), 0);
        EXPECT_GT(Count(plain, *wxBLACK), 0);
        EXPECT_GT(Count(plain, *wxGREEN), 0);
        EXPECT_TRUE(SamePixels(plain, pipeline));
    }
}

// Dashed and dotted pens: each segment dashed from its own start. The fast
// path gathers the dashes of a column and gives the pixels of drawing every
// segment plainly, on dense ordered data and on data that run back and forth,
// with selected ranges in another pattern, with and without the spline.
TEST_F(DataDrawing, DashedCurvesMatchThePlainDrawingPixelForPixel)
{
    const struct {
        wxPenStyle style, selected;
        int width;
        wxPenCap cap;
        bool spline, ordered;
    } configs[] = {
        { wxPENSTYLE_SHORT_DASH, wxPENSTYLE_DOT, 1, wxCAP_ROUND, false, true },
        { wxPENSTYLE_DOT, wxPENSTYLE_LONG_DASH, 3, wxCAP_PROJECTING, false, true },
        { wxPENSTYLE_DOT_DASH, wxPENSTYLE_SOLID, 2, wxCAP_BUTT, false, false },
        { wxPENSTYLE_LONG_DASH, wxPENSTYLE_SHORT_DASH, 1, wxCAP_ROUND, true, true },
        { wxPENSTYLE_DOT, wxPENSTYLE_DOT, 2, wxCAP_ROUND, true, false },
    };
    for (const auto& config : configs) {
        SCOPED_TRACE(testing::Message() << "style " << int(config.style) << " width " << config.width << " cap "
                                        << int(config.cap) << (config.spline ? " spline" : "")
                                        << (config.ordered ? " ordered" : " back and forth"));
        owner.Options(true, false, config.spline);
        wxPlotData* data = RandomWalk(77u + unsigned(config.width), 20000, config.ordered ? 30 : 8);
        if (!config.ordered) {
            // x runs back and forth over the view.
            std::vector<double> xs, ys(data->GetYArray(), data->GetYArray() + data->GetCount());
            for (int k = 0; k < data->GetCount(); ++k)
                xs.push_back(100 + 95 * std::sin(k * 0.013) + 0.3);
            delete data;
            data = MakeData(xs, ys);
        }
        const int i = owner.Add(data);
        wxPen pen(*wxBLACK, config.width, config.style), selected(*wxRED, config.width + 1, config.selected);
        pen.SetCap(config.cap);
        selected.SetCap(config.cap);
        data->SetPen(0, wxGenericPen(pen));
        data->SetPen(1, wxGenericPen(pen));
        data->SetPen(2, wxGenericPen(selected));
        owner.DataSelection(i).AddRange(wxIntRange(3000, 4500));
        owner.DataSelection(i).AddRange(wxIntRange(15000, 19000));

        const wxImage plain = DrawWith(false, data, i);
        const wxImage reduced = DrawWith(true, data, i);
        EXPECT_GT(Count(plain, *wxRED), 0);
        EXPECT_GT(Count(plain, *wxBLACK), 0);
        EXPECT_TRUE(SamePixels(plain, reduced));
    }
}

// Rows of the area drawn alone, as a pan up or down redraws them: the walk
// steps over the points whose ink cannot reach the rows, and the rows hold
// the whole drawing's pixels, and nothing is drawn outside them. Seeded
// data ordered or not, dense or sparse, with gaps; lines, dots or both in
// pens of several widths and patterns, a selected range in another.
TEST_F(DataDrawing, RowsDrawnAloneAreTheWholeDrawingsRows)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const wxPenStyle styles[] = { wxPENSTYLE_SOLID, wxPENSTYLE_SOLID, wxPENSTYLE_DOT, wxPENSTYLE_LONG_DASH };
    const int seeds = testsupport::kUnderSanitizer ? 8 : 32;
    for (unsigned seed = 1; seed <= unsigned(seeds); ++seed) {
        Lcg rng{ seed * 2654435761u };
        const bool ordered = rng.Next() < 0.7, gaps = rng.Next() < 0.3;
        const int n = rng.Next() < 0.7 ? 20000 : 300;
        const int lines = rng.Next() < 0.8, dots = !lines || rng.Next() < 0.6;
        const int width = 1 + int(rng.Next() * 5), selectedWidth = 1 + int(rng.Next() * 3);
        const wxPenStyle style = styles[int(rng.Next() * 4)];
        SCOPED_TRACE(testing::Message() << "seed " << seed << (ordered ? " ordered" : " plane") << ", " << n
                                        << " points" << (gaps ? " with gaps" : "") << (lines ? ", lines" : "")
                                        << (dots ? ", dots" : "") << ", width " << width << " style "
                                        << int(style));
        owner.Options(lines, dots, false);
        wxPlotData* data = ordered ? RandomWalk(seed, n, n > 1000 ? 12 : 40) : PlaneWalk(seed, n, n > 1000 ? 6 : 30);
        if (gaps)
            for (int k = int(rng.Next() * 50); k < n; k += 1 + int(rng.Next() * 200))
                data->GetYArray()[k] = nan;
        const int i = owner.Add(data);
        data->SetPen(0, Pen(*wxBLACK, width, style));
        data->SetPen(2, Pen(*wxRED, selectedWidth));
        const int a = int(rng.Next() * n);
        owner.DataSelection(i).AddRange(wxIntRange(a, std::min(n - 1, a + int(rng.Next() * n / 4))));

        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        const wxImage whole = DrawWith(true, data, i);
        for (int strip = 0; strip < 4; ++strip) {
            const int height = 1 + int(rng.Next() * 25);
            const wxRect rows(0, int(rng.Next() * (100 - height)), 200, height);
            SCOPED_TRACE(testing::Message() << "rows " << rows.y << " to " << rows.GetBottom());
            drawer.SetDCRect(rows);
            const wxImage alone = DrawWith(true, data, i);
            EXPECT_TRUE(SamePixels(alone.GetSubImage(rows), whole.GetSubImage(rows)));
            EXPECT_EQ(InkBox(alone).Union(rows), rows);
        }
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
    }
}

// Dashed and dotted pens over a piece of the area, as a pan draws its strips:
// the toolkit keeps the dashes its test finds near the clipping box, so the
// piece must keep those the whole area's box keeps. The pipeline's piece is
// the plain drawing's (which draws such strokes for the whole area and puts
// back what lies outside the piece), over seeded data whose long lines run
// far past the piece, in several patterns, widths and caps; rows the width
// of the area, and pieces whose sides the toolkit cuts a column apart from
// the whole drawing (those columns are not compared; the area's redraws
// draw a pixel wider and put them back); alone, and on the picture the
// curves of a paint share, which draws a few lines again on the context
// rather than copy its pixels.
TEST_F(DataDrawing, DashedPensOverAPieceKeepTheWholeAreasDashes)
{
    auto drawPiece = [&](bool reduce, bool shared, wxPlotData* data, int i, const wxRect& piece) {
        wxPlotDrawerDataCurve::EnableColumnReduction(reduce);
        Canvas c(200, 100);
        // (Clipped for the whole pass, as the area's redraws are: the
        // shared picture goes on the context when the pass ends.)
        c.dc.SetClippingRegion(piece);
        {
            std::optional<wxPlotDrawPass> pass;
            if (shared) {
                pass.emplace(owner, &c.dc);
                pass->BeginSharedCanvas(piece);
            }
            drawer.Draw(&c.dc, data, i);
        }
        return c.Take();
    };
    const wxPenStyle styles[] = { wxPENSTYLE_DOT, wxPENSTYLE_SHORT_DASH, wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT_DASH };
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    const int seeds = testsupport::kUnderSanitizer ? 6 : 24;
    for (unsigned seed = 1; seed <= unsigned(seeds); ++seed) {
        Lcg rng{ seed * 40503u };
        const int n = rng.Next() < 0.5 ? 40 : 3000;
        const wxPenStyle style = styles[int(rng.Next() * 4)];
        const int width = 1 + int(rng.Next() * 4);
        const wxPenCap cap = caps[int(rng.Next() * 3)];
        const bool dots = rng.Next() < 0.3;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << n << " points, style " << int(style)
                                        << " width " << width << " cap " << int(cap) << (dots ? ", dots" : ""));
        owner.Options(true, dots, false);
        wxPlotData* data = rng.Next() < 0.6 ? RandomWalk(seed, n, n > 100 ? 30 : 200) : PlaneWalk(seed, n, 150);
        const int i = owner.Add(data);
        wxPen pen(*wxBLACK, width, style), selected(*wxRED, width, styles[int(rng.Next() * 4)]);
        pen.SetCap(cap);
        selected.SetCap(cap);
        data->SetPen(0, wxGenericPen(pen));
        data->SetPen(2, wxGenericPen(selected));
        const int a = int(rng.Next() * n);
        owner.DataSelection(i).AddRange(wxIntRange(a, std::min(n - 1, a + n / 5)));
        for (int k = 0; k < 6; ++k) {
            const bool rows = k % 3 < 2, shared = k >= 3;
            const int w = rows ? 200 : 5 + int(rng.Next() * 80), h = 1 + int(rng.Next() * (rows ? 25 : 90));
            const wxRect piece(rows ? 0 : int(rng.Next() * (200 - w)), int(rng.Next() * (100 - h)), w, h);
            SCOPED_TRACE(testing::Message() << "piece " << piece.x << "," << piece.y << " " << w << "x" << h
                                            << (shared ? " on a shared picture" : ""));
            drawer.SetDCRect(piece);
            const wxImage plain = drawPiece(false, false, data, i, piece);
            const wxImage pipeline = drawPiece(true, shared, data, i, piece);
            // (The columns at a side of the piece inside the area.)
            const wxRect compared = rows ? piece
                                         : wxRect(piece).Deflate(1, 0).Intersect(wxRect(0, 0, 200, 100));
            if (!compared.IsEmpty()) {
                EXPECT_TRUE(SamePixels(plain.GetSubImage(compared), pipeline.GetSubImage(compared)));
            }
            EXPECT_EQ(InkBox(pipeline).Union(piece), piece);
        }
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
    }
}
