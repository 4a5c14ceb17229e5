#include "graph/windowmessages.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>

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

int ShowFileDialog(wxFileDialog& dialog)
{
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
