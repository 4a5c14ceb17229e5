// Point data: arithmetic in place, resampling, running means and the
// measures that compare a curve with itself or with another one.
//
// The loops read and write the arrays directly and refresh the cached extent
// once at the end; every index is checked against the point count first, so
// no range asked for by a caller reaches outside the arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Up to this many look-ups in data out of order pass over the points each;
// more are cheaper through one sorted copy of them.
const int kFewLookUps = 4;

// The range start .. end of the in-place family (end < 0: the last point);
// false unless it holds at least two points.
bool InPlaceRange(const wxPlotData& data, int start, int& end)
{
    if (!data.Ok())
        return false;
    const int n = data.GetCount();
    if (end < 0)
        end = n - 1;
    return start >= 0 && start < n && start < end && end < n;
}

template <class Change>
void ChangeRange(wxPlotData& data, int start, int end, Change change)
{
    if (!InPlaceRange(data, start, end))
        return;
    double* x = data.GetXArray();
    double* y = data.GetYArray();
    for (int i = start; i <= end; ++i)
        change(x[i], y[i]);
    data.UpdateBoundingRect();
}

// The points that carry the value at x, around index j (the nearest point
// to x, which lies at xj): j0 == j1 for a point at x itself, else j and its
// neighbour in the arrays on the side of x. False when that pair would
// reach beyond the points (x outside the data). xj is passed rather than
// read, so that a caller who knows it already need not wait on a read of a
// point far away before the next reads start.
bool BracketAround(int n, int j, double xj, double x, int& j0, int& j1)
{
    if (xj == x) {
        j0 = j1 = j;
        return true;
    }
    if (xj > x) {
        j0 = j - 1;
        j1 = j;
    } else {
        j0 = j;
        j1 = j + 1;
    }
    return j0 >= 0 && j1 < n;
}

bool Bracket(const wxPlotData& data, double x, int& j0, int& j1)
{
    const int j = data.FindIndexOfX(x, wxPLOTDATA_FIND_NEAREST);
    return BracketAround(data.GetCount(), j, data.GetXArray()[j], x, j0, j1);
}

double ValueIn(const double* x, const double* y, int j0, int j1, double at)
{
    if (j0 == j1)
        return y[j0];
    return InterpolateYAtX(x[j0], y[j0], x[j1], y[j1], at);
}

// The value of data (arrays x, y of n points) at v from the bracket around
// its nearest point j, which lies at xj; NaN without one.
double ValueAround(const double* x, const double* y, int n, int j, double xj, double v)
{
    int j0, j1;
    if (!BracketAround(n, j, xj, v, j0, j1))
        return kNaN;
    return ValueIn(x, y, j0, j1, v);
}

// The first index of a[0 .. n) where pred fails, pred being true on a prefix
// of a. The search starts at hint and gallops outward from it, so that a run
// of look-ups at nearby places costs O(log distance) each instead of a
// bisection of the whole array.
template <class Item, class Pred>
int GallopPartition(const Item* a, int n, int hint, Pred pred)
{
    long lo, hi;  // the answer lies in [lo, hi]
    if (hint < 0)
        hint = 0;
    if (hint < n && pred(a[hint])) {
        lo = hint + 1;
        hi = lo;
        for (long step = 1; hi < n && pred(a[hi]); step *= 2) {
            lo = hi + 1;
            hi = std::min<long>(lo + step, n);
        }
    } else {
        hi = std::min(hint, n);
        lo = hi - 1;
        for (long step = 1; lo >= 0 && !pred(a[lo]); step *= 2) {
            hi = lo;
            lo = hi - step;
        }
        lo = std::max<long>(lo + 1, 0);
    }
    return int(std::partition_point(a + lo, a + hi, pred) - a);
}

// Look-ups on x-ordered data that start from where the last one ended: a
// run of ascending targets reads the points in order. The answers are the
// bracket's (Bracket on the same data), except at an x that several points
// share: there the answer is GetY's, the point its bisection meets.
class OrderedLookup {
public:
    explicit OrderedLookup(const wxPlotData& data)
        : m_data(data), m_x(data.GetXArray()), m_y(data.GetYArray()), m_n(data.GetCount())
    {
    }

    double ValueAt(double v)
    {
        if (std::isnan(v) || v < m_x[0] || v > m_x[m_n - 1])
            return kNaN;
        // The last point at or below v.
        m_hint = GallopPartition(m_x, m_n, m_hint, [v](double w) { return w <= v; });
        const int b = m_hint - 1;
        if (m_x[b] == v)
            return b > 0 && m_x[b - 1] == v ? m_data.GetY(v) : m_y[b];
        return InterpolateYAtX(m_x[b], m_y[b], m_x[b + 1], m_y[b + 1], v);
    }

private:
    const wxPlotData& m_data;
    const double* m_x;
    const double* m_y;
    int m_n;
    int m_hint = 0;
};

