// What the calculator and the graph window share when they talk to the user:
// the path a file dialog chose, the message box they both show, and how a
// window closes while one of its modal dialogs is open.
#pragma once

#include <wx/string.h>

class wxDialog;
class wxFileDialog;
class wxFont;
class wxWindow;

// A window destroyed while one of its modal dialogs runs would take the
// dialog (and the handler waiting for it) from under the dialog's own modal
// loop, which goes on to use them. So while a modal section of a window is
// open, closing the window, or a window it belongs to, waits: the window is
// destroyed when its last section ends. The code after the dialog then runs
// on a window that still exists, hidden; a section opened on a window that
// is closing shows nothing.
class ModalSection {
public:
    explicit ModalSection(wxWindow* owner);
    ~ModalSection();
    ModalSection(const ModalSection&) = delete;
    ModalSection& operator=(const ModalSection&) = delete;

    // False when the owner is closing: no dialog is to be shown then.
    bool Open() const { return m_open; }

private:
    wxWindow* m_owner;
    bool m_open;
};

// Whether the window, or a window it belongs to, is closing: its close waits
// for a dialog, or it is about to be destroyed.
bool WindowIsClosing(const wxWindow* window);

// What a window's close handler does: destroys the window, at once or, while
// a modal section of it or of a window inside it is open, when the last one
// ends.
void CloseWhenNoDialogIsOpen(wxWindow* window);

// Shows a dialog modally in a section of its owner, the window it serves
// (not always its parent: the toolkit's GTK file dialog reports none);
// wxID_CANCEL without showing it when the owner is closing.
int ShowModalDialog(wxWindow* owner, wxDialog& dialog);

// The path a file dialog returned. Under GTK a path set from outside the
// dialog can leave GetPath() empty while the folder and the name are right.
wxString ChosenPath(const wxFileDialog& dialog);

// Shows a file dialog modally with the whole file name selected in its name
// field, so that typing replaces the name: GTK's save dialog selects only
// the name's stem, and a full name typed over it ("other.png") kept the old
// extension ("other.png.png"). Shown in a section of its owner; returns the
// dialog's result, wxID_CANCEL when the owner is closing.
int ShowFileDialog(wxWindow* owner, wxFileDialog& dialog);

// A modal message over a window: the text, the caption "Message", OK,
// centred. Shown in a section of the window; returns the dialog's result,
// wxID_CANCEL when the window is closing.
int ShowWindowMessage(wxWindow* parent, const wxString& text);

// The font dialog over a window, starting at the given font: the font chosen,
// or none (not IsOk) when the user cancels. GTK's chooser can answer OK with
// no font chosen (a row activated just as the search filters it away); that
// answer counts as Cancel, so nothing changes. The caller holds the window's
// modal section.
wxFont ShowFontDialog(wxWindow* parent, const wxFont& initial);
