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

// The image a device context draws on, when pixels written there are what
// painting an opaque picture through cairo gives: an image surface of 32-bit
// pixels, drawn on over its contents without scaling, clipped (if at all)
// to one rectangle of whole pixels.
struct DirectImage {
    cairo_surface_t* surface = nullptr;
    unsigned char* data = nullptr;
    long long stride = 0;  // in pixels
    int dx = 0, dy = 0;    // a logical pixel to the image's
    wxRect clip;           // where pixels may change, in logical pixels
};

#ifdef __WXGTK__
bool IsWhole(double v)
{
    return v == std::floor(v) && std::fabs(v) < 1 << 24;
}
#endif

bool FindDirectImage(wxDC* dc, DirectImage& image)
{
#ifdef __WXGTK__
    wxGraphicsContext* gc = dc ? dc->GetGraphicsContext() : nullptr;
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_surface_t* surface = cairo_get_group_target(cr);  // where drawing goes now
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_surface_get_device_scale(surface, &sx, &sy);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || sx != 1 || sy != 1 || !IsWhole(m.x0) ||
        !IsWhole(m.y0) || !IsWhole(ox) || !IsWhole(oy))
        return false;
    image.dx = int(m.x0 + ox);
    image.dy = int(m.y0 + oy);
    image.clip = wxRect(-image.dx, -image.dy, cairo_image_surface_get_width(surface),
                        cairo_image_surface_get_height(surface));
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    bool usable = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles <= 1;
    if (usable && clips->num_rectangles == 0) {
        image.clip = wxRect();  // clipped away whole
    } else if (usable) {
        const cairo_rectangle_t& r = clips->rectangles[0];
        usable = IsWhole(r.x) && IsWhole(r.y) && IsWhole(r.width) && IsWhole(r.height);
        if (usable)
            image.clip.Intersect(wxRect(int(r.x), int(r.y), int(r.width), int(r.height)));
    }
    cairo_rectangle_list_destroy(clips);
    if (!usable)
        return false;
    cairo_surface_flush(surface);
    image.surface = surface;
    image.data = cairo_image_surface_get_data(surface);
    image.stride = cairo_image_surface_get_stride(surface) / 4;
    return image.data != nullptr;
#else
    (void)dc; (void)image;
    return false;
#endif
}

// A pixel array of this many pixels serves every canvas of a normal size in
// turn; a canvas that finds it in use (or needs more) takes one of its own,
// up to kMaxOwnPixels (larger areas are drawn plainly).
const size_t kSharedPixels = size_t(2048) * 1280;
const size_t kMaxOwnPixels = size_t(1) << 24;

// What drawing costs, roughly, in nanoseconds: a piece drawn by the toolkit
// (a line also by its pixels), and an image copied to the device context.
// A flush draws the pieces again one by one when that is the cheaper.
// Calibrated by bench/plotdrawer_bench's BM_SmallDrawing rows (10 to 10^4
// points, drawn again against copied: /n/0 against /n/1), where the two
// ways must cross over at the cost the model gives.
const double kPieceCost = 1500, kLinePixelCost = 4;
const double kImageCost = 20000, kImagePixelCost = 3;
bool s_directDrawing = true;

// What moving a piece's pixels into the device context's image costs a
// pixel looked at (the rows within the reach of its ink), against a pixel of
// the box an image is copied through (read, blended and emptied): the ink is
// moved while it costs less than kMoveShare of the box. Set by
// bench/plotdrawer_bench's rows of 10^4 curves drawn a call per curve (a
// band, where the box is the ink's, and tall curves, where it is the area).
const double kMovePixelCost = 1, kMoveShare = 0.5;
bool s_inkMoves = true;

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

wxDCPixelCanvas::DirectDrawingScope::DirectDrawingScope(bool enable) : wxDCSwitchScope(s_directDrawing, enable) {}
wxDCPixelCanvas::InkMovesScope::InkMovesScope(bool enable) : wxDCSwitchScope(s_inkMoves, enable) {}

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

void wxDCPixelCanvas::Flush()
{
    LayDeferred();
    PaintLaid();
    Restart();
}

void wxDCPixelCanvas::PaintLaid()
{
    if (m_x1 < m_x0)
        return;
    const int bw = m_x1 - m_x0 + 1, bh = m_y1 - m_y0 + 1;
    const size_t stride = size_t(m_bounds.width);
    unsigned* row0 = m_pixels + size_t(m_y0) * stride + size_t(m_x0);
    if (MoveInk(bw, bh))
        return;
    if (s_directDrawing && m_opsComplete && m_directCost < kImageCost + kImagePixelCost * double(bw) * double(bh)) {
        // Cheaper to draw again than to copy: the same pixels either way.
        DrawAgain();
    } else if (!PaintPicture(row0, bw, bh, stride)) {
        // No memory for the copy: the pieces are drawn again, or (when they
        // were not all kept) the picture a row at a time.
        wxLogWarning("Not enough memory to copy the plot's picture at once; it is drawn piece by piece.");
        if (m_opsComplete)
            DrawAgain();
        else
            PaintRuns(row0, bw, bh, stride);
    }
    for (int y = 0; y < bh; ++y)
        std::memset(row0 + size_t(y) * stride, 0, sizeof(unsigned) * size_t(bw));
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = -1;
}

