// Point symbols: the three bitmaps stamped at the points of a curve in each
// drawing state, and simple generated ones.
#include "plotkit/data/plotdata.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <vector>

namespace {

wxBitmap& SymbolOf(wxPlotDataRefData* data, int state)
{
    switch (state) {
    case wxPLOTPEN_ACTIVE:
        return data->m_activeSymbol;
    case wxPLOTPEN_SELECTED:
        return data->m_selectedSymbol;
    default:
        return data->m_normalSymbol;
    }
}

// Which pixels of a width x height symbol a filled shape covers (ellipse or
// rectangle), split into its outline (as thick as the pen is wide, none for
// a pen that draws nothing) and its interior. Worked out on whole pixels
// rather than left to the toolkit's path drawing, which rounds the two
// halves of an ellipse apart and lets the outline of a narrow rectangle
// cover its interior.
class FilledShape {
public:
    FilledShape(int shape, int width, int height, int penWidth)
        : m_width(width), m_height(height), m_cells(size_t(width) * size_t(height), Outside)
    {
        // Pixel centres inside the ellipse through the middles of the four
        // edges, in integers: with dx = 2x - (w - 1) and dy = 2y - (h - 1),
        // (dx / w)^2 + (dy / h)^2 <= 1. Both depend on x and y only through
        // |dx| and |dy|, so the shape is mirror-symmetric in both axes.
        const long long w = width, h = height;
        std::vector<bool> rowUsed(size_t(height), false), columnUsed(size_t(width), false);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const long long dx = 2LL * x - (w - 1), dy = 2LL * y - (h - 1);
                if (shape != wxPLOTSYMBOL_ELLIPSE || dx * dx * h * h + dy * dy * w * w <= w * w * h * h) {
                    At(x, y) = Interior;
                    rowUsed[size_t(y)] = columnUsed[size_t(x)] = true;
                }
            }
        }
        // A flat ellipse passes between the pixel centres of its end rows or
        // columns: its middle pixels there keep it reaching every edge, as
        // the other shapes do.
        for (int y = 0; y < height; ++y) {
            if (!rowUsed[size_t(y)])
                At((width - 1) / 2, y) = At(width / 2, y) = Interior;
        }
        for (int x = 0; x < width; ++x) {
            if (!columnUsed[size_t(x)])
                At(x, (height - 1) / 2) = At(x, height / 2) = Interior;
        }
        // Each round turns the interior pixels next to the outside, to the
        // bitmap's edge or to the outline of the rounds before into outline.
        for (int round = 0; round < penWidth; ++round) {
            std::vector<Cell> next = m_cells;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (At(x, y) == Interior
                        && (IsOut(x - 1, y) || IsOut(x + 1, y) || IsOut(x, y - 1) || IsOut(x, y + 1)))
                        next[size_t(y) * size_t(width) + size_t(x)] = Outline;
                }
            }
            m_cells.swap(next);
        }
    }

    // Fills the pixels of one kind with the device context's brush, a row's
    // run at a time.
    void Fill(wxDC& dc, bool outline) const
    {
        const Cell kind = outline ? Outline : Interior;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width;) {
                if (At(x, y) != kind) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < m_width && At(end, y) == kind)
                    ++end;
                dc.DrawRectangle(x, y, end - x, 1);
                x = end;
            }
        }
    }

private:
    enum Cell : unsigned char { Outside, Outline, Interior };

    Cell& At(int x, int y) { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
    Cell At(int x, int y) const { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
    bool IsOut(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return true;
        return At(x, y) != Interior;
    }

    int m_width, m_height;
    std::vector<Cell> m_cells;
};

// How many pixels wide a pen draws an outline: none when it draws nothing.
int OutlineWidth(const wxPen& pen)
{
    if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT)
        return 0;
    return std::max(1, pen.GetWidth());
}

}  // namespace

wxBitmap wxPlotData::GetSymbol(int state) const
{
    if (!Ok())
        return wxNullBitmap;
    return SymbolOf(PlotData(), state);
}

void wxPlotData::SetSymbol(const wxBitmap& bitmap, int state)
{
    if (!Ok() || !bitmap.IsOk())
        return;
    wxBitmap& symbol = SymbolOf(PlotData(), state);
    if (&symbol != &bitmap)
        symbol = bitmap;
}

void wxPlotData::SetSymbol(int shape, int state, int width, int height, const wxPen& pen,
                           const wxBrush& brush)
{
    if (Ok())
        SetSymbol(MakeSymbolBitmap(shape, state, width, height, pen, brush), state);
}

wxBitmap wxPlotData::MakeSymbolBitmap(int shape, int WXUNUSED(state), int width, int height,
                                      const wxPen& pen, const wxBrush& brush)
{
    // The toolkit asserts on a bitmap without pixels.
    if (width <= 0 || height <= 0)
        return wxNullBitmap;
    wxBitmap bitmap(width, height, -1);
    if (!bitmap.IsOk())
        return wxNullBitmap;
    {
        wxMemoryDC dc(bitmap);
        // Antialiased edges would leave near-white pixels that the white mask
        // does not clear: a symbol is drawn with exact pixels.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        switch (shape) {
        case wxPLOTSYMBOL_ELLIPSE:
        case wxPLOTSYMBOL_RECTANGLE: {
            // Both fill the bitmap: the interior with the brush, the outline
            // in the pen's colour (a symbol one pixel wide or high is all
            // outline).
            const FilledShape filled(shape, width, height, OutlineWidth(pen));
            dc.SetPen(*wxTRANSPARENT_PEN);
            filled.Fill(dc, false);
            if (OutlineWidth(pen) > 0) {
                dc.SetBrush(wxBrush(pen.GetColour()));
                filled.Fill(dc, true);
            }
            break;
        }
        case wxPLOTSYMBOL_CROSS:
            dc.DrawLine(0, 0, width, height);
            dc.DrawLine(0, height, width, 0);
            break;
        case wxPLOTSYMBOL_PLUS:
            dc.DrawLine(0, height / 2, width, height / 2);
            dc.DrawLine(width / 2, 0, width / 2, height);
            break;
        default:
            break;
        }
        dc.SelectObject(wxNullBitmap);
    }
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}
