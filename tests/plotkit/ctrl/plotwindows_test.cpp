// The area and axis windows and the painting of the plot control: paint
// order, cached bitmaps, overlays, strip redraws, pixels.
#include "plotctrl_input.h"

#include "plotkit/ctrl/plotwindows.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/textctrl.h>

using namespace plotctrltest;
using testsupport::CountPixels;
using testsupport::FlushEvents;
using testsupport::PixelAt;

namespace {

// Records the drawing operations in the order they run.
class RecordingPlotCtrl : public TestPlotCtrl {
public:
    using TestPlotCtrl::TestPlotCtrl;

    // Each override pushes its name before delegating to the base, so a hook that the base
    // DrawAreaWindow calls from inside itself lands after "area" in the record, and the record
    // follows the real call order.
    void DrawAreaWindow(wxDC* dc, const wxRect& rect) override
    {
        calls.push_back("area");
        TestPlotCtrl::DrawAreaWindow(dc, rect);
    }
    void DrawTickMarks(wxDC* dc, const wxRect& rect) override
    {
        calls.push_back("ticks");
        TestPlotCtrl::DrawTickMarks(dc, rect);
    }
    void DrawMarkers(wxDC* dc, const wxRect& rect) override
    {
        calls.push_back("markers");
        TestPlotCtrl::DrawMarkers(dc, rect);
    }
    // The curve index goes into the name, so a test can check which curve is drawn before which,
    // for example "data2" before "data0" when curve 0 is active.
    void DrawDataCurve(wxDC* dc, wxPlotData* curve, int index, const wxRect& rect) override
    {
        calls.push_back("data" + std::to_string(index));
        TestPlotCtrl::DrawDataCurve(dc, curve, index, rect);
    }
    void DrawSampledCurve(wxDC* dc, wxPlotCurve* curve, int index, const wxRect& rect) override
    {
        calls.push_back("sampled" + std::to_string(index));
        TestPlotCtrl::DrawSampledCurve(dc, curve, index, rect);
    }
    void DrawDataCursor(wxDC* dc) override
    {
        calls.push_back("cursor");
        TestPlotCtrl::DrawDataCursor(dc);
    }
    void DrawKey(wxDC* dc) override
    {
        calls.push_back("key");
        TestPlotCtrl::DrawKey(dc);
    }
    void DrawCrosshairCursor(wxDC* dc, const wxPoint& pos) override
    {
        calls.push_back("crosshair");
        TestPlotCtrl::DrawCrosshairCursor(dc, pos);
    }
    // Recorded as "band"; the tests treat it as the last step of one area paint, and it is
    // recorded even when every redraw flag is cleared.
    void DrawMouseMarker(wxDC* dc, int type, const wxRect& rect) override
    {
        calls.push_back("band");
        TestPlotCtrl::DrawMouseMarker(dc, type, rect);
    }
    // Recorded so the area tests can drop it: the axis window may paint in between the steps of an
    // area paint.
    void DrawXAxis(wxDC* dc, bool refresh) override
    {
        calls.push_back("xaxis");
        TestPlotCtrl::DrawXAxis(dc, refresh);
    }

