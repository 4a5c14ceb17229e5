#include "plotkit/ctrl/private/fastpath.h"

#include "plotkit/ctrl/private/dashsplitter.h"
#include "plotkit/ctrl/private/plotink.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>

#ifdef __WXGTK__
#include <cairo.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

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
// without antialiasing, clipped to the columns `columns`, on a background of
// one colour.
wxImage RenderEllipse(const wxPen& pen, const wxBrush& brush, int size, int margin,
                      int bw, int bh, const wxColour& background, const wxRect& columns)
{
    wxBitmap bitmap(size, size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        wxDCFastPath::NoAntialias(dc);
        dc.SetPen(pen.IsOk() ? pen : *wxTRANSPARENT_PEN);
        dc.SetBrush(brush.IsOk() ? brush : *wxTRANSPARENT_BRUSH);
        const wxRect clip = columns.Intersect(wxRect(0, 0, size, size));
        if (clip != wxRect(0, 0, size, size))
            dc.SetClippingRegion(clip);
        if (!clip.IsEmpty())
            dc.DrawEllipse(margin, margin, bw - 1, bh - 1);
    }
    return bitmap.ConvertToImage();
}

} // namespace

wxDCFastPath::MarkImagesScope::MarkImagesScope(bool enable) : wxDCSwitchScope(s_markImages, enable) {}

bool wxDCFastPath::CanUseFastPath(const wxDC* dc)
{
    if (!dc)
        return false;
    double sx = 0.0, sy = 0.0, lx = 0.0, ly = 0.0;
    dc->GetUserScale(&sx, &sy);
    dc->GetLogicalScale(&lx, &ly);
    if (sx != 1.0 || sy != 1.0 || lx != 1.0 || ly != 1.0)
        return false;
    // A mirrored axis would turn the exclusive box edges round.
    if (dc->LogicalToDeviceX(1) - dc->LogicalToDeviceX(0) != 1 ||
        dc->LogicalToDeviceY(1) - dc->LogicalToDeviceY(0) != 1)
        return false;
    // Only a context with pixels of its own (a bitmap, a window) has the
    // pixel geometry the fast forms rely on.
    return dc->GetGraphicsContext() != nullptr;
}

