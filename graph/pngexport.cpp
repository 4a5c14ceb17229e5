#include "graph/pngexport.h"

#include <wx/graphics.h>
#include <wx/rawbmp.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <sys/mman.h>

#include "plotkit/data/filereplace.h"

#ifdef __WXGTK3__
#include <cairo.h>
#endif

namespace {

// Plot images are mostly flat colour, whose rows mostly repeat the row
// above: the "up" row filter alone, rather than trying every filter on every
// row, writes them about twice as fast in files of the same size (the graph
// window's benchmark has the figures). zlib's default level and strategy.
const int ROW_FILTER = PNG_FILTER_UP;
const int COMPRESSION_LEVEL = 6;
const int COMPRESSION_STRATEGY = 0;

// What the drawing of a whole plot may take beside its pixels (fonts, text
// layouts, the toolkit's scratch images), made sure of before it starts.
const size_t DRAWING_ROOM = size_t(32) << 20;

// An image written in bands is drawn about this many bytes of pixels at a
// time, in at most MAX_BANDS bands: every band draws the whole plot again,
// clipped to the band, so that a few bands cost little more than one
// drawing, while the pixels of a large image are never held all at once.
const size_t BAND_BYTES = size_t(4) << 20;
const int MAX_BANDS = 16;

// The pixels are touched once all over, first by the clearing: in huge pages
// that costs one fault per 2 MB instead of one per 4 KB.
const uintptr_t HUGE_PAGE = uintptr_t(2) << 20;

#ifdef __WXGTK3__

cairo_t* ContextOf(wxMemoryDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

// The image dc draws on when it is a plain 24-bit cairo image.
cairo_surface_t* RgbImageOf(wxMemoryDC& dc)
{
    cairo_t* cr = ContextOf(dc);
    if (!cr)
        return nullptr;
    cairo_surface_t* surface = cairo_get_target(cr);
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
        return nullptr;
    return surface;
}
#endif

// The rows of an image as 8-bit RGB, one at a time, from the top; null when
// a row cannot be had.
class RgbRows {
public:
    virtual ~RgbRows() = default;
    virtual const unsigned char* Row(int y) = 0;
};

struct PngOutput {
    std::string bytes;
};

void WriteToMemory(png_structp png, png_bytep data, size_t size)
{
    PngOutput* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    bool full = false;
    try {
        output->bytes.append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        full = true;
    }
    if (full)
        png_error(png, "out of memory");  // leaves through libpng's jump, past no object of ours
}

void FlushNothing(png_structp) {}

// libpng's own reports would go to stderr; the caller reports the failure.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Runs the encoding under libpng's error jump. Nothing that outlives the
// jump is changed after it is set.
bool EncodeRows(png_structp png, png_infop info, int width, int height, RgbRows& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, ROW_FILTER);
    png_set_compression_level(png, COMPRESSION_LEVEL);
    png_set_compression_strategy(png, COMPRESSION_STRATEGY);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows.Row(y);
        if (!row)
            return false;
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// The PNG file's bytes, in memory: a plot compresses to a small part of its
// pixels, and only a whole file is written. Any failure here is one of
// memory.
bool Encode(int width, int height, RgbRows& rows, std::string& bytes)
{
    PngOutput output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info != nullptr;
    if (ok) {
        png_set_write_fn(png, &output, WriteToMemory, FlushNothing);
        ok = EncodeRows(png, info, width, height, rows);
    }
    png_destroy_write_struct(&png, &info);
    if (ok)
        bytes.swap(output.bytes);
    return ok;
}

PngWrite WriteFile(const wxString& path, const std::string& bytes, wxString* keptAt)
{
    switch (wxPlotReplaceFile(path, bytes, keptAt)) {
    case wxPlotWriteResult::Written:
        return PngWrite::Written;
    case wxPlotWriteResult::OpenFailed:
    case wxPlotWriteResult::WriteFailed:
        break;
    case wxPlotWriteResult::RestoreFailed:
        return PngWrite::RestoreFailed;
    }
    return PngWrite::WriteFailed;
}

PngWrite EncodeAndWrite(int width, int height, RgbRows& rows, const wxString& path, wxString* keptAt)
{
    std::string bytes;
    if (!Encode(width, height, rows, bytes))
        return PngWrite::NoMemory;
    return WriteFile(path, bytes, keptAt);
}

#ifdef __WXGTK3__
// Rows of a 24-bit cairo image: each 32-bit word 0x00RRGGBB in the
// machine's byte order.
class CairoRows : public RgbRows {
public:
    CairoRows(const unsigned char* data, int stride, unsigned char* row, int width)
        : m_data(data), m_stride(stride), m_row(row), m_width(width)
    {
    }
    const unsigned char* Row(int y) override
    {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(m_data + size_t(y) * size_t(m_stride));
        unsigned char* out = m_row;
        for (int x = 0; x < m_width; ++x, out += 3) {
            const uint32_t pixel = in[x];
            out[0] = static_cast<unsigned char>(pixel >> 16);
            out[1] = static_cast<unsigned char>(pixel >> 8);
            out[2] = static_cast<unsigned char>(pixel);
        }
        return m_row;
    }

private:
    const unsigned char* m_data;
    int m_stride;
    unsigned char* m_row;
    int m_width;
};
#endif

// Rows of a toolkit bitmap, through its raw pixel access.
class BitmapRows : public RgbRows {
public:
    BitmapRows(wxNativePixelData& pixels, unsigned char* row) : m_pixels(pixels), m_row(row) {}
    const unsigned char* Row(int y) override
    {
        wxNativePixelData::Iterator it(m_pixels);
        it.MoveTo(m_pixels, 0, y);
        unsigned char* out = m_row;
        for (int x = 0; x < m_pixels.GetWidth(); ++x, ++it, out += 3) {
            out[0] = it.Red();
            out[1] = it.Green();
            out[2] = it.Blue();
        }
        return m_row;
    }

private:
    wxNativePixelData& m_pixels;
    unsigned char* m_row;
};

// Rows of an image drawn a band at a time into one bitmap (a lower one for a
// lower last band), each band on a device context of its own.
class BandRows : public RgbRows {
public:
    BandRows(int width, int height, int bandHeight, const PngBandDrawer& draw, unsigned char* row)
        : m_width(width), m_height(height), m_bandHeight(bandHeight), m_draw(draw), m_row(row)
    {
    }
    const unsigned char* Row(int y) override
    {
        if (!m_rows || y >= m_top + m_rowsInBand) {
            bool drawn = false;
            try {
                drawn = DrawBand(y);
            } catch (const std::bad_alloc&) {
            }
            if (!drawn) {
                m_rows.reset();
                return nullptr;
            }
        }
        return m_rows->Row(y - m_top);
    }

private:
    bool DrawBand(int top)
    {
        // What read the band before goes first.
        m_rows.reset();
        m_pixels.reset();
        m_dc.reset();
        m_top = top;
        const int rows = m_rowsInBand = std::min(m_bandHeight, m_height - top);
        if (!m_bitmap.IsOk() || m_bitmap.GetHeight() != rows) {
            m_bitmap = wxBitmap();
            if (!ImagePixelsFit(m_width, rows) || !m_bitmap.Create(m_width, rows, 24) || !m_bitmap.IsOk())
                return false;
        }
        m_dc.reset(new wxMemoryDC(m_bitmap));
        if (!m_dc->IsOk() || !PrepareImagePixels(*m_dc))
            return false;
        if (!m_draw(*m_dc, top) || !ImagePixelsComplete(*m_dc))
            return false;
#ifdef __WXGTK3__
        if (cairo_surface_t* surface = RgbImageOf(*m_dc)) {
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            if (!data)
                return false;
            m_rows.reset(new CairoRows(data, cairo_image_surface_get_stride(surface), m_row, m_width));
            return true;
        }
#endif
        m_dc->SelectObject(wxNullBitmap);
        m_pixels.reset(new wxNativePixelData(m_bitmap));
        if (!*m_pixels || m_pixels->GetWidth() != m_width || m_pixels->GetHeight() != rows)
            return false;
        m_rows.reset(new BitmapRows(*m_pixels, m_row));
        return true;
    }

    const int m_width, m_height, m_bandHeight;
    const PngBandDrawer& m_draw;
    unsigned char* m_row;
    int m_top = 0, m_rowsInBand = 0;
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
    std::unique_ptr<wxNativePixelData> m_pixels;
    std::unique_ptr<RgbRows> m_rows;
};

}  // namespace

int PngBandHeight(int width, int height)
{
    if (width < 1 || height < 1)
        return 1;
    const long long bySize = std::max<long long>(1, (long long)(BAND_BYTES / (size_t(width) * 4)));
    const long long byCount = (height + MAX_BANDS - 1) / MAX_BANDS;
    const long long rows = std::min<long long>(height, std::max(bySize, byCount));
    // Bands of one height, but for a last one a little lower.
    const long long bands = (height + rows - 1) / rows;
    return int((height + bands - 1) / bands);
}

PngWrite WritePngInBands(int width, int height, const PngBandDrawer& draw, const wxString& path, wxString* keptAt,
                         int bandHeight)
{
    if (width < 1 || height < 1)
        return PngWrite::NoMemory;
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[size_t(width) * 3]);
    if (!row)
        return PngWrite::NoMemory;
    if (bandHeight < 1)
        bandHeight = PngBandHeight(width, height);
    BandRows rows(width, height, std::min(bandHeight, height), draw, row.get());
    return EncodeAndWrite(width, height, rows, path, keptAt);
}

