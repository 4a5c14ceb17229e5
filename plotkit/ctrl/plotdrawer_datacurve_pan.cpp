#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/ctrl/private/plotpoints.h"
#include "plotkit/ctrl/private/plotpan.h"
#include "plotkit/ctrl/private/plotspline.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/range.h"
#include "plotkit/data/rangeselection.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

// What a whole-pixel move of the view damages of a data curve: the lines
// an edge the move crosses cuts, and a spline whose lines do not move with
// the pixels.
namespace {

// The points a drawing whose points within cull are visible feeds its
// spline: from two before its first on, up to the one after its last; -1s
// when it feeds none.
void FedEnds(wxPlotData& data, const wxRect2DDouble& cull, int ends[2])
{
    const int count = data.GetCount();
    int first = 0, last = 0;
    ends[0] = ends[1] = -1;
    if (wxPlotVisibleRange(data, cull, first, last)) {
        ends[0] = first > 1 ? first - 2 : 0;
        ends[1] = std::min(last, count - 1);
    }
}

// Whether the pixels of the points lo..hi move from the view `was` to the
// view `now` by (dx, dy) exactly and stay below a size that keeps every
// value of the subdivision exact in a double (averages of integers, a few
// dozen halvings deep at most), so that both drawings subdivide alike and
// draw the same lines moved.
bool PointsMoveExactly(const wxPlotData& data, int lo, int hi, const wxPlotTransform& was, const wxPlotTransform& now,
                       int dx, int dy, const wxRect& area)
{
    const int kSmall = 1 << 14;
    const bool rowsAcross = dy == 0, columnsAcross = dx == 0;
    const double* xs = data.GetXArray();
    const double* ys = data.GetYArray();
    for (int j = lo; j <= hi; ++j) {
        const int c0 = was.XToPixel(xs[j]), r0 = was.YToPixel(ys[j]);
        const int c1 = now.XToPixel(xs[j]), r1 = now.YToPixel(ys[j]);
        if (c1 != (long long)c0 + dx || r1 != (long long)r0 + dy)
            return false;
        if (std::abs(c0) >= kSmall || std::abs(r0) >= kSmall || std::abs(c1) >= kSmall || std::abs(r1) >= kSmall)
            return false;
        // Along an edge the move does not cross, the kept pixels reach the
        // edge: a piece of the spline that leaves the area there is cut
        // where rounding may differ. The spline keeps within its points.
        if ((rowsAcross && (r1 < area.y || r1 > area.GetBottom() + 1)) ||
            (columnsAcross && (c1 < area.x || c1 > area.GetRight() + 1)))
            return false;
    }
    return true;
}

// Every line is shorter than the flatness, save the first (from the first
// point fed to the middle of its segment) and the last (from the middle of
// the last segment to the last point fed): whether those keep off k (the
// kept pixels widened by the ink) in the drawings before (xf[0], its pixels
// moved by (dx, dy)) and after (xf[1]) the move. The others, short, meet
// the kept pixels only well inside the area, uncut. ends are each
// drawing's FedEnds.
bool EndLinesKeepOff(const wxPlotData& data, const wxPlotTransform xf[2], const int ends[2][2], bool sameOrigin,
                     int dx, int dy, const wxRect& area, const wxRect& k)
{
    const double* xs = data.GetXArray();
    const double* ys = data.GetYArray();
    auto clear = [&k](int x0, int y0, int x1, int y1) {
        return std::max(x0, x1) < k.x || std::min(x0, x1) > k.GetRight() || std::max(y0, y1) < k.y ||
               std::min(y0, y1) > k.GetBottom();
    };
    for (int v = 0; v < 2; ++v) {
        const int a = ends[v][0], b = ends[v][1];
        if (a < 0)
            continue;
        const wxPlotTransform& t0 = xf[v];
        const int sx = v == 0 ? dx : 0, sy = v == 0 ? dy : 0;
        auto px = [&](int j) { return t0.XToPixel(xs[j]) + sx; };
        auto py = [&](int j) { return t0.YToPixel(ys[j]) + sy; };
        // (Uncut by the area's edges in either drawing: a cut where an edge
        // moves would move the whole line's pixels.)
        auto uncut = [&](int j, int k2) {
            for (int w = 0; w < 2; ++w) {
                const wxPlotTransform& t = xf[w];
                const int x0 = t.XToPixel(xs[j]), y0 = t.YToPixel(ys[j]);
                const int x1 = (x0 + t.XToPixel(xs[k2])) / 2, y1 = (y0 + t.YToPixel(ys[k2])) / 2;
                const wxRect inner = wxRect(area).Deflate(wxPlotPan::kCutRounding);
                if (!inner.Contains(x0, y0) || !inner.Contains(x1, y1))
                    return false;
            }
            return true;
        };
        // (From one origin, an end both drawings start or stop at draws the
        // same line moved.)
        const bool sameFirst = sameOrigin && ends[0][0] == ends[1][0] && uncut(a, a + 1);
        const bool sameLast = sameOrigin && ends[0][1] == ends[1][1] && uncut(b, b - 1);
        if ((!sameFirst && (!clear(px(a), py(a), (px(a) + px(a + 1)) / 2 + 1, (py(a) + py(a + 1)) / 2 + 1) ||
                            !clear(px(a), py(a), (px(a) + px(a + 1)) / 2 - 1, (py(a) + py(a + 1)) / 2 - 1))) ||
            (!sameLast && (!clear(px(b), py(b), (px(b - 1) + px(b)) / 2 + 1, (py(b - 1) + py(b)) / 2 + 1) ||
                           !clear(px(b), py(b), (px(b - 1) + px(b)) / 2 - 1, (py(b - 1) + py(b)) / 2 - 1))))
            return false;
    }
    return true;
}

} // namespace

