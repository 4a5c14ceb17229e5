// Range selections at scale: building a selection by random inserts, one
// AddRange that swallows every range, and look-ups by binary search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "plotkit/data/rangeselection.h"

namespace {

// n single-index ranges two apart (no two adjacent), in shuffled order.
std::vector<int> ShuffledStarts(int n)
{
    std::vector<int> starts((size_t)n);
    std::iota(starts.begin(), starts.end(), 0);
    for (int& s : starts)
        s *= 2;
    std::shuffle(starts.begin(), starts.end(), std::mt19937(7));
    return starts;
}

wxIntRangeSelection SortedSelection(int n)
{
    wxIntRangeSelection sel;
    for (int i = 0; i < n; ++i)
        sel.AddRange(wxIntRange(2 * i, 2 * i));
    return sel;
}

void BM_IntRandomInserts(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const std::vector<int> starts = ShuffledStarts(n);
    for (auto _ : state) {
        wxIntRangeSelection sel;
        for (int s : starts)
            sel.AddRange(wxIntRange(s, s));
        benchmark::DoNotOptimize(sel.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IntRandomInserts)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

void BM_DoubleRandomInserts(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const std::vector<int> starts = ShuffledStarts(n);
    for (auto _ : state) {
        wxDoubleRangeSelection sel;
        for (int s : starts)
            sel.AddRange(wxDoubleRange(s, s + 0.5));
        benchmark::DoNotOptimize(sel.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DoubleRandomInserts)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

void BM_IntAddRangeSwallowsAll(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const wxIntRangeSelection full = SortedSelection(n);
    for (auto _ : state) {
        state.PauseTiming();
        wxIntRangeSelection sel = full;
        state.ResumeTiming();
        sel.AddRange(wxIntRange(-1, 2 * n));
        benchmark::DoNotOptimize(sel.GetCount());
    }
}
BENCHMARK(BM_IntAddRangeSwallowsAll)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);

// Swallowing the middle half moves the quarter after it down once.
void BM_IntAddRangeSwallowsMiddle(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const wxIntRangeSelection full = SortedSelection(n);
    for (auto _ : state) {
        state.PauseTiming();
        wxIntRangeSelection sel = full;
        state.ResumeTiming();
        sel.AddRange(wxIntRange(n / 2 - 1, 3 * n / 2 + 1));
        benchmark::DoNotOptimize(sel.GetCount());
    }
}
BENCHMARK(BM_IntAddRangeSwallowsMiddle)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);

void BM_IntFindRange(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const wxIntRangeSelection sel = SortedSelection(n);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(-1, 2 * n);
    std::vector<int> probes(1000000);
    for (int& p : probes)
        p = pick(rng);
    for (auto _ : state) {
        int hits = 0;
        for (int p : probes)
            hits += sel.FindRange(p) != -1;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)probes.size());
}
BENCHMARK(BM_IntFindRange)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

void BM_DoubleFindRange(benchmark::State& state)
{
    const int n = (int)state.range(0);
    wxDoubleRangeSelection sel;
    for (int i = 0; i < n; ++i)
        sel.AddRange(wxDoubleRange(2 * i, 2 * i + 0.5));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pick(-1, 2 * n);
    std::vector<double> probes(1000000);
    for (double& p : probes)
        p = pick(rng);
    for (auto _ : state) {
        int hits = 0;
        for (double p : probes)
            hits += sel.FindRange(p) != -1;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)probes.size());
}
BENCHMARK(BM_DoubleFindRange)->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
