/*
 * Tests the selection types, which keep a sorted list of disjoint ranges. AddRange merges ranges
 * that touch or overlap, RemoveRange cuts only a range lying inside one stored range, and ClipTo
 * keeps what lies inside a limit; each returns true only when the list changes. Helpers build a
 * selection by adding ranges in turn and read its list back as a vector, so whole lists can be
 * compared. Tables pin the edit rules and the lookups FindRange, FindNearest and FindContaining,
 * and a seeded random run checks the integer selection against a bitset model after every step.
 * The double selection is tested for shared-endpoint merging, NaN and infinite bounds, and one
 * large merge.
 */
#include "plotkit/data/rangeselection.h"

#include <gtest/gtest.h>

#include <bitset>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using R = wxIntRange;
using D = wxDoubleRange;

// Builds a selection by adding ranges one at a time, so every start list passes through the same
// merging rules that are under test.
wxIntRangeSelection IntSel(std::vector<R> ranges)
{
    wxIntRangeSelection s;
    for (const R& r : ranges)
        s.AddRange(r);
    return s;
}

wxDoubleRangeSelection DoubleSel(std::vector<D> ranges)
{
    wxDoubleRangeSelection s;
    for (const D& r : ranges)
        s.AddRange(r);
    return s;
}

// Copies the stored ranges, in order, into a vector so a whole list can be compared at once.
std::vector<R> Ranges(const wxIntRangeSelection& s)
{
    return std::vector<R>(s.GetRangeArray().begin(), s.GetRangeArray().end());
}

std::vector<D> Ranges(const wxDoubleRangeSelection& s)
{
    return std::vector<D>(s.GetRangeArray().begin(), s.GetRangeArray().end());
}

// Renders a list as (min,max) pairs for trace messages.
std::string Text(const std::vector<R>& v)
{
    std::string out;
    for (const R& r : v)
        out += "(" + std::to_string(r.m_min) + "," + std::to_string(r.m_max) + ")";
    return out;
}

}  // namespace

// Read while the program's statics are set up, before or after the range
// module's own, whichever order the linker chose.
const wxIntRange g_intSpanAtStartUp = wxIntRangeSelection().GetSpan();
const wxDoubleRange g_doubleSpanAtStartUp = wxDoubleRangeSelection().GetSpan();

// The fields are compared with literals, so the check rests on what was read during start-up and
// not on the present values of the constants.
TEST(IntRangeSelection, EmptyRangeConstantsHoldFromStartUp)
{
    EXPECT_EQ(g_intSpanAtStartUp.m_min, 0);
    EXPECT_EQ(g_intSpanAtStartUp.m_max, -1);
    EXPECT_EQ(g_doubleSpanAtStartUp.m_min, 0.0);
    EXPECT_EQ(g_doubleSpanAtStartUp.m_max, -1.0);
}

// Readable failure messages for ranges and lists of them.
void PrintTo(const wxIntRange& r, std::ostream* os)
{
    *os << "(" << r.m_min << "," << r.m_max << ")";
}

void PrintTo(const wxDoubleRange& r, std::ostream* os)
{
    *os << "(" << r.m_min << "," << r.m_max << ")";
}

