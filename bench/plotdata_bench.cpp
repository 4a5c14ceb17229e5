// Point data on a million points: the full extent pass, bisection look-ups,
// handle copies (shared) against deep copies, and single edits.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "plotkit/data/plotdata.h"

namespace {

const int kPoints = 1000000;

wxPlotData MakeOrdered(int n)
{
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> step(0.0, 1.0);
    double v = 0;
    for (int i = 0; i < n; ++i) {
        v += step(rng);
        x[i] = v;
        y[i] = std::sin(v * 0.01) * 100;
    }
    wxPlotData d;
    d.Create(x, y, n, false);
    return d;
}

// A million x values spread evenly over lo .. hi in random order.
std::vector<double> RandomQueries(unsigned seed, double lo, double hi)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(lo, hi);
    std::vector<double> queries(1000000);
    for (double& q : queries)
        q = at(rng);
    return queries;
}

void BM_UpdateBoundingRect(benchmark::State& state)
{
    wxPlotData d = MakeOrdered(kPoints);
    for (auto _ : state) {
        d.UpdateBoundingRect();
        benchmark::DoNotOptimize(d.GetBoundingRect());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_UpdateBoundingRect)->Unit(benchmark::kMillisecond);

// One iteration: a million random queries on a million ordered points.
void BM_FindIndexOfX_MillionQueries(benchmark::State& state)
{
    const int mode = int(state.range(0));
    wxPlotData d = MakeOrdered(kPoints);
    const std::vector<double> queries =
        RandomQueries(2, -10.0, d.GetXValue(kPoints - 1) + 10.0);
    for (auto _ : state) {
        long sum = 0;
        for (double q : queries)
            sum += d.FindIndexOfX(q, mode);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(queries.size()));
}
BENCHMARK(BM_FindIndexOfX_MillionQueries)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One iteration: a million values between points (two look-ups each).
void BM_GetY_MillionQueries(benchmark::State& state)
{
    wxPlotData d = MakeOrdered(kPoints);
    const std::vector<double> queries = RandomQueries(3, 0.0, d.GetXValue(kPoints - 1));
    for (auto _ : state) {
        double sum = 0;
        for (double q : queries)
            sum += d.GetY(q);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(queries.size()));
}
BENCHMARK(BM_GetY_MillionQueries)->Unit(benchmark::kMillisecond);

void BM_CopyHandle(benchmark::State& state)
{
    wxPlotData d = MakeOrdered(kPoints);
    for (auto _ : state) {
        wxPlotData copy(d);
        benchmark::DoNotOptimize(copy.GetXArray());
    }
}
BENCHMARK(BM_CopyHandle);

void BM_DeepCopy(benchmark::State& state)
{
    wxPlotData d = MakeOrdered(kPoints);
    for (auto _ : state) {
        wxPlotData copy;
        copy.Copy(d, true);
        benchmark::DoNotOptimize(copy.GetXArray());
    }
}
BENCHMARK(BM_DeepCopy)->Unit(benchmark::kMillisecond);

// Single edits inside the extent keep the caches without a pass.
void BM_SetPointInside(benchmark::State& state)
{
    wxPlotData d = MakeOrdered(kPoints);
    std::mt19937 rng(4);
    int i = 1;
    for (auto _ : state) {
        i = 1 + int(rng() % (kPoints - 2));
        d.SetPoint(i, d.GetXValue(i), 0.0);
    }
    benchmark::DoNotOptimize(d.GetBoundingRect());
}
BENCHMARK(BM_SetPointInside);

}  // namespace

BENCHMARK_MAIN();
