/*
 * Exercises PointTable, the sorted table of points keyed by displacement that can switch between
 * English and metric units. Convert rewrites the table in the other units and keeps the former
 * numbers as OtherUnitPoints, so a second Convert restores them exactly instead of converting
 * again. Points inserted or erased while that copy exists are mirrored into it, or the copy is
 * dropped when that cannot be done. Values pass through Typed first so the tests hold the numbers
 * the window would store, and PlainConversion is the point-by-point reference that a fresh
 * conversion must equal.
 */
#include "app/pointtable.h"

#include "app/forcefile.h"
#include "app/pointrows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The last argument of Insert says whether the given values are metric, and the argument of
// Convert says whether the table is metric now; these names keep those calls readable.
const bool ENGLISH = false;
const bool METRIC = true;

using calculatortest::Rows;
using calculatortest::TableRows;

// Formats the table's current points the way the calculator's list shows them, two decimals each.
Rows Shown(const PointTable& table) { return TableRows(table.Points()); }

// A typed value as the window stores it.
double Typed(double value)
{
    // Fails the test if NormalizePointValue refuses the value; the normalized number is what
    // Insert gets, as it would from the window.
    double normalized = 0;
    EXPECT_TRUE(NormalizePointValue(value, normalized));
    return normalized;
}

void Add(PointTable& table, double x, double y, bool metric)
{
    table.Insert(Typed(x), Typed(y), metric);
}

bool SameTable(const ForcePointMap& a, const ForcePointMap& b)
{
    // Compares keys and both coordinates exactly, with no tolerance, because converting back must
    // restore the very same doubles.
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.displacement != j->second.displacement
            || i->second.force != j->second.force)
            return false;
    }
    return true;
}

// The plain conversion of a whole table, point by point in ascending order,
// a later point replacing an earlier one that meets it.
ForcePointMap PlainConversion(const ForcePointMap& table, bool towardEnglish)
{
    ForcePointMap converted;
    for (const auto& entry : table) {
        const double x = Typed(PointTable::ConvertLength(entry.second.displacement, towardEnglish));
        const double y = Typed(PointTable::ConvertForce(entry.second.force, towardEnglish));
        // operator[] overwrites, so when two points convert to the same key the one later in
        // ascending order wins.
        converted[x] = ForcePoint{x, y};
    }
    return converted;
}

TEST(PointTable, InsertKeepsAscendingOrderAndGivesEachPointsPosition)
{
    const struct {
        double x;
        int position;
    } cases[] = {{3, 0}, {1, 0}, {2, 1}, {5, 3}, {-1, 0}, {4, 4}};
    PointTable table;
    for (const auto& c : cases) {
        EXPECT_FALSE(table.Contains(c.x));
        EXPECT_EQ(table.Insert(c.x, 10 * c.x, ENGLISH), c.position) << c.x;
        EXPECT_TRUE(table.Contains(c.x));
    }
    EXPECT_EQ(Shown(table), (Rows{{"-1.00", "-10.00"}, {"1.00", "10.00"}, {"2.00", "20.00"},
                                  {"3.00", "30.00"}, {"4.00", "40.00"}, {"5.00", "50.00"}}));
    // No Convert has run yet, so there is no copy in the other units.
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);

    table.Erase(2);
    table.Erase(7);  // absent: nothing happens
    EXPECT_FALSE(table.Contains(2));
    EXPECT_EQ(table.Points().size(), 5u);
}

TEST(PointTable, ConvertingTwiceGivesBackTheFormerNumbersNotAFreshConversion)
{
    PointTable table;
    Add(table, 10.05, 1, METRIC);
    Add(table, 30, 3, METRIC);
    // The table is metric, so this converts toward English: 10.05 becomes 0.40 and force 1 becomes
    // 0.22; 30 becomes 1.18 and 3 becomes 0.67.
    ASSERT_TRUE(table.Convert(METRIC));
    EXPECT_EQ(Shown(table), (Rows{{"0.40", "0.22"}, {"1.18", "0.67"}}));
    ASSERT_NE(table.OtherUnitPoints(), nullptr);
    EXPECT_EQ(TableRows(*table.OtherUnitPoints()), (Rows{{"10.05", "1.00"}, {"30.00", "3.00"}}));

    // Converting back reads the copy made by the first Convert instead of converting the displayed
    // numbers again.
    ASSERT_TRUE(table.Convert(ENGLISH));
    EXPECT_EQ(Shown(table), (Rows{{"10.05", "1.00"}, {"30.00", "3.00"}}));  // not 10.16 / 0.98
}