// Look-ups on data whose x are out of order in only a few places: the
// points fall into a few runs of ascending x (points without an x left out),
// each searched as ordered data, with no copy of the points. The answers
// are SortedLookup's.
class RunsLookup {
public:
    // False when the data hold more than maxRuns runs.
    bool Split(const wxPlotData& data, size_t maxRuns)
    {
        m_x = data.GetXArray();
        m_y = data.GetYArray();
        m_n = data.GetCount();
        m_runs.clear();
        for (int i = 0; i < m_n; ++i) {
            if (std::isnan(m_x[i]))
                continue;
            if (m_runs.empty() || m_runs.back().end != i || m_x[i] < m_x[i - 1]) {
                if (m_runs.size() == maxRuns)
                    return false;
                m_runs.push_back({i, i, 0});
            }
            m_runs.back().end = i + 1;
        }
        return true;
    }

    double ValueAt(double v)
    {
        const int j = Nearest(v);
        return ValueAround(m_x, m_y, m_n, j, m_x[j], v);
    }

private:
    struct Run {
        int begin, end;  // x[begin .. end) never decreases and holds no NaN
        int hint;
    };

    // The index FindIndexOfX(v, nearest) gives on these data: the nearest
    // point of each run (the first of those equally near), then the nearest
    // of those (the first run's on a tie, runs being in index order).
    int Nearest(double v)
    {
        if (std::isnan(v))
            return 0;
        int best = -1;
        double bestDistance = 0;
        for (Run& run : m_runs) {
            const double* x = m_x + run.begin;
            const int count = run.end - run.begin;
            const int p = GallopPartition(x, count, run.hint, [v](double w) { return w < v; });
            run.hint = p;
            if (p < count && x[p] == v)
                return run.begin + p;  // the first point at v
            const double below = p > 0 ? std::fabs(v - x[p - 1]) : kInf;
            const double above = p < count ? std::fabs(v - x[p]) : kInf;
            const double nearest = std::min(below, above);
            int at = p;
            if (p > 0 && below == nearest) {
                // The first of the x below v as near as the nearest one.
                at = GallopPartition(x, p, p - 1, [&](double w) { return std::fabs(v - w) > nearest; });
            }
            if (best < 0 || nearest < bestDistance) {
                best = run.begin + at;
                bestDistance = nearest;
            }
        }
        return best < 0 ? 0 : best;
    }

    const double* m_x = nullptr;
    const double* m_y = nullptr;
    int m_n = 0;
    std::vector<Run> m_runs;
};

// A key whose unsigned order is the order of the doubles (v not NaN; -0
// just before +0): negative doubles order backwards as unsigned bits, so
// all their bits are flipped; the others get only the sign flipped, so that
// they follow.
std::uint64_t OrderKey(double v)
{
    const std::uint64_t sign = std::uint64_t(1) << 63;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits & sign ? ~bits : bits | sign;
}

// Sorts x[0 .. n) (no NaN) ascending and index[0 .. n) alongside: an
// in-place MSD radix sort ("American flag sort") on bytes of OrderKey, from
// the highest bit on which the keys differ. One look at each x per level
// and at most eight levels: O(n), where a comparison sort of 10^6 x makes
// some twenty comparisons for each, branches that data out of order keep
// mispredicting. In place, since on large data first touching fresh pages
// costs as much as the sort. Equal x end in no particular order.
void RadixSort(double* x, std::uint32_t* index, size_t n)
{
    if (n <= 32) {
        for (size_t i = 1; i < n; ++i) {
            const double v = x[i];
            const std::uint32_t at = index[i];
            size_t j = i;
            for (; j > 0 && x[j - 1] > v; --j) {
                x[j] = x[j - 1];
                index[j] = index[j - 1];
            }
            x[j] = v;
            index[j] = at;
        }
        return;
    }
    const std::uint64_t first = OrderKey(x[0]);
    std::uint64_t differ = 0;
    for (size_t i = 1; i < n; ++i)
        differ |= OrderKey(x[i]) ^ first;
    if (differ == 0)
        return;
    int high = 63;
    while (!(differ >> high))
        --high;
    const int shift = std::max(high - 7, 0);
    auto digit = [shift](double v) { return size_t(OrderKey(v) >> shift) & 0xff; };
    size_t next[256] = {}, end[256];
    for (size_t i = 0; i < n; ++i)
        ++next[digit(x[i])];
    for (size_t d = 0, sum = 0; d < 256; ++d) {
        sum += next[d];
        end[d] = sum;
        next[d] = sum - next[d];
    }
    // Each x goes to the next free place of its digit's bucket; the x found
    // there moves on in its turn, until one of this bucket's comes.
    for (size_t d = 0; d < 256; ++d) {
        while (next[d] < end[d]) {
            double v = x[next[d]];
            std::uint32_t at = index[next[d]];
            for (size_t to = digit(v); to != d; to = digit(v)) {
                const size_t place = next[to]++;
                std::swap(v, x[place]);
                std::swap(at, index[place]);
            }
            x[next[d]] = v;
            index[next[d]] = at;
            ++next[d];
        }
    }
    if (shift == 0)
        return;
    for (size_t d = 0, begin = 0; d < 256; begin = end[d++])
        RadixSort(x + begin, index + begin, end[d] - begin);
}

