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

    int XToPixel(double x) const { return wxPlotXToPixel(x, viewX, zoomX); }
    int YToPixel(double y) const { return wxPlotYToPixel(y, viewY, zoomY, areaHeight); }
    double PixelToX(double column) const { return column / zoomX + viewX; }
    double PixelToY(double row) const { return (areaHeight - row) / zoomY + viewY; }
    // The pixel rectangle r (rows r.y to r.y + r.height - 1) in plot units.
    wxRect2DDouble PixelRectToPlot(const wxRect& r) const
    {
        return wxRect2DDouble(PixelToX(r.x), PixelToY(double(r.y) + r.height - 1), r.width / zoomX,
                              r.height / zoomY);
    }
};
