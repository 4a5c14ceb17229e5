// The calculator with big tables: reading a data file (alone and through the
// window's "Open" with its list), converting, and adding one point to a big
// table; and the reader on the files that used to freeze it (long blank runs,
// a big file refused at its second pair), with the process's peak memory.
//
// Runs under a display (xvfb-run). Peak memory only grows, so the big
// refused file, whose memory is the figure that matters, comes first.
#include <benchmark/benchmark.h>

#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "app/calculatorframe.h"
#include "app/calculatorwindow.h"
#include "app/forcefile.h"
#include "bench/benchsupport.h"

namespace {

using benchsupport::CurrentRssMB;
using benchsupport::Flush;
using benchsupport::PeakRssMB;

// A file of n points, displacements 0.02 apart (so odd hundredths are free
// for points added between them), forces rising with a little wobble.
std::string TableFile(int n)
{
    std::string bytes = "DrawForceFile\nEnglish\n";
    char line[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "\n%.2f\t%.2f", i * 0.02, 3.0 * i * 0.02 + 0.5 * (i % 7));
        bytes += line;
    }
    return bytes;
}

std::string WriteTemp(const std::string& bytes)
{
    const std::string path = "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

void ReadPath(benchmark::State& state, const std::string& path, bool refused)
{
    const double before = CurrentRssMB();
    size_t points = 0;
    for (auto _ : state) {
        const ForceFileRead read = ReadForceFilePath(path);
        if (read.Ok() == refused) {
            state.SkipWithError(("unexpected outcome: " + read.error).c_str());
            break;
        }
        points = read.table.points.size();
    }
    state.counters["points"] = double(points);
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void ReadFile(benchmark::State& state, const std::string& bytes, bool refused)
{
    const std::string path = WriteTemp(bytes);
    ReadPath(state, path, refused);
    std::remove(path.c_str());
    state.counters["file_MB"] = bytes.size() / 1048576.0;
}

void ReadBlankLines(benchmark::State& state)
{
    ReadFile(state, "DrawForceFile\nEnglish" + std::string(size_t(state.range(0)), '\n') + "1 2", false);
}

void ReadPoints(benchmark::State& state)
{
    ReadFile(state, TableFile(int(state.range(0))), false);
}

// A big file of pairs whose second pair repeats the first displacement,
// written a line at a time so that nothing but the reader adds to the
// process's peak memory.
void ReadRefusedAtSecondPair(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string path = "/tmp/kelvane-bench-" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("DrawForceFile\nEnglish\n\n0.00\t1.00\n0.00\t2.00", f);
    for (int i = 2; i < n; ++i)
        std::fprintf(f, "\n%.2f\t%.2f", i * 0.02, 3.0 * i * 0.02 + 0.5 * (i % 7));
    state.counters["file_MB"] = std::ftell(f) / 1048576.0;
    std::fclose(f);
    ReadPath(state, path, true);
    std::remove(path.c_str());
}

using calculatortest::Click;

CalculatorFrame* NewCalculator()
{
    CalculatorFrame* frame = calculatortest::NewCalculatorFrame();
    frame->Show();
    Flush();
    return frame;
}

void Open(CalculatorFrame* frame, const std::string& path)
{
    wxTEST_DIALOG(Click(frame, CalculatorFrame::ID_OPEN), wxExpectModal<wxFileDialog>(path));
}

// "Open" on an n-point file: reading, the table and the list, up to the
// window's next paint.
void OpenInWindow(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string path = WriteTemp(TableFile(n));
    CalculatorFrame* frame = NewCalculator();
    for (auto _ : state) {
        Open(frame, path);
        frame->Update();
        if (frame->GetPointList()->GetItemCount() != n) {
            state.SkipWithError("the file was not read");
            break;
        }
    }
    std::remove(path.c_str());
    frame->Destroy();
    Flush();
}

// The convert button on an n-point table, converting afresh each time, to
// metric and back to English in turn so that the numbers keep their size
// however many iterations run.
void ConvertInWindow(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string path = WriteTemp(TableFile(n));
    CalculatorFrame* frame = NewCalculator();
    Open(frame, path);
    std::remove(path.c_str());
    wxRadioBox* units = dynamic_cast<wxRadioBox*>(frame->FindWindow(CalculatorFrame::ID_UNITS));
    for (auto _ : state) {
        state.PauseTiming();
        // The units event drops the converted copy, so the next press
        // converts the whole table again; the selection stays, so the
        // numbers keep their meaning.
        wxCommandEvent event(wxEVT_RADIOBOX, CalculatorFrame::ID_UNITS);
        event.SetInt(units->GetSelection());
        event.SetEventObject(units);
        units->GetEventHandler()->ProcessEvent(event);
        state.ResumeTiming();
        Click(frame, CalculatorFrame::ID_CONVERT);
        frame->Update();
        if (frame->GetOtherUnitPoints() == nullptr || frame->GetPointList()->GetItemCount() != n) {
            state.SkipWithError("the table was not converted");
            break;
        }
    }
    frame->Destroy();
    Flush();
}

// "Add" of one point into the middle of an n-point table (ascending entry
// adds at the end: argument 1).
void AddInWindow(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool atEnd = state.range(1) != 0;
    const std::string path = WriteTemp(TableFile(n));
    CalculatorFrame* frame = NewCalculator();
    Open(frame, path);
    std::remove(path.c_str());
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double x = atEnd ? (n + k) * 0.02 : (n / 2 + k) * 0.02 + 0.01;
        ++k;
        frame->GetDisplacementEntry()->ChangeValue(wxString::Format("%.2f", x));
        frame->GetForceEntry()->ChangeValue("10");
        state.ResumeTiming();
        Click(frame, CalculatorFrame::ID_ADD);
        frame->Update();
    }
    if (frame->GetPointList()->GetItemCount() != n + k)
        state.SkipWithError("a point was not added");
    frame->Destroy();
    Flush();
}

}  // namespace

BENCHMARK(ReadRefusedAtSecondPair)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadBlankLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadPoints)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenInWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvertInWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddInWindow)->Args({100000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddInWindow)->Args({2000, 1})->Args({16000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    return benchsupport::RunInEventLoop(argc, argv);
}
