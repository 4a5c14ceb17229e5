/*
 * Checks that wxPlotCtrl::DrawWholePlot renders the whole plot onto a caller's DC at a given
 * resolution, and that the control looks the same afterwards as before. ProbePlot records the
 * control's fonts, sizes, zoom and view while the area is drawn, and State takes a snapshot before
 * and after a rendering for comparison. WholePlotTest builds a frame with a five-point curve and
 * 10-point fonts and counts view-change and size events; its pixel tests compare renderings at
 * different origins, against the screen's area bitmap, and dot heights between curve kinds.
 * WholePlotTicks uses TickProbePlot and a seeded generator to check that an export picks its own
 * tick step so that neighbouring labels do not overlap.
 */
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"

#include "support/testsupport.h"
#include "plotctrl_fixture.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/rangeselection.h"

namespace {

// Records what the control looks like while the area is being drawn, which
// is the middle of a whole-plot rendering.
class ProbePlot : public wxPlotCtrl {
public:
    ProbePlot(wxWindow* parent) : wxPlotCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300)) {}

    // Each field is overwritten on every area drawing and calls counts them, so a test resets seen
    // before rendering to see only its own call.
    struct Seen {
        int calls = 0;
        int areaBorder = 0, spacing = 0;
        wxSize cursor;
        int axisFont = 0, labelFont = 0, titleFont = 0, keyFont = 0;
        wxPoint2DDouble zoom;
        wxRect2DDouble view;
        wxRect areaClient;
        wxPoint origin;
        int batch = 0;
    };
    Seen seen;

    // Reads everything before calling the base, so the values are the ones the rendering set up
    // for the target rather than the screen's, and the drawing itself stays the base class's.
    void DrawAreaWindow(wxDC* dc, const wxRect& rect) override
    {
        ++seen.calls;
        seen.areaBorder = GetAreaBorderWidth();
        seen.spacing = GetPlotBorder();
        seen.cursor = GetCursorSize();
        seen.axisFont = GetAxisFont().GetPointSize();
        seen.labelFont = GetAxisLabelFont().GetPointSize();
        seen.titleFont = GetPlotTitleFont().GetPointSize();
        // The key scales its font itself, with the layout round its samples.
        const double keyScale = GetKeyDrawer()->GetFontScale();
        // At a scale of 1 the key font is read as is; otherwise it is scaled the same way the key
        // does, so it can be compared with the other three fonts.
        seen.keyFont = keyScale == 1.0 ? GetKeyFont().GetPointSize()
                                       : wxPlotScaledPointSize(GetKeyFont().GetPointSize(), keyScale);
        seen.zoom = GetZoom();
        seen.view = GetViewRect();
        seen.areaClient = GetAreaClientRect();
        // The DC may be null, in which case a default point is recorded instead of an origin.
        seen.origin = dc ? dc->GetDeviceOrigin() : wxPoint();
        // A count above zero shows that the area was drawn inside a batch.
        seen.batch = GetBatchCount();
        wxPlotCtrl::DrawAreaWindow(dc, rect);
    }
};

// Everything a rendering must leave as it found it.
struct State {
    int axisFont, labelFont, titleFont, keyFont;
    int areaBorder, spacing;
    wxSize cursor;
    wxPoint2DDouble zoom;
    wxRect2DDouble view;
    wxRect areaClient, xAxis, yAxis, area, title, xLabel, yLabel;
    wxArrayInt xTicks, yTicks;
    int charWidth, charHeight, yTextWidth;
    int redrawType, batch;
    wxRect areaWindow, xAxisWindow, yAxisWindow;

