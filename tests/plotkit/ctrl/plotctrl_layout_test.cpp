// Layout of the plot control and its appearance setters.
#include "plotctrl_fixture.h"

#include <cstring>

#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/testing.h>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"

using namespace plotctrltest;
using testsupport::FlushEvents;

namespace {

// Lays the plot out for W x H pixels inside the scroll bars, with the
// tick-label font measures fixed.
class LayoutFixture : public PlotFixture {
protected:
    // The fixed tick-label measures (12 pixels high, 30 wide) replace whatever the system font
    // gives, so every expected rectangle below can be written as plain numbers.
    void SetUp() override
    {
        PlotFixture::SetUp();
        // The y scroll bar's width is taken as the thickness of the scroll bar strip on the right
        // and at the bottom; LayOut adds it to both sides.
        s = plot->GetYScrollBar()->GetSize().GetWidth();
        plot->m_axisFontCharHeight = 12;
        plot->m_yAxisTextWidth = 30;
    }
    // Passes a rectangle s pixels wider and taller than W x H, so the client area left beside the
    // scroll bars comes out exactly W x H, as the first test checks.
    void LayOut(int W, int H) { plot->LayoutPlot(wxRect(0, 0, W + s, H + s), false); }

    // Width of the y scroll bar, read in SetUp; zero only until then.
    int s = 0;
};

} // namespace

// With 400 x 300: the y axis is 30 wide (the fixed text width) and the x axis 12 high (the fixed
// char height). The area's bottom edge, 6 + 281 = 287, is the x axis top, and the x axis starts at
// 29, one pixel left of the y axis's right edge.
TEST_F(LayoutFixture, GeometryWithBothAxesAndNoTexts)
{
    LayOut(400, 300);
    EXPECT_EQ(plot->GetClientAreaRect(), wxRect(0, 0, 400, 300));
    EXPECT_EQ(plot->GetYAxisRect(), wxRect(0, 0, 30, 293));
    EXPECT_EQ(plot->GetXAxisRect(), wxRect(29, 287, 370, 12));
    EXPECT_EQ(plot->GetPlotAreaRect(), wxRect(35, 6, 358, 281));
    // No window is touched: the area size comes from the computed rectangle.
    EXPECT_EQ(plot->GetAreaClientRect(), wxRect(0, 0, 358, 281));
    // LayoutPlot only computes rectangles here, so the area window keeps its old size and differs
    // from the 358 x 281 just computed.
    EXPECT_NE(plot->GetAreaWindow()->GetSize(), wxSize(358, 281));
    // The zoom makes the same view fill the new area.
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, 358 / plot->GetViewRect().m_width);
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_y, 281 / plot->GetViewRect().m_height);
}

TEST_F(LayoutFixture, HidingTheXAxisGivesTheAreaItsRoom)
{
    // Without the x axis the area grows from 281 to 287 high, so its bottom reaches 6 + 287 = 293,
    // the y axis height from the layout with both axes.
    plot->SetShowXAxis(false);
    LayOut(400, 300);
    EXPECT_EQ(plot->GetPlotAreaRect(), wxRect(35, 6, 358, 287));
    EXPECT_FALSE(plot->GetXAxis()->IsShown());
}

// The hidden y axis still gets width 1, and the area moves left from 35 to 6: 29 pixels, the 30 of
// the axis less the one it keeps.
TEST_F(LayoutFixture, HidingTheYAxisLeavesOnePixel)
{
    plot->SetShowYAxis(false);
    LayOut(400, 300);
    EXPECT_EQ(plot->GetYAxisRect().width, 1);
    EXPECT_EQ(plot->GetPlotAreaRect().x, 6);
}