    // Appended by every override above. SetUp and the tests clear it before the action they
    // measure, so earlier paints do not count.
    std::vector<std::string> calls;
};

// Frame, panel and a 420 by 320 recording plot at the panel's origin.
class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(NULL, wxID_ANY, "paint", wxDefaultPosition, wxSize(600, 500));
        panel = new wxPanel(frame);
        plot = new RecordingPlotCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(420, 320));
        frame->Show();
        FlushEvents();
        // One real paint at start-up builds the cached bitmap, which later tests expect to exist,
        // for example ResizedAreaGetsANewBitmapOfItsSize.
        PaintNow();
        // Drops the start-up paint's record, so each test begins with an empty list.
        plot->calls.clear();
    }
    // Destroying the frame takes the panel and the plot with it.
    void TearDown() override { testsupport::DestroyNow(frame); }

    // A real paint of the area window (or of the x axis): the toolkit paints
    // on its frame clock, so the loop runs until the window's paint handler
    // has run.
    void PaintNow() { PaintAndWait(plot->GetAreaWindow()); }
    void PaintAxisNow() { PaintAndWait(plot->GetXAxis()); }

    // The area drawn into a fresh memory bitmap without smoothing.
    wxBitmap RenderArea()
    {
        // The bitmap matches the area's client rectangle. DrawAreaWindow is called directly, so
        // the cached bitmap and the redraw flags play no part.
        const wxRect r = plot->GetAreaClientRect();
        wxBitmap bmp(r.width, r.height, 24);
        wxMemoryDC mdc(bmp);
        // Not every memory context has a graphics context. Antialiasing is turned off only where
        // one exists, so that drawn pixels keep exact colours.
        if (wxGraphicsContext* gc = mdc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        // A red ground shows any pixel that the area draw left untouched.
        mdc.SetBackground(*wxRED_BRUSH);
        mdc.Clear();
        plot->DrawAreaWindow(&mdc, r);
        // Detaches the bitmap from the context before it is returned.
        mdc.SelectObject(wxNullBitmap);
        return bmp;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    RecordingPlotCtrl* plot = nullptr;
};

} // namespace

TEST_F(PaintFixture, AreaPaintDrawsThePartsInOrder)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({-5, 5}, {-5, 5}), false);
    plot->AddCurve(new LineCurve(1, 0, wxRect2DDouble(-5, -5, 10, 10)), false);
    plot->AddCurve(MakeData({-5, 5}, {5, -5}), false);
    plot->SetActiveIndex(0); // the lowest index is still drawn last
    plot->calls.clear();

    PaintNow();
    // Background, ticks and markers come first. Then the inactive curves follow in index order (1,
    // then 2), and the active curve 0 comes last. The cursor, the key and the band overlay end the
    // paint.
    const std::vector<std::string> expected = {"area",   "ticks", "markers", "sampled1", "data2",
                                               "data0", "cursor", "key",     "band"};
    // The axis window may paint in between; the area's own sequence counts.
    std::vector<std::string> area;
    // Stops at the first "band", so a second area paint that slipped into the loop adds nothing.
    for (const std::string& c : plot->calls) {
        if (c != "xaxis")
            area.push_back(c);
        if (c == "band")
            break; // the end of one area paint
    }
    EXPECT_EQ(area, expected);
    // The paint has consumed the area flag.
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_AREA);
}

TEST_F(PaintFixture, PaintWithoutTheFlagOnlyCopiesTheBitmap)
{
    // With no flag set, the area's parts are not drawn again. Only the band overlay, which is
    // drawn on every paint, remains.
    plot->SetRedrawType(0);
    PaintNow();
    EXPECT_EQ(plot->calls, (std::vector<std::string>{"band"}));
}

TEST_F(PaintFixture, BlockedPaintDrawsNothingAndKeepsTheFlags)
{
    // With the blocked flag set, a paint records no call at all, not even the band. Both flags are
    // left exactly as they were set.
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_BLOCKED | wxPLOTCTRL_REDRAW_PLOT);
    PaintNow();
    EXPECT_TRUE(plot->calls.empty());
    EXPECT_EQ(plot->GetRedrawType(), wxPLOTCTRL_REDRAW_BLOCKED | wxPLOTCTRL_REDRAW_PLOT);
}

TEST_F(PaintFixture, AxisPaintClearsItsOwnFlag)
{
    // Both axis flags are set but only the x axis paints. Exactly one "xaxis" call is recorded,
    // and only its own flag is checked as cleared.
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_XAXIS | wxPLOTCTRL_REDRAW_YAXIS);
    PaintAxisNow();
    EXPECT_EQ(std::count(plot->calls.begin(), plot->calls.end(), "xaxis"), 1);
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_XAXIS);
    EXPECT_TRUE(plot->GetXAxis()->GetBitmap().IsOk());
    // The axis bitmap is sized to the axis window's client area.
    EXPECT_EQ(plot->GetXAxis()->GetBitmap().GetSize(), plot->GetXAxis()->GetClientSize());
}

