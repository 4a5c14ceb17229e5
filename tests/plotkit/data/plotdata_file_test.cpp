// Point-data text files: what the reader makes of line ends, separators,
// comments and columns; the column dialog and the messages, answered through
// the toolkit's test hook; the saved bytes; number parsing against strtod.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotdatafile.h"
#include "plotdatahelpers.h"
#include "support/testsupport.h"

namespace {

using plotdatatest::kInf;
using plotdatatest::kNaN;

// A plain pair, so expected points can be written as brace lists and checked field by field.
struct Point {
    double x, y;
};

// Compares doubles by their bits instead of with ==, so 0.0 and -0.0 differ: SameBits(0.0, -0.0)
// is false while 0.0 == -0.0 is true. The signed-zero cases and the bit-for-bit round trip rely on
// this.
bool SameBits(double a, double b)
{
    // NaNs are matched by kind alone, so any NaN the reader yields passes against any expected
    // NaN, whatever its bit pattern.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies the points out through the public getters, from index 0 to GetCount() - 1; an empty
// wxPlotData gives an empty vector.
std::vector<Point> Points(const wxPlotData& data)
{
    std::vector<Point> points;
    for (int i = 0; i < data.GetCount(); ++i)
        points.push_back({data.GetXValue(i), data.GetYValue(i)});
    return points;
}

::testing::AssertionResult PointsAre(const wxPlotData& data, const std::vector<Point>& expected)
{
    // The failure text lists every point actually read, so a failing case shows the whole load and
    // not just the first difference.
    const std::vector<Point> got = Points(data);
    std::string text;
    for (const Point& p : got)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    // The size check comes first, which keeps the index loop below inside both vectors.
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << "got " << got.size() << " points: " << text;
    for (size_t i = 0; i < got.size(); ++i) {
        // Uses SameBits, so a -0.0 read where 0.0 was expected fails, and NaN against NaN passes.
        if (!SameBits(got[i].x, expected[i].x) || !SameBits(got[i].y, expected[i].y))
            return ::testing::AssertionFailure() << "point " << i << " differs: " << text;
    }
    return ::testing::AssertionSuccess();
}

// Sizes the data to the list and sets each point by index, so the points keep their list order.
wxPlotData MakeData(const std::vector<Point>& points)
{
    wxPlotData data(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        data.SetPoint(int(i), points[i].x, points[i].y);
    return data;
}

// The text of every static label in a window, one label per line.
wxString Labels(wxWindow* window)
{
    // Walks the child windows depth first; a static text gives its label and its own children are
    // not searched.
    wxString text;
    for (wxWindow* child : window->GetChildren()) {
        wxString inner;
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            inner = label->GetLabel();
        else
            inner = Labels(child);
        // Empty results are skipped so the joined text has no blank lines and can match an
        // expected message exactly.
        if (!inner.empty())
            text += (text.empty() ? "" : "\n") + inner;
    }
    return text;
}

// The column question answered with a text (or cancelled), after checking
// its wording.
class ExpectColumns : public wxExpectModalBase<wxTextEntryDialog, ExpectColumns> {
public:
    // An empty message skips the label check. The id is the button the dialog reports, so
    // wxID_CANCEL stands for the user cancelling the question.
    ExpectColumns(const wxString& answer, const wxString& message = wxString(),
                  int id = wxID_OK)
        : m_answer(answer), m_message(message), m_id(id)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        // The title is checked on every invocation, re-asks after an invalid answer included.
        EXPECT_EQ(dialog->GetTitle().ToStdString(), "Enter two columns of data file to use");
        if (!m_message.empty()) {
            EXPECT_EQ(Labels(dialog).ToStdString(), m_message.ToStdString());
        }
        // The field must start empty each time, so a re-ask does not offer the previous wrong
        // answer.
        EXPECT_EQ(dialog->GetValue().ToStdString(), "");
        // The answer is put into the field before the button is reported, as if the user had typed
        // it.
        dialog->SetValue(m_answer);
        return m_id;
    }

private:
    wxString m_answer, m_message;
    int m_id;
};

// A message box with this text and caption, left with the given button.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& text, const wxString& caption, int id = wxID_OK)
        : m_text(text), m_caption(caption), m_id(id)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        // Message and caption must match exactly, line breaks included.
        EXPECT_EQ(dialog->GetMessage().ToStdString(), m_text.ToStdString());
        EXPECT_EQ(dialog->GetCaption().ToStdString(), m_caption.ToStdString());
        // Every message box expected in these tests must carry the error icon.
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_ERROR);
        return m_id;
    }

private:
    wxString m_text, m_caption;
    int m_id;
};

// The reader's questions, for loads that must not ask any.
class NoPrompt : public wxPlotDataFilePrompt {
public:
    // Any call fails the running test but still returns an empty answer, so the load goes on and
    // its result can still be checked.
    wxString AskColumns(const wxString&, const wxString&) override
    {
        ADD_FAILURE() << "asked for columns";
        return wxString();
    }
    // Returns wxCANCEL, as a dismissed message box would, after recording the failure with the
    // message text.
    int ShowMessage(const wxString& message, const wxString&, int) override
    {
        ADD_FAILURE() << "message: " << message;
        return wxCANCEL;
    }
};

