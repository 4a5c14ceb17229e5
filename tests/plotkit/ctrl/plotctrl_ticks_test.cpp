// Tick choice, tick correction and tick positions of the plot control.
#include "plotctrl_fixture.h"
#include "axislabel_pixels.h"

#include "plotkit/ctrl/plotwindows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include <wx/scrolbar.h>

using namespace plotctrltest;

namespace {

// A created control whose view, area and font measures are set by hand.
class TickFixture : public PlotFixture {
protected:
    void SetView(double x, double y, double w, double h, int areaW, int areaH, int cw = 6, int ch = 12)
    {
        plot->m_areaClientRect = wxRect(0, 0, areaW, areaH);
        plot->m_viewRect = wxRect2DDouble(x, y, w, h);
        plot->m_zoomX = areaW / w;
        plot->m_zoomY = areaH / h;
        plot->m_axisFontCharWidth = cw;
        plot->m_axisFontCharHeight = ch;
    }

    // Chooses the ticks of one axis for the view set and lists their labels.
    const wxArrayString& Labels(bool xAxis)
    {
        plot->AutoCalcTicks(xAxis);
        if (xAxis)
            plot->CalcXAxisTickPositions();
        else
            plot->CalcYAxisTickPositions();
        return xAxis ? plot->GetXAxisTickLabels() : plot->GetYAxisTickLabels();
    }
};

std::string Str(const wxString& s)
{
    return std::string(s.utf8_str());
}

} // namespace

TEST_F(TickFixture, XAxisTable)
{
    struct Case {
        double lo, width;
        int ext;
        double step;
        const char* format;
        int count;
        const char* firstLabel;
    } cases[] = {
        // step 1 accepted at 2 characters a label: 13 fit, 10 needed
        {0, 10, 400, 1, "%.0lf", 11, "0"},
        // minAbs >= 1000: exponent notation, 6 labels fit
        {1000, 1000, 400, 200, "%.1le", 6, "1.0e+03"},
        // small steps need decimals
        {0, 1, 400, 0.1, "%.1lf", 11, "0.0"},
        // a narrow area takes coarser steps
        {0, 10, 100, 5, "%.0lf", 3, "0"},
        {-50, 100, 400, 10, "%.0lf", 11, "-50"},
    };
    for (const Case& c : cases) {
        SetView(c.lo, 0, c.width, 1, c.ext, 100);
        plot->AutoCalcTicks(true);
        EXPECT_DOUBLE_EQ(plot->GetXAxisTickStep(), c.step) << c.lo << " " << c.width;
        EXPECT_EQ(Str(plot->GetXAxisTickFormat()), c.format) << c.lo << " " << c.width;
        EXPECT_EQ(plot->GetXAxisTickCount(), c.count) << c.lo << " " << c.width;
        plot->CalcXAxisTickPositions();
        ASSERT_FALSE(plot->GetXAxisTickLabels().empty());
        EXPECT_EQ(Str(plot->GetXAxisTickLabels()[0]), c.firstLabel) << c.lo << " " << c.width;
    }
}

TEST_F(TickFixture, YAxisKeepsItsCountFromTheFontHeight)
{
    // 300 / (2 * 12) > 2: f = 2, count = trunc(300 / 24 + 0.5) = 13 labels
    // fit; a range of 10 takes a step of 1.
    SetView(0, 0, 1, 10, 100, 300);
    plot->AutoCalcTicks(false);
    EXPECT_DOUBLE_EQ(plot->GetYAxisTickStep(), 1);
    EXPECT_EQ(Str(plot->GetYAxisTickFormat()), "%.0lf");
    EXPECT_EQ(plot->GetYAxisTickCount(), 11);

    // 40 pixels: f = 1.5, trunc(40 / 18 + 0.5) = 2 labels: step 5.
    SetView(0, 0, 1, 10, 100, 40);
    plot->AutoCalcTicks(false);
    EXPECT_DOUBLE_EQ(plot->GetYAxisTickStep(), 5);
    EXPECT_EQ(plot->GetYAxisTickCount(), 3);
}

TEST_F(TickFixture, TinyValuesUseExponentNotation)
{
    SetView(-5e-4, 0, 1e-3, 1, 400, 100);
    plot->AutoCalcTicks(true);
    EXPECT_NE(plot->GetXAxisTickFormat().Find("le"), wxNOT_FOUND);
    EXPECT_GT(plot->GetXAxisTickCount(), 1);
}

