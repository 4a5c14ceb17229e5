#include "plotkit/ctrl/private/pixelcanvas.h"

#include "plotkit/ctrl/private/canvascaches.h"
#include "plotkit/ctrl/private/dashsplitter.h"
#include "plotkit/ctrl/private/linerasterizer.h"
#include "plotkit/ctrl/private/plotink.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>

#ifdef __WXGTK__
#include <cairo.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

using namespace dcraster;

void wxDCCanvasCachesFree::operator()(wxDCCanvasCaches* caches) const
{
    delete caches;
}

namespace {

LineShape* FindShape(wxDCCanvasCaches& caches, const wxPen& pen, bool identity, bool dashed)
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
    // An odd width is offset by half a pixel: never the identity. The
    // toolkit's dashed strokes round the slope once whatever the offset.
    identity = dashed || (identity && width != 0 && width % 2 == 0);
    for (const auto& shape : caches.shapes)
        if (shape->width == width && shape->cap == cap && shape->identity == identity && shape->dashed == dashed)
            return shape.get();
    caches.shapes.push_back(std::unique_ptr<LineShape>(NewLineShape(width, cap, identity, dashed)));
    return caches.shapes.back().get();
}




// A pixel array of this many pixels serves every canvas of a normal size in
// turn; a canvas that finds it in use (or needs more) takes one of its own,
// up to kMaxOwnPixels (larger areas are drawn plainly).
const size_t kSharedPixels = size_t(2048) * 1280;
const size_t kMaxOwnPixels = size_t(1) << 24;



// Rows of long lines laid between two looks at which tiles are full: as many
// as the canvas has pixels, so that the looks (a read of the picture) cost a
// fraction of the writing they save (bench/plotdrawer_bench's
// BM_Ordered1e6Lines and BM_Walk1e6Lines rows, dense drawings of one pen),
// and at least a small canvas's worth.
const long long kMinRowsBetweenScans = 4096;
long long RowsBetweenScans(const wxRect& bounds)
{
    return std::max(kMinRowsBetweenScans, (long long)bounds.width * bounds.height);
}

// Laid in drawing order, long lines across the columns covering a twentieth
// of the canvas are taken for a drawing that will cover itself again and
// again: what follows is held back, up to kMaxDeferred pieces at a time (a
// few pieces held back cost little more than laying them at once). Of those
// the latest, as many as cover the canvas kInOrderAreas times, are laid in
// order (at first little is covered that a later piece would hide), and the
// others back to front under them. The shares are set by
// bench/plotdrawer_bench's unordered rows (BM_Golden1e6Lines,
// BM_Golden1e7Lines, BM_Select1e6Dots, BM_Clear1e6Dots), against the
// ordered ones that must not be held back (BM_Ordered1e6Lines,
// BM_Curves100x1e4).
const double kUnderAfterAreas = 0.05;
double s_underAfter = kUnderAfterAreas;

// Where a held-back line's ink may lie, as a multiple of half its width:
// within one of its line, and within a square cap's corner (the square root
// of two, rounded up) of its ends in x and y; kInkSlack pixels more covers
// the rasteriser's rounding to 1/256 pixel.
const double kSquareCapReach = 1.4143;
const double kInkSlack = 0.02;

// The steps where tests make memory run out (wxDCPixelCanvas::Fault), and
// how many more times they pass first (bands count on several threads).
wxDCPixelCanvas::FaultPlan s_faults = { 0, 0 };
std::atomic<long> s_faultPasses{ 0 };

} // namespace

void wxDCPixelCanvas::InjectFault(unsigned step)
{
    if ((s_faults.steps & step) && s_faultPasses.fetch_sub(1) <= 0)
        throw std::bad_alloc();
}

namespace {

double UnderAfterPixels(const wxRect& bounds)
{
    return s_underAfter * double(bounds.width) * double(bounds.height);
}

} // namespace

wxDCCanvasCachesPtr wxDCPixelCanvas::NewCaches()
{
    return wxDCCanvasCachesPtr(new wxDCCanvasCaches);
}

size_t wxDCPixelCanvas::GetCacheBytes(const wxDCCanvasCaches& caches)
{
    size_t bytes = sizeof(wxDCCanvasCaches);
    if (caches.pixels)
        bytes += kSharedPixels * sizeof(unsigned);
    if (caches.image.IsOk())
        bytes += size_t(caches.image.GetWidth()) * size_t(caches.image.GetHeight()) * 4;
    bytes += caches.deferred.capacity() * sizeof(Op);
    for (const auto& shape : caches.shapes) {
        bytes += sizeof(LineShape) + shape->penVertices.size() * sizeof(FixedPoint);
        bytes += shape->steps.entries.capacity() * sizeof(StepTable::Entry) +
                 shape->steps.spans.capacity() * sizeof(StepSpan);
    }
    return bytes;
}

