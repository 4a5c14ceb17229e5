// Private to the plot kit.
//
// The canvas's under-layer: what pieces laid back to front have taken.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dcraster {

// A picture laid back to front: the last piece first, and every earlier one
// only on pixels no later one took, which leaves the pixels of drawing them
// in order. The taken pixels are kept as bits, 64 to a tile of 8 x 8 pixels
// (row by row); the full tiles as bits too, 64 to a block of 8 x 8 tiles,
// and the full blocks as rows of bits; what lies beyond the array counts as
// taken from the start. A piece passes full tiles over and is left out
// whole where every pixel its ink can reach is taken, which is seen by
// blocks, then tiles, then pixels: a drawing that covers itself many times
// costs little more than its picture, whatever its colours.
struct UnderLayer {
    unsigned* pixels;
    long long width, height;  // of the array
    uint64_t* bits;           // per tile: the pixels taken
    unsigned long long* full; // per tile a bit, set when all its pixels are
    long long fullStride;     // words of a row of tiles there
    long long tileStride;
    uint64_t* blockBits;      // per block: the tiles full
    long long blockStride;
    uint64_t* blockRows;      // per row of blocks: the blocks full
    long long blockWords;     // words of a row of blocks

    // The bits of the columns [from, to) (0..8) of a tile's row y (0..7).
    static uint64_t RowBits(long long y, long long from, long long to)
    {
        return uint64_t((0xFFu >> (8 - (to - from))) << from) << (8 * y);
    }

    // Sets the bits of the cells past the first wide x high ones, in masks
    // of 8 x 8 cells, stride a row of them and rows of them in all.
    static void SetBeyond(std::vector<uint64_t>& masks, long long stride, long long rows, long long wide,
                          long long high)
    {
        const long long spareX = stride * 8 - wide, spareY = rows * 8 - high;
        for (long long r = 0; r < rows && spareX > 0; ++r)
            for (int y = 0; y < 8; ++y)
                masks[size_t(r * stride + stride - 1)] |= RowBits(y, 8 - spareX, 8);
        for (long long c = 0; c < stride; ++c)
            for (long long y = 8 - spareY; y < 8; ++y)
                masks[size_t((rows - 1) * stride + c)] |= RowBits(y, 0, 8);
    }

    void Take(long long tx, long long ty, uint64_t add) const
    {
        const long long t = ty * tileStride + tx;
        if ((bits[t] |= add) != ~uint64_t(0))
            return;
        full[ty * fullStride + (tx >> 6)] |= 1ULL << (tx & 63);
        const long long bx = tx >> 3, by = ty >> 3;
        if ((blockBits[by * blockStride + bx] |= uint64_t(1) << ((ty & 7) * 8 + (tx & 7))) == ~uint64_t(0))
            blockRows[by * blockWords + (bx >> 6)] |= uint64_t(1) << (bx & 63);
    }

    void Put(long long x, long long y, unsigned value) const
    {
        if ((unsigned long long)x >= (unsigned long long)width || (unsigned long long)y >= (unsigned long long)height)
            return;
        const uint64_t bit = uint64_t(1) << ((y & 7) * 8 + (x & 7));
        if (bits[(y >> 3) * tileStride + (x >> 3)] & bit)
            return;
        pixels[y * width + x] = value;
        Take(x >> 3, y >> 3, bit);
    }

    // The pixels [from, to) of row y, within the array.
    void PutSpan(long long y, long long from, long long to, unsigned value) const
    {
        unsigned* row = pixels + y * width;
        const uint64_t* tiles = bits + (y >> 3) * tileStride;
        while (from < to) {
            const long long tx = from >> 3, end = std::min(to, (from | 7) + 1);
            const uint64_t mask = RowBits(y & 7, from & 7, end - (from & ~7LL));
            const uint64_t fresh = mask & ~tiles[tx];
            if (fresh == mask) {
                for (long long x = from; x < end; ++x)
                    row[x] = value;
            } else if (fresh) {
                for (long long x = from; x < end; ++x)
                    if (fresh & (uint64_t(1) << ((y & 7) * 8 + (x & 7))))
                        row[x] = value;
            }
            if (fresh)
                Take(tx, y >> 3, fresh);
            from = end;
        }
    }

