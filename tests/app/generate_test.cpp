/*
 * Drives a shown calculator frame through its Generate command and checks the graph windows it
 * opens as its children: window style, plot labels, curves and point data, client size, placement,
 * independence from later table edits, and teardown. Each fixture test starts from a fresh frame
 * made in SetUp and destroyed in TearDown. A dialog guard covers the frame's whole life and fails
 * the test on any unexpected dialog. Generate clicks the command, flushes events and takes the
 * newest DisplayFrame child as the new window. The last test runs the program's main loop in a
 * child process and checks its exit code.
 */
#include "app/calculatorframe.h"
#include "app/calculatorwindow.h"

#include "support/testsupport.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/init.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/displayframe.h"
#include "graph/motionpathcurve.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotdata.h"

namespace {

typedef CalculatorFrame CF;

using calculatortest::AddPoint;
using calculatortest::Click;

// Showing the frame and flushing events first means later clicks and size reads act on a visible,
// laid-out window.
CalculatorFrame* NewCalculator()
{
    CalculatorFrame* frame = calculatortest::NewCalculatorFrame();
    frame->Show();
    testsupport::FlushEvents();
    return frame;
}

// The graph windows of a calculator, oldest first.
std::vector<DisplayFrame*> GraphWindows(CalculatorFrame* frame)
{
    std::vector<DisplayFrame*> windows;
    // Only direct children are scanned, so a graph window is found only because it is created with
    // the calculator as its parent, which the first test checks.
    for (wxWindow* child : frame->GetChildren()) {
        if (DisplayFrame* display = dynamic_cast<DisplayFrame*>(child))
            windows.push_back(display);
    }
    return windows;
}

class GenerateTest : public ::testing::Test {
protected:
    // The guard is registered before the frame exists and unregistered after it is destroyed, so
    // it covers the frame's whole life.
    void SetUp() override
    {
        m_guard.Register();
        frame = NewCalculator();
    }
    void TearDown() override
    {
        // Tests that close or destroy the calculator themselves set frame to null so that it is
        // not destroyed twice.
        if (frame)
            testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    DisplayFrame* Generate()
    {
        // Counting before and after the click demands exactly one new window. On any other count
        // the expectation fails and null is returned, which callers stop on with ASSERT_NE.
        const size_t before = GraphWindows(frame).size();
        Click(frame, CF::ID_GENERATE);
        testsupport::FlushEvents();
        const std::vector<DisplayFrame*> windows = GraphWindows(frame);
        EXPECT_EQ(windows.size(), before + 1);
        return windows.size() == before + 1 ? windows.back() : nullptr;
    }

    CalculatorFrame* frame = nullptr;

private:
    testsupport::FailOnUnexpectedDialog m_guard;
};

TEST_F(GenerateTest, OpensAGraphOfTheTableWithTheLinearCurveAndThePointsActive)
{
    AddPoint(frame, "0", "0");
    AddPoint(frame, "2", "10");
    AddPoint(frame, "1", "4");
    DisplayFrame* display = Generate();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetParent(), frame);
    EXPECT_EQ(display->GetTitle(), "Display");
    EXPECT_EQ(display->GetId(), 1);
    EXPECT_TRUE(display->IsShown());
    EXPECT_TRUE(display->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(display->HasFlag(wxRESIZE_BORDER));

    wxPlotCtrl* plot = display->GetPlotCtrl();
    EXPECT_EQ(plot->GetPlotTitle(), "Force/Kelvane");
    EXPECT_EQ(plot->GetXAxisLabel(), "Displacement (inches)");
    EXPECT_EQ(plot->GetYAxisLabel(), "Force (pounds)");

    // Linear curve, then the points, which are active; the smooth curve is
    // kept but not shown.
    ASSERT_EQ(plot->GetCurveCount(), 2);
    // Equal ref data shows that the plot holds the display's own curve and point objects with
    // shared data, not merely curves with equal values.
    EXPECT_EQ(plot->GetCurve(0)->GetRefData(), display->GetLinearCurve()->GetRefData());
    EXPECT_EQ(plot->GetCurve(1)->GetRefData(), display->GetPointData()->GetRefData());
    EXPECT_EQ(plot->GetActiveIndex(), 1);

    // The linear curve goes straight through the points in displacement
    // order; the smooth one through the same points, curved between them.
    const MotionPathCurve* linear = display->GetLinearCurve();
    const MotionPathCurve* smooth = display->GetSmoothCurve();
    ASSERT_TRUE(linear->Ok());
    ASSERT_TRUE(smooth->Ok());
    // The points sort by displacement to (0,0), (1,4), (2,10). At 0.5 the line is halfway from 0
    // to 4, giving 2. At 1.5 it is halfway from 4 to 10, giving 7. At 2.5, past the last point,
    // the result is NaN rather than an extrapolation.
    EXPECT_DOUBLE_EQ(linear->GetY(0.5), 2.0);
    EXPECT_DOUBLE_EQ(linear->GetY(1.5), 7.0);
    EXPECT_DOUBLE_EQ(smooth->GetY(1.0), 4.0);
    // The smooth curve still meets the middle point exactly but bends away from the straight
    // line's 2 at 0.5.
    EXPECT_NE(smooth->GetY(0.5), 2.0);
    EXPECT_TRUE(std::isnan(linear->GetY(2.5)));

    const wxPlotData* points = display->GetPointData();
    ASSERT_EQ(points->GetCount(), 3);
    const double xs[] = {0, 1, 2}, ys[] = {0, 4, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points->GetXArray()[i], xs[i]);
        EXPECT_EQ(points->GetYArray()[i], ys[i]);
    }
}

TEST_F(GenerateTest, TheWindowOpensAtTheRequestedClientSize)
{
    // Two sizes in turn make the second window follow the new text rather than repeat the first
    // size; ChangeValue sets the fields without a text-changed event.
    for (const char* size : {"500x400", "300x200"}) {
        const wxString text(size);
        dynamic_cast<wxTextCtrl*>(frame->FindWindow(CF::ID_X_RESOLUTION))->ChangeValue(text.BeforeFirst('x'));
        dynamic_cast<wxTextCtrl*>(frame->FindWindow(CF::ID_Y_RESOLUTION))->ChangeValue(text.AfterFirst('x'));
        DisplayFrame* display = Generate();
        ASSERT_NE(display, nullptr);
        long w = 0, h = 0;
        text.BeforeFirst('x').ToLong(&w);
        text.AfterFirst('x').ToLong(&h);
        const wxSize client = display->GetClientSize();
        EXPECT_GE(client.x, w) << size;
        EXPECT_GE(client.y, h) << size;
        // The client area may exceed the request by up to two pixels but never fall short of it.
        EXPECT_LE(client.x, w + 2) << size;
        EXPECT_LE(client.y, h + 2) << size;
    }
}

// The graph window opens centred on the calculator at its full size, and
// wholly inside the display's work area where centring would push it out.
TEST_F(GenerateTest, TheWindowOpensCentredOnTheCalculatorInsideTheWorkArea)
{
    dynamic_cast<wxTextCtrl*>(frame->FindWindow(CF::ID_X_RESOLUTION))->ChangeValue("800");
    dynamic_cast<wxTextCtrl*>(frame->FindWindow(CF::ID_Y_RESOLUTION))->ChangeValue("600");
    // The places are centred in the work area of the calculator's display, and at the bottom-right
    // and top-left corners, where a graph larger than the calculator, centred on it, would cross
    // the area's edge.
    const wxRect area = wxDisplay(frame).GetClientArea();
    const wxSize calculator = frame->GetSize();
    const struct {
        const char* where;
        wxPoint at;
    } places[] = {
        {"middle", wxPoint(area.x + (area.width - calculator.x) / 2, area.y + (area.height - calculator.y) / 2)},
        {"bottom right", wxPoint(area.GetRight() - calculator.x, area.GetBottom() - calculator.y)},
        {"top left", area.GetTopLeft()},
    };
    for (const auto& place : places) {
        frame->Move(place.at);
        testsupport::FlushEvents();
        DisplayFrame* display = Generate();
        ASSERT_NE(display, nullptr);
        testsupport::FlushEvents();
        const wxRect graph = display->GetScreenRect();
        EXPECT_GE(display->GetClientSize().x, 800) << place.where;
        EXPECT_GE(display->GetClientSize().y, 600) << place.where;
        EXPECT_TRUE(area.Contains(graph)) << place.where << ": " << graph.x << "," << graph.y << " " << graph.width
                                          << "x" << graph.height;
        const wxRect calc = frame->GetScreenRect();
        // Centring is checked only in the middle because at the corners the window may be shifted
        // to stay inside the area; the 2-pixel tolerance absorbs halving odd widths.
        if (std::string(place.where) == "middle") {
            EXPECT_NEAR(graph.x + graph.width / 2, calc.x + calc.width / 2, 2);
            EXPECT_NEAR(graph.y + graph.height / 2, calc.y + calc.height / 2, 2);
        }
        // Destroying each window keeps graphs from piling up across the three places.
        display->Destroy();
        testsupport::FlushEvents();
    }
}

TEST_F(GenerateTest, EachWindowIsAnIndependentSnapshot)
{
    AddPoint(frame, "1", "2");
    AddPoint(frame, "3", "4");
    DisplayFrame* first = Generate();
    AddPoint(frame, "5", "6");
    // The empty title shows that the plot title is read from the title field at generate time,
    // while the first window keeps its own.
    dynamic_cast<wxTextCtrl*>(frame->FindWindow(CF::ID_TITLE))->ChangeValue("");
    DisplayFrame* second = Generate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetPointData()->GetCount(), 2);
    EXPECT_EQ(second->GetPointData()->GetCount(), 3);
    EXPECT_NE(first->GetLinearCurve()->GetRefData(), second->GetLinearCurve()->GetRefData());
    EXPECT_EQ(first->GetPlotCtrl()->GetPlotTitle(), "Force/Kelvane");
    EXPECT_EQ(second->GetPlotCtrl()->GetPlotTitle(), "");
    // The smooth curve is shown on request and is the table's too.
    second->GetPlotMenu()->Check(DisplayFrame::ID_SMOOTH_PLOT, true);
    // ProcessEvent runs the handler at once, and SetInt(1) carries the checked state a real check
    // of the menu item would carry.
    wxCommandEvent event(wxEVT_MENU, DisplayFrame::ID_SMOOTH_PLOT);
    event.SetInt(1);
    second->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(second->GetPlotCtrl()->GetCurveCount(), 3);
    EXPECT_EQ(second->GetPlotCtrl()->GetCurve(2)->GetRefData(), second->GetSmoothCurve()->GetRefData());
    // The smooth curve passes through (5,6), the point added after the first window opened.
    EXPECT_DOUBLE_EQ(second->GetSmoothCurve()->GetY(5.0), 6.0);
}

