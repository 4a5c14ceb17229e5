/*
 * Gives plot drawers their shared helpers: a process-wide switch for reduced drawing, the owner's
 * view (transform, area, plot clip and paint rectangle), dot sizes and pens scaled by the pen
 * scale, and the canvas source and piece watch taken from the owner's current draw pass. The area
 * drawer draws nothing itself. ClipLine clips a segment to a plot rectangle with outcodes, moving
 * ends onto the edges and telling in its result which ends moved.
 */
#include "plotkit/ctrl/plotdrawer.h"

#include <algorithm>
#include <cmath>

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/data/plotcurve.h"

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerBase, wxObject);

namespace {
// One flag for every drawer, on by default; changing it affects all controls at once.
bool s_reducedDrawing = true;
} // namespace

void wxPlotDrawerBase::EnableReducedDrawing(bool enable)
{
    s_reducedDrawing = enable;
}

bool wxPlotDrawerBase::IsReducedDrawingEnabled()
{
    return s_reducedDrawing;
}

bool wxPlotDrawerBase::GetOwnerView(OwnerView& view) const
{
    return m_owner && GetOwnerView(view, m_owner->GetTransform());
}

bool wxPlotDrawerBase::GetOwnerView(OwnerView& view, const wxPlotTransform& xf) const
{
    if (!m_owner)
        return false;
    view.xf = xf;
    // A zero or non-finite zoom gives no usable mapping between pixels and plot units, so the view
    // fails before the area or clip is taken from the owner.
    if (!(view.xf.zoomX != 0.0 && view.xf.zoomY != 0.0 && std::isfinite(view.xf.zoomX) &&
          std::isfinite(view.xf.zoomY)))
        return false;
    view.area = m_owner->GetAreaClientRect();
    view.clip = view.xf.PixelRectToPlot(view.area);
    // Thick pens and dots stay inside the area's own pixels.
    view.paintRect = m_dcRect.Intersect(view.area);
    // False when the drawer's DC rectangle misses the plot area, so callers can skip drawing
    // entirely.
    return !view.paintRect.IsEmpty();
}

wxRect2DDouble wxPlotDrawerBase::OwnerView::CullRect(int reach) const
{
    // A pixel more for the rounding between plot units and pixels.
    const int r = std::max(reach, 0) + 1;
    // Example: reach 2 inflates the paint rectangle by 3 pixels on each side before mapping to
    // plot units; a negative reach counts as 0, giving 1 pixel.
    return xf.PixelRectToPlot(wxRect(paintRect).Inflate(r));
}

int wxPlotDrawerBase::GetDotSize() const
{
    // With screen-shaped marks the dot follows the pen scale but never drops below 1 pixel;
    // otherwise it keeps the fixed size.
    return m_screenShapedMarks ? std::max(1, wxPlotClampToPixel(wxPLOTCTRL_DOT_SIZE * m_penScale)) : wxPLOTCTRL_DOT_SIZE;
}

int wxPlotDrawerBase::GetDotInkReach(const wxPen& pen) const
{
    const int dot = GetDotSize();
    return wxPlotMarkInkReach(dot, dot, pen);
}

void wxPlotDrawerBase::SetUpPath(wxDCFastPath& path, const OwnerView& view) const
{
    path.SetScreenShapedMarks(m_screenShapedMarks);
    path.SetArea(view.area);
    path.SetPieceWatch(GetPieceWatch(path.GetDC()));
}

wxDCCanvasSource wxPlotDrawerBase::GetCanvasSource(const wxDC* dc) const
{
    if (!m_owner)
        return wxDCCanvasSource();
    // Inside a draw pass the pass picks the source for this DC; outside one, only the owner's
    // caches are filled in.
    if (wxPlotDrawPass* pass = wxPlotDrawPass::GetCurrent(*m_owner))
        return pass->GetCanvasSource(dc);
    wxDCCanvasSource source;
    source.caches = &wxPlotDrawPass::GetCaches(*m_owner);
    return source;
}

wxDCPieceWatch* wxPlotDrawerBase::GetPieceWatch(const wxDC* dc) const
{
    wxPlotDrawPass* pass = m_owner ? wxPlotDrawPass::GetCurrent(*m_owner) : nullptr;
    return pass ? pass->GetPieceWatch(dc) : nullptr;
}

void wxPlotDrawerBase::GetCurvePens(const wxPlotCurve* curve, int curveIndex, wxPen& curvePen,
                                    wxPen& selectedPen) const
{
    // Only the curve at the owner's active index gets the active pen; without an owner every curve
    // uses the normal pen.
    const bool active = m_owner && curveIndex == m_owner->GetActiveIndex();
    curvePen = curve->GetPen(active ? wxPLOTPEN_ACTIVE : wxPLOTPEN_NORMAL).ToPen();
    selectedPen = curve->GetPen(wxPLOTPEN_SELECTED).ToPen();
    // Widths change only for a scale other than 1, and pens that are not Ok are left untouched.
    if (m_penScale != 1.0) {
        if (curvePen.IsOk())
            curvePen.SetWidth(wxPlotClampToPixel(curvePen.GetWidth() * m_penScale));
        if (selectedPen.IsOk())
            selectedPen.SetWidth(wxPlotClampToPixel(selectedPen.GetWidth() * m_penScale));
    }
}
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerArea, wxPlotDrawerBase);

