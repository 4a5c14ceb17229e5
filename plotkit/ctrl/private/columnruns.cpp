#include "plotkit/ctrl/private/columnruns.h"

#include <algorithm>
#include <climits>

void wxDCColumnRunLines::StartSegment(int x0, int y0, int x1, int y1)
{
    const int lo = std::min(y0, y1), hi = std::max(y0, y1);
    if (x0 == x1 && Joins(x1, lo, hi)) {
        m_lo = std::min(m_lo, lo);
        m_hi = std::max(m_hi, hi);
        m_last = y1;
        if (y0 == y1)
            m_lit = true;
        return;
    }
    Flush();
    m_open = true;
    m_x = x1;
    m_last = y1;
    if (x0 == x1) {
        m_lo = lo;
        m_hi = hi;
        m_lit = true;
    } else {
        m_path.Line(x0, y0, x1, y1);
        ++m_linesDrawn;
        m_lo = m_hi = y1;
        m_lit = false;  // the end pixel is already lit
    }
}

void wxDCColumnRunLines::Flush()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_lo < m_hi || m_lit) {
        m_path.Line(m_x, m_lo, m_x, m_hi);
        ++m_linesDrawn;
    }
}

void wxDCColumnRunLines::FlushOutside(int x, int lo, int hi)
{
    if (!m_open || x != m_x || lo > hi || m_hi < lo || m_lo > hi) {
        Flush();
        return;
    }
    // The run meets lo..hi: the line from m_lo to m_hi lights the pixels of
    // the lines m_lo..lo, lo..hi and hi..m_hi, and the middle one comes later.
    m_open = false;
    if (!(m_lo < m_hi || m_lit))
        return;
    if (m_lo < lo) {
        m_path.Line(m_x, m_lo, m_x, lo);
        ++m_linesDrawn;
    }
    if (m_hi > hi) {
        m_path.Line(m_x, hi, m_x, m_hi);
        ++m_linesDrawn;
    }
}

// ----------------------------------------------------------------------------

namespace {
// Rows farther apart than this are not tracked; all their marks are drawn.
// A bound on the rows noted per column (cleared for each), far beyond any
// canvas: no benchmark row reaches it (bench/plotdrawer_bench's
// BM_Ordered1e6LinesDots tracks every column of its 1080 rows).
const int kMaxTrackedRows = 1 << 16;
} // namespace

const size_t wxDCColumnRunMarks::kMaxHeldSteps;
const size_t wxDCColumnRunMarks::kMinColumnSteps;

void wxDCColumnRunMarks::SetMarkPixels(const std::vector<wxDCMarkPixel>* pixels)
{
    // A selection goes back and forth between two pens at every run: the
    // rows of the mark before are kept too (the path keeps a mark's pixels
    // where they are, unchanged, while it lives).
    if (pixels == m_markOf)
        return;
    std::swap(m_markOf, m_otherOf);
    std::swap(m_reach, m_otherReach);
    m_markRows.swap(m_otherRows);
    if (pixels == m_markOf)
        return;
    m_markOf = pixels;
    m_reach = 0;
    m_markRows.assign(1, 1);
    if (!pixels || pixels->empty())
        return;
    int reach = 0;
    for (const wxDCMarkPixel& p : *pixels)
        reach = std::max(reach, std::max(std::abs(p.dx), std::abs(p.dy)));
    if (reach > 31)
        return;  // wider than the bits
    m_reach = reach;
    m_markRows.assign(size_t(2 * reach + 1), 0);
    for (const wxDCMarkPixel& p : *pixels)
        m_markRows[size_t(p.dy + reach)] |= 1ULL << (p.dx + reach);
}

void wxDCColumnRunMarks::StartColumn(int x, int y)
{
    Flush();
    m_x = x;
    m_top = m_bottom = y;
    Push(x, y, x, y, kMark);
}

inline void wxDCColumnRunMarks::AddSteps(int x, int from, const int* rows, size_t n)
{
    int top = m_top, bottom = m_bottom;
    Step* step = m_steps.data() + m_count;
    for (size_t k = 0; k < n; ++k, ++step) {
        const int y = rows[k];
        *step = Step{ x, from, x, y, kSegment | kMark };
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        from = y;
    }
    m_count += n;
    m_top = top;
    m_bottom = bottom;
}