template <class Row>
void wxDCPixelCanvas::ForEachInkRow(const Op& op, Row row) const
{
    // A line's ink lies within its pen's reach (in x and in y) of some point
    // of the segment, as it lies within the box the reach makes round its
    // ends; a mark's within its reach of the point.
    long long x0 = op.x0, y0 = op.y0, x1 = op.mark ? op.x0 : op.x1, y1 = op.mark ? op.y0 : op.y1;
    const long long reach = InkReach(op);
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long long left = m_bounds.x, right = (long long)m_bounds.GetRight();
    const long long top = std::max(y0 - reach, (long long)m_bounds.y);
    const long long bottom = std::min(y1 + reach, (long long)m_bounds.GetBottom());
    const double slope = y1 > y0 ? double(x1 - x0) / double(y1 - y0) : 0.0;
    auto columnAt = [&](long long y) {
        return double(x0) + slope * double(std::min(std::max(y, y0), y1) - y0);
    };
    for (long long y = top; y <= bottom; ++y) {
        double a = columnAt(y - reach), b = columnAt(y + reach);
        if (y1 == y0) {
            a = double(std::min(x0, x1));
            b = double(std::max(x0, x1));
        }
        const long long from = std::max((long long)std::floor(std::min(a, b)) - reach, left);
        const long long to = std::min((long long)std::ceil(std::max(a, b)) + reach, right);
        if (from <= to)
            row(y, from, to);
    }
}

long long wxDCPixelCanvas::InkReach(const Op& op) const
{
    const PenAndBrush& with = m_pens[size_t(op.pen)];
    return op.mark ? 1 + wxPlotMarkInkReach(op.x1, op.y1, with.pen) : with.shape ? with.shape->reach : 0;
}

bool wxDCPixelCanvas::MoveInk(int boxWidth, int boxHeight)
{
    if (!s_inkMoves || !m_opsComplete || m_ops.empty())
        return false;
    // Only where it costs less than a copy of the box (which reads and
    // empties as many pixels, and more) and than drawing the pieces again:
    // the pixels looked at, about as ForEachInkRow goes over them (its rows,
    // each as wide as the ink across `reach` rows on either side).
    const double box = double(boxWidth) * double(boxHeight);
    const double limit = std::min(kMoveShare * box, s_directDrawing ? m_directCost : box);
    double pixels = 0;
    for (const Op& op : m_ops) {
        const double reach = double(InkReach(op));
        const double dx = op.mark ? 0.0 : std::fabs(double(op.x1) - op.x0);
        const double dy = op.mark ? 0.0 : std::fabs(double(op.y1) - op.y0);
        const double slope = dy > 0 ? dx / dy : 0.0;
        pixels += (dy + 2 * reach + 1) * (std::min(dx, slope * 2 * reach) + 2 * reach + 1);
        if (dy == 0)
            pixels += (2 * reach + 1) * dx;
        if (kMovePixelCost * pixels > limit)
            return false;
    }
    DirectImage image;
    if (!FindDirectImage(m_path.GetDC(), image))
        return false;
    // The pixels outside the clipping are emptied, not moved.
    const long long stride = m_bounds.width;
    long long changed[4] = { LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN };
    const wxRect& clip = image.clip;
    for (const Op& op : m_ops)
        ForEachInkRow(op, [&](long long y, long long from, long long to) {
            unsigned* picture = m_pixels + (y - m_bounds.y) * stride;
            const bool rowShows = y >= clip.y && y <= clip.GetBottom();
            uint32_t* target = reinterpret_cast<uint32_t*>(image.data) + (rowShows ? (y + image.dy) * image.stride : 0);
            for (long long x = from; x <= to; ++x) {
                const unsigned v = picture[x - m_bounds.x];
                if (!v)
                    continue;
                picture[x - m_bounds.x] = 0;
                if (rowShows && x >= clip.x && x <= clip.GetRight()) {
                    target[x + image.dx] = v;
                    changed[0] = std::min(changed[0], x);
                    changed[1] = std::min(changed[1], y);
                    changed[2] = std::max(changed[2], x);
                    changed[3] = std::max(changed[3], y);
                }
            }
        });
#ifdef __WXGTK__
    if (changed[0] <= changed[2])
        cairo_surface_mark_dirty_rectangle(image.surface, int(changed[0] + image.dx), int(changed[1] + image.dy),
                                           int(changed[2] - changed[0] + 1), int(changed[3] - changed[1] + 1));
#endif
    ++m_inkMoves;
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = -1;
    return true;
}

void wxDCPixelCanvas::DrawAgain()
{
    DrawOnDC(m_ops, [](const Op& op) { return op.pen; });
}