// Builds the exact text the reader shows when a data line has too few numbers for the higher
// column. Columns are 1-based, points counts those read before the line, line is 1-based, and text
// is at most the line's first 100 characters. For "1 2 3\n4 5 6\n# c\n\n1 2\n" with columns 0 and
// 2 it is TooFewMessage(1, 3, 2, 5, "1 2").
wxString TooFewMessage(int xcol, int ycol, int points, int line, const std::string& text)
{
    return wxString::Format(
        "Loading cols (%d,%d) aborted after %d points\n\n"
        "First 100 characters of offending line number: %d\n\"%s\"\n\n"
        "# for comments, blank lines Ok, comma, tab, space for separators\n"
        "7   4\n33  2.5e-2\n...\n",
        xcol, ycol, points, line, text);
}

// Each test gets its own temporary directory and a guard that fails the test on any dialog not
// expected through wxTEST_DIALOG.
class PlotDataFileTest : public ::testing::Test {
protected:
    testsupport::TempDir temp;
    testsupport::FailOnUnexpectedDialog guard;

    // The guard is registered for the test body only and removed in TearDown.
    void SetUp() override { guard.Register(); }
    void TearDown() override { guard.Unregister(); }

    // Writes the bytes into a named file of the temporary directory and returns its path. A failed
    // write is recorded as a failure, but the path is still returned.
    wxString Write(const std::string& bytes, const wxString& name = "data.txt")
    {
        const wxString path = temp.File(name);
        EXPECT_TRUE(testsupport::WriteFileBytes(path, bytes));
        return path;
    }
};

// --- Reading ------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string bytes;
    // Columns are 0-based. Equal values make x the row index 0, 1, 2…. -1 for both lets the reader
    // choose, which with one or two columns needs no question.
    int xcol, ycol, options;
    // The expected points, in file order.
    std::vector<Point> points;
    const char* header;     // "Header" option
    const char* separator;  // GetDataSeparator
};

TEST_F(PlotDataFileTest, ReadsLinesSeparatorsCommentsAndColumns)
{
    // The "\r" of a "\r\n" as the last byte of the reader's first block:
    // two line ends would make an empty line that ends the data early.
    const size_t block = wxPlotDataFileBlockSize;
    // Appends "1 2\n" lines while four more bytes still fit before block - 4. "3 4\r\n" then
    // starts at block - 4, so its "\r" should sit at block - 1; lines counts the "1 2" rows.
    std::string splitCRLF;
    while (splitCRLF.size() + 4 <= block - 4)
        splitCRLF += "1 2\n";
    const size_t lines = splitCRLF.size() / 4;
    splitCRLF += std::string(block - 4 - splitCRLF.size(), '#');
    splitCRLF += "3 4\r\n5 6\n";
    // The layout is asserted before any load, because if it missed the block edge this case would
    // test nothing.
    ASSERT_EQ(splitCRLF.substr(block - 1, 2), "\r\n");
    std::vector<Point> splitPoints(lines, Point{1, 2});
    splitPoints.push_back({3, 4});
    splitPoints.push_back({5, 6});
    // A lone "\r" ending a block, with the next line opening the next one.
    std::string splitCR = splitCRLF.substr(0, block - 1) + "\r7 8\n";
    // The first block - 1 bytes end with "3 4". A lone "\r" then lands at block - 1, with "7 8"
    // opening the next block; "5 6" is not in this text.
    std::vector<Point> splitCRPoints = splitPoints;
    // Keeps the "1 2" rows and {3, 4}, dropping {5, 6}, which this text does not hold.
    splitCRPoints.resize(lines + 1);
    splitCRPoints.push_back({7, 8});
    // A number cut in two by the end of a block.
    std::string splitNumber = std::string(block - 3, ' ') + "12345 6\n";

    // Builds "0 1 2 … 64 ": 65 columns whose values equal their 0-based index, so columns 64 and 0
    // read as {64, 0}. The trailing separator adds no column.
    std::string sixtyFive;
    for (int i = 0; i <= 64; ++i)
        sixtyFive += std::to_string(i) + " ";

    // Points worth tracing. "mixed separators in runs" takes columns 2 and 0 from " ,1 ,\t2,,3",
    // giving {3, 1}, so a run of separators splits columns once. "later comments are not header"
    // keeps "#a" and "#b" around a blank line before the data but not "#c". "text ends a line's
    // numbers" still reads columns 0 and 1 before the "x".
    const LoadCase cases[] = {
        {"header kept", "# comment\n1 2\n3 4\n", 0, 1, wxPLOTDATA_KEEP_HEADER, {{1, 2}, {3, 4}},
         "# comment\n", " "},
        {"header not asked for", "# comment\n1 2\n", 0, 1, 0, {{1, 2}}, "", " "},
        {"later comments are not header", "#a\n\n#b\n1 2\n#c\n3 4", 0, 1, wxPLOTDATA_KEEP_HEADER,
         {{1, 2}, {3, 4}}, "#a\n#b\n", " "},
        {"commas and CRLF, no final line end", "1,2\r\n3,4", 0, 1, 0, {{1, 2}, {3, 4}}, "", ","},
        {"tabs and a lone CR", "1\t2\r3\t4\n", 0, 1, 0, {{1, 2}, {3, 4}}, "", "\t"},
        {"mixed separators in runs", " ,1 ,\t2,,3\n", 2, 0, 0, {{3, 1}}, "", ","},
        {"one column chosen", "5\n6\n", -1, -1, 0, {{0, 5}, {1, 6}}, "", " "},
        {"two columns chosen", "1 2\n3 4\n", -1, -1, 0, {{1, 2}, {3, 4}}, "", " "},
        {"x as index", "7 8\n9 10\n", 1, 1, 0, {{0, 8}, {1, 10}}, "", " "},
        {"stop at blank", "1 2\n\n3 4\n", 0, 1, wxPLOTDATA_STOP_AT_BLANK, {{1, 2}}, "", " "},
        {"blank lines skipped", "1 2\n\n3 4\n", 0, 1, 0, {{1, 2}, {3, 4}}, "", " "},
        {"blank before data never stops", "\n1 2\n", 0, 1, wxPLOTDATA_STOP_AT_BLANK, {{1, 2}}, "", " "},
        {"text ends a line's numbers", "1 2 x 3\n", 0, 1, 0, {{1, 2}}, "", " "},
        {"strtod's own numbers", "nan -inf\n0x1p3 +1\n-0 1e-320\n", 0, 1, 0,
         {{kNaN, -kInf}, {8, 1}, {-0.0, 1e-320}}, "", " "},
        {"column 64 is the last one", sixtyFive, 64, 0, 0, {{64, 0}}, "", " "},
        {"split CRLF", splitCRLF, 0, 1, wxPLOTDATA_STOP_AT_BLANK, splitPoints, "", " "},
        {"split lone CR", splitCR, 0, 1, wxPLOTDATA_STOP_AT_BLANK, splitCRPoints, "", " "},
        {"line across three blocks", std::string(2 * block + 500, ' ') + "1 2\n3 4", 0, 1, 0,
         {{1, 2}, {3, 4}}, "", " "},
        {"number across two blocks", splitNumber, 0, 1, 0, {{12345, 6}}, "", " "},
    };
    // Each case is first loaded through the member LoadFile, with the file's real block size.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Write(c.bytes);
        wxPlotData data;
        ASSERT_TRUE(data.LoadFile(path, c.xcol, c.ycol, c.options));
        EXPECT_TRUE(PointsAre(data, c.points));
        EXPECT_EQ(data.GetHeader().ToStdString(), c.header);
        EXPECT_EQ(data.GetDataSeparator().ToStdString(), c.separator);
        EXPECT_EQ(data.GetFilename(), path);
        // The load sets "EOL.Mode" to "0" whatever line ends the file used.
        EXPECT_EQ(data.GetOption("EOL.Mode"), "0");
        // Read in small blocks, so that lines, line ends and numbers are cut
        // at a block's end everywhere: the same points.
        if (c.bytes.size() > 1000)
            continue;
        // Only short files repeat here, since the long cases are built around the real block size.
        // Blocks from one byte up cut every line, line end and number somewhere, and the points,
        // header and separator must not change.
        for (size_t block : {1, 2, 3, 5, 8, 13}) {
            SCOPED_TRACE(block);
            // NoPrompt fails the test if any of these cases asks for columns or shows a message.
            NoPrompt prompt;
            wxPlotData small;
            ASSERT_TRUE(wxPlotDataLoadFile(small, path, c.xcol, c.ycol, c.options, prompt, block));
            EXPECT_TRUE(PointsAre(small, c.points));
            EXPECT_EQ(small.GetHeader().ToStdString(), c.header);
            EXPECT_EQ(small.GetDataSeparator().ToStdString(), c.separator);
        }
    }
}

