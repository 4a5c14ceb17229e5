// Long pan drags as a user makes them: the data reach past both edges of a
// 1920 x 1080 area, and one drag moves the view 10 pixels a motion, always the
// same way (sideways, diagonally or up), for 24 motions. Every motion is timed with the repaint it asks
// for (wall and process CPU), beside the same drag with the area drawn whole
// at every motion; after each drag the area is compared with a full redraw of
// the same view. The table at the end gives, per case, the first motion of
// the first drag in a new window, and of the other motions the median and
// the slowest (wall, and the process's CPU time, which another process's
// load does not lengthen), and the pixels that differ.
// Run under an X server (xvfb-run) since the toolkit needs a display.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/benchsupport.h"

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const int kMotions = 24;
const int kStep = 10;

using PlotWindow = benchsupport::PlotWindow<wxPlotCtrl>;
using benchsupport::Repaint;
using benchsupport::SendMouse;

double ProcessCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Lcg {
    unsigned long long s = 777;
    double Next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) / double(1ULL << 53);
    }
};

wxPlotData* NewData(int n, const std::function<void(int, double&, double&)>& point)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    for (int i = 0; i < n; ++i)
        point(i, x[i], y[i]);
    return new wxPlotData(x, y, n);
}

// The cases: each fills a plot and sets a view showing a tenth to a fifth of
// the data's x, in the middle (one keeps its data inside the view).
struct Case {
    const char* name;
    std::function<void(wxPlotCtrl*)> fill;
};

void DenseDots(wxPlotCtrl* plot)
{
    const int n = 1000000;
    Lcg rng;
    plot->AddCurve(NewData(n, [&](int i, double& x, double& y) {
        x = i;
        y = std::sin(i * 6.0 / n * 3.14159) + 0.2 * (rng.Next() - 0.5);
    }), true);
    plot->SetDrawSymbols(true);
    plot->SetDrawLines(true);
    plot->SetViewRect(wxRect2DDouble(n * 0.45, -1.25, n * 0.1, 2.5));
}

void SparseLines(wxPlotCtrl* plot)
{
    Lcg rng;
    plot->AddCurve(NewData(200, [&](int i, double& x, double& y) {
        x = i;
        y = rng.Next() * 2 - 1;
    }), true);
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(true);
    plot->SetViewRect(wxRect2DDouble(90, -1.25, 20, 2.5));
}

// The same lines, the 13 points of the view's middle only: the drag keeps
// them inside the view, no edge cuts them (the yardstick of the lines the
// edges cut above).
void SparseLinesInside(wxPlotCtrl* plot)
{
    Lcg rng;
    std::vector<double> ys(200);
    for (double& y : ys)
        y = rng.Next() * 2 - 1;
    plot->AddCurve(NewData(13, [&](int i, double& x, double& y) {
        x = 94 + i;
        y = ys[94 + i];
    }), true);
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(true);
    plot->SetViewRect(wxRect2DDouble(90, -1.25, 20, 2.5));
}

void Scatter(wxPlotCtrl* plot)
{
    const int n = 100000;
    double f = 0;
    plot->AddCurve(NewData(n, [&](int, double& x, double& y) {
        f += 0.6180339887498949;
        f -= std::floor(f);
        x = f * n;
        y = std::sin(f * 4.0 * 3.14159265358979) + 0.3 * std::sin(f * 37.0);
    }), true);
    plot->SetDrawSymbols(true);
    plot->SetDrawLines(true);
    plot->SetViewRect(wxRect2DDouble(n * 0.4, -1.5, n * 0.2, 3));
}

void Formulas(wxPlotCtrl* plot)
{
    plot->AddCurve(new wxPlotFunction("sin(3*x)", "x"), false);
    plot->AddCurve(new wxPlotFunction("x^2/40-1", "x"), false);
    plot->AddCurve(new wxPlotFunction("1/x", "x"), true);
    plot->SetViewRect(wxRect2DDouble(-10, -1.5, 20, 3));
}

void Spline(wxPlotCtrl* plot)
{
    const int n = 100000;
    Lcg rng;
    plot->AddCurve(NewData(n, [&](int i, double& x, double& y) {
        x = i;
        y = std::sin(i * 6.0 / n * 3.14159) + 0.2 * (rng.Next() - 0.5);
    }), true);
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(false);
    plot->SetDrawSpline(true);
    plot->SetViewRect(wxRect2DDouble(n * 0.45, -1.25, n * 0.1, 2.5));
}

// The dense data of the spline, as lines of a dotted pen.
void DottedPen(wxPlotCtrl* plot)
{
    const int n = 100000;
    Lcg rng;
    wxPlotData* data = NewData(n, [&](int i, double& x, double& y) {
        x = i;
        y = std::sin(i * 6.0 / n * 3.14159) + 0.2 * (rng.Next() - 0.5);
    });
    for (int type : { wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED })
        data->SetPen(type, wxGenericPen(wxGenericColour(0, 0, 160), 1, wxPENSTYLE_DOT));
    plot->AddCurve(data, true);
    plot->SetDrawSymbols(false);
    plot->SetDrawLines(true);
    plot->SetViewRect(wxRect2DDouble(n * 0.45, -1.25, n * 0.1, 2.5));
}

