#include "plotkit/ctrl/private/dcfastpath.h"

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

void wxDCFastPath::EnableMarkImages(bool enable)
{
    s_markImages = enable;
}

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

namespace {

bool IsDashed(const wxPen& pen)
{
    if (!pen.IsOk())
        return false;
    switch (pen.GetStyle()) {
    case wxPENSTYLE_DOT:
    case wxPENSTYLE_LONG_DASH:
    case wxPENSTYLE_SHORT_DASH:
    case wxPENSTYLE_DOT_DASH:
    case wxPENSTYLE_USER_DASH:
        return true;
    default:
        return false;
    }
}

} // namespace

bool wxDCFastPath::NeedsWholeArea() const
{
    if (m_area.IsEmpty() || !m_fast || !IsDashed(m_dc->GetPen()) || !wxDynamicCast(m_dc, wxMemoryDC))
        return false;
    wxRect clip;
    return m_dc->GetClippingBox(clip) && !clip.Contains(m_area);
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
    if (box != inArea)
        wxDCPieceWatch::ReportCut(m_dc);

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

namespace {
wxDCPieceWatch* s_pieceWatch = nullptr;  // the innermost one alive
} // namespace

wxDCPieceWatch::wxDCPieceWatch(wxDC* dc) : m_dc(dc), m_outer(s_pieceWatch)
{
    s_pieceWatch = this;
}

wxDCPieceWatch::~wxDCPieceWatch()
{
    if (s_pieceWatch == this)
        s_pieceWatch = m_outer;
}

void wxDCPieceWatch::ReportCut(wxDC* dc)
{
    for (wxDCPieceWatch* watch = s_pieceWatch; watch; watch = watch->m_outer)
        if (watch->m_dc == dc)
            ++watch->m_cuts;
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

void wxDCColumnRunLines::FlushOutside(int x, int lo, int hi)
{
    if (!m_open || x != m_x || lo > hi || m_hi < lo || m_lo > hi) {
        Flush();
        return;
    }
    // The run meets lo..hi: the line from m_lo to m_hi lights the pixels of
    // the lines m_lo..lo, lo..hi and hi..m_hi, and the middle one comes later.
    m_open = false;
    if (!(m_lo < m_hi || m_lit))
        return;
    if (m_lo < lo) {
        m_path.Line(m_x, m_lo, m_x, lo);
        ++m_linesDrawn;
    }
    if (m_hi > hi) {
        m_path.Line(m_x, hi, m_x, m_hi);
        ++m_linesDrawn;
    }
}

// ----------------------------------------------------------------------------

namespace {
// Rows farther apart than this are not tracked; all their marks are drawn.
const int kMaxTrackedRows = 1 << 16;
} // namespace

const size_t wxDCColumnRunMarks::kMaxHeldSteps;

void wxDCColumnRunMarks::SetMarkPixels(const std::vector<wxDCMarkPixel>* pixels)
{
    // A selection goes back and forth between two pens at every run: the
    // rows of the mark before are kept too (the path keeps a mark's pixels
    // where they are, unchanged, while it lives).
    if (pixels == m_markOf)
        return;
    std::swap(m_markOf, m_otherOf);
    std::swap(m_reach, m_otherReach);
    m_markRows.swap(m_otherRows);
    if (pixels == m_markOf)
        return;
    m_markOf = pixels;
    m_reach = 0;
    m_markRows.assign(1, 1);
    if (!pixels || pixels->empty())
        return;
    int reach = 0;
    for (const wxDCMarkPixel& p : *pixels)
        reach = std::max(reach, std::max(std::abs(p.dx), std::abs(p.dy)));
    if (reach > 31)
        return;  // wider than the bits
    m_reach = reach;
    m_markRows.assign(size_t(2 * reach + 1), 0);
    for (const wxDCMarkPixel& p : *pixels)
        m_markRows[size_t(p.dy + reach)] |= 1ULL << (p.dx + reach);
}

void wxDCColumnRunMarks::StartColumn(int x, int y)
{
    Flush();
    m_x = x;
    m_top = m_bottom = y;
    Push(x, y, x, y, kMark);
}

void wxDCColumnRunMarks::Flush()
{
    if (m_count == 0)
        return;
    if (m_count <= 2 && m_steps[0].kind == kMark && (m_count == 1 || m_steps[1].kind == kSegment)) {
        // Scattered points hold a column each: a mark and the segment on to
        // the next point need none of the bookkeeping below (the calls are
        // those it would make).
        const Step& mark = m_steps[0];
        const Step& segment = m_steps[1];
        const bool inColumn =
            m_count == 2 && segment.x0 == m_x && segment.x1 == m_x && segment.y0 != segment.y1;
        const int lo = inColumn ? std::min(segment.y0, segment.y1) : 1;
        const int hi = inColumn ? std::max(segment.y0, segment.y1) : 0;
        bool any = false;
        for (unsigned long long row : m_markRows)
            any = any || row != 0;
        if (any) {
            m_lines.FlushOutside(m_x, lo, hi);
            m_path.MarkEllipse(mark.x1, mark.y1, m_w, m_h);
            ++m_marksDrawn;
        } else {
            ++m_marksSkipped;
        }
        if (inColumn)
            m_lines.AddColumnSpan(m_x, segment.y0, lo, hi, segment.y1);
        else if (m_count == 2)
            m_lines.AddSegment(segment.x0, segment.y0, segment.x1, segment.y1);
        m_count = 0;
        return;
    }

    // From the end back: a mark is kept when the later ones leave a pixel of
    // it uncovered (all held-back marks share the column, so their pixels
    // line up), and a kept one notes the rows of the column that the
    // segments after it cover, as far as they hang together (rows lo..hi:
    // the pixels of the line from lo to hi), and the segments between it and
    // the kept mark before.
    const long rows = long(m_bottom) - m_top + 1 + 2 * m_reach;
    const bool tracked = rows <= kMaxTrackedRows;
    if (tracked)
        m_covered.assign(size_t(rows), 0);
    const unsigned long long* const mark = m_markRows.data();
    const int markRows = int(m_markRows.size());
    int lo = 1, hi = 0;  // none yet
    m_kept.clear();
    // The kept mark (or the end) the segments met now lead to, and their
    // chain so far, in locals that stay in registers.
    size_t nextStep = m_count;
    int nextLo = 0, nextHi = 0;
    bool chain = true, none = true;
    int from = 0, last = 0, spanLo = 0, spanHi = 0;
    long marks = 0;
    for (size_t i = m_count; i-- > 0;) {
        const Step& step = m_steps[i];
        if (step.kind & kMark) {
            ++marks;
            bool kept = true;
            if (tracked) {
                // The top bit of a mark's middle row (never one of its
                // columns): a later mark on the same pixel, the common case.
                unsigned long long* covered = m_covered.data() + (step.y1 - m_top);
                unsigned long long& middle = covered[m_reach];
                if (middle >> 63) {
                    kept = false;
                } else {
                    // All rows, without a branch: a covered mark adds
                    // nothing to what covers it.
                    unsigned long long missing = 0;
                    for (int k = 0; k < markRows; ++k) {
                        missing |= mark[k] & ~covered[k];
                        covered[k] |= mark[k];
                    }
                    kept = missing != 0;
                    middle |= 1ULL << 63;
                }
            }
            if (kept) {
                m_kept.push_back(Kept{ nextStep, nextLo, nextHi, chain, none, from, last, spanLo, spanHi });
                nextStep = i;
                nextLo = lo;
                nextHi = hi;
                chain = none = true;
            }
        }
        if (step.kind & kSegment) {
            const bool inColumn = step.x0 == m_x && step.x1 == m_x && step.y0 != step.y1;
            const int top = std::min(step.y0, step.y1), bottom = std::max(step.y0, step.y1);
            if (inColumn) {
                if (lo > hi) {
                    lo = top;
                    hi = bottom;
                } else if (top <= hi && bottom >= lo) {  // shares a row with them
                    lo = std::min(lo, top);
                    hi = std::max(hi, bottom);
                }
            }
            if (!inColumn || (!none && step.y1 != from)) {
                chain = false;
            } else if (none) {
                none = false;
                from = step.y0;
                last = step.y1;
                spanLo = top;
                spanHi = bottom;
            } else {
                from = step.y0;
                spanLo = std::min(spanLo, top);
                spanHi = std::max(spanHi, bottom);
            }
        }
    }
    m_kept.push_back(Kept{ nextStep, nextLo, nextHi, chain, none, from, last, spanLo, spanHi });

    // Then on: each kept mark over the segments before it.
    size_t done = 0;  // steps drawn
    for (size_t k = m_kept.size(); k-- > 0;) {
        const Kept& kept = m_kept[k];
        if (!kept.chain) {
            for (size_t i = done; i < kept.step || (i == kept.step && i < m_count); ++i)
                if (m_steps[i].kind & kSegment)
                    m_lines.AddSegment(m_steps[i].x0, m_steps[i].y0, m_steps[i].x1, m_steps[i].y1);
        } else if (!kept.none) {
            m_lines.AddColumnSpan(m_x, kept.from, kept.spanLo, kept.spanHi, kept.last);
        }
        if (kept.step < m_count) {
            // the mark lies over the lines drawn so far
            m_lines.FlushOutside(m_x, kept.lo, kept.hi);
            m_path.MarkEllipse(m_steps[kept.step].x1, m_steps[kept.step].y1, m_w, m_h);
            ++m_marksDrawn;
            --marks;
        }
        done = kept.step + 1;
    }
    m_marksSkipped += marks;
    m_count = 0;
}

// ----------------------------------------------------------------------------

namespace {

// A line is the toolkit's stroke of a segment: the polygon of the pen's
// outline round it, filled without antialiasing. That is done here the way
// the toolkit's rasteriser does it (cairo's): coordinates in 24.8 fixed
// point, the outline from the segment's direction rounded the same way, the
// round cap's polygon of as many vertices as its tolerance asks for, edges
// cut at the clipping box as it cuts them, and every pixel lit whose centre
// lies inside (rows sampled at the centre less 1/256, the toolkit's rule).
// The pixels are the toolkit's, bit for bit; the tests hold the two against
// each other on random lines of every direction and length.
typedef long long Fixed;
const Fixed kFixedOne = 256;
// Lines reaching farther than this from the origin overflow the toolkit's
// own arithmetic; they are handed back and drawn by the toolkit.
const long long kMaxCoordinate = 1LL << 21;

Fixed FixedFromDouble(double d)
{
    return Fixed(std::nearbyint(d * 256.0));  // to the nearest, halves to even
}

Fixed FloorDiv(Fixed a, Fixed b)  // b > 0
{
    const Fixed q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first pixel (column or row) whose centre is at or after v.
inline Fixed PixelAt(Fixed v)
{
    return (v + kFixedOne / 2 - 1) >> 8;
}

struct FixedPoint {
    Fixed x, y;
};

struct FixedBox {
    Fixed x1, y1, x2, y2;
};

// Steps of up to this many columns and rows have their pixels ready in a
// table; longer lines are rasterised one by one.
const int kMaxStepDx = 3;
const int kMaxStepDy = 64;
const int kStepCount = 2 * kMaxStepDy + 1;

// The pixels of every step (dx, dy) of one dx, relative to the step's start.
struct StepPixels {
    bool built = false;
    std::vector<int> first;  // into xy, per dy + kMaxStepDy, one more at the end
    std::vector<short> xy;   // offsets, x then y
};

// What decides a line's pixels besides its ends: the colour does not, and
// neither does the join of a single segment.
struct LineShape {
    int width;
    int cap;            // 0 round, 1 butt, 2 square
    bool identity;      // no translation: the slope is rounded once, not twice
    double lineWidth;   // the stroke's width; a zero width strokes one pixel
    Fixed offset;       // odd widths run through pixel centres
    std::vector<FixedPoint> penVertices;  // the round cap's polygon
    std::vector<FixedPoint> penEdges;     // from each vertex to the next
    int reach;          // pixels the ink reaches beyond the segment's ends
    StepPixels steps[2 * kMaxStepDx + 1];
};

LineShape* NewLineShape(int width, int cap, bool identity)
{
    LineShape* shape = new LineShape;
    shape->width = width;
    shape->cap = cap;
    shape->identity = identity;
    shape->lineWidth = width == 0 ? 1.0 : width;
    shape->offset = (width == 0 || width % 2 == 1) ? kFixedOne / 2 : 0;
    if (cap == 0) {
        // As many vertices as keep the polygon within 0.1 pixel of the circle.
        const double radius = shape->lineWidth / 2.0, tolerance = 0.1;
        int n;
        if (tolerance >= 4 * radius)
            n = 1;
        else if (tolerance >= radius)
            n = 4;
        else {
            n = int(std::ceil(2 * M_PI / std::acos(1 - tolerance / radius)));
            n += n % 2;
            n = std::max(n, 4);
        }
        for (int i = 0; i < n; ++i) {
            const double theta = 2 * M_PI * i / double(n);
            shape->penVertices.push_back(FixedPoint{ FixedFromDouble(radius * std::cos(theta)),
                                                     FixedFromDouble(radius * std::sin(theta)) });
        }
        const std::vector<FixedPoint>& v = shape->penVertices;
        for (size_t i = 0; i < v.size(); ++i) {
            const FixedPoint& next = v[i + 1 < v.size() ? i + 1 : 0];
            shape->penEdges.push_back(FixedPoint{ next.x - v[i].x, next.y - v[i].y });
        }
    }
    shape->reach = int(std::ceil(shape->lineWidth * 0.75)) + 2;  // a square cap's corner included
    return shape;
}

// The toolkit's order of two directions, ties included.
inline int SlopeCompare(Fixed adx, Fixed ady, Fixed bdx, Fixed bdy)
{
    const Fixed l = ady * bdx, r = bdy * adx;
    if (l != r)
        return l < r ? -1 : 1;
    if (adx == 0 && ady == 0 && bdx == 0 && bdy == 0)
        return 0;
    if (adx == 0 && ady == 0)
        return 1;
    if (bdx == 0 && bdy == 0)
        return -1;
    if ((adx ^ bdx) < 0 || (ady ^ bdy) < 0)  // opposite
        return (adx > 0 || (adx == 0 && ady > 0)) ? -1 : 1;
    return 0;
}

// The pen's vertices of a round cap facing (dx, dy): the fan the toolkit
// lays from `start` down to `stop` (exclusive), found by its own search, so
// that directions along a pen edge choose the same vertices.
void FindCapVertices(const LineShape& shape, Fixed dx, Fixed dy, int& start, int& stop)
{
    const FixedPoint* edges = shape.penEdges.data();
    const int n = int(shape.penEdges.size());
    auto ccw = [&](int i, Fixed& sx, Fixed& sy) {
        sx = edges[i].x;
        sy = edges[i].y;
    };
    auto cw = [&](int i, Fixed& sx, Fixed& sy) { ccw(i == 0 ? n - 1 : i - 1, sx, sy); };
    const Fixed ox = -dx, oy = -dy;
    Fixed sx, sy;
    int lo = 0, hi = n;
    int i = (lo + hi) >> 1;
    do {
        ccw(i, sx, sy);
        if (SlopeCompare(dx, dy, sx, sy) < 0)
            lo = i;
        else
            hi = i;
        i = (lo + hi) >> 1;
    } while (hi - lo > 1);
    ccw(i, sx, sy);
    if (SlopeCompare(dx, dy, sx, sy) < 0)
        if (++i == n)
            i = 0;
    start = i;
    cw(i, sx, sy);
    if (SlopeCompare(sx, sy, ox, oy) <= 0) {
        lo = i;
        hi = i + n;
        i = (lo + hi) >> 1;
        do {
            ccw(i >= n ? i - n : i, sx, sy);
            if (SlopeCompare(ox, oy, sx, sy) > 0)
                hi = i;
            else
                lo = i;
            i = (lo + hi) >> 1;
        } while (hi - lo > 1);
        if (i >= n)
            i -= n;
    }
    stop = i;
}

// A picture laid back to front: the last piece first, and every earlier one
// only on pixels no later one took, which leaves the pixels of drawing them
// in order. The taken pixels are kept as bits, 64 to a tile of 8 x 8 pixels
// (row by row); the full tiles as bits too, 64 to a block of 8 x 8 tiles,
// and the full blocks as rows of bits; what lies beyond the array counts as
// taken from the start. A piece passes full tiles over and is left out
// whole where every pixel its ink can reach is taken, which is seen by
// blocks, then tiles, then pixels: a drawing that covers itself many times
// costs little more than its picture, whatever its colours.
struct UnderLayer {
    unsigned* pixels;
    long long width, height;  // of the array
    uint64_t* bits;           // per tile: the pixels taken
    unsigned long long* full; // per tile a bit, set when all its pixels are
    long long fullStride;     // words of a row of tiles there
    long long tileStride;
    uint64_t* blockBits;      // per block: the tiles full
    long long blockStride;
    uint64_t* blockRows;      // per row of blocks: the blocks full
    long long blockWords;     // words of a row of blocks

    // The bits of the columns [from, to) (0..8) of a tile's row y (0..7).
    static uint64_t RowBits(long long y, long long from, long long to)
    {
        return uint64_t((0xFFu >> (8 - (to - from))) << from) << (8 * y);
    }

    // Sets the bits of the cells past the first wide x high ones, in masks
    // of 8 x 8 cells, stride a row of them and rows of them in all.
    static void SetBeyond(std::vector<uint64_t>& masks, long long stride, long long rows, long long wide,
                          long long high)
    {
        const long long spareX = stride * 8 - wide, spareY = rows * 8 - high;
        for (long long r = 0; r < rows && spareX > 0; ++r)
            for (int y = 0; y < 8; ++y)
                masks[size_t(r * stride + stride - 1)] |= RowBits(y, 8 - spareX, 8);
        for (long long c = 0; c < stride; ++c)
            for (long long y = 8 - spareY; y < 8; ++y)
                masks[size_t((rows - 1) * stride + c)] |= RowBits(y, 0, 8);
    }

    void Take(long long tx, long long ty, uint64_t add) const
    {
        const long long t = ty * tileStride + tx;
        if ((bits[t] |= add) != ~uint64_t(0))
            return;
        full[ty * fullStride + (tx >> 6)] |= 1ULL << (tx & 63);
        const long long bx = tx >> 3, by = ty >> 3;
        if ((blockBits[by * blockStride + bx] |= uint64_t(1) << ((ty & 7) * 8 + (tx & 7))) == ~uint64_t(0))
            blockRows[by * blockWords + (bx >> 6)] |= uint64_t(1) << (bx & 63);
    }

    void Put(long long x, long long y, unsigned value) const
    {
        if ((unsigned long long)x >= (unsigned long long)width || (unsigned long long)y >= (unsigned long long)height)
            return;
        const uint64_t bit = uint64_t(1) << ((y & 7) * 8 + (x & 7));
        if (bits[(y >> 3) * tileStride + (x >> 3)] & bit)
            return;
        pixels[y * width + x] = value;
        Take(x >> 3, y >> 3, bit);
    }

    // The pixels [from, to) of row y, within the array.
    void PutSpan(long long y, long long from, long long to, unsigned value) const
    {
        unsigned* row = pixels + y * width;
        const uint64_t* tiles = bits + (y >> 3) * tileStride;
        while (from < to) {
            const long long tx = from >> 3, end = std::min(to, (from | 7) + 1);
            const uint64_t mask = RowBits(y & 7, from & 7, end - (from & ~7LL));
            const uint64_t fresh = mask & ~tiles[tx];
            if (fresh == mask) {
                for (long long x = from; x < end; ++x)
                    row[x] = value;
            } else if (fresh) {
                for (long long x = from; x < end; ++x)
                    if (fresh & (uint64_t(1) << ((y & 7) * 8 + (x & 7))))
                        row[x] = value;
            }
            if (fresh)
                Take(tx, y >> 3, fresh);
            from = end;
        }
    }

    // Whether the bits of the columns [left, right] (0 <= left <= right)
    // are all set in row r (0..7) of the 8 x 8 masks of a row of them.
    static bool MaskRowSet(const uint64_t* masks, int r, long long left, long long right)
    {
        const int shift = 8 * r;
        const long long first = left >> 3, last = right >> 3;
        const uint64_t head = uint64_t((0xFFu << (left & 7)) & 0xFFu), tail = uint64_t(0xFFu >> (7 - (right & 7)));
        if (first == last) {
            const uint64_t m = (head & tail) << shift;
            return (masks[first] & m) == m;
        }
        uint64_t m = head << shift;
        if ((masks[first] & m) != m)
            return false;
        m = uint64_t(0xFF) << shift;
        for (long long k = first + 1; k < last; ++k)
            if ((masks[k] & m) != m)
                return false;
        m = tail << shift;
        return (masks[last] & m) == m;
    }

    // Whether the pixels [left, right] of row y are all taken (the row and
    // the columns clipped to the array).
    bool RowTaken(long long y, long long left, long long right) const
    {
        left = std::max(left, 0LL);
        right = std::min(right, width - 1);
        if (y < 0 || y >= height || left > right)
            return true;
        return MaskRowSet(bits + (y >> 3) * tileStride, int(y & 7), left, right);
    }

    // Whether the tiles [left, right] (in tiles, clipped) of tile row ty are
    // all full.
    bool TilesFull(long long ty, long long left, long long right) const
    {
        left = std::max(left, 0LL);
        right = std::min(right, tileStride - 1);
        if (ty < 0 || ty >= (height + 7) >> 3 || left > right)
            return true;
        return MaskRowSet(blockBits + (ty >> 3) * blockStride, int(ty & 7), left, right);
    }

    // Whether the blocks [left, right] (in blocks, clipped) of block row by
    // are all full.
    bool BlocksFull(long long by, long long left, long long right) const
    {
        if (by < 0 || by >= (height + 63) >> 6)
            return true;
        left = std::max(left, 0LL);
        right = std::min(right, blockStride - 1);
        const uint64_t* words = blockRows + by * blockWords;
        for (; left <= right; left = (left | 63) + 1) {
            const long long end = std::min(right + 1, (left | 63) + 1), n = end - (left & ~63LL) - (left & 63);
            const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << (left & 63);
            if ((words[left >> 6] & mask) != mask)
                return false;
        }
        return true;
    }

    // Whether the tiles meeting the box (inclusive, in pixels) are all full.
    bool BoxFull(long long left, long long top, long long right, long long bottom) const
    {
        for (long long ty = top >> 3; ty <= bottom >> 3; ++ty)
            if (!TilesFull(ty, left >> 3, right >> 3))
                return false;
        return true;
    }

    // The rows [*first, *last] of the array where the ink of a stroke may
    // find pixels not yet taken; false when there are none. The stroke runs
    // from a to b (pixel edges, in the array's pixels); every pixel it lights
    // has its centre within `across` of the line through them and within
    // `along` of the segment in x and in y (a cap's corner). Bands of blocks
    // are looked at first, then of tiles, then rows of pixels.
    bool OpenRows(double ax, double ay, double bx, double by, double across, double along, long long* first,
                  long long* last) const
    {
        const InkBand ink(ax, ay, bx, by, across, along);
        const long long top = std::max(ink.top, 0LL), bottom = std::min(ink.bottom, height - 1);
        if (top > bottom)
            return false;
        *first = -1;
        for (long long band = top >> 6; band <= bottom >> 6 && *first < 0; ++band)
            *first = OpenRow(ink, std::max(band * 64, top), std::min(band * 64 + 63, bottom), true);
        if (*first < 0)
            return false;
        *last = *first;
        for (long long band = bottom >> 6; band >= *first >> 6; --band) {
            const long long y = OpenRow(ink, std::max(std::max(band * 64, top), *first),
                                        std::min(band * 64 + 63, bottom), false);
            if (y >= 0) {
                *last = y;
                break;
            }
        }
        return true;
    }

    // Where the ink of a stroke may lie: in each row, the pixels whose
    // centres are within `across` of the line through a and b, and within
    // `along` of the segment in x and y.
    struct InkBand {
        double ax, ay, lowX, highX, lowY, highY, slope, half;
        long long top, bottom;  // the rows

        InkBand(double ax_, double ay_, double bx, double by, double across, double along)
            : ax(ax_), ay(ay_), lowX(std::min(ax_, bx) - along), highX(std::max(ax_, bx) + along),
              lowY(std::min(ay_, by) - along), highY(std::max(ay_, by) + along)
        {
            // In a row the band round the line reaches `half` on either side
            // of the line's x there; a level line (or a dot) reaches all its
            // columns in the rows within `along` of it.
            const double ux = bx - ax, uy = by - ay, perRow = uy == 0 ? 0.0 : 1.0 / uy;
            slope = ux * perRow;
            half = uy == 0 ? 1e30 : across * std::sqrt(ux * ux + uy * uy) * std::fabs(perRow);
            top = Ceil(lowY - 0.5);
            bottom = Floor(highY - 0.5);
        }
        // Coordinates stay far within +-2^23 pixels.
        static long long Floor(double v) { return (long long)(v + 8388608.0) - 8388608; }
        static long long Ceil(double v) { return -Floor(-v); }

        // The columns [left, right] in the rows [y0, y1]; left > right when
        // there are none.
        void Columns(long long y0, long long y1, long long& left, long long& right) const
        {
            const double c0 = std::max(double(y0) + 0.5, lowY), c1 = std::min(double(y1) + 0.5, highY);
            const double x0 = ax + (c0 - ay) * slope, x1 = ax + (c1 - ay) * slope;
            const double xa = std::max(lowX, std::min(x0, x1) - half);
            const double xb = c0 > c1 ? xa - 1 : std::min(highX, std::max(x0, x1) + half);
            left = Ceil(xa - 0.5);
            right = Floor(xb - 0.5);
        }
    };

    // An open row of the rows [y0, y1] within one band of blocks, the first
    // (down) or the last one, or -1.
    long long OpenRow(const InkBand& ink, long long y0, long long y1, bool down) const
    {
        long long left, right;
        ink.Columns(y0, y1, left, right);
        if (left > right || BlocksFull(y0 >> 6, left >> 6, right >> 6))
            return -1;
        // The bands of tiles with a tile not full within the band's columns:
        // only they are looked at closer.
        const long long first = y0 >> 3, n = (y1 >> 3) - first;
        const long long tileLeft = std::max(left, 0LL) >> 3, tileRight = std::min(right, width - 1) >> 3;
        uint64_t rows = 0;
        for (long long k = 0; k <= n; ++k)
            rows |= uint64_t(0xFF) << (8 * ((first + k) & 7));
        uint64_t missing = 0;
        for (long long bx = tileLeft >> 3; bx <= tileRight >> 3; ++bx) {
            const long long a = std::max(tileLeft, bx * 8) & 7, b = std::min(tileRight, bx * 8 + 7) & 7;
            const uint64_t need = (RowBits(0, a, b + 1) * 0x0101010101010101ULL) & rows;
            missing |= need & ~blockBits[(y0 >> 6) * blockStride + bx];
        }
        for (long long step = 0; step <= n; ++step) {
            const long long k = down ? step : n - step;
            if (!((missing >> (8 * ((first + k) & 7))) & 0xFF))
                continue;
            const long long ty = first + k;
            const long long t0 = std::max(ty * 8, y0), t1 = std::min(ty * 8 + 7, y1);
            ink.Columns(t0, t1, left, right);
            if (left > right || TilesFull(ty, left >> 3, right >> 3))
                continue;
            if (left >= 0 && right < width && (right >> 3) - (left >> 3) <= 1) {
                // Within two tiles: the rows' pixels at once.
                const long long tx = left >> 3;
                const uint64_t* tiles = bits + ty * tileStride + tx;
                uint64_t m0 = 0, m1 = 0;
                for (long long y = t0; y <= t1; ++y) {
                    long long l, r;
                    ink.Columns(y, y, l, r);
                    if (l > r)
                        continue;
                    const int shift = int(y & 7) * 8;
                    const long long a = l - tx * 8, b = r - tx * 8;  // 0..15
                    const uint64_t row = ((uint64_t(2) << b) - 1) & ~((uint64_t(1) << a) - 1);
                    m0 |= (row & 0xFF) << shift;
                    m1 |= ((row >> 8) & 0xFF) << shift;
                }
                if ((tiles[0] & m0) == m0 && (!m1 || (tiles[1] & m1) == m1))
                    continue;
            }
            for (long long j = 0; j <= t1 - t0; ++j) {
                const long long y = down ? t0 + j : t1 - j;
                ink.Columns(y, y, left, right);
                if (left <= right && !RowTaken(y, left, right))
                    return y;
            }
        }
        return -1;
    }
};

// Where the rasteriser writes: an array of pixels whose first one is the
// device pixel (originX, originY), and the window of it to fill (right and
// bottom exclusive), which lies within the limits.
struct SpanTarget {
    unsigned* pixels;
    long long stride;
    long long originX, originY;
    long long left, top, right, bottom;
    unsigned value;
    // Tiles of 8 x 8 pixels (from the first pixel on) known to hold `value`
    // everywhere, one bit each (tileStride words a row of tiles), set when
    // full; null when none are known.
    const unsigned long long* fullTiles;
    long long tileStride;
    // Blocks of 8 x 8 tiles (64 x 64 pixels) whose tiles are all full, one
    // byte each; with fullTiles.
    const unsigned char* fullBlocks;
    long long blockStride;
    long long* rowsWritten;  // counts the rows of spans laid, when not null
    const UnderLayer* under; // laid under what is taken, when not null

    // Whether the pixels [from, to) of the row already hold the value: a
    // word or two of bits however long the span.
    bool AlreadyFull(long long row, long long from, long long to) const
    {
        const unsigned long long* t = fullTiles + ((row - originY) >> 3) * tileStride;
        const long long first = (from - originX) >> 3, last = (to - 1 - originX) >> 3;
        for (long long w = first >> 6; w <= last >> 6; ++w) {
            unsigned long long bits = ~0ULL;
            if (w == first >> 6)
                bits &= ~0ULL << (first & 63);
            if (w == last >> 6)
                bits &= ~0ULL >> (63 - (last & 63));
            if ((t[w] & bits) != bits)
                return false;
        }
        return true;
    }
    // Whether the blocks that the pixels [from, to) of the band of 64 rows
    // from row (a multiple of 64 from the first pixel) meet are all full.
    bool BlocksFull(long long row, long long from, long long to) const
    {
        const unsigned char* b = fullBlocks + ((row - originY) >> 6) * blockStride;
        for (long long k = (from - originX) >> 6, last = (to - 1 - originX) >> 6; k <= last; ++k)
            if (!b[k])
                return false;
        return true;
    }

    void Fill(long long row, long long from, long long to) const
    {
        from = std::max(from, left);
        to = std::min(to, right);
        if (under) {
            if (from < to)
                under->PutSpan(row - originY, from - originX, to - originX, value);
            return;
        }
        const long long base = (row - originY) * stride - originX;
        for (long long x = from; x < to; ++x)
            pixels[base + x] = value;
    }
};

// Turns segments into the spans of pixels the toolkit fills for them. Keeps
// its working arrays between lines.
class LineRasterizer
{
public:
    // The stroke of shape from a to b (fixed, device space, offset
    // included), cut at limits (pixel edges), laid into the target's window.
    void Draw(const LineShape& shape, FixedPoint a, FixedPoint b, const FixedBox& limits, const SpanTarget& target);

private:
    struct Edge {
        FixedPoint p1;     // the upper end of the edge's line
        Fixed dx, dy;      // to the lower end, dy > 0
        Fixed top, bottom; // the part in use
        int dir;
    };
    struct Active {
        Fixed x, rem, stepQuo, stepRem, dy;
        long long endRow;
        int dir;
    };

    void BuildOutline(const LineShape& shape, FixedPoint a, FixedPoint b);
    void AddEdge(FixedPoint p1, FixedPoint p2, const FixedBox& limits);
    void PushEdge(FixedPoint p1, FixedPoint p2, Fixed top, Fixed bottom, int dir)
    {
        // An edge that serves no row (most edges of a thin pen's caps) would
        // never join the active ones.
        if (PixelAt(top) < PixelAt(bottom))
            m_edges.push_back(Edge{ p1, p2.x - p1.x, p2.y - p1.y, top, bottom, dir });
    }
    void PushOutline(FixedPoint p) { m_outline[m_outlineSize++] = p; }

    std::vector<FixedPoint> m_outline;  // its first m_outlineSize points
    size_t m_outlineSize = 0;
    std::vector<Edge> m_edges;
    std::vector<Active> m_active;
    std::vector<std::pair<long long, int>> m_crossings;
};

void LineRasterizer::BuildOutline(const LineShape& shape, FixedPoint a, FixedPoint b)
{
    m_outlineSize = 0;
    if (m_outline.size() < 8 + 2 * shape.penVertices.size())
        m_outline.resize(8 + 2 * shape.penVertices.size());
    Fixed dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) {
        if (shape.cap != 0)
            return;  // nothing to stroke; a round cap still shows its dot
        dx = kFixedOne;
    }
    // The unit direction, as the toolkit rounds it (twice through its
    // matrix when that is not the identity).
    double ux = double(dx) / 256.0, uy = double(dy) / 256.0;
    for (int pass = shape.identity ? 1 : 2; pass > 0; --pass) {
        if (ux == 0.0)
            uy = uy > 0 ? 1.0 : -1.0;
        else if (uy == 0.0)
            ux = ux > 0 ? 1.0 : -1.0;
        else {
            const double length = std::hypot(ux, uy);
            ux /= length;
            uy /= length;
        }
    }
    const double half = shape.lineWidth / 2.0;
    const FixedPoint ccw{ FixedFromDouble(-uy * half), FixedFromDouble(ux * half) };
    const FixedPoint cw{ -ccw.x, -ccw.y };

    // One cap at p, facing (fx, fy), from the side `from` round to the other.
    auto cap = [&](FixedPoint p, Fixed fx, Fixed fy, double vx, double vy, FixedPoint from, FixedPoint to) {
        if (shape.cap == 0) {
            // The pen's vertices the toolkit finds active for the turn from
            // (fx, fy) round the front to its reverse, from the one at the
            // `from` side to the one at the other.
            const std::vector<FixedPoint>& pen = shape.penVertices;
            const int n = int(pen.size());
            int start, stop;
            FindCapVertices(shape, fx, fy, start, stop);
            for (int i = stop, k = 0; i != start && k < n; ++k) {
                i = i + 1 == n ? 0 : i + 1;
                PushOutline(FixedPoint{ p.x + pen[size_t(i)].x, p.y + pen[size_t(i)].y });
            }
        } else if (shape.cap == 2) {
            const Fixed ex = FixedFromDouble(vx * half), ey = FixedFromDouble(vy * half);
            PushOutline(FixedPoint{ p.x + from.x + ex, p.y + from.y + ey });
            PushOutline(FixedPoint{ p.x + to.x + ex, p.y + to.y + ey });
        }
    };
    PushOutline(FixedPoint{ a.x + cw.x, a.y + cw.y });
    PushOutline(FixedPoint{ b.x + cw.x, b.y + cw.y });
    cap(b, dx, dy, ux, uy, cw, ccw);
    PushOutline(FixedPoint{ b.x + ccw.x, b.y + ccw.y });
    PushOutline(FixedPoint{ a.x + ccw.x, a.y + ccw.y });
    cap(a, -dx, -dy, -ux, -uy, ccw, cw);
}

// The edge from p1 to p2 of the outline, cut at the limits: what lies beside
// the box becomes a piece of its side, which keeps the winding right.
void LineRasterizer::AddEdge(FixedPoint p1, FixedPoint p2, const FixedBox& limits)
{
    if (p1.y == p2.y)
        return;
    int dir = 1;
    if (p1.y > p2.y) {
        std::swap(p1, p2);
        dir = -1;
    }
    const FixedBox& box = limits;
    if (p2.y <= box.y1 || p1.y >= box.y2)
        return;
    const FixedPoint topLeft{ box.x1, box.y1 }, bottomLeft{ box.x1, box.y2 };
    const FixedPoint topRight{ box.x2, box.y1 }, bottomRight{ box.x2, box.y2 };
    Fixed topY = std::max(p1.y, box.y1), bottomY = std::min(p2.y, box.y2);
    const Fixed left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    // Where the edge's line meets a column or row, rounded as the toolkit does.
    auto yForX = [&](Fixed x) {
        if (x == p1.x)
            return p1.y;
        if (x == p2.x)
            return p2.y;
        return p1.y + (x - p1.x) * (p2.y - p1.y) / (p2.x - p1.x);
    };
    auto xForY = [&](Fixed y) {
        if (y == p1.y)
            return p1.x;
        if (y == p2.y)
            return p2.x;
        return p1.x + (y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y);
    };
    if (box.x1 <= left && right <= box.x2) {
        PushEdge(p1, p2, topY, bottomY, dir);
    } else if (right <= box.x1) {
        PushEdge(topLeft, bottomLeft, topY, bottomY, dir);
    } else if (box.x2 <= left) {
        PushEdge(topRight, bottomRight, topY, bottomY, dir);
    } else {
        // The parts beside a side become pieces of that side: the side the
        // edge starts beyond is cut from the top, the other from the bottom.
        auto cut = [&](bool leftSide, bool fromTop) {
            const Fixed side = leftSide ? box.x1 : box.x2;
            Fixed y = fromTop ? topY : bottomY;
            if (leftSide ? left < box.x1 : right > box.x2) {
                y = yForX(side);
                const Fixed x = xForY(y);
                if (leftSide ? x < side : x > side)
                    y += fromTop ? 1 : -1;
            }
            const FixedPoint top = leftSide ? topLeft : topRight, bottom = leftSide ? bottomLeft : bottomRight;
            if (fromTop) {
                y = std::min(y, bottomY);
                if (topY < y) {
                    PushEdge(top, bottom, topY, y, dir);
                    topY = y;
                }
            } else {
                y = std::max(y, topY);
                if (bottomY > y) {
                    PushEdge(top, bottom, y, bottomY, dir);
                    bottomY = y;
                }
            }
        };
        const bool downRight = (p1.x <= p2.x) == (p1.y <= p2.y);
        cut(downRight, true);
        cut(!downRight, false);
        if (topY != bottomY)
            PushEdge(p1, p2, topY, bottomY, dir);
    }
}

void LineRasterizer::Draw(const LineShape& shape, FixedPoint a, FixedPoint b, const FixedBox& limits,
                          const SpanTarget& target)
{
    BuildOutline(shape, a, b);
    if (m_outlineSize < 3)
        return;
    m_edges.clear();
    // The outline lies within the pen's reach of the ends.
    const Fixed reach = Fixed(shape.reach) * kFixedOne;
    if (std::min(a.x, b.x) - reach >= limits.x1 && std::max(a.x, b.x) + reach <= limits.x2 &&
        std::min(a.y, b.y) - reach >= limits.y1 && std::max(a.y, b.y) + reach <= limits.y2) {
        // Nothing to cut.
        for (size_t i = 0; i < m_outlineSize; ++i) {
            const FixedPoint p1 = m_outline[i], p2 = m_outline[i + 1 < m_outlineSize ? i + 1 : 0];
            if (p1.y < p2.y)
                PushEdge(p1, p2, p1.y, p2.y, 1);
            else if (p1.y > p2.y)
                PushEdge(p2, p1, p2.y, p1.y, -1);
        }
    } else {
        for (size_t i = 0; i < m_outlineSize; ++i)
            AddEdge(m_outline[i], m_outline[i + 1 < m_outlineSize ? i + 1 : 0], limits);
    }
    if (m_edges.empty())
        return;

    // Each edge serves the rows whose centres lie in [top, bottom); x is
    // taken 1/256 above the centre and floored.
    const long long rowEnd = target.bottom;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& e, const Edge& f) { return e.top < f.top; });
    m_active.clear();
    size_t next = 0;
    long long row = std::max(PixelAt(m_edges[0].top), target.top);
    auto advance = [](Active& act) {
        // Without a branch: the carry is as likely as not.
        act.rem += act.stepRem - act.dy;
        const Fixed borrow = act.rem >> 63;  // -1 when no carry
        act.x += act.stepQuo + 1 + borrow;
        act.rem += act.dy & borrow;
    };
    while (row < rowEnd) {
        // Edges that start here join.
        for (; next < m_edges.size() && PixelAt(m_edges[next].top) <= row; ++next) {
            const Edge& e = m_edges[next];
            const long long endRow = std::min(PixelAt(e.bottom), rowEnd);
            if (endRow <= row)
                continue;
            Active act;
            act.dir = e.dir;
            act.endRow = endRow;
            act.dy = e.dy;
            const Fixed num = (Fixed(row) * kFixedOne + kFixedOne / 2 - 1 - e.p1.y) * e.dx;
            const Fixed quo = FloorDiv(num, e.dy);
            act.x = e.p1.x + quo;
            act.rem = num - quo * e.dy;
            if (endRow > row + 1) {
                act.stepQuo = FloorDiv(e.dx * kFixedOne, e.dy);
                act.stepRem = e.dx * kFixedOne - act.stepQuo * e.dy;
            } else {
                act.stepQuo = act.stepRem = 0;  // never steps
            }
            m_active.push_back(act);
        }
        if (m_active.empty()) {
            if (next >= m_edges.size())
                break;
            row = std::max(row + 1, PixelAt(m_edges[next].top));
            continue;
        }

        // The rows up to the next change of the active edges: their spans,
        // by nonzero winding.
        long long stop = rowEnd;
        for (const Active& act : m_active)
            stop = std::min(stop, act.endRow);
        if (next < m_edges.size())
            stop = std::min(stop, std::max(PixelAt(m_edges[next].top), row + 1));
        if (m_active.size() == 2 && m_active[0].dir + m_active[1].dir == 0 && m_active[0].dy == m_active[1].dy &&
            m_active[0].stepQuo == m_active[1].stepQuo && m_active[0].stepRem == m_active[1].stepRem) {
            // The body of a line: two parallel edges, one span a row. The
            // hot loop of long lines, kept to a few registers.
            Fixed x0 = m_active[0].x, r0 = m_active[0].rem, x1 = m_active[1].x, r1 = m_active[1].rem;
            const Fixed quo = m_active[0].stepQuo + 1, rem = m_active[0].stepRem - m_active[0].dy;
            const Fixed dy = m_active[0].dy;
            const long long left = target.left, right = target.right;
            unsigned* const pixels = target.pixels;
            long long base = (row - target.originY) * target.stride - target.originX;
            const unsigned value = target.value;
            const unsigned long long* const tiles = target.fullTiles;
            long long written = 0;
            // Steps of k rows at once: x moves by quoK, plus one when the
            // remainder passes dy.
            const Fixed stepQuo = m_active[0].stepQuo, stepRem = m_active[0].stepRem;
            struct Band {
                long long rows;
                Fixed quoLast, remLast;  // to the band's last row
                Fixed quo, rem;          // past it
            };
            // k * stepRem / dy and its remainder for k up to 64 (stepRem <
            // dy): a quotient below 64, found by shifts sooner than divided.
            auto smallDivide = [&](Fixed n, Fixed& quotient, Fixed& remainder) {
                quotient = 0;
                for (int shift = 5; shift >= 0; --shift)
                    if (n >= dy << shift) {
                        n -= dy << shift;
                        quotient += Fixed(1) << shift;
                    }
                remainder = n;
            };
            auto bandOf = [&](long long k) {
                Band band{ k, (k - 1) * stepQuo, 0, k * stepQuo, 0 };
                Fixed quotient;
                smallDivide((k - 1) * stepRem, quotient, band.remLast);
                band.quoLast += quotient;
                smallDivide(k * stepRem, quotient, band.rem);
                band.quo += quotient;
                return band;
            };
            Band tileBand{ 8, 0, 0, 0, 0 }, blockBand{ 64, 0, 0, 0, 0 };
            if (tiles) {
                tileBand = bandOf(8);
                if (target.fullBlocks)
                    blockBand = bandOf(64);
            }
            // Passes over the band from this row when its spans all lie in
            // pixels that full() finds full: the spans of a straight band
            // reach farthest on its first and last rows.
            auto passBand = [&](const Band& band, auto full) {
                const Fixed x0Last = x0 + band.quoLast + (r0 + band.remLast >= dy);
                const Fixed x1Last = x1 + band.quoLast + (r1 + band.remLast >= dy);
                const long long lo = std::max(std::min(std::min(PixelAt(x0), PixelAt(x0Last)),
                                                       std::min(PixelAt(x1), PixelAt(x1Last))), left);
                const long long hi = std::min(std::max(std::max(PixelAt(x0), PixelAt(x0Last)),
                                                       std::max(PixelAt(x1), PixelAt(x1Last))), right);
                if (lo < hi && !full(lo, hi))
                    return false;
                row += band.rows;
                base += band.rows * target.stride;
                r0 += band.rem;
                x0 += band.quo + (r0 >= dy);
                r0 -= r0 >= dy ? dy : 0;
                r1 += band.rem;
                x1 += band.quo + (r1 >= dy);
                r1 -= r1 >= dy ? dy : 0;
                return true;
            };
            for (;;) {
                // A band of 64 rows (one row of blocks), or else of eight
                // rows (one row of tiles), whose spans all lie in full blocks
                // or tiles is passed over whole: the long middle of a line
                // across a full region costs a few looks.
                // (Never the last rows: the loop ends with the edges on the
                // last row done.)
                if (tiles && ((row - target.originY) & 7) == 0) {
                    if (target.fullBlocks && ((row - target.originY) & 63) == 0 && stop - row > 64 &&
                        passBand(blockBand, [&](long long lo, long long hi) { return target.BlocksFull(row, lo, hi); }))
                        continue;
                    if (stop - row > 8 &&
                        passBand(tileBand, [&](long long lo, long long hi) { return target.AlreadyFull(row, lo, hi); }))
                        continue;
                }
                long long from = PixelAt(x0), to = PixelAt(x1);
                if (from > to)
                    std::swap(from, to);
                from = std::max(from, left);
                to = std::min(to, right);
                // Where the picture is already full of this colour (dense
                // drawings of one pen come back over their pixels again and
                // again), or where later pieces took every pixel, there is
                // nothing to write; a span of a few pixels is written sooner
                // than looked up.
                if (from < to && !(tiles && to - from > 8 && target.AlreadyFull(row, from, to))) {
                    if (target.under)
                        target.under->PutSpan(row - target.originY, from - target.originX, to - target.originX, value);
                    else
                        for (long long x = from; x < to; ++x)
                            pixels[base + x] = value;
                    ++written;
                }
                if (++row >= stop)
                    break;
                base += target.stride;
                r0 += rem;
                const Fixed b0 = r0 >> 63;
                x0 += quo + b0;
                r0 += dy & b0;
                r1 += rem;
                const Fixed b1 = r1 >> 63;
                x1 += quo + b1;
                r1 += dy & b1;
            }
            m_active[0].x = x0;
            m_active[0].rem = r0;
            m_active[1].x = x1;
            m_active[1].rem = r1;
            if (target.rowsWritten)
                *target.rowsWritten += written;
        } else if (m_active.size() == 2 && m_active[0].dir + m_active[1].dir == 0) {
            Active e0 = m_active[0], e1 = m_active[1];
            for (;;) {
                long long from = PixelAt(e0.x), to = PixelAt(e1.x);
                if (from > to)
                    std::swap(from, to);
                target.Fill(row, from, to);
                if (++row >= stop)
                    break;
                advance(e0);
                advance(e1);
            }
            m_active[0] = e0;
            m_active[1] = e1;
        } else {
            for (;;) {
                m_crossings.clear();
                for (const Active& act : m_active)
                    m_crossings.push_back(std::make_pair(PixelAt(act.x), act.dir));
                std::sort(m_crossings.begin(), m_crossings.end());
                int winding = 0;
                bool open = false;
                long long start = 0;
                for (size_t k = 0; k < m_crossings.size(); ++k) {
                    const long long x = m_crossings[k].first;
                    winding += m_crossings[k].second;
                    if (winding == 0) {
                        // A gap of up to one pixel to the next span is bridged.
                        if (open && (k + 1 == m_crossings.size() || m_crossings[k + 1].first > x + 1)) {
                            target.Fill(row, start, x);
                            open = false;
                        }
                    } else if (!open) {
                        open = true;
                        start = x;
                    }
                }
                if (++row >= stop)
                    break;
                for (Active& act : m_active)
                    advance(act);
            }
        }

        // Edges that end go; the others step on to the next row.
        size_t kept = 0;
        for (size_t k = 0; k < m_active.size(); ++k) {
            Active act = m_active[k];
            if (act.endRow <= row)
                continue;
            advance(act);
            m_active[kept++] = act;
        }
        m_active.resize(kept);
    }
}

// The caches every canvas shares: the pen shapes with their step tables, one
// pixel array of a normal area and the image a flush copies through. They
// live while someone holds them (every plot control does) and go when the
// last holder lets go, or with the canvas that used them when no one holds
// them.
struct CanvasCaches {
    std::vector<std::unique_ptr<LineShape>> shapes;
    unsigned* pixels = nullptr;
    bool pixelsInUse = false;
    std::vector<wxDCPixelCanvas::Op> deferred;  // room for the pieces held back
    bool deferredInUse = false;
    wxImage image;
    LineRasterizer rasterizer;
    std::vector<std::unique_ptr<LineRasterizer>> bandRasterizers;  // one a band of rows
};
CanvasCaches* s_caches = nullptr;
int s_cacheHolders = 0;
int s_canvasesAlive = 0;

CanvasCaches& Caches()
{
    if (!s_caches)
        s_caches = new CanvasCaches;
    return *s_caches;
}

void FreeCachesIfUnheld()
{
    if (s_cacheHolders > 0 || s_canvasesAlive > 0 || !s_caches)
        return;
    std::free(s_caches->pixels);
    delete s_caches;
    s_caches = nullptr;
}

LineShape* FindShape(const wxPen& pen, bool identity)
{
    const int width = pen.GetWidth();
    if (width < 0 || width > 64)
        return nullptr;
    int cap;
    switch (pen.GetCap()) {
    case wxCAP_ROUND: cap = 0; break;
    case wxCAP_BUTT: cap = 1; break;
    case wxCAP_PROJECTING: cap = 2; break;
    default: return nullptr;
    }
    // An odd width is offset by half a pixel: never the identity.
    identity = identity && width != 0 && width % 2 == 0;
    for (const auto& shape : Caches().shapes)
        if (shape->width == width && shape->cap == cap && shape->identity == identity)
            return shape.get();
    Caches().shapes.push_back(std::unique_ptr<LineShape>(NewLineShape(width, cap, identity)));
    return Caches().shapes.back().get();
}

// The pixels of every step of one dx, by the rasteriser, with nothing in the
// way of the clipping.
void BuildSteps(const LineShape& shape, int dx, StepPixels& steps)
{
    steps.built = true;
    steps.first.assign(kStepCount + 1, 0);
    steps.xy.clear();
    const Fixed big = Fixed(1) << 20;
    const FixedBox open{ -big, -big, big, big };
    const long long margin = shape.reach + 1;
    const long long side = 2 * (kMaxStepDx + margin) + 1, height = 2 * (kMaxStepDy + margin) + 1;
    std::vector<unsigned> scratch(size_t(side * height));
    const SpanTarget target{ scratch.data(), side, -(kMaxStepDx + margin), -(kMaxStepDy + margin),
                             -(kMaxStepDx + margin), -(kMaxStepDy + margin), kMaxStepDx + margin + 1,
                             kMaxStepDy + margin + 1, 1u, nullptr, 0, nullptr, 0, nullptr, nullptr };
    for (int i = 0; i < kStepCount; ++i) {
        steps.first[size_t(i)] = int(steps.xy.size() / 2);
        const FixedPoint a{ shape.offset, shape.offset };
        const FixedPoint b{ Fixed(dx) * kFixedOne + shape.offset, Fixed(i - kMaxStepDy) * kFixedOne + shape.offset };
        // Laid into a scratch array round the start, then read back.
        std::fill(scratch.begin(), scratch.end(), 0u);
        Caches().rasterizer.Draw(shape, a, b, open, target);
        for (long long y = target.top; y < target.bottom; ++y)
            for (long long x = target.left; x < target.right; ++x)
                if (scratch[size_t((y - target.top) * target.stride + (x - target.left))]) {
                    steps.xy.push_back(short(x));
                    steps.xy.push_back(short(y));
                }
    }
    steps.first[kStepCount] = int(steps.xy.size() / 2);
}

// On GTK the device contexts draw through cairo, whose 32-bit image format
// (alpha first, premultiplied, native order) is the canvas's own: the pixels
// are handed to it as they are, with no copy. Without cairo (another
// toolkit) the canvas goes through an image.

// Paints the pixels (rows of `stride` pixels) over the device context at
// logical (x, y), the uncovered ones (0) leaving it as it is; false when the
// context is not one cairo draws.
bool PaintThroughCairo(wxDC* dc, unsigned* pixels, int width, int height, size_t stride, int x, int y)
{
#ifdef __WXGTK__
    wxGraphicsContext* gc = dc ? dc->GetGraphicsContext() : nullptr;
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!cr)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, int(stride * sizeof(unsigned)));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    return true;
#else
    (void)dc; (void)pixels; (void)width; (void)height; (void)stride; (void)x; (void)y;
    return false;
