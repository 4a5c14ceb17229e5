// Pixel checks of tick labels: where a drawn text is found whole in a
// picture, and whether anything was drawn outside a rectangle.
#pragma once

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "plotdrawer_fixture.h"

namespace labeltest {

// The ink of text in font as a memory bitmap draws it, foreground on
// background, cropped to the pixels that differ from the background.
inline wxImage TextInk(const wxString& text, const wxFont& font, const wxColour& fg, const wxColour& bg)
{
    wxBitmap bitmap(400, 100, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(bg));
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(fg);
        dc.DrawText(text, 20, 20);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxRect ink = drawertest::InkBox(image, bg);
    return ink.IsEmpty() ? wxImage() : image.GetSubImage(ink);
}

// Whether needle appears pixel for pixel somewhere in hay.
inline bool Contains(const wxImage& hay, const wxImage& needle)
{
    if (!needle.IsOk() || !hay.IsOk())
        return false;
    const int nw = needle.GetWidth(), nh = needle.GetHeight();
    const unsigned char* h = hay.GetData();
    const unsigned char* n = needle.GetData();
    const int hw = hay.GetWidth();
    for (int y = 0; y + nh <= hay.GetHeight(); ++y) {
        for (int x = 0; x + nw <= hw; ++x) {
            bool same = true;
            for (int j = 0; j < nh && same; ++j)
                same = std::equal(n + 3 * j * nw, n + 3 * (j + 1) * nw, h + 3 * ((y + j) * hw + x));
            if (same)
                return true;
        }
    }
    return false;
}

// The number of pixels outside inside that differ from colour.
inline int PixelsOutside(const wxImage& image, const wxRect& inside, const wxColour& colour)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (inside.Contains(x, y))
                continue;
            n += image.GetRed(x, y) != colour.Red() || image.GetGreen(x, y) != colour.Green() ||
                 image.GetBlue(x, y) != colour.Blue();
        }
    }
    return n;
}

} // namespace labeltest