TEST(IntRangeSelection, OperationsTable)
{
    enum Op { Add, Remove, Clip };
    const struct {
        std::vector<R> start;
        Op op;
        R arg;
        // Adding merges ranges that overlap or sit one step apart, so 7..7 joins 5..6 and 8..9
        // into 5..9. An unselected value between them, such as 3 between 0..2 and 4..5, keeps
        // ranges apart. Removing succeeds only inside one stored range and may split it. Clipping
        // returns false when the limit is empty or covers everything, and a limit that lies in a
        // gap clears the list.
        bool result;
        std::vector<R> after;
    } cases[] = {
        {{}, Add, R(3, 5), true, {R(3, 5)}},
        {{}, Add, R(5, 4), false, {}},
        {{R(0, 2)}, Add, R(3, 5), true, {R(0, 5)}},
        {{R(0, 2)}, Add, R(4, 5), true, {R(0, 2), R(4, 5)}},
        {{R(4, 5)}, Add, R(0, 2), true, {R(0, 2), R(4, 5)}},
        {{R(4, 5)}, Add, R(0, 3), true, {R(0, 5)}},
        {{R(5, 6), R(8, 9)}, Add, R(4, 8), true, {R(4, 9)}},
        {{R(5, 6), R(8, 9)}, Add, R(7, 7), true, {R(5, 9)}},
        {{R(0, 0), R(5, 6), R(20, 30)}, Add, R(3, 25), true, {R(0, 0), R(3, 30)}},
        {{R(0, 0), R(5, 6), R(20, 30)}, Add, R(1, 19), true, {R(0, 30)}},
        {{R(0, 0), R(5, 6), R(20, 30)}, Add, R(10, 12), true, {R(0, 0), R(5, 6), R(10, 12), R(20, 30)}},
        {{R(5, 6)}, Add, R(0, 10), true, {R(0, 10)}},
        {{R(10, 20)}, Add, R(12, 15), false, {R(10, 20)}},
        {{R(10, 20)}, Add, R(10, 20), false, {R(10, 20)}},
        {{R(10, 20)}, Add, R(5, 4), false, {R(10, 20)}},
        {{R(10, 20)}, Add, R(21, 21), true, {R(10, 21)}},
        {{R(10, 20)}, Remove, R(12, 15), true, {R(10, 11), R(16, 20)}},
        {{R(10, 20)}, Remove, R(10, 20), true, {}},
        {{R(10, 20)}, Remove, R(10, 12), true, {R(13, 20)}},
        {{R(10, 20)}, Remove, R(18, 20), true, {R(10, 17)}},
        {{R(10, 20)}, Remove, R(5, 15), false, {R(10, 20)}},
        {{R(10, 20)}, Remove, R(15, 25), false, {R(10, 20)}},
        {{R(10, 20)}, Remove, R(15, 14), false, {R(10, 20)}},
        {{R(0, 2), R(10, 20)}, Remove, R(1, 12), false, {R(0, 2), R(10, 20)}},
        {{R(0, 2), R(10, 20)}, Remove, R(5, 6), false, {R(0, 2), R(10, 20)}},
        {{}, Remove, R(1, 1), false, {}},
        {{R(0, 2), R(4, 8), R(20, 30), R(40, 50)}, Clip, R(5, 25), true, {R(5, 8), R(20, 25)}},
        {{R(0, 2), R(4, 8)}, Clip, R(-5, 25), false, {R(0, 2), R(4, 8)}},
        {{R(0, 2), R(4, 8)}, Clip, R(0, 8), false, {R(0, 2), R(4, 8)}},
        {{R(0, 2), R(4, 8)}, Clip, R(2, 4), true, {R(2, 2), R(4, 4)}},
        {{R(0, 2), R(10, 12)}, Clip, R(5, 7), true, {}},
        {{R(0, 2), R(10, 12)}, Clip, R(20, 30), true, {}},
        {{R(0, 2), R(10, 12)}, Clip, R(-9, -5), true, {}},
        {{R(0, 100)}, Clip, R(5, 25), true, {R(5, 25)}},
        {{R(0, 2)}, Clip, R(5, 4), false, {R(0, 2)}},
        {{}, Clip, R(0, 4), false, {}},
    };
    for (const auto& c : cases) {
        wxIntRangeSelection s = IntSel(c.start);
        // The trace prints the start list and the operation, since the table cases have no names.
        SCOPED_TRACE(testing::Message() << Text(Ranges(s)) << " op " << c.op << " (" << c.arg.m_min
                                        << "," << c.arg.m_max << ")");
        bool result = false;
        switch (c.op) {
        case Add: result = s.AddRange(c.arg); break;
        case Remove: result = s.RemoveRange(c.arg); break;
        case Clip: result = s.ClipTo(c.arg); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Ranges(s), c.after);
    }
}

