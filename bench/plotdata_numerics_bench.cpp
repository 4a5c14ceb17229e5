// Point data numerics on large data: the running mean on 10^7 points,
// resampling 10^6 targets on 10^6 points in and out of order, 1,000 steps
// over 10^6 and 10^7 points out of order (and GetY step by step), the best x
// offset of evenly spaced points, the transform of point data against the
// raw transform of the same size, and SortByX of 10^7 points in five shapes
// against std::sort of (x, y) pairs in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plotkit/data/fft.h"
#include "plotkit/data/plotdata.h"

namespace {

wxPlotData MakeData(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t bytes = x.size() * sizeof(double);
    double* px = static_cast<double*>(std::malloc(bytes));
    double* py = static_cast<double*>(std::malloc(bytes));
    std::memcpy(px, x.data(), bytes);
    std::memcpy(py, y.data(), bytes);
    wxPlotData d;
    d.Create(px, py, int(x.size()), false);
    return d;
}

// n ordered points with random steps in 0 .. 1.
wxPlotData MakeOrdered(int n)
{
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> step(0.0, 1.0);
    double v = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        v += step(rng);
        x[i] = v;
        y[i] = std::sin(v * 0.01) * 100;
    }
    return MakeData(x, y);
}

void BM_MovingAverage_10M(benchmark::State& state)
{
    const wxPlotData d = MakeOrdered(10000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.MovingAverage(int(state.range(0)), 0, 0));
    state.SetItemsProcessed(state.iterations() * d.GetCount());
}
BENCHMARK(BM_MovingAverage_10M)->Arg(3)->Arg(101)->Unit(benchmark::kMillisecond);

// The deep copy every new result starts from: the floor under MovingAverage
// (fresh memory is most of it).
void BM_Copy_10M(benchmark::State& state)
{
    const wxPlotData d = MakeOrdered(10000000);
    for (auto _ : state) {
        wxPlotData copy;
        copy.Copy(d);
        benchmark::DoNotOptimize(copy.GetYArray());
    }
    state.SetItemsProcessed(state.iterations() * d.GetCount());
}
BENCHMARK(BM_Copy_10M)->Unit(benchmark::kMillisecond);

void BM_Resample_1M_On_1M(benchmark::State& state)
{
    const wxPlotData d = MakeOrdered(1000000);
    const double x0 = d.GetXValue(0), span = d.GetXValue(d.GetCount() - 1) - x0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.Resample(x0, span / 1e6, 1000000));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Resample_1M_On_1M)->Unit(benchmark::kMillisecond);

// n points in random order (y on the ordered x, then shuffled together).
wxPlotData MakeShuffled(int n)
{
    const wxPlotData ordered = MakeOrdered(n);
    std::vector<double> x(ordered.GetXArray(), ordered.GetXArray() + n);
    std::vector<double> y(ordered.GetYArray(), ordered.GetYArray() + n);
    std::mt19937 rng(3);
    for (size_t i = x.size() - 1; i > 0; --i) {
        const size_t j = rng() % (i + 1);
        std::swap(x[i], x[j]);
        std::swap(y[i], y[j]);
    }
    return MakeData(x, y);
}

// Resample of 1,000 steps over 10^6 and 10^7 points out of order: one sort
// of the points, then a search for each step.
void BM_Resample_1000_On_Shuffled(benchmark::State& state)
{
    const wxPlotData d = MakeShuffled(int(state.range(0)));
    if (d.IsXOrdered())
        state.SkipWithError("ordered");
    const wxRect2DDouble r = d.GetBoundingRect();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.Resample(r.m_x, r.m_width / 1000, 1000));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resample_1000_On_Shuffled)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The same 1,000 values by GetY one at a time, as Resample once took them:
