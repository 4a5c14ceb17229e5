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
    OwnerView ov;
    if (!dc || !curve || !curve->Ok() || !GetOwnerView(ov))
        return;
    const wxPlotTransform& xf = ov.xf;
    const wxRect& r = m_dcRect;
    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);

    double x0 = xf.PixelToX(0.0);  // the plot x of pixel column 0
    double y0 = curve->GetY(x0);

    wxPen curvePen, selectedPen;
    GetCurvePens(curve, curveIndex, curvePen, selectedPen);

    dc->SetPen(curvePen);
    const wxDoubleRangeSelection* selection = m_owner->GetCurveSelection(curveIndex);
    bool selected = false;

    for (int i = r.x; i < r.x + r.width - 1; ++i) {
        const double x1 = xf.PixelToX(i);
        const double y1 = curve->GetY(x1);

        double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
        const int c = ClipLine(&cx0, &cy0, &cx1, &cy1, ov.clip);

        const bool inSelection = selection && selection->FindRange(cx1) != -1;
        if (inSelection != selected) {
            selected = inSelection;
            dc->SetPen(selected ? selectedPen : curvePen);
        }

        if (c != wxCLIPLINE_REJECT) {
            const int r0 = xf.YToPixel(cy0);
            const int r1 = xf.YToPixel(cy1);
            path.Line(i - 1, r0, i, r1);
            if (selected && (c & wxCLIPLINE_END) == 0)
                path.MarkEllipse(i, r1, 2, 2);
        }

        x0 = x1;
        y0 = y1;
    }

    dc->SetPen(wxNullPen);
}
