// wxPlotCtrl: moving the data cursor and changing the selections.
#include "plotkit/ctrl/plotctrl.h"

#include <algorithm>

#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

// ---------------------------------------------------------------------------
// Data cursor
// ---------------------------------------------------------------------------

bool wxPlotCtrl::SetCursorDataIndex(int curveIndex, int dataIndex, bool sendEvent)
{
    // Any index outside the curve's points, or a curve that is not point data or not Ok, leaves
    // the cursor where it is.
    wxPlotData* data = GetDataCurve(curveIndex);
    if (!data || !data->Ok() || dataIndex < 0 || dataIndex >= data->GetCount())
        return false;
    // Putting the cursor where it already is counts as no change: false, and no events are sent.
    if (curveIndex == m_cursorCurveIndex && dataIndex == m_cursorDataIndex)
        return false;

    const wxPoint2DDouble p = data->GetPoint(dataIndex);
    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_CURSOR_CHANGING, GetId(), this);
        event.SetCurve(data, curveIndex);
        event.SetCurveDataIndex(dataIndex);
        event.SetPosition(p.m_x, p.m_y);
        // A listener that vetoes the changing event stops the move before any cursor state is
        // touched.
        if (!DoSendEvent(event))
            return false;
    }

    const int oldCurveIndex = m_cursorCurveIndex;
    const int oldDataIndex = m_cursorDataIndex;
    // Taken before the marker moves, so the partial redraw below can repaint the spot the cursor
    // leaves.
    const wxRect oldInk = CursorInkBox();
    m_cursorMarker.SetPlotPosition(p);
    m_cursorCurveIndex = curveIndex;
    m_cursorDataIndex = dataIndex;

    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_CURSOR_CHANGED, GetId(), this);
        event.SetCurve(data, curveIndex);
        event.SetCurveDataIndex(dataIndex);
        event.SetPosition(p.m_x, p.m_y);
        DoSendEvent(event);
    }

    // A step along the active curve changes nothing but the cursor: only
    // its ink at the old and the new point is drawn again.
    if (m_activeIndex == oldCurveIndex && oldCurveIndex == curveIndex && oldDataIndex >= 0) {
        wxRegion ink(oldInk);
        ink.Union(CursorInkBox());
        RedrawAreaRegion(ink);
    } else {
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    return true;
}

bool wxPlotCtrl::SetCursorXPoint(int curveIndex, double x, bool sendEvent)
{
    wxPlotCurve* curve = GetCurve(curveIndex);
    if (!curve)
        return false;
    // On point data the cursor snaps to the point nearest x; an index outside the data is then
    // refused by SetCursorDataIndex.
    if (wxPlotData* data = wxPlotClassCast<wxPlotData>(curve))
        return SetCursorDataIndex(curveIndex, data->FindIndexOfX(x, wxPLOTDATA_FIND_NEAREST), sendEvent);

    // For a sampled curve the marker's x is the cursor's position, so the same x on the same curve
    // is no change.
    if (curveIndex == m_cursorCurveIndex && x == m_cursorMarker.GetPlotRect().m_x)
        return false;

    const double y = curve->GetY(x);
    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_CURSOR_CHANGING, GetId(), this);
        event.SetCurve(curve, curveIndex);
        event.SetPosition(x, y);
        if (!DoSendEvent(event))
            return false;
    }

    m_cursorMarker.SetPlotPosition(wxPoint2DDouble(x, y));
    // -1 marks a cursor that sits on a sampled curve rather than on a data point;
    // SetCursorDataIndex then redraws the whole area on its next move.
    m_cursorDataIndex = -1;
    m_cursorCurveIndex = curveIndex;

    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_CURSOR_CHANGED, GetId(), this);
        event.SetCurve(curve, curveIndex);
        event.SetPosition(x, y);
        DoSendEvent(event);
    }

    Redraw(wxPLOTCTRL_REDRAW_AREA);
    return true;
}

