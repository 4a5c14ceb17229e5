#ifndef PLOTKIT_DATA_FILEREPLACE_H
#define PLOTKIT_DATA_FILEREPLACE_H

#include <wx/string.h>

#include <string>

enum class wxPlotWriteResult { Written, OpenFailed, WriteFailed };

// Writes a whole file so that a failed write never leaves a truncated file in
// place of the old one. OpenFailed: nothing was touched; WriteFailed: the
// bytes could not all be written and the old file (if any) is unchanged.
wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes);

#endif
