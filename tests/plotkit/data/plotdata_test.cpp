// Point data: creation and ownership of the arrays, copying, editing with the
// cached extent and order, new data from slices and joins, look-ups and
// statistics. Ownership faults show up as failures of the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotdatahelpers.h"
#include "plotkit/data/rangeselection.h"

namespace {

using namespace plotdatatest;

// The extent and order worked out from scratch, to hold the cached ones to.
struct Truth {
    // The points' extent, from the least to the greatest finite x and y.
    wxRect2DDouble rect;
    // Whether x never falls and no x is NaN.
    bool ordered;
};

// A point with a non-finite x or y is left out of the extent but still counts for the order. With
// no finite point the rectangle stays (0, 0, 0, 0). The check !(previous <= x) also fails when the
// previous x is NaN, so one NaN anywhere breaks the order.
Truth Compute(const wxPlotData& d)
{
    bool found = false, ordered = true;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < d.GetCount(); ++i) {
        const double x = d.GetXArray()[i], y = d.GetYArray()[i];
        if (std::isnan(x) || (i > 0 && !(d.GetXArray()[i - 1] <= x)))
            ordered = false;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (!found) {
            x0 = x1 = x;
            y0 = y1 = y;
            found = true;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return {wxRect2DDouble(x0, y0, x1 - x0, y1 - y0), ordered};
}

// Holds the data's cached extent and order to those worked out afresh.
void ExpectTrueToData(const wxPlotData& d, const char* what)
{
    const Truth t = Compute(d);
    const wxRect2DDouble r = d.GetBoundingRect();
    EXPECT_EQ(r, t.rect) << what << ": rect " << r.m_x << "," << r.m_y << "," << r.m_width << ","
                         << r.m_height;
    EXPECT_EQ(d.IsXOrdered(), t.ordered) << what;
}

// On failure prints the four fields, since the rectangle itself has no printer.
void ExpectRect(const wxPlotData& d, double x, double y, double w, double h)
{
    EXPECT_EQ(d.GetBoundingRect(), wxRect2DDouble(x, y, w, h))
        << d.GetBoundingRect().m_x << "," << d.GetBoundingRect().m_y << ","
        << d.GetBoundingRect().m_width << "," << d.GetBoundingRect().m_height;
}

// y = x * x, and not a number at x = 0.5 when asked to.
class SquareCurve : public wxPlotCurve {
public:
    // A default curve has no data, and CreateFromCurve refuses it, as the first test shows.
    // CreateRefData gives this one data so it can be sampled.
    explicit SquareCurve(bool holeAtHalf = false) : m_hole(holeAtHalf) { m_refData = CreateRefData(); }
    // The exact comparison hits only when a sample lands exactly on 0.5, as it does with start 0
    // and step 0.5.
    double GetY(double x) const override { return m_hole && x == 0.5 ? kNaN : x * x; }

private:
    bool m_hole;
};

// Point data that can make its share exclusive (the toolkit clones the
// shared data for that).
class UnsharablePlotData : public wxPlotData {
public:
    explicit UnsharablePlotData(const wxPlotData& d) : wxPlotData(d) {}
    // AllocExclusive is protected, so this derived handle exposes it.
    void Unshare() { AllocExclusive(); }
};

// --- Creation and ownership --------------------------------------------------

TEST(PlotDataTest, RefusedCreationLeavesTheReceiverAsItWas)
{
    wxPlotData d = Make({0, 1}, {2, 3});
    double* x = HeapArray({1, 2, 3});
    double* y = HeapArray({1, 2, 3});
    // Each call is refused: no points, a missing array, a count below 1, empty source data, or a
    // curve without data.
    EXPECT_FALSE(d.Create(x, y, 0, false));
    EXPECT_FALSE(d.Create(nullptr, y, 3, false));
    EXPECT_FALSE(d.Create(x, nullptr, 3, false));
    EXPECT_FALSE(d.Create(0, true));
    EXPECT_FALSE(d.Create(-4, true));
    EXPECT_FALSE(d.Create(wxPlotData()));
    EXPECT_FALSE(d.CreateFromCurve(wxPlotCurve(), 0, 1, 3));
    EXPECT_EQ(d.GetCount(), 2);
    EXPECT_EQ(Ys(d), (std::vector<double>{2, 3}));
    // Refused calls leave the arrays with the caller, who frees them here.
    std::free(x);
    std::free(y);

    wxPlotData empty;
    EXPECT_FALSE(empty.Ok());
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetXArray(), nullptr);
    EXPECT_EQ(empty.GetImagArray(), nullptr);
    EXPECT_FALSE(empty.IsXOrdered());
    // Data with no points give the zero rectangle.
    EXPECT_EQ(empty.GetBoundingRect(), wxRect2DDouble(0, 0, 0, 0));
    EXPECT_FALSE(wxNullPlotData.Ok());
    EXPECT_STREQ(d.GetClassInfo()->GetClassName(), wxT("wxPlotData"));
    EXPECT_TRUE(d.IsKindOf(wxCLASSINFO(wxPlotCurve)));
}

TEST(PlotDataTest, AdoptsArraysWithoutCopying)
{
    double* x = HeapArray({0, 1, 2});
    double* y = HeapArray({5, 3, 4});
    wxPlotData d(x, y, 3);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetCount(), 3);
    EXPECT_EQ(d.GetXArray(), x);
    EXPECT_EQ(d.GetYArray(), y);
    EXPECT_EQ(d.GetImagArray(), nullptr);
    // x runs from 0 to 2 and y from 3 to 5, so the rectangle is (0, 3, 2, 2).
    ExpectRect(d, 0, 3, 2, 2);
    EXPECT_TRUE(d.IsXOrdered());
    // The arrays go with the last handle (a leak would fail the sanitizer
    // build).
}

TEST(PlotDataTest, LentArraysAreNeverFreedOrReallocated)
{
    double x[4] = {0, 1, 2, 3};
    double y[4] = {4, 5, 6, 7};
    {
        // The fourth argument lends the arrays: the data use them in place and leave them to the
        // caller.
        wxPlotData d(x, y, 4, true);
        EXPECT_EQ(d.GetXArray(), x);
        d.SetYValue(0, 9);  // lent arrays are written through
        EXPECT_EQ(y[0], 9);
    }
    {
        wxPlotData d(x, y, 4, true);
        // Growing cannot reallocate lent memory, so the data move to arrays of their own. Later
        // writes therefore leave x untouched.
        ASSERT_TRUE(d.Resize(6, true));
        EXPECT_NE(d.GetXArray(), x);
        EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2, 3, 0, 0}));
        d.SetXValue(0, 42);
        EXPECT_EQ(x[0], 0);
    }
    {
        wxPlotData d(x, y, 4, true);
        // Growing through ExtendTo also moves the data to owned arrays. The new point gets y = -1,
        // and the lent x stays as it was.
        ASSERT_TRUE(d.ExtendTo(5, 1, -1));
        EXPECT_EQ(d.GetCount(), 5);
        EXPECT_EQ(d.GetYValue(4), -1);
        EXPECT_EQ(x[3], 3);
    }
    {
        wxPlotData d(x, y, 4, true);
        d.SetImagArray(HeapArray({1, 2, 3, 4}));  // adopted, freed with the data
        d.SetImagArray(HeapArray({5, 6, 7, 8}));  // the first one is freed
        EXPECT_EQ(d.GetImagArray()[3], 8);
        d.SetImagArray(x);  // our own lent x: kept as a copy
        EXPECT_NE(d.GetImagArray(), x);
        EXPECT_EQ(d.GetImagArray()[1], 1);
    }
    // After every block the lent x is as it began. Only y[0], written through in the first block,
    // changed.
    EXPECT_EQ(x[1], 1);
}

