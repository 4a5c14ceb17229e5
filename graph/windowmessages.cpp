#include "graph/windowmessages.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The owners of the open modal sections, innermost last, and the windows
// whose close waits for them. Weak: a window deleted some other way (its
// own delete) drops out rather than dangling.
std::vector<wxWeakRef<wxWindow>>& SectionOwners()
{
    static std::vector<wxWeakRef<wxWindow>> owners;
    return owners;
}

std::vector<wxWeakRef<wxWindow>>& WaitingCloses()
{
    static std::vector<wxWeakRef<wxWindow>> windows;
    return windows;
}

bool Inside(const wxWindow* window, const wxWindow* ancestor)
{
    for (const wxWindow* w = window; w; w = w->GetParent()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

bool HasOpenSection(const wxWindow* window)
{
    for (const wxWeakRef<wxWindow>& owner : SectionOwners()) {
        if (owner && Inside(owner.get(), window))
            return true;
    }
    return false;
}

bool IsWaitingToClose(const wxWindow* window)
{
    for (const wxWeakRef<wxWindow>& waiting : WaitingCloses()) {
        if (waiting.get() == window)
            return true;
    }
    return false;
}

}  // namespace

bool WindowIsClosing(const wxWindow* window)
{
    for (const wxWindow* w = window; w; w = w->GetParent()) {
        if (w->IsBeingDeleted() || IsWaitingToClose(w))
            return true;
        if (wxTheApp && wxTheApp->IsScheduledForDestruction(const_cast<wxWindow*>(w)))
            return true;
    }
    return false;
}

ModalSection::ModalSection(wxWindow* owner) : m_owner(owner), m_open(!WindowIsClosing(owner))
{
    SectionOwners().push_back(owner);
}

ModalSection::~ModalSection()
{
    std::vector<wxWeakRef<wxWindow>>& owners = SectionOwners();
    for (auto it = owners.end(); it != owners.begin();) {
        --it;
        if (it->get() == m_owner || !*it) {
            owners.erase(it);
            break;
        }
    }
    // The closes that waited for this section.
    std::vector<wxWeakRef<wxWindow>>& waiting = WaitingCloses();
    std::vector<wxWindow*> ready;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (!*it || !HasOpenSection(it->get())) {
            if (*it)
                ready.push_back(it->get());
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (wxWindow* window : ready)
        window->Destroy();
}

void CloseWhenNoDialogIsOpen(wxWindow* window)
{
    if (!HasOpenSection(window)) {
        window->Destroy();
        return;
    }
    if (!IsWaitingToClose(window))
        WaitingCloses().push_back(window);
}

int ShowModalDialog(wxWindow* owner, wxDialog& dialog)
{
    const ModalSection section(owner);
    if (!section.Open())
        return wxID_CANCEL;
    return dialog.ShowModal();
}

wxString ChosenPath(const wxFileDialog& dialog)
{
    wxString path = dialog.GetPath();
    if (path.empty() && !dialog.GetFilename().empty())
        path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
    return path;
}

namespace {

// GTK calls on the dialog's native window. The program is built against the
// toolkit only, not GTK's headers, so the few calls are looked up in the GTK
// library the toolkit has loaded; where one is missing nothing is done.
template <class Fn>
Fn GtkCall(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// Selects the whole text of the focused text field of a native window;
// false when there is none yet.
bool SelectFocusedText(void* window)
{
    static const auto getFocus = GtkCall<void* (*)(void*)>("gtk_window_get_focus");
    static const auto editableType = GtkCall<unsigned long (*)()>("gtk_editable_get_type");
    static const auto isA = GtkCall<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto selectRegion = GtkCall<void (*)(void*, int, int)>("gtk_editable_select_region");
    if (!window || !getFocus || !editableType || !isA || !selectRegion)
        return true;  // nothing can be done: do not try again
    void* focus = getFocus(window);
    if (!focus || !isA(focus, editableType()))
        return false;
    selectRegion(focus, 0, -1);
    return true;
}

}  // namespace

int ShowFileDialog(wxWindow* owner, wxFileDialog& dialog)
{
    const ModalSection section(owner);
    if (!section.Open())
        return wxID_CANCEL;
    // GTK puts the name in and selects its stem as the dialog maps; the whole
    // name is selected after that, from inside the dialog's modal loop, as
    // soon as the name field has the focus.
    wxTimer select;
    int tries = 0;
    select.Bind(wxEVT_TIMER, [&dialog, &select, &tries](wxTimerEvent&) {
        if (SelectFocusedText(dialog.GetHandle()) || ++tries > 20)
            select.Stop();
    });
    select.Start(20);
    const int result = dialog.ShowModal();
    select.Stop();
    return result;
}

int ShowWindowMessage(wxWindow* parent, const wxString& text)
{
    const ModalSection section(parent);
    if (!section.Open())
        return wxID_CANCEL;
    const wxString caption("Message");
    wxMessageDialog dialog(parent, text, caption, wxOK | wxCENTRE);
    // The toolkit's GTK port leaves the title bar empty when the caption is
    // its own default, which "Message" is, and a message dialog's SetTitle
    // only changes the caption. So the window's title is set on the native
    // dialog once that exists, from inside its modal loop. A dialog closed
    // before then takes the pending call with it.
    dialog.CallAfter([&dialog, caption]() {
        if (dialog.GetHandle())
            dialog.wxTopLevelWindow::SetTitle(caption);
    });
    return dialog.ShowModal();
}

namespace {

// GLib's value cell, as the toolkit's signals pass their arguments: a type
// word and two words of data.
struct GValueCell {
    unsigned long type;
    union {
        long long i;
        void* p;
    } data[2];
};
static_assert(sizeof(GValueCell) == 3 * sizeof(long long), "GLib's value cell is a type and two words");

const int kGtkResponseOk = -5;
const int kGtkResponseCancel = -6;

// Runs before any handler of a dialog's "response": an OK from a font
// chooser that has no font becomes Cancel before the toolkit reads the font
// (from no description: GLib criticals and a font without a face).
int NoFontMeansCancel(void*, unsigned count, const GValueCell* params, void*)
{
    static const auto getObject = GtkCall<void* (*)(const GValueCell*)>("g_value_get_object");
    static const auto getInt = GtkCall<int (*)(const GValueCell*)>("g_value_get_int");
    static const auto setInt = GtkCall<void (*)(GValueCell*, int)>("g_value_set_int");
    static const auto chooserType = GtkCall<unsigned long (*)()>("gtk_font_chooser_get_type");
    static const auto isA = GtkCall<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto getDesc = GtkCall<void* (*)(void*)>("gtk_font_chooser_get_font_desc");
    static const auto freeDesc = GtkCall<void (*)(void*)>("pango_font_description_free");
    if (count < 2 || !getObject || !getInt || !setInt || !chooserType || !isA || !getDesc || !freeDesc)
        return 1;
    void* dialog = getObject(&params[0]);
    if (!dialog || !isA(dialog, chooserType()) || getInt(&params[1]) != kGtkResponseOk)
        return 1;
    if (void* desc = getDesc(dialog))
        freeDesc(desc);
    else
        setInt(const_cast<GValueCell*>(&params[1]), kGtkResponseCancel);
    return 1;  // stay hooked
}

// The hook on every dialog's "response" for as long as it lives.
class NoFontMeansCancelHook {
public:
    NoFontMeansCancelHook()
    {
        static const auto dialogType = GtkCall<unsigned long (*)()>("gtk_dialog_get_type");
        static const auto lookup = GtkCall<unsigned (*)(const char*, unsigned long)>("g_signal_lookup");
        static const auto add = GtkCall<unsigned long (*)(unsigned, unsigned, void*, void*, void*)>(
            "g_signal_add_emission_hook");
        if (dialogType && lookup && add) {
            m_signal = lookup("response", dialogType());
            if (m_signal)
                m_hook = add(m_signal, 0, reinterpret_cast<void*>(&NoFontMeansCancel), nullptr, nullptr);
        }
    }
    ~NoFontMeansCancelHook()
    {
        static const auto remove = GtkCall<void (*)(unsigned, unsigned long)>("g_signal_remove_emission_hook");
        if (m_hook && remove)
            remove(m_signal, m_hook);
    }
    NoFontMeansCancelHook(const NoFontMeansCancelHook&) = delete;
    NoFontMeansCancelHook& operator=(const NoFontMeansCancelHook&) = delete;

private:
    unsigned m_signal = 0;
    unsigned long m_hook = 0;
};

}  // namespace

wxFont ShowFontDialog(wxWindow* parent, const wxFont& initial)
{
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    const NoFontMeansCancelHook hook;
    if (dialog.ShowModal() != wxID_OK)
        return wxFont();
    return dialog.GetFontData().GetChosenFont();
}
