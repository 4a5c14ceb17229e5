// Point data: arithmetic in place, resampling, running means and the
// measures that compare a curve with itself or with another one.
//
// The loops read and write the arrays directly and refresh the cached extent
// once at the end; every index is checked against the point count first, so
// no range asked for by a caller reaches outside the arrays.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The range start .. end of the in-place family (end < 0: the last point);
// false unless it holds at least two points.
bool InPlaceRange(const wxPlotData& data, int start, int& end)
{
    if (!data.Ok())
        return false;
    const int n = data.GetCount();
    if (end < 0)
        end = n - 1;
    return start >= 0 && start < n && start < end && end < n;
}

template <class Change>
void ChangeRange(wxPlotData& data, int start, int end, Change change)
{
    if (!InPlaceRange(data, start, end))
        return;
    double* x = data.GetXArray();
    double* y = data.GetYArray();
    for (int i = start; i <= end; ++i)
        change(x[i], y[i]);
    data.UpdateBoundingRect();
}

// The points of data that carry its value at x: j0 == j1 for a point at x
// itself, else the pair around the nearest point on the side of x. False
// when that pair would reach beyond the points (x outside the data).
bool Bracket(const wxPlotData& data, double x, int& j0, int& j1)
{
    const double* dx = data.GetXArray();
    const int j = data.FindIndexOfX(x, wxPLOTDATA_FIND_NEAREST);
    if (dx[j] == x) {
        j0 = j1 = j;
        return true;
    }
    if (dx[j] > x) {
        j0 = j - 1;
        j1 = j;
    } else {
        j0 = j;
        j1 = j + 1;
    }
    return j0 >= 0 && j1 < data.GetCount();
}

double ValueIn(const double* x, const double* y, int j0, int j1, double at)
{
    if (j0 == j1)
        return y[j0];
    return InterpolateYAtX(x[j0], y[j0], x[j1], y[j1], at);
}

// The value of data at x from its bracket, or NaN without one.
double BracketValue(const wxPlotData& data, double x)
{
    int j0, j1;
    if (!Bracket(data, x, j0, j1))
        return kNaN;
    return ValueIn(data.GetXArray(), data.GetYArray(), j0, j1, x);
}

// Look-ups on x-ordered data that start from where the last one ended and
// gallop from there: a run of ascending targets reads the points in order
// (O(log gap) each) instead of bisecting the whole array for every target.
// The answers are those of Bracket on the same data.
class OrderedLookup {
public:
    OrderedLookup(const double* x, const double* y, int n) : m_x(x), m_y(y), m_n(n) {}

    double ValueAt(double v)
    {
        if (std::isnan(v) || v < m_x[0] || v > m_x[m_n - 1])
            return kNaN;
        const int b = AtOrBelow(v);
        if (m_x[b] == v)
            return m_y[b];
        return InterpolateYAtX(m_x[b], m_y[b], m_x[b + 1], m_y[b + 1], v);
    }

private:
    // The last index whose x is at or below v, for x[0] <= v <= x[n - 1];
    // 0 for v equal to x[0], as the nearest-point search answers.
    int AtOrBelow(double v)
    {
        if (v <= m_x[0])
            return m_hint = 0;
        int lo, hi;  // x[lo] <= v < x[hi] (hi may be n)
        if (m_x[m_hint] <= v) {
            lo = m_hint;
            hi = lo + 1;
            for (long step = 1; hi < m_n && m_x[hi] <= v; step *= 2) {
                lo = hi;
                hi = (m_n - lo > step) ? int(lo + step) : m_n;
            }
        } else {
            hi = m_hint;
            lo = hi - 1;
            for (long step = 1; m_x[lo] > v; step *= 2) {
                hi = lo;
                lo = hi > step ? int(hi - step) : 0;
            }
        }
        m_hint = int(std::upper_bound(m_x + lo + 1, m_x + hi, v) - m_x) - 1;
        return m_hint;
    }

    const double* m_x;
    const double* m_y;
    int m_n;
    int m_hint = 0;
};

// Fresh data with the x values of data and every y 0 (the caller refreshes
// the extent once its y are written); empty when they cannot be made.
wxPlotData WithSameX(const wxPlotData& data)
{
    wxPlotData result;
    if (!data.Ok() || !result.Create(data.GetCount(), true))
        return wxPlotData();
    std::memcpy(result.GetXArray(), data.GetXArray(), size_t(data.GetCount()) * sizeof(double));
    return result;
}

double RightEdge(const wxRect2DDouble& rect)
{
    return rect.m_x + rect.m_width;
}

// The end of a half-open range of points: end < 0 means n, and an end past
// the points stops at the last one (beyond it there is nothing to read).
int ClampEnd(int end, int n)
{
    return (end < 0 || end > n) ? n : end;
}

