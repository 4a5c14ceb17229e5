/*
 * Defines the empty range constants and the int range operations that need 64-bit arithmetic to
 * stay within the int limits.
 */
#include "plotkit/data/range.h"

#include <climits>

const wxIntRange wxEmptyIntRange(0, -1);
const wxDoubleRange wxEmptyDoubleRange(0.0, -1.0);

namespace {

int Saturate(int64_t v)
{
    // Clamps instead of wrapping: (INT_MAX - 1, INT_MAX) + 5 gives (INT_MAX, INT_MAX).
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
}

}  // namespace

wxIntRange wxIntRange::operator+(int n) const
{
    return wxIntRange(Saturate((int64_t)m_min + n), Saturate((int64_t)m_max + n));
}

wxIntRange wxIntRange::operator-(int n) const
{
    return wxIntRange(Saturate((int64_t)m_min - n), Saturate((int64_t)m_max - n));
}

bool wxIntRange::Extend(int v, bool onlyIfTouching)
{
    if (!onlyIfTouching)
        return wxPlotRangeBase::Extend(v);
    // The neighbours in 64 bits: an end at an int limit has none beyond it.
    if (v == (int64_t)m_min - 1)
        m_min = v;
    else if (v == (int64_t)m_max + 1)
        m_max = v;
    else
        return false;
    // For (3, 5) with onlyIfTouching: 2 gives (2, 5) and true, while 4 or 7 gives false and no
    // change.
    return true;
}
