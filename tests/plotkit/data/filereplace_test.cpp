#include "plotkit/data/filereplace.h"

#include "support/testsupport.h"

#include <wx/dir.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const uid_t NOBODY = 65534;

class FileReplaceTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return std::string(temp.File(name).fn_str()); }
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
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        wxDir dir(temp.Path());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(name.ToStdString());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir temp;
};

TEST_F(FileReplaceTest, ANewFileGetsTheUsualModeAndAnOldOneKeepsItsOwn)
{
    const std::string path = Path("points");
    EXPECT_EQ(wxPlotReplaceFile(path, "one"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "one");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666 & ~mask);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(wxPlotReplaceFile(path, "a longer second text"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "a longer second text");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    EXPECT_EQ(wxPlotReplaceFile(path, ""), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "");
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
    const ino_t inode = Stat(path).st_ino;
    EXPECT_EQ(wxPlotReplaceFile(path, "new"), wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Read(second), "new");
    EXPECT_EQ(Stat(path).st_ino, inode);
    EXPECT_EQ(Stat(path).st_nlink, 2u);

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
    EXPECT_EQ(Entries(), (std::vector<std::string>{"grouped", "owned", "points", "second"}));
}

// Runs the save as a user who may write the file but not its folder. As
// root that is another user, in a child process.
wxPlotWriteResult SaveWithoutFolderRights(const std::string& folder, const std::string& path,
                                          const std::string& bytes)
{
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
        const wxPlotWriteResult result = wxPlotReplaceFile(path, bytes);
        EXPECT_EQ(::chmod(folder.c_str(), 0700), 0);
        return result;
    }
    EXPECT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(wxPlotReplaceFile(path, bytes)));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<wxPlotWriteResult>(WEXITSTATUS(status));
}

TEST_F(FileReplaceTest, AFileInAFolderThatMayNotBeWrittenIsRewrittenInPlace)
{
    const std::string path = Path("points");
    Write(path, "old");
    EXPECT_EQ(SaveWithoutFolderRights(std::string(temp.Path().fn_str()), path, "the new text"),
              wxPlotWriteResult::Written);
    EXPECT_EQ(Read(path), "the new text");
    EXPECT_EQ(Entries(), std::vector<std::string>{"points"});
}

TEST_F(FileReplaceTest, NamesUpToTheLengthLimitAreSaved)
{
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
    ASSERT_EQ(::symlink(real.c_str(), Path("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("absolute", Path("chain").c_str()), 0);    // relative, to a link
    ASSERT_EQ(::symlink("created", Path("dangling").c_str()), 0);  // to a file not there yet
    for (const char* link : {"absolute", "chain", "dangling"}) {
        EXPECT_EQ(wxPlotReplaceFile(Path(link), link), wxPlotWriteResult::Written) << link;
        EXPECT_TRUE(S_ISLNK(Stat(Path(link)).st_mode)) << link;
        EXPECT_EQ(Read(Path(link)), link);
    }
    EXPECT_EQ(Read(real), "chain");
    EXPECT_EQ(Read(Path("created")), "dangling");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"absolute", "chain", "created", "dangling", "real"}));
}

TEST_F(FileReplaceTest, WhatCannotBeWrittenIsRefusedAndLeftAsItWas)
{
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
    EXPECT_EQ(Entries(), before);
}

// A file size limit makes the write fail part way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
        rlimit limited = m_saved;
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
    EXPECT_EQ(Entries(), (std::vector<std::string>{"points", "second", "single"}));
}

}  // namespace