wxDCPixelCanvas::wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds, wxDCCanvasCaches* caches)
    : m_path(path), m_ownCaches(caches ? nullptr : NewCaches()), m_caches(caches ? caches : m_ownCaches.get()),
      m_bounds(bounds), m_x0(0), m_y0(0), m_x1(-1), m_y1(-1),
      m_deferring(s_underAfter == 0)
{
}

wxDCPixelCanvas::wxDCPixelCanvas(const wxDCPixelCanvas& whole, int top, int bottom, LineRasterizer* rasterizer)
    : m_path(whole.m_path), m_caches(whole.m_caches), m_band(true), m_rasterizer(rasterizer),
      m_bounds(whole.m_bounds.x, whole.m_bounds.y + top, whole.m_bounds.width, bottom - top),
      m_pixels(whole.m_pixels + size_t(top) * size_t(whole.m_bounds.width)), m_x0(0), m_y0(0), m_x1(-1), m_y1(-1),
      m_deviceDx(whole.m_deviceDx), m_deviceDy(whole.m_deviceDy), m_limits(whole.m_limits),
      m_dashArea(whole.m_dashArea)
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
        m_deferred.swap(m_caches->deferred);
        m_caches->deferredInUse = false;
    }
    if (m_ownPixels)
        std::free(m_pixels);
    else if (m_pixels)
        m_caches->pixelsInUse = false;
}

bool wxDCPixelCanvas::SetPen(const wxPen& pen, const wxRect& dashArea)
{
    // What the canvas holds stays across pens it can draw; before anything
    // is drawn directly it must be on the device context.
    m_markPixels = nullptr;
    m_layer = -1;
    bool taken = false;
    try {
        taken = TakePen(pen, dashArea);
    } catch (const std::bad_alloc&) {
        // Without memory for the pen's shape the pen is drawn plainly.
    }
    if (!taken) {
        m_markPixels = nullptr;
        Flush();
        m_shape = nullptr;
        m_dash = nullptr;
        return false;
    }
    return true;
}

bool wxDCPixelCanvas::TakeRecentPen(const wxPen& pen)
{
    if (!m_shape || !m_pixels || !m_path.GetDC())
        return false;
    const int found = FindRecentPen(pen, m_path.GetDC()->GetBrush());
    const bool identity = m_deviceDx == 0 && m_deviceDy == 0;
    if (found < 0 || !m_pens[size_t(found)].shape || m_pens[size_t(found)].identity != identity)
        return false;
    m_layer = -1;
    UsePen(found);
    return true;
}

bool wxDCPixelCanvas::TakePen(const wxPen& pen, const wxRect& dashArea)
{
    if (!m_path.IsFast() || m_bounds.IsEmpty() || !pen.IsOk())
        return false;
    if (!m_pixels && !TakePixels())
        return false;
    wxDC* dc = m_path.GetDC();
    FollowDevice(*dc);
    const wxBrush& brush = dc->GetBrush();
    const bool identity = m_deviceDx == 0 && m_deviceDy == 0;
    int found = FindRecentPen(pen, brush);
    // Dashes under a clipping narrower than the area are drawn as the whole
    // area draws them: kept by the area's box when the caller gives it, else
    // by the path.
    if (IsDashedStyle(pen) && m_path.ClipCutsArea() && dashArea.IsEmpty())
        return false;
    m_dashArea = dashArea.IsEmpty() ? wxRect()
                                    : wxRect(dashArea.x + m_deviceDx, dashArea.y + m_deviceDy, dashArea.width,
                                             dashArea.height);
    if (found < 0 || !m_pens[size_t(found)].shape || m_pens[size_t(found)].identity != identity) {
        if (!MakePenShape(pen, brush, identity, found))
            return false;
    }
    UsePen(found);
    return true;
}

