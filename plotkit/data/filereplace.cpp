#include "plotkit/data/filereplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest name of one folder entry.
const size_t MAX_NAME_BYTES = NAME_MAX;
// Links followed before a chain counts as a loop, as the kernel counts.
const int MAX_LINK_HOPS = 40;
// What the temporary name adds around the file's own name: the new file
// that replaces it, and the copy of the old bytes of a file rewritten in
// place.
const char TEMPORARY_PREFIX[] = ".";
const char TEMPORARY_SUFFIX[] = ".XXXXXX";
const char COPY_PREFIX[] = "";
const char COPY_SUFFIX[] = ".old-XXXXXX";
// Old bytes up to this size are copied aside in memory.
const size_t MEMORY_COPY_LIMIT = size_t(16) << 20;
// Copies between files go in pieces of this size.
const size_t COPY_CHUNK = size_t(1) << 20;

int SystemOpen(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int SystemFallocate(int fd, off_t offset, off_t length)
{
    return ::posix_fallocate(fd, offset, length);
}

wxPlotFileCalls s_calls = wxPlotSystemFileCalls();

const wxPlotFileCalls& Calls()
{
    return s_calls;
}

// A write beyond the file size limit (RLIMIT_FSIZE) fails with EFBIG, but
// first raises SIGXFSZ, whose default action ends the process: a save would
// take the program and the user's unsaved data with it. How a process treats
// the signal is its own business, and a library that changed the action
// would change it for every thread of its host. Blocking the signal is
// private to the calling thread: while the writer runs it is blocked, a
// SIGXFSZ its writes raise is taken back before the thread's own signal mask
// is restored, and the failure is seen as the EFBIG it comes with. A SIGXFSZ
// that was already pending is left for the caller.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock()
    {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        m_blocked = ::pthread_sigmask(SIG_BLOCK, &m_signal, &m_savedMask) == 0;
        m_wasPending = m_blocked && Pending();
    }
    ~FileSizeSignalBlock()
    {
        if (!m_blocked)
            return;
        if (!m_wasPending && Pending()) {
            const timespec now = {0, 0};
            while (::sigtimedwait(&m_signal, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &m_savedMask, nullptr);
    }
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    static bool Pending()
    {
        sigset_t pending;
        return ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }

    sigset_t m_signal;
    sigset_t m_savedMask;
    bool m_blocked = false;
    bool m_wasPending = false;
};

// Runs a read or write call until size bytes are done; move(done) moves
// what remains after the first done bytes. moved (when given) receives how
// many bytes were done, also when a call failed.
template <class Move>
bool MoveAll(size_t size, Move move, size_t* moved = nullptr)
{
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        const ssize_t n = move(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;  // no progress (a file shorter than it was, a disk that takes nothing)
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (moved)
        *moved = done;
    return ok;
}

// A write that fails has written nothing (a regular file reports a partial
// write as a short count): written receives exactly the bytes changed.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset, size_t* written = nullptr)
{
    return MoveAll(
        size,
        [&](size_t done) { return Calls().pwrite(fd, data + done, size - done, offset + off_t(done)); },
        written);
}

bool ReadAllAt(int fd, char* data, size_t size, off_t offset)
{
    return MoveAll(size, [&](size_t done) {
        return Calls().pread(fd, data + done, size - done, offset + off_t(done));
    });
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

// Makes a new file folder/<prefix><name><suffix> (the suffix ending in the
// six X of mkstemp), the name shortened so the whole still fits in its
// folder. The descriptor, or -1; made receives the name.
int MakeTemporary(const std::string& folder, std::string name, const char* prefix, const char* suffix,
                  std::string& made)
{
    const size_t extra = std::char_traits<char>::length(prefix) + std::char_traits<char>::length(suffix);
    if (name.size() > MAX_NAME_BYTES - extra)
        name.resize(MAX_NAME_BYTES - extra);
    made = folder + "/" + prefix + name + suffix;
    return Calls().mkstemp(&made[0]);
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

// The old bytes of a file about to be rewritten in place, copied aside
// before its first byte is overwritten so that a failure can put them back:
// in memory when small, else in a temporary file, whichever can be had.
class OldBytes {
public:
    explicit OldBytes(const std::string& target) : m_target(target) {}
    ~OldBytes() { Discard(); }
    OldBytes(const OldBytes&) = delete;
    OldBytes& operator=(const OldBytes&) = delete;

    // Copies the first size bytes of fd. False when they could not be read
    // or kept; nothing is left behind then.
    bool Take(int fd, off_t size)
    {
        m_size = size;
        return size_t(size) <= Calls().memoryCopyLimit ? TakeInMemory(fd) : TakeInFile(fd);
    }

    // Writes the first size old bytes (at most all of them) over the first
    // bytes of fd.
    bool PutBack(int fd, off_t size) const
    {
        size = std::min(size, m_size);
        if (m_memory)
            return WriteAllAt(fd, m_memory.get(), size_t(size), 0);
        std::unique_ptr<char[]> chunk(new (std::nothrow) char[COPY_CHUNK]);
        if (!chunk)
            return false;
        for (off_t at = 0; at < size; at += off_t(COPY_CHUNK)) {
            const size_t n = size_t(std::min<off_t>(size - at, off_t(COPY_CHUNK)));
            if (!ReadAllAt(m_fd, chunk.get(), n, at) || !WriteAllAt(fd, chunk.get(), n, at))
                return false;
        }
        return true;
    }

    // Hands the old bytes over to the user: the file that holds them from
    // now on, or empty when no file could be made for them.
    std::string Keep()
    {
        try {
            return KeepInFile();
        } catch (const std::bad_alloc&) {
            return std::string();  // not even the name of a file could be made
        }
    }

    // Drops the copy; a file made for it is removed.
    void Discard()
    {
        m_memory.reset();
        if (m_fd >= 0) {
            Calls().close(m_fd);
            ::unlink(m_file.c_str());
        }
        m_fd = -1;
        m_file.clear();
    }

private:
    std::string KeepInFile()
    {
        if (m_memory) {
            for (const std::string& folder : CopyFolders()) {
                std::string name;
                const int fd = MakeTemporary(folder, NameOf(m_target), COPY_PREFIX, COPY_SUFFIX, name);
                if (fd < 0)
                    continue;
                bool ok = WriteAllAt(fd, m_memory.get(), size_t(m_size), 0);
                ok = Calls().fsync(fd) == 0 && ok;
                ok = Calls().close(fd) == 0 && ok;
                if (ok) {
                    Discard();
                    return name;
                }
                ::unlink(name.c_str());
            }
            return std::string();
        }
        const std::string kept = m_file;
        if (m_fd >= 0) {
            Calls().fsync(m_fd);
            Calls().close(m_fd);
        }
        m_fd = -1;
        m_file.clear();
        return kept;
    }

    bool TakeInMemory(int fd)
    {
        m_memory.reset(new (std::nothrow) char[size_t(m_size) + 1]);
        if (m_memory && ReadAllAt(fd, m_memory.get(), size_t(m_size), 0))
            return true;
        m_memory.reset();
        return false;
    }

    bool TakeInFile(int fd)
    {
        std::unique_ptr<char[]> chunk(new (std::nothrow) char[COPY_CHUNK]);
        if (!chunk)
            return false;
        for (const std::string& folder : CopyFolders()) {
            m_fd = MakeTemporary(folder, NameOf(m_target), COPY_PREFIX, COPY_SUFFIX, m_file);
            if (m_fd < 0)
                continue;
            bool readFailed = false;
            bool ok = true;
            for (off_t at = 0; ok && at < m_size; at += off_t(COPY_CHUNK)) {
                const size_t n = size_t(std::min<off_t>(m_size - at, off_t(COPY_CHUNK)));
                readFailed = !ReadAllAt(fd, chunk.get(), n, at);
                ok = !readFailed && WriteAllAt(m_fd, chunk.get(), n, at);
            }
            if (ok)
                return true;
            Discard();
            if (readFailed)
                return false;  // another folder would not help
        }
        return false;
    }

    // Beside the file when its folder may be written, else the temporary
    // folders.
    std::vector<std::string> CopyFolders() const
    {
        std::vector<std::string> folders{FolderOf(m_target)};
        if (const char* tmp = std::getenv("TMPDIR"))
            if (*tmp)
                folders.push_back(tmp);
        folders.push_back("/tmp");
        return folders;
    }

    std::string m_target;
    off_t m_size = 0;
    std::unique_ptr<char[]> m_memory;
    int m_fd = -1;       // the temporary file holding the old bytes
    std::string m_file;  // and its name
};

// Writes the bytes over an existing file, keeping its links, owner and mode.
// The old bytes are copied aside first, and whenever a step fails they are
// put back and the file is cut back to its old size, so a failed save leaves
// the file as it was. The room for a longer file is taken before a byte is
// overwritten: a full disk or a size limit mostly fails there.
wxPlotWriteResult RewriteInPlace(const std::string& path, const std::string& bytes, std::string& keptAt)
{
    int fd = Calls().open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0)
        return wxPlotWriteResult::OpenFailed;  // also a file that may be written but not read
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Calls().close(fd);
        return wxPlotWriteResult::OpenFailed;
    }
    const off_t oldSize = info.st_size;
    OldBytes old(path);
    bool taken = false;
    try {
        taken = old.Take(fd, oldSize);
    } catch (const std::bad_alloc&) {
    }
    if (!taken) {
        Calls().close(fd);
        return wxPlotWriteResult::WriteFailed;
    }

    const off_t size = static_cast<off_t>(bytes.size());
    // What has to be undone: a longer file may have grown as far as the
    // room taken or the bytes written; a shorter one only once it was cut.
    bool resized = size > oldSize;
    // How far from the start the file may differ from its old bytes: as far
    // as the new bytes reached, and all of it once the tail is cut. Only that
    // much goes back, so a file that may not grow beyond where a failed
    // write stopped (a file size limit) still takes its old bytes back.
    size_t overwritten = 0;
    off_t changed = 0;
    bool ok = true;
    if (size > oldSize) {
        const int error = Calls().fallocate(fd, oldSize, size - oldSize);
        // A file system without preallocation is simply written.
        ok = error == 0 || error == EOPNOTSUPP || error == ENOSYS;
    }
    if (ok) {
        ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0, &overwritten);
        changed = off_t(overwritten);
    }
    if (ok && size < oldSize) {
        ok = Calls().ftruncate(fd, size) == 0;
        resized = ok;
        if (ok)
            changed = oldSize;
    }
    ok = ok && Calls().fsync(fd) == 0;
    if (ok) {
        const int closed = Calls().close(fd);
        if (closed == 0)
            return wxPlotWriteResult::Written;
        // The bytes may not have reached the disk: the old ones go back.
        fd = Calls().open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY, 0);
    }

    bool restored = fd >= 0;
    restored = restored && (changed == 0 || old.PutBack(fd, changed));
    restored = restored && (!resized || Calls().ftruncate(fd, oldSize) == 0);
    restored = restored && Calls().fsync(fd) == 0;
    if (fd >= 0)
        restored = Calls().close(fd) == 0 && restored;
    if (restored)
        return wxPlotWriteResult::WriteFailed;
    keptAt = old.Keep();
    return wxPlotWriteResult::RestoreFailed;
}

enum class TemporaryWrite { Renamed, NotUsable, Failed };

// Writes the bytes to a new file beside the target and renames it over the
// target once it is whole. NotUsable when the new file could not carry the
// target's owner and group; nothing is left behind then.
TemporaryWrite WriteThroughTemporary(const std::string& target, const std::string& bytes,
                                     const struct stat* existing, mode_t mode)
{
    std::string temporary;
    const int fd = MakeTemporary(FolderOf(target), NameOf(target), TEMPORARY_PREFIX, TEMPORARY_SUFFIX, temporary);
    if (fd < 0)
        return TemporaryWrite::NotUsable;

    struct stat made;
    bool usable = ::fstat(fd, &made) == 0;
    if (usable && existing && made.st_gid != existing->st_gid)
        usable = ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) == 0;
    usable = usable && (!existing || made.st_uid == existing->st_uid);
    usable = usable && ::fchmod(fd, mode) == 0;
    if (!usable) {
        Calls().close(fd);
        ::unlink(temporary.c_str());
        return TemporaryWrite::NotUsable;
    }

    bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0);
    ok = ok && Calls().fsync(fd) == 0;
    ok = (Calls().close(fd) == 0) && ok;
    ok = ok && Calls().rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return TemporaryWrite::Failed;
    }
    return TemporaryWrite::Renamed;
}