    // Whether the bits of the columns [left, right] (0 <= left <= right)
    // are all set in row r (0..7) of the 8 x 8 masks of a row of them.
    static bool MaskRowSet(const uint64_t* masks, int r, long long left, long long right)
    {
        const int shift = 8 * r;
        const long long first = left >> 3, last = right >> 3;
        const uint64_t head = uint64_t((0xFFu << (left & 7)) & 0xFFu), tail = uint64_t(0xFFu >> (7 - (right & 7)));
        if (first == last) {
            const uint64_t m = (head & tail) << shift;
            return (masks[first] & m) == m;
        }
        uint64_t m = head << shift;
        if ((masks[first] & m) != m)
            return false;
        m = uint64_t(0xFF) << shift;
        for (long long k = first + 1; k < last; ++k)
            if ((masks[k] & m) != m)
                return false;
        m = tail << shift;
        return (masks[last] & m) == m;
    }

    // Whether the pixels [left, right] of row y are all taken (the row and
    // the columns clipped to the array).
    bool RowTaken(long long y, long long left, long long right) const
    {
        left = std::max(left, 0LL);
        right = std::min(right, width - 1);
        if (y < 0 || y >= height || left > right)
            return true;
        return MaskRowSet(bits + (y >> 3) * tileStride, int(y & 7), left, right);
    }

    // Whether the tiles [left, right] (in tiles, clipped) of tile row ty are
    // all full.
    bool TilesFull(long long ty, long long left, long long right) const
    {
        left = std::max(left, 0LL);
        right = std::min(right, tileStride - 1);
        if (ty < 0 || ty >= (height + 7) >> 3 || left > right)
            return true;
        return MaskRowSet(blockBits + (ty >> 3) * blockStride, int(ty & 7), left, right);
    }

    // Whether the blocks [left, right] (in blocks, clipped) of block row by
    // are all full.
    bool BlocksFull(long long by, long long left, long long right) const
    {
        if (by < 0 || by >= (height + 63) >> 6)
            return true;
        left = std::max(left, 0LL);
        right = std::min(right, blockStride - 1);
        const uint64_t* words = blockRows + by * blockWords;
        for (; left <= right; left = (left | 63) + 1) {
            const long long end = std::min(right + 1, (left | 63) + 1), n = end - (left & ~63LL) - (left & 63);
            const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << (left & 63);
            if ((words[left >> 6] & mask) != mask)
                return false;
        }
        return true;
    }

    // Whether the tiles meeting the box (inclusive, in pixels) are all full.
    bool BoxFull(long long left, long long top, long long right, long long bottom) const
    {
        for (long long ty = top >> 3; ty <= bottom >> 3; ++ty)
            if (!TilesFull(ty, left >> 3, right >> 3))
                return false;
        return true;
    }

    // The rows [*first, *last] of the array where the ink of a stroke may
    // find pixels not yet taken; false when there are none. The stroke runs
    // from a to b (pixel edges, in the array's pixels); every pixel it lights
    // has its centre within `across` of the line through them and within
    // `along` of the segment in x and in y (a cap's corner). Bands of blocks
    // are looked at first, then of tiles, then rows of pixels.
    bool OpenRows(double ax, double ay, double bx, double by, double across, double along, long long* first,
                  long long* last) const
    {
        const InkBand ink(ax, ay, bx, by, across, along);
        const long long top = std::max(ink.top, 0LL), bottom = std::min(ink.bottom, height - 1);
        if (top > bottom)
            return false;
        *first = -1;
        for (long long band = top >> 6; band <= bottom >> 6 && *first < 0; ++band)
            *first = OpenRow(ink, std::max(band * 64, top), std::min(band * 64 + 63, bottom), true);
        if (*first < 0)
            return false;
        *last = *first;
        for (long long band = bottom >> 6; band >= *first >> 6; --band) {
            const long long y = OpenRow(ink, std::max(std::max(band * 64, top), *first),
                                        std::min(band * 64 + 63, bottom), false);
            if (y >= 0) {
                *last = y;
                break;
            }
        }
        return true;
    }

    // Where the ink of a stroke may lie: in each row, the pixels whose
    // centres are within `across` of the line through a and b, and within
    // `along` of the segment in x and y.
    struct InkBand {
        double ax, ay, lowX, highX, lowY, highY, slope, half;
        long long top, bottom;  // the rows

