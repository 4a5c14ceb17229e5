// ClipLine, the area drawer and the axis drawers: none of them needs a
// working plot control behind it.
#include "plotkit/ctrl/plotdrawer.h"

#include "plotdrawer_fixture.h"
#include "axislabel_pixels.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Non-finite inputs for the clip table: a line with either value at any end is refused with code
// 256 and comes back unchanged.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One row of the ClipLine table holds the four ends going in, the code expected back and the four
// ends expected after. Read from the rows, bits 1 and 2 mean the first end's x or y was moved onto
// an edge, 16 and 32 the same for the second end, 0 a line wholly inside and 256 nothing to draw.
// For example (5, 5)-(15, 10) has slope 0.5, so its second end moves to x = 10, y = 5 + 5 * 0.5 =
// 7.5; both of its coordinates change, and the code is 16 + 32 = 48.
struct ClipCase {
    const char* what;
    double x0, y0, x1, y1;       // in
    int code;
    double ex0, ey0, ex1, ey1;   // out
};

// The rectangle (0, 0)-(10, 10); y grows upward as in plot units.
const ClipCase kClipCases[] = {
    { "inside",                      1, 1, 9, 9,        0,   1, 1, 9, 9 },
    { "on an edge",                  0, 0, 10, 0,       0,   0, 0, 10, 0 },
    { "not a number",                NaN, 1, 9, 9,      256, NaN, 1, 9, 9 },
    { "infinite",                    1, 1, 9, Inf,      256, 1, 1, 9, Inf },
    { "both left",                   -5, 1, -1, 9,      256, -5, 1, -1, 9 },
    { "both above",                  1, 11, 9, 20,      256, 1, 11, 9, 20 },
    { "vertical below to above",     5, -5, 5, 15,      34,  5, 0, 5, 10 },
    { "vertical inside to above",    5, 5, 5, 15,       32,  5, 5, 5, 10 },
    { "vertical above to inside",    5, 15, 5, 5,       2,   5, 10, 5, 5 },
    { "horizontal left to inside",   -5, 5, 5, 5,       1,   0, 5, 5, 5 },
    { "horizontal left to right",    -5, 5, 15, 5,      17,  0, 5, 10, 5 },
    { "horizontal inside to right",  5, 5, 15, 5,       16,  5, 5, 10, 5 },
    { "sloped inside to right",      5, 5, 15, 10,      48,  5, 5, 10, 7.5 },
    { "sloped below-left to inside", -5, -5, 5, 5,      3,   0, 0, 5, 5 },
    { "sloped through two edges",    -2, 4, 4, 12,      51,  0, 4 + 8.0 / 3.0, 2.5, 10 },
    { "sloped through the corner",   8, 12, 12, 8,      51,  10, 10, 10, 10 },
    // Passing beside the top-right corner without entering: nothing to draw,
    // the ends are left as they were.
    { "beside a corner",             8, 14, 14, 8,      256, 8, 14, 14, 8 },
    { "beside a corner, reversed",   14, 8, 8, 14,      256, 14, 8, 8, 14 },
    { "beside the lower-left corner", -3, 1, 1, -3,     256, -3, 1, 1, -3 },
};

// Two NaNs count as equal, which == alone never gives. Infinities match only through a == b,
// because Inf - Inf is NaN. Any other pair may differ by less than 1e-12, which allows for
// rounding in sloped clips such as 4 + 8/3.
bool SameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-12 || a == b;
}

using drawertest::InkBox;

// Where the toolkit puts the ink of text drawn at (0, 0) in this font.
wxPoint InkOffsetOf(const wxString& text, const wxFont& font)
{
    // The inner scope ends the memory DC before ConvertToImage, so the bitmap is no longer
    // selected into it when read. The result is where the first ink lies relative to the drawing
    // point, and the label tests add it to the position they expect a label to be drawn at.
    wxBitmap bitmap(200, 100, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 0, 0);
    }
    return InkBox(bitmap.ConvertToImage(), *wxWHITE).GetTopLeft();
}

