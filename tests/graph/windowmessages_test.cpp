#include "graph/windowmessages.h"

#include "support/testsupport.h"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <string>

namespace {

// Lets every modal dialog show as a user sees it, remembering the last one.
class WatchDialogs : public wxModalDialogHook {
public:
    wxDialog* last = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        last = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

const int GTK_RESPONSE_OK = -5;

// The message box's title is what the window manager shows in its title bar:
// the native window's title, read while the box is open.
TEST(WindowMessage, TheBoxShowsTheTitleMessage)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    frame->Show();
    testsupport::FlushEvents();

    WatchDialogs watch;
    watch.Register();
    std::string title = "(never read)";
    int polls = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        void* native = watch.last ? watch.last->GetHandle() : nullptr;
        if (!native)
            return;
        // Give the box a few turns of its loop, as a user's eye would.
        if (++polls < 3)
            return;
        if (polls == 3)
            title = testsupport::NativeTitle(native);
        // Ours, and any GTK message left over by an earlier test (a file
        // chooser that lost its folder) that would hold our loop up.
        for (void* box : testsupport::VisibleNativeWindows("GtkMessageDialog"))
            testsupport::AnswerNativeDialog(box, GTK_RESPONSE_OK);
    });
    timer.Start(50);
    const int answer = ShowWindowMessage(frame, "Width is not a number!");
    timer.Stop();
    watch.Unregister();

    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(title, "Message");
    testsupport::DestroyNow(frame);
}

}  // namespace
