// Private to the plot kit.
//
// The ordered-data reduction: runs of segments inside one pixel column
// merged into one vertical line, and marks that later marks of their column
// cover left out, with the pixels of drawing every piece in order.
#pragma once

#include "plotkit/ctrl/private/fastpath.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Draws the segments of a polyline in pixels with one pen, merging every run of
// consecutive segments that stay in one pixel column into a single vertical
// line from the run's lowest to its highest row, together with the runs after
// it in the column that share a row with it (past a gap in the data). With a
// solid pen and no antialiasing those lines cover exactly the pixels of the
// segments they stand for, so huge x-ordered data cost a few lines per pixel
// column, gaps or not.
//
// Call Flush before the pen changes or anything else is drawn in between that
// must stay under later segments.
class wxDCColumnRunLines
{
public:
    explicit wxDCColumnRunLines(wxDCPixelTarget& path) : m_path(path) {}
    ~wxDCColumnRunLines() { Flush(); }

    wxDCColumnRunLines(const wxDCColumnRunLines&) = delete;
    wxDCColumnRunLines& operator=(const wxDCColumnRunLines&) = delete;

    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (m_open && x1 == m_x && x0 == m_x && y0 == m_last && y0 != y1) {
            // the hot case of dense data: one more step inside the column
            if (y1 < m_lo)
                m_lo = y1;
            else if (y1 > m_hi)
                m_hi = y1;
            m_last = y1;
            return;
        }
        StartSegment(x0, y0, x1, y1);
    }
    // Segments inside column x that visit rows lo..hi and end at row `last`:
    // the same as adding them one by one.
    void AddColumnSpan(int x, int lo, int hi, int last)
    {
        if (lo == hi)
            return;  // never left its pixel
        if (Joins(x, lo, hi)) {
            if (lo < m_lo)
                m_lo = lo;
            if (hi > m_hi)
                m_hi = hi;
            m_last = last;
            return;
        }
        Flush();
        m_open = true;
        m_x = x;
        m_lo = lo;
        m_hi = hi;
        m_last = last;
        m_lit = true;
    }

    void Flush();
    // Flush, when segments drawn later cover rows lo..hi of column x: of a
    // run there that meets those rows only the rows beyond them are drawn
    // (the pixels of a vertical line are those of its pieces).
    void FlushOutside(int x, int lo, int hi);

    // Lines handed to the path so far.
    long GetLinesDrawn() const { return m_linesDrawn; }

private:
    // Whether the vertical line over rows lo..hi of column x shares a row
    // with the open run: one pen lights the same pixels for the two lines
    // as for one over both (the pixels of a vertical line are those of its
    // pieces), in whatever order they come. So a run goes on across a gap
    // in the data (a NaN ends a chain) or a jump back into rows it drew.
    bool Joins(int x, int lo, int hi) const { return m_open && x == m_x && lo <= m_hi && hi >= m_lo; }
    void StartSegment(int x0, int y0, int x1, int y1);

    wxDCPixelTarget& m_path;
    bool m_open = false;  // a run is pending
    int m_x = 0;          // its column
    int m_last = 0;       // row where the polyline stands now
    int m_lo = 0, m_hi = 0;
    bool m_lit = false;   // the run's rows must be drawn even when lo == hi
    long m_linesDrawn = 0;
};

// Draws a polyline's segments (merged through a wxDCColumnRunLines) and the
// point marks on it in their order, leaving out every mark that later marks
// of its column cover whole (one on the same pixel, or, when the mark's
// pixels are known, several round it): dense x-ordered data put many marks
// on one pixel, and each drawn mark breaks the merging of the lines. Only
// the kept marks cut the merged lines, so the pixels are those of drawing
// everything in order.
//
// The marks are held back for one pixel column at a time. Call Flush before
// the pen or brush changes or anything is drawn past this object; use it only
// while wxDCFastPath::MarkCoversItsPixels(w, h) holds. A merged line in the
// column leaves out the rows that segments after it draw again.
class wxDCColumnRunMarks
{
public:
    wxDCColumnRunMarks(wxDCColumnRunLines& lines, wxDCPixelTarget& path, int w, int h)
        : m_lines(lines), m_path(path), m_w(w), m_h(h) {}
    ~wxDCColumnRunMarks() { Flush(); }

