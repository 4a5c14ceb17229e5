// Point data: sorting by x or by y, in place on the shared arrays.
//
// A quicksort with median-of-three pivots over an explicit stack, finishing
// short segments by insertion sort (which keeps equal keys in order there).
// Two guards keep it sound on any input: keys that are not numbers are moved
// to the end first (no comparison can order them, and the scans rely on the
// order of the pivot's neighbours), and a segment that has been split too
// often is finished by heapsort, so no input takes quadratic time.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plotkit/data/plotdata.h"

namespace {

// The key array and the arrays that travel with it (imag may be null; the
// template flag says which, so the swaps of the common case test nothing).
template <bool kImag>
struct Columns {
    double* key;
    double* other;
    double* imag;

    void Swap(int i, int j) const
    {
        std::swap(key[i], key[j]);
        std::swap(other[i], other[j]);
        if (kImag)
            std::swap(imag[i], imag[j]);
    }
};

template <bool kImag>
struct Point {
    double key, other, imag;

    static Point At(const Columns<kImag>& c, int i)
    {
        return {c.key[i], c.other[i], kImag ? c.imag[i] : 0.0};
    }
    void Put(const Columns<kImag>& c, int i) const
    {
        c.key[i] = key;
        c.other[i] = other;
        if (kImag)
            c.imag[i] = imag;
    }
};

template <bool kImag>
void Move(const Columns<kImag>& c, int from, int to)
{
    c.key[to] = c.key[from];
    c.other[to] = c.other[from];
    if (kImag)
        c.imag[to] = c.imag[from];
}

template <bool kImag>
void InsertionSort(const Columns<kImag>& c, int l, int r)
{
    for (int j = l + 1; j <= r; ++j) {
        const Point<kImag> p = Point<kImag>::At(c, j);
        int i = j - 1;
        for (; i >= l && c.key[i] > p.key; --i)
            Move(c, i, i + 1);
        p.Put(c, i + 1);
    }
}

template <bool kImag>
void SiftDown(const Columns<kImag>& c, int l, int root, int count)
{
    const Point<kImag> p = Point<kImag>::At(c, l + root);
    for (;;) {
        int child = 2 * root + 1;
        if (child >= count)
            break;
        if (child + 1 < count && c.key[l + child] < c.key[l + child + 1])
            ++child;
        if (!(p.key < c.key[l + child]))
            break;
        Move(c, l + child, l + root);
        root = child;
    }
    p.Put(c, l + root);
}

template <bool kImag>
void HeapSort(const Columns<kImag>& c, int l, int r)
{
    const int count = r - l + 1;
    for (int root = count / 2 - 1; root >= 0; --root)
        SiftDown(c, l, root, count);
    for (int last = count - 1; last > 0; --last) {
        c.Swap(l, l + last);
        SiftDown(c, l, 0, last);
    }
}

// Segments from this size take the three candidates of the median of three
// from nine points spread over them.
const int kNintherSize = 128;

template <bool kImag>
int MedianIndex(const Columns<kImag>& c, int a, int b, int d)
{
    const double ka = c.key[a], kb = c.key[b], kd = c.key[d];
    if (ka < kb)
        return kb < kd ? b : (ka < kd ? d : a);
    return ka < kd ? a : (kb < kd ? d : b);
}

// Puts the medians of three groups of three (at the start, the middle and
// the end of l .. r) at l + 1, l and r, where the median of three reads. Three plain positions
// pick a poor pivot from runs and mirrored runs (the parts a partition of
// descending keys leaves behind), which sent reversed input to the heapsort.
template <bool kImag>
void PlaceNinther(const Columns<kImag>& c, int l, int r)
{
    const int m = l + (r - l) / 2, s = (r - l) / 8;
    int first = MedianIndex(c, l, l + s, l + 2 * s);
    int middle = MedianIndex(c, m - s, m, m + s);
    int last = MedianIndex(c, r - 2 * s, r - s, r);
    // Each swap may move a candidate still to be placed: follow it.
    auto place = [&](int& from, int to, int& other1, int& other2) {
        if (from == to)
            return;
        c.Swap(from, to);
        if (other1 == to)
            other1 = from;
        if (other2 == to)
            other2 = from;
        from = to;
    };
    place(first, l, middle, last);
    place(last, r, first, middle);
    place(middle, m, first, last);
    c.Swap(m, l + 1);
}

// Sorts the points 0 .. n - 1, none of whose keys is NaN.
template <bool kImag>
void QuickSort(const Columns<kImag>& c, int n)
{
    struct Segment {
        int l, r, depth;
    };
    // The larger part is always the one deferred, so at most log2(n) segments
    // wait: 64 is more than any int count needs.
    Segment stack[64];
    int top = 0;
    int depthLimit = 0;
    for (int m = n; m > 1; m /= 2)
        depthLimit += 2;

    int l = 0, r = n - 1, depth = depthLimit;
    for (;;) {
        if (r - l < 7 || depth == 0) {
            if (r - l < 7)
                InsertionSort(c, l, r);
            else
                HeapSort(c, l, r);
            if (top == 0)
                return;
            --top;
            l = stack[top].l;
            r = stack[top].r;
            depth = stack[top].depth;
            continue;
        }
        --depth;
        // Median of three: afterwards key[l + 1] <= key[l] <= key[r], and
        // those two neighbours stop the scans inside the segment.
        if (r - l >= kNintherSize)
            PlaceNinther(c, l, r);
        else
            c.Swap(l + (r - l) / 2, l + 1);
        if (c.key[l + 1] > c.key[r])
            c.Swap(l + 1, r);
        if (c.key[l] > c.key[r])
            c.Swap(l, r);
        if (c.key[l + 1] > c.key[l])
            c.Swap(l, l + 1);
        const Point<kImag> pivot = Point<kImag>::At(c, l);
        int i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (c.key[i] < pivot.key);
            do
                --j;
            while (c.key[j] > pivot.key);
            if (j < i)
                break;
            c.Swap(i, j);
        }
        Move(c, j, l);
        pivot.Put(c, j);
        if (r - i + 1 >= j - l) {
            stack[top++] = {i, r, depth};
            r = j - 1;
        } else {
            stack[top++] = {l, j - 1, depth};
            l = i;
        }
    }
}