TEST_F(PaintFixture, ResizedAreaGetsANewBitmapOfItsSize)
{
    ASSERT_TRUE(plot->GetAreaWindow()->GetBitmap().IsOk());
    // After the resize, events and a paint, the cached bitmap follows the new area client
    // rectangle, not the 420 by 320 start.
    plot->SetSize(500, 400);
    FlushEvents();
    PaintNow();
    const wxRect r = plot->GetAreaClientRect();
    EXPECT_EQ(plot->GetAreaWindow()->GetBitmap().GetSize(), wxSize(r.width, r.height));
}

TEST_F(PaintFixture, CrosshairOnlyInsideTheArea)
{
    plot->SetCrosshairCursor(true); // forgets the last position
    plot->SetRedrawType(0);
    plot->calls.clear();
    // With the flags cleared and no known mouse position, no crosshair is drawn; only the band
    // remains.
    PaintNow();
    EXPECT_EQ(plot->calls, (std::vector<std::string>{"band"}));

    // (10, 10) lies inside the area, so the next paint draws the crosshair before the band.
    plot->GetAreaWindow()->SetLastMousePosition(wxPoint(10, 10));
    plot->calls.clear();
    PaintNow();
    EXPECT_EQ(plot->calls, (std::vector<std::string>{"crosshair", "band"}));
}