    wxDCColumnRunMarks(const wxDCColumnRunMarks&) = delete;
    wxDCColumnRunMarks& operator=(const wxDCColumnRunMarks&) = delete;

    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (m_count == 0)
            m_lines.AddSegment(x0, y0, x1, y1);  // no mark to keep under it
        else
            Push(x0, y0, x1, y1, kSegment);
    }
    // The pixels of a mark (null: unknown; a mark then covers only a mark
    // on the same pixel). Before the first mark, or after a flush.
    void SetMarkPixels(const std::vector<wxDCMarkPixel>* pixels);

    void AddMark(int x, int y)
    {
        if (m_count != 0 && x == m_x && m_count < kMaxHeldSteps) {
            // the hot case of dense data: one more mark in the column
            if (y < m_top)
                m_top = y;
            else if (y > m_bottom)
                m_bottom = y;
            Step& last = m_steps[m_count - 1];
            if (last.kind == kSegment && last.x1 == x && last.y1 == y)
                last.kind = kSegment | kMark;  // the mark at the segment's end
            else
                Push(x, y, x, y, kMark);
            return;
        }
        StartColumn(x, y);
    }

    // Points of column x after one at row `from` (the last one added), each
    // at another row than the one before: the segment to each and its mark,
    // as AddSegment and AddMark add them, without their work per point.
    void AddColumnMarks(int x, int from, const int* rows, size_t n);

    // Draws what is held back.
    void Flush();

    // Marks drawn and left out so far.
    long GetMarksDrawn() const { return m_marksDrawn; }
    long GetMarksSkipped() const { return m_marksSkipped; }