TEST_F(PlotDataFileTest, AHeaderThatIsNotUtf8KeepsEveryByteAsACharacter)
{
    const wxString path = Write("# caf\xe9\n1 2\n");
    wxPlotData data;
    ASSERT_TRUE(data.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER));
    // The byte that is not UTF-8 becomes one character of the same value, so the header equals the
    // UTF-8 form of that character.
    EXPECT_EQ(data.GetHeader(), wxString::FromUTF8("# caf\xc3\xa9\n"));
}

// Each case checks the header text, the bytes saved, and the bytes saved from a deep copy.
TEST_F(PlotDataFileTest, HeaderLinesKeepTheirBytesThroughLoadAndSave)
{
    const struct Case {
        const char* name;
        std::string header;
        wxString text;  // GetHeader
    } cases[] = {
        {"Latin-1", "# caf\xe9\n", wxString::FromUTF8("# caf\xc3\xa9\n")},
        {"UTF-8 then Latin-1", "# caf\xc3\xa9\n# caf\xe9\n",
         wxString::FromUTF8("# caf\xc3\xa9\n# caf\xc3\xa9\n")},
        {"Latin-1 then UTF-8", "# \xb5m\n# \xc2\xb5m\n", wxString::FromUTF8("# \xc2\xb5m\n# \xc2\xb5m\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Write(c.header + "1 2\n");
        wxPlotData data;
        ASSERT_TRUE(data.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER));
        EXPECT_EQ(data.GetHeader(), c.text);
        const wxString saved = temp.File("saved.txt");
        // With the header asked for, the saved file is the header's own bytes, an empty line, then
        // the data, hence c.header + "\n1 2\n".
        ASSERT_TRUE(data.SaveFile(saved, true, "%g"));
        EXPECT_EQ(testsupport::ReadFileBytes(saved), c.header + "\n1 2\n");
        // A deep copy with its settings writes the same bytes.
        wxPlotData copy;
        // Copy with true carries the settings, so the copy must keep the header's original bytes
        // and not only its text.
        ASSERT_TRUE(copy.Copy(data, true));
        ASSERT_TRUE(copy.SaveFile(saved, true, "%g"));
        EXPECT_EQ(testsupport::ReadFileBytes(saved), c.header + "\n1 2\n");
    }

    // Lines the caller changed or added are written in UTF-8; the others
    // keep their bytes.
    const wxString path = Write("# caf\xe9\n# two \xe9\n1 2\n");
    wxPlotData data;
    ASSERT_TRUE(data.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER));
    // The first line is given back unchanged, so its original byte returns in the saved file. The
    // edited second line and the new third one are written in UTF-8.
    data.SetHeader(wxString::FromUTF8("# caf\xc3\xa9\n# 2 \xc3\xa9\n# new \xc3\xa9\n"));
    const wxString saved = temp.File("edited.txt");
    ASSERT_TRUE(data.SaveFile(saved, true, "%g"));
    EXPECT_EQ(testsupport::ReadFileBytes(saved),
              "# caf\xe9\n# 2 \xc3\xa9\n# new \xc3\xa9\n\n1 2\n");
}