TEST_F(PaintFixture, RubberBandIsDrawnOverTheCachedBitmap)
{
    plot->SetRedrawType(0);
    // A 40 by 30 band at (20, 20). The paint runs with the flags cleared, so the cache is not
    // rebuilt.
    plot->GetAreaWindow()->SetMouseRect(wxRect(20, 20, 40, 30));
    PaintNow();
    // A paint never puts the band into the cache.
    const wxBitmap& cached = plot->GetAreaWindow()->GetBitmap();
    EXPECT_NE(PixelAt(cached, 20, 20), *wxBLACK);

    // Drawn on a memory bitmap: a dotted black rectangle, also when dragged
    // up and left (negative extents).
    for (const wxRect& band : {wxRect(20, 20, 40, 30), wxRect(60, 50, -40, -30)}) {
        wxBitmap bmp(100, 100, 24);
        wxMemoryDC mdc(bmp);
        if (wxGraphicsContext* gc = mdc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        mdc.SetBackground(*wxWHITE_BRUSH);
        mdc.Clear();
        // Drawn straight onto a white memory bitmap, outside the paint path.
        plot->DrawMouseMarker(&mdc, wxPLOTCTRL_MARKER_RECT, band);
        mdc.SelectObject(wxNullBitmap);
        // More than 20 black pixels means an outline was drawn. (40, 35) is the middle of the
        // band's span, x 20 to 60 and y 20 to 50, and staying white shows the band is not filled.
        // wxRect(60, 50, -40, -30) spans the same pixels.
        EXPECT_GT(CountPixels(bmp, *wxBLACK), 20);
        EXPECT_EQ(PixelAt(bmp, 40, 35), *wxWHITE);
    }

    // No band for a zero extent, whatever the shape.
    wxBitmap bmp(100, 100, 24);
    wxMemoryDC mdc(bmp);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    // An x-range marker whose height is zero.
    plot->DrawMouseMarker(&mdc, wxPLOTCTRL_MARKER_XRANGE, wxRect(10, 10, 20, 0));
    mdc.SelectObject(wxNullBitmap);
    EXPECT_EQ(CountPixels(bmp, *wxBLACK), 0);
}

TEST_F(PaintFixture, AreaPixels)
{
    plot->SetFitOnNewCurve(false);
    plot->SetCorrectTicks(false);
    plot->SetShowKey(false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
    const wxRect r = plot->GetAreaClientRect();

    wxBitmap bmp = RenderArea();
    // Border over the whole rectangle, background inside.
    EXPECT_EQ(PixelAt(bmp, 0, 0), *wxBLACK);
    EXPECT_EQ(PixelAt(bmp, r.width - 1, r.height - 1), *wxBLACK);
    // Grid lines at the tick columns, full height.
    const wxArrayInt& ticks = plot->GetXAxisTickPositions();
    ASSERT_GE(ticks.size(), 3u);
    // The second tick column lies away from the border. The grey pixels at mid-height and at row 2
    // show a full-height grid line, and the white pixel at column + 1 shows the line is one pixel
    // wide.
    const int column = ticks[1];
    EXPECT_EQ(PixelAt(bmp, column, r.height / 2), *wxLIGHT_GREY);
    EXPECT_EQ(PixelAt(bmp, column, 2), *wxLIGHT_GREY);
    EXPECT_EQ(PixelAt(bmp, column + 1, r.height / 2), *wxWHITE);

    // Without the grid the ticks are 10-pixel strokes up from the bottom.
    plot->SetDrawGrid(false);
    // Re-rendered after the grid is turned off, using the same tick column.
    bmp = RenderArea();
    EXPECT_EQ(PixelAt(bmp, column, r.height - 5), *wxLIGHT_GREY);
    EXPECT_EQ(PixelAt(bmp, column, r.height / 2), *wxWHITE);
    // The y ticks run in from the left edge: grey at x 5, white at x 20.
    const int row = plot->GetYAxisTickPositions()[1];
    EXPECT_EQ(PixelAt(bmp, 5, row), *wxLIGHT_GREY);
    EXPECT_EQ(PixelAt(bmp, 20, row), *wxWHITE);
}

TEST_F(PaintFixture, ActiveCurveLiesOnTop)
{
    plot->SetFitOnNewCurve(false);
    plot->SetShowKey(false);
    plot->SetDrawGrid(false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    // Two identical curves; the first is active and must cover the second.
    plot->AddCurve(MakeData({0, 10}, {5, 5}), false);
    plot->AddCurve(MakeData({0, 10}, {5, 5}), false);
    plot->SetActiveIndex(0);

    const wxBitmap bmp = RenderArea();
    const int row = plot->GetClientCoordFromPlotY(5);
    // Both lines cover this pixel, so its colour is the colour of the curve drawn last. The test
    // expects blue there, the colour it takes the active curve to have.
    EXPECT_EQ(PixelAt(bmp, plot->GetAreaClientRect().width / 2, row), *wxBLUE);
}

TEST_F(PaintFixture, StripRedrawLeavesNoTraceOfAMovedCursor)
{
    plot->SetFitOnNewCurve(false);
    plot->SetShowKey(false);
    plot->SetDrawGrid(false);
    plot->SetDrawSymbols(false);
    // With no symbols and no grid, the green cursor is the only green to be found.
    plot->SetCursorSize(4);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    // Points at x 1, 3, 5, 7, 9, all on y 5.
    plot->AddCurve(MakeData({1, 3, 5, 7, 9}, {5, 5, 5, 5, 5}), true);
    // Sets the cursor directly to curve 0, point 1, which is x 3.
    plot->m_cursorCurveIndex = 0;
    plot->m_cursorDataIndex = 1;
    // Builds the cache with the cursor at x 3; the flags are then cleared, so only the strip
    // redraws below change the cache.
    PaintNow();
    plot->SetRedrawType(0);

    const wxColour green(0, 255, 0);
    const wxBitmap& cached = plot->GetAreaWindow()->GetBitmap();
    ASSERT_GT(CountPixels(cached, green), 0);

    // Move the cursor to point 3 and redraw the two strips only.
    plot->m_cursorDataIndex = 3;
    // The strip of the old point erases the old cursor, and the strip of the new point (index 3, x
    // 7) draws the new one.
    plot->RedrawDataCurve(0, 1, 1);
    plot->RedrawDataCurve(0, 3, 3);
    const int oldX = plot->GetClientCoordFromPlotX(3);
    const int newX = plot->GetClientCoordFromPlotX(7);
    const int row = plot->GetClientCoordFromPlotY(5);
    int nearOld = 0, nearNew = 0;
    const wxImage image = plot->GetAreaWindow()->GetBitmap().ConvertToImage();
    // Scans a 13 by 13 pixel square centred on each point.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            auto isGreen = [&](int x, int y) {
                return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 0;
            };
            nearOld += isGreen(oldX + dx, row + dy);
            nearNew += isGreen(newX + dx, row + dy);
        }
    }
    // No green is left at the old point, and green now shows at the new one.
    EXPECT_EQ(nearOld, 0);
    EXPECT_GT(nearNew, 0);
    // The strip redraw did not flag the whole area.
    EXPECT_FALSE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_AREA);
}

