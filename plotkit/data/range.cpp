#include "plotkit/data/range.h"

#include <algorithm>
#include <climits>

const wxIntRange wxEmptyIntRange(0, -1);
const wxDoubleRange wxEmptyDoubleRange(0.0, -1.0);

namespace {

int Saturate(int64_t v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
}

}  // namespace

// --- wxIntRange ------------------------------------------------------------
// Neighbours of the ends (min - 1, max + 1) are computed in 64 bits so that
// ranges reaching the int limits neither overflow nor wrap around.

void wxIntRange::SwapMinMax()
{
    std::swap(m_min, m_max);
}

bool wxIntRange::Touches(int v) const
{
    return !IsEmpty() && (int64_t)m_min - 1 <= v && v <= (int64_t)m_max + 1;
}

bool wxIntRange::Touches(const wxIntRange& r) const
{
    return !IsEmpty() && !r.IsEmpty() && r.m_min <= (int64_t)m_max + 1 &&
           r.m_max >= (int64_t)m_min - 1;
}

bool wxIntRange::IsDisjoint(const wxIntRange& r) const
{
    return std::max(m_min, r.m_min) > std::min(m_max, r.m_max);
}

wxIntRange wxIntRange::GetIntersection(const wxIntRange& r) const
{
    const wxIntRange out(std::max(m_min, r.m_min), std::min(m_max, r.m_max));
    return out.IsEmpty() ? wxEmptyIntRange : out;
}

wxIntRange wxIntRange::GetUnion(const wxIntRange& r) const
{
    return wxIntRange(std::min(m_min, r.m_min), std::max(m_max, r.m_max));
}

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
    if (onlyIfTouching) {
        if (v == (int64_t)m_min - 1)
            m_min = v;
        else if (v == (int64_t)m_max + 1)
            m_max = v;
        else
            return false;
        return true;
    }
    if (v < m_min)
        m_min = v;
    else if (v > m_max)
        m_max = v;
    else
        return false;
    return true;
}

bool wxIntRange::Merge(const wxIntRange& r, bool onlyIfTouching)
{
    if (onlyIfTouching) {
        if (!Touches(r))
            return false;
        m_min = std::min(m_min, r.m_min);
        m_max = std::max(m_max, r.m_max);
        return true;
    }
    bool changed = false;
    if (r.m_min < m_min) {
        m_min = r.m_min;
        changed = true;
    }
    if (r.m_max > m_max) {
        m_max = r.m_max;
        changed = true;
    }
    return changed;
}

bool wxIntRange::Cut(const wxIntRange& r, wxIntRange* right)
{
    if (r.m_min < m_min || r.m_max > m_max)
        return false;
    if (right)
        *right = wxEmptyIntRange;
    // r lies within the range, so r.max < max and min < r.min keep the
    // neighbours r.max + 1 and r.min - 1 inside the int range.
    if (m_min < r.m_min) {
        if (r.m_max < m_max && right)
            right->Set(r.m_max + 1, m_max);
        m_max = r.m_min - 1;
    } else if (r.m_max < m_max) {
        m_min = r.m_max + 1;
    } else {
        *this = wxEmptyIntRange;
    }
    return true;
}

// --- wxDoubleRange ---------------------------------------------------------

void wxDoubleRange::SwapMinMax()
{
    std::swap(m_min, m_max);
}

bool wxDoubleRange::IsDisjoint(const wxDoubleRange& r) const
{
    return std::max(m_min, r.m_min) > std::min(m_max, r.m_max);
}

wxDoubleRange wxDoubleRange::GetIntersection(const wxDoubleRange& r) const
{
    const wxDoubleRange out(std::max(m_min, r.m_min), std::min(m_max, r.m_max));
    return out.IsEmpty() ? wxEmptyDoubleRange : out;
}

wxDoubleRange wxDoubleRange::GetUnion(const wxDoubleRange& r) const
{
    return wxDoubleRange(std::min(m_min, r.m_min), std::max(m_max, r.m_max));
}

bool wxDoubleRange::Extend(double x)
{
    if (x < m_min)
        m_min = x;
    else if (x > m_max)
        m_max = x;
    else
        return false;
    return true;
}

bool wxDoubleRange::Merge(const wxDoubleRange& r, bool onlyIfTouching)
{
    if (onlyIfTouching) {
        if (IsEmpty() || r.IsEmpty() || !(r.m_min <= m_max && r.m_max >= m_min))
            return false;
        m_min = std::min(m_min, r.m_min);
        m_max = std::max(m_max, r.m_max);
        return true;
    }
    bool changed = false;
    if (r.m_min < m_min) {
        m_min = r.m_min;
        changed = true;
    }
    if (r.m_max > m_max) {
        m_max = r.m_max;
        changed = true;
    }
    return changed;
}

bool wxDoubleRange::Cut(const wxDoubleRange& r, wxDoubleRange* right)
{
    if (!(r.m_min >= m_min && r.m_max <= m_max))
        return false;
    if (right)
        *right = wxEmptyDoubleRange;
    if (m_min < r.m_min) {
        if (r.m_max < m_max && right)
            right->Set(r.m_max, m_max);
        m_max = r.m_min;
    } else if (r.m_max < m_max) {
        m_min = r.m_max;
    } else {
        *this = wxEmptyDoubleRange;
    }
    return true;
}
