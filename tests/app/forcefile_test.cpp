/*
 * Checks the force-file writer, the readers and the stored-energy sum against fixed texts, seeded
 * random tokens and files, and files on disk. The whole-text reader and the byte-fed
 * ForceFileParser are both held to ReferenceRead, a slower tokenizer-based reader kept here as the
 * measure. PairsOf flattens any read table into ordered pairs, so results are compared by value
 * and key together.
 */
#include "app/forcefile.h"

#include "app/numberformat.h"
#include "support/testsupport.h"

#include <wx/tokenzr.h>

#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

typedef std::vector<std::pair<double, double>> Pairs;

// Lists the points in the map's order as displacement and force. It also checks that each key
// equals its point's displacement, so a reader that stored a point under another key fails here.
Pairs PairsOf(const ForcePointMap& points)
{
    Pairs pairs;
    for (const auto& entry : points) {
        EXPECT_EQ(entry.first, entry.second.displacement);
        pairs.emplace_back(entry.second.displacement, entry.second.force);
    }
    return pairs;
}

TEST(ForceFile, WritesHeaderUnitsAndTwoDecimalPairsWithoutAFinalLineFeed)
{
    ForceTable table;
    // An empty table gives only the header and units lines, each ending in a line feed, with no
    // blank line after them.
    EXPECT_EQ(WriteForceFile(table), "DrawForceFile\nEnglish\n");
    table.metric = true;
    table.points[2] = ForcePoint{2, -0.001};
    table.points[0.125] = ForcePoint{0.125, 1e3};
    // The points come out in ascending displacement, after one blank line, with no line feed after
    // the last pair. 0.125 prints as 0.13, and the force -0.001 prints as 0.00, not -0.00.
    EXPECT_EQ(WriteForceFile(table), "DrawForceFile\nMetric\n\n0.13\t1000.00\n2.00\t0.00");
}

TEST(ForceFile, ReadsAnyWhiteSpaceAnyOrderAndEveryUnitsWord)
{
    // The last case matches the header only as a prefix of the first token, so "DrawForceFileXYZ"
    // passes. Values come back rounded to two decimals: 0.125 gives 0.13, 2.675 gives 2.67 and
    // -0.004 gives -0.0.
    const struct {
        const char* bytes;
        bool metric;
        Pairs pairs;
    } cases[] = {
        {"DrawForceFile\nEnglish\n", false, {}},
        {"DrawForceFile\r\nmetric\r\n\r\n2.00\t20.00\r\n1.00\t10.00", true, {{1, 10}, {2, 20}}},
        {"DrawForceFile english 3 30 1 10\n\n\n 2 20   ", false, {{1, 10}, {2, 20}, {3, 30}}},
        {"DrawForceFileXYZ\tMetric\n1e2 0.125 -0.004 2.675", true, {{-0.0, 2.67}, {100, 0.13}}},
    };
    for (const auto& c : cases) {
        const ForceFileRead read = ReadForceFile(c.bytes);
        ASSERT_TRUE(read.Ok()) << c.bytes << ": " << read.error;
        EXPECT_EQ(read.table.metric, c.metric) << c.bytes;
        EXPECT_EQ(PairsOf(read.table.points), c.pairs) << c.bytes;
    }
}

// Seeded random tokens of every form the C library reads (and some it
// does not): the reader takes each as strtod reads it, whatever route it
// uses inside.
TEST(ForceFile, EveryTokenIsReadAsTheCLibraryReadsIt)
{
    // A fixed seed makes a failing token show up again on the next run.
    std::mt19937 random(4711);
    const std::vector<std::string> shapes = {
        "", "-", "+", ".", "-.", "\v", "\f", "0x", "-0x", "inf", "nan", "1e", "e5"};
    const std::string alphabet = "0123456789.eE+-x";
    for (int i = 0; i < 5000; ++i) {
        // Each token starts with one of the shapes and goes on with digits three times in four,
        // else bytes from the alphabet. One token in five also gets an exponent from -350 to 349,
        // which reaches overflow and underflow.
        std::string token = shapes[random() % shapes.size()];
        const int length = 1 + random() % 24;
        for (int k = 0; k < length; ++k)
            token += random() % 4 != 0 ? char('0' + random() % 10) : alphabet[random() % alphabet.size()];
        if (random() % 5 == 0)
            token += "e" + std::to_string(int(random() % 700) - 350);

        char* end = nullptr;
        const double parsed = std::strtod(token.c_str(), &end);
        double expected = 0;
        // A token counts as accepted only if strtod consumes all of it and NormalizePointValue
        // takes the value. The normalized value it writes is the force the reader must store.
        const bool accepted = end == token.c_str() + token.size() && NormalizePointValue(parsed, expected);

        // The displacement is fixed at 1, so only the token under test can refuse the file.
        const ForceFileRead read = ReadForceFile("DrawForceFile English 1 " + token);
        ASSERT_EQ(read.Ok(), accepted) << "token \"" << token << "\"";
        if (accepted) {
            ASSERT_EQ(read.table.points.size(), 1u);
            EXPECT_EQ(read.table.points.begin()->second.force, expected) << "token \"" << token << "\"";
        }
    }
}

