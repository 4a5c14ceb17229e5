#include "plotkit/ctrl/windowplacement.h"

#include "support/testsupport.h"

#include <wx/display.h>
#include <wx/frame.h>

namespace {

// Long enough for the placement's settling timer to have fired, with room
// for a slow machine.
const int kSettled = 4 * wxPLOT_PLACEMENT_SETTLE_MS;

TEST(CentredPosition, CentresOnTheRectAndStaysInsideTheWorkArea)
{
    const wxRect area(0, 30, 1920, 1050);  // a panel along the top
    const struct {
        wxSize size;
        wxRect on;
        wxPoint expected;
    } cases[] = {
        {{400, 300}, {700, 400, 600, 500}, {800, 500}},      // centred
        {{800, 650}, {1600, 800, 300, 200}, {1120, 430}},    // pushed up and left
        {{800, 650}, {-200, 0, 100, 100}, {0, 30}},          // pushed down and right
        {{2000, 1200}, {500, 500, 100, 100}, {0, 30}},       // too large: top-left inside
        {{1920, 1050}, {10, 10, 20, 20}, {0, 30}},           // exactly the work area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wxPlotCentredPosition(c.size, c.on, area), c.expected)
            << c.size.x << "x" << c.size.y << " on " << c.on.x << "," << c.on.y;
    }
}

class PlacedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(300, 200), wxSize(500, 400));
        owner->Show();
        window = new wxFrame(owner, wxID_ANY, "placed", wxDefaultPosition, wxSize(300, 200));
        testsupport::FlushEvents();
    }
    void TearDown() override
    {
        testsupport::DestroyNow(window);
        testsupport::DestroyNow(owner);
    }

    wxPoint Centred() const
    {
        const wxRect area = wxDisplay(0u).GetClientArea();
        return wxPlotCentredPosition(window->GetSize(), owner->GetScreenRect(), area);
    }

    wxFrame* owner = nullptr;
    wxFrame* window = nullptr;
};

TEST_F(PlacedWindow, OpensCentredOnItsOwner)
{
    wxPlotPlaceCentredOn(window, owner->GetScreenRect());
    window->Show();
    testsupport::RunToolkitFor(kSettled);
    EXPECT_EQ(window->GetPosition(), Centred());
}

// A window manager that places new windows itself (openbox does, now and
// then, whatever position a window asks for) moves the window right after it
// is shown: it goes back where it was placed.
TEST_F(PlacedWindow, GoesBackWhenAWindowManagerPutsItElsewhere)
{
    wxPlotPlaceCentredOn(window, owner->GetScreenRect());
    window->Show();
    testsupport::FlushEvents();
    window->Move(0, 0);  // as the window manager would
    testsupport::RunToolkitFor(kSettled);
    EXPECT_EQ(window->GetPosition(), Centred());
}

// The user moves it a while later, or a window manager keeps moving it: it
// stays where it was put.
TEST_F(PlacedWindow, GivesUpAfterAFewMoves)
{
    wxPlotPlaceCentredOn(window, owner->GetScreenRect());
    window->Show();
    testsupport::FlushEvents();
    for (int move = 0; move < 2 * wxPLOT_PLACEMENT_MAX_CORRECTIONS; ++move) {
        window->Move(10 + move, 20);
        testsupport::RunToolkitFor(2 * wxPLOT_PLACEMENT_SETTLE_MS);
    }
    EXPECT_EQ(window->GetPosition(), wxPoint(15, 20));
}

// While a window manager frames a new window, the window's size passes
// through smaller values and its position moves with it; the frame's
// thickness is known only then. Whatever comes last, a move or a size
// change, the whole window ends centred on its owner inside the work area.
TEST_F(PlacedWindow, EndsInsideTheWorkAreaWhenItsSizeSettlesAfterTheMoves)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Owned by a window in the work area's bottom-right corner: the placed
    // window is pushed against both edges.
    owner->SetSize(area.GetRight() - 250, area.GetBottom() - 150, 250, 150);
    testsupport::FlushEvents();
    wxPlotPlaceCentredOn(window, owner->GetScreenRect());
    const wxSize size = window->GetSize();
    window->Show();
    testsupport::FlushEvents();
    // Framing: smaller for a moment, set down lower, then the whole size
    // with the frame, and no further move.
    window->SetSize(area.GetRight() - 200, area.GetBottom() - 100, size.x / 2, size.y / 2);
    testsupport::RunToolkitFor(3 * wxPLOT_PLACEMENT_SETTLE_MS);
    window->SetSize(size.x + 2, size.y + 25);
    testsupport::RunToolkitFor(kSettled);
    const wxRect outer(window->GetPosition(), window->GetSize());
    EXPECT_TRUE(area.Contains(outer)) << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
    EXPECT_EQ(outer.GetPosition(), Centred());
}

}  // namespace
