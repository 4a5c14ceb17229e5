// The interpolating path: one table of evaluations in every mode, then the
// special cases (one pair, empty path, bad times).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graph/motionpath.h"

namespace {

// Checks ArrayBasedMotionPath, which turns parallel arrays of values and times into a function of
// time, read by value_at_time under a mode, a cyclic flag and a time scale. MakePath builds two
// shared pair sets. One table test runs every row of kCases through a new path and compares the
// result with values produced outside this code. The named tests after it each pin one behaviour:
// exact results at stored times, wrapping and clamping, a single pair, NaN and infinite times,
// repeated times, unknown modes, bad input with its stderr messages, and copying. Some tests also
// call lerp, clamp_time and the per-mode evaluators directly.
enum PairSet { kSquares, kIrregular };

ArrayBasedMotionPath MakePath(PairSet set, int mode, bool cyclic, double scale)
{
    // The values are the squares of the evenly spaced times 0 to 4, so readings can be checked by
    // hand. Linear at 1.25 lies between (1, 1) and (2, 4) at u 0.25, giving 1 + 0.25·3 = 1.75.
    if (set == kSquares)
        return ArrayBasedMotionPath({0, 1, 4, 9, 16}, {0, 1, 2, 3, 4}, mode, cyclic, scale);
    // Uneven gaps (0.5, 1.5, 1, 2), values that rise and fall, and a first time of 1 rather than 0
    // make clamping and wrapping depend on the start time. The cycle length here is 6 − 1 = 5.
    return ArrayBasedMotionPath({2, -1, 3, 0.5, 4}, {1, 1.5, 3, 4, 6}, mode, cyclic, scale);
}

// One row of the table: which pairs to use, how the path is configured, the time passed to
// value_at_time and the value expected back.
struct PathCase {
    // Selects one of the two fixed pair sets that MakePath builds.
    PairSet set;
    // Kept as a plain int so the table can hold mode 7, which has no named constant. The mode 7
    // rows repeat the kIrregular mode 0 rows exactly.
    int mode;
    // When true, times outside the first-to-last range are wrapped into it by the cycle length
    // instead of being clamped to the end values.
    bool cyclic;
    // Multiplies the requested time before the lookup. For squares in linear mode, scale 2 at t
    // 1.25 reads time 2.5, halfway from 4 to 9, giving 6.5. Scale 0.5 at t 7.3 reads 3.65, giving
    // 9 + 0.65·7 = 13.55.
    double scale;
    // The time as passed to value_at_time, before scaling. The values −1 and 7.3 fall outside both
    // pair sets, so these rows exercise clamping and wrapping.
    double t;
    // Printed with full double digits by the generating script, so it keeps last-bit noise such as
    // 7.500000000000001.
    double expected;
};

// Expected values are computed apart from this code by
// tests/graph/motionpath_expected.py, which evaluates the textbook forms: a
// linear search for the segment, the Hermite basis functions with chord
// tangents, and the whole Cox-de Boor sum over clamped knots (not only the
// local window). Its output is the body of this table: regenerate it with
//     python3 tests/graph/motionpath_expected.py
// and compare it with the table with "--check".
const PathCase kCases[] = {
    {kSquares, 0, false, 1.0, -1.0, 0},
    {kSquares, 0, false, 1.0, 0.0, 0},
    {kSquares, 0, false, 1.0, 0.5, 0.5},
    {kSquares, 0, false, 1.0, 1.25, 1.75},
    {kSquares, 0, false, 1.0, 2.0, 4},
    {kSquares, 0, false, 1.0, 2.7, 7.500000000000001},
    {kSquares, 0, false, 1.0, 3.5, 12.5},
    {kSquares, 0, false, 1.0, 4.0, 16},
    {kSquares, 0, false, 1.0, 5.0, 16},
    {kSquares, 0, false, 1.0, 7.3, 16},
    {kSquares, 0, false, 2.0, -1.0, 0},
    {kSquares, 0, false, 2.0, 0.0, 0},
    {kSquares, 0, false, 2.0, 0.5, 1},
    {kSquares, 0, false, 2.0, 1.25, 6.5},
    {kSquares, 0, false, 2.0, 2.0, 16},
    {kSquares, 0, false, 2.0, 2.7, 16},
    {kSquares, 0, false, 2.0, 3.5, 16},
    {kSquares, 0, false, 2.0, 4.0, 16},
    {kSquares, 0, false, 2.0, 5.0, 16},
    {kSquares, 0, false, 2.0, 7.3, 16},
    {kSquares, 0, false, 0.5, -1.0, 0},
    {kSquares, 0, false, 0.5, 0.0, 0},
    {kSquares, 0, false, 0.5, 0.5, 0.25},
    {kSquares, 0, false, 0.5, 1.25, 0.625},
    {kSquares, 0, false, 0.5, 2.0, 1},
    {kSquares, 0, false, 0.5, 2.7, 2.0500000000000003},
    {kSquares, 0, false, 0.5, 3.5, 3.25},
    {kSquares, 0, false, 0.5, 4.0, 4},
    {kSquares, 0, false, 0.5, 5.0, 6.5},
    {kSquares, 0, false, 0.5, 7.3, 13.549999999999999},
    {kSquares, 0, true, 1.0, -1.0, 9},
    {kSquares, 0, true, 1.0, 0.0, 0},
    {kSquares, 0, true, 1.0, 0.5, 0.5},
    {kSquares, 0, true, 1.0, 1.25, 1.75},
    {kSquares, 0, true, 1.0, 2.0, 4},
    {kSquares, 0, true, 1.0, 2.7, 7.500000000000001},
    {kSquares, 0, true, 1.0, 3.5, 12.5},
    {kSquares, 0, true, 1.0, 4.0, 0},
    {kSquares, 0, true, 1.0, 5.0, 1},
    {kSquares, 0, true, 1.0, 7.3, 11.099999999999998},
    {kSquares, 0, true, 2.0, -1.0, 4},
    {kSquares, 0, true, 2.0, 0.0, 0},
    {kSquares, 0, true, 2.0, 0.5, 1},
    {kSquares, 0, true, 2.0, 1.25, 6.5},
    {kSquares, 0, true, 2.0, 2.0, 0},
    {kSquares, 0, true, 2.0, 2.7, 2.200000000000001},
    {kSquares, 0, true, 2.0, 3.5, 9},
    {kSquares, 0, true, 2.0, 4.0, 0},
    {kSquares, 0, true, 2.0, 5.0, 4},
    {kSquares, 0, true, 2.0, 7.3, 6.999999999999998},
    {kSquares, 0, true, 0.5, -1.0, 12.5},
    {kSquares, 0, true, 0.5, 0.0, 0},
    {kSquares, 0, true, 0.5, 0.5, 0.25},
    {kSquares, 0, true, 0.5, 1.25, 0.625},
    {kSquares, 0, true, 0.5, 2.0, 1},
    {kSquares, 0, true, 0.5, 2.7, 2.0500000000000003},
    {kSquares, 0, true, 0.5, 3.5, 3.25},
    {kSquares, 0, true, 0.5, 4.0, 4},
    {kSquares, 0, true, 0.5, 5.0, 6.5},
    {kSquares, 0, true, 0.5, 7.3, 13.549999999999999},
    {kSquares, 1, false, 1.0, -1.0, 0},
    {kSquares, 1, false, 1.0, 0.0, 0},
    {kSquares, 1, false, 1.0, 0.5, 0.125},
    {kSquares, 1, false, 1.0, 1.25, 0.8125},
    {kSquares, 1, false, 1.0, 2.0, 2.5},
    {kSquares, 1, false, 1.0, 2.7, 5.090000000000002},
    {kSquares, 1, false, 1.0, 3.5, 10.125},
    {kSquares, 1, false, 1.0, 4.0, 16},
    {kSquares, 1, false, 1.0, 5.0, 16},
    {kSquares, 1, false, 1.0, 7.3, 16},
    {kSquares, 1, false, 2.0, -1.0, 0},
    {kSquares, 1, false, 2.0, 0.0, 0},
    {kSquares, 1, false, 2.0, 0.5, 0.5},
    {kSquares, 1, false, 2.0, 1.25, 4.25},
    {kSquares, 1, false, 2.0, 2.0, 16},
    {kSquares, 1, false, 2.0, 2.7, 16},
    {kSquares, 1, false, 2.0, 3.5, 16},
    {kSquares, 1, false, 2.0, 4.0, 16},
    {kSquares, 1, false, 2.0, 5.0, 16},
    {kSquares, 1, false, 2.0, 7.3, 16},
    {kSquares, 1, false, 0.5, -1.0, 0},
    {kSquares, 1, false, 0.5, 0.0, 0},
    {kSquares, 1, false, 0.5, 0.5, 0.03125},
    {kSquares, 1, false, 0.5, 1.25, 0.1953125},
    {kSquares, 1, false, 0.5, 2.0, 0.5},
    {kSquares, 1, false, 0.5, 2.7, 0.9725000000000001},
    {kSquares, 1, false, 0.5, 3.5, 1.8125},
    {kSquares, 1, false, 0.5, 4.0, 2.5},
    {kSquares, 1, false, 0.5, 5.0, 4.25},
    {kSquares, 1, false, 0.5, 7.3, 11.65125},
    {kSquares, 1, true, 1.0, -1.0, 6.5},
    {kSquares, 1, true, 1.0, 0.0, 0},
    {kSquares, 1, true, 1.0, 0.5, 0.125},
    {kSquares, 1, true, 1.0, 1.25, 0.8125},
    {kSquares, 1, true, 1.0, 2.0, 2.5},
    {kSquares, 1, true, 1.0, 2.7, 5.090000000000002},
    {kSquares, 1, true, 1.0, 3.5, 10.125},
    {kSquares, 1, true, 1.0, 4.0, 0},
    {kSquares, 1, true, 1.0, 5.0, 0.5},
    {kSquares, 1, true, 1.0, 7.3, 8.405},
    {kSquares, 1, true, 2.0, -1.0, 2.5},
    {kSquares, 1, true, 2.0, 0.0, 0},
    {kSquares, 1, true, 2.0, 0.5, 0.5},
    {kSquares, 1, true, 2.0, 1.25, 4.25},
    {kSquares, 1, true, 2.0, 2.0, 0},
    {kSquares, 1, true, 2.0, 2.7, 1.0600000000000007},
    {kSquares, 1, true, 2.0, 3.5, 6.5},
    {kSquares, 1, true, 2.0, 4.0, 0},
    {kSquares, 1, true, 2.0, 5.0, 2.5},
    {kSquares, 1, true, 2.0, 7.3, 4.659999999999998},
    {kSquares, 1, true, 0.5, -1.0, 10.125},
    {kSquares, 1, true, 0.5, 0.0, 0},
    {kSquares, 1, true, 0.5, 0.5, 0.03125},
    {kSquares, 1, true, 0.5, 1.25, 0.1953125},
    {kSquares, 1, true, 0.5, 2.0, 0.5},
    {kSquares, 1, true, 0.5, 2.7, 0.9725000000000001},
    {kSquares, 1, true, 0.5, 3.5, 1.8125},
    {kSquares, 1, true, 0.5, 4.0, 2.5},
    {kSquares, 1, true, 0.5, 5.0, 4.25},
    {kSquares, 1, true, 0.5, 7.3, 11.65125},
    {kSquares, 2, false, 1.0, -1.0, 0},
    {kSquares, 2, false, 1.0, 0.0, 0},
    {kSquares, 2, false, 1.0, 0.5, 0.020833333333333332},
    {kSquares, 2, false, 1.0, 1.25, 0.32552083333333337},
    {kSquares, 2, false, 1.0, 2.0, 1.3333333333333333},
    {kSquares, 2, false, 1.0, 2.7, 3.366250000000001},
    {kSquares, 2, false, 1.0, 3.5, 8.40625},
    {kSquares, 2, false, 1.0, 4.0, 16},
    {kSquares, 2, false, 1.0, 5.0, 16},
    {kSquares, 2, false, 1.0, 7.3, 16},
    {kSquares, 2, false, 2.0, -1.0, 0},
    {kSquares, 2, false, 2.0, 0.0, 0},
    {kSquares, 2, false, 2.0, 0.5, 0.16666666666666666},
    {kSquares, 2, false, 2.0, 1.25, 2.6354166666666665},
    {kSquares, 2, false, 2.0, 2.0, 16},
    {kSquares, 2, false, 2.0, 2.7, 16},
    {kSquares, 2, false, 2.0, 3.5, 16},
    {kSquares, 2, false, 2.0, 4.0, 16},
    {kSquares, 2, false, 2.0, 5.0, 16},
    {kSquares, 2, false, 2.0, 7.3, 16},
    {kSquares, 2, false, 0.5, -1.0, 0},
    {kSquares, 2, false, 0.5, 0.0, 0},
    {kSquares, 2, false, 0.5, 0.5, 0.0026041666666666665},
    {kSquares, 2, false, 0.5, 1.25, 0.04069010416666667},
    {kSquares, 2, false, 0.5, 2.0, 0.16666666666666666},
    {kSquares, 2, false, 0.5, 2.7, 0.41006250000000005},
    {kSquares, 2, false, 0.5, 3.5, 0.8932291666666667},
    {kSquares, 2, false, 0.5, 4.0, 1.3333333333333333},
    {kSquares, 2, false, 0.5, 5.0, 2.6354166666666665},
    {kSquares, 2, false, 0.5, 7.3, 10.142968749999998},
    {kSquares, 2, true, 1.0, -1.0, 4.75},
    {kSquares, 2, true, 1.0, 0.0, 0},
    {kSquares, 2, true, 1.0, 0.5, 0.020833333333333332},
    {kSquares, 2, true, 1.0, 1.25, 0.32552083333333337},
    {kSquares, 2, true, 1.0, 2.0, 1.3333333333333333},
    {kSquares, 2, true, 1.0, 2.7, 3.366250000000001},
    {kSquares, 2, true, 1.0, 3.5, 8.40625},
    {kSquares, 2, true, 1.0, 4.0, 0},
    {kSquares, 2, true, 1.0, 5.0, 0.16666666666666666},
    {kSquares, 2, true, 1.0, 7.3, 6.628749999999999},
    {kSquares, 2, true, 2.0, -1.0, 1.3333333333333333},
    {kSquares, 2, true, 2.0, 0.0, 0},
    {kSquares, 2, true, 2.0, 0.5, 0.16666666666666666},
    {kSquares, 2, true, 2.0, 1.25, 2.6354166666666665},
    {kSquares, 2, true, 2.0, 2.0, 0},
    {kSquares, 2, true, 2.0, 2.7, 0.45733333333333376},
    {kSquares, 2, true, 2.0, 3.5, 4.75},
    {kSquares, 2, true, 2.0, 4.0, 0},
    {kSquares, 2, true, 2.0, 5.0, 1.3333333333333333},
    {kSquares, 2, true, 2.0, 7.3, 2.983333333333332},
    {kSquares, 2, true, 0.5, -1.0, 8.40625},
    {kSquares, 2, true, 0.5, 0.0, 0},
    {kSquares, 2, true, 0.5, 0.5, 0.0026041666666666665},
    {kSquares, 2, true, 0.5, 1.25, 0.04069010416666667},
    {kSquares, 2, true, 0.5, 2.0, 0.16666666666666666},
    {kSquares, 2, true, 0.5, 2.7, 0.41006250000000005},
    {kSquares, 2, true, 0.5, 3.5, 0.8932291666666667},
    {kSquares, 2, true, 0.5, 4.0, 1.3333333333333333},
    {kSquares, 2, true, 0.5, 5.0, 2.6354166666666665},
    {kSquares, 2, true, 0.5, 7.3, 10.142968749999998},
    {kSquares, 3, false, 1.0, -1.0, 0},
    {kSquares, 3, false, 1.0, 0.0, 0},
    {kSquares, 3, false, 1.0, 0.5, 0.375},
    {kSquares, 3, false, 1.0, 1.25, 1.5625},
    {kSquares, 3, false, 1.0, 2.0, 4},
    {kSquares, 3, false, 1.0, 2.7, 7.290000000000003},
    {kSquares, 3, false, 1.0, 3.5, 12.375},
    {kSquares, 3, false, 1.0, 4.0, 16},
    {kSquares, 3, false, 1.0, 5.0, 16},
    {kSquares, 3, false, 1.0, 7.3, 16},
    {kSquares, 3, false, 2.0, -1.0, 0},
    {kSquares, 3, false, 2.0, 0.0, 0},
    {kSquares, 3, false, 2.0, 0.5, 1},
    {kSquares, 3, false, 2.0, 1.25, 6.25},
    {kSquares, 3, false, 2.0, 2.0, 16},
    {kSquares, 3, false, 2.0, 2.7, 16},
    {kSquares, 3, false, 2.0, 3.5, 16},
    {kSquares, 3, false, 2.0, 4.0, 16},
    {kSquares, 3, false, 2.0, 5.0, 16},
    {kSquares, 3, false, 2.0, 7.3, 16},
    {kSquares, 3, false, 0.5, -1.0, 0},
    {kSquares, 3, false, 0.5, 0.0, 0},
    {kSquares, 3, false, 0.5, 0.5, 0.203125},
    {kSquares, 3, false, 0.5, 1.25, 0.478515625},
    {kSquares, 3, false, 0.5, 2.0, 1},
    {kSquares, 3, false, 0.5, 2.7, 1.8225000000000002},
    {kSquares, 3, false, 0.5, 3.5, 3.0625},
    {kSquares, 3, false, 0.5, 4.0, 4},
    {kSquares, 3, false, 0.5, 5.0, 6.25},
    {kSquares, 3, false, 0.5, 7.3, 13.470375},
    {kSquares, 3, true, 1.0, -1.0, 9},
    {kSquares, 3, true, 1.0, 0.0, 0},
    {kSquares, 3, true, 1.0, 0.5, 0.375},
    {kSquares, 3, true, 1.0, 1.25, 1.5625},
    {kSquares, 3, true, 1.0, 2.0, 4},
    {kSquares, 3, true, 1.0, 2.7, 7.290000000000003},
    {kSquares, 3, true, 1.0, 3.5, 12.375},
    {kSquares, 3, true, 1.0, 4.0, 0},
    {kSquares, 3, true, 1.0, 5.0, 1},
    {kSquares, 3, true, 1.0, 7.3, 10.953},
    {kSquares, 3, true, 2.0, -1.0, 4},
    {kSquares, 3, true, 2.0, 0.0, 0},
    {kSquares, 3, true, 2.0, 0.5, 1},
    {kSquares, 3, true, 2.0, 1.25, 6.25},
    {kSquares, 3, true, 2.0, 2.0, 0},
    {kSquares, 3, true, 2.0, 2.7, 1.9600000000000013},
    {kSquares, 3, true, 2.0, 3.5, 9},
    {kSquares, 3, true, 2.0, 4.0, 0},
    {kSquares, 3, true, 2.0, 5.0, 4},
    {kSquares, 3, true, 2.0, 7.3, 6.759999999999998},
    {kSquares, 3, true, 0.5, -1.0, 12.375},
    {kSquares, 3, true, 0.5, 0.0, 0},
    {kSquares, 3, true, 0.5, 0.5, 0.203125},
    {kSquares, 3, true, 0.5, 1.25, 0.478515625},
    {kSquares, 3, true, 0.5, 2.0, 1},
    {kSquares, 3, true, 0.5, 2.7, 1.8225000000000002},
    {kSquares, 3, true, 0.5, 3.5, 3.0625},
    {kSquares, 3, true, 0.5, 4.0, 4},
    {kSquares, 3, true, 0.5, 5.0, 6.25},
    {kSquares, 3, true, 0.5, 7.3, 13.470375},
    {kIrregular, 0, false, 1.0, -1.0, 2},
    {kIrregular, 0, false, 1.0, 0.0, 2},
    {kIrregular, 0, false, 1.0, 0.5, 2},
    {kIrregular, 0, false, 1.0, 1.25, 0.5},
    {kIrregular, 0, false, 1.0, 2.0, 0.33333333333333326},
    {kIrregular, 0, false, 1.0, 2.7, 2.2000000000000006},
    {kIrregular, 0, false, 1.0, 3.5, 1.75},
    {kIrregular, 0, false, 1.0, 4.0, 0.5},
    {kIrregular, 0, false, 1.0, 5.0, 2.25},
    {kIrregular, 0, false, 1.0, 7.3, 4},
    {kIrregular, 0, false, 2.0, -1.0, 2},
    {kIrregular, 0, false, 2.0, 0.0, 2},
    {kIrregular, 0, false, 2.0, 0.5, 2},
    {kIrregular, 0, false, 2.0, 1.25, 1.6666666666666665},
    {kIrregular, 0, false, 2.0, 2.0, 0.5},
    {kIrregular, 0, false, 2.0, 2.7, 2.9500000000000006},
    {kIrregular, 0, false, 2.0, 3.5, 4},
    {kIrregular, 0, false, 2.0, 4.0, 4},
    {kIrregular, 0, false, 2.0, 5.0, 4},
    {kIrregular, 0, false, 2.0, 7.3, 4},
    {kIrregular, 0, false, 0.5, -1.0, 2},
    {kIrregular, 0, false, 0.5, 0.0, 2},
    {kIrregular, 0, false, 0.5, 0.5, 2},
    {kIrregular, 0, false, 0.5, 1.25, 2},
    {kIrregular, 0, false, 0.5, 2.0, 2},
    {kIrregular, 0, false, 0.5, 2.7, -0.10000000000000053},
    {kIrregular, 0, false, 0.5, 3.5, -0.33333333333333337},
    {kIrregular, 0, false, 0.5, 4.0, 0.33333333333333326},
    {kIrregular, 0, false, 0.5, 5.0, 1.6666666666666665},
    {kIrregular, 0, false, 0.5, 7.3, 1.3750000000000002},
    {kIrregular, 0, true, 1.0, -1.0, 0.5},
    {kIrregular, 0, true, 1.0, 0.0, 2.25},
    {kIrregular, 0, true, 1.0, 0.5, 3.125},
    {kIrregular, 0, true, 1.0, 1.25, 0.5},
    {kIrregular, 0, true, 1.0, 2.0, 0.33333333333333326},
    {kIrregular, 0, true, 1.0, 2.7, 2.2000000000000006},
    {kIrregular, 0, true, 1.0, 3.5, 1.75},
    {kIrregular, 0, true, 1.0, 4.0, 0.5},
    {kIrregular, 0, true, 1.0, 5.0, 2.25},
    {kIrregular, 0, true, 1.0, 7.3, 1.1333333333333329},
    {kIrregular, 0, true, 2.0, -1.0, 3},
    {kIrregular, 0, true, 2.0, 0.0, 2.25},
    {kIrregular, 0, true, 2.0, 0.5, 2},
    {kIrregular, 0, true, 2.0, 1.25, 1.6666666666666665},
    {kIrregular, 0, true, 2.0, 2.0, 0.5},
    {kIrregular, 0, true, 2.0, 2.7, 2.9500000000000006},
    {kIrregular, 0, true, 2.0, 3.5, 0.3333333333333328},
    {kIrregular, 0, true, 2.0, 4.0, 2.9999999999999987},
    {kIrregular, 0, true, 2.0, 5.0, 2.25},
    {kIrregular, 0, true, 2.0, 7.3, 1.5499999999999978},
    {kIrregular, 0, true, 0.5, -1.0, 1.375},
    {kIrregular, 0, true, 0.5, 0.0, 2.25},
    {kIrregular, 0, true, 0.5, 0.5, 2.6875},
    {kIrregular, 0, true, 0.5, 1.25, 3.34375},
    {kIrregular, 0, true, 0.5, 2.0, 2},
    {kIrregular, 0, true, 0.5, 2.7, -0.10000000000000053},
    {kIrregular, 0, true, 0.5, 3.5, -0.33333333333333337},
    {kIrregular, 0, true, 0.5, 4.0, 0.33333333333333326},
    {kIrregular, 0, true, 0.5, 5.0, 1.6666666666666665},
    {kIrregular, 0, true, 0.5, 7.3, 1.3749999999999991},
    {kIrregular, 1, false, 1.0, -1.0, 2},
    {kIrregular, 1, false, 1.0, 0.0, 2},
    {kIrregular, 1, false, 1.0, 0.5, 2},
    {kIrregular, 1, false, 1.0, 1.25, 1.8125},
    {kIrregular, 1, false, 1.0, 2.0, 0.26666666666666666},
    {kIrregular, 1, false, 1.0, 2.7, 0.6260000000000007},
    {kIrregular, 1, false, 1.0, 3.5, 2.3916666666666666},
    {kIrregular, 1, false, 1.0, 4.0, 2.1666666666666665},
    {kIrregular, 1, false, 1.0, 5.0, 1.7916666666666665},
    {kIrregular, 1, false, 1.0, 7.3, 4},
    {kIrregular, 1, false, 2.0, -1.0, 2},
    {kIrregular, 1, false, 2.0, 0.0, 2},
    {kIrregular, 1, false, 2.0, 0.5, 2},
    {kIrregular, 1, false, 2.0, 1.25, 0.31666666666666676},
    {kIrregular, 1, false, 2.0, 2.0, 2.1666666666666665},
    {kIrregular, 1, false, 2.0, 2.7, 2.3650000000000007},
    {kIrregular, 1, false, 2.0, 3.5, 4},
    {kIrregular, 1, false, 2.0, 4.0, 4},
    {kIrregular, 1, false, 2.0, 5.0, 4},
    {kIrregular, 1, false, 2.0, 7.3, 4},
    {kIrregular, 1, false, 0.5, -1.0, 2},
    {kIrregular, 1, false, 0.5, 0.0, 2},
    {kIrregular, 1, false, 0.5, 0.5, 2},
    {kIrregular, 1, false, 0.5, 1.25, 2},
    {kIrregular, 1, false, 0.5, 2.0, 2},
    {kIrregular, 1, false, 0.5, 2.7, 1.6324999999999998},
    {kIrregular, 1, false, 0.5, 3.5, 0.6291666666666668},
    {kIrregular, 1, false, 0.5, 4.0, 0.26666666666666666},
    {kIrregular, 1, false, 0.5, 5.0, 0.31666666666666676},
    {kIrregular, 1, false, 0.5, 7.3, 2.4519166666666665},
    {kIrregular, 1, true, 1.0, -1.0, 2.1666666666666665},
    {kIrregular, 1, true, 1.0, 0.0, 1.7916666666666665},
    {kIrregular, 1, true, 1.0, 0.5, 2.5729166666666665},
    {kIrregular, 1, true, 1.0, 1.25, 1.8125},
    {kIrregular, 1, true, 1.0, 2.0, 0.26666666666666666},
    {kIrregular, 1, true, 1.0, 2.7, 0.6260000000000007},
    {kIrregular, 1, true, 1.0, 3.5, 2.3916666666666666},
    {kIrregular, 1, true, 1.0, 4.0, 2.1666666666666665},
    {kIrregular, 1, true, 1.0, 5.0, 1.7916666666666665},
    {kIrregular, 1, true, 1.0, 7.3, 0.1726666666666667},
    {kIrregular, 1, true, 2.0, -1.0, 1.4},
    {kIrregular, 1, true, 2.0, 0.0, 1.7916666666666665},
    {kIrregular, 1, true, 2.0, 0.5, 2},
    {kIrregular, 1, true, 2.0, 1.25, 0.31666666666666676},
    {kIrregular, 1, true, 2.0, 2.0, 2.1666666666666665},
    {kIrregular, 1, true, 2.0, 2.7, 2.3650000000000007},
    {kIrregular, 1, true, 2.0, 3.5, 0.26666666666666694},
    {kIrregular, 1, true, 2.0, 4.0, 1.3999999999999986},
    {kIrregular, 1, true, 2.0, 5.0, 1.7916666666666665},
    {kIrregular, 1, true, 2.0, 7.3, 1.6316666666666668},
    {kIrregular, 1, true, 0.5, -1.0, 1.65625},
    {kIrregular, 1, true, 0.5, 0.0, 1.7916666666666665},
    {kIrregular, 1, true, 0.5, 0.5, 2.1015625},
    {kIrregular, 1, true, 0.5, 1.25, 2.869140625},
    {kIrregular, 1, true, 0.5, 2.0, 2},
    {kIrregular, 1, true, 0.5, 2.7, 1.6324999999999998},
    {kIrregular, 1, true, 0.5, 3.5, 0.6291666666666668},
    {kIrregular, 1, true, 0.5, 4.0, 0.26666666666666666},
    {kIrregular, 1, true, 0.5, 5.0, 0.31666666666666676},
    {kIrregular, 1, true, 0.5, 7.3, 2.4519166666666665},
    {kIrregular, 2, false, 1.0, -1.0, 2},
    {kIrregular, 2, false, 1.0, 0.0, 2},
    {kIrregular, 2, false, 1.0, 0.5, 2},
    {kIrregular, 2, false, 1.0, 1.25, 1.984375},
    {kIrregular, 2, false, 1.0, 2.0, 1.2296296296296294},
    {kIrregular, 2, false, 1.0, 2.7, 0.2613999999999998},
    {kIrregular, 2, false, 1.0, 3.5, 0.8004629629629627},
    {kIrregular, 2, false, 1.0, 4.0, 1.537037037037037},
    {kIrregular, 2, false, 1.0, 5.0, 1.6921296296296295},
    {kIrregular, 2, false, 1.0, 7.3, 4},
    {kIrregular, 2, false, 2.0, -1.0, 2},
    {kIrregular, 2, false, 2.0, 0.0, 2},
    {kIrregular, 2, false, 2.0, 0.5, 2},
    {kIrregular, 2, false, 2.0, 1.25, 0.46203703703703697},
    {kIrregular, 2, false, 2.0, 2.0, 1.537037037037037},
    {kIrregular, 2, false, 2.0, 2.7, 2.0435000000000008},
    {kIrregular, 2, false, 2.0, 3.5, 4},
    {kIrregular, 2, false, 2.0, 4.0, 4},
    {kIrregular, 2, false, 2.0, 5.0, 4},
    {kIrregular, 2, false, 2.0, 7.3, 4},
    {kIrregular, 2, false, 0.5, -1.0, 2},
    {kIrregular, 2, false, 0.5, 0.0, 2},
    {kIrregular, 2, false, 0.5, 0.5, 2},
    {kIrregular, 2, false, 0.5, 1.25, 2},
    {kIrregular, 2, false, 0.5, 2.0, 2},
    {kIrregular, 2, false, 0.5, 2.7, 1.9571250000000002},
    {kIrregular, 2, false, 0.5, 3.5, 1.606828703703704},
    {kIrregular, 2, false, 0.5, 4.0, 1.2296296296296294},
    {kIrregular, 2, false, 0.5, 5.0, 0.46203703703703697},
    {kIrregular, 2, false, 0.5, 7.3, 1.0525171296296292},
    {kIrregular, 2, true, 1.0, -1.0, 1.537037037037037},
    {kIrregular, 2, true, 1.0, 0.0, 1.6921296296296295},
    {kIrregular, 2, true, 1.0, 0.5, 2.2271412037037037},
    {kIrregular, 2, true, 1.0, 1.25, 1.984375},
    {kIrregular, 2, true, 1.0, 2.0, 1.2296296296296294},
    {kIrregular, 2, true, 1.0, 2.7, 0.2613999999999998},
    {kIrregular, 2, true, 1.0, 3.5, 0.8004629629629627},
    {kIrregular, 2, true, 1.0, 4.0, 1.537037037037037},
    {kIrregular, 2, true, 1.0, 5.0, 1.6921296296296295},
    {kIrregular, 2, true, 1.0, 7.3, 0.7435629629629631},
    {kIrregular, 2, true, 2.0, -1.0, 0.2},
    {kIrregular, 2, true, 2.0, 0.0, 1.6921296296296295},
    {kIrregular, 2, true, 2.0, 0.5, 2},
    {kIrregular, 2, true, 2.0, 1.25, 0.46203703703703697},
    {kIrregular, 2, true, 2.0, 2.0, 1.537037037037037},
    {kIrregular, 2, true, 2.0, 2.7, 2.0435000000000008},
    {kIrregular, 2, true, 2.0, 3.5, 1.2296296296296299},
    {kIrregular, 2, true, 2.0, 4.0, 0.1999999999999999},
    {kIrregular, 2, true, 2.0, 5.0, 1.6921296296296295},
    {kIrregular, 2, true, 2.0, 7.3, 1.6852037037037038},
    {kIrregular, 2, true, 0.5, -1.0, 1.6953125},
    {kIrregular, 2, true, 0.5, 0.0, 1.6921296296296295},
    {kIrregular, 2, true, 0.5, 0.5, 1.8486328125},
    {kIrregular, 2, true, 0.5, 1.25, 2.5269775390625},
    {kIrregular, 2, true, 0.5, 2.0, 2},
    {kIrregular, 2, true, 0.5, 2.7, 1.9571250000000002},
    {kIrregular, 2, true, 0.5, 3.5, 1.606828703703704},
    {kIrregular, 2, true, 0.5, 4.0, 1.2296296296296294},
    {kIrregular, 2, true, 0.5, 5.0, 0.46203703703703697},
    {kIrregular, 2, true, 0.5, 7.3, 1.05251712962963},
    {kIrregular, 3, false, 1.0, -1.0, 2},
    {kIrregular, 3, false, 1.0, 0.0, 2},
    {kIrregular, 3, false, 1.0, 0.5, 2},
    {kIrregular, 3, false, 1.0, 1.25, 0.09375},
    {kIrregular, 3, false, 1.0, 2.0, 0.08148148148148147},
    {kIrregular, 3, false, 1.0, 2.7, 2.492800000000001},
    {kIrregular, 3, false, 1.0, 3.5, 1.7833333333333332},
    {kIrregular, 3, false, 1.0, 4.0, 0.5},
    {kIrregular, 3, false, 1.0, 5.0, 1.8958333333333335},
    {kIrregular, 3, false, 1.0, 7.3, 4},
    {kIrregular, 3, false, 2.0, -1.0, 2},
    {kIrregular, 3, false, 2.0, 0.0, 2},
    {kIrregular, 3, false, 2.0, 0.5, 2},
    {kIrregular, 3, false, 2.0, 1.25, 1.8851851851851853},
    {kIrregular, 3, false, 2.0, 2.0, 0.5},
    {kIrregular, 3, false, 2.0, 2.7, 2.7715000000000014},
    {kIrregular, 3, false, 2.0, 3.5, 4},
    {kIrregular, 3, false, 2.0, 4.0, 4},
    {kIrregular, 3, false, 2.0, 5.0, 4},
    {kIrregular, 3, false, 2.0, 7.3, 4},
    {kIrregular, 3, false, 0.5, -1.0, 2},
    {kIrregular, 3, false, 0.5, 0.0, 2},
    {kIrregular, 3, false, 0.5, 0.5, 2},
    {kIrregular, 3, false, 0.5, 1.25, 2},
    {kIrregular, 3, false, 0.5, 2.0, 2},
    {kIrregular, 3, false, 0.5, 2.7, -0.5777500000000009},
    {kIrregular, 3, false, 0.5, 3.5, -0.6377314814814815},
    {kIrregular, 3, false, 0.5, 4.0, 0.08148148148148147},
    {kIrregular, 3, false, 0.5, 5.0, 1.8851851851851853},
    {kIrregular, 3, false, 0.5, 7.3, 1.2028583333333336},
    {kIrregular, 3, true, 1.0, -1.0, 0.5},
    {kIrregular, 3, true, 1.0, 0.0, 1.8958333333333335},
    {kIrregular, 3, true, 1.0, 0.5, 2.9921875},
    {kIrregular, 3, true, 1.0, 1.25, 0.09375},
    {kIrregular, 3, true, 1.0, 2.0, 0.08148148148148147},
    {kIrregular, 3, true, 1.0, 2.7, 2.492800000000001},
    {kIrregular, 3, true, 1.0, 3.5, 1.7833333333333332},
    {kIrregular, 3, true, 1.0, 4.0, 0.5},
    {kIrregular, 3, true, 1.0, 5.0, 1.8958333333333335},
    {kIrregular, 3, true, 1.0, 7.3, 1.1673481481481482},
    {kIrregular, 3, true, 2.0, -1.0, 3},
    {kIrregular, 3, true, 2.0, 0.0, 1.8958333333333335},
    {kIrregular, 3, true, 2.0, 0.5, 2},
    {kIrregular, 3, true, 2.0, 1.25, 1.8851851851851853},
    {kIrregular, 3, true, 2.0, 2.0, 0.5},
    {kIrregular, 3, true, 2.0, 2.7, 2.7715000000000014},
    {kIrregular, 3, true, 2.0, 3.5, 0.08148148148148085},
    {kIrregular, 3, true, 2.0, 4.0, 3.0000000000000004},
    {kIrregular, 3, true, 2.0, 5.0, 1.8958333333333335},
    {kIrregular, 3, true, 2.0, 7.3, 1.133499999999998},
    {kIrregular, 3, true, 0.5, -1.0, 0.9765625},
    {kIrregular, 3, true, 0.5, 0.0, 1.8958333333333335},
    {kIrregular, 3, true, 0.5, 0.5, 2.4384765625},
    {kIrregular, 3, true, 0.5, 1.25, 3.2628173828125},
    {kIrregular, 3, true, 0.5, 2.0, 2},
    {kIrregular, 3, true, 0.5, 2.7, -0.5777500000000009},
    {kIrregular, 3, true, 0.5, 3.5, -0.6377314814814815},
    {kIrregular, 3, true, 0.5, 4.0, 0.08148148148148147},
    {kIrregular, 3, true, 0.5, 5.0, 1.8851851851851853},
    {kIrregular, 3, true, 0.5, 7.3, 1.2028583333333318},
    {kIrregular, 7, false, 1.0, -1.0, 2},
    {kIrregular, 7, false, 1.0, 0.0, 2},
    {kIrregular, 7, false, 1.0, 0.5, 2},
    {kIrregular, 7, false, 1.0, 1.25, 0.5},
    {kIrregular, 7, false, 1.0, 2.0, 0.33333333333333326},
    {kIrregular, 7, false, 1.0, 2.7, 2.2000000000000006},
    {kIrregular, 7, false, 1.0, 3.5, 1.75},
    {kIrregular, 7, false, 1.0, 4.0, 0.5},
    {kIrregular, 7, false, 1.0, 5.0, 2.25},
    {kIrregular, 7, false, 1.0, 7.3, 4},
};

// Cyclic rows show the wrap. With squares (period 4), t −1 reads time 3 and gives 9, t 4 reads
// time 0 and gives 0 rather than 16, and t 7.3 reads 3.3, giving 9 + 0.3·7 = 11.1. With kIrregular
// (period 5 from time 1), t 0 reads time 5, halfway from 0.5 to 4, giving 2.25. Open rows clamp
// instead: any time before the first time gives the first value, and any time after the last gives
// the last value.
TEST(ArrayBasedMotionPathTest, TableOfModesCyclesAndScales)
{
    for (const PathCase& c : kCases) {
        // The cyclic flag and scale of the row decide the path. For kIrregular in linear mode at
        // scale 0.5, t 2.7 reads 1.35, which is 0.7 of the way from 2 to −1, giving 2 − 2.1 =
        // −0.1.
        const ArrayBasedMotionPath path = MakePath(c.set, c.mode, c.cyclic, c.scale);
        // The 1e-12 absolute tolerance allows last-bit differences from the script, which computes
        // by other forms. On values no larger than 16 that is still far below any real error. The
        // streamed fields name the failing row, with the set printed as 0 for squares and 1 for
        // irregular.
        EXPECT_NEAR(path.value_at_time(c.t), c.expected, 1e-12)
            << "set " << c.set << " mode " << c.mode << " cyclic " << c.cyclic << " scale "
            << c.scale << " t " << c.t;
    }
}

TEST(ArrayBasedMotionPathTest, KnownValuesOfTheSquares)
{
    // Each path comes from MakePath, so it matches the squares rows of the table at scale 1.
    const ArrayBasedMotionPath hermite = MakePath(kSquares, MOTION_PATH_CUBIC_HERMITE, false, 1);
    // The results 0.375 at t 0.5 and 12.375 at t 3.5 also appear in the table's mode 3 rows, so
    // that table mode and this named constant must give the same curve.
    EXPECT_NEAR(hermite.value_at_time(0.5), 0.375, 1e-12);
    // The central chord tangents at times 1 and 2 are (4 − 0)/2 = 2 and (9 − 1)/2 = 4, the true
    // slopes of t². On this inner segment the cubic therefore reproduces t² and gives 1.5² = 2.25.
    EXPECT_NEAR(hermite.value_at_time(1.5), 2.25, 1e-12);
    EXPECT_NEAR(hermite.value_at_time(3.5), 12.375, 1e-12);
    // At stored time 1 the quadratic B-spline gives 0.5, not the stored 1. The B-splines are
    // checked as curves that do not pass through their inner pairs.
    EXPECT_NEAR(MakePath(kSquares, MOTION_PATH_QUADRATIC_BSPLINE, false, 1).value_at_time(1), 0.5,
                1e-12);
    EXPECT_NEAR(MakePath(kSquares, MOTION_PATH_QUADRATIC_BSPLINE, false, 1).value_at_time(1.5),
                1.25, 1e-12);
    // At stored time 2 the cubic B-spline gives 4/3 rather than 4. The table's mode 2 rows at t
    // 2.0 hold the same value.
    EXPECT_NEAR(MakePath(kSquares, MOTION_PATH_CUBIC_BSPLINE, false, 1).value_at_time(2),
                4.0 / 3.0, 1e-12);

    // Two pairs make Hermite a straight line.
    const ArrayBasedMotionPath line({0, 10}, {0, 2}, MOTION_PATH_CUBIC_HERMITE, false, 1);
    EXPECT_NEAR(line.value_at_time(0.5), 2.5, 1e-12);
    EXPECT_NEAR(line.value_at_time(1), 5, 1e-12);
    EXPECT_NEAR(line.value_at_time(1.5), 7.5, 1e-12);
}

TEST(ArrayBasedMotionPathTest, HermiteIsEvaluatedTermByTermExactly)
{
    // (1 - u)^2 * 3u * P1 with 3u as one factor: rounding differs in the last
    // bit from ((1 - u)^2 * 3) * u * P1 at these times.
    const ArrayBasedMotionPath path = MakePath(kIrregular, MOTION_PATH_CUBIC_HERMITE, false, 1);
    // EXPECT_EQ compares bit for bit. Any reordering of the products in the Hermite evaluator can
    // fail these checks, even one that is equal in exact arithmetic. Time 1.29 lies in the segment
    // from 1 to 1.5, and 1.52 and 1.67 lie in the segment from 1.5 to 3.
    EXPECT_EQ(path.value_at_time(1.29), -0.19918600000000025);
    EXPECT_EQ(path.value_at_time(1.52), -0.98830838518518538);
    EXPECT_EQ(path.value_at_time(1.67), -0.80093705185185193);
}

TEST(ArrayBasedMotionPathTest, InnerTimesGiveTheirValuesExactly)
{
    // Only linear and Hermite are held to this. The B-spline modes do not pass through inner
    // stored values.
    for (int mode : {MOTION_PATH_LINEAR, MOTION_PATH_CUBIC_HERMITE}) {
        const ArrayBasedMotionPath path = MakePath(kIrregular, mode, false, 1);
        // Times 1.5, 3 and 4 are stored times of kIrregular, with values −1, 3 and 0.5. EXPECT_EQ
        // demands the stored value itself, so a reading at a segment boundary has to come out with
        // no rounding at all.
        EXPECT_EQ(path.value_at_time(1.5), -1);
        EXPECT_EQ(path.value_at_time(3), 3);
        EXPECT_EQ(path.value_at_time(4), 0.5);
    }
}

TEST(ArrayBasedMotionPathTest, EqualValuesStayConstantInBSplines)
{
    for (int mode : {MOTION_PATH_QUADRATIC_BSPLINE, MOTION_PATH_CUBIC_BSPLINE}) {
        // All five values are 3 but the times are uneven. B-spline basis functions sum to 1, so
        // any mix of equal control values returns that value up to rounding. The 1e-12 tolerance
        // covers that rounding.
        const ArrayBasedMotionPath path({3, 3, 3, 3, 3}, {0, 0.5, 2, 2.5, 4}, mode, false, 1);
        // The time list includes both end times 0 and 4 as well as times inside the range.
        for (double t : {0.0, 0.3, 1.0, 2.2, 3.9, 4.0})
            EXPECT_NEAR(path.value_at_time(t), 3, 1e-12) << "mode " << mode << " t " << t;
    }
}

TEST(ArrayBasedMotionPathTest, CyclicWrapAndClampedEnds)
{
    // The cycle length is 2 − 0 = 2.
    const ArrayBasedMotionPath cyclic({5, 7, 11}, {0, 1, 2}, MOTION_PATH_LINEAR, true, 1);
    const ArrayBasedMotionPath open({5, 7, 11}, {0, 1, 2}, MOTION_PATH_LINEAR, false, 1);
    // Time 2.5 wraps to 0.5, halfway from 5 to 7, so both paths give 6.
    EXPECT_DOUBLE_EQ(cyclic.value_at_time(2.5), open.value_at_time(0.5));
    // Time −0.5 wraps forward by one cycle to 1.5, halfway from 7 to 11, so both paths give 9.
    EXPECT_DOUBLE_EQ(cyclic.value_at_time(-0.5), open.value_at_time(1.5));
    // Time 2 equals the last stored time but wraps to phase 0. The cyclic path therefore gives the
    // first value 5, not the last value 11.
    EXPECT_EQ(cyclic.value_at_time(2), 5);
    // For every mode from 0 to 3, an open path returns the end values exactly at times outside its
    // range, the B-splines included.
    for (int mode = 0; mode <= 3; ++mode) {
        const ArrayBasedMotionPath p({5, 7, 11}, {0, 1, 2}, mode, false, 1);
        EXPECT_EQ(p.value_at_time(-3), 5) << mode;
        EXPECT_EQ(p.value_at_time(30), 11) << mode;
    }
    // With scale 2 the path is read at twice the time, clamped.
    const ArrayBasedMotionPath scaled({5, 7, 11}, {0, 1, 2}, MOTION_PATH_LINEAR, false, 2);
    // Time 0.25 scaled by 2 reads 0.5, giving 6.
    EXPECT_DOUBLE_EQ(scaled.value_at_time(0.25), open.value_at_time(0.5));
    // Time 1.5 scaled by 2 reads 3, which is past the last time 2, so the result is clamped to 11.
    EXPECT_EQ(scaled.value_at_time(1.5), 11);
}

TEST(ArrayBasedMotionPathTest, OnePairGivesItsValueEverywhere)
{
    // Every mode is tried with both cyclic settings, because a single pair has no segment and a
    // cycle length of zero.
    for (int mode = 0; mode <= 3; ++mode)
        for (bool cyclic : {false, true}) {
            const ArrayBasedMotionPath path({4.5}, {2}, mode, cyclic, 1);
            // A single pair is enough for the path to count as good.
            EXPECT_TRUE(path.is_good());
            // Every finite time, from −10 up to 1e300 and including the stored time 2, returns 4.5
            // exactly.
            for (double t : {-10.0, 0.0, 2.0, 3.0, 1e300})
                EXPECT_EQ(path.value_at_time(t), 4.5) << mode << cyclic << t;
        }
}

TEST(ArrayBasedMotionPathTest, NaNTimeGivesNaNWithoutReadingPastThePairs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int mode = 0; mode <= 3; ++mode)
        for (bool cyclic : {false, true}) {
            // value_at_time passes a NaN time through as NaN, for one pair as well as five. This
            // holds even though the one-pair path returns 4.5 for every finite time.
            EXPECT_TRUE(std::isnan(ArrayBasedMotionPath({4.5}, {2}, mode, cyclic, 1).value_at_time(nan)));
            EXPECT_TRUE(std::isnan(MakePath(kSquares, mode, cyclic, 1).value_at_time(nan)));
            // The evaluators themselves stay on the first pair.
            const ArrayBasedMotionPath one({4.5}, {2}, mode, cyclic, 1);
            // Called directly on one pair, each evaluator returns 4.5, the only stored value, for
            // a NaN time.
            EXPECT_EQ(one.linear_value(nan), 4.5);
            EXPECT_EQ(one.hermite_value(nan), 4.5);
            EXPECT_EQ(one.bspline_value(nan, 4), 4.5);
        }
    // An infinite time wraps to no phase at all.
    const ArrayBasedMotionPath cyclic({5, 7, 11}, {0, 1, 2}, MOTION_PATH_LINEAR, true, 1);
    // With a cycle length of 2, an infinite time has no remainder to wrap to, so the result is NaN
    // rather than any stored value.
    EXPECT_TRUE(std::isnan(cyclic.value_at_time(std::numeric_limits<double>::infinity())));
}

