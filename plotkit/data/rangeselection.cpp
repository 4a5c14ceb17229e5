#include "plotkit/data/rangeselection.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// What differs between the two selections: integer ranges touch when they
// are adjacent too, real ranges only when they share a value. The bounds are
// widened in 64 bits so that ranges at the int limits do not overflow.
struct IntTraits {
    using Range = wxIntRange;
    using Value = int;
    static int64_t Below(const wxIntRange& r) { return (int64_t)r.m_min - 1; }
    static int64_t Above(const wxIntRange& r) { return (int64_t)r.m_max + 1; }
    static bool Refused(const wxIntRange& r) { return r.IsEmpty(); }
    static const wxIntRange& Empty() { return wxEmptyIntRange; }
};

struct DoubleTraits {
    using Range = wxDoubleRange;
    using Value = double;
    static double Below(const wxDoubleRange& r) { return r.m_min; }
    static double Above(const wxDoubleRange& r) { return r.m_max; }
    static bool Refused(const wxDoubleRange& r)
    {
        return r.IsEmpty() || std::isnan(r.m_min) || std::isnan(r.m_max);
    }
    static const wxDoubleRange& Empty() { return wxEmptyDoubleRange; }
};

template <class T, class Array>
const typename T::Range& RangeAtT(const Array& ranges, int index)
{
    if (index < 0 || (size_t)index >= ranges.size())
        return T::Empty();
    return ranges[(size_t)index];
}

template <class T, class Array>
typename T::Range SpanT(const Array& ranges)
{
    if (ranges.empty())
        return T::Empty();
    return typename T::Range(ranges.front().m_min, ranges.back().m_max);
}

template <class Array, class V>
int FindRangeT(const Array& ranges, V v)
{
    const int count = (int)ranges.size();
    if (count == 0 || v < ranges[0].m_min || v > ranges[(size_t)count - 1].m_max)
        return -1;
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const auto& r = ranges[(size_t)mid];
        if (v < r.m_min)
            hi = mid;
        else if (v <= r.m_max)
            return mid;
        else
            lo = mid + 1;
    }
    return -1;
}

template <class Array, class V>
int FindNearestT(const Array& ranges, V v)
{
    const int count = (int)ranges.size();
    if (count == 0 || v < ranges[0].m_min)
        return -1;
    if (v > ranges[(size_t)count - 1].m_max)
        return count;
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const auto& r = ranges[(size_t)mid];
        if (r.Contains(v))
            return mid;
        if (v >= r.m_max && v < ranges[(size_t)std::min(mid + 1, count - 1)].m_min)
            return mid;
        if (v < r.m_min)
            hi = mid;
        else
            lo = mid + 1;
    }
    return -1;
}

template <class Array, class Range>
int FindContainingT(const Array& ranges, const Range& range)
{
    if (range.IsEmpty()) {
        // An empty range has no value to search by; any range whose ends
        // enclose its ends holds it.
        for (size_t i = 0; i < ranges.size(); ++i)
            if (ranges[i].Contains(range))
                return (int)i;
        return -1;
    }
    // Only the range holding its min can hold all of it.
    const int k = FindRangeT(ranges, range.m_min);
    return k != -1 && ranges[(size_t)k].Contains(range) ? k : -1;
}

// The ranges that touch r form one run [first, last) of the sorted list:
// those whose max reaches r's lower neighbour and whose min does not pass
// r's upper neighbour.
template <class T, class Array>
void TouchingRun(const Array& ranges, const typename T::Range& r, size_t* first, size_t* last)
{
    const auto below = T::Below(r);
    const auto above = T::Above(r);
    *first = (size_t)(std::partition_point(ranges.begin(), ranges.end(),
                                           [&](const typename T::Range& x) {
                                               return x.m_max < below;
                                           }) -
                      ranges.begin());
    *last = (size_t)(std::partition_point(ranges.begin() + (std::ptrdiff_t)*first, ranges.end(),
                                          [&](const typename T::Range& x) {
                                              return x.m_min <= above;
                                          }) -
                     ranges.begin());
}

template <class T, class Array>
bool AddRangeT(Array& ranges, const typename T::Range& r)
{
    if (T::Refused(r))
        return false;
    // Ranges added in ascending order (a selection built from a scan of the
    // points) go at the end without a search.
    const size_t count = ranges.size();
    if (count == 0 || ranges[count - 1].m_max < T::Below(r)) {
        ranges.Add(r);
        return true;
    }
    size_t first, last;
    TouchingRun<T>(ranges, r, &first, &last);
    if (first == last) {
        ranges.Insert(r, first);
        return true;
    }
    if (last - first == 1 && ranges[first].Contains(r))
        return false;
    // One merge swallows the whole run; the run goes in a single erase so a
    // range over many selected ranges costs one pass, not one per range.
    typename T::Range merged(std::min(ranges[first].m_min, r.m_min),
                             std::max(ranges[last - 1].m_max, r.m_max));
    ranges[first] = merged;
    ranges.RemoveAt(first + 1, last - first - 1);
    return true;
}