// Calls match(i, j0, j1) for every point i of start .. end - 1 (end < 0:
// to the end) that lies within the other's x range, edges included, and has
// a bracket j0, j1 there. False, calling nothing, for a refused range.
template <class Match>
bool ForEachMatch(const wxPlotData& data, const wxPlotData& other, int start, int end,
                  Match match)
{
    if (!data.Ok() || !other.Ok())
        return false;
    const int n = data.GetCount();
    end = ClampEnd(end, n);
    if (start < 0 || start >= n || end <= start)
        return false;
    const wxRect2DDouble rect = other.GetBoundingRect();
    const double lo = rect.m_x, hi = RightEdge(rect);
    const double* x = data.GetXArray();
    for (int i = start; i < end; ++i) {
        int j0, j1;
        if (lo <= x[i] && x[i] <= hi && Bracket(other, x[i], j0, j1))
            match(i, j0, j1);
    }
    return true;
}

}  // namespace

// ----------------------------------------------------------------------------
// In place

void wxPlotData::ShiftX(double shift, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x += shift; });
}

void wxPlotData::ShiftY(double shift, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y += shift; });
}

void wxPlotData::ShiftXY(double shiftX, double shiftY, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x += shiftX;
        y += shiftY;
    });
}

void wxPlotData::ScaleX(double scale, double offset, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x = offset + scale * (x - offset); });
}

void wxPlotData::ScaleY(double scale, double offset, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y = offset + scale * (y - offset); });
}

void wxPlotData::ScaleXY(double scaleX, double scaleY, double offsetX, double offsetY, int start,
                         int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x = offsetX + scaleX * (x - offsetX);
        y = offsetY + scaleY * (y - offsetY);
    });
}

void wxPlotData::PowX(double power, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x = std::pow(x, power); });
}

void wxPlotData::PowY(double power, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y = std::pow(y, power); });
}

void wxPlotData::PowXY(double powerX, double powerY, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x = std::pow(x, powerX);
        y = std::pow(y, powerY);
    });
}

// ----------------------------------------------------------------------------
// New data