bool ImagePixelsFit(int width, int height)
{
    if (width < 1 || height < 1)
        return false;
    // Taken and given back at once, untouched: it costs no more than the
    // asking.
    const size_t bytes = size_t(width) * size_t(height) * 4 + DRAWING_ROOM;
    void* room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

bool PrepareImagePixels(wxMemoryDC& dc)
{
#ifdef __WXGTK3__
    if (cairo_t* cr = ContextOf(dc)) {
        // A bitmap whose pixels could not be made still says it is Ok; its
        // drawing context says otherwise.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_surface_status(cairo_get_target(cr)) != CAIRO_STATUS_SUCCESS)
            return false;
        if (cairo_surface_t* surface = RgbImageOf(dc)) {
            unsigned char* data = cairo_image_surface_get_data(surface);
            if (!data)
                return false;
            const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
            const uintptr_t end =
                (reinterpret_cast<uintptr_t>(data) +
                 size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface))) &
                ~(HUGE_PAGE - 1);
            if (end > begin)
                ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        }
    }
#endif
    return dc.IsOk();
}

bool ImagePixelsComplete(wxMemoryDC& dc)
{
#ifdef __WXGTK3__
    if (cairo_t* cr = ContextOf(dc))
        return cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(cairo_get_target(cr)) == CAIRO_STATUS_SUCCESS;
#endif
    return dc.IsOk();
}

