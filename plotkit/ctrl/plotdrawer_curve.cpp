#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/rangeselection.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerCurve, wxPlotDrawerBase);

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
    wxDCPlotSink sink(path, ov.paintRect, dot, dot, IsReducedDrawingEnabled());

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
