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
                digits = std::abs(TruncToInt(std::log10(maxAbs)) - TruncToInt(std::log10(step)));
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

    digits = std::min(digits, 9);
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
    const double step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    const double lo = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const wxString& format = xAxis ? m_xAxisTickFormat : m_yAxisTickFormat;
    const double first = TickValue(std::ceil(lo / step), step);

    double v = 0.0;
    if (!std::isfinite(first) || !wxString::Format(format, first).ToCDouble(&v) || !std::isfinite(v))
        return;

    const int H = m_areaClientRect.height;
    const int p0 = xAxis ? GetClientCoordFromPlotX(v) : GetClientCoordFromPlotY(v);
    const int p1 = xAxis ? GetClientCoordFromPlotX(v + step) : GetClientCoordFromPlotY(v + step);
    // Pixel rows grow downward, so on y the step spans p0 - p1.
    const double zoom = xAxis ? double(p1) - double(p0) : double(p0) - double(p1);
    // A step narrower than a pixel gives no zoom to snap to (and a zoom of
    // zero would mean "fit to the curves" to SetZoom): leave the view.
    if (p0 == INT_MAX || p1 == INT_MAX || !(zoom > 0.0))
        return;

    const double z = zoom / step;
    const double origin = xAxis ? v - p0 / z : v - (H - p0) / z;
    const double oldOrigin = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double oldZoom = xAxis ? m_zoomX : m_zoomY;

    BeginBatch();
    const bool ok = xAxis ? SetZoom(z, m_zoomY, origin, m_viewRect.m_y, true)
                          : SetZoom(m_zoomX, z, m_viewRect.m_x, origin, true);
    if (!ok)
        (xAxis ? m_xAxisTickCount : m_yAxisTickCount) = 0;
    EndBatch(false);

    // The area shows the view too: a view moved by the snap is redrawn there.
    const double newOrigin = xAxis ? m_viewRect.m_x : m_viewRect.m_y;
    const double newZoom = xAxis ? m_zoomX : m_zoomY;
    if (newZoom != oldZoom || newOrigin != oldOrigin) {
        Redraw(wxPLOTCTRL_REDRAW_AREA);
        if (m_batchCount == 0)
            AdjustScrollBars();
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