const Case kCases[] = {
    { "10^6 ordered, lines + dots", DenseDots },
    { "200 points, long lines", SparseLines },
    { "13 of them, inside the view", SparseLinesInside },
    { "10^5 scattered, lines + dots", Scatter },
    { "3 formula curves", Formulas },
    { "10^5 points as a spline", Spline },
    { "10^5 ordered, dotted pen", DottedPen },
};

// The ways a drag goes: each motion moves the mouse by (dx, dy) steps.
struct Direction {
    const char* name;
    int dx, dy;
};

const Direction kDirections[] = {
    { "sideways", -1, 0 },
    { "diagonal", -1, -1 },
    { "vertical", 0, -1 },
};

struct Result {
    std::vector<double> wall, cpu;
    long differing = -1;
};
Result g_results[std::size(kCases)][std::size(kDirections)][2];

long DifferingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    long n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const size_t count = size_t(a.GetWidth()) * a.GetHeight() * 3;
    for (size_t i = 0; i < count; i += 3)
        n += p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2];
    return n;
}

// One drag of kMotions motions the given way; each timed with its repaint.
// fullRedraw: the area drawn whole at every motion.
void Drag(wxPlotCtrl* plot, const Direction& way, bool fullRedraw, Result& result)
{
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    // From near the corner the drag moves away from, so that it stays in
    // the area.
    int x = way.dx < 0 ? kWidth - 100 : kWidth / 2, y = way.dy < 0 ? kHeight - 100 : kHeight / 2;
    SendMouse(area, wxEVT_LEFT_DOWN, x, y, true);
    for (int m = 0; m < kMotions; ++m) {
        x += way.dx * kStep;
        y += way.dy * kStep;
        const double wall = WallMs(), cpu = ProcessCpuMs();
        SendMouse(area, wxEVT_MOTION, x, y, true);
        if (fullRedraw)
            plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        Repaint(plot);
        result.wall.push_back(WallMs() - wall);
        result.cpu.push_back(ProcessCpuMs() - cpu);
    }
    // The cache as the drag left it, against a full redraw of the same view
    // (taken before the drag ends, which draws the plot whole anyway).
    const wxImage moved = area->GetBitmap().ConvertToImage();
    plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
    Repaint(plot);
    result.differing = std::max(result.differing, DifferingPixels(moved, area->GetBitmap().ConvertToImage()));
    SendMouse(area, wxEVT_LEFT_UP, x, y, false);
    plot->SetCaptureWindow(NULL);
    Repaint(plot);
}

void BM_LongDrag(benchmark::State& state)
{
    const size_t c = size_t(state.range(0));
    const Direction& way = kDirections[state.range(1)];
    const bool fullRedraw = state.range(2) != 0;
    PlotWindow win(kWidth, kHeight);
    wxPlotCtrl* plot = win.plot;
    kCases[c].fill(plot);
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    benchsupport::Flush();
    Repaint(plot);
    const wxRect2DDouble start = plot->GetViewRect();
    Result& result = g_results[c][state.range(1)][fullRedraw ? 1 : 0];
    for (auto _ : state) {
        state.PauseTiming();
        plot->SetViewRect(start);
        Repaint(plot);
        state.ResumeTiming();
        Drag(plot, way, fullRedraw, result);
    }
    state.SetLabel(std::string(kCases[c].name) + ", " + way.name);
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

// The motions after the first of the first drag, which alone meets the
// window's and the process's first-use costs.
std::vector<double> Later(const std::vector<double>& v)
{
    return v.size() > 1 ? std::vector<double>(v.begin() + 1, v.end()) : v;
}

void PrintTable()
{
    std::printf("\n%d motions of %d px per drag, every motion timed with its repaint (ms); the first motion of the\n"
                "first drag in a new window apart, the others' median, p90 and slowest\n",
                kMotions, kStep);
    std::printf("%-32s %-9s %8s %9s %8s %8s %8s %9s %9s %10s %10s\n", "case, 1920 x 1080", "drag", "first",
                "first CPU", "median", "p90", "max", "CPU med", "CPU max", "whole med", "differing");
    for (size_t c = 0; c < std::size(kCases); ++c)
        for (size_t d = 0; d < std::size(kDirections); ++d) {
            const Result& r = g_results[c][d][0];
            if (r.wall.empty())
                continue;
            const std::vector<double> wall = Later(r.wall), cpu = Later(r.cpu);
            std::printf("%-32s %-9s %8.2f %9.2f %8.2f %8.2f %8.2f %9.2f %9.2f %10.2f %10ld\n", kCases[c].name,
                        kDirections[d].name, r.wall.front(), r.cpu.front(), Quantile(wall, 0.5), Quantile(wall, 0.9),
                        Quantile(wall, 1.0), Quantile(cpu, 0.5), Quantile(cpu, 1.0),
                        Quantile(g_results[c][d][1].wall, 0.5), r.differing);
        }
}

} // namespace

BENCHMARK(BM_LongDrag)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3)
    ->ArgsProduct({ { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1, 2 }, { 0, 1 } });

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!benchsupport::StartToolkit(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    benchsupport::StopToolkit();
    return 0;
}
