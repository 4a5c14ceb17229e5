// Radix-2 decimation-in-time transform: a bit-reversed copy, then the
// butterflies in place on the output arrays.
//
// Two choices keep it fast and exact without a table of sines:
// - The butterfly passes run depth first: a block of kLeaf points is finished
//   through all its small stages while it sits in cache, and only the stages
//   wider than that walk the whole arrays.
// - The twiddle factors of a stage are made in runs of kRun: one sin/cos for
//   the start of the run times the stage's first kRun factors (themselves made
//   by sin/cos once per stage). Every factor is then a few rounding steps from
//   the true value, where a recurrence over the whole stage drifts by millions
//   of steps on large transforms.
#include "plotkit/data/fft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const double kTwoPi = 6.283185307179586;
// Points finished in cache before the wide stages (two arrays of doubles:
// 32 KiB).
const size_t kLeaf = 2048;
// Twiddle factors made per sin/cos; also the longest run of butterflies that
// share one buffer of factors.
const size_t kRun = 32;
// Bits per side of the tiles of the bit-reversed copy.
const unsigned kTileBits = 5;

// The twiddle factors w[t] = e^(i sign 2 pi (k0 + t) / size), t < count, from
// the stage's first factors u[t] = e^(i sign 2 pi t / size).
void Twiddles(double sign, size_t size, size_t k0, size_t count, const double* ur,
              const double* ui, double* wr, double* wi)
{
    if (k0 == 0) {
        std::copy(ur, ur + count, wr);
        std::copy(ui, ui + count, wi);
        return;
    }
    const double angle = sign * kTwoPi * double(k0) / double(size);
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t t = 0; t < count; ++t) {
        wr[t] = c * ur[t] - s * ui[t];
        wi[t] = c * ui[t] + s * ur[t];
    }
}

// u[t] = e^(i sign 2 pi t / size) for t < count (at most kRun): sin/cos for
// the powers of two, products of two of them for the rest, so every factor
// is a handful of roundings from the true value.
void FirstTwiddles(double sign, size_t size, size_t count, double* ur, double* ui)
{
    ur[0] = 1.0;
    ui[0] = 0.0;
    size_t power = 1;
    for (size_t t = 1; t < count; ++t) {
        if (t == 2 * power || t == 1) {
            power = t;
            const double angle = sign * kTwoPi * double(t) / double(size);
            ur[t] = std::cos(angle);
            ui[t] = std::sin(angle);
            continue;
        }
        const size_t a = power, b = t - power;  // b < power: already made
        ur[t] = ur[a] * ur[b] - ui[a] * ui[b];
        ui[t] = ur[a] * ui[b] + ui[a] * ur[b];
    }
}

// One stage of butterflies of width size over [base, base + len).
template <class T>
void Stage(T* re, T* im, size_t base, size_t len, size_t size, double sign)
{
    const size_t half = size / 2;
    const size_t run = std::min(half, kRun);
    double ur[kRun], ui[kRun], wr[kRun], wi[kRun];
    FirstTwiddles(sign, size, run, ur, ui);
    for (size_t k0 = 0; k0 < half; k0 += run) {
        Twiddles(sign, size, k0, run, ur, ui, wr, wi);
        for (size_t b = base + k0; b < base + len; b += size) {
            T* const rj = re + b;
            T* const ij = im + b;
            T* const rm = re + b + half;
            T* const imm = im + b + half;
            for (size_t t = 0; t < run; ++t) {
                const double tr = wr[t] * rm[t] - wi[t] * imm[t];
                const double ti = wr[t] * imm[t] + wi[t] * rm[t];
                const double xr = rj[t], xi = ij[t];
                rm[t] = T(xr - tr);
                imm[t] = T(xi - ti);
                rj[t] = T(xr + tr);
                ij[t] = T(xi + ti);
            }
        }
    }
}

// The stages of width 2 and 4 together over [base, base + len), len a
// multiple of 4: their factors are 1 and +-i, so no multiplication is needed.
template <class T>
void FirstTwoStages(T* re, T* im, size_t base, size_t len, double sign)
{
    for (size_t j = base; j < base + len; j += 4) {
        const double r0 = re[j] + re[j + 1], i0 = im[j] + im[j + 1];
        const double r1 = re[j] - re[j + 1], i1 = im[j] - im[j + 1];
        const double r2 = re[j + 2] + re[j + 3], i2 = im[j + 2] + im[j + 3];
        const double r3 = re[j + 2] - re[j + 3], i3 = im[j + 2] - im[j + 3];
        // (r3 + i i3) times (sign * i).
        const double tr = -sign * i3, ti = sign * r3;
        re[j] = T(r0 + r2);
        im[j] = T(i0 + i2);
        re[j + 2] = T(r0 - r2);
        im[j + 2] = T(i0 - i2);
        re[j + 1] = T(r1 + tr);
        im[j + 1] = T(i1 + ti);
        re[j + 3] = T(r1 - tr);
        im[j + 3] = T(i1 - ti);
    }
}

// All stages up to width len over [base, base + len), depth first.
template <class T>
void Butterflies(T* re, T* im, size_t base, size_t len, double sign)
{
    if (len <= kLeaf) {
        if (len == 2) {
            const double r = re[base + 1], i = im[base + 1];
            re[base + 1] = T(re[base] - r);
            im[base + 1] = T(im[base] - i);
            re[base] = T(re[base] + r);
            im[base] = T(im[base] + i);
            return;
        }
        FirstTwoStages(re, im, base, len, sign);
        for (size_t size = 8; size <= len; size *= 2)
            Stage(re, im, base, len, size, sign);
        return;
    }
    Butterflies(re, im, base, len / 2, sign);
    Butterflies(re, im, base + len / 2, len / 2, sign);
    Stage(re, im, base, len, len, sign);
}