bool wxPlotDrawerDataCurve::SplineMoves(wxPlotData* data, int curveIndex, const wxPlotTransform& was,
                                        const wxPlotTransform& now, int dx, int dy, const wxRect& kept) const
{
    OwnerView before, after;
    if (!data || !data->Ok() || data->GetCount() < 2 || !m_owner || !GetOwnerView(before, was) ||
        !GetOwnerView(after, now))
        return false;
    // Whole drawings are compared, whatever piece the drawer drew last.
    before.paintRect = before.area;
    after.paintRect = after.area;
    const wxIntRangeSelection* selection = m_owner->GetDataCurveSelection(curveIndex);
    if (selection && selection->GetCount() > 0)
        return false;
    const int count = data->GetCount();
    const int reach = GetInkReach(data, curveIndex);
    int ends[2][2];
    FedEnds(*data, before.CullRect(reach), ends[0]);
    FedEnds(*data, after.CullRect(reach), ends[1]);
    // The points either drawing feeds.
    int lo = count, hi = -1;
    for (int v = 0; v < 2; ++v) {
        if (ends[v][0] >= 0) {
            lo = std::min(lo, ends[v][0]);
            hi = std::max(hi, ends[v][1]);
        }
    }
    if (hi < lo)
        return true;

    // Views that map from one origin (a pan drag's) make the spline in the
    // same pixels and draw it shifted: the same lines moved, cuts included.
    const bool sameOrigin = was.viewX == now.viewX && was.viewY == now.viewY && was.zoomX == now.zoomX &&
                            was.zoomY == now.zoomY && was.areaHeight == now.areaHeight;
    if (!sameOrigin && !PointsMoveExactly(*data, lo, hi, was, now, dx, dy, after.area))
        return false;

    const wxPlotTransform xf[2] = {before.xf, after.xf};
    return EndLinesKeepOff(*data, xf, ends, sameOrigin, dx, dy, after.area, wxRect(kept).Inflate(reach + wxPlotPan::kEndRounding));
}

namespace {

// Whether the lines `was` drawn before a move by (dx, dy) and the lines `is`
// drawn after it are the same, in the same order, wherever their ink
// (reaching `reach` beyond the line) meets `kept`, the pixels that are moved
// and not drawn again.
bool SameLinesWithin(const std::vector<wxPlotSplineLine>& was, const std::vector<wxPlotSplineLine>& is, int dx,
                     int dy, const wxRect& kept, int reach)
{
    if (kept.IsEmpty())
        return true;
    const wxRect k = wxRect(kept).Inflate(reach);
    auto meets = [&k](const wxPlotSplineLine& l) {
        return std::max(l.x0, l.x1) >= k.x && std::min(l.x0, l.x1) <= k.GetRight() && std::max(l.y0, l.y1) >= k.y &&
               std::min(l.y0, l.y1) <= k.GetBottom();
    };
    size_t i = 0, j = 0;
    for (;;) {
        wxPlotSplineLine a{};
        bool haveA = false;
        for (; i < was.size() && !haveA; ++i) {
            a = was[i];
            a.x0 += dx;
            a.x1 += dx;
            a.y0 += dy;
            a.y1 += dy;
            haveA = meets(a);
        }
        bool haveB = false;
        for (; j < is.size() && !haveB; ++j)
            haveB = meets(is[j]);
        if (haveA != haveB)
            return false;
        if (!haveA)
            return true;
        if (!(a == is[j - 1]))
            return false;
    }
}

} // namespace