PngWrite WritePng(wxMemoryDC& dc, const wxString& path, wxString* keptAt)
{
    if (!ImagePixelsComplete(dc))
        return PngWrite::NoMemory;
#ifdef __WXGTK3__
    if (cairo_surface_t* surface = RgbImageOf(dc)) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[size_t(width) * 3]);
        if (!data || !row || width < 1 || height < 1)
            return PngWrite::NoMemory;
        CairoRows rows(data, cairo_image_surface_get_stride(surface), row.get(), width);
        return EncodeAndWrite(width, height, rows, path, keptAt);
    }
#endif
    const wxBitmap bitmap = dc.GetSelectedBitmap();
    dc.SelectObject(wxNullBitmap);
    return WritePng(bitmap, path, keptAt);
}

PngWrite WritePng(const wxBitmap& bitmap, const wxString& path, wxString* keptAt)
{
    if (!bitmap.IsOk())
        return PngWrite::NoMemory;
    // Read only: a handle of its own would make the toolkit copy the whole
    // bitmap before handing out its rows.
    wxNativePixelData pixels(const_cast<wxBitmap&>(bitmap));
    if (!pixels || pixels.GetWidth() != bitmap.GetWidth() || pixels.GetHeight() != bitmap.GetHeight())
        return PngWrite::NoMemory;  // the toolkit could not convert its pixels
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[size_t(pixels.GetWidth()) * 3]);
    if (!row)
        return PngWrite::NoMemory;
    BitmapRows rows(pixels, row.get());
    return EncodeAndWrite(pixels.GetWidth(), pixels.GetHeight(), rows, path, keptAt);
}
