// wxPlotCtrl: choice of the tick step and label format, the snapping of the
// view to whole tick pixels, and the tick positions and labels.
#include "plotkit/ctrl/plotctrl.h"

#include <cmath>
#include <cstdio>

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

// Fixed notation prints at most this many decimals; a step that needs more
// is labelled in exponent notation.
const int s_maxFixedDigits = 9;

// How the labels of one tick step are printed.
struct LabelStyle {
    bool exponent;
    int digits;

    wxString Format() const
    {
        return wxString::Format(exponent ? wxT("%%.%dle") : wxT("%%.%dlf"), digits);
    }
    // One more digit, switching to exponent notation past the last fixed
    // one; false when no more can help.
    bool Widen(double step, double maxAbs)
    {
        if (!exponent && digits < s_maxFixedDigits) {
            ++digits;
            return true;
        }
        if (!exponent) {
            *this = ForStep(step, maxAbs, true);
            return true;
        }
        if (digits < s_maxExponentDigits) {
            ++digits;
            return true;
        }
        return false;
    }

    // Exponent notation carries the digits from the largest value's
    // exponent down to the step's; fixed notation the decimals down to the
    // step, switching to exponents when they would be more than fixed
    // notation prints.
    static LabelStyle ForStep(double step, double maxAbs, bool exponentRange)
    {
        LabelStyle style{exponentRange, 0};
        if (!style.exponent) {
            style.digits = step < 1.0 ? TruncToInt(std::ceil(-std::log10(step))) : 0;
            if (style.digits > s_maxFixedDigits)
                style.exponent = true;
        }
        if (style.exponent)
            style.digits = std::min(std::abs(DecimalExponent(maxAbs) - DecimalExponent(step)), s_maxExponentDigits);
        return style;
    }
};

// Label width in characters that the x axis allows for a step's labels.
int LabelChars(const LabelStyle& style, int magnitude)
{
    const int m = style.exponent ? 1 : magnitude;
    int w = style.digits > 0 ? m + style.digits + 2 : m + 1;
    if (style.exponent)
        w += 4;
    return w;
}

// A tick count from a floating-point figure, which may lie far outside int.
int CountFrom(double figure)
{
    return figure < double(INT_MAX) ? TruncToInt(figure) : INT_MAX;
}

// Whether some two neighbouring ticks of the view [lo, hi] (and the one
// beyond each end, which a snap of the view can bring in) print alike.
bool NeighboursPrintAlike(double lo, double hi, double step, const wxString& format)
{
    const double first = std::ceil(lo / step) - 1.0;
    const double last = std::floor(hi / step) + 1.0;
    // A view of more ticks than any axis shows has no step worth checking.
    if (!(last - first < 10000.0))
        return false;
    wxString previous;
    for (double k = first; k <= last; k += 1.0) {
        const wxString label = wxPlotFormatTickLabel(format, TickValue(k, step));
        if (k > first && label == previous)
            return true;
        previous = label;
    }
    return false;
}

// The candidate after a step in the 1, 2, 5 sequence.
double NextStep(double step)
{
    const double lead = step / std::pow(10.0, DecimalExponent(step));
    return step * (lead > 1.5 && lead < 3.5 ? 2.5 : 2.0);
}

// The candidate before a step in the 1, 2, 5 sequence.
double PreviousStep(double step)
{
    const double lead = step / std::pow(10.0, DecimalExponent(step));
    return step / (lead > 3.5 ? 2.5 : 2.0);
}

// How many multiples of step lie in the view [lo, lo + extent]; lo + extent
// itself may have rounded past the view's end.
double TicksWithin(double lo, double extent, double step)
{
    const double first = std::ceil(lo / step);
    double last = std::floor((lo + extent) / step);
    while (last >= first && last * step - lo > extent)
        last -= 1.0;
    return last - first + 1.0;
}

// A step that puts at least two ticks in the view where the search's step
// (stopped at a few spacings of doubles, or coarse for an axis short for its
// labels) puts fewer, with room for their labels (fits); step as it is when
// there is none. Finer steps of the 1, 2, 5 sequence first, down to
// minStep; past that the spacing of the doubles themselves, doubled while
// two ticks still fit: every multiple of it is a double, so no two ticks
// round onto one value.
template <class Fits>
double StepForTwoTicks(double lo, double extent, double step, double minStep, double maxAbs, const Fits& fits)
{
    if (TicksWithin(lo, extent, step) >= 2.0)
        return step;
    for (double finer = PreviousStep(step); finer >= minStep && fits(finer); finer = PreviousStep(finer)) {
        if (TicksWithin(lo, extent, finer) >= 2.0)
            return finer;
    }
    // The spacing of doubles at the view's largest magnitude is a multiple
    // of the spacing anywhere nearer zero.
    double spacing = std::nextafter(maxAbs, HUGE_VAL) - maxAbs;
    if (!std::isfinite(spacing) || !(spacing > 0.0) || TicksWithin(lo, extent, spacing) < 2.0)
        return step;
    while (std::isfinite(2.0 * spacing) && TicksWithin(lo, extent, 2.0 * spacing) >= 2.0)
        spacing *= 2.0;
    return fits(spacing) ? spacing : step;
}

