// Point data arithmetic: in-place shifts, scales and powers over index ranges;
// resampling, weighted sums, running means, straightening; derivatives,
// deviations, curve differences and the best x offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotdatahelpers.h"
#include "plotkit/data/plotfunction.h"

namespace {

using namespace plotdatatest;

// x = 0, 1, ..., n - 1.
wxPlotData MakeY(const std::vector<double>& y)
{
    std::vector<double> x(y.size());
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = double(i);
    return Make(x, y);
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "at " << i;
        else
            EXPECT_NEAR(got[i], want[i], tol) << "at " << i;
    }
}

}  // namespace

// ----------------------------------------------------------------------------
// In place

TEST(PlotDataArith, InPlaceRangesNeedTwoPointsInside)
{
    struct Case {
        int start, end;
        std::vector<double> y;
    } cases[] = {
        {0, -1, {2, 3, 4}},  // end below 0: to the last point
        {0, 2, {2, 3, 4}},
        {1, -1, {1, 3, 4}},
        {1, 1, {1, 2, 3}},   // one point: nothing
        {-1, 2, {1, 2, 3}},  // start outside
        {0, 3, {1, 2, 3}},   // end past the points
        {2, 1, {1, 2, 3}},
        {3, -1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        wxPlotData d = MakeY({1, 2, 3});
        d.ShiftY(1, c.start, c.end);
        EXPECT_EQ(Ys(d), c.y) << c.start << ".." << c.end;
    }
    wxPlotData empty;
    empty.ShiftX(1, 0, -1);  // not Ok: nothing to do, no crash
    EXPECT_FALSE(empty.Ok());
}

TEST(PlotDataArith, ShiftsScalesAndPowers)
{
    wxPlotData d = Make({1, 3, 4}, {2, -1, 3});
    const wxPlotData shared = d;  // every handle on the data sees the change
    d.ScaleX(2, 1, 0, -1);
    EXPECT_EQ(Xs(shared), (std::vector<double>{1, 5, 7}));
    d.ScaleXY(2, 3, 0, 1, 0, -1);  // end -1 includes the last point
    EXPECT_EQ(Xs(d), (std::vector<double>{2, 10, 14}));
    EXPECT_EQ(Ys(d), (std::vector<double>{4, -5, 7}));
    d.ShiftXY(-2, 1, 1, 2);
    EXPECT_EQ(Xs(d), (std::vector<double>{2, 8, 12}));
    EXPECT_EQ(Ys(d), (std::vector<double>{4, -4, 8}));
    d.PowY(2, 0, 1);
    EXPECT_EQ(Ys(d), (std::vector<double>{16, 16, 8}));
    d.PowXY(0.5, 1, 0, -1);
    ExpectNear(Xs(d), {std::sqrt(2.0), std::sqrt(8.0), std::sqrt(12.0)});
    d.ScaleY(0.5, 0, 0, -1);
    d.ShiftX(1, 0, -1);
    d.PowX(2, 0, -1);
    ExpectNear(Xs(d), {std::pow(std::sqrt(2.0) + 1, 2), std::pow(std::sqrt(8.0) + 1, 2),
                       std::pow(std::sqrt(12.0) + 1, 2)});
    EXPECT_EQ(Ys(d), (std::vector<double>{8, 8, 4}));
    // The cached extent follows.
    EXPECT_DOUBLE_EQ(d.GetBoundingRect().m_y, 4);
    EXPECT_DOUBLE_EQ(d.GetBoundingRect().m_height, 4);
}

// ----------------------------------------------------------------------------
// Resampling

TEST(PlotDataArith, ResampleSteps)
{
    const wxPlotData d = Make({0, 1, 2}, {0, 10, 30});
    EXPECT_FALSE(d.Resample(0, 0.5, 0).Ok());
    EXPECT_FALSE(wxPlotData().Resample(0, 1, 3).Ok());
    const wxPlotData r = d.Resample(0, 0.5, 5);
    EXPECT_EQ(Xs(r), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    EXPECT_EQ(Ys(r), (std::vector<double>{0, 5, 10, 20, 30}));
    // The step is added each time, not multiplied.
    const wxPlotData s = d.Resample(0, 0.1, 4);
    EXPECT_EQ(s.GetXValue(3), 0.1 + 0.1 + 0.1);
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2}));
}