void wxPlotCtrl::MakeCursorVisible(bool centre, bool sendEvent)
{
    // When UpdateCursor reports false, the view is left as it is.
    if (!UpdateCursor())
        return;

    const wxPoint2DDouble c = m_cursorMarker.GetPlotPosition();
    const double vx = m_viewRect.m_x, vy = m_viewRect.m_y;
    const double vw = m_viewRect.m_width, vh = m_viewRect.m_height;

    if (centre) {
        SetZoom(m_zoomX, m_zoomY, c.m_x - vw / 2, c.m_y - vh / 2, sendEvent);
        return;
    }

    // A cursor already inside the view, edges included, needs no scroll.
    if (vx <= c.m_x && c.m_x <= vx + vw && vy <= c.m_y && c.m_y <= vy + vh)
        return;

    // Scrolled just far enough to show the cursor four pixels inside the edge.
    const double mx = 4.0 / m_zoomX;
    // Pixels become plot units by dividing by the zoom. For example, with the view at x 0 to 10
    // and zoom 2, mx is 2; a cursor at 12 gives x = 0 + 2 + 2 = 4, so the view becomes 4 to 14 and
    // the cursor sits 2 units, 4 pixels, inside the right edge.
    const double my = 4.0 / m_zoomY;
    double x = vx;
    if (c.m_x < vx)
        x = c.m_x - mx;
    else if (c.m_x > vx + vw)
        x = vx + (c.m_x - (vx + vw)) + mx;
    double y = vy;
    if (c.m_y < vy)
        y = c.m_y - my;
    else if (c.m_y > vy + vh)
        y = vy + (c.m_y - (vy + vh)) + my;
    SetZoom(m_zoomX, m_zoomY, x, y, sendEvent);
}