TEST_F(TickFixture, FixedNotationStopsAtNineDigitsAndSwitchesToExponents)
{
    // A huge threshold keeps fixed notation while 9 decimals tell the ticks
    // apart; a range of 1e-11 needs more, and its labels switch to exponent
    // notation rather than print the same 9 decimals again and again.
    plot->SetExponentThreshold(INT_MAX);
    SetView(1, 0, 1e-7, 1, 400, 100);
    plot->AutoCalcTicks(true);
    EXPECT_EQ(Str(plot->GetXAxisTickFormat()), "%.8lf");

    SetView(1, 0, 1e-11, 1, 400, 100);
    plot->AutoCalcTicks(true);
    EXPECT_TRUE(plot->GetXAxisTickFormat().EndsWith("le")) << plot->GetXAxisTickFormat();
    plot->CalcXAxisTickPositions();
    const wxArrayString& labels = plot->GetXAxisTickLabels();
    ASSERT_GE(labels.size(), 2u);
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_NE(labels[i], labels[i - 1]);
}

TEST_F(TickFixture, TinySpansStillGiveDifferentNeighbours)
{
    // Spans near the spacing of doubles at 1 (2.2e-16): the labels carry
    // as many digits as the ticks need, and the step never falls below what
    // doubles can tell apart. An axis that spans two doubles or more, and is
    // long enough for two of its labels, shows at least two.
    const struct {
        double lo, width;
        size_t atLeast;
    } cases[] = {
        {1, 1e-12, 2},  {1, 2e-15, 2},          {1, 4.4e-16, 2},     {1, 2.3e-16, 2},     {-1 - 1e-13, 1e-13, 2},
        {1e300, 1e286, 2}, {-1e-300, 1e-305, 2}, {1024, 4 * 2.3e-13, 2}, {-3, 1e-15, 2},
    };
    for (const auto& c : cases) {
        for (const wxSize area : {wxSize(400, 300), wxSize(500, 400), wxSize(1200, 900)})
        for (bool xAxis : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.lo << " + " << c.width << (xAxis ? " x " : " y ") << area.x << "x"
                                            << area.y);
            SetView(c.lo, c.lo, c.width, c.width, area.x, area.y);
            const wxArrayString& labels = Labels(xAxis);
            EXPECT_GE(labels.size(), c.atLeast);
            for (size_t i = 1; i < labels.size(); ++i)
                EXPECT_NE(labels[i], labels[i - 1]) << labels[i];
        }
    }
}

TEST_F(PlotFixture, HugeViewOnATinyPlotKeepsTheTickArithmeticFinite)
{
    // The steps near the largest double must not run into infinity, nor
    // the digit and count arithmetic beyond int (the sanitizer build
    // reports any signed overflow).
    for (int width : {2, 3, 60}) {
        SCOPED_TRACE(width);
        plot->SetSize(width, 120);
        testsupport::FlushEvents();
        // Narrower than a scroll bar is thick: the bars get no length, not
        // a negative one.
        EXPECT_GE(plot->GetXScrollBar()->GetSize().x, 0);
        plot->SetViewRect(wxRect2DDouble(-1e308, -1e308, 1.797e308, 1.797e308));
        for (bool xAxis : {true, false}) {
            const double step = xAxis ? plot->GetXAxisTickStep() : plot->GetYAxisTickStep();
            EXPECT_TRUE(std::isfinite(step) && step > 0) << step;
            const wxArrayString& labels = xAxis ? plot->GetXAxisTickLabels() : plot->GetYAxisTickLabels();
            for (const wxString& label : labels) {
                double v = 0;
                EXPECT_TRUE(label.ToCDouble(&v) && std::isfinite(v)) << label;
            }
        }
    }
}

