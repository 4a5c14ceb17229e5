// The graph window's hot paths: PNG export at two sizes (drawing and encoding
// timed apart, with the process's peak memory), and "Generate" on a 10,000
// point table up to the new window's first paint.
//
// Runs under a display (xvfb-run). Peak memory is the process's maximum
// resident size, which only grows: the benchmarks are ordered from the
// smallest to the largest so each one's figure is its own.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/calculatorframe.h"
#include "bench/benchsupport.h"
#include "graph/displayframe.h"
#include "graph/motionpathcurve.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotdata.h"

namespace {

using benchsupport::Flush;

double PeakRssMB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double CurrentRssMB()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

// A table like a real draw-force curve: rising, with a little wobble.
std::vector<std::pair<double, double>> Table(int n)
{
    std::vector<std::pair<double, double>> table;
    for (int i = 0; i < n; ++i) {
        const double x = i * 0.01;
        table.emplace_back(x, 3.0 * x + 0.5 * (i % 7));
    }
    return table;
}

// A graph window as "Generate" makes it, over n points.
DisplayFrame* NewGraph(int n)
{
    std::vector<double> xs, ys;
    for (const auto& p : Table(n)) {
        xs.push_back(p.first);
        ys.push_back(p.second);
    }
    MotionPathCurve linear, smooth;
    linear.SetMotionPath(new ArrayBasedMotionPath(ys, xs, MOTION_PATH_LINEAR, false, 1.0));
    smooth.SetMotionPath(new ArrayBasedMotionPath(ys, xs, MOTION_PATH_CUBIC_HERMITE, false, 1.0));
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    for (int i = 0; i < n; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
    }
    wxPlotData points;
    points.Create(x, y, n, false);
    points.UpdateBoundingRect();

    DisplayFrame* frame = new DisplayFrame(nullptr, 1, "Display");
    frame->SetResolution(500, 400);
    frame->SetXAxisLabel("Displacement (inches)");
    frame->SetYAxisLabel("Force (pounds)");
    frame->SetPlotTitle("Force/Kelvane");
    frame->SetSmoothCurve(smooth, true, false);
    frame->SetLinearCurve(linear, true, false);
    frame->SetPointData(points, true, false);
    frame->Show();
    Flush();
    return frame;
}

void ExportDraw(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    DisplayFrame* frame = NewGraph(100);
    const double before = CurrentRssMB();
    for (auto _ : state) {
        wxBitmap bitmap = frame->RenderImage(w, h);
        benchmark::DoNotOptimize(bitmap.IsOk());
    }
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = PeakRssMB();
    frame->Destroy();
    Flush();
}

void ExportEncode(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    DisplayFrame* frame = NewGraph(100);
    const wxBitmap bitmap = frame->RenderImage(w, h);
    const std::string path = "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".png";
    const double before = CurrentRssMB();
    for (auto _ : state) {
        if (!DisplayFrame::SavePng(bitmap, path)) {
            state.SkipWithError("the PNG could not be written");
            break;
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = PeakRssMB();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fseek(f, 0, SEEK_END);
        state.counters["png_KB"] = std::ftell(f) / 1024.0;
        std::fclose(f);
    }
    std::remove(path.c_str());
    frame->Destroy();
    Flush();
}

// "Generate" pressed on a calculator holding a 10,000 point table, until the
// new window's plot area has been painted once.
void GenerateToFirstPaint(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string path = "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".txt";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("DrawForceFile\nEnglish\n", f);
        for (const auto& p : Table(n))
            std::fprintf(f, "\n%.2f\t%.2f", p.first, p.second);
        std::fclose(f);
    }
    CalculatorFrame* calculator =
        new CalculatorFrame(nullptr, 1, "Kelvane", wxDefaultPosition, wxDefaultSize,
                            wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER);
    calculator->Show();
    Flush();
    wxWindow* open = calculator->FindWindow(CalculatorFrame::ID_OPEN);
    wxCommandEvent openEvent(wxEVT_BUTTON, CalculatorFrame::ID_OPEN);
    openEvent.SetEventObject(open);
    wxTEST_DIALOG(open->GetEventHandler()->ProcessEvent(openEvent), wxExpectModal<wxFileDialog>(path));
    std::remove(path.c_str());
    if (calculator->GetPoints().size() != size_t(n)) {
        state.SkipWithError("the table was not read");
        calculator->Destroy();
        Flush();
        return;
    }

    wxWindow* generate = calculator->FindWindow(CalculatorFrame::ID_GENERATE);
    for (auto _ : state) {
        wxCommandEvent event(wxEVT_BUTTON, CalculatorFrame::ID_GENERATE);
        event.SetEventObject(generate);
        generate->GetEventHandler()->ProcessEvent(event);
        DisplayFrame* display = nullptr;
        for (wxWindow* child : calculator->GetChildren())
            if (DisplayFrame* d = dynamic_cast<DisplayFrame*>(child))
                display = d;
        // Paint until the plot area has drawn its picture.
        wxPlotCtrlArea* area = display ? display->GetPlotCtrl()->GetAreaWindow() : nullptr;
        for (int i = 0; area && i < 2000 && !area->GetBitmap().IsOk(); ++i) {
            display->Update();
            Flush();
        }
        if (!area || !area->GetBitmap().IsOk()) {
            state.SkipWithError("the graph window was not painted");
            break;
        }
        state.PauseTiming();
        display->Destroy();
        Flush();
        state.ResumeTiming();
    }
    state.counters["points"] = n;
    calculator->Destroy();
    Flush();
}

}  // namespace

BENCHMARK(ExportDraw)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportDraw)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateToFirstPaint)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!benchsupport::StartToolkit(argc, argv))
        return 1;
    {
        // Without a running loop the windows would never be painted.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    benchsupport::StopToolkit();
    return 0;
}
