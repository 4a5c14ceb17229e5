// Failures of the file writer's own system calls, on a schedule: while a
// FileFaults lives, the calls wxPlotReplaceFile makes go through it, and the
// ones it was told to fail return an error instead of (or after part of) the
// real work. The test programs that link the plot kit's data library use it.
#pragma once

#include "plotkit/data/filereplace.h"

#include <cerrno>
#include <map>
#include <random>
#include <algorithm>
#include <string>
#include <utility>

#include <unistd.h>

namespace testsupport {

enum class FileCall { Open, Mkstemp, Pread, Pwrite, Fallocate, Ftruncate, Fsync, Close, Rename };

inline const char* FileCallName(FileCall call)
{
    static const char* const names[] = {"open",      "mkstemp", "pread", "pwrite", "fallocate",
                                        "ftruncate", "fsync",   "close", "rename"};
    return names[static_cast<int>(call)];
}

class FileFaults {
public:
    explicit FileFaults(size_t memoryCopyLimit = wxPlotSystemFileCalls().memoryCopyLimit)
    {
        wxPlotFileCalls calls;
        calls.open = Open;
        calls.mkstemp = Mkstemp;
        calls.pread = Pread;
        calls.pwrite = Pwrite;
        calls.fallocate = Fallocate;
        calls.ftruncate = Ftruncate;
        calls.fsync = Fsync;
        calls.close = Close;
        calls.rename = Rename;
        calls.memoryCopyLimit = memoryCopyLimit;
        m_saved = wxPlotSetFileCalls(calls);
        m_outer = Active();
        Active() = this;
    }
    ~FileFaults()
    {
        wxPlotSetFileCalls(m_saved);
        Active() = m_outer;
    }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The nth call (from 1) of the kind fails with error.
    void FailAt(FileCall call, int nth, int error) { m_faults[{call, nth}] = error; }
    // Every call of the kind from the nth on fails with error.
    void FailFrom(FileCall call, int nth, int error) { m_from[call] = {nth, error}; }
    // Every write writes at most this many bytes (a short write).
    void ShortWrites(size_t most) { m_shortWrites = most; }
    // A failing fallocate has still grown the file by this many bytes, as a
    // preallocation that runs out of room part way does.
    void GrowOnFailedFallocate(off_t bytes) { m_growth = bytes; }

    int CallsMade(FileCall call) const
    {
        const auto it = m_counts.find(call);
        return it == m_counts.end() ? 0 : it->second;
    }
    int FaultsHit() const { return m_hit; }

    // A random schedule: each kind of call fails now and then, at one of its
    // first few calls, with an error a full or failing disk gives; writes are
    // sometimes short.
    void Randomize(std::mt19937& random)
    {
        static const int errors[] = {EIO, ENOSPC, EDQUOT, EFBIG};
        static const FileCall calls[] = {FileCall::Open,      FileCall::Mkstemp, FileCall::Pread,
                                         FileCall::Pwrite,    FileCall::Fallocate, FileCall::Ftruncate,
                                         FileCall::Fsync,     FileCall::Close,   FileCall::Rename};
        for (FileCall call : calls) {
            for (int k = 0; k < 2; ++k) {
                if (random() % 4 == 0)
                    FailAt(call, 1 + int(random() % 4), errors[random() % 4]);
            }
        }
        if (random() % 3 == 0)
            ShortWrites(1 + random() % 64);
        if (random() % 2 == 0)
            GrowOnFailedFallocate(off_t(random() % 10000));
    }

private:
    static FileFaults*& Active()
    {
        static FileFaults* active = nullptr;
        return active;
    }

    // The error the next call of this kind fails with, or 0.
    int Next(FileCall call)
    {
        const int nth = ++m_counts[call];
        const auto fault = m_faults.find({call, nth});
        int error = fault == m_faults.end() ? 0 : fault->second;
        const auto from = m_from.find(call);
        if (!error && from != m_from.end() && nth >= from->second.first)
            error = from->second.second;
        if (error)
            ++m_hit;
        return error;
    }

    static int Open(const char* path, int flags, mode_t mode)
    {
        if (const int error = Active()->Next(FileCall::Open)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.open(path, flags, mode);
    }
    static int Mkstemp(char* pattern)
    {
        if (const int error = Active()->Next(FileCall::Mkstemp)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.mkstemp(pattern);
    }
    static ssize_t Pread(int fd, void* buffer, size_t count, off_t offset)
    {
        if (const int error = Active()->Next(FileCall::Pread)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.pread(fd, buffer, count, offset);
    }
    static ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset)
    {
        FileFaults& self = *Active();
        if (const int error = self.Next(FileCall::Pwrite)) {
            errno = error;
            return -1;
        }
        if (self.m_shortWrites && count > self.m_shortWrites)
            count = self.m_shortWrites;
        return self.m_saved.pwrite(fd, buffer, count, offset);
    }
    static int Fallocate(int fd, off_t offset, off_t length)
    {
        FileFaults& self = *Active();
        if (const int error = self.Next(FileCall::Fallocate)) {
            if (self.m_growth > 0)
                self.m_saved.ftruncate(fd, offset + std::min(length, self.m_growth));
            return error;
        }
        return self.m_saved.fallocate(fd, offset, length);
    }
    static int Ftruncate(int fd, off_t length)
    {
        if (const int error = Active()->Next(FileCall::Ftruncate)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.ftruncate(fd, length);
    }
    static int Fsync(int fd)
    {
        if (const int error = Active()->Next(FileCall::Fsync)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.fsync(fd);
    }
    // As on Linux, the descriptor is gone even when close reports an error.
    static int Close(int fd)
    {
        const int error = Active()->Next(FileCall::Close);
        const int result = Active()->m_saved.close(fd);
        if (error) {
            errno = error;
            return -1;
        }
        return result;
    }
    static int Rename(const char* from, const char* to)
    {
        if (const int error = Active()->Next(FileCall::Rename)) {
            errno = error;
            return -1;
        }
        return Active()->m_saved.rename(from, to);
    }

    wxPlotFileCalls m_saved;
    FileFaults* m_outer = nullptr;
    std::map<std::pair<FileCall, int>, int> m_faults;
    std::map<FileCall, std::pair<int, int>> m_from;
    std::map<FileCall, int> m_counts;
    size_t m_shortWrites = 0;
    off_t m_growth = 0;
    int m_hit = 0;
};

}  // namespace testsupport
