// Frame times of the curve drawers on 1920 x 1080 pixels: the rows of the
// drawing table (ordered lines, ordered lines with dots, both again with a
// NaN every 5th point, 2-D walks, unordered data whose every segment crosses
// the plot, selecting and clearing over 10^5 and 10^6 unordered dots with
// the redraw that follows, many curves, a pan motion with dots, the whole
// plot as PNG export draws it, 10^4 small curves painted by the area, drawn
// a call per curve and drawn so in a curve batch), each beside the plain segment-by-segment
// drawing where that finishes in reasonable time, closed by a table of the
// times (median of the repetitions, wall and process CPU, the load), of the
// floor of each row's data (see RecordFloor) and of the pixels in which the
// two drawings differ. Further cases follow.
// Run under an X server (xvfb-run) since the toolkit needs a display.
#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/benchsupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

const int kWidth = 1920;
const int kHeight = 1080;

// A control that is never shown: the drawers only read its view state.
class BenchOwner : public wxPlotCtrl
{
public:
    void SetView(const wxRect2DDouble& view)
    {
        m_viewRect = view;
        m_areaClientRect = wxRect(0, 0, kWidth, kHeight);
        m_zoomX = kWidth / view.m_width;
        m_zoomY = kHeight / view.m_height;
    }
    void Options(bool lines, bool symbols, bool spline)
    {
        m_drawLines = lines;
        m_drawSymbols = symbols;
        m_drawSpline = spline;
    }
    int Add(wxPlotCurve* curve) { return AppendCurve(curve); }
};

class FunctionCurve : public wxPlotCurve
{
public:
    explicit FunctionCurve(std::function<double(double)> f) : m_f(std::move(f))
    {
        SetRefData(new wxPlotCurveRefData);
    }
    double GetY(double x) const override { return m_f(x); }

private:
    std::function<double(double)> m_f;
};

struct Lcg {
    unsigned long long s = 12345;
    double Next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) / double(1ULL << 53);
    }
};

// n points: a noisy sine over x = 0 .. n - 1, or, unordered, a Lissajous
// figure walked whole (no binary search).
wxPlotData* MakeData(int n, bool ordered)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    Lcg rng;
    for (int i = 0; i < n; ++i) {
        if (ordered) {
            x[i] = i;
            y[i] = std::sin(i * 6.0 / n * 3.14159) + 0.2 * (rng.Next() - 0.5);
        } else {
            // a dense closed figure that runs back and forth in x
            const double t = i * 2.0 * 3.14159265358979 / n;
            x[i] = n * 0.5 + n * 0.45 * std::sin(3.0 * t);
            y[i] = std::sin(4.0 * t) + 0.05 * (rng.Next() - 0.5);
        }
    }
    return new wxPlotData(x, y, n);
}

// MakeData with every `every`-th point's y not a number: a curve of gaps.
wxPlotData* MakeGappedData(int n, int every)
{
    wxPlotData* data = MakeData(n, true);
    for (int i = every - 1; i < n; i += every)
        data->GetYArray()[i] = std::nan("");
    return data;
}

struct Frame {
    wxBitmap bitmap{ kWidth, kHeight, 24 };
    wxMemoryDC dc{ bitmap };
    Frame()
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxGREEN_BRUSH);
    }
};

// A walk in both x and y of up to `pixels` pixels a step (with randomReach,
// of up to a random share of them, drawn anew at every step), turned back at
// the view's edges: unordered, dense, crossing itself again and again.
wxPlotData* MakeWalk(int n, double pixels = 2.0, bool randomReach = false)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    Lcg rng;
    double px = n * 0.5, py = 0.0;
    const double sx = pixels * n / kWidth, sy = pixels * 2.5 / kHeight;
    for (int i = 0; i < n; ++i) {
        const double reach = randomReach ? rng.Next() : 1.0;
        px += (rng.Next() - 0.5) * 2.0 * sx * reach;
        py += (rng.Next() - 0.5) * 2.0 * sy * reach;
        if (px < 0 || px > n)
            px = std::max(0.0, std::min(double(n), px));
        if (py < -1.2 || py > 1.2)
            py = std::max(-1.2, std::min(1.2, py));
        x[i] = px;
        y[i] = py;
    }
    return new wxPlotData(x, y, n);
}

// x in golden-ratio order over 0 .. n, y a smooth function of x: every
// segment jumps across a third or more of the plot.
wxPlotData* MakeGolden(int n)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    const double phi = 0.6180339887498949;
    double f = 0.0;
    for (int i = 0; i < n; ++i) {
        f += phi;
        f -= std::floor(f);
        x[i] = f * n;
        y[i] = std::sin(f * 4.0 * 3.14159265358979) + 0.3 * std::sin(f * 37.0);
    }
    return new wxPlotData(x, y, n);
}

