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

// The selection of n ranges two apart: single indexes, or real ranges half
// a unit long.
wxIntRange RangeAt(wxIntRangeSelection*, int s) { return wxIntRange(s, s); }
wxDoubleRange RangeAt(wxDoubleRangeSelection*, int s) { return wxDoubleRange(s, s + 0.5); }

template <class Selection>
Selection SortedSelection(int n)
{
    Selection sel;
    for (int i = 0; i < n; ++i)
        sel.AddRange(RangeAt(&sel, 2 * i));
    return sel;
}

template <class Selection>
void BM_RandomInserts(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const std::vector<int> starts = ShuffledStarts(n);
    for (auto _ : state) {
        Selection sel;
        for (int s : starts)
            sel.AddRange(RangeAt(&sel, s));
        benchmark::DoNotOptimize(sel.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_TEMPLATE(BM_RandomInserts, wxIntRangeSelection)->RangeMultiplier(10)
    ->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RandomInserts, wxDoubleRangeSelection)->RangeMultiplier(10)
    ->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Arguments: the number of ranges, and whether the new range swallows all of
// them (1) or the middle half, which moves the quarter after it down once
// (0).
void BM_IntAddRangeSwallows(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const wxIntRange added = state.range(1) ? wxIntRange(-1, 2 * n)
                                            : wxIntRange(n / 2 - 1, 3 * n / 2 + 1);
    const wxIntRangeSelection full = SortedSelection<wxIntRangeSelection>(n);
    for (auto _ : state) {
        state.PauseTiming();
        wxIntRangeSelection sel = full;
        state.ResumeTiming();
        sel.AddRange(added);
        benchmark::DoNotOptimize(sel.GetCount());
    }
}
BENCHMARK(BM_IntAddRangeSwallows)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

template <class Selection>
void BM_FindRange(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const Selection sel = SortedSelection<Selection>(n);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pick(-1, 2 * n);
    // Integer probes are the whole parts of the real ones.
    using Value = decltype(RangeAt((Selection*)nullptr, 0).m_min);
    std::vector<Value> probes(1000000);
    for (Value& p : probes)
        p = Value(pick(rng));
    for (auto _ : state) {
        int hits = 0;
        for (auto p : probes)
            hits += sel.FindRange(p) != -1;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)probes.size());
}
BENCHMARK_TEMPLATE(BM_FindRange, wxIntRangeSelection)->RangeMultiplier(10)
    ->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FindRange, wxDoubleRangeSelection)->RangeMultiplier(10)
    ->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