void wxDCFastPath::NoAntialias(wxDC& dc)
{
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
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

bool wxDCFastPath::ClipCutsArea() const
{
    if (m_area.IsEmpty() || !m_fast || !wxDynamicCast(m_dc, wxMemoryDC))
        return false;
    wxRect clip;
    return m_dc->GetClippingBox(clip) && !clip.Contains(m_area);
}

bool wxDCFastPath::DashesByArea() const
{
    if (!ClipCutsArea())
        return false;
    const wxRect pixels(wxPoint(m_dc->DeviceToLogicalX(0), m_dc->DeviceToLogicalY(0)), m_dc->GetSize());
    return pixels.Contains(m_area);
}

bool wxDCFastPath::NeedsWholeArea() const
{
    return dcraster::IsDashedStyle(m_dc->GetPen()) && ClipCutsArea();
}

template <class Draw>
void wxDCFastPath::DrawAsWholeArea(const wxRect& ink, Draw draw)
{
    wxRect clip;
    m_dc->GetClippingBox(clip);
    // Only the pixels the context has can be kept and put back: a band of a
    // larger picture has none beyond its edges, and there the toolkit may
    // lose dashes that the whole area shows.
    const wxRect pixels(wxPoint(m_dc->DeviceToLogicalX(0), m_dc->DeviceToLogicalY(0)), m_dc->GetSize());
    const wxRect inArea = ink.Intersect(m_area);
    const wxRect box = inArea.Intersect(pixels);
    if (!box.Intersects(clip))
        return;  // nothing of it shows where the drawing may change pixels
    if (box != inArea && m_pieceWatch)
        m_pieceWatch->ReportCut();

    // What lies in the stroke's box outside the clipping box is kept aside,
    // drawn over, and put back.
    wxBitmap kept(box.width, box.height, -1);
    {
        wxMemoryDC keep(kept);
        keep.Blit(0, 0, box.width, box.height, m_dc, box.x, box.y);
    }
    m_dc->DestroyClippingRegion();
    m_dc->SetClippingRegion(m_area);
    draw();
    m_dc->DestroyClippingRegion();

    wxRegion outside(box);
    outside.Subtract(clip);
    if (!outside.IsEmpty()) {
        wxMemoryDC keep(kept);
        for (wxRegionIterator it(outside); it; ++it) {
            const wxRect r = it.GetRect();
            m_dc->Blit(r.x, r.y, r.width, r.height, &keep, r.x - box.x, r.y - box.y);
        }
        // A copy onto the context turns its smoothing back on.
        NoAntialias(*m_dc);
    }
    m_dc->SetClippingRegion(clip);
}

void wxDCFastPath::Line(int x0, int y0, int x1, int y1)
{
    if (!m_dc)
        return;
    if (NeedsWholeArea())
        DrawAsWholeArea(wxPlotLineInk(x0, y0, x1, y1, m_dc->GetPen()),
                        [&]() { m_dc->DrawLine(x0, y0, x1, y1); });
    else
        m_dc->DrawLine(x0, y0, x1, y1);
}

void wxDCFastPath::Rectangle(int x, int y, int width, int height)
{
    if (!m_dc)
        return;
    if (NeedsWholeArea()) {
        // A negative extent reaches one pixel further than it says.
        const long long x1 = (long long)x + width + (width < 0 ? -1 : 0);
        const long long y1 = (long long)y + height + (height < 0 ? -1 : 0);
        const long long reach = wxPlotPenInkReach(m_dc->GetPen());
        DrawAsWholeArea(wxPlotInkRect(std::min<long long>(x, x1) - reach, std::min<long long>(y, y1) - reach,
                                      std::max<long long>(x, x1) + reach, std::max<long long>(y, y1) + reach),
                        [&]() { m_dc->DrawRectangle(x, y, width, height); });
    } else {
        m_dc->DrawRectangle(x, y, width, height);
    }
}

void wxDCFastPath::Point(int x, int y)
{
    if (!m_dc)
        return;
    if (NeedsWholeArea())
        DrawAsWholeArea(wxPlotLineInk(x, y, x, y, m_dc->GetPen()), [&]() { m_dc->DrawPoint(x, y); });
    else
        m_dc->DrawPoint(x, y);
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
        if (NeedsWholeArea()) {
            const long long reach = wxPlotPenInkReach(m_dc->GetPen());
            DrawAsWholeArea(wxPlotInkRect(left - reach, top - reach, right + reach, bottom + reach),
                            [&]() { m_dc->DrawEllipse(left, top, right - left - 1, bottom - top - 1); });
        } else {
            m_dc->DrawEllipse(left, top, right - left - 1, bottom - top - 1);
        }
    } else {
        m_dc->DrawEllipse(left, top, right - left, bottom - top);
    }
}

void wxDCFastPath::MarkEllipse(int x, int y, int w, int h)
{
    if (!m_dc)
        return;
    if (!m_fast) {
        if (m_screenShapedMarks)
            Ellipse(x - w, y - h, x + 2 * w, y + 2 * h);
        else
            m_dc->DrawEllipse(x - w / 2, y - h / 2, w, h);
        return;
    }
    if (s_markImages && w > 0 && h > 0 && w <= 32 && h <= 32) {
        const wxPen& pen = m_dc->GetPen();
        const MarkImage& image = GetMarkImage(pen, m_dc->GetBrush(), w, h, MarkCutAt(x, w, h, pen));
        if (image.usable) {
            if (image.bitmap.IsOk())
                m_dc->DrawBitmap(image.bitmap, x + image.offset.x, y + image.offset.y, true);
            return;
        }
    }
    Ellipse(x - w, y - h, x + 2 * w, y + 2 * h);
}

const std::vector<wxDCMarkPixel>* wxDCFastPath::GetMarkPixels(int w, int h, int* reach)
{
    return m_dc ? GetMarkPixels(m_dc->GetPen(), m_dc->GetBrush(), w, h, reach) : nullptr;
}

