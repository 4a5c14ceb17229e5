// Point data in the frequency domain: the transform of y with padding and
// frequencies, the power spectrum, the four filters (checked against their
// own formula texts) and their refusals.
#include <gtest/gtest.h>

#include <fparser.hh>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "plotkit/data/fft.h"
#include "plotkit/data/plotdata.h"
#include "plotdatahelpers.h"
#include "plotkit/data/plotfunction.h"

namespace {

using namespace plotdatatest;

const double kPi = 3.14159265358979323846;

// n points at x = x0 + i * dx with y = f(x).
wxPlotData Sampled(int n, double x0, double dx, const std::function<double(double)>& f)
{
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = x0 + i * dx;
        y[size_t(i)] = f(x[size_t(i)]);
    }
    return Make(x, y);
}

std::vector<std::complex<double>> Values(const wxPlotData& d)
{
    std::vector<std::complex<double>> v;
    for (int i = 0; i < d.GetCount(); ++i)
        v.emplace_back(d.GetYArray()[i], d.GetImagArray() ? d.GetImagArray()[i] : 0.0);
    return v;
}

void ExpectValues(const wxPlotData& d, const std::vector<std::complex<double>>& want)
{
    const std::vector<std::complex<double>> got = Values(d);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_LT(std::abs(got[i] - want[i]), 1e-12) << "at " << i << ": " << got[i];
}

// The spectrum of a plain array of complex values.
std::vector<std::complex<double>> Spectrum(const std::vector<std::complex<double>>& v)
{
    const unsigned n = unsigned(v.size());
    std::vector<double> re(n), im(n), outRe(n), outIm(n);
    for (unsigned i = 0; i < n; ++i) {
        re[i] = v[i].real();
        im[i] = v[i].imag();
    }
    EXPECT_EQ(fft_double(n, 0, re.data(), im.data(), outRe.data(), outIm.data()), 1);
    std::vector<std::complex<double>> s(n);
    for (unsigned i = 0; i < n; ++i)
        s[i] = {outRe[i], outIm[i]};
    return s;
}

}  // namespace

TEST(PlotDataFft, ForwardAndInverseOfAConstant)
{
    const wxPlotData d = Make({0, 1, 2, 3}, {1, 1, 1, 1});
    const wxPlotData f = d.FourierTransform(true);
    ASSERT_EQ(f.GetCount(), 4);
    EXPECT_EQ(Xs(f), (std::vector<double>{0, 0.25, 0.5, 0.75}));
    ExpectValues(f, {4, 0, 0, 0});
    const wxPlotData back = f.FourierTransform(false);
    EXPECT_EQ(Xs(back), (std::vector<double>{0, 1, 2, 3}));
    ExpectValues(back, {1, 1, 1, 1});
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2, 3}));  // receiver unchanged

    const wxPlotData power = d.GetPowerSpectrum();
    EXPECT_EQ(std::vector<double>(power.GetYArray(), power.GetYArray() + 4),
              (std::vector<double>{1, 0, 0, 0}));
}

