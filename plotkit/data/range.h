// Closed ranges of point indexes (wxIntRange) and of real values
// (wxDoubleRange). Plain values: two fields, copied by value. Neither type
// keeps min <= max by itself; a range with max < min is empty, and the
// operations that make a range empty write exactly (0, -1).
#pragma once

#include <cstddef>
#include <cstdint>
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

class wxIntRange {
public:
    wxIntRange(int min = 0, int max = 0) : m_min(min), m_max(max) {}

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    void SetMin(int v) { m_min = v; }
    void SetMax(int v) { m_max = v; }
    void Set(int min, int max) { m_min = min; m_max = max; }
    void SwapMinMax();

    bool IsEmpty() const { return m_max < m_min; }
    // The number of integers held, max - min + 1 (64-bit: the full int span
    // holds 2^32 of them).
    int64_t GetRange() const { return (int64_t)m_max - m_min + 1; }

    bool Contains(int v) const { return m_min <= v && v <= m_max; }
    bool Contains(const wxIntRange& r) const { return m_min <= r.m_min && r.m_max <= m_max; }
    // Holds v or is next to it; false for an empty range.
    bool Touches(int v) const;
    // Overlaps, holds or is adjacent to r; false when either is empty.
    bool Touches(const wxIntRange& r) const;
    // -1 below the range, 1 above it, 0 inside.
    int Position(int v) const { return v < m_min ? -1 : (v > m_max ? 1 : 0); }
    bool IsDisjoint(const wxIntRange& r) const;

    // Empty (0, -1) when the two share nothing.
    wxIntRange GetIntersection(const wxIntRange& r) const;
    wxIntRange GetUnion(const wxIntRange& r) const;
    void Intersect(const wxIntRange& r) { *this = GetIntersection(r); }
    void Union(const wxIntRange& r) { *this = GetUnion(r); }

    // Shifting saturates at the int limits instead of wrapping.
    wxIntRange operator+(int n) const;
    wxIntRange operator-(int n) const;
    wxIntRange& operator+=(int n) { return *this = *this + n; }
    wxIntRange& operator-=(int n) { return *this = *this - n; }

    bool operator==(const wxIntRange& r) const { return m_min == r.m_min && m_max == r.m_max; }
    bool operator!=(const wxIntRange& r) const { return !(*this == r); }

    // Grows the range to v; with onlyIfTouching only a value right next to an
    // end moves that end. Returns whether the range changed.
    bool Extend(int v, bool onlyIfTouching = false);
    // Grows the range by r; with onlyIfTouching only when the two touch (true
    // then even when r lies inside). Without it, returns whether an end moved.
    bool Merge(const wxIntRange& r, bool onlyIfTouching = false);
    // Cuts r out when it lies within this range; the part after r goes to
    // right when given, else it is dropped. False and no change otherwise.
    bool Cut(const wxIntRange& r, wxIntRange* right = nullptr);

    int m_min;
    int m_max;
};

class wxDoubleRange {
public:
    wxDoubleRange(double min = 0, double max = 0) : m_min(min), m_max(max) {}

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    void SetMin(double v) { m_min = v; }
    void SetMax(double v) { m_max = v; }
    void Set(double min, double max) { m_min = min; m_max = max; }
    void SwapMinMax();

    bool IsEmpty() const { return m_min > m_max; }
    // The length, max - min.
    double GetRange() const { return m_max - m_min; }

    bool Contains(double v) const { return m_min <= v && v <= m_max; }
    bool Contains(const wxDoubleRange& r) const { return m_min <= r.m_min && r.m_max <= m_max; }
    int Position(double v) const { return v < m_min ? -1 : (v > m_max ? 1 : 0); }
    bool IsDisjoint(const wxDoubleRange& r) const;

    // Empty (0, -1) when the two share nothing.
    wxDoubleRange GetIntersection(const wxDoubleRange& r) const;
    wxDoubleRange GetUnion(const wxDoubleRange& r) const;
    void Intersect(const wxDoubleRange& r) { *this = GetIntersection(r); }
    void Union(const wxDoubleRange& r) { *this = GetUnion(r); }

    wxDoubleRange operator+(double n) const { return wxDoubleRange(m_min + n, m_max + n); }
    wxDoubleRange operator-(double n) const { return wxDoubleRange(m_min - n, m_max - n); }
    wxDoubleRange& operator+=(double n) { return *this = *this + n; }
    wxDoubleRange& operator-=(double n) { return *this = *this - n; }

    bool operator==(const wxDoubleRange& r) const { return m_min == r.m_min && m_max == r.m_max; }
    bool operator!=(const wxDoubleRange& r) const { return !(*this == r); }

    // Grows the range to x; returns whether it changed.
    bool Extend(double x);
    // Touching means sharing at least one value.
    bool Merge(const wxDoubleRange& r, bool onlyIfTouching = false);
    // As the integer Cut, but the pieces share their ends with r.
    bool Cut(const wxDoubleRange& r, wxDoubleRange* right = nullptr);

    double m_min;
    double m_max;
};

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
