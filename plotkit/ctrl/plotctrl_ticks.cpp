// wxPlotCtrl: choice of the tick step and label format, the snapping of the
// view to whole tick pixels, and the tick positions and labels.
#include "plotkit/ctrl/plotctrl.h"

#include <cmath>

namespace {

// Truncation toward zero for values that may lie outside int; the clamp rule
// of the pixel conversion keeps every conversion defined.
int TruncToInt(double v)
{
    return wxPlotClampToPixel(v);
}

// The value of tick k of a step: computed as a multiple (no accumulated
// error), with values that are zero up to rounding made exactly zero, so no
// label reads "-0".
double TickValue(double k, double step)
{
    const double v = k * step;
    if (std::fabs(v) < std::fabs(step) * 1e-9)
        return 0.0;
    return v;
}

// The decimal exponent of a positive value as printf's %e shows it: floor,
// not truncation, for values below 1 (0.2 is 2e-01, not 2e+00). The small
// allowance keeps a step built as 0.1 * 10^k that came out a hair below a
// power of ten in its own decade; erring upward only ever adds a digit.
int DecimalExponent(double v)
{
    return TruncToInt(std::floor(std::log10(v) + 1e-9));
}

// Digits after the point that exponent-notation labels need so that values
// one step apart never print alike, up to the 17 significant digits a
// double holds.
const int s_maxExponentDigits = 16;

} // namespace

void wxPlotCtrl::AutoCalcTicks(bool xAxis)
{
    (xAxis ? m_xAxisTickPositions : m_yAxisTickPositions).Clear();

    const int ext = xAxis ? m_areaClientRect.width : m_areaClientRect.height;
    const double lo = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double hi = lo + (xAxis ? m_viewRect.m_width : m_viewRect.m_height);
    const int cw = std::max(1, m_axisFontCharWidth);
    const int ch = std::max(1, m_axisFontCharHeight);
    const int T = m_exponentThreshold;

    int& count = xAxis ? m_xAxisTickCount : m_yAxisTickCount;
    double& step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    wxString& format = xAxis ? m_xAxisTickFormat : m_yAxisTickFormat;

    if (xAxis) {
        count = ext / (10 * cw);
    } else {
        const double f = (ext / (2.0 * ch) > 2.0) ? 2.0 : 1.5;
        count = TruncToInt(ext / (ch * f) + 0.5);
    }

    if (ext <= 4)
        return;

    const wxString notFinite(wxT("axis range is not finite"));
    if (!IsFinite(lo, notFinite) || !IsFinite(hi, notFinite)) {
        count = 0;
        return;
    }

    const double range = hi - lo;
    const double maxAbs = std::fabs(lo) > std::fabs(hi) ? std::fabs(lo) : std::fabs(hi);
    const double minAbs = std::fabs(hi) > std::fabs(lo) ? std::fabs(lo) : std::fabs(hi);

    // A range that is zero in doubles (a view far from the origin narrower
    // than the spacing of doubles there) has no ticks to choose: it counts as
    // not finite rather than sending the step search to log10(0).
    if (!IsFinite(range, notFinite) || !IsFinite(minAbs, notFinite) || !IsFinite(maxAbs, notFinite)) {
        count = 0;
        return;
    }
    if (!(range > 0.0)) {
        IsFinite(std::nan(""), notFinite);
        count = 0;
        return;
    }

    const bool exponential = (minAbs >= T) || (maxAbs < 1.0 / T);
    const int magnitude = exponential ? 1 : TruncToInt(std::floor(std::fabs(std::log10(maxAbs))));

    double s0 = 1.0;
    int n = TruncToInt(std::log10(range));
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            s0 *= 10.0;
    } else if (n < 0) {
        for (int i = 0; i < -n; ++i)
            s0 /= 10.0;
    }

    static const double multipliers[3] = {0.1, 0.2, 0.5};
    int digits = 0;
    bool accepted = false;
    double base = s0 / 10.0;
    for (int decade = 0; decade < 4 && !accepted; ++decade, base *= 10.0) {
        for (int m = 0; m < 3 && !accepted; ++m) {
            step = base * multipliers[m];

            if (exponential)
                digits = std::abs(DecimalExponent(maxAbs) - DecimalExponent(step));
            else
                digits = step < 1.0 ? TruncToInt(std::ceil(-std::log10(step))) : 0;

            if (xAxis) {
                int w = digits > 0 ? magnitude + digits + 2 : magnitude + 1;
                if (exponential)
                    w += 4;
                count = TruncToInt(ext / double((w + 3) * cw) + 0.5);
            }

            if (count >= range / step)
                accepted = true;
        }
    }

    digits = std::min(digits, exponential ? s_maxExponentDigits : 9);
    format = wxString::Format(exponential ? wxT("%%.%dle") : wxT("%%.%dlf"), digits);
    count = TruncToInt(std::ceil(range / step)) + 1;
}