TEST(PlotDataTest, OneArrayForBothAxesIsTakenApart)
{
    double* a = HeapArray({0, 1, 2});
    wxPlotData d;
    // The data split one array into two, so writing y does not show in x.
    ASSERT_TRUE(d.Create(a, a, 3, false));
    EXPECT_NE(d.GetXArray(), d.GetYArray());
    d.SetYValue(0, 5);
    EXPECT_EQ(d.GetXValue(0), 0);
    ExpectTrueToData(d, "after SetYValue");

    double lent[3] = {3, 2, 1};
    wxPlotData e;
    // Both axes are lent as one array, and the data still split them. Writing x reaches neither
    // the other axis nor the lent array.
    ASSERT_TRUE(e.Create(lent, lent, 3, true));
    e.SetXValue(0, 7);
    EXPECT_EQ(e.GetYValue(0), 3);
    EXPECT_EQ(lent[0], 3);

    // Two pointers into one heap block cannot both be freed: refused.
    double* b = HeapArray({0, 1, 2, 3});
    wxPlotData f = Make({9}, {9});
    // b and b + 1 overlap within one block, so the call is refused and f keeps its point.
    EXPECT_FALSE(f.Create(b, b + 1, 3, false));
    EXPECT_EQ(f.GetXValue(0), 9);
    std::free(b);
}

TEST(PlotDataTest, CreateByCountGivesPointsAtTheOrigin)
{
    // Both values of the second argument are expected to give zeros.
    for (bool zero : {true, false}) {
        wxPlotData d(4, zero);
        ASSERT_TRUE(d.Ok());
        EXPECT_EQ(Xs(d), (std::vector<double>{0, 0, 0, 0}));
        EXPECT_EQ(Ys(d), (std::vector<double>{0, 0, 0, 0}));
        ExpectRect(d, 0, 0, 0, 0);
        // The values are the caller's to write: no bisection over them until
        // UpdateBoundingRect has seen them.
        EXPECT_FALSE(d.IsXOrdered());
        for (int i = 0; i < 4; ++i)
            d.GetXArray()[i] = 3 - i;
        EXPECT_EQ(d.FindIndexOfX(3, wxPLOTDATA_FIND_NEAREST), 0);
        // A single-value edit does not establish the order either.
        d.SetYValue(1, 5);
        EXPECT_FALSE(d.IsXOrdered());

        // Filling point by point keeps the rectangle true.
        for (int i = 0; i < 4; ++i)
            d.SetPoint(i, i + 1, 10 - i);
        ExpectRect(d, 1, 7, 3, 3);
        d.UpdateBoundingRect();
        EXPECT_TRUE(d.IsXOrdered());
    }
}

TEST(PlotDataTest, CreateFromTheReceiversOwnArraysKeepsThemAlive)
{
    // The sole holder hands its arrays back (fewer points): they change
    // hands, no copy, and stay valid.
    wxPlotData d = Make({0, 1, 2, 3}, {4, 5, 6, 7});
    double* x = d.GetXArray();
    double* y = d.GetYArray();
    // Three of the four points are handed back: the same memory, only shorter.
    ASSERT_TRUE(d.Create(x, y, 3, false));
    EXPECT_EQ(d.GetXArray(), x);
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Ys(d), (std::vector<double>{4, 5, 6}));
    ExpectTrueToData(d, "handed over");

    // Shared with another handle, lent, or swapped into one array: the
    // receiver gets copies it owns, the other handle keeps its own points.
    const struct {
        bool share, lend;
    } cases[] = {{true, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "share " << c.share << " lend " << c.lend);
        wxPlotData e = Make({0, 1, 2}, {4, 5, 6});
        wxPlotData other;
        if (c.share)
            other = e;
        // Each call passes the receiver's own y array as x and its x array as y.
        ASSERT_TRUE(e.Create(e.GetYArray(), e.GetXArray(), 3, c.lend));
        EXPECT_EQ(Xs(e), (std::vector<double>{4, 5, 6}));
        EXPECT_EQ(Ys(e), (std::vector<double>{0, 1, 2}));
        // Writing to e after the swap shows whether the other handle still holds the old points.
        e.SetXValue(0, 99);
        if (c.share) {
            EXPECT_EQ(Xs(other), (std::vector<double>{0, 1, 2}));
            EXPECT_EQ(Ys(other), (std::vector<double>{4, 5, 6}));
        }
    }

    // Reaching past the end of a held array is refused, nothing changed.
    wxPlotData f = Make({0, 1, 2}, {4, 5, 6});
    // Three values starting at x + 1 reach one past the end, and so do four values starting at x.
    EXPECT_FALSE(f.Create(f.GetXArray() + 1, f.GetYArray(), 3, false));
    EXPECT_FALSE(f.Create(f.GetXArray(), f.GetYArray(), 4, true));
    EXPECT_EQ(Xs(f), (std::vector<double>{0, 1, 2}));
    // A part that fits is copied.
    ASSERT_TRUE(f.Create(f.GetXArray() + 1, f.GetYArray() + 1, 2, false));
    EXPECT_EQ(Xs(f), (std::vector<double>{1, 2}));
    EXPECT_EQ(Ys(f), (std::vector<double>{5, 6}));
}

TEST(PlotDataTest, CreateFromCurveSamplesEveryStep)
{
    wxPlotData d;
    // Three samples from start 0 with step 0.5 give x = 0, 0.5, 1 and y = x * x.
    ASSERT_TRUE(d.CreateFromCurve(SquareCurve(), 0, 0.5, 3));
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 0.25, 1}));
    ExpectRect(d, 0, 0, 1, 1);

    ASSERT_TRUE(d.CreateFromCurve(SquareCurve(true), 0, 0.5, 3));
    // The NaN sample at 0.5 is stored as 0.
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 0, 1}));

    EXPECT_FALSE(d.CreateFromCurve(SquareCurve(), kNaN, 0.5, 3));
    EXPECT_FALSE(d.CreateFromCurve(SquareCurve(), 0, kInf, 3));
    EXPECT_FALSE(d.CreateFromCurve(SquareCurve(), 0, 1, 0));
    // The refused calls keep the three points from the last good one.
    EXPECT_EQ(d.GetCount(), 3);

    // Steps that run past the largest double give (0, 0).
    ASSERT_TRUE(d.CreateFromCurve(SquareCurve(), DBL_MAX, DBL_MAX, 2));
    EXPECT_EQ(d.GetXValue(1), 0);
    EXPECT_EQ(d.GetYValue(1), 0);

    // Sampling itself: the old points are read before they are replaced.
    wxPlotData self = Make({0, 2}, {0, 4});
    // The old points (0, 0) and (2, 4) are interpolated at 0, 0.5, ..., 2. Since y = 2x between
    // them, the samples run from 0 to 4.
    ASSERT_TRUE(self.CreateFromCurve(self, 0, 0.5, 5));
    EXPECT_EQ(Ys(self), (std::vector<double>{0, 1, 2, 3, 4}));
}

TEST(PlotDataTest, CopyMakesIndependentOwnedArrays)
{
    double x[3] = {0, 1, 2};
    double y[3] = {3, 4, 5};
    // Lent arrays plus an adopted imaginary array, an option and a pen, to see which of them a
    // copy carries.
    wxPlotData source(x, y, 3, true);
    source.SetImagArray(HeapArray({7, 8, 9}));
    source.SetOption("Header", "h", true);
    source.SetPen(0, wxGenericPen(wxGenericColour(1, 2, 3), 4));

    wxPlotData copy;
    // With false as the second argument only the points are copied: there are no options and the
    // pen is back to width 1.
    ASSERT_TRUE(copy.Copy(source, false));
    // Handles compare by their data, so the copy is unequal even though its points match.
    EXPECT_TRUE(copy != source);
    EXPECT_NE(copy.GetXArray(), x);
    EXPECT_NE(copy.GetImagArray(), source.GetImagArray());
    EXPECT_EQ(Xs(copy), Xs(source));
    EXPECT_EQ(copy.GetImagArray()[2], 9);
    EXPECT_EQ(copy.GetOptionCount(), 0);
    EXPECT_EQ(copy.GetPen(0).GetWidth(), 1);
    copy.SetXValue(0, -1);
    copy.GetImagArray()[0] = 0;
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(source.GetImagArray()[0], 7);
    // The copy owns its arrays: resizing them is its own business.
    EXPECT_TRUE(copy.Resize(10, true));

    wxPlotData all;
    ASSERT_TRUE(all.Copy(source, true));
    EXPECT_EQ(all.GetOption("Header"), "h");
    EXPECT_EQ(all.GetPen(0).GetWidth(), 4);
    // An empty source is refused, and the earlier three points remain.
    EXPECT_FALSE(all.Copy(wxPlotData(), true));
    EXPECT_EQ(all.GetCount(), 3);
}