private:
    // Columns of dense data rarely hold more; a longer stretch is drawn in
    // parts. A bound on what is held, not a tuned cost: bench/plotdrawer_bench's
    // densest dotted row, BM_Ordered1e6LinesDots, holds about 520 a column
    // (10^6 points over 1920 columns).
    static const size_t kMaxHeldSteps = 1 << 14;
    // Fewer points given by column at once (between gaps in the data) are
    // held as steps like any other.
    static const size_t kMinColumnSteps = 32;

    enum { kSegment = 1, kMark = 2 };
    struct Step {
        int x0, y0, x1, y1;  // the segment; a mark is at (x1, y1)
        unsigned char kind;  // a segment, a mark, or both: the mark at the
                             // segment's end
    };
    // What the drawing does at a kept mark (or at the end): the segments
    // since the one before, then the mark.
    struct Kept {
        size_t step;         // the mark's step; the count of steps: the end
        int lo, hi;          // the column's rows that later segments draw
        // The segments since the kept mark before, when they are a chain in
        // the column (each from the row where the one before ended) from
        // row `from` to row `last` over rows spanLo..spanHi; else (chain
        // false) they are added one by one.
        bool chain;
        bool none;           // no segment
        int from, last, spanLo, spanHi;
        // Made in place: a copy of one just written field by field would
        // wait for the fields.
        Kept(size_t step, int lo, int hi, bool chain, bool none, int from, int last, int spanLo, int spanHi)
            : step(step), lo(lo), hi(hi), chain(chain), none(none), from(from), last(last), spanLo(spanLo),
              spanHi(spanHi)
        {
        }
    };
    // The three stages of a flush: a column holding one mark and the segment
    // on from it (scattered points); otherwise the pass from the end back
    // that finds the kept marks (into m_kept; returns the marks held), and
    // the drawing of each kept mark over the segments before it.
    void FlushLoneMark();
    class KeptScan;
    long FindKeptMarks();
    // The start of FindKeptMarks: the rows the marks may cover set up when
    // they are few enough to track (returns whether they are), none kept.
    bool StartKeptMarks();
    void DrawKept(long marks);
    // Adds the segments of steps first .. end - 1 to the lines.
    void AddSegmentsOf(size_t first, size_t end);
    // Whether a mark shows a pixel the later marks of the column leave
    // uncovered, its rows in covered from the top one on (its middle row
    // `reach` further); notes its pixels as covered.
    static bool MarkShows(unsigned long long* covered, int reach, const unsigned long long* mark, int markRows);
    // The part of it past the middle row: whether the mark adds a pixel.
    static bool MarkAdds(unsigned long long* covered, const unsigned long long* mark, int markRows);
    // Of the first n marks given by column (at rows[1 .. n] of m_rows): the
    // place of the last one of each row as bits of m_lastRows, followed by
    // bits of the same places for those that no later mark (noted on
    // covered) shares their pixel with; notes them all there as MarkShows
    // does. False, with nothing done: their rows are too far apart.
    bool OrderLastRows(size_t n, unsigned long long* covered, int top, int reach);
    // Widens low..high to the rows of n steps.
    static void RowRange(const int* rows, size_t n, int& low, int& high);

    void Push(int x0, int y0, int x1, int y1, unsigned char kind)
    {
        // Field by field, in place: a copy of a whole step just written
        // piecewise would wait for the pieces.
        if (m_count == m_steps.size())
            m_steps.resize(std::max<size_t>(64, 2 * m_steps.size()));
        Step& step = m_steps[m_count++];
        step.x0 = x0;
        step.y0 = y0;
        step.x1 = x1;
        step.y1 = y1;
        step.kind = kind;
    }
    void StartColumn(int x, int y);
    // Step i of those held back (the steps given by column keep only their
    // rows).
    Step StepAt(size_t i) const
    {
        if (i >= m_pureFrom && i < m_pureEnd)
            return Step{ m_x, m_rows[i - m_pureFrom], m_x, m_rows[i - m_pureFrom + 1], kSegment | kMark };
        return m_steps[i];
    }
    // Points of column x after one at row `from`, held as steps like any
    // other (m_steps has room for them).
    void AddSteps(int x, int from, const int* rows, size_t n);
    // Appends a row to m_rows.
    void PutRow(int y);
    // The steps given by column written out in m_steps, before others are
    // given by column.
    void WriteColumnSteps();

    wxDCColumnRunLines& m_lines;
    wxDCPixelTarget& m_path;
    int m_w, m_h;
    std::vector<Step> m_steps;  // from the first held-back mark on: the first m_count
    size_t m_count = 0;
    // Steps m_pureFrom .. m_pureEnd - 1 were given by column: each a segment
    // in the column from where the one before ended, and the mark at its end.
    // They are kept as the rows where they start and end, the first
    // m_rowCount of m_rows (in m_steps only the last one is written out).
    size_t m_pureFrom = 0, m_pureEnd = 0;
    std::vector<int> m_rows;
    size_t m_rowCount = 0;
    // Of a flush: see OrderLastRows.
    std::vector<int> m_lastAt;  // by row: the place of its last mark, 0: none
    std::vector<unsigned long long> m_lastRows;
    std::vector<Kept> m_kept;   // of a flush, from the end back
    int m_x = 0;                // the column of the held-back marks
    int m_top = 0, m_bottom = 0;  // their rows
    // The columns a mark covers, as bits from x - m_reach on, in each of its
    // rows from y - m_reach on.
    int m_reach = 0;
    std::vector<unsigned long long> m_markRows{ 1 };
    const std::vector<wxDCMarkPixel>* m_markOf = nullptr;  // whose rows they are
    // The mark's before: a selection switches between two.
    const std::vector<wxDCMarkPixel>* m_otherOf = nullptr;
    int m_otherReach = 0;
    std::vector<unsigned long long> m_otherRows{ 1 };
    std::vector<unsigned long long> m_covered;  // the same, of the later marks
    long m_marksDrawn = 0, m_marksSkipped = 0;
};