void wxPlotCtrl::CalcAxisTickPositions(bool xAxis)
{
    const double lo = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    const int ext = xAxis ? m_areaClientRect.width : m_areaClientRect.height;
    const int count = xAxis ? m_xAxisTickCount : m_yAxisTickCount;
    const wxString& format = xAxis ? m_xAxisTickFormat : m_yAxisTickFormat;
    wxArrayInt& positions = xAxis ? m_xAxisTickPositions : m_yAxisTickPositions;
    wxArrayString& labels = xAxis ? m_xAxisTickLabels : m_yAxisTickLabels;
    const double first = std::ceil(lo / step);

    positions.Clear();
    labels.Clear();

    for (int i = 0; i < count; ++i) {
        const double v = TickValue(first + i, step);
        if (!IsFinite(v, wxT("axis label is not finite")))
            break;
        const int p = xAxis ? GetClientCoordFromPlotX(v) : GetClientCoordFromPlotY(v);
        if (p >= -1 && p < ext + 2) {
            positions.Add(p);
            labels.Add(wxString::Format(format, v));
        }
    }
}

void wxPlotCtrl::CalcXAxisTickPositions()
{
    CalcAxisTickPositions(true);
}

void wxPlotCtrl::CalcYAxisTickPositions()
{
    CalcAxisTickPositions(false);
}

