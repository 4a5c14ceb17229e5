// Point data in the frequency domain: the transform of y, the power spectrum
// and the four filters with their texts as formulas of the frequency.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plotkit/data/fft.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

namespace {

// A malloc'd buffer freed on every way out.
struct Buffer {
    double* data = nullptr;
    explicit Buffer(size_t count) : data(static_cast<double*>(std::malloc(count * sizeof(double))))
    {
    }
    ~Buffer() { std::free(data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

// Counts above this would pad past the largest int point count.
const int kMaxTransformPoints = 1 << 30;

enum FilterKind { kHighPass, kLowPass, kBandStop, kBandPass };

// Butterworth low pass, Gaussian high pass and Fermi low pass at f: the
// shapes every filter factor is made of, written as in the filter texts.
double Butterworth(double f, double edge, double n)
{
    return 1 / (1 + std::pow(f / edge, 2 * n));
}

double Gauss(double f, double edge)
{
    return std::exp(-(edge * edge) / (2 * f * f));
}

double Fermi(double f, double edge, double width)
{
    return 1 / (1 + std::exp((edge - f) / width));
}

// The factor of a filter of type 1 to 3 at f (any other type counts as 3).
double FilterFactor(FilterKind kind, double lo, double hi, int type, double n, double f)
{
    switch (kind) {
    case kHighPass:
        if (type == 1)
            return 1 - Butterworth(f, lo, n);
        if (type == 2)
            return Gauss(f, lo);
        return Fermi(f, lo, n);
    case kLowPass:
        if (type == 1)
            return Butterworth(f, lo, n);
        if (type == 2)
            return 1 - Gauss(f, lo);
        return Fermi(f, lo, -n);
    case kBandStop:
        if (type == 1)
            return Butterworth(f, lo, n) + (1 - Butterworth(f, hi, n));
        if (type == 2)
            return 2 - (Gauss(f, lo) + (1 - Gauss(f, hi)));
        return Fermi(f, lo, -n) + Fermi(f, hi, n);
    case kBandPass:
        if (type == 1)
            return 1 - (Butterworth(f, lo, n) + (1 - Butterworth(f, hi, n)));
        if (type == 2)
            return Gauss(f, lo) - Gauss(f, hi);
        return 1 - Fermi(f, lo, -n) - Fermi(f, hi, n);
    }
    return 0;
}

// Whether the step filter (type 0) keeps the frequency f.
bool StepKeeps(FilterKind kind, double lo, double hi, double f)
{
    switch (kind) {
    case kHighPass:
        return !(f < lo);
    case kLowPass:
        return !(f > lo);
    case kBandStop:
        return !(lo <= f && f <= hi);
    case kBandPass:
        return !(f <= lo || f >= hi);
    }
    return true;
}

}  // namespace

wxPlotData wxPlotData::FourierTransform(bool forward) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (n < 3 || n > kMaxTransformPoints)
        return wxPlotData();
    unsigned count = 1;
    while (count < unsigned(n))
        count *= 2;
    const double* x = GetXArray();
    // Equal first x values (or a step too small to invert) would make every x
    // of the result infinite or not a number.
    const double span = (x[1] - x[0]) * double(count);
    if (!std::isfinite(span) || span == 0 || !std::isfinite(double(count - 1) / span))
        return wxPlotData();

    // Counts that are not a power of two are padded by repeating the last y;
    // the padding is imaginary 0 (the transform of real data).
    const double* y = GetYArray();
    const double* imag = GetImagArray();
    Buffer paddedY(count > unsigned(n) ? count : 0);
    Buffer paddedImag(count > unsigned(n) && imag ? count : 0);
    if (count > unsigned(n)) {
        if (paddedY.data) {
            std::memcpy(paddedY.data, y, size_t(n) * sizeof(double));
            for (unsigned i = unsigned(n); i < count; ++i)
                paddedY.data[i] = y[n - 1];
        }
        y = paddedY.data;
        if (imag) {
            if (paddedImag.data) {
                std::memcpy(paddedImag.data, imag, size_t(n) * sizeof(double));
                std::memset(paddedImag.data + n, 0, size_t(count - unsigned(n)) * sizeof(double));
            }
            imag = paddedImag.data;
            if (!imag)
                return wxPlotData();
        }
    }

    wxPlotData result;
    double* outY = nullptr;
    double* outImag = nullptr;
    if (result.Create(int(count), true)) {
        outY = result.GetYArray();
        outImag = static_cast<double*>(std::calloc(count, sizeof(double)));
        result.SetImagArray(outImag);
    }
    // A missing array is named on the error stream by the transform itself.
    if (!fft_double(count, forward ? 0 : 1, y, imag, outY, outImag))
        return wxPlotData();
    double* rx = result.GetXArray();
    for (unsigned i = 0; i < count; ++i)
        rx[i] = double(i) / span;
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::GetPowerSpectrum() const
{
    if (!Ok())
        return wxPlotData();
    wxPlotData spectrum = FourierTransform(true);
    if (!spectrum.Ok())
        return wxPlotData();
    const int m = spectrum.GetCount();
    double* y = spectrum.GetYArray();
    const double* imag = spectrum.GetImagArray();
    for (int i = 0; i < m; ++i)
        y[i] = std::sqrt(y[i] * y[i] + imag[i] * imag[i]) / m;
    spectrum.UpdateBoundingRect();
    return spectrum;
}

// ----------------------------------------------------------------------------
// Filters

wxString wxPlotData::HighPassFilterText(double fc, int type, double n)
{
    switch (type) {
    case 0:
        return wxString::Format("x>%lg", fc);
    case 1:
        return wxString::Format("1 - 1/(1+(x/%lg)^(2*%lg))", fc, n);
    case 2:
        return wxString::Format("exp(-(%lg^2)/(2*x*x))", fc);
    case 3:
        return wxString::Format("1/(1+exp((%lg-x)/%lg))", fc, n);
    }
    return wxString();
}

wxString wxPlotData::LowPassFilterText(double fc, int type, double n)
{
    switch (type) {
    case 0:
        return wxString::Format("x<%lg", fc);
    case 1:
        return wxString::Format("1/(1+(x/%lg)^(2*%lg))", fc, n);
    case 2:
        return wxString::Format("1 - exp(-(%lg^2)/(2*x*x))", fc);
    case 3:
        return wxString::Format("1/(1+exp((%lg-x)/(-%lg)))", fc, n);
    }
    return wxString();
}

wxString wxPlotData::BandStopFilterText(double lo, double hi, int type, double n)
{
    switch (type) {
    case 0:
        return wxString::Format("(x<%lg)|(x>%lg)", lo, hi);
    case 1:
        return wxString::Format("1/(1+(x/%lg)^(2*%lg)) + (1-1/(1+(x/%lg)^(2*%lg)))", lo, n, hi,
                                n);
    case 2:
        return wxString::Format("2-(exp(-(%lg^2)/(2*x*x))+(1-exp(-(%lg^2)/(2*x*x))))", lo, hi);
    case 3:
        return wxString::Format("1/(1+exp((%lg-x)/(-%lg))) + 1/(1+exp((%lg-x)/(%lg)))", lo, n,
                                hi, n);
    }
    return wxString();
}

wxString wxPlotData::BandPassFilterText(double lo, double hi, int type, double n)
{
    switch (type) {
    case 0:
        return wxString::Format("(x>%lg)&(x<%lg)", lo, hi);
    case 1:
        return wxString::Format("1 - (1/(1+(x/%lg)^(2*%lg))+(1-1/(1+(x/%lg)^(2*%lg))))", lo, n,
                                hi, n);
    case 2:
        return wxString::Format("exp(-(%lg^2)/(2*x*x)) - exp(-(%lg^2)/(2*x*x))", lo, hi);
    case 3:
        return wxString::Format("1 - 1/(1+exp((%lg-x)/(-%lg))) - 1/(1+exp((%lg-x)/(%lg)))", lo,
                                n, hi, n);
    }
    return wxString();
}

namespace {

// The data filtered in the frequency domain: weigh(f, y, imag) changes the
// values of each bin, f being the magnitude of the bin's signed frequency.
// The upper half of the transform holds the negative frequencies, mirrors of
// the lower half, and must be weighed like them or a real signal would come
// back halved and complex.
template <class Weigh>
wxPlotData FilterSpectrum(const wxPlotData& data, Weigh weigh)
{
    wxPlotData spectrum = data.FourierTransform(true);
    if (!spectrum.Ok())
        return wxPlotData();
    const unsigned count = unsigned(spectrum.GetCount());
    const double* fx = spectrum.GetXArray();
    double* y = spectrum.GetYArray();
    double* imag = spectrum.GetImagArray();
    for (unsigned i = 0; i < count; ++i)
        weigh(std::fabs(fx[FrequencyOfIndex(count, i) < 0 ? count - i : i]), y[i], imag[i]);
    wxPlotData result = spectrum.FourierTransform(false);
    if (!result.Ok())
        return wxPlotData();
    result.ShiftX(data.GetXValue(0), 0, -1);
    return result;
}

wxPlotData Filter(const wxPlotData& data, FilterKind kind, double lo, double hi, int type,
                  double n)
{
    if (!data.Ok() || !(n > 0))
        return wxPlotData();
    if ((kind == kBandStop || kind == kBandPass) && hi < lo)
        return wxPlotData();
    // An edge at 0 would weigh the constant part by 0/0.
    if (lo == 0 || ((kind == kBandStop || kind == kBandPass) && hi == 0))
        return wxPlotData();
    return FilterSpectrum(data, [&](double f, double& y, double& imag) {
        if (type == 0) {
            if (!StepKeeps(kind, lo, hi, f))
                y = imag = 0.0;
        } else {
            const double w = FilterFactor(kind, lo, hi, type, n, f);
            y *= w;
            imag *= w;
        }
    });
}

}  // namespace

wxPlotData wxPlotData::HighPassFilter(double fc, int type, double n) const
{
    return Filter(*this, kHighPass, fc, fc, type, n);
}

wxPlotData wxPlotData::LowPassFilter(double fc, int type, double n) const
{
    return Filter(*this, kLowPass, fc, fc, type, n);
}

wxPlotData wxPlotData::BandStopFilter(double lo, double hi, int type, double n) const
{
    return Filter(*this, kBandStop, lo, hi, type, n);
}

wxPlotData wxPlotData::BandPassFilter(double lo, double hi, int type, double n) const
{
    return Filter(*this, kBandPass, lo, hi, type, n);
}

wxPlotData wxPlotData::FilterByFunction(const wxPlotFunction& function) const
{
    if (!Ok() || !function.Ok())
        return wxPlotData();
    return FilterSpectrum(*this, [&](double f, double& y, double& imag) {
        const double w = function.GetY(f);
        y *= w;
        imag *= w;
    });
}
