// Frame times of the curve drawers on a 1920 x 1080 memory bitmap.
// Run under an X server (xvfb-run) since the toolkit needs a display.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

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
    int Add(wxPlotCurve* curve)
    {
        m_curves.push_back(curve);
        m_dataSelections.Add(wxIntRangeSelection());
        m_curveSelections.Add(wxDoubleRangeSelection());
        return int(m_curves.size()) - 1;
    }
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

void DrawData(benchmark::State& state, int n, bool ordered, double viewFraction,
              bool lines, bool symbols, bool spline, bool reduce)
{
    BenchOwner owner;
    wxPlotData* data = MakeData(n, ordered);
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
    for (auto _ : state)
        drawer.Draw(&frame.dc, data, index);
    wxPlotDrawerDataCurve::EnableColumnReduction(wasReducing);
    state.counters["points"] = n * viewFraction;
}

void BM_Ordered1e6Lines(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, true); }
void BM_Ordered1e6LinesDots(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, true, false, true); }
void BM_Ordered1e6LinesZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, false, false, true); }
void BM_Ordered1e6LinesDotsZoom1pct(benchmark::State& s) { DrawData(s, 1000000, true, 0.01, true, true, false, true); }
void BM_Unordered1e6Lines(benchmark::State& s) { DrawData(s, 1000000, false, 1.0, true, false, false, true); }
void BM_Spline1e5(benchmark::State& s) { DrawData(s, 100000, true, 1.0, false, false, true, true); }
// The same lines drawn segment by segment, for comparison.
void BM_Ordered1e6LinesUnmerged(benchmark::State& s) { DrawData(s, 1000000, true, 1.0, true, false, false, false); }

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
BENCHMARK(BM_Ordered1e6LinesDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesDotsZoom1pct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unordered1e6Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeFunctionCurves1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered1e6LinesUnmerged)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = { argv[0], nullptr };
    if (!wxEntryStart(wxArgc, wxArgv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