TEST(PlotDataFft, PadsByRepeatingTheLastY)
{
    // Three points transform 1, 2, 3, 3.
    const wxPlotData f = Make({0, 1, 2}, {1, 2, 3}).FourierTransform(true);
    ASSERT_EQ(f.GetCount(), 4);
    ExpectValues(f, {{9, 0}, {-2, 1}, {-1, 0}, {-2, -1}});
    EXPECT_EQ(Xs(f), (std::vector<double>{0, 0.25, 0.5, 0.75}));

    // An imaginary part is padded with 0.
    wxPlotData c = Make({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
    c.SetImagArray(HeapArray({0.5, -1, 2, 0, 1}));
    const wxPlotData fc = c.FourierTransform(true);
    ASSERT_EQ(fc.GetCount(), 8);
    ExpectValues(fc, Spectrum({{1, 0.5}, {2, -1}, {3, 2}, {4, 0}, {5, 1}, 5, 5, 5}));

    EXPECT_EQ(Sampled(8, 0, 1, [](double x) { return x; }).FourierTransform().GetCount(), 8);
    EXPECT_EQ(Sampled(9, 0, 1, [](double x) { return x; }).FourierTransform().GetCount(), 16);
}

TEST(PlotDataFft, Refusals)
{
    EXPECT_FALSE(wxPlotData().FourierTransform().Ok());
    EXPECT_FALSE(Make({0, 1}, {1, 2}).FourierTransform().Ok());
    // Equal first x: every frequency would be infinite.
    EXPECT_FALSE(Make({1, 1, 2, 3}, {1, 2, 3, 4}).FourierTransform().Ok());
    EXPECT_FALSE(Make({0, std::nan(""), 2, 3}, {1, 2, 3, 4}).FourierTransform().Ok());
    EXPECT_FALSE(Make({1, 1, 2, 3}, {1, 2, 3, 4}).GetPowerSpectrum().Ok());
    EXPECT_FALSE(Make({1, 1, 2, 3}, {1, 2, 3, 4}).LowPassFilter(1, 0, 1).Ok());

    const wxPlotData d = Sampled(16, 0, 1, [](double x) { return x; });
    EXPECT_FALSE(d.LowPassFilter(0.2, 0, 0).Ok());   // n must be above 0, any type
    EXPECT_FALSE(d.HighPassFilter(0.2, 1, -1).Ok());
    EXPECT_FALSE(d.BandPassFilter(0.3, 0.2, 1, 1).Ok());  // hi below lo
    EXPECT_FALSE(d.BandStopFilter(0.3, 0.2, 1, 1).Ok());
    // An edge at 0 would weigh the constant part by 0/0.
    EXPECT_FALSE(d.LowPassFilter(0, 1, 1).Ok());
    EXPECT_FALSE(d.HighPassFilter(0, 2, 1).Ok());
    EXPECT_FALSE(d.BandPassFilter(0, 0.2, 1, 1).Ok());
    EXPECT_FALSE(d.BandStopFilter(-0.1, 0, 2, 1).Ok());
    EXPECT_FALSE(wxPlotData().HighPassFilter(0.2, 0, 1).Ok());
}

// The negative frequencies in the upper half of the transform are weighed
// like their mirrors: a real signal stays real and keeps its amplitude.
TEST(PlotDataFft, StepLowPassKeepsTheLowCosineWhole)
{
    const double dx = 0.1;
    const int n = 64;
    const double low = 2 / (n * dx), high = 20 / (n * dx);  // 0.3125 and 3.125
    const wxPlotData d = Sampled(n, 5.0, dx, [&](double x) {
        return std::cos(2 * kPi * low * (x - 5)) + std::cos(2 * kPi * high * (x - 5));
    });
    const wxPlotData f = d.LowPassFilter(1.0, 0, 1);
    ASSERT_EQ(f.GetCount(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(f.GetXValue(i), 5.0 + i * dx, 1e-12);
        EXPECT_NEAR(f.GetYValue(i), std::cos(2 * kPi * low * i * dx), 1e-9) << i;
        EXPECT_LT(std::fabs(f.GetImagArray()[i]), 1e-9) << i;
    }
    // The high pass keeps the other one, the band pass around it too.
    const wxPlotData h = d.HighPassFilter(1.0, 0, 1);
    const wxPlotData b = d.BandPassFilter(2.0, 4.0, 0, 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(h.GetYValue(i), std::cos(2 * kPi * high * i * dx), 1e-9) << i;
        EXPECT_NEAR(b.GetYValue(i), std::cos(2 * kPi * high * i * dx), 1e-9) << i;
    }
}

TEST(PlotDataFft, FilterTexts)
{
    EXPECT_EQ(wxPlotData::HighPassFilterText(10, 1, 2), "1 - 1/(1+(x/10)^(2*2))");
    EXPECT_EQ(wxPlotData::HighPassFilterText(10, 4, 2), "");
    EXPECT_EQ(wxPlotData::LowPassFilterText(0.25, 0, 1), "x<0.25");
    EXPECT_EQ(wxPlotData::LowPassFilterText(1.5, 3, 0.5), "1/(1+exp((1.5-x)/(-0.5)))");
    EXPECT_EQ(wxPlotData::BandStopFilterText(1, 2, 0, 1), "(x<1)|(x>2)");
    EXPECT_EQ(wxPlotData::BandPassFilterText(1, 2, 2, 1),
              "exp(-(1^2)/(2*x*x)) - exp(-(2^2)/(2*x*x))");
    EXPECT_EQ(wxPlotData::BandPassFilterText(1, 2, -1, 1), "");
    EXPECT_EQ(wxPlotData::LowPassFilterText(1234567, 2, 1), "1 - exp(-(1.23457e+06^2)/(2*x*x))");
}

// For every filter and shape, the weight the filter gives each bin (the
// spectrum of the result over the spectrum of the input) is its text read
// as a formula at the magnitude of the bin's frequency.
TEST(PlotDataFft, EachFilterAppliesItsText)
{
    const int n = 64;
    const double dx = 0.1;  // bins at k / 6.4, none on an edge below
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-1, 1);
    const wxPlotData d = Sampled(n, 0, dx, [&](double) { return value(rng); });
    const std::vector<std::complex<double>> in = Spectrum(Values(d));

    const double lo = 1.5, hi = 3, order = 2;
    struct Filter {
        const char* name;
        std::function<wxPlotData(int)> apply;
        std::function<wxString(int)> text;
    } filters[] = {
        {"high", [&](int t) { return d.HighPassFilter(lo, t, order); },
         [&](int t) { return wxPlotData::HighPassFilterText(lo, t, order); }},
        {"low", [&](int t) { return d.LowPassFilter(lo, t, order); },
         [&](int t) { return wxPlotData::LowPassFilterText(lo, t, order); }},
        {"stop", [&](int t) { return d.BandStopFilter(lo, hi, t, order); },
         [&](int t) { return wxPlotData::BandStopFilterText(lo, hi, t, order); }},
        {"pass", [&](int t) { return d.BandPassFilter(lo, hi, t, order); },
         [&](int t) { return wxPlotData::BandPassFilterText(lo, hi, t, order); }},
    };
    for (const Filter& filter : filters) {
        for (int type = 0; type <= 3; ++type) {
            SCOPED_TRACE(std::string(filter.name) + " type " + std::to_string(type));
            FunctionParser parser;
            ASSERT_EQ(parser.Parse(filter.text(type).ToStdString(), "x"), -1);
            const wxPlotData out = filter.apply(type);
            ASSERT_EQ(out.GetCount(), n);
            const std::vector<std::complex<double>> spectrum = Spectrum(Values(out));
            for (int k = 1; k < n; ++k) {  // the formulas divide by x at 0
                const double f = std::fabs(FrequencyOfIndex(n, unsigned(k)) / dx);
                const double want = parser.Eval(&f);
                ASSERT_EQ(parser.EvalError(), 0);
                const std::complex<double> w = spectrum[size_t(k)] / in[size_t(k)];
                EXPECT_NEAR(w.real(), want, 1e-9) << "bin " << k << " at " << f;
                EXPECT_NEAR(w.imag(), 0, 1e-9) << "bin " << k;
            }
        }
    }
    // Types beyond 3 filter as type 3.
    EXPECT_EQ(Values(d.LowPassFilter(lo, 7, order)), Values(d.LowPassFilter(lo, 3, order)));
}

TEST(PlotDataFft, StepEdgesOnABin)
{
    // Bins at k / 2: an edge of 1 falls on bins 2 and 6.
    const wxPlotData d = Sampled(8, 0, 0.25, [](double x) { return std::sin(7 * x) + x; });
    const std::vector<std::complex<double>> in = Spectrum(Values(d));
    auto kept = [&](const wxPlotData& out) {
        const std::vector<std::complex<double>> s = Spectrum(Values(out));
        std::vector<int> bins;
        for (size_t k = 0; k < s.size(); ++k) {
            if (std::abs(s[k] - in[k]) < 1e-12)
                bins.push_back(int(k));
            else
                EXPECT_LT(std::abs(s[k]), 1e-12) << k;
        }
        return bins;
    };
    EXPECT_EQ(kept(d.LowPassFilter(1, 0, 1)), (std::vector<int>{0, 1, 2, 6, 7}));
    EXPECT_EQ(kept(d.HighPassFilter(1, 0, 1)), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(kept(d.BandStopFilter(0.5, 1, 0, 1)), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(kept(d.BandPassFilter(0.5, 1.5, 0, 1)), (std::vector<int>{2, 6}));
}

// A filter's text as a formula curve filters like the filter itself.
TEST(PlotDataFft, FilterByFunctionWeighsEachFrequencyMagnitude)
{
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> value(-1, 1);
    const wxPlotData d = Sampled(50, 2, 0.1, [&](double) { return value(rng); });
    struct Case {
        wxString text;
        wxPlotData filtered;
    } cases[] = {
        {wxPlotData::LowPassFilterText(1.5, 0, 1), d.LowPassFilter(1.5, 0, 1)},
        {wxPlotData::LowPassFilterText(1.5, 1, 2), d.LowPassFilter(1.5, 1, 2)},
        {wxPlotData::HighPassFilterText(1.5, 3, 0.5), d.HighPassFilter(1.5, 3, 0.5)},
        {wxPlotData::BandPassFilterText(1, 3, 1, 3), d.BandPassFilter(1, 3, 1, 3)},
        {wxPlotData::BandStopFilterText(1, 3, 3, 0.25), d.BandStopFilter(1, 3, 3, 0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.ToStdString());
        const wxPlotData f = d.FilterByFunction(wxPlotFunction(c.text, "x"));
        ASSERT_EQ(f.GetCount(), 64);
        EXPECT_EQ(Xs(f), Xs(c.filtered));
        const std::vector<std::complex<double>> got = Values(f), want = Values(c.filtered);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_LT(std::abs(got[i] - want[i]), 1e-9) << i;
    }
    EXPECT_FALSE(d.FilterByFunction(wxPlotFunction()).Ok());
    EXPECT_FALSE(wxPlotData().FilterByFunction(wxPlotFunction("x<1", "x")).Ok());
    // A formula undefined at some frequency spreads NaN, never a silent 0.
    const wxPlotData gauss = d.FilterByFunction(wxPlotFunction("exp(-1/(2*x*x))", "x"));
    ASSERT_TRUE(gauss.Ok());
    EXPECT_TRUE(std::isnan(gauss.GetYValue(0)));
}
