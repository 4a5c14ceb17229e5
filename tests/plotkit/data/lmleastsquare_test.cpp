// Least-squares fitting: agreement with the reference MINPACK on clean and
// noisy data and, step for step, on fits that fail (overflow, NaN) and on
// random ones, the known straight-line answer, start values, skipped values,
// the progress and abort hooks, result texts, the refusals of bad input and
// of a shared formula changed since Create.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotkit/data/lmleastsquare.h"
#include "plotdatahelpers.h"
#include "support/minpackoracle.h"

namespace {

using plotdatatest::kNaN;

wxPlotData MakeData(const std::vector<double>& x, const std::vector<double>& y)
{
    const int n = int(x.size());
    double* xs = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
    double* ys = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
    for (int i = 0; i < n; ++i) {
        xs[i] = x[size_t(i)];
        ys[i] = y[size_t(i)];
    }
    return wxPlotData(xs, ys, n);
}

// Collects warnings instead of letting them reach a dialog or the console.
class WarningCapture : public wxLog {
public:
    WarningCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~WarningCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> warnings;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Warning)
            warnings.push_back(text);
    }

private:
    wxLog* m_previous;
};

// The hooks are shared by all fitters: every test that sets them puts them
// back.
class HookGuard {
public:
    ~HookGuard()
    {
        LM_LeastSquare::SetProgressCallback(nullptr);
        LM_LeastSquare::SetPrintInterval(0);
    }
};

TEST(LMLeastSquareTest, StraightLineThroughFourPoints)
{
    LM_LeastSquare fit;
    EXPECT_EQ(fit.GetResultCode(), -1);
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x")));
    EXPECT_TRUE(fit.Ok());
    EXPECT_EQ(fit.GetParamCount(), 2);
    const int evaluations = fit.Fit();
    EXPECT_GT(evaluations, 0);
    EXPECT_EQ(evaluations, fit.GetEvaluationCount());
    EXPECT_NEAR(fit.GetParam(0), 2.0, 1e-9);
    EXPECT_NEAR(fit.GetParam(1), 1.0, 1e-9);
    EXPECT_LT(fit.GetEuclideanNorm(), 1e-10);
    EXPECT_GE(fit.GetResultCode(), 1);
    EXPECT_LE(fit.GetResultCode(), 4);
    EXPECT_NE(fit.GetResultMessage(), "");
    EXPECT_FALSE(fit.IsFitting());
    // Outside the parameters.
    EXPECT_EQ(fit.GetParam(-1), 0.0);
    EXPECT_EQ(fit.GetParam(2), 0.0);
}

// The library takes "a,b,x," as three variables: x is the last one, not a
// fourth parameter.
TEST(LMLeastSquareTest, TrailingCommaInTheVariableListAddsNoParameter)
{
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x,")));
    EXPECT_EQ(fit.GetParamCount(), 2);
    EXPECT_GT(fit.Fit(), 0);
    EXPECT_NEAR(fit.GetParam(0), 2.0, 1e-9);
    EXPECT_NEAR(fit.GetParam(1), 1.0, 1e-9);
}

struct OracleCase {
    const char* name;
    const char* formula;
    const char* variables;
    std::vector<double> truth;
    std::vector<double> start;
    double noise;
    double x0, dx;
    int points;
};

// Deterministic noise, the same on every machine.
double Noise(int i)
{
    const double s = std::sin(i * 12.9898) * 43758.5453;
    return 2 * (s - std::floor(s)) - 1;
}

void PrintTo(const OracleCase& c, std::ostream* os)
{
    *os << c.name;
}

class LMLeastSquareOracleTest : public testing::TestWithParam<OracleCase> {};

