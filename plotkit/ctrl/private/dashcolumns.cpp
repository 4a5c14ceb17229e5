/*
 * Gathers the dashes of vertical segments in one pixel column into a bitmap of half rows, then
 * draws each run of set bits to the whole target as one solid line. Row r is bit 2*(r - m_top).
 * The odd bits between rows let pieces that meet at a row share a bit, while pieces ending at
 * neighbouring rows stay apart. AddSegment marks a segment's dashes, or its whole span, and grows
 * a covered stretch so that repeated data are skipped. A new column or a SetPattern call runs
 * Flush, which draws the runs and any uncovered zero-length dashes, then clears the words it
 * touched.
 */
#include "plotkit/ctrl/private/dashcolumns.h"

#include <algorithm>
#include <cmath>

void wxDCDashColumn::SetPattern(const dcraster::DashPattern* pattern, bool buttCaps)
{
    Flush();
    m_pattern = nullptr;
    m_lengths.clear();
    // With no pattern, or with no rows tracked, m_pattern stays null and AddSegment refuses every
    // segment.
    if (!pattern || m_bottom <= m_top)
        return;
    for (double length : pattern->lengths) {
        // Only whole-pixel lengths are kept, so every dash starts and ends on a row and sets an
        // even bit.
        if (length != std::floor(length) || length < 1 || length > 1e6)
            return;  // dashes between rows: not taken
        m_lengths.push_back((long long)length);
    }
    m_pattern = pattern;
    m_buttCaps = buttCaps;
    // One bit per row plus one between each pair of rows; for rows 0..9, 19 bits fit in one word.
    // The vector only grows, and Flush leaves it zeroed.
    const size_t bits = 2 * size_t(m_bottom - m_top) + 1;
    if (m_bits.size() < (bits + 63) / 64)
        m_bits.assign((bits + 63) / 64, 0);
}
namespace {

// The bits of word w that half-rows a..b (inclusive) take.
inline uint64_t WordBits(long long w, long long a, long long b)
{
    // For example, a=3 and b=70 give bits 3..63 of word 0 and bits 0..6 of word 1.
    uint64_t bits = ~0ULL;
    if (w == a >> 6)
        bits &= ~0ULL << (a & 63);
    if (w == b >> 6)
        bits &= ~0ULL >> (63 - (b & 63));
    return bits;
}

} // namespace


void wxDCDashColumn::Mark(long long from, long long to)
{
    const long long lo = std::min(from, to), hi = std::max(from, to);
    // The covered stretch joins any range that touches it; otherwise the longer of the two is
    // kept, and an empty stretch (lo > hi) is always replaced.
    if (lo <= m_coverHi && hi >= m_coverLo) {  // meets it
        m_coverLo = std::min(lo, m_coverLo);
        m_coverHi = std::max(hi, m_coverHi);
    } else if (m_coverLo > m_coverHi || hi - lo > m_coverHi - m_coverLo) {
        m_coverLo = lo;
        m_coverHi = hi;
    }
    long long a = 2 * (std::min(from, to) - m_top), b = 2 * (std::max(from, to) - m_top);
    m_lo = std::min(m_lo, a);
    m_hi = std::max(m_hi, b);
    for (long long w = a >> 6; w <= b >> 6; ++w) {
        const uint64_t bits = WordBits(w, a, b);
        m_bits[size_t(w)] |= bits;
    }
}

bool wxDCDashColumn::Covered(long long from, long long to) const
{
    const long long a = 2 * (std::min(from, to) - m_top), b = 2 * (std::max(from, to) - m_top);
    // Bits outside m_lo..m_hi were never set since the last flush, so any range that reaches out
    // there is not covered.
    if (a < m_lo || b > m_hi)
        return false;
    for (long long w = a >> 6; w <= b >> 6; ++w) {
        const uint64_t bits = WordBits(w, a, b);
        if ((m_bits[size_t(w)] & bits) != bits)
            return false;
    }
    return true;
}

