// The transform against FFTW (FFTW_ESTIMATE plan, out of place) for N = 2^10
// to 2^22 in one run; compare BM_Fft/N with BM_Fftw/N. Also the accuracy
// against FFTW per N, printed as the counter rel_error.
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "plotkit/data/fft.h"

namespace {

// Both benchmarks call this with seed 1, so FFTW and the transform under test work on identical
// input; values are uniform in [-1, 1), real then imaginary part drawn for each index in turn.
void Fill(std::vector<double>& re, std::vector<double>& im, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (size_t i = 0; i < re.size(); ++i) {
        re[i] = value(rng);
        im[i] = value(rng);
    }
}

void BM_Fft(benchmark::State& state)
{
    const unsigned n = unsigned(state.range(0));
    std::vector<double> re(n), im(n), outRe(n), outIm(n);
    Fill(re, im, 1);
    for (auto _ : state) {
        fft_double(n, 0, re.data(), im.data(), outRe.data(), outIm.data());
        // The output is otherwise unused, so these two calls keep the compiler from dropping the
        // transform.
        benchmark::DoNotOptimize(outRe.data());
        benchmark::ClobberMemory();
    }

    // max |ours - FFTW| / max |FFTW|.
    fftw_complex* a = fftw_alloc_complex(n);
    fftw_complex* b = fftw_alloc_complex(n);
    // FFTW_ESTIMATE plans without trial runs, so the planner does not touch a or b, and a can be
    // filled after planning.
    fftw_plan plan = fftw_plan_dft_1d(int(n), a, b, FFTW_FORWARD, FFTW_ESTIMATE);
    for (unsigned i = 0; i < n; ++i) {
        a[i][0] = re[i];
        a[i][1] = im[i];
    }
    fftw_execute(plan);
    double diff = 0, scale = 0;
    // The worst distance between the two spectra, divided by FFTW's largest magnitude, gives an
    // error independent of the input's scale.
    for (unsigned i = 0; i < n; ++i) {
        diff = std::max(diff, std::hypot(outRe[i] - b[i][0], outIm[i] - b[i][1]));
        scale = std::max(scale, std::hypot(b[i][0], b[i][1]));
    }
    fftw_destroy_plan(plan);
    fftw_free(a);
    fftw_free(b);
    state.counters["rel_error"] = diff / scale;
    // Items are points transformed, so both benchmarks report comparable points per second.
    state.SetItemsProcessed(state.iterations() * n);
}
// Doubling from 2^10 to 2^22 gives 13 sizes, matching BM_Fftw's.
BENCHMARK(BM_Fft)->RangeMultiplier(2)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond);

void BM_Fftw(benchmark::State& state)
{
    const unsigned n = unsigned(state.range(0));
    fftw_complex* a = fftw_alloc_complex(n);
    fftw_complex* b = fftw_alloc_complex(n);
    fftw_plan plan = fftw_plan_dft_1d(int(n), a, b, FFTW_FORWARD, FFTW_ESTIMATE);
    std::vector<double> re(n), im(n);
    Fill(re, im, 1);
    for (unsigned i = 0; i < n; ++i) {
        a[i][0] = re[i];
        a[i][1] = im[i];
    }
    for (auto _ : state) {
        // Only the execution is timed; planning and freeing happen outside the loop.
        fftw_execute(plan);
        benchmark::DoNotOptimize(b);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(a);
    fftw_free(b);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Fftw)->RangeMultiplier(2)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
