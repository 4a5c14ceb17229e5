// Sets of integers (point indexes) or of reals (x values) kept as a sorted
// list of ranges. Every operation keeps the list canonical: no empty range,
// sorted by min, no two ranges sharing a value and, for integers, no two
// ranges adjacent. Lookups are binary searches and rely on that.
#pragma once

#include <cstdint>

#include "plotkit/data/range.h"

// What the two selections share; the integer selection adds CountItems.
template <class Range, class Array>
class wxPlotRangeSelection {
public:
    using Value = decltype(Range().m_min);

    wxPlotRangeSelection() = default;
    // Holds the range when it is not empty (nor, for reals, has a NaN end).
    wxPlotRangeSelection(const Range& range);
    void Copy(const wxPlotRangeSelection& other) { *this = other; }

    void Clear() { m_ranges.Clear(); }
    const Array& GetRangeArray() const { return m_ranges; }
    int GetCount() const { return (int)m_ranges.GetCount(); }
    // The empty range constant for an index outside the list.
    const Range& RangeAt(int index) const;
    const Range& operator[](int index) const { return RangeAt(index); }
    // From the first min to the last max; the empty range constant when empty.
    Range GetSpan() const;

    // Index of the range holding v, or -1.
    int FindRange(Value v) const;
    // Index of the range holding the whole of range, or -1.
    int FindContaining(const Range& range) const;
    bool IsSelected(Value v) const { return FindRange(v) != -1; }
    bool IsSelected(const Range& range) const { return FindContaining(range) != -1; }
    // Index of the range holding v or the one just before it; -1 below the
    // first range, GetCount() above the last.
    int FindNearest(Value v) const;

    // Selects a range, merging the ranges it touches; false when nothing
    // changed (an empty range, one with a NaN end, or one already selected).
    bool AddRange(const Range& range);
    // Deselects a range lying within one selected range, splitting it as
    // needed; a range over a gap or past the end of a range changes nothing.
    // Real pieces left share their ends with the range removed, so a single
    // point inside a real range cannot be cut out and changes nothing.
    bool RemoveRange(const Range& range);
    // Deselects everything outside a range; returns whether anything changed.
    bool ClipTo(const Range& range);

    bool operator==(const wxPlotRangeSelection& other) const { return m_ranges == other.m_ranges; }
    bool operator!=(const wxPlotRangeSelection& other) const { return !(*this == other); }

protected:
    Array m_ranges;
};

extern template class wxPlotRangeSelection<wxIntRange, wxArrayIntRange>;
extern template class wxPlotRangeSelection<wxDoubleRange, wxArrayDoubleRange>;

class wxIntRangeSelection : public wxPlotRangeSelection<wxIntRange, wxArrayIntRange> {
public:
    using wxPlotRangeSelection::wxPlotRangeSelection;

    // The number of selected integers.
    int64_t CountItems() const;
};

class wxDoubleRangeSelection : public wxPlotRangeSelection<wxDoubleRange, wxArrayDoubleRange> {
public:
    using wxPlotRangeSelection::wxPlotRangeSelection;
};

class wxArrayIntRangeSelection : public wxPlotValueArray<wxIntRangeSelection> {
public:
    using wxPlotValueArray<wxIntRangeSelection>::wxPlotValueArray;
};

class wxArrayDoubleRangeSelection : public wxPlotValueArray<wxDoubleRangeSelection> {
public:
    using wxPlotValueArray<wxDoubleRangeSelection>::wxPlotValueArray;
};
