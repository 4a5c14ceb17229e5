// What the calculator and the graph window share when they talk to the user:
// the path a file dialog chose and the message box they both show.
#pragma once

#include <wx/string.h>

class wxFileDialog;
class wxWindow;

// The path a file dialog returned. Under GTK a path set from outside the
// dialog can leave GetPath() empty while the folder and the name are right.
wxString ChosenPath(const wxFileDialog& dialog);

// Shows a file dialog modally with the whole file name selected in its name
// field, so that typing replaces the name: GTK's save dialog selects only
// the name's stem, and a full name typed over it ("other.png") kept the old
// extension ("other.png.png"). Returns the dialog's result.
int ShowFileDialog(wxFileDialog& dialog);

// A modal message over a window: the text, the caption "Message", OK,
// centred. Returns the dialog's result.
int ShowWindowMessage(wxWindow* parent, const wxString& text);
