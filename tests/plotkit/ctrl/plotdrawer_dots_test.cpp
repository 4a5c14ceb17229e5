// Dots against the toolkit's own plain drawing: every dot an ellipse the
// device context draws as it comes, on a bitmap the size of the area, so that
// dots beyond its edges are cut where the toolkit cuts them.
#include "plotdrawer_fixture.h"
#include "plotctrl_areacompare.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/plotdrawer.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace drawertest;

namespace {

// Where a drawing differs from another, for the message.
std::string Differences(const wxImage& a, const wxImage& b)
{
    int pixels = 0, left = INT_MAX, right = -1;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (At(a, x, y) != At(b, x, y)) {
                ++pixels;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return std::to_string(pixels) + " pixels differ, columns " + std::to_string(left) + ".." +
           std::to_string(right);
}

// A dot of pixel size d at pixel (x, y) as the toolkit draws it: the ellipse
// in the box from (x - d, y - d) to (x + 2d, y + 2d), its right and bottom
// edges exclusive.
void PlainDot(wxDC& dc, int x, int y, int d)
{
    dc.DrawEllipse(x - d, y - d, 3 * d - 1, 3 * d - 1);
}

// Dots only, each point's pixel distinct from the one before, all in the
// view: the data curve draws a dot at every point.
struct DotCase {
    std::vector<double> xs, ys;
};

// The plain drawing of a data curve's dots in pen and brush.
wxImage PlainDots(const Owner& owner, const DotCase& points, const wxPen& pen, const wxBrush& brush, int d, int w,
                  int h)
{
    Canvas c(w, h);
    wxDCFastPath::NoAntialias(c.dc);
    c.dc.SetPen(pen);
    c.dc.SetBrush(brush);
    const wxPlotTransform xf = owner.GetTransform();
    for (size_t k = 0; k < points.xs.size(); ++k)
        PlainDot(c.dc, xf.XToPixel(points.xs[k]), xf.YToPixel(points.ys[k]), d);
    return c.Take();
}

wxImage DrawnDots(wxPlotDrawerDataCurve& drawer, wxPlotData* data, int index, int w, int h, const wxBrush& brush)
{
    Canvas c(w, h);
    c.dc.SetBrush(brush);
    drawer.Draw(&c.dc, data, index);
    return c.Take();
}

} // namespace

// Two points in a 1920-pixel area, the case that showed it: the second one's dot is cut
// by the right edge. Dots at the left, top and bottom edges beside them.
TEST(EdgeDots, DotsCutByTheAreasEdgesGetThePlainDrawingsPixels)
{
    const int w = 1920, h = 120;
    Owner owner(w, h, wxRect2DDouble(0, -1.25, 1920, 2.5));
    owner.Options(false, true, false);
    wxPlotDrawerDataCurve drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, w, h));
    drawer.SetPlotViewRect(owner.GetViewRect());
    const struct {
        const char* name;
        DotCase points;
    } cases[] = {
        { "right", { { 100, 1919.7 }, { 0, 0.3 } } },
        { "left", { { 0.4, 500 }, { 0.1, 0.3 } } },
        { "top and bottom", { { 300, 400 }, { 1.24, -1.25 } } },
        { "corners", { { 0.2, 1919.9, 1.0, 1918.6 }, { 1.25, -1.24, -1.2, 1.22 } } },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        wxPlotData* data = MakeData(t.points.xs, t.points.ys);
        const int i = owner.Add(data);
        for (int state = 0; state < 3; ++state)
            data->SetPen(state, Pen(*wxBLUE));
        const wxImage plain = PlainDots(owner, t.points, wxPen(*wxBLUE, 1), *wxGREEN_BRUSH, 2, w, h);
        for (bool reduce : { false, true }) {
            const wxPlotDrawerBase::ReducedDrawingScope mode(reduce);
            const wxImage drawn = DrawnDots(drawer, data, i, w, h, *wxGREEN_BRUSH);
            EXPECT_TRUE(SamePixels(drawn, plain)) << (reduce ? "reduced: " : "plain: ") << Differences(drawn, plain);
        }
    }
}

