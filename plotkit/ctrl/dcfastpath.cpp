#include "plotkit/ctrl/dcfastpath.h"

#include <wx/dc.h>

#include <algorithm>

bool wxDCFastPath::CanUseFastPath(const wxDC* dc)
{
    if (!dc)
        return false;
    double sx = 0.0, sy = 0.0;
    dc->GetUserScale(&sx, &sy);
    const wxPoint origin = dc->GetDeviceOrigin();
    return sx == 1.0 && sy == 1.0 && origin.x == 0 && origin.y == 0;
}

wxDCFastPath::wxDCFastPath(wxDC* dc)
    : m_dc(dc), m_fast(CanUseFastPath(dc)), m_gc(nullptr),
      m_oldAntialias(wxANTIALIAS_DEFAULT)
{
    if (m_fast) {
        m_gc = m_dc->GetGraphicsContext();
        if (m_gc) {
            m_oldAntialias = m_gc->GetAntialiasMode();
            if (m_oldAntialias != wxANTIALIAS_NONE)
                m_gc->SetAntialiasMode(wxANTIALIAS_NONE);
            else
                m_gc = nullptr;  // nothing to restore
        }
    }
}

wxDCFastPath::~wxDCFastPath()
{
    if (m_gc)
        m_gc->SetAntialiasMode(m_oldAntialias);
}

void wxDCFastPath::Line(int x0, int y0, int x1, int y1)
{
    if (m_dc)
        m_dc->DrawLine(x0, y0, x1, y1);
}

void wxDCFastPath::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_dc)
        return;
    if (m_fast) {
        // The toolkit's ellipse covers width + 1 columns without antialiasing;
        // the box here excludes its right and bottom edges.
        if (right <= left || bottom <= top)
            return;
        m_dc->DrawEllipse(left, top, right - left - 1, bottom - top - 1);
    } else {
        m_dc->DrawEllipse(left, top, right - left, bottom - top);
    }
}

void wxDCFastPath::MarkEllipse(int x, int y, int w, int h)
{
    if (!m_dc)
        return;
    if (m_fast)
        Ellipse(x - w, y - h, x + 2 * w, y + 2 * h);
    else
        m_dc->DrawEllipse(x, y, w, h);
}

// ----------------------------------------------------------------------------

wxDCClipToRect::wxDCClipToRect(wxDC* dc, const wxRect& rect)
    : m_dc(dc), m_hadClip(false)
{
    if (!m_dc)
        return;
    m_hadClip = m_dc->GetClippingBox(m_callerClip);
    m_dc->SetClippingRegion(rect);  // intersects with the caller's region
}

wxDCClipToRect::~wxDCClipToRect()
{
    if (!m_dc)
        return;
    m_dc->DestroyClippingRegion();
    if (m_hadClip)
        m_dc->SetClippingRegion(m_callerClip);
}

// ----------------------------------------------------------------------------

void wxDCColumnRunLines::StartSegment(int x0, int y0, int x1, int y1)
{
    if (m_open && x0 == m_x && y0 == m_last && x1 == m_x) {
        m_lo = std::min(m_lo, y1);
        m_hi = std::max(m_hi, y1);
        m_last = y1;
        if (y0 == y1)
            m_lit = true;
        return;
    }
    Flush();
    m_open = true;
    m_x = x1;
    m_last = y1;
    if (x0 == x1) {
        m_lo = std::min(y0, y1);
        m_hi = std::max(y0, y1);
        m_lit = true;
    } else {
        m_path.Line(x0, y0, x1, y1);
        ++m_linesDrawn;
        m_lo = m_hi = y1;
        m_lit = false;  // the end pixel is already lit
    }
}

void wxDCColumnRunLines::Flush()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_lo < m_hi || m_lit) {
        m_path.Line(m_x, m_lo, m_x, m_hi);
        ++m_linesDrawn;
    }
}

// ----------------------------------------------------------------------------

wxDCDotFilter::wxDCDotFilter(int top, int height)
    : m_top(top), m_rows(std::max(height, 0), 0u)
{
}

void wxDCDotFilter::Reset()
{
    m_haveColumn = false;
}

bool wxDCDotFilter::Take(int x, int y)
{
    const long row = long(y) - m_top;
    if (row < 0 || row >= long(m_rows.size()))
        return true;
    if (!m_haveColumn || x != m_x) {
        m_haveColumn = true;
        m_x = x;
        if (++m_stamp == 0) {
            std::fill(m_rows.begin(), m_rows.end(), 0u);
            m_stamp = 1;
        }
    }
    if (m_rows[row] == m_stamp)
        return false;
    m_rows[row] = m_stamp;
    return true;
}