    // Aggregate initialisation fills the fields in declaration order, so a new field needs its
    // getter inserted at the matching position here and a check in ExpectSame.
    static State Of(const wxPlotCtrl* p)
    {
        return State{p->GetAxisFont().GetPointSize(),
                     p->GetAxisLabelFont().GetPointSize(),
                     p->GetPlotTitleFont().GetPointSize(),
                     p->GetKeyFont().GetPointSize(),
                     p->GetAreaBorderWidth(),
                     p->GetPlotBorder(),
                     p->GetCursorSize(),
                     p->GetZoom(),
                     p->GetViewRect(),
                     p->GetAreaClientRect(),
                     p->GetXAxisRect(),
                     p->GetYAxisRect(),
                     p->GetPlotAreaRect(),
                     p->GetPlotTitleRect(),
                     p->GetXAxisLabelRect(),
                     p->GetYAxisLabelRect(),
                     p->GetXAxisTickPositions(),
                     p->GetYAxisTickPositions(),
                     p->GetAxisFontCharWidth(),
                     p->GetAxisFontCharHeight(),
                     p->GetYAxisTextWidth(),
                     p->GetRedrawType(),
                     p->GetBatchCount(),
                     p->GetAreaWindow()->GetRect(),
                     p->GetXAxis()->GetRect(),
                     p->GetYAxis()->GetRect()};
    }
};

// Compares field by field, so a failure names the value that changed rather than just reporting
// that the two states differ.
void ExpectSame(const State& a, const State& b)
{
    EXPECT_EQ(a.axisFont, b.axisFont);
    EXPECT_EQ(a.labelFont, b.labelFont);
    EXPECT_EQ(a.titleFont, b.titleFont);
    EXPECT_EQ(a.keyFont, b.keyFont);
    EXPECT_EQ(a.areaBorder, b.areaBorder);
    EXPECT_EQ(a.spacing, b.spacing);
    EXPECT_EQ(a.cursor, b.cursor);
    EXPECT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.view, b.view);
    EXPECT_EQ(a.areaClient, b.areaClient);
    EXPECT_EQ(a.xAxis, b.xAxis);
    EXPECT_EQ(a.yAxis, b.yAxis);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.xLabel, b.xLabel);
    EXPECT_EQ(a.yLabel, b.yLabel);
    EXPECT_EQ(a.xTicks, b.xTicks);
    EXPECT_EQ(a.yTicks, b.yTicks);
    EXPECT_EQ(a.charWidth, b.charWidth);
    EXPECT_EQ(a.charHeight, b.charHeight);
    EXPECT_EQ(a.yTextWidth, b.yTextWidth);
    EXPECT_EQ(a.redrawType, b.redrawType);
    EXPECT_EQ(a.batch, b.batch);
    EXPECT_EQ(a.areaWindow, b.areaWindow);
    EXPECT_EQ(a.xAxisWindow, b.xAxisWindow);
    EXPECT_EQ(a.yAxisWindow, b.yAxisWindow);
}

class WholePlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog guard is registered before anything is created and unregistered only after
        // the frame is destroyed, so it covers the whole test.
        m_guard.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(500, 400));
        plot = new ProbePlot(frame);
        // All four fonts are set to 10 points, so each resolution case can expect one scaled size
        // for all of them.
        const wxFont ten(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        plot->SetAxisFont(ten);
        plot->SetAxisLabelFont(ten);
        plot->SetPlotTitleFont(ten);
        plot->SetKeyFont(ten);
        // Title and both axis labels are turned on so that their rectangles are part of every
        // layout being checked.
        plot->SetShowPlotTitle(true);
        plot->SetShowXAxisLabel(true);
        plot->SetShowYAxisLabel(true);
        plot->SetPlotTitle("Whole plot");

        const int n = 5;
        // The points are x = 0..4 and y = x squared, that is 0, 1, 4, 9 and 16.
        double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
        double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = i * i;
        }
        plot->AddCurve(new wxPlotData(x, y, n), true, false);
        frame->Show();
        // Pending events from showing the frame are handled before the counters are bound, so both
        // counters start at zero for the test's own work.
        testsupport::FlushEvents();
        // Skip lets the control's own handling still run after counting.
        plot->Bind(wxEVT_PLOTCTRL_VIEW_CHANGED, [this](wxPlotCtrlEvent& e) {
            ++viewEvents;
            e.Skip();
        });
        plot->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            ++sizeEvents;
            e.Skip();
        });
    }
    void TearDown() override
    {
        testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    wxFrame* frame = nullptr;
    ProbePlot* plot = nullptr;
    int viewEvents = 0;
    int sizeEvents = 0;

private:
    testsupport::FailOnUnexpectedDialog m_guard{wxID_OK};
};