TEST(IntRangeSelection, LookupsOnTwoRanges)
{
    const wxIntRangeSelection s = IntSel({R(0, 2), R(10, 20)});
    // FindNearest gives the index of the last range starting at or below v. It gives -1 before the
    // first range and the number of ranges once v is past the last range's end. FindRange gives
    // the range holding v, or -1.
    const struct {
        int v;
        int nearest;
        int found;
    } cases[] = {{-1, -1, -1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, -1}, {9, 0, -1},
                 {10, 1, 1},   {15, 1, 1}, {20, 1, 1}, {21, 2, -1}, {25, 2, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.FindNearest(c.v), c.nearest) << c.v;
        EXPECT_EQ(s.FindRange(c.v), c.found) << c.v;
        EXPECT_EQ(s.IsSelected(c.v), c.found != -1) << c.v;
    }
    EXPECT_EQ(s.GetSpan(), R(0, 20));
    // CountItems adds the item counts of both ranges: 3 + 11 = 14.
    EXPECT_EQ(s.CountItems(), 14);
    // Indexes out of range give the empty range instead of failing.
    EXPECT_EQ(s.RangeAt(-1), wxEmptyIntRange);
    EXPECT_EQ(s.RangeAt(2), wxEmptyIntRange);
    EXPECT_EQ(s[1], R(10, 20));
    // FindContaining needs one range to hold the whole argument, and 2..10 spans a gap.
    EXPECT_EQ(s.FindContaining(R(11, 19)), 1);
    EXPECT_EQ(s.FindContaining(R(2, 10)), -1);
    EXPECT_TRUE(s.IsSelected(R(0, 2)));
    EXPECT_FALSE(s.IsSelected(R(0, 3)));

    const wxIntRangeSelection empty;
    EXPECT_EQ(empty.GetSpan(), wxEmptyIntRange);
    EXPECT_EQ(empty.FindNearest(3), -1);
    EXPECT_EQ(empty.FindRange(3), -1);
    EXPECT_EQ(empty.CountItems(), 0);
    // Constructing from an empty range stores nothing.
    EXPECT_EQ(wxIntRangeSelection(R(5, 4)).GetCount(), 0);
    EXPECT_EQ(wxIntRangeSelection(R(5, 6)).GetCount(), 1);
}

TEST(IntRangeSelection, RangesAtTheIntLimits)
{
    wxIntRangeSelection s;
    EXPECT_TRUE(s.AddRange(R(INT_MAX - 1, INT_MAX)));
    EXPECT_TRUE(s.AddRange(R(INT_MIN, INT_MIN + 1)));
    EXPECT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.FindRange(INT_MAX), 1);
    // The INT_MIN range was added second but sorts first, so it has index 0.
    EXPECT_EQ(s.FindRange(INT_MIN), 0);
    EXPECT_EQ(s.FindNearest(0), 0);
    // This range touches both stored ranges and merges everything into one range covering every
    // int. Its item count, 2^32, needs more than 32 bits.
    EXPECT_TRUE(s.AddRange(R(INT_MIN + 2, INT_MAX - 2)));
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.CountItems(), int64_t(1) << 32);
    EXPECT_TRUE(s.RemoveRange(R(INT_MIN, INT_MIN)));
    EXPECT_TRUE(s.RemoveRange(R(INT_MAX, INT_MAX)));
    EXPECT_EQ(s.GetSpan(), R(INT_MIN + 1, INT_MAX - 1));
    // Clipping to the whole int span changes nothing, so it returns false.
    EXPECT_FALSE(s.ClipTo(R(INT_MIN, INT_MAX)));
}

TEST(IntRangeSelection, CopiesAreIndependent)
{
    wxIntRangeSelection a = IntSel({R(1, 2), R(5, 6)});
    wxIntRangeSelection b(a);
    wxIntRangeSelection c;
    c.Copy(a);
    // b is a copy-constructed duplicate of a and c a Copy-filled one. Adding 3..4 to b bridges
    // 1..2 and 5..6 into one range there, while a keeps two.
    b.AddRange(R(3, 4));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(b.GetCount(), 1);
    EXPECT_TRUE(a == c);
    const wxIntRangeSelection& self = a;
    // Self-assignment must leave the ranges in place.
    a = self;
    EXPECT_EQ(Ranges(a), (std::vector<R>{R(1, 2), R(5, 6)}));
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0);

    wxArrayIntRangeSelection selections;
    // The array holds its own copy, so clearing c afterwards leaves two ranges in it.
    selections.Add(c);
    c.Clear();
    EXPECT_EQ(selections[0].GetCount(), 2);
}

