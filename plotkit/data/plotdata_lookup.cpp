// Point data: read-only look-ups, interpolation and simple statistics.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/rangeselection.h"

namespace {

// One pass over values in any order. The nearest value wins ties by coming
// first; "below" is the greatest value under v and "above" the least value
// over it, so the answer always lies on the asked side when one exists (and
// is the nearest point otherwise, as beyond the ends of ordered data).
int FindIndexLinear(const double* values, int n, double v, int mode)
{
    int nearest = -1, below = -1, above = -1;
    double best = std::numeric_limits<double>::infinity(), belowValue = 0, aboveValue = 0;
    for (int i = 0; i < n; ++i) {
        const double w = values[i];
        if (std::isnan(w))
            continue;
        if (w == v)
            return i;
        const double d = std::fabs(v - w);
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
        if (w < v) {
            if (below < 0 || w > belowValue) {
                below = i;
                belowValue = w;
            }
        } else if (above < 0 || w < aboveValue) {
            above = i;
            aboveValue = w;
        }
    }
    if (nearest < 0)
        return 0;
    if (mode == wxPLOTDATA_FIND_BELOW)
        return below >= 0 ? below : nearest;
    if (mode == wxPLOTDATA_FIND_ABOVE)
        return above >= 0 ? above : nearest;
    return nearest;
}

// Bisection over x that never decreases (no NaN among them). Within a run of
// equal x the search answers with the index where its halving first meets
// the run, not the run's first or last index: the data cursor and point
// picking rely on that exact index.
int FindIndexOrdered(const double* x, int n, double v, int mode)
{
    if (v <= x[0])
        return 0;
    if (v >= x[n - 1])
        return n - 1;
    int lo = 0, hi = n, i = -1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (v < x[mid]) {
            hi = mid;
        } else if (v > x[mid]) {
            lo = mid + 1;
        } else {
            i = mid;
            break;
        }
    }
    if (i < 0)
        i = lo;  // the first x above v
    if (mode == wxPLOTDATA_FIND_BELOW)
        return (i > 0 && x[i] > v) ? i - 1 : i;
    if (mode == wxPLOTDATA_FIND_ABOVE)
        return (i < n - 1 && x[i] < v) ? i + 1 : i;
    // Nearest: a neighbour wins only when strictly nearer.
    if (i > 0 && std::fabs(v - x[i - 1]) < std::fabs(v - x[i]))
        --i;
    if (i < n - 1 && std::fabs(v - x[i + 1]) < std::fabs(v - x[i]))
        ++i;
    return i;
}

}  // namespace

double wxPlotData::GetXValue(int index) const
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return 0.0;
    return PlotData()->m_x[index];
}

double wxPlotData::GetYValue(int index) const
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return 0.0;
    return PlotData()->m_y[index];
}

wxPoint2DDouble wxPlotData::GetPoint(int index) const
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return wxPoint2DDouble(0, 0);
    return wxPoint2DDouble(PlotData()->m_x[index], PlotData()->m_y[index]);
}

int wxPlotData::FindIndexOfX(double x, int mode) const
{
    if (!Ok() || std::isnan(x))
        return 0;
    wxPlotDataRefData* d = PlotData();
    if (d->m_xOrdered) {
        // Beyond the finite points the answer is the end on that side, also
        // when an infinite x lies further out (the curve continues flat there).
        d->RefreshBoundingRect();
        if (d->m_hasFinite) {
            if (x < d->m_minX)
                return 0;
            if (x > d->m_maxX)
                return d->m_count - 1;
        }
        return FindIndexOrdered(d->m_x, d->m_count, x, mode);
    }
    return FindIndexLinear(d->m_x, d->m_count, x, mode);
}

int wxPlotData::FindIndexOfY(double y, int mode) const
{
    if (!Ok() || std::isnan(y))
        return 0;
    return FindIndexLinear(PlotData()->m_y, PlotData()->m_count, y, mode);
}

int wxPlotData::FindIndexOfXY(double x, double y, double xRange) const
{
    if (!Ok() || !(xRange >= 0))
        return 0;
    const wxPlotDataRefData* d = PlotData();
    const int n = d->m_count;
    int first = 1, last = n - 1;
    if (d->m_xOrdered && xRange != 0) {
        first = FindIndexOfX(x - xRange, wxPLOTDATA_FIND_BELOW) + 1;
        last = FindIndexOfX(x + xRange, wxPLOTDATA_FIND_ABOVE);
    }
    int answer = first - 1;
    double best = (d->m_x[answer] - x) * (d->m_x[answer] - x)
        + (d->m_y[answer] - y) * (d->m_y[answer] - y);
    // A starting point without a distance must not hide every other point.
    if (std::isnan(best))
        best = std::numeric_limits<double>::infinity();
    for (int i = first; i <= last; ++i) {
        const double xi = d->m_x[i];
        if (xRange != 0 && !(x - xRange <= xi && xi <= x + xRange))
            continue;
        const double dist = (xi - x) * (xi - x) + (d->m_y[i] - y) * (d->m_y[i] - y);
        if (dist < best) {
            best = dist;
            answer = i;
        }
    }
    return answer;
}