TEST(PointTable, PointsThatMeetInTheOtherUnitsLeaveTheLaterOne)
{
    PointTable table;
    Add(table, 10.05, 1, METRIC);
    Add(table, 10.10, 2, METRIC);
    // 10.05 and 10.10 both become 0.40, and only the later point, whose force 2 shows as 0.45, is
    // kept.
    ASSERT_TRUE(table.Convert(METRIC));
    EXPECT_EQ(Shown(table), (Rows{{"0.40", "0.45"}}));
    // Both metric points come back, because the copy still holds them apart.
    ASSERT_TRUE(table.Convert(ENGLISH));
    EXPECT_EQ(Shown(table), (Rows{{"10.05", "1.00"}, {"10.10", "2.00"}}));
}

TEST(PointTable, AnEmptyTableConvertsToAnEmptyCopy)
{
    PointTable table;
    // An empty table converts successfully and still gets a copy: an empty one, not null.
    ASSERT_TRUE(table.Convert(ENGLISH));
    EXPECT_TRUE(table.Points().empty());
    ASSERT_NE(table.OtherUnitPoints(), nullptr);
    EXPECT_TRUE(table.OtherUnitPoints()->empty());
}

TEST(PointTable, EditsWhileTheCopyExistsAreMirroredInIt)
{
    PointTable table;
    Add(table, 1, 10, ENGLISH);
    ASSERT_TRUE(table.Convert(ENGLISH));  // metric now
    Add(table, 50.8, 10, METRIC);          // 2.00 in, 2.25 lbs
    // The copy is in English now, and the new metric point shows up in it converted, next to the
    // point the table began with.
    EXPECT_EQ(TableRows(*table.OtherUnitPoints()), (Rows{{"1.00", "10.00"}, {"2.00", "2.25"}}));
    // Both are 0.40 in: the copy keeps the entry it has.
    Add(table, 10.05, 1, METRIC);
    Add(table, 10.10, 2, METRIC);
    // Going back to English reads the copy, so 0.40 keeps the first point's force 0.22, not the
    // 0.45 that a fresh conversion would keep.
    ASSERT_TRUE(table.Convert(METRIC));
    EXPECT_EQ(Shown(table), (Rows{{"0.40", "0.22"}, {"1.00", "10.00"}, {"2.00", "2.25"}}));
}

TEST(PointTable, ErasingFollowsTheLinkNotAFreshConversion)
{
    PointTable table;
    Add(table, 10.05, 1, METRIC);
    ASSERT_TRUE(table.Convert(METRIC));
    table.Erase(Typed(0.40));  // 0.40 in converts afresh to 10.16 mm, not 10.05
    ASSERT_NE(table.OtherUnitPoints(), nullptr);
    // The copy entry linked to the erased point is removed with it, so the copy still exists but
    // is empty.
    EXPECT_TRUE(table.OtherUnitPoints()->empty());
    ASSERT_TRUE(table.Convert(ENGLISH));
    EXPECT_EQ(Shown(table), Rows{});
}

TEST(PointTable, ErasingOneOfTwoPointsThatShareACopyPointDropsTheCopy)
{
    PointTable table;
    Add(table, 10.05, 1, METRIC);
    Add(table, 10.10, 2, METRIC);
    Add(table, 30, 3, METRIC);
    ASSERT_TRUE(table.Convert(METRIC));
    ASSERT_TRUE(table.Convert(ENGLISH));  // metric again; both stand for 0.40 in
    // The copy's single 0.40 entry stands for both 10.05 and 10.10, so erasing only one of them
    // cannot be mirrored and the whole copy is dropped.
    table.Erase(Typed(10.10));
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    ASSERT_TRUE(table.Convert(METRIC));  // afresh
    // With 10.10 gone, a fresh conversion gives 0.40 from 10.05, with force 0.22.
    EXPECT_EQ(Shown(table), (Rows{{"0.40", "0.22"}, {"1.18", "0.67"}}));
}

