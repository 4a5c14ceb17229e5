// Saving point data when the disk fails part way: the file either holds the
// new text, or exactly its former bytes, or (only when those could not be
// put back) the log names the file that keeps them.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "plotkit/data/filereplace.h"
#include "plotkit/data/plotdata.h"
#include "support/filefaults.h"
#include "support/testsupport.h"

namespace {

using testsupport::FileCall;
using testsupport::FileFaults;

// Collects what is logged while it lives.
class LogCatcher : public wxLog {
public:
    // Installing itself as the active target routes every later log record here until the
    // destructor puts the earlier target back. Each catcher must therefore be created before the
    // save it watches, and it must live until its messages are read.
    LogCatcher() { m_previous = wxLog::SetActiveTarget(this); }
    ~LogCatcher() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    // wx log levels grow less severe as their numbers rise. Keeping levels up to wxLOG_Error keeps
    // fatal errors and errors, and drops warnings, messages and anything lower.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

class PlotDataSaveFaultTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return std::string(temp.File(name).fn_str()); }
    std::vector<std::string> Entries() const { return testsupport::FolderEntries(temp.Path()); }
    // "points" holds the bytes and has a second name, so it is rewritten in place.
    void MakeLinkedFile(const std::string& bytes)
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(Path("points"), bytes));
        // An ASSERT in this void helper returns only from the helper, so a failed setup shows as a
        // test failure while the caller goes on. The hard link shares the file's contents, so
        // reading "second" afterwards shows whether those contents were kept, not only the name.
        ASSERT_EQ(::link(Path("points").c_str(), Path("second").c_str()), 0);
    }
    void RemoveAll()
    {
        // Emptying the folder lets the next round link "second" again, since link fails when the
        // new name already exists.
        for (const std::string& name : Entries())
            ::unlink(Path(name).c_str());
    }
    // The same generator state gives the same points, so a seed fixes the data.
    static wxPlotData Data(int count, std::mt19937& random)
    {
        wxPlotData data(count);
        std::uniform_real_distribution<double> value(-1e6, 1e6);
        for (int i = 0; i < count; ++i)
            data.SetPoint(i, value(random), value(random));
        return data;
    }

    testsupport::TempDir temp;
};

TEST_F(PlotDataSaveFaultTest, AFailedRewriteInPlaceLeavesTheFormerBytes)
{
    std::mt19937 random(1);
    wxPlotData data = Data(200, random);
    const std::string former = "# former\n1 2\n";
    // Each listed call fails at its first use with ENOSPC, and each gets a fresh linked file.
    for (FileCall call : {FileCall::Pwrite, FileCall::Fallocate, FileCall::Fsync, FileCall::Close}) {
        MakeLinkedFile(former);
        {
            // The faults live only inside these braces, so the reads and the folder listing below
            // run after they are gone.
            FileFaults faults;
            faults.FailAt(call, 1, ENOSPC);
            faults.GrowOnFailedFallocate(4096);
            EXPECT_FALSE(data.SaveFile(Path("points"), false, "%.17g")) << testsupport::FileCallName(call);
        }
        EXPECT_EQ(testsupport::ReadFileBytes(Path("points")), former) << testsupport::FileCallName(call);
        EXPECT_EQ(testsupport::ReadFileBytes(Path("second")), former) << testsupport::FileCallName(call);
        // No temporary or backup name is left beside the two links.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"points", "second"}));
        // A failed save does not record the file name on the data.
        EXPECT_EQ(data.GetFilename(), "");
        RemoveAll();
    }
}

TEST_F(PlotDataSaveFaultTest, WhenTheFormerBytesCannotGoBackTheLogNamesTheirFile)
{
    std::mt19937 random(2);
    wxPlotData data = Data(50, random);
    const std::string former = "# former\n1 2\n";
    MakeLinkedFile(former);
    LogCatcher log;
    {
        FileFaults faults;
        // The first fsync and the second pwrite both fail with EIO. The test expects this to leave
        // the former bytes unrestored and reported in exactly one logged error.
        faults.FailAt(FileCall::Fsync, 1, EIO);
        faults.FailAt(FileCall::Pwrite, 2, EIO);
        EXPECT_FALSE(data.SaveFile(Path("points"), false, "%g"));
    }
    ASSERT_EQ(log.errors.size(), 1u);
    const wxString message = log.errors[0];
    EXPECT_TRUE(message.StartsWith("Error writing file: " + Path("points") + " was changed")) << message;
    // AfterFirst gives an empty string when there is no newline, so an empty result means the
    // message named no file.
    const wxString kept = message.AfterFirst('\n');
    ASSERT_FALSE(kept.empty()) << message;
    EXPECT_EQ(testsupport::ReadFileBytes(kept), former);
    EXPECT_EQ(data.GetFilename(), "");
}

// Over random faults and contents, against the same save with no fault.
TEST_F(PlotDataSaveFaultTest, EveryFailedSaveKeepsTheFormerFile)
{
    // Both counters must pass 10 at the end, so the random faults have to produce successes as
    // well as failures.
    int failed = 0, saved = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        wxPlotData data = Data(1 + int(random() % 400), random);
        data.SetEOLMode(int(random() % 4));
        std::string former(random() % 9000, '\0');
        for (char& c : former)
            c = char(random());
        const bool linked = random() % 2 == 0;
        const std::string context = "seed " + std::to_string(seed);

        // Saving the same data, line ends and format without faults gives the text a successful
        // save must produce. The reference file is removed so it is not among the entries compared
        // later.
        ASSERT_TRUE(data.SaveFile(Path("expected"), false, "%.9g"));
        const std::string expected = testsupport::ReadFileBytes(Path("expected"));
        ::unlink(Path("expected").c_str());
        if (linked) {
            MakeLinkedFile(former);
        } else {
            ASSERT_TRUE(testsupport::WriteFileBytes(Path("points"), former));
        }
        // A failed save that logs nothing must leave exactly these names.
        const std::vector<std::string> before = Entries();
        LogCatcher log;
        bool ok;
        {
            FileFaults faults(random() % 2 ? 0 : size_t(1) << 20);
            // The faults draw from the seed's generator, so each seed's run can be repeated.
            faults.Randomize(random);
            ok = data.SaveFile(Path("points"), false, "%.9g");
        }
        // There are three outcomes. A success must give the reference text. A quiet failure must
        // give the former bytes and names. A logged failure checks only the file its message
        // names, if it names one.
        if (ok) {
            ++saved;
            EXPECT_EQ(testsupport::ReadFileBytes(Path("points")), expected) << context;
        } else if (log.errors.empty()) {
            ++failed;
            EXPECT_EQ(testsupport::ReadFileBytes(Path("points")), former) << context;
            EXPECT_EQ(Entries(), before) << context;
        } else {
            const wxString kept = log.errors[0].AfterFirst('\n');
            if (!kept.empty()) {
                EXPECT_EQ(testsupport::ReadFileBytes(kept), former) << context;
            }
        }
        RemoveAll();
    }
    EXPECT_GT(saved, 10);
    EXPECT_GT(failed, 10);
}

}  // namespace
