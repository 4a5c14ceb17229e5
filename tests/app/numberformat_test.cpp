#include "app/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    double value;
    int decimals;
    const char* expected;
};

TEST(FormatFixed, ExactHalvesGoAwayFromZeroOtherValuesToTheNearest)
{
    const FormatCase cases[] = {
        {0.125, 2, "0.13"},       // exact half: printf alone gives 0.12
        {-0.125, 2, "-0.13"},
        {0.375, 2, "0.38"},
        {0.0625, 3, "0.063"},     // an energy of exactly 1/16
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {9.995, 2, "9.99"},       // 9.99499999...
        {99.5, 0, "100"},         // the carry runs into a new digit
        {-9.5, 0, "-10"},
        {100000000000000.125, 2, "100000000000000.13"},  // half far beyond the scaled double's precision
        {1.005, 2, "1.00"},       // stored as 1.00499999...: below the half
        {2.675, 2, "2.67"},       // stored as 2.67499999...
        {0.12500000000000003, 2, "0.13"},
        {0.12499999999999999, 2, "0.12"},
        {3.14159, 2, "3.14"},
        {44.4822162, 2, "44.48"},
        {20.0 / 12, 3, "1.667"},
        {20.0 / 12 / 20, 4, "0.0833"},
        {20.0, 2, "20.00"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},        // -0 is the same key as 0
        {-0.001, 2, "0.00"},
        {-0.005, 2, "-0.01"},     // not an exact half, but above it
        {5e-324, 2, "0.00"},
        {1e20, 2, "100000000000000000000.00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals).ToStdString(), c.expected)
            << "value " << c.value << " with " << c.decimals << " decimals";
}

// Results keep the sign printf gives them; only table keys lose it.
TEST(FormatSignedFixed, KeepsPrintfsSignOnAResultThatRoundsToZero)
{
    const FormatCase cases[] = {
        {-0.0001, 3, "-0.000"},
        {-0.00004, 4, "-0.0000"},
        {0.0001, 3, "0.000"},
        {-0.0, 3, "-0.000"},
        {0.0, 3, "0.000"},
        {-0.0625, 3, "-0.063"},   // exact halves still go away from zero
        {0.0625, 3, "0.063"},
        {-1.0 / 3, 4, "-0.3333"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatSignedFixed(c.value, c.decimals).ToStdString(), c.expected)
            << "value " << c.value << " with " << c.decimals << " decimals";
        // The key form differs only in the sign of a zero result.
        const std::string key = FormatFixed(c.value, c.decimals).ToStdString();
        const std::string signedText = c.expected;
        EXPECT_EQ(key, signedText.find_first_not_of("-0.") == std::string::npos && signedText[0] == '-'
                           ? signedText.substr(1)
                           : signedText);
    }
    EXPECT_EQ(FormatSignedFixed(-std::numeric_limits<double>::infinity(), 4), "-inf");
}

TEST(FormatFixed, ValuesThatAreNotFiniteAreWrittenAsPrintfWritesThem)
{
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 4), "inf");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 4), "-inf");
    EXPECT_EQ(FormatFixed(std::nan(""), 4), "nan");
}

TEST(FormatFixed, LargestDoubleIsWrittenInFull)
{
    const wxString text = FormatFixed(std::numeric_limits<double>::max(), 2);
    EXPECT_EQ(text.length(), 309u + 3u);
    EXPECT_TRUE(text.EndsWith(".00"));
}

struct ParseCase {
    const char* text;
    bool accepted;
    double value;
};

TEST(ParseNumber, WholeFiniteNumbersOnly)
{
    const ParseCase cases[] = {
        {"1.5", true, 1.5},
        {"  1.5", true, 1.5},     // leading space is accepted
        {"\t-3", true, -3},
        {"+2", true, 2},
        {"1e2", true, 100},
        {".5", true, 0.5},
        {"1e-400", true, 0},      // underflow reads as zero
        {"1.5 ", false, 0},       // trailing space is not
        {"1.5x", false, 0},
        {"1,5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"1e400", false, 0},      // overflows to infinity
    };
    for (const ParseCase& c : cases) {
        double value = 42;
        EXPECT_EQ(ParseNumber(c.text, value), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(value, c.accepted ? c.value : 42) << '"' << c.text << '"';
    }
}

TEST(ParseNumber, TextWithAnEmbeddedNulIsRefused)
{
    double value = 0;
    EXPECT_FALSE(ParseNumber(wxString("1\0" "2", 3), value));
}

TEST(ParseNumber, ReadsBackEveryFormattedTwoDecimalValue)
{
    for (double v : {0.13, 3.14, -7.25, 25.4, 1e15 + 0.5}) {
        double back = 0;
        ASSERT_TRUE(ParseNumber(FormatFixed(v, 2), back));
        EXPECT_EQ(FormatFixed(back, 2), FormatFixed(v, 2));
    }
}

}  // namespace
