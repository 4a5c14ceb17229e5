#include "plotkit/ctrl/dcfastpath.h"

#include "plotkit/ctrl/plotink.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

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
        wxDCFastPath::NoAntialias(dc);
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
    const wxRect box = ink.Intersect(m_area);
    if (!box.Intersects(clip))
        return;  // nothing of it shows where the drawing may change pixels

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
        // Centred on the point, as the fast form is.
        m_dc->DrawEllipse(x - w / 2, y - h / 2, w, h);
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

const std::vector<wxDCMarkPixel>* wxDCFastPath::GetMarkPixels(int w, int h, int* reach)
{
    if (!MarkCoversItsPixels(w, h))
        return nullptr;
    const MarkImage& image = GetMarkImage(w, h);
    *reach = image.reach;
    return &image.pixels;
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

    MarkImage image{ pen, brush, w, h, false, wxNullBitmap, wxPoint(), {}, 0 };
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

// ----------------------------------------------------------------------------

namespace {

// Steps of up to this many columns and rows have learnt pixels; a longer
// vertical line is laid as pieces of kMaxStepDy rows, whose union is the line.
const int kMaxStepDx = 2;
const int kMaxStepDy = 128;
const int kStepCount = 2 * kMaxStepDy + 1;

// The pixels the toolkit lights for every step (dx, dy) of one dx, relative
// to the step's start.
struct StepPixels {
    bool learnt = false;
    bool usable = false;
    std::vector<int> first;      // into xy, per dy + kMaxStepDy, one more at the end
    std::vector<short> xy;       // offsets, x then y
};

// What decides a line's pixels besides its ends: the colour does not.
struct PenShape {
    int width;
    wxPenCap cap;
    wxPenJoin join;
    StepPixels steps[2 * kMaxStepDx + 1];
};

std::vector<std::unique_ptr<PenShape>>& Shapes()
{
    static std::vector<std::unique_ptr<PenShape>> shapes;
    return shapes;
}

PenShape* FindShape(const wxPen& pen)
{
    const int width = pen.GetWidth();
    if (width < 0 || width > 64)
        return nullptr;
    for (const auto& shape : Shapes())
        if (shape->width == width && shape->cap == pen.GetCap() && shape->join == pen.GetJoin())
            return shape.get();
    Shapes().push_back(std::unique_ptr<PenShape>(new PenShape{ width, pen.GetCap(), pen.GetJoin(), {} }));
    return Shapes().back().get();
}

// Draws every step of one dx side by side on a scratch bitmap, in black on
// white without antialiasing, and reads their pixels back.
void Learn(const PenShape& shape, int dx, StepPixels& steps)
{
    steps.learnt = true;
    const int margin = shape.width + 3;
    const int cellW = std::abs(dx) + 2 * margin + 1;
    const int w = kStepCount * cellW, h = 2 * kMaxStepDy + 2 * margin + 1;
    auto start = [&](int i) { return wxPoint(i * cellW + margin + std::max(0, -dx), margin + kMaxStepDy); };

    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxDCFastPath::NoAntialias(dc);
        wxPen pen(*wxBLACK, shape.width, wxPENSTYLE_SOLID);
        pen.SetCap(shape.cap);
        pen.SetJoin(shape.join);
        dc.SetPen(pen);
        for (int i = 0; i < kStepCount; ++i) {
            const wxPoint p = start(i);
            dc.DrawLine(p.x, p.y, p.x + dx, p.y + i - kMaxStepDy);
        }
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* data = image.GetData();
    if (!data)
        return;
    steps.first.assign(kStepCount + 1, 0);
    steps.xy.clear();
    for (int i = 0; i < kStepCount; ++i) {
        steps.first[size_t(i)] = int(steps.xy.size() / 2);
        const wxPoint p = start(i);
        for (int y = 0; y < h; ++y)
            for (int x = i * cellW; x < (i + 1) * cellW; ++x) {
                const unsigned char* px = data + 3 * (size_t(y) * w + x);
                if (px[0] == 0 && px[1] == 0 && px[2] == 0) {
                    steps.xy.push_back(short(x - p.x));
                    steps.xy.push_back(short(y - p.y));
                } else if (!(px[0] == 255 && px[1] == 255 && px[2] == 255)) {
                    return;  // blended: not a set of pixels
                }
            }
    }
    steps.first[kStepCount] = int(steps.xy.size() / 2);
    steps.usable = true;
}

// One pixel array serves every canvas of a normal size in turn; a canvas
// that finds it in use (or needs more) takes one of its own.
const size_t kSharedPixels = size_t(2048) * 1280;
unsigned* s_sharedPixels = nullptr;
bool s_sharedInUse = false;

// A handful of pieces cost less drawn one by one than copied as an image.
const long kDirectPieces = 16;

} // namespace

wxDCPixelCanvas::wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds)
    : m_path(path), m_bounds(bounds), m_x0(0), m_y0(0), m_x1(-1), m_y1(-1)
{
}