TEST_F(WholePlotTest, ScalesFontsAndSizesForTheResolutionWhileDrawing)
{
    struct Case {
        double dpi;
        int width, height;
        int font, areaBorder, spacing, cursor;
    };
    // Expected values per resolution: 600 dpi is a scale of 600/72 ≈ 8.33, so 10 points becomes
    // 83. A cursor of -1 turns the cursor check off for that case.
    const Case cases[] = {
        {72.0, 800, 600, 10, 1, 5, 2},
        {600.0, 3000, 2400, 83, 9, 38, 18},
        {7.2, 400, 300, 2, 0, 0, -1},  // 10 x 0.1 = 1 point: drawn at 2
    };
    for (const Case& c : cases) {
        wxBitmap bitmap(c.width, c.height, 24);
        wxMemoryDC dc(bitmap);
        // Reset so that calls counts this rendering only, and a stale value cannot satisfy the
        // checks.
        plot->seen = ProbePlot::Seen();
        plot->DrawWholePlot(&dc, wxRect(0, 0, c.width, c.height), c.dpi);
        ASSERT_EQ(plot->seen.calls, 1) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.axisFont, c.font) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.labelFont, c.font) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.titleFont, c.font) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.keyFont, c.font) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.areaBorder, c.areaBorder) << c.dpi << " dpi";
        EXPECT_EQ(plot->seen.spacing, c.spacing) << c.dpi << " dpi";
        if (c.cursor >= 0) {
            EXPECT_EQ(plot->seen.cursor, wxSize(c.cursor, c.cursor)) << c.dpi << " dpi";
        }
        EXPECT_GT(plot->seen.batch, 0) << "drawn inside a batch";
    }
}

// A target larger than the screen must show the same view, so the zoom grows with the area: for
// example, an area 900 pixels wide showing a view 4 units wide needs a zoom of 225.
TEST_F(WholePlotTest, TheSameViewFillsTheTargetArea)
{
    const wxRect2DDouble view = plot->GetViewRect();
    const wxRect screenArea = plot->GetAreaClientRect();
    wxBitmap bitmap(1000, 800, 24);
    wxMemoryDC dc(bitmap);
    plot->DrawWholePlot(&dc, wxRect(0, 0, 1000, 800), 72.0);
    const ProbePlot::Seen& seen = plot->seen;
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.view, view);
    EXPECT_GT(seen.areaClient.width, screenArea.width);
    EXPECT_GT(seen.areaClient.height, screenArea.height);
    // The tolerance is relative to the view's size, so it holds for any view width.
    EXPECT_NEAR(seen.areaClient.width / seen.zoom.m_x, view.m_width, 1e-9 * view.m_width);
    EXPECT_NEAR(seen.areaClient.height / seen.zoom.m_y, view.m_height, 1e-9 * view.m_height);
}

TEST_F(WholePlotTest, LeavesTheControlAsItWasWithoutLayoutsOrNotifications)
{
    // 1 dpi shrinks everything far below the screen's sizes, testing the lower extreme.
    for (double dpi : {72.0, 300.0, 1.0}) {
        const State before = State::Of(plot);
        wxBitmap bitmap(1200, 900, 24);
        wxMemoryDC dc(bitmap);
        plot->DrawWholePlot(&dc, wxRect(10, 10, 1100, 800), dpi);
        // Any events the rendering posted are handled here, so they would show up in the counters
        // checked below.
        testsupport::FlushEvents();
        ExpectSame(State::Of(plot), before);
        EXPECT_EQ(viewEvents, 0) << dpi << " dpi";
        EXPECT_EQ(sizeEvents, 0) << dpi << " dpi";
    }
}

TEST_F(WholePlotTest, DrawsOnlyInsideTheRectangleAndLeavesTheOriginThere)
{
    const wxColour yellow(255, 255, 0);
    // The background colour fills the area and axes with non-white pixels; on a white-cleared
    // bitmap, any ink outside the rectangle then shows up.
    plot->SetBackgroundColour(yellow);
    wxBitmap bitmap(600, 500, 24);
    const wxRect rect(50, 40, 400, 300);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        plot->DrawWholePlot(&dc, rect, 72.0);
        // The rendering leaves the device origin at the rectangle's top-left corner.
        EXPECT_EQ(dc.GetDeviceOrigin(), rect.GetTopLeft());
    }
    const wxImage image = bitmap.ConvertToImage();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
            if (rect.Contains(x, y))
                inside += !white;
            else
                outside += !white;
        }
    }
    EXPECT_EQ(outside, 0);
    // More than half of 400 × 300 = 120000 pixels, so more than 60000, must be non-white.
    EXPECT_GT(inside, rect.width * rect.height / 2);  // axes and area are filled
}