// This is the height of the text extent of the digit 5 in this font. The x-axis test centres it in
// a 30 pixel strip, so a height of 14 gives a top of (30 - 14) / 2 + 2 = 10.
int TextHeightOf5(const wxFont& font)
{
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("5", &w, &h);
    return h;
}

// A bitmap filled with one colour, with a memory DC on it; bitmap is declared before dc, so it
// already exists when the DC selects it in the initializer list.
struct Strip {
    wxBitmap bitmap;
    wxMemoryDC dc;
    Strip(int w, int h, const wxColour& fill = *wxGREEN) : bitmap(w, h, 24), dc(bitmap)
    {
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
    }
    wxImage Take()
    {
        // The bitmap is deselected first so it is not read while still selected into the DC; after
        // Take the DC draws on nothing.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

// Builds, from brace lists, the wxArrayInt and wxArrayString that the axis drawers take, keeping
// the values in order.
wxArrayInt Ints(std::initializer_list<int> values)
{
    wxArrayInt a;
    for (int v : values)
        a.Add(v);
    return a;
}

wxArrayString Strings(std::initializer_list<const char*> values)
{
    wxArrayString a;
    for (const char* v : values)
        a.Add(v);
    return a;
}

} // namespace

TEST(ClipLine, Table)
{
    const wxRect2DDouble rect(0, 0, 10, 10);
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.what);
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        EXPECT_EQ(ClipLine(&x0, &y0, &x1, &y1, rect), c.code);
        EXPECT_PRED2(SameValue, x0, c.ex0);
        EXPECT_PRED2(SameValue, y0, c.ey0);
        EXPECT_PRED2(SameValue, x1, c.ex1);
        EXPECT_PRED2(SameValue, y1, c.ey1);
    }
}

TEST(ClipLine, ClippedSlopedEndsStayOnTheLine)
{
    // Many random-looking segments across a rectangle: every accepted result
    // lies within the rectangle and on the original line.
    const wxRect2DDouble rect(-3, 2, 7, 5);
    for (int i = 0; i < 400; ++i) {
        // Multiplying by different factors modulo 200 and 170 spreads the ends over x in [-10,
        // 9.9] and y in [-5, 11.9]. That covers the area around and through the rectangle from
        // (-3, 2) to (4, 7).
        const double x0 = -10 + (i * 37 % 200) / 10.0, y0 = -5 + (i * 53 % 170) / 10.0;
        const double x1 = -10 + (i * 91 % 200) / 10.0, y1 = -5 + (i * 17 % 170) / 10.0;
        double a = x0, b = y0, c = x1, d = y1;
        const int code = ClipLine(&a, &b, &c, &d, rect);
        // Refused lines have no clipped ends to check. Vertical and horizontal ones are left out
        // of this check; the table rows cover those.
        if (code == 256 || x0 == x1 || y0 == y1)
            continue;
        for (auto p : { std::make_pair(a, b), std::make_pair(c, d) }) {
            EXPECT_GE(p.first, rect.m_x - 1e-9);
            EXPECT_LE(p.first, rect.m_x + rect.m_width + 1e-9);
            EXPECT_GE(p.second, rect.m_y - 1e-9);
            EXPECT_LE(p.second, rect.m_y + rect.m_height + 1e-9);
            // The cross product of the original direction with the vector to the clipped end is
            // zero only when that end lies on the original line.
            const double cross = (x1 - x0) * (p.second - y0) - (y1 - y0) * (p.first - x0);
            EXPECT_NEAR(cross, 0.0, 1e-9);
        }
    }
}

TEST(PlotDrawerArea, DrawsNothing)
{
    // An area drawer with no owner leaves no ink on the white strip and does not fail when given a
    // null DC.
    wxPlotDrawerArea drawer(nullptr);
    drawer.SetDCRect(wxRect(0, 0, 30, 30));
    Strip s(30, 30, *wxWHITE);
    drawer.Draw(&s.dc, true);
    drawer.Draw(nullptr, true);
    const wxImage image = s.Take();
    EXPECT_TRUE(InkBox(image, *wxWHITE).IsEmpty());
}