TEST_F(GenerateTest, MetricTablesGetMetricAxisLabelsWithTheirOwnNumbers)
{
    // Selection 1 is the metric choice here. SetSelection sends no event, so the radio box event
    // is sent by hand to make the calculator switch units before points are added.
    wxRadioBox* radio = dynamic_cast<wxRadioBox*>(frame->FindWindow(CF::ID_UNITS));
    radio->SetSelection(1);
    wxCommandEvent event(wxEVT_RADIOBOX, CF::ID_UNITS);
    event.SetInt(1);
    event.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(event);
    AddPoint(frame, "25.40", "4.45");
    AddPoint(frame, "50.80", "8.90");
    DisplayFrame* display = Generate();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetPlotCtrl()->GetXAxisLabel(), "Displacement (millimeters)");
    EXPECT_EQ(display->GetPlotCtrl()->GetYAxisLabel(), "Force (newtons)");
    // The metric numbers are stored as typed, not converted.
    EXPECT_EQ(display->GetPointData()->GetXArray()[1], 50.80);
    EXPECT_EQ(display->GetPointData()->GetYArray()[1], 8.90);
}

TEST_F(GenerateTest, AnEmptyOrOnePointTableStillOpensAWindowWithoutCurves)
{
    DisplayFrame* empty = Generate();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPlotCtrl()->GetCurveCount(), 0);
    // With no rows, the point data is not Ok and no curve is added at all.
    EXPECT_FALSE(empty->GetPointData()->Ok());

    AddPoint(frame, "1", "1");
    DisplayFrame* one = Generate();
    ASSERT_NE(one, nullptr);
    // One pair is no path curve; one point is point data.
    EXPECT_FALSE(one->GetLinearCurve()->Ok());
    ASSERT_EQ(one->GetPlotCtrl()->GetCurveCount(), 1);
    EXPECT_EQ(one->GetPlotCtrl()->GetCurve(0)->GetRefData(), one->GetPointData()->GetRefData());
}