TEST(PlotDataArith, ResampleAtFindsEachTargetsOwnBracket)
{
    // Receiver x 0..4, y = x^2; the other's point nearest the common right
    // edge (3.4) is not included.
    const wxPlotData d = Make({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    const wxPlotData other = Make({0.4, 1.4, 2.4, 3.4}, {0, 0, 0, 0});
    const wxPlotData r = d.ResampleAt(other);
    ExpectNear(Xs(r), {0.4, 1.4, 2.4});
    ExpectNear(Ys(r), {0.4, 2.2, 6.0});

    // Twice the other's density: interpolated values, not the neighbours'.
    std::vector<double> x, y;
    for (int i = 0; i <= 8; ++i) {
        x.push_back(i * 0.5);
        y.push_back(i * 0.5 * i * 0.5);
    }
    const wxPlotData dense = Make(x, y);
    const wxPlotData coarse = Make({0.25, 1.25, 2.25, 3.25}, {0, 0, 0, 0});
    const wxPlotData q = dense.ResampleAt(coarse);
    ExpectNear(Xs(q), {0.25, 1.25, 2.25});
    ExpectNear(Ys(q), {0.125, 1.625, 5.125});

    // The other steps more finely than the receiver and reaches beyond it:
    // no read past the end (the sanitizer build checks), values inside.
    std::vector<double> fx, fy;
    for (int i = 0; i < 41; ++i) {
        fx.push_back(-1 + i * 0.25);
        fy.push_back(0);
    }
    const wxPlotData r2 = d.ResampleAt(Make(fx, fy));
    ASSERT_TRUE(r2.Ok());
    for (int k = 0; k < r2.GetCount(); ++k) {
        const double xo = r2.GetXValue(k);
        EXPECT_NEAR(r2.GetYValue(k), d.GetY(xo), 1e-12) << xo;
    }

    // Irregular steps with repeated x, targets in both directions (exact
    // hits among them): the interpolating look-up of the receiver.
    std::vector<double> ix{0, 0.5, 0.5, 1, 3, 3, 3, 4.25, 6, 7}, iy;
    for (size_t i = 0; i < ix.size(); ++i)
        iy.push_back(double(i * i % 7));
    const wxPlotData irregular = Make(ix, iy);
    const wxPlotData targets = Make({6.5, 0.5, 3, 0.1, 6.9, 4, 0, 3.5, 5.99, 7, 1.5},
                                    std::vector<double>(11, 0.0));
    const wxPlotData r3 = irregular.ResampleAt(targets);
    ASSERT_TRUE(r3.Ok());
    for (int k = 0; k < r3.GetCount(); ++k) {
        const double xo = r3.GetXValue(k);
        EXPECT_EQ(r3.GetYValue(k), irregular.GetY(xo)) << xo;
    }

    // No overlap (one point of the other in range) gives nothing.
    EXPECT_FALSE(d.ResampleAt(Make({10, 11}, {0, 0})).Ok());
    EXPECT_FALSE(d.ResampleAt(wxPlotData()).Ok());
    EXPECT_FALSE(wxPlotData().ResampleAt(d).Ok());
}

namespace {

// The receiver's value at v, found plainly: on x-ordered data the points
// around v (at an x several points share, what GetY answers); on other
// data the nearest point (the first in index order among the nearest; the
// first at v when there is one) and its neighbour in the arrays on the side
// of v. NaN where that pair leaves the points.
double PlainValueAt(const wxPlotData& d, double v)
{
    const int n = d.GetCount();
    const double* x = d.GetXArray();
    const double* y = d.GetYArray();
    if (d.IsXOrdered()) {
        if (std::isnan(v) || v < x[0] || v > x[n - 1])
            return kNaN;
        int at = 0;
        for (int i = 0; i < n; ++i)
            at += x[i] == v;
        if (at > 1)
            return d.GetY(v);
        for (int i = 0; i < n; ++i) {
            if (x[i] == v)
                return y[i];
        }
        int b = 0;
        while (x[b + 1] < v)
            ++b;
        return InterpolateYAtX(x[b], y[b], x[b + 1], y[b + 1], v);
    }
    int j = -1;
    for (int i = 0; i < n && j < 0 && !std::isnan(v); ++i) {
        if (x[i] == v)
            j = i;
    }
    double best = kInf;
    for (int i = 0; i < n && !std::isnan(v) && (j < 0 || x[j] != v); ++i) {
        if (!std::isnan(x[i]) && (j < 0 || std::fabs(v - x[i]) < best)) {
            best = std::fabs(v - x[i]);
            j = i;
        }
    }
    if (j < 0)
        j = 0;
    if (x[j] == v)
        return y[j];
    const int j0 = x[j] > v ? j - 1 : j, j1 = j0 + 1;
    if (j0 < 0 || j1 >= n)
        return kNaN;
    return InterpolateYAtX(x[j0], y[j0], x[j1], y[j1], v);
}

bool SameOrBothNaN(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

TEST(PlotDataArith, ResampleAtEqualsThePlainLookUpOnAnyData)
{
    std::mt19937 rng(190505);
    // Few distinct values, so that x repeat and distances tie (the two
    // zeros are one x); tiny ones whose distances to a far target round
    // alike.
    std::vector<double> pool{-3, -1, 0, -0.0, 0.5, 1, 1, 2, 2.5, 4, 7, 1e-20, 2e-20, 3e-20};
    std::vector<double> tiny;
    for (int k = 0; k < 40; ++k)
        tiny.push_back(k * 1e-20);
    const char* const shapes[] = {"ordered", "ordered, repeated x", "unordered",
                                  "unordered, repeated x", "unordered, NaN and infinite x",
                                  "many tiny x", "a few ordered runs",
                                  "many points out of order, few distinct x",
                                  "many points out of order, any magnitude"};
    int exactRepeats = 0;
    for (int round = 0; round < 800; ++round) {
        // The last two: enough points for the sort to go several levels
        // deep, and more targets than the look-up takes in one block.
        const int shape = int(rng() % 9);
        const bool large = shape >= 7;
        const int n = large ? 300 + int(rng() % 1700) : 1 + int(rng() % (shape >= 5 ? 200 : 40));
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double v;
            if (shape == 7) {
                v = pool[rng() % 5];
            } else if (shape == 8) {
                const double mantissa = std::uniform_real_distribution<double>(1, 10)(rng);
                v = (rng() % 2 ? -1 : 1) * mantissa * std::pow(10.0, int(rng() % 601) - 300);
                if (rng() % 16 == 0)
                    v = pool[rng() % pool.size()];
                else if (rng() % 64 == 0)
                    v = (rng() % 2 ? -1 : 1) * std::numeric_limits<double>::max();
            } else if (shape >= 5)
                v = rng() % 4 ? tiny[rng() % tiny.size()] : pool[rng() % pool.size()];
            else if (shape == 1 || shape == 3)
                v = pool[rng() % pool.size()];
            else
                v = std::uniform_real_distribution<double>(-3, 7)(rng);
            if ((shape == 4 || large) && rng() % 8 == 0)
                v = (rng() % 3 == 0) ? kNaN : (rng() % 2 ? kInf : -kInf);
            x[size_t(i)] = v;
            y[size_t(i)] = std::uniform_real_distribution<double>(-5, 5)(rng);
        }
        if (shape <= 1)
            std::sort(x.begin(), x.end());
        if (shape == 6) {
            // Up to five ordered pieces, one after another in any order.
            std::vector<size_t> cuts{0, x.size()};
            for (int c = int(rng() % 5); c > 0; --c)
                cuts.push_back(rng() % x.size());
            std::sort(cuts.begin(), cuts.end());
            for (size_t c = 0; c + 1 < cuts.size(); ++c)
                std::sort(x.begin() + long(cuts[c]), x.begin() + long(cuts[c + 1]));
        }
        const wxPlotData d = Make(x, y);
        // Targets: the receiver's own x, halfway between two of them, and
        // anywhere, in any order, reaching past both ends.
        std::vector<double> tx;
        const int targetCount = large ? 300 + int(rng() % 400) : 60;
        for (int k = 0; k < targetCount; ++k) {
            const double a = x[rng() % x.size()], b = x[rng() % x.size()];
            switch (rng() % 3) {
            case 0: tx.push_back(a); break;
            case 1: tx.push_back(0.5 * (a + b)); break;
            default: tx.push_back(std::uniform_real_distribution<double>(-5, 9)(rng)); break;
            }
        }
        if (rng() % 2)
            std::sort(tx.begin(), tx.end());
        const wxPlotData targets = Make(tx, std::vector<double>(tx.size(), 0.0));
        const wxPlotData r = d.ResampleAt(targets);
        if (!r.Ok())
            continue;
        for (int k = 0; k < r.GetCount(); ++k) {
            const double v = r.GetXValue(k);
            ASSERT_TRUE(SameOrBothNaN(r.GetYValue(k), PlainValueAt(d, v)))
                << shapes[shape] << ", round " << round << ", target " << v << ": got "
                << r.GetYValue(k) << ", want " << PlainValueAt(d, v);
            int at = 0;
            for (double xi : x)
                at += xi == v;
            if (at > 1) {
                ++exactRepeats;
                ASSERT_TRUE(SameOrBothNaN(r.GetYValue(k), d.GetY(v))) << shapes[shape] << " at " << v;
            }
        }
    }
    EXPECT_GT(exactRepeats, 100);
}

TEST(PlotDataArith, ResampleAtGivesGetYsValueAtARepeatedX)
{
    // x 0, 1, 1, 1, 2 with different y at 1: the bisection meets index 2.
    const wxPlotData ordered = Make({0, 1, 1, 1, 2}, {0, 10, 20, 30, 40});
    ASSERT_TRUE(ordered.IsXOrdered());
    const wxPlotData at = Make({0, 1, 2}, {0, 0, 0});
    const wxPlotData r = ordered.ResampleAt(at);
    ASSERT_EQ(r.GetCount(), 2);
    EXPECT_EQ(r.GetYValue(1), ordered.GetY(1));
    EXPECT_EQ(r.GetYValue(1), 20);
    // Out of order: the first point at that x, as GetY answers.
    const wxPlotData unordered = Make({2, 1, 0, 1, 1}, {40, 10, 0, 20, 30});
    const wxPlotData u = unordered.ResampleAt(at);
    ASSERT_EQ(u.GetCount(), 2);
    EXPECT_EQ(u.GetYValue(1), unordered.GetY(1));
    EXPECT_EQ(u.GetYValue(1), 10);
}

TEST(PlotDataArith, ResampleAtLooksPastAFirstPointWithoutAnX)
{
    // A first x that is not a number is no distance from anything: it must
    // not win every nearest-point search and leave each value without a
    // bracket. Values on y = 10 x, by the receiver's other points.
    std::vector<double> shuffled{kNaN}, shuffledY{-7};
    for (int i = 0; i <= 40; ++i)
        shuffled.push_back((i * 17) % 41 * 0.25);  // 0 .. 10 out of order
    for (size_t i = 1; i < shuffled.size(); ++i)
        shuffledY.push_back(10 * shuffled[i]);
    struct Case {
        const char* what;
        wxPlotData receiver, other;
        std::vector<double> x, y;
    } cases[] = {
        {"receiver", Make({kNaN, 0, 1, 2, 3}, {-7, 0, 10, 20, 30}),
         Make({0.5, 1.5, 2.5, 3}, {0, 0, 0, 0}), {0.5, 1.5, 2.5}, {5, 15, 25}},
        {"other", Make({0, 1, 2, 3}, {0, 10, 20, 30}),
         Make({kNaN, 0.5, 1.5, 2.5, 3}, {0, 0, 0, 0, 0}), {0.5, 1.5, 2.5}, {5, 15, 25}},
        {"both", Make({kNaN, 0, 1, 2, 3}, {-7, 0, 10, 20, 30}),
         Make({kNaN, 0.5, 1.5, 2.5, 3}, {0, 0, 0, 0, 0}), {0.5, 1.5, 2.5}, {5, 15, 25}},
        {"receiver out of order", Make(shuffled, shuffledY),
         Make({kNaN, 0.1, 4.3, 9.9, 10}, {0, 0, 0, 0, 0}), {0.1, 4.3, 9.9}, {1, 43, 99}},
    };
    for (const Case& c : cases) {
        const wxPlotData r = c.receiver.ResampleAt(c.other);
        ASSERT_TRUE(r.Ok()) << c.what;
        ExpectNear(Xs(r), c.x);
        ExpectNear(Ys(r), c.y, 1e-9);
    }
}

TEST(PlotDataArith, AddScaledInsideTheOthersOpenRange)
{
    const wxPlotData d = Make({0, 1, 2, 3, 4}, {1, 1, 1, 1, 1});
    const wxPlotData other = Make({1, 2, 4}, {10, 20, 40});
    // Points at or beyond the other's first and last x get 0; 3 is
    // interpolated.
    EXPECT_EQ(Ys(d.AddScaled(other, 1, 1)), (std::vector<double>{0, 0, 21, 31, 0}));
    EXPECT_EQ(Ys(d.AddScaled(other, 2, -0.5)), (std::vector<double>{0, 0, -8, -13, 0}));
    EXPECT_EQ(Xs(d.AddScaled(other, 1, 1)), Xs(d));
    EXPECT_FALSE(d.AddScaled(wxPlotData(), 1, 1).Ok());
}

TEST(PlotDataArith, ApplyFunction)
{
    const wxPlotData d = Make({1, 2}, {1, 2});
    const wxPlotFunction twice("2*x", "x");
    ASSERT_TRUE(twice.Ok());
    struct Case {
        int mode;
        std::vector<double> x, y, imag;
    } cases[] = {
        {0, {3, 6}, {1, 2}, {}},
        {1, {1, 2}, {3, 6}, {}},
        {2, {2, 8}, {1, 2}, {}},
        {3, {1, 2}, {2, 8}, {}},
        // Without an imaginary part the imaginary modes work on zeros.
        {4, {1, 2}, {1, 2}, {2, 4}},
        {5, {1, 2}, {1, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const wxPlotData r = d.ApplyFunction(twice, c.mode);
        ASSERT_TRUE(r.Ok()) << c.mode;
        EXPECT_EQ(Xs(r), c.x) << c.mode;
        EXPECT_EQ(Ys(r), c.y) << c.mode;
        if (c.imag.empty())
            EXPECT_EQ(r.GetImagArray(), nullptr) << c.mode;
        else
            EXPECT_EQ(std::vector<double>(r.GetImagArray(), r.GetImagArray() + 2), c.imag);
    }
    for (int mode : {-1, 6, 7})
        EXPECT_FALSE(d.ApplyFunction(twice, mode).Ok()) << mode;
    EXPECT_FALSE(d.ApplyFunction(wxPlotFunction(), 1).Ok());
    EXPECT_FALSE(wxPlotData().ApplyFunction(twice, 1).Ok());

    // With an imaginary part: copied, or changed by the imaginary modes.
    wxPlotData c = Make({1, 2}, {1, 2});
    c.SetImagArray(HeapArray({5, 7}));
    const wxPlotData added = c.ApplyFunction(twice, 4);
    EXPECT_EQ(std::vector<double>(added.GetImagArray(), added.GetImagArray() + 2),
              (std::vector<double>{7, 11}));
    const wxPlotData kept = c.ApplyFunction(twice, 1);
    EXPECT_EQ(std::vector<double>(kept.GetImagArray(), kept.GetImagArray() + 2),
              (std::vector<double>{5, 7}));

    // Where the formula is undefined the value is NaN, not the value plus 0.
    const wxPlotData r = Make({0, 1, 2}, {1, 1, 1}).ApplyFunction(wxPlotFunction("1/(x-1)", "x"), 1);
    EXPECT_EQ(r.GetYValue(0), 0.0);
    EXPECT_TRUE(std::isnan(r.GetYValue(1)));
    EXPECT_EQ(r.GetYValue(2), 2.0);
}

// ----------------------------------------------------------------------------
// Running mean, absolute values, straightening

TEST(PlotDataArith, MovingAverage)
{
    const wxPlotData d = MakeY({1, 2, 3, 4, 5});
    struct Case {
        int size, start, count;
        std::vector<double> y;
    } cases[] = {
        {3, 0, 0, {4.0 / 3, 2, 3, 4, 14.0 / 3}},
        {2, 0, 0, {4.0 / 3, 2, 3, 4, 14.0 / 3}},  // even sizes widen by one
        {0, 0, 0, {1, 2, 3, 4, 5}},
        {1, 0, 0, {1, 2, 3, 4, 5}},
        {3, 2, 2, {1, 2, 3, 4, 5}},               // only points 2 and 3
        {3, 1, 0, {1, 2, 3, 4, 14.0 / 3}},
        // The window never fits inside 0 .. 0, so nothing changes.
        {3, 0, 1, {1, 2, 3, 4, 5}},
        // Counts past the end stop at the last point.
        {3, 1, 100, {1, 2, 3, 4, 14.0 / 3}},
        {3, 1, INT_MAX, {1, 2, 3, 4, 14.0 / 3}},
        // A window wider than the data leaves the values as they were.
        {11, 0, 0, {1, 2, 3, 4, 5}},
        {INT_MAX, 0, 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const wxPlotData m = d.MovingAverage(c.size, c.start, c.count);
        ASSERT_TRUE(m.Ok());
        ExpectNear(Ys(m), c.y);
        EXPECT_EQ(Xs(m), Xs(d));
    }
    // Refused: a start outside the points, a negative window.
    EXPECT_FALSE(d.MovingAverage(3, 5, 0).Ok());
    EXPECT_FALSE(d.MovingAverage(3, -1, 0).Ok());
    EXPECT_FALSE(d.MovingAverage(-3, 0, 0).Ok());
    EXPECT_EQ(Ys(d), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(PlotDataArith, MovingAverageMatchesTheWindowSumOnLongData)
{
    std::vector<double> y(1000);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = std::sin(double(i)) * 100;
    const wxPlotData m = MakeY(y).MovingAverage(7, 0, 0);
    for (int i = 3; i < 997; i += 37) {
        double sum = 0;
        for (int k = i - 3; k <= i + 3; ++k)
            sum += y[size_t(k)];
        EXPECT_NEAR(m.GetYValue(i), sum / 7, 1e-9) << i;
    }
}

TEST(PlotDataArith, AbsYAndLinearizeRange)
{
    wxPlotData signed_ = Make({1, 2}, {-2, 3});
    signed_.SetImagArray(HeapArray({1, 1}));
    const wxPlotData a = signed_.AbsY();
    EXPECT_EQ(Xs(a), (std::vector<double>{1, 2}));
    EXPECT_EQ(Ys(a), (std::vector<double>{2, 3}));
    EXPECT_EQ(a.GetImagArray(), nullptr);  // the imaginary part is not carried
    EXPECT_FALSE(wxPlotData().AbsY().Ok());

    wxPlotData d = Make({0, 1, 2, 3}, {0, 5, 5, 3});
    d.SetOption("name", "kept");
    const wxPlotData line = d.LinearizeRange(0, 0);
    EXPECT_EQ(Ys(line), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(line.GetOption("name"), "kept");  // with the curve settings
    EXPECT_EQ(Ys(d.LinearizeRange(1, 3)), (std::vector<double>{0, 5, 4, 3}));
    // Equal end x: even steps of (y1 - y0) / count.
    EXPECT_EQ(Ys(Make({0, 1, 2, 0}, {0, 9, 9, 4}).LinearizeRange(0, 0)),
              (std::vector<double>{0, 1, 2, 4}));
    // A non-finite inner x is skipped; a non-finite end refuses.
    EXPECT_EQ(Ys(Make({0, kNaN, 2, 3}, {0, 5, 5, 3}).LinearizeRange(0, 0)),
              (std::vector<double>{0, 5, 2, 3}));
    EXPECT_FALSE(Make({0, 1, 2}, {0, 1, kInf}).LinearizeRange(0, 0).Ok());
    // Ranges outside the points.
    EXPECT_FALSE(d.LinearizeRange(-1, 2).Ok());
    EXPECT_FALSE(d.LinearizeRange(4, 0).Ok());
    EXPECT_FALSE(d.LinearizeRange(2, 3).Ok());
    EXPECT_FALSE(d.LinearizeRange(1, INT_MAX).Ok());
}

// ----------------------------------------------------------------------------
// Derivatives, deviations, differences

TEST(PlotDataArith, Differentiate)
{
    EXPECT_EQ(Ys(MakeY({1, 4, 9, 16}).Differentiate()), (std::vector<double>{0, 3, 5, 0}));
    // Not divided by the x step.
    const wxPlotData d = Make({0, 2, 4, 6}, {1, 4, 9, 16}).Differentiate();
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 2, 4, 6}));
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 3, 5, 0}));
    EXPECT_EQ(Ys(MakeY({1, kNaN, 9, 16, 20}).Differentiate()),
              (std::vector<double>{0, 0, 0, 7, 0}));
    EXPECT_EQ(Ys(MakeY({5}).Differentiate()), (std::vector<double>{0}));
    EXPECT_FALSE(wxPlotData().Differentiate().Ok());
}

TEST(PlotDataArith, StdDevY)
{
    const wxPlotData d = MakeY({1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(d.GetStdDevY(0, 0), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(d.GetStdDevY(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(d.GetStdDevY(2, -5), 0.5);
    EXPECT_TRUE(std::isnan(d.GetStdDevY(4, 0)));  // an empty slice
    EXPECT_EQ(d.GetStdDevY(-1, 2), 0.0);
    EXPECT_EQ(d.GetStdDevY(3, 2), 0.0);
    EXPECT_EQ(d.GetStdDevY(5, 0), 0.0);
    EXPECT_EQ(d.GetStdDevY(1, INT_MAX), 0.0);
    EXPECT_EQ(wxPlotData().GetStdDevY(0, 0), 0.0);
}

TEST(PlotDataArith, MovingStdDev)
{
    const wxPlotData d = MakeY({1, 2, 4, 8, 16});
    const wxPlotData m = d.MovingStdDev(3);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Xs(m), Xs(d));
    ExpectNear(Ys(m), {0, d.GetStdDevY(0, 3), d.GetStdDevY(1, 3), d.GetStdDevY(2, 3), 0});
    EXPECT_FALSE(d.MovingStdDev(10).Ok());
    EXPECT_FALSE(d.MovingStdDev(-3).Ok());
    // A window as wide as the data: every y 0, and the extent says so.
    const wxPlotData wide = MakeY({5, 6, 7}).MovingStdDev(4);
    ASSERT_TRUE(wide.Ok());
    EXPECT_EQ(Ys(wide), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(wide.GetBoundingRect().m_y, 0.0);
    EXPECT_EQ(wide.GetBoundingRect().m_height, 0.0);
    EXPECT_EQ(wide.GetBoundingRect().m_width, 2.0);
}

TEST(PlotDataArith, GetDifference)
{
    const wxPlotData d = Make({0, 1, 2, 3}, {0, 1, 4, 9});
    EXPECT_EQ(d.GetDifference(d, 0, -1), 0.0);
    // Against a line through the same ends: the differences at 1 and 2, the
    // ends (on the other's edges) count too.
    const wxPlotData line = Make({0, 3}, {0, 9});
    EXPECT_DOUBLE_EQ(d.GetDifference(line, 0, -1), std::sqrt(4.0 + 4.0) / 4);
    EXPECT_DOUBLE_EQ(d.GetDifference(line, 1, 3), std::sqrt(8.0) / 2);
    // An end past the points is the last point, not phantom points at x 0.
    EXPECT_DOUBLE_EQ(d.GetDifference(line, 1, 100), std::sqrt(8.0) / 3);
    EXPECT_DOUBLE_EQ(d.GetDifference(line, 1, INT_MAX), std::sqrt(8.0) / 3);
    EXPECT_EQ(d.GetDifference(Make({10, 11}, {0, 0}), 0, -1), -1.0);
    EXPECT_EQ(d.GetDifference(line, 4, -1), 0.0);
    EXPECT_EQ(d.GetDifference(line, -1, -1), 0.0);
    EXPECT_EQ(d.GetDifference(line, 2, 2), 0.0);
    EXPECT_EQ(d.GetDifference(wxPlotData(), 0, -1), 0.0);
}

TEST(PlotDataArith, GetSmoothedDifference)
{
    const wxPlotData a = MakeY({0, 3, 0, 3, 0, 3});
    const wxPlotData b = MakeY({1, 2, 1, 2, 1, 2});
    // Deviations from the 3-point means, multiplied point by point.
    const wxPlotData ma = a.MovingAverage(3, 0, -1), mb = b.MovingAverage(3, 0, -1);
    double want = 0;
    for (int i = 0; i < 6; ++i)
        want += (a.GetYValue(i) - ma.GetYValue(i)) * (b.GetYValue(i) - mb.GetYValue(i));
    EXPECT_DOUBLE_EQ(a.GetSmoothedDifference(b, 3, 0, -1), want);
    EXPECT_DOUBLE_EQ(a.GetSmoothedDifference(b, 3, 0, 1000), want);
    // Between the other's points, both the other and its mean are
    // interpolated.
    // half deviates by -1, 2, -1; b minus its mean is 1/6, 0, 0 there.
    const wxPlotData half = Make({0.5, 1.5, 2.5}, {0, 3, 0});
    EXPECT_NEAR(half.GetSmoothedDifference(b, 3, 0, -1), -1.0 / 6, 1e-12);
    EXPECT_EQ(a.GetSmoothedDifference(b, 3, 6, -1), 0.0);
    EXPECT_EQ(a.GetSmoothedDifference(b, -3, 0, -1), 0.0);
}

TEST(PlotDataArith, FindBestXOffset)
{
    std::vector<double> x, y, x2;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        x2.push_back(i + 2);
        y.push_back(i * i + i);
    }
    const wxPlotData d = Make(x, y);
    EXPECT_DOUBLE_EQ(d.FindBestXOffset(Make(x2, y)), -2.0);
    // Equal first x (no step) or a single point: refused, and it ends.
    EXPECT_EQ(Make({1, 1, 2}, {0, 1, 2}).FindBestXOffset(d), 0.0);
    EXPECT_EQ(Make({1}, {0}).FindBestXOffset(d), 0.0);
    // A step below the resolution of the offsets would never move them on.
    EXPECT_TRUE(std::isfinite(Make({1e20, 1e20 + 16384, 1e20 + 1e8}, {0, 1, 2})
                                  .FindBestXOffset(Make({-1e22, -1e22 + 1e10}, {0, 1}))));
    // Ties keep the earliest offset.
    const wxPlotData far = Make({0, 1, 2}, {0, 0, 0});
    const wxPlotData gap = Make({0.25, 0.75}, {0, 0});
    EXPECT_DOUBLE_EQ(far.FindBestXOffset(gap), 0 - 0.25 - 0.25);
}

namespace {

double StepOf(const wxPlotData& me)
{
    return me.GetCount() >= 2 ? std::fabs(me.GetXValue(1) - me.GetXValue(0)) : 0.0;
}

void SearchRange(const wxPlotData& me, const wxPlotData& other, double& first, double& last)
{
    const wxRect2DDouble a = me.GetBoundingRect(), b = other.GetBoundingRect();
    first = a.m_x - b.m_x - 0.5 * b.m_width;
    last = a.m_x + a.m_width - b.m_x - 0.5 * b.m_width;
}

// The smallest difference found so far: the first offset sets the value to
// beat, and a tie keeps the earlier offset.
struct BestOffset {
    double first, best, value = 0;

    explicit BestOffset(double start) : first(start), best(start) {}
    void Consider(double offset, double d)
    {
        if (d < 0)
            return;
        if (offset == first) {
            value = d;
        } else if (d < value) {
            value = d;
            best = offset;
        }
    }
};

// The smallest difference over the offsets first, next(first, 1), ... below
// last, the other curve's x moved by each.
template <class Next>
double PlainSearch(const wxPlotData& me, const wxPlotData& other, double first, double last,
                   Next next)
{
    wxPlotData moved;
    moved.Copy(other);
    double* mx = moved.GetXArray();
    const double* ox = other.GetXArray();
    BestOffset best(first);
    int k = 0;
    for (double offset = first; offset < last; offset = next(offset, ++k)) {
        for (int i = 0; i < moved.GetCount(); ++i)
            mx[i] = ox[i] + offset;
        moved.UpdateBoundingRect();
        best.Consider(offset, me.GetDifference(moved, 0, -1));
    }
    return best.best;
}

// The search in steps of the receiver's first x spacing, with no bound.
double PlainBestXOffset(const wxPlotData& me, const wxPlotData& other)
{
    const double step = StepOf(me);
    if (!(step > 0))
        return 0.0;
    double first, last;
    SearchRange(me, other, first, last);
    // The copy is moved on step by step, so the offsets add up as it does.
    wxPlotData moved;
    moved.Copy(other);
    double* mx = moved.GetXArray();
    for (int i = 0; i < moved.GetCount(); ++i)
        mx[i] += first;
    moved.UpdateBoundingRect();
    BestOffset best(first);
    for (double offset = first; offset < last; offset += step) {
        best.Consider(offset, me.GetDifference(moved, 0, -1));
        for (int i = 0; i < moved.GetCount(); ++i)
            mx[i] += step;
        moved.UpdateBoundingRect();
    }
    return best.best;
}

std::vector<double> RandomXs(std::mt19937& rng, int n, int shape)
{
    std::uniform_real_distribution<double> gap(0.05, 1.0);
    std::vector<double> x(static_cast<size_t>(n));
    double v = std::uniform_real_distribution<double>(-5, 5)(rng);
    for (int i = 0; i < n; ++i) {
        // shape 2: now and then the same x again.
        if (!(shape == 2 && i > 0 && rng() % 3 == 0))
            v += gap(rng);
        x[size_t(i)] = v;
    }
    if (shape == 1)
        std::shuffle(x.begin(), x.end(), rng);
    return x;
}

std::vector<double> RandomYs(std::mt19937& rng, int n)
{
    std::vector<double> y(static_cast<size_t>(n));
    for (double& v : y)
        v = std::uniform_real_distribution<double>(-3, 3)(rng);
    return y;
}

}  // namespace

TEST(PlotDataArith, FindBestXOffsetEqualsThePlainSearchUnderTheBound)
{
    std::mt19937 rng(19061);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 2 + int(rng() % 40), m = 1 + int(rng() % 40);
        const wxPlotData me = Make(RandomXs(rng, n, int(rng() % 3)), RandomYs(rng, n));
        const wxPlotData other = Make(RandomXs(rng, m, int(rng() % 3)), RandomYs(rng, m));
        const double step = StepOf(me);
        // Only searches the bound leaves as they are.
        if (!(step > 0) || me.GetBoundingRect().m_width / step > wxPLOTDATA_MAX_X_OFFSETS - 2)
            continue;
        ++compared;
        const double got = me.FindBestXOffset(other), want = PlainBestXOffset(me, other);
        ASSERT_EQ(got, want) << "round " << round;
    }
    EXPECT_GT(compared, 300);
}

TEST(PlotDataArith, FindBestXOffsetTriesABoundedNumberOfOffsets)
{
    // A first step of 1e-7 over a range of 3: thirty million steps. The
    // search takes a whole multiple of the step that covers the range in at
    // most the bound.
    std::vector<double> x{0, 1e-7, 1, 2, 3}, y;
    for (double v : x)
        y.push_back(std::sin(3 * v));
    const wxPlotData me = Make(x, y);
    std::vector<double> ox, oy;
    for (int i = 0; i <= 60; ++i) {
        ox.push_back(0.05 * i + 0.123456789);
        oy.push_back(std::sin(3 * 0.05 * i));
    }
    const wxPlotData other = Make(ox, oy);
    double first, last;
    SearchRange(me, other, first, last);
    const double step = 1e-7;
    const double wide = step * std::ceil((last - first) / step / wxPLOTDATA_MAX_X_OFFSETS);
    const double want = PlainSearch(me, other, first, last, [&](double, int k) {
        return k < wxPLOTDATA_MAX_X_OFFSETS ? first + k * wide : last;
    });
    EXPECT_EQ(me.FindBestXOffset(other), want);
    EXPECT_NEAR(want, -0.123456789, wide);

    // Steps that would never add up to the range, and a range too wide to
    // hold in a double: the search ends, inside its range.
    const wxPlotData huge = Make({0, 1e-300, 1e300}, {0, 1, 2});
    const double offset = huge.FindBestXOffset(Make({0, 1, 2}, {0, 1, 2}));
    EXPECT_GE(offset, -1.0);
    EXPECT_LT(offset, 1e300);
    EXPECT_TRUE(std::isfinite(Make({-1e308, -1e308 + 1e292, 1e308}, {0, 1, 2})
                                  .FindBestXOffset(Make({0, 1}, {0, 1}))));
}

namespace {

// The bounded search, plainly: in steps of the receiver's first x spacing
// while they reach the end of the range in at most the bound; otherwise
// (more steps, or steps too small to move the offset at all) the whole
// multiple of the step that covers the range in the bound's offsets, or the
// range divided evenly when that multiple cannot be had.
double BoundedBestXOffset(const wxPlotData& me, const wxPlotData& other)
{
    const double step = StepOf(me);
    if (!(step > 0) || !std::isfinite(step))
        return 0.0;
    double first, last;
    SearchRange(me, other, first, last);
    const long limit = wxPLOTDATA_MAX_X_OFFSETS;
    long count = 0;
    bool endless = false;
    for (double offset = first; offset < last && count <= limit; offset += step) {
        ++count;
        if (offset + step == offset) {
            endless = true;
            break;
        }
    }
    if (!endless && count <= limit)
        return PlainBestXOffset(me, other);
    const double span = last - first;
    double wide = step * std::ceil(span / step / double(limit));
    if (!(wide * double(limit) >= span) || !std::isfinite(wide))
        wide = span / double(limit);
    return PlainSearch(me, other, first, last,
                       [&](double, int k) { return k < limit ? first + k * wide : last; });
}

}  // namespace

TEST(PlotDataArith, FindBestXOffsetOfACurveAgainstItselfIsZeroWhateverItsFirstSpacing)
{
    // A first spacing so small that adding it no longer moves the offsets
    // must not end the search at its first offset.
    const double spacings[] = {1e-7, 1e-12, 1e-15, 1e-16, 1e-17, 1e-310, 5e-324};
    for (double s : spacings) {
        const wxPlotData a = Make({0, s, 1, 2, 3}, {0, 1, 2, 3, 4});
        EXPECT_EQ(a.FindBestXOffset(a), 0.0) << "spacing " << s;
    }
    const wxPlotData wide = Make({0, 1e-300, 1e300}, {0, 1, 2});
    EXPECT_EQ(wide.FindBestXOffset(wide), 0.0);
}

TEST(PlotDataArith, FindBestXOffsetEqualsTheBoundedSearchForAnySpacing)
{
    std::mt19937 rng(29011);
    std::uniform_real_distribution<double> unit(0, 1);
    // First spacings relative to the range of x: tiny, below the resolution
    // of the offsets, subnormal, and ordinary ones the steps can walk.
    const double relative[] = {1e-3, 1e-5, 1e-9, 1e-15, 1e-16, 1e-17, 1e-30, 1e-200};
    const double subnormal[] = {5e-324, 1e-320, 1e-310};
    const double scales[] = {1, 1e-300, 1e-10, 1e6, 1e20, 1e150, 1e300};
    int widened = 0;
    for (int round = 0; round < 300; ++round) {
        const double scale = scales[rng() % 7];
        // Far from 0 (x0 much larger than the range) the offsets lose the
        // low digits of the step.
        const double x0 = (rng() % 3 == 0 ? 1e6 * scale : scale) * (unit(rng) * 4 - 2);
        double s;
        switch (rng() % 3) {
        case 0: s = subnormal[rng() % 3]; break;
        case 1: s = scale * relative[rng() % 8] * (1 + unit(rng)); break;
        default: s = scale * (0.01 + unit(rng)); break;
        }
        const int n = 3 + int(rng() % 12);
        std::vector<double> x{x0, x0 + s}, y;
        while (int(x.size()) < n)
            x.push_back(x.back() + scale * (0.05 + unit(rng)));
        for (int i = 0; i < n; ++i)
            y.push_back(std::sin(3.0 * i) + unit(rng));
        const wxPlotData me = Make(x, y);
        // The other curve: the receiver itself, a piece of it moved (near,
        // or so far that the offsets lose the low digits of the step), or a
        // curve of its own near the receiver's range.
        wxPlotData other;
        switch (rng() % 4) {
        case 0: other = me; break;
        case 1:
        case 2: {
            const double far = rng() % 2 ? std::pow(10.0, 12 + int(rng() % 7)) : 1;
            const double by = far * scale * (unit(rng) * 4 - 2);
            std::vector<double> ox(x.begin() + 1, x.end() - 1), oy(y.begin() + 1, y.end() - 1);
            for (double& v : ox)
                v += by;
            other = Make(ox, oy);
            break;
        }
        default: {
            const int m = 1 + int(rng() % 10);
            std::vector<double> ox, oy;
            double v = x0 + scale * (unit(rng) * 6 - 3);
            for (int i = 0; i < m; ++i) {
                v += scale * (0.05 + unit(rng));
                ox.push_back(v);
                oy.push_back(unit(rng) * 2);
            }
            other = Make(ox, oy);
            break;
        }
        }
        if (me.GetBoundingRect().m_width / StepOf(me) > wxPLOTDATA_MAX_X_OFFSETS)
            ++widened;
        const double got = me.FindBestXOffset(other), want = BoundedBestXOffset(me, other);
        ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
            << "round " << round << ", first x " << x0 << ", spacing " << s << ": got " << got
            << ", want " << want;
    }
    EXPECT_GT(widened, 100);
}

TEST(PlotDataArith, FindBestXOffsetMovesALonePointOfTheOtherCurve)
{
    // y = (x - 3)^2 on 0 .. 10; the other curve is the single point (5, 0):
    // the shift that lays it on the curve's lowest point, not the first
    // offset tried. The other curve itself stays where it was.
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        y.push_back((i - 3.0) * (i - 3.0));
    }
    const wxPlotData me = Make(x, y);
    const wxPlotData lone = Make({5}, {0});
    EXPECT_EQ(me.FindBestXOffset(lone), -2.0);
    EXPECT_EQ(lone.GetXValue(0), 5.0);
    EXPECT_EQ(lone.GetBoundingRect(), wxRect2DDouble(5, 0, 0, 0));
}

namespace {

// The other curve's bracket of v as the matching rule states it: its nearest
// point by FindIndexOfX, and the neighbour on the side of v.
bool PlainBracket(const wxPlotData& other, double v, int& j0, int& j1)
{
    const int j = other.FindIndexOfX(v, wxPLOTDATA_FIND_NEAREST);
    const double xj = other.GetXValue(j);
    if (xj == v) {
        j0 = j1 = j;
        return true;
    }
    j0 = xj > v ? j - 1 : j;
    j1 = j0 + 1;
    return j0 >= 0 && j1 < other.GetCount();
}

double PlainValue(const wxPlotData& other, int j0, int j1, double v)
{
    if (j0 == j1)
        return other.GetYValue(j0);
    return InterpolateYAtX(other.GetXValue(j0), other.GetYValue(j0), other.GetXValue(j1),
                           other.GetYValue(j1), v);
}

double PlainDifference(const wxPlotData& me, const wxPlotData& other)
{
    const wxRect2DDouble r = other.GetBoundingRect();
    double sum = 0;
    int matched = 0;
    for (int i = 0; i < me.GetCount(); ++i) {
        const double v = me.GetXValue(i);
        int j0, j1;
        if (r.m_x <= v && v <= r.m_x + r.m_width && PlainBracket(other, v, j0, j1)) {
            const double d = me.GetYValue(i) - PlainValue(other, j0, j1, v);
            sum += d * d;
            ++matched;
        }
    }
    return matched > 0 ? std::sqrt(sum) / matched : -1.0;
}

}  // namespace

TEST(PlotDataArith, DifferencesEqualThePointByPointMatch)
{
    std::mt19937 rng(19062);
    const double specials[] = {kNaN, kInf, -kInf};
    for (int round = 0; round < 600; ++round) {
        const int n = 1 + int(rng() % 40), m = 1 + int(rng() % 40);
        std::vector<double> mx = RandomXs(rng, n, int(rng() % 3)), my = RandomYs(rng, n);
        std::vector<double> ox = RandomXs(rng, m, int(rng() % 3)), oy = RandomYs(rng, m);
        // Now and then values that are not finite at either end or inside.
        if (rng() % 4 == 0)
            oy[rng() % oy.size()] = specials[rng() % 3];
        if (rng() % 6 == 0)
            ox[rng() % 2 ? 0 : ox.size() - 1] = rng() % 2 ? -kInf : kInf;
        if (rng() % 6 == 0)
            mx[rng() % mx.size()] = specials[rng() % 3];
        // Targets on the other's points now and then.
        for (double& v : mx) {
            if (rng() % 4 == 0)
                v = ox[rng() % ox.size()];
        }
        const wxPlotData me = Make(mx, my);
        wxPlotData other = Make(ox, oy);
        if (rng() % 5 == 0)
            other.SetBoundingRect(wxRect2DDouble(-6, -10, 20, 20));
        const double got = me.GetDifference(other, 0, -1), want = PlainDifference(me, other);
        ASSERT_TRUE((std::isnan(got) && std::isnan(want)) || got == want)
            << "round " << round << ": " << got << " against " << want;

        const wxPlotData sum = me.AddScaled(other, 2, -3);
        const wxRect2DDouble r = other.GetBoundingRect();
        for (int i = 0; i < n; ++i) {
            const double v = mx[size_t(i)];
            int j0, j1;
            double y = 0;
            if (r.m_x < v && v < r.m_x + r.m_width && PlainBracket(other, v, j0, j1))
                y = 2 * my[size_t(i)] - 3 * PlainValue(other, j0, j1, v);
            const double g = sum.GetYValue(i);
            ASSERT_TRUE((std::isnan(g) && std::isnan(y)) || g == y) << "round " << round << " point " << i;
        }
    }
}

namespace {

// x out of order in several shapes: distinct, repeated (-0 and +0 among
// them), with NaN and infinities, tiny values whose distances from a far
// target round alike, and any magnitude; now and then a first x that is
// not a number.
std::vector<double> RandomUnorderedXs(std::mt19937& rng, int n, int shape)
{
    const double pool[] = {-3, -1, 0, -0.0, 0.5, 1, 1, 2, 2.5, 4, 7};
    std::vector<double> x(static_cast<size_t>(n));
    for (double& v : x) {
        switch (shape) {
        case 0: v = std::uniform_real_distribution<double>(-3, 7)(rng); break;
        case 1: v = pool[rng() % 11]; break;
        case 2: v = rng() % 4 ? double(rng() % 40) * 1e-20 : pool[rng() % 11]; break;
        default: {
            const double mantissa = std::uniform_real_distribution<double>(1, 10)(rng);
            v = (rng() % 2 ? -1 : 1) * mantissa * std::pow(10.0, int(rng() % 601) - 300);
            break;
        }
        }
        if (rng() % 8 == 0)
            v = rng() % 3 == 0 ? kNaN : (rng() % 2 ? kInf : -kInf);
    }
    if (rng() % 4 == 0)
        x[0] = kNaN;
    return x;
}

}  // namespace

TEST(PlotDataArith, ManyLookUpsInDataOutOfOrderEqualThePointByPointOnes)
{
    std::mt19937 rng(29100);
    const char* const shapes[] = {"distinct", "repeated", "tiny", "any magnitude"};
    int unordered = 0;
    for (int round = 0; round < 300; ++round) {
        const int shape = int(rng() % 4);
        const int n = 1 + int(rng() % (rng() % 4 ? 60 : 3000));
        const std::vector<double> x = RandomUnorderedXs(rng, n, shape);
        std::vector<double> y = RandomYs(rng, n);
        if (rng() % 4 == 0)
            y[rng() % y.size()] = rng() % 2 ? kNaN : kInf;
        const wxPlotData d = Make(x, y);
        unordered += !d.IsXOrdered();
        const std::string what = std::string(shapes[shape]) + ", round " + std::to_string(round);

        // Resample and sampling the data as a curve: GetY at each step.
        const double starts[] = {-5, -1e-19, 0, 3, 1e300, -kInf, kNaN};
        const double x0 = rng() % 3 ? std::uniform_real_distribution<double>(-6, 8)(rng)
                                    : starts[rng() % 7];
        const double dx = shape == 2 && rng() % 2 ? 3e-21 : std::uniform_real_distribution<double>(-0.3, 0.3)(rng);
        const int count = 1 + int(rng() % 200);
        const wxPlotData r = d.Resample(x0, dx, count);
        ASSERT_EQ(r.GetCount(), count) << what;
        for (int i = 0; i < count; ++i) {
            const double v = r.GetXValue(i);
            ASSERT_TRUE(SameOrBothNaN(r.GetYValue(i), d.GetY(v)))
                << what << ", at " << v << ": got " << r.GetYValue(i) << ", want " << d.GetY(v);
        }
        wxPlotData sampled;
        if (std::isfinite(x0) && sampled.CreateFromCurve(d, x0, dx, count)) {
            for (int i = 0; i < count; ++i) {
                const double v = r.GetXValue(i), want = std::isfinite(v) ? d.GetY(v) : 0.0;
                ASSERT_EQ(sampled.GetYValue(i), std::isfinite(want) ? want : 0.0) << what << ", at " << v;
            }
        }

        // The brackets of the matching rule, each target's own.
        const int m = 1 + int(rng() % 80);
        std::vector<double> mx(static_cast<size_t>(m));
        for (double& v : mx) {
            v = rng() % 3 ? x[rng() % x.size()] : std::uniform_real_distribution<double>(-6, 8)(rng);
            if (rng() % 3 == 0)
                v = 0.5 * (v + x[rng() % x.size()]);
        }
        const wxPlotData me = Make(mx, RandomYs(rng, m));
        const double got = me.GetDifference(d, 0, -1), want = PlainDifference(me, d);
        ASSERT_TRUE(SameOrBothNaN(got, want)) << what << ": " << got << " against " << want;
        const wxPlotData sum = me.AddScaled(d, 2, -3);
        const wxRect2DDouble rect = d.GetBoundingRect();
        for (int i = 0; i < m; ++i) {
            const double v = mx[size_t(i)];
            int j0, j1;
            double value = 0;
            if (rect.m_x < v && v < rect.m_x + rect.m_width && PlainBracket(d, v, j0, j1))
                value = 2 * me.GetYValue(i) - 3 * PlainValue(d, j0, j1, v);
            ASSERT_TRUE(SameOrBothNaN(sum.GetYValue(i), value)) << what << ", point " << i;
        }
    }
    EXPECT_GT(unordered, 200);
}
