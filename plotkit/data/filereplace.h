#ifndef PLOTKIT_DATA_FILEREPLACE_H
#define PLOTKIT_DATA_FILEREPLACE_H

#include <wx/string.h>

#include <cstddef>
#include <string>

#include <sys/types.h>

// OpenFailed and WriteFailed leave every file as it was. RestoreFailed: a
// rewrite in place failed, and so did putting the old bytes back; the file
// differs from what it was, and the old bytes are kept elsewhere if at all.
enum class wxPlotWriteResult { Written, OpenFailed, WriteFailed, RestoreFailed };

// Writes a whole file. Where it is safe the bytes go to a temporary file that
// replaces the old one once whole (the folder may be written, the file has one
// link, and the new file keeps the owner and group); otherwise the file is
// rewritten in place, after its old bytes have been copied aside (in memory,
// or in a temporary file when large) so that a failure can put them back. A
// link is never replaced: the file it leads to is written, also one that
// does not exist yet; a chain of links that loops is refused.
// OpenFailed: nothing was touched (no such folder, not a plain file, not
// writable, a file to rewrite in place that may not be read, a looping
// link). WriteFailed: the bytes could not all be written, or the old ones
// could not be copied aside first; the old file holds exactly its old bytes.
// RestoreFailed: keptAt (when given) receives the file that holds the old
// bytes, or an empty text when they could not be kept anywhere.
// A file size limit (RLIMIT_FSIZE) fails the write like a full disk, also
// when SIGXFSZ is at its default action (which would end the process): the
// signal is blocked for the calling thread while it writes, and one that its
// writes raised is taken back before the thread's signal mask is restored.
wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes,
                                    wxString* keptAt = nullptr);

// What to tell the user after RestoreFailed for path.
wxString wxPlotRestoreFailedMessage(const wxString& path, const wxString& keptAt);

// The system calls wxPlotReplaceFile makes to write, read back and put back
// bytes, one pointer each, so tests can make any of them fail. Each follows
// the C library call of its name (fallocate: posix_fallocate, which returns
// the error number).
struct wxPlotFileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*mkstemp)(char* pattern);
    ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
    int (*fallocate)(int fd, off_t offset, off_t length);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    // Old bytes up to this size are copied aside in memory first, larger
    // ones to a temporary file first.
    size_t memoryCopyLimit;
};

// The calls in use; wxPlotSetFileCalls returns the ones it replaces.
const wxPlotFileCalls& wxPlotGetFileCalls();
wxPlotFileCalls wxPlotSetFileCalls(const wxPlotFileCalls& calls);
// The C library's own calls.
wxPlotFileCalls wxPlotSystemFileCalls();

#endif