TEST(PlotDataTest, CopyFromItselfOrASharerKeepsThePoints)
{
    wxPlotData d = Make({0, 1, 2}, {5, 6, 7});
    // Copying from the same handle keeps its points.
    ASSERT_TRUE(d.Copy(d, true));
    EXPECT_EQ(Ys(d), (std::vector<double>{5, 6, 7}));

    wxPlotData e(d);
    double* shared = d.GetXArray();
    // e shares d's data. Copying from e gives d new arrays and leaves e on the old ones.
    ASSERT_TRUE(d.Copy(e, false));
    EXPECT_TRUE(d != e);
    EXPECT_NE(d.GetXArray(), shared);
    EXPECT_EQ(Xs(d), Xs(e));
    EXPECT_EQ(e.GetXArray(), shared);

    // Creating from itself shares itself.
    EXPECT_TRUE(d.Create(d));
    EXPECT_EQ(d.GetCount(), 3);
}

TEST(PlotDataTest, HandlesShareAndCloningIsDeep)
{
    wxPlotData d = Make({0, 1, 2}, {0, 1, 0});
    d.SetImagArray(HeapArray({1, 1, 1}));
    // The copy constructor shares the data. A write through either handle, and the change it makes
    // to the extent, shows in both.
    wxPlotData shared(d);
    EXPECT_TRUE(shared == d);
    EXPECT_EQ(shared.GetXArray(), d.GetXArray());
    shared.SetYValue(1, 9);
    EXPECT_EQ(d.GetYValue(1), 9);
    // y is now 0, 9, 0, so the rectangle is (0, 0, 2, 9).
    ExpectRect(d, 0, 0, 2, 9);

    UnsharablePlotData clone(d);
    // After Unshare the clone holds its own x, y and imaginary arrays, with the same values and
    // extent, and its writes do not reach d.
    clone.Unshare();
    EXPECT_TRUE(clone != d);
    EXPECT_NE(clone.GetXArray(), d.GetXArray());
    EXPECT_NE(clone.GetYArray(), d.GetYArray());
    EXPECT_NE(clone.GetImagArray(), d.GetImagArray());
    EXPECT_EQ(Ys(clone), Ys(d));
    EXPECT_EQ(clone.GetImagArray()[2], 1);
    EXPECT_EQ(clone.GetBoundingRect(), d.GetBoundingRect());
    clone.SetYValue(1, 0);
    EXPECT_EQ(d.GetYValue(1), 9);

    // Destroy drops only this handle's share.
    shared.Destroy();
    EXPECT_FALSE(shared.Ok());
    EXPECT_EQ(d.GetCount(), 3);
}

TEST(PlotDataTest, ResizeKeepsPointsAndZeroesNewOnes)
{
    wxPlotData d = Make({1, 2, 3}, {4, 5, 6});
    d.SetImagArray(HeapArray({7, 8, 9}));
    // Growing keeps the first points and zeroes the new ones in every array. It also keeps the
    // extent and order true.
    ASSERT_TRUE(d.Resize(5, true));
    EXPECT_EQ(Xs(d), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_EQ(Ys(d), (std::vector<double>{4, 5, 6, 0, 0}));
    EXPECT_EQ(d.GetImagArray()[2], 9);
    EXPECT_EQ(d.GetImagArray()[4], 0);
    ExpectTrueToData(d, "grown");
    double* before = d.GetXArray();
    // The same size with false makes no new array.
    EXPECT_TRUE(d.Resize(5, false));
    EXPECT_EQ(d.GetXArray(), before);
    // A count of 0 is refused, and so is resizing data with no points.
    EXPECT_FALSE(d.Resize(0, true));
    EXPECT_FALSE(wxPlotData().Resize(3, true));
    ASSERT_TRUE(d.Resize(2, false));
    EXPECT_EQ(Ys(d), (std::vector<double>{4, 5}));
    // Two points are left, (1, 4) and (2, 5), so the rectangle is (1, 4, 1, 1).
    ExpectRect(d, 1, 4, 1, 1);
}

// --- The cached extent and order ---------------------------------------------

struct ExtentCase {
    std::vector<double> x, y;
    wxRect2DDouble rect;
    bool ordered;
};

TEST(PlotDataTest, UpdateBoundingRectCoversFinitePoints)
{
    // In the first case the NaN point drops out: x spans 0 to 2 and y spans -1 to 1, giving (0,
    // -1, 2, 2), and the NaN breaks the order. In the infinite case only (0, 6) is finite, yet the
    // order holds since -inf <= 0 <= inf. In the last case x1 - x0 would be 2 * DBL_MAX, which
    // overflows, and the expected width is DBL_MAX.
    const ExtentCase cases[] = {
        {{0, kNaN, 2, 1}, {1, 5, -1, 0}, wxRect2DDouble(0, -1, 2, 2), false},
        {{0, 1, 1, 2}, {0, 0, 0, 0}, wxRect2DDouble(0, 0, 2, 0), true},
        {{0, 2, 1}, {0, 0, 0}, wxRect2DDouble(0, 0, 2, 0), false},
        // Points without a finite y count for the order, not the extent.
        {{0, 1, 2}, {kNaN, kInf, kNaN}, wxRect2DDouble(0, 0, 0, 0), true},
        // A NaN x breaks the order wherever it is.
        {{kNaN, kNaN}, {1, 2}, wxRect2DDouble(0, 0, 0, 0), false},
        {{1, 2, kNaN}, {1, 2, 3}, wxRect2DDouble(1, 1, 1, 1), false},
        {{-kInf, 0, kInf}, {5, 6, 7}, wxRect2DDouble(0, 6, 0, 0), true},
        {{3}, {-2}, wxRect2DDouble(3, -2, 0, 0), true},
        // Finite extremes whose span overflows still give a finite rectangle.
        {{-DBL_MAX, DBL_MAX}, {0, 1}, wxRect2DDouble(-DBL_MAX, 0, DBL_MAX, 1), true},
    };
    for (const ExtentCase& c : cases) {
        wxPlotData d = Make(c.x, c.y);
        d.UpdateBoundingRect();
        EXPECT_EQ(d.GetBoundingRect(), c.rect) << "x[0] " << c.x[0];
        EXPECT_EQ(d.IsXOrdered(), c.ordered) << "x[0] " << c.x[0];
    }
}

TEST(PlotDataTest, SingleEditsKeepExtentAndOrderTrue)
{
    wxPlotData d = Make({0, 1, 2}, {0, 1, 2});
    d.SetPoint(1, 5, 5);  // grows; the order is now broken
    ExpectRect(d, 0, 0, 5, 5);
    EXPECT_FALSE(d.IsXOrdered());
    d.SetPoint(1, 1, 1);  // back inside: shrinks and is ordered again
    ExpectRect(d, 0, 0, 2, 2);
    EXPECT_TRUE(d.IsXOrdered());
    d.SetPoint(2, 1, 1);  // an edge moves inward
    // Read first through a plain curve handle sharing the data.
    const wxPlotCurve asCurve(d);
    EXPECT_EQ(asCurve.GetBoundingRect(), wxRect2DDouble(0, 0, 1, 1));
    ExpectRect(d, 0, 0, 1, 1);
    EXPECT_TRUE(d.IsXOrdered());

    wxPlotData e = Make({0, 1, 2}, {0, 0, 0});
    // x is now -3, 1, 2, a span of 5.
    e.SetXValue(0, -3);
    ExpectRect(e, -3, 0, 5, 0);
    e.SetXValue(0, 0);
    e.SetXValue(2, 1.5);
    // x is now 0, 1, 1.5.
    ExpectRect(e, 0, 0, 1.5, 0);
    e.SetXValue(0, 5);  // the left edge leaves for the right
    // x is now 5, 1, 1.5: the least is 1 and the greatest is 5.
    ExpectRect(e, 1, 0, 4, 0);
    EXPECT_FALSE(e.IsXOrdered());

    wxPlotData one = Make({0}, {0});
    // One point gives a rectangle of size zero at that point.
    one.SetXValue(0, 7);
    ExpectRect(one, 7, 0, 0, 0);
    one.SetYValue(0, -2);
    ExpectRect(one, 7, -2, 0, 0);
    one.SetPoint(0, wxPoint2DDouble(1, 1));
    ExpectRect(one, 1, 1, 0, 0);

    // Out-of-range indices change nothing.
    d.SetPoint(3, 100, 100);
    d.SetXValue(-1, 100);
    d.SetYValue(3, 100);
    ExpectRect(d, 0, 0, 1, 1);
}

TEST(PlotDataTest, ASetRectangleHoldsUntilARecalculation)
{
    wxPlotData d = Make({0, 1, 2}, {0, 1, 2});
    const wxRect2DDouble set(-5, -5, 20, 20);
    // After an edit that moved an edge inward (a recalculation pending) and
    // without one.
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending);
        if (pending)
            d.SetXValue(2, 1.5);
        // The set rectangle stands through a look-up, which must not recalculate it, until
        // UpdateBoundingRect is called.
        d.SetBoundingRect(set);
        EXPECT_EQ(d.GetBoundingRect(), set);
        // Whether x is 0, 1, 1.5 or 0, 1, 2, the point nearest 1.2 is index 1.
        EXPECT_EQ(d.FindIndexOfX(1.2, wxPLOTDATA_FIND_NEAREST), 1);
        EXPECT_EQ(d.GetBoundingRect(), set);
        d.UpdateBoundingRect();  // the points' own rectangle again
        ExpectTrueToData(d, "after the recalculation");
    }
}

