// Private to the plot kit: the data-curve drawer's spline, kept apart so
// that its pan can compare the lines of two views and tests can feed it.
#pragma once

#include <vector>

#include <wx/geometry.h>
#include <wx/pen.h>

class WXDLLIMPEXP_FWD_CORE wxDC;
class wxDoubleRangeSelection;
class wxDCPlotSink;

// A line of a spline as it is drawn: pixels cut to the area, the point of
// the data whose feeding drew it, and its pen.
struct wxPlotSplineLine
{
    enum { CURVE_PEN, SELECTED_PEN, WALK_PEN };  // WALK_PEN: the one the points' walk left
    int point;
    int x0, y0, x1, y1;
    int pen;

    bool operator==(const wxPlotSplineLine& o) const
    {
        return point == o.point && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && pen == o.pen;
    }
};

// Working record of one spline drawing (lives for one Draw call). The spline
// is a quadratic one, subdivided at midpoints until its pieces are flat to
// within 4 pixels; coordinates are pixels.
struct SplineDrawState
{
    enum { STACK_SIZE = 20 };

    SplineDrawState();

    wxDC* dc;                 // null: no spline
    wxRect2DDouble clipRect;  // pixels
    double stack[STACK_SIZE][8];
    int stackCount;
    double cx1, cy1, cx2, cy2, cx3, cy3, cx4, cy4;  // current piece
    double x1, y1, x2, y2;    // the two points fed last
    double lastX, lastY;      // where the last drawn line ended
    wxPen selectedPen;
    wxPen curvePen;
    const wxDoubleRangeSelection* pixelSelection;  // selected pixel columns, may be null
    wxDCPlotSink* sink;       // where the lines go; null: straight to dc
    std::vector<wxPlotSplineLine>* lines;  // non-null: the lines are kept here, not drawn
    int point;                // the point fed now, kept with its lines
    // Whole pixels added to every line drawn (a pan drag's): the spline is
    // made in the pixels before them, so that a shifted drawing is the same
    // lines moved, cuts at the edges included.
    int shiftX = 0, shiftY = 0;
};

// Feeds the next point (pixels) to the spline and draws the piece it completes.
void AddSplinePoint(SplineDrawState& state, double x, double y);