// Every operation against a plain bitset: adding selects, removing deselects
// only a range that lies within one selected run, clipping keeps what lies
// in the range. After each step the ranges must be exactly the maximal runs
// of the bitset, and every lookup must agree with it.
TEST(IntRangeSelection, RandomOperationsMatchBitsetModel)
{
    // Each value v maps to bit v + Offset of a 96-bit model.
    constexpr int N = 96;
    constexpr int Offset = 8;  // values run from -8 to 87
    // A fixed seed makes every run follow the same sequence.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        wxIntRangeSelection s;
        std::bitset<N> model;
        for (int step = 0; step < 300; ++step) {
            const int a = int(rng() % N) - Offset;
            // Lengths run from -2 to 17. A negative length gives an empty range, whose bit set
            // stays empty.
            const int len = int(rng() % 20) - 2;  // some empty ranges too
            // The top end is clamped to 87, the last value the model holds.
            const R r(a, std::min(a + len, N - 1 - Offset));
            std::bitset<N> bits;
            for (int v = r.m_min; v <= r.m_max; ++v)
                bits.set(size_t(v + Offset));
            const int op = int(rng() % 10);
            bool expected, got;
            if (op < 5) {
                // An add changes the selection exactly when it sets a bit that was not already
                // set.
                expected = (model | bits) != model;
                model |= bits;
                got = s.AddRange(r);
            } else if (op < 9) {
                // Removal must succeed only for a non-empty range that is wholly selected. The
                // stored ranges are maximal runs, so such a range lies inside one of them.
                expected = !r.IsEmpty() && (model & bits) == bits;
                if (expected)
                    model &= ~bits;
                got = s.RemoveRange(r);
            } else {
                // An empty clip range keeps everything, so ClipTo must report no change.
                const std::bitset<N> kept = r.IsEmpty() ? model : (model & bits);
                expected = kept != model;
                model = kept;
                got = s.ClipTo(r);
            }
            ASSERT_EQ(got, expected) << "round " << round << " step " << step;

            std::vector<R> runs;
            // Rebuilds the maximal runs of set bits: a bit right after the last run's end extends
            // that run, and any other set bit starts a new one.
            for (int v = 0; v < N; ++v) {
                if (!model[size_t(v)])
                    continue;
                if (!runs.empty() && runs.back().m_max == v - Offset - 1)
                    runs.back().m_max = v - Offset;
                else
                    runs.emplace_back(v - Offset, v - Offset);
            }
            ASSERT_EQ(Ranges(s), runs) << "round " << round << " step " << step;
            ASSERT_EQ(s.CountItems(), int64_t(model.count()));
            // Lookups are also checked one value beyond each end of the model.
            for (int v = -Offset - 1; v <= N - Offset; ++v) {
                const bool selected = v >= -Offset && v < N - Offset && model[size_t(v + Offset)];
                const int found = s.FindRange(v);
                ASSERT_EQ(found != -1, selected) << v;
                if (found != -1) {
                    ASSERT_TRUE(s.RangeAt(found).Contains(v));
                }
                // The expected nearest index is the last run starting at or below v, or the run
                // count once v is past the last run.
                const int near = s.FindNearest(v);
                int expectNear = -1;
                for (int k = 0; k < int(runs.size()); ++k)
                    if (runs[size_t(k)].m_min <= v)
                        expectNear = k;
                if (!runs.empty() && v > runs.back().m_max)
                    expectNear = int(runs.size());
                ASSERT_EQ(near, expectNear) << v;
            }
        }
    }
}

TEST(DoubleRangeSelection, OperationsTable)
{
    enum Op { Add, Remove, Clip };
    const struct {
        std::vector<D> start;
        Op op;
        D arg;
        // Double ranges merge only when they overlap or share an endpoint. A NaN bound makes the
        // call change nothing, while an infinite bound is accepted. Removing keeps the cut bounds
        // in both pieces: 12..15 leaves 10..12 and 15..20. A single point inside a range is not
        // removed, though a stored point range equal to it is.
        bool result;
        std::vector<D> after;
    } cases[] = {
        {{D(0, 2)}, Add, D(2.5, 5), true, {D(0, 2), D(2.5, 5)}},
        {{D(0, 2)}, Add, D(2, 5), true, {D(0, 5)}},
        {{D(0, 2), D(3, 5)}, Add, D(2, 3), true, {D(0, 5)}},
        {{D(0, 1), D(2, 3), D(4, 5), D(6, 7)}, Add, D(0.5, 6), true, {D(0, 7)}},
        {{D(10, 20)}, Add, D(12, 15), false, {D(10, 20)}},
        {{D(10, 20)}, Add, D(5, 4), false, {D(10, 20)}},
        {{D(10, 20)}, Add, D(NAN, 4), false, {D(10, 20)}},
        {{D(10, 20)}, Add, D(1, NAN), false, {D(10, 20)}},
        {{D(10, 20)}, Add, D(-INFINITY, 0), true, {D(-INFINITY, 0), D(10, 20)}},
        {{D(10, 20)}, Remove, D(12, 15), true, {D(10, 12), D(15, 20)}},
        {{D(10, 20)}, Remove, D(10, 15), true, {D(15, 20)}},
        {{D(10, 20)}, Remove, D(10, 20), true, {}},
        {{D(10, 20)}, Remove, D(5, 15), false, {D(10, 20)}},
        {{D(10, 20)}, Remove, D(15, 25), false, {D(10, 20)}},
        {{D(10, 20)}, Remove, D(15, 15), false, {D(10, 20)}},
        {{D(10, 20)}, Remove, D(10, 10), false, {D(10, 20)}},
        {{D(10, 20), D(30, 30)}, Remove, D(30, 30), true, {D(10, 20)}},
        {{D(10, 20)}, Remove, D(NAN, NAN), false, {D(10, 20)}},
        {{D(0, 2), D(4, 8), D(20, 30), D(40, 50)}, Clip, D(5, 25), true, {D(5, 8), D(20, 25)}},
        {{D(0, 2), D(4, 8)}, Clip, D(-1, 9), false, {D(0, 2), D(4, 8)}},
        {{D(0, 2), D(4, 8)}, Clip, D(2.5, 3.5), true, {}},
        {{D(0, 2), D(4, 8)}, Clip, D(2, 4), true, {D(2, 2), D(4, 4)}},
        {{D(0, 2)}, Clip, D(NAN, 1), false, {D(0, 2)}},
    };
    for (const auto& c : cases) {
        wxDoubleRangeSelection s = DoubleSel(c.start);
        SCOPED_TRACE(testing::Message() << "op " << c.op << " (" << c.arg.m_min << ","
                                        << c.arg.m_max << ") on " << c.start.size());
        bool result = false;
        switch (c.op) {
        case Add: result = s.AddRange(c.arg); break;
        case Remove: result = s.RemoveRange(c.arg); break;
        case Clip: result = s.ClipTo(c.arg); break;
        }
        EXPECT_EQ(result, c.result);
        const std::vector<D> got = Ranges(s);
        // Sizes are asserted first so that the indexed loop stays within both vectors.
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.after[i]) << i;
    }
}