// None of the five calls may draw anything or change the control: a null DC, then zero, negative,
// NaN and infinite resolutions.
TEST_F(WholePlotTest, RefusesAMissingContextOrAResolutionThatIsNotPositive)
{
    const State before = State::Of(plot);
    plot->DrawWholePlot(nullptr, wxRect(0, 0, 100, 100), 72.0);
    wxBitmap bitmap(200, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (double dpi : {0.0, -72.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
            plot->DrawWholePlot(&dc, wxRect(0, 0, 200, 200), dpi);
    }
    // Zero area drawings across all five calls, and every pixel is still white.
    EXPECT_EQ(plot->seen.calls, 0);
    EXPECT_EQ(testsupport::CountPixels(bitmap, *wxWHITE), 200 * 200);
    ExpectSame(State::Of(plot), before);
}

TEST_F(WholePlotTest, ATinyTargetDrawsNothingOrStaysInside)
{
    wxBitmap bitmap(60, 60, 24);
    const State before = State::Of(plot);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // A 1 × 1 target is too small to lay out, so the area is never drawn.
        plot->DrawWholePlot(&dc, wxRect(5, 5, 1, 1), 72.0);
        EXPECT_EQ(plot->seen.calls, 0);
        // The fonts alone are larger than the target here.
        dc.SetDeviceOrigin(0, 0);
        // At 600 dpi the fonts are about 83 points; the only requirement is that no pixel outside
        // the target changes.
        plot->DrawWholePlot(&dc, wxRect(10, 10, 30, 20), 600.0);
    }
    ExpectSame(State::Of(plot), before);
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (wxRect(10, 10, 30, 20).Contains(x, y))
                continue;
            ASSERT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), *wxWHITE)
                << x << "," << y;
        }
    }
}

}  // namespace

namespace {

// Dense data with dots and a selected range: the drawing that takes every
// way of the drawing pipeline.
void AddDenseCurve(wxPlotCtrl* plot)
{
    // A 20000-point random walk: a 64-bit linear congruential generator seeded at 77 makes the run
    // the same every time.
    const int n = 20000;
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    unsigned long long s = 77;
    double v = 0;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give a value in [0, 1); subtracting 0.5 gives a step in
        // [-0.5, 0.5).
        v += (double(s >> 11) / double(1ULL << 53) - 0.5);
        // The x values are spaced 0.01 apart, so they run from 0 to 199.99.
        x[i] = i * 0.01;
        y[i] = v;
    }
    plot->AddCurve(new wxPlotData(x, y, n), true, false);
    plot->SetDrawSymbols(true);
    plot->SetDrawLines(true);
    // Selects point indices 5000 to 9000 of the active curve, so the selected drawing path is
    // taken too.
    plot->GetDataCurveSelection(plot->GetActiveIndex())->AddRange(wxIntRange(5000, 9000));
}

// Always draws at 72 dpi on a white-cleared bitmap. The DC lives in its own scope so the bitmap is
// released from it before ConvertToImage.
wxImage RenderWhole(wxPlotCtrl* plot, const wxSize& size, const wxRect& rect)
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        plot->DrawWholePlot(&dc, rect, 72.0);
    }
    return bitmap.ConvertToImage();
}

} // namespace