TEST(PlotDataTest, SingleEditsKeepARectangleTheCallerSet)
{
    // On (0, 0), (1, 1), (2, 2) with the rectangle (-10, -10, 30, 30) set:
    // an edit whose old point lay strictly inside keeps it, grown to take
    // the new point; otherwise the points' own rectangle comes back.
    const wxRect2DDouble set(-10, -10, 30, 30);
    const double nan = kNaN;
    const struct Case {
        const char* what;
        int kind;  // 0 SetPoint, 1 SetXValue, 2 SetYValue
        int index;
        double x, y;  // y unused by SetXValue, x by SetYValue
        wxRect2DDouble rect;
    } cases[] = {
        {"a point moved inside", 0, 1, 1.2, 1.3, set},
        {"a point moved beyond the right edge", 0, 1, 50, 1, {-10, -10, 60, 30}},
        {"a point moved beyond left and top", 0, 1, -20, 40, {-20, -10, 40, 50}},
        {"an edge point moved inside", 0, 2, 1.5, 1.5, set},
        {"a point that is not a number", 0, 1, nan, 1, set},
        {"an x within the rectangle", 1, 1, 5, 0, {0, 0, 5, 2}},
        {"an x beyond it", 1, 1, 25, 0, {-10, -10, 35, 30}},
        {"a y beyond it", 2, 0, 0, -15, {-10, -15, 30, 35}},
        {"a y within it", 2, 2, 0, 1.5, {0, 0, 2, 1.5}},
        {"an x that is not a number", 1, 1, nan, 0, {0, 0, 2, 2}},
    };
    // For SetPoint the set rectangle stays when the old point lay inside it, growing to take a new
    // point that lies beyond it. Moving (1, 1) to (50, 1) stretches the right edge to 50, giving
    // (-10, -10, 60, 30). For SetXValue and SetYValue the table expects the set rectangle only
    // when the new value lies beyond it. A value within it, or a NaN x, gives back the points' own
    // rectangle, such as (0, 0, 5, 2) for x = 0, 5, 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxPlotData d = Make({0, 1, 2}, {0, 1, 2});
        d.SetBoundingRect(set);
        if (c.kind == 0)
            d.SetPoint(c.index, c.x, c.y);
        else if (c.kind == 1)
            d.SetXValue(c.index, c.x);
        else
            d.SetYValue(c.index, c.y);
        ExpectRect(d, c.rect.m_x, c.rect.m_y, c.rect.m_width, c.rect.m_height);
        // The order is compared with a fresh pass, whatever happened to the rectangle.
        EXPECT_EQ(d.IsXOrdered(), Compute(d).ordered);
        d.UpdateBoundingRect();
        ExpectTrueToData(d, "after a recalculation");
    }

    // The edge of the points moved inward while the set rectangle held: the
    // look-ups see the points' new extent.
    wxPlotData e = Make({0, 1, 2}, {0, 1, 2});
    e.SetBoundingRect(set);
    e.SetPoint(2, 1.5, 1.5);
    // x is now 0, 1, 1.5, so 1.9 is nearest index 2. GetY past the last x gives that point's y,
    // 1.5, while the set rectangle still stands.
    EXPECT_EQ(e.FindIndexOfX(1.9, wxPLOTDATA_FIND_NEAREST), 2);
    EXPECT_EQ(e.GetY(1.9), 1.5);
    ExpectRect(e, -10, -10, 30, 30);

    // An edit whose old point lay on the set rectangle's edge: the points'
    // own rectangle.
    wxPlotData d = Make({0, 1, 2}, {0, 1, 2});
    d.SetBoundingRect(wxRect2DDouble(0, 0, 5, 5));
    // (0, 0) lies on the set rectangle's corner. After the move the points are (1, 1), (1, 1) and
    // (2, 2).
    d.SetPoint(0, 1, 1);
    ExpectRect(d, 1, 1, 1, 1);

    // One point: the rectangle moves with it and keeps its size.
    wxPlotData one = Make({0}, {0});
    one.SetBoundingRect(set);
    // The 30x30 set rectangle is moved so that its corner sits on the point.
    one.SetPoint(0, 3, 4);
    ExpectRect(one, 3, 4, 30, 30);
    one.SetXValue(0, 5);
    ExpectRect(one, 5, 4, 30, 30);
    one.SetYValue(0, kInf);
    // An infinite y leaves no finite point, so the result is the zero rectangle.
    ExpectRect(one, 0, 0, 0, 0);
}

TEST(PlotDataTest, NonFiniteValuesNeverReachTheRectangle)
{
    wxPlotData d = Make({0, 1, 2, 3}, {0, 1, 2, 3});
    // The finite points 0 to 2 remain, and an infinite last x still keeps the order.
    d.SetXValue(3, kInf);
    ExpectRect(d, 0, 0, 2, 2);
    EXPECT_TRUE(d.IsXOrdered());
    d.SetYValue(0, -kInf);
    ExpectRect(d, 1, 1, 1, 1);
    // Only (2, 2) is finite now.
    d.SetPoint(1, kNaN, 1);
    EXPECT_FALSE(d.IsXOrdered());
    ExpectRect(d, 2, 2, 0, 0);
    d.SetPoint(2, kNaN, kNaN);
    ExpectRect(d, 0, 0, 0, 0);
    d.SetPoint(1, 1, 1);
    d.SetPoint(2, 2, 2);
    EXPECT_TRUE(d.IsXOrdered());
    ExpectRect(d, 1, 1, 1, 1);
    // A count of -1 reaches the end, so every x becomes NaN.
    d.SetXValues(0, -1, kNaN);
    ExpectRect(d, 0, 0, 0, 0);
    EXPECT_FALSE(d.IsXOrdered());
}