TEST_P(LMLeastSquareOracleTest, AgreesWithReferenceMinpack)
{
    const OracleCase& c = GetParam();
    wxPlotFunction model(c.formula, c.variables);
    ASSERT_TRUE(model.Ok());
    const int n = int(c.truth.size());

    std::vector<double> x, y, values(c.truth);
    values.push_back(0);
    for (int i = 0; i < c.points; ++i) {
        values[size_t(n)] = c.x0 + i * c.dx;
        x.push_back(values[size_t(n)]);
        y.push_back(model.Evaluate(values.data()) + c.noise * Noise(i));
    }

    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData(x, y), model));
    const int evaluations = fit.Fit(c.start.data(), int(c.start.size()));
    const testsupport::MinpackResult reference =
        testsupport::MinpackFit(c.formula, c.variables, x, y, c.start);

    ASSERT_GT(reference.info, 0);
    EXPECT_EQ(fit.GetResultCode(), reference.info);
    for (int j = 0; j < n; ++j) {
        SCOPED_TRACE(j);
        const double expected = reference.params[size_t(j)];
        EXPECT_NEAR(fit.GetParam(j), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
        if (c.noise == 0) {
            EXPECT_NEAR(fit.GetParam(j), c.truth[size_t(j)], 1e-6 * std::fabs(c.truth[size_t(j)]));
        }
    }
    EXPECT_NEAR(fit.GetEuclideanNorm(), reference.norm, 1e-9 * std::max(1.0, reference.norm));
    // The same route step for step takes the same steps: a count that is
    // off by even one trial step shows a different step-bound or parameter
    // rule, which the end values alone can hide.
    EXPECT_EQ(evaluations, reference.evaluations);
    EXPECT_EQ(fit.GetSkippedCount(), 0);
}

const OracleCase kOracleCases[] = {
    {"LineClean", "a*x+b", "a,b,x", {2, 1}, {0.5, 0.5}, 0, 0, 0.25, 40},
    {"LineNoisy", "a*x+b", "a,b,x", {-1.5, 3}, {1, 1}, 0.2, -5, 0.25, 40},
    {"DecayClean", "a*exp(-b*x)+c", "a,b,c,x", {5, 0.7, 1}, {1, 1, 0}, 0, 0, 0.1, 60},
    {"DecayNoisy", "a*exp(-b*x)+c", "a,b,c,x", {5, 0.7, 1}, {1, 1, 0}, 0.05, 0, 0.1, 60},
    {"GaussiansClean", "a*exp(-((x-b)/0.5)^2)+c*exp(-((x-d)/0.8)^2)", "a,b,c,d,x",
     {3, -1, 2, 1.5}, {2.5, -0.8, 1.5, 1.2}, 0, -4, 0.1, 80},
    {"GaussiansNoisy", "a*exp(-((x-b)/0.5)^2)+c*exp(-((x-d)/0.8)^2)", "a,b,c,d,x",
     {3, -1, 2, 1.5}, {2.5, -0.8, 1.5, 1.2}, 0.1, -4, 0.1, 80},
    // Far starts keep the step bound and the Levenberg-Marquardt parameter
    // busy, where the two implementations could part.
    {"DecayFarStart", "a*exp(-b*x)+c", "a,b,c,x", {5, 0.7, 1}, {40, 0.01, -10}, 0.05, 0, 0.1, 60},
    {"GaussiansFarStart", "a*exp(-((x-b)/0.5)^2)+c*exp(-((x-d)/0.8)^2)", "a,b,c,d,x",
     {3, -1, 2, 1.5}, {0.5, -2, 0.5, 2.5}, 0.1, -4, 0.1, 80},
    {"RationalFarStart", "a/(1+b*x*x)", "a,b,x", {2, 3}, {20, 0.01}, 0.01, -3, 0.1, 61},
};

INSTANTIATE_TEST_SUITE_P(Models, LMLeastSquareOracleTest, testing::ValuesIn(kOracleCases),
                         [](const testing::TestParamInfo<OracleCase>& info) {
                             return std::string(info.param.name);
                         });

