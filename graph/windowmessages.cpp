#include "graph/windowmessages.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

wxString ChosenPath(const wxFileDialog& dialog)
{
    wxString path = dialog.GetPath();
    if (path.empty() && !dialog.GetFilename().empty())
        path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
    return path;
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