TEST(PlotDataTest, RangeSettersCoverTheirRangeAndKeepTheCaches)
{
    wxPlotData d = Make({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0});
    // A count of -1 runs from the start index to the last point.
    d.SetYValues(1, -1, 9);
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 9, 9, 9, 9}));
    ExpectRect(d, 0, 0, 4, 9);
    // Ranges that run past the end or start outside the points are refused, and a count of 0
    // writes nothing.
    d.SetYValues(3, 5, 1);
    d.SetYValues(-1, 2, 1);
    d.SetYValues(5, 1, 1);
    d.SetYValues(0, 0, 1);
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 9, 9, 9, 9}));
    d.SetYValues(1, 4, 0);
    ExpectRect(d, 0, 0, 4, 0);

    // Starting at 10 with step 0.5 for three points gives 10, 10.5, 11, so x now runs from 3 to
    // 11.
    d.SetXStepValues(0, 3, 10, 0.5);
    EXPECT_EQ(Xs(d), (std::vector<double>{10, 10.5, 11, 3, 4}));
    EXPECT_FALSE(d.IsXOrdered());
    ExpectRect(d, 3, 0, 8, 0);
    // Writing x = 0 to 4 with step 1 orders the data again.
    d.SetXStepValues(0, -1, 0, 1);
    EXPECT_TRUE(d.IsXOrdered());
    ExpectRect(d, 0, 0, 4, 0);
    // Starting at 1 with step -2 for two points gives y[2] = 1 and y[3] = -1.
    d.SetYStepValues(2, 2, 1, -2);
    EXPECT_EQ(Ys(d), (std::vector<double>{0, 0, 1, -1, 0}));
    d.SetXValues(1, 2, 7);
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 7, 7, 3, 4}));
    EXPECT_FALSE(d.IsXOrdered());
    ExpectTrueToData(d, "SetXValues");
}

TEST(PlotDataTest, HugeCountsAreRefusedNotWrappedAround)
{
    // start + count would overflow an int: every range must be refused
    // rather than wrap to a small end and run past the points.
    wxPlotData d = Make({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
    for (int start : {1, 2, 4}) {
        SCOPED_TRACE(start);
        d.SetXValues(start, INT_MAX, 9);
        d.SetYValues(start, INT_MAX, 9);
        d.SetXStepValues(start, INT_MAX, 9, 1);
        d.SetYStepValues(start, INT_MAX, 9, 1);
        EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2, 3, 4}));
        EXPECT_EQ(Ys(d), (std::vector<double>{0, 1, 2, 3, 4}));
        EXPECT_FALSE(d.GetSlice(start, INT_MAX).Ok());
        EXPECT_FALSE(d.RemovePoints(start, INT_MAX).Ok());
        EXPECT_EQ(d.GetMeanY(start, INT_MAX), 0.0);
    }
}

TEST(PlotDataTest, RandomEditsNeverLeaveTheCachesStale)
{
    // The pool repeats 2 and holds NaN and both infinities.
    std::mt19937 rng(20261214);
    const double pool[] = {-3, -1, 0, 0.5, 1, 2, 2, 4, 7, kNaN, kInf, -kInf};
    auto value = [&]() { return pool[rng() % (sizeof(pool) / sizeof(pool[0]))]; };
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + int(rng() % 7);
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = value();
        }
        wxPlotData d = Make(x, y);
        for (int step = 0; step < 60; ++step) {
            const int i = int(rng() % n);
            // count ranges from -1 to n - 1, so both -1 (to the end) and 0 occur, and some ranges
            // pass the end.
            const int count = int(rng() % (n + 1)) - 1;
            switch (rng() % 7) {
            case 0: d.SetPoint(i, value(), value()); break;
            case 1: d.SetXValue(i, value()); break;
            case 2: d.SetYValue(i, value()); break;
            case 3: d.SetXValues(i, count, value()); break;
            case 4: d.SetYValues(i, count, value()); break;
            case 5: d.SetXStepValues(i, count, value(), 0.5); break;
            default: d.SetYStepValues(i, count, value(), -1); break;
            }
            // After every single edit the caches must match a fresh pass.
            const Truth t = Compute(d);
            ASSERT_EQ(d.GetBoundingRect(), t.rect) << "round " << round << " step " << step;
            ASSERT_EQ(d.IsXOrdered(), t.ordered) << "round " << round << " step " << step;
        }
    }
}

TEST(PlotDataTest, ExtendToGrowsFromTheLastPoint)
{
    wxPlotData d = Make({0, 1, 2, 3}, {5, 6, 7, 8});
    // x continues from the last x with step 1, giving 4 and 5, and the new points get y = 0.
    ASSERT_TRUE(d.ExtendTo(6, 1, 0));
    EXPECT_EQ(d.GetCount(), 6);
    EXPECT_EQ(Ys(d), (std::vector<double>{5, 6, 7, 8, 0, 0}));
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    ExpectRect(d, 0, 0, 5, 8);
    EXPECT_TRUE(d.IsXOrdered());
    // A smaller count cuts the points down, leaving x = 0, 1 and y = 5, 6.
    ASSERT_TRUE(d.ExtendTo(2, 1, 0));
    EXPECT_EQ(d.GetCount(), 2);
    ExpectRect(d, 0, 5, 1, 1);
    // Data with no points have nothing to extend from.
    EXPECT_FALSE(wxPlotData().ExtendTo(4, 1, 0));
}

TEST(PlotDataTest, SetImagArrayAdoptsOnceAndNeverFreesTwice)
{
    wxPlotData d = Make({0, 1}, {2, 3});
    double* imag = HeapArray({4, 5});
    d.SetImagArray(imag);
    // Adopting the same pointer again must not free it.
    d.SetImagArray(imag);  // the same array again: still held, not freed
    EXPECT_EQ(d.GetImagArray(), imag);
    EXPECT_EQ(imag[1], 5);
    // An array the data already hold as x is taken as a copy.
    d.SetImagArray(d.GetXArray());  // x as imaginary parts: a copy
    EXPECT_NE(d.GetImagArray(), d.GetXArray());
    EXPECT_EQ(d.GetImagArray()[1], 1);
    d.SetImagArray(nullptr);
    EXPECT_EQ(d.GetImagArray(), nullptr);
    // Empty data accept a null array.
    wxPlotData().SetImagArray(nullptr);
}

// --- New data from slices and joins ------------------------------------------

