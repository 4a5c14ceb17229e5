// The graph window's hot paths: PNG export at two sizes (the whole export,
// drawn and written a band of rows at a time, against the image in one
// piece, and drawing and encoding timed apart, each with its own peak
// memory), the encoder against the toolkit's PNG handler at the same
// settings, "Generate" on a 10,000 point table up to the new window's first
// paint, and the PNG handler's levels, filters and strategies on a 4000 x
// 3000 export.
//
// Runs under a display (xvfb-run). CPU is the benchmark thread's CPU time;
// load1 is the machine's load average when the benchmark ended. Peak
// memory: export_peak_MB is the most the process's resident size grew
// during one export (its high-water mark is reset before each),
// rss_before_MB and rss_after_MB its resident size round the last one,
// process_peak_MB the process's own high-water mark so far (VmHWM). The
// first benchmark, one export in a fresh process, gives the figures a user's
// first export has; later ones reuse memory the earlier ones left.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/calculatorframe.h"
#include "bench/benchsupport.h"
#include "graph/displayframe.h"
#include "graph/motionpathcurve.h"
#include "graph/pngexport.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotdata.h"
#include "support/graphwindow.h"

namespace {

using benchsupport::FileKB;
using benchsupport::Flush;

// libpng's row filters and zlib's strategies, as the PNG handler takes them.
const int FILTER_NONE = 0x08;
const int FILTER_SUB = 0x10;
const int FILTER_UP = 0x20;
const int FILTER_ALL = 0xf8;
const int STRATEGY_DEFAULT = 0;
const int STRATEGY_RLE = 3;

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
    DisplayFrame* frame = testsupport::NewGraphWindow(xs, ys);
    Flush();
    return frame;
}

// A line of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:").
double StatusMB(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    double mb = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            mb = std::atof(line + std::strlen(key)) / 1024.0;
    if (f)
        std::fclose(f);
    return mb;
}

// The highest high-water mark of the resident size before the last reset.
double s_peakBeforeReset = 0;

// The process's largest resident size so far, across the resets below.
double ProcessPeakMB()
{
    return std::max(s_peakBeforeReset, StatusMB("VmHWM:"));
}

// Starts a new high-water mark of the resident size.
void ResetPeak()
{
    s_peakBeforeReset = ProcessPeakMB();
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double Load1()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// Keeps the largest growth of the resident size over one step, and the
// resident size before and after the last one.
class PeakGrowth {
public:
    void Start()
    {
        ResetPeak();
        m_start = StatusMB("VmRSS:");
    }
    void Stop()
    {
        m_most = std::max(m_most, StatusMB("VmHWM:") - m_start);
        m_end = StatusMB("VmRSS:");
    }
    void Report(benchmark::State& state) const
    {
        state.counters["export_peak_MB"] = m_most;
        state.counters["rss_before_MB"] = m_start;
        state.counters["rss_after_MB"] = m_end;
        state.counters["process_peak_MB"] = ProcessPeakMB();
        state.counters["load1"] = Load1();
    }

private:
    double m_start = 0, m_most = 0, m_end = 0;
};

std::string TemporaryPng()
{
    return "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".png";
}

// Times step over the state's iterations with the peak memory of each;
// prepare, when given, runs untimed before each step. path, when given, is
// the file the step writes: its size is reported and it is removed.
void TimeSteps(benchmark::State& state, const std::function<bool()>& step,
               const std::function<void()>& prepare = nullptr, const std::string& path = std::string())
{
    PeakGrowth peak;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        peak.Start();
        if (!step()) {
            state.SkipWithError("the step failed");
            break;
        }
        peak.Stop();
    }
    peak.Report(state);
    if (!path.empty()) {
        state.counters["png_KB"] = FileKB(path);
        std::remove(path.c_str());
    }
}

// The whole export as "Save" runs it: draw, encode, write the file.
void ExportWhole(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    DisplayFrame* frame = NewGraph(100);
    const std::string path = TemporaryPng();
    TimeSteps(state, [&] { return frame->WriteImage(path, w, h) == PngWrite::Written; }, nullptr, path);
    frame->Destroy();
    Flush();
}

// The same with the band height given (0: the export's own choice; the
// image's height: the image drawn in one piece) over a number of points.
void ExportInBands(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const int points = int(state.range(2)), band = int(state.range(3));
    DisplayFrame* frame = NewGraph(points);
    const std::string path = TemporaryPng();
    TimeSteps(state, [&] { return frame->WriteImage(path, w, h, nullptr, band) == PngWrite::Written; }, nullptr,
              path);
    const int rows = band > 0 ? band : PngBandHeight(w, h);
    state.counters["bands"] = (h + rows - 1) / rows;
    frame->Destroy();
    Flush();
}

void ExportDraw(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    DisplayFrame* frame = NewGraph(100);
    TimeSteps(state, [&] { return frame->RenderImage(w, h).IsOk(); });
    frame->Destroy();
    Flush();
}

// Encoding and writing the drawn pixels where they are.
void ExportEncode(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    DisplayFrame* frame = NewGraph(100);
    wxBitmap bitmap = frame->RenderImage(w, h);
    wxMemoryDC dc;
    dc.SelectObject(bitmap);
    const std::string path = TemporaryPng();
    TimeSteps(state, [&] { return WritePng(dc, path) == PngWrite::Written; }, nullptr, path);
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    Flush();
}

// The way the export went before: the bitmap converted to an image by the
// toolkit and written by its PNG handler at the same settings (drawing
// apart).
void ExportEncodeWithHandler(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    DisplayFrame* frame = NewGraph(100);
    const std::string path = TemporaryPng();
    wxBitmap bitmap;
    const auto draw = [&] { bitmap = frame->RenderImage(w, h); };  // its pixels not yet converted
    const auto encode = [&] {
        wxImage image = bitmap.ConvertToImage();
        image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
        image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
        image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 6);
        image.SetOption(wxIMAGE_OPTION_PNG_FILTER, FILTER_UP);
        image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_STRATEGY, STRATEGY_DEFAULT);
        return image.SaveFile(path, wxBITMAP_TYPE_PNG);
    };
    TimeSteps(state, encode, draw, path);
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

// Arguments: compression level, row filter, zlib strategy.
void EncodePng(benchmark::State& state)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image = Drawn().ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
    image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, int(state.range(0)));
    image.SetOption(wxIMAGE_OPTION_PNG_FILTER, int(state.range(1)));
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_STRATEGY, int(state.range(2)));
    const std::string path = TemporaryPng();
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

BENCHMARK(ExportWhole)
    ->Name("ExportWhole/first")
    ->Args({4000, 3000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ExportWhole)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportWhole)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportInBands)
    ->ArgNames({"w", "h", "points", "band"})
    ->Args({4000, 3000, 100, 3000})
    ->Args({4000, 3000, 1000000, 0})
    ->Args({4000, 3000, 1000000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ExportDraw)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportDraw)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncode)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncodeWithHandler)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportEncodeWithHandler)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateToFirstPaint)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(ConvertToImage)->Unit(benchmark::kMillisecond)->UseRealTime();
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