#endif
}

// A pixel array of this many pixels serves every canvas of a normal size in
// turn; a canvas that finds it in use (or needs more) takes one of its own.
const size_t kSharedPixels = size_t(2048) * 1280;

// What drawing costs, roughly, in nanoseconds: a piece drawn by the toolkit
// (a line also by its pixels), and an image copied to the device context.
// A flush draws the pieces again one by one when that is the cheaper.
const double kPieceCost = 1500, kLinePixelCost = 4;
const double kImageCost = 20000, kImagePixelCost = 3;
bool s_directDrawing = true;

// Rows of long lines laid between two looks at which tiles are full: as many
// as the canvas has pixels, so that the looks (a read of the picture) cost a
// fraction of the writing they save.
long long RowsBetweenScans(const wxRect& bounds)
{
    return std::max(4096LL, (long long)bounds.width * bounds.height);
}

// Laid in drawing order, long lines across the columns covering a twentieth
// of the canvas are taken for a drawing that will cover itself again and
// again: what follows is held back, up to kMaxDeferred pieces at a time (a
// few pieces held back cost little more than laying them at once). Of those
// the latest, as many as cover the canvas kInOrderAreas times, are laid in
// order (at first little is covered that a later piece would hide), and the
// others back to front under them.
const double kUnderAfterAreas = 0.05;
const double kInOrderAreas = 3.0;
double s_underAfter = kUnderAfterAreas;
const size_t kMaxDeferred = size_t(1) << 18;