TEST_F(PaintFixture, StripRedrawLeavesNoTraceOfADeselectedPoint)
{
    plot->SetFitOnNewCurve(false);
    plot->SetShowKey(false);
    plot->SetDrawGrid(false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    // The points alternate between heights 2 and 8.
    plot->AddCurve(MakeData({1, 3, 5, 7, 9}, {2, 8, 2, 8, 2}), false);
    PaintNow();
    plot->SetRedrawType(0);

    // Selects point 2 (x 5, y 2) and redraws only its strip. The test expects a selected point to
    // show red pixels in the cache.
    plot->GetDataCurveSelection(0)->AddRange(wxIntRange(2, 2));
    plot->RedrawDataCurve(0, 2, 2);
    ASSERT_GT(CountPixels(plot->GetAreaWindow()->GetBitmap(), *wxRED), 0);

    // After the selection is cleared, the same strip redraw must remove every red pixel.
    plot->GetDataCurveSelection(0)->Clear();
    plot->RedrawDataCurve(0, 2, 2);
    EXPECT_EQ(CountPixels(plot->GetAreaWindow()->GetBitmap(), *wxRED), 0);
}

TEST_F(PaintFixture, StripRedrawWaitsForBatchesAndStaleBitmaps)
{
    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({1, 3, 5}, {2, 8, 2}), false);
    plot->calls.clear();
    // The strip redraw is made inside a batch, and nothing is drawn even after EndBatch(false).
    plot->BeginBatch();
    plot->RedrawDataCurve(0, 0, 2);
    plot->EndBatch(false);
    EXPECT_TRUE(plot->calls.empty());

    // Out of range and wrong curve kinds are ignored.
    plot->SetRedrawType(0);
    // Here the first index exceeds the last.
    plot->RedrawDataCurve(0, 2, 1);
    // Index 3 is past the curve's last point, 2.
    plot->RedrawDataCurve(0, 0, 3);
    // There is no curve 5.
    plot->RedrawDataCurve(5, 0, 0);
    plot->RedrawSampledCurve(0, 0, 1); // point data: not a sampled curve
    EXPECT_TRUE(plot->calls.empty());

    // A bitmap that is already stale is redrawn whole at the next paint.
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_AREA);
    // With the area flag set, the strip redraw draws nothing now.
    plot->RedrawDataCurve(0, 0, 2);
    EXPECT_TRUE(plot->calls.empty());
}

TEST(PlotWindows, WithoutAPlotControlParentTheyDoNothing)
{
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, "orphans");
    wxPanel* panel = new wxPanel(frame);
    // The parent is a plain panel, so none of the three windows finds an owner.
    wxPlotCtrlArea* area = new wxPlotCtrlArea(panel, 1);
    wxPlotCtrlAxis* yaxis = new wxPlotCtrlAxis(panel, 2, wxPLOTCTRL_Y_AXIS);
    wxPlotCtrlAxis* xaxis = new wxPlotCtrlAxis(panel, 3, wxPLOTCTRL_X_AXIS);
    EXPECT_EQ(area->GetOwner(), nullptr);
    EXPECT_EQ(yaxis->GetOwner(), nullptr);
    EXPECT_FALSE(yaxis->IsXAxis());
    EXPECT_TRUE(xaxis->IsXAxis());
    // The defaults are a 100 by 100 size and a 4 by 4 minimum.
    EXPECT_EQ(area->GetSize(), wxSize(100, 100));
    EXPECT_EQ(area->GetMinSize(), wxSize(4, 4));
    EXPECT_EQ(area->GetName(), "wxPlotCtrlArea");
    EXPECT_EQ(xaxis->GetName(), "wxPlotCtrlAxis");
    EXPECT_TRUE(yaxis->GetCursor().IsOk());
    frame->Show();
    FlushEvents();

    // Refreshing and updating an orphan window builds no bitmap.
    area->Refresh();
    area->Update();
    xaxis->Refresh();
    xaxis->Update();
    FlushEvents();
    EXPECT_FALSE(area->GetBitmap().IsOk());
    EXPECT_FALSE(xaxis->GetBitmap().IsOk());

    // Input is ignored and not passed on.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(area);
    area->GetEventHandler()->ProcessEvent(press);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'a';
    EXPECT_TRUE(area->GetEventHandler()->ProcessEvent(key));
    // Even an explicit CreateBitmap call leaves an orphan without a bitmap.
    area->CreateBitmap(wxRect(0, 0, 50, 50));
    EXPECT_FALSE(area->GetBitmap().IsOk());

    testsupport::DestroyNow(frame);
}