// The rows of the table: each drawn by the pipeline and plainly (segment by
// segment, every dot), and the last drawing of each kept for the closing
// comparison.
struct Row {
    const char* name;
    double goalMs;
    const char* bench[2];  // pipeline, plain (null: no plain drawing)
    std::vector<double> ms[2], cpuMs[2];
    wxImage image[2];
};
enum {
    kRowOrdered, kRowOrderedDots, kRowOrderedGaps, kRowOrderedDotsGaps, kRowWalk2, kRowWalk245, kRowGolden1e6, kRowGolden1e7, kRowSelect,
    kRowClear, kRowSelect1e6, kRowClear1e6, kRowCurves100, kRowCurves1000, kRowPanDots, kRowPanFormulas,
    kRowPanSpline, kRowWholePlot, kRowOrderedShortDash, kRowWalkShortDash, kRowSplineSolid, kRowSplineDot,
    kRowCurves1e4, kRowCurves1e4PerCall, kRowCurves1e4Batch, kRowTallCurves1e4, kRowTallCurves1e4PerCall,
    kRowTallCurves1e4Batch
};
Row g_rows[] = {
    { "ordered, lines", 8, { "BM_Ordered1e6Lines", "BM_Ordered1e6LinesPlain" }, {}, {}, {} },
    { "ordered, lines + dots", 15, { "BM_Ordered1e6LinesDots", "BM_Ordered1e6LinesDotsPlain" }, {}, {}, {} },
    { "ordered, lines, NaN every 5th point", 10, { "BM_Ordered1e6LinesGaps", "BM_Ordered1e6LinesGapsPlain" }, {}, {}, {} },
    { "ordered, lines + dots, NaN every 5th", 15, { "BM_Ordered1e6LinesDotsGaps", "BM_Ordered1e6LinesDotsGapsPlain" },
      {}, {}, {} },
    { "2-D walk, steps up to 2 px", 60, { "BM_Walk1e6Lines", "BM_Walk1e6LinesPlain" }, {}, {}, {} },
    { "2-D walk, steps up to 2.45 px", 60, { "BM_Walk245_1e6Lines", "BM_Walk245_1e6LinesPlain" }, {}, {}, {} },
    { "unordered, golden-ratio x", 1000, { "BM_Golden1e6Lines", "BM_Golden1e6LinesPlain" }, {}, {}, {} },
    { "unordered, golden-ratio x, 10^7", 10000, { "BM_Golden1e7Lines", nullptr }, {}, {}, {} },
    { "select + redraw, 10^5 unordered dots", 50, { "BM_Select1e5Dots", "BM_Select1e5DotsPlain" }, {}, {}, {} },
    { "clear + redraw, 10^5 unordered dots", 50, { "BM_Clear1e5Dots", "BM_Clear1e5DotsPlain" }, {}, {}, {} },
    { "select + redraw, 10^6 unordered dots", 1000, { "BM_Select1e6Dots", "BM_Select1e6DotsPlain" }, {}, {}, {} },
    { "clear + redraw, 10^6 unordered dots", 1000, { "BM_Clear1e6Dots", "BM_Clear1e6DotsPlain" }, {}, {}, {} },
    { "100 curves x 10^4, lines", 60, { "BM_Curves100x1e4", "BM_Curves100x1e4Plain" }, {}, {}, {} },
    { "1000 curves x 10^3, lines", 150, { "BM_Curves1000x1e3", "BM_Curves1000x1e3Plain" }, {}, {}, {} },
    { "pan motion with dots, 10^6 ordered", 10, { "BM_PanMotionDots", "BM_PanMotionDotsPlain" }, {}, {}, {} },
    { "pan motion, 3 formula curves", 10, { "BM_PanMotionFormulas", "BM_PanMotionFormulasPlain" }, {}, {}, {} },
    { "pan motion, 10^5 points as a spline", 10, { "BM_PanMotionSpline", "BM_PanMotionSplinePlain" }, {}, {}, {} },
    { "whole-plot render, ordered lines", 25, { "BM_WholePlot1e6Lines", "BM_WholePlot1e6LinesPlain" }, {}, {}, {} },
    // Dashed pens: 3 times the solid pen's goal; a dotted spline twice its solid drawing.
    { "ordered, lines, short-dash pen", 24, { "BM_Ordered1e6ShortDash", "BM_Ordered1e6ShortDashPlain" }, {}, {}, {} },
    { "2-D walk up to 2 px, short-dash pen", 180, { "BM_Walk1e6ShortDash", "BM_Walk1e6ShortDashPlain" }, {}, {}, {} },
    { "10^5 unordered as a spline, solid", 0, { "BM_Spline1e5UnorderedSolid", nullptr }, {}, {}, {} },
    { "10^5 unordered as a spline, dotted", 0, { "BM_Spline1e5UnorderedDot", "BM_Spline1e5UnorderedDotPlain" }, {}, {}, {} },
    // The same curves painted by the area and drawn one call at a time by an
    // embedder: the calls within twice the paint.
    { "10^4 curves x 100, area paint", 0, { "BM_Curves1e4x100", "BM_Curves1e4x100Plain" }, {}, {}, {} },
    { "10^4 curves x 100, a call per curve", 0, { "BM_Curves1e4x100PerCall", "BM_Curves1e4x100PerCallPlain" },
      {}, {}, {} },
    { "10^4 curves x 100, the calls in a batch", 0, { "BM_Curves1e4x100Batch", "BM_Curves1e4x100BatchPlain" },
      {}, {}, {} },
    { "10^4 tall curves x 100, area paint", 0, { "BM_TallCurves1e4x100", "BM_TallCurves1e4x100Plain" }, {}, {}, {} },
    { "10^4 tall curves x 100, call per curve", 0,
      { "BM_TallCurves1e4x100PerCall", "BM_TallCurves1e4x100PerCallPlain" }, {}, {}, {} },
    { "10^4 tall curves x 100, calls in a batch", 0,
      { "BM_TallCurves1e4x100Batch", "BM_TallCurves1e4x100BatchPlain" }, {}, {}, {} },
};

// Beside each row: the 1-minute load at each of its runs, and its floor
// (see RecordFloor).
struct RowLoad {
    std::vector<double> loads, floorMs;
};
std::map<const Row*, RowLoad> g_rowLoads;

void Record(int row, bool plain, const wxBitmap& bitmap)
{
    g_rows[row].image[plain ? 1 : 0] = bitmap.ConvertToImage();
}

long DifferingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    long n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const size_t count = size_t(a.GetWidth()) * a.GetHeight();
    for (size_t i = 0; i < count; ++i, p += 3, q += 3)
        n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    return n;
}

// One data curve (which it owns) drawn by the data-curve drawer on the
// table's area, the view centred on its points and `viewFraction` of them
// wide.
struct DataScene {
    BenchOwner owner;
    wxPlotData* data;
    int index;
    wxPlotDrawerDataCurve drawer{ &owner };
    DataScene(wxPlotData* curve, double viewFraction, bool lines, bool symbols, bool spline)
        : data(curve), index(owner.Add(curve))
    {
        owner.Options(lines, symbols, spline);
        const double width = data->GetCount() * viewFraction;
        owner.SetView(wxRect2DDouble(data->GetCount() * 0.5 - width * 0.5, -1.25, width, 2.5));
        drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
        drawer.SetPlotViewRect(owner.GetViewRect());
    }
    void Draw(Frame& frame)
    {
        frame.dc.Clear();
        drawer.Draw(&frame.dc, data, index);
    }
};

