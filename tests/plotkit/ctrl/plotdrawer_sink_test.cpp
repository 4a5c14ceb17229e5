// The curve and marker drawers draw through the plot sink, which may lay
// their lines and marks into a software picture: over seeded random scenes
// (markers of every kind, then sampled curves with selections, pens of all
// sorts, pieces of the area, shifted origins) the pixels are those of the
// plain drawing, where every line, mark and marker reaches the device context
// as it comes.
#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotdrawer_fixture.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace drawertest;

namespace {

const int kWidth = 240;
const int kHeight = 160;
const double kPi = 3.14159265358979323846;

// Mostly solid opaque pens of several widths (the sink's canvas takes
// those); now and then a dashed or see-through one, which the sink draws
// directly, between pieces it laid into the canvas.
wxGenericPen RandomPen(std::mt19937& rng)
{
    const wxColour colours[] = { *wxBLACK, *wxRED, *wxBLUE, wxColour(0, 128, 0), wxColour(200, 120, 0) };
    const wxColour colour = colours[Int(rng, 0, 4)];
    const int width = Int(rng, 1, 5);
    const int kind = Int(rng, 0, 9);
    if (kind == 0)
        return Pen(colour, width, wxPENSTYLE_SHORT_DASH);
    if (kind == 1)
        return wxGenericPen(wxGenericColour(colour.Red(), colour.Green(), colour.Blue(), 120), width);
    return Pen(colour, width);
}

wxGenericBrush RandomBrush(std::mt19937& rng)
{
    const wxColour colours[] = { *wxCYAN, *wxRED, wxColour(255, 255, 0), *wxLIGHT_GREY };
    if (Chance(rng, 0.1))
        return wxGenericBrush(wxGenericColour(0, 0, 255, 100));
    return wxGenericBrush(wxGenericColour(colours[Int(rng, 0, 3)]));
}

// Markers of every kind over the view and a little beyond it; a third carry
// no pen or brush of their own (they take what the last one left), and
// dots often keep the pen and change only the brush.
wxArrayPlotMarker RandomMarkers(std::mt19937& rng, const wxRect2DDouble& view)
{
    auto x = [&]() { return Real(rng, view.m_x - 0.2 * view.m_width, view.m_x + 1.2 * view.m_width); };
    auto y = [&]() { return Real(rng, view.m_y - 0.2 * view.m_height, view.m_y + 1.2 * view.m_height); };
    wxBitmap bitmap(7, 5, 24);
    {
        wxMemoryDC mdc(bitmap);
        mdc.SetBackground(*wxBLUE_BRUSH);
        mdc.Clear();
    }
    wxArrayPlotMarker markers;
    // Points and dots often sit on the last horizontal or vertical line, whose
    // pixels must stay under them.
    double lineX = x(), lineY = y();
    const int count = Int(rng, 1, 14);
    for (int k = 0; k < count; ++k) {
        const wxGenericPen pen = Chance(rng, 0.3) ? wxNullGenericPen : RandomPen(rng);
        const wxGenericBrush brush = Chance(rng, 0.3) ? wxNullGenericBrush : RandomBrush(rng);
        wxPlotMarker m;
        switch (Int(rng, 0, 7)) {
        case 0:
            m.MakePointMarker(wxPoint2DDouble(x(), Chance(rng, 0.5) ? lineY : y()), pen);
            break;
        case 1:
            m.MakeSegmentMarker(wxRect2DDouble(x(), y(), Real(rng, -1, 1) * view.m_width,
                                               Real(rng, -1, 1) * view.m_height), pen);
            break;
        case 2:
            lineX = x();
            m.MakeXLineMarker(lineX, pen);
            break;
        case 3:
            lineY = y();
            m.MakeYLineMarker(lineY, pen);
            break;
        case 4:
            m.MakeBoxMarker(wxRect2DDouble(x(), y(), Real(rng, 0, 0.6) * view.m_width,
                                           Real(rng, 0, 0.6) * view.m_height), pen, brush);
            break;
        case 5:
            m.MakeImageMarker(wxPoint2DDouble(x(), y()), bitmap);
            break;
        default: {
            // Sizes past 32 pixels are drawn as ellipses, not images.
            const wxSize size(Int(rng, 1, 36), Int(rng, 1, 12));
            m.MakeDotMarker(wxPoint2DDouble(Chance(rng, 0.5) ? lineX : x(), y()), size, pen, brush);
            // The same pen again with another brush.
            if (Chance(rng, 0.4)) {
                markers.Add(m);
                m.MakeDotMarker(wxPoint2DDouble(x(), y()), size, pen, RandomBrush(rng));
            }
            break;
        }
        }
        markers.Add(m);
    }
    return markers;
}

// A sum of sines, some steep, some far outside the view; now and then a pole
// (values beyond any pixel) or a stretch where the curve is not a number.
wxPlotCurve* RandomCurve(std::mt19937& rng, const wxRect2DDouble& view)
{
    const double mid = view.m_y + view.m_height / 2;
    const double a0 = mid + Real(rng, -0.4, 0.4) * view.m_height;
    double amp[3], freq[3], phase[3];
    for (int k = 0; k < 3; ++k) {
        amp[k] = Real(rng, 0, 0.5) * view.m_height * (k == 0 ? 1.5 : 1.0);
        freq[k] = Real(rng, 0.1, k == 2 ? 40.0 : 4.0) * 2 * kPi / view.m_width;
        phase[k] = Real(rng, 0, 2 * kPi);
    }
    const bool pole = Chance(rng, 0.25);
    const double poleAt = Real(rng, view.m_x, view.m_x + view.m_width);
    const bool gap = Chance(rng, 0.3);
    const double gapFrom = Real(rng, view.m_x, view.m_x + view.m_width);
    const double gapTo = gapFrom + Real(rng, 0, 0.3) * view.m_width;
    return new FunctionCurve([=](double x) {
        if (gap && x >= gapFrom && x <= gapTo)
            return std::numeric_limits<double>::quiet_NaN();
        double y = a0;
        for (int k = 0; k < 3; ++k)
            y += amp[k] * std::sin(freq[k] * x + phase[k]);
        if (pole)
            y += view.m_height * 0.02 / (x - poleAt);
        return y;
    });
}

struct Scene {
    Owner owner{ kWidth, kHeight, wxRect2DDouble(0, 0, 1, 1) };
    wxArrayPlotMarker markers;
    std::vector<wxPlotCurve*> curves;  // owned by the owner
    wxRect piece;
    wxPoint origin;