TEST_F(PaintFixture, NarrowAxisWindowKeepsItsBitmap)
{
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_XAXIS);
    PaintAxisNow();
    const wxSize before = plot->GetXAxis()->GetBitmap().GetSize();
    ASSERT_TRUE(plot->GetXAxis()->GetBitmap().IsOk());

    // The axis window shrinks to 1 by 1, and CreateBitmap then keeps the previous bitmap rather
    // than making one of that size.
    plot->GetXAxis()->SetSize(1, 1);
    plot->GetXAxis()->CreateBitmap();
    EXPECT_EQ(plot->GetXAxis()->GetBitmap().GetSize(), before);
}

TEST_F(PaintFixture, FocusIndicatorFillsTheCorner)
{
    const wxSize client = plot->GetClientSize();
    wxBitmap bmp(client.x, client.y, 24);
    wxMemoryDC mdc(bmp);
    mdc.SetBackground(*wxRED_BRUSH);
    mdc.Clear();
    plot->DrawFocusIndicator(&mdc);
    mdc.SelectObject(wxNullBitmap);
    // The corner between the scroll bars is filled with the background.
    EXPECT_EQ(PixelAt(bmp, client.x - 1, client.y - 1), *wxWHITE);
    // (5, 5) keeps the red ground, so the indicator does not paint over the whole client area.
    EXPECT_EQ(PixelAt(bmp, 5, 5), *wxRED);
}

TEST_F(PaintFixture, TitleAndLabelsAreDrawnWhenShown)
{
    plot->SetShowPlotTitle(true);
    plot->SetShowXAxisLabel(true);
    plot->SetShowYAxisLabel(true);
    // Distinct colours let each rectangle be checked by colour alone.
    plot->SetPlotTitleColour(*wxBLUE);
    plot->SetAxisLabelColour(*wxRED);
    const wxSize client = plot->GetClientSize();
    wxBitmap bmp(client.x, client.y, 24);
    wxMemoryDC mdc(bmp);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    plot->DrawTitleAndLabels(&mdc);
    mdc.SelectObject(wxNullBitmap);

    const wxImage image = bmp.ConvertToImage();
    // Counts the pixels of colour c inside r. Clamping r to the client size keeps a rectangle that
    // reaches past the bitmap from reading outside the image.
    auto countIn = [&](const wxRect& r, const wxColour& c) {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(client.y, r.GetBottom() + 1); ++y)
            for (int x = std::max(0, r.x); x < std::min(client.x, r.GetRight() + 1); ++x)
                n += image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
                     image.GetBlue(x, y) == c.Blue();
        return n;
    };
    EXPECT_GT(countIn(plot->GetPlotTitleRect(), *wxBLUE), 0);
    EXPECT_GT(countIn(plot->GetXAxisLabelRect(), *wxRED), 0);
    EXPECT_GT(countIn(plot->GetYAxisLabelRect(), *wxRED), 0);
}

TEST_F(PaintFixture, FocusLightFollowsTheFocus)
{
    // A second focus target at x 450, to the right of the 420-pixel-wide plot.
    wxTextCtrl* other = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(450, 10));
    plot->GetAreaWindow()->SetFocus();
    FlushEvents();
    // Without keyboard focus the rest of the test cannot be checked, so it is skipped.
    if (wxWindow::FindFocus() != plot->GetAreaWindow())
        GTEST_SKIP() << "the display gives no keyboard focus";
    EXPECT_TRUE(plot->UpdateFocus());
    // The light is on; which of the control's windows it first saw focused
    // depends on where the toolkit put the focus when the frame was shown.
    EXPECT_NE(plot->GetFocusedWindow(), nullptr);

    other->SetFocus();
    FlushEvents();
    // Once focus moves to the text control, UpdateFocus returns false and the plot reports no
    // focused window.
    EXPECT_FALSE(plot->UpdateFocus());
    EXPECT_EQ(plot->GetFocusedWindow(), nullptr);
}