TEST(ArrayBasedMotionPathTest, EqualTimesNeverDivideByZero)
{
    // A cycle of no length is clamped instead of wrapped.
    for (int mode = 0; mode <= 3; ++mode) {
        // All three times are 4, so the cycle length is 0. This cyclic path is clamped instead of
        // wrapped.
        const ArrayBasedMotionPath flat({1, 2, 3}, {4, 4, 4}, mode, true, 1);
        EXPECT_EQ(flat.value_at_time(3), 1) << mode;
        // Times below and above 4 both return the first value 1.
        EXPECT_EQ(flat.value_at_time(5), 1) << mode;
        // Time 4 itself is required only to give a number, not any particular stored value.
        EXPECT_FALSE(std::isnan(flat.value_at_time(4))) << mode;
    }
    // A repeated inner time: every mode stays finite around it.
    for (int mode = 0; mode <= 3; ++mode) {
        // The two times of 1 make a segment of zero length. Readings just before, at and after
        // time 1 must stay finite in every mode, so no weight may be formed by dividing by that
        // zero span.
        const ArrayBasedMotionPath dup({0, 1, 2, 3, 4}, {0, 1, 1, 2, 3}, mode, false, 1);
        for (double t : {0.5, 0.999, 1.0, 1.001, 1.5, 2.5})
            EXPECT_TRUE(std::isfinite(dup.value_at_time(t))) << mode << " " << t;
    }
}

