// Random plot states for the differential tests: curves of every kind with
// random pens (dashed and wide ones too), markers of every kind, options,
// cursor and selections, drawn from a seeded generator.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include <wx/dcmemory.h>

#include "plotctrl_areacompare.h"
#include "plotkit/data/plotmarker.h"
#include "support/testsupport.h"

namespace plotctrltest {

using testsupport::EnvInt;

class RandomPlotFixture : public RedrawFixture {
protected:
    std::mt19937 rng;
    std::ostringstream steps;
    // Pens of the solid style only (the same draws from the generator).
    bool solidPens = false;

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    wxColour Colour() { return wxColour(Int(0, 255), Int(0, 255), Int(0, 255)); }

    wxGenericPen Pen(int maxWidth)
    {
        static const int styles[] = {wxPENSTYLE_SOLID, wxPENSTYLE_SOLID, wxPENSTYLE_SOLID,
                                     wxPENSTYLE_DOT,   wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT_DASH};
        static const int caps[] = {wxCAP_ROUND, wxCAP_PROJECTING, wxCAP_BUTT};
        // A few widths: each width and cap of a dense drawing is learnt once
        // by the drawing's pixel picture, which costs more than the drawing.
        static const int widths[] = {1, 2, 3, 5, 9, 14, 16};
        int width = widths[Int(0, 6)];
        while (width > maxWidth)
            width = widths[Int(0, 2)];
        wxGenericPen pen(wxGenericColour(Colour()), width, styles[Int(0, 5)], caps[Int(0, 2)]);
        if (solidPens)
            pen.SetStyle(wxPENSTYLE_SOLID);
        return pen;
    }
    wxGenericBrush Brush()
    {
        return Chance(0.2) ? wxGenericBrush(wxGenericColour(Colour()), wxBRUSHSTYLE_TRANSPARENT)
                           : wxGenericBrush(wxGenericColour(Colour()));
    }

    // Somewhere in or a little beyond the view.
    wxPoint2DDouble Spot() { return wxPoint2DDouble(Real(-2, 12), Real(-2, 12)); }

