// The graph window's hot paths: PNG export at two sizes (drawing and encoding
// timed apart, with the process's peak memory), "Generate" on a 10,000
// point table up to the new window's first paint, and the parts of encoding
// a 4000 x 3000 export (image conversion, PNG levels, filters, strategies).
//
// Runs under a display (xvfb-run). Peak memory is the process's maximum
// resident size, which only grows: the benchmarks are ordered from the
// smallest to the largest so each one's figure is its own.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/imagpng.h>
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

using benchsupport::CurrentRssMB;
using benchsupport::FileKB;
using benchsupport::Flush;
using benchsupport::PeakRssMB;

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
    state.counters["png_KB"] = FileKB(path);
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

// ---- The encoding side of a 4000 x 3000 export: the image conversion
// (the toolkit's against our row copy) and the PNG writing with several
// compression levels, row filters and zlib strategies. ----

const int WIDTH = 4000;
const int HEIGHT = 3000;

// libpng's row filters and zlib's strategies, as the PNG handler takes them.
const int FILTER_NONE = 0x08;
const int FILTER_SUB = 0x10;
const int FILTER_UP = 0x20;
const int FILTER_ALL = 0xf8;
const int STRATEGY_DEFAULT = 0;
const int STRATEGY_RLE = 3;

// The bitmap of a 100-point graph at 4000 x 3000, drawn once.
const wxBitmap& Drawn()
{
    static wxBitmap bitmap;
    if (!bitmap.IsOk()) {
        DisplayFrame* frame = NewGraph(100);
        bitmap = frame->RenderImage(WIDTH, HEIGHT);
        frame->Destroy();
        Flush();
    }
    return bitmap;
}

void ConvertToImage(benchmark::State& state)
{
    const wxBitmap& bitmap = Drawn();
    for (auto _ : state) {
        wxImage image = bitmap.ConvertToImage();
        benchmark::DoNotOptimize(image.GetData());
    }
}

void CopyRowsToImage(benchmark::State& state)
{
    const wxBitmap& bitmap = Drawn();
    for (auto _ : state) {
        wxImage image = DisplayFrame::BitmapToImage(bitmap);
        benchmark::DoNotOptimize(image.GetData());
    }
}

// Arguments: compression level, row filter, zlib strategy.
void EncodePng(benchmark::State& state)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image = DisplayFrame::BitmapToImage(Drawn());
    image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
    image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, int(state.range(0)));
    image.SetOption(wxIMAGE_OPTION_PNG_FILTER, int(state.range(1)));
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_STRATEGY, int(state.range(2)));
    const std::string path = "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".png";
    for (auto _ : state) {
        if (!image.SaveFile(path, wxBITMAP_TYPE_PNG)) {
            state.SkipWithError("the PNG could not be written");
            break;
        }
    }
    state.counters["png_KB"] = FileKB(path);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(ExportDraw)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportDraw)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateToFirstPaint)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(ConvertToImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyRowsToImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncodePng)
    ->ArgNames({"level", "filter", "strategy"})
    ->Args({6, FILTER_ALL, STRATEGY_DEFAULT})  // the PNG handler's defaults
    ->Args({9, FILTER_ALL, STRATEGY_DEFAULT})
    ->Args({1, FILTER_ALL, STRATEGY_DEFAULT})
    ->Args({1, FILTER_NONE, STRATEGY_DEFAULT})
    ->Args({1, FILTER_SUB, STRATEGY_DEFAULT})
    ->Args({1, FILTER_UP, STRATEGY_DEFAULT})
    ->Args({1, FILTER_UP, STRATEGY_RLE})
    ->Args({1, FILTER_SUB, STRATEGY_RLE})
    ->Args({6, FILTER_UP, STRATEGY_RLE})
    ->Args({9, FILTER_UP, STRATEGY_RLE})
    ->Args({6, FILTER_SUB, STRATEGY_DEFAULT})
    ->Args({6, FILTER_UP, STRATEGY_DEFAULT})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return benchsupport::RunInEventLoop(argc, argv);
}
