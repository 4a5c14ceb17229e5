// Sorting point data by x or y: every (x, y, imaginary) triple stays
// together, keys that are not numbers neither hang the sort nor lose points,
// and the cached order follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotdatahelpers.h"

namespace {

using namespace plotdatatest;

// The imaginary parts are handed over as a heap array, which the data adopt.
wxPlotData MakeComplex(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& imag)
{
    wxPlotData d = plotdatatest::Make(x, y);
    d.SetImagArray(HeapArray(imag));
    return d;
}

using Triple = std::tuple<double, double, double>;

// Needs data with an imaginary array. Reading whole triples lets the tests see any point whose
// parts were separated.
std::vector<Triple> Triples(const wxPlotData& d)
{
    std::vector<Triple> t;
    for (int i = 0; i < d.GetCount(); ++i)
        t.emplace_back(d.GetXArray()[i], d.GetYArray()[i], d.GetImagArray()[i]);
    return t;
}

// Key sequences that trouble quicksorts.
std::vector<double> Keys(const char* shape, int n)
{
    // A fixed seed gives the "random" shape the same keys on every call, and an unknown shape
    // leaves every key 0. For n = 8: organ is 0 1 2 3 3 2 1 0, nearly reversed is 7 8 6 5 4 3 2 1,
    // and descending runs is 4 3 3 2 2 1 1 0.
    std::vector<double> k(static_cast<size_t>(n));
    std::mt19937 rng(11);
    for (int i = 0; i < n; ++i) {
        const std::string s = shape;
        if (s == "random")
            k[size_t(i)] = double(rng() % 1000);
        else if (s == "sorted")
            k[size_t(i)] = i;
        else if (s == "reversed")
            k[size_t(i)] = n - i;
        else if (s == "equal")
            k[size_t(i)] = 7;
        else if (s == "organ")
            k[size_t(i)] = std::min(i, n - 1 - i);
        else if (s == "sawtooth")
            k[size_t(i)] = i % 16;
        else if (s == "nearly reversed")  // reversed, first two swapped
            k[size_t(i)] = i < 2 ? n - 1 + i : n - i;
        else if (s == "descending runs")  // equal pairs, descending
            k[size_t(i)] = (n - i) / 2;
    }
    return k;
}

}  // namespace

TEST(PlotDataSort, ExamplesAndTheCachedOrder)
{
    wxPlotData d = Make({3, 1, 2}, {30, 10, 20});
    // The copy is a second handle on the same points, so checking through it shows the sort
    // rearranged the shared arrays.
    const wxPlotData shared = d;
    EXPECT_FALSE(d.IsXOrdered());
    EXPECT_TRUE(d.SortByX());
    EXPECT_EQ(Xs(shared), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Ys(shared), (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(d.IsXOrdered());
    // 2.9 is answered with x = 3, which the sort moved to index 2.
    EXPECT_EQ(d.FindIndexOfX(2.9), 2);

    wxPlotData e = Make({1, 2, 3}, {30, 10, 20});
    EXPECT_TRUE(e.SortByY());
    EXPECT_EQ(Ys(e), (std::vector<double>{10, 20, 30}));
    // y values 30, 10, 20 sorted to 10, 20, 30 take their x with them, giving 2, 3, 1.
    EXPECT_EQ(Xs(e), (std::vector<double>{2, 3, 1}));

    wxPlotData one = Make({5}, {1});
    EXPECT_TRUE(one.SortByX());
    wxPlotData empty;
    EXPECT_FALSE(empty.SortByX());
    EXPECT_FALSE(empty.SortByY());
}

TEST(PlotDataSort, ShortRunsKeepEqualKeysInOrder)
{
    // y holds each point's first index. The y order among equal x shows that x = 1 kept 1, 3, 5
    // and x = 2 kept 0, 2, 4 in their old order.
    wxPlotData d = Make({2, 1, 2, 1, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(d.SortByX());
    EXPECT_EQ(Xs(d), (std::vector<double>{0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(Ys(d), (std::vector<double>{6, 1, 3, 5, 0, 2, 4}));
}

// Whatever the shape, the result is ordered and holds the same triples.
TEST(PlotDataSort, EveryTripleStaysTogether)
{
    for (const char* shape : {"random", "sorted", "reversed", "equal", "organ", "sawtooth",
                              "nearly reversed", "descending runs"}) {
        for (int n : {8, 9, 100, 5000}) {
            SCOPED_TRACE(std::string(shape) + " " + std::to_string(n));
            const std::vector<double> keys = Keys(shape, n);
            // Every point is marked by y = i and imaginary = -i, so a part that moves alone breaks
            // the pairing.
            std::vector<double> y(keys.size()), im(keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                y[i] = double(i);
                im[i] = -double(i);
            }
            wxPlotData byX = MakeComplex(keys, y, im);
            std::vector<Triple> before = Triples(byX);
            ASSERT_TRUE(byX.SortByX());
            std::vector<Triple> after = Triples(byX);
            // Only the keys are checked for order, since equal keys may come in any order.
            // Comparing the sorted triple lists then shows that nothing was lost, duplicated or
            // split.
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                                       [](const Triple& a, const Triple& b) {
                                           return std::get<0>(a) < std::get<0>(b);
                                       }));
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before);

            // Here x holds the first index and y holds the keys.
            wxPlotData byY = MakeComplex(y, keys, im);
            ASSERT_TRUE(byY.SortByY());
            const std::vector<double> sortedY = Ys(byY);
            EXPECT_TRUE(std::is_sorted(sortedY.begin(), sortedY.end()));
            for (int i = 0; i < n; ++i)  // x was the original index
                EXPECT_EQ(byY.GetImagArray()[i], -byY.GetXArray()[i]);
        }
    }
}

TEST(PlotDataSort, KeysThatAreNotNumbersGoLast)
{
    std::vector<double> x, y, im;
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        // Every fifth x is NaN, 40 of the 200 points. Those points get imaginary parts of 1000 + i
        // so they stay recognisable.
        x.push_back(i % 5 == 0 ? kNaN : double(rng() % 50));
        y.push_back(i);
        im.push_back(i % 5 == 0 ? 1000 + i : -i);
    }
    wxPlotData d = MakeComplex(x, y, im);
    ASSERT_TRUE(d.SortByX());
    ASSERT_EQ(d.GetCount(), 200);
    for (int i = 0; i < 200; ++i) {
        // y is the first index, which tells which imaginary part must have come along.
        const int index = int(d.GetYArray()[i]);
        EXPECT_EQ(d.GetImagArray()[i], index % 5 == 0 ? 1000 + index : -index);
        if (i < 160)
            EXPECT_FALSE(std::isnan(d.GetXArray()[i])) << i;
        else
            EXPECT_TRUE(std::isnan(d.GetXArray()[i])) << i;
    }
    EXPECT_TRUE(std::is_sorted(d.GetXArray(), d.GetXArray() + 160));
    std::vector<double> ys = Ys(d);
    // Sorting the y values back shows that each original point appears exactly once.
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, y);
    EXPECT_FALSE(d.IsXOrdered());  // a NaN x breaks the order
}