wxPlotData wxPlotData::Resample(double x0, double dx, int count) const
{
    wxPlotData result;
    if (!Ok() || count <= 0 || !result.Create(count, false))
        return wxPlotData();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    double x = x0;
    for (int i = 0; i < count; ++i) {
        rx[i] = x;
        ry[i] = GetY(x);
        // Stepped by addition, so the positions match those of callers that
        // step the same way.
        x += dx;
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::ResampleAt(const wxPlotData& other) const
{
    if (!Ok() || !other.Ok())
        return wxPlotData();
    const wxRect2DDouble mine = GetBoundingRect(), theirs = other.GetBoundingRect();
    // A comparison that fails (equal, or not a number) takes the other's edge.
    const double lo = mine.m_x > theirs.m_x ? mine.m_x : theirs.m_x;
    const double hi = RightEdge(mine) < RightEdge(theirs) ? RightEdge(mine) : RightEdge(theirs);
    const int i0 = other.FindIndexOfX(lo, wxPLOTDATA_FIND_NEAREST);
    const int i1 = other.FindIndexOfX(hi, wxPLOTDATA_FIND_NEAREST);
    const int m = i1 - i0;
    wxPlotData result;
    if (m < 1 || !result.Create(m, false))
        return wxPlotData();
    const double* ox = other.GetXArray();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    // Each target finds its own bracket: the two curves need not step alike.
    if (IsXOrdered()) {
        OrderedLookup lookup(GetXArray(), GetYArray(), GetCount());
        for (int k = 0; k < m; ++k) {
            rx[k] = ox[i0 + k];
            ry[k] = lookup.ValueAt(rx[k]);
        }
    } else {
        for (int k = 0; k < m; ++k) {
            rx[k] = ox[i0 + k];
            ry[k] = BracketValue(*this, rx[k]);
        }
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::ApplyFunction(const wxPlotFunction& function, int mode) const
{
    if (!Ok() || !function.Ok() || mode < 0 || mode > 5)
        return wxPlotData();
    const int n = GetCount();
    // The imaginary modes give data without an imaginary part one of zeros
    // to work on, rather than nothing.
    const bool imagMode = mode >= 4;
    const double* imag = GetImagArray();
    wxPlotData result;
    if (!result.Create(n, true))
        return wxPlotData();
    double* ri = nullptr;
    if (imag || imagMode) {
        ri = static_cast<double*>(std::calloc(size_t(n), sizeof(double)));
        if (!ri)
            return wxPlotData();
        result.SetImagArray(ri);
    }
    const double* x = GetXArray();
    const double* y = GetYArray();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    for (int i = 0; i < n; ++i) {
        rx[i] = x[i];
        ry[i] = y[i];
        if (imag)
            ri[i] = imag[i];
        const double f = function.GetY(x[i]);
        switch (mode) {
        case 0: rx[i] += f; break;
        case 1: ry[i] += f; break;
        case 2: rx[i] *= f; break;
        case 3: ry[i] *= f; break;
        case 4: ri[i] += f; break;
        default: ri[i] *= f; break;
        }
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::AddScaled(const wxPlotData& other, double a, double b) const
{
    if (!Ok() || !other.Ok())
        return wxPlotData();
    const wxRect2DDouble rect = other.GetBoundingRect();
    const double lo = rect.m_x, hi = RightEdge(rect);
    const int n = GetCount();
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const double* x = GetXArray();
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    for (int i = 0; i < n; ++i) {
        int j0, j1;
        // Without a bracket (only when the other's x are out of order) the
        // point keeps 0, like the points outside the other's range.
        if (lo < x[i] && x[i] < hi && Bracket(other, x[i], j0, j1))
            ry[i] = a * y[i] + b * ValueIn(other.GetXArray(), other.GetYArray(), j0, j1, x[i]);
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::MovingAverage(int size, int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start >= n || size < 0)
        return wxPlotData();
    const int h = size / 2;
    const double w = 2.0 * h + 1.0;
    // Points past the last one are never written, so the range stops there.
    const int end = (count <= 0 || count > n - start) ? n : start + count;
    const int first = h > start ? h : start;
    const int stop = std::min(n - h, end);

    wxPlotData result;
    if (!result.Copy(*this))
        return wxPlotData();
    if (first >= stop)
        return result;
    const double* y = GetYArray();
    double* ry = result.GetYArray();

    double sum = 0;
    for (int k = first - h; k <= first + h; ++k)
        sum += y[k];
    ry[first] = sum / w;
    // At the edges the point itself stands in for the values beyond the data.
    double lead = sum;
    for (int k = first - 1; k >= start; --k) {
        lead += y[k] - y[k + h + 1];
        ry[k] = lead / w;
    }
    for (int i = first + 1; i < stop; ++i) {
        sum += y[i + h] - y[i - h - 1];
        ry[i] = sum / w;
    }
    for (int i = stop; i < end; ++i) {
        sum += y[i] - y[i - h - 1];
        ry[i] = sum / w;
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::AbsY() const
{
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    for (int i = 0; i < result.GetCount(); ++i)
        ry[i] = std::fabs(y[i]);
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::LinearizeRange(int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start >= n)
        return wxPlotData();
    if (count <= 0)
        count = n - start;
    if (count > n - start)
        return wxPlotData();
    const int e = start + count;
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double x0 = x[start], y0 = y[start], x1 = x[e - 1], y1 = y[e - 1];
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return wxPlotData();
    wxPlotData result;
    if (!result.Copy(*this, true))
        return wxPlotData();
    double* ry = result.GetYArray();
    if (x1 == x0) {
        double v = y0;
        for (int i = start + 1; i <= e - 2; ++i) {
            v += (y1 - y0) / count;
            if (std::isfinite(v))
                ry[i] = v;
        }
    } else {
        const double m = (y1 - y0) / (x1 - x0);
        for (int i = start + 1; i <= e - 2; ++i) {
            if (!std::isfinite(x[i]))
                continue;
            const double v = m * x[i] + (y0 - m * x0);
            if (std::isfinite(v))
                ry[i] = v;
        }
    }
    result.UpdateBoundingRect();
    return result;
}

// ----------------------------------------------------------------------------
// Derivatives, deviations, differences

wxPlotData wxPlotData::Differentiate() const
{
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const int n = GetCount();
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    for (int i = 1; i < n - 1; ++i)
        ry[i] = (std::isfinite(y[i]) && std::isfinite(y[i - 1])) ? y[i] - y[i - 1] : 0.0;
    result.UpdateBoundingRect();
    return result;
}

double wxPlotData::GetStdDevY(int start, int count) const
{
    if (!Ok())
        return 0.0;
    const int n = GetCount();
    if (start < 0 || start > n)
        return 0.0;
    if (count < 1)
        count = n - start;
    if (count > n - start)
        return 0.0;
    if (count == 0)
        return kNaN;  // the deviation of no values
    const double mean = GetMeanY(start, count);
    const double* y = GetYArray();
    double sum = 0;
    for (int i = start; i < start + count; ++i)
        sum += (y[i] - mean) * (y[i] - mean);
    return std::sqrt(sum / count);
}

wxPlotData wxPlotData::MovingStdDev(int size) const
{
    if (!Ok() || size < 0)
        return wxPlotData();
    const int n = GetCount();
    const int h = size / 2;
    if (n <= h)
        return wxPlotData();
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    double* ry = result.GetYArray();
    // Points whose window does not fit keep 0.
    for (int i = h; i < n - h; ++i)
        ry[i] = GetStdDevY(i - h, 2 * h + 1);
    result.UpdateBoundingRect();
    return result;
}

double wxPlotData::GetDifference(const wxPlotData& other, int start, int end) const
{
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double* ox = other.GetXArray();
    const double* oy = other.GetYArray();
    double sum = 0;
    int matched = 0;
    const bool done = ForEachMatch(*this, other, start, end, [&](int i, int j0, int j1) {
        const double d = y[i] - ValueIn(ox, oy, j0, j1, x[i]);
        sum += d * d;
        ++matched;
    });
    if (!done)
        return 0.0;
    return matched > 0 ? std::sqrt(sum) / matched : -1.0;
}

double wxPlotData::GetSmoothedDifference(const wxPlotData& other, int size, int start,
                                         int end) const
{
    const wxPlotData mine = MovingAverage(size, 0, -1);
    const wxPlotData theirs = other.MovingAverage(size, 0, -1);
    if (!mine.Ok() || !theirs.Ok())
        return 0.0;
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double* ay = mine.GetYArray();
    const double* ox = other.GetXArray();
    const double* oy = other.GetYArray();
    const double* by = theirs.GetYArray();
    double sum = 0;
    ForEachMatch(*this, other, start, end, [&](int i, int j0, int j1) {
        sum += (y[i] - ay[i]) * (ValueIn(ox, oy, j0, j1, x[i]) - ValueIn(ox, by, j0, j1, x[i]));
    });
    return sum;
}

namespace {

// How many offsets the search in steps of step from first tries before it
// reaches last, counted up to limit + 1 (the additions alone are cheap).
long OffsetsInSteps(double first, double last, double step, long limit)
{
    long count = 0;
    for (double offset = first; offset < last && count <= limit; offset += step) {
        ++count;
        // A step below the resolution of the offset would not move it.
        if (offset + step == offset)
            break;
    }
    return count;
}

}  // namespace

double wxPlotData::FindBestXOffset(const wxPlotData& other) const
{
    if (!Ok() || !other.Ok())
        return 0.0;
    // Without a step the search would never move on.
    const double* x = GetXArray();
    const double step = GetCount() >= 2 ? std::fabs(x[1] - x[0]) : 0.0;
    if (!(step > 0) || !std::isfinite(step))
        return 0.0;
    const wxRect2DDouble mine = GetBoundingRect(), theirs = other.GetBoundingRect();
    const double first = mine.m_x - theirs.m_x - 0.5 * theirs.m_width;
    const double last = RightEdge(mine) - theirs.m_x - 0.5 * theirs.m_width;

    wxPlotData moved;
    if (!moved.Copy(other))
        return 0.0;
    const double* ox = other.GetXArray();
    double* mx = moved.GetXArray();
    const int m = moved.GetCount();
    double best = first, bestValue = 0;
    // The first offset sets the value to beat, even when a later one matches
    // better; a tie keeps the earlier offset.
    auto consider = [&](double offset, bool isFirst) {
        const double d = GetDifference(moved, 0, -1);
        if (d < 0)
            return;
        if (isFirst) {
            bestValue = d;
        } else if (d < bestValue) {
            bestValue = d;
            best = offset;
        }
    };

    if (OffsetsInSteps(first, last, step, wxPLOTDATA_MAX_X_OFFSETS) <= wxPLOTDATA_MAX_X_OFFSETS) {
        // In steps of our first spacing, the copy moved on by one step each
        // time. Every point moves, a lone one too.
        auto shift = [&](double by) {
            for (int i = 0; i < m; ++i)
                mx[i] += by;
            moved.UpdateBoundingRect();
        };
        shift(first);
        for (double offset = first; offset < last; offset += step) {
            consider(offset, offset == first);
            if (offset + step == offset)
                break;
            shift(step);
        }
        return best;
    }

    // Too many steps: a whole multiple of the step that covers the range in
    // at most the largest number of offsets (or the range divided evenly
    // when that multiple cannot be had), each offset laid on the other's own
    // x afresh.
    const double span = last - first;
    double wide = step * std::ceil(span / step / wxPLOTDATA_MAX_X_OFFSETS);
    if (!(wide * wxPLOTDATA_MAX_X_OFFSETS >= span) || !std::isfinite(wide))
        wide = span / wxPLOTDATA_MAX_X_OFFSETS;
    for (int k = 0; k < wxPLOTDATA_MAX_X_OFFSETS; ++k) {
        const double offset = first + k * wide;
        if (!(offset < last) || (k > 0 && offset == first))
            break;
        for (int i = 0; i < m; ++i)
            mx[i] = ox[i] + offset;
        moved.UpdateBoundingRect();
        consider(offset, k == 0);
    }
    return best;
}