bool wxDCPixelCanvas::TakePixels()
{
    const size_t need = size_t(m_bounds.width) * size_t(m_bounds.height);
    wxDCCanvasCaches& caches = *m_caches;
    // (Caches of its own would hold an array of the normal size for
    // this canvas alone.)
    if (need <= kSharedPixels && !caches.pixelsInUse && !m_ownCaches) {
        if (!caches.pixels)
            caches.pixels = static_cast<unsigned*>(std::calloc(kSharedPixels, sizeof(unsigned)));
        if (caches.pixels) {
            m_pixels = caches.pixels;
            caches.pixelsInUse = true;
        }
    }
    if (!m_pixels && need <= kMaxOwnPixels) {
        m_pixels = static_cast<unsigned*>(std::calloc(need, sizeof(unsigned)));
        m_ownPixels = m_pixels != nullptr;
    }
    return m_pixels != nullptr;
}

void wxDCPixelCanvas::FollowDevice(wxDC& dc)
{
    // Where the device context draws: its clipping box within its surface,
    // in device pixels; lines are cut there as the toolkit cuts them. What
    // was laid before under another origin must go first.
    const int deviceDx = dc.LogicalToDeviceX(0), deviceDy = dc.LogicalToDeviceY(0);
    if ((deviceDx != m_deviceDx || deviceDy != m_deviceDy) && !IsEmpty())
        Flush();
    m_deviceDx = deviceDx;
    m_deviceDy = deviceDy;
    wxRect limits(wxPoint(0, 0), dc.GetSize());
    wxRect clip;
    if (dc.GetClippingBox(clip))
        limits.Intersect(wxRect(clip.x + m_deviceDx, clip.y + m_deviceDy, clip.width, clip.height));
    m_limits = limits;
}

int wxDCPixelCanvas::FindRecentPen(const wxPen& pen, const wxBrush& brush) const
{
    // Drawings go back and forth between a few pens (a selection's and the
    // curve's): a recent one is taken again, with what was made of it.
    for (int pass = 0; pass < 2; ++pass)  // the very same pen and brush first
        for (int k = int(m_pens.size()) - 1; k >= 0 && k >= int(m_pens.size()) - 4; --k)
            if (pass == 0 ? m_pens[size_t(k)].pen.GetRefData() == pen.GetRefData() &&
                                m_pens[size_t(k)].brush.GetRefData() == brush.GetRefData()
                          : m_pens[size_t(k)].pen == pen && m_pens[size_t(k)].brush == brush)
                return k;
    return -1;
}

bool wxDCPixelCanvas::MakePenShape(const wxPen& pen, const wxBrush& brush, bool identity, int& found)
{
    std::shared_ptr<const DashPattern> dash;
    if (pen.GetStyle() != wxPENSTYLE_SOLID) {
        DashPattern pattern;
        if (!dcraster::GetDashPattern(pen, pattern))
            return false;
        dash = std::make_shared<const DashPattern>(std::move(pattern));
    }
    const wxColour colour = pen.GetColour();
    if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE)
        return false;
    LineShape* shape = FindShape(*m_caches, pen, identity, dash != nullptr);
    if (!shape)
        return false;
    if (found < 0) {
        m_pens.push_back(PenAndBrush{ pen, brush });
        found = int(m_pens.size()) - 1;
    }
    PenAndBrush& taken = m_pens[size_t(found)];
    taken.shape = shape;
    taken.dash = dash;
    taken.identity = identity;
    taken.rgb = (unsigned(colour.Red()) << 16) | (unsigned(colour.Green()) << 8) | colour.Blue();
    return true;
}