TEST(PlotDrawerBase, AccessorsAndDefaults)
{
    wxPlotDrawerArea drawer(nullptr);
    EXPECT_EQ(drawer.GetOwner(), nullptr);
    EXPECT_EQ(drawer.GetDCRect(), wxRect(0, 0, 0, 0));
    EXPECT_EQ(drawer.GetPlotViewRect(), wxRect2DDouble(0, 0, 0, 0));
    EXPECT_EQ(drawer.GetPenScale(), 1.0);
    EXPECT_EQ(drawer.GetFontScale(), 1.0);
    drawer.SetDCRect(wxRect(1, 2, 3, 4));
    drawer.SetPlotViewRect(wxRect2DDouble(0.5, 1.5, 2.5, 3.5));
    EXPECT_EQ(drawer.GetDCRect(), wxRect(1, 2, 3, 4));
    EXPECT_EQ(drawer.GetPlotViewRect(), wxRect2DDouble(0.5, 1.5, 2.5, 3.5));
    EXPECT_STREQ(drawer.GetClassInfo()->GetClassName(), wxT("wxPlotDrawerArea"));
    EXPECT_TRUE(drawer.IsKindOf(wxCLASSINFO(wxPlotDrawerBase)));
    // The x-axis drawer's class info makes no object through CreateObject.
    EXPECT_EQ(wxCLASSINFO(wxPlotDrawerXAxis)->CreateObject(), nullptr);
}

TEST(PlotDrawerAxis, DefaultsOfTheAxisStore)
{
    wxPlotDrawerXAxis axis(nullptr);
    EXPECT_TRUE(axis.GetTickFont().IsOk());
    EXPECT_TRUE(axis.GetLabelFont().IsOk());
    EXPECT_TRUE(axis.GetTickColour().IsSameAs(wxGenericColour(0, 0, 0, 255)));
    EXPECT_TRUE(axis.GetLabelColour().IsSameAs(wxGenericColour(0, 0, 0, 255)));
    EXPECT_EQ(axis.GetBackgroundBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
    EXPECT_TRUE(axis.GetBackgroundBrush().GetColour().IsSameAs(wxGenericColour(255, 255, 255, 255)));
    EXPECT_EQ(axis.GetTickPen().GetStyle(), wxPENSTYLE_SOLID);
    EXPECT_EQ(axis.GetTickPen().GetCap(), wxCAP_ROUND);
    EXPECT_EQ(axis.GetTickPen().GetJoin(), wxJOIN_ROUND);
    EXPECT_TRUE(axis.GetTickPen().GetColour() == axis.GetTickColour());
    EXPECT_TRUE(axis.GetTickPositions().IsEmpty());
    EXPECT_TRUE(axis.GetTickLabels().IsEmpty());
}

TEST(PlotDrawerAxis, XLabelsSitOnTheirTickColumnCentredInTheStrip)
{
    wxPlotDrawerXAxis axis(nullptr);
    axis.SetBackgroundBrush(wxGenericBrush(wxGenericColour(200, 200, 255)));
    axis.SetTickColour(wxGenericColour(255, 0, 0, 0));  // alpha is not used for text
    axis.SetDCRect(wxRect(0, 0, 200, 30));
    // Two ticks 100 pixels apart carry the same label, so each half of the strip below holds one
    // label, and both are expected at the same place within their half.
    axis.SetTickPositions(Ints({ 20, 120 }));
    axis.SetTickLabels(Strings({ "7", "7" }));

    axis.Draw(nullptr, true);  // nothing happens
    Strip s(200, 30);
    axis.Draw(&s.dc, false);  // the x axis fills its strip even without refresh
    const wxImage image = s.Take();

    const wxColour back(200, 200, 255);
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), back);
    EXPECT_EQ(wxColour(image.GetRed(199, 29), image.GetGreen(199, 29), image.GetBlue(199, 29)), back);

    const wxPoint ink = InkOffsetOf("7", axis.GetTickFont());
    // A label's top lies 2 pixels below the point that centres the text height in the 30 pixel
    // strip. The ink offset then moves the expected corner from where the text is drawn to where
    // its ink starts.
    const int top = (30 - TextHeightOf5(axis.GetTickFont())) / 2 + 2;
    const wxImage left = image.GetSubImage(wxRect(0, 0, 100, 30));
    const wxImage right = image.GetSubImage(wxRect(100, 0, 100, 30));
    EXPECT_EQ(InkBox(left, back).GetTopLeft(), wxPoint(20 + ink.x, top + ink.y));
    EXPECT_EQ(InkBox(right, back).GetTopLeft(), wxPoint(20 + ink.x, top + ink.y));
    // opaque red text despite the colour's alpha of 0
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            red += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    EXPECT_GT(red, 0);
}