// Each band is switched on alone and switched off again before the next, so each expectation is
// measured against the plain layout.
TEST_F(LayoutFixture, TitleAndLabelsTakeTheirBands)
{
    LayOut(400, 300);
    const wxRect plain = plot->GetPlotAreaRect();
    const int border = plot->GetPlotBorder();

    plot->SetShowPlotTitle(true);
    LayOut(400, 300);
    const int titleHeight = plot->GetPlotTitleRect().height;
    EXPECT_GT(titleHeight, 0);
    // The title band pushes the area down by its height plus one border, less one pixel; with a
    // 15-pixel title and a border of 4 the area's top would move 18 pixels.
    EXPECT_EQ(plot->GetPlotAreaRect().y, plain.y + titleHeight + border - 1);
    EXPECT_EQ(plot->GetPlotTitleRect().y, border);
    // Centred over the area.
    EXPECT_EQ(plot->GetPlotTitleRect().x,
              plot->GetPlotAreaRect().x + (plot->GetPlotAreaRect().width - plot->GetPlotTitleRect().width) / 2);
    // Laying out again gives the same result.
    const wxRect once = plot->GetPlotAreaRect();
    // A second layout must not add the title band again; the area has to stay where the first one
    // put it.
    LayOut(400, 300);
    EXPECT_EQ(plot->GetPlotAreaRect(), once);
    plot->SetShowPlotTitle(false);

    // The y label: its measured height (the text is turned) plus twice the
    // border, less one pixel, on the left.
    plot->SetShowYAxisLabel(true);
    LayOut(400, 300);
    const wxRect yLabel = plot->GetYAxisLabelRect();
    EXPECT_GT(yLabel.height, yLabel.width); // "Y-Axis" turned on its side
    // The y axis moves right by the label width plus a border on each side, less one pixel; the
    // label itself starts one border from the left.
    EXPECT_EQ(plot->GetYAxisRect().x, yLabel.width + 2 * border - 1);
    EXPECT_EQ(yLabel.x, border);
    // The label is centred vertically on the area, using integer halves of both heights.
    EXPECT_EQ(yLabel.y, plot->GetPlotAreaRect().y + plot->GetPlotAreaRect().height / 2 - yLabel.height / 2);
    plot->SetShowYAxisLabel(false);

    plot->SetShowXAxisLabel(true);
    LayOut(400, 300);
    const wxRect xLabel = plot->GetXAxisLabelRect();
    // The x label band takes its height plus two borders, less one pixel, from the area's height.
    EXPECT_EQ(plot->GetPlotAreaRect().height, plain.height - (xLabel.height + 2 * border) + 1);
    // The x label starts one border, less a pixel, below the bottom of the x axis.
    EXPECT_EQ(xLabel.y, plot->GetXAxisRect().y + plot->GetXAxisRect().height + border - 1);
}

// Setting an empty title keeps the size measured for "Title", so the layout does not jump when the
// text is cleared.
TEST_F(LayoutFixture, EmptyTitleKeepsTheRoomOfThePlaceholder)
{
    plot->SetPlotTitle("Title");
    const wxRect measured = plot->GetPlotTitleRect();
    plot->SetPlotTitle("");
    EXPECT_EQ(plot->GetPlotTitle(), "");
    EXPECT_EQ(plot->GetPlotTitleRect().GetSize(), measured.GetSize());

    // The label placeholders have spaces.
    plot->SetXAxisLabel("X - Axis");
    // An empty x label keeps the size measured for "X - Axis".
    const wxSize xMeasured = plot->GetXAxisLabelRect().GetSize();
    plot->SetXAxisLabel("");
    EXPECT_EQ(plot->GetXAxisLabelRect().GetSize(), xMeasured);
}

TEST_F(LayoutFixture, SmallControlsNeverGetEmptyParts)
{
    // Smaller than the axes need: every part keeps at least a few pixels.
    for (int size : {2, 5, 20, 40}) {
        // At 2 x 2 the y axis alone wants 30 pixels, yet each part must still get at least 1 x 1.
        LayOut(size, size);
        for (const wxRect& r : {plot->GetYAxisRect(), plot->GetXAxisRect(), plot->GetPlotAreaRect()}) {
            EXPECT_GE(r.width, 1) << size;
            EXPECT_GE(r.height, 1) << size;
        }
        EXPECT_GE(plot->GetAreaClientRect().width, 1);
    }

    // The real control at its minimum size: windows get a real size and a
    // paint works (a zero-size bitmap would assert).
    plot->SetSize(20, 20);
    FlushEvents();
    EXPECT_GT(plot->GetAreaWindow()->GetSize().x, 0);
    EXPECT_GT(plot->GetAreaWindow()->GetSize().y, 0);
    EXPECT_GT(plot->GetXAxis()->GetSize().x, 0);
    // Refresh and Update make the area paint right away at this size, which is what would assert
    // if the area had no size.
    plot->GetAreaWindow()->Refresh();
    plot->GetAreaWindow()->Update();
    FlushEvents();
}