void wxDCPixelCanvas::UsePen(int found)
{
    m_penIndex = found;
    const PenAndBrush& taken = m_pens[size_t(found)];
    m_shape = taken.shape;
    m_dash = taken.dash.get();
    m_rgb = taken.rgb;
    m_markPixels = taken.markPixels;
    m_markW = taken.markW;
    m_markH = taken.markH;
    m_markReach = taken.markReach;
    if (m_tilesValue != (0xFF000000u | m_rgb))
        ForgetTiles();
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

namespace {

// The spans [span, end) of a step laid from `at`, the pixel of its start, in
// rows of `width` pixels, all of them inside. Kept free of branches a span
// of a thin pen's step would mispredict: up to four pixels by four stores
// that may fall on the same ones.
CANVAS_INLINE void StampSpans(unsigned* at, long long width, const StepSpan* span, const StepSpan* end,
                              unsigned value)
{
    for (; span != end; ++span) {
        unsigned* const row = at + span->dy * width;
        const int from = span->from, to = span->to;
        if (to - from <= 4) {
            const int inner = to - from > 2;
            row[from] = value;
            row[from + inner] = value;
            row[to - 1 - inner] = value;
            row[to - 1] = value;
        } else {
            for (int x = from; x < to; ++x)
                row[x] = value;
        }
    }
}

} // namespace

bool wxDCPixelCanvas::AddSegment(int x0, int y0, int x1, int y1, bool whole)
{
    const LineShape* shape = m_shape;
    if (!shape)
        return false;
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    whole = whole || !m_dash || m_dash->IsWhole(dx, dy);
    if (!m_deferring) {
        if (!LaySegment(x0, y0, x1, y1, whole))
            return false;
    } else {
        // Refused as laying it would refuse it (a step of the table lies
        // within the device context, far inside the limit).
        if (BeyondReach(x0, y0, x1, y1))
            return false;
        if (!Defer(false, x0, y0, x1, y1, whole)) {
            Flush();
            return false;
        }
    }
    Record(Op{ false, m_penIndex, x0, y0, x1, y1, whole },
           kPieceCost + kLinePixelCost * double(std::max(std::llabs(dx), std::llabs(dy)) + 1) *
                            std::max(shape->width, 1));
    return true;
}

CANVAS_INLINE bool wxDCPixelCanvas::PassedUnder(int x0, int y0, int x1, int y1, long long& openFirst,
                                                long long& openLast)
{
    // Laid under later pieces: only the rows where it may find pixels they
    // left open. The stroke's outline lies within half its width of the
    // line, and a square cap's corner that far again beyond the ends; a
    // little more covers the rasteriser's rounding.
    ++m_piecesUnder;
    const double offset = double(m_shape->offset) / double(kFixedOne), half = m_shape->lineWidth / 2.0;
    if (m_under->OpenRows(double(x0 - m_bounds.x) + offset, double(y0 - m_bounds.y) + offset,
                          double(x1 - m_bounds.x) + offset, double(y1 - m_bounds.y) + offset, half + kInkSlack,
                          half * kSquareCapReach + kInkSlack, &openFirst, &openLast))
        return false;
    ++m_piecesPassed;
    return true;
}

CANVAS_INLINE bool wxDCPixelCanvas::HasSteps(int dx, int dy)
{
    if (m_shape->steps.Find(dx, dy))
        return true;
    // A band of rows only reads the tables the others share; it rasterises
    // what is not there.
    if (m_band)
        return false;
    try {
        m_caches->rasterizer.MakeStep(*m_shape, dx, dy);
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // rasterised instead
    }
}

CANVAS_INLINE void wxDCPixelCanvas::LaySteps(int x0, int y0, int dx, int y1, const StepTable& steps, int touched)
{
    // A longer vertical line is the union of its pieces: every piece has the
    // full width, and the caps between them lie inside it.
    const UnderLayer* under = m_under;
    const long long width = m_bounds.width, height = m_bounds.height;
    const long long rx = (long long)x0 - m_bounds.x;
    const unsigned value = 0xFF000000u | m_rgb;
    int y = y0;
    for (;;) {
        const int part = int(std::max<long long>(-kMaxStepDy, std::min<long long>(kMaxStepDy, (long long)y1 - y)));
        const StepTable::Entry& entry = *steps.Find(dx, part);
        const StepSpan* span = steps.spans.data() + entry.first;
        const StepSpan* const end = span + entry.count;
        const long long ry = (long long)y - m_bounds.y;
        if (touched == 2 && !under) {  // the common case
            StampSpans(m_pixels + ry * width + rx, width, span, end, value);
            span = end;
        }
        for (; span != end; ++span) {
            const long long row = ry + span->dy;
            long long from = rx + span->from, to = rx + span->to;
            if (touched != 2) {  // cut at the bounds
                if ((unsigned long long)row >= (unsigned long long)height)
                    continue;
                from = std::max(from, 0LL);
                to = std::min(to, width);
                if (from >= to)
                    continue;
            }
            if (under) {
                under->PutSpan(row, from, to, value);
            } else {
                unsigned* pixels = m_pixels + row * width;
                for (long long x = from; x < to; ++x)
                    pixels[x] = value;
            }
        }
        y += part;
        if (y == y1)
            break;
    }
}

size_t wxDCPixelCanvas::AddSegments(const wxDCSegment* segs, size_t n)
{
    size_t k = 0;
    while (k < n) {
        // Laid in drawing order with a solid pen, and no longer kept for
        // drawing again: a step of the table needs nothing but its pixels.
        if (m_shape && !m_dash && !m_deferring && !m_under && !m_opsComplete)
            k += LayTableSteps(segs + k, n - k);
        if (k < n) {
            if (!AddSegment(segs[k].x0, segs[k].y0, segs[k].x1, segs[k].y1))
                return k;
            ++k;
        }
    }
    return n;
}

size_t wxDCPixelCanvas::LayTableSteps(const wxDCSegment* segs, size_t n)
{
    // With both ends in this box a step's ink lies inside the bounds (Touch
    // finds it inside) and well inside the clipping (as LaySegment asks of
    // a step it takes from the table), whatever its direction.
    const long long reach = m_shape->reach;
    const long long bx = m_bounds.x, by = m_bounds.y, width = m_bounds.width;
    const long long lx = (long long)m_limits.x - m_deviceDx, ly = (long long)m_limits.y - m_deviceDy;
    const long long xLo = std::max(lx + 1, bx) + reach;
    const long long xHi = std::min(lx + m_limits.width - 2, bx + width - 1) - reach;
    const long long yLo = std::max(ly + 1, by) + reach;
    const long long yHi = std::min(ly + m_limits.height - 2, by + (long long)m_bounds.height - 1) - reach;
    const StepTable& steps = m_shape->steps;
    const unsigned value = 0xFF000000u | m_rgb;
    long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
    size_t k = 0;
    for (; k < n; ++k) {
        const wxDCSegment& s = segs[k];
        const long long x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
        const long long left = std::min(x0, x1), right = std::max(x0, x1);
        const long long top = std::min(y0, y1), bottom = std::max(y0, y1);
        if (left < xLo || right > xHi || top < yLo || bottom > yHi)
            break;
        const long long dx = x1 - x0, dy = y1 - y0;
        if (dx < -kMaxStepDx || dx > kMaxStepDx || dy < -kMaxStepDy || dy > kMaxStepDy)
            break;
        const StepTable::Entry* entry = steps.Find(int(dx), int(dy));
        if (!entry) {
            if (!HasSteps(int(dx), int(dy)))
                break;
            entry = steps.Find(int(dx), int(dy));  // the table may have moved
        }
        const StepSpan* span = steps.spans.data() + entry->first;
        StampSpans(m_pixels + ((y0 - by) * width + (x0 - bx)), width, span, span + entry->count, value);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, top);
        maxY = std::max(maxY, bottom);
    }
    if (k > 0)
        Touch(minX - reach, minY - reach, maxX + reach, maxY + reach);
    return k;
}