template <bool kImag>
void Sort(const Columns<kImag>& c, int n)
{
    // Points whose key is not a number go to the end, the others keeping
    // their order for the sort.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(c.key[i]))
            continue;
        if (i != kept)
            c.Swap(i, kept);
        ++kept;
    }
    if (kept < 2)
        return;
    // Keys already in order (all equal among them) need nothing, and keys in
    // strictly descending order only need turning round: both are common in
    // measured data and would otherwise cost a full sort.
    bool ascending = true, descending = true;
    for (int i = 1; i < kept && (ascending || descending); ++i) {
        if (c.key[i - 1] > c.key[i])
            ascending = false;
        else
            descending = false;
    }
    if (ascending)
        return;
    if (descending) {
        std::reverse(c.key, c.key + kept);
        std::reverse(c.other, c.other + kept);
        if (kImag)
            std::reverse(c.imag, c.imag + kept);
        return;
    }
    QuickSort(c, kept);
}

void SortPoints(double* key, double* other, double* imag, int n)
{
    if (imag)
        Sort(Columns<true>{key, other, imag}, n);
    else
        Sort(Columns<false>{key, other, nullptr}, n);
}

}  // namespace

bool wxPlotData::SortByX()
{
    if (!Ok())
        return false;
    SortPoints(GetXArray(), GetYArray(), GetImagArray(), GetCount());
    UpdateBoundingRect();
    return true;
}

bool wxPlotData::SortByY()
{
    if (!Ok())
        return false;
    SortPoints(GetYArray(), GetXArray(), GetImagArray(), GetCount());
    UpdateBoundingRect();
    return true;
}
