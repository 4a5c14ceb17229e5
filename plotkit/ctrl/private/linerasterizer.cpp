#include "plotkit/ctrl/private/linerasterizer.h"

#include <cmath>

namespace dcraster {

namespace {

Fixed FloorDiv(Fixed a, Fixed b)  // b > 0
{
    const Fixed q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The toolkit's order of two directions, ties included.
inline int SlopeCompare(Fixed adx, Fixed ady, Fixed bdx, Fixed bdy)
{
    const Fixed l = ady * bdx, r = bdy * adx;
    if (l != r)
        return l < r ? -1 : 1;
    if (adx == 0 && ady == 0 && bdx == 0 && bdy == 0)
        return 0;
    if (adx == 0 && ady == 0)
        return 1;
    if (bdx == 0 && bdy == 0)
        return -1;
    if ((adx ^ bdx) < 0 || (ady ^ bdy) < 0)  // opposite
        return (adx > 0 || (adx == 0 && ady > 0)) ? -1 : 1;
    return 0;
}

// The pen's vertices of a round cap facing (dx, dy): the fan the toolkit
// lays from `start` down to `stop` (exclusive), found by its own search, so
// that directions along a pen edge choose the same vertices.
void FindCapVertices(const LineShape& shape, Fixed dx, Fixed dy, int& start, int& stop)
{
    const FixedPoint* edges = shape.penEdges.data();
    const int n = int(shape.penEdges.size());
    auto ccw = [&](int i, Fixed& sx, Fixed& sy) {
        sx = edges[i].x;
        sy = edges[i].y;
    };
    auto cw = [&](int i, Fixed& sx, Fixed& sy) { ccw(i == 0 ? n - 1 : i - 1, sx, sy); };
    const Fixed ox = -dx, oy = -dy;
    Fixed sx, sy;
    int lo = 0, hi = n;
    int i = (lo + hi) >> 1;
    do {
        ccw(i, sx, sy);
        if (SlopeCompare(dx, dy, sx, sy) < 0)
            lo = i;
        else
            hi = i;
        i = (lo + hi) >> 1;
    } while (hi - lo > 1);
    ccw(i, sx, sy);
    if (SlopeCompare(dx, dy, sx, sy) < 0)
        if (++i == n)
            i = 0;
    start = i;
    cw(i, sx, sy);
    if (SlopeCompare(sx, sy, ox, oy) <= 0) {
        lo = i;
        hi = i + n;
        i = (lo + hi) >> 1;
        do {
            ccw(i >= n ? i - n : i, sx, sy);
            if (SlopeCompare(ox, oy, sx, sy) > 0)
                hi = i;
            else
                lo = i;
            i = (lo + hi) >> 1;
        } while (hi - lo > 1);
        if (i >= n)
            i -= n;
    }
    stop = i;
}

// The same as the toolkit's dashed stroke finds them: the vertices from
// `start` up to `stop` (exclusive).
void FindDashCapVertices(const LineShape& shape, Fixed dx, Fixed dy, int& start, int& stop)
{
    const FixedPoint* edges = shape.penEdges.data();
    const int n = int(shape.penEdges.size());
    auto ccw = [&](int i) { return edges[i]; };                    // from vertex i to the next
    auto cw = [&](int i) { return edges[i == 0 ? n - 1 : i - 1]; };  // to vertex i
    const Fixed ox = -dx, oy = -dy;
    int lo = 0, hi = n;
    int i = (lo + hi) >> 1;
    do {
        if (SlopeCompare(cw(i).x, cw(i).y, dx, dy) < 0)
            lo = i;
        else
            hi = i;
        i = (lo + hi) >> 1;
    } while (hi - lo > 1);
    if (SlopeCompare(cw(i).x, cw(i).y, dx, dy) < 0)
        if (++i == n)
            i = 0;
    start = i;
    if (SlopeCompare(ox, oy, ccw(i).x, ccw(i).y) >= 0) {
        lo = i;
        hi = i + n;
        i = (lo + hi) >> 1;
        do {
            const int j = i >= n ? i - n : i;
            if (SlopeCompare(cw(j).x, cw(j).y, ox, oy) > 0)
                hi = i;
            else
                lo = i;
            i = (lo + hi) >> 1;
        } while (hi - lo > 1);
        if (i >= n)
            i -= n;
    }
    stop = i;
}

} // namespace

LineShape* NewLineShape(int width, int cap, bool identity, bool dashed)
{
    LineShape* shape = new LineShape;
    shape->width = width;
    shape->cap = cap;
    shape->identity = identity;
    shape->dashed = dashed;
    shape->lineWidth = width == 0 ? 1.0 : width;
    shape->offset = (width == 0 || width % 2 == 1) ? kFixedOne / 2 : 0;
    if (cap == 0) {
        // As many vertices as keep the polygon within 0.1 pixel of the circle.
        const double radius = shape->lineWidth / 2.0, tolerance = 0.1;
        int n;
        if (tolerance >= 4 * radius)
            n = 1;
        else if (tolerance >= radius)
            n = 4;
        else {
            n = int(std::ceil(2 * M_PI / std::acos(1 - tolerance / radius)));
            n += n % 2;
            n = std::max(n, 4);
        }
        for (int i = 0; i < n; ++i) {
            const double theta = 2 * M_PI * i / double(n);
            shape->penVertices.push_back(FixedPoint{ FixedFromDouble(radius * std::cos(theta)),
                                                     FixedFromDouble(radius * std::sin(theta)) });
        }
        const std::vector<FixedPoint>& v = shape->penVertices;
        for (size_t i = 0; i < v.size(); ++i) {
            const FixedPoint& next = v[i + 1 < v.size() ? i + 1 : 0];
            shape->penEdges.push_back(FixedPoint{ next.x - v[i].x, next.y - v[i].y });
        }
    }
    shape->reach = int(std::ceil(shape->lineWidth * 0.75)) + 2;  // a square cap's corner included
    return shape;
}

void LineRasterizer::BuildOutline(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction,
                                  unsigned bevels)
{
    m_outlineSize = 0;
    if (m_outline.size() < 8 + 2 * shape.penVertices.size())
        m_outline.resize(8 + 2 * shape.penVertices.size());
    Fixed dx = direction.x, dy = direction.y;
    if (dx == 0 && dy == 0) {
        if (shape.cap != 0)
            return;  // nothing to stroke; a round cap still shows its dot
        dx = kFixedOne;
    }
    // The unit direction, as the toolkit rounds it (twice through its
    // matrix when that is not the identity).
    double ux = double(dx) / 256.0, uy = double(dy) / 256.0;
    for (int pass = shape.identity ? 1 : 2; pass > 0; --pass) {
        if (ux == 0.0)
            uy = uy > 0 ? 1.0 : -1.0;
        else if (uy == 0.0)
            ux = ux > 0 ? 1.0 : -1.0;
        else {
            const double length = std::hypot(ux, uy);
            ux /= length;
            uy /= length;
        }
    }
    const double half = shape.lineWidth / 2.0;
    const FixedPoint ccw{ FixedFromDouble(-uy * half), FixedFromDouble(ux * half) };
    const FixedPoint cw{ -ccw.x, -ccw.y };

    // One cap at p, facing (fx, fy), from the side `from` round to the other.
    auto cap = [&](FixedPoint p, Fixed fx, Fixed fy, double vx, double vy, FixedPoint from, FixedPoint to,
                   bool bevel) {
        if (shape.cap == 0 && !bevel) {
            // The pen's vertices the toolkit finds active for the turn from
            // (fx, fy) round the front to its reverse, from the one at the
            // `from` side to the one at the other.
            const std::vector<FixedPoint>& pen = shape.penVertices;
            const int n = int(pen.size());
            int start, stop;
            if (shape.dashed) {
                FindDashCapVertices(shape, fx, fy, start, stop);
                for (int i = start, k = 0; i != stop && k < n; ++k, i = i + 1 == n ? 0 : i + 1)
                    PushOutline(FixedPoint{ p.x + pen[size_t(i)].x, p.y + pen[size_t(i)].y });
                return;
            }
            FindCapVertices(shape, fx, fy, start, stop);
            for (int i = stop, k = 0; i != start && k < n; ++k) {
                i = i + 1 == n ? 0 : i + 1;
                PushOutline(FixedPoint{ p.x + pen[size_t(i)].x, p.y + pen[size_t(i)].y });
            }
        } else if (shape.cap == 2) {
            const Fixed ex = FixedFromDouble(vx * half), ey = FixedFromDouble(vy * half);
            PushOutline(FixedPoint{ p.x + from.x + ex, p.y + from.y + ey });
            PushOutline(FixedPoint{ p.x + to.x + ex, p.y + to.y + ey });
        }
    };
    PushOutline(FixedPoint{ a.x + cw.x, a.y + cw.y });
    PushOutline(FixedPoint{ b.x + cw.x, b.y + cw.y });
    cap(b, dx, dy, ux, uy, cw, ccw, (bevels & 2) != 0);
    PushOutline(FixedPoint{ b.x + ccw.x, b.y + ccw.y });
    PushOutline(FixedPoint{ a.x + ccw.x, a.y + ccw.y });
    cap(a, -dx, -dy, -ux, -uy, ccw, cw, (bevels & 1) != 0);
}

// The edge from p1 to p2 of the outline, cut at the limits: what lies beside
// the box becomes a piece of its side, which keeps the winding right.
void LineRasterizer::AddEdge(FixedPoint p1, FixedPoint p2, const FixedBox& limits)
{
    if (p1.y == p2.y)
        return;
    int dir = 1;
    if (p1.y > p2.y) {
        std::swap(p1, p2);
        dir = -1;
    }
    const FixedBox& box = limits;
    if (p2.y <= box.y1 || p1.y >= box.y2)
        return;
    const FixedPoint topLeft{ box.x1, box.y1 }, bottomLeft{ box.x1, box.y2 };
    const FixedPoint topRight{ box.x2, box.y1 }, bottomRight{ box.x2, box.y2 };
    Fixed topY = std::max(p1.y, box.y1), bottomY = std::min(p2.y, box.y2);
    const Fixed left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    // Where the edge's line meets a column or row, rounded as the toolkit does.
    auto yForX = [&](Fixed x) {
        if (x == p1.x)
            return p1.y;
        if (x == p2.x)
            return p2.y;
        return p1.y + (x - p1.x) * (p2.y - p1.y) / (p2.x - p1.x);
    };
    auto xForY = [&](Fixed y) {
        if (y == p1.y)
            return p1.x;
        if (y == p2.y)
            return p2.x;
        return p1.x + (y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y);
    };
    if (box.x1 <= left && right <= box.x2) {
        PushEdge(p1, p2, topY, bottomY, dir);
    } else if (right <= box.x1) {
        PushEdge(topLeft, bottomLeft, topY, bottomY, dir);
    } else if (box.x2 <= left) {
        PushEdge(topRight, bottomRight, topY, bottomY, dir);
    } else {
        // The parts beside a side become pieces of that side: the side the
        // edge starts beyond is cut from the top, the other from the bottom.
        auto cut = [&](bool leftSide, bool fromTop) {
            const Fixed side = leftSide ? box.x1 : box.x2;
            Fixed y = fromTop ? topY : bottomY;
            if (leftSide ? left < box.x1 : right > box.x2) {
                y = yForX(side);
                const Fixed x = xForY(y);
                if (leftSide ? x < side : x > side)
                    y += fromTop ? 1 : -1;
            }
            const FixedPoint top = leftSide ? topLeft : topRight, bottom = leftSide ? bottomLeft : bottomRight;
            if (fromTop) {
                y = std::min(y, bottomY);
                if (topY < y) {
                    PushEdge(top, bottom, topY, y, dir);
                    topY = y;
                }
            } else {
                y = std::max(y, topY);
                if (bottomY > y) {
                    PushEdge(top, bottom, y, bottomY, dir);
                    bottomY = y;
                }
            }
        };
        const bool downRight = (p1.x <= p2.x) == (p1.y <= p2.y);
        cut(downRight, true);
        cut(!downRight, false);
        if (topY != bottomY)
            PushEdge(p1, p2, topY, bottomY, dir);
    }
}

// The rasteriser in stages: the outline's edges cut at the limits
// (CollectEdges), the rows walked with the edges that serve them
// (RasterizeSortedEdges), and in each stretch of rows between changes of
// those edges, the spans written: a line's straight body (FillParallel,
// which also chooses the rows it may pass over), any two edges (FillPair) or
// many by nonzero winding (FillWinding).
void LineRasterizer::Draw(const LineShape& shape, FixedPoint a, FixedPoint b, const FixedBox& limits,
                          const SpanTarget& target)
{
    if (CollectEdges(shape, a, b, FixedPoint{ b.x - a.x, b.y - a.y }, limits))
        RasterizeSortedEdges(target);
}

void LineRasterizer::Draw(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction,
                          const FixedBox& limits, const SpanTarget& target)
{
    if (CollectEdges(shape, a, b, direction, limits))
        RasterizeSortedEdges(target);
}

void LineRasterizer::Reserve(size_t penVertices)
{
    // An outline has the segment's four corners, two more of each square
    // cap and the round caps' vertices; cutting at the limits makes up to
    // three edges of each of its edges.
    const size_t outline = 8 + 2 * penVertices;
    if (m_outline.size() < outline)
        m_outline.resize(outline);
    m_edges.reserve(3 * outline);
    m_active.reserve(3 * outline);
    m_crossings.reserve(3 * outline);
}

bool LineRasterizer::CollectEdges(const LineShape& shape, FixedPoint a, FixedPoint b, FixedPoint direction,
                                  const FixedBox& limits, unsigned bevels, bool append)
{
    BuildOutline(shape, a, b, direction, bevels);
    if (m_outlineSize < 3)
        return false;
    if (!append)
        m_edges.clear();
    // The outline lies within the pen's reach of the ends.
    const Fixed reach = Fixed(shape.reach) * kFixedOne;
    if (std::min(a.x, b.x) - reach >= limits.x1 && std::max(a.x, b.x) + reach <= limits.x2 &&
        std::min(a.y, b.y) - reach >= limits.y1 && std::max(a.y, b.y) + reach <= limits.y2) {
        // Nothing to cut.
        for (size_t i = 0; i < m_outlineSize; ++i) {
            const FixedPoint p1 = m_outline[i], p2 = m_outline[i + 1 < m_outlineSize ? i + 1 : 0];
            if (p1.y < p2.y)
                PushEdge(p1, p2, p1.y, p2.y, 1);
            else if (p1.y > p2.y)
                PushEdge(p2, p1, p2.y, p1.y, -1);
        }
    } else {
        for (size_t i = 0; i < m_outlineSize; ++i)
            AddEdge(m_outline[i], m_outline[i + 1 < m_outlineSize ? i + 1 : 0], limits);
    }
    return !m_edges.empty();
}

namespace {

// One row down an edge. Without a branch: the carry is as likely as not.
inline void StepRow(Fixed& x, Fixed& rem, Fixed quo1, Fixed remLessDy, Fixed dy)
{
    rem += remLessDy;
    const Fixed borrow = rem >> 63;  // -1 when no carry
    x += quo1 + borrow;
    rem += dy & borrow;
}

} // namespace

void LineRasterizer::Advance(Active& act)
{
    StepRow(act.x, act.rem, act.stepQuo + 1, act.stepRem - act.dy, act.dy);
}

void LineRasterizer::RasterizeSortedEdges(const SpanTarget& target)
{
    // Each edge serves the rows whose centres lie in [top, bottom); x is
    // taken 1/256 above the centre and floored.
    const long long rowEnd = target.bottom;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& e, const Edge& f) { return e.top < f.top; });
    m_active.clear();
    size_t next = 0;
    long long row = std::max(PixelAt(m_edges[0].top), target.top);
    while (row < rowEnd) {
        next = JoinEdges(next, row, rowEnd);
        if (m_active.empty()) {
            if (next >= m_edges.size())
                break;
            row = std::max(row + 1, PixelAt(m_edges[next].top));
            continue;
        }
        // The rows up to the next change of the active edges.
        long long stop = rowEnd;
        for (const Active& act : m_active)
            stop = std::min(stop, act.endRow);
        if (next < m_edges.size())
            stop = std::min(stop, std::max(PixelAt(m_edges[next].top), row + 1));
        if (m_active.size() == 2 && m_active[0].dir + m_active[1].dir == 0) {
            const Active &e0 = m_active[0], &e1 = m_active[1];
            if (e0.dy == e1.dy && e0.stepQuo == e1.stepQuo && e0.stepRem == e1.stepRem)
                row = FillParallel(row, stop, target);
            else
                row = FillPair(row, stop, target);
        } else {
            row = FillWinding(row, stop, target);
        }
        RetireEdges(row);
    }
}