TEST_F(LayoutFixture, TooSmallToLayOutStaysBlocked)
{
    // The redraw type is cleared first, so a set BLOCKED bit can only come from this layout of a
    // rectangle 1 pixel wide.
    plot->SetRedrawType(0);
    plot->LayoutPlot(wxRect(0, 0, 1, 50), false);
    EXPECT_TRUE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_BLOCKED);
}

TEST_F(LayoutFixture, ZeroWidthViewReportsAndKeepsTheZoom)
{
    LayOut(400, 300);
    const wxPoint2DDouble zoom = plot->GetZoom();
    // A zero view width is written straight into the field, skipping the setters, so that the next
    // layout's zoom cannot be computed.
    plot->m_viewRect.m_width = 0;
    // Logging starts after the first layout, so only the events of the failing one are counted.
    Log();
    LayOut(300, 200);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_ERROR"), 1);
    EXPECT_EQ(log->events[0].text, "Plot zoom is NaN");
    EXPECT_EQ(plot->GetZoom(), zoom);
    EXPECT_TRUE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_BLOCKED);
}

TEST_F(LayoutFixture, LayoutNotifiesTheViewAndUnblocks)
{
    plot->SetCorrectTicks(false); // the snap would add view notifications of its own
    Log();
    // A good layout sends exactly one view-changed event, clears BLOCKED and asks for a plot
    // redraw.
    LayOut(400, 300);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_VIEW_CHANGED"}));
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_BLOCKED);
    EXPECT_EQ(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_PLOT, wxPLOTCTRL_REDRAW_PLOT);
}

TEST_F(LayoutFixture, LayoutInsideABatchKeepsPendingRedraws)
{
    // Inside a batch the layout leaves the pending redraw type exactly as it was, with no bit
    // added or removed.
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_AREA);
    plot->BeginBatch();
    LayOut(400, 300);
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_AREA);
    plot->EndBatch(false);
}

TEST_F(LayoutFixture, FixedAspectRatioAdjustsTheViewOnLayout)
{
    // At ratio 1 both zooms must be equal, and the view is then resized to fit the fixture's 358 x
    // 281 area at that zoom.
    plot->SetFixAspectRatio(true, 1.0);
    LayOut(400, 300);
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, plot->GetZoom().m_y);
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_width, 358 / plot->GetZoom().m_x);
    EXPECT_DOUBLE_EQ(plot->GetViewRect().m_height, 281 / plot->GetZoom().m_y);
}

// Uses the plain control with its real fonts, so it checks relations between the parts instead of
// numbers.
TEST_F(PlotFixture, WindowsArePlacedAtTheirRectangles)
{
    const int s = plot->GetYScrollBar()->GetSize().GetWidth();
    const wxSize client = plot->GetClientSize();
    EXPECT_EQ(plot->GetClientAreaRect(), wxRect(0, 0, client.x - s, client.y - s));
    EXPECT_EQ(plot->GetAreaWindow()->GetRect(), plot->GetPlotAreaRect());
    EXPECT_EQ(plot->GetXAxis()->GetRect(), plot->GetXAxisRect());
    EXPECT_EQ(plot->GetYAxis()->GetRect(), plot->GetYAxisRect());
    // The y scroll bar fills the right strip, beside the client area and above the bottom strip.
    EXPECT_EQ(plot->GetYScrollBar()->GetRect(), wxRect(client.x - s, 0, s, client.y - s));
    EXPECT_EQ(plot->GetXScrollBar()->GetPosition(), wxPoint(0, client.y - s));
    const wxSize area = plot->GetAreaWindow()->GetClientSize();
    EXPECT_EQ(plot->GetAreaClientRect(), wxRect(0, 0, area.x, area.y));

    // A larger window shows the same view, bigger.
    const wxRect2DDouble view = plot->GetViewRect();
    // After the resize the view origin is kept, and the zoom is recomputed so that the view width
    // spans the new area width in pixels.
    plot->SetSize(500, 400);
    FlushEvents();
    EXPECT_EQ(plot->GetViewRect().m_x, view.m_x);
    EXPECT_NEAR(plot->GetViewRect().m_width * plot->GetZoom().m_x, plot->GetAreaClientRect().width, 1e-9);
}

// ---------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------

