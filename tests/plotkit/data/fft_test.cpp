// The transform on plain arrays, held to FFTW on random data, and its
// refusals with their messages.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plotkit/data/fft.h"

namespace {

struct Signal {
    std::vector<double> re, im;
};

Signal RandomSignal(unsigned n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Signal s{std::vector<double>(n), std::vector<double>(n)};
    for (unsigned i = 0; i < n; ++i) {
        s.re[i] = value(rng);
        s.im[i] = value(rng);
    }
    return s;
}

// FFTW's transform (unnormalised in both directions).
Signal Reference(const Signal& in, bool inverse)
{
    const int n = int(in.re.size());
    fftw_complex* a = fftw_alloc_complex(size_t(n));
    fftw_complex* b = fftw_alloc_complex(size_t(n));
    fftw_plan plan = fftw_plan_dft_1d(n, a, b, inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                                      FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i) {
        a[i][0] = in.re[size_t(i)];
        a[i][1] = in.im[size_t(i)];
    }
    fftw_execute(plan);
    Signal out{std::vector<double>(size_t(n)), std::vector<double>(size_t(n))};
    for (int i = 0; i < n; ++i) {
        out.re[size_t(i)] = b[i][0];
        out.im[size_t(i)] = b[i][1];
    }
    fftw_destroy_plan(plan);
    fftw_free(a);
    fftw_free(b);
    return out;
}

// max |ours - reference| / max |reference|.
double RelativeError(const Signal& ours, const Signal& ref)
{
    double diff = 0, scale = 0;
    for (size_t i = 0; i < ref.re.size(); ++i) {
        diff = std::max(diff, std::hypot(ours.re[i] - ref.re[i], ours.im[i] - ref.im[i]));
        scale = std::max(scale, std::hypot(ref.re[i], ref.im[i]));
    }
    return diff / scale;
}

}  // namespace

// Up to 2^18 points: seven stages wider than the blocks done in cache, so
// every path of the transform is held to the reference; the larger sizes'
// accuracy is a counter of the transform benchmark.
TEST(Fft, MatchesFftwBothWaysUpToTwoToTheEighteen)
{
    for (unsigned n = 4; n <= (1u << 18); n *= 2) {
        SCOPED_TRACE(n);
        const Signal in = RandomSignal(n, n);
        Signal out{std::vector<double>(n), std::vector<double>(n)};
        ASSERT_EQ(fft_double(n, 0, in.re.data(), in.im.data(), out.re.data(), out.im.data()), 1);
        EXPECT_LE(RelativeError(out, Reference(in, false)), 1e-13);

        Signal back{std::vector<double>(n), std::vector<double>(n)};
        ASSERT_EQ(fft_double(n, 1, in.re.data(), in.im.data(), back.re.data(), back.im.data()), 1);
        Signal ref = Reference(in, true);
        for (unsigned i = 0; i < n; ++i) {
            ref.re[i] /= n;
            ref.im[i] /= n;
        }
        EXPECT_LE(RelativeError(back, ref), 1e-13);
    }
}

TEST(Fft, SmallTransformsExactly)
{
    // 0, 1, 0, 0 forward: e^(-2 pi i k / 4).
    const double re[] = {0, 1, 0, 0};
    double outRe[4], outIm[4];
    ASSERT_EQ(fft_double(4, 0, re, nullptr, outRe, outIm), 1);
    const double wantRe[] = {1, 0, -1, 0}, wantIm[] = {0, -1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(outRe[k], wantRe[k], 1e-15) << k;
        EXPECT_NEAR(outIm[k], wantIm[k], 1e-15) << k;
    }
    // Two points; the inverse divides by the count.
    const double two[] = {3, 1};
    double r2[2], i2[2];
    ASSERT_EQ(fft_double(2, 1, two, nullptr, r2, i2), 1);
    EXPECT_EQ(r2[0], 2.0);
    EXPECT_EQ(r2[1], 1.0);
    EXPECT_EQ(i2[0], 0.0);
}

TEST(Fft, InputMayBeTheOutput)
{
    const unsigned n = 4096;
    const Signal in = RandomSignal(n, 7);
    Signal separate{std::vector<double>(n), std::vector<double>(n)};
    ASSERT_EQ(fft_double(n, 0, in.re.data(), in.im.data(), separate.re.data(), separate.im.data()),
              1);
    Signal same = in;
    ASSERT_EQ(fft_double(n, 0, same.re.data(), same.im.data(), same.re.data(), same.im.data()), 1);
    EXPECT_EQ(same.re, separate.re);
    EXPECT_EQ(same.im, separate.im);
}

TEST(Fft, FloatTransformFollowsTheDoubleOne)
{
    const unsigned n = 1024;
    const Signal in = RandomSignal(n, 3);
    std::vector<float> re(in.re.begin(), in.re.end()), im(in.im.begin(), in.im.end());
    std::vector<float> outRe(n), outIm(n);
    ASSERT_EQ(fft_float(n, 0, re.data(), im.data(), outRe.data(), outIm.data()), 1);
    Signal ours{std::vector<double>(outRe.begin(), outRe.end()),
                std::vector<double>(outIm.begin(), outIm.end())};
    EXPECT_LE(RelativeError(ours, Reference(in, false)), 1e-5);
}

TEST(Fft, RefusesWithOneLineOnTheErrorStream)
{
    double re[8] = {}, outRe[8], outIm[8];
    struct Case {
        unsigned n;
        const double* in;
        double* outRe;
        double* outIm;
        const char* message;
    } cases[] = {
        {6, re, outRe, outIm, "Error in fft():  NumSamples=6 is not power of two\n"},
        {1, re, outRe, outIm, "Error in fft():  NumSamples=1 is not power of two\n"},
        {0, re, outRe, outIm, "Error in fft():  NumSamples=0 is not power of two\n"},
        {8, nullptr, outRe, outIm, "Error in fft_double():  RealIn == NULL\n"},
        {8, re, nullptr, outIm, "Error in fft_double():  RealOut == NULL\n"},
        {8, re, outRe, nullptr, "Error in fft_double():  ImagOut == NULL\n"},
        // The size is judged first.
        {6, nullptr, nullptr, nullptr, "Error in fft():  NumSamples=6 is not power of two\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(fft_double(c.n, 0, c.in, nullptr, c.outRe, c.outIm), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    float f[4] = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(fft_float(4, 0, f, nullptr, f, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in fft_float():  ImagOut == NULL\n");
}

TEST(Fft, Helpers)
{
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(2));
    EXPECT_FALSE(IsPowerOfTwo(12));
    EXPECT_TRUE(IsPowerOfTwo(1u << 31));
    EXPECT_EQ(BitsNeeded(1024), 10u);
    EXPECT_EQ(ReverseBits(1, 3), 4u);
    EXPECT_EQ(ReverseBits(6, 4), 6u);
    EXPECT_EQ(ReverseBits(0x2B, 6), 0x35u);
    EXPECT_EQ(FrequencyOfIndex(8, 0), 0.0);
    EXPECT_EQ(FrequencyOfIndex(8, 4), 0.5);
    EXPECT_EQ(FrequencyOfIndex(8, 5), -0.375);
    EXPECT_EQ(FrequencyOfIndex(8, 7), -0.125);
    EXPECT_EQ(FrequencyOfIndex(8, 8), 0.0);
}
