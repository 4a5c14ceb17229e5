// Plot <-> pixel conversion of the plot control's area, shared by the
// control, its drawers, mouse handling and whole-plot rendering.
#pragma once

#include <climits>

#include <wx/gdicmn.h>
#include <wx/geometry.h>

// ---------------------------------------------------------------------------
// Plot <-> pixel conversion. The one rule every user of plot pixels shares:
// the control, its drawers, mouse handling and whole-plot rendering.
// A pixel value t becomes an int by truncation toward zero; t at or above
// 2147483647, or not a number, gives 2147483647; t at or below -2147483648
// gives -2147483648. No double->int conversion out of range ever happens.
// ---------------------------------------------------------------------------
inline int wxPlotClampToPixel(double t)
{
    if (!(t < 2147483647.0)) // also catches NaN
        return INT_MAX;
    if (t <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(t);
}

// Rounds half away from zero to an int, clamped as above: the rule for sizes
// scaled for another resolution (fonts, pens, key lines, centred bitmaps).
inline int wxPlotRoundHalfAway(double v)
{
    return wxPlotClampToPixel(v >= 0.0 ? v + 0.5 : v - 0.5);
}

// A font point size scaled for another resolution: rounded half away from
// zero, at least 2 points.
inline int wxPlotScaledPointSize(int pointSize, double scale)
{
    const int n = wxPlotRoundHalfAway(pointSize * scale);
    return n < 2 ? 2 : n;
}

// Plot x to the pixel column of the area: (x - viewX) * zoomX + 0.5, clamped.
inline int wxPlotXToPixel(double x, double viewX, double zoomX)
{
    return wxPlotClampToPixel((x - viewX) * zoomX + 0.5);
}

// Plot y to the pixel row of an area areaHeight pixels high (rows grow
// downward): areaHeight - (y - viewY) * zoomY + 0.5, clamped.
inline int wxPlotYToPixel(double y, double viewY, double zoomY, double areaHeight)
{
    return wxPlotClampToPixel(areaHeight - (y - viewY) * zoomY + 0.5);
}

// The plot-to-pixel mapping of the area: the one value every user of plot
// pixels asks (the drawers, the control's conversions, mouse handling and
// whole-plot rendering), built from the view origin, the zooms and the area's
// height in pixels.
struct wxPlotTransform {
    double viewX, viewY;  // view origin, plot units
    double zoomX, zoomY;  // pixels per plot unit
    double areaHeight;    // pixels
    // Whole pixels added after the mapping: a pan drag keeps the view where
    // it began and moves what it maps by these, so that every pixel moves by
    // exactly as many (a view origin moved in plot units would round some
    // values to the neighbouring pixel).
    int shiftX = 0, shiftY = 0;

    // (The drawers map every point: no shift costs a test.)
    int XToPixel(double x) const
    {
        const int p = wxPlotXToPixel(x, viewX, zoomX);
        return shiftX ? Shifted(p, shiftX) : p;
    }
    int YToPixel(double y) const
    {
        const int p = wxPlotYToPixel(y, viewY, zoomY, areaHeight);
        return shiftY ? Shifted(p, shiftY) : p;
    }
    double PixelToX(double column) const { return (column - shiftX) / zoomX + viewX; }
    double PixelToY(double row) const { return (areaHeight - (row - shiftY)) / zoomY + viewY; }
    // The unrounded pixel position of x and of y.
    double ColumnOf(double x) const { return (x - viewX) * zoomX + shiftX; }
    double RowOf(double y) const { return areaHeight - (y - viewY) * zoomY + shiftY; }
    // (A pixel clamped to the ends stays there.)
    static int Shifted(int pixel, int shift)
    {
        if (pixel == INT_MAX || pixel == INT_MIN)
            return pixel;
        const long long p = (long long)pixel + shift;
        return p >= INT_MAX ? INT_MAX - 1 : p <= INT_MIN ? INT_MIN + 1 : int(p);
    }
    // The pixel rectangle r (rows r.y to r.y + r.height - 1) in plot units.
    wxRect2DDouble PixelRectToPlot(const wxRect& r) const
    {
        return wxRect2DDouble(PixelToX(r.x), PixelToY(double(r.y) + r.height - 1), r.width / zoomX,
                              r.height / zoomY);
    }
};
