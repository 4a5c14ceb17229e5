// The radix-2 fast Fourier transform on plain arrays, with the small helpers
// the transform and its callers share.
//
// The forward transform computes X[k] = sum over t of x[t] e^(-2 pi i k t / N),
// the inverse x[t] = (1/N) sum over k of X[k] e^(+2 pi i k t / N). Misuse is
// reported on the standard error stream (one line) and the transform returns 0.
#pragma once

// 1 done, 0 refused. imagIn may be null (all zeros); the input and output
// arrays may be the same ones.
int fft_double(unsigned NumSamples, int inverse, const double* RealIn, const double* imagIn,
               double* RealOut, double* ImagOut);
// The same on float arrays; the twiddle factors are still worked out in double.
int fft_float(unsigned NumSamples, int inverse, const float* RealIn, const float* imagIn,
              float* RealOut, float* ImagOut);

// n >= 2 with a single bit set.
bool IsPowerOfTwo(unsigned n);
// The position of the lowest set bit (log2 of a power of two).
unsigned BitsNeeded(unsigned n);
// The lowest bits of index in reverse order.
unsigned ReverseBits(unsigned index, unsigned bits);
// The signed frequency of a bin in cycles per sample: index / n up to n / 2,
// -(n - index) / n above; 0 for an index at or beyond n.
double FrequencyOfIndex(unsigned n, unsigned index);

// False, after a message naming the parameter, for a null pointer.
bool CheckFftPointer(const double* pointer, const char* name);
bool CheckFftFloatPointer(const float* pointer, const char* name);
