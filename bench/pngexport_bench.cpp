// The encoding side of PNG export at 4000 x 3000: turning the drawn bitmap
// into an image (the toolkit's ConvertToImage against our row copy), and
// writing the PNG with several compression levels, row filters and zlib
// strategies, file sizes beside the times; then the export's own SavePng.
//
// Runs under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/benchsupport.h"
#include "graph/displayframe.h"
#include "graph/motionpathcurve.h"
#include "plotkit/data/plotdata.h"

namespace {

using benchsupport::Flush;

const int WIDTH = 4000;
const int HEIGHT = 3000;

// libpng's row filters and zlib's strategies, as the PNG handler takes them.
const int FILTER_NONE = 0x08;
const int FILTER_SUB = 0x10;
const int FILTER_UP = 0x20;
const int FILTER_ALL = 0xf8;
const int STRATEGY_DEFAULT = 0;
const int STRATEGY_RLE = 3;

// A graph window as "Generate" makes it, over n points of a draw-force curve.
DisplayFrame* NewGraph(int n)
{
    std::vector<double> xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.push_back(i * 0.01);
        ys.push_back(3.0 * i * 0.01 + 0.5 * (i % 7));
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

std::string TempPng()
{
    return "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".png";
}

double FileKB(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const double kb = std::ftell(f) / 1024.0;
    std::fclose(f);
    return kb;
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
    const std::string path = TempPng();
    for (auto _ : state) {
        if (!image.SaveFile(path, wxBITMAP_TYPE_PNG)) {
            state.SkipWithError("the PNG could not be written");
            break;
        }
    }
    state.counters["png_KB"] = FileKB(path);
    std::remove(path.c_str());
}

// What the export does after drawing: the image, then the PNG.
void SavePng(benchmark::State& state)
{
    const wxBitmap& bitmap = Drawn();
    const std::string path = TempPng();
    for (auto _ : state) {
        if (!DisplayFrame::SavePng(bitmap, path)) {
            state.SkipWithError("the PNG could not be written");
            break;
        }
    }
    state.counters["png_KB"] = FileKB(path);
    std::remove(path.c_str());
}

}  // namespace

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
BENCHMARK(SavePng)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!benchsupport::StartToolkit(argc, argv))
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    benchsupport::StopToolkit();
    return 0;
}