// Equal values, where NaN equals NaN: a fit that failed the same way as the
// reference has NaN where the reference has it.
::testing::AssertionResult SameValue(double actual, double expected)
{
    if (std::isnan(expected) ? std::isnan(actual) : actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hexfloat << actual << " where the reference has " << expected;
}

// Everything the reference reports, exactly: code, evaluations, skipped
// values, parameters and norm.
void ExpectSameAsReference(const LM_LeastSquare& fit, int evaluations,
                           const testsupport::MinpackResult& reference)
{
    EXPECT_EQ(fit.GetResultCode(), reference.info);
    EXPECT_EQ(evaluations, reference.evaluations);
    EXPECT_EQ(fit.GetSkippedCount(), reference.skipped);
    ASSERT_EQ(fit.GetParamCount(), int(reference.params.size()));
    for (int j = 0; j < fit.GetParamCount(); ++j)
        EXPECT_TRUE(SameValue(fit.GetParam(j), reference.params[size_t(j)])) << "parameter " << j;
    EXPECT_TRUE(SameValue(fit.GetEuclideanNorm(), reference.norm)) << "norm";
}

// Fits that cannot succeed must fail as the reference fails, not stop at
// once as "converged": residuals that overflow, or a y made NaN through the
// caller's handle after Create (which checked the points).
TEST(LMLeastSquareTest, FailedFitsEndAsTheReferenceEnds)
{
    struct Case {
        const char* what;
        int points;
        std::vector<double> start;
        int nanAt;  // -1: none
    };
    // With a start of b = 100 the model overflows over most of x in [0, 10];
    // 300 points are enough for a norm of inf after the first step.
    const Case cases[] = {
        {"residuals overflow", 300, {1, 100, 0}, -1},
        {"parameters run off", 10, {1, 100, 0}, -1},
        {"NaN y after Create", 10, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> x, y;
        for (int i = 0; i < c.points; ++i) {
            x.push_back(10.0 * i / (c.points - 1));
            y.push_back(std::exp(0.3 * x.back()) + 2);
        }
        wxPlotData data = MakeData(x, y);
        LM_LeastSquare fit;
        ASSERT_TRUE(fit.Create(data, wxPlotFunction("a*exp(b*x)+c", "a,b,c,x")));
        if (c.nanAt >= 0)
            data.GetYArray()[c.nanAt] = y[size_t(c.nanAt)] = kNaN;
        const int evaluations = fit.Fit(c.start.data(), int(c.start.size()));
        const std::vector<double> start = c.start.empty() ? std::vector<double>(3, 0.1) : c.start;
        const testsupport::MinpackResult reference =
            testsupport::MinpackFit("a*exp(b*x)+c", "a,b,c,x", x, y, start);
        EXPECT_NE(fit.GetResultCode(), 4);
        ExpectSameAsReference(fit, evaluations, reference);
    }
}

// The fitter's own machine constants (1.2e-16 and 1e-38) are not the
// reference's (the double precision and the smallest normal double); now and
// then, in a fit that is lost anyway, a test on them comes out the other way.
// With the reference's constants every step must be the reference's.
class ReferenceConstantsFit : public LM_LeastSquare {
public:
    ReferenceConstantsFit()
    {
        m_machinePrecision = dpmpar(1);
        m_smallest = dpmpar(2);
    }
};

// The routines one by one against the reference's, on seeded random
// matrices whose columns lie anywhere from 1e-200 to 1e200 (so the norm's
// tiny and huge sums are used), now and then with a NaN or an infinity.
TEST(LMLeastSquareTest, MinpackRoutinesAgreeWithReference)
{
    ReferenceConstantsFit fit;
    std::mt19937 rng(2145);
    const auto unit = [&rng] { return double(rng()) / 4294967296.0; };
    const auto magnitude = [&rng] { return std::pow(10.0, int(rng() % 401) - 200); };
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameValue(a[i], b[i]))
                return SameValue(a[i], b[i]) << " at " << i;
        }
        return ::testing::AssertionSuccess();
    };
    int failed = 0;
    for (int trial = 0; trial < 3000 && failed < 5; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 1 + int(rng() % 4), m = n + int(rng() % 6);
        const size_t ns = size_t(n);
        std::vector<double> a(size_t(m) * size_t(n));
        for (int j = 0; j < n; ++j) {
            const double scale = magnitude();
            for (int i = 0; i < m; ++i)
                a[size_t(i + j * m)] = (2 * unit() - 1) * scale;
        }
        if (rng() % 10 == 0)
            a[rng() % a.size()] = rng() % 2 ? kNaN : HUGE_VAL;

        for (int j = 0; j < n; ++j) {
            EXPECT_TRUE(SameValue(fit.EuclideanNorm(m, &a[size_t(j * m)]),
                                  enorm(m, &a[size_t(j * m)])));
        }

        std::vector<double> r = a, rdiag(ns), acnorm(ns), wa(ns);
        std::vector<double> rr = a, rrdiag(ns), racnorm(ns), rwa(ns);
        std::vector<int> ipvt(ns), ripvt(ns);
        fit.QRFactorize(m, n, r.data(), m, true, ipvt.data(), rdiag.data(), acnorm.data(),
                        wa.data());
        qrfac(m, n, rr.data(), m, 1, ripvt.data(), n, rrdiag.data(), racnorm.data(), rwa.data());
        EXPECT_TRUE(same(r, rr));
        EXPECT_TRUE(same(rdiag, rrdiag));
        EXPECT_TRUE(same(acnorm, racnorm));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(ipvt[size_t(j)] + 1, ripvt[size_t(j)]);

        // The step as lmdif asks for it: R with its diagonal, a positive
        // scaling, Q'fvec, a step bound and the previous parameter.
        for (int j = 0; j < n; ++j)
            r[size_t(j + j * m)] = rr[size_t(j + j * m)] = rdiag[size_t(j)];
        std::vector<double> diag(ns), qtb(ns);
        for (int j = 0; j < n; ++j) {
            diag[size_t(j)] = acnorm[size_t(j)] > 0 ? acnorm[size_t(j)] : 1;
            qtb[size_t(j)] = (2 * unit() - 1) * magnitude();
        }
        if (rng() % 10 == 0)
            qtb[rng() % qtb.size()] = kNaN;
        const double delta = unit() * magnitude();
        double par = rng() % 2 ? 0 : unit() * magnitude();
        double rpar = par;
        std::vector<double> x(ns), sdiag(ns), wa1(ns), wa2(ns);
        std::vector<double> rx(ns), rsdiag(ns), rwa1(ns), rwa2(ns);
        fit.ComputeLMParameter(n, r.data(), m, ipvt.data(), diag.data(), qtb.data(), delta, par,
                               x.data(), sdiag.data(), wa1.data(), wa2.data());
        lmpar(n, rr.data(), m, ripvt.data(), diag.data(), qtb.data(), delta, &rpar, rx.data(),
              rsdiag.data(), rwa1.data(), rwa2.data());
        EXPECT_TRUE(SameValue(par, rpar));
        EXPECT_TRUE(same(x, rx));
        EXPECT_TRUE(same(sdiag, rsdiag));
        EXPECT_TRUE(same(r, rr));
        if (HasFailure())
            ++failed;
    }
}