// Export draws the area through a shifted device origin; the drawing is the
// same wherever the plot lands, and the same as the plain drawing.
TEST_F(WholePlotTest, DenseDataGetTheSamePixelsAtAnyOriginAndAsThePlainDrawing)
{
    // The plot is drawn three times: at (0,0) in a bitmap of its own size, shifted to (31,17) in a
    // 460 × 340 bitmap, and shifted again with the plain drawing.
    AddDenseCurve(plot);
    const wxSize size(400, 300);
    const wxImage atZero = RenderWhole(plot, size, wxRect(wxPoint(0, 0), size));
    const wxImage shifted = RenderWhole(plot, wxSize(460, 340), wxRect(wxPoint(31, 17), size));
    wxImage plain;
    {
        // The scope object lasts only until the closing brace, so only the third rendering is made
        // under it.
        const wxPlotDrawerBase::ReducedDrawingScope plainly(false);
        plain = RenderWhole(plot, wxSize(460, 340), wxRect(wxPoint(31, 17), size));
    }

    int differing = 0, plainDiffering = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Three bytes per pixel. Plot pixel (x,y) sits at (x+31, y+17) in the wider images;
            // for example, (0,0) starts at byte 3 × (17 × 460 + 31) = 23553.
            const unsigned char* p = atZero.GetData() + 3 * (y * size.x + x);
            const unsigned char* q = shifted.GetData() + 3 * ((y + 17) * 460 + x + 31);
            const unsigned char* r = plain.GetData() + 3 * ((y + 17) * 460 + x + 31);
            differing += memcmp(p, q, 3) != 0;
            plainDiffering += memcmp(q, r, 3) != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(plainDiffering, 0);
}

// With fonts and pens at the screen's scale, the exported area is the
// screen's area: the same fast drawing, no smoothing.
TEST_F(WholePlotTest, AtTheScreensScaleTheAreaIsTheScreensArea)
{
    AddDenseCurve(plot);
    // 25.4/72 mm is one point, which is one pixel at 72 dpi, so printed pens match the screen's.
    plot->SetPrintPenWidth(25.4 / 72.0);
    testsupport::FlushEvents();
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    // Builds the screen's own area bitmap for the current area rectangle, to be compared with the
    // export.
    area->CreateBitmap(plot->GetAreaClientRect());
    const wxImage screen = area->GetBitmap().ConvertToImage();

    const wxSize client = plot->GetClientSize();
    const wxImage whole = RenderWhole(plot, client, wxRect(wxPoint(0, 0), client));
    const wxRect a = plot->GetPlotAreaRect();
    // The comparison indexes both images using the screen bitmap's width, so that width must match
    // the area's.
    ASSERT_EQ(screen.GetWidth(), plot->GetAreaClientRect().width);
    int differing = 0;
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            differing += memcmp(screen.GetData() + 3 * (y * screen.GetWidth() + x),
                                whole.GetData() + 3 * ((y + a.y) * client.x + x + a.x), 3) != 0;
    EXPECT_EQ(differing, 0);
}

// ---- Tick labels on the target ----

namespace {

// Records the ticks a whole-plot rendering draws, and can hold the tick
// steps at the screen's while it draws (the rendering as it was before it
// learnt to choose a step for its target).
class TickProbePlot : public wxPlotCtrl {
public:
    explicit TickProbePlot(wxWindow* parent) : wxPlotCtrl(parent, wxID_ANY) {}

    // When both this and recording are set, AutoCalcTicks does nothing, so the steps chosen for
    // the screen are reused during the rendering.
    bool keepScreenSteps = false;
    bool recording = false;
    wxArrayInt xPositions, yPositions;
    wxArrayString xLabels, yLabels;
    wxFont font;

    void AutoCalcTicks(bool xAxis) override
    {
        if (!(recording && keepScreenSteps))
            wxPlotCtrl::AutoCalcTicks(xAxis);
    }
    // Records after the base has computed the positions and labels. The axis font taken here is
    // the one in use for the target, and LabelOverlap measures in it.
    void CalcXAxisTickPositions() override
    {
        wxPlotCtrl::CalcXAxisTickPositions();
        if (recording) {
            xPositions = GetXAxisTickPositions();
            xLabels = GetXAxisTickLabels();
            font = GetAxisFont();
        }
    }
    void CalcYAxisTickPositions() override
    {
        wxPlotCtrl::CalcYAxisTickPositions();
        if (recording) {
            yPositions = GetYAxisTickPositions();
            yLabels = GetYAxisTickLabels();
        }
    }

