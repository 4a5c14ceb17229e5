// Closed ranges of point indexes (wxIntRange) and of real values
// (wxDoubleRange). Plain values: two fields, copied by value. Neither type
// keeps min <= max by itself; a range with max < min is empty, and the
// operations that make a range empty write exactly (0, -1).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <wx/defs.h>

// A growable array with the toolkit's array interface (GetCount, Item, Add,
// Insert, RemoveAt, ...) over a contiguous std::vector, used for the kit's
// arrays of plain values. Elements are owned copies.
template <class T>
class wxPlotValueArray : public std::vector<T> {
    using base = std::vector<T>;

public:
    using base::base;

    size_t GetCount() const { return base::size(); }
    size_t Count() const { return base::size(); }
    bool IsEmpty() const { return base::empty(); }
    void Alloc(size_t count) { base::reserve(count); }
    void Shrink() { base::shrink_to_fit(); }

    T& Item(size_t index) { return base::operator[](index); }
    const T& Item(size_t index) const { return base::operator[](index); }
    T& Last() { return base::back(); }
    const T& Last() const { return base::back(); }

    void Add(const T& item, size_t copies = 1) { base::insert(base::end(), copies, item); }
    void Insert(const T& item, size_t index, size_t copies = 1)
    {
        base::insert(base::begin() + (std::ptrdiff_t)index, copies, item);
    }
    void RemoveAt(size_t index, size_t count = 1)
    {
        base::erase(base::begin() + (std::ptrdiff_t)index,
                    base::begin() + (std::ptrdiff_t)(index + count));
    }
    void Clear() { base::clear(); }
    void Empty() { base::clear(); }

    // Index of the first element equal to item, or wxNOT_FOUND.
    int Index(const T& item) const
    {
        for (size_t i = 0; i < base::size(); ++i)
            if (base::operator[](i) == item)
                return (int)i;
        return wxNOT_FOUND;
    }
};

// What the two ranges share. Wide is the type their neighbours and lengths
// are computed in (64 bits for int ranges, so the int limits neither
// overflow nor wrap); Step is the gap between neighbouring values: 1 for
// integers, which touch when adjacent, 0 for reals, which touch only when
// they share a value. Range is the derived type that operations take and
// return.
template <class T, class Wide, int Step, class Range>
class wxPlotRangeBase {
public:
    T GetMin() const { return m_min; }
    T GetMax() const { return m_max; }
    void SetMin(T v) { m_min = v; }
    void SetMax(T v) { m_max = v; }
    void Set(T min, T max)
    {
        m_min = min;
        m_max = max;
    }
    void SwapMinMax() { std::swap(m_min, m_max); }

    bool IsEmpty() const { return m_max < m_min; }
    // The number of integers held (max - min + 1), or the length of a real
    // range (max - min).
    Wide GetRange() const { return Wide(m_max) - Wide(m_min) + Step; }

    bool Contains(T v) const { return m_min <= v && v <= m_max; }
    bool Contains(const Range& r) const { return m_min <= r.m_min && r.m_max <= m_max; }
    // -1 below the range, 1 above it, 0 inside.
    int Position(T v) const { return v < m_min ? -1 : (v > m_max ? 1 : 0); }
    bool IsDisjoint(const Range& r) const
    {
        return std::max(m_min, r.m_min) > std::min(m_max, r.m_max);
    }

    // Empty (0, -1) when the two share nothing.
    Range GetIntersection(const Range& r) const
    {
        const Range out(std::max(m_min, r.m_min), std::min(m_max, r.m_max));
        return out.IsEmpty() ? Range(0, -1) : out;
    }
    Range GetUnion(const Range& r) const
    {
        return Range(std::min(m_min, r.m_min), std::max(m_max, r.m_max));
    }
    void Intersect(const Range& r)
    {
        const Range out = GetIntersection(r);
        Set(out.m_min, out.m_max);
    }
    void Union(const Range& r) { Set(std::min(m_min, r.m_min), std::max(m_max, r.m_max)); }

    bool operator==(const Range& r) const { return m_min == r.m_min && m_max == r.m_max; }
    bool operator!=(const Range& r) const { return !(*this == r); }