void wxDCColumnRunMarks::AddColumnMarks(int x, int from, const int* rows, size_t n)
{
    size_t k = 0;
    // One by one until the column is held with room for the rest.
    for (; k < n && !(m_count != 0 && x == m_x && m_count + (n - k) < kMaxHeldSteps); ++k) {
        AddSegment(x, from, x, rows[k]);
        AddMark(x, rows[k]);
        from = rows[k];
    }
    if (k == n)
        return;
    if (m_steps.size() < m_count + (n - k))
        m_steps.resize(std::max(2 * m_steps.size(), m_count + (n - k)));
    if (m_pureEnd != m_count || m_pureFrom == m_pureEnd || m_steps[m_count - 1].y1 != from) {
        // Not going on from steps given by column. A few points (between
        // gaps in the data) are steps like any other; more take over from
        // those given by column before, which become such steps.
        if (n - k < kMinColumnSteps) {
            AddSteps(x, from, rows + k, n - k);
            return;
        }
        WriteColumnSteps();
        m_pureFrom = m_pureEnd = m_count;
        m_rowCount = 0;
        PutRow(from);
    }
    if (m_rows.size() < m_rowCount + (n - k))
        m_rows.resize(std::max(2 * m_rows.size(), m_rowCount + (n - k)));
    int top = m_top, bottom = m_bottom;
    int* row = m_rows.data() + m_rowCount;
    for (; k < n; ++k, ++row) {
        const int y = rows[k];
        *row = y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    m_rowCount = size_t(row - m_rows.data());
    m_count += m_rowCount - 1 - (m_pureEnd - m_pureFrom);
    m_pureEnd = m_count;
    m_top = top;
    m_bottom = bottom;
    // The last one in full, as AddMark and the next call look at it.
    m_steps[m_count - 1] = StepAt(m_count - 1);
}

void wxDCColumnRunMarks::PutRow(int y)
{
    if (m_rows.size() <= m_rowCount)
        m_rows.resize(std::max<size_t>(64, 2 * m_rows.size()));
    m_rows[m_rowCount++] = y;
}

void wxDCColumnRunMarks::WriteColumnSteps()
{
    for (size_t i = m_pureFrom; i < m_pureEnd; ++i)
        m_steps[i] = StepAt(i);
}

void wxDCColumnRunMarks::Flush()
{
    if (m_count == 0)
        return;
    if (m_count <= 2 && StepAt(0).kind == kMark && (m_count == 1 || StepAt(1).kind == kSegment))
        FlushLoneMark();
    else
        DrawKept(FindKeptMarks());
    m_count = 0;
    m_pureFrom = m_pureEnd = 0;
    m_rowCount = 0;
}

void wxDCColumnRunMarks::FlushLoneMark()
{
    // Scattered points hold a column each: a mark and the segment on to the
    // next point need none of the bookkeeping of the other stages (the calls
    // are those they would make).
    const Step mark = StepAt(0);
    const Step segment = m_count == 2 ? StepAt(1) : mark;
    const bool inColumn = m_count == 2 && segment.x0 == m_x && segment.x1 == m_x && segment.y0 != segment.y1;
    const int lo = inColumn ? std::min(segment.y0, segment.y1) : 1;
    const int hi = inColumn ? std::max(segment.y0, segment.y1) : 0;
    bool any = false;
    for (unsigned long long row : m_markRows)
        any = any || row != 0;
    if (any) {
        m_lines.FlushOutside(m_x, lo, hi);
        m_path.MarkEllipse(mark.x1, mark.y1, m_w, m_h);
        ++m_marksDrawn;
    } else {
        ++m_marksSkipped;
    }
    if (inColumn)
        m_lines.AddColumnSpan(m_x, lo, hi, segment.y1);
    else if (m_count == 2)
        m_lines.AddSegment(segment.x0, segment.y0, segment.x1, segment.y1);
}

inline bool wxDCColumnRunMarks::MarkShows(unsigned long long* covered, int reach, const unsigned long long* mark,
                                          int markRows)
{
    // The top bit of a mark's middle row (never one of its columns): a later
    // mark on the same pixel, the common case.
    unsigned long long& middle = covered[reach];
    if (middle >> 63)
        return false;
    middle |= 1ULL << 63;
    return MarkAdds(covered, mark, markRows);
}

inline bool wxDCColumnRunMarks::MarkAdds(unsigned long long* covered, const unsigned long long* mark, int markRows)
{
    // All rows, without a branch: a covered mark adds nothing to what covers
    // it.
    unsigned long long missing = 0;
    for (int k = 0; k < markRows; ++k) {
        missing |= mark[k] & ~covered[k];
        covered[k] |= mark[k];
    }
    return missing != 0;
}

inline void wxDCColumnRunMarks::RowRange(const int* rows, size_t n, int& low, int& high)
{
    // In two lanes, each a chain of its own.
    int lo0 = low, lo1 = low, hi0 = high, hi1 = high;
    size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        lo0 = std::min(lo0, rows[k]);
        hi0 = std::max(hi0, rows[k]);
        lo1 = std::min(lo1, rows[k + 1]);
        hi1 = std::max(hi1, rows[k + 1]);
    }
    if (k < n) {
        lo0 = std::min(lo0, rows[k]);
        hi0 = std::max(hi0, rows[k]);
    }
    low = std::min(lo0, lo1);
    high = std::max(hi0, hi1);
}

