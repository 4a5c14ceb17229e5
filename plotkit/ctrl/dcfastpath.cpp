#include "plotkit/ctrl/dcfastpath.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

namespace {

bool s_markImages = true;

// Patterns of these brushes and pens are laid out from the device origin,
// so a copied image would not line up with them.
bool IsPositionIndependent(const wxPen& pen, const wxBrush& brush)
{
    if (pen.IsOk() && (pen.GetStyle() == wxPENSTYLE_STIPPLE ||
                       pen.GetStyle() == wxPENSTYLE_STIPPLE_MASK ||
                       pen.GetStyle() == wxPENSTYLE_STIPPLE_MASK_OPAQUE ||
                       (pen.GetStyle() >= wxPENSTYLE_FIRST_HATCH && pen.GetStyle() <= wxPENSTYLE_LAST_HATCH)))
        return false;
    if (brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_SOLID &&
        brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT)
        return false;
    return true;
}

// The ellipse of box (margin, margin, bw, bh) as the toolkit draws it
// without antialiasing, on a background of one colour.
wxImage RenderEllipse(const wxPen& pen, const wxBrush& brush, int size, int margin,
                      int bw, int bh, const wxColour& background)
{
    wxBitmap bitmap(size, size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetPen(pen.IsOk() ? pen : *wxTRANSPARENT_PEN);
        dc.SetBrush(brush.IsOk() ? brush : *wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(margin, margin, bw - 1, bh - 1);
    }
    return bitmap.ConvertToImage();
}

} // namespace

void wxDCFastPath::EnableMarkImages(bool enable)
{
    s_markImages = enable;
}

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
    if (!m_fast) {
        m_dc->DrawEllipse(x, y, w, h);
        return;
    }
    if (s_markImages && w > 0 && h > 0 && w <= 32 && h <= 32) {
        const MarkImage& image = GetMarkImage(w, h);
        if (image.usable) {
            if (image.bitmap.IsOk())
                m_dc->DrawBitmap(image.bitmap, x + image.offset.x, y + image.offset.y, true);
            return;
        }
    }
    Ellipse(x - w, y - h, x + 2 * w, y + 2 * h);
}

bool wxDCFastPath::MarkCoversItsPixels(int w, int h)
{
    // A usable image holds exactly the pixels that look the same on any
    // background and is copied with full or no opacity; drawn ellipses are
    // not checked.
    if (!m_dc || !m_fast || !s_markImages || w <= 0 || h <= 0 || w > 32 || h > 32)
        return false;
    return GetMarkImage(w, h).usable;
}

const wxDCFastPath::MarkImage& wxDCFastPath::GetMarkImage(int w, int h)
{
    const wxPen& pen = m_dc->GetPen();
    const wxBrush& brush = m_dc->GetBrush();
    for (const MarkImage& image : m_markImages)
        if (image.w == w && image.h == h && image.pen == pen && image.brush == brush)
            return image;

    MarkImage image{ pen, brush, w, h, false, wxNullBitmap, wxPoint() };
    if (IsPositionIndependent(pen, brush)) {
        // The box of the mark: (x - w, y - h) to (x + 2w, y + 2h), exclusive.
        const int bw = 3 * w, bh = 3 * h;
        const int margin = (pen.IsOk() ? pen.GetWidth() : 0) + 2;
        const int size = std::max(bw, bh) + 2 * margin;
        const wxImage onWhite = RenderEllipse(pen, brush, size, margin, bw, bh, *wxWHITE);
        const wxImage onBlack = RenderEllipse(pen, brush, size, margin, bw, bh, *wxBLACK);

        // Covered pixels look the same on both backgrounds; uncovered ones
        // show the background. Anything else (blending) rules the image out.
        bool clean = true;
        int x0 = size, y0 = size, x1 = -1, y1 = -1;
        const unsigned char* a = onWhite.GetData();
        const unsigned char* b = onBlack.GetData();
        for (int py = 0; py < size && clean; ++py)
            for (int px = 0; px < size; ++px) {
                const unsigned char* pa = a + 3 * (py * size + px);
                const unsigned char* pb = b + 3 * (py * size + px);
                if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2]) {
                    x0 = std::min(x0, px);
                    y0 = std::min(y0, py);
                    x1 = std::max(x1, px);
                    y1 = std::max(y1, py);
                } else if (!(pa[0] == 255 && pa[1] == 255 && pa[2] == 255 &&
                             pb[0] == 0 && pb[1] == 0 && pb[2] == 0)) {
                    clean = false;
                    break;
                }
            }

        if (clean) {
            image.usable = true;
            if (x1 >= 0) {
                const int iw = x1 - x0 + 1, ih = y1 - y0 + 1;
                wxImage sprite(iw, ih);
                sprite.InitAlpha();
                for (int py = 0; py < ih; ++py)
                    for (int px = 0; px < iw; ++px) {
                        const unsigned char* pa = a + 3 * ((py + y0) * size + px + x0);
                        const unsigned char* pb = b + 3 * ((py + y0) * size + px + x0);
                        sprite.SetRGB(px, py, pa[0], pa[1], pa[2]);
                        const bool covered = pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2];
                        sprite.SetAlpha(px, py, covered ? 255 : 0);
                    }
                image.bitmap = wxBitmap(sprite, 32);
                image.offset = wxPoint(x0 - margin - w, y0 - margin - h);
            }
        }
    }
    m_markImages.push_back(image);
    return m_markImages.back();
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

namespace {
// Columns of dense data rarely hold more; a longer stretch is drawn in parts.
const size_t kMaxHeldSteps = 1 << 14;
// Rows farther apart than this are not tracked; all their marks are drawn.
const int kMaxTrackedRows = 1 << 16;
} // namespace

void wxDCColumnRunMarks::AddMark(int x, int y)
{
    if (!m_steps.empty() && (x != m_x || m_steps.size() >= kMaxHeldSteps))
        Flush();
    if (m_steps.empty()) {
        m_x = x;
        m_top = m_bottom = y;
    } else {
        m_top = std::min(m_top, y);
        m_bottom = std::max(m_bottom, y);
    }
    m_steps.push_back(Step{ true, true, x, y, 0, 0 });
}

void wxDCColumnRunMarks::Flush()
{
    if (m_steps.empty())
        return;

    // From the end back: a mark is kept when no later one has its row (all
    // held-back marks share the column).
    const long rows = long(m_bottom) - m_top + 1;
    if (rows <= kMaxTrackedRows) {
        if (m_rowStamps.size() < size_t(rows))
            m_rowStamps.resize(size_t(rows), 0u);
        if (++m_stamp == 0) {
            std::fill(m_rowStamps.begin(), m_rowStamps.end(), 0u);
            m_stamp = 1;
        }
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
            if (!it->mark)
                continue;
            unsigned& stamp = m_rowStamps[size_t(it->y0 - m_top)];
            it->kept = stamp != m_stamp;
            stamp = m_stamp;
        }
    }

    for (const Step& step : m_steps) {
        if (!step.mark) {
            m_lines.AddSegment(step.x0, step.y0, step.x1, step.y1);
        } else if (step.kept) {
            m_lines.Flush();  // the mark lies over the lines drawn so far
            m_path.MarkEllipse(step.x0, step.y0, m_w, m_h);
            ++m_marksDrawn;
        } else {
            ++m_marksSkipped;
        }
    }
    m_steps.clear();
}