    // The ticks a rendering of the given size draws, recorded, without its
    // pixels: its layout chooses them (on a DC that measures its texts as
    // the target's would) and drawing keeps them.
    void Lay(const wxSize& size, double dpi, bool screenSteps)
    {
        // A small scratch bitmap is enough because only text measuring and the layout are needed,
        // not pixels.
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC dc(scratch);
        recording = true;
        keepScreenSteps = screenSteps;
        { const WholePlotLayout layout(*this, dc, size, dpi); }
        recording = false;
        keepScreenSteps = false;
    }

    // Same flag handling as Lay, but a full rendering onto a white bitmap of the given size at the
    // origin.
    wxImage Render(const wxSize& size, double dpi, bool screenSteps)
    {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            recording = true;
            keepScreenSteps = screenSteps;
            DrawWholePlot(&dc, wxRect(wxPoint(0, 0), size), dpi);
            recording = false;
            keepScreenSteps = false;
        }
        return bitmap.ConvertToImage();
    }
};

// Where neighbouring labels of the last rendering run into each other, as
// text extents measured in the font they were drawn in: "" when none do.
std::string LabelOverlap(const TickProbePlot& plot)
{
    // The font is passed explicitly to GetTextExtent, so the scratch DC's own font plays no part
    // in the measurements.
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    auto extent = [&](const wxString& text) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &plot.font);
        return wxSize(w, h);
    };
    // Overlap when a label's start plus its width passes the next tick: ticks at 100 and 130 with
    // a 20-pixel label end at 120, which fits; a 35-pixel label does not.
    for (size_t i = 1; i < plot.xPositions.GetCount(); ++i) {
        // x labels start at their tick.
        if (plot.xPositions[i - 1] + extent(plot.xLabels[i - 1]).x > plot.xPositions[i])
            return "x \"" + plot.xLabels[i - 1].ToStdString() + "\" and \"" + plot.xLabels[i].ToStdString() + "\"";
    }
    // y positions decrease as values rise, so the gap is the previous position minus the next one.
    // For example, ticks at 200 and 190 with 12-pixel labels leave a gap of 10 < 12, which is an
    // overlap.
    for (size_t i = 1; i < plot.yPositions.GetCount(); ++i) {
        // y labels hang from their tick, higher values higher up.
        const int h = std::max(extent(plot.yLabels[i - 1]).y, extent(plot.yLabels[i]).y);
        if (plot.yPositions[i - 1] - plot.yPositions[i] < h)
            return "y \"" + plot.yLabels[i - 1].ToStdString() + "\" and \"" + plot.yLabels[i].ToStdString() + "\"";
    }
    return "";
}

class WholePlotTicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The curve is 50 points of sin(0.3 i) for i = 0..49, with the frame at its default size.
        m_guard.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "ticks");
        plot = new TickProbePlot(frame);
        std::vector<double> xs, ys;
        for (int i = 0; i < 50; ++i) {
            xs.push_back(i);
            ys.push_back(std::sin(i * 0.3));
        }
        plot->AddCurve(plotctrltest::MakeData(xs, ys), true, false);
        frame->Show();
        testsupport::FlushEvents();
    }
    void TearDown() override
    {
        testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    // A window of the given client size showing the view, its ticks chosen.
    void ShowView(const wxSize& client, const wxRect2DDouble& view)
    {
        // Events are flushed after the resize and again after the view change, so each is handled
        // before the next and the ticks are chosen for the final size and view.
        frame->SetClientSize(client);
        testsupport::FlushEvents();
        plot->SetViewRect(view);
        testsupport::FlushEvents();
    }

    double Uniform(double lo, double hi)
    {
        // Same generator as AddDenseCurve, advanced on every call. The sequence repeats between
        // runs but depends on call order, so an added call shifts every later value.
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * (double(m_seed >> 11) / double(1ULL << 53));
    }
    wxRect2DDouble RandomView()
    {
        // Width and height are log-uniform between 10^-3 and 10^6. The origin lies within ±60
        // sizes of zero; an exponent of 2 gives w = 100 and x in [-6000, 6000).
        const double w = std::pow(10.0, Uniform(-3.0, 6.0));
        const double h = std::pow(10.0, Uniform(-3.0, 6.0));
        return wxRect2DDouble(Uniform(-60.0, 60.0) * w, Uniform(-60.0, 60.0) * h, w, h);
    }

    wxFrame* frame = nullptr;
    TickProbePlot* plot = nullptr;
    unsigned long long m_seed = 20261215;

private:
    testsupport::FailOnUnexpectedDialog m_guard{wxID_OK};
};

