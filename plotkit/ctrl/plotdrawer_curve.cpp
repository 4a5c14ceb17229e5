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

namespace {

// The dots of selected columns: ellipses of this size.
const int kDotSize = 2;

} // namespace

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
    return std::max(wxPlotPenInkReach(curvePen), wxPlotMarkInkReach(kDotSize, kDotSize, selectedPen));
}

void wxPlotDrawerCurve::Draw(wxDC* dc, wxPlotCurve* curve, int curveIndex)
{
    OwnerView ov;
    if (!dc || !curve || !curve->Ok() || !GetOwnerView(ov))
        return;
    const wxPlotTransform& xf = ov.xf;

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
    path.SetArea(ov.area);
    wxDCPlotSink sink(path, ov.paintRect, kDotSize, kDotSize, IsReducedDrawingEnabled());

    double x0 = xf.PixelToX(begin > ov.area.x ? begin - 1 : ov.area.x);
    double y0 = curve->GetY(x0);

    wxPen curvePen, selectedPen;
    GetCurvePens(curve, curveIndex, curvePen, selectedPen);

    sink.SetPen(curvePen);
    const wxDoubleRangeSelection* selection = m_owner->GetCurveSelection(curveIndex);
    bool selected = false;

    for (int i = begin; i < end; ++i) {
        const double x1 = xf.PixelToX(i);
        const double y1 = curve->GetY(x1);

        double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
        const int c = ClipLine(&cx0, &cy0, &cx1, &cy1, ov.clip);

        const bool inSelection = selection && selection->FindRange(cx1) != -1;
        if (inSelection != selected) {
            selected = inSelection;
            sink.SetPen(selected ? selectedPen : curvePen);
        }

        if (c != wxCLIPLINE_REJECT) {
            const int r0 = xf.YToPixel(cy0);
            const int r1 = xf.YToPixel(cy1);
            sink.AddSegment(i - 1, r0, i, r1);
            if (selected && (c & wxCLIPLINE_END) == 0)
                sink.AddMark(i, r1);
        }

        x0 = x1;
        y0 = y1;
    }

    sink.ReleasePen();
}