// two passes over every point for each step.
void BM_GetYEach_1000_On_Shuffled(benchmark::State& state)
{
    const wxPlotData d = MakeShuffled(int(state.range(0)));
    const wxRect2DDouble r = d.GetBoundingRect();
    for (auto _ : state) {
        double x = r.m_x, sum = 0;
        for (int i = 0; i < 1000; ++i, x += r.m_width / 1000)
            sum += d.GetY(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GetYEach_1000_On_Shuffled)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 10^6 targets on 10^6 points: in order, with one pair of neighbours
// swapped, and in random order (the last two take the look-up for data out
// of order).
const char* const kReceiverShapes[] = {"ordered", "one swapped pair", "shuffled"};

void BM_ResampleAt_1M_On_1M(benchmark::State& state)
{
    const wxPlotData ordered = MakeOrdered(1000000);
    std::vector<double> rx(ordered.GetXArray(), ordered.GetXArray() + ordered.GetCount());
    std::vector<double> ry(ordered.GetYArray(), ordered.GetYArray() + ordered.GetCount());
    if (state.range(0) == 1) {
        std::swap(rx[500000], rx[500001]);
        std::swap(ry[500000], ry[500001]);
    } else if (state.range(0) == 2) {
        std::mt19937 rng(3);
        for (size_t i = rx.size() - 1; i > 0; --i) {
            const size_t j = rng() % (i + 1);
            std::swap(rx[i], rx[j]);
            std::swap(ry[i], ry[j]);
        }
    }
    const wxPlotData d = MakeData(rx, ry);
    if (d.IsXOrdered() != (state.range(0) == 0))
        state.SkipWithError("wrong order");
    state.SetLabel(kReceiverShapes[state.range(0)]);
    // Targets spaced unlike the receiver's points.
    std::vector<double> x(1000000), y(1000000, 0.0);
    const double x0 = ordered.GetXValue(0), span = ordered.GetXValue(ordered.GetCount() - 1) - x0;
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = x0 + span * (double(i) + 0.37) / 1e6;
    const wxPlotData targets = MakeData(x, y);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.ResampleAt(targets));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ResampleAt_1M_On_1M)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// FindBestXOffset of n evenly spaced points against a copy moved by a third
// of a step: n steps would be tried without the bound on offsets, each a
// full GetDifference; with it at most wxPLOTDATA_MAX_X_OFFSETS.
void BM_FindBestXOffset(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), moved(x.size());
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = i;
        moved[size_t(i)] = i + 1.0 / 3.0;
        y[size_t(i)] = std::sin(i * 0.01);
    }
    const wxPlotData d = MakeData(x, y), other = MakeData(moved, y);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.FindBestXOffset(other));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FindBestXOffset)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// FourierTransform of 2^20 points (no padding) against fft_double alone on
// arrays of the same size: the difference is the overhead of point data.
void BM_FourierTransform_1M(benchmark::State& state)
{
    const wxPlotData d = MakeOrdered(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.FourierTransform(true));
    state.SetItemsProcessed(state.iterations() * d.GetCount());
}
BENCHMARK(BM_FourierTransform_1M)->Unit(benchmark::kMillisecond);

void BM_RawFft_1M(benchmark::State& state)
{
    const wxPlotData d = MakeOrdered(1 << 20);
    const unsigned n = 1u << 20;
    std::vector<double> re(n), im(n);
    for (auto _ : state) {
        fft_double(n, 0, d.GetYArray(), nullptr, re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawFft_1M)->Unit(benchmark::kMillisecond);

// ----------------------------------------------------------------------------
// Sorting 10^7 points

const int kSortPoints = 10000000;
const char* const kShapes[] = {"random", "sorted", "reversed", "equal", "organpipe"};

std::vector<double> SortKeys(int shape)
{
    std::vector<double> k(kSortPoints);
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> value(0, 1e6);
    for (int i = 0; i < kSortPoints; ++i) {
        switch (shape) {
        case 0: k[size_t(i)] = value(rng); break;
        case 1: k[size_t(i)] = i; break;
        case 2: k[size_t(i)] = kSortPoints - i; break;
        case 3: k[size_t(i)] = 1; break;
        default: k[size_t(i)] = std::min(i, kSortPoints - 1 - i); break;
        }
    }
    return k;
}

void BM_SortByX_10M(benchmark::State& state)
{
    const std::vector<double> x = SortKeys(int(state.range(0)));
    std::vector<double> y(x.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = double(i);
    state.SetLabel(kShapes[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        wxPlotData d = MakeData(x, y);
        state.ResumeTiming();
        d.SortByX();
        benchmark::DoNotOptimize(d.GetXArray());
    }
    state.SetItemsProcessed(state.iterations() * kSortPoints);
}
BENCHMARK(BM_SortByX_10M)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StdSortPairs_10M(benchmark::State& state)
{
    const std::vector<double> x = SortKeys(int(state.range(0)));
    std::vector<std::pair<double, double>> pairs(x.size());
    state.SetLabel(kShapes[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < x.size(); ++i)
            pairs[i] = {x[i], double(i)};
        state.ResumeTiming();
        std::sort(pairs.begin(), pairs.end(),
                  [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
                      return a.first < b.first;
                  });
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortPoints);
}
BENCHMARK(BM_StdSortPairs_10M)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