namespace {

// The whole plot drawn at the screen's size.
wxImage RenderedPlot(wxPlotCtrl* plot)
{
    // Draws at 72 dpi onto a 24-bit bitmap cleared to white; the DC is scoped so it releases the
    // bitmap before it is converted to an image.
    const wxSize client = plot->GetClientSize();
    wxBitmap bitmap(client.x, client.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        plot->DrawWholePlot(&dc, wxRect(wxPoint(0, 0), client), 72.0);
    }
    return bitmap.ConvertToImage();
}

int CountColour(const wxImage& image, const wxColour& colour)
{
    int n = 0;
    const unsigned char* p = image.GetData();
    // The image data holds three bytes per pixel (red, green, blue), so the pointer steps by 3 for
    // each of width x height pixels.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        n += p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue();
    return n;
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    // Sizes are compared first, so memcmp only reads byte counts both images have.
    return a.GetSize() == b.GetSize()
        && memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

} // namespace

// Each colour reaches the part of the plot it is for; a colour or font that
// is not Ok changes nothing; a larger font makes room for its text.
TEST_F(PlotFixture, FontsAndColoursReachTheDrawingAndNullOnesChangeNothing)
{
    // The title, labels, key and grid are all switched on, so each colour below has something to
    // be drawn on.
    wxPlotData* data = MakeData({0, 1, 2, 3}, {0, 3, 1, 2});
    data->SetOption("File.Name", "Points", true);  // its line of the key
    plot->AddCurve(data, true, false);
    plot->SetPlotTitle("Title");
    plot->SetXAxisLabel("Across");
    plot->SetYAxisLabel("Up");
    plot->SetShowPlotTitle(true);
    plot->SetShowXAxisLabel(true);
    plot->SetShowYAxisLabel(true);
    plot->SetShowKey(true);
    plot->SetDrawGrid(true);

    // Each part's colour is distinct from the others, and none of them is white, so counting a
    // colour's pixels shows whether that part took it.
    const struct {
        const char* part;
        std::function<void(const wxColour&)> set;
        wxColour colour;
    } colours[] = {
        {"title", [this](const wxColour& c) { plot->SetPlotTitleColour(c); }, wxColour(0, 0, 250)},
        {"axis labels", [this](const wxColour& c) { plot->SetAxisLabelColour(c); }, wxColour(250, 0, 0)},
        {"tick labels", [this](const wxColour& c) { plot->SetAxisColour(c); }, wxColour(0, 120, 0)},
        {"key", [this](const wxColour& c) { plot->SetKeyColour(c); }, wxColour(120, 0, 120)},
        {"border", [this](const wxColour& c) { plot->SetBorderColour(c); }, wxColour(250, 120, 0)},
        {"grid", [this](const wxColour& c) { plot->SetGridColour(c); }, wxColour(0, 200, 200)},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.part);
        // The colour is absent before it is set, appears after, and a wxNullColour afterwards must
        // leave the image pixel for pixel the same. Colours stay set for the next rows.
        EXPECT_EQ(CountColour(RenderedPlot(plot), c.colour), 0);
        c.set(c.colour);
        FlushEvents();
        const wxImage coloured = RenderedPlot(plot);
        EXPECT_GT(CountColour(coloured, c.colour), 0);
        c.set(wxNullColour);
        FlushEvents();
        EXPECT_TRUE(SameImage(RenderedPlot(plot), coloured));
    }

    // A 16-point font, to be larger than the default one, so the measured band must grow.
    const wxFont big(wxFontInfo(16).Family(wxFONTFAMILY_SWISS));
    const struct {
        const char* part;
        std::function<void(const wxFont&)> set;
        std::function<int()> height;
    } fonts[] = {
        {"title", [this](const wxFont& f) { plot->SetPlotTitleFont(f); },
         [this] { return plot->GetPlotTitleRect().height; }},
        {"axis labels", [this](const wxFont& f) { plot->SetAxisLabelFont(f); },
         [this] { return plot->GetXAxisLabelRect().height; }},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.part);
        // The band height is read before, after the big font, and after wxNullFont; the null font
        // must change neither the height nor the drawing.
        const int before = f.height();
        f.set(big);
        FlushEvents();
        const int larger = f.height();
        EXPECT_GT(larger, before);
        const wxImage drawn = RenderedPlot(plot);
        f.set(wxNullFont);
        FlushEvents();
        EXPECT_EQ(f.height(), larger);
        EXPECT_TRUE(SameImage(RenderedPlot(plot), drawn));
    }
    // After the loop, the axis label font is also the y axis drawer's label font, although only
    // the x label's height was checked.
    EXPECT_EQ(plot->GetYAxisDrawer()->GetLabelFont(), big) << "the y label is drawn in it too";

    // A key placed by hand is outside the automatic places.
    plot->SetKeyPosition(wxPoint(50, 20), false);
    EXPECT_FALSE(plot->IsKeyInside());
}