size_t LineRasterizer::JoinEdges(size_t next, long long row, long long rowEnd)
{
    for (; next < m_edges.size() && PixelAt(m_edges[next].top) <= row; ++next) {
        const Edge& e = m_edges[next];
        const long long endRow = std::min(PixelAt(e.bottom), rowEnd);
        if (endRow <= row)
            continue;
        Active act;
        act.dir = e.dir;
        act.endRow = endRow;
        act.dy = e.dy;
        const Fixed num = (Fixed(row) * kFixedOne + kFixedOne / 2 - 1 - e.p1.y) * e.dx;
        const Fixed quo = FloorDiv(num, e.dy);
        act.x = e.p1.x + quo;
        act.rem = num - quo * e.dy;
        if (endRow > row + 1) {
            act.stepQuo = FloorDiv(e.dx * kFixedOne, e.dy);
            act.stepRem = e.dx * kFixedOne - act.stepQuo * e.dy;
        } else {
            act.stepQuo = act.stepRem = 0;  // never steps
        }
        m_active.push_back(act);
    }
    return next;
}

void LineRasterizer::RetireEdges(long long row)
{
    // Edges that end go; the others step on to the next row.
    size_t kept = 0;
    for (size_t k = 0; k < m_active.size(); ++k) {
        Active act = m_active[k];
        if (act.endRow <= row)
            continue;
        Advance(act);
        m_active[kept++] = act;
    }
    m_active.resize(kept);
}