// out[ReverseBits(i)] = in[i] (0 for a null in). Large arrays go tile by
// tile: the index splits into high, middle and low bits, and for one middle
// value every read and write stays within a tile of 2^kTileBits short rows.
template <class T>
void BitReversedCopy(const T* in, T* out, size_t n, unsigned bits)
{
    if (!in) {
        std::fill(out, out + n, T(0));
        return;
    }
    if (bits < 2 * kTileBits + 1) {
        for (size_t i = 0; i < n; ++i)
            out[ReverseBits(unsigned(i), bits)] = in[i];
        return;
    }
    const size_t side = size_t(1) << kTileBits;
    const unsigned midBits = bits - 2 * kTileBits;
    const unsigned highShift = bits - kTileBits;
    unsigned rev[size_t(1) << kTileBits];
    for (size_t i = 0; i < side; ++i)
        rev[i] = ReverseBits(unsigned(i), kTileBits);
    for (size_t m = 0; m < (size_t(1) << midBits); ++m) {
        const size_t inMid = m << kTileBits;
        const size_t outMid = size_t(ReverseBits(unsigned(m), midBits)) << kTileBits;
        for (size_t h = 0; h < side; ++h) {
            const T* src = in + ((h << highShift) | inMid);
            T* dst = out + (outMid | rev[h]);
            for (size_t l = 0; l < side; ++l)
                dst[size_t(rev[l]) << highShift] = src[l];
        }
    }
}

bool Overlaps(const void* a, const void* b, size_t bytes)
{
    if (!a || !b)
        return false;
    const std::uintptr_t pa = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t pb = reinterpret_cast<std::uintptr_t>(b);
    return pa < pb + bytes && pb < pa + bytes;
}

bool CheckPointer(const void* pointer, const char* function, const char* name)
{
    if (pointer)
        return true;
    std::fprintf(stderr, "Error in %s():  %s == NULL\n", function, name);
    return false;
}

template <class T>
int Transform(unsigned n, int inverse, const T* realIn, const T* imagIn, T* realOut,
              T* imagOut, const char* function)
{
    if (!IsPowerOfTwo(n)) {
        std::fprintf(stderr, "Error in fft():  NumSamples=%u is not power of two\n", n);
        return 0;
    }
    const double sign = inverse ? 1.0 : -1.0;
    if (!CheckPointer(realIn, function, "RealIn") || !CheckPointer(realOut, function, "RealOut")
        || !CheckPointer(imagOut, function, "ImagOut"))
        return 0;

    // The copy scatters, so an input that is also an output is read from a
    // copy of its own.
    const size_t bytes = size_t(n) * sizeof(T);
    std::vector<T> realCopy, imagCopy;
    if (Overlaps(realIn, realOut, bytes) || Overlaps(realIn, imagOut, bytes)) {
        realCopy.assign(realIn, realIn + n);
        realIn = realCopy.data();
    }
    if (Overlaps(imagIn, realOut, bytes) || Overlaps(imagIn, imagOut, bytes)) {
        imagCopy.assign(imagIn, imagIn + n);
        imagIn = imagCopy.data();
    }

    const unsigned bits = BitsNeeded(n);
    BitReversedCopy(realIn, realOut, n, bits);
    BitReversedCopy(imagIn, imagOut, n, bits);
    Butterflies(realOut, imagOut, 0, n, sign);

    if (inverse) {
        // 1/n is exact for a power of two, so this equals the division.
        const double scale = 1.0 / double(n);
        for (size_t i = 0; i < n; ++i) {
            realOut[i] = T(realOut[i] * scale);
            imagOut[i] = T(imagOut[i] * scale);
        }
    }
    return 1;
}

}  // namespace

int fft_double(unsigned NumSamples, int inverse, const double* RealIn, const double* imagIn,
               double* RealOut, double* ImagOut)
{
    return Transform(NumSamples, inverse, RealIn, imagIn, RealOut, ImagOut, "fft_double");
}

int fft_float(unsigned NumSamples, int inverse, const float* RealIn, const float* imagIn,
              float* RealOut, float* ImagOut)
{
    return Transform(NumSamples, inverse, RealIn, imagIn, RealOut, ImagOut, "fft_float");
}

bool IsPowerOfTwo(unsigned n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

unsigned BitsNeeded(unsigned n)
{
    if (n == 0)
        return 0;
    unsigned bits = 0;
    while (!(n & (1u << bits)))
        ++bits;
    return bits;
}

unsigned ReverseBits(unsigned index, unsigned bits)
{
    if (bits == 0)
        return 0;
    // All 32 bits swapped in halves, quarters, ... in five steps; then the
    // wanted low bits sit at the top.
    std::uint32_t v = index;
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    v = (v >> 16) | (v << 16);
    return bits >= 32 ? unsigned(v) : unsigned(v >> (32 - bits));
}

double FrequencyOfIndex(unsigned n, unsigned index)
{
    if (index >= n)
        return 0.0;
    if (index <= n / 2)
        return double(index) / double(n);
    return -double(n - index) / double(n);
}

bool CheckFftPointer(const double* pointer, const char* name)
{
    return CheckPointer(pointer, "fft_double", name);
}

bool CheckFftFloatPointer(const float* pointer, const char* name)
{
    return CheckPointer(pointer, "fft_float", name);
}
