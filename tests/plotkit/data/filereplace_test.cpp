/*
 * Tests wxPlotReplaceFile, which saves a byte string under a path and reports a wxPlotWriteResult,
 * and the point-data writer that goes through it. Each test gets a fresh folder from
 * FileReplaceTest and checks the file's bytes, mode, owner, inode and link count, and that no
 * other entry is left beside it. Real limits (RLIMIT_FSIZE, folder permissions, another user as
 * root) and injected faults on single file calls (testsupport::FileFaults) drive the save into
 * each of its ways: a new file renamed over the old one, a rewrite in place, or a file made
 * directly. Every failure must leave the old bytes, or name where they were kept.
 */
#include "plotkit/data/filereplace.h"
#include "plotkit/data/plotdata.h"

#include "support/filefaults.h"
#include "support/testsupport.h"

#include <wx/dir.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// User and group id the tests hand files and processes to when another owner is needed; giving a
// file to them takes root, so those parts check geteuid first.
const uid_t NOBODY = 65534;

class FileReplaceTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return std::string(temp.File(name).fn_str()); }
    // Uses lstat, so a symbolic link reports itself and not its target; the link tests depend on
    // this to see that a link stayed a link.
    struct stat Stat(const std::string& path) const
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
    std::string Read(const std::string& path) const { return testsupport::ReadFileBytes(path); }
    void Write(const std::string& path, const std::string& bytes) const
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
    }
    // Every entry of the folder: a temporary file left behind shows here.
    std::vector<std::string> Entries() const { return testsupport::FolderEntries(temp.Path(), true); }

    // The folder every path of a test is built in, through Path, so Entries sees exactly what one
    // test made.
    testsupport::TempDir temp;
};