namespace {

// A stretch of k rows down the two parallel edges of a line's body: x moves
// by `quo` (plus one when the remainder passes dy) past it, and by
// `quoLast` to its last row.
struct RowBand {
    long long rows;
    Fixed quoLast, remLast;
    Fixed quo, rem;
};

// The two parallel edges of a line's body, row by row, kept to a few
// registers: the hot loop of long lines.
struct ParallelEdges {
    Fixed x0, r0, x1, r1;
    Fixed quo1, remLessDy, dy;  // one row's step
    Fixed stepQuo, stepRem;
    long long row, base;        // the row and where it starts in the pixels

    // k * stepRem / dy and its remainder for k up to 64 (stepRem < dy): a
    // quotient below 64, found by shifts sooner than divided.
    void SmallDivide(Fixed n, Fixed& quotient, Fixed& remainder) const
    {
        quotient = 0;
        for (int shift = 5; shift >= 0; --shift)
            if (n >= dy << shift) {
                n -= dy << shift;
                quotient += Fixed(1) << shift;
            }
        remainder = n;
    }
    RowBand BandOf(long long k) const
    {
        RowBand band{ k, (k - 1) * stepQuo, 0, k * stepQuo, 0 };
        Fixed quotient;
        SmallDivide((k - 1) * stepRem, quotient, band.remLast);
        band.quoLast += quotient;
        SmallDivide(k * stepRem, quotient, band.rem);
        band.quo += quotient;
        return band;
    }
    // The columns [lo, hi) the band's spans reach, within [left, right): a
    // straight band reaches farthest on its first and last rows.
    void Reach(const RowBand& band, long long left, long long right, long long& lo, long long& hi) const
    {
        const Fixed x0Last = x0 + band.quoLast + (r0 + band.remLast >= dy);
        const Fixed x1Last = x1 + band.quoLast + (r1 + band.remLast >= dy);
        lo = std::max(std::min(std::min(PixelAt(x0), PixelAt(x0Last)), std::min(PixelAt(x1), PixelAt(x1Last))), left);
        hi = std::min(std::max(std::max(PixelAt(x0), PixelAt(x0Last)), std::max(PixelAt(x1), PixelAt(x1Last))), right);
    }
    void Pass(const RowBand& band, long long stride)
    {
        row += band.rows;
        base += band.rows * stride;
        r0 += band.rem;
        x0 += band.quo + (r0 >= dy);
        r0 -= r0 >= dy ? dy : 0;
        r1 += band.rem;
        x1 += band.quo + (r1 >= dy);
        r1 -= r1 >= dy ? dy : 0;
    }
    void Next(long long stride)
    {
        base += stride;
        StepRow(x0, r0, quo1, remLessDy, dy);
        StepRow(x1, r1, quo1, remLessDy, dy);
    }
};

// Which rows of a line's body need no writing: a band of 64 rows (one row
// of blocks), or else of eight rows (one row of tiles), whose spans all lie
// in full blocks or tiles is passed over whole, so that the long middle of a
// line across a full region costs a few looks. Never the last rows of the
// stretch: it ends with the edges on its last row. True when a band was
// passed over.
inline bool PassFullBand(ParallelEdges& edges, long long stop, const SpanTarget& target, const RowBand& tileBand,
                         const RowBand& blockBand)
{
    const long long row = edges.row;
    if (((row - target.originY) & 7) != 0)
        return false;
    long long lo, hi;
    if (target.fullBlocks && ((row - target.originY) & 63) == 0 && stop - row > 64) {
        edges.Reach(blockBand, target.left, target.right, lo, hi);
        if (lo >= hi || target.BlocksFull(row, lo, hi)) {
            edges.Pass(blockBand, target.stride);
            return true;
        }
    }
    if (stop - row > 8) {
        edges.Reach(tileBand, target.left, target.right, lo, hi);
        if (lo >= hi || target.AlreadyFull(row, lo, hi)) {
            edges.Pass(tileBand, target.stride);
            return true;
        }
    }
    return false;
}

} // namespace