// Seeded random models, data and starts, many of them hopeless: far starts
// that overflow, formulas undefined on part of x, NaN and inf put into y
// after Create.
TEST(LMLeastSquareTest, RandomFitsAgreeWithReferenceStepForStep)
{
    struct Model {
        const char* formula;
        const char* variables;
        int params;
    };
    const Model models[] = {
        {"a*x+b", "a,b,x", 2},
        {"a*exp(b*x)+c", "a,b,c,x", 3},
        {"a*exp(-((x-b)/c)^2)", "a,b,c,x", 3},
        {"a/(1+b*x*x)", "a,b,x", 2},
        {"a*sin(b*x+c)+d", "a,b,c,d,x", 4},
        {"a*log(b*x)+c", "a,b,c,x", 3},
        {"a*sqrt(x-b)", "a,b,x", 2},
        {"a*x^b", "a,b,x", 2},
        {"a*cosh(b*x)", "a,b,x", 2},
    };
    std::mt19937 rng(19);
    // Portable draws: the distributions of <random> differ between libraries.
    const auto uniform = [&rng](double low, double high) {
        return low + (high - low) * (double(rng()) / 4294967296.0);
    };
    const auto pick = [&rng](int count) { return int(rng() % unsigned(count)); };

    int failed = 0;
    for (int trial = 0; trial < 240 && failed < 5; ++trial) {
        const Model& model = models[pick(int(std::size(models)))];
        const int points = model.params + pick(40);
        std::vector<double> truth, start;
        for (int j = 0; j < model.params; ++j) {
            truth.push_back(uniform(-3, 3));
            switch (pick(4)) {
            case 0:  // near the truth
                start.push_back(truth.back() * uniform(0.5, 1.5));
                break;
            case 1:  // far, either side of zero
                start.push_back(uniform(-1, 1) * std::pow(10.0, uniform(-3, 4)));
                break;
            case 2:  // far enough to overflow an exponential
                start.push_back(uniform(50, 800) * (pick(2) ? 1 : -1));
                break;
            default:  // the init value
                start.push_back(0.1);
                break;
            }
        }
        std::vector<double> x, y, values(truth);
        values.push_back(0);
        wxPlotFunction function(model.formula, model.variables);
        ASSERT_TRUE(function.Ok());
        const double x0 = uniform(-5, 1), dx = uniform(0.01, 0.5);
        const double noise = pick(2) ? 0 : uniform(0, 0.3);
        for (int i = 0; i < points; ++i) {
            x.push_back(x0 + i * dx);
            values.back() = x.back();
            const double f = function.Evaluate(values.data());
            y.push_back((std::isfinite(f) ? f : 1.0) + noise * Noise(i + trial));
        }
        wxPlotData data = MakeData(x, y);
        ReferenceConstantsFit fit;
        ASSERT_TRUE(fit.Create(data, function));
        switch (pick(6)) {
        case 0:
            data.GetYArray()[pick(points)] = y[size_t(pick(points))] = kNaN;
            break;
        case 1: {
            const int i = pick(points);
            data.GetYArray()[i] = y[size_t(i)] = pick(2) ? HUGE_VAL : -HUGE_VAL;
            break;
        }
        case 2: {
            const int i = pick(points);
            data.GetYArray()[i] = y[size_t(i)] = 1e300;
            break;
        }
        default:
            break;
        }
        // The NaN case above wrote different points of the two arrays.
        for (int i = 0; i < points; ++i)
            y[size_t(i)] = data.GetYArray()[i];

        const int evaluations = fit.Fit(start.data(), int(start.size()));
        const testsupport::MinpackResult reference =
            testsupport::MinpackFit(model.formula, model.variables, x, y, start);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << model.formula);
        ExpectSameAsReference(fit, evaluations, reference);
        if (HasFailure())
            ++failed;
    }
}