// Pieces held back are laid in bands of rows side by side when there are
// this many: each band looks at every piece, so a few thousand would not pay
// for the threads.
const size_t kBandedPieces = 16384;
const int kMinBandRows = 32;
int s_layBands = 0;

// The cores this process may run on (a container or `taskset` may allow
// fewer than the machine has).
unsigned UsableCores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

double UnderAfterPixels(const wxRect& bounds)
{
    return s_underAfter * double(bounds.width) * double(bounds.height);
}

} // namespace

void wxDCPixelCanvas::HoldCaches()
{
    ++s_cacheHolders;
}

void wxDCPixelCanvas::ReleaseCaches()
{
    if (s_cacheHolders > 0)
        --s_cacheHolders;
    FreeCachesIfUnheld();
}

size_t wxDCPixelCanvas::GetCacheBytes()
{
    if (!s_caches)
        return 0;
    size_t bytes = sizeof(CanvasCaches);
    if (s_caches->pixels)
        bytes += kSharedPixels * sizeof(unsigned);
    if (s_caches->image.IsOk())
        bytes += size_t(s_caches->image.GetWidth()) * size_t(s_caches->image.GetHeight()) * 4;
    bytes += s_caches->deferred.capacity() * sizeof(Op);
    for (const auto& shape : s_caches->shapes) {
        bytes += sizeof(LineShape) + shape->penVertices.size() * sizeof(FixedPoint);
        for (const StepPixels& steps : shape->steps)
            bytes += steps.first.size() * sizeof(int) + steps.xy.size() * sizeof(short);
    }
    return bytes;
}