// The points of x[0 .. n) that have an x, sorted by x into sorted[] and
// their indices alongside into index[] (equal x in no particular order);
// returns how many. First spread over buckets by a linear map of x (which
// never decreases, so the buckets are in order), then each bucket sorted:
// on x spread evenly, the usual case, a bucket holds a few points, sorted
// at once; the radix sort bounds the work on any other.
size_t SortPoints(const double* x, int n, double* sorted, std::uint32_t* index)
{
    size_t count = 0;
    double lo = kInf, hi = -kInf;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(x[i]))
            continue;
        ++count;
        if (std::isfinite(x[i])) {
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
    }
    const size_t buckets = count / 8 + 1;
    // 0 when the span is empty or beyond the doubles: one bucket.
    const double scale = hi > lo ? double(buckets) / (hi - lo) : 0;
    auto bucket = [&](double v) {
        const double at = (v - lo) * scale;  // -inf, or NaN for inf * 0, at the bottom
        if (!(at > 0))
            return size_t(0);
        return at < double(buckets) ? size_t(at) : buckets - 1;
    };
    // end[b + 1] counts the points of bucket b; summed, end[b] is where
    // bucket b begins, then where its next point goes, at last its end.
    std::vector<size_t> end(buckets + 1, 0);
    for (int i = 0; i < n; ++i) {
        if (!std::isnan(x[i]))
            ++end[bucket(x[i]) + 1];
    }
    for (size_t b = 1; b <= buckets; ++b)
        end[b] += end[b - 1];
    for (int i = 0; i < n; ++i) {
        if (!std::isnan(x[i])) {
            const size_t at = end[bucket(x[i])]++;
            sorted[at] = x[i];
            index[at] = std::uint32_t(i);
        }
    }
    for (size_t b = 0, begin = 0; b < buckets; begin = end[b++])
        RadixSort(sorted + begin, index + begin, end[b] - begin);
    return count;
}

// The distinct x values of x[0 .. n) (NaN left out), ascending, each with
// the smallest index of the points there: all a nearest-point search needs.
class DistinctX {
public:
    // The sorted x go to room when it holds n (an array of the caller's,
    // written only once the look-ups are done: its pages are touched once
    // for both), else to an array of their own. Throws std::bad_alloc when
    // the arrays cannot be had.
    DistinctX(const double* x, int n, double* room, int roomSize)
    {
        if (roomSize < n) {
            m_own.reset(new double[size_t(n)]);
            room = m_own.get();
        }
        // Uninitialised: every element is written before it is read.
        m_least.reset(new std::uint32_t[size_t(n)]);
        double* sorted = room;
        std::uint32_t* index = m_least.get();
        const size_t count = SortPoints(x, n, sorted, index);
        // Each run of equal x (-0 and +0 are equal) shrinks to one, with
        // the least index of the run.
        size_t distinct = 0;
        for (size_t j = 0; j < count; ++j) {
            if (distinct > 0 && sorted[j] == sorted[distinct - 1]) {
                index[distinct - 1] = std::min(index[distinct - 1], index[j]);
            } else {
                sorted[distinct] = sorted[j];
                index[distinct++] = index[j];
            }
        }
        m_x = sorted;
        m_count = int(distinct);
    }

    int Count() const { return m_count; }
    // The x ascending; the first point at each.
    const double* X() const { return m_x; }
    int Least(int r) const { return int(m_least[r]); }

private:
    std::unique_ptr<double[]> m_own;
    std::unique_ptr<std::uint32_t[]> m_least;
    const double* m_x = nullptr;
    int m_count = 0;
};

// Look-ups on data whose x are not in order, through their distinct x
// sorted: O(n) to sort once, then O(log n) a target (less for ascending
// targets), where the nearest-point search would pass over every point for
// every target. Each answer is the bracket's (Bracket on the same data):
// the nearest point is the first in index order among the points nearest
// to the target, as FindIndexOfX finds it.
class SortedLookup {
public:
    // room, roomSize: as for DistinctX.
    SortedLookup(const wxPlotData& data, double* room, int roomSize)
        : m_x(data.GetXArray()), m_y(data.GetYArray()), m_n(data.GetCount()),
          m_sorted(m_x, m_n, room, roomSize)
    {
    }

