#ifndef PLOTKIT_DATA_FILEREPLACE_H
#define PLOTKIT_DATA_FILEREPLACE_H

#include <wx/string.h>

#include <string>

enum class wxPlotWriteResult { Written, OpenFailed, WriteFailed };

// Writes a whole file. Where it is safe the bytes go to a temporary file that
// replaces the old one once whole (the folder may be written, the file has one
// link, and the new file keeps the owner and group); otherwise the file is
// rewritten in place, its room taken before a byte is overwritten. A link is
// never replaced: the file it leads to is written, also one that does not
// exist yet; a chain of links that loops is refused.
// OpenFailed: nothing was touched (no such folder, not a plain file, not
// writable, a looping link). WriteFailed: the bytes could not all be written;
// the old file is unchanged, except when a rewrite in place failed part way.
wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes);

#endif