// The bytes go to a temporary file that is renamed over the target once it is
// whole, so a failed write never leaves a half-written file in place of a
// good one. A rename would make a new file, so it is used only where the
// result is the same file to everyone else: the folder may be written, the
// file has no second name, and the new file carries the old owner and group.
// Otherwise the file is rewritten in place, its old bytes kept to be put back.
wxPlotWriteResult ReplaceFile(const wxString& path, const std::string& bytes, std::string& kept)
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
        return RewriteInPlace(target, bytes, kept);

    // A new file where no temporary one could be made: written directly, and
    // removed again when the write fails.
    const int fd = Calls().open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0)
        return wxPlotWriteResult::OpenFailed;
    bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0);
    ok = ok && Calls().fsync(fd) == 0;
    ok = (Calls().close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(target.c_str());
        return wxPlotWriteResult::WriteFailed;
    }
    return wxPlotWriteResult::Written;
}

}  // namespace

wxPlotFileCalls wxPlotSystemFileCalls()
{
    wxPlotFileCalls calls;
    calls.open = SystemOpen;
    calls.mkstemp = ::mkstemp;
    calls.pread = ::pread;
    calls.pwrite = ::pwrite;
    calls.fallocate = SystemFallocate;
    calls.ftruncate = ::ftruncate;
    calls.fsync = ::fsync;
    calls.close = ::close;
    calls.rename = ::rename;
    calls.memoryCopyLimit = MEMORY_COPY_LIMIT;
    return calls;
}