// A large window zoomed to x steps of 5, exported small: the screen's step
// would run the labels together ("190195200205..."), so the target gets a
// step of its own from the same rule.
TEST_F(WholePlotTicks, ASmallExportOfALargeWindowGetsAStepItsLabelsFit)
{
    // A view 100 units wide on an 1800-pixel window gives a step of at most 5, which is asserted
    // below.
    ShowView(wxSize(1800, 1000), wxRect2DDouble(150.0, -1.0, 100.0, 2.0));
    const double screenStep = plot->GetXAxisTickStep();
    ASSERT_LE(screenStep, 5.0);

    // Laid out with the screen's steps on a 500 × 350 target; the labels are expected to overlap.
    plot->Lay(wxSize(500, 350), 72.0, true);
    EXPECT_NE(LabelOverlap(*plot), "") << "the screen's steps overlap on this target";

    // Laid out with the step chosen for the target; no labels may overlap.
    plot->Lay(wxSize(500, 350), 72.0, false);
    EXPECT_EQ(LabelOverlap(*plot), "");
    ASSERT_GE(plot->xLabels.GetCount(), 2u);
    double a = 0, b = 0;
    // ToCDouble parses in the C locale. A wider gap between the first two labels than the screen
    // step shows that a coarser step was chosen.
    ASSERT_TRUE(plot->xLabels[0].ToCDouble(&a) && plot->xLabels[1].ToCDouble(&b));
    EXPECT_GT(b - a, screenStep);
    // The screen keeps its own step.
    EXPECT_EQ(plot->GetXAxisTickStep(), screenStep);
}

// Seeded random windows, views and targets (images and pages): labels never
// overlap on the target.
TEST_F(WholePlotTicks, NeighbouringLabelsNeverOverlapOnRandomTargets)
{
    int screenStepsOverlapped = 0;
    // 40 windows × 3 targets make 120 layouts; the third target is at 150 dpi, with its size grown
    // by 150/72 ≈ 2.08.
    for (int trial = 0; trial < 40; ++trial) {
        const wxSize client(int(Uniform(300, 1800)), int(Uniform(220, 1000)));
        const wxRect2DDouble view = RandomView();
        ShowView(client, view);
        for (int target = 0; target < 3; ++target) {
            const double dpi = target == 2 ? 150.0 : 72.0;
            const double grow = dpi / 72.0;
            const wxSize size(int(Uniform(150, 1400) * grow), int(Uniform(120, 1000) * grow));
            // Describes the case in the failure message, so a failing random case can be
            // reproduced by hand.
            const std::string where = "window " + std::to_string(client.x) + "x" + std::to_string(client.y) +
                                      " view x " + std::to_string(view.m_x) + " +" + std::to_string(view.m_width) +
                                      ", y " + std::to_string(view.m_y) + " +" + std::to_string(view.m_height) +
                                      ", target " + std::to_string(size.x) + "x" + std::to_string(size.y) + " at " +
                                      std::to_string(int(dpi)) + " dpi";
            plot->Lay(size, dpi, true);
            // Counts the cases where the screen's steps overlap. The final check on this count
            // shows the random cases really exercise step choice.
            screenStepsOverlapped += LabelOverlap(*plot) != "";
            plot->Lay(size, dpi, false);
            EXPECT_EQ(LabelOverlap(*plot), "") << where;
        }
    }
    // The cases hold targets where the screen's steps did overlap.
    EXPECT_GT(screenStepsOverlapped, 5);
}