TEST_F(PlotDataFileTest, RandomHeaderBytesComeBackByteForByte)
{
    // The seed is fixed, so every run builds the same 300 headers of 1 to 4 comment lines, each
    // with 0 to 23 random bytes.
    std::mt19937 rng(190508);
    for (int round = 0; round < 300; ++round) {
        std::string header;
        const int lines = 1 + int(rng() % 4);
        for (int l = 0; l < lines; ++l) {
            header += '#';
            const int length = int(rng() % 24);
            for (int i = 0; i < length; ++i) {
                // Mostly high bytes, some ASCII (NUL included); never a line end.
                char b = char(rng() % 3 ? 0x80 + rng() % 128 : rng() % 128);
                if (b == '\n' || b == '\r')
                    b = ' ';
                header += b;
            }
            // Now and then a well-formed UTF-8 character.
            if (rng() % 2)
                header += "\xe2\x82\xac";
            header += '\n';
        }
        const wxString path = Write(header + "1 2\n");
        wxPlotData data;
        ASSERT_TRUE(data.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER)) << round;
        const wxString saved = temp.File("saved.txt");
        ASSERT_TRUE(data.SaveFile(saved, true, "%g")) << round;
        // Saving must give back the exact bytes. A second load of the saved file must then give
        // the same header text as the first.
        ASSERT_EQ(testsupport::ReadFileBytes(saved), header + "\n1 2\n") << "round " << round;
        wxPlotData again;
        ASSERT_TRUE(again.LoadFile(saved, 0, 1, wxPLOTDATA_KEEP_HEADER));
        ASSERT_EQ(again.GetHeader(), data.GetHeader()) << round;
    }
}

TEST_F(PlotDataFileTest, BytesTheToolkitCannotEncodeAgainAreKeptAsCharacters)
{
    // A code point beyond U+10FFFF, an encoded surrogate, an overlong NUL:
    // the toolkit's lenient decoder takes them, and encoding the text again
    // would assert.
    const std::string header = "# \xf4\x90\x80\x80 \xed\xa0\x80 \xf0\x80\x80\x80\n";
    const wxString path = Write(header + "1 2\n");
    wxPlotData data;
    ASSERT_TRUE(data.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER));
    // The whole header is expected as one character per byte, as ISO 8859-1 decoding gives, ASCII
    // included.
    EXPECT_EQ(data.GetHeader(), wxString(header.c_str(), wxConvISO8859_1));
    const wxString saved = temp.File("saved.txt");
    ASSERT_TRUE(data.SaveFile(saved, true, "%g"));
    wxPlotData again;
    ASSERT_TRUE(again.LoadFile(saved, 0, 1, wxPLOTDATA_KEEP_HEADER));
    // Only the header text must survive the round trip here; the saved bytes are not compared.
    EXPECT_EQ(again.GetHeader(), data.GetHeader());
}

TEST_F(PlotDataFileTest, FailuresLeaveTheReceiverAsItWas)
{
    const wxString comments = Write("# only\n\n# comments\n", "comments.txt");
    const wxString good = Write("1 2\n", "good.txt");
    struct Case {
        const char* name;
        wxString path;
        int xcol, ycol;
    } cases[] = {
        {"empty name", "", 0, 1},
        {"missing file", temp.File("missing.txt"), 0, 1},
        {"a folder", temp.Path(), 0, 1},
        {"no data line", comments, 0, 1},
        {"empty file", Write("", "empty.txt"), 0, 1},
        {"missing file, column beyond 64", temp.File("missing.txt"), 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxLogNull quiet;
        // Each case starts from a one-point wxPlotData with an extra option and keeps a copy, so
        // points and options can both be checked after the failed load.
        wxPlotData data = MakeData({{9, 9}});
        data.SetOption("keep", "me");
        const wxPlotData before = data;
        // The case with column 99 on a missing file expects no message box, so the missing file
        // fails the load before any column check is shown.
        EXPECT_FALSE(data.LoadFile(c.path, c.xcol, c.ycol, 0));
        EXPECT_TRUE(data == before);
        EXPECT_TRUE(PointsAre(data, {{9, 9}}));
        EXPECT_EQ(data.GetOption("keep"), "me");
    }
}

// Rows of columns 1 .. count holding row * 1000 + column.
std::string Columns(int count, int rows)
{
    // Each value is row * 1000 + column: Columns(3, 2) is "1001 1002 1003\n2001 2002 2003\n", so
    // any value read shows its row and 1-based column.
    std::string bytes;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= count; ++c)
            bytes += std::to_string(r * 1000 + c) + (c < count ? " " : "\n");
    }
    return bytes;
}