// Seeded random dots near every edge of the area, of random sizes (the
// scales of random resolutions), pens and brushes, against the plain
// drawing, with the drawing's reductions on and off.
TEST(EdgeDots, RandomDotsNearTheEdgesMatchThePlainDrawing)
{
    std::mt19937 rng(2808);
    auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const wxColour colours[] = { *wxBLACK, *wxRED, *wxBLUE, wxColour(0, 128, 0), wxColour(200, 120, 40) };
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        const int w = pick(40, 300), h = pick(40, 200);
        Owner owner(w, h, wxRect2DDouble(-3, 5, w * 0.5, h * 0.25));
        owner.Options(false, true, false);
        wxPlotDrawerDataCurve drawer(&owner);
        drawer.SetDCRect(wxRect(0, 0, w, h));
        drawer.SetPlotViewRect(owner.GetViewRect());
        const double dpi = trial % 3 == 0 ? 72.0 : uniform(50.0, 500.0);
        const double penScale = dpi * 0.4 / 25.4;
        drawer.SetPenScale(penScale);
        drawer.SetScreenShapedMarks(true);
        const int d = std::max(1, int(2 * penScale));
        const int width = pick(1, 3);
        const wxColour penColour = colours[pick(0, 4)];
        const wxBrush brush(colours[pick(0, 4)]);

        // Points within a few dots of an edge or a corner, each on a pixel
        // of its own.
        const wxRect2DDouble v = owner.GetViewRect();
        const double px = v.m_width / w, py = v.m_height / h;
        DotCase points;
        int lastX = INT_MIN, lastY = INT_MIN;
        const wxPlotTransform xf = owner.GetTransform();
        for (int k = 0; k < 60; ++k) {
            const double reach = 3.0 * d + width + 2;
            double x = uniform(v.m_x, v.m_x + v.m_width), y = uniform(v.m_y, v.m_y + v.m_height);
            const int edge = pick(0, 5);
            if (edge == 0 || edge == 4)
                x = v.m_x + uniform(0, reach * px);
            if (edge == 1 || edge == 5)
                x = v.m_x + v.m_width - uniform(0, reach * px);
            if (edge == 2 || edge == 4)
                y = v.m_y + uniform(0, reach * py);
            if (edge == 3 || edge == 5)
                y = v.m_y + v.m_height - uniform(0, reach * py);
            if (xf.XToPixel(x) == lastX && xf.YToPixel(y) == lastY)
                continue;
            lastX = xf.XToPixel(x);
            lastY = xf.YToPixel(y);
            points.xs.push_back(x);
            points.ys.push_back(y);
        }
        wxPlotData* data = MakeData(points.xs, points.ys);
        const int i = owner.Add(data);
        for (int state = 0; state < 3; ++state)
            data->SetPen(state, Pen(penColour, width));
        const int scaledWidth = std::max(0, int(width * penScale));
        const wxImage plain = PlainDots(owner, points, wxPen(penColour, scaledWidth), brush, d, w, h);
        for (bool reduce : { false, true }) {
            const wxPlotDrawerBase::ReducedDrawingScope mode(reduce);
            const wxImage drawn = DrawnDots(drawer, data, i, w, h, brush);
            EXPECT_TRUE(SamePixels(drawn, plain))
                << (reduce ? "reduced: " : "plain: ") << "dpi " << dpi << ", dot " << d << ", pen " << width
                << ": " << Differences(drawn, plain);
        }
    }
}

// The canvas's ways of laying pieces, set for as long as this lives: in
// order, or held back and laid back to front, in bands of rows or not.
class CanvasWay {
public:
    CanvasWay(double underAfter, int bands) : m_under(underAfter), m_bands(bands) {}

private:
    wxDCPixelCanvas::UnderAfterScope m_under;
    wxDCPixelCanvas::LayBandsScope m_bands;
};

