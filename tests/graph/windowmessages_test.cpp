#include "graph/windowmessages.h"

#include "support/testsupport.h"

#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <string>
#include <vector>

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
        // Give the box a few turns of its loop, as a user's eye would; on
        // a busy machine the title may take longer to arrive, so it is read
        // until it is there or five seconds have passed.
        if (++polls < 3)
            return;
        title = testsupport::NativeTitle(native);
        if (title != "Message" && polls < 100)
            return;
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

// A save dialog that comes back with the last name has all of it selected,
// so that a name typed over it replaces it whole (GTK selects only the stem:
// "other.png" typed over "graph.png" gave "other.png.png").
TEST(FileDialog, ComesBackWithTheWholeNameSelected)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    frame->Show();
    testsupport::FlushEvents();
    wxFileDialog* dialog =
        new wxFileDialog(frame, "Choose a file", wxEmptyString, wxEmptyString, "*.png", wxFD_SAVE);
    dialog->SetFilename("graph.png");

    for (int round = 0; round < 2; ++round) {
        std::string text = "(never read)";
        int start = -1, end = -1, polls = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // GTK puts the name in and selects it some time after the dialog
            // shows, later on a busy machine: read until the whole name is
            // selected or five seconds have passed.
            void* native = dialog->GetHandle();
            const bool read = testsupport::NativeFocusedSelection(native, &text, &start, &end);
            const bool whole = read && text == "graph.png" && start == 0 && end == int(text.size());
            if (!whole && ++polls < 100)
                return;
            testsupport::AnswerNativeDialog(native, -6);  // Cancel
            for (void* box : testsupport::VisibleNativeWindows("GtkMessageDialog"))
                testsupport::AnswerNativeDialog(box, -5);
        });
        timer.Start(50);
        EXPECT_EQ(ShowFileDialog(frame, *dialog), wxID_CANCEL);
        timer.Stop();
        EXPECT_EQ(text, "graph.png") << "round " << round;
        EXPECT_EQ(start, 0) << "round " << round;
        EXPECT_EQ(end, int(text.size())) << "round " << round;
    }
    dialog->Destroy();
    testsupport::DestroyNow(frame);
}


// The font dialog answered from inside its loop: the chooser set to a font
// (empty: every font filtered away, as a search that matches nothing leaves
// it), then OK. Returns what ShowFontDialog gave.
wxFont AnswerFontDialog(wxWindow* owner, const char* font, bool* answered)
{
    typedef int (*Filter)(const void*, const void*, void*);
    static const auto setFilter = reinterpret_cast<void (*)(void*, Filter, void*, void*)>(
        dlsym(RTLD_DEFAULT, "gtk_font_chooser_set_filter_func"));
    static const auto setFont = reinterpret_cast<void (*)(void*, const char*)>(
        dlsym(RTLD_DEFAULT, "gtk_font_chooser_set_font"));
    static const auto getFont = reinterpret_cast<char* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_font_chooser_get_font"));
    static const auto freeText = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
    *answered = false;
    int polls = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const std::vector<void*> found = testsupport::VisibleNativeWindows("GtkFontChooserDialog");
        if (found.empty() || *answered)
            return;
        void* chooser = found.front();
        if (*font)
            setFont(chooser, font);
        else
            setFilter(chooser, [](const void*, const void*, void*) { return 0; }, nullptr, nullptr);
        // The chooser takes its font (or drops it) as its list refills:
        // wait for that, up to five seconds.
        char* now = getFont(chooser);
        const bool settled = *font ? now != nullptr : now == nullptr;
        freeText(now);
        if (!settled && ++polls < 100)
            return;
        *answered = true;
        testsupport::AnswerNativeDialog(chooser, GTK_RESPONSE_OK);
    });
    timer.Start(50);
    const wxFont chosen = ShowFontDialog(owner, *wxNORMAL_FONT);
    timer.Stop();
    return chosen;
}

// GTK's font chooser can answer OK with no font chosen (a row activated just
// as the search filters it away); the toolkit then built a font from no
// description, with GLib criticals. That answer counts as Cancel; an OK with
// a font still gives the font.
TEST(FontDialog, AnOkWithNoFontChosenIsACancel)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    frame->Show();
    testsupport::FlushEvents();
    {
        testsupport::GtkDiagnostics diagnostics;
        bool answered = false;
        const wxFont none = AnswerFontDialog(frame, "", &answered);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(none.IsOk());
        EXPECT_EQ(diagnostics.Text(), "");
    }
    {
        testsupport::GtkDiagnostics diagnostics;
        bool answered = false;
        const wxFont serif = AnswerFontDialog(frame, "Serif 21", &answered);
        EXPECT_TRUE(answered);
        ASSERT_TRUE(serif.IsOk());
        EXPECT_EQ(serif.GetPointSize(), 21);
        EXPECT_EQ(diagnostics.Text(), "");
    }
    testsupport::DestroyNow(frame);
}

}  // namespace