TEST(LMLeastSquareTest, CreateRefusesUnfittableInput)
{
    const wxPlotData four = MakeData({0, 1, 2, 3}, {1, 3, 5, 7});
    struct Case {
        const char* what;
        wxPlotData data;
        wxPlotFunction function;
        const char* message;
    };
    const Case cases[] = {
        {"no data", wxPlotData(), wxPlotFunction("a*x", "a,x"), ""},
        {"no formula", four, wxPlotFunction(), ""},
        {"formula not parsed", four, wxPlotFunction("a*", "a,x"), ""},
        {"one point", MakeData({1}, {1}), wxPlotFunction("a*x", "a,x"), ""},
        {"fewer points than parameters", MakeData({0, 1}, {0, 1}),
         wxPlotFunction("a*x*x+b*x+c", "a,b,c,x"), ""},
        {"only x", four, wxPlotFunction("2*x", "x"),
         "Unable to fit since the formula has no parameter besides x"},
        {"no variables", four, wxPlotFunction("2", ""),
         "Unable to fit since the formula has no parameter besides x"},
        {"NaN y", MakeData({0, 1, 2}, {1, kNaN, 3}), wxPlotFunction("a*x", "a,x"),
         "Unable to fit data since some values are NaN"},
        {"infinite x", MakeData({0, HUGE_VAL, 2}, {1, 2, 3}), wxPlotFunction("a*x", "a,x"),
         "Unable to fit data since some values are NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LM_LeastSquare fit;
        EXPECT_FALSE(fit.Create(c.data, c.function));
        EXPECT_FALSE(fit.Ok());
        EXPECT_EQ(fit.GetParamCount(), 0);
        EXPECT_EQ(fit.GetResultMessage(), c.message);
        EXPECT_EQ(fit.Fit(), 0);
        EXPECT_EQ(fit.GetParams(), nullptr);
    }
}

TEST(LMLeastSquareTest, RefusedCreateDropsTheEarlierBinding)
{
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x")));
    EXPECT_FALSE(fit.Create(MakeData({0, 1}, {kNaN, 1}), wxPlotFunction("a*x+b", "a,b,x")));
    EXPECT_EQ(fit.Fit(), 0);
    // A good Create clears the old text.
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x")));
    EXPECT_EQ(fit.GetResultMessage(), "");
}

TEST(LMLeastSquareTest, DataResizedSinceCreateAreNotFitted)
{
    wxPlotData data = MakeData({0, 1, 2, 3}, {1, 3, 5, 7});
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(data, wxPlotFunction("a*x+b", "a,b,x")));
    data.Resize(2);
    EXPECT_EQ(fit.Fit(), 0);
    EXPECT_EQ(fit.GetResultCode(), -1);
}

