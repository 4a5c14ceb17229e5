/*
 * Helpers for the test programs: event pumping, screen readback, stderr capture, temporary
 * folders, file bytes, a clipboard lock, file size limits, GLib log collection and answering
 * native GTK dialogs. GLib and GDK functions are found with dlsym at run time, and every helper
 * that uses them falls back to an empty or false result when a symbol is missing.
 * GtkDiagnosticsWriter::Write records into whichever GtkDiagnostics object s_activeDiagnostics
 * points at. That pointer is set by the newest constructed object and cleared when that object
 * goes. Install must run once, before the toolkit starts, so the writer sees GTK's messages.
 */
#include "support/testsupport.h"

#include <wx/clipbrd.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void FlushEvents()
{
    // Capped at 50 rounds so an idle handler that keeps asking for more idle time cannot hang a
    // test. The loop ends early once idle wants nothing more and no event is queued.
    for (int round = 0; round < 50; ++round) {
        wxTheApp->ProcessPendingEvents();
        if (!wxTheApp->ProcessIdle() && !wxTheApp->HasPendingEvents())
            break;
    }
    // A last pass handles events posted by the final idle handlers, including when the cap was
    // reached.
    wxTheApp->ProcessPendingEvents();
}

void RunToolkitFor(int milliseconds)
{
    // The check comes after the body, so even zero or negative milliseconds run one pass. The 5 ms
    // sleep keeps the loop from spinning.
    const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxYield();
        FlushEvents();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < until);
}

// Read from the display's root window, as a screenshot is: the toolkit's
// screen device context gives what a window last drew through it, not what
// is shown. The display's libraries are loaded already; their functions are
// looked up rather than linked, so the tests need no toolkit headers.
wxImage ShownPixels(wxWindow* win, const wxRect& rect)
{
    using Root = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using Pixels = unsigned char* (*)(const void*);
    using Int = int (*)(const void*);
    using Unref = void (*)(void*);
    // A symbol missing from the process gives null, and any null returns an empty image instead of
    // calling through it.
    const auto root = reinterpret_cast<Root>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    const auto pixels = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    const auto stride = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    const auto channels = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!root || !fromWindow || !pixels || !stride || !channels || !unref)
        return wxImage();
    // The rectangle is in client coordinates; a client point (10, 20) of a window whose client
    // area starts at (100, 200) on screen is read from (110, 220) of the root window.
    const wxPoint at = win->ClientToScreen(rect.GetPosition());
    void* pixbuf = fromWindow(root(), at.x, at.y, rect.width, rect.height);
    if (!pixbuf)
        return wxImage();
    wxImage image(rect.width, rect.height);
    const unsigned char* data = pixels(pixbuf);
    const int rowStride = stride(pixbuf);
    const int n = channels(pixbuf);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // Rows are rowStride bytes apart, which can exceed width times channels. With four
            // channels the fourth byte, alpha, is skipped; only red, green and blue are copied.
            const unsigned char* p = data + y * rowStride + x * n;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // Released only after copying; the returned image holds its own pixels.
    unref(pixbuf);
    return image;
}

