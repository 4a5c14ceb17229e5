// Private to the plot kit.
//
// Dashed and dotted pens on the fast path: the pattern the toolkit gives a
// pen, and the stroke of one segment split into its dashes where the
// toolkit's rasteriser puts them, each dash then being a solid piece with
// both caps, facing the segment's way. The pattern starts afresh at every
// segment, as it does for every line the device context draws.
#pragma once

#include "plotkit/ctrl/private/linerasterizer.h"

#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace dcraster {

// Hairline pens and widths below one pixel dash in whole pixels.
struct DashPattern {
    // On, off, on, ... in pixels: the toolkit's fixed patterns, its dots of
    // the pen's width, or the user's dashes in units of the width, each at
    // least a unit long and each gap two pixels longer than that.
    std::vector<double> lengths;
    // Beyond the clipping box by this much (pixels; along an axis, and any
    // other way), a stroke that runs across the box is split with an eye on
    // the box: a dash that the toolkit's test finds away from it is left
    // out (see SplitDashes).
    double axisReach = 0, cullReach = 0;
    // Round caps (whose caps away from the box are cut straight across).
    bool roundCaps = false;
    // Lines along an axis are filled as boxes, a dash at a time; all others
    // are filled as one outline of all their dashes.
    bool axisBoxes = false;

    // Whether the segment by (dx, dy) pixels is a single dash: the whole
    // segment, drawn as a solid one.
    bool IsWhole(long long dx, long long dy) const
    {
        return double(dx * dx + dy * dy) <= lengths[0] * lengths[0];
    }
};

// The pattern the toolkit dashes the pen's lines with; false for a pen that
// is not dashed or dotted, or whose pattern the toolkit leaves solid.
bool GetDashPattern(const wxPen& pen, DashPattern& pattern);

// Whether the pen is dashed or dotted.
bool IsDashedStyle(const wxPen& pen);

// Calls piece(a, b, bevels) for every dash of the stroke from p1 to p2
// (fixed, in device space, the pen's offset included; p1 != p2), in order,
// the way the toolkit splits it: the pattern from p1 on, each dash's end
// rounded to fixed point from its distance along the segment, and a dash of
// no length at p2 when the segment ends just as a gap does (or inside a
// dash left out). When an end of the segment lies beyond the clipping box
// `limits` grown by the pattern's reach, dashes after the first that the
// toolkit's test of a line against a box finds outside it are left out, and
// round caps whose centre lies beyond the grown box are cut straight across
// (bevels: 1 the dash's start, 2 its end). That test misses a dash that
// crosses the box with both its ends outside while the box spans the dash's
// columns (or rows): such a dash is left out too, as the toolkit leaves it
// out.
template <class Piece>
void SplitDashes(const DashPattern& pattern, FixedPoint p1, FixedPoint p2, const FixedBox& limits, Piece piece);

// Calls line(x0, ya, x1, yb) for lines that the pen draws whole (no longer
// than its first dash) and that light together the pixels of the vertical
// line from (x0, y0) to (x1, y1), drawn as one solid piece of the pen: how
// the device context draws a merged run of a column with the dashed pen.
// Any other line is handed on as it is.
template <class Line>
void DrawAsWholes(const DashPattern& pattern, int x0, int y0, int x1, int y1, Line line)
{
    if (x0 != x1 || pattern.IsWhole(0, (long long)y1 - y0)) {
        line(x0, y0, x1, y1);
        return;
    }
    // Pieces of one column that meet light what the line through them does.
    const long long step = std::max(1LL, (long long)pattern.lengths[0]), sign = y1 > y0 ? 1 : -1;
    for (long long y = y0; y != y1;) {
        const long long next = std::llabs((long long)y1 - y) > step ? y + sign * step : y1;
        line(x0, int(y), x1, int(next));
        y = next;
    }
}

// ----------------------------------------------------------------------------

namespace dashdetail {

inline bool Contains(const FixedBox& box, FixedPoint p)
{
    return box.x1 <= p.x && p.x <= box.x2 && box.y1 <= p.y && p.y <= box.y2;
}

// The toolkit's test of a line against a box, misses included.
bool MeetsBox(const FixedBox& box, FixedPoint p1, FixedPoint p2);

} // namespace dashdetail

template <class Piece>
void SplitDashes(const DashPattern& pattern, FixedPoint p1, FixedPoint p2, const FixedBox& limits, Piece piece)
{
    // The unit direction and the length, as the toolkit works them out.
    double ux = double(p2.x - p1.x) / 256.0, uy = double(p2.y - p1.y) / 256.0, length;
    if (ux == 0.0) {
        length = std::fabs(uy);
        uy = uy > 0 ? 1.0 : -1.0;
    } else if (uy == 0.0) {
        length = std::fabs(ux);
        ux = ux > 0 ? 1.0 : -1.0;
    } else {
        length = std::hypot(ux, uy);
        ux /= length;
        uy /= length;
    }
    const Fixed grow = FixedFromDouble(p1.x == p2.x || p1.y == p2.y ? pattern.axisReach : pattern.cullReach);
    const FixedBox bounds{ limits.x1 - grow, limits.y1 - grow, limits.x2 + grow, limits.y2 + grow };
    const bool cull = !dashdetail::Contains(bounds, p1) || !dashdetail::Contains(bounds, p2);
    auto bevels = [&](FixedPoint a, FixedPoint b) {
        if (!cull || !pattern.roundCaps)
            return 0u;
        return (dashdetail::Contains(bounds, a) ? 0u : 1u) | (dashdetail::Contains(bounds, b) ? 0u : 2u);
    };
    const std::vector<double>& lengths = pattern.lengths;
    size_t index = 0;
    bool on = true, drawnFirst = false, endsDrawn = false;
    double dashRemain = lengths[0], remain = length;
    FixedPoint a = p1;
    while (remain != 0.0) {
        const double step = std::min(dashRemain, remain);
        remain -= step;
        const FixedPoint b{ p1.x + FixedFromDouble(ux * (length - remain)),
                            p1.y + FixedFromDouble(uy * (length - remain)) };
        endsDrawn = false;
        if (on && (!cull || !drawnFirst || dashdetail::MeetsBox(bounds, a, b))) {
            piece(a, b, bevels(a, b));
            drawnFirst = true;
            endsDrawn = remain == 0.0;
        }
        dashRemain -= step;
        if (dashRemain < 1.0 / 256.0) {
            if (++index == lengths.size())
                index = 0;
            on = !on;
            dashRemain += lengths[index];
        }
        a = b;
    }
    // The stroke ends where a dash starts (or inside one left out): the
    // toolkit caps that dash at the end.
    if (on && !endsDrawn)
        piece(p2, p2, bevels(p2, p2));
}

} // namespace dcraster
