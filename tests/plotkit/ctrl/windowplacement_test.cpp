#include "plotkit/ctrl/windowplacement.h"

#include "support/testsupport.h"

#include <wx/display.h>
#include <wx/frame.h>

namespace {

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
    testsupport::RunToolkitFor(300);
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
    testsupport::RunToolkitFor(400);
    EXPECT_EQ(window->GetPosition(), Centred());
}

// The user moves it a while later, or a window manager keeps moving it: it
// stays where it was put.
TEST_F(PlacedWindow, GivesUpAfterAFewMoves)
{
    wxPlotPlaceCentredOn(window, owner->GetScreenRect());
    window->Show();
    testsupport::FlushEvents();
    for (int move = 0; move < 6; ++move) {
        window->Move(10 + move, 20);
        testsupport::RunToolkitFor(200);
    }
    EXPECT_EQ(window->GetPosition(), wxPoint(15, 20));
}

}  // namespace
