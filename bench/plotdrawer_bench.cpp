// Frame times of the curve drawers on a 1920 x 1080 memory bitmap: the rows
// of the drawing table (ordered lines, ordered lines with dots, a dense
// unordered walk, the whole plot as PNG export draws it), each beside the
// plain segment-by-segment drawing, closed by a table of the times and of the
// pixels in which the two differ. Further cases follow.
// Run under an X server (xvfb-run) since the toolkit needs a display.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/benchsupport.h"

#include <cmath>
#include <cstdlib>
#include <functional>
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

// A walk in both x and y of up to two pixels a step, turned back at the
// view's edges: unordered, dense, crossing itself again and again.
wxPlotData* MakeWalk(int n)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    Lcg rng;
    double px = n * 0.5, py = 0.0;
    const double sx = 2.0 * n / kWidth, sy = 2.0 * 2.5 / kHeight;  // two pixels
    for (int i = 0; i < n; ++i) {
        px += (rng.Next() - 0.5) * 2.0 * sx;
        py += (rng.Next() - 0.5) * 2.0 * sy;
        if (px < 0 || px > n)
            px = std::max(0.0, std::min(double(n), px));
        if (py < -1.2 || py > 1.2)
            py = std::max(-1.2, std::min(1.2, py));
        x[i] = px;
        y[i] = py;
    }
    return new wxPlotData(x, y, n);
}

// The rows of the table: each drawn by the pipeline and plainly (segment by
// segment, every dot), and the last drawing of each kept for the closing
// comparison.
struct Row {
    const char* name;
    double goalMs;
    double ms[2] = { -1, -1 };  // pipeline, plain
    wxImage image[2];
};
Row g_rows[] = {
    { "ordered, lines", 12, { -1, -1 }, {} },
    { "ordered, lines + dots", 60, { -1, -1 }, {} },
    { "dense unordered random walk, lines", 200, { -1, -1 }, {} },
    { "whole-plot render, ordered lines", 25, { -1, -1 }, {} },
};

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

void DrawData(benchmark::State& state, wxPlotData* data, double viewFraction, bool lines, bool symbols,
              bool spline, bool reduce, int row = -1)
{
    BenchOwner owner;
    const int n = data->GetCount();
    const int index = owner.Add(data);
    owner.Options(lines, symbols, spline);
    const double width = n * viewFraction;
    owner.SetView(wxRect2DDouble(n * 0.5 - width * 0.5, -1.25, width, 2.5));

    wxPlotDrawerDataCurve drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
    drawer.SetPlotViewRect(owner.GetViewRect());
    const bool wasReducing = wxPlotDrawerDataCurve::IsColumnReductionEnabled();
    wxPlotDrawerDataCurve::EnableColumnReduction(reduce);

    Frame frame;
    for (auto _ : state) {
        frame.dc.Clear();
        drawer.Draw(&frame.dc, data, index);
    }
    wxPlotDrawerDataCurve::EnableColumnReduction(wasReducing);
    state.counters["points"] = n * viewFraction;
    if (row >= 0) {
        frame.dc.SelectObject(wxNullBitmap);
        Record(row, !reduce, frame.bitmap);
    }
}

void DrawData(benchmark::State& state, int n, bool ordered, double viewFraction,
              bool lines, bool symbols, bool spline, bool reduce, int row = -1)
{
    DrawData(state, MakeData(n, ordered), viewFraction, lines, symbols, spline, reduce, row);
}

// The table's rows, pipeline then plain.
void BM_Ordered1e6Lines(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, true, 0); }
void BM_Ordered1e6LinesPlain(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, false, 0); }
void BM_Ordered1e6LinesDots(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, true, false, true, 1); }
void BM_Ordered1e6LinesDotsPlain(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, true, false, false, 1); }
void BM_Walk1e6Lines(benchmark::State& s) { DrawData(s, MakeWalk(1000000), 1.0, true, false, false, true, 2); }
void BM_Walk1e6LinesPlain(benchmark::State& s) { DrawData(s, MakeWalk(1000000), 1.0, true, false, false, false, 2); }

// Further cases.
void BM_Ordered1e6LinesZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, false, false, true); }
void BM_Ordered1e6LinesDotsZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, true, false, true); }
void BM_Lissajous1e6Lines(benchmark::State& s) { DrawData(s, 1000000, false, 1.0, true, false, false, true); }
void BM_Spline1e5(benchmark::State& s) { DrawData(s, 100000, true, 1.0, false, false, true, true); }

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
    if (width == kWidth && height == kHeight)
        Record(3, !reduce, bitmap);
    frame->Destroy();
    benchsupport::Flush();
}
void BM_WholePlot1e6Lines(benchmark::State& s) { WholePlot(s, true); }
void BM_WholePlot1e6LinesPlain(benchmark::State& s) { WholePlot(s, false); }
// The drawing side of a PNG export of 4000 x 3000 pixels (the bitmap is
// allocated once; its encoding is measured elsewhere).
void BM_WholePlot1e6Lines4000x3000(benchmark::State& s) { WholePlot(s, true, 4000, 3000); }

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

BENCHMARK(BM_Ordered1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ordered1e6LinesDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesDotsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Walk1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk1e6LinesPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholePlot1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePlot1e6LinesPlain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholePlot1e6Lines4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ordered1e6LinesZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesDotsZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lissajous1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeFunctionCurves1920)->Unit(benchmark::kMillisecond);

namespace {

// Keeps each run's time per iteration for the closing table.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const double ms = run.GetAdjustedRealTime();  // in the run's unit (ms)
            const struct { const char* bench; int row; int plain; } map[] = {
                { "BM_Ordered1e6Lines", 0, 0 }, { "BM_Ordered1e6LinesPlain", 0, 1 },
                { "BM_Ordered1e6LinesDots", 1, 0 }, { "BM_Ordered1e6LinesDotsPlain", 1, 1 },
                { "BM_Walk1e6Lines", 2, 0 }, { "BM_Walk1e6LinesPlain", 2, 1 },
                { "BM_WholePlot1e6Lines", 3, 0 }, { "BM_WholePlot1e6LinesPlain", 3, 1 },
            };
            for (const auto& m : map)
                if (name == m.bench || name.rfind(std::string(m.bench) + "/", 0) == 0)
                    g_rows[m.row].ms[m.plain] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintTable()
{
    std::printf("\n%-40s %12s %12s %8s %18s\n", "case (10^6 points, 1920 x 1080)", "pipeline ms", "plain ms",
                "goal ms", "pixels differing");
    for (const Row& r : g_rows) {
        const long diff = DifferingPixels(r.image[0], r.image[1]);
        std::printf("%-40s %12.1f %12.1f %8.0f %18ld\n", r.name, r.ms[0], r.ms[1], r.goalMs, diff);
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