long long LineRasterizer::FillParallel(long long row, long long stop, const SpanTarget& target)
{
    Active& a0 = m_active[0];
    Active& a1 = m_active[1];
    ParallelEdges edges{ a0.x, a0.rem, a1.x, a1.rem, a0.stepQuo + 1, a0.stepRem - a0.dy, a0.dy,
                         a0.stepQuo, a0.stepRem, row, (row - target.originY) * target.stride - target.originX };
    const long long left = target.left, right = target.right;
    unsigned* const pixels = target.pixels;
    const unsigned value = target.value;
    const unsigned long long* const tiles = target.fullTiles;
    RowBand tileBand{ 8, 0, 0, 0, 0 }, blockBand{ 64, 0, 0, 0, 0 };
    if (tiles) {
        tileBand = edges.BandOf(8);
        if (target.fullBlocks)
            blockBand = edges.BandOf(64);
    }
    long long written = 0;
    for (;;) {
        if (tiles && PassFullBand(edges, stop, target, tileBand, blockBand))
            continue;
        long long from = PixelAt(edges.x0), to = PixelAt(edges.x1);
        if (from > to)
            std::swap(from, to);
        from = std::max(from, left);
        to = std::min(to, right);
        // Where the picture is already full of this colour (dense drawings
        // of one pen come back over their pixels again and again), or where
        // later pieces took every pixel, there is nothing to write; a span of
        // a few pixels is written sooner than looked up.
        if (from < to && !(tiles && to - from > 8 && target.AlreadyFull(edges.row, from, to))) {
            if (target.under)
                target.under->PutSpan(edges.row - target.originY, from - target.originX, to - target.originX, value);
            else
                for (long long x = from; x < to; ++x)
                    pixels[edges.base + x] = value;
            ++written;
        }
        if (++edges.row >= stop)
            break;
        edges.Next(target.stride);
    }
    a0.x = edges.x0;
    a0.rem = edges.r0;
    a1.x = edges.x1;
    a1.rem = edges.r1;
    if (target.rowsWritten)
        *target.rowsWritten += written;
    return edges.row;
}

