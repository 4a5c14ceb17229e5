// Path evaluation, as the plot asks for it once per pixel column: a million
// evaluations per interpolation mode for 4, 100 and 10,000 pairs, counting
// allocations made while evaluating.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "graph/motionpath.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Kept out of line so that the compiler pairs each allocation with its
// release through these very functions.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Arguments: interpolation mode, number of pairs, cyclic.
void BM_ValueAtTime_Million(benchmark::State& state)
{
    const int mode = int(state.range(0));
    const int pairs = int(state.range(1));
    const bool cyclic = state.range(2) != 0;
    std::vector<double> values(pairs), times(pairs);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double t = 0;
    for (int i = 0; i < pairs; ++i) {
        t += 0.1 + u(rng);
        times[i] = t;
        values[i] = 100 * u(rng);
    }
    const ArrayBasedMotionPath path(values, times, mode, cyclic, 1.0);
    std::vector<double> queries(1000000);
    for (double& q : queries)
        q = -1 + (t + 2) * u(rng) * (cyclic ? 3 : 1);

    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        double sum = 0;
        for (double q : queries)
            sum += path.value_at_time(q);
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(queries.size()));
    state.counters["allocs_per_eval"] =
        double(allocations) / double(state.iterations() * long(queries.size()));
}

void Modes(benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode <= 3; ++mode)
        for (int pairs : {4, 100, 10000})
            b->Args({mode, pairs, 0});
    for (int mode = 0; mode <= 3; ++mode)
        b->Args({mode, 100, 1});
}
BENCHMARK(BM_ValueAtTime_Million)->Apply(Modes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