TEST_F(PlotFixture, AxisFontMeasuresTheTickLabels)
{
    const wxFont big(wxFontInfo(20).Family(wxFONTFAMILY_SWISS));
    // The tick font change must widen the measured y text width beyond its old value.
    const int oldWidth = plot->GetYAxisTextWidth();
    plot->SetAxisFont(big);
    EXPECT_EQ(plot->GetAxisFont(), big);
    EXPECT_EQ(plot->GetYAxisDrawer()->GetTickFont(), big);
    EXPECT_GT(plot->GetYAxisTextWidth(), oldWidth);
    // The y axis window is as wide as "-5.5e+555" in that font.
    EXPECT_EQ(plot->GetYAxisRect().width, plot->GetYAxisTextWidth());
    int w = 0, h = 0, descent = 0, leading = 0;
    plot->GetTextExtent("5", &w, &h, &descent, &leading, &big);
    // The character measures come from the extent of "5": width plus leading, and height plus
    // descent.
    EXPECT_EQ(plot->GetAxisFontCharWidth(), w + leading);
    EXPECT_EQ(plot->GetAxisFontCharHeight(), h + descent);
}

TEST_F(PlotFixture, BackgroundColour)
{
    // A colour that is not Ok is refused with false, and the background stays white.
    EXPECT_FALSE(plot->SetBackgroundColour(wxNullColour));
    EXPECT_EQ(plot->GetBackgroundColour(), *wxWHITE);

    EXPECT_TRUE(plot->SetBackgroundColour(wxColour(1, 2, 3)));
    EXPECT_EQ(plot->GetBackgroundColour(), wxColour(1, 2, 3));
    // The colour reaches both axis windows, the axis drawer's brush and the base window's own
    // colour.
    EXPECT_EQ(plot->GetXAxis()->GetBackgroundColour(), wxColour(1, 2, 3));
    EXPECT_EQ(plot->GetYAxis()->GetBackgroundColour(), wxColour(1, 2, 3));
    EXPECT_EQ(plot->GetXAxisDrawer()->GetBackgroundBrush().ToBrush().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(plot->wxWindow::GetBackgroundColour(), wxColour(1, 2, 3));
}

namespace {

// Answers the font error box and checks its text.
class ExpectFontError : public wxExpectModal<wxMessageDialog> {
public:
    // Answers the expected message box with wxID_OK; OnInvoked checks its text, caption and error
    // icon first.
    ExpectFontError() : wxExpectModal<wxMessageDialog>(wxID_OK) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), "Can't determine the font size for the axis.\nReverting to a default font.");
        EXPECT_EQ(dlg->GetCaption(), "Font error");
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxICON_ERROR);
        return wxID_OK;
    }
};

} // namespace

TEST_F(PlotFixture, AxisFontTooSmallFallsBackToTheStockFont)
{
    // A 1-point font measures "5" one pixel wide.
    const wxFont tiny(wxFontInfo(1).Family(wxFONTFAMILY_SWISS));
    // wxTEST_DIALOG runs the setter and answers the error box it shows; the font then falls back
    // to the stock normal font, whose "5" measures at least 2 pixels wide.
    wxTEST_DIALOG(plot->SetAxisFont(tiny), ExpectFontError());
    EXPECT_EQ(plot->GetAxisFont(), *wxNORMAL_FONT);
    EXPECT_GE(plot->GetAxisFontCharWidth(), 2);

    // Later calls fall back again, once each.
    wxTEST_DIALOG(plot->SetAxisFont(tiny), ExpectFontError());
    EXPECT_EQ(plot->GetAxisFont(), *wxNORMAL_FONT);

    // A null font is ignored and leaves the fallback font in place.
    plot->SetAxisFont(wxNullFont); // ignored
    EXPECT_EQ(plot->GetAxisFont(), *wxNORMAL_FONT);
}