// The formula is shared with the caller, who can parse it again: a formula
// with more variables than Create saw would be evaluated past the end of the
// work array, one with fewer would take x in a slot it never reads, one that
// does not parse has no values at all.
TEST(LMLeastSquareTest, FormulaParsedAgainSinceCreateIsNotFitted)
{
    struct Case {
        const char* what;
        const char* formula;
        const char* variables;
    };
    const Case cases[] = {
        {"more variables", "a*x+b+c+d+e+g+h", "a,b,x,c,d,e,g,h"},
        {"fewer variables", "a*x", "a,x"},
        {"does not parse", "a*x+", "a,b,x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxPlotFunction function("a*x+b", "a,b,x");
        LM_LeastSquare fit;
        ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), function));
        ASSERT_GT(fit.Fit(), 0);
        const double a = fit.GetParam(0), b = fit.GetParam(1);
        const int code = fit.GetResultCode();

        function.Parse(c.formula, c.variables);
        const double start[] = {5, 5};
        EXPECT_EQ(fit.Fit(start, 2), 0);
        EXPECT_EQ(fit.Fit(), 0);
        // The last fit's results stand.
        EXPECT_EQ(fit.GetParam(0), a);
        EXPECT_EQ(fit.GetParam(1), b);
        EXPECT_EQ(fit.GetResultCode(), code);

        // Two parameters and x again: the work arrays fit, and so does the
        // new formula.
        function.Parse("b+a*x", "a,b,x");
        EXPECT_GT(fit.Fit(start, 2), 0);
        EXPECT_NEAR(fit.GetParam(0), 2.0, 1e-9);
    }
}

// A progress callback that parses the shared formula again while the fit
// runs: the next evaluation cannot be made, and the fit ends there.
wxPlotFunction* s_formulaToChange = nullptr;
bool ChangeFormula(const wxString&, int, int)
{
    s_formulaToChange->Parse("a*x+b+c+d+e+g+h", "a,b,x,c,d,e,g,h");
    return true;
}

TEST(LMLeastSquareTest, FormulaParsedAgainDuringTheFitEndsIt)
{
    HookGuard guard;
    wxPlotFunction function("a*x+b", "a,b,x");
    s_formulaToChange = &function;
    LM_LeastSquare::SetProgressCallback(ChangeFormula);
    LM_LeastSquare::SetPrintInterval(1);
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), function));
    // The callback comes after the first Jacobian (1 + 2 evaluations); the
    // trial step after it is refused.
    EXPECT_EQ(fit.Fit(), 4);
    EXPECT_EQ(fit.GetResultCode(), -1);
    EXPECT_FALSE(fit.IsFitting());
    s_formulaToChange = nullptr;
}

TEST(LMLeastSquareTest, StartValues)
{
    // y = 2x + 1: a lucky start is the answer at once, a start of the wrong
    // length runs nothing, a NaN start falls back to the init value.
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x")));

    const double tooMany[] = {1, 2, 3};
    EXPECT_EQ(fit.Fit(tooMany, 3), 0);
    EXPECT_EQ(fit.GetResultCode(), -1);

    {
        WarningCapture log;
        const double start[] = {kNaN, HUGE_VAL};
        EXPECT_GT(fit.Fit(start, 2), 0);
        ASSERT_EQ(log.warnings.size(), 2u);
        for (const wxString& warning : log.warnings)
            EXPECT_EQ(warning, "Initial value is NaN in LM_LeastSquare::Fit");
        EXPECT_NEAR(fit.GetParam(0), 2.0, 1e-9);
    }

    // One start value given: the other parameter starts at the init value,
    // which the oracle confirms by reaching the same count from that start.
    fit.SetInitValue(0.25);
    EXPECT_EQ(fit.GetInitValue(), 0.25);
    const double one[] = {3};
    const int evaluations = fit.Fit(one, 1);
    const testsupport::MinpackResult reference =
        testsupport::MinpackFit("a*x+b", "a,b,x", {0, 1, 2, 3}, {1, 3, 5, 7}, {3, 0.25});
    EXPECT_EQ(evaluations, reference.evaluations);
    EXPECT_NEAR(fit.GetParam(1), 1.0, 1e-9);
}

