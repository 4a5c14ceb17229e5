#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/rangeselection.h"

#include <wx/dc.h>

#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerCurve, wxPlotDrawerBase);

void wxPlotDrawerCurve::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

void wxPlotDrawerCurve::Draw(wxDC* dc, wxPlotCurve* curve, int curveIndex)
{
    if (!dc || !m_owner || !curve || !curve->Ok())
        return;

    const wxPoint2DDouble zoom = m_owner->GetZoom();
    const double zx = zoom.m_x, zy = zoom.m_y;
    if (!(zx != 0.0 && zy != 0.0 && std::isfinite(zx) && std::isfinite(zy)))
        return;
    const double vx = m_owner->GetViewRect().m_x;
    const double vy = m_owner->GetViewRect().m_y;
    const double areaHeight = m_owner->GetAreaClientRect().height;

    const wxRect& r = m_dcRect;
    // Thick pens and dots stay inside the area's own pixels.
    const wxRect paintRect = r.Intersect(m_owner->GetAreaClientRect());
    if (paintRect.IsEmpty())
        return;
    const wxDCClipToRect paintClip(dc, paintRect);
    wxDCFastPath path(dc);

    double x0 = 0.0 / zx + vx;  // the plot x of pixel column 0
    double y0 = curve->GetY(x0);

    const wxRect2DDouble clip(r.x / zx + vx, (areaHeight - (r.y + r.height - 1)) / zy + vy,
                              r.width / zx, r.height / zy);

    wxPen curvePen = curve->GetPen(curveIndex == m_owner->GetActiveIndex() ? 1 : 0).ToPen();
    wxPen selectedPen = curve->GetPen(2).ToPen();
    if (m_penScale != 1.0) {
        if (curvePen.IsOk())
            curvePen.SetWidth(int(curvePen.GetWidth() * m_penScale));
        if (selectedPen.IsOk())
            selectedPen.SetWidth(int(selectedPen.GetWidth() * m_penScale));
    }

    dc->SetPen(curvePen);
    const wxDoubleRangeSelection* selection = m_owner->GetCurveSelection(curveIndex);
    bool selected = false;

    for (int i = r.x; i < r.x + r.width - 1; ++i) {
        const double x1 = i / zx + vx;
        const double y1 = curve->GetY(x1);

        double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
        const int c = ClipLine(&cx0, &cy0, &cx1, &cy1, clip);

        const bool inSelection = selection && selection->FindRange(cx1) != -1;
        if (inSelection != selected) {
            selected = inSelection;
            dc->SetPen(selected ? selectedPen : curvePen);
        }

        if (c != wxCLIPLINE_REJECT) {
            const int r0 = wxPlotYToPixel(cy0, vy, zy, areaHeight);
            const int r1 = wxPlotYToPixel(cy1, vy, zy, areaHeight);
            path.Line(i - 1, r0, i, r1);
            if (selected && (c & wxCLIPLINE_END) == 0)
                path.MarkEllipse(i, r1, 2, 2);
        }

        x0 = x1;
        y0 = y1;
    }

    dc->SetPen(wxNullPen);
}
