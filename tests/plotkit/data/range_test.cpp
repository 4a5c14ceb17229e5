/*
 * Checks the inclusive integer range type, its floating-point counterpart and the array container
 * that holds ranges. Integer ranges count both ends, so a range is empty when max is below min,
 * and intersections and cuts return the canonical empty value. Edge tests show that shifts,
 * adjacency checks and cuts at INT_MIN and INT_MAX clamp instead of wrapping. A table drives
 * Extend, Merge and Cut with and without the touch rule. The double tests show where closed real
 * intervals differ: length has no +1, merging needs a shared endpoint, and cuts keep the cut
 * bounds.
 */
#include "plotkit/data/range.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using R = wxIntRange;
using D = wxDoubleRange;

}  // namespace

TEST(IntRange, QueriesOnPlainAndEmptyRanges)
{
    // GetRange counts both ends, so 3..7 gives 7 - 3 + 1 = 5. The full int span gives 2^32, which
    // needs a result wider than int.
    EXPECT_EQ(R(3, 7).GetRange(), 5);
    EXPECT_EQ(wxEmptyIntRange.GetRange(), 0);
    EXPECT_EQ(R(INT_MIN, INT_MAX).GetRange(), int64_t(1) << 32);
    EXPECT_TRUE(wxEmptyIntRange.IsEmpty());
    EXPECT_FALSE(R(4, 4).IsEmpty());

    const R r(5, 10);
    // Touches accepts values inside the range or one step outside it: 4 and 11 sit next to 5..10,
    // while 3 and 12 leave a gap.
    EXPECT_TRUE(r.Touches(4));
    EXPECT_TRUE(r.Touches(11));
    EXPECT_FALSE(r.Touches(3));
    EXPECT_FALSE(r.Touches(12));
    EXPECT_TRUE(r.Touches(R(11, 12)));
    EXPECT_TRUE(r.Touches(R(0, 4)));
    EXPECT_TRUE(r.Touches(R(0, 30)));
    EXPECT_FALSE(r.Touches(R(12, 13)));
    // An empty range touches nothing, not even the values of its own stored ends 0 and -1.
    EXPECT_FALSE(wxEmptyIntRange.Touches(0));
    EXPECT_FALSE(wxEmptyIntRange.Touches(-1));
    EXPECT_FALSE(r.Touches(wxEmptyIntRange));
    EXPECT_FALSE(wxEmptyIntRange.Touches(r));

    // IsDisjoint looks only at overlap, so 11..12 is disjoint from 5..10 even though it touches
    // it.
    EXPECT_TRUE(r.IsDisjoint(R(11, 12)));
    EXPECT_FALSE(r.IsDisjoint(R(10, 12)));
    // Position gives -1 below the range, 0 inside it and 1 above it.
    EXPECT_EQ(r.Position(4), -1);
    EXPECT_EQ(r.Position(7), 0);
    EXPECT_EQ(r.Position(11), 1);
    EXPECT_TRUE(r.Contains(R(5, 10)));
    EXPECT_FALSE(r.Contains(R(5, 11)));

    EXPECT_EQ(r.GetIntersection(R(8, 20)), R(8, 10));
    EXPECT_EQ(r.GetIntersection(R(11, 20)), wxEmptyIntRange);
    // The union also covers the gap 11..19 between the two ranges.
    EXPECT_EQ(r.GetUnion(R(20, 30)), R(5, 30));
    R s = r;
    s.SwapMinMax();
    EXPECT_EQ(s, R(10, 5));
    // Swapping gave 10..5, which is empty, and intersecting it gives the canonical empty range,
    // not a reordered one.
    s.Intersect(R(0, 100));
    EXPECT_EQ(s, wxEmptyIntRange);
    EXPECT_EQ(r + 3, R(8, 13));
    EXPECT_EQ(r - 6, R(-1, 4));
}