wxDCPixelCanvas::wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds)
    : m_path(path), m_bounds(bounds), m_x0(0), m_y0(0), m_x1(-1), m_y1(-1), m_deferring(s_underAfter == 0)
{
    ++s_canvasesAlive;
}

wxDCPixelCanvas::wxDCPixelCanvas(const wxDCPixelCanvas& whole, int top, int bottom, void* rasterizer)
    : m_path(whole.m_path), m_band(true), m_rasterizer(rasterizer),
      m_bounds(whole.m_bounds.x, whole.m_bounds.y + top, whole.m_bounds.width, bottom - top),
      m_pixels(whole.m_pixels + size_t(top) * size_t(whole.m_bounds.width)), m_x0(0), m_y0(0), m_x1(-1), m_y1(-1),
      m_deviceDx(whole.m_deviceDx), m_deviceDy(whole.m_deviceDy), m_limits(whole.m_limits)
{
    // What the whole holds within the band's rows.
    if (whole.m_x0 <= whole.m_x1 && whole.m_y0 < bottom && whole.m_y1 >= top) {
        m_x0 = whole.m_x0;
        m_x1 = whole.m_x1;
        m_y0 = std::max(whole.m_y0, top) - top;
        m_y1 = std::min(whole.m_y1, bottom - 1) - top;
    }
}