// The floor of a row: what any drawing of its points must do at the least --
// read every point and map it to its pixel, write each pixel of the picture
// once, copy one image to the device context. One pass of it, in ms.
double FloorPass(const std::vector<const wxPlotData*>& curves, const wxRect2DDouble& view, int width, int height,
                 std::vector<uint32_t>& pixels, wxGraphicsContext* gc)
{
    const auto start = std::chrono::steady_clock::now();
    std::fill(pixels.begin(), pixels.end(), 0u);
    const double zx = width / view.m_width, zy = height / view.m_height;
    for (const wxPlotData* data : curves) {
        const double* xs = data->GetXArray();
        const double* ys = data->GetYArray();
        for (int i = 0, n = data->GetCount(); i < n; ++i) {
            const double c = (xs[i] - view.m_x) * zx + 0.5, r = height - (ys[i] - view.m_y) * zy + 0.5;
            if (c >= 0 && c < width && r >= 0 && r < height)
                pixels[size_t(r) * width + size_t(c)] = 0xff000000u;
        }
    }
    cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    gc->Flush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a row's curves over a view of width x height pixels, passed
// several times in this process right after the row's own runs (so under the
// same load): the row's table entry shows how far the drawing is from it.
void RecordFloor(int row, const std::vector<const wxPlotData*>& curves, const wxRect2DDouble& view,
                 int width = kWidth, int height = kHeight)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer() || curves.empty())
        return;
    std::vector<uint32_t> pixels(size_t(width) * height);
    const int kPasses = 7;
    for (int pass = 0; pass < kPasses; ++pass)
        g_rowLoads[&g_rows[row]].floorMs.push_back(FloorPass(curves, view, width, height, pixels, gc));
}

// The same for the point curves a plot control shows.
void RecordFloor(int row, const wxPlotCtrl* plot)
{
    std::vector<const wxPlotData*> curves;
    for (int i = 0; i < plot->GetCurveCount(); ++i)
        if (const wxPlotData* data = plot->GetDataCurve(i))
            curves.push_back(data);
    const wxRect& area = plot->GetAreaClientRect();
    RecordFloor(row, curves, plot->GetViewRect(), area.width, area.height);
}

void DrawData(benchmark::State& state, wxPlotData* data, double viewFraction, bool lines, bool symbols,
              bool spline, bool reduce, int row = -1)
{
    DataScene scene(data, viewFraction, lines, symbols, spline);
    const bool wasReducing = wxPlotDrawerDataCurve::IsColumnReductionEnabled();
    wxPlotDrawerDataCurve::EnableColumnReduction(reduce);

    Frame frame;
    for (auto _ : state)
        scene.Draw(frame);
    wxPlotDrawerDataCurve::EnableColumnReduction(wasReducing);
    state.counters["points"] = data->GetCount() * viewFraction;
    if (row >= 0) {
        frame.dc.SelectObject(wxNullBitmap);
        Record(row, !reduce, frame.bitmap);
        if (reduce)
            RecordFloor(row, { data }, scene.owner.GetViewRect());
    }
}

// The data's curve drawn with a pen of that style (its colour and width).
wxPlotData* WithPenStyle(wxPlotData* data, wxPenStyle style)
{
    for (int state : { wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE }) {
        wxPen pen = data->GetPen(state).ToPen();
        pen.SetStyle(style);
        data->SetPen(state, wxGenericPen(pen));
    }
    return data;
}

void DrawData(benchmark::State& state, int n, bool ordered, double viewFraction,
              bool lines, bool symbols, bool spline, bool reduce, int row = -1)
{
    DrawData(state, MakeData(n, ordered), viewFraction, lines, symbols, spline, reduce, row);
}

// The table's rows, pipeline then plain.
void BM_Ordered1e6Lines(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, true, kRowOrdered); }
void BM_Ordered1e6LinesPlain(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, false, kRowOrdered); }
void BM_Ordered1e6LinesDots(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, true, false, true, kRowOrderedDots); }
void BM_Ordered1e6LinesDotsPlain(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, true, false, false, kRowOrderedDots); }
void BM_Ordered1e6LinesGaps(benchmark::State& s) { DrawData(s, MakeGappedData(1000000, 5), 1.0, true, false, false, true, kRowOrderedGaps); }
void BM_Ordered1e6LinesGapsPlain(benchmark::State& s) { DrawData(s, MakeGappedData(1000000, 5), 1.0, true, false, false, false, kRowOrderedGaps); }
void BM_Ordered1e6LinesDotsGaps(benchmark::State& s) { DrawData(s, MakeGappedData(1000000, 5), 1.0, true, true, false, true, kRowOrderedDotsGaps); }
void BM_Ordered1e6LinesDotsGapsPlain(benchmark::State& s) { DrawData(s, MakeGappedData(1000000, 5), 1.0, true, true, false, false, kRowOrderedDotsGaps); }
void BM_Walk1e6Lines(benchmark::State& s) { DrawData(s, MakeWalk(1000000), 1.0, true, false, false, true, kRowWalk2); }
void BM_Walk1e6LinesPlain(benchmark::State& s) { DrawData(s, MakeWalk(1000000), 1.0, true, false, false, false, kRowWalk2); }
void BM_Walk245_1e6Lines(benchmark::State& s) { DrawData(s, MakeWalk(1000000, 2.45), 1.0, true, false, false, true, kRowWalk245); }
void BM_Walk245_1e6LinesPlain(benchmark::State& s) { DrawData(s, MakeWalk(1000000, 2.45), 1.0, true, false, false, false, kRowWalk245); }
void BM_Golden1e6Lines(benchmark::State& s) { DrawData(s, MakeGolden(1000000), 1.0, true, false, false, true, kRowGolden1e6); }
void BM_Golden1e6LinesPlain(benchmark::State& s) { DrawData(s, MakeGolden(1000000), 1.0, true, false, false, false, kRowGolden1e6); }
void BM_Golden1e7Lines(benchmark::State& s) { DrawData(s, MakeGolden(10000000), 1.0, true, false, false, true, kRowGolden1e7); }