    // out[k] = the value at v[k], for k < count.
    void ValuesAt(const double* v, double* out, int count)
    {
        // In blocks: the brackets of a block first, then their values. Out
        // of order, the points of a bracket lie anywhere in the arrays; read
        // in a short loop of their own, the reads of many targets are under
        // way at once, where the search between them would let few overlap.
        const int kBlock = 256;
        int j0[kBlock], j1[kBlock];
        for (int start = 0; start < count; start += kBlock) {
            const int size = std::min(kBlock, count - start);
            for (int k = 0; k < size; ++k) {
                if (!BracketOf(v[start + k], j0[k], j1[k]))
                    j0[k] = -1;
            }
            for (int k = 0; k < size; ++k)
                out[start + k] = j0[k] < 0 ? kNaN : ValueIn(m_x, m_y, j0[k], j1[k], v[start + k]);
        }
    }

    // The bracket of v: around the nearest point, on the side of v that the
    // sorted x tell, without a read of the point itself.
    bool BracketOf(double v, int& j0, int& j1)
    {
        if (std::isnan(v) || m_sorted.Count() == 0)
            return BracketAround(m_n, 0, m_x[0], v, j0, j1);  // FindIndexOfX's answer
        const int r = Nearest(v);
        return BracketAround(m_n, m_sorted.Least(r), m_sorted.X()[r], v, j0, j1);
    }

    // What GetY answers at v: the first point at v; else the line between
    // the greatest x below v and the least x above it (the first point at
    // each), the nearest point standing in for a side that has none.
    double GetYAt(double v)
    {
        if (std::isnan(v))
            return kNaN;
        const int count = m_sorted.Count();
        const double* x = m_sorted.X();
        int i = 0, j = 0;  // FindIndexOfX's answer when no point has an x
        if (count > 0) {
            const int p = GallopPartition(x, count, m_hint, [v](double w) { return w < v; });
            m_hint = p;
            if (p < count && x[p] == v)
                return m_y[m_sorted.Least(p)];
            const int nearest = (p == 0 || p == count) ? m_sorted.Least(Nearest(v)) : -1;
            i = p > 0 ? m_sorted.Least(p - 1) : nearest;
            j = p < count ? m_sorted.Least(p) : nearest;
        }
        if (m_x[i] == v || i == j || m_y[i] == m_y[j])
            return m_y[i];
        return InterpolateYAtX(m_x[i], m_y[i], m_x[j], m_y[j], v);
    }

private:
    // The rank among the distinct x of the point FindIndexOfX(v, nearest)
    // gives.
    int Nearest(double v)
    {
        const int count = m_sorted.Count();
        const double* x = m_sorted.X();
        const int p = GallopPartition(x, count, m_hint, [v](double w) { return w < v; });
        m_hint = p;
        if (p < count && x[p] == v)
            return p;  // the first point at v
        // The nearest x below and above v. Distances are rounded, so several
        // x on a side may be as near as the nearest; they lie next to it.
        const double below = p > 0 ? std::fabs(v - x[p - 1]) : kInf;
        const double above = p < count ? std::fabs(v - x[p]) : kInf;
        const double nearest = std::min(below, above);
        auto within = [&](double w) { return std::fabs(v - w) <= nearest; };
        int first = p, last = p - 1;
        if (p > 0 && below == nearest) {
            // Within on a suffix of x[0 .. p).
            first = GallopPartition(x, p, p - 1, [&](double w) { return !within(w); });
        }
        if (p < count && above == nearest) {
            // Within on a prefix of x[p .. count).
            last = p - 1 + GallopPartition(x + p, count - p, 0, within);
        }
        return Earliest(first, last);
    }

    // Of the distinct x first .. last, the one whose first point comes first.
    int Earliest(int first, int last)
    {
        auto earlier = [this](int a, int b) { return m_sorted.Least(b) < m_sorted.Least(a) ? b : a; };
        if (last - first < 16) {
            int best = first;
            for (int r = first + 1; r <= last; ++r)
                best = earlier(best, r);
            return best;
        }
        // Many x equally near (tiny x seen from far away): a tree of the
        // earliest, made the first time one comes.
        const int count = m_sorted.Count();
        if (m_tree.empty()) {
            m_tree.resize(2 * size_t(count));
            for (int r = 0; r < count; ++r)
                m_tree[size_t(count + r)] = r;
            for (int k = count - 1; k > 0; --k)
                m_tree[size_t(k)] = earlier(m_tree[size_t(2 * k)], m_tree[size_t(2 * k + 1)]);
        }
        int best = first;
        for (int lo = first + count, hi = last + count + 1; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1)
                best = earlier(best, m_tree[size_t(lo++)]);
            if (hi & 1)
                best = earlier(best, m_tree[size_t(--hi)]);
        }
        return best;
    }

    const double* m_x;
    const double* m_y;
    int m_n;
    DistinctX m_sorted;
    std::vector<int> m_tree;
    int m_hint = 0;
};

// Fresh data with the x values of data and every y 0 (the caller refreshes
// the extent once its y are written); empty when they cannot be made.
wxPlotData WithSameX(const wxPlotData& data)
{
    wxPlotData result;
    if (!data.Ok() || !result.Create(data.GetCount(), true))
        return wxPlotData();
    std::memcpy(result.GetXArray(), data.GetXArray(), size_t(data.GetCount()) * sizeof(double));
    return result;
}