TEST_F(TickFixture, ExtremeViewsGiveFiniteStepsAndFewTicks)
{
    std::mt19937 rng(308);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 300; ++round) {
        const double lo = (unit(rng) * 2 - 1) * DBL_MAX;
        const double width = std::min(DBL_MAX * unit(rng), DBL_MAX);
        if (!std::isfinite(lo + width))
            continue;
        SetView(lo, lo, width, width, 5 + int(rng() % 40), 5 + int(rng() % 40));
        for (bool xAxis : {true, false}) {
            plot->AutoCalcTicks(xAxis);
            const double step = xAxis ? plot->GetXAxisTickStep() : plot->GetYAxisTickStep();
            const int count = xAxis ? plot->GetXAxisTickCount() : plot->GetYAxisTickCount();
            ASSERT_TRUE(std::isfinite(step) && step > 0) << "round " << round << " " << lo << " + " << width;
            ASSERT_LE(count, 100) << "round " << round;
        }
    }
}

TEST_F(TickFixture, SmallAreaComputesOnlyTheFirstCount)
{
    SetView(0, 0, 10, 10, 4, 100);
    plot->m_xAxisTickStep = 123;
    plot->m_xAxisTickFormat = "%.3lf";
    plot->AutoCalcTicks(true);
    EXPECT_DOUBLE_EQ(plot->GetXAxisTickStep(), 123);
    EXPECT_EQ(Str(plot->GetXAxisTickFormat()), "%.3lf");
    EXPECT_EQ(plot->GetXAxisTickCount(), 0); // 4 / 60
}

TEST_F(TickFixture, NoMinusZeroLabels)
{
    // ceil(-0.5) * 1 is -0: the label must read "0".
    SetView(-0.5, 0, 10, 1, 400, 100);
    plot->AutoCalcTicks(true);
    plot->CalcXAxisTickPositions();
    for (const wxString& label : plot->GetXAxisTickLabels())
        EXPECT_NE(label.Left(2), "-0") << label;
    EXPECT_EQ(Str(plot->GetXAxisTickLabels()[0]), "0");

    // Steps of 0.1 from -0.7: a sum of steps would not land on zero.
    SetView(-0.7, -0.7, 1.4, 1.4, 400, 400);
    plot->AutoCalcTicks(true);
    plot->CalcXAxisTickPositions();
    plot->AutoCalcTicks(false);
    plot->CalcYAxisTickPositions();
    for (const wxArrayString* labels : {&plot->GetXAxisTickLabels(), &plot->GetYAxisTickLabels()}) {
        bool sawZero = false;
        for (const wxString& label : *labels) {
            EXPECT_FALSE(label.StartsWith("-0.0") && label.find_first_not_of("-0.") == wxString::npos)
                << label;
            sawZero |= label.find_first_not_of("0.") == wxString::npos;
        }
        EXPECT_TRUE(sawZero);
    }
}

TEST_F(TickFixture, ZeroExtentInDoublesIsNotFinite)
{
    // 1e17 + 1 == 1e17: the range is 0. This must end, with no ticks.
    SetView(1e17, 0, 1, 1, 400, 100);
    Log();
    plot->AutoCalcTicks(true);
    EXPECT_EQ(plot->GetXAxisTickCount(), 0);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_ERROR"), 1);
    EXPECT_EQ(log->events[0].text, "axis range is not finite");
    plot->CalcXAxisTickPositions();
    EXPECT_TRUE(plot->GetXAxisTickPositions().empty());
}

TEST_F(TickFixture, InfiniteViewEdgeIsReported)
{
    SetView(-1e308, 0, 1e308, 1, 400, 100);
    plot->m_viewRect.m_x = -HUGE_VAL;
    Log();
    plot->AutoCalcTicks(true);
    EXPECT_EQ(plot->GetXAxisTickCount(), 0);
    EXPECT_EQ(log->Count("wxEVT_PLOTCTRL_ERROR"), 1);
}

