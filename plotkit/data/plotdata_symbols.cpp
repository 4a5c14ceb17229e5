// Point symbols: the three bitmaps stamped at the points of a curve in each
// drawing state, and simple generated ones.
#include "plotkit/data/plotdata.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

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
            // The outlined ellipse covers one pixel more than its size in
            // each direction; this one fills the bitmap, symmetric, like the
            // other shapes.
            dc.DrawEllipse(0, 0, width - 1, height - 1);
            break;
        case wxPLOTSYMBOL_RECTANGLE:
            dc.DrawRectangle(0, 0, width, height);
            break;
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