bool wxDCDashColumn::AddSegment(int x, int y0, int y1, bool whole)
{
    if (!m_pattern || std::min(y0, y1) < m_top || std::max(y0, y1) >= m_bottom)
        return false;
    // All marks belong to one column, so reaching another column first draws what the last column
    // gathered.
    if (!m_open || x != m_x) {
        Flush();
        m_open = true;
        m_x = x;
    }
    // Dense data come back over what is covered already.
    if (Covered(y0, y1))
        return true;
    if (whole) {
        Mark(y0, y1);
        GrowCover();
        return true;
    }
    const long long sign = y1 > y0 ? 1 : -1, length = std::llabs((long long)y1 - y0);
    size_t index = 0;
    bool on = true;
    // The pattern restarts at y0 for each segment. With {9, 6} and a length of 20, rows 0..9 and
    // 15..20 are marked.
    long long at = 0, remain = m_lengths[0];
    while (at < length) {
        const long long step = std::min(remain, length - at);
        if (on)
            Mark(y0 + sign * at, y0 + sign * (at + step));
        at += step;
        remain -= step;
        if (remain == 0) {
            if (++index == m_lengths.size())
                index = 0;
            on = !on;
            remain = m_lengths[index];
        }
    }
    // A gap ends with the segment: a dash of no length there, which butt
    // caps leave unseen.
    if (on && !m_buttCaps)
        m_ends.emplace_back(y0, y1);
    GrowCover();
    return true;
}

void wxDCDashColumn::GrowCover()
{
    // An empty stretch has nothing to grow from.
    if (m_coverLo > m_coverHi)
        return;
    // Set bits end on whole rows (even bits): the first clear bit beyond
    // each end of the stretch is odd.
    const long long last = 2 * ((long long)m_bottom - m_top);
    // The first odd bit past the stretch's end; the first clear bit found from there marks where
    // the set bits stop. For bits 10..30 set, that bit is 31, and the end becomes row 15.
    long long b = 2 * (m_coverHi - m_top) + 1;
    while (b <= last) {
        const uint64_t clear = ~m_bits[size_t(b >> 6)] & (~0ULL << (b & 63));
        if (clear) {
            b = (b & ~63LL) + __builtin_ctzll(clear);
            break;
        }
        b = (b | 63) + 1;
    }
    m_coverHi = (std::min(b, last + 1) - 1) / 2 + m_top;
    b = 2 * (m_coverLo - m_top) - 1;
    while (b >= 0) {
        const uint64_t clear = ~m_bits[size_t(b >> 6)] & (~0ULL >> (63 - (b & 63)));
        if (clear) {
            b = (b & ~63LL) + 63 - __builtin_clzll(clear);
            break;
        }
        b = (b & ~63LL) - 1;
    }
    // When the scan runs past bit 0, b is -1 and the stretch reaches m_top.
    m_coverLo = (b + 1) / 2 + m_top;
}

void wxDCDashColumn::Flush()
{
    if (!m_open)
        return;
    m_open = false;
    m_coverLo = 1;
    m_coverHi = 0;
    // This runs before the bits are cleared, since Covered reads them. A zero-length dash whose
    // row a run already lights needs no stroke of its own.
    for (const auto& end : m_ends)
        if (!Covered(end.second, end.second))
            m_dashed.Line(m_x, end.first, m_x, end.second);
    m_ends.clear();
    if (m_lo > m_hi)
        return;
    // Each stretch of set bits, a whole piece from its first row to its last.
    long long bit = m_lo;
    while (bit <= m_hi) {
        uint64_t word = m_bits[size_t(bit >> 6)] & (~0ULL << (bit & 63));
        // Words with no set bits are skipped, but never past the word that holds m_hi.
        while (!word && (bit | 63) < m_hi) {
            bit = (bit | 63) + 1;
            word = m_bits[size_t(bit >> 6)];
        }
        if (!word)
            break;
        const long long start = (bit & ~63LL) + __builtin_ctzll(word);
        if (start > m_hi)
            break;
        long long end = start;
        for (;;) {
            const uint64_t rest = ~m_bits[size_t(end >> 6)] & (~0ULL << (end & 63));
            if (rest) {
                end = (end & ~63LL) + __builtin_ctzll(rest);
                break;
            }
            end = (end | 63) + 1;
            if (end > m_hi) {
                end = m_hi + 1;
                break;
            }
        }
        // A run starts and ends on even bits, so halving gives its first and last rows.
        m_whole.Line(m_x, int(start / 2 + m_top), m_x, int((end - 1) / 2 + m_top));
        bit = end;
    }
    // Only the words between m_lo and m_hi can hold set bits, so clearing them leaves the whole
    // vector zero.
    std::fill(m_bits.begin() + (m_lo >> 6), m_bits.begin() + (m_hi >> 6) + 1, 0);
    m_lo = LLONG_MAX;
    m_hi = -1;
    m_coverLo = 1;
    m_coverHi = 0;
}