TEST_F(TickFixture, PositionsKeepOnePixelOutside)
{
    // Zoom 1 on a 100 x 100 area, step 1.
    SetView(0.5, 0, 100, 100, 100, 100);
    plot->m_xAxisTickStep = 1;
    plot->m_xAxisTickFormat = "%.0lf";
    plot->m_xAxisTickCount = 200;
    plot->CalcXAxisTickPositions();
    const wxArrayInt& x = plot->GetXAxisTickPositions();
    ASSERT_EQ(x.size(), plot->GetXAxisTickLabels().size());
    // v = 1 is at 0.5 + 0.5 = 1; v = 101 at 101 = ext + 1 is kept, v = 102
    // at ext + 2 is not.
    EXPECT_EQ(x.front(), 1);
    EXPECT_EQ(x.back(), 101);
    EXPECT_EQ(Str(plot->GetXAxisTickLabels().back()), "101");

    // y rows run upward from H: v = 102 is at trunc(100 - 102 + 0.5) = -1
    // and kept, v = 103 at -2 is not.
    plot->m_viewRect.m_y = 0;
    plot->m_yAxisTickStep = 1;
    plot->m_yAxisTickFormat = "%.0lf";
    plot->m_yAxisTickCount = 200;
    plot->CalcYAxisTickPositions();
    const wxArrayInt& y = plot->GetYAxisTickPositions();
    ASSERT_EQ(y.size(), 103u);
    EXPECT_EQ(y.front(), 100);
    EXPECT_EQ(y.back(), -1);
    EXPECT_EQ(Str(plot->GetYAxisTickLabels().back()), "102");

    // The count limits the list.
    plot->m_yAxisTickCount = 3;
    plot->CalcYAxisTickPositions();
    EXPECT_EQ(plot->GetYAxisTickPositions().size(), 3u);
}

TEST_F(TickFixture, CorrectionPutsTicksOnWholePixels)
{
    // 7 pixels per unit and a view starting at 0.3: the first tick (1) is at
    // 4.9 pixels; after the snap it lies on a whole pixel and each step spans
    // a whole number of pixels.
    SetView(0.3, 0, 400 / 7.0, 10, 400, 100);
    plot->SetCorrectTicks(true);
    plot->Redraw(wxPLOTCTRL_REDRAW_XAXIS);

    const double step = plot->GetXAxisTickStep();
    const double zx = plot->GetZoom().m_x;
    const double ox = plot->GetViewRect().m_x;
    const double first = std::ceil(ox / step) * step;
    const double p0 = (first - ox) * zx;
    EXPECT_NEAR(p0, std::round(p0), 1e-6);
    EXPECT_NEAR(step * zx, std::round(step * zx), 1e-6);
    const wxArrayInt& p = plot->GetXAxisTickPositions();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[2] - p[1], p[1] - p[0]);
}

TEST_F(TickFixture, CorrectionMovingTheViewRedrawsTheArea)
{
    SetView(0.3, 0, 400 / 7.0, 10, 400, 100);
    plot->SetRedrawType(0);
    plot->Redraw(wxPLOTCTRL_REDRAW_XAXIS);
    EXPECT_NE(plot->GetViewRect().m_x, 0.3);
    EXPECT_TRUE(plot->GetRedrawType() & wxPLOTCTRL_REDRAW_AREA);
}