TEST(PointTable, AValueWithoutACounterpartChangesNothingOrDropsTheCopy)
{
    PointTable table;
    // 1e307 goes in without normalizing; it has no counterpart in the other units, so Convert
    // fails and leaves the table as it was, with no copy.
    table.Insert(1e307, 1, ENGLISH);
    EXPECT_FALSE(table.Convert(ENGLISH));
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    ASSERT_EQ(table.Points().size(), 1u);
    EXPECT_EQ(table.Points().begin()->first, 1e307);

    // A point added while a copy exists that has no value in the other
    // units drops the copy; converting then fails again.
    table.Clear();
    Add(table, 1, 1, ENGLISH);
    ASSERT_TRUE(table.Convert(ENGLISH));
    // The table is English again and holds a metric copy from the previous Convert.
    ASSERT_TRUE(table.Convert(METRIC));
    ASSERT_NE(table.OtherUnitPoints(), nullptr);
    table.Insert(1e308, 1, ENGLISH);
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    EXPECT_FALSE(table.Convert(ENGLISH));
    EXPECT_EQ(table.Points().size(), 2u);
}

TEST(PointTable, ClearReplaceAndDropLetTheCopyGo)
{
    PointTable table;
    Add(table, 1, 1, ENGLISH);
    // Each call converts the one-point English table and checks that a copy exists, so the call
    // that follows can show that it drops the copy.
    const auto convertedTable = [&table] {
        ASSERT_TRUE(table.Convert(ENGLISH));
        ASSERT_NE(table.OtherUnitPoints(), nullptr);
    };

    convertedTable();
    // Dropping the copy leaves the table in the units it was converted to: 1 and 1 now show as
    // 25.40 and 4.45.
    table.DropOtherUnitPoints();
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    EXPECT_EQ(Shown(table), (Rows{{"25.40", "4.45"}}));  // the numbers stay

    convertedTable();
    ForcePointMap read;
    read[2] = ForcePoint{2, 3};
    // Replacing the points with a table read from elsewhere drops the copy and shows the new
    // points unchanged.
    table.Replace(read);
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    EXPECT_EQ(Shown(table), (Rows{{"2.00", "3.00"}}));

    convertedTable();
    table.Clear();
    EXPECT_EQ(table.OtherUnitPoints(), nullptr);
    EXPECT_TRUE(table.Points().empty());
}

// Seeded random tables in both unit systems, with points close enough to
// meet in the coarser units: a fresh conversion is the plain one, converting
// back restores the table exactly, and points added in between come back
// converted unless their key was taken.
TEST(PointTable, RandomTablesConvertAsThePlainConversionAndBackExactly)
{
    // A fixed seed makes every round repeatable; odd rounds build metric tables and even rounds
    // English ones.
    std::mt19937 random(20231);
    for (int round = 0; round < 200; ++round) {
        const bool metric = round % 2 != 0;
        // Up to 60 points, in hundredths from -2000.00 to 2000.00, so neighbours often meet after
        // conversion; a key already taken is skipped, not overwritten.
        const int n = std::uniform_int_distribution<int>(0, 60)(random);
        std::uniform_int_distribution<int> hundredths(-200000, 200000);
        PointTable table;
        for (int i = 0; i < n; ++i) {
            const double x = Typed(hundredths(random) / 100.0);
            if (!table.Contains(x))
                table.Insert(x, Typed(hundredths(random) / 100.0), metric);
        }
        const ForcePointMap before = table.Points();

        ASSERT_TRUE(table.Convert(metric));
        // The first Convert must equal PlainConversion, which takes metric as towardEnglish
        // because a metric table converts toward English.
        ASSERT_TRUE(SameTable(table.Points(), PlainConversion(before, metric))) << "round " << round;
        ASSERT_NE(table.OtherUnitPoints(), nullptr);
        ASSERT_TRUE(SameTable(*table.OtherUnitPoints(), before));

        // Points added in the other units, each with a key of its own there.
        ForcePointMap expected = before;
        // These points are added in the converted units. ConvertPoint gives the key each one
        // should land on when converted back, and emplace leaves a key that is already taken as it
        // is.
        const int added = std::uniform_int_distribution<int>(0, 10)(random);
        for (int i = 0; i < added; ++i) {
            const double x = Typed(hundredths(random) / 100.0);
            const double y = Typed(hundredths(random) / 100.0);
            if (table.Contains(x))
                continue;
            ForcePoint back{0, 0};
            ASSERT_TRUE(PointTable::ConvertPoint(ForcePoint{x, y}, !metric, back));
            expected.emplace(back.displacement, back);
            table.Insert(x, y, !metric);
        }
        // Converting back must give the original table plus the added points, exactly.
        ASSERT_TRUE(table.Convert(!metric));
        ASSERT_TRUE(SameTable(table.Points(), expected)) << "round " << round;
    }
}

}  // namespace
