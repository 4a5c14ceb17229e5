// The picture the area's paint shares between its drawers: every drawer that
// draws on the same device context within its bounds lays its pieces on one
// canvas, flushed once when the paint ends.
#include "plotkit/ctrl/private/pixelcanvas.h"

wxDCSharedCanvas::wxDCSharedCanvas(wxDC* dc, const wxRect& bounds, wxDCCanvasCaches* caches)
    : m_path(dc), m_canvas(m_path, bounds, caches), m_bounds(bounds)
{
}

wxDCSharedCanvas::~wxDCSharedCanvas()
{
    m_canvas.Flush();
}

wxDCPixelCanvas* wxDCSharedCanvas::CanvasFor(const wxDC* dc, const wxRect& bounds)
{
    return m_path.IsFast() && m_path.GetDC() == dc && m_bounds.Contains(bounds) ? &m_canvas : nullptr;
}