TEST_F(TickFixture, CorrectionWithSubPixelStepsLeavesTheView)
{
    // A step of a thousandth of a pixel: no zoom to snap to. It must not be
    // taken for the "fit to curves" zoom of 0.
    SetView(0, 0, 100, 100, 100, 100);
    plot->AddCurve(MakeData({500, 600}, {500, 600}), false, false);
    SetView(0, 0, 100, 100, 100, 100);
    plot->m_xAxisTickStep = 0.001;
    plot->m_xAxisTickFormat = "%.3lf";
    Log();
    plot->CorrectXAxisTicks();
    EXPECT_EQ(plot->GetViewRect().m_x, 0);
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, 1);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(TickFixture, CorrectionAsksAndTellsNobody)
{
    // The snap belongs to the view change that asked for the redraw: a
    // listener vetoing view changes cannot stop it and leave the axis
    // without ticks, and hears nothing of it.
    SetView(0.3, 0, 400 / 7.0, 10, 400, 100);
    plot->AutoCalcTicks(true);
    Log().Veto(wxEVT_PLOTCTRL_VIEW_CHANGING);
    plot->CorrectXAxisTicks();
    EXPECT_GT(plot->GetXAxisTickCount(), 0);
    EXPECT_NE(plot->GetViewRect().m_x, 0.3);
    EXPECT_LT(std::fabs(plot->GetViewRect().m_x - 0.3) * plot->GetZoom().m_x, 1.0);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(TickFixture, RedrawRechoosesTicksOnlyOutsideBatches)
{
    SetView(0, 0, 10, 10, 400, 300);
    plot->m_xAxisTickStep = 99;
    plot->BeginBatch();
    plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
    EXPECT_DOUBLE_EQ(plot->GetXAxisTickStep(), 99);
    plot->EndBatch(true);
    EXPECT_DOUBLE_EQ(plot->GetXAxisTickStep(), 1);
}

namespace {

// The graph window's setting: tick snapping on, a data curve over
// 0..100 x 0..50 in a 460 x 340 control.
class SnapFixture : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        plot->SetSize(460, 340);
        testsupport::FlushEvents();
        ASSERT_TRUE(plot->GetCorrectTicks());
        plot->SetFitOnNewCurve(false);
        plot->AddCurve(MakeData({0, 100}, {0, 50}), true, false);
        plot->SetViewRect(wxRect2DDouble(3.3, 2.1, 17.7, 9.9));
    }

    // Moves a scroll bar's thumb as the toolkit does and sends the event.
    void Scroll(bool horizontal, wxEventType type, int position)
    {
        wxScrollBar* bar = horizontal ? plot->GetXScrollBar() : plot->GetYScrollBar();
        bar->SetThumbPosition(position);
        wxScrollEvent event(type, horizontal ? wxPLOTCTRL_ID_XSCROLLBAR : wxPLOTCTRL_ID_YSCROLLBAR,
                            bar->GetThumbPosition(), horizontal ? wxHORIZONTAL : wxVERTICAL);
        event.SetEventObject(bar);
        plot->GetEventHandler()->ProcessEvent(event);
    }

    // The view differs from v by less than a pixel at every edge.
    void ExpectWithinAPixel(const wxRect2DDouble& v, const char* what)
    {
        const wxRect2DDouble& now = plot->GetViewRect();
        const wxPoint2DDouble zoom = plot->GetZoom();
        EXPECT_LT(std::fabs(now.m_x - v.m_x) * zoom.m_x, 1.0) << what;
        EXPECT_LT(std::fabs(now.m_y - v.m_y) * zoom.m_y, 1.0) << what;
        EXPECT_LT(std::fabs(now.m_x + now.m_width - v.m_x - v.m_width) * zoom.m_x, 1.0) << what;
        EXPECT_LT(std::fabs(now.m_y + now.m_height - v.m_y - v.m_height) * zoom.m_y, 1.0) << what;
    }
};

} // namespace

TEST_F(SnapFixture, EveryScrollStepMovesTheView)
{
    // Line, page and thumb steps of both bars, and the wheel's quarter-view
    // step: each moves the view the bar's way, and the bar stays where it
    // was put.
    const struct {
        bool horizontal;
        wxEventType type;
        int by;
    } cases[] = {
        {true, wxEVT_SCROLL_LINEDOWN, 1},   {true, wxEVT_SCROLL_PAGEDOWN, 0},
        {true, wxEVT_SCROLL_THUMBTRACK, 3}, {true, wxEVT_SCROLL_LINEUP, -1},
        {false, wxEVT_SCROLL_LINEDOWN, 1},  {false, wxEVT_SCROLL_PAGEDOWN, 0},
        {false, wxEVT_SCROLL_THUMBTRACK, 2}, {false, wxEVT_SCROLL_LINEUP, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "x " : "y ") << c.type << " by " << c.by);
        plot->SetViewRect(wxRect2DDouble(c.by < 0 ? 60 : 3.3, c.by < 0 ? 30 : 2.1, 17.7, 9.9));
        wxScrollBar* bar = c.horizontal ? plot->GetXScrollBar() : plot->GetYScrollBar();
        for (int i = 0; i < 40; ++i) {
            const int by = c.by ? c.by : bar->GetThumbSize();
            const int pos = bar->GetThumbPosition() + by;
            if (pos < 0 || pos > bar->GetRange() - bar->GetThumbSize())
                break;
            const wxRect2DDouble before = plot->GetViewRect();
            Scroll(c.horizontal, c.type, pos);
            const double moved = c.horizontal ? plot->GetViewRect().m_x - before.m_x
                                              : before.m_y - plot->GetViewRect().m_y;
            ASSERT_GT(moved * by, 0.0) << "step " << i;
            ASSERT_EQ(bar->GetThumbPosition(), pos) << "step " << i;
        }
    }

    for (int i = 0; i < 10; ++i) {
        const wxRect2DDouble v = plot->GetViewRect();
        plot->SetOrigin(v.m_x, v.m_y + v.m_height * 0.25, true);
        EXPECT_NEAR((plot->GetViewRect().m_y - v.m_y) * plot->GetZoom().m_y, v.m_height * 0.25 * plot->GetZoom().m_y,
                    1.0);
    }
}