TEST_F(FileReplaceTest, ANewFileGetsTheUsualModeAndAnOldOneKeepsItsOwn)
{
    const std::string path = Path("points");
    EXPECT_EQ(wxPlotReplaceFile(path, "one"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "one");
    // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask
    // of 022 the new file must have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666 & ~mask);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The text is longer than the first one, and the save after it writes zero bytes: a rewrite
    // may grow the file or shrink it to empty.
    EXPECT_EQ(wxPlotReplaceFile(path, "a longer second text"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "a longer second text");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    EXPECT_EQ(wxPlotReplaceFile(path, ""), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "");
    // Only the file itself remains, so no temporary file survived any of the three saves.
    EXPECT_EQ(Entries(), std::vector<std::string>{"points"});
}

// A rename would give the name a new file: the second name would keep the
// old bytes, and the owner would become whoever saved.
TEST_F(FileReplaceTest, AFileWithASecondLinkOrAnotherOwnerIsRewrittenInPlace)
{
    const std::string path = Path("points");
    const std::string second = Path("second");
    Write(path, "the old text, longer than the new");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    // An unchanged inode and two links afterwards show the bytes went into the same file, so both
    // names see them.
    const ino_t inode = Stat(path).st_ino;
    EXPECT_EQ(wxPlotReplaceFile(path, "new"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Read(second), "new");
    EXPECT_EQ(Stat(path).st_ino, inode);
    EXPECT_EQ(Stat(path).st_nlink, 2u);

    // The rest of the test needs chown to another user, which only root may do; as another user
    // the first part has already run.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner";
    const std::string owned = Path("owned");
    Write(owned, "old");
    ASSERT_EQ(::chown(owned.c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(wxPlotReplaceFile(owned, "new"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(owned), "new");
    EXPECT_EQ(Stat(owned).st_uid, NOBODY);
    EXPECT_EQ(Stat(owned).st_gid, NOBODY);

    // Another group alone can be carried over to the new file.
    const std::string grouped = Path("grouped");
    Write(grouped, "old");
    ASSERT_EQ(::chown(grouped.c_str(), ::geteuid(), NOBODY), 0);
    EXPECT_EQ(wxPlotReplaceFile(grouped, "new"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(grouped), "new");
    EXPECT_EQ(Stat(grouped).st_gid, NOBODY);
    // Besides the four names nothing is left, so neither way of saving left a temporary file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"grouped", "owned", "points", "second"}));
}

// Runs the save as a user who may write the file but not its folder. As
// root that is another user, in a child process.
wxPlotWriteResult SaveWithoutFolderRights(const std::string& folder, const std::string& path,
                                          const std::string& bytes)
{
    // Not root: a folder of mode 0555 takes no new entries, so the save cannot make a file beside
    // the old one; 0700 is put back so the test can go on making and removing entries.
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
        const wxPlotWriteResult result = wxPlotReplaceFile(path, bytes);
        EXPECT_EQ(::chmod(folder.c_str(), 0700), 0);
        return result;
    }
    // Root ignores permission bits, so a child drops to the other user instead; 0755 lets it reach
    // the file without adding entries, and 0666 lets it write the file.
    EXPECT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since after setuid to a non-root user setgid would no longer be
        // allowed; status 100 marks that the change of user failed.
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(wxPlotReplaceFile(path, bytes)));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // The child's result comes back as its exit status, which holds only 0 to 255, and is turned
    // back into the enum.
    return static_cast<wxPlotWriteResult>(WEXITSTATUS(status));
}

TEST_F(FileReplaceTest, AFileInAFolderThatMayNotBeWrittenIsRewrittenInPlace)
{
    const std::string path = Path("points");
    Write(path, "old");
    EXPECT_EQ(SaveWithoutFolderRights(std::string(temp.Path().fn_str()), path, "the new text"),
              wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "the new text");
    // Only the old name remains: with the folder closed to new entries the save had to rewrite the
    // file in place.
    EXPECT_EQ(Entries(), std::vector<std::string>{"points"});
}

TEST_F(FileReplaceTest, NamesUpToTheLengthLimitAreSaved)
{
    // Lengths near and at 255 bytes, the usual limit for one name on Linux file systems; each
    // round removes its file so Entries holds only that round's name.
    for (size_t length : {240u, 248u, 250u, 255u}) {
        const std::string path = Path(std::string(length, 'n'));
        Write(path, "old");
        EXPECT_EQ(wxPlotReplaceFile(path, "new"), wxPlotWriteResult::Written) << length;
        EXPECT_EQ(Read(path), "new") << length;
        EXPECT_EQ(Entries(), std::vector<std::string>{std::string(length, 'n')}) << length;
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

TEST_F(FileReplaceTest, ALinkIsWrittenThroughAndNeverReplaced)
{
    const std::string real = Path("real");
    Write(real, "old");
    // Three kinds of link: an absolute path, a relative one that leads to another link, and one to
    // a file that does not exist yet.
    ASSERT_EQ(::symlink(real.c_str(), Path("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("absolute", Path("chain").c_str()), 0);    // relative, to a link
    ASSERT_EQ(::symlink("created", Path("dangling").c_str()), 0);  // to a file not there yet
    for (const char* link : {"absolute", "chain", "dangling"}) {
        EXPECT_EQ(wxPlotReplaceFile(Path(link), link), wxPlotWriteResult::Written) << link;
        EXPECT_TRUE(S_ISLNK(Stat(Path(link)).st_mode)) << link;
        EXPECT_EQ(Read(Path(link)), link);
    }
    // absolute and chain both lead to real, and chain is written second, so real ends holding
    // "chain"; the dangling link's write made the file it names.
    EXPECT_EQ(Read(real), "chain");
    EXPECT_EQ(Read(Path("created")), "dangling");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"absolute", "chain", "created", "dangling", "real"}));
}

TEST_F(FileReplaceTest, WhatCannotBeWrittenIsRefusedAndLeftAsItWas)
{
    // Each target here cannot be saved as a plain file: a loop of two links, a pipe, a link to the
    // pipe, a folder, a name in a folder that does not exist, and the empty path.
    ASSERT_EQ(::symlink("loop-b", Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", Path("loop-b").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", Path("to-pipe").c_str()), 0);
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
    const std::vector<std::string> before = Entries();
    for (const std::string& path : {Path("loop-a"), Path("pipe"), Path("to-pipe"), Path("folder"),
                                    Path("missing/points"), std::string()}) {
        EXPECT_EQ(wxPlotReplaceFile(path, "new"), wxPlotWriteResult::OpenFailed) << path;
    }
    EXPECT_TRUE(S_ISLNK(Stat(Path("loop-a")).st_mode));
    EXPECT_TRUE(S_ISFIFO(Stat(Path("pipe")).st_mode));
    // The same entries as before: a refused save adds or removes nothing.
    EXPECT_EQ(Entries(), before);
}

// A file size limit makes the write fail part way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored first: at its default action, writing past the limit would end the
        // test process instead of making the write fail.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
        rlimit limited = m_saved;
        // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it
        // again without root.
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved;
    void (*m_handler)(int);
};

// Three ways of saving under a 64-byte limit with 4096 new bytes: points has a second link and is
// rewritten in place, single has one link and is replaced by a rename, and new does not exist yet.
TEST_F(FileReplaceTest, AFailedWriteIsReportedAndTheOldFileKept)
{
    const std::string path = Path("points");
    const std::string second = Path("second");
    Write(path, "old");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);  // rewritten in place
    Write(Path("single"), "old");                         // replaced by a rename
    const std::string big(4096, 'x');
    {
        FileSizeLimit limit(64);
        EXPECT_EQ(wxPlotReplaceFile(path, big), wxPlotWriteResult::WriteFailed);
        EXPECT_EQ(wxPlotReplaceFile(Path("single"), big), wxPlotWriteResult::WriteFailed);
        EXPECT_EQ(wxPlotReplaceFile(Path("new"), big), wxPlotWriteResult::WriteFailed);
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Read(Path("single")), "old");
    // No "new" file and no temporary file: a failed save of a file that did not exist leaves
    // nothing.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"points", "second", "single"}));
}

// A size limit below the old file: the first bytes that would reach past
// it fail, so the file was never changed beyond them and takes its old
// bytes back; the result says the old file is there, not that it was lost.
TEST_F(FileReplaceTest, UnderASizeLimitAFileRewrittenInPlaceTakesBackWhatWasOverwritten)
{
    // 200000 random old bytes, so old data that reappears in the file cannot be confused with the
    // 'n' bytes written over it.
    std::string old(200000, '\0');
    std::mt19937 random(29);
    for (char& c : old)
        c = char(random());
    const std::string path = Path("points");
    const std::string second = Path("second");
    for (rlim_t bytes : {rlim_t(0), rlim_t(50)}) {
        // New texts shorter (1000, 150000) and longer (300000) than the old file, each under
        // limits of 0 and 50 bytes, both far below the old size.
        for (size_t size : {size_t(1000), size_t(150000), size_t(300000)}) {
            const std::string context = "limit " + std::to_string(bytes) + ", " + std::to_string(size) + " bytes";
            Write(path, old);
            // The second link is made again each round and removed at its end, so each save takes
            // the in-place way.
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
            const std::vector<std::string> before = Entries();
            wxString keptAt;
            wxPlotWriteResult result;
            {
                FileSizeLimit limit(bytes);
                result = wxPlotReplaceFile(path, std::string(size, 'n'), &keptAt);
            }
            EXPECT_EQ(result, wxPlotWriteResult::WriteFailed) << context;
            // keptAt must stay empty: the old bytes are back in the file, and no copy of them is
            // named anywhere else.
            EXPECT_TRUE(keptAt.empty()) << context;
            EXPECT_TRUE(Read(path) == old) << context;
            EXPECT_EQ(Entries(), before) << context;
            ASSERT_EQ(::unlink(second.c_str()), 0);
        }
    }
}

// Over random layouts, sizes and limits, in a process of its own whose
// SIGXFSZ is at its default action (a program that did nothing about it)
// or ignored: a save beyond the limit is reported as failed, the process
// lives on, and the old file is there as it was with nothing left beside it.
TEST_F(FileReplaceTest, UnderAnySizeLimitASaveFailsCleanlyAndKeepsTheOldFile)
{
    const std::string path = Path("points");
    const std::string second = Path("second");
    const std::string folder = temp.Path().ToStdString();
    for (void (*handler)(int) : {SIG_DFL, SIG_IGN}) {
        // The whole loop runs once with SIGXFSZ at its default action and once ignored; an empty
        // returned string means the body reported no failure.
        const std::string failure = testsupport::RunUnderFileSizeLimit(
            RLIM_INFINITY, handler, [&]() {
                bool passed = true;
                // Prints each failed condition on stderr and clears passed, so one run lists every
                // failing seed instead of stopping at the first.
                const auto check = [&](bool ok, const std::string& what) {
                    if (!ok)
                        std::fprintf(stderr, "%s\n", what.c_str());
                    passed = passed && ok;
                };
                const auto entries = [&]() { return testsupport::FolderEntries(folder); };
                for (unsigned seed = 1; seed <= 150; ++seed) {
                    std::mt19937 random(seed);
                    // 0 makes the file with one link, 1 adds a second link so it is rewritten in
                    // place, 2 makes no file.
                    const int layout = int(random() % 3);  // one link, a second link, no file
                    static const size_t scales[] = {0, 60, 5000, 250000};
                    const size_t oldScale = scales[random() % 4];
                    // A scale is picked first and the size then falls between 0 and it: a scale of
                    // 60 gives 0 to 60 bytes, so small and empty files come up as often as large
                    // ones.
                    const size_t oldSize = random() % (oldScale + 1);
                    const size_t newScale = scales[random() % 4];
                    const size_t newSize = random() % (newScale + 1);
                    // A limit of 0, of 50, or anything below 260000 bytes, so the limit falls
                    // before, inside or past both old and new sizes.
                    const rlim_t limits[] = {0, 50, rlim_t(random() % 260000)};
                    const rlim_t bytes = limits[random() % 3];
                    // 1 MiB or 1000 bytes, handed to FileFaults; the named cases further down
                    // label a limit of 0 as keeping the old bytes' copy in a file.
                    const size_t memoryLimit = random() % 2 ? size_t(1) << 20 : 1000;
                    const std::string context = "seed " + std::to_string(seed) + ": ";

                    const std::string old(oldSize, 'o');
                    const std::string bytesNew(newSize, 'n');
                    if (layout != 2)
                        testsupport::WriteFileBytes(path, old);
                    if (layout == 1)
                        ::link(path.c_str(), second.c_str());
                    const std::vector<std::string> before = entries();
                    wxPlotWriteResult result;
                    {
                        // The file size limit is lowered only around the save and raised again
                        // right after, so the checks and the cleanup below read and remove files
                        // without it.
                        testsupport::FileFaults calls(memoryLimit);
                        rlimit limit;
                        ::getrlimit(RLIMIT_FSIZE, &limit);
                        limit.rlim_cur = bytes;
                        ::setrlimit(RLIMIT_FSIZE, &limit);
                        result = wxPlotReplaceFile(path, bytesNew);
                        limit.rlim_cur = RLIM_INFINITY;
                        ::setrlimit(RLIMIT_FSIZE, &limit);
                    }
                    if (result == wxPlotWriteResult::Written) {
                        // A save reported as written must fit the limit: with a limit of 50, a new
                        // text of 51 bytes or more can only end as a failure.
                        check(newSize <= bytes, context + "written beyond the limit");
                        check(testsupport::ReadFileBytes(path) == bytesNew, context + "not the new bytes");
                    } else {
                        check(result == wxPlotWriteResult::WriteFailed,
                              context + "result " + std::to_string(int(result)));
                        // Without an earlier file, a failed save must not leave a partial one
                        // behind under the name.
                        if (layout == 2)
                            check(!wxFileExists(path), context + "a new file left behind");
                        else
                            check(testsupport::ReadFileBytes(path) == old, context + "the old bytes changed");
                        check(entries() == before, context + "a temporary file left behind");
                    }
                    // Every entry goes before the next seed, so each layout starts in an empty
                    // folder.
                    for (const std::string& name : entries())
                        ::unlink((folder + "/" + name).c_str());
                }
                return passed;
            });
        EXPECT_EQ(failure, "") << (handler == SIG_DFL ? "SIGXFSZ at its default action" : "SIGXFSZ ignored");
    }
}

// The kit's other writer goes through the same writer, and the same holds.
TEST_F(FileReplaceTest, PointDataSavedBeyondTheSizeLimitFailsAndKeepsTheOldFile)
{
    const std::string path = Path("data.txt");
    Write(path, "1 2\n");
    // 2000 points as text are far more than the 100-byte limit the save runs under, so the
    // point-data save has to fail part way.
    std::vector<double> xs(2000), ys(2000);
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = double(i);
        ys[i] = double(i) / 3.0;
    }
    const std::vector<std::string> before = Entries();
    const std::string failure = testsupport::RunUnderFileSizeLimit(100, SIG_DFL, [&]() {
        // The points are copied into malloc'd buffers and handed to Create inside the limited run.
        double* x = static_cast<double*>(std::malloc(sizeof(double) * xs.size()));
        double* y = static_cast<double*>(std::malloc(sizeof(double) * ys.size()));
        std::copy(xs.begin(), xs.end(), x);
        std::copy(ys.begin(), ys.end(), y);
        wxPlotData data;
        data.Create(x, y, int(xs.size()), false);
        const bool saved = data.SaveFile(path, false, "%g");
        if (saved)
            std::fprintf(stderr, "saved beyond the size limit\n");
        // Succeeds when the save was refused; a save that reports success is printed as the
        // failure.
        return !saved;
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Read(path), "1 2\n");
    EXPECT_EQ(Entries(), before);
}

// ---- Failures part way ----

using testsupport::FileCall;
using testsupport::FileFaults;

// How the file to be saved stands: each layout takes its own way.
enum class Layout {
    Renamed,      // one link, writable folder: a new file renamed over it
    SecondLink,   // rewritten in place
    OtherOwner,   // rewritten in place (needs root to set up)
    New,          // no file yet
};

// Names a layout in failure messages; the "?" after the switch covers a value outside the
// enumerators.
const char* LayoutName(Layout layout)
{
    switch (layout) {
    case Layout::Renamed:
        return "renamed";
    case Layout::SecondLink:
        return "second link";
    case Layout::OtherOwner:
        return "other owner";
    case Layout::New:
        return "new";
    }
    return "?";
}

class FileReplaceFaultTest : public FileReplaceTest {
protected:
    // Makes the file "points" (and its second name) with the old bytes.
    void SetUpFile(Layout layout, const std::string& old)
    {
        // A New layout makes nothing, so "points" is absent before the save.
        if (layout == Layout::New)
            return;
        Write(Path("points"), old);
        if (layout == Layout::SecondLink) {
            ASSERT_EQ(::link(Path("points").c_str(), Path("second").c_str()), 0);
        }
        if (layout == Layout::OtherOwner) {
            ASSERT_EQ(::chown(Path("points").c_str(), NOBODY, NOBODY), 0);
        }
    }
    // Removes every entry, temporary files included, so the next case of a loop starts from an
    // empty folder.
    void TearDownFile()
    {
        for (const std::string& name : Entries())
            ASSERT_EQ(::unlink(Path(name).c_str()), 0) << name;
    }
    // The file holds exactly its old bytes (also under its second name) and
    // nothing else is left in the folder.
    void ExpectOld(Layout layout, const std::string& old, const std::vector<std::string>& before,
                   const std::string& context)
    {
        // A New layout must still have no file afterwards; otherwise both the bytes and the size
        // from lstat must be the old ones.
        if (layout == Layout::New) {
            EXPECT_FALSE(wxFileExists(Path("points"))) << context;
        } else {
            EXPECT_EQ(Read(Path("points")), old) << context;
            EXPECT_EQ(Stat(Path("points")).st_size, off_t(old.size())) << context;
        }
        if (layout == Layout::SecondLink) {
            EXPECT_EQ(Read(Path("second")), old) << context;
        }
        EXPECT_EQ(Entries(), before) << context;
    }
};

// 18 bytes: "new" is shorter than this and the 5000-byte text longer, so both shrinking and
// growing rewrites are tried.
const std::string OLD_BYTES = "eighteen old bytes";  // 18 bytes

TEST_F(FileReplaceFaultTest, AFailedRewriteInPlacePutsTheOldBytesBack)
{
    const std::string longer(5000, 'n');
    const std::string shorter = "new";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<FileCall, int>> failing;  // (call, error), each at its first call
        size_t shortWrites;
        off_t growth;
    };
    // Each case fails one call at its first use and expects exactly that one fault to be hit; with
    // growth 8652 the failed fallocate still leaves the file 8652 bytes larger, and ExpectOld's
    // size check requires the old 18 bytes again.
    const Case cases[] = {
        {"first write EIO", longer, {{FileCall::Pwrite, EIO}}, 0, 0},
        {"first write ENOSPC", longer, {{FileCall::Pwrite, ENOSPC}}, 0, 0},
        {"first write EDQUOT", longer, {{FileCall::Pwrite, EDQUOT}}, 0, 0},
        {"first write of a shorter file", shorter, {{FileCall::Pwrite, EIO}}, 0, 0},
        {"room taken part way", longer, {{FileCall::Fallocate, ENOSPC}}, 0, 8652},
        {"no room at all", longer, {{FileCall::Fallocate, EDQUOT}}, 0, 0},
        {"cutting the tail", shorter, {{FileCall::Ftruncate, EIO}}, 0, 0},
        {"fsync of a longer file", longer, {{FileCall::Fsync, EIO}}, 0, 0},
        {"fsync of a shorter file", shorter, {{FileCall::Fsync, EIO}}, 0, 0},
        {"close of a longer file", longer, {{FileCall::Close, EIO}}, 0, 0},
        {"close of a shorter file", shorter, {{FileCall::Close, ENOSPC}}, 0, 0},
    };
    for (const Case& c : cases) {
        SetUpFile(Layout::SecondLink, OLD_BYTES);
        const std::vector<std::string> before = Entries();
        const ino_t inode = Stat(Path("points")).st_ino;
        {
            FileFaults faults;
            for (const auto& f : c.failing)
                faults.FailAt(f.first, 1, f.second);
            faults.ShortWrites(c.shortWrites);
            faults.GrowOnFailedFallocate(c.growth);
            EXPECT_EQ(wxPlotReplaceFile(Path("points"), c.bytes), wxPlotWriteResult::WriteFailed) << c.what;
            EXPECT_EQ(faults.FaultsHit(), 1) << c.what;
        }
        ExpectOld(Layout::SecondLink, OLD_BYTES, before, c.what);
        // The same inode: the old bytes went back into the file itself, not into a new file under
        // the name.
        EXPECT_EQ(Stat(Path("points")).st_ino, inode) << c.what;
        TearDownFile();
    }

    // Short writes, and then the disk gives out half way through.
    SetUpFile(Layout::SecondLink, OLD_BYTES);
    const std::vector<std::string> before = Entries();
    {
        FileFaults faults;
        // Writes come back short and the third pwrite fails, so part of the new text has already
        // replaced old bytes when the failure comes.
        faults.ShortWrites(5);
        faults.FailAt(FileCall::Pwrite, 3, EIO);
        EXPECT_EQ(wxPlotReplaceFile(Path("points"), "half old and half new bytes"), wxPlotWriteResult::WriteFailed);
    }
    ExpectOld(Layout::SecondLink, OLD_BYTES, before, "short writes");
}

// The old bytes of a large file wait in a temporary file, which goes again.
TEST_F(FileReplaceFaultTest, TheOldBytesOfALargeFileWaitInATemporaryFile)
{
    // Over 3 MiB of random old bytes with a memory limit of 1024: the old bytes go to one
    // temporary file, made by a single mkstemp.
    std::string old(3 * 1024 * 1024 + 17, '\0');
    std::mt19937 random(7);
    for (char& c : old)
        c = char(random());
    for (bool fail : {false, true}) {
        SetUpFile(Layout::SecondLink, old);
        const std::vector<std::string> before = Entries();
        FileFaults faults(1024);
        if (fail)
            faults.FailAt(FileCall::Fsync, 1, EIO);
        EXPECT_EQ(wxPlotReplaceFile(Path("points"), "new"),
                  fail ? wxPlotWriteResult::WriteFailed : wxPlotWriteResult::Written);
        EXPECT_EQ(faults.CallsMade(FileCall::Mkstemp), 1);
        if (fail)
            ExpectOld(Layout::SecondLink, old, before, "fsync fails");
        else
            EXPECT_EQ(Read(Path("points")), "new");
        // Whether the save succeeded or was undone from the copy, the temporary file is gone
        // again.
        EXPECT_EQ(Entries(), before);
        TearDownFile();
    }
}

// The text after the first newline of a message, or empty without one; for "changed\n/tmp/x" it
// gives "/tmp/x".
std::string KeptFileOf(const wxString& message)
{
    const int newline = message.Find('\n');
    return newline == wxNOT_FOUND ? std::string() : message.Mid(size_t(newline) + 1).ToStdString();
}

// Only when the old bytes cannot be put back either may the file differ;
// then the result says where they are.
TEST_F(FileReplaceFaultTest, WhenTheOldBytesCannotGoBackTheyAreKeptAndNamed)
{
    const std::string big(4096, 'b');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<FileCall, int>> failing;  // (call, nth), all with EIO
        size_t memoryLimit;
        bool keptNowhere;
    };
    // Each case first fails the save, then fails a call of putting the old bytes back: with a
    // memory limit of 0, copying the old bytes takes a pwrite of its own, so the restoring write
    // becomes the third.
    const Case cases[] = {
        // A write that fails has changed nothing: the file is changed by a
        // whole write whose fsync then fails.
        {"second write", big, {{FileCall::Fsync, 1}, {FileCall::Pwrite, 2}}, 1 << 20, false},
        {"second write, copy in a file", big, {{FileCall::Fsync, 1}, {FileCall::Pwrite, 3}}, 0, false},
        {"shrinking back", big, {{FileCall::Fsync, 1}, {FileCall::Ftruncate, 1}}, 1 << 20, false},
        {"second fsync", "new", {{FileCall::Fsync, 1}, {FileCall::Fsync, 2}}, 1 << 20, false},
        {"reopening after close", big, {{FileCall::Close, 1}, {FileCall::Open, 2}}, 1 << 20, false},
        {"nowhere to keep them", big,
         {{FileCall::Fsync, 1}, {FileCall::Pwrite, 2}, {FileCall::Mkstemp, 1}, {FileCall::Mkstemp, 2},
          {FileCall::Mkstemp, 3}},
         1 << 20, true},
    };
    for (const Case& c : cases) {
        SetUpFile(Layout::SecondLink, OLD_BYTES);
        // keptAt starts as "stale" so the checks see it replaced, or emptied when the bytes are
        // kept nowhere.
        wxString keptAt = "stale";
        {
            FileFaults faults(c.memoryLimit);
            // Every failure is injected at the nth call of its kind; the other calls go through.
            for (const auto& f : c.failing)
                faults.FailAt(f.first, f.second, EIO);
            EXPECT_EQ(wxPlotReplaceFile(Path("points"), c.bytes, &keptAt), wxPlotWriteResult::RestoreFailed)
                << c.what;
        }
        const wxString message = wxPlotRestoreFailedMessage(Path("points"), keptAt);
        EXPECT_TRUE(message.StartsWith("Error writing file: " + Path("points") + " was changed")) << c.what;
        // With all three mkstemp calls failing there is nowhere to keep the old bytes, so keptAt
        // is empty and the message says so.
        if (c.keptNowhere) {
            EXPECT_TRUE(keptAt.empty()) << c.what;
            EXPECT_TRUE(message.Contains("could not be put back or kept anywhere")) << c.what;
        } else {
            ASSERT_FALSE(keptAt.empty()) << c.what;
            EXPECT_EQ(KeptFileOf(message), keptAt.ToStdString()) << c.what;
            EXPECT_EQ(Read(keptAt.ToStdString()), OLD_BYTES) << c.what;
            // Beside the file, where the user looks first.
            EXPECT_EQ(wxFileName(keptAt).GetPath(), temp.Path()) << c.what;
        }
        TearDownFile();
    }
}

// A save that is refused before it writes leaves everything as it was.
TEST_F(FileReplaceFaultTest, ARefusedSaveLeavesNoTraceBehind)
{
    struct Case {
        const char* what;
        Layout layout;
        std::vector<std::pair<FileCall, int>> failingFrom;  // (call, first failing call)
        size_t memoryLimit;
        wxPlotWriteResult result;
    };
    // FailFrom fails a call from its nth use onward, so no retry gets through; an unopenable file
    // or a file that cannot be made ends as OpenFailed, and a failure while copying the old bytes
    // as WriteFailed.
    const Case cases[] = {
        {"cannot open to rewrite", Layout::SecondLink, {{FileCall::Open, 1}}, 1 << 20,
         wxPlotWriteResult::OpenFailed},
        {"old bytes unreadable", Layout::SecondLink, {{FileCall::Pread, 1}}, 1 << 20,
         wxPlotWriteResult::WriteFailed},
        {"old bytes unreadable, copy to a file", Layout::SecondLink, {{FileCall::Pread, 1}}, 0,
         wxPlotWriteResult::WriteFailed},
        {"no file for the old bytes", Layout::SecondLink, {{FileCall::Mkstemp, 1}}, 0,
         wxPlotWriteResult::WriteFailed},
        {"copy of the old bytes fails", Layout::SecondLink, {{FileCall::Pwrite, 1}}, 0,
         wxPlotWriteResult::WriteFailed},
        {"new file cannot be made", Layout::New, {{FileCall::Mkstemp, 1}, {FileCall::Open, 1}}, 1 << 20,
         wxPlotWriteResult::OpenFailed},
    };
    for (const Case& c : cases) {
        SetUpFile(c.layout, OLD_BYTES);
        const std::vector<std::string> before = Entries();
        {
            FileFaults faults(c.memoryLimit);
            for (const auto& f : c.failingFrom)
                faults.FailFrom(f.first, f.second, ENOSPC);
            EXPECT_EQ(wxPlotReplaceFile(Path("points"), "the new bytes"), c.result) << c.what;
        }
        // Whatever the reason for the refusal, the file, its second name and the folder are
        // exactly as before.
        ExpectOld(c.layout, OLD_BYTES, before, c.what);
        TearDownFile();
    }
}

// A new file beside the old one takes every fault before the rename: the
// old file is never touched.
TEST_F(FileReplaceFaultTest, AFailedReplaceByRenameKeepsTheOldFile)
{
    // Renamed writes a new file beside the old one and renames it over it; New has no file to
    // rename over, so the Rename failure is skipped for it.
    for (Layout layout : {Layout::Renamed, Layout::New}) {
        for (FileCall call : {FileCall::Pwrite, FileCall::Fsync, FileCall::Close, FileCall::Rename}) {
            if (layout == Layout::New && call == FileCall::Rename)
                continue;
            SetUpFile(layout, OLD_BYTES);
            const std::vector<std::string> before = Entries();
            {
                FileFaults faults;
                faults.FailAt(call, 1, EIO);
                // New: no temporary file either, so the file is made directly.
                if (layout == Layout::New && call != FileCall::Rename)
                    faults.FailAt(FileCall::Mkstemp, 1, EACCES);
                EXPECT_EQ(wxPlotReplaceFile(Path("points"), "new"), wxPlotWriteResult::WriteFailed)
                    << LayoutName(layout) << " " << testsupport::FileCallName(call);
            }
            ExpectOld(layout, OLD_BYTES, before,
                      std::string(LayoutName(layout)) + " " + testsupport::FileCallName(call));
            TearDownFile();
        }
    }
}

// Sizes come from the table and, above 1, are spread to between half and one and a half times the
// entry: 300 gives 150 to 449 bytes; 0 and 1 stay as they are.
std::string RandomBytes(std::mt19937& random)
{
    static const size_t sizes[] = {0, 1, 17, 300, 4096, 20000};
    size_t size = sizes[random() % 6];
    if (size > 1)
        size = size / 2 + random() % size;
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// Over random faults, layouts and contents: a save either writes the new
// bytes, or leaves exactly the old ones, or (only when putting them back
// failed too) names a file that holds them.
TEST_F(FileReplaceFaultTest, EveryFailedSaveLeavesTheOldBytesOrSaysWhereTheyAre)
{
    std::vector<Layout> layouts = {Layout::Renamed, Layout::SecondLink, Layout::New};
    // OtherOwner is set up with chown, so it joins the layouts only as root.
    if (::geteuid() == 0)
        layouts.push_back(Layout::OtherOwner);
    // Counts each result over all seeds, so the end of the test can show that the random schedules
    // reached every way of finishing.
    std::map<wxPlotWriteResult, int> outcomes;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        std::mt19937 random(seed);
        const Layout layout = layouts[random() % layouts.size()];
        const std::string old = RandomBytes(random);
        const std::string bytes = RandomBytes(random);
        static const size_t limits[] = {0, 100, size_t(1) << 20};
        const size_t memoryLimit = limits[random() % 3];
        const std::string context = "seed " + std::to_string(seed) + ", " + LayoutName(layout);

        SetUpFile(layout, old);
        const std::vector<std::string> before = Entries();
        wxString keptAt;
        wxPlotWriteResult result;
        {
            FileFaults faults(memoryLimit);
            // The faults are drawn from the same generator as the layout and contents, so a seed
            // repeats the whole case.
            faults.Randomize(random);
            result = wxPlotReplaceFile(Path("points"), bytes, &keptAt);
        }
        ++outcomes[result];
        switch (result) {
        case wxPlotWriteResult::Written:
            EXPECT_EQ(Read(Path("points")), bytes) << context;
            if (layout == Layout::SecondLink) {
                EXPECT_EQ(Read(Path("second")), bytes) << context;
            }
            break;
        case wxPlotWriteResult::OpenFailed:
        case wxPlotWriteResult::WriteFailed:
            ExpectOld(layout, old, before, context);
            break;
        case wxPlotWriteResult::RestoreFailed: {
            // Only a file rewritten in place (also one whose temporary
            // file could not be made) can be left changed.
            EXPECT_NE(layout, Layout::New) << context;
            if (!keptAt.empty()) {
                EXPECT_EQ(Read(keptAt.ToStdString()), old) << context;
                EXPECT_EQ(KeptFileOf(wxPlotRestoreFailedMessage(Path("points"), keptAt)), keptAt.ToStdString());
                // A kept file outside the test folder is removed here, since TearDownFile clears
                // only the folder.
                if (!keptAt.StartsWith(temp.Path()))
                    ::unlink(keptAt.fn_str());
            }
            std::vector<std::string> left = Entries();
            // The kept file's name is taken out before comparing; with an empty keptAt the name is
            // empty and nothing is removed.
            left.erase(std::remove(left.begin(), left.end(), wxFileName(keptAt).GetFullName().ToStdString()),
                       left.end());
            EXPECT_EQ(left, before) << context;
            break;
        }
        }
        TearDownFile();
    }
    // The schedules reach every outcome.
    for (wxPlotWriteResult result : {wxPlotWriteResult::Written, wxPlotWriteResult::OpenFailed,
                                     wxPlotWriteResult::WriteFailed, wxPlotWriteResult::RestoreFailed})
        EXPECT_GT(outcomes[result], 5) << int(result);
}

}  // namespace
