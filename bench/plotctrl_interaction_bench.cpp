// The plot control under the mouse and the keyboard, on a 10^6-point data
// curve in a 1920 x 1080 control: one pan motion with its repaint, one
// rubber-band motion (with the count of full area renders, which must stay
// 0), one cursor step with ',' / '.', selecting and deselecting a few
// points with the redraw of their strip, and selecting a rectangle over
// unordered points with half of them inside.
//
// Runs under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "bench/benchsupport.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotctrl_fixture.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotdata.h"

namespace {

using benchsupport::Flush;

const int kPoints = 1000000;

// The tests' plot control, which counts the renders of the whole area
// bitmap.
using BenchPlotCtrl = plotctrltest::TestPlotCtrl;

using Window = benchsupport::PlotWindow<BenchPlotCtrl>;

// A noisy x-ordered curve, or points scattered over the unit square.
wxPlotData* MakeCurve(bool ordered)
{
    double* x = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = ordered ? i * 0.001 : u(rng);
        y[i] = ordered ? std::sin(i * 0.0007) * 10 + u(rng) : u(rng);
    }
    return new wxPlotData(x, y, kPoints);
}

using benchsupport::Repaint;
using benchsupport::SendMouse;

void BM_PanMotion(benchmark::State& state)
{
    Window win;
    BenchPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeCurve(true), true);
    Flush();
    Repaint(plot);
    benchsupport::PanBackAndForth(state, plot);
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    SendMouse(area, wxEVT_LEFT_UP, 500, 500, false);
    state.SetLabel("1920 x 1080, 10^6 points: motion + area and axis redraw");
}
BENCHMARK(BM_PanMotion)->Unit(benchmark::kMillisecond);

// The area's paint of the refreshed band lines: the cached plot under the
// old and the new band's edges is copied to the window and the band drawn
// over it (the toolkit clips the paint to those strips). GTK paints on its
// frame clock, so the copy is made here into a window-sized bitmap.
void PaintBandStrips(BenchPlotCtrl* plot, wxMemoryDC& screen, const wxRect& oldBand, const wxRect& band)
{
    wxMemoryDC cached(plot->GetAreaWindow()->GetBitmap());
    for (const wxRect& b : {oldBand, band}) {
        const wxRect r = wxPlotNormalisedRect(b);
        const wxRect strips[] = {wxRect(r.x - 1, r.y - 1, r.width + 3, 3),
                                 wxRect(r.x - 1, r.y + r.height - 1, r.width + 3, 3),
                                 wxRect(r.x - 1, r.y - 1, 3, r.height + 3),
                                 wxRect(r.x + r.width - 1, r.y - 1, 3, r.height + 3)};
        for (const wxRect& s : strips)
            screen.Blit(s.x, s.y, s.width, s.height, &cached, s.x, s.y);
    }
    cached.SelectObject(wxNullBitmap);
    plot->DrawMouseMarker(&screen, plot->GetAreaMouseMarker(), band);
}

void BM_BandMotion(benchmark::State& state)
{
    Window win;
    BenchPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeCurve(true), true);
    Flush();
    Repaint(plot);
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    const wxRect client = plot->GetAreaClientRect();
    wxBitmap window(client.width, client.height);
    wxMemoryDC screen(window);
    SendMouse(area, wxEVT_LEFT_DOWN, 100, 100, true);
    plot->fullRenders = 0;

    int step = 0;
    for (auto _ : state) {
        const wxRect oldBand = plot->GetAreaMouseRect();
        const int d = 200 + (step++ % 400);
        SendMouse(area, wxEVT_MOTION, 100 + d, 100 + d / 2, true);
        Repaint(plot);
        PaintBandStrips(plot, screen, oldBand, plot->GetAreaMouseRect());
    }
    state.counters["full_renders"] = plot->fullRenders;
    plot->SetCaptureWindow(NULL);
    state.SetLabel("per motion event, incl. the paint of the band's strips");
}
BENCHMARK(BM_BandMotion)->Unit(benchmark::kMicrosecond);

void BM_CursorStep(benchmark::State& state)
{
    Window win;
    BenchPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeCurve(true), true);
    Flush();
    Repaint(plot);
    // Zoomed in so that the cursor's neighbours are whole pixels apart.
    plot->SetViewRect(wxRect2DDouble(400, -12, 1.5, 24));
    Repaint(plot);
    plot->SetCursorDataIndex(0, 400500);
    Repaint(plot);
    plot->fullRenders = 0;

    int step = 0;
    for (auto _ : state) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = (step++ & 1) ? ',' : '.';
        plot->GetAreaWindow()->GetEventHandler()->ProcessEvent(key);
        Repaint(plot);
    }
    state.counters["full_renders"] = plot->fullRenders;
    state.SetLabel("strips of the old and new cursor only");
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMicrosecond);

// Selecting and deselecting a few points of the 10^6-point curve by index:
// the selection change and the redraw of its strip of the cached area.
void BM_SelectRangeStrip(benchmark::State& state)
{
    Window win;
    BenchPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeCurve(true), true);
    plot->SetDrawSymbols(true);
    Flush();
    Repaint(plot);
    plot->fullRenders = 0;

    int step = 0;
    for (auto _ : state) {
        const int first = 300000 + 1000 * (step % 400);
        const wxIntRange range(first, first + 200);
        plot->SelectDataRange(0, range);
        Repaint(plot);
        plot->DeselectDataRange(0, range);
        Repaint(plot);
        ++step;
    }
    state.counters["full_renders"] = plot->fullRenders;
    state.SetLabel("select + deselect 201 points, with dots: two strips");
}
BENCHMARK(BM_SelectRangeStrip)->Unit(benchmark::kMicrosecond);

void BM_SelectRectangleUnordered(benchmark::State& state)
{
    Window win;
    BenchPlotCtrl* plot = win.plot;
    plot->AddCurve(MakeCurve(false), true);
    Flush();
    Repaint(plot);
    // Half of the points: x in [0, 0.5], every y.
    const wxRect2DDouble rect(0.0, -1.0, 0.5, 3.0);
    for (auto _ : state) {
        state.PauseTiming();
        plot->ClearSelectedRanges(0);
        plot->BeginBatch(); // the selection alone, not the redraw
        state.ResumeTiming();
        benchmark::DoNotOptimize(plot->SelectRectangle(0, rect, true, true));
        state.PauseTiming();
        plot->EndBatch(false);
        state.ResumeTiming();
    }
    state.counters["ranges"] = plot->GetSelectionCount(0);
    state.SetLabel("10^6 unordered points, half inside");
}
BENCHMARK(BM_SelectRectangleUnordered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunWithToolkit(argc, argv);
}
