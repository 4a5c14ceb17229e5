#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotmarker.h"

#include <wx/dc.h>

#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerMarker, wxPlotDrawerBase);

namespace {

// Kind 5 has no creator; it is kept as a marker that draws nothing.
const int kMarkerNothing = 5;

} // namespace

void wxPlotDrawerMarker::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

void wxPlotDrawerMarker::Draw(wxDC* dc, const wxPlotMarker& marker)
{
    wxArrayPlotMarker markers;
    markers.Add(marker);
    Draw(dc, markers);
}

void wxPlotDrawerMarker::Draw(wxDC* dc, const wxArrayPlotMarker& markers)
{
    OwnerView ov;
    if (!dc || !GetOwnerView(ov))
        return;
    const wxRect r = m_dcRect;
    const wxRect2DDouble& clip = ov.clip;

    auto column = [&](double x) { return ov.xf.XToPixel(x); };
    auto row = [&](double y) { return ov.xf.YToPixel(y); };

    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);
    path.SetScreenShapedMarks(m_screenShapedMarks);

    const size_t count = markers.GetCount();
    for (size_t n = 0; n < count; ++n) {
        const wxPlotMarker& marker = markers[n];
        if (!marker.Ok())
            break;

        const wxRect2DDouble m = marker.GetPlotRect();
        double x0 = m.m_x, y0 = m.m_y;
        double x1 = m.m_x + m.m_width, y1 = m.m_y + m.m_height;

        const wxGenericPen pen = marker.GetPen();
        if (pen.Ok())
            dc->SetPen(pen.ToPen());
        const wxGenericBrush brush = marker.GetBrush();
        if (brush.Ok())
            dc->SetBrush(brush.ToBrush());

        const int type = marker.GetMarkerType();

        if (type == wxPLOTMARKER_BITMAP) {
            const wxBitmap bitmap = marker.GetBitmap();
            if (!bitmap.IsOk())
                continue;
            const int bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
            const int left = wxPlotRoundHalfAway(column(x0) - bw * 0.5);
            const int top = wxPlotRoundHalfAway(row(y0) - bh * 0.5);
            // Far outside the area the toolkit would still work through it.
            // In 64 bits: a point clamped near the int limits would overflow
            // its right or bottom edge.
            const long long l = left, t = top;
            if (l + bw <= r.x || l >= (long long)r.x + r.width || t + bh <= r.y ||
                t >= (long long)r.y + r.height)
                continue;
            dc->DrawBitmap(bitmap, left, top, true);
            continue;
        }

        if (type == wxPLOTMARKER_LINE) {
            if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT)
                path.Line(column(x0), row(y0), column(x1), row(y1));
            continue;
        }

        if (type == wxPLOTMARKER_ELLIPSE) {
            const wxSize size = marker.GetSize();
            if (size.x > 0 && size.y > 0 &&
                ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT)
                path.MarkEllipse(column(x0), row(y0), size.x, size.y);
            continue;
        }

        // A negative extent spans the view and one view beyond each side.
        if (m.m_width < 0) {
            x0 = clip.m_x - clip.m_width;
            x1 = clip.m_x + 2.0 * clip.m_width;
        }
        if (m.m_height < 0) {
            y0 = clip.m_y - clip.m_height;
            y1 = clip.m_y + 2.0 * clip.m_height;
        }

        if (type == wxPLOTMARKER_POINT || (x0 == x1 && y0 == y1)) {
            if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT)
                dc->DrawPoint(column(x0), row(y0));
        } else if (type == wxPLOTMARKER_VERT_LINE || x0 == x1) {
            if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
                const int c = column(x0);
                path.Line(c, row(y0), c, row(y1));
            }
        } else if (type == wxPLOTMARKER_HORIZ_LINE || y0 == y1) {
            if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
                const int rw = row(y0);
                path.Line(column(x0), rw, column(x1), rw);
            }
        } else if (type == kMarkerNothing || (m.m_width < 0 && m.m_height < 0)) {
            // nothing to draw
        } else {
            wxRect2DDouble q(x0, y0, x1 - x0, y1 - y0);
            q.Intersect(clip);
            const wxPen& current = dc->GetPen();
            const int e = (current.IsOk() ? current.GetWidth() : 0) + 2;

            int left = column(q.m_x);
            int right = column(q.m_x + q.m_width);
            int bottom = row(q.m_y);              // the larger row
            int top = row(q.m_y + q.m_height);

            // Edges cut by the clipping go beyond the clipping region so
            // that their border lines are not seen.
            if (m.m_x < clip.m_x)
                left -= e;
            if (m.m_x + m.m_width > clip.m_x + clip.m_width)
                right += e;
            if (m.m_y < clip.m_y)
                bottom += e;
            if (m.m_y + m.m_height > clip.m_y + clip.m_height)
                top -= e;

            if (right < left || bottom < top)
                continue;

            const wxDCClipToRect rectClip(dc, r);
            // Rows top..bottom and columns left..right, both inclusive.
            dc->DrawRectangle(left, top, right - left + 1, bottom - top + 1);
        }
    }
}