void wxPlotDrawerArea::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
    // The control draws the area itself; see wxPlotCtrl::DrawAreaWindow.
}

// ----------------------------------------------------------------------------
// ClipLine
// ----------------------------------------------------------------------------

namespace {

// Bits for each side a point lies beyond; left and right never both appear, nor top and bottom.
// Top means y above m_y + m_height, as plot y grows upward.
enum { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_TOP = 4, OUT_BOTTOM = 8 };

// Strict comparisons: a point on an edge is inside.
int OutCode(double x, double y, const wxRect2DDouble& r)
{
    int code = 0;
    if (x < r.m_x)
        code |= OUT_LEFT;
    else if (x > r.m_x + r.m_width)
        code |= OUT_RIGHT;
    if (y < r.m_y)
        code |= OUT_BOTTOM;
    else if (y > r.m_y + r.m_height)
        code |= OUT_TOP;
    return code;
}

// Moves the outside end (px, py), whose outcode is code, along the line
// through (ax, ay)-(bx, by) onto the rectangle. False when the line misses
// the rectangle (it passes beside a corner) or the arithmetic breaks down.
bool MoveOntoRect(double& px, double& py, int code,
                  double ax, double ay, double bx, double by,
                  const wxRect2DDouble& r)
{
    double x = px, y = py;
    // The top or bottom edge is tried first, then left or right. Example: rectangle 0..10 in both
    // axes, line (-5,15)-(5,5), end (-5,15) with LEFT|TOP: y becomes 10, x = -5 + 10 *
    // (10-15)/(5-15) = 0, outcode 0, so the end moves to (0,10).
    if (code & (OUT_BOTTOM | OUT_TOP)) {
        y = (code & OUT_BOTTOM) ? r.m_y : r.m_y + r.m_height;
        x = ax + (bx - ax) * (y - ay) / (by - ay);
        code = OutCode(x, y, r);
    }
    if (code & (OUT_LEFT | OUT_RIGHT)) {
        x = (code & OUT_LEFT) ? r.m_x : r.m_x + r.m_width;
        y = ay + (by - ay) * (x - ax) / (bx - ax);
        code = OutCode(x, y, r);
    }
    // Having reached one edge line outside the other pair of edges, the line
    // crosses the rectangle's corner region without entering it.
    if (code != 0 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    px = x;
    py = y;
    return true;
}

} // namespace

int ClipLine(double* x0, double* y0, double* x1, double* y1, const wxRect2DDouble& rect)
{
    // Any non-finite end rejects the segment and leaves it unchanged.
    if (!std::isfinite(*x0) || !std::isfinite(*y0) || !std::isfinite(*x1) || !std::isfinite(*y1))
        return wxCLIPLINE_REJECT;

    const int c0 = OutCode(*x0, *y0, rect);
    const int c1 = OutCode(*x1, *y1, rect);
    // Both ends beyond the same side cannot cross the rectangle; both inside need no change.
    if (c0 & c1)
        return wxCLIPLINE_REJECT;
    if (c0 == 0 && c1 == 0)
        return wxCLIPLINE_NONE;

    const double top = rect.m_y + rect.m_height;
    const double right = rect.m_x + rect.m_width;

    // A vertical segment is clipped directly, since the left/right step would divide by bx - ax =
    // 0; the start and end flags add up.
    if (*x0 == *x1) {
        // Both ends share the column, and it is inside (else c0 & c1).
        int result = 0;
        if (c0 & OUT_BOTTOM) {
            *y0 = rect.m_y;
            result = wxCLIPLINE_START_Y;
        } else if (c0 & OUT_TOP) {
            *y0 = top;
            result = wxCLIPLINE_START_Y;
        }
        if (c1 & OUT_BOTTOM)
            *y1 = rect.m_y;
        else if (c1 & OUT_TOP)
            *y1 = top;
        else
            return result;
        return result + wxCLIPLINE_END_Y;
    }

    // Horizontal segments likewise skip the interpolation, which would divide by by - ay = 0.
    if (*y0 == *y1) {
        int result = 0;
        if (c0 & OUT_LEFT) {
            *x0 = rect.m_x;
            result = wxCLIPLINE_START_X;
        } else if (c0 & OUT_RIGHT) {
            *x0 = right;
            result = wxCLIPLINE_START_X;
        }
        if (c1 & OUT_LEFT)
            *x1 = rect.m_x;
        else if (c1 & OUT_RIGHT)
            *x1 = right;
        else
            return result;
        return result + wxCLIPLINE_END_X;
    }

    // Work on copies so that a rejected segment is left as it was.
    double sx = *x0, sy = *y0, ex = *x1, ey = *y1;
    int result = 0;
    if (c0 != 0) {
        // The end is then moved along the line from the clipped start, which lies on the same
        // line.
        if (!MoveOntoRect(sx, sy, c0, *x0, *y0, *x1, *y1, rect))
            return wxCLIPLINE_REJECT;
        result = wxCLIPLINE_START;
    }
    if (c1 != 0) {
        if (!MoveOntoRect(ex, ey, c1, sx, sy, *x1, *y1, rect))
            return wxCLIPLINE_REJECT;
        result += wxCLIPLINE_END;
    }
    *x0 = sx;
    *y0 = sy;
    *x1 = ex;
    *y1 = ey;
    // START, END, or their sum when both ends were moved.
    return result;
}