template <class T, class Array>
bool ClipToT(Array& ranges, const typename T::Range& r)
{
    if (T::Refused(r))
        return false;
    const size_t count = ranges.size();
    const size_t first = (size_t)(std::partition_point(ranges.begin(), ranges.end(),
                                                       [&](const typename T::Range& x) {
                                                           return x.m_max < r.m_min;
                                                       }) -
                                  ranges.begin());
    const size_t last = (size_t)(std::partition_point(ranges.begin() + (std::ptrdiff_t)first,
                                                      ranges.end(),
                                                      [&](const typename T::Range& x) {
                                                          return x.m_min <= r.m_max;
                                                      }) -
                                 ranges.begin());
    bool changed = first > 0 || last < count;
    ranges.RemoveAt(last, count - last);
    ranges.RemoveAt(0, first);
    // Everything may be gone: only trim what is left.
    if (ranges.empty())
        return changed;
    if (ranges.front().m_min < r.m_min) {
        ranges.front().m_min = r.m_min;
        changed = true;
    }
    if (ranges.back().m_max > r.m_max) {
        ranges.back().m_max = r.m_max;
        changed = true;
    }
    return changed;
}

// The traits of a selection's range type.
template <class Range>
using TraitsOf =
    std::conditional_t<std::is_same<Range, wxIntRange>::value, IntTraits, DoubleTraits>;

}  // namespace

template <class Range, class Array>
wxPlotRangeSelection<Range, Array>::wxPlotRangeSelection(const Range& range)
{
    if (!TraitsOf<Range>::Refused(range))
        m_ranges.Add(range);
}

template <class Range, class Array>
const Range& wxPlotRangeSelection<Range, Array>::RangeAt(int index) const
{
    return RangeAtT<TraitsOf<Range>>(m_ranges, index);
}

template <class Range, class Array>
Range wxPlotRangeSelection<Range, Array>::GetSpan() const
{
    return SpanT<TraitsOf<Range>>(m_ranges);
}

template <class Range, class Array>
int wxPlotRangeSelection<Range, Array>::FindRange(Value v) const
{
    return FindRangeT(m_ranges, v);
}

template <class Range, class Array>
int wxPlotRangeSelection<Range, Array>::FindContaining(const Range& range) const
{
    return FindContainingT(m_ranges, range);
}

template <class Range, class Array>
int wxPlotRangeSelection<Range, Array>::FindNearest(Value v) const
{
    return FindNearestT(m_ranges, v);
}

template <class Range, class Array>
bool wxPlotRangeSelection<Range, Array>::AddRange(const Range& range)
{
    return AddRangeT<TraitsOf<Range>>(m_ranges, range);
}

template <class Range, class Array>
bool wxPlotRangeSelection<Range, Array>::RemoveRange(const Range& range)
{
    if (TraitsOf<Range>::Refused(range) || m_ranges.empty())
        return false;
    const int k = FindContaining(range);
    if (k == -1)
        return false;
    Range& held = m_ranges[(size_t)k];
    if (std::is_floating_point<Value>::value && range.m_min == range.m_max) {
        // Closed real pieces around a single point would share that point,
        // and a point at an end cannot be cut off either: only a range that
        // is that very point goes.
        if (held.m_min != held.m_max)
            return false;
        m_ranges.RemoveAt((size_t)k);
        return true;
    }
    Range right;
    held.Cut(range, &right);
    if (held.IsEmpty())
        m_ranges.RemoveAt((size_t)k);
    else if (!right.IsEmpty())
        m_ranges.Insert(right, (size_t)k + 1);
    return true;
}

template <class Range, class Array>
bool wxPlotRangeSelection<Range, Array>::ClipTo(const Range& range)
{
    return ClipToT<TraitsOf<Range>>(m_ranges, range);
}

template class wxPlotRangeSelection<wxIntRange, wxArrayIntRange>;
template class wxPlotRangeSelection<wxDoubleRange, wxArrayDoubleRange>;

int64_t wxIntRangeSelection::CountItems() const
{
    int64_t n = 0;
    for (const wxIntRange& r : m_ranges)
        n += r.GetRange();
    return n;
}