TEST(ArrayBasedMotionPathTest, UnknownModeIsLinearAndLerpClamps)
{
    // Mode 7 names no interpolation.
    const ArrayBasedMotionPath seven = MakePath(kIrregular, 7, false, 1);
    const ArrayBasedMotionPath linear = MakePath(kIrregular, MOTION_PATH_LINEAR, false, 1);
    for (double t : {1.2, 2.0, 3.7, 5.5})
        EXPECT_EQ(seven.value_at_time(t), linear.value_at_time(t));
    const double a = 3, b = 9;
    // lerp clamps its fraction to the range 0 to 1, so −0.1 gives a. The endpoints are passed by
    // pointer.
    EXPECT_EQ(linear.lerp(&a, &b, -0.1), 3);
    // A fraction of 1.5 is clamped to 1 and gives b.
    EXPECT_EQ(linear.lerp(&a, &b, 1.5), 9);
    // 3 + 0.5·(9 − 3) = 6.
    EXPECT_EQ(linear.lerp(&a, &b, 0.5), 6);
    // clamp_time limits a time to the closed range given by its last two arguments.
    EXPECT_EQ(linear.clamp_time(-1, 0, 2), 0);
    EXPECT_EQ(linear.clamp_time(3, 0, 2), 2);
    // A NaN time is not clamped to either bound but comes back as NaN.
    EXPECT_TRUE(std::isnan(linear.clamp_time(std::nan(""), 0, 2)));
}

