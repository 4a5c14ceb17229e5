/*
 * Checks that the test harness can show and destroy windows and draw into bitmaps, then starts a
 * CalculatorApp and checks the single top-level CalculatorFrame it opens. ScopedCalculatorApp
 * wraps the app object so that the test program's own application instance stays the global one.
 * OnInit is called by hand with a prepared command line, and OnExit is called after the frame has
 * been closed and destroyed.
 */
#include "app/calculatorapp.h"
#include "app/calculatorframe.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

namespace {

// A 10 by 10 bitmap has 100 pixels, so after one red point the other 99 must still be white.
TEST(TestHarness, WindowsAndBitmapsWork)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "probe");
    frame->Show();
    testsupport::FlushEvents();
    EXPECT_TRUE(frame->IsShown());
    testsupport::DestroyNow(frame);

    wxBitmap bitmap(10, 10, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxRED_PEN);
        dc.DrawPoint(3, 4);
    }
    EXPECT_EQ(testsupport::PixelAt(bitmap, 3, 4), *wxRED);
    EXPECT_EQ(testsupport::CountPixels(bitmap, *wxWHITE), 99);
}

// A second application object beside the test program's own: constructing
// one makes it the global application, so the test's one is put back at once
// and again after the object is gone.
class ScopedCalculatorApp {
public:
    ScopedCalculatorApp() : m_saved(wxApp::GetInstance()), m_app(new CalculatorApp)
    {
        wxApp::SetInstance(m_saved);
    }
    ~ScopedCalculatorApp()
    {
        delete m_app;
        wxApp::SetInstance(m_saved);
    }
    CalculatorApp& operator*() { return *m_app; }
    CalculatorApp* operator->() { return m_app; }

private:
    wxAppConsole* m_saved;
    CalculatorApp* m_app;
};

TEST(CalculatorApp, StartUpShowsOneCalculatorWindowAndIgnoresTheCommandLine)
{
    ScopedCalculatorApp app;
    // Options the toolkit's own command-line parser would act on or refuse.
    char name[] = "kelvane";
    char help[] = "--help";
    char bogus[] = "--no-such-option";
    char* args[] = {name, help, bogus, nullptr};
    // argc counts the three real arguments; the trailing nullptr in the array only ends it.
    app->argc = 3;
    app->argv.Init(3, args);

    ASSERT_TRUE(app->OnInit());
    CalculatorFrame* frame = dynamic_cast<CalculatorFrame*>(app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    testsupport::FlushEvents();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetId(), 1);
    EXPECT_EQ(frame->GetTitle(), "Kelvane");
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxMINIMIZE_BOX) && frame->HasFlag(wxCLOSE_BOX)
                && frame->HasFlag(wxRESIZE_BORDER) && frame->HasFlag(wxCAPTION));
    // The frame opens at its minimum size, and its client area is exactly what the sizer needs.
    EXPECT_EQ(frame->GetSize(), frame->GetMinSize());
    EXPECT_EQ(frame->GetClientSize(), frame->GetSizer()->GetMinSize());

    // The weak reference becomes null once the frame is destroyed, which the event flush after
    // Close allows to happen.
    wxWeakRef<wxFrame> alive(frame);
    frame->Close(false);
    testsupport::FlushEvents();
    EXPECT_FALSE(alive);
    EXPECT_EQ(app->OnExit(), 0);
}

}  // namespace