wxDCPixelCanvas::~wxDCPixelCanvas()
{
    Flush();
    if (m_ownPixels)
        std::free(m_pixels);
    else if (m_pixels)
        s_sharedInUse = false;
}

bool wxDCPixelCanvas::SetPen(const wxPen& pen)
{
    Flush();
    m_shape = nullptr;
    m_markPixels = nullptr;
    if (!m_path.IsFast() || m_bounds.IsEmpty() || !pen.IsOk() || pen.GetStyle() != wxPENSTYLE_SOLID)
        return false;
    const wxColour colour = pen.GetColour();
    if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE)
        return false;
    if (!m_pixels) {
        const size_t need = size_t(m_bounds.width) * size_t(m_bounds.height);
        if (need <= kSharedPixels && !s_sharedInUse) {
            if (!s_sharedPixels)
                s_sharedPixels = static_cast<unsigned*>(std::calloc(kSharedPixels, sizeof(unsigned)));
            if (s_sharedPixels) {
                m_pixels = s_sharedPixels;
                s_sharedInUse = true;
            }
        }
        if (!m_pixels && need <= size_t(1) << 24) {  // larger areas draw directly
            m_pixels = static_cast<unsigned*>(std::calloc(need, sizeof(unsigned)));
            m_ownPixels = m_pixels != nullptr;
        }
        if (!m_pixels)
            return false;
    }
    m_shape = FindShape(pen);
    m_rgb = (unsigned(colour.Red()) << 16) | (unsigned(colour.Green()) << 8) | colour.Blue();
    return m_shape != nullptr;
}

inline void wxDCPixelCanvas::Set(int x, int y, unsigned rgb)
{
    const int rx = x - m_bounds.x, ry = y - m_bounds.y;
    if (unsigned(rx) >= unsigned(m_bounds.width) || unsigned(ry) >= unsigned(m_bounds.height))
        return;  // clipped away in any case
    m_pixels[size_t(ry) * size_t(m_bounds.width) + size_t(rx)] = 0xFF000000u | rgb;
}

bool wxDCPixelCanvas::Touch(long long left, long long top, long long right, long long bottom)
{
    // The covered box grows by a box round the piece (the copy may hold
    // uncovered pixels; they stay as they are). False when the piece lies
    // wholly outside.
    const long long bx = m_bounds.x, by = m_bounds.y;
    left = std::max(left - bx, 0LL);
    top = std::max(top - by, 0LL);
    right = std::min(right - bx, (long long)m_bounds.width - 1);
    bottom = std::min(bottom - by, (long long)m_bounds.height - 1);
    if (left > right || top > bottom)
        return false;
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
    return true;
}

bool wxDCPixelCanvas::AddSegment(int x0, int y0, int x1, int y1)
{
    PenShape* shape = static_cast<PenShape*>(const_cast<void*>(m_shape));
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    if (!shape || dx < -kMaxStepDx || dx > kMaxStepDx)
        return false;
    if (dy < -kMaxStepDy || dy > kMaxStepDy) {
        if (dx != 0 || y0 < m_bounds.y - kMaxStepDy * 4 || y0 > m_bounds.GetBottom() + kMaxStepDy * 4 ||
            y1 < m_bounds.y - kMaxStepDy * 4 || y1 > m_bounds.GetBottom() + kMaxStepDy * 4)
            return false;
        const int step = dy > 0 ? kMaxStepDy : -kMaxStepDy;
        int y = y0;
        while ((dy > 0 && y1 - y > kMaxStepDy) || (dy < 0 && y - y1 > kMaxStepDy)) {
            if (!AddSegment(x0, y, x0, y + step))
                return false;  // nothing laid, or the whole line is drawn twice: same pixels
            y += step;
        }
        return AddSegment(x0, y, x1, y1);
    }
    StepPixels& steps = shape->steps[dx + kMaxStepDx];
    if (!steps.learnt)
        Learn(*shape, int(dx), steps);
    if (!steps.usable)
        return false;
    const int from = steps.first[size_t(dy + kMaxStepDy)], to = steps.first[size_t(dy + kMaxStepDy + 1)];
    const long long reach = shape->width / 2 + 3;
    if (Touch((long long)std::min(x0, x1) - reach, (long long)std::min(y0, y1) - reach,
              (long long)std::max(x0, x1) + reach, (long long)std::max(y0, y1) + reach)) {
        const short* xy = steps.xy.data();
        for (int k = from; k < to; ++k)
            Set(x0 + xy[2 * k], y0 + xy[2 * k + 1], m_rgb);
    }
    if (++m_pieces <= kDirectPieces)
        m_ops.push_back(Op{ false, x0, y0, x1, y1 });
    return true;
}