TEST(PlotDrawerAxis, YLabelsStartTwoPixelsInAtTheirTickRow)
{
    wxPlotDrawerYAxis axis(nullptr);
    axis.SetBackgroundBrush(wxGenericBrush(wxGenericColour(200, 200, 255)));
    axis.SetDCRect(wxRect(0, 0, 40, 100));
    axis.SetTickPositions(Ints({ 37 }));
    axis.SetTickLabels(Strings({ "7" }));
    const wxPoint ink = InkOffsetOf("7", axis.GetTickFont());

    {
        // Without refresh the strip keeps what the device context holds.
        Strip s(40, 100, *wxGREEN);
        axis.Draw(&s.dc, false);
        const wxImage image = s.Take();
        EXPECT_EQ(wxColour(image.GetRed(39, 0), image.GetGreen(39, 0), image.GetBlue(39, 0)), *wxGREEN);
        EXPECT_EQ(InkBox(image, *wxGREEN).GetTopLeft(), wxPoint(2 + ink.x, 37 + ink.y));
    }
    {
        Strip s(40, 100, *wxGREEN);
        axis.Draw(&s.dc, true);
        const wxImage image = s.Take();
        const wxColour back(200, 200, 255);
        // With refresh, the background brush replaces the green at the far corner, and the label's
        // place is the same as without refresh.
        EXPECT_EQ(wxColour(image.GetRed(39, 0), image.GetGreen(39, 0), image.GetBlue(39, 0)), back);
        EXPECT_EQ(InkBox(image, back).GetTopLeft(), wxPoint(2 + ink.x, 37 + ink.y));
    }
}

TEST(PlotDrawerAxis, EmptyTicksDrawOnlyTheBackground)
{
    wxPlotDrawerXAxis x(nullptr);
    x.SetDCRect(wxRect(0, 0, 50, 20));
    Strip s(50, 20, *wxGREEN);
    x.Draw(&s.dc, false);
    const wxImage image = s.Take();
    // The strip starts green, so an empty ink box against white means the default white background
    // brush covered every pixel and nothing else was drawn.
    EXPECT_EQ(InkBox(image, *wxWHITE), wxRect());
}