// The loops over every step of a column, out of line with locals of their
// own: in FindKeptMarks the stores through `covered` could reach the locals
// its steps share, which would be read again at every step.

__attribute__((noinline)) bool wxDCColumnRunMarks::OrderLastRows(size_t n, unsigned long long* covered, int top,
                                                                 int reach)
{
    const int* const rows = m_rows.data();
    const int low = m_top, high = m_bottom;  // of all the column's marks
    const size_t span = size_t(high - low) + 1;
    if (span > 4 * n + 64)
        return false;  // rows too far apart for a table of them
    if (m_lastAt.size() < span)
        m_lastAt.resize(std::max(2 * m_lastAt.size(), span));
    int* const lastAt = m_lastAt.data() - low;
    for (int y = low; y <= high; ++y)
        lastAt[y] = 0;
    for (size_t q = 1; q <= n; ++q)
        lastAt[rows[q]] = int(q);
    // Each row's last place as a bit, and whether no later mark shares its
    // pixel; the row then has one.
    const size_t words = n / 64 + 1;
    if (m_lastRows.size() < 2 * words)
        m_lastRows.resize(std::max(2 * m_lastRows.size(), 2 * words));
    unsigned long long* const places = m_lastRows.data();
    unsigned long long* const shown = places + words;
    std::fill(places, places + 2 * words, 0ULL);
    unsigned long long* const middles = covered + (reach - top);
    for (int y = low; y <= high; ++y) {
        const size_t q = size_t(lastAt[y]);
        if (q == 0)
            continue;
        places[q >> 6] |= 1ULL << (q & 63);
        shown[q >> 6] |= (~middles[y] >> 63) << (q & 63);
        middles[y] |= 1ULL << 63;
    }
    return true;
}

inline bool wxDCColumnRunMarks::StartKeptMarks()
{
    const long rows = long(m_bottom) - m_top + 1 + 2 * m_reach;
    const bool tracked = rows <= kMaxTrackedRows;
    if (tracked)
        m_covered.assign(size_t(rows), 0);
    m_kept.clear();
    return tracked;
}

#if defined(__GNUC__)
#define SCAN_INLINE __attribute__((always_inline)) inline
#else
#define SCAN_INLINE inline
#endif

// The pass of FindKeptMarks: from the end back, a mark is kept when the later
// ones leave a pixel of it uncovered (all held-back marks share the column,
// so their pixels line up), and a kept one notes the rows of the column that
// the segments after it cover, as far as they hang together (rows lo..hi: the
// pixels of the line from lo to hi), and the segments between it and the
// kept mark before. Its state is a local object whose methods are all
// inlined, so that the loops keep it in registers.
class wxDCColumnRunMarks::KeptScan
{
public:
    explicit KeptScan(wxDCColumnRunMarks& marks)
        : m(marks), tracked(marks.StartKeptMarks()), mark(marks.m_markRows.data()),
          markRows(int(marks.m_markRows.size())), covered(marks.m_covered.data()), top(marks.m_top),
          reach(marks.m_reach), nextStep(marks.m_count), rows(marks.m_rows.data()), base(marks.m_pureFrom)
    {
    }