double RightEdge(const wxRect2DDouble& rect)
{
    return rect.m_x + rect.m_width;
}

// The end of a half-open range of points: end < 0 means n, and an end past
// the points stops at the last one (beyond it there is nothing to read).
int ClampEnd(int end, int n)
{
    return (end < 0 || end > n) ? n : end;
}

// The brackets of many x in one curve, each as Bracket finds it. On a curve
// whose x strictly increase, found by galloping from the last answer (a run
// of ascending x reads the points in order) instead of a search over all the
// points for each x.
class Bracketer {
public:
    explicit Bracketer(const wxPlotData& data)
        : m_data(data), m_x(data.GetXArray()), m_n(data.GetCount())
    {
        m_ordered = data.IsXOrdered();
        m_strict = m_ordered;
        for (int i = 1; i < m_n && m_strict; ++i)
            m_strict = m_x[i - 1] < m_x[i];
        // Outside the extent of its finite points the look-up answers an end
        // point; those x take the look-up itself.
        const double* y = data.GetYArray();
        for (int i = 0; i < m_n && m_strict; ++i) {
            if (!std::isfinite(m_x[i]) || !std::isfinite(y[i]))
                continue;
            if (!m_hasFinite)
                m_minX = m_maxX = m_x[i];
            m_hasFinite = true;
            m_minX = std::min(m_minX, m_x[i]);
            m_maxX = std::max(m_maxX, m_x[i]);
        }
    }

    bool Find(double v, int& j0, int& j1)
    {
        if (!m_ordered) {
            if (SortedLookup* sorted = Sorted()) {
                try {
                    return sorted->BracketOf(v, j0, j1);
                } catch (const std::bad_alloc&) {
                    // Its tree of ties could not be had: plainly from here on.
                    m_sorted.reset();
                    m_sortRefused = true;
                }
            }
            return Bracket(m_data, v, j0, j1);
        }
        if (!m_strict || !m_hasFinite || !(m_minX <= v && v <= m_maxX))
            return Bracket(m_data, v, j0, j1);
        if (v < m_x[0] || v > m_x[m_n - 1])
            return false;
        // The last point at or below v: v itself, or the lower end of the pair
        // around it (whichever of the two is nearer, the pair is the same).
        m_hint = GallopPartition(m_x, m_n, m_hint, [v](double w) { return w <= v; });
        const int b = m_hint - 1;
        j0 = b;
        j1 = m_x[b] == v ? b : b + 1;
        return true;
    }

private:
    // Out of order, the search for the nearest point passes over every
    // point: after a few look-ups the points are sorted once (and searched
    // plainly still when the memory for that cannot be had).
    SortedLookup* Sorted()
    {
        if (m_sorted || m_sortRefused || ++m_plainLookUps <= kFewLookUps)
            return m_sorted.get();
        try {
            m_sorted.reset(new SortedLookup(m_data, nullptr, 0));
        } catch (const std::bad_alloc&) {
            m_sortRefused = true;
        }
        return m_sorted.get();
    }

    const wxPlotData& m_data;
    const double* m_x;
    int m_n;
    bool m_ordered = false;
    std::unique_ptr<SortedLookup> m_sorted;
    bool m_sortRefused = false;
    int m_plainLookUps = 0;
    bool m_strict = false;
    bool m_hasFinite = false;
    double m_minX = 0, m_maxX = 0;
    int m_hint = 0;
};

// Calls match(i, j0, j1) for every point i of start .. end - 1 (end < 0:
// to the end) that lies within the other's x range, edges included, and has
// a bracket j0, j1 there. False, calling nothing, for a refused range.
template <class Match>
bool ForEachMatch(const wxPlotData& data, const wxPlotData& other, int start, int end,
                  Match match)
{
    if (!data.Ok() || !other.Ok())
        return false;
    const int n = data.GetCount();
    end = ClampEnd(end, n);
    if (start < 0 || start >= n || end <= start)
        return false;
    const wxRect2DDouble rect = other.GetBoundingRect();
    const double lo = rect.m_x, hi = RightEdge(rect);
    const double* x = data.GetXArray();
    Bracketer brackets(other);
    for (int i = start; i < end; ++i) {
        int j0, j1;
        if (lo <= x[i] && x[i] <= hi && brackets.Find(x[i], j0, j1))
            match(i, j0, j1);
    }
    return true;
}

}  // namespace

// ----------------------------------------------------------------------------
// In place

void wxPlotData::ShiftX(double shift, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x += shift; });
}

void wxPlotData::ShiftY(double shift, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y += shift; });
}

void wxPlotData::ShiftXY(double shiftX, double shiftY, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x += shiftX;
        y += shiftY;
    });
}

void wxPlotData::ScaleX(double scale, double offset, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x = offset + scale * (x - offset); });
}

void wxPlotData::ScaleY(double scale, double offset, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y = offset + scale * (y - offset); });
}

