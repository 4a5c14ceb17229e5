#include "plotkit/ctrl/private/dashsplitter.h"

namespace dcraster {

bool IsDashedStyle(const wxPen& pen)
{
    if (!pen.IsOk())
        return false;
    switch (pen.GetStyle()) {
    case wxPENSTYLE_DOT:
    case wxPENSTYLE_LONG_DASH:
    case wxPENSTYLE_SHORT_DASH:
    case wxPENSTYLE_DOT_DASH:
    case wxPENSTYLE_USER_DASH:
        return true;
    default:
        return false;
    }
}

bool GetDashPattern(const wxPen& pen, DashPattern& pattern)
{
    if (!IsDashedStyle(pen))
        return false;
    // The toolkit's patterns: fixed ones in pixels, dots and the user's
    // dashes in units of the width.
    const double unit = pen.GetWidth() < 1 ? 1.0 : double(pen.GetWidth());
    pattern.lengths.clear();
    switch (pen.GetStyle()) {
    case wxPENSTYLE_DOT: pattern.lengths = { unit, unit + 2.0 }; break;
    case wxPENSTYLE_LONG_DASH: pattern.lengths = { 19.0, 9.0 }; break;
    case wxPENSTYLE_SHORT_DASH: pattern.lengths = { 9.0, 6.0 }; break;
    case wxPENSTYLE_DOT_DASH: pattern.lengths = { 9.0, 6.0, 3.0, 3.0 }; break;
    default: {
        wxDash* dashes = nullptr;
        const int count = pen.GetDashes(&dashes);
        if (count <= 0 || !dashes)
            return false;  // the toolkit strokes it solid
        for (int i = 0; i < count; ++i) {
            double length = double(dashes[i]) * unit;
            if (i % 2 == 1 && length < unit + 2.0)
                length = unit + 2.0;
            else if (i % 2 == 0 && length < unit)
                length = unit;
            pattern.lengths.push_back(length);
        }
        break;
    }
    }
    // How far from the path the toolkit lets its ink reach when it decides
    // what lies near the clipping box: a miter could reach ten times the
    // width on the diagonal.
    const double lineWidth = pen.GetWidth() < 1 ? 1.0 : double(pen.GetWidth());
    const bool miter = pen.GetJoin() != wxJOIN_ROUND && pen.GetJoin() != wxJOIN_BEVEL;
    const double reach = pen.GetCap() == wxCAP_PROJECTING ? M_SQRT1_2 : 0.5;
    pattern.axisReach = reach * lineWidth;
    pattern.cullReach = (miter ? std::max(reach, M_SQRT2 * 10.0) : reach) * lineWidth;
    pattern.roundCaps = pen.GetCap() == wxCAP_ROUND;
    // Mitred lines along an axis without round caps are boxes to the
    // toolkit.
    pattern.axisBoxes = miter && !pattern.roundCaps;
    return true;
}

namespace dashdetail {

bool MeetsBox(const FixedBox& box, FixedPoint p1, FixedPoint p2)
{
    if (Contains(box, p1) || Contains(box, p2))
        return true;
    Fixed t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    Fixed xlen = p2.x - p1.x, ylen = p2.y - p1.y;
    if (xlen) {
        if (xlen > 0) {
            t1 = box.x1 - p1.x;
            t2 = box.x2 - p1.x;
        } else {
            t1 = p1.x - box.x2;
            t2 = p1.x - box.x1;
            xlen = -xlen;
        }
        // Neither side of the box within the line's columns: outside, even
        // when the line's columns lie within the box's.
        if ((t1 < 0 || t1 > xlen) && (t2 < 0 || t2 > xlen))
            return false;
    } else if (p1.x < box.x1 || p1.x > box.x2) {
        return false;
    }
    if (ylen) {
        if (ylen > 0) {
            t3 = box.y1 - p1.y;
            t4 = box.y2 - p1.y;
        } else {
            t3 = p1.y - box.y2;
            t4 = p1.y - box.y1;
            ylen = -ylen;
        }
        if ((t3 < 0 || t3 > ylen) && (t4 < 0 || t4 > ylen))
            return false;
    } else if (p1.y < box.y1 || p1.y > box.y2) {
        return false;
    }
    if (p1.x == p2.x || p1.y == p2.y)
        return true;
    return t1 * ylen < t4 * xlen && t3 * xlen < t2 * ylen;
}

} // namespace dashdetail

} // namespace dcraster