// The ticks an axis of ext pixels has room for before any step is chosen:
// on the x axis one per ten characters, on the y axis one per line and a
// half or two (two when there are more than two such pairs of lines).
int TickRoom(bool xAxis, int ext, int cw, int ch)
{
    if (xAxis)
        return ext / (10 * cw);
    const double f = (ext / (2.0 * ch) > 2.0) ? 2.0 : 1.5;
    return CountFrom(ext / (ch * f) + 0.5);
}

// Ticks closer than a few spacings of doubles would round onto the same
// values: no step goes below that.
double MinStep(double maxAbs)
{
    return 4.0 * (maxAbs - std::nextafter(maxAbs, 0.0));
}

// The power of ten of the range's decade, built by repeated exact
// multiplication or division so that its rounding is that of the steps
// derived from it.
double DecadeOf(double range)
{
    double s0 = 1.0;
    int n = TruncToInt(std::log10(range));
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            s0 *= 10.0;
    } else if (n < 0) {
        for (int i = 0; i < -n; ++i)
            s0 /= 10.0;
    }
    return s0;
}

// The search for the first step of the 1, 2, 5 sequence, from a tenth of
// the range's decade up, whose tick count covers the range. recount(style,
// count) updates the count for a candidate's labels (the x axis fits fewer
// of wider labels). Four decades are searched; more only while every
// candidate so far was finer than doubles resolve (minStep). A candidate
// beyond the largest double ends the search. False when no candidate was
// tried; step and style then stay as they were.
template <class Recount>
bool SearchStep(double range, double maxAbs, double minStep, bool exponentRange, const Recount& recount, int& count,
                double& step, LabelStyle& style)
{
    static const double multipliers[3] = {0.1, 0.2, 0.5};
    bool tried = false;
    bool accepted = false;
    double base = DecadeOf(range) / 10.0;
    for (int decade = 0; !accepted && (decade < 4 || !tried) && decade < 1000; ++decade, base *= 10.0) {
        for (int m = 0; m < 3 && !accepted; ++m) {
            const double candidate = base * multipliers[m];
            if (!std::isfinite(candidate)) {
                decade = 1000;
                break;
            }
            if (!(candidate >= minStep))
                continue;
            tried = true;
            step = candidate;
            style = LabelStyle::ForStep(step, maxAbs, exponentRange);
            recount(style, count);
            if (count >= range / step)
                accepted = true;
        }
    }
    return tried;
}

// Neighbours must never read alike: more digits, else (the values
// themselves rounding together) a coarser step.
void SeparateNeighbourLabels(double lo, double hi, double maxAbs, bool exponentRange, double& step,
                             LabelStyle& style)
{
    for (int guard = 0; guard < 64 && NeighboursPrintAlike(lo, hi, step, style.Format()); ++guard) {
        if (style.Widen(step, maxAbs))
            continue;
        const double coarser = NextStep(step);
        if (!std::isfinite(coarser))
            break;
        step = coarser;
        style = LabelStyle::ForStep(step, maxAbs, exponentRange);
    }
}

// The snap of an axis of H pixels (H used by the y axis, which counts
// pixels from the bottom) whose asked-for view starts at lo with zoom z:
// the first tick as an exact multiple of the step (never a label parsed
// back, which loses digits), on the pixel nearest to where the asked-for
// view puts it; each step spans the whole number of pixels nearest to its
// span there, the same wherever the view starts. False for a step narrower
// than a pixel, which gives no zoom to snap to (and a zoom of zero would
// mean "fit to the curves" to SetZoom): the view is left as it is.
bool SnapToTicks(bool xAxis, double lo, double z, double step, double H, double& newZoom, double& newOrigin)
{
    const double v = TickValue(std::ceil(lo / step), step);
    const double span = std::floor(step * z + 0.5);
    const double offset = (v - lo) * z;
    if (!std::isfinite(v) || !std::isfinite(span) || !std::isfinite(offset) || !(span >= 1.0))
        return false;
    const double p0 = xAxis ? std::trunc(offset + 0.5) : std::trunc(H - offset + 0.5);
    newZoom = span / step;
    newOrigin = xAxis ? v - p0 / newZoom : v - (H - p0) / newZoom;
    return true;
}

} // namespace