// Many dotted points as the area's paint draws them, through its shared
// picture, in each of the canvas's ways: a golden-ratio scatter (a point
// per column at a time), and dense x-ordered points crowding the columns at
// the side edges (many marks per column, held back until the column ends).
// The dots cut by the edges too are the plain drawing's.
TEST(EdgeDots, ManyDotsPaintedWithTheAreaAreThePlainDrawing)
{
    const int w = 640, h = 160;
    Owner owner(w, h, wxRect2DDouble(0, -1.25, 640, 2.5));
    owner.Options(false, true, false);
    wxPlotDrawerDataCurve drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, w, h));
    drawer.SetPlotViewRect(owner.GetViewRect());
    const wxPlotTransform xf = owner.GetTransform();
    const double phi = (std::sqrt(5.0) - 1) / 2;
    DotCase scatter, crowded;
    auto add = [&xf](DotCase& points, double x, double y) {
        if (!points.xs.empty() && xf.XToPixel(x) == xf.XToPixel(points.xs.back()) &&
            xf.YToPixel(y) == xf.YToPixel(points.ys.back()))
            return;
        points.xs.push_back(x);
        points.ys.push_back(y);
    };
    for (int k = 0; k < 20000; ++k)
        add(scatter, 640.0 * std::fmod(k * phi, 1.0), 1.25 * std::sin(k * 0.37));
    for (int k = 0; k < 4000; ++k)
        add(crowded, k < 2000 ? 4.0 * k / 2000 : 636.0 + 4.0 * (k - 2000) / 2000, 1.2 * std::sin(k * 0.91));

    for (const DotCase* points : { &scatter, &crowded }) {
        wxPlotData* data = MakeData(points->xs, points->ys);
        const int i = owner.Add(data);
        for (int state = 0; state < 3; ++state)
            data->SetPen(state, Pen(*wxBLUE));
        const wxImage plain = PlainDots(owner, *points, wxPen(*wxBLUE, 1), *wxGREEN_BRUSH, 2, w, h);
        const struct {
            double underAfter;
            int bands;
        } ways[] = { { -1, 0 }, { 0, 1 }, { 0, 4 } };
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << (points == &scatter ? "scatter" : "crowded") << ", under after "
                                            << way.underAfter << ", bands " << way.bands);
            const CanvasWay canvasWay(way.underAfter, way.bands);
            Canvas c(w, h);
            {
                wxDCFastPath::NoAntialias(c.dc);
                wxPlotDrawPass pass(owner, &c.dc);
                pass.BeginSharedCanvas(wxRect(0, 0, w, h));
                drawer.Draw(&c.dc, data, i);
            }
            const wxImage painted = c.Take();
            EXPECT_TRUE(SamePixels(painted, plain)) << Differences(painted, plain);
        }
    }
}

// The dots on a formula curve's selected columns, the first ones cut by
// the area's left edge and the last by its right edge, as a plain drawing
// of its segments and dots draws them, at the sizes of a few resolutions.
TEST(EdgeDots, FormulaCurveDotsCutByTheEdgesAreThePlainDrawing)
{
    const struct {
        int w;
        double dpi;
    } cases[] = { { 97, 72 }, { 240, 150 }, { 1920, 72 }, { 333, 288 }, { 150, 410 } };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.w << " columns, " << t.dpi << " dpi");
        const int w = t.w, h = 90;
        Owner owner(w, h, wxRect2DDouble(0, 0, w, h));
        const int i = owner.Add(new FunctionCurve([](double x) { return 45.3 + 20 * std::sin(x * 0.05); }));
        owner.Activate(i);
        for (int state = 0; state < 3; ++state)
            owner.GetCurve(i)->SetPen(state, Pen(*wxBLUE));
        owner.CurveSelection(i).AddRange(wxDoubleRange(-10, w + 10));
        wxPlotDrawerCurve drawer(&owner);
        drawer.SetDCRect(wxRect(0, 0, w, h));
        drawer.SetPlotViewRect(owner.GetViewRect());
        const double penScale = t.dpi * 0.4 / 25.4;
        drawer.SetPenScale(penScale);
        drawer.SetScreenShapedMarks(true);
        const int d = std::max(1, int(2 * penScale));

        Canvas plain(w, h);
        {
            wxDCFastPath::NoAntialias(plain.dc);
            plain.dc.SetPen(wxPen(*wxBLUE, int(penScale)));
            const wxPlotTransform xf = owner.GetTransform();
            auto row = [&](int column) { return xf.YToPixel(owner.GetCurve(i)->GetY(xf.PixelToX(column))); };
            // The first column starts from its own value; the last gets no
            // segment.
            for (int column = 0; column < w - 1; ++column) {
                plain.dc.DrawLine(column - 1, row(std::max(column - 1, 0)), column, row(column));
                PlainDot(plain.dc, column, row(column), d);
            }
        }
        const wxImage expected = plain.Take();
        for (bool reduce : { false, true }) {
            const wxPlotDrawerBase::ReducedDrawingScope mode(reduce);
            Canvas c(w, h);
            drawer.Draw(&c.dc, owner.GetCurve(i), i);
            const wxImage drawn = c.Take();
            EXPECT_TRUE(SamePixels(drawn, expected))
                << (reduce ? "reduced: " : "plain: ") << Differences(drawn, expected);
        }
    }
}
