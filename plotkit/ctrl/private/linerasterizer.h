// Private to the plot kit.
//
// The line rasteriser: a pen's stroke of a segment as the spans of pixels
// the toolkit fills for it (the outline with its caps, its edges cut at the
// clipping box, the spans by nonzero winding), and the tables of short steps
// built from it.
#pragma once

#include "plotkit/ctrl/private/underlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace dcraster {

// A line is the toolkit's stroke of a segment: the polygon of the pen's
// outline round it, filled without antialiasing. That is done here the way
// the toolkit's rasteriser does it (cairo's): coordinates in 24.8 fixed
// point, the outline from the segment's direction rounded the same way, the
// round cap's polygon of as many vertices as its tolerance asks for, edges
// cut at the clipping box as it cuts them, and every pixel lit whose centre
// lies inside (rows sampled at the centre less 1/256, the toolkit's rule).
// The pixels are the toolkit's, bit for bit; the tests hold the two against
// each other on random lines of every direction and length.
typedef long long Fixed;
const Fixed kFixedOne = 256;
// Lines reaching farther than this from the origin overflow the toolkit's
// own arithmetic; they are handed back and drawn by the toolkit.
const long long kMaxCoordinate = 1LL << 21;

// A length in pixels as the toolkit rounds it to fixed point: to the
// nearest 1/256, halves to even.
inline Fixed FixedFromDouble(double d)
{
    return Fixed(std::nearbyint(d * 256.0));
}

// The first pixel (column or row) whose centre is at or after v.
inline Fixed PixelAt(Fixed v)
{
    return (v + kFixedOne / 2 - 1) >> 8;
}

struct FixedPoint {
    Fixed x, y;
};

struct FixedBox {
    Fixed x1, y1, x2, y2;
};

// Steps of up to this many columns and rows have their spans ready in a
// table, each step's made the first time it is drawn: a walk's step costs
// its pixels, however long it is, not an outline's edges and caps. Longer
// lines are rasterised one by one. A bound on the table's memory rather than
// a tuned cost: bench/plotdrawer_bench's BM_WalkBesideFloor rows, whose steps
// (up to 20 px) all come from the table, show a step's cost against the
// 1-px line floor.
const int kMaxStepDx = 32;
const int kMaxStepDy = 64;
const int kStepRows = 2 * kMaxStepDy + 1;  // the steps of one dx

// A row's run of a step's pixels, relative to the step's start.
struct StepSpan {
    short dy, from, to;  // the row, and the columns [from, to)
};

// The spans of the steps (dx, dy) made so far.
struct StepTable {
    struct Entry {
        int first = -1;  // into spans; -1 while not made
        int count = 0;
    };
    std::vector<Entry> entries;  // per (dx + kMaxStepDx) * kStepRows + dy + kMaxStepDy, once one is made
    std::vector<StepSpan> spans;

    static size_t Index(int dx, int dy) { return size_t((dx + kMaxStepDx) * kStepRows + dy + kMaxStepDy); }
    // The step's entry when it is made, else null.
    const Entry* Find(int dx, int dy) const
    {
        if (entries.empty())
            return nullptr;
        const Entry& e = entries[Index(dx, dy)];
        return e.first < 0 ? nullptr : &e;
    }
};

// What decides a line's pixels besides its ends: the colour does not, and
// neither does the join of a single segment.
struct LineShape {
    int width;
    int cap;            // 0 round, 1 butt, 2 square
    bool identity;      // no translation: the slope is rounded once, not twice
    bool dashed;        // the toolkit's dashed stroke, whose round caps pick
                        // their vertices by a search of their own
    double lineWidth;   // the stroke's width; a zero width strokes one pixel
    Fixed offset;       // odd widths run through pixel centres
    std::vector<FixedPoint> penVertices;  // the round cap's polygon
    std::vector<FixedPoint> penEdges;     // from each vertex to the next
    int reach;          // pixels the ink reaches beyond the segment's ends
    StepTable steps;
};

// A new shape of a pen of this width (pixels) and cap (0 round, 1 butt,
// 2 square), dashed or not.
LineShape* NewLineShape(int width, int cap, bool identity, bool dashed = false);

// Where the rasteriser writes: an array of pixels whose first one is the
// device pixel (originX, originY), and the window of it to fill (right and
// bottom exclusive), which lies within the limits.
struct SpanTarget {
    unsigned* pixels;
    long long stride;
    long long originX, originY;
    long long left, top, right, bottom;
    unsigned value;
    // Tiles of 8 x 8 pixels (from the first pixel on) known to hold `value`
    // everywhere, one bit each (tileStride words a row of tiles), set when
    // full; null when none are known.
    const unsigned long long* fullTiles;
    long long tileStride;
    // Blocks of 8 x 8 tiles (64 x 64 pixels) whose tiles are all full, one
    // byte each; with fullTiles.
    const unsigned char* fullBlocks;
    long long blockStride;
    long long* rowsWritten;  // counts the rows of spans laid, when not null
    const UnderLayer* under; // laid under what is taken, when not null