// Further cases.
void BM_Ordered1e6LinesZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, false, false, true); }
void BM_Ordered1e6LinesDotsZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, true, false, true); }
void BM_Lissajous1e6Lines(benchmark::State& s) { DrawData(s, 1000000, false, 1.0, true, false, false, true); }
void BM_Spline1e5(benchmark::State& s) { DrawData(s, 100000, true, 1.0, false, false, true, true); }
// Small drawings over the whole area: the canvas draws the pieces one by one
// again when an image would cost more. Argument: points; the second, 1 when
// the canvas must copy an image, 2 when it may move the pieces' pixels into
// the bitmap instead (to compare; 0 and 1 set the costs of drawing again and
// copying, where neither moves).
void BM_SmallDrawing(benchmark::State& s)
{
    const wxDCPixelCanvas::DirectDrawingScope direct(s.range(1) == 0);
    const wxDCPixelCanvas::InkMovesScope moves(s.range(1) == 2);
    DrawData(s, MakeWalk(int(s.range(0)), 1920.0 / s.range(0)), 1.0, true, true, false, true);
}

// The whole plot (axes, area, title and labels) drawn on one memory bitmap
// of the screen's size, as PNG export does.
void WholePlot(benchmark::State& state, bool reduce, int width = kWidth, int height = kHeight)
{
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
    wxPanel* panel = new wxPanel(frame);
    wxPlotCtrl* plot = new wxPlotCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(800, 600));
    frame->Show();
    benchsupport::Flush();
    plot->AddCurve(MakeData(1000000, true), true);
    plot->SetDrawSymbols(false);
    plot->SetPlotTitle("Whole plot");
    plot->SetShowPlotTitle(true);
    benchsupport::Flush();

    const bool wasReducing = wxPlotDrawerDataCurve::IsColumnReductionEnabled();
    wxPlotDrawerDataCurve::EnableColumnReduction(reduce);
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    for (auto _ : state) {
        dc.SetDeviceOrigin(0, 0);
        dc.Clear();
        plot->DrawWholePlot(&dc, wxRect(0, 0, width, height), 72.0);
    }
    wxPlotDrawerDataCurve::EnableColumnReduction(wasReducing);
    dc.SelectObject(wxNullBitmap);
    if (width == kWidth && height == kHeight) {
        Record(kRowWholePlot, !reduce, bitmap);
        if (reduce)
            RecordFloor(kRowWholePlot, { plot->GetDataCurve(0) }, plot->GetViewRect(), width, height);
    }
    frame->Destroy();
    benchsupport::Flush();
}
void BM_WholePlot1e6Lines(benchmark::State& s) { WholePlot(s, true); }
void BM_WholePlot1e6LinesPlain(benchmark::State& s) { WholePlot(s, false); }
// The drawing side of a PNG export of 4000 x 3000 pixels (the bitmap is
// allocated once; its encoding is measured elsewhere).
void BM_WholePlot1e6Lines4000x3000(benchmark::State& s) { WholePlot(s, true, 4000, 3000); }

// ---------------------------------------------------------------------------
// Rows drawn by a plot control in a window of 1920 x 1080 pixels: the area's
// bitmap is rebuilt as its paint handler rebuilds a stale one.

using PlotWindow = benchsupport::PlotWindow<wxPlotCtrl>;

using benchsupport::Repaint;
using benchsupport::SendMouse;

void RecordArea(int row, bool plain, wxPlotCtrl* plot)
{
    g_rows[row].image[plain ? 1 : 0] = plot->GetAreaWindow()->GetBitmap().ConvertToImage();
    if (!plain && g_rowLoads[&g_rows[row]].floorMs.empty())  // once: some rows record every step
        RecordFloor(row, plot);
}

// Reduction (and so the canvas) off for the plain drawing, for the object's
// lifetime.
struct PlainIf {
    bool was;
    explicit PlainIf(bool plain) : was(wxPlotDrawerDataCurve::IsColumnReductionEnabled())
    {
        wxPlotDrawerDataCurve::EnableColumnReduction(!plain);
    }
    ~PlainIf() { wxPlotDrawerDataCurve::EnableColumnReduction(was); }
};

// Selecting the points left of the middle of n unordered ones drawn with
// dots, or clearing that selection, each with the redraw that follows
// (outside any batch); the other step is untimed.
void SelectThenClear(benchmark::State& state, bool timeClear, bool plain, int n = 100000)
{
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    const PlainIf mode(plain);
    const int rowSelect = n == 100000 ? kRowSelect : kRowSelect1e6;
    const int rowClear = n == 100000 ? kRowClear : kRowClear1e6;
    plot->AddCurve(MakeGolden(n), true);
    plot->SetDrawSymbols(true);
    plot->SetDrawLines(true);
    benchsupport::Flush();
    Repaint(plot);
    const wxRect2DDouble left(-1.0, -10.0, n * 0.5 + 1.0, 20.0);
    for (auto _ : state) {
        if (timeClear)
            state.PauseTiming();
        plot->SelectRectangle(0, left, true);
        Repaint(plot);
        if (timeClear)
            state.ResumeTiming();
        else
            state.PauseTiming();
        if (!timeClear)
            RecordArea(rowSelect, plain, plot);
        plot->ClearSelectedRanges(0);
        Repaint(plot);
        if (!timeClear)
            state.ResumeTiming();
    }
    if (timeClear)
        RecordArea(rowClear, plain, plot);
}
void BM_Select1e5Dots(benchmark::State& s) { SelectThenClear(s, false, false); }
void BM_Select1e5DotsPlain(benchmark::State& s) { SelectThenClear(s, false, true); }
void BM_Clear1e5Dots(benchmark::State& s) { SelectThenClear(s, true, false); }
void BM_Clear1e5DotsPlain(benchmark::State& s) { SelectThenClear(s, true, true); }
void BM_Select1e6Dots(benchmark::State& s) { SelectThenClear(s, false, false, 1000000); }
void BM_Select1e6DotsPlain(benchmark::State& s) { SelectThenClear(s, false, true, 1000000); }
void BM_Clear1e6Dots(benchmark::State& s) { SelectThenClear(s, true, false, 1000000); }
void BM_Clear1e6DotsPlain(benchmark::State& s) { SelectThenClear(s, true, true, 1000000); }