    // One step: what it is, given as constants for the steps given by
    // column (a segment in the column and the mark at its end) so that their
    // loop, hundreds of steps a column of dense data, has no branch on it.
    SCAN_INLINE void Take(size_t i, const Step& step, bool isMark, bool isSegment, bool inColumn)
    {
        if (isMark) {
            ++marks;
            if (!tracked || MarkShows(covered + (step.y1 - top), reach, mark, markRows)) {
                Keep(chain, none, from, spanLo, spanHi);
                nextStep = i;
                nextLo = lo;
                nextHi = hi;
                chain = none = true;
            }
        }
        if (isSegment)
            TakeSegment(step, inColumn);
    }
    SCAN_INLINE void TakeAny(size_t i)
    {
        const Step& step = m.m_steps[i];
        Take(i, step, step.kind & kMark, step.kind & kSegment,
             step.x0 == m.m_x && step.x1 == m.m_x && step.y0 != step.y1);
    }
    // Step i given by column: a segment in the column from the row where
    // the one before ended, and the mark at its end.
    SCAN_INLINE Step ColumnStep(size_t i) const
    {
        return Step{ m.m_x, rows[i - base], m.m_x, rows[i - base + 1], kSegment | kMark };
    }
    SCAN_INLINE void TakeColumnStep(size_t i) { Take(i, ColumnStep(i), true, true, true); }
    size_t TakeColumn(size_t i);
    // The kept mark (or the end) the last steps lead to, with their chain.
    SCAN_INLINE void Keep(bool isChain, bool isNone, int chainFrom, int low, int high)
    {
        // Values, not the members: a reference handed on would keep them
        // out of registers.
        m.m_kept.emplace_back(size_t(nextStep), int(nextLo), int(nextHi), isChain, isNone, chainFrom, int(last), low,
                              high);
    }

    wxDCColumnRunMarks& m;
    const bool tracked;
    const unsigned long long* const mark;
    const int markRows;
    unsigned long long* const covered;
    const int top, reach;
    int lo = 1, hi = 0;  // none yet
    // The kept mark (or the end) the segments met now lead to, and their
    // chain so far.
    size_t nextStep;
    int nextLo = 0, nextHi = 0;
    bool chain = true, none = true;
    int from = 0, last = 0, spanLo = 0, spanHi = 0;
    long marks = 0;
    const int* const rows;
    const size_t base;

private:
    SCAN_INLINE void TakeSegment(const Step& step, bool inColumn)
    {
        // Without a branch: dense data go up and down at random.
        const int down = (step.y1 - step.y0) & ((step.y1 - step.y0) >> 31);
        const int upper = step.y0 + down, lower = step.y1 - down;
        if (inColumn) {
            if (lo > hi) {
                lo = upper;
                hi = lower;
            } else if (upper <= hi && lower >= lo) {  // shares a row with them
                lo = std::min(lo, upper);
                hi = std::max(hi, lower);
            }
        }
        if (!inColumn || (!none && step.y1 != from)) {
            chain = false;
        } else if (none) {
            none = false;
            from = step.y0;
            last = step.y1;
            spanLo = upper;
            spanHi = lower;
        } else {
            from = step.y0;
            spanLo = std::min(spanLo, upper);
            spanHi = std::max(spanHi, lower);
        }
    }
    SCAN_INLINE void KeepLastRows(size_t n);
};

// The steps given by column, when the marks are tracked, from the end back.
// Once the chain holds and the rows reach the point where it stands, a step
// only widens the rows and the chain by the row it starts from. So only the
// marks matter then, and of them only the last one of each row (a later one
// on the same pixel covers the others): in the order of their steps, the
// rows where the steps after each start are all those whose last mark was
// met, and the chain of steps from one kept mark to the one after spans the
// rows between their places.
SCAN_INLINE size_t wxDCColumnRunMarks::KeptScan::TakeColumn(size_t i)
{
    // The first one in any case: the chain may stand elsewhere.
    do {
        --i;
        TakeColumnStep(i);
    } while (i > base && !(chain && !none && lo <= from && from <= hi));
    if (i == base)
        return i;
    const size_t n = i - base;  // marks left, at rows[1 .. n]
    if (!m.OrderLastRows(n, covered, top, reach))
        return i;
    marks += long(n);
    KeepLastRows(n);
    return base;
}