    wxPlotMarker Marker()
    {
        wxPlotMarker m;
        switch (Int(0, 9)) {
        case 0:
            m.MakePointMarker(Spot(), Pen(6));
            break;
        case 1: {
            const wxPoint2DDouble a = Spot(), b = Spot();
            m.MakeSegmentMarker(wxRect2DDouble(a.m_x, a.m_y, b.m_x - a.m_x, b.m_y - a.m_y), Pen(16));
            break;
        }
        case 2:
            m.MakeYLineMarker(Spot().m_y, Pen(16));
            break;
        case 3:
            m.MakeXLineMarker(Spot().m_x, Pen(16));
            break;
        case 4: {
            const wxPoint2DDouble a = Spot();
            m.MakeBoxMarker(wxRect2DDouble(a.m_x, a.m_y, Real(0.1, 8), Real(0.1, 8)), Pen(10), Brush());
            break;
        }
        case 5:
            m.MakeDotMarker(Spot(), wxSize(Int(1, 150), Int(1, 150)), Pen(10), Brush());
            break;
        case 6: {
            wxBitmap bitmap(Int(1, 150), Int(1, 150), 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(wxBrush(Colour()));
                dc.Clear();
                dc.SetPen(wxPen(Colour(), 3));
                dc.DrawLine(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
            }
            m.MakeImageMarker(Spot(), bitmap);
            break;
        }
        case 7:
            // No pen or brush of its own: it draws with the last ones.
            m.Create(wxPLOTMARKER_ELLIPSE, wxRect2DDouble(Spot().m_x, Spot().m_y, 0, 0),
                     wxSize(Int(1, 40), Int(1, 40)), wxNullGenericPen, wxNullGenericBrush);
            break;
        case 8:
            m.MakeBoxMarkerAt(Spot(), wxSize(Int(1, 150), Int(1, 150)), Pen(8), Brush());
            break;
        default: {
            // Larger than the view: a rectangle around it and a large
            // ellipse, placed where the rectangle's line enters the area.
            const wxPoint2DDouble a = Spot();
            m.Create(wxPLOTMARKER_ELLIPSE,
                     wxRect2DDouble(a.m_x - Real(10, 120), a.m_y - Real(10, 30), Real(20, 300), Real(20, 60)),
                     wxSize(Int(40, 200), Int(40, 200)), Pen(6), Brush());
            break;
        }
        }
        return m;
    }

    wxPlotCurve* NewCurve()
    {
        if (Chance(0.2)) {
            WaveCurve* wave = new WaveCurve(Real(0.5, 6), Real(0.2, 4), Real(2, 8));
            wave->SetPen(wxPLOTPEN_NORMAL, Pen(6));
            wave->SetPen(wxPLOTPEN_ACTIVE, Pen(6));
            wave->SetPen(wxPLOTPEN_SELECTED, Pen(6));
            return wave;
        }
        // Now and then dense data, which the drawing merges per column or
        // lays into a picture.
        const int n = Chance(0.06) ? Int(400, 1500) : Int(2, 60);
        wxPlotData* data = Curve(n, Real(2, 8), Real(0, 6), !Chance(0.25), unsigned(rng()));
        data->SetPen(wxPLOTPEN_NORMAL, Pen(Chance(0.3) ? 14 : 3));
        data->SetPen(wxPLOTPEN_ACTIVE, Pen(Chance(0.3) ? 14 : 3));
        data->SetPen(wxPLOTPEN_SELECTED, Pen(Chance(0.3) ? 14 : 3));
        return data;
    }

    int RandomCurve() { return plot->GetCurveCount() ? Int(0, plot->GetCurveCount() - 1) : -1; }
    int RandomDataCurve()
    {
        // The active curve most of the time: its cursor steps are strips.
        if (plot->GetActiveDataCurve() && Chance(0.7))
            return plot->GetActiveIndex();
        const int i = RandomCurve();
        return plot->IsDataCurve(i) ? i : -1;
    }
    wxPoint AreaPoint()
    {
        const wxRect c = plot->GetAreaClientRect();
        return wxPoint(Int(0, c.width - 1), Int(0, c.height - 1));
    }

    // A fresh plot state: curves, options, markers, cursor and selections.
    void NewState()
    {
        // Every sequence starts at the same small size: a few hundred stay
        // quick, and one can be replayed alone.
        if (plot->GetSize() != wxSize(330, 250)) {
            plot->SetSize(330, 250);
            testsupport::FlushEvents();
        }
        plot->BeginBatch();
        plot->DeleteCurve(-1);
        plot->ClearMarkers();
        plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
        plot->SetSelectionMode(Int(0, 4));
        plot->SetDrawLines(!Chance(0.15));
        plot->SetDrawSymbols(Chance(0.5));
        plot->SetDrawSpline(Chance(0.15));
        plot->SetDrawGrid(Chance(0.6));
        plot->SetShowKey(Chance(0.3));
        for (int i = Int(1, 3); i > 0; --i)
            plot->AddCurve(NewCurve(), Chance(0.5));
        for (int i = Int(0, 6); i > 0; --i)
            plot->AddMarker(Marker());
        plot->SetCursorSize(Int(1, 12));
        plot->SetCursorColour(Colour());
        const int c = RandomDataCurve();
        if (c >= 0)
            plot->SetCursorDataIndex(c, Int(0, plot->GetDataCurve(c)->GetCount() - 1));
        for (int i = Int(0, 2); i > 0; --i) {
            const int k = RandomDataCurve();
            if (k >= 0) {
                const int n = plot->GetDataCurve(k)->GetCount();
                const int a = Int(0, n - 1);
                plot->SelectDataRange(k, wxIntRange(a, std::min(n - 1, a + Int(0, 5))));
            }
        }
        plot->EndBatch(true);
    }

};

}  // namespace plotctrltest
