#include "plotdrawer_fixture.h"

#include "plotkit/ctrl/plotdrawer.h"

using namespace drawertest;

namespace {

struct KeyDrawing : ::testing::Test {
    Owner owner{ 200, 100, wxRect2DDouble(0, 0, 200, 100) };
    wxPlotDrawerKey drawer{ &owner };

    void SetUp() override
    {
        drawer.SetDCRect(wxRect(0, 0, 200, 100));
        drawer.SetFontColour(wxGenericColour(0, 128, 0));
    }

    wxPlotCurve* AddCurve(const wxGenericPen& pen)
    {
        wxPlotCurve* c = new FunctionCurve([](double) { return 0.0; });
        c->SetPen(0, pen);
        owner.Add(c);
        return c;
    }

    wxImage Draw(const wxString& key, int w = 200, int h = 100)
    {
        Canvas c(w, h);
        drawer.Draw(&c.dc, key);
        return c.Take();
    }

    // Size of the key text as the drawer measures it.
    void Measure(const wxString& key, wxCoord& w, wxCoord& h, wxCoord& lh)
    {
        wxBitmap b(10, 10, 24);
        wxMemoryDC dc(b);
        dc.SetFont(drawer.GetFont());
        dc.GetMultiLineTextExtent(key, &w, &h, &lh);
    }
};

// Where the toolkit puts the ink of one text line drawn at (0, 0).
wxRect TextInk(const wxString& text, const wxFont& font)
{
    Canvas c(300, 100);
    c.dc.SetFont(font);
    c.dc.SetTextForeground(wxColour(0, 128, 0));
    c.dc.DrawText(text, 0, 0);
    return InkBox(c.Take());
}

// Ink of one colour only.
wxRect ColourBox(const wxImage& image, const wxColour& colour)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (At(image, x, y) == colour) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

TEST_F(KeyDrawing, DefaultsPutTheKeyInTheTopRightCorner)
{
    AddCurve(Pen(*wxBLUE, 1));
    const wxString key = "HI";
    wxCoord w, h, lh;
    Measure(key, w, h, lh);
    const wxImage image = Draw(key + "\n");
    const int x = 200 - w - 5, y = 5;
    const wxRect ink = TextInk(key, drawer.GetFont());
    EXPECT_EQ(InkBox(image, wxRect(x - 3, 0, 200 - (x - 3), 100)), wxRect(x + ink.x, y + ink.y, ink.width, ink.height));
    // the sample line: from x - 25 to x - 5, 3 pixels wide for a 1-pixel pen
    const wxRect line = ColourBox(image, *wxBLUE);
    EXPECT_EQ(line.y, y + lh / 2 - 1);
    EXPECT_EQ(line.height, 3);
    EXPECT_GE(line.x, x - 26);
    EXPECT_LE(line.x, x - 25);
    EXPECT_GE(line.GetRight(), x - 5);
    EXPECT_LE(line.GetRight(), x - 4);
}

TEST_F(KeyDrawing, OutsidePositionIsNotLimited)
{
    AddCurve(Pen(*wxBLUE, 4));
    drawer.SetKeyInside(false);
    drawer.SetKeyPosition(wxPoint(50, 50));
    const wxImage image = Draw("HI", 300, 100);
    const wxRect ink = TextInk("HI", drawer.GetFont());
    EXPECT_EQ(InkBox(image, wxRect(127, 0, 173, 100)).GetTopLeft(), wxPoint(130 + ink.x, 50 + ink.y));
    EXPECT_EQ(ColourBox(image, *wxBLUE).height, 4);  // a 4-pixel pen keeps its width
}

TEST_F(KeyDrawing, EmptyLineEndsTheKeyAndBlanksAreStripped)
{
    AddCurve(Pen(*wxBLUE, 1));
    AddCurve(Pen(*wxRED, 1));
    AddCurve(Pen(*wxCYAN, 1));
    drawer.SetKeyInside(false);
    drawer.SetKeyPosition(wxPoint(0, 100));  // text at (30, 0)
    const wxImage image = Draw("  a  \n   \nb\n");
    const wxRect ink = TextInk("a", drawer.GetFont());
    EXPECT_EQ(InkBox(image, wxRect(27, 0, 173, 100)), wxRect(30 + ink.x, ink.y, ink.width, ink.height));
    EXPECT_FALSE(ColourBox(image, *wxBLUE).IsEmpty());
    EXPECT_TRUE(ColourBox(image, *wxRED).IsEmpty());
    EXPECT_TRUE(ColourBox(image, *wxCYAN).IsEmpty());
}

TEST_F(KeyDrawing, LinesBeyondTheCurvesHaveNoSample)
{
    AddCurve(Pen(*wxBLUE, 1));
    drawer.SetKeyInside(false);
    drawer.SetKeyPosition(wxPoint(0, 100));
    wxCoord w, h, lh;
    Measure("a\nb", w, h, lh);
    const wxImage image = Draw("a\nb");
    const wxRect line = ColourBox(image, *wxBLUE);
    EXPECT_EQ(line.y, lh / 2 - 1);
    EXPECT_EQ(line.height, 3);
    // the second line's text is drawn, below the first
    EXPECT_GE(InkBox(image, wxRect(27, 0, 173, 100)).GetBottom(), lh);
}

TEST_F(KeyDrawing, CurveWithoutAPenGetsTheDefaultSample)
{
    wxPlotCurve* c = AddCurve(Pen(*wxBLUE, 1));
    c->SetPen(0, wxGenericPen());  // an empty pen
    drawer.SetFontScale(2.0);
    const wxImage image = Draw("a\n");
    const wxRect line = ColourBox(image, *wxBLACK);
    EXPECT_EQ(line.height, 3);
    EXPECT_GE(line.width, 40);  // 20 pixels at font scale 2
}

// The sample line's length and gap follow the font scale like the text
// beside them; only its width follows the pen scale.
TEST_F(KeyDrawing, PenAndFontScales)
{
    AddCurve(Pen(*wxBLUE, 1));
    drawer.SetKeyInside(false);
    drawer.SetKeyPosition(wxPoint(50, 100));  // text left edge at 100 + 30
    drawer.SetPenScale(4.0);
    drawer.SetFontScale(2.0);
    Canvas c(300, 100);
    drawer.Draw(&c.dc, wxString("a"));
    const wxImage image = c.Take();
    const wxRect line = ColourBox(image, *wxBLUE);
    // 40 pixels long, ending 10 pixels before the text, 4 wide
    EXPECT_GE(line.x, 130 - 50 - 2);
    EXPECT_LE(line.x, 130 - 50);
    EXPECT_GE(line.GetRight(), 130 - 10);
    EXPECT_LE(line.GetRight(), 130 - 8);
    EXPECT_GE(line.height, 4);
    EXPECT_LE(line.height, 5);
}

// At a printer's resolution (fonts at 300 / 72, pens at 0.4 mm) the key's
// sample lines stay beside the text, inside the area, in proportion.
TEST_F(KeyDrawing, AtPrintResolutionSampleLinesKeepTheirProportion)
{
    AddCurve(Pen(*wxBLUE, 1));
    drawer.SetDCRect(wxRect(0, 0, 600, 300));
    drawer.SetKeyPosition(wxPoint(0, 100));  // at the left edge: the room for the line holds it
    drawer.SetFontScale(300 / 72.0);
    drawer.SetPenScale(300 * 0.4 / 25.4);
    Canvas c(600, 300);
    drawer.Draw(&c.dc, wxString("a"));
    const wxImage image = c.Take();
    const wxRect line = ColourBox(image, *wxBLUE);
    // 20 x 4.17 = 83 pixels long, 21 before the text at 125 (30 x 4.17)
    EXPECT_GE(line.x, 125 - 21 - 83 - 2);
    EXPECT_LE(line.x, 125 - 21 - 83 + 1);
    EXPECT_GE(line.width, 83);
    EXPECT_LE(line.width, 86);
}

TEST_F(KeyDrawing, NothingWithoutTextContextOrOwner)
{
    AddCurve(Pen(*wxBLUE, 1));
    EXPECT_EQ(InkBox(Draw(wxString())), wxRect());
    drawer.Draw(nullptr, wxString("a"));
    wxPlotDrawerKey orphan(nullptr);
    orphan.SetDCRect(wxRect(0, 0, 200, 100));
    Canvas c(200, 100);
    orphan.Draw(&c.dc, wxString("a"));
    EXPECT_EQ(InkBox(c.Take()), wxRect());
}