template <class PenOf>
void wxDCPixelCanvas::DrawOnDC(const std::vector<Op>& ops, PenOf penOf)
{
    wxDC* dc = m_path.GetDC();
    const wxPen current = dc->GetPen();
    const wxBrush currentBrush = dc->GetBrush();
    // A shared canvas's path does not know the area: over a piece of it,
    // the lines go through a path that does, so that dashed ones keep the
    // whole area's dashes.
    std::optional<wxDCFastPath> byArea;
    if (!m_dashArea.IsEmpty() && !m_path.ClipCutsArea()) {
        byArea.emplace(dc);
        byArea->SetArea(wxRect(m_dashArea.x - m_deviceDx, m_dashArea.y - m_deviceDy, m_dashArea.width,
                               m_dashArea.height));
    }
    wxDCFastPath& lines = byArea ? *byArea : m_path;
    int pen = -1;
    for (const Op& op : ops) {
        const int opPen = penOf(op);
        if (opPen != pen) {
            pen = opPen;
            dc->SetPen(m_pens[size_t(pen)].pen);
            dc->SetBrush(m_pens[size_t(pen)].brush);
        }
        const PenAndBrush& with = m_pens[size_t(pen)];
        if (op.mark) {
            m_path.MarkEllipse(op.x0, op.y0, op.x1, op.y1);
        } else if (op.whole && with.dash) {
            DrawAsWholes(*with.dash, op.x0, op.y0, op.x1, op.y1,
                         [&](int x0, int y0, int x1, int y1) { lines.Line(x0, y0, x1, y1); });
        } else {
            lines.Line(op.x0, op.y0, op.x1, op.y1);
        }
    }
    dc->SetPen(current);
    dc->SetBrush(currentBrush);
}

void wxDCPixelCanvas::DrawDeferredDirectly()
{
    // What was laid before lies under the pieces held back, which go on the
    // device context one by one with their own pens.
    PaintLaid();
    // (A held-back piece's pen is its layer's.)
    DrawOnDC(m_deferred, [this](const Op& op) { return m_layers[size_t(op.pen)].pen; });
    Restart();
}

bool wxDCPixelCanvas::PaintPicture(unsigned* row0, int bw, int bh, size_t stride)
{
    bool fail = false;
    try {
        InjectFault(kFaultImage);
    } catch (const std::bad_alloc&) {
        fail = true;
    }
    if (!fail && PaintThroughCairo(m_path.GetDC(), row0, bw, bh, stride, m_bounds.x + m_x0, m_bounds.y + m_y0)) {
        ++m_imagesDrawn;
        return true;
    }
    // One image, kept between flushes of the same size: a new one of screen
    // size costs more in first-touch page faults than filling it.
    wxImage& image = m_caches->image;
    if (!fail && (!image.IsOk() || image.GetWidth() != bw || image.GetHeight() != bh)) {
        image = wxImage(bw, bh, false);
        if (image.IsOk())
            image.InitAlpha();
    }
    unsigned char* c = fail || !image.IsOk() ? nullptr : image.GetData();
    unsigned char* a = c ? image.GetAlpha() : nullptr;
    if (!c || !a) {
        image = wxImage();
        return false;
    }
    for (int y = 0; y < bh; ++y) {
        const unsigned* row = row0 + size_t(y) * stride;
        for (int x = 0; x < bw; ++x) {
            const unsigned v = row[x];
            c[0] = (unsigned char)(v >> 16);
            c[1] = (unsigned char)(v >> 8);
            c[2] = (unsigned char)v;
            *a++ = v ? 255 : 0;
            c += 3;
        }
    }
    wxDC* dc = m_path.GetDC();
    if (wxGraphicsContext* gc = dc->GetGraphicsContext()) {
        // Straight to the context: no toolkit bitmap in between.
        const wxGraphicsBitmap bitmap = gc->CreateBitmapFromImage(image);
        gc->DrawBitmap(bitmap, m_bounds.x + m_x0, m_bounds.y + m_y0, bw, bh);
    } else {
        dc->DrawBitmap(wxBitmap(image, 32), m_bounds.x + m_x0, m_bounds.y + m_y0, true);
    }
    ++m_imagesDrawn;
    return true;
}

void wxDCPixelCanvas::PaintRuns(const unsigned* row0, int bw, int bh, size_t stride)
{
    // Each run of one colour in a row as a rectangle one pixel high: with
    // antialiasing off it fills exactly its pixels, and it needs no memory
    // of the picture's size.
    wxDC* dc = m_path.GetDC();
    const wxPen current = dc->GetPen();
    const wxBrush currentBrush = dc->GetBrush();
    dc->SetPen(*wxTRANSPARENT_PEN);
    unsigned brushValue = 0;
    for (int y = 0; y < bh; ++y) {
        const unsigned* row = row0 + size_t(y) * stride;
        for (int x = 0; x < bw;) {
            const unsigned v = row[x];
            int end = x + 1;
            while (end < bw && row[end] == v)
                ++end;
            if (v) {
                if (v != brushValue) {
                    brushValue = v;
                    dc->SetBrush(wxBrush(wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)));
                }
                dc->DrawRectangle(m_bounds.x + m_x0 + x, m_bounds.y + m_y0 + y, end - x, 1);
            }
            x = end;
        }
    }
    dc->SetPen(current);
    dc->SetBrush(currentBrush);
}