// Curve c of a band of many: a noisy sine over x = 0 .. 1000, raised by c/50
// (tall: not raised, all of them over one another).
wxPlotData* MakeBandCurve(Lcg& rng, int c, int points, bool tall = false)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * points));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * points));
    for (int i = 0; i < points; ++i) {
        x[i] = i * (1000.0 / points);
        y[i] = std::sin(i * 12.0 / points + c) + (tall ? 0.0 : c * 0.02) + 0.1 * (rng.Next() - 0.5);
    }
    return new wxPlotData(x, y, points);
}

// The view of a band of that many curves: each curve a few rows high, or
// (tall) as high as the area.
wxRect2DDouble BandView(int curves, bool tall)
{
    return wxRect2DDouble(0, -1.5, 1000, 3.0 + (tall ? 0.0 : 0.02 * curves));
}

// Many ordered curves of noisy sines, each its own colour band, shown.
void ShowBandCurves(wxPlotCtrl* plot, int curves, int points, bool tall)
{
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(true);
    Lcg rng;
    for (int c = 0; c < curves; ++c)
        plot->AddCurve(MakeBandCurve(rng, c, points, tall), c == curves - 1);
    plot->SetViewRect(BandView(curves, tall));
    benchsupport::Flush();
    Repaint(plot);
}

// The band of curves, the area redrawn whole.
void ManyCurves(benchmark::State& state, int curves, int points, bool plain, int row, bool tall = false)
{
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    const PlainIf mode(plain);
    ShowBandCurves(plot, curves, points, tall);
    for (auto _ : state) {
        plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
        Repaint(plot);
    }
    if (row >= 0)
        RecordArea(row, plain, plot);
}
void BM_Curves100x1e4(benchmark::State& s) { ManyCurves(s, 100, 10000, false, kRowCurves100); }
void BM_Curves100x1e4Plain(benchmark::State& s) { ManyCurves(s, 100, 10000, true, kRowCurves100); }
void BM_Curves1000x1e3(benchmark::State& s) { ManyCurves(s, 1000, 1000, false, kRowCurves1000); }
void BM_Curves1000x1e3Plain(benchmark::State& s) { ManyCurves(s, 1000, 1000, true, kRowCurves1000); }
void BM_Curves1e4x100(benchmark::State& s) { ManyCurves(s, 10000, 100, false, kRowCurves1e4); }
void BM_Curves1e4x100Plain(benchmark::State& s) { ManyCurves(s, 10000, 100, true, kRowCurves1e4); }

