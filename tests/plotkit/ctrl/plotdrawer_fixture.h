// Shared fixture of the drawer tests and benchmarks: a plot control that is
// never created as a window, whose geometry, options, curves and selections
// the tests set directly, and a white memory bitmap to draw on.
#pragma once

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotmarker.h"
#include "plotkit/data/range.h"
#include "plotkit/data/rangeselection.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace drawertest {

// Seeded random draws of the differential tests.
inline int Int(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

inline double Real(std::mt19937& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

inline bool Chance(std::mt19937& rng, double p)
{
    return Real(rng, 0.0, 1.0) < p;
}

class Owner : public wxPlotCtrl
{
public:
    // An area of w x h pixels showing view.
    Owner(int w, int h, const wxRect2DDouble& view)
    {
        m_areaClientRect = wxRect(0, 0, w, h);
        SetView(view);
        m_drawLines = true;
        m_drawSymbols = false;
        m_drawSpline = false;
    }

    // Another view in the same area.
    void SetView(const wxRect2DDouble& view)
    {
        m_viewRect = view;
        m_zoomX = m_areaClientRect.width / view.m_width;
        m_zoomY = m_areaClientRect.height / view.m_height;
    }

    int Add(wxPlotCurve* curve) { return AppendCurve(curve); }
    void Activate(int index)
    {
        m_activeIndex = index;
        m_activeCurve = GetCurve(index);
    }
    void Options(bool lines, bool symbols, bool spline)
    {
        m_drawLines = lines;
        m_drawSymbols = symbols;
        m_drawSpline = spline;
    }
    wxIntRangeSelection& DataSelection(int index) { return *GetDataCurveSelection(index); }
    wxDoubleRangeSelection& CurveSelection(int index) { return *GetCurveSelection(index); }
};

// A curve given by a function of x.
class FunctionCurve : public wxPlotCurve
{
public:
    explicit FunctionCurve(std::function<double(double)> f) : m_f(std::move(f))
    {
        SetRefData(new wxPlotCurveRefData);
    }
    double GetY(double x) const override { return m_f(x); }

private:
    std::function<double(double)> m_f;
};

inline wxPlotData* MakeData(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const int n = int(xs.size());
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    for (int i = 0; i < n; ++i) {
        x[i] = xs[size_t(i)];
        y[i] = ys[size_t(i)];
    }
    return new wxPlotData(x, y, n);
}

inline wxGenericPen Pen(const wxColour& colour, int width = 1, int style = wxPENSTYLE_SOLID)
{
    return wxGenericPen(wxGenericColour(colour), width, style);
}

struct Canvas {
    wxBitmap bitmap;
    wxMemoryDC dc;
    Canvas(int w, int h) : bitmap(w, h, 24), dc(bitmap)
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxGREEN_BRUSH);
    }
    wxImage Take()
    {
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

inline wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Bounding box of the pixels that are not white (empty rect when none).
// Bounding box of the pixels (of the sub-rectangle within) that differ from
// the background colour; an empty rect when none.
inline wxRect InkBox(const wxImage& image, const wxColour& background, const wxRect& within = wxRect())
{
    const wxRect area = within.IsEmpty() ? wxRect(0, 0, image.GetWidth(), image.GetHeight()) : within;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (image.GetRed(x, y) != background.Red() || image.GetGreen(x, y) != background.Green() ||
                image.GetBlue(x, y) != background.Blue()) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return wxRect();
    return wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Bounding box of the pixels that are not white.
inline wxRect InkBox(const wxImage& image, const wxRect& within = wxRect())
{
    return InkBox(image, *wxWHITE, within);
}

inline int Count(const wxImage& image, const wxColour& colour)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += At(image, x, y) == colour;
    return n;
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

} // namespace drawertest