long long LineRasterizer::FillPair(long long row, long long stop, const SpanTarget& target)
{
    Active e0 = m_active[0], e1 = m_active[1];
    for (;;) {
        long long from = PixelAt(e0.x), to = PixelAt(e1.x);
        if (from > to)
            std::swap(from, to);
        target.Fill(row, from, to);
        if (++row >= stop)
            break;
        Advance(e0);
        Advance(e1);
    }
    m_active[0] = e0;
    m_active[1] = e1;
    return row;
}

long long LineRasterizer::FillWinding(long long row, long long stop, const SpanTarget& target)
{
    for (;;) {
        m_crossings.clear();
        for (const Active& act : m_active)
            m_crossings.push_back(std::make_pair(PixelAt(act.x), act.dir));
        std::sort(m_crossings.begin(), m_crossings.end());
        int winding = 0;
        bool open = false;
        long long start = 0;
        for (size_t k = 0; k < m_crossings.size(); ++k) {
            const long long x = m_crossings[k].first;
            winding += m_crossings[k].second;
            if (winding == 0) {
                // A gap of up to one pixel to the next span is bridged.
                if (open && (k + 1 == m_crossings.size() || m_crossings[k + 1].first > x + 1)) {
                    target.Fill(row, start, x);
                    open = false;
                }
            } else if (!open) {
                open = true;
                start = x;
            }
        }
        if (++row >= stop)
            break;
        for (Active& act : m_active)
            Advance(act);
    }
    return row;
}