wxDCPixelCanvas::~wxDCPixelCanvas()
{
    if (m_band)
        return;  // its pixels are the whole's
    Flush();
    if (m_ownsDeferred) {
        m_deferred.swap(s_caches->deferred);
        s_caches->deferredInUse = false;
    }
    if (m_ownPixels)
        std::free(m_pixels);
    else if (m_pixels && s_caches)
        s_caches->pixelsInUse = false;
    --s_canvasesAlive;
    FreeCachesIfUnheld();
}

bool wxDCPixelCanvas::SetPen(const wxPen& pen)
{
    // What the canvas holds stays across pens it can draw; before anything
    // is drawn directly it must be on the device context.
    m_markPixels = nullptr;
    m_layer = -1;
    if (!TakePen(pen)) {
        m_markPixels = nullptr;
        Flush();
        m_shape = nullptr;
        return false;
    }
    return true;
}

bool wxDCPixelCanvas::TakePen(const wxPen& pen)
{
    if (!m_path.IsFast() || m_bounds.IsEmpty() || !pen.IsOk())
        return false;
    wxDC* dc = m_path.GetDC();
    if (!m_pixels) {
        const size_t need = size_t(m_bounds.width) * size_t(m_bounds.height);
        CanvasCaches& caches = Caches();
        if (need <= kSharedPixels && !caches.pixelsInUse) {
            if (!caches.pixels)
                caches.pixels = static_cast<unsigned*>(std::calloc(kSharedPixels, sizeof(unsigned)));
            if (caches.pixels) {
                m_pixels = caches.pixels;
                caches.pixelsInUse = true;
            }
        }
        if (!m_pixels && need <= size_t(1) << 24) {  // larger areas draw directly
            m_pixels = static_cast<unsigned*>(std::calloc(need, sizeof(unsigned)));
            m_ownPixels = m_pixels != nullptr;
        }
        if (!m_pixels)
            return false;
    }
    // Where the device context draws: its clipping box within its surface,
    // in device pixels; lines are cut there as the toolkit cuts them. What
    // was laid before under another origin must go first.
    const int deviceDx = dc->LogicalToDeviceX(0), deviceDy = dc->LogicalToDeviceY(0);
    if ((deviceDx != m_deviceDx || deviceDy != m_deviceDy) && !IsEmpty())
        Flush();
    m_deviceDx = deviceDx;
    m_deviceDy = deviceDy;
    wxRect limits(wxPoint(0, 0), dc->GetSize());
    wxRect clip;
    if (dc->GetClippingBox(clip))
        limits.Intersect(wxRect(clip.x + m_deviceDx, clip.y + m_deviceDy, clip.width, clip.height));
    m_limits = limits;

    // Drawings go back and forth between a few pens (a selection's and the
    // curve's): a recent one is taken again, with what was made of it.
    const wxBrush& brush = dc->GetBrush();
    const bool identity = m_deviceDx == 0 && m_deviceDy == 0;
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass)  // the very same pen and brush first
        for (int k = int(m_pens.size()) - 1; k >= 0 && k >= int(m_pens.size()) - 4; --k)
            if (pass == 0 ? m_pens[size_t(k)].pen.GetRefData() == pen.GetRefData() &&
                                m_pens[size_t(k)].brush.GetRefData() == brush.GetRefData()
                          : m_pens[size_t(k)].pen == pen && m_pens[size_t(k)].brush == brush) {
                found = k;
                break;
            }
    if (found < 0 || !m_pens[size_t(found)].shape || m_pens[size_t(found)].identity != identity) {
        if (pen.GetStyle() != wxPENSTYLE_SOLID)
            return false;
        const wxColour colour = pen.GetColour();
        if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE)
            return false;
        const void* shape = FindShape(pen, identity);
        if (!shape)
            return false;
        if (found < 0) {
            m_pens.push_back(PenAndBrush{ pen, brush });
            found = int(m_pens.size()) - 1;
        }
        PenAndBrush& taken = m_pens[size_t(found)];
        taken.shape = shape;
        taken.identity = identity;
        taken.rgb = (unsigned(colour.Red()) << 16) | (unsigned(colour.Green()) << 8) | colour.Blue();
    }
    m_penIndex = found;
    const PenAndBrush& taken = m_pens[size_t(found)];
    m_shape = taken.shape;
    m_rgb = taken.rgb;
    m_markPixels = taken.markPixels;
    m_markW = taken.markW;
    m_markH = taken.markH;
    m_markReach = taken.markReach;
    if (m_tilesValue != (0xFF000000u | m_rgb))
        ForgetTiles();
    return true;
}

inline void wxDCPixelCanvas::Set(int x, int y, unsigned rgb)
{
    const int rx = x - m_bounds.x, ry = y - m_bounds.y;
    if (unsigned(rx) >= unsigned(m_bounds.width) || unsigned(ry) >= unsigned(m_bounds.height))
        return;  // clipped away in any case
    m_pixels[size_t(ry) * size_t(m_bounds.width) + size_t(rx)] = 0xFF000000u | rgb;
}

