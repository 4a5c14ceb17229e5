// The picture the area's paint shares between its drawers: every drawer that
// draws on the same device context within its bounds lays its pieces on one
// canvas, flushed once when the paint ends.
#include "plotkit/ctrl/private/pixelcanvas.h"

namespace {
wxDCSharedCanvas* s_sharedCanvas = nullptr;  // the innermost one alive
} // namespace

wxDCSharedCanvas::wxDCSharedCanvas(wxDC* dc, const wxRect& bounds)
    : m_path(dc), m_canvas(m_path, bounds), m_bounds(bounds), m_outer(s_sharedCanvas)
{
    if (m_path.IsFast())
        s_sharedCanvas = this;
}

wxDCSharedCanvas::~wxDCSharedCanvas()
{
    m_canvas.Flush();
    if (s_sharedCanvas == this)
        s_sharedCanvas = m_outer;
}

wxDCPixelCanvas* wxDCSharedCanvas::Find(wxDC* dc, const wxRect& bounds)
{
    for (wxDCSharedCanvas* shared = s_sharedCanvas; shared; shared = shared->m_outer)
        if (shared->m_path.GetDC() == dc)
            return shared->m_bounds.Contains(bounds) ? &shared->m_canvas : nullptr;
    return nullptr;
}
