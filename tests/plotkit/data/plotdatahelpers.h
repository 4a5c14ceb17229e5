// Point data for the data tests: heap arrays for the data to adopt, data made
// from value lists, and the values read back as lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <vector>

#include "plotkit/data/plotdata.h"

namespace plotdatatest {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

inline double* HeapArray(std::initializer_list<double> values)
{
    double* a = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
    size_t i = 0;
    for (double v : values)
        a[i++] = v;
    return a;
}

inline double* HeapArray(const std::vector<double>& values)
{
    double* a = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
    for (size_t i = 0; i < values.size(); ++i)
        a[i] = values[i];
    return a;
}

inline wxPlotData Make(const std::vector<double>& x, const std::vector<double>& y)
{
    wxPlotData d;
    EXPECT_TRUE(d.Create(HeapArray(x), HeapArray(y), int(x.size()), false));
    return d;
}

inline std::vector<double> Xs(const wxPlotData& d)
{
    return std::vector<double>(d.GetXArray(), d.GetXArray() + d.GetCount());
}

inline std::vector<double> Ys(const wxPlotData& d)
{
    return std::vector<double>(d.GetYArray(), d.GetYArray() + d.GetCount());
}

}  // namespace plotdatatest
