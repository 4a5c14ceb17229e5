#include "plotkit/data/filereplace.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Replaces a file with the given bytes so that a failed write (full disk,
// file size limit) never leaves a half-written file in place of a good one:
// the bytes go to a temporary file in the same folder, which is renamed over
// the target only once it is completely written.
wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes)
{
    if (path.empty())
        return wxPlotWriteResult::OpenFailed;
    wxString targetPath = path;
    // Saving through a link replaces the file it points to, not the link.
    struct stat linkInfo;
    if (::lstat(path.fn_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* resolved = ::realpath(path.fn_str(), nullptr)) {
            targetPath = wxString(resolved, *wxConvFileName);
            std::free(resolved);
        }
    }
    const wxCharBuffer target = targetPath.fn_str();
    mode_t mode = 0;
    struct stat info;
    if (::stat(target.data(), &info) == 0) {
        // A file the user may not write stays as it is, and so does anything
        // that is not a plain file (a device or a pipe): renaming over it
        // would put a file in its place.
        if (!S_ISREG(info.st_mode) || ::access(target.data(), W_OK) != 0)
            return wxPlotWriteResult::OpenFailed;
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const wxFileName name(targetPath);
    wxString folder = name.GetPath();
    if (folder.empty())
        folder = ".";
    const wxString pattern = folder + "/." + name.GetFullName() + ".XXXXXX";
    wxCharBuffer temporaryName = pattern.fn_str();
    const int fd = ::mkstemp(temporaryName.data());
    if (fd < 0)
        return wxPlotWriteResult::OpenFailed;

    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporaryName.data(), target.data()) == 0;
    if (!ok) {
        ::unlink(temporaryName.data());
        return wxPlotWriteResult::WriteFailed;
    }
    return wxPlotWriteResult::Written;
}
