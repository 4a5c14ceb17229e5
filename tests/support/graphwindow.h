// A graph window as the calculator's "Generate" makes it, over given
// points: shared by the graph window's tests and its benchmark.
#pragma once

#include "graph/displayframe.h"
#include "graph/motionpathcurve.h"
#include "plotkit/data/plotdata.h"

#include <cstdlib>
#include <vector>

namespace testsupport {

// Shown, with the straight-line curve and the points (the smooth curve
// ready for its menu item); the caller destroys it and runs the events.
inline DisplayFrame* NewGraphWindow(const std::vector<double>& xs, const std::vector<double>& ys)
{
    MotionPathCurve linear, smooth;
    linear.SetMotionPath(new ArrayBasedMotionPath(ys, xs, MOTION_PATH_LINEAR, false, 1.0));
    smooth.SetMotionPath(new ArrayBasedMotionPath(ys, xs, MOTION_PATH_CUBIC_HERMITE, false, 1.0));
    const size_t n = xs.size();
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    for (size_t i = 0; i < n; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
    }
    wxPlotData points;
    points.Create(x, y, int(n), false);
    points.UpdateBoundingRect();

    DisplayFrame* frame = new DisplayFrame(nullptr, 1, "Display");
    frame->SetResolution(500, 400);
    frame->SetXAxisLabel("Displacement (inches)");
    frame->SetYAxisLabel("Force (pounds)");
    frame->SetPlotTitle("Force/Kelvane");
    frame->SetSmoothCurve(smooth, true, false);
    frame->SetLinearCurve(linear, true, false);
    frame->SetPointData(points, true, false);
    frame->Show();
    return frame;
}

}  // namespace testsupport