TEST_F(PlotDataFileTest, ColumnsBeyondTheLimitAreRefusedWithAMessage)
{
    // 100 columns, more than the 65 the reader takes.
    const wxString path = Write(Columns(100, 2));
    const struct Case {
        int xcol, ycol;
        const char* columns;
    } cases[] = {{0, 99, "1,100"}, {65, 0, "66,1"}, {0, 2147483647, "1,2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        wxPlotData data = MakeData({{9, 9}});
        const wxPlotData before = data;
        const wxString message = wxString::Format(
            "Loading cols (%s) aborted\n\nColumns are limited to 1 to 65", c.columns);
        // Out-of-range columns given by the caller bring one error message and a false result,
        // with no column question.
        wxTEST_DIALOG(EXPECT_FALSE(data.LoadFile(path, c.xcol, c.ycol)),
                      ExpectMessage(message, "Error loading " + path));
        EXPECT_TRUE(data == before);
        EXPECT_TRUE(PointsAre(data, {{9, 9}}));
    }
    // Column 65, the last one, reads.
    wxPlotData data;
    // 0-based 64 and 0 take column 65 as x and column 1 as y.
    EXPECT_TRUE(data.LoadFile(path, 64, 0));
    EXPECT_TRUE(PointsAre(data, {{1065, 1001}, {2065, 2001}}));
}

TEST_F(PlotDataFileTest, TheColumnQuestionCountsEveryColumnAndNamesTheLimit)
{
    // The exact question for a file with count columns; answers are 1-based.
    const auto question = [](const wxString& path, int count) {
        return wxString::Format(
            "Data file: '%s'\n%d columns found.\n"
            "Enter x and y cols separated by a space starting from 1.\n"
            "If x = y then x values are 0,1,2... and y is given col.",
            path, count);
    };
    {
        // All 100 columns are still counted, and a line naming the limit is added. "1 100" is out
        // of range, "x" is not two numbers, and "65 2" is accepted.
        const wxString path = Write(Columns(100, 2), "hundred.txt");
        wxPlotData data;
        wxTEST_DIALOG(EXPECT_TRUE(data.LoadFile(path)),
                      ExpectColumns("1 100", question(path, 100) + "\nOnly columns 1 to 65 can be read."),
                      ExpectMessage("Invalid data columns '1 100', limited to 1 to 65", "Invalid data columns"),
                      ExpectColumns("x"),
                      ExpectMessage("Invalid data columns, please enter two numbers limited to 1 to 65",
                                    "Invalid data columns"),
                      ExpectColumns("65 2"));
        EXPECT_TRUE(PointsAre(data, {{1065, 1002}, {2065, 2002}}));
    }
    {
        // Exactly 65 columns: the question carries no limit line.
        const wxString path = Write(Columns(65, 1), "sixtyfive.txt");
        wxPlotData data;
        wxTEST_DIALOG(EXPECT_TRUE(data.LoadFile(path)), ExpectColumns("65 1", question(path, 65)));
        EXPECT_TRUE(PointsAre(data, {{1065, 1001}}));
    }
}

TEST_F(PlotDataFileTest, TheConstructorLoads)
{
    // The constructor with a path and columns 1, 0 loads like LoadFile, here with x and y swapped.
    const wxPlotData data(Write("1 2\n3 4\n"), 1, 0);
    EXPECT_TRUE(PointsAre(data, {{2, 1}, {4, 3}}));
}

TEST_F(PlotDataFileTest, ALineWithTooFewNumbersStopsTheReadingWithAMessage)
{
    struct Case {
        const char* name;
        std::string bytes;
        int xcol, ycol;
        std::vector<Point> points;
        wxString message;
    } cases[] = {
        {"two numbers for column 3", "1 2 3\n4 5 6\n# c\n\n1 2\n7 8 9\n", 0, 2, {{1, 3}, {4, 6}},
         TooFewMessage(1, 3, 2, 5, "1 2")},
        {"blanks only", "1 2\n   \n", 0, 1, {{1, 2}}, TooFewMessage(1, 2, 1, 2, "   ")},
        {"# after a blank", "1 2\n #c\n", 0, 1, {{1, 2}}, TooFewMessage(1, 2, 1, 2, " #c")},
        {"first line without numbers", "x y\n1 2\n", -1, -1, {}, TooFewMessage(2, 2, 0, 1, "x y")},
        {"the first 100 characters", "1 2\n" + std::string(150, 'a') + "\n", 0, 1, {{1, 2}},
         TooFewMessage(1, 2, 1, 2, std::string(100, 'a'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Write(c.bytes);
        wxPlotData data;
        bool loaded = false;
        wxTEST_DIALOG(loaded = data.LoadFile(path, c.xcol, c.ycol, 0),
                      ExpectMessage(c.message, "Error loading " + path));
        // A load stopped early still succeeds when points were read before the offending line.
        // "first line without numbers" reads none and fails.
        EXPECT_EQ(loaded, !c.points.empty());
        EXPECT_TRUE(PointsAre(data, c.points));
    }
}

TEST_F(PlotDataFileTest, ThreeColumnsAskTheUser)
{
    // Three columns with no columns given bring the question.
    const wxString path = Write("1 2 3\n4 5 6\n");
    const wxString question = wxString::Format(
        "Data file: '%s'\n3 columns found.\n"
        "Enter x and y cols separated by a space starting from 1.\n"
        "If x = y then x values are 0,1,2... and y is given col.",
        path);
    {
        wxPlotData data;
        // "3 1" takes x from column 3 and y from column 1.
        wxTEST_DIALOG(EXPECT_TRUE(data.LoadFile(path)), ExpectColumns("3 1", question));
        EXPECT_TRUE(PointsAre(data, {{3, 1}, {6, 4}}));
    }
    {
        wxPlotData data;
        // One number, spaces around it allowed, makes x the row index and y column 2.
        wxTEST_DIALOG(EXPECT_TRUE(data.LoadFile(path)), ExpectColumns("  2 "));
        EXPECT_TRUE(PointsAre(data, {{0, 2}, {1, 5}}));
    }
    // A wrong answer is explained and asked again; Cancel on the message or
    // on the question ends the reading with nothing read.
    {
        wxPlotData data;
        // Answers out of range at either end (0, 4) get a message quoting the answer; text that is
        // not two numbers gets the general one. The question is asked again after each.
        wxTEST_DIALOG(EXPECT_TRUE(data.LoadFile(path)), ExpectColumns("0 1"),
                      ExpectMessage("Invalid data columns '0 1', limited to 1 to 3", "Invalid data columns"),
                      ExpectColumns("4 1"),
                      ExpectMessage("Invalid data columns '4 1', limited to 1 to 3", "Invalid data columns"),
                      ExpectColumns("two"),
                      ExpectMessage("Invalid data columns, please enter two numbers limited to 1 to 3",
                                    "Invalid data columns"),
                      ExpectColumns("2 3"));
        EXPECT_TRUE(PointsAre(data, {{2, 3}, {5, 6}}));
    }
    {
        wxPlotData data = MakeData({{9, 9}});
        // A number too large for an int counts as not a number. Cancel on that message ends the
        // load and leaves the former point in place.
        wxTEST_DIALOG(EXPECT_FALSE(data.LoadFile(path)), ExpectColumns("1 99999999999999999999"),
                      ExpectMessage("Invalid data columns, please enter two numbers limited to 1 to 3",
                                    "Invalid data columns", wxID_CANCEL));
        EXPECT_TRUE(PointsAre(data, {{9, 9}}));
    }
    {
        wxPlotData data;
        // Cancel on the question fails the load and leaves a default wxPlotData that is not Ok.
        wxTEST_DIALOG(EXPECT_FALSE(data.LoadFile(path)), ExpectColumns("1 2", "", wxID_CANCEL));
        EXPECT_FALSE(data.Ok());
    }
}

// --- Writing ------------------------------------------------------------------

TEST_F(PlotDataFileTest, SavedBytesInEachLineEndMode)
{
    // Modes 0 and 1 write "\n", 2 writes "\r" and 3 writes "\r\n"; 7, out of range, writes like 0.
    // The header's own "\n" is rewritten in the mode's line end, and an empty line follows the
    // header.
    struct Case {
        int mode;
        const char* bytes;
    } cases[] = {
        {0, "# h\n\n1 2\nnan 4\ninf -inf\n"},
        {1, "# h\n\n1 2\nnan 4\ninf -inf\n"},
        {2, "# h\r\r1 2\rnan 4\rinf -inf\r"},
        {3, "# h\r\n\r\n1 2\r\nnan 4\r\ninf -inf\r\n"},
        {7, "# h\n\n1 2\nnan 4\ninf -inf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // With "%g", the NaN and infinities are written as "nan", "inf" and "-inf".
        wxPlotData data = MakeData({{1, 2}, {kNaN, 4}, {kInf, -kInf}});
        data.SetHeader("# h\n");
        data.SetEOLMode(c.mode);
        const wxString path = temp.File("out.txt");
        ASSERT_TRUE(data.SaveFile(path, true, "%g"));
        EXPECT_EQ(testsupport::ReadFileBytes(path), c.bytes);
        // A successful save records the path as the file name.
        EXPECT_EQ(data.GetFilename(), path);
    }
}

TEST_F(PlotDataFileTest, SaveUsesTheSeparatorTheFormatAndTheHeaderWhenAsked)
{
    wxPlotData data = MakeData({{0.5, -2}});
    data.SetHeader("# a\n# b\n");
    data.SetDataSeparator(",");
    const wxString path = temp.File("out.txt");
    // Without the header, only data lines are written: each value through the format, joined by
    // the separator.
    ASSERT_TRUE(data.SaveFile(path, false, "[%+.3e]"));
    EXPECT_EQ(testsupport::ReadFileBytes(path), "[+5.000e-01],[-2.000e+00]\n");
    // "%%" gives a literal percent, and "%1$07.2f" is accepted as a positional conversion with
    // zero padding. 0.5 becomes "%0000.50" and -2 becomes "%-002.00".
    ASSERT_TRUE(data.SaveFile(path, true, "%%%1$07.2f"));
    EXPECT_EQ(testsupport::ReadFileBytes(path), "# a\n# b\n\n%0000.50,%-002.00\n");
    // The DOS line end is not doubled for a header already ending in "\r\n".
    data.SetHeader("# c\r\n");
    data.SetEOLMode(3);
    // "%lg" is accepted and prints as %g. The header already ends in "\r\n", so one "\r\n" empty
    // line follows it.
    ASSERT_TRUE(data.SaveFile(path, true, "%lg"));
    EXPECT_EQ(testsupport::ReadFileBytes(path), "# c\r\n\r\n0.5,-2\r\n");
}

TEST_F(PlotDataFileTest, GeneralFormatsWriteWhatPrintfWrites)
{
    // Values near where %g switches between fixed and exponential form (1e-4 against 1e-5,
    // 123456.5 against 1234567), ones that round up (99999.95), subnormals, and extremes.
    const std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 1.0 / 3, 123456.5, 1234567.0, 1e-5, 1e-4,
                                        9.9999995e-5, 2.5, 1e308, 4.9e-324, -2.2250738585072014e-308,
                                        1e21, 0.000123456789012345678, 99999.95, 0.5e-10};
    std::vector<Point> points;
    for (double v : values)
        points.push_back({v, -v});
    wxPlotData data = MakeData(points);
    const wxString path = temp.File("out.txt");
    // Precisions from 0 to 120 significant digits.
    for (const char* format : {"%g", "%.0g", "%.1g", "%.6g", "%.15g", "%.17g", "%.25g", "%.120g"}) {
        SCOPED_TRACE(format);
        std::string expected;
        char buffer[512];
        for (double v : values) {
            // The C library's snprintf gives the expected line: x, a space, then -x.
            std::snprintf(buffer, sizeof buffer, format, v);
            expected += buffer;
            std::snprintf(buffer, sizeof buffer, format, -v);
            expected += std::string(" ") + buffer + "\n";
        }
        ASSERT_TRUE(data.SaveFile(path, false, format));
        EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
    }
}

TEST_F(PlotDataFileTest, SaveRefusesFormatsThatDoNotTakeOneDouble)
{
    const wxString path = temp.File("out.txt");
    // Refused: no conversion, a lone or trailing "%", non-double conversions, length modifiers
    // other than "l", "*" width or precision, very large width or precision, positions other than
    // 1$, and two conversions.
    const char* const refused[] = {"", "g", "%", "abc%", "%s", "%d", "%n", "%Lg", "%g %g", "%*g",
                                   "%.*g", "%5000g", "%.1000f", "%2$g", "%hg", "%c", "%p", "%g%"};
    wxPlotData data = MakeData({{1, 2}});
    for (const char* format : refused) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(data.SaveFile(path, true, format));
        // A refused format writes no file at all.
        EXPECT_FALSE(wxFileExists(path));
    }
    // An empty wxPlotData and an empty path are refused as well, and the file name stays empty
    // after every refusal.
    EXPECT_FALSE(wxPlotData().SaveFile(path, true, "%g"));
    EXPECT_FALSE(data.SaveFile("", true, "%g"));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(data.GetFilename(), "");
}

TEST_F(PlotDataFileTest, AFailedWriteReportsFalseAndKeepsTheFormerFile)
{
    const wxString path = Write("former\n");
    // 5000 lines, each holding two values, a separator and a line end, come to more than 1000
    // bytes, so the write runs past the limit.
    wxPlotData data(5000);
    {
        // The size limit holds only inside this scope.
        const testsupport::FileSizeLimit fullDisk(1000);
        EXPECT_FALSE(data.SaveFile(path, true, "%.17g"));
    }
    // The former contents survive the failed save, and no file name is recorded.
    EXPECT_EQ(testsupport::ReadFileBytes(path), "former\n");
    EXPECT_EQ(data.GetFilename(), "");
    wxArrayString files;
    // One file in the directory means the failed save left no other file beside the former one.
    EXPECT_EQ(wxDir::GetAllFiles(temp.Path(), &files, "", wxDIR_FILES | wxDIR_HIDDEN), 1u);
}

TEST_F(PlotDataFileTest, SavedAndLoadedAgainGivesTheSamePointsBitForBit)
{
    // Signed zero, a subnormal, NaN, both infinities, and values that need 17 significant digits
    // to come back exactly.
    const std::vector<Point> points = {{-0.0, 0.1},       {1e308, -1e-320},  {kNaN, kInf},
                                       {-kInf, 1.0 / 3}, {2.5e-308, 1e22}, {123456789.125, -7}};
    wxPlotData data = MakeData(points);
    data.SetHeader("# one\n# two\n");
    data.SetDataSeparator("\t");
    // Mode 2 writes lone "\r" line ends. With STOP_AT_BLANK on the reload, the empty line after
    // the header must not end the reading, since it comes before the data.
    data.SetEOLMode(2);
    const wxString path = temp.File("out.txt");
    ASSERT_TRUE(data.SaveFile(path, true, "%.17g"));
    wxPlotData again;
    ASSERT_TRUE(again.LoadFile(path, 0, 1, wxPLOTDATA_KEEP_HEADER | wxPLOTDATA_STOP_AT_BLANK));
    EXPECT_TRUE(PointsAre(again, points));
    // The header comes back with "\n" line ends, though it was saved with "\r".
    EXPECT_EQ(again.GetHeader(), "# one\n# two\n");
    EXPECT_EQ(again.GetDataSeparator(), "\t");
}

// --- Options ------------------------------------------------------------------

TEST_F(PlotDataFileTest, FileOptions)
{
    // On an empty wxPlotData each setter is ignored, and the getters give the defaults: "", "", 0
    // and " ".
    wxPlotData empty;
    empty.SetFilename("f");
    empty.SetHeader("h");
    empty.SetEOLMode(3);
    empty.SetDataSeparator(",");
    EXPECT_EQ(empty.GetFilename(), "");
    EXPECT_EQ(empty.GetHeader(), "");
    EXPECT_EQ(empty.GetEOLMode(), 0);
    EXPECT_EQ(empty.GetDataSeparator(), " ");

    wxPlotData data = MakeData({{1, 2}});
    EXPECT_EQ(data.GetEOLMode(), 0);
    EXPECT_EQ(data.GetDataSeparator(), " ");
    // "EOL.Mode" sorts first among the options: index 0 is a found option.
    data.SetEOLMode(3);
    ASSERT_EQ(data.FindOption("EOL.Mode"), 0);
    EXPECT_EQ(data.GetEOLMode(), 3);
    // Modes out of range, 7 included, are stored as given, but GetEOLMode reports 0, which matches
    // how 7 saved like mode 0.
    for (int mode : {-1, 4, 7}) {
        data.SetEOLMode(mode);
        EXPECT_EQ(data.GetOptionInt("EOL.Mode"), mode);
        EXPECT_EQ(data.GetEOLMode(), 0);
    }
    // A later separator replaces the earlier one.
    data.SetDataSeparator("\t");
    data.SetDataSeparator(",");
    EXPECT_EQ(data.GetDataSeparator(), ",");
    data.SetHeader("# x\n");
    data.SetFilename("a.txt");
    EXPECT_EQ(data.GetHeader(), "# x\n");
    EXPECT_EQ(data.GetFilename(), "a.txt");
}

// --- Numbers ------------------------------------------------------------------

TEST(PlotDataParseNumbers, EveryTokenIsReadAsStrtodReadsIt)
{
    // Tokens where a fast converter could part from strtod.
    const char* const tokens[] = {
        "0", "-0", "1", "+1", "-1", ".5", "5.", ".", "-", "+", "1e", "1e+", "1e-5", "1E5", "1e400",
        "-1e400", "1e-400", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
        "1.7976931348623157e308", "1.7976931348623159e308", "0.1", "0.30000000000000004",
        "9007199254740993", "123456789012345678901234567890", "0x1p3", "0X1P-3", "-0x1.8p1", "0x",
        "0x1g", "nan", "NaN", "-nan", "nan(123)", "nan(", "inf", "-Inf", "INFINITY", "infinit",
        "\v1", "\f2", "1\v", "1_000", "1..2", "--1", "00012", "1e0001", "0e99999999999",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        char* end = nullptr;
        // strtod defines the expectation: a token counts as a number only if strtod consumes all
        // of it. "1_000" stops at "_", so ParseNumbers must return 0, not 1.
        const double expected = std::strtod(token, &end);
        const bool whole = end != token && *end == '\0';
        // Preset so that an untouched output would show up. The value is checked only for tokens
        // strtod reads whole.
        double value = 12345;
        // With max 0 at most one value is read.
        const int n = wxPlotData::ParseNumbers(&value, token, 0);
        EXPECT_EQ(n, whole ? 1 : 0);
        if (whole) {
            EXPECT_TRUE(SameBits(value, expected));
        }
    }
}

TEST(PlotDataParseNumbers, SplitsALineAndStopsWhereItShould)
{
    // max is the highest index written, so up to max + 1 values are read, and a negative max reads
    // none. Reading also stops at "\r" or "\n" and at the first token that is not wholly a number,
    // so "1e5x 2" gives nothing.
    struct Case {
        const char* line;
        int max;
        std::vector<double> values;
    } cases[] = {
        {"1, 2, x, 3", 64, {1, 2}},
        {"  ,\t1,,\t2  3  ", 64, {1, 2, 3}},
        {"1 2\r3", 64, {1, 2}},
        {"1 2\n3", 64, {1, 2}},
        {"1 2 3 4", 1, {1, 2}},  // at most max + 1 values
        {"1 2 3 4", 0, {1}},
        {"1 2 3", -1, {}},
        {"", 64, {}},
        {"1e5x 2", 64, {}},
        {"\xc3\xa9 1", 64, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Eight slots cover every case, the most being three values.
        double values[8] = {};
        const int n = wxPlotData::ParseNumbers(values, wxString::FromUTF8(c.line), c.max);
        ASSERT_EQ(n, int(c.values.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(values[i], c.values[size_t(i)]);
    }
    // A null output array reads nothing.
    EXPECT_EQ(wxPlotData::ParseNumbers(nullptr, "1 2", 5), 0);

    // Characters no encoding holds end the numbers like any other text.
    wxString odd = "1 2 ";
    odd += wxUniChar(0x110000);
    odd += " 3 ";
    odd += wxUniChar(0xD800);
    double values[8] = {};
    // With max 7, "1" and "2" are read, the first odd character ends the numbers, and the "3"
    // after it is never reached.
    EXPECT_EQ(wxPlotData::ParseNumbers(values, odd, 7), 2);
}

}  // namespace
