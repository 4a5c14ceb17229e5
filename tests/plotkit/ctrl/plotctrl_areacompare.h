// The plot area's cache against a full redraw of the same state, pixel for
// pixel, for the tests of partial and moved redraws; and a formula curve
// for their plots.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "plotctrl_fixture.h"
#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"

namespace plotctrltest {

// A formula-like curve: y = a sin(b x) + c.
class WaveCurve : public wxPlotCurve {
public:
    WaveCurve(double a, double b, double c) : m_a(a), m_b(b), m_c(c)
    {
        SetRefData(new wxPlotCurveRefData);
        SetBoundingRect(wxRect2DDouble(-100, c - a, 200, 2 * a));
    }
    double GetY(double x) const override { return m_a * std::sin(m_b * x) + m_c; }

private:
    double m_a, m_b, m_c;
};

// The area drawn whole into a fresh bitmap.
inline wxImage FullRedraw(wxPlotCtrl* plot)
{
    const wxRect client = plot->GetAreaClientRect();
    wxBitmap bitmap(client.width, client.height, -1);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        wxDCFastPath::NoAntialias(dc);
        plot->DrawAreaWindow(&dc, client);
    }
    return bitmap.ConvertToImage();
}

// Pixels where the cached bitmap differs from a full redraw, and their box.
struct Difference {
    int pixels = 0;
    wxRect box;
    std::string Describe() const
    {
        std::ostringstream out;
        out << pixels << " pixels differ in (" << box.x << ", " << box.y << ") " << box.width << " x "
            << box.height;
        return out.str();
    }
};

inline void EnsurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// For a look at a failure found by a long run: the two images go to the
// folder KELVANE_REDRAW_DUMP names, when it is set.
inline void DumpFailure(const char* nameA, const wxImage& a, const char* nameB, const wxImage& b)
{
    if (const char* dir = std::getenv("KELVANE_REDRAW_DUMP")) {
        EnsurePngHandler();
        a.SaveFile(wxString(dir) + "/" + nameA, wxBITMAP_TYPE_PNG);
        b.SaveFile(wxString(dir) + "/" + nameB, wxBITMAP_TYPE_PNG);
    }
}

inline Difference CompareWithFullRedraw(wxPlotCtrl* plot)
{
    Difference d;
    const wxImage full = FullRedraw(plot);
    const wxBitmap& cached = plot->GetAreaWindow()->GetBitmap();
    if (!cached.IsOk() || cached.GetWidth() != full.GetWidth() || cached.GetHeight() != full.GetHeight()) {
        d.pixels = full.GetWidth() * full.GetHeight();
        d.box = wxRect(0, 0, full.GetWidth(), full.GetHeight());
        return d;
    }
    const wxImage cache = cached.ConvertToImage();
    // Mostly they agree: one compare of the whole, and the pixels one by one
    // (slow under the sanitizer) only to describe a difference.
    if (std::memcmp(full.GetData(), cache.GetData(), size_t(full.GetWidth()) * full.GetHeight() * 3) == 0)
        return d;
    const unsigned char* a = full.GetData();
    const unsigned char* b = cache.GetData();
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < full.GetHeight(); ++y)
        for (int x = 0; x < full.GetWidth(); ++x, a += 3, b += 3)
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                ++d.pixels;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (d.pixels)
        d.box = wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    if (d.pixels)
        DumpFailure("full.png", full, "cache.png", cache);
    return d;
}

// The curves and markers drawn one by one, every segment, dot and marker as
// it comes.
class PlainDrawing : public wxPlotDrawerBase::ReducedDrawingScope {
public:
    PlainDrawing() : ReducedDrawingScope(false) {}
};

// The cache against a plain full redraw of the same state.
inline ::testing::AssertionResult CacheIsPlainRedraw(wxPlotCtrl* plot)
{
    const PlainDrawing plain;
    const Difference d = CompareWithFullRedraw(plot);
    if (d.pixels == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << d.Describe();
}

// A shown plot at a 10 x 10 view, its area's cache compared after paints.
class RedrawFixture : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        plot->SetFitOnNewCurve(false);
        plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
        testsupport::FlushEvents();
        area = plot->GetAreaWindow();
    }

    // What the paints after a change do: first the pieces (when given), then
    // the rest of the area; the cache must then be a full redraw.
    ::testing::AssertionResult Settled(const wxRegion* pieces = nullptr)
    {
        if (pieces)
            area->PrepareBitmap(*pieces);
        testsupport::FlushEvents();
        area->PrepareBitmap(wxRegion(plot->GetAreaClientRect()));
        const Difference d = CompareWithFullRedraw(plot);
        if (d.pixels == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << d.Describe();
    }

    // An x-ordered curve of n points across the view, or the same points
    // shuffled.
    static wxPlotData* Curve(int n, double y0, double amplitude, bool ordered, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(10.0 * (i + 0.5) / n);
            ys.push_back(y0 + amplitude * std::uniform_real_distribution<double>(-1, 1)(rng));
        }
        if (!ordered)
            std::shuffle(xs.begin(), xs.end(), rng);
        return MakeData(xs, ys);
    }

    wxPlotCtrlArea* area = nullptr;
};

} // namespace plotctrltest