StderrCapture::StderrCapture()
{
    // Output already buffered goes to the old stderr, not into the capture.
    std::fflush(stderr);
    m_file = std::tmpfile();
    if (!m_file)
        return;
    // The old descriptor 2 is kept for Stop. Pointing descriptor 2 itself at the file also catches
    // libraries that write to it directly. On failure m_file stays null, so Stop does nothing and
    // Text returns empty text.
    m_saved = dup(2);
    if (m_saved < 0 || dup2(fileno(m_file), 2) < 0) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

StderrCapture::~StderrCapture()
{
    Stop();
}

void StderrCapture::Stop()
{
    // Makes Stop idempotent: Text and the destructor may both call it.
    if (!m_file)
        return;
    // Flushed before restoring, so buffered stdio output lands in the file.
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    // The position is at the end after the writes.
    std::rewind(m_file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
        m_text.append(buffer, n);
    std::fclose(m_file);
    m_file = nullptr;
    // Echoed to the restored stream so the test log still shows it.
    std::fwrite(m_text.data(), 1, m_text.size(), stderr);
}

const std::string& StderrCapture::Text()
{
    // Ends the capture; later writes go straight to stderr, and later calls return the same text.
    Stop();
    return m_text;
}

void DestroyNow(wxWindow* window)
{
    if (!window)
        return;
    // Destroy only schedules the deletion of a top-level window; the idle processing in
    // FlushEvents carries it out.
    window->Destroy();
    FlushEvents();
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    // Converts the whole bitmap on each call; x and y must lie inside it.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::vector<std::string> FolderEntries(const wxString& folder, bool withFolders)
{
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    const int flags = wxDIR_FILES | wxDIR_HIDDEN | (withFolders ? wxDIR_DIRS : 0);
    // A folder that cannot be opened, or an empty one, gives an empty vector. Entries are bare
    // names, sorted so results do not depend on directory order.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, flags); more; more = dir.GetNext(&name))
        names.push_back(name.ToStdString());
    std::sort(names.begin(), names.end());
    return names;
}

int InkHeight(const wxImage& image, const wxColour& colour)
{
    // The starting values make "no match" give -2 - (-1) + 1 = 0. The break leaves only the x
    // loop, so each row needs one match. Rows between are counted too: matches in rows 3 and 7
    // give 7 - 3 + 1 = 5.
    int top = -1, bottom = -2;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue()) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return bottom - top + 1;
}

int CountPixels(const wxBitmap& bitmap, const wxColour& colour)
{
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* data = image.GetData();
    const long n = long(image.GetWidth()) * image.GetHeight();
    int count = 0;
    for (long i = 0; i < n; ++i) {
        // wxImage data is packed RGB, three bytes per pixel, row after row.
        const unsigned char* p = data + 3 * i;
        if (p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue())
            ++count;
    }
    return count;
}

TempDir::TempDir()
{
    // CreateTempFileName makes a uniquely named file; removing it and making a folder of that name
    // keeps the name unique. 0700 keeps the folder to the user.
    wxString base = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/kelvane-test-");
    wxRemoveFile(base);
    wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);
    m_path = base;
}

TempDir::~TempDir()
{
    // An empty path, where creation gave no name, removes nothing.
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& name) const
{
    // Joined with "/" only; name may hold subfolders and is not checked.
    return m_path + "/" + name;
}

std::string ReadFileBytes(const wxString& path)
{
    std::string bytes;
    FILE* f = std::fopen(path.utf8_str(), "rb");
    // An unreadable file and an empty file both give an empty string.
    if (!f)
        return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

bool WriteFileBytes(const wxString& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.utf8_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can fail there, under FileSizeLimit for instance, so both
    // results count.
    return std::fclose(f) == 0 && ok;
}

ClipboardLock::ClipboardLock()
{
    // One lock per display: test runs on other displays have clipboards of
    // their own.
    wxString display;
    // An unset DISPLAY leaves the name empty, so such runs share one lock. "/" is replaced so the
    // name can be part of a file name.
    wxGetEnv("DISPLAY", &display);
    display.Replace("/", "_");
    const wxString path = wxFileName::GetTempDir() + "/kelvane-test-clipboard-" + display + ".lock";
    // The lock file is never removed. flock with LOCK_EX blocks until no other open description
    // holds the lock. O_CLOEXEC keeps the descriptor out of programs a child execs.
    m_fd = ::open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_GE(m_fd, 0) << "the clipboard lock could not be opened";
    // A failed open fails the test, but the test still runs without the lock.
    if (m_fd >= 0) {
        EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
    }
}

ClipboardLock::~ClipboardLock()
{
    // The clipboard owns what a test put there until someone else takes it;
    // the last test of a process would otherwise leave it to the leak check.
    if (wxTheClipboard->Open()) {
        // Cleared while this process still holds the lock, which the close below releases.
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    // The write then fails with an error instead of a signal ending the test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    // Without the current limits nothing changes; m_set stays false and the destructor does
    // nothing. Only the soft limit moves, so a size above the hard limit makes setrlimit fail.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedCurrent = limit.rlim_cur;
    limit.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    EXPECT_TRUE(m_set) << "the file size limit could not be set";
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit;
    if (!m_set || getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    // Restores the saved soft limit; SIGXFSZ stays ignored.
    limit.rlim_cur = m_savedCurrent;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

std::string RunUnderFileSizeLimit(unsigned long bytes, void (*handler)(int), const std::function<bool()>& body)
{
    // Flushing every stream before fork keeps buffered output from being written twice, once by
    // each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        // _exit: the child leaves the parent's buffers, handlers and
        // display connection alone.
        rlimit limit;
        // Exit status 2 means the limit could not be set; the parent reports it apart from a body
        // failure, which exits with 1.
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        limit.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        // The signal mask is inherited across fork, so SIGXFSZ is unblocked to make sure the
        // chosen action, default, ignore or a function, takes effect.
        std::signal(SIGXFSZ, handler);
        sigset_t unblocked;
        sigemptyset(&unblocked);
        sigaddset(&unblocked, SIGXFSZ);
        ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
        bool passed = false;
        // An exception from body counts as a failure, exit status 1, and never unwinds into the
        // test code the child copied.
        try {
            passed = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    // Retried when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return "waitpid failed";
    }
    // A child ended by SIGXFSZ under its default action is reported here, with the signal's number
    // and name.
    if (WIFSIGNALED(status))
        return "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status))
        return "the child did not exit";
    if (WEXITSTATUS(status) == 2)
        return "the file size limit could not be set";
    if (WEXITSTATUS(status) != 0)
        return "the child found faults (see its output above)";
    return std::string();
}

// ---- GTK's own diagnostics and dialogs ----
//
// The tests are not built against GTK's headers: the few GLib and GTK calls
// below are looked up in the libraries the toolkit has loaded, with their C
// types written out.

namespace {

// Mirrors GLib's log field layout: a key, a pointer value and a signed length.
struct GLogFieldC {
    const char* key;
    const void* value;
    long length;  // -1: a nul-terminated string
};
typedef int (*GLogWriterFuncC)(int level, const GLogFieldC* fields, size_t count, void* data);

// The newest GtkDiagnostics records. When it goes the pointer is cleared, so an outer object that
// still lives records nothing more.
GtkDiagnostics* s_activeDiagnostics = nullptr;

template <class Fn>
Fn Lookup(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

struct GtkDiagnosticsWriter {
    static int Write(int level, const GLogFieldC* fields, size_t count, void* data)
    {
        // G_LOG_LEVEL_ERROR 4, CRITICAL 8, WARNING 16.
        if (s_activeDiagnostics && (level & (4 | 8 | 16))) {
            std::string domain, message;
            for (size_t i = 0; i < count; ++i) {
                const std::string key = fields[i].key ? fields[i].key : "";
                // Only the message text and its domain are kept; a length of -1 marks a
                // nul-terminated value.
                if ((key == "MESSAGE" || key == "GLIB_DOMAIN") && fields[i].value) {
                    const char* text = static_cast<const char*>(fields[i].value);
                    const std::string value =
                        fields[i].length < 0 ? std::string(text) : std::string(text, size_t(fields[i].length));
                    (key == "MESSAGE" ? message : domain) = value;
                }
            }
            // Warnings count from the toolkit's own libraries; others (a
            // print backend that finds no system bus) are the machine's.
            static const char* const toolkit[] = {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO"};
            // Errors and criticals always count; a warning counts only when its domain is in the
            // list. A "GLib-GIO" warning is recorded, and a warning from another domain is not.
            bool ours = (level & (4 | 8)) != 0;
            for (const char* name : toolkit)
                ours = ours || domain == name;
            if (ours)
                s_activeDiagnostics->m_text += domain + ": " + message + "\n";
        }
        // Every message, recorded or not, goes on to GLib's default writer, so it still reaches
        // stderr. It is looked up once.
        static const GLogWriterFuncC standard = Lookup<GLogWriterFuncC>("g_log_writer_default");
        return standard ? standard(level, fields, count, data) : 0;
    }
};

void GtkDiagnostics::Install()
{
    typedef void (*SetWriter)(GLogWriterFuncC, void*, void (*)(void*));
    // GLib takes a writer only once. Without the symbol no writer is installed, and GtkDiagnostics
    // objects stay empty.
    if (const SetWriter set = Lookup<SetWriter>("g_log_set_writer_func"))
        set(&GtkDiagnosticsWriter::Write, nullptr, nullptr);
}

GtkDiagnostics::GtkDiagnostics()
{
    s_activeDiagnostics = this;
}

GtkDiagnostics::~GtkDiagnostics()
{
    if (s_activeDiagnostics == this)
        s_activeDiagnostics = nullptr;
}

std::vector<void*> VisibleNativeWindows(const std::string& gtkType)
{
    // Mirrors GLib's doubly linked list node.
    struct GListC {
        void* data;
        GListC* next;
        GListC* prev;
    };
    static const auto list = Lookup<GListC* (*)()>("gtk_window_list_toplevels");
    static const auto freeList = Lookup<void (*)(GListC*)>("g_list_free");
    static const auto typeName = Lookup<const char* (*)(void*)>("g_type_name_from_instance");
    static const auto visible = Lookup<int (*)(void*)>("gtk_widget_get_visible");
    std::vector<void*> found;
    if (!list || !freeList || !typeName || !visible)
        return found;
    // The list is new, but the windows in it are not referenced by it, so only the list is freed.
    // The type name must match exactly; subclasses are not found.
    GListC* windows = list();
    for (GListC* w = windows; w; w = w->next) {
        if (gtkType == typeName(w->data) && visible(w->data))
            found.push_back(w->data);
    }
    freeList(windows);
    return found;
}

std::string NativeTitle(void* window)
{
    static const auto getTitle = Lookup<const char* (*)(void*)>("gtk_window_get_title");
    // The title belongs to the window; it is copied into the returned string.
    const char* title = window && getTitle ? getTitle(window) : nullptr;
    return title ? title : "";
}

void AnswerNativeDialog(void* dialog, int gtkResponse)
{
    static const auto respond = Lookup<void (*)(void*, int)>("gtk_dialog_response");
    // Sends a response as a button press would; null dialogs are skipped.
    if (dialog && respond)
        respond(dialog, gtkResponse);
}

bool NativeFocusedSelection(void* window, std::string* text, int* start, int* end)
{
    static const auto getFocus = Lookup<void* (*)(void*)>("gtk_window_get_focus");
    static const auto editableType = Lookup<unsigned long (*)()>("gtk_editable_get_type");
    static const auto isA = Lookup<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto bounds = Lookup<int (*)(void*, int*, int*)>("gtk_editable_get_selection_bounds");
    static const auto getChars = Lookup<char* (*)(void*, int, int)>("gtk_editable_get_chars");
    static const auto freeMemory = Lookup<void (*)(void*)>("g_free");
    if (!window || !getFocus || !editableType || !isA || !bounds || !getChars || !freeMemory)
        return false;
    void* focus = getFocus(window);
    // Only a focused widget that implements GtkEditable counts.
    if (!focus || !isA(focus, editableType()))
        return false;
    *start = *end = 0;
    // The positions are character offsets.
    bounds(focus, start, end);
    // Start 0 and end -1 ask for the whole text; the copy is freed with g_free once it is copied.
    char* chars = getChars(focus, 0, -1);
    *text = chars ? chars : "";
    freeMemory(chars);
    return true;
}

// Each tick answers every visible dialog of each type. A dialog still visible at the next tick is
// answered and counted again.
class AnswerNativeDialogs::Poller : public wxTimer {
public:
    Poller(const std::vector<std::string>& types, int response, int* answered)
        : m_types(types), m_response(response), m_answered(answered)
    {
    }

    void Notify() override
    {
        for (const std::string& type : m_types) {
            for (void* dialog : VisibleNativeWindows(type)) {
                AnswerNativeDialog(dialog, m_response);
                ++*m_answered;
            }
        }
    }

private:
    std::vector<std::string> m_types;
    int m_response;
    int* m_answered;
};

// The poller holds a pointer to m_answered. That counter lives as long as the poller, which the
// destructor deletes.
AnswerNativeDialogs::AnswerNativeDialogs(const std::vector<std::string>& gtkTypes, int gtkResponse)
    : m_poller(new Poller(gtkTypes, gtkResponse, &m_answered))
{
    // Repeats every 50 ms, but fires only while an event loop runs: a dialog's own loop, or
    // RunToolkitFor.
    m_poller->Start(50);
}

AnswerNativeDialogs::~AnswerNativeDialogs()
{
    // Stopped before deletion so no tick reaches a freed timer.
    m_poller->Stop();
    delete m_poller;
}

}  // namespace testsupport