int wxDCPixelCanvas::Touch(long long left, long long top, long long right, long long bottom)
{
    // The covered box grows by a box round the piece (the copy may hold
    // uncovered pixels; they stay as they are). 0 when the piece lies wholly
    // outside, 2 when wholly inside.
    const long long bx = m_bounds.x, by = m_bounds.y;
    left -= bx;
    top -= by;
    right -= bx;
    bottom -= by;
    if (left >= m_x0 && right <= m_x1 && top >= m_y0 && bottom <= m_y1)
        return 2;  // within what is covered already (empty: never)
    const int inside = left >= 0 && top >= 0 && right < m_bounds.width && bottom < m_bounds.height ? 2 : 1;
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, (long long)m_bounds.width - 1);
    bottom = std::min(bottom, (long long)m_bounds.height - 1);
    if (left > right || top > bottom)
        return 0;
    if (m_x1 < m_x0) {
        m_x0 = int(left);
        m_y0 = int(top);
        m_x1 = int(right);
        m_y1 = int(bottom);
    } else {
        m_x0 = std::min(m_x0, int(left));
        m_y0 = std::min(m_y0, int(top));
        m_x1 = std::max(m_x1, int(right));
        m_y1 = std::max(m_y1, int(bottom));
    }
    return inside;
}

bool wxDCPixelCanvas::BeyondReach(int x0, int y0, int x1, int y1) const
{
    const long long ax = (long long)x0 + m_deviceDx, ay = (long long)y0 + m_deviceDy;
    const long long bx = (long long)x1 + m_deviceDx, by = (long long)y1 + m_deviceDy;
    return std::max(std::max(std::llabs(ax), std::llabs(ay)), std::max(std::llabs(bx), std::llabs(by))) >
           kMaxCoordinate;
}

// Laying a piece is the canvas's hot path: adding one pays no call for it.
#if defined(__GNUC__)
#define CANVAS_INLINE __attribute__((always_inline)) inline
#else
#define CANVAS_INLINE inline
#endif

bool wxDCPixelCanvas::AddSegment(int x0, int y0, int x1, int y1)
{
    const LineShape* shape = static_cast<const LineShape*>(m_shape);
    if (!shape)
        return false;
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    if (!m_deferring) {
        if (!LaySegment(x0, y0, x1, y1))
            return false;
    } else {
        // Refused as laying it would refuse it (a step of the table lies
        // within the device context, far inside the limit).
        if (BeyondReach(x0, y0, x1, y1))
            return false;
        Defer(false, x0, y0, x1, y1);
    }
    Record(Op{ false, m_penIndex, x0, y0, x1, y1 },
           kPieceCost + kLinePixelCost * double(std::max(std::llabs(dx), std::llabs(dy)) + 1) *
                            std::max(shape->width, 1));
    return true;
}

CANVAS_INLINE bool wxDCPixelCanvas::LaySegment(int x0, int y0, int x1, int y1)
{
    LineShape* shape = static_cast<LineShape*>(const_cast<void*>(m_shape));
    const UnderLayer* under = static_cast<const UnderLayer*>(m_under);
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long reach = shape->reach;
    const long long left = std::min(x0, x1) - reach, right = std::max(x0, x1) + reach;
    const long long top = std::min(y0, y1) - reach, bottom = std::max(y0, y1) + reach;
    // A short step well inside the clipping: its pixels are in the table.
    const long long lx = (long long)m_limits.x - m_deviceDx, ly = (long long)m_limits.y - m_deviceDy;
    const bool inside = left > lx && top > ly && right < lx + m_limits.width - 1 &&
                        bottom < ly + m_limits.height - 1;
    // Laid under later pieces: only the rows where it may find pixels they
    // left open. The stroke's outline lies within half its width of the
    // line, and a square cap's corner that far again beyond the ends; a
    // little more covers the rasteriser's rounding.
    long long openFirst = 0, openLast = 0;
    if (under) {
        ++m_piecesUnder;
        const double offset = double(shape->offset) / double(kFixedOne), half = shape->lineWidth / 2.0;
        if (!under->OpenRows(double(x0 - m_bounds.x) + offset, double(y0 - m_bounds.y) + offset,
                             double(x1 - m_bounds.x) + offset, double(y1 - m_bounds.y) + offset, half + 0.02,
                             half * 1.4143 + 0.02, &openFirst, &openLast)) {
            ++m_piecesPassed;
            return true;
        }
    }
    if (inside && dx >= -kMaxStepDx && dx <= kMaxStepDx && ((dy >= -kMaxStepDy && dy <= kMaxStepDy) || dx == 0)) {
        StepPixels& steps = shape->steps[dx + kMaxStepDx];
        if (!steps.built)
            BuildSteps(*shape, int(dx), steps);
        if (const int touched = Touch(left, top, right, bottom)) {
            // A longer vertical line is the union of its pieces: every piece
            // has the full width, and the caps between them lie inside it.
            const short* xy = steps.xy.data();
            const size_t stride = size_t(m_bounds.width);
            const unsigned value = 0xFF000000u | m_rgb;
            int y = y0;
            for (;;) {
                const int part = int(std::max<long long>(-kMaxStepDy, std::min<long long>(kMaxStepDy, (long long)y1 - y)));
                const int from = steps.first[size_t(part + kMaxStepDy)], to = steps.first[size_t(part + kMaxStepDy + 1)];
                if (under) {
                    const long long rx = (long long)x0 - m_bounds.x, ry = (long long)y - m_bounds.y;
                    for (int k = from; k < to; ++k)
                        under->Put(rx + xy[2 * k], ry + xy[2 * k + 1], value);
                } else if (touched == 2) {
                    unsigned* at = m_pixels + size_t(y - m_bounds.y) * stride + size_t(x0 - m_bounds.x);
                    for (int k = from; k < to; ++k)
                        at[ptrdiff_t(xy[2 * k + 1]) * ptrdiff_t(stride) + xy[2 * k]] = value;
                } else {
                    for (int k = from; k < to; ++k)
                        Set(x0 + xy[2 * k], y + xy[2 * k + 1], m_rgb);
                }
                y += part;
                if (y == y1)
                    break;
            }
        }
    } else {
        if (BeyondReach(x0, y0, x1, y1))
            return false;
        const long long ax = (long long)x0 + m_deviceDx, ay = (long long)y0 + m_deviceDy;
        const long long bx = (long long)x1 + m_deviceDx, by = (long long)y1 + m_deviceDy;
        if (!under && std::llabs(dx) > kMaxStepDx) {
            // Many lines across the columns, over one another, pay for their
            // pixels again and again: from here on the pieces are laid back
            // to front. (Steep steps of x-ordered data stay in their columns.)
            m_longPixels += double(std::max(std::llabs(dx), std::llabs(dy)) + 1) * std::max(shape->width, 1);
            m_deferring = m_longPixels > UnderAfterPixels(m_bounds);
        }
        if (Touch(left, top, right, bottom)) {
            // Only what the canvas holds is rasterised.
            wxRect area(m_bounds.x + m_deviceDx, m_bounds.y + m_deviceDy, m_bounds.width, m_bounds.height);
            area.Intersect(m_limits);
            if (under)
                area.Intersect(wxRect(area.x, int(m_bounds.y + m_deviceDy + openFirst), area.width,
                                      int(openLast - openFirst + 1)));
            const FixedBox limits{ Fixed(m_limits.x) * kFixedOne, Fixed(m_limits.y) * kFixedOne,
                                   Fixed(m_limits.GetRight() + 1) * kFixedOne,
                                   Fixed(m_limits.GetBottom() + 1) * kFixedOne };
            const FixedPoint a{ ax * kFixedOne + shape->offset, ay * kFixedOne + shape->offset };
            const FixedPoint b{ bx * kFixedOne + shape->offset, by * kFixedOne + shape->offset };
            const SpanTarget target{ m_pixels,
                                     (long long)m_bounds.width,
                                     (long long)m_bounds.x + m_deviceDx,
                                     (long long)m_bounds.y + m_deviceDy,
                                     area.x,
                                     area.y,
                                     (long long)area.GetRight() + 1,
                                     (long long)area.GetBottom() + 1,
                                     0xFF000000u | m_rgb,
                                     under ? under->full
                                           : m_tilesValue == (0xFF000000u | m_rgb) ? m_fullTiles.data() : nullptr,
                                     under ? under->fullStride : TileStride(),
                                     // The layer's full tiles are taken pixels, not the pen's
                                     // colour: the blocks of that colour say nothing of them.
                                     under ? nullptr : m_fullBlocks.data(),
                                     BlockStride(),
                                     under ? nullptr : &m_rowsSinceScan,
                                     under };
            if (!area.IsEmpty())
                (m_rasterizer ? *static_cast<LineRasterizer*>(m_rasterizer) : Caches().rasterizer)
                    .Draw(*shape, a, b, limits, target);

            if (m_rowsSinceScan > RowsBetweenScans(m_bounds))
                ScanTiles();
        }
    }
    return true;
}
bool wxDCPixelCanvas::AddMark(int x, int y, int w, int h, const wxDCMarkCut& cut)
{
    if (!m_shape)
        return false;
    if (cut.IsCut())
        return AddCutMark(x, y, w, h, cut);
    // The sink keeps its brush while a pen lasts: the mark's pixels are
    // looked up once per pen and size.
    if (!m_markPixels || w != m_markW || h != m_markH) {
        PenAndBrush& current = m_pens[size_t(m_penIndex)];
        m_markPixels = m_path.GetMarkPixels(current.pen, current.brush, w, h, &m_markReach);
        m_markW = w;
        m_markH = h;
        m_layer = -1;
        current.markPixels = m_markPixels;
        current.markW = w;
        current.markH = h;
        current.markReach = m_markReach;
        PlaceMark(m_markPixels, current.markPlaces);
    }
    const std::vector<wxDCMarkPixel>* pixels = m_markPixels;
    if (!pixels)
        return false;
    if (m_deferring)
        Defer(true, x, y, w, h);
    else
        LayMark(x, y, *pixels, m_pens[size_t(m_penIndex)].markPlaces, m_markReach);
    Record(Op{ true, m_penIndex, x, y, w, h }, kPieceCost);
    return true;
}

bool wxDCPixelCanvas::AddCutMark(int x, int y, int w, int h, const wxDCMarkCut& cut)
{
    PenAndBrush& current = m_pens[size_t(m_penIndex)];
    int reach = 0;
    const std::vector<wxDCMarkPixel>* pixels = m_path.GetMarkPixels(current.pen, current.brush, w, h, &reach, cut);
    if (!pixels)
        return false;
    MarkPlaces places;
    PlaceMark(pixels, places);
    if (m_deferring) {
        // Held back in a layer of its own: the pen's mark stays the uncut one.
        std::swap(m_markPixels, pixels);
        std::swap(m_markReach, reach);
        current.markPlaces.swap(places);
        m_layer = -1;
        Defer(true, x, y, w, h);
        m_layer = -1;
        std::swap(m_markPixels, pixels);
        std::swap(m_markReach, reach);
        current.markPlaces.swap(places);
    } else {
        LayMark(x, y, *pixels, places, reach);
    }
    // Drawn again on the device context it would not know the area's edge.
    m_opsComplete = false;
    m_ops.clear();
    return true;
}

void wxDCPixelCanvas::PlaceMark(const std::vector<wxDCMarkPixel>* pixels, MarkPlaces& places) const
{
    places.clear();
    if (pixels)
        for (const wxDCMarkPixel& p : *pixels)
            places.emplace_back(ptrdiff_t(p.dy) * m_bounds.width + p.dx, 0xFF000000u | p.rgb);
}

CANVAS_INLINE void wxDCPixelCanvas::LayMark(int x, int y, const std::vector<wxDCMarkPixel>& pixels,
                                            const MarkPlaces& places, int markReach)
{
    const long long reach = markReach;
    const UnderLayer* under = static_cast<const UnderLayer*>(m_under);
    if (under) {
        const long long rx = (long long)x - m_bounds.x, ry = (long long)y - m_bounds.y;
        ++m_piecesUnder;
        if (under->BoxFull(rx - reach, ry - reach, rx + reach, ry + reach)) {
            ++m_piecesPassed;
            return;
        }
        if (Touch((long long)x - reach, (long long)y - reach, (long long)x + reach, (long long)y + reach))
            for (const wxDCMarkPixel& p : pixels)
                under->Put(rx + p.dx, ry + p.dy, 0xFF000000u | p.rgb);
        return;
    }
    // Its colours are not only the pen's: the tiles under it are full no more.
    if (m_tilesValue)
        UnfillTiles((long long)x - reach, (long long)y - reach, (long long)x + reach, (long long)y + reach);
    if (const int touched = Touch((long long)x - reach, (long long)y - reach, (long long)x + reach, (long long)y + reach)) {
        if (touched == 2) {
            unsigned* at = m_pixels + size_t(y - m_bounds.y) * size_t(m_bounds.width) + size_t(x - m_bounds.x);
            for (const auto& place : places)
                at[place.first] = place.second;
        } else {
            for (const wxDCMarkPixel& p : pixels)
                Set(x + p.dx, y + p.dy, p.rgb);
        }
    }
}