    explicit Scene(unsigned seed)
    {
        std::mt19937 rng(seed);
        const wxRect2DDouble view(Real(rng, -50, 50), Real(rng, -20, 20), Real(rng, 1, 300), Real(rng, 1, 100));
        owner.SetView(view);
        markers = RandomMarkers(rng, view);
        const int count = Int(rng, 1, 3);
        for (int c = 0; c < count; ++c) {
            wxPlotCurve* curve = RandomCurve(rng, view);
            curve->SetPen(wxPLOTPEN_NORMAL, RandomPen(rng));
            curve->SetPen(wxPLOTPEN_ACTIVE, RandomPen(rng));
            curve->SetPen(wxPLOTPEN_SELECTED, RandomPen(rng));
            const int index = owner.Add(curve);
            for (int r = Int(rng, 0, 2); r > 0; --r) {
                const double from = Real(rng, view.m_x - 10, view.m_x + view.m_width);
                owner.CurveSelection(index).AddRange(wxDoubleRange(from, from + Real(rng, 0, 0.5) * view.m_width));
            }
            curves.push_back(curve);
        }
        if (Chance(rng, 0.5))
            owner.Activate(Int(rng, 0, count - 1));
        // The whole area, or a piece of it as a partial redraw draws it.
        piece = wxRect(0, 0, kWidth, kHeight);
        if (Chance(rng, 0.4)) {
            const int w = Int(rng, 1, kWidth), h = Int(rng, 1, kHeight);
            piece = wxRect(Int(rng, 0, kWidth - w), Int(rng, 0, kHeight - h), w, h);
        }
        if (Chance(rng, 0.3))
            origin = wxPoint(Int(rng, 0, 20), Int(rng, 0, 20));
    }

    // The markers, then the curves, as the area's paint draws them.
    wxImage Draw(bool reduced)
    {
        const wxPlotDrawerBase::ReducedDrawingScope mode(reduced);
        Canvas c(kWidth + 20, kHeight + 20);
        c.dc.SetDeviceOrigin(origin.x, origin.y);
        c.dc.SetClippingRegion(piece);
        wxPlotDrawerMarker markerDrawer(&owner);
        markerDrawer.SetDCRect(piece);
        markerDrawer.SetPlotViewRect(owner.GetViewRect());
        markerDrawer.Draw(&c.dc, markers);
        wxPlotDrawerCurve curveDrawer(&owner);
        curveDrawer.SetDCRect(piece);
        curveDrawer.SetPlotViewRect(owner.GetViewRect());
        for (size_t i = 0; i < curves.size(); ++i)
            curveDrawer.Draw(&c.dc, curves[i], int(i));
        c.dc.DestroyClippingRegion();
        return c.Take();
    }
};

} // namespace