void wxPlotCtrl::SetCursorColour(const wxColour& colour)
{
    // An invalid colour is ignored.
    if (!colour.IsOk())
        return;
    wxGenericPen pen = m_cursorMarker.GetPen();
    pen.SetColour(colour);
    // The cursor lives in the area's cached bitmap: rebuild its pixels so
    // the new colour shows on the next frame.
    RedrawAreaStrip(CursorInkBox());
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

bool wxPlotCtrl::UpdateSelectionState(int curveIndex, bool sendEvent)
{
    if (!CurveIndexOk(curveIndex))
        return false;

    // ONE_RANGE clears every curve's selection; ONE_RANGE_PER_CURVE clears only this curve's;
    // ONE_CURVE clears all other curves. Any other mode keeps everything. The result tells whether
    // anything was cleared.
    switch (m_selectionMode) {
    case wxPLOTCTRL_SELECT_ONE_RANGE:
        if (HasSelection(-1))
            return ClearSelectedRanges(-1, sendEvent);
        return false;
    case wxPLOTCTRL_SELECT_ONE_RANGE_PER_CURVE:
        if (HasSelection(curveIndex))
            return ClearSelectedRanges(curveIndex, sendEvent);
        return false;
    case wxPLOTCTRL_SELECT_ONE_CURVE: {
        bool changed = false;
        for (int j = 0; j < GetCurveCount(); ++j) {
            if (j != curveIndex && HasSelection(j) && ClearSelectedRanges(j, sendEvent))
                changed = true;
        }
        return changed;
    }
    default:
        return false;
    }
}

bool wxPlotCtrl::DoSelectDataRange(int curveIndex, const wxIntRange& range, bool select, bool sendEvent)
{
    // Inverted ranges, and any selecting while selection is switched off, are refused.
    if (!CurveIndexOk(curveIndex) || range.m_max < range.m_min || m_selectionMode == wxPLOTCTRL_SELECT_NONE)
        return false;
    wxPlotData* data = GetDataCurve(curveIndex);
    // Only point data has index selections, and the whole range must lie within its points.
    if (!data || range.m_min < 0 || range.m_max >= data->GetCount())
        return false;

    // Selecting in a single-range mode first clears what that mode allows no longer; deselecting
    // never clears.
    if (select)
        UpdateSelectionState(curveIndex, sendEvent);

    wxIntRangeSelection& sel = m_curves[size_t(curveIndex)].dataSelection;
    const bool changed = select ? sel.AddRange(range) : sel.RemoveRange(range);

    if (sendEvent) {
        // With events on, an unchanged selection returns here; without them it falls through to
        // the same false result.
        if (!changed)
            return false;
        wxPlotCtrlSelEvent event(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, GetId(), this);
        event.SetCurve(data, curveIndex);
        event.SetDataRange(range, select);
        // The event carries only the range asked for, not the curve's whole stored selection.
        event.SetDataSelection(wxIntRangeSelection(range));
        DoSendEvent(event);
    }

    if (changed)
        RedrawDataPoints(curveIndex, wxIntRangeSelection(range));
    return changed;
}

namespace {

// The ranges of a in ascending order, with b's runs added (unite) or cut
// out (b's runs then lie inside a's ranges). Built by appending at the end,
// which keeps a selection over a million points linear in its size.
wxIntRangeSelection MergeRuns(const wxIntRangeSelection& a, const wxIntRangeSelection& b, bool unite)
{
    wxIntRangeSelection out;
    const int na = a.GetCount();
    const int nb = b.GetCount();
    if (unite) {
        int i = 0, j = 0;
        while (i < na || j < nb) {
            // Merging by ascending start keeps out in order, so each AddRange appends at its end.
            if (j >= nb || (i < na && a[i].m_min <= b[j].m_min))
                out.AddRange(a[i++]);
            else
                out.AddRange(b[j++]);
        }
        return out;
    }
    int j = 0;
    for (int i = 0; i < na; ++i) {
        int lo = a[i].m_min;
        const int hi = a[i].m_max;
        // b's runs that end before this range of a cannot cut it or any later range.
        while (j < nb && b[j].m_max < lo)
            ++j;
        while (j < nb && b[j].m_min <= hi) {
            if (b[j].m_min > lo)
                out.AddRange(wxIntRange(lo, b[j].m_min - 1));
            // b[j].m_max < INT_MAX: it is a point index.
            lo = b[j].m_max + 1;
            // A run that reaches past this range of a is kept for the next one. For example, a =
            // [0,9] and b = [2,3],[6,6] give [0,1], [4,5] and [7,9].
            if (b[j].m_max > hi)
                break;
            ++j;
        }
        if (lo <= hi)
            out.AddRange(wxIntRange(lo, hi));
    }
    return out;
}

} // namespace

namespace {

// The index range of ordered data that an x range [xmin, xmax] covers: the
// nearest points found, then moved inwards to the first and last point
// inside. False when no point lies inside.
bool OrderedIndexRange(const wxPlotData& data, double xmin, double xmax, wxIntRange& range)
{
    const int n = data.GetCount();
    int i0 = data.FindIndexOfX(xmin, wxPLOTDATA_FIND_NEAREST);
    int i1 = data.FindIndexOfX(xmax, wxPLOTDATA_FIND_NEAREST);
    // The index found is only the nearest point. Each end is moved inwards so that both ends lie
    // inside [xmin, xmax]. With x = 0,1,2,3,4 and [1.4, 3.6], the ends start at 1 and 4 and end at
    // 2 and 3.
    if (data.GetXValue(i0) > xmin && i0 > 0 && data.GetXValue(i0 - 1) > xmin)
        --i0;
    if (data.GetXValue(i0) < xmin && i0 < n - 1)
        ++i0;
    if (data.GetXValue(i1) > xmax && i1 > 0)
        --i1;
    if (data.GetXValue(i1) < xmax && i1 < n - 1 && data.GetXValue(i1 + 1) < xmax)
        ++i1;
    // An interval between two points crosses. For example, [1.2, 1.8] moves the ends to 2 and 1,
    // so no index range is found.
    if (i1 < i0)
        return false;
    range = wxIntRange(i0, i1);
    return true;
}

// What one pass over the points inside a selection rectangle found.
struct PointScan {
    wxIntRangeSelection changed; // the points whose state flips, as runs
    int firstChanged = -1;
};

// The points of data inside rect (a band of x or of y when the other side
// has no extent) whose selected state in old is not select. The changed
// points are gathered as runs of consecutive indexes, so that the stored
// selection can be rebuilt once from them.
PointScan ScanPoints(const wxPlotData& data, const wxIntRangeSelection& old, const wxRect2DDouble& rect, bool select)
{
    const double xmin = rect.m_x, xmax = rect.m_x + rect.m_width;
    const double ymin = rect.m_y, ymax = rect.m_y + rect.m_height;
    // SelectRectangle refuses a rectangle with neither width nor height, so at most one of these
    // flags is set.
    const bool xOnly = rect.m_height <= 0;
    const bool yOnly = rect.m_width <= 0;
    const int n = data.GetCount();
    const int oldCount = old.GetCount();
    PointScan scan;
    int runStart = -1, runEnd = -1;
    int held = 0; // the first old range not wholly below k
    const double* xs = data.GetXArray();
    const double* ys = data.GetYArray();
    for (int k = 0; k < n; ++k) {
        const double x = xs[k];
        const double y = ys[k];
        bool inside;
        if (xOnly)
            inside = xmin <= x && x <= xmax;
        else if (yOnly)
            inside = ymin <= y && y <= ymax;
        else
            inside = xmin <= x && x <= xmax && ymin <= y && y <= ymax;
        if (!inside)
            continue;

        // k only grows, so held only moves forward, which keeps the lookup in old linear over the
        // scan.
        while (held < oldCount && old[held].m_max < k)
            ++held;
        const bool wasSelected = held < oldCount && old[held].m_min <= k;
        if (wasSelected == select)
            continue;
        if (scan.firstChanged < 0)
            scan.firstChanged = k;
        // A changed point right after the last one lengthens the current run; a gap closes the run
        // and starts a new one.
        if (runEnd >= 0 && k == runEnd + 1) {
            runEnd = k;
        } else {
            if (runEnd >= 0)
                scan.changed.AddRange(wxIntRange(runStart, runEnd));
            runStart = runEnd = k;
        }
    }
    if (runEnd >= 0)
        scan.changed.AddRange(wxIntRange(runStart, runEnd));
    return scan;
}

} // namespace

bool wxPlotCtrl::SelectRectangle(int curveIndex, const wxRect2DDouble& rect, bool select, bool sendEvent)
{
    // -1 stands for every curve; any other index must name a curve.
    if (curveIndex < -1 || curveIndex >= GetCurveCount())
        return false;
    if (rect.m_width <= 0 && rect.m_height <= 0)
        return false;
    if (m_selectionMode == wxPLOTCTRL_SELECT_NONE)
        return false;
    if (!IsFinite(rect.m_x, wxT("Selection x is NaN")) || !IsFinite(rect.m_y, wxT("Selection y is NaN")) ||
        !IsFinite(rect.m_width, wxT("Selection width is NaN")) ||
        !IsFinite(rect.m_height, wxT("Selection height is NaN")))
        return false;

    if (curveIndex == -1) {
        bool changed = false;
        const int count = GetCurveCount();
        for (int i = 0; i < count; ++i) {
            // Each curve is checked and selected on its own. The result is true when at least one
            // of them changed.
            if (SelectRectangle(i, rect, select, sendEvent))
                changed = true;
        }
        return changed;
    }

    if (select)
        UpdateSelectionState(curveIndex, sendEvent);

    const double xmin = rect.m_x, xmax = rect.m_x + rect.m_width;
    wxPlotCurve* curve = m_curves[size_t(curveIndex)].curve.get();
    wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);
    if (!data)
        return SelectSampledRange(curveIndex, xmin, xmax, select, sendEvent);

    if (!data->Ok())
        return false;
    const wxRect2DDouble b = data->GetBoundingRect();
    // A rectangle whose x band misses the data's x extent cannot contain any point.
    if (b.m_x > xmax || xmin > b.m_x + b.m_width)
        return false;

    // A pure x band on x-ordered data is found by index search, not by a scan of every point.
    if (rect.m_height <= 0 && data->IsXOrdered())
        return SelectOrderedXRange(curveIndex, *data, xmin, xmax, select, sendEvent);
    return SelectScannedPoints(curveIndex, *data, rect, select, sendEvent);
}