const std::vector<wxDCMarkPixel>* wxDCFastPath::GetMarkPixels(const wxPen& pen, const wxBrush& brush, int w, int h,
                                                               int* reach, const wxDCMarkCut& cut)
{
    if (!MarkCoversItsPixels(pen, brush, w, h))
        return nullptr;
    const MarkImage& image = GetMarkImage(pen, brush, w, h, cut);
    if (!image.usable)
        return nullptr;
    *reach = image.reach;
    return &image.pixels;
}

wxDCMarkCut wxDCFastPath::MarkCutAt(int x, int w, int h, const wxPen& pen) const
{
    wxDCMarkCut cut;
    if (m_area.IsEmpty() || !m_fast)
        return cut;
    // Edges farther than the ink leave the mark whole; those beyond its
    // other side leave nothing of it, as any such edge does.
    const long long reach = wxPlotMarkInkReach(w, h, pen);
    const long long left = (long long)m_area.x - x, right = (long long)m_area.GetRight() - x;
    if (left > -reach)
        cut.left = int(std::min(left, reach + 1));
    if (right < reach)
        cut.right = int(std::max(right, -reach - 1));
    return cut;
}

bool wxDCFastPath::MarkCoversItsPixels(int w, int h)
{
    return m_dc && MarkCoversItsPixels(m_dc->GetPen(), m_dc->GetBrush(), w, h);
}

bool wxDCFastPath::MarkCoversItsPixels(const wxPen& pen, const wxBrush& brush, int w, int h)
{
    // A usable image holds exactly the pixels that look the same on any
    // background and is copied with full or no opacity; drawn ellipses are
    // not checked.
    if (!m_dc || !m_fast || !s_markImages || w <= 0 || h <= 0 || w > 32 || h > 32)
        return false;
    return GetMarkImage(pen, brush, w, h).usable;
}

const wxDCFastPath::MarkImage& wxDCFastPath::GetMarkImage(int w, int h)
{
    return GetMarkImage(m_dc->GetPen(), m_dc->GetBrush(), w, h);
}

const wxDCFastPath::MarkImage& wxDCFastPath::GetMarkImage(const wxPen& pen, const wxBrush& brush, int w, int h,
                                                          const wxDCMarkCut& cut)
{
    // The very same pen and brush first: a selection passes its two pens
    // again and again.
    for (const MarkImage& image : m_markImages)
        if (image.w == w && image.h == h && image.cut == cut && image.pen.GetRefData() == pen.GetRefData() &&
            image.brush.GetRefData() == brush.GetRefData())
            return image;
    for (const MarkImage& image : m_markImages)
        if (image.w == w && image.h == h && image.cut == cut && image.pen == pen && image.brush == brush)
            return image;

    MarkImage image{ pen, brush, w, h, cut, false, wxNullBitmap, wxPoint(), {}, 0 };
    if (IsPositionIndependent(pen, brush)) {
        // The box of the mark: (x - w, y - h) to (x + 2w, y + 2h), exclusive.
        const int bw = 3 * w, bh = 3 * h;
        const int margin = (pen.IsOk() ? pen.GetWidth() : 0) + 2;
        const int size = std::max(bw, bh) + 2 * margin;
        // The image's columns from the point's: the area's, where it cuts.
        const long long first = cut.left == INT_MIN ? 0 : std::max(0LL, (long long)cut.left + margin + w);
        const long long last =
            cut.right == INT_MAX ? size - 1 : std::min<long long>(size - 1, (long long)cut.right + margin + w);
        const wxRect columns(int(std::min<long long>(first, size)), 0, int(std::max(0LL, last - first + 1)), size);
        const wxImage onWhite = RenderEllipse(pen, brush, size, margin, bw, bh, *wxWHITE, columns);
        const wxImage onBlack = RenderEllipse(pen, brush, size, margin, bw, bh, *wxBLACK, columns);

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
                        if (covered)
                            image.pixels.push_back(wxDCMarkPixel{
                                px + x0 - margin - w, py + y0 - margin - h,
                                (unsigned(pa[0]) << 16) | (unsigned(pa[1]) << 8) | pa[2] });
                    }
                image.bitmap = wxBitmap(sprite, 32);
                image.offset = wxPoint(x0 - margin - w, y0 - margin - h);
                for (const wxDCMarkPixel& p : image.pixels)
                    image.reach = std::max(image.reach, std::max(std::abs(p.dx), std::abs(p.dy)));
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