// The same band of curves drawn by an embedder on a memory bitmap of the
// area's size, calling the control's DrawDataCurve once per curve (the
// device context is the caller's between the calls); batch: the calls in
// a curve batch.
void CurvesPerCall(benchmark::State& state, int curves, int points, bool plain, int row, bool tall = false,
                   bool batch = false)
{
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    const PlainIf mode(plain);
    ShowBandCurves(plot, curves, points, tall);
    const wxRect area(wxPoint(0, 0), plot->GetAreaClientRect().GetSize());
    wxBitmap bitmap(area.width, area.height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    for (auto _ : state) {
        dc.Clear();
        std::unique_ptr<wxPlotCtrl::CurveBatch> shared;
        if (batch)
            shared.reset(new wxPlotCtrl::CurveBatch(*plot, &dc, area));
        for (int i = 0; i < plot->GetCurveCount(); ++i)
            plot->DrawDataCurve(&dc, plot->GetDataCurve(i), i, area);
    }
    dc.SelectObject(wxNullBitmap);
    g_rows[row].image[plain ? 1 : 0] = bitmap.ConvertToImage();
    if (!plain)
        RecordFloor(row, plot);
}
void BM_Curves1e4x100PerCall(benchmark::State& s) { CurvesPerCall(s, 10000, 100, false, kRowCurves1e4PerCall); }
void BM_Curves1e4x100PerCallPlain(benchmark::State& s) { CurvesPerCall(s, 10000, 100, true, kRowCurves1e4PerCall); }
void BM_TallCurves1e4x100(benchmark::State& s) { ManyCurves(s, 10000, 100, false, kRowTallCurves1e4, true); }
void BM_TallCurves1e4x100Plain(benchmark::State& s) { ManyCurves(s, 10000, 100, true, kRowTallCurves1e4, true); }
void BM_TallCurves1e4x100PerCall(benchmark::State& s) { CurvesPerCall(s, 10000, 100, false, kRowTallCurves1e4PerCall, true); }
void BM_TallCurves1e4x100PerCallPlain(benchmark::State& s) { CurvesPerCall(s, 10000, 100, true, kRowTallCurves1e4PerCall, true); }
// The same calls in a curve batch (wxPlotCtrl::CurveBatch).
void BM_Curves1e4x100Batch(benchmark::State& s) { CurvesPerCall(s, 10000, 100, false, kRowCurves1e4Batch, false, true); }
void BM_Curves1e4x100BatchPlain(benchmark::State& s) { CurvesPerCall(s, 10000, 100, true, kRowCurves1e4Batch, false, true); }
void BM_TallCurves1e4x100Batch(benchmark::State& s) { CurvesPerCall(s, 10000, 100, false, kRowTallCurves1e4Batch, true, true); }
void BM_TallCurves1e4x100BatchPlain(benchmark::State& s) { CurvesPerCall(s, 10000, 100, true, kRowTallCurves1e4Batch, true, true); }

// The same band of curves as one curve: the bands joined end to end, every
// other one walked backwards, so that the joins are short steps at the
// sides and the segments are those of the many curves.
void OneJoinedCurve(benchmark::State& state, int curves, int points)
{
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(true);
    const size_t n = size_t(curves) * points;
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    Lcg rng;
    for (int c = 0; c < curves; ++c) {
        std::unique_ptr<wxPlotData> band(MakeBandCurve(rng, c, points));
        for (int i = 0; i < points; ++i) {
            const int j = c % 2 ? points - 1 - i : i;
            x[size_t(c) * points + i] = band->GetXValue(j);
            y[size_t(c) * points + i] = band->GetYValue(j);
        }
    }
    plot->AddCurve(new wxPlotData(x, y, int(n)), true);
    plot->SetViewRect(wxRect2DDouble(0, -1.5, 1000, 2.0 + curves * 0.02 + 1.0));
    benchsupport::Flush();
    Repaint(plot);
    for (auto _ : state) {
        plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
        Repaint(plot);
    }
}

// One pan motion (10 pixels, back and forth) with the repaint it asks for,
// over the curves `fill` gives the plot; with fullRedraw every motion draws
// the area whole (as every motion did before pixels were moved).
void PanMotion(benchmark::State& state, bool plain, bool fullRedraw, int row,
               const std::function<void(wxPlotCtrl*)>& fill)
{
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    const PlainIf mode(plain);
    fill(plot);
    benchsupport::Flush();
    Repaint(plot);
    const int step = benchsupport::PanBackAndForth(state, plot, fullRedraw);
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    // The same view for both: one step left of the start.
    if (step & 1) {
        SendMouse(area, wxEVT_MOTION, 500, 500, true);
        Repaint(plot);
    }
    SendMouse(area, wxEVT_MOTION, 490, 500, true);
    if (fullRedraw)
        plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
    Repaint(plot);
    RecordArea(row, plain, plot);
    SendMouse(area, wxEVT_LEFT_UP, 490, 500, false);
    plot->SetCaptureWindow(NULL);
}

// Over 10^6 ordered points with dots.
void PanMotionDots(benchmark::State& state, bool plain)
{
    PanMotion(state, plain, false, kRowPanDots, [](wxPlotCtrl* plot) {
        plot->AddCurve(MakeData(1000000, true), true);
        plot->SetDrawSymbols(true);
        plot->SetDrawLines(true);
    });
}
void BM_PanMotionDots(benchmark::State& s) { PanMotionDots(s, false); }
void BM_PanMotionDotsPlain(benchmark::State& s) { PanMotionDots(s, true); }

// Over three formula curves (a wave, a parabola, a pole) across the area;
// plain: each motion draws the area whole, plainly.
void PanMotionFormulas(benchmark::State& state, bool plain)
{
    PanMotion(state, plain, plain, kRowPanFormulas, [](wxPlotCtrl* plot) {
        plot->AddCurve(new wxPlotFunction("sin(3*x)", "x"), false);
        plot->AddCurve(new wxPlotFunction("x^2/40-1", "x"), false);
        plot->AddCurve(new wxPlotFunction("1/x", "x"), true);
        plot->SetViewRect(wxRect2DDouble(-10, -1.5, 20, 3));
    });
}
void BM_PanMotionFormulas(benchmark::State& s) { PanMotionFormulas(s, false); }
void BM_PanMotionFormulasPlain(benchmark::State& s) { PanMotionFormulas(s, true); }

// Over 10^5 ordered points drawn as a spline only; plain: each motion draws
// the area whole, plainly.
void PanMotionSpline(benchmark::State& state, bool plain)
{
    PanMotion(state, plain, plain, kRowPanSpline, [](wxPlotCtrl* plot) {
        plot->AddCurve(MakeData(100000, true), true);
        plot->SetDrawSymbols(false);
        plot->SetDrawLines(false);
        plot->SetDrawSpline(true);
    });
}
void BM_PanMotionSpline(benchmark::State& s) { PanMotionSpline(s, false); }
void BM_PanMotionSplinePlain(benchmark::State& s) { PanMotionSpline(s, true); }

// A spline-only curve of n points (the first argument) with a selection
// panned: the selection keeps the lines from simply moving, so a motion
// compares both views' lines while the spline is small enough, and draws
// the area whole beyond; with the second argument 1 every motion draws it
// whole. /n/0 against /n/1 about 4096 points shows where comparing stops
// paying (kMaxComparedSplinePoints).
void BM_PanSplineBySize(benchmark::State& state)
{
    const int n = int(state.range(0));
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeData(n, true), true);
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(false);
    plot->SetDrawSpline(true);
    plot->SelectDataRange(0, wxIntRange(n / 4, n / 2));
    benchsupport::Flush();
    Repaint(plot);
    benchsupport::PanBackAndForth(state, plot, state.range(1) != 0);
    SendMouse(plot->GetAreaWindow(), wxEVT_LEFT_UP, 500, 500, false);
    plot->SetCaptureWindow(NULL);
}

// Many curves drawn by the data-curve drawer in a row on one memory bitmap,
// each flushing its own canvas or all sharing one (the paint of the area
// could hold one round its curves). Arguments: curves, points, shared.
void BM_CurvesByDrawer(benchmark::State& state)
{
    const int curves = int(state.range(0)), points = int(state.range(1));
    BenchOwner owner;
    owner.Options(true, false, false);
    Lcg rng;
    std::vector<int> indices;
    for (int c = 0; c < curves; ++c)
        indices.push_back(owner.Add(MakeBandCurve(rng, c, points)));
    owner.SetView(wxRect2DDouble(0, -1.5, 1000, 2.0 + curves * 0.02 + 1.0));
    wxPlotDrawerDataCurve drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
    drawer.SetPlotViewRect(owner.GetViewRect());
    Frame frame;
    for (auto _ : state) {
        frame.dc.Clear();
        wxPlotDrawPass pass(owner, &frame.dc);
        if (state.range(2))
            pass.BeginSharedCanvas(wxRect(0, 0, kWidth, kHeight));
        for (int i : indices)
            drawer.Draw(&frame.dc, static_cast<wxPlotData*>(owner.GetCurve(i)), i);
    }
}