bool wxPlotCtrl::SelectSampledRange(int curveIndex, double xmin, double xmax, bool select, bool sendEvent)
{
    const wxDoubleRange xRange(xmin, xmax);
    wxDoubleRangeSelection& xSel = m_curves[size_t(curveIndex)].curveSelection;
    // AddRange and RemoveRange report whether the stored x ranges changed; that result decides the
    // event and the redraw.
    const bool changed = select ? xSel.AddRange(xRange) : xSel.RemoveRange(xRange);
    if (sendEvent) {
        if (!changed)
            return false;
        wxPlotCtrlSelEvent event(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, GetId(), this);
        event.SetCurve(m_curves[size_t(curveIndex)].curve.get(), curveIndex);
        event.SetCurveRange(xRange, select);
        DoSendEvent(event);
    }
    if (changed)
        RedrawSampledCurve(curveIndex, xmin, xmax);
    return changed;
}

bool wxPlotCtrl::SelectOrderedXRange(int curveIndex, wxPlotData& data, double xmin, double xmax, bool select,
                                     bool sendEvent)
{
    wxIntRange range;
    // When no point lies inside the band, nothing is stored, not even the x range.
    if (!OrderedIndexRange(data, xmin, xmax, range))
        return false;
    // The x range is kept too, whether or not any point changes.
    const wxDoubleRange xRange(xmin, xmax);
    wxDoubleRangeSelection& xSel = m_curves[size_t(curveIndex)].curveSelection;
    if (select)
        xSel.AddRange(xRange);
    else
        xSel.RemoveRange(xRange);
    return DoSelectDataRange(curveIndex, range, select, sendEvent);
}

