// What the tests of the fast drawing path's parts share: a bitmap to draw
// on, comparisons of pixels, and the canvas's switches held for a scope.
#pragma once

#include "plotkit/ctrl/private/dcfastpath.h"

#include "plotdrawer_fixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>

namespace dcfastpathtest {


// Bounding box of the pixels that are not white; empty rect when none.
inline wxRect InkBox(const wxBitmap& bitmap)
{
    return drawertest::InkBox(bitmap.ConvertToImage());
}

struct Canvas {
    wxBitmap bitmap;
    wxMemoryDC dc;
    Canvas(int w, int h) : bitmap(w, h, 24), dc(bitmap)
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxRED_BRUSH);
    }
    wxBitmap Take()
    {
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }
};

// The canvas holds pieces back after long lines covering `areas` times its
// bounds (never: a huge number) while the object lives.
using UnderAfter = wxDCPixelCanvas::UnderAfterScope;
const double kNeverUnder = 1e18;

// The pieces held back are laid in that many bands of rows (0: as the work
// and the machine choose) while the object lives.
using LayBands = wxDCPixelCanvas::LayBandsScope;

// A line laid on the canvas, or drawn by the path where the canvas hands it
// back, then put on the device context: what a sink does with one line.
inline void LayOrDraw(wxDCPixelCanvas& canvas, wxDCFastPath& path, int x0, int y0, int x1, int y1,
                      bool whole = false)
{
    if (!canvas.AddSegment(x0, y0, x1, y1, whole))
        path.Line(x0, y0, x1, y1);
    canvas.Flush();
}

inline bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    if (ia.GetWidth() != ib.GetWidth() || ia.GetHeight() != ib.GetHeight())
        return false;
    return memcmp(ia.GetData(), ib.GetData(), size_t(ia.GetWidth()) * ia.GetHeight() * 3) == 0;
}

} // namespace dcfastpathtest
