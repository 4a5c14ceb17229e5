#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/ctrl/private/plotpan.h"
#include "plotkit/data/plotmarker.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>
#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerMarker, wxPlotDrawerBase);

namespace {

// Kind 5 has no creator; it is kept as a marker that draws nothing.
const int kMarkerNothing = 5;

// What one marker draws, in the area's pixels: worked out once for its ink
// box and its drawing, from the whole area only, so that a piece of the area
// draws the shape a full redraw draws.
struct MarkerShape {
    enum Kind { NOTHING, BITMAP, LINE, ELLIPSE, POINT, RECT } kind = NOTHING;
    // LINE: the ends; ELLIPSE: centre (x0, y0) and size (x1, y1); POINT:
    // (x0, y0); RECT: left x0, top y0, right x1, bottom y1 (inclusive);
    // BITMAP: the top-left corner.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    wxBitmap bitmap;
};

// A bitmap centred on the pixel of (x, y), half a pixel rounded up however
// far out: the same moved when the view moves by whole pixels.
MarkerShape BitmapShape(const wxPlotMarker& marker, const wxPlotTransform& xf, double x, double y)
{
    MarkerShape shape;
    const wxBitmap bitmap = marker.GetBitmap();
    if (!bitmap.IsOk())
        return shape;
    shape.kind = MarkerShape::BITMAP;
    shape.bitmap = bitmap;
    shape.x0 = int(std::max<long long>(INT_MIN, (long long)xf.XToPixel(x) - bitmap.GetWidth() / 2));
    shape.y0 = int(std::max<long long>(INT_MIN, (long long)xf.YToPixel(y) - bitmap.GetHeight() / 2));
    return shape;
}

// The box of a marker's plot rectangle m, whose corners (x0, y0) and (x1,
// y1) have had negative extents spread over the views beside the clipping.
MarkerShape BoxShape(const wxRect2DDouble& m, double x0, double y0, double x1, double y1, const wxPlotTransform& xf,
                     const wxRect2DDouble& clip, const wxPen& pen)
{
    MarkerShape shape;
    // The box within the clipping, each edge kept as it is: an edge found
    // again from one the clipping cut and the width would round apart as
    // the view moves.
    double qx0 = x0, qy0 = y0, qx1 = x0 + (x1 - x0), qy1 = y0 + (y1 - y0);
    const double l = std::max(qx0, clip.m_x), r = std::min(qx1, clip.m_x + clip.m_width);
    const double t = std::max(qy0, clip.m_y), b = std::min(qy1, clip.m_y + clip.m_height);
    if (l < r && t < b) {
        qx0 = l;
        qx1 = r;
        qy0 = t;
        qy1 = b;
    } else {
        qx1 = qx0;
        qy1 = qy0;
    }
    const int e = (pen.IsOk() ? pen.GetWidth() : 0) + 2;

    int left = xf.XToPixel(qx0);
    int right = xf.XToPixel(qx1);
    int bottom = xf.YToPixel(qy0); // the larger row
    int top = xf.YToPixel(qy1);

    // Edges cut by the clipping go beyond the area so that their border
    // lines are not seen.
    // (Clamped: in a view a few doubles wide an edge maps to the ends of
    // the pixel range.)
    auto beyond = [](int edge, int by) { return int(std::clamp<long long>((long long)edge + by, INT_MIN, INT_MAX)); };
    if (m.m_x < clip.m_x)
        left = beyond(left, -e);
    if (m.m_x + m.m_width > clip.m_x + clip.m_width)
        right = beyond(right, e);
    if (m.m_y < clip.m_y)
        bottom = beyond(bottom, e);
    if (m.m_y + m.m_height > clip.m_y + clip.m_height)
        top = beyond(top, -e);

    if (right >= left && bottom >= top) {
        shape.kind = MarkerShape::RECT;
        shape.x0 = left;
        shape.y0 = top;
        shape.x1 = right;
        shape.y1 = bottom;
    }
    return shape;
}

MarkerShape ShapeOf(const wxPlotMarker& marker, const wxPlotTransform& xf, const wxRect2DDouble& clip,
                    const wxPen& pen)
{
    MarkerShape shape;
    auto column = [&](double x) { return xf.XToPixel(x); };
    auto row = [&](double y) { return xf.YToPixel(y); };

    const wxRect2DDouble m = marker.GetPlotRect();
    double x0 = m.m_x, y0 = m.m_y;
    double x1 = m.m_x + m.m_width, y1 = m.m_y + m.m_height;
    const int type = marker.GetMarkerType();

    if (type == wxPLOTMARKER_BITMAP)
        return BitmapShape(marker, xf, x0, y0);

    if (type == wxPLOTMARKER_LINE) {
        if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
            shape.kind = MarkerShape::LINE;
            shape.x0 = column(x0);
            shape.y0 = row(y0);
            shape.x1 = column(x1);
            shape.y1 = row(y1);
        }
        return shape;
    }