TEST_F(SnapFixture, RedrawingAndResizingNeverMoveTheView)
{
    const wxRect2DDouble views[] = {
        wxRect2DDouble(1500.3, 2.1, 1.2, 9.9),
        wxRect2DDouble(3.3, 2.1, 17.7, 9.9),
        wxRect2DDouble(-0.0123, 1e6 + 0.5, 0.0771, 3.3),
    };
    for (const wxRect2DDouble& asked : views) {
        SCOPED_TRACE(testing::Message() << asked.m_x << " " << asked.m_width);
        plot->SetViewRect(asked);
        const wxRect2DDouble snapped = plot->GetViewRect();
        // The snap itself stays within a pixel of what was asked for at the
        // origin (the far edge moves by the rounding of the step's pixels).
        EXPECT_LT(std::fabs(snapped.m_x - asked.m_x) * plot->GetZoom().m_x, 1.0);
        EXPECT_LT(std::fabs(snapped.m_y - asked.m_y) * plot->GetZoom().m_y, 1.0);

        for (int i = 0; i < 30; ++i) {
            plot->SetAxisColour(i % 2 ? *wxRED : *wxBLUE);
            plot->Redraw(wxPLOTCTRL_REDRAW_PLOT);
        }
        EXPECT_EQ(plot->GetViewRect(), snapped);

        const int areaWidth = plot->GetAreaClientRect().width;
        for (int i = 0; i < 50; ++i) {
            plot->SetSize(i % 2 ? 300 : 640, i % 3 ? 500 : 200);
            testsupport::FlushEvents();
            ASSERT_NE(plot->GetAreaClientRect().width, areaWidth);
            plot->SetSize(460, 340);
            testsupport::FlushEvents();
        }
        ExpectWithinAPixel(snapped, "after resizing out and back");
        EXPECT_EQ(plot->GetViewRect(), snapped);
    }
}

TEST_F(SnapFixture, LayoutTellsTheViewShownAfterTheSnap)
{
    // A listener of the layout's view notification sees the view the new
    // area shows, snapped to whole tick pixels, not the one before the snap.
    std::vector<wxRect2DDouble> seen;
    auto record = [&](wxPlotCtrlEvent& event) {
        seen.push_back(plot->GetViewRect());
        event.Skip();
    };
    plot->Bind(wxEVT_PLOTCTRL_VIEW_CHANGED, record);
    for (const wxSize& size : {wxSize(377, 251), wxSize(512, 333), wxSize(460, 340)}) {
        seen.clear();
        plot->SetSize(size);
        testsupport::FlushEvents();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), plot->GetViewRect()) << size.x << "x" << size.y;
    }
    plot->Unbind(wxEVT_PLOTCTRL_VIEW_CHANGED, record);
}

TEST_F(SnapFixture, SnappedTicksAreExactMultiplesOfTheStep)
{
    plot->SetViewRect(wxRect2DDouble(1500.3, 1500.3, 1.2, 1.2));
    for (bool xAxis : {true, false}) {
        const double step = xAxis ? plot->GetXAxisTickStep() : plot->GetYAxisTickStep();
        const double zoom = xAxis ? plot->GetZoom().m_x : plot->GetZoom().m_y;
        const double lo = xAxis ? plot->GetViewRect().m_x : plot->GetViewRect().m_y;
        const double first = std::ceil(lo / step) * step;
        // On a whole pixel, and each step a whole number of pixels.
        EXPECT_NEAR((first - lo) * zoom, std::round((first - lo) * zoom), 1e-6);
        EXPECT_NEAR(step * zoom, std::round(step * zoom), 1e-6);
        const wxArrayString& labels = xAxis ? plot->GetXAxisTickLabels() : plot->GetYAxisTickLabels();
        ASSERT_GE(labels.size(), 2u);
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_NE(labels[i], labels[i - 1]);
    }
}