TEST(LMLeastSquareTest, UndefinedValuesAreSkippedAndCounted)
{
    // sqrt(x) is undefined on the two negative points: fparser reports it as
    // an evaluation error, which must not count as a value of 0.
    const std::vector<double> x = {-2, -1, 0, 1, 2, 3, 4, 5};
    std::vector<double> y;
    for (double v : x)
        y.push_back(v < 0 ? 100 : 3 * std::sqrt(v) + 0.5);
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData(x, y), wxPlotFunction("a*sqrt(x)+b", "a,b,x")));
    const int evaluations = fit.Fit();
    EXPECT_NEAR(fit.GetParam(0), 3.0, 1e-9);
    EXPECT_NEAR(fit.GetParam(1), 0.5, 1e-9);
    EXPECT_LT(fit.GetEuclideanNorm(), 1e-9);
    // Two points in every evaluation.
    EXPECT_EQ(fit.GetSkippedCount(), 2 * evaluations);
    const wxString tail =
        wxString::Format(" %d values were skipped since they were NaN", 2 * evaluations);
    EXPECT_TRUE(fit.GetResultMessage().EndsWith(tail)) << fit.GetResultMessage();

    const testsupport::MinpackResult reference =
        testsupport::MinpackFit("a*sqrt(x)+b", "a,b,x", x, y, {0.1, 0.1});
    EXPECT_EQ(fit.GetSkippedCount(), reference.skipped);

    // A fresh fit counts afresh.
    const double start[] = {3, 0.5};
    const int again = fit.Fit(start, 2);
    EXPECT_EQ(fit.GetSkippedCount(), 2 * again);
}

bool StopAtOnce(const wxString&, int, int)
{
    return false;
}

struct ProgressLog {
    static std::vector<int> evaluations;
    static wxString expression;
    static int maximum;
    static bool Record(const wxString& text, int count, int max)
    {
        expression = text;
        maximum = max;
        evaluations.push_back(count);
        return true;
    }
};
std::vector<int> ProgressLog::evaluations;
wxString ProgressLog::expression;
int ProgressLog::maximum = 0;

TEST(LMLeastSquareTest, ProgressCallbackThatSaysStopEndsTheFit)
{
    HookGuard guard;
    LM_LeastSquare::SetProgressCallback(StopAtOnce);
    LM_LeastSquare::SetPrintInterval(2);
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3}, {1, 3, 5, 7}), wxPlotFunction("a*x+b", "a,b,x")));
    // The first request comes after the first Jacobian: 1 + n evaluations.
    EXPECT_EQ(fit.Fit(), 3);
    EXPECT_EQ(fit.GetResultCode(), -1);
    EXPECT_EQ(fit.GetResultMessage(), "");
    EXPECT_FALSE(fit.IsFitting());
}

TEST(LMLeastSquareTest, ProgressCallbackSeesEveryIntervalAndTheEnd)
{
    HookGuard guard;
    ProgressLog::evaluations.clear();
    LM_LeastSquare::SetProgressCallback(ProgressLog::Record);
    LM_LeastSquare::SetPrintInterval(1);
    LM_LeastSquare::SetPrintInterval(-3);  // ignored
    LM_LeastSquare fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3, 4}, {1, 0.5, 0.3, 0.2, 0.1}),
                           wxPlotFunction("a*exp(-b*x)", "a,b,x")));
    const int evaluations = fit.Fit();
    EXPECT_GT(fit.GetResultCode(), 0);
    ASSERT_GE(ProgressLog::evaluations.size(), 2u);
    EXPECT_EQ(ProgressLog::expression, "a*exp(-b*x)");
    EXPECT_EQ(ProgressLog::maximum, 600);
    EXPECT_EQ(ProgressLog::evaluations.front(), 3);
    EXPECT_EQ(ProgressLog::evaluations.back(), evaluations);

    // With the interval back at 0 the callback is never asked.
    LM_LeastSquare::SetPrintInterval(0);
    ProgressLog::evaluations.clear();
    fit.Fit();
    EXPECT_TRUE(ProgressLog::evaluations.empty());
}