    if (type == wxPLOTMARKER_ELLIPSE) {
        const wxSize size = marker.GetSize();
        if (size.x > 0 && size.y > 0 && ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
            shape.kind = MarkerShape::ELLIPSE;
            shape.x0 = column(x0);
            shape.y0 = row(y0);
            shape.x1 = size.x;
            shape.y1 = size.y;
        }
        return shape;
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
        if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
            shape.kind = MarkerShape::POINT;
            shape.x0 = column(x0);
            shape.y0 = row(y0);
        }
    } else if (type == wxPLOTMARKER_VERT_LINE || x0 == x1) {
        if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
            shape.kind = MarkerShape::LINE;
            shape.x0 = shape.x1 = column(x0);
            shape.y0 = row(y0);
            shape.y1 = row(y1);
        }
    } else if (type == wxPLOTMARKER_HORIZ_LINE || y0 == y1) {
        if (ClipLine(&x0, &y0, &x1, &y1, clip) != wxCLIPLINE_REJECT) {
            shape.kind = MarkerShape::LINE;
            shape.x0 = column(x0);
            shape.x1 = column(x1);
            shape.y0 = shape.y1 = row(y0);
        }
    } else if (type == kMarkerNothing || (m.m_width < 0 && m.m_height < 0)) {
        // nothing to draw
    } else {
        shape = BoxShape(m, x0, y0, x1, y1, xf, clip, pen);
    }
    return shape;
}

wxRect InkOf(const MarkerShape& shape, const wxPen& pen)
{
    switch (shape.kind) {
    case MarkerShape::BITMAP:
        return wxPlotInkRect(shape.x0, shape.y0, (long long)shape.x0 + shape.bitmap.GetWidth() - 1,
                             (long long)shape.y0 + shape.bitmap.GetHeight() - 1);
    case MarkerShape::LINE:
        return wxPlotLineInk(shape.x0, shape.y0, shape.x1, shape.y1, pen);
    case MarkerShape::ELLIPSE:
        return wxPlotMarkInk(shape.x0, shape.y0, shape.x1, shape.y1, pen);
    case MarkerShape::POINT:
        return wxPlotLineInk(shape.x0, shape.y0, shape.x0, shape.y0, pen);
    case MarkerShape::RECT: {
        // The rectangle covers columns x0..x1 + 1 and rows y0..y1 + 1.
        const long long reach = wxPlotPenInkReach(pen);
        return wxPlotInkRect(shape.x0 - reach, shape.y0 - reach, (long long)shape.x1 + 1 + reach,
                             (long long)shape.y1 + 1 + reach);
    }
    case MarkerShape::NOTHING:
        break;
    }
    return wxRect();
}

// Whether `now` is the shape `was` moved by (dx, dy).
bool SameShapeMoved(const MarkerShape& was, const MarkerShape& now, int dx, int dy)
{
    if (was.kind != now.kind)
        return false;
    if (was.kind == MarkerShape::NOTHING)
        return true;
    const bool sized = was.kind == MarkerShape::ELLIPSE;  // x1, y1: its size
    return (long long)was.x0 + dx == now.x0 && (long long)was.y0 + dy == now.y0 &&
           (long long)was.x1 + (sized ? 0 : dx) == now.x1 && (long long)was.y1 + (sized ? 0 : dy) == now.y1;
}

} // namespace