// A window far larger than the screen draws only the exposed rectangles; a
// cache built piece by piece must hold exactly the pixels of a full redraw,
// also where thick lines, dots, grid and key cross the piece borders.
TEST_F(PaintFixture, CacheBuiltInPiecesMatchesAFullRedraw)
{
    plot->SetFitOnNewCurve(false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    // Eight scattered points, drawn with a 7-pixel pen, give lines that cross many piece borders.
    wxPlotData* data = MakeData({0.5, 1.3, 2.9, 4.1, 5.0, 6.6, 8.2, 9.7}, {1, 9, 2, 8, 5, 0.5, 9.5, 3});
    data->SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxGenericColour(*wxBLUE), 7));
    plot->AddCurve(data, true);
    plot->SetDrawSymbols(true);
    PaintNow();

    wxPlotCtrlArea* area = plot->GetAreaWindow();
    const wxRect client = plot->GetAreaClientRect();
    // A full rebuild gives the reference image.
    area->CreateBitmap(client);
    const wxImage full = area->GetBitmap().ConvertToImage();

    // Pieces of odd sizes, some overlapping, in two passes: the second only
    // fills what the first left out.
    area->InvalidateBitmap();
    {
        // Red fills the bitmap, so any pixel the pieces miss differs from the reference.
        wxMemoryDC mdc(area->GetBitmap());
        mdc.SetBackground(*wxRED_BRUSH);
        mdc.Clear();
    }
    wxRegion first;
    // 23 by 17 pieces every 37 columns. Their rows step by 29 and start at 0 or 13 by turns, so
    // columns at x 0 start rows 0, 29, 58 and columns at x 37 start rows 13, 42. This leaves gaps
    // of 14 columns and 12 rows.
    for (int x = 0; x < client.width; x += 37)
        for (int y = (x / 37) % 2 * 13; y < client.height; y += 29)
            first.Union(wxRect(x, y, 23, 17));
    area->UpdateBitmap(first);
    area->UpdateBitmap(wxRegion(client));
    const wxImage pieces = area->GetBitmap().ConvertToImage();

    int differing = 0;
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x)
            differing += full.GetRed(x, y) != pieces.GetRed(x, y) || full.GetGreen(x, y) != pieces.GetGreen(x, y) ||
                         full.GetBlue(x, y) != pieces.GetBlue(x, y);
    // Every pixel of the piecewise cache equals the full redraw.
    EXPECT_EQ(differing, 0);
    // The blue curve is present, so the comparison is not one of two blank images.
    EXPECT_GT(CountPixels(area->GetBitmap(), *wxBLUE), 0);
}

// What is valid is not drawn again, and a full-area redraw forgets it all.
TEST_F(PaintFixture, ValidPartsAreNotRedrawnUntilInvalidated)
{
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    const wxRect client = plot->GetAreaClientRect();
    area->CreateBitmap(client);
    const auto paintRed = [&]() {
        wxMemoryDC mdc(area->GetBitmap());
        mdc.SetBackground(*wxRED_BRUSH);
        mdc.Clear();
    };
    // Red is painted over a cache that is entirely valid.
    paintRed();
    // Nothing is valid to redraw, so every pixel stays red.
    area->UpdateBitmap(wxRegion(client));
    EXPECT_EQ(CountPixels(area->GetBitmap(), *wxRED), client.width * client.height);

    area->InvalidateBitmap();
    // After InvalidateBitmap, updating a 10 by 10 square redraws exactly those 100 pixels, none of
    // them in red.
    area->UpdateBitmap(wxRegion(wxRect(0, 0, 10, 10)));
    EXPECT_EQ(CountPixels(area->GetBitmap(), *wxRED), client.width * client.height - 100);
}