TEST(ArrayBasedMotionPathTest, EmptyOrMismatchedPathReportsAndGivesZero)
{
    // Stderr is captured so the constructor's message can be compared.
    testing::internal::CaptureStderr();
    // Three values against two times is a mismatch that the constructor reports.
    const ArrayBasedMotionPath mismatched({1, 2, 3}, {0, 1}, MOTION_PATH_LINEAR, false, 1);
    const std::string built = testing::internal::GetCapturedStderr();
    // The string is compared byte for byte, trailing newline included, so any change to its
    // wording fails this test.
    EXPECT_EQ(built,
              "ArrayBasedMotionPath:ArrayBasedMotionPath: error: input arrays don't match\n");
    EXPECT_FALSE(mismatched.is_good());
    // A bad path keeps no pairs at all, not even the two that would match.
    EXPECT_EQ(mismatched.pair_count(), 0u);

    testing::internal::CaptureStderr();
    // Each call on a bad path returns 0 and writes one line, so these two calls produce two
    // identical lines.
    EXPECT_EQ(mismatched.value_at_time(1), 0.0);
    EXPECT_EQ(mismatched.value_at_time(2), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ArrayBasedMotionPath::value_at_time: error: path is bad\n"
              "ArrayBasedMotionPath::value_at_time: error: path is bad\n");

    // Uses the two-argument form with both arrays empty. No pairs means the path is not good.
    const ArrayBasedMotionPath empty(std::vector<double>{}, std::vector<double>{});
    EXPECT_FALSE(empty.is_good());
}

TEST(ArrayBasedMotionPathTest, CopyHasItsOwnPairs)
{
    // The original is on the heap so it can be deleted before the copy is read.
    ArrayBasedMotionPath* original = new ArrayBasedMotionPath(
        {0, 1, 4}, {0, 1, 2}, MOTION_PATH_CUBIC_HERMITE, true, 0.5);
    const ArrayBasedMotionPath copy(*original);
    // Deleting the original first means every reading below comes from the copy's own storage. If
    // the copy pointed at the original's arrays, they would already be freed.
    delete original;
    // All three pairs are carried into the copy.
    EXPECT_EQ(copy.pair_count(), 3u);
    // The mode, the cyclic flag and the time scale are copied along with the pairs.
    EXPECT_EQ(copy.interpolation(), MOTION_PATH_CUBIC_HERMITE);
    EXPECT_TRUE(copy.cyclic());
    EXPECT_EQ(copy.time_scale(), 0.5);
    // Scale 0.5 turns 2 into time 1. That is a stored time, whose value 1 Hermite returns exactly,
    // and it lies inside the cycle from 0 to 2, so wrapping leaves it alone.
    EXPECT_EQ(copy.value_at_time(2), 1);  // time 1 after scaling
}

}  // namespace
