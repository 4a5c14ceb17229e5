// Private to the plot kit.
//
// The ordered-data reduction of dashed pens: the dashes of the vertical
// segments in one pixel column, each segment dashed from its own start,
// gathered as stretches of the column, and each stretch they cover together
// drawn as one solid piece of the pen.
#pragma once

#include "plotkit/ctrl/private/dashsplitter.h"
#include "plotkit/ctrl/private/fastpath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// A dash of a vertical line is the pen's solid vertical line between its
// ends (whole rows: the patterns are whole pixels), and the stroke of a
// vertical line is the union of the strokes of pieces that meet end to end
// or overlap: so the dashes of a column's segments, drawn one by one, light
// the pixels of the stretches of the column they cover together. The
// stretches are kept in half rows (pieces that end at neighbouring rows do
// not meet). A segment that ends just as a gap does gets a dash of no
// length at its end, which a stretch through that row covers; one that
// none covers is drawn on its own.
class wxDCDashColumn
{
public:
    // whole: where the stretches go, each as one solid piece of the pen;
    // dashed: the segments drawn dash by dash. rows: the rows tracked.
    wxDCDashColumn(wxDCPixelTarget& whole, wxDCPixelTarget& dashed, int top, int bottom)
        : m_whole(whole), m_dashed(dashed), m_top(top), m_bottom(bottom)
    {
    }
    ~wxDCDashColumn() { Flush(); }

    wxDCDashColumn(const wxDCDashColumn&) = delete;
    wxDCDashColumn& operator=(const wxDCDashColumn&) = delete;

    // The pattern of what follows (null: none); after a flush.
    void SetPattern(const dcraster::DashPattern* pattern, bool buttCaps);

    // Takes the segment from (x, y0) to (x, y1), y0 != y1, dashed or whole
    // (drawn solid); false when it is not one this stage takes.
    bool AddSegment(int x, int y0, int y1, bool whole);

    // Whether the segment from (x, y0) to (x, y1) lies within a stretch of
    // the current column known to be covered: adding it changes nothing.
    bool InCovered(int x, int y0, int y1) const
    {
        return m_open && x == m_x && std::min(y0, y1) >= m_coverLo && std::max(y0, y1) <= m_coverHi;
    }

    void Flush();

private:
    void Mark(long long from, long long to);  // rows, either order
    // Grows the covered stretch over the rows set next to it.
    void GrowCover();
    bool Covered(long long from, long long to) const;

    wxDCPixelTarget& m_whole;
    wxDCPixelTarget& m_dashed;
    const dcraster::DashPattern* m_pattern = nullptr;
    bool m_buttCaps = false;
    std::vector<long long> m_lengths;  // the pattern's, in whole rows
    int m_top, m_bottom;               // rows tracked, bottom exclusive
    bool m_open = false;
    int m_x = 0;
    std::vector<uint64_t> m_bits;      // half rows from m_top on
    long long m_lo = LLONG_MAX, m_hi = -1;  // bits set lie within
    // A stretch of rows known to be covered (the longest one grown so far;
    // dense data come back into it again and again).
    long long m_coverLo = 1, m_coverHi = 0;
    std::vector<std::pair<int, int>> m_ends;  // segments ending in a dash of no length
};