    // Whether the pixels [from, to) of the row already hold the value: a
    // word or two of bits however long the span.
    bool AlreadyFull(long long row, long long from, long long to) const
    {
        const unsigned long long* t = fullTiles + ((row - originY) >> 3) * tileStride;
        const long long first = (from - originX) >> 3, last = (to - 1 - originX) >> 3;
        for (long long w = first >> 6; w <= last >> 6; ++w) {
            unsigned long long bits = ~0ULL;
            if (w == first >> 6)
                bits &= ~0ULL << (first & 63);
            if (w == last >> 6)
                bits &= ~0ULL >> (63 - (last & 63));
            if ((t[w] & bits) != bits)
                return false;
        }
        return true;
    }
    // Whether the blocks that the pixels [from, to) of the band of 64 rows
    // from row (a multiple of 64 from the first pixel) meet are all full.
    bool BlocksFull(long long row, long long from, long long to) const
    {
        const unsigned char* b = fullBlocks + ((row - originY) >> 6) * blockStride;
        for (long long k = (from - originX) >> 6, last = (to - 1 - originX) >> 6; k <= last; ++k)
            if (!b[k])
                return false;
        return true;
    }

    void Fill(long long row, long long from, long long to) const
    {
        from = std::max(from, left);
        to = std::min(to, right);
        if (under) {
            if (from < to)
                under->PutSpan(row - originY, from - originX, to - originX, value);
            return;
        }
        const long long base = (row - originY) * stride - originX;
        for (long long x = from; x < to; ++x)
            pixels[base + x] = value;
    }
};

// Turns segments into the spans of pixels the toolkit fills for them. Keeps
// its working arrays between lines.
class LineRasterizer
{
public:
    // The stroke of shape from a to b (fixed, device space, offset
    // included), cut at limits (pixel edges), laid into the target's window.
    void Draw(const LineShape& shape, FixedPoint a, FixedPoint b, const FixedBox& limits, const SpanTarget& target);
    // The same of a piece from a to b of a longer stroke running in
    // `direction` (not zero): its outline and caps face the stroke's way,
    // and a piece of no length still has both caps.
    void Draw(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction, const FixedBox& limits,
              const SpanTarget& target);
    // Pieces of one stroke filled together, as the toolkit fills the dashes
    // of a line: their outlines gathered (a round cap that `bevels` names --
    // 1 the start's, 2 the end's -- cut straight across), then filled by
    // nonzero winding in one pass, gaps of a pixel between them bridged.
    void BeginPieces() { m_edges.clear(); }
    void AddPiece(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction, unsigned bevels,
                  const FixedBox& limits)
    {
        CollectEdges(shape, a, b, direction, limits, bevels, true);
    }
    void FillPieces(const SpanTarget& target)
    {
        if (!m_edges.empty())
            RasterizeSortedEdges(target);
    }
    // Room for the lines of a pen of up to that many vertices, so that
    // drawing them needs no more memory.
    void Reserve(size_t penVertices);
    // The spans of the step (dx, dy) of shape, with nothing in the way of
    // the clipping, put in its table when not there yet; its entry. Not
    // while another thread reads the table.
    const StepTable::Entry& MakeStep(LineShape& shape, int dx, int dy);

private:
    struct Edge {
        FixedPoint p1;     // the upper end of the edge's line
        Fixed dx, dy;      // to the lower end, dy > 0
        Fixed top, bottom; // the part in use
        int dir;
    };
    struct Active {
        Fixed x, rem, stepQuo, stepRem, dy;
        long long endRow;
        int dir;
    };

    // The outline's edges, cut at the limits, into m_edges; false when none
    // serves a row.
    // (added to those before when `append`).
    bool CollectEdges(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction,
                      const FixedBox& limits, unsigned bevels = 0, bool append = false);
    void BuildOutline(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction, unsigned bevels);
    void AddEdge(FixedPoint p1, FixedPoint p2, const FixedBox& limits);
    // Walks the rows of the edges (sorted here by their tops) and writes
    // the spans of each stretch of rows over which the active edges stay.
    void RasterizeSortedEdges(const SpanTarget& target);
    // The edges from `next` on that start by this row become active; the
    // index of the first that does not.
    size_t JoinEdges(size_t next, long long row, long long rowEnd);
    // Edges that end by this row go; the others step on to the next row.
    void RetireEdges(long long row);
    // The spans of the rows [row, stop) of the active edges, each leaving
    // them on the stretch's last row and giving the row after it: two
    // parallel edges (a line's body), any two edges, or many.
    long long FillParallel(long long row, long long stop, const SpanTarget& target);
    long long FillPair(long long row, long long stop, const SpanTarget& target);
    long long FillWinding(long long row, long long stop, const SpanTarget& target);
    static void Advance(Active& act);
    void PushEdge(FixedPoint p1, FixedPoint p2, Fixed top, Fixed bottom, int dir)
    {
        // An edge that serves no row (most edges of a thin pen's caps) would
        // never join the active ones.
        if (PixelAt(top) < PixelAt(bottom))
            m_edges.push_back(Edge{ p1, p2.x - p1.x, p2.y - p1.y, top, bottom, dir });
    }
    void PushOutline(FixedPoint p) { m_outline[m_outlineSize++] = p; }

    std::vector<FixedPoint> m_outline;  // its first m_outlineSize points
    size_t m_outlineSize = 0;
    std::vector<Edge> m_edges;
    std::vector<Active> m_active;
    std::vector<std::pair<long long, int>> m_crossings;
    std::vector<unsigned> m_scratch;  // a step laid to be read back
};

} // namespace dcraster
