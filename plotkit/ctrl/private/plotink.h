// Private to the plot kit: the drawers and the control's redraws use it;
// embedders never include it.
//
// Ink boxes: the pixels a drawn object of the plot area may light. Every
// drawer states the ink of what it draws through these few rules, so that a
// piece of the area is drawn by everything whose ink meets it, and a change
// redraws exactly the ink it touched, before and after. A box may be larger
// than the ink, never smaller.
#pragma once

#include <algorithm>
#include <climits>

#include <wx/gdicmn.h>
#include <wx/pen.h>

// The box of the pixels from (left, top) to (right, bottom), both inclusive,
// given in 64 bits; far outside pixels are pulled in to where the box's
// width still fits an int.
inline wxRect wxPlotInkRect(long long left, long long top, long long right, long long bottom)
{
    const long long lo = INT_MIN / 2, hi = INT_MAX / 2;
    left = std::min(std::max(left, lo), hi);
    top = std::min(std::max(top, lo), hi);
    right = std::min(std::max(right, lo), hi);
    bottom = std::min(std::max(bottom, lo), hi);
    if (right < left || bottom < top)
        return wxRect();
    return wxRect(int(left), int(top), int(right - left + 1), int(bottom - top + 1));
}

// How far beyond the pixels of its geometry (line ends, an ellipse's box, a
// rectangle's edges) a stroke of pen lights pixels, in x or in y: half the
// width across the line, up to width / sqrt(2) at the corners of a
// projecting cap, and a pixel for rounding. A hairline counts as width 1.
inline int wxPlotPenInkReach(const wxPen& pen)
{
    const int width = pen.IsOk() ? std::max(pen.GetWidth(), 1) : 1;
    return (3 * width + 3) / 4 + 1;
}

// The ink of a line between two pixels.
inline wxRect wxPlotLineInk(int x0, int y0, int x1, int y1, const wxPen& pen)
{
    const long long reach = wxPlotPenInkReach(pen);
    return wxPlotInkRect((long long)std::min(x0, x1) - reach, (long long)std::min(y0, y1) - reach,
                         (long long)std::max(x0, x1) + reach, (long long)std::max(y0, y1) + reach);
}

// The ink of a point mark of pixel size (w, h) at pixel (x, y), as
// wxDCFastPath::MarkEllipse draws it: the fast form's box runs from
// (x - w, y - h) to (x + 2w, y + 2h), and holds the toolkit's ellipse of size
// (w, h) centred on the point as well.
inline wxRect wxPlotMarkInk(int x, int y, int w, int h, const wxPen& pen)
{
    const long long reach = wxPlotPenInkReach(pen);
    const long long ww = std::max(w, 0), hh = std::max(h, 0);
    return wxPlotInkRect((long long)x - ww - reach, (long long)y - hh - reach, (long long)x + 2 * ww + reach,
                         (long long)y + 2 * hh + reach);
}

// The size of the dots of curves on the screen: ellipses of this size round
// each point.
const int wxPLOTCTRL_DOT_SIZE = 2;

// How far the ink of a point mark of pixel size (w, h) reaches from its
// point, in x or in y.
inline int wxPlotMarkInkReach(int w, int h, const wxPen& pen)
{
    return 2 * std::max(std::max(w, h), 0) + wxPlotPenInkReach(pen);
}