CANVAS_INLINE SpanTarget wxDCPixelCanvas::TargetWithin(const wxRect& area, const UnderLayer* under)
{
    return SpanTarget{ m_pixels,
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
}

CANVAS_INLINE bool wxDCPixelCanvas::LaySegment(int x0, int y0, int x1, int y1, bool whole)
{
    LineShape* shape = m_shape;
    const UnderLayer* under = m_under;
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long reach = shape->reach;
    const long long left = std::min(x0, x1) - reach, right = std::max(x0, x1) + reach;
    const long long top = std::min(y0, y1) - reach, bottom = std::max(y0, y1) + reach;
    // A step of the table's size well inside the clipping: its spans are in
    // the table (made now when they are not yet).
    const long long lx = (long long)m_limits.x - m_deviceDx, ly = (long long)m_limits.y - m_deviceDy;
    const bool inside = left > lx && top > ly && right < lx + m_limits.width - 1 &&
                        bottom < ly + m_limits.height - 1;
    long long openFirst = 0, openLast = 0;
    if (under && PassedUnder(x0, y0, x1, y1, openFirst, openLast))
        return true;
    const int part = int(std::max<long long>(-kMaxStepDy, std::min<long long>(kMaxStepDy, dy)));
    if (whole && inside && dx >= -kMaxStepDx && dx <= kMaxStepDx && (part == dy || dx == 0) && HasSteps(int(dx), part) &&
        (part == dy || HasSteps(0, int(dy % kMaxStepDy)))) {
        if (const int touched = Touch(left, top, right, bottom))
            LaySteps(x0, y0, int(dx), y1, shape->steps, touched);
    } else {
        if (BeyondReach(x0, y0, x1, y1))
            return false;
        const long long ax = (long long)x0 + m_deviceDx, ay = (long long)y0 + m_deviceDy;
        const long long bx = (long long)x1 + m_deviceDx, by = (long long)y1 + m_deviceDy;
        const bool tableStep = std::llabs(dx) <= kMaxStepDx && std::llabs(dy) <= kMaxStepDy;
        if (!under && std::llabs(dx) > kSteepDx && !tableStep) {
            // Many lines across the columns, over one another, pay for their
            // pixels again and again: from here on the pieces are laid back
            // to front. (Steep steps of x-ordered data stay in their columns,
            // and a walk's steps cost no more than their pixels, where the
            // clipping cuts them too.)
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
            // A dashed stroke over a piece of the area is the whole area's
            // stroke seen through the piece: the toolkit draws it clipped to
            // the area, so its outline is cut at the area's box, not at the
            // piece's. A cut at the piece's edge would start a span there,
            // and the toolkit's fill bridges a gap of one pixel between
            // spans: a dot just inside the edge would reach it.
            const bool byArea = m_dash && !m_dashArea.IsEmpty();
            const wxRect& cut = byArea ? m_dashArea : m_limits;
            if (byArea)
                area.Intersect(m_dashArea);
            const FixedBox limits{ Fixed(cut.x) * kFixedOne, Fixed(cut.y) * kFixedOne,
                                   Fixed(cut.GetRight() + 1) * kFixedOne, Fixed(cut.GetBottom() + 1) * kFixedOne };
            const FixedPoint a{ ax * kFixedOne + shape->offset, ay * kFixedOne + shape->offset };
            const FixedPoint b{ bx * kFixedOne + shape->offset, by * kFixedOne + shape->offset };
            const SpanTarget target = TargetWithin(area, under);
            if (!area.IsEmpty()) {
                if (whole)
                    (m_rasterizer ? *m_rasterizer : m_caches->rasterizer).Draw(*shape, a, b, limits, target);
                else
                    LayDashes(a, b, limits, target);
            }

            if (m_rowsSinceScan > RowsBetweenScans(m_bounds))
                ScanTiles();
        }
    }
    return true;
}
void wxDCPixelCanvas::LayDashes(FixedPoint a, FixedPoint b, const FixedBox& limits, const SpanTarget& target)
{
    LineRasterizer& rasterizer = m_rasterizer ? *m_rasterizer : m_caches->rasterizer;
    const LineShape& shape = *m_shape;
    const FixedPoint direction{ b.x - a.x, b.y - a.y };
    if (m_dash->axisBoxes && (a.x == b.x || a.y == b.y)) {
        // Boxes, each filled on its own; those left out lie beyond the box.
        SplitDashes(*m_dash, a, b, limits, [&](FixedPoint from, FixedPoint to, unsigned) {
            rasterizer.Draw(shape, from, to, direction, limits, target);
        });
        return;
    }
    rasterizer.BeginPieces();
    SplitDashes(*m_dash, a, b, limits, [&](FixedPoint from, FixedPoint to, unsigned bevels) {
        rasterizer.AddPiece(shape, from, to, direction, bevels, limits);
    });
    rasterizer.FillPieces(target);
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
    if (m_deferring) {
        if (!Defer(true, x, y, w, h)) {
            Flush();
            return false;
        }
    } else {
        LayMark(x, y, *pixels, m_pens[size_t(m_penIndex)].markPlaces, m_markReach);
    }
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
        const bool deferred = Defer(true, x, y, w, h);
        m_layer = -1;
        std::swap(m_markPixels, pixels);
        std::swap(m_markReach, reach);
        current.markPlaces.swap(places);
        if (!deferred) {
            Flush();
            return false;
        }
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
    const UnderLayer* under = m_under;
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

wxDCPixelCanvas::UnderAfterScope::UnderAfterScope(double areas)
    : wxDCSwitchScope(s_underAfter, areas < 0 ? kUnderAfterAreas : areas)
{
}

wxDCPixelCanvas::FaultScope::FaultScope(unsigned faults, long passes)
    : wxDCSwitchScope(s_faults, FaultPlan{ faults, passes })
{
    s_faultPasses = passes;
}

void wxDCPixelCanvas::LayOp(const Op& op, const std::vector<Layer>& layers)
{
    const Layer& layer = layers[size_t(op.pen)];
    m_shape = layer.shape;
    m_dash = layer.dash.get();
    m_rgb = layer.rgb;
    m_limits = layer.limits;
    if (m_tilesValue != (0xFF000000u | m_rgb))
        ForgetTiles();  // as at a change of pen
    if (op.mark)
        LayMark(op.x0, op.y0, layer.mark, layer.places, layer.markReach);
    else
        LaySegment(op.x0, op.y0, op.x1, op.y1, op.whole);
}