TEST(IntRange, LimitsNeitherOverflowNorWrap)
{
    const R top(INT_MAX - 2, INT_MAX);
    const R bottom(INT_MIN, INT_MIN + 2);
    EXPECT_TRUE(top.Touches(INT_MAX));
    // Adjacency near INT_MAX is checked without wrapping: INT_MAX - 3 counts as next to the range,
    // but INT_MIN is not one past INT_MAX.
    EXPECT_TRUE(top.Touches(INT_MAX - 3));
    EXPECT_FALSE(top.Touches(INT_MIN));
    EXPECT_TRUE(bottom.Touches(INT_MIN + 3));
    EXPECT_FALSE(bottom.Touches(INT_MAX));
    EXPECT_FALSE(top.Touches(bottom));
    EXPECT_FALSE(bottom.Touches(top));
    EXPECT_TRUE(R(INT_MIN, INT_MAX).Touches(R(0, 0)));

    R grow = top;
    // With the touch rule, Extend fails for a value far away. INT_MAX - 3 is adjacent, so it
    // succeeds.
    EXPECT_FALSE(grow.Extend(INT_MIN, true));
    EXPECT_TRUE(grow.Extend(INT_MAX - 3, true));
    grow = bottom;
    EXPECT_FALSE(grow.Extend(INT_MAX, true));
    EXPECT_EQ(grow, bottom);
    EXPECT_FALSE(grow.Merge(top, true));

    // Shifting stops at the limits.
    EXPECT_EQ(top + 5, R(INT_MAX, INT_MAX));
    EXPECT_EQ(bottom - 5, R(INT_MIN, INT_MIN));
    R shifted = bottom;
    // Adding INT_MIN to a range that starts at INT_MIN clamps both ends there.
    shifted += INT_MIN;
    EXPECT_EQ(shifted, R(INT_MIN, INT_MIN));

    R cut(INT_MIN, INT_MAX), right;
    // Cutting 0 out of the whole int span leaves both halves, and the -1 and +1 steps cause no
    // overflow.
    EXPECT_TRUE(cut.Cut(R(0, 0), &right));
    EXPECT_EQ(cut, R(INT_MIN, -1));
    EXPECT_EQ(right, R(1, INT_MAX));
}