TEST_F(TickFixture, AdjacentLabelsAlwaysDiffer)
{
    // The view from the report first: its y labels once read 1.500e+03
    // twice in a row.
    SetView(1500, 1500, 2, 2, 400, 300);
    plot->AutoCalcTicks(false);
    plot->CalcYAxisTickPositions();
    ASSERT_GE(plot->GetYAxisTickLabels().size(), 2u);
    EXPECT_EQ(Str(plot->GetYAxisTickLabels()[0]), "1.5000e+03");
    EXPECT_EQ(Str(plot->GetYAxisTickLabels()[1]), "1.5002e+03");

    // Random views: near and far from 0, wide and narrow down to spans a
    // few doubles wide, with the default threshold and with fixed notation
    // kept as long as it can be.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 1500; ++round) {
        plot->SetExponentThreshold(round % 3 ? 1000 : INT_MAX);
        const double magnitude = std::pow(10.0, round % 5 ? -6 + 14 * unit(rng) : -300 + 600 * unit(rng));
        const double lo = (rng() % 2 ? 1 : -1) * magnitude * unit(rng);
        const double width = std::max(magnitude, std::fabs(lo)) * std::pow(10.0, -15.5 * unit(rng));
        SetView(lo, lo, width, width, 200 + int(rng() % 500), 100 + int(rng() % 400));
        for (bool xAxis : {true, false}) {
            const wxArrayString& labels = Labels(xAxis);
            for (size_t i = 1; i < labels.size(); ++i)
                ASSERT_NE(labels[i], labels[i - 1])
                    << "round " << round << (xAxis ? " x" : " y") << " view " << lo << " + " << width;
        }
    }
    plot->SetExponentThreshold(1000);
}

namespace {

// The tick labels as the axis windows draw them: each axis drawn into a
// picture larger than its window, so that anything drawn past the window's
// edges shows.
class LabelPixelsFixture : public PlotFixture {
protected:
    static constexpr int kMargin = 30;

    wxImage DrawAxis(bool xAxis)
    {
        const wxRect r = xAxis ? plot->GetXAxisRect() : plot->GetYAxisRect();
        wxBitmap bitmap(r.width + 2 * kMargin, r.height + 2 * kMargin, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(Outside()));
            dc.Clear();
            dc.SetDeviceOrigin(kMargin, kMargin);
            if (xAxis)
                plot->DrawXAxis(&dc, true);
            else
                plot->DrawYAxis(&dc, true);
        }
        return bitmap.ConvertToImage();
    }

    // Nothing drawn outside the axis window.
    int InkOutside(bool xAxis, const wxImage& image)
    {
        const wxRect r = xAxis ? plot->GetXAxisRect() : plot->GetYAxisRect();
        return labeltest::PixelsOutside(image, wxRect(kMargin, kMargin, r.width, r.height), Outside());
    }

    bool Whole(const wxImage& image, const wxString& label)
    {
        return labeltest::Contains(image, labeltest::TextInk(label, plot->GetAxisFont(), plot->GetAxisColour(),
                                                             plot->GetBackgroundColour()));
    }

    int TextWidth(const wxString& text)
    {
        int w = 0, h = 0;
        const wxFont font = plot->GetAxisFont();
        plot->GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
        return w;
    }

    static wxColour Outside() { return wxColour(0, 255, 0); }
};

} // namespace

