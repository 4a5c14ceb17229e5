// The picture the area's paint shares between its drawers: every drawer that
// draws on the same device context within its bounds lays its pieces on one
// canvas, flushed once when the paint ends.
#include "plotkit/ctrl/private/pixelcanvas.h"

#include <wx/dc.h>

#include <optional>

wxDCSharedCanvas::wxDCSharedCanvas(wxDC* dc, const wxRect& bounds, wxDCCanvasCaches* caches)
    : m_path(dc), m_canvas(m_path, bounds, caches), m_bounds(bounds)
{
    if (dc)
        m_clipped = dc->GetClippingBox(m_clip);
}

wxDCSharedCanvas::~wxDCSharedCanvas()
{
    // Begun within a curve's drawing, which had clipped the context to its
    // piece and turned its smoothing off, the picture may end after that
    // drawing put them back: pieces drawn again are drawn as they were laid.
    std::optional<wxDCClipToRect> clip;
    if (m_clipped)
        clip.emplace(m_path.GetDC(), m_clip);
    const wxDCFastPath crisp(m_path.GetDC());
    m_canvas.Flush();
}

wxDCPixelCanvas* wxDCSharedCanvas::CanvasFor(const wxDC* dc, const wxRect& bounds)
{
    return m_path.IsFast() && m_path.GetDC() == dc && m_bounds.Contains(bounds) ? &m_canvas : nullptr;
}
