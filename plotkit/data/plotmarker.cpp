/*
 * Implements the marker handle declared alongside it. CreateRefData and CloneRefData let the
 * wxObject machinery allocate and copy the shared wxPlotMarkerRefData. Create swaps in fresh data,
 * and every accessor reads or writes that data in place. Each accessor first checks Ok(), so a
 * marker that was never created answers with defaults and ignores writes.
 */
#include "plotkit/data/plotmarker.h"

#include <wx/arrimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotMarker, wxObject);
WX_DEFINE_OBJARRAY(wxArrayPlotMarker);

wxObjectRefData* wxPlotMarker::CreateRefData() const
{
    return new wxPlotMarkerRefData;
}

wxObjectRefData* wxPlotMarker::CloneRefData(const wxObjectRefData* data) const
{
    // wxObject calls this when a holder asks for a private copy of shared data; none of the
    // setters here ask, so their writes reach every holder.
    return new wxPlotMarkerRefData(*static_cast<const wxPlotMarkerRefData*>(data));
}

void wxPlotMarker::Create(int type, const wxRect2DDouble& rect, const wxSize& size,
                          const wxGenericPen& pen, const wxGenericBrush& brush,
                          const wxBitmap& bitmap)
{
    // Build the new data before dropping the share: the arguments may live
    // in the data this marker is about to release.
    wxPlotMarkerRefData* data = new wxPlotMarkerRefData;
    data->m_markerType = type;
    data->m_plotRect = rect;
    data->m_pixelSize = size;
    data->m_markerBitmap = bitmap;
    data->m_markerPen = pen;
    data->m_markerBrush = brush;
    UnRef();
    // The new data starts with one reference, held by this marker alone.
    m_refData = data;
}

int wxPlotMarker::GetMarkerType() const
{
    return Ok() ? Data()->m_markerType : int(wxPLOTMARKER_NONE);
}

void wxPlotMarker::SetMarkerType(int type)
{
    if (Ok())
        Data()->m_markerType = type;
}

wxRect2DDouble wxPlotMarker::GetPlotRect() const
{
    return Ok() ? Data()->m_plotRect : wxRect2DDouble(0, 0, 0, 0);
}

wxRect2DDouble& wxPlotMarker::GetPlotRect()
{
    if (Ok())
        return Data()->m_plotRect;
    static wxRect2DDouble scratch;
    // Any reference kept from an earlier call on an empty marker is zeroed again here.
    scratch = wxRect2DDouble(0, 0, 0, 0);
    return scratch;
}

void wxPlotMarker::SetPlotRect(const wxRect2DDouble& rect)
{
    if (Ok())
        Data()->m_plotRect = rect;
}

wxPoint2DDouble wxPlotMarker::GetPlotPosition() const
{
    return Ok() ? Data()->m_plotRect.GetPosition() : wxPoint2DDouble(0, 0);
}

void wxPlotMarker::SetPlotPosition(const wxPoint2DDouble& point)
{
    if (!Ok())
        return;
    // Only the corner moves: a rectangle (1, 2, 3, 4) set to (5, 6) becomes (5, 6, 3, 4).
    Data()->m_plotRect.m_x = point.m_x;
    Data()->m_plotRect.m_y = point.m_y;
}

wxSize wxPlotMarker::GetSize() const
{
    // (-1, -1) matches the size that fresh data starts with and that the Make helpers pass when no
    // pixel size applies.
    return Ok() ? Data()->m_pixelSize : wxSize(-1, -1);
}

void wxPlotMarker::SetSize(const wxSize& size)
{
    if (Ok())
        Data()->m_pixelSize = size;
}

wxGenericPen wxPlotMarker::GetPen() const
{
    return Ok() ? Data()->m_markerPen : wxNullGenericPen;
}

void wxPlotMarker::SetPen(const wxGenericPen& pen)
{
    if (Ok())
        Data()->m_markerPen = pen;
}

wxGenericBrush wxPlotMarker::GetBrush() const
{
    return Ok() ? Data()->m_markerBrush : wxNullGenericBrush;
}

void wxPlotMarker::SetBrush(const wxGenericBrush& brush)
{
    if (Ok())
        Data()->m_markerBrush = brush;
}

wxBitmap wxPlotMarker::GetBitmap() const
{
    return Ok() ? Data()->m_markerBitmap : wxNullBitmap;
}

void wxPlotMarker::SetBitmap(const wxBitmap& bitmap)
{
    if (Ok() && &bitmap != &Data()->m_markerBitmap)
        Data()->m_markerBitmap = bitmap;
}