        InkBand(double ax_, double ay_, double bx, double by, double across, double along)
            : ax(ax_), ay(ay_), lowX(std::min(ax_, bx) - along), highX(std::max(ax_, bx) + along),
              lowY(std::min(ay_, by) - along), highY(std::max(ay_, by) + along)
        {
            // In a row the band round the line reaches `half` on either side
            // of the line's x there; a level line (or a dot) reaches all its
            // columns in the rows within `along` of it.
            const double ux = bx - ax, uy = by - ay, perRow = uy == 0 ? 0.0 : 1.0 / uy;
            slope = ux * perRow;
            half = uy == 0 ? 1e30 : across * std::sqrt(ux * ux + uy * uy) * std::fabs(perRow);
            top = Ceil(lowY - 0.5);
            bottom = Floor(highY - 0.5);
        }
        // Coordinates stay far within +-2^23 pixels.
        static long long Floor(double v) { return (long long)(v + 8388608.0) - 8388608; }
        static long long Ceil(double v) { return -Floor(-v); }

        // The columns [left, right] in the rows [y0, y1]; left > right when
        // there are none.
        void Columns(long long y0, long long y1, long long& left, long long& right) const
        {
            const double c0 = std::max(double(y0) + 0.5, lowY), c1 = std::min(double(y1) + 0.5, highY);
            const double x0 = ax + (c0 - ay) * slope, x1 = ax + (c1 - ay) * slope;
            const double xa = std::max(lowX, std::min(x0, x1) - half);
            const double xb = c0 > c1 ? xa - 1 : std::min(highX, std::max(x0, x1) + half);
            left = Ceil(xa - 0.5);
            right = Floor(xb - 0.5);
        }
    };

    // An open row of the rows [y0, y1] within one band of blocks, the first
    // (down) or the last one, or -1.
    long long OpenRow(const InkBand& ink, long long y0, long long y1, bool down) const
    {
        long long left, right;
        ink.Columns(y0, y1, left, right);
        if (left > right || BlocksFull(y0 >> 6, left >> 6, right >> 6))
            return -1;
        // The bands of tiles with a tile not full within the band's columns:
        // only they are looked at closer.
        const long long first = y0 >> 3, n = (y1 >> 3) - first;
        const long long tileLeft = std::max(left, 0LL) >> 3, tileRight = std::min(right, width - 1) >> 3;
        uint64_t rows = 0;
        for (long long k = 0; k <= n; ++k)
            rows |= uint64_t(0xFF) << (8 * ((first + k) & 7));
        uint64_t missing = 0;
        for (long long bx = tileLeft >> 3; bx <= tileRight >> 3; ++bx) {
            const long long a = std::max(tileLeft, bx * 8) & 7, b = std::min(tileRight, bx * 8 + 7) & 7;
            const uint64_t need = (RowBits(0, a, b + 1) * 0x0101010101010101ULL) & rows;
            missing |= need & ~blockBits[(y0 >> 6) * blockStride + bx];
        }
        for (long long step = 0; step <= n; ++step) {
            const long long k = down ? step : n - step;
            if (!((missing >> (8 * ((first + k) & 7))) & 0xFF))
                continue;
            const long long ty = first + k;
            const long long t0 = std::max(ty * 8, y0), t1 = std::min(ty * 8 + 7, y1);
            ink.Columns(t0, t1, left, right);
            if (left > right || TilesFull(ty, left >> 3, right >> 3))
                continue;
            if (left >= 0 && right < width && (right >> 3) - (left >> 3) <= 1) {
                // Within two tiles: the rows' pixels at once.
                const long long tx = left >> 3;
                const uint64_t* tiles = bits + ty * tileStride + tx;
                uint64_t m0 = 0, m1 = 0;
                for (long long y = t0; y <= t1; ++y) {
                    long long l, r;
                    ink.Columns(y, y, l, r);
                    if (l > r)
                        continue;
                    const int shift = int(y & 7) * 8;
                    const long long a = l - tx * 8, b = r - tx * 8;  // 0..15
                    const uint64_t row = ((uint64_t(2) << b) - 1) & ~((uint64_t(1) << a) - 1);
                    m0 |= (row & 0xFF) << shift;
                    m1 |= ((row >> 8) & 0xFF) << shift;
                }
                if ((tiles[0] & m0) == m0 && (!m1 || (tiles[1] & m1) == m1))
                    continue;
            }
            for (long long j = 0; j <= t1 - t0; ++j) {
                const long long y = down ? t0 + j : t1 - j;
                ink.Columns(y, y, left, right);
                if (left <= right && !RowTaken(y, left, right))
                    return y;
            }
        }
        return -1;
    }
};

} // namespace dcraster