double wxPlotData::GetY(double x) const
{
    if (!Ok())
        return 0.0;
    if (std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    const wxPlotDataRefData* d = PlotData();
    const int i = FindIndexOfX(x, wxPLOTDATA_FIND_BELOW);
    if (d->m_x[i] == x)
        return d->m_y[i];
    // One point answering both sides means x lies beyond the points, where
    // the curve continues flat. Judging by the index alone would cut
    // unordered data short.
    const int j = FindIndexOfX(x, wxPLOTDATA_FIND_ABOVE);
    if (i == j || d->m_y[i] == d->m_y[j])
        return d->m_y[i];
    return InterpolateYAtX(d->m_x[i], d->m_y[i], d->m_x[j], d->m_y[j], x);
}

double wxPlotData::GetMeanY(int start, int count) const
{
    if (!Ok())
        return 0.0;
    const wxPlotDataRefData* d = PlotData();
    const int n = d->m_count;
    if (start < 0 || start >= n)
        return 0.0;
    if (count < 0)
        count = n - start;
    if (count > n - start)  // not start + count, which may overflow
        return 0.0;
    double sum = 0;
    for (int i = start; i < start + count; ++i)
        sum += d->m_y[i];
    return sum / count;
}

int wxPlotData::GetYStatistics(const wxIntRangeSelection& ranges, double* minPoint,
                               double* maxPoint, double* meanPoint, int* xMinIndex,
                               int* xMaxIndex, int* yMinIndex, int* yMaxIndex) const
{
    if (!Ok() || ranges.GetCount() == 0)
        return 0;
    const wxPlotDataRefData* d = PlotData();
    const int n = d->m_count;
    const int s = ranges.RangeAt(0).GetMin();
    if (s < 0 || s >= n)
        return 0;

    double minX = d->m_x[s], maxX = d->m_x[s], minY = d->m_y[s], maxY = d->m_y[s];
    int iMinX = s, iMaxX = s, iMinY = s, iMaxY = s;
    double sumX = 0, sumY = 0;
    int counted = 0;
    for (int r = 0; r < ranges.GetCount(); ++r) {
        const wxIntRange& range = ranges.RangeAt(r);
        const int lo = range.GetMin(), hi = range.GetMax();
        if (lo < 0 || lo >= n || hi < 0 || hi >= n)
            return 0;
        for (int i = lo; i <= hi; ++i) {
            const double x = d->m_x[i], y = d->m_y[i];
            sumX += x;
            sumY += y;
            ++counted;
            if (x < minX) {
                minX = x;
                iMinX = i;
            }
            if (x > maxX) {
                maxX = x;
                iMaxX = i;
            }
            if (y < minY) {
                minY = y;
                iMinY = i;
            }
            if (y > maxY) {
                maxY = y;
                iMaxY = i;
            }
        }
    }
    // Nothing selected: no mean of nothing, no extremes of nothing.
    if (counted == 0)
        return 0;

    if (meanPoint) {
        meanPoint[0] = sumX / counted;
        meanPoint[1] = sumY / counted;
    }
    if (minPoint) {
        minPoint[0] = minX;
        minPoint[1] = minY;
    }
    if (maxPoint) {
        maxPoint[0] = maxX;
        maxPoint[1] = maxY;
    }
    if (xMinIndex)
        *xMinIndex = iMinX;
    if (xMaxIndex)
        *xMaxIndex = iMaxX;
    if (yMinIndex)
        *yMinIndex = iMinY;
    if (yMaxIndex)
        *yMaxIndex = iMaxY;
    return counted;
}

wxArrayInt wxPlotData::FindCrossings(double y) const
{
    wxArrayInt result;
    if (!Ok())
        return result;
    const wxPlotDataRefData* d = PlotData();
    for (int i = 1; i < d->m_count; ++i) {
        const double a = d->m_y[i - 1], b = d->m_y[i];
        if ((a >= y && y >= b) || (a <= y && y <= b))
            result.Add(std::fabs(a - y) < std::fabs(b - y) ? i - 1 : i);
    }
    return result;
}

namespace {

// The first index of the least (or, with greatest, the largest) y in
// start..end; NaN never wins over a number.
int IndexOfExtremeY(const double* y, int n, int start, int end, bool greatest)
{
    if (end < 0)
        end = n - 1;
    if (start < 0 || start >= n || start >= end || end >= n)
        return 0;
    int best = start;
    for (int i = start + 1; i <= end; ++i) {
        if (std::isnan(y[i]))
            continue;
        if (std::isnan(y[best]) || (greatest ? y[i] > y[best] : y[i] < y[best]))
            best = i;
    }
    return best;
}

}  // namespace

int wxPlotData::IndexOfMinY(int start, int end) const
{
    if (!Ok())
        return 0;
    return IndexOfExtremeY(PlotData()->m_y, PlotData()->m_count, start, end, false);
}

int wxPlotData::IndexOfMaxY(int start, int end) const
{
    if (!Ok())
        return 0;
    return IndexOfExtremeY(PlotData()->m_y, PlotData()->m_count, start, end, true);
}
