#!/usr/bin/env python3
"""Expected values of the interpolating path's table test, computed apart
from the C++ code by the textbook forms:

- the segment is found by a linear search (the last pair whose time is not
  after t), not by bisection;
- Hermite uses its four basis functions with chord tangents (the slope
  between the neighbours of a pair, one-sided at the ends), not the Bezier
  control points;
- a B-spline is the whole Cox-de Boor sum over every basis function on the
  clamped knots, not only the few that can be non-zero on the segment;
- a cyclic time is wrapped by the fraction of its whole turns.

The two orders of summation differ in the last bits, which is why the test
compares with a tolerance of 1e-12.

    python3 tests/graph/motionpath_expected.py          # print the table
    python3 tests/graph/motionpath_expected.py --check  # compare with the test

The printed lines are the body of kCases in motionpath_test.cpp.
"""

import math
import os
import re
import sys

LINEAR, QUADRATIC_BSPLINE, CUBIC_BSPLINE, CUBIC_HERMITE = 0, 1, 2, 3

# (name, values, times) of the two pair sets the test builds.
PAIR_SETS = [
    ("kSquares", [0, 1, 4, 9, 16], [0, 1, 2, 3, 4]),
    ("kIrregular", [2, -1, 3, 0.5, 4], [1, 1.5, 3, 4, 6]),
]
MODES = [LINEAR, QUADRATIC_BSPLINE, CUBIC_BSPLINE, CUBIC_HERMITE]
SCALES = [1.0, 2.0, 0.5]
TIMES = [-1.0, 0.0, 0.5, 1.25, 2.0, 2.7, 3.5, 4.0, 5.0, 7.3]
TOLERANCE = 1e-12


def clamp_index(i, n):
    return min(max(i, 0), n - 1)


def remap(t, times, cyclic, scale):
    """The time the path is evaluated at: scaled, then wrapped or clamped."""
    t = t * scale
    first, last = times[0], times[-1]
    if cyclic and len(times) >= 2:
        turns = (t - first) / (last - first)
        return first + (turns - math.floor(turns)) * (last - first)
    return min(max(t, first), last)


def segment(t, times):
    """(k, u): the last pair at or before t and the fraction to the next."""
    n = len(times)
    if t <= times[0]:
        return 0, 0.0
    if t >= times[-1]:
        return n - 1, 0.0
    k = 0
    while k + 1 < n and times[k + 1] <= t:
        k += 1
    return k, (t - times[k]) / (times[k + 1] - times[k])


def linear(t, values, times):
    k, u = segment(t, times)
    if u == 0:
        return values[k]
    return values[k] + u * (values[k + 1] - values[k])


def hermite(t, values, times):
    n = len(times)
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    k, u = segment(t, times)

    def tangent(i):
        before, after = clamp_index(i - 1, n), clamp_index(i + 1, n)
        return (values[after] - values[before]) / (times[after] - times[before])

    nxt = clamp_index(k + 1, n)
    width = times[nxt] - times[k]
    h00 = 2 * u**3 - 3 * u**2 + 1
    h10 = u**3 - 2 * u**2 + u
    h01 = -2 * u**3 + 3 * u**2
    h11 = u**3 - u**2
    return (h00 * values[k] + h10 * width * tangent(k)
            + h01 * values[nxt] + h11 * width * tangent(nxt))


def basis(t, i, order, times):
    """Cox-de Boor: N(i, order) at t on the knots t_c(i)."""
    n = len(times)
    knot = lambda j: times[clamp_index(j, n)]
    if order == 1:
        return 1.0 if knot(i) <= t < knot(i + 1) else 0.0
    left = 0.0
    if clamp_index(i + order - 1, n) != clamp_index(i, n):
        left = (t - knot(i)) / (knot(i + order - 1) - knot(i))
    right = 0.0
    if clamp_index(i + order, n) != clamp_index(i + 1, n):
        right = (knot(i + order) - t) / (knot(i + order) - knot(i + 1))
    return right * basis(t, i + 1, order - 1, times) + left * basis(t, i, order - 1, times)


def bspline(t, values, times, order):
    n = len(times)
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    # Every basis function whose clamped support can reach the pairs; those
    # that cannot add exact zeros.
    return sum(values[clamp_index(i + 1, n)] * basis(t, i, order, times)
               for i in range(-order - 1, n + 1))


def value(values, times, mode, cyclic, scale, t):
    t = remap(t, times, cyclic, scale)
    if mode == QUADRATIC_BSPLINE:
        return bspline(t, values, times, 3)
    if mode == CUBIC_BSPLINE:
        return bspline(t, values, times, 4)
    if mode == CUBIC_HERMITE:
        return hermite(t, values, times)
    return linear(t, values, times)  # any other mode too


def cases():
    """(set name, mode, cyclic, scale, t, expected) in the test's order."""
    for name, values, times in PAIR_SETS:
        for mode in MODES:
            for cyclic in (False, True):
                for scale in SCALES:
                    for t in TIMES:
                        yield name, mode, cyclic, scale, t, value(values, times, mode, cyclic, scale, t)
    # An unknown mode is linear.
    name, values, times = PAIR_SETS[1]
    for t in TIMES:
        yield name, 7, False, 1.0, t, value(values, times, 7, False, 1.0, t)


def number(x):
    """A double as the table writes it: whole numbers without a point."""
    x = float(x)
    if x == int(x) and abs(x) < 1e15:
        return str(int(x))
    return repr(x)


def line(case):
    name, mode, cyclic, scale, t, expected = case
    return "    {%s, %d, %s, %r, %r, %s}," % (name, mode, "true" if cyclic else "false",
                                              scale, t, number(expected))


def check(path):
    pattern = re.compile(r"^\s*\{(k\w+), (\d+), (true|false), ([-\d.e]+), ([-\d.e]+), ([-\d.e+]+)\},")
    table = []
    with open(path) as source:
        for text in source:
            found = pattern.match(text)
            if found:
                name, mode, cyclic, scale, t, expected = found.groups()
                table.append((name, int(mode), cyclic == "true", float(scale), float(t), float(expected)))
    computed = list(cases())
    if len(table) != len(computed):
        print("the test has %d cases, the script %d" % (len(table), len(computed)))
        return 1
    bad = 0
    for row, case in zip(table, computed):
        if row[:5] != case[:5]:
            print("case out of order: test %r, script %r" % (row[:5], case[:5]))
            return 1
        if not abs(row[5] - case[5]) <= TOLERANCE:
            print("differs: %s (script %r)" % (line(row), case[5]))
            bad += 1
    print("%d cases, %d differ by more than %g" % (len(table), bad, TOLERANCE))
    return 1 if bad else 0


def main(argv):
    if "--check" in argv:
        here = os.path.dirname(os.path.abspath(__file__))
        return check(os.path.join(here, "motionpath_test.cpp"))
    for case in cases():
        print(line(case))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