void BM_ThreeFunctionCurves1920(benchmark::State& state)
{
    BenchOwner owner;
    wxPlotCurve* curves[3] = {
        new FunctionCurve([](double x) { return std::sin(x); }),
        new FunctionCurve([](double x) { return std::cos(3 * x) * 0.5; }),
        new FunctionCurve([](double x) { return x * x / 40.0 - 1.0; }),
    };
    for (wxPlotCurve* c : curves)
        owner.Add(c);
    owner.SetView(wxRect2DDouble(-10, -1.5, 20, 3));
    wxPlotDrawerCurve drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
    drawer.SetPlotViewRect(owner.GetViewRect());
    Frame frame;
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
            drawer.Draw(&frame.dc, curves[i], i);
}

} // namespace

// Each row: the pipeline, then the plain drawing once. The CPU time is the
// process's: a dense drawing is laid on several threads.
#define ROW_BENCHMARKS(name)                                                        \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime(); \
    BENCHMARK(name##Plain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)

ROW_BENCHMARKS(BM_Ordered1e6Lines);
ROW_BENCHMARKS(BM_Ordered1e6LinesDots);
ROW_BENCHMARKS(BM_Ordered1e6LinesGaps);
ROW_BENCHMARKS(BM_Ordered1e6LinesDotsGaps);
ROW_BENCHMARKS(BM_Walk1e6Lines);
ROW_BENCHMARKS(BM_Walk245_1e6Lines);
ROW_BENCHMARKS(BM_Golden1e6Lines);
BENCHMARK(BM_Golden1e7Lines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
ROW_BENCHMARKS(BM_Select1e5Dots);
ROW_BENCHMARKS(BM_Clear1e5Dots);
ROW_BENCHMARKS(BM_Select1e6Dots);
ROW_BENCHMARKS(BM_Clear1e6Dots);
ROW_BENCHMARKS(BM_Curves100x1e4);
ROW_BENCHMARKS(BM_Curves1000x1e3);
ROW_BENCHMARKS(BM_PanMotionDots);
ROW_BENCHMARKS(BM_PanMotionFormulas);
ROW_BENCHMARKS(BM_PanMotionSpline);
ROW_BENCHMARKS(BM_WholePlot1e6Lines);
BENCHMARK(BM_WholePlot1e6Lines4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ordered1e6LinesZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesDotsZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lissajous1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanSplineBySize)->Unit(benchmark::kMillisecond)->ArgsProduct({ { 1024, 4096, 8192 }, { 0, 1 } });
BENCHMARK(BM_SmallDrawing)->Unit(benchmark::kMicrosecond)->ArgsProduct({ { 10, 100, 1000, 10000 }, { 0, 1, 2 } });
BENCHMARK(BM_ThreeFunctionCurves1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvesByDrawer)->Unit(benchmark::kMillisecond)->ArgsProduct({ { 100 }, { 10000 }, { 0, 1 } });
BENCHMARK(BM_CurvesByDrawer)->Unit(benchmark::kMillisecond)->ArgsProduct({ { 1000 }, { 1000 }, { 0, 1 } });
// 10^4 curves of 100 points beside the same points as one curve, and one
// band curve of 10^6 points (ordered: drawn by pixel columns), in one run.
BENCHMARK_CAPTURE(ManyCurves, Curves1e4x100, 10000, 100, false, -1)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(OneJoinedCurve, Curve1e6Joined1e4x100, 10000, 100)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(ManyCurves, Curve1e6, 1, 1000000, false, -1)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// ---------------------------------------------------------------------------
// 2-D walks of 10^6 points by step size, each beside a floor measured in the
// same run, iteration by iteration (what loads the machine loads both).

namespace {

// The floor of a walk's drawing: every point mapped to its pixel as the
// drawers map it, a 1-pixel line between neighbours by Bresenham (each pixel
// of a line written once, no pen, no caps, not the toolkit's pixels) into a
// cleared 32-bit array of the area, and one copy of that array (as the
// canvas copies its picture once).
struct LineFloor {
    std::vector<unsigned> pixels = std::vector<unsigned>(size_t(kWidth) * kHeight);
    std::vector<unsigned> copy = std::vector<unsigned>(size_t(kWidth) * kHeight);

    void Line(int x0, int y0, int x1, int y1)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            if (unsigned(x0) < unsigned(kWidth) && unsigned(y0) < unsigned(kHeight))
                pixels[size_t(y0) * kWidth + size_t(x0)] = 0xFF0000FFu;
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    void Draw(const wxPlotData& data, const wxPlotTransform& xf)
    {
        std::fill(pixels.begin(), pixels.end(), 0u);
        const double* x = data.GetXArray();
        const double* y = data.GetYArray();
        int px = xf.XToPixel(x[0]), py = xf.YToPixel(y[0]);
        for (int i = 1; i < data.GetCount(); ++i) {
            const int nx = xf.XToPixel(x[i]), ny = xf.YToPixel(y[i]);
            Line(px, py, nx, ny);
            px = nx;
            py = ny;
        }
        std::memcpy(copy.data(), pixels.data(), pixels.size() * sizeof(unsigned));
        benchmark::DoNotOptimize(copy.data());
    }
};

// The walk drawn by the pipeline (timed), and after each drawing the floor
// (untimed); the counters give the floor's median, the pipeline's median
// over it, and the pixels in which the pipeline's last drawing differs from
// the plain segment-by-segment one. Arguments: the steps' reach in
// hundredths of a pixel, and 1 when each step's reach is a random share of it.
double Median(std::vector<double> v);  // (with the closing table)

void BM_WalkBesideFloor(benchmark::State& state)
{
    DataScene scene(MakeWalk(1000000, double(state.range(0)) / 100.0, state.range(1) != 0), 1.0, true, false,
                    false);
    const wxPlotTransform xf{ scene.owner.GetViewRect().m_x, scene.owner.GetViewRect().m_y,
                              double(kWidth) / scene.owner.GetViewRect().m_width,
                              double(kHeight) / scene.owner.GetViewRect().m_height, double(kHeight) };
    LineFloor floor;
    Frame frame;
    std::vector<double> ms, floorMs;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scene.Draw(frame);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        const Clock::time_point floorStart = Clock::now();
        floor.Draw(*scene.data, xf);
        floorMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - floorStart).count());
        state.ResumeTiming();
    }
    frame.dc.SelectObject(wxNullBitmap);
    const wxImage drawn = frame.bitmap.ConvertToImage();
    Frame plain;
    {
        const PlainIf mode(true);
        scene.Draw(plain);
    }
    plain.dc.SelectObject(wxNullBitmap);
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["x_floor"] = Median(ms) / Median(floorMs);
    state.counters["differing"] = double(DifferingPixels(drawn, plain.bitmap.ConvertToImage()));
}

} // namespace