bool wxDCPixelCanvas::AddMark(int x, int y, int w, int h)
{
    if (!m_shape)
        return false;
    // The sink keeps its brush while a pen lasts: the mark's pixels are
    // looked up once per pen and size.
    if (!m_markPixels || w != m_markW || h != m_markH) {
        m_markPixels = m_path.GetMarkPixels(w, h, &m_markReach);
        m_markW = w;
        m_markH = h;
    }
    const std::vector<wxDCMarkPixel>* pixels = m_markPixels;
    if (!pixels)
        return false;
    const int markReach = m_markReach;
    const long long reach = markReach;
    if (Touch((long long)x - reach, (long long)y - reach, (long long)x + reach, (long long)y + reach)) {
        for (const wxDCMarkPixel& p : *pixels)
            Set(x + p.dx, y + p.dy, p.rgb);
    }
    if (++m_pieces <= kDirectPieces)
        m_ops.push_back(Op{ true, x, y, w, h });
    return true;
}

void wxDCPixelCanvas::Flush()
{
    if (m_x1 < m_x0) {
        m_ops.clear();
        m_pieces = 0;
        return;
    }
    const int bw = m_x1 - m_x0 + 1, bh = m_y1 - m_y0 + 1;
    const size_t stride = size_t(m_bounds.width);
    unsigned* row0 = m_pixels + size_t(m_y0) * stride + size_t(m_x0);
    if (m_pieces <= kDirectPieces) {
        // Cheaper to draw again than to copy: the same pixels either way.
        for (int y = 0; y < bh; ++y)
            std::memset(row0 + size_t(y) * stride, 0, sizeof(unsigned) * size_t(bw));
        for (const Op& op : m_ops) {
            if (op.mark)
                m_path.MarkEllipse(op.x0, op.y0, op.x1, op.y1);
            else
                m_path.Line(op.x0, op.y0, op.x1, op.y1);
        }
    } else {
        // One image, kept between flushes of the same size: a new one of
        // screen size costs more in first-touch page faults than filling it.
        static wxImage s_image;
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
            m_x0 = m_y0 = 0;
            m_x1 = m_y1 = -1;
            m_ops.clear();
            m_pieces = 0;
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
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = -1;
    m_ops.clear();
    m_pieces = 0;
}

// ----------------------------------------------------------------------------

namespace {

// Segments looked at before the sink judges how dense the drawing is.
const long kDensityWindow = 512;

bool IsOpaqueSolid(const wxPen& pen)
{
    return pen.IsOk() && pen.GetStyle() == wxPENSTYLE_SOLID && pen.GetColour().IsOk() &&
           pen.GetColour().Alpha() == wxALPHA_OPAQUE;
}

} // namespace

wxDCPlotSink::wxDCPlotSink(wxDCFastPath& path, const wxRect& bounds, int markW, int markH, bool reduce)
    : m_path(path), m_markW(markW), m_markH(markH), m_boundsWidth(std::max(bounds.width, 0)),
      m_allowReduce(reduce && path.IsFast()),
      m_runs(*this), m_marks(m_runs, *this, markW, markH), m_canvas(path, bounds)
{
}

wxDCPlotSink::~wxDCPlotSink()
{
    Flush();
}

void wxDCPlotSink::SetPen(const wxPen& pen)
{
    Flush();
    m_onCanvas = false;
    m_holdMarks = false;
    wxDC* dc = m_path.GetDC();
    if (!dc)
        return;
    dc->SetPen(pen);
    m_reduce = m_allowReduce && IsOpaqueSolid(pen) && dc->GetLogicalFunction() == wxCOPY;
    m_canvasOk = m_reduce && m_canvas.SetPen(pen);
    m_segments = 0;
    m_nextCheck = kDensityWindow;
    m_linesAtPen = m_runs.GetLinesDrawn();
}

void wxDCPlotSink::AddMark(int x, int y)
{
    if (!m_reduce) {
        m_path.MarkEllipse(x, y, m_markW, m_markH);
        return;
    }
    if (m_holdMarks || m_path.MarkCoversItsPixels(m_markW, m_markH)) {
        if (!m_holdMarks) {
            // From here on each column's marks wait for the ones that cover them.
            m_holdMarks = true;
            UseCanvas();
        }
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
    m_canvas.Flush();
}

void wxDCPlotSink::CheckDensity()
{
    // Merged runs cost a line or two per pixel column; far more lines than
    // that mean the drawing keeps coming back over its pixels (unordered or
    // wandering data), where the canvas draws each pixel once.
    m_nextCheck = m_segments + kDensityWindow;
    if (m_runs.GetLinesDrawn() - m_linesAtPen > 4L * m_boundsWidth + 1024)
        UseCanvas();
}

void wxDCPlotSink::UseCanvas()
{
    if (m_canvasOk)
        m_onCanvas = true;
}

void wxDCPlotSink::Line(int x0, int y0, int x1, int y1)
{
    if (m_onCanvas) {
        if (m_canvas.AddSegment(x0, y0, x1, y1))
            return;
        m_canvas.Flush();
    }
    m_path.Line(x0, y0, x1, y1);
}

void wxDCPlotSink::MarkEllipse(int x, int y, int w, int h)
{
    if (m_onCanvas) {
        if (m_canvas.AddMark(x, y, w, h))
            return;
        m_canvas.Flush();
    }
    m_path.MarkEllipse(x, y, w, h);
}
