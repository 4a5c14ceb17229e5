#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/plotdata.h"

namespace {

// Records what the control looks like while the area is being drawn, which
// is the middle of a whole-plot rendering.
class ProbePlot : public wxPlotCtrl {
public:
    ProbePlot(wxWindow* parent) : wxPlotCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300)) {}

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
        seen.keyFont = keyScale == 1.0 ? GetKeyFont().GetPointSize()
                                       : wxPlotScaledPointSize(GetKeyFont().GetPointSize(), keyScale);
        seen.zoom = GetZoom();
        seen.view = GetViewRect();
        seen.areaClient = GetAreaClientRect();
        seen.origin = dc ? dc->GetDeviceOrigin() : wxPoint();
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
        m_guard.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(500, 400));
        plot = new ProbePlot(frame);
        const wxFont ten(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        plot->SetAxisFont(ten);
        plot->SetAxisLabelFont(ten);
        plot->SetPlotTitleFont(ten);
        plot->SetKeyFont(ten);
        plot->SetShowPlotTitle(true);
        plot->SetShowXAxisLabel(true);
        plot->SetShowYAxisLabel(true);
        plot->SetPlotTitle("Whole plot");

        const int n = 5;
        double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
        double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = i * i;
        }
        plot->AddCurve(new wxPlotData(x, y, n), true, false);
        frame->Show();
        testsupport::FlushEvents();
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
    const Case cases[] = {
        {72.0, 800, 600, 10, 1, 5, 2},
        {600.0, 3000, 2400, 83, 9, 38, 18},
        {7.2, 400, 300, 2, 0, 0, -1},  // 10 x 0.1 = 1 point: drawn at 2
    };
    for (const Case& c : cases) {
        wxBitmap bitmap(c.width, c.height, 24);
        wxMemoryDC dc(bitmap);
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
    EXPECT_NEAR(seen.areaClient.width / seen.zoom.m_x, view.m_width, 1e-9 * view.m_width);
    EXPECT_NEAR(seen.areaClient.height / seen.zoom.m_y, view.m_height, 1e-9 * view.m_height);
}

TEST_F(WholePlotTest, LeavesTheControlAsItWasWithoutLayoutsOrNotifications)
{
    for (double dpi : {72.0, 300.0, 1.0}) {
        const State before = State::Of(plot);
        wxBitmap bitmap(1200, 900, 24);
        wxMemoryDC dc(bitmap);
        plot->DrawWholePlot(&dc, wxRect(10, 10, 1100, 800), dpi);
        testsupport::FlushEvents();
        ExpectSame(State::Of(plot), before);
        EXPECT_EQ(viewEvents, 0) << dpi << " dpi";
        EXPECT_EQ(sizeEvents, 0) << dpi << " dpi";
    }
}

TEST_F(WholePlotTest, DrawsOnlyInsideTheRectangleAndLeavesTheOriginThere)
{
    const wxColour yellow(255, 255, 0);
    plot->SetBackgroundColour(yellow);
    wxBitmap bitmap(600, 500, 24);
    const wxRect rect(50, 40, 400, 300);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        plot->DrawWholePlot(&dc, rect, 72.0);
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
    EXPECT_GT(inside, rect.width * rect.height / 2);  // axes and area are filled
}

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
        plot->DrawWholePlot(&dc, wxRect(5, 5, 1, 1), 72.0);
        EXPECT_EQ(plot->seen.calls, 0);
        // The fonts alone are larger than the target here.
        dc.SetDeviceOrigin(0, 0);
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
    const int n = 20000;
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    unsigned long long s = 77;
    double v = 0;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        v += (double(s >> 11) / double(1ULL << 53) - 0.5);
        x[i] = i * 0.01;
        y[i] = v;
    }
    plot->AddCurve(new wxPlotData(x, y, n), true, false);
    plot->SetDrawSymbols(true);
    plot->SetDrawLines(true);
    plot->GetDataCurveSelection(plot->GetActiveIndex())->AddRange(wxIntRange(5000, 9000));
}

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
    AddDenseCurve(plot);
    const wxSize size(400, 300);
    const wxImage atZero = RenderWhole(plot, size, wxRect(wxPoint(0, 0), size));
    const wxImage shifted = RenderWhole(plot, wxSize(460, 340), wxRect(wxPoint(31, 17), size));
    wxPlotDrawerDataCurve::EnableColumnReduction(false);
    const wxImage plain = RenderWhole(plot, wxSize(460, 340), wxRect(wxPoint(31, 17), size));
    wxPlotDrawerDataCurve::EnableColumnReduction(true);

    int differing = 0, plainDiffering = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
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
    plot->SetPrintPenWidth(25.4 / 72.0);
    testsupport::FlushEvents();
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    area->CreateBitmap(plot->GetAreaClientRect());
    const wxImage screen = area->GetBitmap().ConvertToImage();

    const wxSize client = plot->GetClientSize();
    const wxImage whole = RenderWhole(plot, client, wxRect(wxPoint(0, 0), client));
    const wxRect a = plot->GetPlotAreaRect();
    ASSERT_EQ(screen.GetWidth(), plot->GetAreaClientRect().width);
    int differing = 0;
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            differing += memcmp(screen.GetData() + 3 * (y * screen.GetWidth() + x),
                                whole.GetData() + 3 * ((y + a.y) * client.x + x + a.x), 3) != 0;
    EXPECT_EQ(differing, 0);
}
