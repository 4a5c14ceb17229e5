#include "app/hundredths.h"

#include "app/forcefile.h"
#include "app/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The table's text of a value by the text route: "%.2f" with exact halves
// away from zero, and no minus sign on a value that rounds to zero.
std::string TextRoute(double value)
{
    std::string text = FormatFixedString(value, 2);
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

uint64_t Bits(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Checks the arithmetic against the text route for one value, and the
// table's two public entries that take it.
void CheckAgainstTextRoute(double value)
{
    const std::string expected = TextRoute(value);
    long long hundredths = 0;
    const bool taken = NearestHundredths(value, hundredths);
    EXPECT_EQ(taken, std::isfinite(value) && std::fabs(value) < 1e13) << value;
    if (taken) {
        EXPECT_EQ(HundredthsText(hundredths), expected) << value;
        const double readBack = std::strtod(expected.c_str(), nullptr);
        EXPECT_EQ(Bits(static_cast<double>(hundredths) / 100.0), Bits(readBack)) << expected;
    }
    EXPECT_EQ(PointTextBytes(value), expected) << value;
    double normalized = 0;
    EXPECT_EQ(NormalizePointValue(value, normalized), std::isfinite(value)) << value;
    if (std::isfinite(value)) {
        EXPECT_EQ(Bits(normalized), Bits(std::strtod(expected.c_str(), nullptr))) << expected;
    }
}

TEST(Hundredths, ExamplesGiveTheTextRoutesNumbers)
{
    const struct {
        double value;
        long long hundredths;
        const char* text;
    } cases[] = {
        {0, 0, "0.00"},
        {-0.0, 0, "0.00"},
        {-0.004, 0, "0.00"},
        {0.005, 1, "0.01"},     // 0.005000000000000000104...
        {0.125, 13, "0.13"},    // an exact half goes away from zero
        {-0.125, -13, "-0.13"},
        {0.375, 38, "0.38"},
        {1.005, 100, "1.00"},   // 1.00499999999999989...
        {2.675, 267, "2.67"},
        {3.14159, 314, "3.14"},
        {-12.3456, -1235, "-12.35"},
        {9.995, 999, "9.99"},
        {99999999999.995, 9999999999999, "99999999999.99"},
        {4e-320, 0, "0.00"},
    };
    for (const auto& c : cases) {
        long long hundredths = 0;
        ASSERT_TRUE(NearestHundredths(c.value, hundredths)) << c.value;
        EXPECT_EQ(hundredths, c.hundredths) << c.value;
        EXPECT_EQ(HundredthsText(hundredths), c.text) << c.value;
        CheckAgainstTextRoute(c.value);
    }
    EXPECT_EQ(HundredthsText(-5), "-0.05");
    EXPECT_EQ(HundredthsText(std::numeric_limits<long long>::min()), "-92233720368547758.08");
}

TEST(Hundredths, ValuesBeyondTheRangeAreLeftToTheTextRoute)
{
    const double values[] = {1e13, -1e13, 1.5e15, 1e300, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        long long hundredths = 7;
        EXPECT_FALSE(NearestHundredths(value, hundredths)) << value;
        EXPECT_EQ(hundredths, 7);
        CheckAgainstTextRoute(value);
    }
    CheckAgainstTextRoute(std::nextafter(1e13, 0.0));
}

// Seeded random values where the two routes could part: whole hundredths
// and their neighbours, exact halves (odd eighths) and their neighbours,
// and doubles of every size in the range, both signs.
TEST(Hundredths, RandomValuesAgreeWithTheTextRoute)
{
    std::mt19937_64 random(17);
    std::vector<double> values;
    std::uniform_int_distribution<long long> hundredths(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<long long> eighths(-40000000000000LL, 40000000000000LL);
    std::uniform_int_distribution<int> digits(-8, 13);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        const long long scale = 1LL << std::uniform_int_distribution<int>(0, 49)(random);
        values.push_back(static_cast<double>(hundredths(random) % scale) / 100.0);
        values.push_back(static_cast<double>(2 * (eighths(random) % scale) + 1) / 8.0);
        const double sized = mantissa(random) * std::pow(10.0, digits(random));
        values.push_back(random() % 2 ? sized : -sized);
    }
    for (double value : std::vector<double>(values)) {
        double below = value;
        double above = value;
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, -HUGE_VAL);
            above = std::nextafter(above, HUGE_VAL);
            values.push_back(below);
            values.push_back(above);
        }
    }
    for (double value : values) {
        CheckAgainstTextRoute(value);
        if (::testing::Test::HasFailure())
            break;  // one value tells the story
    }
}

}  // namespace
