// The point-data file reader behind wxPlotData::LoadFile. The user's side of
// it (the column question and the messages) sits behind an interface, so that
// tests and the fuzzer drive the whole reader without any window.
#pragma once

#include <wx/string.h>

#include <cstddef>

class wxPlotData;

class wxPlotDataFilePrompt {
public:
    virtual ~wxPlotDataFilePrompt() {}
    // The user's answer to the column question; empty when cancelled.
    virtual wxString AskColumns(const wxString& message, const wxString& caption) = 0;
    // A message box of the given style; returns wxOK or wxCANCEL.
    virtual int ShowMessage(const wxString& message, const wxString& caption, int style) = 0;
};

// The reader takes a file in blocks of this many bytes (a line may span
// several).
const size_t wxPlotDataFileBlockSize = size_t(1) << 18;

// The toolkit's text entry dialog and message box.
wxPlotDataFilePrompt& wxPlotDataDialogPrompt();

// blockSize: the bytes the reader takes at a time (tests and the fuzzer give
// small blocks, to cut lines and numbers at a block's end often).
bool wxPlotDataLoadFile(wxPlotData& data, const wxString& filename, int xcol, int ycol,
                        int options, wxPlotDataFilePrompt& prompt,
                        size_t blockSize = wxPlotDataFileBlockSize);

// Whether a printf format takes exactly one double and nothing else.
bool wxPlotIsDoubleFormat(const wxString& format);