TEST(PlotDataTest, SlicesCarrySettingsAndTheirOwnExtent)
{
    wxPlotData d = Make({0, 1, 2, 3, 4}, {10, 11, 12, 13, 14});
    d.SetImagArray(HeapArray({0, 1, 2, 3, 4}));
    d.SetOption("k", "v", true);
    d.SetPen(2, wxGenericPen(wxGenericColour(1, 1, 1), 3));

    // A count of 0 takes every point from the start index, here indices 2 to 4. Imaginary parts,
    // options and pens go with the slice, and its extent and order are its own.
    const wxPlotData s = d.GetSlice(2, 0);
    ASSERT_EQ(s.GetCount(), 3);
    EXPECT_EQ(Xs(s), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(s.GetImagArray()[0], 2);
    EXPECT_EQ(s.GetOption("k"), "v");
    EXPECT_EQ(s.GetPen(2).GetWidth(), 3);
    ExpectRect(s, 2, 12, 2, 2);
    EXPECT_TRUE(s.IsXOrdered());
    EXPECT_EQ(d.GetCount(), 5);

    EXPECT_EQ(d.GetSlice(1, 2).GetCount(), 2);
    // 4 + 2 passes the end, start 5 has no point, and a negative start is refused.
    EXPECT_FALSE(d.GetSlice(4, 2).Ok());
    EXPECT_FALSE(d.GetSlice(5, -1).Ok());
    EXPECT_FALSE(d.GetSlice(-1, 2).Ok());
    EXPECT_FALSE(wxPlotData().GetSlice(0, 1).Ok());
}

TEST(PlotDataTest, InsertAndAppendKeepPointsWithTheirParts)
{
    wxPlotData a = Make({0, 1, 2}, {0, 0, 0});
    wxPlotData b = Make({10, 11}, {5, 6});
    // The points of b go before index 0. The result is new data, and a is left with its 3 points.
    const wxPlotData first = a.InsertPoints(b, 0);
    EXPECT_EQ(Xs(first), (std::vector<double>{10, 11, 0, 1, 2}));
    EXPECT_FALSE(first.IsXOrdered());
    // x spans 0 to 11 and y spans 0 to 6.
    ExpectRect(first, 0, 0, 11, 6);
    const wxPlotData mid = a.InsertPoints(b, 1);
    EXPECT_EQ(Xs(mid), (std::vector<double>{0, 10, 11, 1, 2}));
    // Inserting at index 3, the count, is the same as appending.
    const wxPlotData last = a.InsertPoints(b, 3);
    const wxPlotData appended = a.AppendPoints(b);
    EXPECT_EQ(Xs(last), Xs(appended));
    EXPECT_EQ(Ys(appended), (std::vector<double>{0, 0, 0, 5, 6}));
    EXPECT_TRUE(appended.IsXOrdered());
    // An index past the count, or a negative one, is refused, and so is appending empty data.
    EXPECT_FALSE(a.InsertPoints(b, 4).Ok());
    EXPECT_FALSE(a.InsertPoints(b, -1).Ok());
    EXPECT_FALSE(a.AppendPoints(wxPlotData()).Ok());
    EXPECT_EQ(a.GetCount(), 3);

    // Imaginary parts travel only when both have them.
    EXPECT_EQ(a.AppendPoints(b).GetImagArray(), nullptr);
    a.SetImagArray(HeapArray({1, 2, 3}));
    EXPECT_EQ(a.AppendPoints(b).GetImagArray(), nullptr);
    b.SetImagArray(HeapArray({4, 5}));
    const wxPlotData both = a.InsertPoints(b, 1);
    ASSERT_NE(both.GetImagArray(), nullptr);
    // a's parts 1, 2, 3, with b's parts 4, 5 inserted after the first.
    EXPECT_EQ(std::vector<double>(both.GetImagArray(), both.GetImagArray() + 5),
              (std::vector<double>{1, 4, 5, 2, 3}));
    // Joining data with itself.
    EXPECT_EQ(Xs(a.AppendPoints(a)), (std::vector<double>{0, 1, 2, 0, 1, 2}));
}

TEST(PlotDataTest, RemovePointsTable)
{
    const wxPlotData d = Make({0, 1, 2, 3, 4}, {4, 3, 2, 1, 0});
    struct Case {
        int start, count;
        std::vector<double> x;  // empty: no data
    } cases[] = {
        {0, 2, {2, 3, 4}}, {1, 3, {0, 4}}, {1, -1, {0}}, {0, 5, {}}, {2, 4, {}},
        {5, 0, {0, 1, 2, 3, 4}}, {6, -1, {}}, {-1, 2, {}}, {4, 1, {0, 1, 2, 3}},
    };
    // A count of -1 runs to the end. Removing every point gives no data. A range past the end,
    // such as (2, 4), or a start past the count is refused. (5, 0) removes nothing and returns all
    // five points.
    for (const Case& c : cases) {
        const wxPlotData r = d.RemovePoints(c.start, c.count);
        if (c.x.empty()) {
            EXPECT_FALSE(r.Ok()) << c.start << "," << c.count;
        } else {
            ASSERT_TRUE(r.Ok()) << c.start << "," << c.count;
            EXPECT_EQ(Xs(r), c.x) << c.start << "," << c.count;
            ExpectTrueToData(r, "removed");
        }
    }
    // Removing index 0 leaves x = 1 to 4 with y = 3 to 0. Removing index 3 then leaves (1, 3), (2,
    // 2) and (3, 1), so the rectangle is (1, 1, 2, 2).
    ExpectRect(d.RemovePoints(0, 1).RemovePoints(3, 1), 1, 1, 2, 2);
    EXPECT_EQ(d.GetCount(), 5);
}

// --- Look-ups -------------------------------------------------------------------

TEST(PlotDataTest, FindIndexOfXOnOrderedData)
{
    // Mode 0 takes the nearest point, with 1.5 going to index 2. Mode 1 takes the point at or
    // below, mode 2 the point at or above, and beyond the ends the end points answer. Infinity
    // finds the last point in mode 0, NaN finds the first in mode 2, and mode 7 on 0.1 gives 0.
    const wxPlotData d = Make({0, 1, 2, 3}, {0, 0, 0, 0});
    ASSERT_TRUE(d.IsXOrdered());
    const struct {
        double x;
        int mode, expected;
    } cases[] = {
        {1.4, 0, 1}, {1.6, 0, 2}, {1.5, 0, 2}, {1.4, 1, 1}, {1.4, 2, 2}, {2, 1, 2},
        {2, 2, 2},   {-5, 2, 0},  {9, 1, 3},   {-5, 1, 0},  {9, 2, 3},  {0, 1, 0},
        {3, 2, 3},   {0.1, 7, 0}, {2.9, 1, 2}, {kInf, 0, 3}, {kNaN, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.FindIndexOfX(c.x, c.mode), c.expected) << c.x << " mode " << c.mode;
}

TEST(PlotDataTest, EqualXAnswerWhereTheBisectionMeetsThem)
{
    // With equal x the answer is whichever equal point the bisection lands on, the same in every
    // mode. In the first case that is index 2, the middle of the three 1s.
    const struct {
        std::vector<double> x;
        double q;
        int expected;  // every mode
    } cases[] = {
        {{0, 1, 1, 1, 2}, 1, 2},
        {{0, 1, 1, 1, 1, 1, 1, 1, 9}, 1, 4},
        {{0, 1, 1, 2, 3, 4, 5, 6}, 1, 2},
        {{0, 0, 0, 5}, 0, 0},
        {{0, 5, 5, 5}, 5, 3},
    };
    for (const auto& c : cases) {
        const wxPlotData d = Make(c.x, std::vector<double>(c.x.size(), 0));
        ASSERT_TRUE(d.IsXOrdered());
        for (int mode = 0; mode <= 2; ++mode)
            EXPECT_EQ(d.FindIndexOfX(c.q, mode), c.expected) << c.x.size() << " points, mode " << mode;
    }
    const wxPlotData d = Make({0, 1, 1, 1, 2}, {0, 5, 6, 7, 0});
    // x = 1 reads the y of index 2, the point the bisection lands on.
    EXPECT_EQ(d.GetY(1), 6);
    EXPECT_EQ(d.FindIndexOfXY(1, 6, 0.5), 2);
}

TEST(PlotDataTest, AnInfiniteFirstXContinuesFlat)
{
    // Left of x = 0 the first y, 1, continues flat rather than being interpolated across an
    // infinite span.
    const wxPlotData d = Make({-kInf, 0, 1}, {1, 2, 3});
    ASSERT_TRUE(d.IsXOrdered());
    const struct {
        double x, y;
    } cases[] = {{-5, 1}, {-kInf, 1}, {-1e300, 1}, {0, 2}, {0.5, 2.5}, {7, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(d.GetY(c.x), c.y) << c.x;
    EXPECT_EQ(d.FindIndexOfX(-5, wxPLOTDATA_FIND_ABOVE), 0);
    EXPECT_EQ(d.FindIndexOfX(-5, wxPLOTDATA_FIND_NEAREST), 0);
    const wxPlotData high = Make({0, 1, kInf}, {1, 2, 3});
    // Between x = 1 and an infinite last x, the last y, 3, is given.
    EXPECT_EQ(high.GetY(5), 3);
}

TEST(PlotDataTest, FindIndexOnUnorderedDataAnswersOnTheAskedSide)
{
    const wxPlotData d = Make({6, 4, 5.5}, {0, 0, 0});
    ASSERT_FALSE(d.IsXOrdered());
    // For the unordered data 6, 4, 5.5: at or above 5 is 5.5 (index 2), at or below is 4 (index
    // 1), and the nearest is 5.5, which is 0.5 away against 1.
    EXPECT_EQ(d.FindIndexOfX(5, 2), 2);
    EXPECT_EQ(d.FindIndexOfX(5, 1), 1);
    EXPECT_EQ(d.FindIndexOfX(5, 0), 2);
    EXPECT_EQ(d.FindIndexOfX(6, 1), 0);  // an equal x wins, the first point too
    EXPECT_EQ(d.FindIndexOfX(4, 2), 1);
    // Beyond every point the nearest one answers.
    EXPECT_EQ(d.FindIndexOfX(1, 1), 1);
    EXPECT_EQ(d.FindIndexOfX(9, 2), 0);

    // Against a brute-force answer on random data, NaN among them.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(rng() % 9);
        std::vector<double> v(n);
        for (double& e : v)
            e = (rng() % 10 == 0) ? kNaN : double(int(rng() % 20) - 10) / 2;
        // x equals y, so the same answer serves both FindIndexOfX and FindIndexOfY.
        const wxPlotData u = Make(v, v);
        // q takes half steps from -6 to 5.5, sometimes plus 0.25, so that it can fall between
        // values.
        const double q = double(int(rng() % 24) - 12) / 2 + 0.25 * (rng() % 2);
        for (int mode = 1; mode <= 2; ++mode) {
            bool exists = false;
            double bestSide = 0;
            for (double e : v) {
                if (std::isnan(e) || (mode == 1 ? e > q : e < q))
                    continue;
                if (!exists || (mode == 1 ? e > bestSide : e < bestSide))
                    bestSide = e;
                exists = true;
            }
            const int ix = u.FindIndexOfX(q, mode);
            const int iy = u.FindIndexOfY(q, mode);
            if (exists) {
                EXPECT_EQ(v[ix], bestSide) << "round " << round << " mode " << mode;
                EXPECT_EQ(v[iy], bestSide) << "round " << round << " mode " << mode;
            }
        }
    }
}

TEST(PlotDataTest, BisectionAgreesWithAPassOverAllPoints)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(rng() % 12);
        std::vector<double> x(n);
        double v = -5;
        for (double& e : x) {
            // Steps of 0, 1 or 2 from -5 keep x ordered while allowing repeats.
            v += double(rng() % 3);  // repeats allowed
            e = v;
        }
        const wxPlotData d = Make(x, std::vector<double>(n, 0));
        ASSERT_TRUE(d.IsXOrdered());
        // q runs from -7 up to 16.6, so it can fall outside the points.
        const double q = -7 + double(rng() % 60) / 2.5;
        const int nearest = d.FindIndexOfX(q, 0);
        // No point may be nearer to q than the one found.
        for (double e : x)
            EXPECT_LE(std::fabs(x[nearest] - q), std::fabs(e - q));
        // At or below: the greatest x not above q; at or above: the least x
        // not below q (the end points beyond the extent).
        double below = x[0], above = x[n - 1];
        for (double e : x) {
            if (e <= q)
                below = e;
        }
        for (int i = n - 1; i >= 0; --i) {
            if (x[i] >= q)
                above = x[i];
        }
        EXPECT_EQ(x[d.FindIndexOfX(q, 1)], below) << "round " << round << " q " << q;
        EXPECT_EQ(x[d.FindIndexOfX(q, 2)], above) << "round " << round << " q " << q;
    }
}

TEST(PlotDataTest, LargeOrderedDataAnswerLikeAPassOverAllPoints)
{
    // Large data with repeats and uneven steps, edited and rewritten.
    const int n = 70001;
    std::vector<double> x(n);
    std::mt19937 rng(3);
    double v = -100;
    for (double& e : x) {
        v += double(rng() % 4) * 0.25;
        e = v;
    }
    wxPlotData d = Make(x, std::vector<double>(n, 1));
    ASSERT_TRUE(d.IsXOrdered());
    auto check = [&](const char* when) {
        const std::vector<double> cur = Xs(d);
        for (int round = 0; round < 300; ++round) {
            // q runs from 2 below the first x to 2 above the last.
            const double q = cur[0] - 2 + (cur[n - 1] - cur[0] + 4) * double(rng() % 100000) / 1e5;
            double below = cur[0], above = cur[n - 1];
            // The last x not above q sits just before upper_bound, and the first x not below q
            // sits at lower_bound. Outside the points the end values stand, matching the search's
            // end points.
            const auto ub = std::upper_bound(cur.begin(), cur.end(), q);
            if (ub != cur.begin())
                below = *(ub - 1);
            const auto lb = std::lower_bound(cur.begin(), cur.end(), q);
            if (lb != cur.end())
                above = *lb;
            ASSERT_EQ(cur[d.FindIndexOfX(q, 1)], below) << when << " q " << q;
            ASSERT_EQ(cur[d.FindIndexOfX(q, 2)], above) << when << " q " << q;
            const double nearest = std::fabs(cur[d.FindIndexOfX(q, 0)] - q);
            ASSERT_LE(nearest, std::fabs(below - q)) << when;
            ASSERT_LE(nearest, std::fabs(above - q)) << when;
        }
    };
    check("first");
    // Changes of x that keep the order must not leave the search behind.
    d.SetXValues(0, n / 2, -500);
    ASSERT_TRUE(d.IsXOrdered());
    check("after SetXValues");
    // The first x at or above -499 belongs to the first point that was not moved.
    EXPECT_EQ(d.FindIndexOfX(-499, 2), n / 2);
    // x is written as 3i directly in the array. UpdateBoundingRect then refreshes the order the
    // look-ups rely on.
    for (int i = 0; i < n; ++i)
        d.GetXArray()[i] = 3.0 * i;
    d.UpdateBoundingRect();
    check("after writing the array");
    // The x at or below 3000.5 is 3000, at index 1000.
    EXPECT_EQ(d.FindIndexOfX(3000.5, 1), 1000);
    d.SetYStepValues(0, -1, 0, 2);  // y = 2i at x = 3i
    // 3000.75 lies a quarter of the way from (3000, 2000) to (3003, 2002), giving 2000.5. Outside
    // the points, the end y values continue.
    EXPECT_DOUBLE_EQ(d.GetY(3000.75), 2000.5);
    EXPECT_DOUBLE_EQ(d.GetY(-5), 0);
    EXPECT_DOUBLE_EQ(d.GetY(1e9), 2.0 * (n - 1));
    // 3000.75 still lies between 2997 and 3003, so the order holds, and the x at or above 3000.5
    // is at index 1000.
    d.SetXValue(1000, 3000.75);
    EXPECT_EQ(d.FindIndexOfX(3000.5, 2), 1000);
    ASSERT_TRUE(d.Resize(n + 5, true));  // new points at 0 break the order
    EXPECT_FALSE(d.IsXOrdered());
    // Continuing x = 3i over the five new points from index n restores the order.
    d.SetXStepValues(n, -1, 3.0 * n, 3.0);
    EXPECT_TRUE(d.IsXOrdered());
    // The point nearest to 3(n + 2) + 1 is index n + 2.
    EXPECT_EQ(d.FindIndexOfX(3.0 * (n + 2) + 1, 0), n + 2);
}

TEST(PlotDataTest, FindIndexOfYAndXY)
{
    const wxPlotData d = Make({0, 1, 5}, {0, 0, 9});
    // y is 0, 0, 9. The nearest to 8 is 9, at index 2, and 0 is found at index 0, the first of the
    // equal values. At or below 4 is 0 (index 0), and at or above it is 9 (index 2).
    EXPECT_EQ(d.FindIndexOfY(8, 0), 2);
    EXPECT_EQ(d.FindIndexOfY(0, 0), 0);
    EXPECT_EQ(d.FindIndexOfY(4, 1), 0);
    EXPECT_EQ(d.FindIndexOfY(4, 2), 2);
    // From (1, 10) the points lie about 10.05, 10 and 4.12 away. A last argument of 0 gives the
    // nearest of all, 1 gives index 1, and -1 or NaN give 0.
    EXPECT_EQ(d.FindIndexOfXY(1, 10, 0), 2);
    EXPECT_EQ(d.FindIndexOfXY(1, 10, 1), 1);
    EXPECT_EQ(d.FindIndexOfXY(1, 10, -1), 0);
    EXPECT_EQ(d.FindIndexOfXY(1, 10, kNaN), 0);
    // The point before the window stands when nothing inside is nearer.
    EXPECT_EQ(d.FindIndexOfXY(4.5, 0, 0.75), 1);
    EXPECT_EQ(d.FindIndexOfXY(4.5, 8, 0.75), 2);
    // A first point without a distance does not hide the others.
    const wxPlotData hole = Make({kNaN, 1, 2}, {0, 1, 2});
    EXPECT_EQ(hole.FindIndexOfXY(2, 2, 0), 2);
    // Data without points answer 0.
    EXPECT_EQ(wxPlotData().FindIndexOfXY(0, 0, 0), 0);
    EXPECT_EQ(wxPlotData().FindIndexOfX(0, 0), 0);
    EXPECT_EQ(wxPlotData().FindIndexOfY(0, 0), 0);
}

TEST(PlotDataTest, GetYInterpolatesAndContinuesFlat)
{
    // Between the points y = 2x. Beyond them the end values continue, NaN gives NaN, and data
    // without points give 0.
    const wxPlotData d = Make({0, 2}, {0, 4});
    const struct {
        double x, y;
    } cases[] = {{1, 2}, {0, 0}, {2, 4}, {-1, 0}, {5, 4}, {0.5, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(d.GetY(c.x), c.y) << c.x;
    EXPECT_TRUE(std::isnan(d.GetY(kNaN)));
    EXPECT_EQ(wxPlotData().GetY(1), 0.0);

    const wxPlotData sameX = Make({1, 1}, {3, 7});
    // For two points at the same x, the first one's y is given.
    EXPECT_EQ(sameX.GetY(1), 3);
    const wxPlotData flat = Make({0, 1, 3}, {2, 5, 5});
    // x = 2 lies between (1, 5) and (3, 5), so y is 5.
    EXPECT_EQ(flat.GetY(2), 5);
    // Unordered points bracket x from both sides.
    const wxPlotData unordered = Make({4, 0, 2}, {8, 0, 4});
    // The nearest points on each side are used: (0, 0) and (2, 4) for x = 1, and (2, 4) and (4, 8)
    // for x = 3. Outside the points, the least and greatest x give their own y.
    EXPECT_DOUBLE_EQ(unordered.GetY(1), 2);
    EXPECT_DOUBLE_EQ(unordered.GetY(3), 6);
    EXPECT_EQ(unordered.GetY(-1), 0);
    EXPECT_EQ(unordered.GetY(9), 8);
    // The point values themselves through the virtual call.
    const wxPlotCurve& curve = d;
    EXPECT_DOUBLE_EQ(curve.GetY(1), 2);
}

TEST(PlotDataTest, SingleValuesAndMeans)
{
    const wxPlotData d = Make({0, 1, 2}, {1, 2, 4});
    EXPECT_EQ(d.GetXValue(2), 2);
    EXPECT_EQ(d.GetYValue(2), 4);
    // Out-of-range indices read 0.
    EXPECT_EQ(d.GetXValue(3), 0);
    EXPECT_EQ(d.GetYValue(-1), 0);
    EXPECT_EQ(d.GetPoint(1), wxPoint2DDouble(1, 2));
    EXPECT_EQ(d.GetPoint(3), wxPoint2DDouble(0, 0));
    // The mean of y[1] and y[2] is (2 + 4) / 2. A count of -1 means to the end, giving (1 + 2 + 4)
    // / 3. Ranges that pass the end or start outside the points give 0.
    EXPECT_DOUBLE_EQ(d.GetMeanY(1, 2), 3);
    EXPECT_EQ(d.GetMeanY(2, 5), 0.0);
    EXPECT_DOUBLE_EQ(d.GetMeanY(0, -1), 7.0 / 3.0);
    EXPECT_EQ(d.GetMeanY(-1, 1), 0.0);
    EXPECT_EQ(d.GetMeanY(3, 1), 0.0);
    EXPECT_EQ(wxPlotData().GetMeanY(0, 1), 0.0);
}

TEST(PlotDataTest, StatisticsOverSelectedRanges)
{
    const wxPlotData d = Make({0, 1, 2, 3}, {5, 1, 9, 1});
    wxIntRangeSelection sel;
    // The ranges include both ends, so they select indices 0, 1 and 3: three points with x = 0, 1,
    // 3 and y = 5, 1, 1.
    sel.AddRange(wxIntRange(0, 1));
    sel.AddRange(wxIntRange(3, 3));
    double minP[2] = {-9, -9}, maxP[2] = {-9, -9}, meanP[2] = {-9, -9};
    int xMin = -9, xMax = -9, yMin = -9, yMax = -9;
    // Index 0 of each pair is for x and index 1 for y. The least x is 0, the least y 1, the
    // greatest x 3 and the greatest y 5, with means 4/3 and 7/3.
    EXPECT_EQ(d.GetYStatistics(sel, minP, maxP, meanP, &xMin, &xMax, &yMin, &yMax), 3);
    EXPECT_EQ(minP[0], 0);
    EXPECT_EQ(minP[1], 1);
    EXPECT_EQ(maxP[0], 3);
    EXPECT_EQ(maxP[1], 5);
    EXPECT_DOUBLE_EQ(meanP[0], 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(meanP[1], 7.0 / 3.0);
    EXPECT_EQ(xMin, 0);
    EXPECT_EQ(xMax, 3);
    EXPECT_EQ(yMin, 1);  // the first of the equal least values
    EXPECT_EQ(yMax, 0);
    // Null outputs are skipped, and the count still comes back.
    EXPECT_EQ(d.GetYStatistics(sel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              3);

    // A range past the points, an empty selection or no data: 0, nothing
    // written.
    double untouched[2] = {-9, -9};
    int index = -9;
    // The range reaches past the last point, and the whole call is refused rather than clipped.
    const wxIntRangeSelection outside(wxIntRange(2, 7));
    EXPECT_EQ(d.GetYStatistics(outside, untouched, untouched, untouched, &index, &index, &index,
                               &index),
              0);
    const wxIntRangeSelection none;
    EXPECT_EQ(d.GetYStatistics(none, untouched, untouched, untouched, &index, &index, &index,
                               &index),
              0);
    EXPECT_EQ(wxPlotData().GetYStatistics(sel, untouched, untouched, untouched, &index, &index,
                                          &index, &index),
              0);
    EXPECT_EQ(untouched[0], -9);
    EXPECT_EQ(untouched[1], -9);
    EXPECT_EQ(index, -9);
}

TEST(PlotDataTest, CrossingsAndExtremeIndices)
{
    // In each case below, the index given is the point of the crossing pair that lies nearer the
    // level, the later one on a tie. For example, y = 0, 2, 0 at level 1 gives 1, then 2.
    const wxArrayInt peak = Make({0, 1, 2}, {0, 2, 0}).FindCrossings(1);
    ASSERT_EQ(peak.GetCount(), 2u);
    EXPECT_EQ(peak[0], 1);
    EXPECT_EQ(peak[1], 2);
    const wxArrayInt rising = Make({0, 1, 2}, {0, 1, 2}).FindCrossings(1);
    ASSERT_EQ(rising.GetCount(), 2u);
    EXPECT_EQ(rising[0], 1);
    EXPECT_EQ(rising[1], 1);
    const wxArrayInt near = Make({0, 1, 2}, {0, 10, 0}).FindCrossings(2);
    ASSERT_EQ(near.GetCount(), 2u);
    EXPECT_EQ(near[0], 0);
    EXPECT_EQ(near[1], 2);
    // y goes only from 0 to 1 and never reaches 5.
    EXPECT_TRUE(Make({0, 1}, {0, 1}).FindCrossings(5).IsEmpty());
    EXPECT_TRUE(wxPlotData().FindCrossings(0).IsEmpty());

    // With y = 3, 1, 1, 0, the whole data give the last point, index 3.
    const wxPlotData d = Make({0, 1, 2, 3}, {3, 1, 1, 0});
    EXPECT_EQ(d.IndexOfMinY(0, -1), 3);
    EXPECT_EQ(d.IndexOfMinY(0, 2), 1);
    EXPECT_EQ(d.IndexOfMinY(2, 2), 0);
    EXPECT_EQ(d.IndexOfMinY(0, 4), 0);
    // Equal greatest values give the first of them, and a NaN y is passed over.
    EXPECT_EQ(Make({0, 1, 2}, {3, 7, 7}).IndexOfMaxY(0, 2), 1);
    EXPECT_EQ(Make({0, 1, 2}, {kNaN, 7, 2}).IndexOfMinY(0, 2), 2);
    // Data without points answer 0.
    EXPECT_EQ(wxPlotData().IndexOfMaxY(0, -1), 0);
}

}  // namespace