TEST(ForceFile, ARefusedFileGivesItsMessageAndNoPoints)
{
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "File header not found."},
        {"DrawForce", "File header not found."},
        {"drawforcefile\nEnglish\n", "File header not found."},
        {" DrawForceFile\nEnglish\n", "File header not found."},
        {"DrawForceFile", "Second token should be units"},
        {"DrawForceFile\nFeet\n\n1\t1", "Second token should be units"},
        {"DrawForceFileEnglish\n\n1.00\t2.00", "Second token should be units"},
        {"DrawForceFile\nEnglish\n\n1.00\t2.00\n3.00", "Unequal number of displacements/forces"},
        // The count is told before a bad pair, wherever that pair stands.
        {"DrawForceFile\nEnglish\n\nx\t2.00\n3.00", "Unequal number of displacements/forces"},
        {"DrawForceFile\nEnglish\n\n1\t1\n1\t2\n3", "Unequal number of displacements/forces"},
        {"DrawForceFile\nEnglish\n\n1.00\t2.00\n3.00\tx", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\nnan\t2.00", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1\t-inf", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1e999\t1", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1,5\t1", "Unexpected token found in input file!"},
        {std::string("DrawForceFile\nEnglish\n\n1\t1\0", 27), "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1.001\t1\n1.004\t2", "File has a duplicate displacement"},
        // The first bad pair is the one told.
        {"DrawForceFile\nEnglish\n\n1\t1\n1\t2\n3\tx", "File has a duplicate displacement"},
        {"DrawForceFile\nEnglish\n\n1\tx\n1\t1\n1\t2", "Unexpected token found in input file!"},
    };
    // Every refused file leaves no points, even where earlier pairs were already stored. In the
    // 27-byte case the NUL is a byte inside the last token, not a delimiter.
    for (const auto& c : cases) {
        const ForceFileRead read = ReadForceFile(c.bytes);
        EXPECT_EQ(read.error, c.message) << c.bytes;
        EXPECT_TRUE(read.table.points.empty()) << c.bytes;
    }
}

// The reader as it was: the toolkit's tokenizer over the whole text, all
// tokens kept, then the pairs. The linear reader must give the same outcome.
ForceFileRead ReferenceRead(const std::string& bytes)
{
    ForceFileRead read;
    // A text shorter than the header, or differing in any of its first bytes, is refused. Bytes
    // after the header inside the first token are never checked.
    if (bytes.compare(0, FORCE_FILE_HEADER_LENGTH, FORCE_FILE_HEADER) != 0
        || bytes.size() < FORCE_FILE_HEADER_LENGTH) {
        read.error = "File header not found.";
        return read;
    }
    // From8BitData keeps one character per byte, so NUL and high bytes reach the tokens. With only
    // blank delimiters, wxTOKEN_DEFAULT skips the empty tokens between them.
    wxStringTokenizer tokens(wxString::From8BitData(bytes.data(), bytes.size()), " \t\n\r", wxTOKEN_DEFAULT);
    // Drops the whole first token, header and anything run into it.
    tokens.GetNextToken();
    const wxString units = tokens.GetNextToken();
    if (units == "English" || units == "english") {
        read.table.metric = false;
    } else if (units == "Metric" || units == "metric") {
        read.table.metric = true;
    } else {
        read.error = "Second token should be units";
        return read;
    }
    std::vector<wxString> values;
    while (tokens.HasMoreTokens())
        values.push_back(tokens.GetNextToken());
    // The count is checked before any value is parsed, which is why an odd count is told ahead of
    // a bad pair anywhere in the file.
    if (values.size() % 2 != 0) {
        read.error = "Unequal number of displacements/forces";
        return read;
    }
    for (size_t i = 0; i < values.size(); i += 2) {
        double x = 0;
        double y = 0;
        // Both values are replaced by their normalized forms before use as key and point. This is
        // how 1.001 and 1.004 meet as duplicates.
        if (!ParseNumber(values[i], x) || !NormalizePointValue(x, x) || !ParseNumber(values[i + 1], y)
            || !NormalizePointValue(y, y)) {
            read.error = "Unexpected token found in input file!";
            // Clears the pairs stored so far, so a refused file has no points.
            read.table.points.clear();
            return read;
        }
        if (!read.table.points.emplace(x, ForcePoint{x, y}).second) {
            read.error = "File has a duplicate displacement";
            read.table.points.clear();
            return read;
        }
    }
    return read;
}