// An export at the window's own size keeps the screen's ticks: the same
// pixels as a rendering that never looks for another step.
TEST_F(WholePlotTicks, AnExportAtTheScreensSizeIsTheRenderingWithTheScreensSteps)
{
    // 25 windows, each rendered at its own client size, once with the screen's steps and once with
    // the step chosen for the target.
    for (int trial = 0; trial < 25; ++trial) {
        const wxSize client(int(Uniform(300, 1800)), int(Uniform(220, 1000)));
        ShowView(client, RandomView());
        const wxSize size = plot->GetClientSize();
        const wxImage kept = plot->Render(size, 72.0, true);
        // Taken after the first rendering, whose labels the probe recorded, for context in the
        // failure message.
        const std::string overlap = LabelOverlap(*plot);
        const wxImage chosen = plot->Render(size, 72.0, false);
        ASSERT_EQ(kept.GetSize(), chosen.GetSize());
        // Compares the whole RGB buffer, width × height × 3 bytes.
        EXPECT_EQ(std::memcmp(kept.GetData(), chosen.GetData(), size_t(size.x) * size.y * 3), 0)
            << "window " << client.x << "x" << client.y << (overlap.empty() ? "" : ", screen labels overlap: ")
            << overlap;
    }
}

}  // namespace

// ---- Dots on the target ----

namespace {

void SetAllPens(wxPlotCurve* curve, const wxColour& colour, int width)
{
    // Sets the same colour and width for each of the pen indices 0, 1 and 2, so the colour is the
    // same whatever state a dot is drawn in.
    for (int state = 0; state < 3; ++state)
        curve->SetPen(state, wxGenericPen(wxGenericColour(colour), width));
}

} // namespace

// A data curve's dots and the dots on a formula curve's selected columns
// follow one rule on every target: at any resolution and pen width a dot of
// either is as tall as a dot of the other (the data curve's grow with the
// target). Random resolutions and pen widths, seeded.
TEST_F(WholePlotTest, FormulaCurveDotsScaleWithTheTargetAsDataCurveDotsDo)
{
    const wxColour green(0, 255, 0), red(255, 0, 0);
    // The fixture's curve is removed. Fit is off so the view set below stays, and grid and lines
    // are off so only dots carry the two colours.
    plot->DeleteCurve(0);
    plot->SetFitOnNewCurve(false);
    plot->SetShowKey(false);  // its samples are in the curves' colours
    plot->SetDrawGrid(false);
    plot->SetDrawLines(false);
    plot->SetDrawSymbols(true);
    const int n = 3;
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    // Three data points at x = 2, 5 and 8, all at y = 7.
    for (int i = 0; i < n; ++i) {
        x[i] = 2.0 + 3.0 * i;
        y[i] = 7.0;
    }
    wxPlotData* data = new wxPlotData(x, y, n);
    plot->AddCurve(data, false, false);
    plotctrltest::LineCurve* level = plotctrltest::NewLevelCurve(3.0);
    plot->AddCurve(level, true, false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    // Selects x from 3 to 7 on curve 1, the level curve, so dots are drawn on its selected
    // columns.
    plot->SelectXRange(1, wxDoubleRange(3.0, 7.0));

    // A fixed seed makes the six random cases the same in every run.
    std::mt19937 rng(2807);
    const double dpis[] = { 72.0, 288.0 };
    for (int trial = 0; trial < 8; ++trial) {
        // The first two trials are fixed at 72 and 288 dpi with pen width 1; the rest use 50 to
        // 400 dpi and widths of 1 to 3.
        const double dpi = trial < 2 ? dpis[trial] : std::uniform_real_distribution<double>(50.0, 400.0)(rng);
        const int width = trial < 2 ? 1 : std::uniform_int_distribution<int>(1, 3)(rng);
        SetAllPens(plot->GetCurve(0), green, width);
        SetAllPens(plot->GetCurve(1), red, width);
        // The target grows with the resolution: at 288 dpi it is 1600 × 1200.
        const wxSize size(int(400 * dpi / 72), int(300 * dpi / 72));
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            plot->DrawWholePlot(&dc, wxRect(wxPoint(0, 0), size), dpi);
        }
        const wxImage image = bitmap.ConvertToImage();
        const int dataDot = testsupport::InkHeight(image, green);
        // The data dot must be taller than 3 pixels for an equal height to be a meaningful
        // comparison.
        ASSERT_GT(dataDot, 3) << dpi << " dpi";
        EXPECT_EQ(testsupport::InkHeight(image, red), dataDot) << dpi << " dpi, pen width " << width;
    }
}