void wxPlotData::ScaleXY(double scaleX, double scaleY, double offsetX, double offsetY, int start,
                         int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x = offsetX + scaleX * (x - offsetX);
        y = offsetY + scaleY * (y - offsetY);
    });
}

void wxPlotData::PowX(double power, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double&) { x = std::pow(x, power); });
}

void wxPlotData::PowY(double power, int start, int end)
{
    ChangeRange(*this, start, end, [&](double&, double& y) { y = std::pow(y, power); });
}

void wxPlotData::PowXY(double powerX, double powerY, int start, int end)
{
    ChangeRange(*this, start, end, [&](double& x, double& y) {
        x = std::pow(x, powerX);
        y = std::pow(y, powerY);
    });
}

// ----------------------------------------------------------------------------
// New data

wxPlotData wxPlotData::Resample(double x0, double dx, int count) const
{
    wxPlotData result;
    if (!Ok() || count <= 0 || !result.Create(count, false))
        return wxPlotData();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    // Out of order, every GetY passes over all the points twice: more than a
    // few targets go through the points sorted once, with the same answers.
    // A class of its own may answer GetY otherwise, so it is asked itself.
    bool valued = false;
    if (count > kFewLookUps && !IsXOrdered() && typeid(*this) == typeid(wxPlotData)) {
        try {
            // The result's x hold the sorted x until the values are in.
            SortedLookup lookup(*this, rx, count);
            double x = x0;
            for (int i = 0; i < count; ++i) {
                ry[i] = lookup.GetYAt(x);
                x += dx;
            }
            valued = true;
        } catch (const std::bad_alloc&) {
            // Asked point by point below.
        }
    }
    double x = x0;
    for (int i = 0; i < count; ++i) {
        rx[i] = x;
        if (!valued)
            ry[i] = GetY(x);
        // Stepped by addition, so the positions match those of callers that
        // step the same way.
        x += dx;
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::ResampleAt(const wxPlotData& other) const
{
    if (!Ok() || !other.Ok())
        return wxPlotData();
    const wxRect2DDouble mine = GetBoundingRect(), theirs = other.GetBoundingRect();
    // A comparison that fails (equal, or not a number) takes the other's edge.
    const double lo = mine.m_x > theirs.m_x ? mine.m_x : theirs.m_x;
    const double hi = RightEdge(mine) < RightEdge(theirs) ? RightEdge(mine) : RightEdge(theirs);
    const int i0 = other.FindIndexOfX(lo, wxPLOTDATA_FIND_NEAREST);
    const int i1 = other.FindIndexOfX(hi, wxPLOTDATA_FIND_NEAREST);
    const int m = i1 - i0;
    wxPlotData result;
    if (m < 1 || !result.Create(m, false))
        return wxPlotData();
    const double* ox = other.GetXArray();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    // Each target finds its own bracket: the two curves need not step alike.
    auto resample = [&](auto& lookup) {
        for (int k = 0; k < m; ++k) {
            rx[k] = ox[i0 + k];
            ry[k] = lookup.ValueAt(rx[k]);
        }
    };
    if (IsXOrdered()) {
        OrderedLookup lookup(*this);
        resample(lookup);
    } else {
        try {
            // A few runs (a swapped pair, pieces appended out of order) are
            // searched in place; more are sorted once.
            RunsLookup runs;
            if (runs.Split(*this, 8)) {
                resample(runs);
            } else {
                // The result's x hold the sorted x until the values are in.
                SortedLookup lookup(*this, rx, m);
                lookup.ValuesAt(ox + i0, ry, m);
                std::copy(ox + i0, ox + i0 + m, rx);
            }
        } catch (const std::bad_alloc&) {
            return wxPlotData();
        }
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::ApplyFunction(const wxPlotFunction& function, int mode) const
{
    if (!Ok() || !function.Ok() || mode < 0 || mode > 5)
        return wxPlotData();
    const int n = GetCount();
    // The imaginary modes give data without an imaginary part one of zeros
    // to work on, rather than nothing.
    const bool imagMode = mode >= 4;
    const double* imag = GetImagArray();
    wxPlotData result;
    if (!result.Create(n, true))
        return wxPlotData();
    double* ri = nullptr;
    if (imag || imagMode) {
        ri = static_cast<double*>(std::calloc(size_t(n), sizeof(double)));
        if (!ri)
            return wxPlotData();
        result.SetImagArray(ri);
    }
    const double* x = GetXArray();
    const double* y = GetYArray();
    double* rx = result.GetXArray();
    double* ry = result.GetYArray();
    for (int i = 0; i < n; ++i) {
        rx[i] = x[i];
        ry[i] = y[i];
        if (imag)
            ri[i] = imag[i];
        const double f = function.GetY(x[i]);
        switch (mode) {
        case 0: rx[i] += f; break;
        case 1: ry[i] += f; break;
        case 2: rx[i] *= f; break;
        case 3: ry[i] *= f; break;
        case 4: ri[i] += f; break;
        default: ri[i] *= f; break;
        }
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::AddScaled(const wxPlotData& other, double a, double b) const
{
    if (!Ok() || !other.Ok())
        return wxPlotData();
    const wxRect2DDouble rect = other.GetBoundingRect();
    const double lo = rect.m_x, hi = RightEdge(rect);
    const int n = GetCount();
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const double* x = GetXArray();
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    Bracketer brackets(other);
    for (int i = 0; i < n; ++i) {
        int j0, j1;
        // Without a bracket (only when the other's x are out of order) the
        // point keeps 0, like the points outside the other's range.
        if (lo < x[i] && x[i] < hi && brackets.Find(x[i], j0, j1))
            ry[i] = a * y[i] + b * ValueIn(other.GetXArray(), other.GetYArray(), j0, j1, x[i]);
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::MovingAverage(int size, int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start >= n || size < 0)
        return wxPlotData();
    const int h = size / 2;
    const double w = 2.0 * h + 1.0;
    // Points past the last one are never written, so the range stops there.
    const int end = (count <= 0 || count > n - start) ? n : start + count;
    const int first = h > start ? h : start;
    const int stop = std::min(n - h, end);

    wxPlotData result;
    if (!result.Copy(*this))
        return wxPlotData();
    if (first >= stop)
        return result;
    const double* y = GetYArray();
    double* ry = result.GetYArray();

    double sum = 0;
    for (int k = first - h; k <= first + h; ++k)
        sum += y[k];
    ry[first] = sum / w;
    // At the edges the point itself stands in for the values beyond the data.
    double lead = sum;
    for (int k = first - 1; k >= start; --k) {
        lead += y[k] - y[k + h + 1];
        ry[k] = lead / w;
    }
    for (int i = first + 1; i < stop; ++i) {
        sum += y[i + h] - y[i - h - 1];
        ry[i] = sum / w;
    }
    for (int i = stop; i < end; ++i) {
        sum += y[i] - y[i - h - 1];
        ry[i] = sum / w;
    }
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::AbsY() const
{
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    for (int i = 0; i < result.GetCount(); ++i)
        ry[i] = std::fabs(y[i]);
    result.UpdateBoundingRect();
    return result;
}

wxPlotData wxPlotData::LinearizeRange(int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start >= n)
        return wxPlotData();
    if (count <= 0)
        count = n - start;
    if (count > n - start)
        return wxPlotData();
    const int e = start + count;
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double x0 = x[start], y0 = y[start], x1 = x[e - 1], y1 = y[e - 1];
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return wxPlotData();
    wxPlotData result;
    if (!result.Copy(*this, true))
        return wxPlotData();
    double* ry = result.GetYArray();
    if (x1 == x0) {
        double v = y0;
        for (int i = start + 1; i <= e - 2; ++i) {
            v += (y1 - y0) / count;
            if (std::isfinite(v))
                ry[i] = v;
        }
    } else {
        const double m = (y1 - y0) / (x1 - x0);
        for (int i = start + 1; i <= e - 2; ++i) {
            if (!std::isfinite(x[i]))
                continue;
            const double v = m * x[i] + (y0 - m * x0);
            if (std::isfinite(v))
                ry[i] = v;
        }
    }
    result.UpdateBoundingRect();
    return result;
}

// ----------------------------------------------------------------------------
// Derivatives, deviations, differences

wxPlotData wxPlotData::Differentiate() const
{
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    const int n = GetCount();
    const double* y = GetYArray();
    double* ry = result.GetYArray();
    for (int i = 1; i < n - 1; ++i)
        ry[i] = (std::isfinite(y[i]) && std::isfinite(y[i - 1])) ? y[i] - y[i - 1] : 0.0;
    result.UpdateBoundingRect();
    return result;
}

double wxPlotData::GetStdDevY(int start, int count) const
{
    if (!Ok())
        return 0.0;
    const int n = GetCount();
    if (start < 0 || start > n)
        return 0.0;
    if (count < 1)
        count = n - start;
    if (count > n - start)
        return 0.0;
    if (count == 0)
        return kNaN;  // the deviation of no values
    const double mean = GetMeanY(start, count);
    const double* y = GetYArray();
    double sum = 0;
    for (int i = start; i < start + count; ++i)
        sum += (y[i] - mean) * (y[i] - mean);
    return std::sqrt(sum / count);
}

wxPlotData wxPlotData::MovingStdDev(int size) const
{
    if (!Ok() || size < 0)
        return wxPlotData();
    const int n = GetCount();
    const int h = size / 2;
    if (n <= h)
        return wxPlotData();
    wxPlotData result = WithSameX(*this);
    if (!result.Ok())
        return result;
    double* ry = result.GetYArray();
    // Points whose window does not fit keep 0.
    for (int i = h; i < n - h; ++i)
        ry[i] = GetStdDevY(i - h, 2 * h + 1);
    result.UpdateBoundingRect();
    return result;
}

double wxPlotData::GetDifference(const wxPlotData& other, int start, int end) const
{
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double* ox = other.GetXArray();
    const double* oy = other.GetYArray();
    double sum = 0;
    int matched = 0;
    const bool done = ForEachMatch(*this, other, start, end, [&](int i, int j0, int j1) {
        const double d = y[i] - ValueIn(ox, oy, j0, j1, x[i]);
        sum += d * d;
        ++matched;
    });
    if (!done)
        return 0.0;
    return matched > 0 ? std::sqrt(sum) / matched : -1.0;
}

double wxPlotData::GetSmoothedDifference(const wxPlotData& other, int size, int start,
                                         int end) const
{
    const wxPlotData mine = MovingAverage(size, 0, -1);
    const wxPlotData theirs = other.MovingAverage(size, 0, -1);
    if (!mine.Ok() || !theirs.Ok())
        return 0.0;
    const double* x = GetXArray();
    const double* y = GetYArray();
    const double* ay = mine.GetYArray();
    const double* ox = other.GetXArray();
    const double* oy = other.GetYArray();
    const double* by = theirs.GetYArray();
    double sum = 0;
    ForEachMatch(*this, other, start, end, [&](int i, int j0, int j1) {
        sum += (y[i] - ay[i]) * (ValueIn(ox, oy, j0, j1, x[i]) - ValueIn(ox, by, j0, j1, x[i]));
    });
    return sum;
}

namespace {

// How many offsets the search in steps of step from first tries before it
// reaches last, counted up to limit + 1 (the additions alone are cheap).
long OffsetsInSteps(double first, double last, double step, long limit)
{
    long count = 0;
    for (double offset = first; offset < last && count <= limit; offset += step) {
        ++count;
        // A step below the resolution of the offset never moves it on: the
        // steps would never reach last, which is more than any bound.
        if (offset + step == offset)
            return limit + 1;
    }
    return count;
}

}  // namespace

double wxPlotData::FindBestXOffset(const wxPlotData& other) const
{
    if (!Ok() || !other.Ok())
        return 0.0;
    // Without a step the search would never move on.
    const double* x = GetXArray();
    const double step = GetCount() >= 2 ? std::fabs(x[1] - x[0]) : 0.0;
    if (!(step > 0) || !std::isfinite(step))
        return 0.0;
    const wxRect2DDouble mine = GetBoundingRect(), theirs = other.GetBoundingRect();
    const double first = mine.m_x - theirs.m_x - 0.5 * theirs.m_width;
    const double last = RightEdge(mine) - theirs.m_x - 0.5 * theirs.m_width;

    wxPlotData moved;
    if (!moved.Copy(other))
        return 0.0;
    const double* ox = other.GetXArray();
    double* mx = moved.GetXArray();
    const int m = moved.GetCount();
    double best = first, bestValue = 0;
    // The first offset sets the value to beat, even when a later one matches
    // better; a tie keeps the earlier offset.
    auto consider = [&](double offset, bool isFirst) {
        const double d = GetDifference(moved, 0, -1);
        if (d < 0)
            return;
        if (isFirst) {
            bestValue = d;
        } else if (d < bestValue) {
            bestValue = d;
            best = offset;
        }
    };

    if (OffsetsInSteps(first, last, step, wxPLOTDATA_MAX_X_OFFSETS) <= wxPLOTDATA_MAX_X_OFFSETS) {
        // In steps of our first spacing, the copy moved on by one step each
        // time. Every point moves, a lone one too.
        auto shift = [&](double by) {
            for (int i = 0; i < m; ++i)
                mx[i] += by;
            moved.UpdateBoundingRect();
        };
        shift(first);
        for (double offset = first; offset < last; offset += step) {
            consider(offset, offset == first);
            if (offset + step == offset)
                break;
            shift(step);
        }
        return best;
    }

    // Too many steps: a whole multiple of the step that covers the range in
    // at most the largest number of offsets (or the range divided evenly
    // when that multiple cannot be had), each offset laid on the other's own
    // x afresh.
    const double span = last - first;
    double wide = step * std::ceil(span / step / wxPLOTDATA_MAX_X_OFFSETS);
    if (!(wide * wxPLOTDATA_MAX_X_OFFSETS >= span) || !std::isfinite(wide))
        wide = span / wxPLOTDATA_MAX_X_OFFSETS;
    // Far from 0 the first few multiples of a narrow step may round back onto
    // the offset before them; later ones still move on. An offset tried
    // already would only tie, and a tie keeps the earlier one: it is skipped.
    double previous = first;
    for (int k = 0; k < wxPLOTDATA_MAX_X_OFFSETS; ++k) {
        const double offset = first + k * wide;
        if (!(offset < last))
            break;
        if (k > 0 && offset == previous)
            continue;
        previous = offset;
        for (int i = 0; i < m; ++i)
            mx[i] = ox[i] + offset;
        moved.UpdateBoundingRect();
        consider(offset, k == 0);
    }
    return best;
}