void wxDCPixelCanvas::EnableDirectDrawing(bool enable)
{
    s_directDrawing = enable;
}

void wxDCPixelCanvas::Record(const Op& op, double cost)
{
    // Pieces are kept for drawing again until they cost more than any image
    // of the bounds would.
    if (!m_opsComplete)
        return;
    m_directCost += cost;
    if (m_directCost > kImageCost + kImagePixelCost * double(m_bounds.width) * double(m_bounds.height)) {
        m_opsComplete = false;
        m_ops.clear();
        return;
    }
    m_ops.push_back(op);
}

void wxDCPixelCanvas::Restart()
{
    ForgetTiles();
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = -1;
    m_ops.clear();
    m_opsComplete = true;
    m_directCost = 0;
    if (m_penIndex >= 0 && m_pens.size() > 1) {
        // The current one stays.
        m_pens.erase(m_pens.begin() + m_penIndex + 1, m_pens.end());
        m_pens.erase(m_pens.begin(), m_pens.begin() + m_penIndex);
        m_penIndex = 0;
    }
    m_longPixels = 0;
    m_deferring = s_underAfter == 0;
}

void wxDCPixelCanvas::SetUnderAfter(double areas)
{
    s_underAfter = areas < 0 ? kUnderAfterAreas : areas;
}

void wxDCPixelCanvas::SetLayBands(int bands)
{
    s_layBands = std::max(bands, 0);
}

void wxDCPixelCanvas::Defer(bool mark, int x0, int y0, int x1, int y1)
{
    if (m_deferred.capacity() == 0 && !Caches().deferredInUse) {
        // The room of earlier drawings, without new pages to touch.
        m_deferred.swap(Caches().deferred);
        Caches().deferredInUse = true;
        m_ownsDeferred = true;
    }
    PenAndBrush& current = m_pens[size_t(m_penIndex)];
    if (m_layer < 0 && current.layer >= 0 && current.layerLimits == m_limits && current.layerMark == m_markPixels)
        m_layer = current.layer;
    if (m_layer < 0) {
        // The few pens of a drawing come back again and again.
        static const std::vector<wxDCMarkPixel> noMark;
        const std::vector<wxDCMarkPixel>& pixels = m_markPixels ? *m_markPixels : noMark;
        const int markReach = m_markPixels ? m_markReach : 0;
        auto same = [&](const Layer& l) {
            return l.shape == m_shape && l.rgb == m_rgb && l.limits == m_limits && l.markReach == markReach &&
                   l.mark.size() == pixels.size() &&
                   std::equal(l.mark.begin(), l.mark.end(), pixels.begin(),
                              [](const wxDCMarkPixel& a, const wxDCMarkPixel& b) {
                                  return a.dx == b.dx && a.dy == b.dy && a.rgb == b.rgb;
                              });
        };
        const auto found = std::find_if(m_layers.begin(), m_layers.end(), same);
        m_layer = int(found - m_layers.begin());
        if (found == m_layers.end())
            m_layers.push_back(Layer{ m_shape, m_rgb, m_limits, pixels, m_markPixels ? current.markPlaces : MarkPlaces(),
                                       markReach });
        current.layer = m_layer;
        current.layerLimits = m_limits;
        current.layerMark = m_markPixels;
    }
    m_deferred.push_back(Op{ mark, m_layer, x0, y0, x1, y1 });
    if (m_deferred.size() >= kMaxDeferred)
        LayDeferred();
}

void wxDCPixelCanvas::LayDeferred()
{
    if (m_deferred.empty())
        return;
    int bands = s_layBands;
    if (bands == 0) {
        const unsigned cores = UsableCores();
        bands = m_deferred.size() < kBandedPieces || cores < 2
                    ? 1
                    : int(std::min<long long>(std::min(cores, 8u), m_bounds.height / kMinBandRows));
    }
    bands = std::min(bands, m_bounds.height);
    if (bands > 1)
        LayInBands(bands);
    else
        LayOps(m_deferred, m_layers);
    m_deferred.clear();
    m_layers.clear();
    m_layer = -1;
    for (PenAndBrush& pen : m_pens)
        pen.layer = -1;
}

void wxDCPixelCanvas::LayInBands(int bands)
{
    // The bands share nothing they change: the tables of short steps are
    // made before, and each has a rasteriser of its own.
    for (const Layer& layer : m_layers) {
        LineShape* shape = static_cast<LineShape*>(const_cast<void*>(layer.shape));
        for (int dx = -kMaxStepDx; dx <= kMaxStepDx; ++dx)
            if (!shape->steps[dx + kMaxStepDx].built)
                BuildSteps(*shape, dx, shape->steps[dx + kMaxStepDx]);
    }
    std::vector<std::unique_ptr<LineRasterizer>>& rasterizers = Caches().bandRasterizers;
    while (rasterizers.size() < size_t(bands))
        rasterizers.push_back(std::make_unique<LineRasterizer>());
    // Bands of equal rows. (Cut at equal shares of the pieces' rows, the
    // middle bands grow thin, and what a piece costs every band it meets
    // outweighs the balance gained.)
    std::vector<std::unique_ptr<wxDCPixelCanvas>> parts;
    for (int b = 0; b < bands; ++b) {
        const int top = int((long long)m_bounds.height * b / bands);
        const int bottom = int((long long)m_bounds.height * (b + 1) / bands);
        parts.push_back(std::unique_ptr<wxDCPixelCanvas>(
            new wxDCPixelCanvas(*this, top, bottom, rasterizers[size_t(b)].get())));
    }
    std::atomic<int> next{ 0 };
    auto work = [&]() {
        for (int b; (b = next++) < bands;)
            parts[size_t(b)]->LayOps(m_deferred, m_layers);
    };
    const int threads = int(std::min<unsigned>(unsigned(bands), UsableCores()));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads: this one lays the rest
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    for (const auto& part : parts) {
        m_piecesUnder += part->m_piecesUnder;
        m_piecesPassed += part->m_piecesPassed;
        m_tileScans += part->m_tileScans;
        if (part->m_x1 < part->m_x0)
            continue;
        const int top = part->m_bounds.y - m_bounds.y;
        if (m_x1 < m_x0) {
            m_x0 = part->m_x0;
            m_x1 = part->m_x1;
            m_y0 = part->m_y0 + top;
            m_y1 = part->m_y1 + top;
        } else {
            m_x0 = std::min(m_x0, part->m_x0);
            m_x1 = std::max(m_x1, part->m_x1);
            m_y0 = std::min(m_y0, part->m_y0 + top);
            m_y1 = std::max(m_y1, part->m_y1 + top);
        }
    }
    ForgetTiles();
}

void wxDCPixelCanvas::LayOps(const std::vector<Op>& ops, const std::vector<Layer>& layers)
{
    const void* shape = m_shape;
    const unsigned rgb = m_rgb;
    const wxRect limits = m_limits;
    auto lay = [&](const Op& op) {
        const Layer& layer = layers[size_t(op.pen)];
        m_shape = layer.shape;
        m_rgb = layer.rgb;
        m_limits = layer.limits;
        if (m_tilesValue != (0xFF000000u | m_rgb))
            ForgetTiles();  // as at a change of pen
        if (op.mark)
            LayMark(op.x0, op.y0, layer.mark, layer.places, layer.markReach);
        else
            LaySegment(op.x0, op.y0, op.x1, op.y1);
    };
    // The share of a piece's rows within the bounds' (0: it cannot reach
    // them; a band of rows passes the others over at once).
    auto share = [&](const Op& op) {
        const Layer& layer = layers[size_t(op.pen)];
        const long long reach = op.mark ? layer.markReach : static_cast<const LineShape*>(layer.shape)->reach;
        const long long top = std::min(op.y0, op.mark ? op.y0 : op.y1) - reach - (long long)m_bounds.y;
        const long long bottom = std::max(op.y0, op.mark ? op.y0 : op.y1) + reach - (long long)m_bounds.y;
        const long long in = std::min(bottom, (long long)m_bounds.height - 1) - std::max(top, 0LL) + 1;
        return in <= 0 ? 0.0 : double(in) / double(bottom - top + 1);
    };
    const size_t width = size_t(m_bounds.width);
    // Pixels laid before lie under all the pieces held back: for a while
    // they are told apart by their alpha.
    const bool hadContent = m_x0 <= m_x1;
    // (Laid pixels are opaque: 0xFE marks them, 0xFF restores them.)
    auto restoreAlpha = [&]() {
        for (int y = m_y0; y <= m_y1; ++y) {
            unsigned* row = m_pixels + size_t(y) * width;
            for (int x = m_x0; x <= m_x1; ++x)
                row[x] |= unsigned(row[x] != 0) << 24;
        }
    };
    if (hadContent)
        for (int y = m_y0; y <= m_y1; ++y) {
            unsigned* row = m_pixels + size_t(y) * width;
            for (int x = m_x0; x <= m_x1; ++x)
                row[x] ^= unsigned(row[x] != 0) << 24;
        }

    // The latest pieces, as many as cover the canvas a few times over, are
    // laid in order: nothing would be saved under them yet.
    const size_t count = ops.size();
    size_t first = count;
    const double enough = kInOrderAreas * double(m_bounds.width) * double(m_bounds.height);
    for (double pixels = 0; first > 0 && pixels < enough;) {
        const Op& op = ops[--first];
        const double in = share(op);
        if (in == 0)
            continue;
        const Layer& layer = layers[size_t(op.pen)];
        const long long length = std::max(std::llabs((long long)op.x1 - op.x0), std::llabs((long long)op.y1 - op.y0));
        pixels += in * (op.mark ? double(layer.mark.size())
                                : double(length + 1) * std::max(static_cast<const LineShape*>(layer.shape)->width, 1));
    }
    ForgetTiles();
    for (size_t i = first; i < count; ++i)
        if (!m_band || share(ops[i]) > 0)
            lay(ops[i]);
    ForgetTiles();

    if (first == 0) {
        if (hadContent)
            restoreAlpha();
    } else {
        // The rest go under them, the last first. What they took is read
        // off the picture (and what lay before gets its alpha back).
        // (In tiles here: the pen's full tiles are kept in words of them.)
        const long long tileStride = (m_bounds.width + 7) / 8, tileRows = (m_bounds.height + 7) / 8;
        const long long fullStride = TileStride();
        const long long blockStride = (tileStride + 7) / 8, blockRows = (tileRows + 7) / 8;
        const long long blockWords = (blockStride + 63) / 64;
        m_coverBits.assign(size_t(tileStride * tileRows), 0);
        m_coverFull.assign(size_t(fullStride * tileRows), 0);
        m_coverBlocks.assign(size_t(blockStride * blockRows), 0);
        m_coverBlockRows.assign(size_t(blockWords * blockRows), 0);
        const int xEnd = std::min(m_x1 | 7, m_bounds.width - 1);
        for (int y = m_y0; y <= m_y1; ++y) {
            unsigned* row = m_pixels + size_t(y) * width;
            uint64_t* bits = m_coverBits.data() + size_t(y >> 3) * size_t(tileStride);
            const int shift = (y & 7) * 8;
            for (int x0 = m_x0 & ~7; x0 <= xEnd; x0 += 8) {
                unsigned taken = 0;
                for (int k = 0; k < 8 && x0 + k <= xEnd; ++k) {
                    const unsigned p = row[x0 + k];
                    taken |= unsigned((p >> 24) == 0xFFu) << k;
                    row[x0 + k] = p | (unsigned(p != 0) << 24);
                }
                bits[x0 >> 3] |= uint64_t(taken) << shift;
            }
        }
        // What lies beyond the bounds is never laid: it counts as taken.
        UnderLayer::SetBeyond(m_coverBits, tileStride, tileRows, m_bounds.width, m_bounds.height);
        UnderLayer::SetBeyond(m_coverBlocks, blockStride, blockRows, tileStride, tileRows);
        const UnderLayer under{ m_pixels,           m_bounds.width,       m_bounds.height,
                                m_coverBits.data(), m_coverFull.data(),   fullStride,
                                tileStride,         m_coverBlocks.data(), blockStride,
                                m_coverBlockRows.data(), blockWords };
        for (long long ty = 0; ty < tileRows; ++ty)
            for (long long tx = 0; tx < tileStride; ++tx)
                under.Take(tx, ty, 0);  // the full ones become known
        m_under = &under;
        for (size_t i = first; i-- > 0;)
            if (!m_band || share(ops[i]) > 0)
                lay(ops[i]);
        m_under = nullptr;
    }
    m_shape = shape;
    m_rgb = rgb;
    m_limits = limits;
}

