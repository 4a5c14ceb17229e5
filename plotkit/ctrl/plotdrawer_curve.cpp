#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/private/plotcurvecolumns.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/ctrl/private/plotpan.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/rangeselection.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>
#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerCurve, wxPlotDrawerBase);

namespace {

// The columns lo .. hi - 1 of a sampled curve after a move by (dx, dy),
// against the same curve's columns before it (walked from lo - dx): where a
// column's segment or dot is not the one before moved, the pixels its ink
// reaches, before and after, are added to `redraw` (neighbouring columns
// share one rectangle).
void CollectChangedColumns(wxPlotCurveColumns& was, wxPlotCurveColumns& is, int lo, int hi, int dy, int reach,
                           std::vector<wxRect>& redraw)
{
    int runEnd = INT_MIN;
    for (int j = lo; j < hi; ++j) {
        const wxPlotCurveColumn p = was.Next(), q = is.Next();
        const bool pDrawn = p.clip != wxCLIPLINE_REJECT, qDrawn = q.clip != wxCLIPLINE_REJECT;
        if (pDrawn == qDrawn &&
            (!pDrawn || (p.row0 + (long long)dy == q.row0 && p.row1 + (long long)dy == q.row1 &&
                         p.selected == q.selected && p.HasDot() == q.HasDot())))
            continue;
        long long top = LLONG_MAX, bottom = LLONG_MIN;
        if (pDrawn) {
            top = std::min<long long>(p.row0, p.row1) + dy;
            bottom = std::max<long long>(p.row0, p.row1) + dy;
        }
        if (qDrawn) {
            top = std::min<long long>(top, std::min(q.row0, q.row1));
            bottom = std::max<long long>(bottom, std::max(q.row0, q.row1));
        }
        const wxRect ink = wxPlotInkRect((long long)j - 1 - reach, top - reach, (long long)j + reach, bottom + reach);
        if (runEnd == j - 1 && !redraw.empty())
            redraw.back().Union(ink);
        else
            redraw.push_back(ink);
        runEnd = j;
    }
}

} // namespace

void wxPlotDrawerCurve::AnswerPan(const wxPlotCurve* curve, int curveIndex, const wxPlotPan& pan,
                                  wxPlotPanDamage& damage) const
{
    if (!curve || !curve->Ok() || !m_owner)
        return;
    const int reach = GetInkReach(curve, curveIndex);
    damage.ReachEdges(reach);
    // Both views sample a column at the same x, but the cut at an edge the
    // move crosses (a pole, a steep part leaving the area) and the columns
    // at the ends of the overlap (the first starts from its own value, the
    // last gets no segment) may differ: where a column's segment is not the
    // one before moved, its ink is drawn again.
    const wxRect& c = pan.area;
    const int lastColumn = c.x + c.width - 1;  // the last column gets no segment
    const int lo = std::max(c.x, c.x + pan.dx), hi = std::min(lastColumn, lastColumn + pan.dx);
    if (lo >= hi)
        return;
    const wxDoubleRangeSelection* selection = m_owner->GetCurveSelection(curveIndex);
    wxPlotCurveColumns before(curve, pan.was, pan.clipWas, selection, c.x, lo - pan.dx);
    wxPlotCurveColumns after(curve, pan.now, pan.clipNow, selection, c.x, lo);
    CollectChangedColumns(before, after, lo, hi, pan.dy, reach + 1, damage.GetRects());
}

wxPlotCurveColumns::wxPlotCurveColumns(const wxPlotCurve* curve, const wxPlotTransform& xf,
                                       const wxRect2DDouble& clip, const wxDoubleRangeSelection* selection,
                                       int areaX, int begin)
    : m_curve(curve), m_xf(xf), m_clip(clip), m_selection(selection), m_column(begin)
{
    m_x = xf.PixelToX(begin > areaX ? begin - 1 : areaX);
    m_y = curve->GetY(m_x);
}