// Random files over a small alphabet of delimiters and number bytes, read
// whole and byte by byte, give what the toolkit's tokenizer gives.
TEST(ForceFile, TheLinearSplitGivesTheToolkitTokenizersOutcome)
{
    // The literal gives 14 bytes: blank bytes repeated to weigh them up, number bytes and "x". The
    // NUL is added as a 15th byte.
    const std::string alphabet = std::string(" \t\n\r\n  12.5e-x", 14) + std::string(1, '\0');
    // The truncated header and the header run into its units reach the header and units errors as
    // well as the pair errors.
    const char* starts[] = {"DrawForceFile", "DrawForceFile\nEnglish", "DrawForceFile\tmetric\r\n",
                            "DrawForceFil", "DrawForceFileMetric"};
    std::mt19937 random(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string bytes = starts[random() % 5];
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        const ForceFileRead expected = ReferenceRead(bytes);
        const ForceFileRead whole = ReadForceFile(bytes);
        ForceFileParser parser;
        // One byte per Feed call splits every token and every run of delimiters across calls.
        for (char c : bytes)
            parser.Feed(&c, 1);
        const ForceFileRead pieces = parser.Finish();
        for (const ForceFileRead* read : {&whole, &pieces}) {
            ASSERT_EQ(read->error, expected.error) << testing::PrintToString(bytes);
            ASSERT_EQ(PairsOf(read->table.points), PairsOf(expected.table.points)) << testing::PrintToString(bytes);
            // The units flag is compared only on success, since a refused read's flag is not part
            // of the outcome.
            if (expected.Ok()) {
                ASSERT_EQ(read->table.metric, expected.table.metric) << testing::PrintToString(bytes);
            }
        }
    }
}

TEST(ForceFile, LongRunsOfBlankSpaceAreOneDelimiter)
{
    // A million line feeds and a hundred thousand spaces must each act as a single delimiter.
    std::string bytes = "DrawForceFile\nMetric" + std::string(1000000, '\n') + "1 2" + std::string(100000, ' ')
                        + "\r\n3 4";
    const ForceFileRead read = ReadForceFile(bytes);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(PairsOf(read.table.points), (Pairs{{1, 2}, {3, 4}}));
}

TEST(ForceFile, OnlyPlainFilesAreRead)
{
    testsupport::TempDir temp;
    const wxString path = temp.File("points");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "DrawForceFile\nEnglish\n\n1\t2"));
    ForceFileRead read = ReadForceFilePath(path);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(PairsOf(read.table.points), (Pairs{{1, 2}}));

    // A pipe with no writer would block the open for ever; a device never
    // ends. Both are refused before a byte is read, like a folder or a name
    // that is not there.
    const wxString pipe = temp.File("pipe");
    // mkfifo makes a named pipe that nothing writes to.
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    // The folder, the missing name and the empty name must all give the same open error as the
    // pipe and the device.
    for (const wxString& other : {pipe, wxString("/dev/zero"), temp.Path(), temp.File("missing"), wxString()})
        EXPECT_EQ(ReadForceFilePath(other).error, "Error opening file") << other;
}

TEST(ForceFile, StoredEnergyIsTheTrapezoidAreaPerForceOfTheLastPoint)
{
    ForcePointMap points;
    StoredEnergy result;
    result.energy = 7;
    // Without points there is no energy. With one point the result is false and the earlier energy
    // of 7 is left untouched.
    EXPECT_FALSE(CalculateStoredEnergy(points, false, result));
    points[1] = ForcePoint{1, 10};
    EXPECT_FALSE(CalculateStoredEnergy(points, false, result));
    EXPECT_EQ(result.energy, 7);

    points[0] = ForcePoint{0, 0};
    points[2] = ForcePoint{2, 5};  // the last force, not the largest, divides
    ASSERT_TRUE(CalculateStoredEnergy(points, false, result));
    // The trapezoids (0,0)-(1,10) and (1,10)-(2,5) have areas 5 and 7.5, so the total is 12.5.
    // That total is divided by 12 here and by 1000 in the metric call, and perForce divides again
    // by the last force, 5.
    EXPECT_DOUBLE_EQ(result.energy, 12.5 / 12);
    EXPECT_DOUBLE_EQ(result.perForce, 12.5 / 12 / 5);
    ASSERT_TRUE(CalculateStoredEnergy(points, true, result));
    EXPECT_DOUBLE_EQ(result.energy, 12.5 / 1000);
}

}  // namespace