// Of the n marks OrderLastRows placed: those kept, each with the chain since
// the kept mark before, then the segment of its own step.
SCAN_INLINE void wxDCColumnRunMarks::KeptScan::KeepLastRows(size_t n)
{
    const unsigned long long* const places = m.m_lastRows.data();
    const unsigned long long* const shown = places + (n / 64 + 1);
    int afterLo = lo, afterHi = hi;  // where the steps after the place start
    size_t folded = n;               // the chain spans rows[folded ..]
    for (size_t w = n / 64 + 1; w-- > 0;) {
        for (unsigned long long word = places[w]; word != 0;) {
            const int bit = 63 - __builtin_clzll(word);
            word &= ~(1ULL << bit);
            const size_t q = w * 64 + size_t(bit);
            const int y = rows[q];
            afterLo = std::min(afterLo, y);
            afterHi = std::max(afterHi, y);
            if (!((shown[w] >> bit) & 1) || !MarkAdds(covered + (y - top), mark, markRows))
                continue;
            RowRange(rows + q, folded - q, spanLo, spanHi);
            Keep(true, false, rows[q], spanLo, spanHi);
            nextStep = base + q - 1;
            nextLo = afterLo;
            nextHi = afterHi;
            last = y;
            spanLo = std::min(y, rows[q - 1]);
            spanHi = std::max(y, rows[q - 1]);
            folded = q - 1;
        }
    }
    RowRange(rows, folded, spanLo, spanHi);
    // Every row the steps start from: those of the marks but the last, and
    // the first start.
    lo = std::min(afterLo, rows[0]);
    hi = std::max(afterHi, rows[0]);
    from = rows[0];
}

long wxDCColumnRunMarks::FindKeptMarks()
{
    KeptScan scan(*this);
    size_t i = m_count;
    if (m_pureFrom < m_pureEnd && m_pureEnd <= m_count) {  // steps given by column among them
        while (i > m_pureEnd)
            scan.TakeAny(--i);
        if (scan.tracked)
            i = scan.TakeColumn(i);
        while (i > m_pureFrom)
            scan.TakeColumnStep(--i);
        i = m_pureFrom;
    }
    while (i > 0)
        scan.TakeAny(--i);
    scan.Keep(scan.chain, scan.none, scan.from, scan.spanLo, scan.spanHi);
    return scan.marks;
}

void wxDCColumnRunMarks::AddSegmentsOf(size_t first, size_t end)
{
    auto held = [this](size_t a, size_t b) {
        for (size_t i = a; i < b; ++i) {
            const Step& step = m_steps[i];
            if (step.kind & kSegment)
                m_lines.AddSegment(step.x0, step.y0, step.x1, step.y1);
        }
    };
    const size_t columnFirst = std::max(first, m_pureFrom), columnEnd = std::min(end, m_pureEnd);
    if (columnFirst >= columnEnd) {
        held(first, end);
        return;
    }
    held(first, columnFirst);
    const int* const rows = m_rows.data() - m_pureFrom;
    for (size_t i = columnFirst; i < columnEnd; ++i)
        m_lines.AddSegment(m_x, rows[i], m_x, rows[i + 1]);
    held(columnEnd, end);
}

void wxDCColumnRunMarks::DrawKept(long marks)
{
    // Each kept mark over the segments before it.
    size_t done = 0;  // steps drawn
    for (size_t k = m_kept.size(); k-- > 0;) {
        const Kept& kept = m_kept[k];
        if (!kept.chain) {
            AddSegmentsOf(done, std::min(kept.step + 1, m_count));
        } else if (!kept.none) {
            m_lines.AddColumnSpan(m_x, kept.spanLo, kept.spanHi, kept.last);
        }
        if (kept.step < m_count) {
            // the mark lies over the lines drawn so far
            m_lines.FlushOutside(m_x, kept.lo, kept.hi);
            const Step step = StepAt(kept.step);
            m_path.MarkEllipse(step.x1, step.y1, m_w, m_h);
            ++m_marksDrawn;
            --marks;
        }
        done = kept.step + 1;
    }
    m_marksSkipped += marks;
}
