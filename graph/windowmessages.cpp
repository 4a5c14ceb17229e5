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
    wxMessageDialog dialog(parent, text, "Message", wxOK | wxCENTRE);
    return dialog.ShowModal();
}
