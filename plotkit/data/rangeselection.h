// Sets of integers (point indexes) or of reals (x values) kept as a sorted
// list of ranges. Every operation keeps the list canonical: no empty range,
// sorted by min, no two ranges sharing a value and, for integers, no two
// ranges adjacent. Lookups are binary searches and rely on that.
#pragma once

#include <cstdint>

#include "plotkit/data/range.h"

class wxIntRangeSelection {
public:
    wxIntRangeSelection() = default;
    // Holds the range when it is not empty.
    wxIntRangeSelection(const wxIntRange& range);
    wxIntRangeSelection(const wxIntRangeSelection&) = default;
    wxIntRangeSelection& operator=(const wxIntRangeSelection&) = default;
    void Copy(const wxIntRangeSelection& other) { *this = other; }

    void Clear() { m_ranges.Clear(); }
    const wxArrayIntRange& GetRangeArray() const { return m_ranges; }
    int GetCount() const { return (int)m_ranges.GetCount(); }
    // wxEmptyIntRange for an index outside the list.
    const wxIntRange& RangeAt(int index) const;
    const wxIntRange& operator[](int index) const { return RangeAt(index); }
    // From the first min to the last max; wxEmptyIntRange when empty.
    wxIntRange GetSpan() const;
    // The number of selected integers.
    int64_t CountItems() const;

    // Index of the range holding v, or -1.
    int FindRange(int v) const;
    // Index of the range holding the whole of range, or -1.
    int FindContaining(const wxIntRange& range) const;
    bool IsSelected(int v) const { return FindRange(v) != -1; }
    bool IsSelected(const wxIntRange& range) const { return FindContaining(range) != -1; }
    // Index of the range holding v or the one just before it; -1 below the
    // first range, GetCount() above the last.
    int FindNearest(int v) const;

    // Selects a range, merging the ranges it touches; false when nothing
    // changed (an empty range, or one already selected).
    bool AddRange(const wxIntRange& range);
    // Deselects a range lying within one selected range, splitting it as
    // needed; a range over a gap or past the end of a range changes nothing.
    bool RemoveRange(const wxIntRange& range);
    // Deselects everything outside a range; returns whether anything changed.
    bool ClipTo(const wxIntRange& range);

    bool operator==(const wxIntRangeSelection& other) const { return m_ranges == other.m_ranges; }
    bool operator!=(const wxIntRangeSelection& other) const { return !(*this == other); }

private:
    wxArrayIntRange m_ranges;
};

class wxDoubleRangeSelection {
public:
    wxDoubleRangeSelection() = default;
    // Holds the range when it is not empty and has no NaN end.
    wxDoubleRangeSelection(const wxDoubleRange& range);
    wxDoubleRangeSelection(const wxDoubleRangeSelection&) = default;
    wxDoubleRangeSelection& operator=(const wxDoubleRangeSelection&) = default;
    void Copy(const wxDoubleRangeSelection& other) { *this = other; }

    void Clear() { m_ranges.Clear(); }
    const wxArrayDoubleRange& GetRangeArray() const { return m_ranges; }
    int GetCount() const { return (int)m_ranges.GetCount(); }
    // wxEmptyDoubleRange for an index outside the list.
    const wxDoubleRange& RangeAt(int index) const;
    const wxDoubleRange& operator[](int index) const { return RangeAt(index); }
    wxDoubleRange GetSpan() const;

    int FindRange(double v) const;
    int FindContaining(const wxDoubleRange& range) const;
    bool IsSelected(double v) const { return FindRange(v) != -1; }
    bool IsSelected(const wxDoubleRange& range) const { return FindContaining(range) != -1; }
    int FindNearest(double v) const;

    // Ranges that share a value are merged; ranges with a NaN end are refused.
    bool AddRange(const wxDoubleRange& range);
    // Closed ranges: the pieces left share their ends with the range removed.
    // A single point inside a range cannot be cut out and changes nothing.
    bool RemoveRange(const wxDoubleRange& range);
    bool ClipTo(const wxDoubleRange& range);

    bool operator==(const wxDoubleRangeSelection& other) const
    { return m_ranges == other.m_ranges; }
    bool operator!=(const wxDoubleRangeSelection& other) const { return !(*this == other); }

private:
    wxArrayDoubleRange m_ranges;
};

class wxArrayIntRangeSelection : public wxPlotValueArray<wxIntRangeSelection> {
public:
    using wxPlotValueArray<wxIntRangeSelection>::wxPlotValueArray;
};

class wxArrayDoubleRangeSelection : public wxPlotValueArray<wxDoubleRangeSelection> {
public:
    using wxPlotValueArray<wxDoubleRangeSelection>::wxPlotValueArray;
};