namespace {

// The segments (j - 1, j) of data a move may cut by an edge it crosses, j
// in [from, to) of one range or the other. Over x-ordered data (whose
// columns never fall as j grows) those that lie far left or right of either
// view move whole, and in a move sideways so do those whose ends both lie
// in the columns both views show: halving finds the rest, by the edges (in
// a move up or down, the top and bottom edges may cut lines anywhere
// between). Over other data, all of them.
struct SegmentRanges {
    int from[2], to[2];
};

SegmentRanges SegmentsNearCrossedEdges(const wxPlotData& data, const wxPlotPan& pan, int width)
{
    const int n = int(data.GetCount());
    if (!(pan.was.zoomX > 0) || !data.IsXOrdered())
        return SegmentRanges{ { 1, n }, { n, n } };
    const double* xs = data.GetXArray();
    // The first point whose column is not `before` the edge.
    auto firstIndex = [&](auto before) {
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (before(pan.was.ColumnOf(xs[mid])))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // (As far beyond as LineMoves tells.)
    const double m = width + double(wxPlotPan::kEndRounding);
    const double farLeft = pan.either.x - m, farRight = pan.either.GetRight() + m;
    const double left = pan.both.x, right = pan.both.GetRight();
    const int c = firstIndex([farLeft](double col) { return col < farLeft; });
    const int a = firstIndex([left](double col) { return col < left; });
    const int b = firstIndex([right](double col) { return col <= right; });
    const int d = firstIndex([farRight](double col) { return col <= farRight; });
    // Segment j ends left of farLeft for j < c, starts in the columns both
    // views show for j > a and ends there for j < b, starts right of
    // farRight for j > d.
    if (pan.dy != 0)
        return SegmentRanges{ { std::max(c, 1), n }, { std::min(d + 1, n), n } };
    const int leftEnd = std::min(a + 1, n), rightStart = std::max(b, leftEnd);
    return SegmentRanges{ { std::max(c, 1), rightStart }, { leftEnd, std::min(d + 1, n) } };
}

} // namespace

void wxPlotDrawerDataCurve::AnswerLinesPan(const wxPlotData& data, const wxPlotPan& pan, int width, int reach,
                                           wxPlotPanDamage& damage) const
{
    const double* xs = data.GetXArray();
    const double* ys = data.GetYArray();
    const wxRect kept = pan.Kept(width);
    const SegmentRanges ranges = SegmentsNearCrossedEdges(data, pan, width);
    // Neighbouring cut lines mostly share their pixels: one piece holds
    // them while they overlap.
    wxRect piece;
    auto flush = [&]() {
        damage.Add(piece);
        piece = wxRect();
    };
    auto look = [&](int j) {
        const double px = pan.was.ColumnOf(xs[j - 1]), py = pan.was.RowOf(ys[j - 1]);
        const double qx = pan.was.ColumnOf(xs[j]), qy = pan.was.RowOf(ys[j]);
        if (pan.OnlyAlongStillEdges(px, py, qx, qy) || pan.LineMoves(px, py, qx, qy, width))
            return;
        const wxRect ink = pan.LineInk(px, py, qx, qy, reach, kept);
        if (ink.IsEmpty())
            return;
        if (!piece.IsEmpty() && !piece.Intersects(ink))
            flush();
        piece.Union(ink);
    };
    // (Lines all over the area, as scattered data draw, soon make too many
    // pieces or one too large: the area is drawn whole then.)
    auto tooMuch = [&]() {
        return damage.GetRects().size() > wxPlotPanDamage::kMaxPieces ||
               2LL * piece.width * piece.height > (long long)pan.area.width * pan.area.height;
    };
    for (int r = 0; r < 2; ++r)
        for (int j = ranges.from[r]; j < ranges.to[r] && !tooMuch(); ++j)
            look(j);
    if (tooMuch()) {
        damage.RedrawWhole();
        return;
    }
    flush();
}

void wxPlotDrawerDataCurve::AnswerPan(wxPlotData* data, int curveIndex, const wxPlotPan& pan,
                                      wxPlotPanDamage& damage) const
{
    if (!data || !data->Ok() || !m_owner)
        return;
    int width = 0, reach = 0;
    for (int type : { wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED }) {
        const wxGenericPen& pen = data->GetPen(type);
        width = std::max(width, pen.Ok() ? pen.GetWidth() : 1);
        reach = std::max(reach, wxPlotPenInkReach(pen.ToPen()));
    }
    damage.ReachEdges(width);
    // A line the area's edge cuts is drawn from where the cut falls, rounded
    // to a pixel: cut in one view and not (or elsewhere) in the other, it
    // may light other pixels all along its ink.
    if (m_owner->GetDrawLines())
        AnswerLinesPan(*data, pan, width, reach, damage);
    if (damage.IsWhole())
        return;
    const wxRect kept = pan.Kept(width);
    if (!m_owner->GetDrawSpline() || SplineMoves(data, curveIndex, pan.was, pan.now, pan.dx, pan.dy, kept))
        return;
    // Making and comparing both views' lines costs several times drawing
    // them: only a small spline is worth it (beside other curves that a
    // full redraw would draw again). Calibrated by bench/plotdrawer_bench's
    // BM_PanSplineBySize rows (a selected spline panned, compared against
    // drawn whole: /n/0 against /n/1).
    const int kMaxComparedSplinePoints = 4096;
    if (data->GetCount() > kMaxComparedSplinePoints) {
        damage.RedrawWhole();
        return;
    }
    std::vector<wxPlotSplineLine> linesWere, linesAre;
    GetSplineLines(data, curveIndex, pan.was, pan.viewWas, linesWere);
    GetSplineLines(data, curveIndex, pan.now, pan.viewNow, linesAre);
    if (!SameLinesWithin(linesWere, linesAre, pan.dx, pan.dy, kept, reach))
        damage.RedrawWhole();
}