long long wxDCPixelCanvas::TileStride() const
{
    return ((m_bounds.width + 7) / 8 + 63) / 64;
}

long long wxDCPixelCanvas::BlockStride() const
{
    return (m_bounds.width + 63) / 64;
}

void wxDCPixelCanvas::UnfillTiles(long long left, long long top, long long right, long long bottom)
{
    const long long stride = TileStride(), columns = (m_bounds.width + 7) / 8, rows = (m_bounds.height + 7) / 8;
    const long long tx0 = std::max(0LL, (left - m_bounds.x) / 8), tx1 = std::min(columns - 1, (right - m_bounds.x) / 8);
    const long long ty0 = std::max(0LL, (top - m_bounds.y) / 8), ty1 = std::min(rows - 1, (bottom - m_bounds.y) / 8);
    for (long long ty = ty0; ty <= ty1; ++ty)
        for (long long tx = tx0; tx <= tx1; ++tx) {
            m_fullTiles[size_t(ty * stride + tx / 64)] &= ~(1ULL << (tx % 64));
            m_fullBlocks[size_t((ty / 8) * BlockStride() + tx / 8)] = 0;
        }
}

void wxDCPixelCanvas::ForgetTiles()
{
    m_tilesValue = 0;
    m_rowsSinceScan = 0;
}

void wxDCPixelCanvas::ScanTiles()
{
    // Which tiles of the covered box hold nothing but the pen's colour; the
    // tiles cut by the bounds' far edges never count as full.
    m_rowsSinceScan = 0;
    ++m_tileScans;

    const unsigned value = 0xFF000000u | m_rgb;
    const long long stride = TileStride(), rows = (m_bounds.height + 7) / 8;
    const long long blockStride = BlockStride();
    m_fullTiles.assign(size_t(stride * rows), 0);
    m_fullBlocks.assign(size_t(blockStride * ((rows + 7) / 8)), 0);
    m_tilesValue = value;
    if (m_x1 < m_x0)
        return;
    const size_t width = size_t(m_bounds.width);
    for (long long ty = m_y0 / 8; ty * 8 + 8 <= m_bounds.height && ty * 8 <= m_y1; ++ty)
        for (long long tx = m_x0 / 8; tx * 8 + 8 <= m_bounds.width && tx * 8 <= m_x1; ++tx) {
            bool full = true;
            for (long long y = ty * 8; y < ty * 8 + 8 && full; ++y) {
                const unsigned* row = m_pixels + size_t(y) * width + size_t(tx * 8);
                for (int x = 0; x < 8; ++x)
                    full = full && row[x] == value;
            }
            if (full)
                m_fullTiles[size_t(ty * stride + tx / 64)] |= 1ULL << (tx % 64);
        }

    // A block is full when its 64 tiles are.
    for (long long by = m_y0 / 64; by * 64 + 64 <= m_bounds.height && by * 64 <= m_y1; ++by)
        for (long long bx = m_x0 / 64; bx * 64 + 64 <= m_bounds.width && bx * 64 <= m_x1; ++bx) {
            // Its tiles are eight bits of a word in each of eight rows.
            bool full = true;
            for (long long ty = by * 8; ty < by * 8 + 8 && full; ++ty)
                full = ((m_fullTiles[size_t(ty * stride + bx / 8)] >> (bx % 8 * 8)) & 0xFF) == 0xFF;
            m_fullBlocks[size_t(by * blockStride + bx)] = full;
        }
}

void wxDCPixelCanvas::Flush()
{
    LayDeferred();
    if (m_x1 < m_x0) {
        Restart();
        return;
    }
    const int bw = m_x1 - m_x0 + 1, bh = m_y1 - m_y0 + 1;
    const size_t stride = size_t(m_bounds.width);
    unsigned* row0 = m_pixels + size_t(m_y0) * stride + size_t(m_x0);
    if (s_directDrawing && m_opsComplete && m_directCost < kImageCost + kImagePixelCost * double(bw) * double(bh)) {
        // Cheaper to draw again than to copy: the same pixels either way.
        for (int y = 0; y < bh; ++y)
            std::memset(row0 + size_t(y) * stride, 0, sizeof(unsigned) * size_t(bw));
        wxDC* dc = m_path.GetDC();
        const wxPen current = dc->GetPen();
        const wxBrush currentBrush = dc->GetBrush();
        int pen = -1;
        for (const Op& op : m_ops) {
            if (op.pen != pen) {
                pen = op.pen;
                dc->SetPen(m_pens[size_t(pen)].pen);
                dc->SetBrush(m_pens[size_t(pen)].brush);
            }
            if (op.mark)
                m_path.MarkEllipse(op.x0, op.y0, op.x1, op.y1);
            else
                m_path.Line(op.x0, op.y0, op.x1, op.y1);
        }
        dc->SetPen(current);
        dc->SetBrush(currentBrush);
    } else if (PaintThroughCairo(m_path.GetDC(), row0, bw, bh, stride, m_bounds.x + m_x0, m_bounds.y + m_y0)) {
        for (int y = 0; y < bh; ++y)
            std::memset(row0 + size_t(y) * stride, 0, sizeof(unsigned) * size_t(bw));
        ++m_imagesDrawn;
    } else {
        // One image, kept between flushes of the same size: a new one of
        // screen size costs more in first-touch page faults than filling it.
        wxImage& s_image = Caches().image;
        if (!s_image.IsOk() || s_image.GetWidth() != bw || s_image.GetHeight() != bh) {
            s_image = wxImage(bw, bh, false);
            s_image.InitAlpha();
        }
        unsigned char* c = s_image.GetData();
        unsigned char* a = s_image.GetAlpha();
        if (!c || !a) {
            // No memory for the copy: what was laid is lost rather than the
            // program.
            s_image = wxImage();
            for (int y = 0; y < bh; ++y)
                std::memset(row0 + size_t(y) * stride, 0, sizeof(unsigned) * size_t(bw));
            Restart();
            return;
        }
        for (int y = 0; y < bh; ++y) {
            unsigned* row = row0 + size_t(y) * stride;
            for (int x = 0; x < bw; ++x) {
                const unsigned v = row[x];
                c[0] = (unsigned char)(v >> 16);
                c[1] = (unsigned char)(v >> 8);
                c[2] = (unsigned char)v;
                *a++ = v ? 255 : 0;
                c += 3;
            }
            std::memset(row, 0, sizeof(unsigned) * size_t(bw));
        }
        wxDC* dc = m_path.GetDC();
        if (wxGraphicsContext* gc = dc->GetGraphicsContext()) {
            // Straight to the context: no toolkit bitmap in between.
            const wxGraphicsBitmap bitmap = gc->CreateBitmapFromImage(s_image);
            gc->DrawBitmap(bitmap, m_bounds.x + m_x0, m_bounds.y + m_y0, bw, bh);
        } else {
            dc->DrawBitmap(wxBitmap(s_image, 32), m_bounds.x + m_x0, m_bounds.y + m_y0, true);
        }
        ++m_imagesDrawn;
    }
    Restart();
}

// ----------------------------------------------------------------------------

namespace {

bool IsOpaqueSolid(const wxPen& pen)
{
    return pen.IsOk() && pen.GetStyle() == wxPENSTYLE_SOLID && pen.GetColour().IsOk() &&
           pen.GetColour().Alpha() == wxALPHA_OPAQUE;
}

} // namespace

wxDCPlotSink::wxDCPlotSink(wxDCFastPath& path, const wxRect& bounds, int markW, int markH, bool reduce)
    : m_path(path), m_pen(path.GetDC() ? path.GetDC()->GetPen() : wxNullPen), m_markW(markW), m_markH(markH),
      m_allowReduce(reduce && path.IsFast()),
      m_runs(*this), m_marks(m_runs, *this, markW, markH), m_ownCanvas(path, bounds), m_canvas(&m_ownCanvas)
{
    if (wxDCPixelCanvas* shared = m_allowReduce ? wxDCSharedCanvas::Find(path.GetDC(), bounds) : nullptr)
        m_canvas = shared;
}

wxDCPlotSink::~wxDCPlotSink()
{
    Flush();
}

void wxDCPlotSink::SetPen(const wxPen& pen)
{
    // What is held back was laid with the old pen.
    m_marks.Flush();
    m_runs.Flush();
    m_holdMarks = false;
    wxDC* dc = m_path.GetDC();
    if (!dc) {
        m_canvas->Flush();
        m_onCanvas = false;
        return;
    }
    m_pen = pen;
    m_reduce = m_allowReduce && IsOpaqueSolid(pen) && dc->GetLogicalFunction() == wxCOPY;
    // Whatever the canvas can draw goes there, across pen changes: it draws
    // the pieces again one by one when there were too few to gain by an
    // image. Anything drawn directly goes over what it holds, so it puts that
    // on the device context first. The device context is given the pen only
    // when something is drawn on it: a selection changes pens at every run.
    m_onCanvas = m_reduce && m_canvas->SetPen(pen);
    m_dcPenStale = true;
    if (!m_onCanvas) {
        m_canvas->Flush();
        SelectPenOnDC();
    }
}

void wxDCPlotSink::SelectPenOnDC()
{
    if (m_dcPenStale) {
        m_dcPenStale = false;
        m_path.GetDC()->SetPen(m_pen);
    }
}

void wxDCPlotSink::AddMarkUnheld(int x, int y)
{
    if (!m_reduce) {
        m_path.MarkEllipse(x, y, m_markW, m_markH);
        return;
    }
    if (m_holdMarks || m_path.MarkCoversItsPixels(m_pen, m_path.GetDC()->GetBrush(), m_markW, m_markH)) {
        // From here on each column's marks wait for the ones that cover them.
        if (!m_holdMarks) {
            int reach = 0;
            m_marks.SetMarkPixels(m_path.GetMarkPixels(m_pen, m_path.GetDC()->GetBrush(), m_markW, m_markH, &reach));
        }
        m_holdMarks = true;
        m_marks.AddMark(x, y);
        return;
    }
    m_runs.Flush();  // the mark lies over the lines drawn so far
    MarkEllipse(x, y, m_markW, m_markH);
}

void wxDCPlotSink::Flush()
{
    m_marks.Flush();
    m_runs.Flush();
    if (m_canvas == &m_ownCanvas)
        m_canvas->Flush();  // a shared canvas goes on to the next curve
    if (m_path.GetDC())
        SelectPenOnDC();
}

// ----------------------------------------------------------------------------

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

void wxDCPlotSink::Line(int x0, int y0, int x1, int y1)
{
    if (m_onCanvas) {
        if (m_canvas->AddSegment(x0, y0, x1, y1))
            return;
        m_canvas->Flush();
    }
    SelectPenOnDC();
    m_path.Line(x0, y0, x1, y1);
}

void wxDCPlotSink::MarkEllipse(int x, int y, int w, int h)
{
    if (m_onCanvas) {
        if (m_canvas->AddMark(x, y, w, h, m_path.MarkCutAt(x, w, h, m_pen)))
            return;
        m_canvas->Flush();
    }
    SelectPenOnDC();
    m_path.MarkEllipse(x, y, w, h);
}

void wxDCPlotSink::SetBrush(const wxBrush& brush)
{
    wxDC* dc = m_path.GetDC();
    if (!dc)
        return;
    // What is held back keeps the old brush; the choices made for the pen
    // depend on the brush too (which marks cover their pixels).
    m_marks.Flush();
    m_runs.Flush();
    dc->SetBrush(brush);
    // The sink's own pen: the device context's may not have caught up.
    const wxPen pen = m_pen;
    SetPen(pen);
}

void wxDCPlotSink::AddMark(int x, int y, int w, int h)
{
    m_marks.Flush();
    m_runs.Flush();
    MarkEllipse(x, y, w, h);
}

void wxDCPlotSink::FlushForDirect()
{
    m_marks.Flush();
    m_runs.Flush();
    m_canvas->Flush();
    if (m_path.GetDC())
        SelectPenOnDC();
}

void wxDCPlotSink::AddPoint(int x, int y)
{
    FlushForDirect();
    m_path.Point(x, y);
}

void wxDCPlotSink::AddRectangle(int x, int y, int width, int height)
{
    FlushForDirect();
    m_path.Rectangle(x, y, width, height);
}

void wxDCPlotSink::AddBitmap(const wxBitmap& bitmap, int x, int y)
{
    FlushForDirect();
    if (wxDC* dc = m_path.GetDC())
        dc->DrawBitmap(bitmap, x, y, true);
}

void wxDCPlotSink::ReleasePen()
{
    Flush();
    m_reduce = m_holdMarks = m_onCanvas = false;
    if (wxDC* dc = m_path.GetDC())
        dc->SetPen(wxNullPen);
}