BENCHMARK(BM_WalkBesideFloor)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ArgNames({ "px_hundredths", "random" })
    ->Args({ 50, 0 })
    ->Args({ 200, 0 })
    ->Args({ 245, 0 })
    ->Args({ 300, 0 })
    ->Args({ 400, 0 })
    ->Args({ 600, 0 })
    ->Args({ 800, 0 })
    ->Args({ 1200, 0 })
    ->Args({ 2000, 0 })
    ->Args({ 2000, 1 });

// Dashed and dotted pens: every segment dashed from its own start.
void BM_Ordered1e6ShortDash(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeData(1000000, true), wxPENSTYLE_SHORT_DASH), 1.0, true, false, false, true,
             kRowOrderedShortDash);
}
void BM_Ordered1e6ShortDashPlain(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeData(1000000, true), wxPENSTYLE_SHORT_DASH), 1.0, true, false, false, false,
             kRowOrderedShortDash);
}
void BM_Walk1e6ShortDash(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeWalk(1000000), wxPENSTYLE_SHORT_DASH), 1.0, true, false, false, true,
             kRowWalkShortDash);
}
void BM_Walk1e6ShortDashPlain(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeWalk(1000000), wxPENSTYLE_SHORT_DASH), 1.0, true, false, false, false,
             kRowWalkShortDash);
}
void BM_Spline1e5UnorderedSolid(benchmark::State& s)
{
    DrawData(s, MakeData(100000, false), 1.0, false, false, true, true, kRowSplineSolid);
}
void BM_Spline1e5UnorderedDot(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeData(100000, false), wxPENSTYLE_DOT), 1.0, false, false, true, true, kRowSplineDot);
}
void BM_Spline1e5UnorderedDotPlain(benchmark::State& s)
{
    DrawData(s, WithPenStyle(MakeData(100000, false), wxPENSTYLE_DOT), 1.0, false, false, true, false, kRowSplineDot);
}
ROW_BENCHMARKS(BM_Ordered1e6ShortDash);
ROW_BENCHMARKS(BM_Walk1e6ShortDash);
BENCHMARK(BM_Spline1e5UnorderedSolid)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
ROW_BENCHMARKS(BM_Spline1e5UnorderedDot);
ROW_BENCHMARKS(BM_Curves1e4x100);
ROW_BENCHMARKS(BM_Curves1e4x100PerCall);
ROW_BENCHMARKS(BM_Curves1e4x100Batch);
ROW_BENCHMARKS(BM_TallCurves1e4x100);
ROW_BENCHMARKS(BM_TallCurves1e4x100PerCall);
ROW_BENCHMARKS(BM_TallCurves1e4x100Batch);

namespace {

// Keeps each run's times per iteration for the closing table: every
// repetition's, not the aggregates (mean, median, deviation) that
// --benchmark_repetitions adds.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            for (Row& row : g_rows)
                for (int plain = 0; plain < 2; ++plain)
                    if (row.bench[plain] && name == row.bench[plain]) {
                        row.ms[plain].push_back(run.GetAdjustedRealTime());  // in the run's unit (ms)
                        row.cpuMs[plain].push_back(run.GetAdjustedCPUTime());
                        double load = -1;
                        if (plain == 0 && getloadavg(&load, 1) == 1)
                            g_rowLoads[&row].loads.push_back(load);
                    }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void PrintTable()
{
    std::printf("\nmedians of the repetitions; CPU is the process's, all threads; the floor (same process, same\n"
                "data): map every point, write each pixel once, copy one image; load: 1-minute, at the runs\n");
    std::printf("%-40s %9s %9s %9s %7s %9s %7s %9s %6s\n", "case (10^6 points unless said), 1920 x 1080",
                "wall ms", "CPU ms", "floor ms", "x floor", "plain ms", "goal ms", "differing", "load");
    for (const Row& r : g_rows) {
        if (r.ms[0].empty() && r.ms[1].empty())
            continue;
        char plain[32] = "-", diff[32] = "-", floor[32] = "-", times[32] = "-", load[32] = "-";
        if (!r.ms[1].empty())
            std::snprintf(plain, sizeof plain, "%.1f", Median(r.ms[1]));
        if (r.image[0].IsOk() && r.image[1].IsOk())
            std::snprintf(diff, sizeof diff, "%ld", DifferingPixels(r.image[0], r.image[1]));
        const RowLoad& measured = g_rowLoads[&r];
        if (!measured.floorMs.empty()) {
            std::snprintf(floor, sizeof floor, "%.1f", Median(measured.floorMs));
            if (!r.ms[0].empty())
                std::snprintf(times, sizeof times, "%.1f", Median(r.ms[0]) / Median(measured.floorMs));
        }
        if (!measured.loads.empty())
            std::snprintf(load, sizeof load, "%.1f", Median(measured.loads));
        std::printf("%-40s %9.1f %9.1f %9s %7s %9s %7.0f %9s %6s\n", r.name, Median(r.ms[0]), Median(r.cpuMs[0]),
                    floor, times, plain, r.goalMs, diff, load);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!benchsupport::StartToolkit(argc, argv))
        return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable();
    benchmark::Shutdown();
    benchsupport::StopToolkit();
    return 0;
}

