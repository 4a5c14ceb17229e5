// Helpers shared by every test program: the wx application is created once by
// the shared test main, so a test may create windows and drive them directly.
#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/testing.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Built with AddressSanitizer: its shadow memory rules out address-space
// limits, and it slows a drawing tenfold, so random sweeps that the optimised
// build runs in full take a sample here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// A whole number from the environment (a long run by hand), else fallback.
inline int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return (*end == '\0' && n > 0 && n < 100000000) ? int(n) : fallback;
}

// Runs pending events and idle handlers until nothing is left to do, so that
// posted events and windows destroyed with Destroy() are really processed.
void FlushEvents();

// Runs the toolkit's own loop (window-system events, timers) as well as the
// pending events for about the given time: what a window manager's moves and
// the toolkit's timers need to arrive.
void RunToolkitFor(int milliseconds);

// Destroys a top-level window and processes the pending deletion at once.
void DestroyNow(wxWindow* window);

// The colour of one pixel of a bitmap.
wxColour PixelAt(const wxBitmap& bitmap, int x, int y);

// What the display shows of a rectangle of a window's client area, read back
// from the display as a screenshot is; an empty image when the display's
// pixels cannot be read.
wxImage ShownPixels(wxWindow* win, const wxRect& rect);

// Counts the pixels of a bitmap (or of a sub-rectangle) that have a colour.
int CountPixels(const wxBitmap& bitmap, const wxColour& colour);

// The height of the rows of an image that hold pixels of a colour (0 for
// none).
int InkHeight(const wxImage& image, const wxColour& colour);

// The names of the files in a folder (and of the folders in it, with
// withFolders), hidden ones included, sorted: a temporary file left behind
// shows here.
std::vector<std::string> FolderEntries(const wxString& folder, bool withFolders = false);

// A fresh folder under the system temporary folder, removed with everything in
// it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const;

private:
    wxString m_path;
};

// The most recently opened top-level window of type T; nullptr when none is
// open.
template <class T>
T* FindTopLevel()
{
    T* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (T* typed = dynamic_cast<T*>(window))
            found = typed;
    }
    return found;
}

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const wxString& path);

// Writes bytes to a file, replacing it.
bool WriteFileBytes(const wxString& path, const std::string& bytes);

// Held by every test that uses the system clipboard, for as long as it uses
// it: the test processes that run side by side share one display, and so one
// clipboard, and would otherwise replace each other's data.
class ClipboardLock {
public:
    ClipboardLock();
    ~ClipboardLock();
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    int m_fd = -1;
};

// While it lives, files this process writes cannot grow beyond the given
// size: a write fails part way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long m_savedCurrent = 0;
    bool m_set = false;
};

// Runs body in a child process (fork) whose files cannot grow beyond bytes
// and whose SIGXFSZ has the given action; SIG_DFL is a program that left the
// signal alone, which the signal ends. Returns what went wrong: empty when
// the child came back normally and body returned true, else the signal that
// ended the child or its failure. body reports its own findings on the
// standard error stream: gtest's checks do not reach the parent.
std::string RunUnderFileSizeLimit(unsigned long bytes, void (*handler)(int), const std::function<bool()>& body);

// While registered, fails the current test on any modal dialog that no
// wxTEST_DIALOG expected and answers it at once, so no test waits on a user.
class FailOnUnexpectedDialog : public wxModalDialogHook {
public:
    explicit FailOnUnexpectedDialog(int answer = wxID_CANCEL) : m_answer(answer) {}

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().ToStdString() << "\"";
        if (wxMessageDialog* message = dynamic_cast<wxMessageDialog*>(dialog))
            ADD_FAILURE() << "with the message \"" << message->GetMessage().ToStdString() << "\"";
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// A message box, answered with OK after checking its text and caption.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(const wxString& text, const wxString& caption = "Message")
        : m_text(text), m_caption(caption)
    {
        m_description = "message \"" + text + "\"";
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage().ToStdString(), m_text.ToStdString());
        EXPECT_EQ(dialog->GetCaption().ToStdString(), m_caption.ToStdString());
        return wxID_OK;
    }

private:
    wxString m_text, m_caption;
};

// Any message box, whose text is kept and which is answered with OK; made
// Optional() where the outcome is not known in advance.
class RecordMessageBox : public wxExpectModalBase<wxMessageDialog, RecordMessageBox> {
public:
    explicit RecordMessageBox(wxString* text) : m_text(text) { m_description = "a message"; }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_text;
};

// The toolkit's GTK diagnostics written while one of these lives, one a
// line: every critical ("assertion 'size >= 0' failed") and the warnings of
// GLib, GDK and GTK ("invalid cast"), not those of other libraries they load. The test main routes GTK's log output through here; the
// messages still reach the standard error stream.
class GtkDiagnostics {
public:
    GtkDiagnostics();
    ~GtkDiagnostics();
    GtkDiagnostics(const GtkDiagnostics&) = delete;
    GtkDiagnostics& operator=(const GtkDiagnostics&) = delete;

    const std::string& Text() const { return m_text; }

    // Called once by the test main, before the toolkit starts.
    static void Install();

private:
    friend struct GtkDiagnosticsWriter;
    std::string m_text;
};

// Everything written to the standard error stream (file descriptor 2) while
// one of these lives, by any library: the toolkit's, or one below it that
// prints its complaints itself (pixman's "*** BUG ***"). Text() ends the
// capture; the text is passed on to the stream then.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    const std::string& Text();

private:
    void Stop();
    int m_saved = -1;
    FILE* m_file = nullptr;
    std::string m_text;
};

// Native GTK windows, reached without GTK's headers: the visible top-level
// windows of a GTK type ("GtkMessageDialog", "GtkPrintUnixDialog"), a
// window's title as the window manager gets it, and a dialog's answer
// (GTK's response codes: -5 OK, -6 Cancel).
std::vector<void*> VisibleNativeWindows(const std::string& gtkType);
std::string NativeTitle(void* window);
void AnswerNativeDialog(void* dialog, int gtkResponse);
// The text of the focused text field of a native window and the characters
// selected in it, [start, end); false when no text field has the focus.
bool NativeFocusedSelection(void* window, std::string* text, int* start, int* end);

// While it lives, answers every visible native GTK dialog of the given types
// with a GTK response, from a timer: inside the dialogs' own loops, where a
// test hook cannot reach them (the page setup and print dialogs once they
// run; a message GTK raises on its own while a test runs the toolkit's loop).
class AnswerNativeDialogs {
public:
    AnswerNativeDialogs(const std::vector<std::string>& gtkTypes, int gtkResponse);
    ~AnswerNativeDialogs();
    AnswerNativeDialogs(const AnswerNativeDialogs&) = delete;
    AnswerNativeDialogs& operator=(const AnswerNativeDialogs&) = delete;

    int Answered() const { return m_answered; }

private:
    class Poller;
    Poller* m_poller;
    int m_answered = 0;
};

// Cancels the native page setup and print dialogs.
class CancelNativeDialogs : public AnswerNativeDialogs {
public:
    CancelNativeDialogs() : AnswerNativeDialogs({"GtkPageSetupUnixDialog", "GtkPrintUnixDialog"}, -6) {}
    int Cancelled() const { return Answered(); }
};

}  // namespace testsupport