const wxPlotFileCalls& wxPlotGetFileCalls()
{
    return s_calls;
}

wxPlotFileCalls wxPlotSetFileCalls(const wxPlotFileCalls& calls)
{
    const wxPlotFileCalls replaced = s_calls;
    s_calls = calls;
    return replaced;
}

wxString wxPlotRestoreFailedMessage(const wxString& path, const wxString& keptAt)
{
    if (keptAt.empty())
        return wxString::Format("Error writing file: %s was changed and its former contents could not be put "
                                "back or kept anywhere.",
                                path);
    return wxString::Format("Error writing file: %s was changed and its former contents could not be put back. "
                            "They are kept in\n%s",
                            path, keptAt);
}

wxPlotWriteResult wxPlotReplaceFile(const wxString& path, const std::string& bytes, wxString* keptAt)
{
    if (keptAt)
        keptAt->clear();
    std::string kept;
    wxPlotWriteResult result;
    const FileSizeSignalBlock sizeSignal;
    try {
        result = ReplaceFile(path, bytes, kept);
    } catch (const std::bad_alloc&) {
        // Only the names and checks before the first write take memory.
        return wxPlotWriteResult::WriteFailed;
    }
    if (keptAt && !kept.empty()) {
        try {
            *keptAt = wxString(kept.c_str(), *wxConvFileName);
        } catch (const std::bad_alloc&) {
        }
    }
    return result;
}