TEST(DoubleRangeSelection, LookupsAndNonFiniteValues)
{
    const wxDoubleRangeSelection s = DoubleSel({D(0, 2), D(10, 20)});
    // -1 lies before the first range. 5 lies in the gap, so it gives the range before it, and 25
    // lies past the end, so it gives the count 2.
    EXPECT_EQ(s.FindNearest(-1), -1);
    EXPECT_EQ(s.FindNearest(1), 0);
    EXPECT_EQ(s.FindNearest(5), 0);
    EXPECT_EQ(s.FindNearest(15), 1);
    EXPECT_EQ(s.FindNearest(25), 2);
    // Ends are closed, so 2.0 is found in 0..2.
    EXPECT_EQ(s.FindRange(2.0), 0);
    EXPECT_EQ(s.FindRange(2.5), -1);
    EXPECT_EQ(s.FindRange(10), 1);
    // NaN matches no range and has no nearest range. Infinity lies in no range here.
    EXPECT_EQ(s.FindRange(NAN), -1);
    EXPECT_EQ(s.FindNearest(NAN), -1);
    EXPECT_EQ(s.FindRange(INFINITY), -1);
    EXPECT_EQ(s.FindContaining(D(NAN, NAN)), -1);
    EXPECT_EQ(s.GetSpan(), D(0, 20));
    EXPECT_EQ(s.RangeAt(5), wxEmptyDoubleRange);
    // A NaN or reversed bound passed to the constructor stores nothing.
    EXPECT_EQ(wxDoubleRangeSelection(D(NAN, 1)).GetCount(), 0);
    EXPECT_EQ(wxDoubleRangeSelection(D(5, 4)).GetCount(), 0);
    EXPECT_EQ(wxDoubleRangeSelection().GetSpan(), wxEmptyDoubleRange);
}

TEST(DoubleRangeSelection, LargeMergeSwallowsEveryRange)
{
    wxDoubleRangeSelection s;
    // Ranges 3i..3i+1 are separated by gaps, so 1500 falls in range 500 and 1502 lies in the gap
    // before 1503.
    for (int i = 0; i < 1000; ++i)
        s.AddRange(D(i * 3, i * 3 + 1));
    ASSERT_EQ(s.GetCount(), 1000);
    EXPECT_EQ(s.FindRange(1500), 500);
    EXPECT_EQ(s.FindRange(1502), -1);
    // 0.5..2000 overlaps ranges 0 to 666, the last of which is 1998..1999, and merges them into
    // 0..2000. 2001..2002 does not reach 2000, so 1 + 333 = 334 ranges remain.
    EXPECT_TRUE(s.AddRange(D(0.5, 2000)));
    ASSERT_EQ(s.GetCount(), 334);
    EXPECT_EQ(s[0], D(0, 2000));
    EXPECT_EQ(s[1], D(2001, 2002));
}
