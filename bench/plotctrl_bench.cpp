// The plot control's hot paths: choosing the ticks of a view (step, format,
// count, positions and labels, as every axis redraw does) over random views,
// and a full redraw of an 800 x 600 control showing a 10,000-point data
// curve (area bitmap with grid, curve, key and border, and both axis
// bitmaps), and adding 1,000 to 16,000 small curves one by one.
//
// Runs under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotctrl_fixture.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotdata.h"

namespace {

using benchsupport::Flush;

// The tests' plot control, which opens the view state to the benchmark.
using BenchPlotCtrl = plotctrltest::TestPlotCtrl;

struct View {
    double x, y, w, h;
};

// Views of every scale: origins and extents over many decades, both signs.
std::vector<View> RandomViews(size_t n)
{
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<View> views;
    views.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double w = std::pow(10.0, exponent(rng));
        const double h = std::pow(10.0, exponent(rng));
        const double x = unit(rng) * std::pow(10.0, exponent(rng));
        const double y = unit(rng) * std::pow(10.0, exponent(rng));
        views.push_back(View{x, y, w, h});
    }
    return views;
}

using Window = benchsupport::PlotWindow<BenchPlotCtrl>;

// Shows view v and chooses the ticks of both axes, as an axis redraw does.
void ChooseTicks(BenchPlotCtrl* plot, const wxRect& area, const View& v)
{
    plot->m_viewRect = wxRect2DDouble(v.x, v.y, v.w, v.h);
    plot->m_zoomX = area.width / v.w;
    plot->m_zoomY = area.height / v.h;
    plot->AutoCalcTicks(true);
    plot->CalcXAxisTickPositions();
    plot->AutoCalcTicks(false);
    plot->CalcYAxisTickPositions();
}

void BM_TickChoice(benchmark::State& state)
{
    Window win(800, 600);
    BenchPlotCtrl* plot = win.plot;
    const std::vector<View> views = RandomViews(100000);
    const wxRect area = plot->GetAreaClientRect();

    size_t i = 0;
    for (auto _ : state) {
        ChooseTicks(plot, area, views[i]);
        benchmark::DoNotOptimize(plot->GetXAxisTickLabels().GetCount());
        if (++i == views.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("one view: both axes");
}
BENCHMARK(BM_TickChoice)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The slowest of the random views, measured one by one.
void BM_TickChoiceWorstView(benchmark::State& state)
{
    Window win(800, 600);
    BenchPlotCtrl* plot = win.plot;
    const std::vector<View> views = RandomViews(100000);
    const wxRect area = plot->GetAreaClientRect();

    // Each view's time is the best of three runs, so that a slow view is
    // slow by itself, not by a preemption of the process.
    double worst = 0;
    for (auto _ : state) {
        for (const View& v : views) {
            double best = 1e300;
            for (int run = 0; run < 3; ++run) {
                const auto start = std::chrono::steady_clock::now();
                ChooseTicks(plot, area, v);
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                best = std::min(best, us);
            }
            worst = std::max(worst, best);
        }
    }
    state.counters["worst_view_us"] = worst;
}
BENCHMARK(BM_TickChoiceWorstView)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    Window win(800, 600);
    BenchPlotCtrl* plot = win.plot;

    const int n = int(state.range(0));
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    for (int i = 0; i < n; ++i) {
        x[i] = i * 0.01;
        y[i] = std::sin(i * 0.01) * 10 + std::cos(i * 0.37);
    }
    if (n > 0)
        plot->AddCurve(new wxPlotData(x, y, n), true);
    else {
        std::free(x);
        std::free(y);
    }
    Flush();

    wxPlotCtrlArea* area = plot->GetAreaWindow();
    for (auto _ : state) {
        area->CreateBitmap(plot->GetAreaClientRect());
        plot->GetXAxis()->CreateBitmap();
        plot->GetYAxis()->CreateBitmap();
    }
    state.SetLabel(n > 0 ? "800 x 600, lines and symbols" : "800 x 600, no curve");
}
// Without a curve: the control's own share (grid, border, key, axes).
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// A plot resized far beyond the screen: the resize lays the control out and
// the area's cached bitmap is rebuilt; the paint copies only what is exposed.
void BM_ResizeBeyondTheScreen(benchmark::State& state)
{
    Window win(800, 600);
    BenchPlotCtrl* plot = win.plot;
    const int n = 100000;
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    for (int i = 0; i < n; ++i) {
        x[i] = i * 0.01;
        y[i] = std::sin(i * 0.01) * 10 + std::cos(i * 0.37);
    }
    plot->AddCurve(new wxPlotData(x, y, n), true);
    Flush();
    const int side = int(state.range(0));
    bool big = false;
    int areaWidth = 0;
    for (auto _ : state) {
        big = !big;
        plot->SetSize(big ? wxSize(side, side) : wxSize(800, 600));
        // GTK allocates the new size in its own layout pass, then paints.
        Flush();
        // What the area's next paint does with its stale cache. The virtual
        // display does not paint here by itself, so the paint's work is done
        // directly, for the update region the toolkit gives: the part of the
        // window the frame shows.
        wxPlotCtrlArea* area = plot->GetAreaWindow();
        area->InvalidateBitmap();
        area->UpdateBitmap(wxRegion(wxRect(wxPoint(0, 0), win.frame->GetClientSize())));
        if (big)
            areaWidth = plot->GetAreaClientRect().width;
    }
    state.counters["area_width"] = areaWidth;
    state.SetLabel("resize to " + std::to_string(side) + " and back, each step painted");
}
BENCHMARK(BM_ResizeBeyondTheScreen)->Arg(10000)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

// K small data curves added one by one, each selected, as a caller that
// builds a plot of many curves does; the control is empty again between
// runs (the deletion is not timed).
void BM_AddCurves(benchmark::State& state)
{
    Window win(800, 600);
    BenchPlotCtrl* plot = win.plot;
    Flush();
    const int curves = int(state.range(0));
    for (auto _ : state) {
        for (int c = 0; c < curves; ++c) {
            double* x = static_cast<double*>(std::malloc(8 * sizeof(double)));
            double* y = static_cast<double*>(std::malloc(8 * sizeof(double)));
            for (int i = 0; i < 8; ++i) {
                x[i] = c + i * 0.1;
                y[i] = std::sin(c + i * 0.1);
            }
            plot->AddCurve(new wxPlotData(x, y, 8), true);
        }
        state.PauseTiming();
        plot->DeleteCurve(-1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * curves);
}
BENCHMARK(BM_AddCurves)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchsupport::RunWithToolkit(argc, argv);
}