// The formats the control makes go straight to the C library, which prints
// them alike and several times faster (every view change prints its labels,
// and the choice of a step prints many more); other formats go through the
// toolkit.
wxString wxPlotFormatTickLabel(const wxString& format, double v)
{
    char cformat[16];
    const size_t n = format.length();
    bool plain = n >= 5 && n < sizeof cformat && format[0] == wxT('%') && format[1] == wxT('.') &&
                 format[n - 2] == wxT('l') && (format[n - 1] == wxT('f') || format[n - 1] == wxT('e'));
    for (size_t i = 2; plain && i < n - 2; ++i)
        plain = format[i] >= wxT('0') && format[i] <= wxT('9');
    if (plain) {
        for (size_t i = 0; i < n; ++i)
            cformat[i] = char(format[i]);
        cformat[n] = '\0';
        char text[400];
        const int written = std::snprintf(text, sizeof text, cformat, v);
        if (written >= 0 && size_t(written) < sizeof text)
            return wxString::FromAscii(text, size_t(written));
    }
    return wxString::Format(format, v);
}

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

    count = TickRoom(xAxis, ext, cw, ch);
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

    const bool exponentRange = (minAbs >= T) || (maxAbs < 1.0 / T);
    const int magnitude = TruncToInt(std::floor(std::fabs(std::log10(maxAbs))));

    const double minStep = MinStep(maxAbs);
    LabelStyle style{exponentRange, 0};
    const auto recount = [&](const LabelStyle& candidate, int& c) {
        if (xAxis)
            c = CountFrom(ext / (double(LabelChars(candidate, magnitude) + 3) * cw) + 0.5);
    };
    if (!SearchStep(range, maxAbs, minStep, exponentRange, recount, count, step, style)) {
        count = 0;
        return;
    }

    // An axis that spans two values or more shows two labels at least.
    const double extent = xAxis ? m_viewRect.m_width : m_viewRect.m_height;
    // Neighbouring labels keep a character apart on the x axis, a line on
    // the y axis.
    const auto fits = [&](double candidate) {
        const double gap = candidate * ext / extent;
        if (!xAxis)
            return gap >= ch;
        return gap >= (LabelChars(LabelStyle::ForStep(candidate, maxAbs, exponentRange), magnitude) + 1) * cw;
    };
    const double two = StepForTwoTicks(lo, extent, step, minStep, maxAbs, fits);
    if (two != step) {
        step = two;
        style = LabelStyle::ForStep(step, maxAbs, exponentRange);
    }

    SeparateNeighbourLabels(lo, hi, maxAbs, exponentRange, step, style);

    format = style.Format();
    count = CountFrom(std::ceil(range / step) + 1.0);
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
            labels.Add(wxPlotFormatTickLabel(format, v));
        }
        // The ticks run toward the far end of the axis (right, or up to row
        // 0): past it no later tick is kept.
        if (xAxis ? p >= ext + 2 : p < -1)
            break;
    }
}

void wxPlotCtrl::CalcXAxisTickPositions()
{
    CalcAxisTickPositions(true);
}

void wxPlotCtrl::CalcYAxisTickPositions()
{
    CalcAxisTickPositions(false);
    FitYAxisToLabels();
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
    if (lo != origin || z != zoom)
        CalcTicksForView(xAxis, lo, snap.askedExtent, z);

    const double step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    const int count = xAxis ? m_xAxisTickCount : m_yAxisTickCount;
    if (count <= 0 || !std::isfinite(step) || !(step > 0.0))
        return;

    double newZoom = 0.0, newOrigin = 0.0;
    if (!SnapToTicks(xAxis, lo, z, step, m_areaClientRect.height, newZoom, newOrigin))
        return;
    if (moveOn && newZoom == lastZoom && std::fabs(newOrigin - lastOrigin) * newZoom < 0.5)
        newOrigin = lastOrigin + (origin > lastOrigin ? 1.0 : -1.0) / newZoom;
    ApplyTickSnap(xAxis, newZoom, newOrigin, origin, zoom);
}

void wxPlotCtrl::CalcTicksForView(bool xAxis, double lo, double extent, double z)
{
    const wxRect2DDouble shown = m_viewRect;
    const double zoom = xAxis ? m_zoomX : m_zoomY;
    (xAxis ? m_viewRect.m_x : m_viewRect.m_y) = lo;
    (xAxis ? m_viewRect.m_width : m_viewRect.m_height) = extent;
    (xAxis ? m_zoomX : m_zoomY) = z;
    AutoCalcTicks(xAxis);
    m_viewRect = shown;
    (xAxis ? m_zoomX : m_zoomY) = zoom;
}

void wxPlotCtrl::ApplyTickSnap(bool xAxis, double newZoom, double newOrigin, double origin, double zoom)
{
    TickSnap& snap = m_tickSnap[xAxis ? 0 : 1];
    const double step = xAxis ? m_xAxisTickStep : m_yAxisTickStep;
    int& count = xAxis ? m_xAxisTickCount : m_yAxisTickCount;

    // The snap is part of the view change that asked for the redraw: it
    // asks nobody (a listener vetoing it would leave the axis without ticks)
    // and tells nobody (the change itself reports the view it ends with).
    BeginBatch();
    const bool ok = xAxis ? SetZoom(newZoom, m_zoomY, newOrigin, m_viewRect.m_y, false)
                          : SetZoom(m_zoomX, newZoom, m_viewRect.m_x, newOrigin, false);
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