const StepTable::Entry& LineRasterizer::MakeStep(LineShape& shape, int dx, int dy)
{
    StepTable& table = shape.steps;
    if (table.entries.empty())
        table.entries.resize(size_t(2 * kMaxStepDx + 1) * kStepRows);
    StepTable::Entry& entry = table.entries[StepTable::Index(dx, dy)];
    if (entry.first >= 0)
        return entry;
    // Laid into a scratch array round the step, then read back a row at a
    // time.
    const long long margin = shape.reach + 1;
    const long long left = std::min(dx, 0) - margin, top = std::min(dy, 0) - margin;
    const long long right = std::max(dx, 0) + margin + 1, bottom = std::max(dy, 0) + margin + 1;
    const long long width = right - left;
    m_scratch.assign(size_t(width * (bottom - top)), 0u);
    const Fixed big = Fixed(1) << 20;
    const FixedBox open{ -big, -big, big, big };
    const SpanTarget target{ m_scratch.data(), width, left, top, left, top, right, bottom, 1u, nullptr, 0,
                             nullptr,          0,     nullptr, nullptr };
    const FixedPoint a{ shape.offset, shape.offset };
    const FixedPoint b{ Fixed(dx) * kFixedOne + shape.offset, Fixed(dy) * kFixedOne + shape.offset };
    Draw(shape, a, b, open, target);
    const int first = int(table.spans.size());
    for (long long y = top; y < bottom; ++y) {
        const unsigned* row = m_scratch.data() + (y - top) * width - left;
        for (long long x = left; x < right;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const long long from = x;
            while (x < right && row[x])
                ++x;
            table.spans.push_back(StepSpan{ short(y), short(from), short(x) });
        }
    }
    entry.count = int(table.spans.size()) - first;
    entry.first = first;
    return entry;
}

} // namespace dcraster