TEST(PlotDrawerAxis, FontScaleRoundsHalfAwayWithAFloorOfTwo)
{
    // Expected sizes are the stored point size times the scale, rounded half away from zero and
    // raised to at least 2. So 9 * 1.5 = 13.5 gives 14, while 8 * 0.1 = 0.8 and 9 * -1.0 = -9 both
    // give 2.
    struct { double scale; int size; int expected; } cases[] = {
        { 1.0, 9, 9 }, { 1.5, 9, 14 }, { 0.1, 8, 2 }, { -1.0, 9, 2 }, { 2.0, 10, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        wxPlotDrawerYAxis axis(nullptr);
        wxFont font(*wxNORMAL_FONT);
        font.SetPointSize(c.size);
        axis.SetTickFont(font);
        axis.SetFontScale(c.scale);
        axis.SetDCRect(wxRect(0, 0, 40, 40));
        Strip s(40, 40);
        axis.Draw(&s.dc, true);
        // After drawing, the DC still holds the scaled font, which is how the size used for
        // drawing is read here.
        EXPECT_EQ(s.dc.GetFont().GetPointSize(), c.expected);
        EXPECT_EQ(axis.GetTickFont().GetPointSize(), c.size);  // the stored font is kept
    }
}

TEST(PlotDrawerAxis, LabelsPastAnEndMoveInsideOrAreLeftOut)
{
    // Each label is drawn whole inside its strip: one that would pass an
    // end moves inward, one that would then run into the label before it
    // (or cannot fit at all) is left out. The strip sits inside a larger
    // picture so that anything drawn past its ends would show.
    const wxColour back(200, 200, 255), outside(*wxGREEN);
    // The picture has 20 green pixels on every side of the strip, and the device origin moves the
    // strip's (0, 0) there. Ink drawn past an end therefore lands on green, and PixelsOutside
    // counts it.
    const int margin = 20;
    struct Case {
        const char* what;
        bool xAxis;
        wxSize strip;
        std::vector<int> positions;
        std::vector<const char*> labels;
        std::vector<const char*> whole;    // found whole in the picture
        std::vector<const char*> leftOut;  // found nowhere
    } cases[] = {
        {"x: the last label at the end", true, {120, 20}, {2, 116}, {"200", "1000"}, {"200", "1000"}, {}},
        {"x: the first label one pixel left", true, {120, 20}, {-1, 60}, {"3.0", "4.0"}, {"3.0", "4.0"}, {}},
        {"x: moved into its neighbour", true, {120, 20}, {60, 100}, {"12345", "12346"}, {"12345"}, {"12346"}},
        {"y: the lowest label at the bottom", false, {60, 100}, {98, 40}, {"0.5", "1.5"}, {"0.5", "1.5"}, {}},
        {"y: the highest label above the top", false, {60, 100}, {60, -1}, {"0.5", "1.5"}, {"0.5", "1.5"}, {}},
        {"y: a label wider than the strip", false, {30, 100}, {50}, {"-1.5e+300"}, {}, {"-1.5e+300"}},
    };
    // In the first row, "1000" at x 116 of a 120 pixel strip would pass the end, so it must move
    // left while staying clear of "200" at x 2. In the third row the moved "12346" would run into
    // "12345", so it is left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<wxPlotDrawerAxisBase> axis;
        if (c.xAxis)
            axis.reset(new wxPlotDrawerXAxis(nullptr));
        else
            axis.reset(new wxPlotDrawerYAxis(nullptr));
        axis->SetBackgroundBrush(wxGenericBrush(wxGenericColour(back)));
        axis->SetDCRect(wxRect(0, 0, c.strip.x, c.strip.y));
        wxArrayInt positions;
        wxArrayString labels;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            positions.Add(c.positions[i]);
            labels.Add(c.labels[i]);
        }
        axis->SetTickPositions(positions);
        axis->SetTickLabels(labels);

        Strip s(c.strip.x + 2 * margin, c.strip.y + 2 * margin, outside);
        s.dc.SetDeviceOrigin(margin, margin);
        axis->Draw(&s.dc, true);
        const wxImage image = s.Take();

        EXPECT_EQ(labeltest::PixelsOutside(image, wxRect(margin, margin, c.strip.x, c.strip.y), outside), 0);
        for (const char* text : c.whole)
            EXPECT_TRUE(labeltest::Contains(image, labeltest::TextInk(text, axis->GetTickFont(), *wxBLACK, back)))
                << text;
        for (const char* text : c.leftOut) {
            const wxImage ink = labeltest::TextInk(text, axis->GetTickFont(), *wxBLACK, back);
            // Not even a part of it: its last glyph is nowhere.
            EXPECT_FALSE(labeltest::Contains(image, ink.GetSubImage(wxRect(ink.GetWidth() - 3, 0, 3, ink.GetHeight()))))
                << text;
        }
    }
}