void wxPlotCtrl::CorrectAxisTicks(bool xAxis)
{
    TickSnap& snap = m_tickSnap[xAxis ? 0 : 1];
    const double origin = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double extent = xAxis ? m_viewRect.m_width : m_viewRect.m_height;
    const double zoom = xAxis ? m_zoomX : m_zoomY;
    const int ext = xAxis ? m_areaClientRect.width : m_areaClientRect.height;

    // A view asked for anew that the snap would put back where the last snap
    // was is moved on by one pixel: a scroll step smaller than a pixel still
    // moves the view.
    const bool newRequest = !ShowsSnappedView(xAxis);
    const bool moveOn = newRequest && snap.valid && origin != snap.askedOrigin && origin != snap.snappedOrigin;
    const double lastOrigin = snap.snappedOrigin;
    const double lastZoom = snap.snappedZoom;
    if (newRequest) {
        snap.askedOrigin = origin;
        snap.askedExtent = extent;
    }
    snap.valid = false;

    const double lo = snap.askedOrigin;
    const double z = ext / snap.askedExtent;
    if (!std::isfinite(lo) || !std::isfinite(z) || !(z > 0.0))
        return;

    // The step is the one chosen for the asked-for view, not for wherever
    // an earlier snap left the view.
    if (lo != origin || z != zoom) {
        const wxRect2DDouble shown = m_viewRect;
        (xAxis ? m_viewRect.m_x : m_viewRect.m_y) = lo;
        (xAxis ? m_viewRect.m_width : m_viewRect.m_height) = snap.askedExtent;
        (xAxis ? m_zoomX : m_zoomY) = z;
        AutoCalcTicks(xAxis);
        m_viewRect = shown;
        (xAxis ? m_zoomX : m_zoomY) = zoom;
    }

    const double step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    int& count = xAxis ? m_xAxisTickCount : m_yAxisTickCount;
    if (count <= 0 || !std::isfinite(step) || !(step > 0.0))
        return;

    // The first tick as an exact multiple of the step (never a label parsed
    // back, which loses digits), on the pixel nearest to where the asked-for
    // view puts it; each step spans the whole number of pixels nearest to
    // its span there, the same wherever the view starts.
    const double v = TickValue(std::ceil(lo / step), step);
    const double span = std::floor(step * z + 0.5);
    const double offset = (v - lo) * z;
    // A step narrower than a pixel gives no zoom to snap to (and a zoom of
    // zero would mean "fit to the curves" to SetZoom): leave the view.
    if (!std::isfinite(v) || !std::isfinite(span) || !std::isfinite(offset) || !(span >= 1.0))
        return;

    const double H = m_areaClientRect.height;
    const double p0 = xAxis ? std::trunc(offset + 0.5) : std::trunc(H - offset + 0.5);
    const double newZoom = span / step;
    double newOrigin = xAxis ? v - p0 / newZoom : v - (H - p0) / newZoom;
    if (moveOn && newZoom == lastZoom && std::fabs(newOrigin - lastOrigin) * newZoom < 0.5)
        newOrigin = lastOrigin + (origin > lastOrigin ? 1.0 : -1.0) / newZoom;

    BeginBatch();
    const bool ok = xAxis ? SetZoom(newZoom, m_zoomY, newOrigin, m_viewRect.m_y, true)
                          : SetZoom(m_zoomX, newZoom, m_viewRect.m_x, newOrigin, true);
    EndBatch(false);
    if (!ok) {
        count = 0;
        return;
    }

    const double shownOrigin = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double shownExtent = xAxis ? m_viewRect.m_width : m_viewRect.m_height;
    snap.snappedOrigin = shownOrigin;
    snap.snappedZoom = xAxis ? m_zoomX : m_zoomY;
    snap.snappedExtent = shownExtent;
    snap.valid = true;

    // Enough ticks for the snapped extent, which may be a little wider than
    // the asked-for one the count was made for.
    const double needed = std::ceil(shownExtent / step) + 1.0;
    if (needed > count && needed < INT_MAX)
        count = int(needed);

    // The area shows the view too: a view moved by the snap is redrawn
    // there. The scroll bars are left alone: they show where the user put
    // them (a bar moved by one line must not be pushed back), and the
    // operations that change the view set them afterwards.
    if (shownOrigin != origin || snap.snappedZoom != zoom)
        Redraw(wxPLOTCTRL_REDRAW_AREA);
}

bool wxPlotCtrl::ShowsSnappedView(bool xAxis) const
{
    const TickSnap& snap = m_tickSnap[xAxis ? 0 : 1];
    return snap.valid && (xAxis ? m_viewRect.m_x : m_viewRect.m_y) == snap.snappedOrigin &&
           (xAxis ? m_zoomX : m_zoomY) == snap.snappedZoom &&
           (xAxis ? m_viewRect.m_width : m_viewRect.m_height) == snap.snappedExtent;
}

void wxPlotCtrl::RestoreAskedView()
{
    for (int axis = 0; axis < 2; ++axis) {
        const TickSnap& snap = m_tickSnap[axis];
        const bool x = axis == 0;
        if (!ShowsSnappedView(x))
            continue;
        (x ? m_viewRect.m_x : m_viewRect.m_y) = snap.askedOrigin;
        (x ? m_viewRect.m_width : m_viewRect.m_height) = snap.askedExtent;
    }
}

void wxPlotCtrl::CorrectXAxisTicks()
{
    CorrectAxisTicks(true);
}

void wxPlotCtrl::CorrectYAxisTicks()
{
    CorrectAxisTicks(false);
}