bool wxPlotCtrl::SelectScannedPoints(int curveIndex, wxPlotData& data, const wxRect2DDouble& rect, bool select,
                                     bool sendEvent)
{
    wxIntRangeSelection& sel = m_curves[size_t(curveIndex)].dataSelection;
    // A copy, because sel is replaced by the merge below while old is still read.
    const wxIntRangeSelection old = sel;
    const PointScan scan = ScanPoints(data, old, rect, select);

    const bool changed = scan.changed.GetCount() > 0;
    if (changed) {
        // Points that flip to selected are united with the old ranges; points that flip to
        // unselected are cut out of them.
        sel = MergeRuns(old, scan.changed, select);
        // Only the points that flipped are redrawn.
        RedrawDataPoints(curveIndex, scan.changed);
        const wxDoubleRange xRange(rect.m_x, rect.m_x + rect.m_width);
        wxDoubleRangeSelection& xSel = m_curves[size_t(curveIndex)].curveSelection;
        if (select)
            xSel.AddRange(xRange);
        else
            xSel.RemoveRange(xRange);
    }

    if (sendEvent && changed) {
        wxPlotCtrlSelEvent event(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, GetId(), this);
        event.SetCurve(&data, curveIndex);
        // The event's data range holds just the first changed point. All the changed runs travel
        // as its data selection.
        event.SetDataRange(wxIntRange(scan.firstChanged, scan.firstChanged), select);
        event.SetDataSelection(scan.changed);
        DoSendEvent(event);
    }
    return changed;
}