TEST(IntRange, ExtendMergeAndCutTable)
{
    enum Op { ExtendTouch, ExtendAny, MergeTouch, MergeAny, CutRight, CutAlone };
    // Without the touch rule, Extend and Merge on an empty range use its stored 0..-1 ends as they
    // are, so extending by 5 gives 0..5. With the rule, an empty range simply becomes the single
    // value. A merge that touches returns true even when nothing changes, as with 6..7 into 5..10,
    // while the same merge without the rule returns false.
    const struct {
        R start;
        Op op;
        R arg;  // Extend uses arg.m_min
        bool result;
        R after;
        // The expected right-hand piece, checked only for CutRight. R(77, 77) here means a failing
        // Cut must leave the pointer's target untouched.
        R right;
    } cases[] = {
        {wxEmptyIntRange, ExtendTouch, R(-1), true, R(-1, -1), {}},
        {wxEmptyIntRange, ExtendTouch, R(0), true, R(0, 0), {}},
        {wxEmptyIntRange, ExtendAny, R(5), true, R(0, 5), {}},
        {wxEmptyIntRange, ExtendAny, R(-3), true, R(-3, -1), {}},
        {R(5, 10), ExtendTouch, R(12), false, R(5, 10), {}},
        {R(5, 10), ExtendTouch, R(11), true, R(5, 11), {}},
        {R(5, 10), ExtendTouch, R(4), true, R(4, 10), {}},
        {R(5, 10), ExtendAny, R(7), false, R(5, 10), {}},
        {R(5, 10), MergeTouch, R(12, 20), false, R(5, 10), {}},
        {R(5, 10), MergeTouch, R(11, 20), true, R(5, 20), {}},
        {R(5, 10), MergeTouch, R(0, 30), true, R(0, 30), {}},
        {R(5, 10), MergeTouch, R(6, 7), true, R(5, 10), {}},
        {R(5, 10), MergeAny, R(6, 7), false, R(5, 10), {}},
        {R(5, 10), MergeAny, wxEmptyIntRange, true, R(0, 10), {}},
        {R(5, 10), MergeAny, R(30, 40), true, R(5, 40), {}},
        {R(5, 10), CutRight, R(7, 8), true, R(5, 6), R(9, 10)},
        {R(5, 10), CutRight, R(5, 8), true, R(9, 10), wxEmptyIntRange},
        {R(5, 10), CutRight, R(7, 10), true, R(5, 6), wxEmptyIntRange},
        {R(5, 10), CutRight, R(5, 10), true, wxEmptyIntRange, wxEmptyIntRange},
        {R(5, 10), CutRight, R(7, 12), false, R(5, 10), R(77, 77)},
        {R(5, 10), CutRight, R(4, 8), false, R(5, 10), R(77, 77)},
        {R(5, 10), CutAlone, R(7, 8), true, R(5, 6), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start (" << c.start.m_min << ", " << c.start.m_max
                                        << ") op " << c.op << " arg (" << c.arg.m_min << ", "
                                        << c.arg.m_max << ")");
        R r = c.start;
        // A sentinel value that shows whether Cut wrote the right piece.
        R right(77, 77);
        bool result = false;
        switch (c.op) {
        case ExtendTouch: result = r.Extend(c.arg.m_min, true); break;
        case ExtendAny: result = r.Extend(c.arg.m_min, false); break;
        case MergeTouch: result = r.Merge(c.arg, true); break;
        case MergeAny: result = r.Merge(c.arg, false); break;
        case CutRight: result = r.Cut(c.arg, &right); break;
        case CutAlone: result = r.Cut(c.arg); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(r, c.after);
        if (c.op == CutRight) {
            EXPECT_EQ(right, c.right);
        }
    }
}

TEST(DoubleRange, DiffersFromIntegerRangeWhereItShould)
{
    // Real ranges measure length as max - min, so 1.5..4 is 2.5 long and a single point is not
    // empty.
    EXPECT_DOUBLE_EQ(D(1.5, 4).GetRange(), 2.5);
    EXPECT_TRUE(wxEmptyDoubleRange.IsEmpty());
    EXPECT_FALSE(D(2, 2).IsEmpty());

    D r(5, 10);
    // With the touch rule, a merge needs overlap or a shared endpoint. Doubles have no one-step
    // adjacency, so 10.5..20 is rejected.
    EXPECT_TRUE(r.Merge(D(10, 20), true));
    EXPECT_EQ(r, D(5, 20));
    r.Set(5, 10);
    EXPECT_FALSE(r.Merge(D(10.5, 20), true));
    EXPECT_FALSE(r.Merge(wxEmptyDoubleRange, true));
    EXPECT_EQ(r, D(5, 10));

    D right(77, 77);
    // Cuts keep the cut bounds in both pieces: taking 7..8 out of 5..10 leaves 5..7 and 8..10.
    EXPECT_TRUE(r.Cut(D(7, 8), &right));
    EXPECT_EQ(r, D(5, 7));
    EXPECT_EQ(right, D(8, 10));
    r.Set(5, 10);
    EXPECT_TRUE(r.Cut(D(5, 8), &right));
    EXPECT_EQ(r, D(8, 10));
    EXPECT_EQ(right, wxEmptyDoubleRange);
    EXPECT_TRUE(r.Cut(D(8, 10)));
    EXPECT_EQ(r, wxEmptyDoubleRange);
    r.Set(5, 10);
    EXPECT_FALSE(r.Cut(D(7, 12), &right));

    D e = wxEmptyDoubleRange;
    // On the empty range, the one-argument Extend keeps the stored 0 end and gives 0..5. A later
    // value that is already inside changes nothing.
    EXPECT_TRUE(e.Extend(5));
    EXPECT_EQ(e, D(0, 5));
    EXPECT_FALSE(e.Extend(2.5));
    EXPECT_EQ(D(1, 2) + 0.5, D(1.5, 2.5));
    // Ranges that meet at one point intersect in that point, 2..2, and so are not disjoint.
    EXPECT_EQ(D(0, 2).GetIntersection(D(2, 3)), D(2, 2));
    EXPECT_EQ(D(0, 2).GetIntersection(D(2.5, 3)), wxEmptyDoubleRange);
    EXPECT_TRUE(D(0, 2).IsDisjoint(D(2.5, 3)));
    EXPECT_FALSE(D(0, 2).IsDisjoint(D(2, 3)));
}

TEST(RangeArray, ToolkitStyleOperationsKeepOwnedCopiesInOrder)
{
    wxArrayIntRange array;
    R r(1, 2);
    // Add and Insert store copies in index order, and Index finds an element by equality.
    array.Add(r);
    array.Add(R(5, 6));
    array.Insert(R(3, 3), 1);
    r.Set(9, 9);  // the array keeps its own copy
    ASSERT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array[0], R(1, 2));
    EXPECT_EQ(array.Item(1), R(3, 3));
    EXPECT_EQ(array.Last(), R(5, 6));
    EXPECT_EQ(array.Index(R(5, 6)), 2);
    EXPECT_EQ(array.Index(R(9, 9)), wxNOT_FOUND);
    // RemoveAt takes a start index and a count, here dropping the first two ranges.
    array.RemoveAt(0, 2);
    ASSERT_EQ(array.GetCount(), 1u);
    EXPECT_EQ(array[0], R(5, 6));
    array.Clear();
    EXPECT_TRUE(array.IsEmpty());
}