TEST_F(GenerateTest, ClosingAGraphWindowLeavesTheCalculatorWorking)
{
    AddPoint(frame, "1", "1");
    AddPoint(frame, "2", "3");
    DisplayFrame* first = Generate();
    ASSERT_NE(first, nullptr);
    // The weak reference turns null when the window is destroyed, so the deletion is checked
    // without touching a dangling pointer.
    wxWeakRef<DisplayFrame> ref(first);
    first->Close();
    testsupport::FlushEvents();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(GraphWindows(frame).empty());
    // The calculator keeps no stale pointer to it: it generates and closes
    // with windows gone and new ones open.
    ASSERT_NE(Generate(), nullptr);
    // Destroying the calculator while the new graph is open checks teardown with a live child.
    testsupport::DestroyNow(frame);
    frame = nullptr;
}

TEST_F(GenerateTest, ClosingTheCalculatorClosesEveryGraphWindow)
{
    AddPoint(frame, "1", "1");
    AddPoint(frame, "2", "3");
    wxWeakRef<DisplayFrame> first(Generate());
    wxWeakRef<DisplayFrame> second(Generate());
    ASSERT_TRUE(first && second);
    frame->Close();
    testsupport::FlushEvents();
    frame = nullptr;
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // After the calculator closes, each surviving top-level window fails the test by its label.
    for (wxWindow* window : wxTopLevelWindows)
        ADD_FAILURE() << "still open: " << window->GetLabel().ToStdString();
}

// The whole life of the program in a child process: its main loop ends once
// the calculator window, and with it every graph window, is closed, and the
// process exits with 0.
TEST(GenerateProgram, ExitsWithZeroAfterTheCalculatorAndItsGraphsClose)
{
    // The threadsafe style runs the child by re-executing the test binary instead of forking a
    // process whose GUI is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // CallAfter defers the Exit click until the main loop is running. The child reports 3 if any
    // top-level window survives the loop, and uses OnExit's result only when the loop itself
    // returned 0.
    EXPECT_EXIT(
        {
            CalculatorFrame* frame = NewCalculator();
            wxTheApp->SetTopWindow(frame);
            AddPoint(frame, "1", "2");
            AddPoint(frame, "2", "5");
            Click(frame, CF::ID_GENERATE);
            Click(frame, CF::ID_GENERATE);
            wxTheApp->SetExitOnFrameDelete(true);
            wxTheApp->CallAfter([frame] { Click(frame, CF::ID_EXIT); });
            int rc = wxTheApp->MainLoop();
            if (!wxTopLevelWindows.empty())
                rc = 3;
            rc = rc != 0 ? rc : wxTheApp->OnExit();
            wxEntryCleanup();
            std::exit(rc);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
