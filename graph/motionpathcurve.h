// A plot curve whose value at x is an interpolating path's value at time x,
// over the span from 0 to the path's last time. The calculator builds one
// straight and one smooth curve per graph; the plot samples them per pixel
// column.
#pragma once

#include "graph/motionpath.h"
#include "plotkit/data/plotcurve.h"

#include <memory>

class MotionPathCurveRefData : public wxPlotCurveRefData {
public:
    MotionPathCurveRefData() {}
    // The base part and a path of its own.
    MotionPathCurveRefData(const MotionPathCurveRefData& data);
    ~MotionPathCurveRefData() override;
    MotionPathCurveRefData& operator=(const MotionPathCurveRefData&) = delete;

    std::unique_ptr<ArrayBasedMotionPath> m_path;
};

class MotionPathCurve : public wxPlotCurve {
public:
    // Fresh data without a path (not Ok).
    MotionPathCurve();
    // A deep copy: shares nothing with the other curve. Use Ref to share.
    MotionPathCurve(const MotionPathCurve& curve);
    // Assignment shares, as for every kit handle.
    MotionPathCurve& operator=(const MotionPathCurve& curve)
    {
        wxPlotCurve::operator=(curve);
        return *this;
    }
    ~MotionPathCurve() override {}

    // A path of at least two pairs.
    bool Ok() const override;
    // The path's value at time x; not a number outside 0 .. last time or
    // without a path.
    double GetY(double x) const override;

    // Takes ownership of path (may be null), drops the old one, and fits the
    // bounding rectangle when the path has two pairs or more. Every handle
    // sharing the data sees the new path.
    virtual void SetMotionPath(ArrayBasedMotionPath* path);
    virtual MotionPathCurveRefData* GetPathRefData() const;

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;
};
