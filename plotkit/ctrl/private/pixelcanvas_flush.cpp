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
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

// Putting what a canvas laid on the device context: its pieces drawn again
// one by one, its pixels moved into the context's image, or copied there as
// a picture, whichever costs the least.

using namespace dcraster;

namespace {

bool s_directDrawing = true;

// What moving a piece's pixels into the device context's image costs a
// pixel looked at (the rows within the reach of its ink), against a pixel of
// the box an image is copied through (read, blended and emptied): the ink is
// moved while it costs less than kMoveShare of the box. Set by
// bench/plotdrawer_bench's rows of 10^4 curves drawn a call per curve (a
// band, where the box is the ink's, and tall curves, where it is the area).
const double kMovePixelCost = 1, kMoveShare = 0.5;
bool s_inkMoves = true;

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

} // namespace

wxDCPixelCanvas::DirectDrawingScope::DirectDrawingScope(bool enable) : wxDCSwitchScope(s_directDrawing, enable) {}
wxDCPixelCanvas::InkMovesScope::InkMovesScope(bool enable) : wxDCSwitchScope(s_inkMoves, enable) {}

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