wxPlotCurveColumn wxPlotCurveColumns::Next()
{
    const double x1 = m_xf.PixelToX(m_column++);
    const double y1 = m_curve->GetY(x1);

    double cx0 = m_x, cy0 = m_y, cx1 = x1, cy1 = y1;
    wxPlotCurveColumn c;
    c.clip = ClipLine(&cx0, &cy0, &cx1, &cy1, m_clip);
    c.selected = m_selection && m_selection->FindRange(cx1) != -1;
    c.row0 = c.clip != wxCLIPLINE_REJECT ? m_xf.YToPixel(cy0) : 0;
    c.row1 = c.clip != wxCLIPLINE_REJECT ? m_xf.YToPixel(cy1) : 0;

    m_x = x1;
    m_y = y1;
    return c;
}

void wxPlotDrawerCurve::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

int wxPlotDrawerCurve::GetInkReach(const wxPlotCurve* curve, int curveIndex) const
{
    if (!curve || !curve->Ok() || !m_owner)
        return 0;
    wxPen curvePen, selectedPen;
    GetCurvePens(curve, curveIndex, curvePen, selectedPen);
    // Selected columns carry a dot.
    return std::max(wxPlotPenInkReach(curvePen), GetDotInkReach(selectedPen));
}

wxRect wxPlotDrawerCurve::GetXRangeInkBox(const wxPlotCurve* curve, int curveIndex, double minX, double maxX) const
{
    OwnerView ov;
    if (!curve || !curve->Ok() || !(minX <= maxX) || !m_owner || !GetOwnerView(ov, m_owner->GetTransform()))
        return wxRect();
    // A column's sample is the plot x of its pixel, which grows with the
    // column but may stay on one double over many columns where the view
    // is a few doubles wide: the columns are found by their samples, not
    // by the pixels of the range's ends. A column's end cut to the area lies
    // between its sample and the one before.
    const int first = ov.area.x, count = ov.area.width;
    auto firstColumnAbove = [&](double x, bool orEqual) {
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const double s = ov.xf.PixelToX(first + mid);
            if (orEqual ? s >= x : s > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        return first + lo;
    };
    const int from = firstColumnAbove(minX, true);   // the first whose sample reaches minX
    const int to = firstColumnAbove(maxX, false);    // the first whose sample before it may still be in
    if (from >= first + count || (to == first && from == first && ov.xf.PixelToX(first) > maxX))
        return wxRect();
    // A column draws its segment from the one before and its dot; a column
    // more on each side for the cut ends' rounding.
    const long long reach = GetInkReach(curve, curveIndex) + 1;
    return wxPlotInkRect((long long)from - 2 - reach, ov.area.y, (long long)to + 1 + reach, ov.area.GetBottom())
        .Intersect(ov.area);
}

void wxPlotDrawerCurve::Draw(wxDC* dc, wxPlotCurve* curve, int curveIndex)
{
    OwnerView ov;
    if (!dc || !curve || !curve->Ok() || !GetOwnerView(ov))
        return;

    // The columns of the whole area, each joined to the one before; only
    // those whose ink can reach the piece are drawn. The first column of the
    // area starts from its own value.
    const int reach = GetInkReach(curve, curveIndex) + 1;
    const int areaEnd = ov.area.x + ov.area.width - 1;  // the last column gets no segment
    const int begin = std::max(ov.area.x, ov.paintRect.x - reach);
    const int end = std::min(areaEnd, ov.paintRect.x + ov.paintRect.width + reach);
    if (begin >= end)
        return;

    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);
    SetUpPath(path, ov);
    const int dot = GetDotSize();
    wxDCPlotSink sink(path, ov.paintRect, dot, dot, IsReducedDrawingEnabled(), GetCanvasSource(dc));

    wxPen curvePen, selectedPen;
    GetCurvePens(curve, curveIndex, curvePen, selectedPen);

    sink.SetPen(curvePen);
    const wxDoubleRangeSelection* selection = m_owner->GetCurveSelection(curveIndex);
    bool selected = false;

    wxPlotCurveColumns columns(curve, ov.xf, ov.clip, selection, ov.area.x, begin);
    for (int i = begin; i < end; ++i) {
        const wxPlotCurveColumn c = columns.Next();
        if (c.selected != selected) {
            selected = c.selected;
            sink.SetPen(selected ? selectedPen : curvePen);
        }
        if (c.clip != wxCLIPLINE_REJECT)
            sink.AddSegment(i - 1, c.row0, i, c.row1);
        if (c.HasDot())
            sink.AddMark(i, c.row1);
    }

    sink.ReleasePen();
}