// A fitter whose residual function asks for the fit to stop, as a window's
// Cancel button would while the fit runs.
class AbortingFit : public LM_LeastSquare {
public:
    void ComputeResiduals(int m, int n, const double* params, double* residuals,
                          int& flag) override
    {
        if (flag != 0 && ++calls == 5) {
            EXPECT_TRUE(IsFitting());
            EXPECT_FALSE(Create(m_data, m_function));  // nothing while fitting
            Destroy();
            EXPECT_TRUE(Ok());
            AbortFitting();
        }
        LM_LeastSquare::ComputeResiduals(m, n, params, residuals, flag);
    }
    int calls = 0;
};

TEST(LMLeastSquareTest, AbortStopsAtTheNextProgressRequest)
{
    HookGuard guard;
    LM_LeastSquare::SetPrintInterval(1);
    AbortingFit fit;
    ASSERT_TRUE(fit.Create(MakeData({0, 1, 2, 3, 4}, {1, 0.5, 0.3, 0.2, 0.1}),
                           wxPlotFunction("a*exp(-b*x)", "a,b,x")));
    const int evaluations = fit.Fit();
    EXPECT_EQ(fit.GetResultCode(), -1);
    EXPECT_TRUE(fit.GetAbortFitting());
    EXPECT_GE(evaluations, 5);
    EXPECT_LT(evaluations, 10);

    // Without progress requests an abort is never looked at.
    LM_LeastSquare::SetPrintInterval(0);
    fit.calls = 0;
    fit.Fit();
    EXPECT_GT(fit.GetResultCode(), 0);
}

TEST(LMLeastSquareTest, ResultTexts)
{
    class Coded : public LM_LeastSquare {
    public:
        void Set(int code, int skipped)
        {
            m_resultCode = code;
            m_skippedCount = skipped;
            m_maxEvaluations = 600;
        }
    };
    const wxString ftol =
        "Both actual and predicted relative reductions in the sum of squares are at most ftol (1e-14).";
    const wxString xtol = "Relative error between two consecutive iterates is at most xtol (1e-14).";
    struct Case {
        int code;
        wxString text;
    };
    const Case cases[] = {
        {0, "Improper input parameters."},
        {1, ftol},
        {2, xtol},
        {3, ftol + xtol},
        {4, "The cosine of the angle between fvec and any column of the jacobian is at most gtol "
            "(1e-14) in absolute value."},
        {5, "Number of iterations has reached or exceeded 600, try adjusting initial values."},
        {6, "ftol (1e-14) is too small. no further reduction in the sum of squares is possible"},
        {7, "xtol (1e-14) too small. no further improvement in approximate solution x possible"},
        {8, "gtol (1e-14) is too small. fvec is orthogonal to the columns of the jacobian to "
            "machine precision."},
        {9, ""},
    };
    Coded fit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fit.Set(c.code, 0);
        EXPECT_EQ(fit.GetResultMessage(), c.text);
        fit.Set(c.code, 7);
        EXPECT_EQ(fit.GetResultMessage(), c.text + " 7 values were skipped since they were NaN");
    }
    // Code -1 is the result text alone, whatever was skipped.
    fit.Set(-1, 7);
    EXPECT_EQ(fit.GetResultMessage(), "");
}

TEST(LMLeastSquareTest, EuclideanNormKeepsTinyAndHugeValues)
{
    LM_LeastSquare fit;
    struct Case {
        std::vector<double> values;
        double norm;
    };
    const Case cases[] = {
        {{3, 4}, 5},
        {{}, 0},
        {{0, 0}, 0},
        {{3e-200, 4e-200}, 5e-200},
        {{3e200, 4e200}, 5e200},
        {{1e-25, 1}, 1},
        {{1e20, 1}, 1e20},
        {{1e-21, 1e-20, 1e-10}, std::sqrt(1e-42 + 1e-40 + 1e-20)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fit.EuclideanNorm(int(c.values.size()), c.values.data()), c.norm);
}

TEST(LMLeastSquareTest, PrintMatrixWritesRowByRow)
{
    testing::internal::CaptureStdout();
    const double values[] = {1, -2.5, 1e-7, 12345.678};
    LM_LeastSquare::PrintMatrix(2, 2, values);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "1.00000e+00 -2.50000e+00 \n1.00000e-07 1.23457e+04 \n");
}

}  // namespace
