#include "plotkit/data/filereplace.h"

#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest name of one folder entry.
const size_t MAX_NAME_BYTES = NAME_MAX;
// Links followed before a chain counts as a loop, as the kernel counts.
const int MAX_LINK_HOPS = 40;
// What the temporary name adds around the file's own name.
const char TEMPORARY_PREFIX[] = ".";
const char TEMPORARY_SUFFIX[] = ".XXXXXX";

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

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path stands for once its links are followed, also when the last
// link points at nothing yet (the file is then made where it points). False
// for a chain that loops or runs too long.
bool FollowLinks(std::string& path)
{
    for (int hops = 0; hops <= MAX_LINK_HOPS; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<size_t>(n));
        path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    return false;
}

// Writes the bytes over an existing file, keeping its links, owner and mode.
// The room is taken first, so a full disk or a size limit fails before a byte
// of the old file is overwritten.
wxPlotWriteResult RewriteInPlace(const std::string& path, const std::string& bytes, off_t oldSize)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return wxPlotWriteResult::OpenFailed;
    const off_t size = static_cast<off_t>(bytes.size());
    bool ok = true;
    if (size > oldSize) {
        const int error = ::posix_fallocate(fd, oldSize, size - oldSize);
        // A file system without preallocation is simply written.
        ok = error == 0 || error == EOPNOTSUPP || error == ENOSYS;
    }
    ok = ok && WriteAll(fd, bytes);
    ok = ok && ::ftruncate(fd, size) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok ? wxPlotWriteResult::Written : wxPlotWriteResult::WriteFailed;
}

enum class TemporaryWrite { Renamed, NotUsable, Failed };

// Writes the bytes to a new file beside the target and renames it over the
// target once it is whole. NotUsable when the new file could not carry the
// target's owner and group; nothing is left behind then.
TemporaryWrite WriteThroughTemporary(const std::string& target, const std::string& bytes,
                                     const struct stat* existing, mode_t mode)
{
    std::string name = NameOf(target);
    // A name near the length limit is shortened, so the temporary name still
    // fits in its folder.
    const size_t room = MAX_NAME_BYTES - (sizeof TEMPORARY_PREFIX - 1) - (sizeof TEMPORARY_SUFFIX - 1);
    if (name.size() > room)
        name.resize(room);
    std::string temporary = FolderOf(target) + "/" + TEMPORARY_PREFIX + name + TEMPORARY_SUFFIX;
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return TemporaryWrite::NotUsable;

    struct stat made;
    bool usable = ::fstat(fd, &made) == 0;
    if (usable && existing && made.st_gid != existing->st_gid)
        usable = ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) == 0;
    usable = usable && (!existing || made.st_uid == existing->st_uid);
    usable = usable && ::fchmod(fd, mode) == 0;
    if (!usable) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return TemporaryWrite::NotUsable;
    }

    bool ok = WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return TemporaryWrite::Failed;
    }
    return TemporaryWrite::Renamed;
}

}  // namespace

// The bytes go to a temporary file that is renamed over the target once it is
// whole, so a failed write never leaves a half-written file in place of a
// good one. A rename would make a new file, so it is used only where the
// result is the same file to everyone else: the folder may be written, the
// file has no second name, and the new file carries the old owner and group.
// Otherwise the file is rewritten in place, still reporting a failed write.
wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes)
{
    if (path.empty())
        return wxPlotWriteResult::OpenFailed;
    std::string target(path.fn_str());
    if (target.empty() || !FollowLinks(target))
        return wxPlotWriteResult::OpenFailed;

    struct stat info;
    const bool exists = ::stat(target.c_str(), &info) == 0;
    mode_t mode = 0;
    if (exists) {
        // Anything that is not a plain file (a folder, a device, a pipe)
        // stays as it is, and so does a file the user may not write.
        if (!S_ISREG(info.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return wxPlotWriteResult::OpenFailed;
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const bool folderWritable = ::access(FolderOf(target).c_str(), W_OK | X_OK) == 0;
    if (folderWritable && (!exists || info.st_nlink == 1)) {
        switch (WriteThroughTemporary(target, bytes, exists ? &info : nullptr, mode)) {
        case TemporaryWrite::Renamed:
            return wxPlotWriteResult::Written;
        case TemporaryWrite::Failed:
            return wxPlotWriteResult::WriteFailed;
        case TemporaryWrite::NotUsable:
            break;
        }
    }
    if (exists)
        return RewriteInPlace(target, bytes, info.st_size);

    // A new file where no temporary one could be made: written directly, and
    // removed again when the write fails.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0)
        return wxPlotWriteResult::OpenFailed;
    bool ok = WriteAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(target.c_str());
        return wxPlotWriteResult::WriteFailed;
    }
    return wxPlotWriteResult::Written;
}