    // Grows the range to v (emptiness is not tested); returns whether it
    // changed.
    bool Extend(T v)
    {
        if (v < m_min)
            m_min = v;
        else if (v > m_max)
            m_max = v;
        else
            return false;
        return true;
    }
    // Grows the range by r. With onlyIfTouching only when the two touch, and
    // then true even when r lies inside; without it, returns whether an end
    // moved (emptiness is not tested).
    bool Merge(const Range& r, bool onlyIfTouching = false)
    {
        if (onlyIfTouching) {
            if (!Touches(r))
                return false;
            Union(r);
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
    // Cuts r out when it lies within this range: the part before r stays,
    // the part after it goes to right when given (else it is dropped).
    // Integer pieces stop one short of r, real pieces share their ends with
    // it. False and no change when r does not lie within.
    bool Cut(const Range& r, Range* right = nullptr)
    {
        if (!(r.m_min >= m_min && r.m_max <= m_max))
            return false;
        if (right)
            right->Set(0, -1);
        // r lies within, so min < r.min and r.max < max keep the neighbours
        // r.min - Step and r.max + Step inside the value type.
        if (m_min < r.m_min) {
            if (r.m_max < m_max && right)
                right->Set(r.m_max + Step, m_max);
            m_max = r.m_min - Step;
        } else if (r.m_max < m_max) {
            m_min = r.m_max + Step;
        } else {
            Set(0, -1);
        }
        return true;
    }

    T m_min;
    T m_max;

protected:
    constexpr wxPlotRangeBase(T min, T max) : m_min(min), m_max(max) {}

    // Holds v or is next to it; false for an empty range.
    bool Touches(T v) const
    {
        return !IsEmpty() && Wide(m_min) - Step <= v && v <= Wide(m_max) + Step;
    }
    // Overlaps, holds or (integers) is adjacent to r; false when either is
    // empty.
    bool Touches(const Range& r) const
    {
        return !IsEmpty() && !r.IsEmpty() && r.m_min <= Wide(m_max) + Step &&
               r.m_max >= Wide(m_min) - Step;
    }
};

class wxIntRange : public wxPlotRangeBase<int, int64_t, 1, wxIntRange> {
public:
    constexpr wxIntRange(int min = 0, int max = 0) : wxPlotRangeBase(min, max) {}

    using wxPlotRangeBase::Touches;

    // Shifting saturates at the int limits instead of wrapping.
    wxIntRange operator+(int n) const;
    wxIntRange operator-(int n) const;
    wxIntRange& operator+=(int n) { return *this = *this + n; }
    wxIntRange& operator-=(int n) { return *this = *this - n; }

    // Grows the range to v; with onlyIfTouching only a value right next to an
    // end moves that end. Returns whether the range changed.
    bool Extend(int v, bool onlyIfTouching = false);
};

class wxDoubleRange : public wxPlotRangeBase<double, double, 0, wxDoubleRange> {
public:
    constexpr wxDoubleRange(double min = 0, double max = 0) : wxPlotRangeBase(min, max) {}

    wxDoubleRange operator+(double n) const { return wxDoubleRange(m_min + n, m_max + n); }
    wxDoubleRange operator-(double n) const { return wxDoubleRange(m_min - n, m_max - n); }
    wxDoubleRange& operator+=(double n) { return *this = *this + n; }
    wxDoubleRange& operator-=(double n) { return *this = *this - n; }
};

// Constant-initialized (constexpr constructors), so they hold their values
// even for code that runs while the program's statics are set up.
extern const wxIntRange wxEmptyIntRange;        // (0, -1)
extern const wxDoubleRange wxEmptyDoubleRange;  // (0.0, -1.0)

class wxArrayIntRange : public wxPlotValueArray<wxIntRange> {
public:
    using wxPlotValueArray<wxIntRange>::wxPlotValueArray;
};

class wxArrayDoubleRange : public wxPlotValueArray<wxDoubleRange> {
public:
    using wxPlotValueArray<wxDoubleRange>::wxPlotValueArray;
};