TEST(DrawersThroughTheSink, RandomCurvesAndMarkersGiveThePlainPixels)
{
    int inked = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Scene scene(seed);
        const wxImage plain = scene.Draw(false);
        const wxImage reduced = scene.Draw(true);
        inked += !InkBox(plain).IsEmpty();
        ASSERT_TRUE(SamePixels(plain, reduced));
    }
    EXPECT_GT(inked, 180);
}

// A formula curve's selected columns carry dots: the sink holds back the
// dots a later one covers and lays the rest into its picture; the pixels are
// those of every dot drawn.
TEST(DrawersThroughTheSink, SelectedSteepCurveGivesThePlainPixels)
{
    for (const int width : { 1, 2, 4 }) {
        SCOPED_TRACE(width);
        Owner owner(kWidth, kHeight, wxRect2DDouble(0, -1.2, 10, 2.4));
        wxPlotCurve* curve = new FunctionCurve([](double x) { return std::sin(x * x); });
        curve->SetPen(wxPLOTPEN_NORMAL, Pen(*wxBLACK, width));
        curve->SetPen(wxPLOTPEN_SELECTED, Pen(*wxRED, width));
        const int index = owner.Add(curve);
        owner.CurveSelection(index).AddRange(wxDoubleRange(2, 9));
        wxPlotDrawerCurve drawer(&owner);
        drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
        drawer.SetPlotViewRect(owner.GetViewRect());
        wxImage images[2];
        for (const bool reduced : { false, true }) {
            const wxPlotDrawerBase::ReducedDrawingScope mode(reduced);
            Canvas c(kWidth, kHeight);
            drawer.Draw(&c.dc, curve, index);
            images[reduced] = c.Take();
        }
        EXPECT_GT(Count(images[0], *wxRED), 0);
        if (width < 4) {  // a wide pen covers the dots' insides
            EXPECT_GT(Count(images[0], *wxGREEN), 0);
        }
        EXPECT_TRUE(SamePixels(images[0], images[1]));
    }
}

namespace {

// A random sequence of what the marker drawer hands the sink (pens, brushes,
// lines, marks of their own sizes, points, rectangles, bitmaps) on 120 x 90
// pixels, its coordinates on a coarse grid so that the shapes lie over each
// other again and again.
wxImage DrawShapes(unsigned seed, bool reduced)
{
    std::mt19937 rng(seed);
    wxBitmap bitmap(5, 4, 24);
    {
        wxMemoryDC mdc(bitmap);
        mdc.SetBackground(*wxBLUE_BRUSH);
        mdc.Clear();
    }
    Canvas c(120, 90);
    {
        wxDCFastPath path(&c.dc);
        wxDCPlotSink sink(path, wxRect(0, 0, 120, 90), 0, 0, reduced);
        auto at = [&](int size) { return 10 * Int(rng, 0, size / 10); };
        for (int k = Int(rng, 5, 40); k > 0; --k) {
            switch (Int(rng, 0, 7)) {
            case 0:
                sink.SetPen(RandomPen(rng).ToPen());
                break;
            case 1:
                sink.SetBrush(RandomBrush(rng).ToBrush());
                break;
            case 2: {
                // vertical, horizontal or any
                const int x0 = at(120), y0 = at(90), kind = Int(rng, 0, 2);
                sink.AddSegment(x0, y0, kind == 1 ? x0 : at(120), kind == 2 ? y0 : at(90));
                break;
            }
            case 3:
            case 4:
                sink.AddMark(at(120), at(90), Int(rng, 1, 36), Int(rng, 1, 10));
                break;
            case 5:
                sink.AddPoint(at(120), at(90));
                break;
            case 6:
                sink.AddRectangle(at(120), at(90), Int(rng, 1, 40), Int(rng, 1, 30));
                break;
            default:
                sink.AddBitmap(bitmap, at(120), at(90));
                break;
            }
        }
        sink.Flush();
    }
    return c.Take();
}

} // namespace

// Each shape lies over everything handed to the sink before it, whatever the
// sink held back or laid into its picture.
TEST(DCPlotSinkMarkers, RandomShapesInOrderGiveThePlainPixels)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ASSERT_TRUE(SamePixels(DrawShapes(seed, false), DrawShapes(seed, true)));
    }
}