TEST_F(LabelPixelsFixture, RightmostXLabelIsDrawnWholeBesideTheScrollBar)
{
    // The last tick on the area's right edge: its label reaches past the
    // axis window into the scroll bar's column unless moved inward.
    plot->SetCorrectTicks(false);
    const struct {
        double width;
        const char* last;
    } cases[] = {{3, "3.0"}, {1000, "1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, c.width, 1)));
        const wxArrayString& labels = plot->GetXAxisTickLabels();
        ASSERT_FALSE(labels.empty());
        ASSERT_EQ(Str(labels.back()), c.last);
        ASSERT_GE(plot->GetXAxisTickPositions().back(), plot->GetAreaClientRect().width);
        const wxImage image = DrawAxis(true);
        EXPECT_EQ(InkOutside(true, image), 0);
        EXPECT_TRUE(Whole(image, c.last));
        EXPECT_TRUE(Whole(image, labels[0]));
    }
}

TEST_F(LabelPixelsFixture, YAxisIsAsWideAsItsWidestLabel)
{
    // Exponent labels are far wider than the axis's usual room.
    ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, 10, 2e-300)));
    const wxArrayString& labels = plot->GetYAxisTickLabels();
    ASSERT_GE(labels.size(), 2u);
    int widest = 0;
    for (const wxString& label : labels)
        widest = std::max(widest, TextWidth(label));
    EXPECT_GE(plot->GetYAxisRect().width, widest + 2);
    EXPECT_EQ(plot->GetYAxis()->GetSize().x, plot->GetYAxisRect().width) << "the window was laid out anew";
    const wxImage image = DrawAxis(false);
    EXPECT_EQ(InkOutside(false, image), 0);
    for (const wxString& label : labels) {
        if (plot->GetYAxisTickPositions()[&label - &labels[0]] >= 0) {
            EXPECT_TRUE(Whole(image, label)) << label;
        }
    }

    // Back to narrow labels, the axis takes its usual width again.
    ASSERT_TRUE(plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10)));
    EXPECT_EQ(plot->GetYAxisRect().width, plot->GetYAxisTextWidth());
    EXPECT_LT(plot->GetYAxisRect().width, widest);
}

TEST_F(LabelPixelsFixture, RandomViewsDrawEveryLabelWholeWithDifferentNeighbours)
{
    // Seeded random sizes and views, spans from a few doubles wide to huge,
    // with tick snapping on as in the graph window.
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        plot->SetSize(160 + int(rng() % 500), 120 + int(rng() % 400));
        testsupport::FlushEvents();
        const double magnitude = std::pow(10.0, round % 4 ? -8 + 16 * unit(rng) : -300 + 600 * unit(rng));
        auto edge = [&] { return (rng() % 2 ? 1 : -1) * magnitude * unit(rng); };
        auto span = [&](double lo) {
            return std::max(magnitude, std::fabs(lo)) * std::pow(10.0, -15 * unit(rng));
        };
        const double x = edge(), y = edge();
        const wxRect2DDouble view(x, y, span(x), span(y));
        SCOPED_TRACE(testing::Message() << "round " << round << " size " << plot->GetSize().x << "x"
                                        << plot->GetSize().y << " view " << view.m_x << " + " << view.m_width
                                        << ", " << view.m_y << " + " << view.m_height);
        if (!plot->SetViewRect(view))
            continue;
        for (bool xAxis : {true, false}) {
            const wxArrayString& labels = xAxis ? plot->GetXAxisTickLabels() : plot->GetYAxisTickLabels();
            for (size_t i = 1; i < labels.size(); ++i)
                ASSERT_NE(labels[i], labels[i - 1]) << (xAxis ? "x" : "y");
            const wxImage image = DrawAxis(xAxis);
            ASSERT_EQ(InkOutside(xAxis, image), 0) << (xAxis ? "x" : "y");
            if (!xAxis) {
                int widest = 0;
                for (const wxString& label : labels)
                    widest = std::max(widest, TextWidth(label));
                // Labels too wide for half the control are left out
                // rather than squeeze the area.
                if (widest + 4 <= plot->GetClientAreaRect().width / 2) {
                    ASSERT_GE(plot->GetYAxisRect().width, widest + 2);
                }
            }
        }
    }
}

// Tick labels are printed as the toolkit prints them, for the control's own
// formats and any other, over seeded values of every magnitude and sign,
// the special values among them.
TEST(TickLabel, PrintsAsTheToolkitFormatDoes)
{
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> exponent(-320.0, 308.0), unit(-1.0, 1.0);
    const double specials[] = { 0.0, -0.0, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), 0.5,
                                2.5, -1e-300 };
    const wxString others[] = { "%g", "%.3f", "%.2e", "x = %.2lf", "%.2lf%%", "%12.4lf", "%.lf", "%.0123lf" };
    for (int i = 0; i < 4000; ++i) {
        const double v = i < 10 ? specials[i] : unit(rng) * std::pow(10.0, exponent(rng));
        const wxString format = i % 5 == 4 ? others[size_t(i / 5) % 8]
                                           : wxString::Format("%%.%dl%c", int(rng() % 21), i % 2 ? 'e' : 'f');
        SCOPED_TRACE(format);
        EXPECT_EQ(wxPlotFormatTickLabel(format, v), wxString::Format(format, v)) << v;
    }
}
