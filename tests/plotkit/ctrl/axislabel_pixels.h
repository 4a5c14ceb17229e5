// Pixel checks of tick labels: where a drawn text is found whole in a
// picture, and whether anything was drawn outside a rectangle.
#pragma once

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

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
    int x0 = image.GetWidth(), y0 = image.GetHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) != bg.Red() || image.GetGreen(x, y) != bg.Green() || image.GetBlue(x, y) != bg.Blue()) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return wxImage();
    return image.GetSubImage(wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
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