void wxPlotDrawerMarker::AnswerPan(const wxPlotMarker& marker, const wxPlotPan& pan, wxPlotPanDamage& damage) const
{
    const int type = marker.GetMarkerType();
    const wxRect2DDouble r = marker.GetPlotRect();
    // Without a pen of its own it takes whatever pen came before: its ink
    // is not known here.
    const bool ownPen = marker.GetPen().Ok();
    const wxPen pen = ownPen ? marker.GetPen().ToPen() : wxPen();
    const MarkerShape was = ShapeOf(marker, pan.was, pan.clipWas, pen), now = ShapeOf(marker, pan.now, pan.clipNow, pen);
    auto drawnAgain = [&]() {
        if (ownPen)
            damage.AddMoved(InkOf(was, pen), InkOf(now, pen), pan);
        else
            damage.RedrawWhole();
    };

    // An ellipse stands where its rectangle's line enters the area, which
    // slides along an edge the line crosses as the view moves.
    if (type == wxPLOTMARKER_ELLIPSE) {
        if (!SameShapeMoved(was, now, pan.dx, pan.dy))
            drawnAgain();
        return;
    }
    // A marker at a point is drawn only while its point is in the view.
    if (type == wxPLOTMARKER_POINT || type == wxPLOTMARKER_LINE || type == wxPLOTMARKER_RECT) {
        auto inside = [](const wxRect2DDouble& c, double x, double y) {
            return x >= c.m_x && x <= c.m_x + c.m_width && y >= c.m_y && y <= c.m_y + c.m_height;
        };
        for (const wxPoint2DDouble& p : { wxPoint2DDouble(r.m_x, r.m_y),
                                          wxPoint2DDouble(r.m_x + std::max(0.0, r.m_width),
                                                          r.m_y + std::max(0.0, r.m_height)) })
            if (inside(pan.clipWas, p.m_x, p.m_y) != inside(pan.clipNow, p.m_x, p.m_y)) {
                damage.RedrawWhole();
                return;
            }
    }
    // A pen's pattern runs from where its line starts, which the area's
    // edge sets for a line or box edge it cuts: such a marker is drawn again
    // where it was and is.
    if (type == wxPLOTMARKER_LINE || type == wxPLOTMARKER_HORIZ_LINE || type == wxPLOTMARKER_VERT_LINE ||
        type == wxPLOTMARKER_RECT) {
        if (!ownPen) {
            damage.RedrawWhole();
            return;
        }
        if (marker.GetPen().GetStyle() != wxPENSTYLE_SOLID && !SameShapeMoved(was, now, pan.dx, pan.dy))
            drawnAgain();
    }
    if (type != wxPLOTMARKER_LINE)
        return;
    const int width = marker.GetPen().GetWidth();
    if (!pan.LineMoves(pan.was.ColumnOf(r.m_x), pan.was.RowOf(r.m_y), pan.was.ColumnOf(r.m_x + r.m_width),
                       pan.was.RowOf(r.m_y + r.m_height), width))
        damage.RedrawWhole();
    damage.ReachEdges(width);
}

void wxPlotDrawerMarker::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

void wxPlotDrawerMarker::Draw(wxDC* dc, const wxPlotMarker& marker)
{
    wxArrayPlotMarker markers;
    markers.Add(marker);
    Draw(dc, markers);
}

wxRect wxPlotDrawerMarker::GetInkBox(const wxPlotMarker& marker, const wxPen& pen) const
{
    OwnerView ov;
    if (!marker.Ok() || !GetOwnerView(ov))
        return wxRect();
    const wxPen used = marker.GetPen().Ok() ? marker.GetPen().ToPen() : pen;
    return InkOf(ShapeOf(marker, ov.xf, ov.clip, used), used);
}

void wxPlotDrawerMarker::Draw(wxDC* dc, const wxArrayPlotMarker& markers)
{
    OwnerView ov;
    if (!dc || !GetOwnerView(ov))
        return;

    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);
    SetUpPath(path, ov);
    // Markers give each mark its own size.
    wxDCPlotSink sink(path, ov.paintRect, 0, 0, IsReducedDrawingEnabled(), GetCanvasSource(dc));

    const size_t count = markers.GetCount();
    for (size_t n = 0; n < count; ++n) {
        const wxPlotMarker& marker = markers[n];
        if (!marker.Ok())
            break;

        // Pen and brush are taken whether or not the marker is drawn here:
        // a marker without them, and the curves after the markers, draw
        // with what the last marker left, as in a full redraw.
        const wxGenericPen pen = marker.GetPen();
        if (pen.Ok())
            sink.SetPen(pen.ToPen());
        const wxGenericBrush brush = marker.GetBrush();
        if (brush.Ok())
            sink.SetBrush(brush.ToBrush());

        // The sink's pen: it reaches the device context only when drawn with.
        const wxPen& current = sink.GetPen();
        const MarkerShape shape = ShapeOf(marker, ov.xf, ov.clip, current);
        if (!ov.Meets(InkOf(shape, current)))
            continue;

        switch (shape.kind) {
        case MarkerShape::BITMAP:
            sink.AddBitmap(shape.bitmap, shape.x0, shape.y0);
            break;
        case MarkerShape::LINE:
            sink.AddSegment(shape.x0, shape.y0, shape.x1, shape.y1);
            break;
        case MarkerShape::ELLIPSE:
            sink.AddMark(shape.x0, shape.y0, shape.x1, shape.y1);
            break;
        case MarkerShape::POINT:
            sink.AddPoint(shape.x0, shape.y0);
            break;
        case MarkerShape::RECT:
            // Rows top..bottom and columns left..right, both inclusive.
            sink.AddRectangle(shape.x0, shape.y0, shape.x1 - shape.x0 + 1, shape.y1 - shape.y0 + 1);
            break;
        case MarkerShape::NOTHING:
            break;
        }
    }
}
