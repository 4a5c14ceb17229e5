/*
 * Adapts an interpolating path to a plot curve. The path lives in the curve's reference data, and
 * copying that data copies the path. GetY reads the path between time 0 and the last pair's time.
 * SetMotionPath installs a path and sets the plot's extent from it.
 */
#include "graph/motionpathcurve.h"

#include <cmath>
#include <limits>

// The copy gets its own path built from the source's, rather than sharing the pointer.
MotionPathCurveRefData::MotionPathCurveRefData(const MotionPathCurveRefData& data)
    : wxPlotCurveRefData(data),
      m_path(data.m_path ? new ArrayBasedMotionPath(*data.m_path) : nullptr)
{
}

MotionPathCurveRefData::~MotionPathCurveRefData() = default;

MotionPathCurve::MotionPathCurve()
{
    m_refData = CreateRefData();
}

MotionPathCurve::MotionPathCurve(const MotionPathCurve& curve) : wxPlotCurve()
{
    // A copy clones the source's data, or starts with fresh data when the source has none.
    m_refData = curve.m_refData ? CloneRefData(curve.m_refData) : CreateRefData();
}

wxObjectRefData* MotionPathCurve::CreateRefData() const
{
    return new MotionPathCurveRefData;
}

wxObjectRefData* MotionPathCurve::CloneRefData(const wxObjectRefData* data) const
{
    return new MotionPathCurveRefData(*static_cast<const MotionPathCurveRefData*>(data));
}

MotionPathCurveRefData* MotionPathCurve::GetPathRefData() const
{
    return static_cast<MotionPathCurveRefData*>(m_refData);
}

bool MotionPathCurve::Ok() const
{
    const MotionPathCurveRefData* d = GetPathRefData();
    // One pair makes a good path but has no span to draw, so a curve needs two.
    return d && d->m_path && d->m_path->pair_count() >= 2;
}

double MotionPathCurve::GetY(double x) const
{
    const MotionPathCurveRefData* d = GetPathRefData();
    if (!d || !d->m_path || !d->m_path->is_good())
        return std::numeric_limits<double>::quiet_NaN();
    const ArrayBasedMotionPath& path = *d->m_path;
    // Outside 0 to the last time the curve gives NaN rather than the path's clamped end value.
    if (x < 0 || x > path.time(path.pair_count() - 1))
        return std::numeric_limits<double>::quiet_NaN();
    return path.value_at_time(x);
}

void MotionPathCurve::SetMotionPath(ArrayBasedMotionPath* path)
{
    MotionPathCurveRefData* d = GetPathRefData();
    if (!d) {
        m_refData = d = new MotionPathCurveRefData;
    }
    // Resetting to the pointer already held would delete the path still in use.
    if (d->m_path.get() != path)
        d->m_path.reset(path);
    if (!path || path->pair_count() < 2)
        return;

    // Headroom above an inner peak for the overshoot of the smooth curve.
    const size_t n = path->pair_count();
    double top = path->value(0) > path->value(n - 1) ? path->value(0) : path->value(n - 1);
    size_t peak = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (path->value(i) > top) {
            top = path->value(i);
            peak = i;
        }
    }
    // Only an inner value above both ends counts: values 0, 5, 1 give top 5 plus the larger drop,
    // 5, so 10.
    if (peak > 0) {
        const double dropAfter = path->value(peak) - path->value(peak + 1);
        const double dropBefore = path->value(peak) - path->value(peak - 1);
        top += dropAfter > dropBefore ? dropAfter : dropBefore;
    }
    double width = path->time(n - 1);
    // Values or times that are not numbers must not make the plot's extent
    // unusable.
    if (!std::isfinite(top))
        top = 0;
    if (!std::isfinite(width))
        width = 0;
    // The extent starts at x 0 and y 0 whatever the first time or lowest value.
    SetBoundingRect(wxRect2DDouble(0, 0, width, top));
}
