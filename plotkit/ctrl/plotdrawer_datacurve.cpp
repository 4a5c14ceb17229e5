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

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerDataCurve, wxPlotDrawerBase);

namespace {

// The spline is subdivided until its pieces are this flat, in pixels. It
// sets the curve's look, not a cost: changing it changes the pixels.
const double kSplineFlatness = 4.0;

// Selects pen for what the spline draws next.
void SelectSplinePen(SplineDrawState& st, const wxPen& pen)
{
    if (st.sink)
        st.sink->SetPen(pen);
    else if (st.dc)
        st.dc->SetPen(pen);
}

// One straight piece of the spline, clipped to the drawing rectangle. The pen
// follows the selection of the piece's (unclipped) middle column.
void DrawSplineLine(SplineDrawState& st, double ax, double ay, double bx, double by,
                    bool& selected, bool& penChanged)
{
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (ClipLine(&x0, &y0, &x1, &y1, st.clipRect) == wxCLIPLINE_REJECT)
        return;
    if (st.pixelSelection) {
        const bool inSelection = st.pixelSelection->FindRange((ax + bx) / 2.0 + st.shiftX) != -1;
        if (inSelection != selected) {
            selected = inSelection;
            SelectSplinePen(st, selected ? st.selectedPen : st.curvePen);
            penChanged = true;
        }
    }
    const int px0 = wxPlotTransform::Shifted(wxPlotClampToPixel(x0), st.shiftX);
    const int py0 = wxPlotTransform::Shifted(wxPlotClampToPixel(y0), st.shiftY);
    const int px1 = wxPlotTransform::Shifted(wxPlotClampToPixel(x1), st.shiftX);
    const int py1 = wxPlotTransform::Shifted(wxPlotClampToPixel(y1), st.shiftY);
    if (st.lines)
        st.lines->push_back(wxPlotSplineLine{ st.point, px0, py0, px1, py1,
                                              selected ? wxPlotSplineLine::SELECTED_PEN
                                                       : wxPlotSplineLine::CURVE_PEN });
    else if (st.sink)
        st.sink->AddSegment(px0, py0, px1, py1);
    else
        st.dc->DrawLine(px0, py0, px1, py1);
}

} // namespace

bool wxPlotVisibleRange(wxPlotData& data, const wxRect2DDouble& clip, int& first, int& last)
{
    // Nothing of the data can reach the rectangle (touching edges overlap).
    const wxRect2DDouble bounds = data.GetBoundingRect();
    if (std::max(bounds.m_x, clip.m_x) > std::min(bounds.m_x + bounds.m_width, clip.m_x + clip.m_width) ||
        std::max(bounds.m_y, clip.m_y) > std::min(bounds.m_y + bounds.m_height, clip.m_y + clip.m_height))
        return false;
    const int count = data.GetCount();
    first = 0;
    last = count;
    if (data.IsXOrdered()) {
        first = std::max(data.FindIndexOfX(clip.m_x, wxPLOTDATA_FIND_BELOW), 0);
        last = std::min(data.FindIndexOfX(clip.m_x + clip.m_width, wxPLOTDATA_FIND_ABOVE) + 1, count);
    }
    return first < last;
}

namespace {

// Which pen: the selected index ranges, walked alongside the points. The
// current range is [Min(), Max()], or none (-1, -1).
class SelectionRuns
{
public:
    SelectionRuns(const wxIntRangeSelection* selection, int first)
        : m_sel(selection), m_count(selection ? selection->GetCount() : 0)
    {
        while (m_idx < m_count && m_sel->RangeAt(m_idx).m_max < first)
            ++m_idx;
        Take();
    }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Index() const { return m_idx; }
    bool Contains(int j) const { return j >= m_min && j <= m_max; }
    // After the point Max(): on to the next range (the last one stays).
    void Advance()
    {
        if (m_idx < m_count - 1) {
            ++m_idx;
            Take();
        }
    }
    // The next point after j where the pen changes, or last.
    int NextChange(int j, int last) const
    {
        const int boundary = j <= m_min ? m_min : (j <= m_max ? m_max : last);
        return std::min(last, boundary < j ? last : boundary);
    }

private:
    void Take()
    {
        if (m_idx < m_count) {
            m_min = m_sel->RangeAt(m_idx).m_min;
            m_max = m_sel->RangeAt(m_idx).m_max;
        }
    }
    const wxIntRangeSelection* m_sel;
    int m_count;
    int m_idx = 0;
    int m_min = -1, m_max = -1;
};

// A segment of the walk in pixels and how the view cut it (a set of
// wxCLIPLINE_ bits; wxCLIPLINE_REJECT: none of it is in the view).
struct PixelSegment {
    int clip;
    int x0, y0, x1, y1;
    bool Moved() const { return x0 != x1 || y0 != y1; }
};

// The rows a run of points visits inside one pixel column.
struct ColumnSpan {
    int next;         // the point after the run
    int lo, hi, end;  // the rows visited, and the row of the run's last point
};

// The points from j on (up to stop) that lie in the view (left to right,
// bottom to top) and in pixel column px, walked from row py. The arguments
// are plain values, which the loop over millions of points keeps in
// registers; inlined where it is used, as a call for every column (every
// few points, with gaps) would cost more than its loop.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline ColumnSpan SpanInColumn(const double* xs, const double* ys, int j, int stop, const wxPlotTransform xf,
                        double left, double right, double bottom, double top, int px, int py)
{
    int k = j, lo = py, hi = py, end = py;
    for (; k < stop; ++k) {
        const double x = xs[k], y = ys[k];
        if (!(x >= left && x <= right && y >= bottom && y <= top) || xf.XToPixel(x) != px)
            break;
        const int row = xf.YToPixel(y);
        lo = std::min(lo, row);
        hi = std::max(hi, row);
        end = row;
    }
    return ColumnSpan{ k, lo, hi, end };
}

// The rows of the points from j on (up to stop) that lie in the view and in
// pixel column px, walked from row `row`, each one at another row than the
// one before: up to `room` of them into rows. As in SpanInColumn, plain
// values, and the sink called between chunks only, keep the loop in
// registers.
struct ColumnRows {
    int next;   // the point after those looked at
    int count;  // rows found
    int last;   // the row of the last point looked at
};
ColumnRows RowsInColumn(const double* xs, const double* ys, int j, int stop, const wxPlotTransform xf,
                        double left, double right, double bottom, double top, int px, int row, int* rows, int room)
{
    int k = j, n = 0;
    for (; k < stop && n < room; ++k) {
        const double x = xs[k], y = ys[k];
        if (!(x >= left && x <= right && y >= bottom && y <= top) || xf.XToPixel(x) != px)
            break;
        // Written in any case, kept when the row moved: dense data stay on
        // their row at random.
        const int r = xf.YToPixel(y);
        rows[n] = r;
        n += r != row;
        row = r;
    }
    return ColumnRows{ k, n, row };
}

// Where: the walk over the points in pixels, clipped to the view. It stands
// at the last point, in plot units, and knows its pixel while it lies in the
// view: segments whose ends both lie in the view need no clipping, and their
// start pixel is the end pixel of the segment before.
class PixelWalk
{
public:
    PixelWalk(const wxPlotTransform& xf, const wxRect2DDouble& view, double x, double y)
        : m_xf(xf), m_view(view), m_left(view.m_x), m_right(view.m_x + view.m_width), m_bottom(view.m_y),
          m_top(view.m_y + view.m_height), m_x(x), m_y(y), m_inView(InView(x, y)),
          m_px(m_inView ? Column(x) : 0), m_py(m_inView ? Row(y) : 0)
    {
    }

    int Column(double x) const { return m_xf.XToPixel(x); }
    int Row(double y) const { return m_xf.YToPixel(y); }
    bool InView(double x, double y) const { return x >= m_left && x <= m_right && y >= m_bottom && y <= m_top; }

    // (x, y) becomes the last point, as a step to it leaves the walk.
    void JumpTo(double x, double y)
    {
        m_inView = InView(x, y);
        if (m_inView) {
            m_px = Column(x);
            m_py = Row(y);
        }
        m_x = x;
        m_y = y;
    }

    // The segment from the last point to (x, y), which becomes the last.
    PixelSegment StepTo(double x, double y)
    {
        const bool inView = InView(x, y);
        PixelSegment s;
        if (m_inView && inView) {
            s = PixelSegment{ wxCLIPLINE_NONE, m_px, m_py, Column(x), Row(y) };
        } else {
            double cx0 = m_x, cy0 = m_y, cx1 = x, cy1 = y;
            const int clip = ClipLine(&cx0, &cy0, &cx1, &cy1, m_view);
            s = PixelSegment{ clip, Column(cx0), Row(cy0), Column(cx1), Row(cy1) };
        }
        if (inView) {
            m_px = s.x1;
            m_py = s.y1;
        }
        m_inView = inView;
        m_x = x;
        m_y = y;
        return s;
    }

    // Points from j on (up to stop) that stay in the pixel column of the last
    // point, folded into the sink as vertical spans without segment work;
    // the index after them. Only while the last point lies in the view and
    // the sink merges columns.
    int FoldColumn(const double* xs, const double* ys, int j, int stop, wxDCPlotSink& sink)
    {
        for (;;) {
            const ColumnSpan span =
                SpanInColumn(xs, ys, j, stop, m_xf, m_left, m_right, m_bottom, m_top, m_px, m_py);
            if (span.next > j) {
                sink.AddColumnSpan(m_px, span.lo, span.hi, span.end);
                m_py = span.end;
                m_x = xs[span.next - 1];
                m_y = ys[span.next - 1];
            }
            j = span.next;
            // A gap (points that are not numbers: no segment reaches or
            // leaves them) followed by a point of the same column: the fold
            // goes on from that point, the sink joining the spans that meet.
            int after = j;
            while (after < stop && !(std::isfinite(xs[after]) && std::isfinite(ys[after])))
                ++after;
            if (after == j || after >= stop || !InView(xs[after], ys[after]) || Column(xs[after]) != m_px)
                return j;
            m_py = Row(ys[after]);
            m_x = xs[after];
            m_y = ys[after];
            j = after + 1;
        }
    }
    bool CanFold(const wxDCPlotSink& sink) const { return m_inView && sink.MergesColumns(); }

    // The same for a sink that takes segments many at a time: the steps
    // between the pixels of the points from j on (up to stop) handed on in
    // chunks, none from a pixel to itself, the points that stay in a pixel
    // column merged into one span of it; a point that is not a number ends
    // the line, the next one starting another (a span only when it meets
    // the one before in its column). The index of the first point outside
    // the view after them.
    int WalkSegments(const double* xs, const double* ys, int j, int stop, wxDCPlotSink& sink)
    {
        // Plain values, which the loop keeps in registers.
        const wxPlotTransform xf = m_xf;
        const double left = m_left, right = m_right, bottom = m_bottom, top = m_top;
        const int kChunk = 256;
        wxDCSegment segs[kChunk + 1];
        int n = 0;
        int px = m_px, py = m_py, lo = py, hi = py;  // the last pixel, and its column's span
        bool chained = true;  // the last point lies in the view (else it is a gap)
        int k = j;
        for (; k < stop; ++k) {
            if (n >= kChunk - 1) {  // a point adds two at the most, the end one
                sink.AddSegments(segs, size_t(n));
                n = 0;
            }
            const double x = xs[k], y = ys[k];
            if (!(x >= left && x <= right && y >= bottom && y <= top)) {
                if (std::isfinite(x) && std::isfinite(y))
                    break;  // clipped by StepTo
                chained = false;
                continue;
            }
            const int column = xf.XToPixel(x), row = xf.YToPixel(y);
            if (column == px) {
                // This point and those after it in the column (many, in
                // dense ordered data), by the tight loop of SpanInColumn.
                const ColumnSpan span = SpanInColumn(xs, ys, k + 1, stop, xf, left, right, bottom, top, px, row);
                // After a gap, a span that shares a row with the one before
                // joins it: the two lines light the pixels of one over both.
                if (chained || (span.lo <= hi && span.hi >= lo)) {
                    lo = std::min(lo, span.lo);
                    hi = std::max(hi, span.hi);
                } else {
                    if (lo < hi)
                        segs[n++] = wxDCSegment{ px, lo, px, hi };
                    lo = span.lo;
                    hi = span.hi;
                }
                py = span.end;
                chained = true;
                k = span.next - 1;
                continue;
            }
            // Into another column: the span left, and the step.
            if (lo < hi)
                segs[n++] = wxDCSegment{ px, lo, px, hi };
            if (chained)
                segs[n++] = wxDCSegment{ px, py, column, row };
            px = column;
            lo = hi = py = row;
            chained = true;
        }
        if (lo < hi)
            segs[n++] = wxDCSegment{ px, lo, px, hi };
        if (n > 0)
            sink.AddSegments(segs, size_t(n));
        if (k > j) {
            m_x = xs[k - 1];
            m_y = ys[k - 1];
            m_inView = chained;
            m_px = px;
            m_py = py;
        }
        return k;
    }

    // The same for a sink that dashes each segment from its start: every
    // point's segment is handed on as it comes, without the clipping work
    // of StepTo.
    int WalkColumn(const double* xs, const double* ys, int j, int stop, wxDCPlotSink& sink)
    {
        int k = j, py = m_py;
        for (; k < stop; ++k) {
            const double x = xs[k], y = ys[k];
            if (!(x >= m_left && x <= m_right && y >= m_bottom && y <= m_top) || m_xf.XToPixel(x) != m_px)
                break;
            const int row = m_xf.YToPixel(y);
            if (row != py)
                sink.AddColumnStep(m_px, py, row);
            py = row;
        }
        if (k > j) {
            m_py = py;
            m_x = xs[k - 1];
            m_y = ys[k - 1];
        }
        return k;
    }

    // Lines and dots: points from j on (up to stop) that stay in the pixel
    // column of the last point, handed to the sink by column (the segment to
    // each and its dot; none for a point on the pixel of the one before);
    // the index after them. Only while the last point lies in the view and
    // the sink holds marks back.
    int FoldColumnMarks(const double* xs, const double* ys, int j, int stop, wxDCPlotSink& sink)
    {
        const int kChunk = 256;
        int rows[kChunk];
        int row = m_py, k = j;
        for (;;) {
            const ColumnRows found =
                RowsInColumn(xs, ys, k, stop, m_xf, m_left, m_right, m_bottom, m_top, m_px, row, rows, kChunk);
            if (found.count > 0)
                sink.AddColumnMarks(m_px, row, rows, size_t(found.count));
            row = found.last;
            k = found.next;
            if (found.count < kChunk)
                break;  // the column ended, or the points
        }
        if (k > j) {
            m_py = row;
            m_x = xs[k - 1];
            m_y = ys[k - 1];
        }
        return k;
    }
    bool CanWalkColumn(const wxDCPlotSink& sink) const { return m_inView && sink.DashesColumns(); }
    bool CanFoldMarks(const wxDCPlotSink& sink) const { return m_inView && sink.HoldsMarks(); }

private:
    const wxPlotTransform m_xf;
    const wxRect2DDouble m_view;
    const double m_left, m_right, m_bottom, m_top;
    double m_x, m_y;  // the last point
    bool m_inView;
    int m_px, m_py;   // its pixel, while in the view
};

// The spline through the points, from two points before the first visible
// one on: fed the walk's points, it draws its pieces into the sink, each in
// the pen of the selected pixel columns where it lies.
class SplineStage
{
public:
    SplineStage(const wxPlotData& data, const wxPlotTransform& xf, const wxRect2DDouble& view,
                const wxRect& area, int first, const wxIntRangeSelection* selection, int firstRange,
                const wxPen& curvePen, const wxPen& selectedPen, wxDCPlotSink* sink,
                std::vector<wxPlotSplineLine>* lines = nullptr)
        : m_xs(data.GetXArray()), m_ys(data.GetYArray()), m_count(data.GetCount()), m_xf(xf), m_view(view),
          m_start(first > 1 ? first - 2 : 0), m_sink(sink)
    {
        SelectColumns(data, selection, firstRange);
        SplineDrawState& st = m_state;
        st.dc = sink ? sink->GetPath().GetDC() : nullptr;
        st.lines = lines;
        // Clipped to the whole area, as in a full redraw: a piece's edge
        // would move the ends of the lines crossing it. (Made in the
        // pixels before a pan drag's shift.)
        st.shiftX = xf.shiftX;
        st.shiftY = xf.shiftY;
        st.clipRect = wxRect2DDouble(double(area.x) - xf.shiftX, double(area.y) - xf.shiftY, area.width, area.height);
        st.stackCount = 0;
        st.x1 = Column(m_xs[m_start]);
        st.y1 = Row(m_ys[m_start]);
        st.x2 = Column(m_xs[m_start + 1]);
        st.y2 = Row(m_ys[m_start + 1]);
        st.cx1 = (st.x1 + st.x2) / 2.0;
        st.cy1 = (st.y1 + st.y2) / 2.0;
        st.cx2 = (st.cx1 + st.x2) / 2.0;
        st.cy2 = (st.cy1 + st.y2) / 2.0;
        st.lastX = st.x1;
        st.lastY = st.y1;
        st.selectedPen = selectedPen;
        st.curvePen = curvePen;
        st.pixelSelection = &m_pixelSelection;
        st.sink = sink;
    }
    SplineStage(const SplineStage&) = delete;
    SplineStage& operator=(const SplineStage&) = delete;

    // Point j of the walk.
    void Feed(int j, double x, double y)
    {
        if (j >= m_start + 2) {
            m_state.point = j;
            AddSplinePoint(m_state, Column(x), Row(y));
        }
    }

    // After the walk over [first, last): the last piece.
    void Finish(int last)
    {
        // The point after the walk completes the piece up to the last
        // walked point, also when it is the data's last point: otherwise a
        // chord would stand for the curve there, and a drawing that ends its
        // walk elsewhere would show the curve.
        m_state.point = last;
        if (last < m_count && last >= m_start + 2)
            AddSplinePoint(m_state, Column(m_xs[last]), Row(m_ys[last]));
        double ax = m_state.cx1, ay = m_state.cy1, bx = m_state.x2, by = m_state.y2;
        if (ClipLine(&ax, &ay, &bx, &by, m_state.clipRect) == wxCLIPLINE_REJECT)
            return;
        const int px0 = wxPlotTransform::Shifted(wxPlotClampToPixel(ax), m_state.shiftX);
        const int py0 = wxPlotTransform::Shifted(wxPlotClampToPixel(ay), m_state.shiftY);
        const int px1 = wxPlotTransform::Shifted(wxPlotClampToPixel(bx), m_state.shiftX);
        const int py1 = wxPlotTransform::Shifted(wxPlotClampToPixel(by), m_state.shiftY);
        if (m_state.lines)
            m_state.lines->push_back(wxPlotSplineLine{ last, px0, py0, px1, py1, wxPlotSplineLine::WALK_PEN });
        else
            m_sink->AddSegment(px0, py0, px1, py1);
    }

private:
    // A point's pixel before the shift.
    int Column(double x) const { return wxPlotXToPixel(x, m_xf.viewX, m_xf.zoomX); }
    int Row(double y) const { return wxPlotYToPixel(y, m_xf.viewY, m_xf.zoomY, m_xf.areaHeight); }

    // The pixel columns of the selected ranges from firstRange on that meet
    // the view.
    void SelectColumns(const wxPlotData& data, const wxIntRangeSelection* selection, int firstRange)
    {
        const int rangeCount = selection ? selection->GetCount() : 0;
        const double viewLeft = m_view.m_x, viewRight = m_view.m_x + m_view.m_width;
        for (int k = firstRange; k < rangeCount; ++k) {
            const wxIntRange& range = selection->RangeAt(k);
            const int a = std::max(0, std::min(range.m_min, m_count - 1));
            const int b = std::max(0, std::min(range.m_max, m_count - 1));
            const double xa = m_xs[a], xb = m_xs[b];
            const double lo = std::max(std::min(xa, xb), viewLeft);
            const double hi = std::min(std::max(xa, xb), viewRight);
            if (!(lo <= hi)) {
                // A range beside the view adds nothing, but those after it
                // may lie in the view; with x-ordered data none after a
                // range right of the view does.
                if (data.IsXOrdered() && std::min(xa, xb) > viewRight)
                    break;
                continue;
            }
            const int ca = m_xf.XToPixel(xa), cb = m_xf.XToPixel(xb);
            m_pixelSelection.AddRange(wxDoubleRange(std::min(ca, cb), std::max(ca, cb)));
        }
    }

    const double* m_xs;
    const double* m_ys;
    const int m_count;
    const wxPlotTransform& m_xf;
    const wxRect2DDouble& m_view;
    const int m_start;  // the first point fed
    wxDCPlotSink* m_sink;  // null while the lines are only kept
    SplineDrawState m_state;
    wxDoubleRangeSelection m_pixelSelection;
};

// What the drawing shows of each point, and where a line's or dot's
// pixels must lie for its ink to reach the piece drawn (the others are
// passed over: a strip of scattered points meets few of them).
struct PointStyle {
    bool lines, symbols;
    wxRect reached;
    bool cull;  // the piece is less than the area (else every ink reaches it)
    bool Reaches(const PixelSegment& s) const
    {
        return !cull || (std::max(s.x0, s.x1) >= reached.x && std::min(s.x0, s.x1) <= reached.GetRight() &&
                         std::max(s.y0, s.y1) >= reached.y && std::min(s.y0, s.y1) <= reached.GetBottom());
    }
    bool Reaches(int x, int y) const { return !cull || reached.Contains(x, y); }
};

// The rows of a piece, in plot units, with the ink's reach round them: a
// run of points all above them (or all below), the one before included,
// lights nothing in the piece, neither their segments nor their dots. A
// piece as wide as the area and a few rows high (a pan up or down) meets
// the points of every column, most of them far from its rows.
class RowBand
{
public:
    // cull: the rectangle CullRect gives; all rows when the band is no
    // help (a spline, whose pieces follow every point).
    RowBand(const wxRect2DDouble& cull, bool all)
        : m_below(all ? -HUGE_VAL : cull.m_y), m_above(all ? HUGE_VAL : cull.m_y + cull.m_height)
    {
    }

    // The point after the run from j on (up to stop) that lies on the side
    // of the band point j - 1 lies on; j when there is none.
    int SkipFrom(const double* xs, const double* ys, int j, int stop) const
    {
        const int side = Side(xs[j - 1], ys[j - 1]);
        if (side == 0)
            return j;
        int k = j;
        while (k < stop && Side(xs[k], ys[k]) == side)
            ++k;
        return k;
    }
    bool Active() const { return m_below > -HUGE_VAL || m_above < HUGE_VAL; }

private:
    // 1 above the band, -1 below, 0 in it (or not a finite point, which the
    // walk steps over as it does).
    int Side(double x, double y) const
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return 0;
        return y > m_above ? 1 : y < m_below ? -1 : 0;
    }

    const double m_below, m_above;
};

// How: the points [first, last) walked into the sink, each one's segment
// and dot in the pen of its selection, the spline's pieces (when there is
// a spline) before each point's segment.
void WalkPoints(const wxPlotData& data, int first, int last, const wxPlotTransform& xf,
                const wxRect2DDouble& view, SelectionRuns& runs, const PointStyle& style, const wxPen& curvePen,
                const wxPen& selectedPen, SplineStage* spline, const RowBand& band, wxDCPlotSink& sink)
{
    const double* xs = data.GetXArray();
    const double* ys = data.GetYArray();
    PixelWalk walk(xf, view, xs[first], ys[first]);
    // Lines only: points that stay in the current pixel column are folded
    // into its vertical span (up to the next point where the pen changes).
    const bool linesOnly = style.lines && !style.symbols && !spline;
    const bool linesAndDots = style.lines && style.symbols && !spline;
    const bool banded = band.Active() && !spline;
    for (int j = first; j < last; ++j) {
        // Points beyond the piece's rows are stepped over (not past a
        // change of pen), the walk standing at the last of them.
        if (banded && j > first) {
            const int k = band.SkipFrom(xs, ys, j, runs.NextChange(j, last));
            if (k > j) {
                walk.JumpTo(xs[k - 1], ys[k - 1]);
                j = k - 1;
                continue;
            }
        }
        if (linesOnly && j > first && walk.CanFold(sink)) {
            const int stop = runs.NextChange(j, last);
            j = sink.TakesSegments() ? walk.WalkSegments(xs, ys, j, stop, sink)
                                     : walk.FoldColumn(xs, ys, j, stop, sink);
            if (j >= last)
                break;
        } else if (linesOnly && j > first && walk.CanWalkColumn(sink)) {
            j = walk.WalkColumn(xs, ys, j, runs.NextChange(j, last), sink);
            if (j >= last)
                break;
        } else if (linesAndDots && j > first && walk.CanFoldMarks(sink)) {
            j = walk.FoldColumnMarks(xs, ys, j, runs.NextChange(j, last), sink);
            if (j >= last)
                break;
        }

        const double x = xs[j], y = ys[j];
        if (spline)
            spline->Feed(j, x, y);

        const PixelSegment s = walk.StepTo(x, y);
        if (s.clip != wxCLIPLINE_REJECT) {
            const bool moved = s.Moved();
            if (style.lines && moved && style.Reaches(s))
                sink.AddSegment(s.x0, s.y0, s.x1, s.y1);
            if (j == runs.Min())
                sink.SetPen(selectedPen);
            if (style.symbols && (s.clip & wxCLIPLINE_END) == 0 && (moved || j == runs.Min() || j == first) &&
                style.Reaches(s.x1, s.y1))
                sink.AddMark(s.x1, s.y1);
        } else if (j == runs.Min()) {
            sink.SetPen(selectedPen);
        }

        if (j == runs.Max()) {
            sink.SetPen(curvePen);
            runs.Advance();
        }
    }
}

} // namespace

SplineDrawState::SplineDrawState()
    : dc(nullptr), clipRect(0, 0, 0, 0), stackCount(0),
      cx1(0), cy1(0), cx2(0), cy2(0), cx3(0), cy3(0), cx4(0), cy4(0),
      x1(0), y1(0), x2(0), y2(0), lastX(0), lastY(0), pixelSelection(nullptr), sink(nullptr), lines(nullptr),
      point(0)
{
    std::memset(stack, 0, sizeof stack);
}

void AddSplinePoint(SplineDrawState& st, double x, double y)
{
    if (!st.dc && !st.lines)
        return;

    const wxPen pen = st.sink ? st.sink->GetPen() : st.dc ? st.dc->GetPen() : st.curvePen;
    bool selected = (pen == st.selectedPen);
    bool penChanged = false;

    st.x1 = st.x2;
    st.y1 = st.y2;
    st.x2 = x;
    st.y2 = y;
    st.cx4 = (st.x1 + st.x2) / 2.0;
    st.cy4 = (st.y1 + st.y2) / 2.0;
    st.cx3 = (st.x1 + st.cx4) / 2.0;
    st.cy3 = (st.y1 + st.cy4) / 2.0;

    const double first[8] = { st.cx1, st.cy1, st.cx2, st.cy2, st.cx3, st.cy3, st.cx4, st.cy4 };
    std::memcpy(st.stack[0], first, sizeof first);
    st.stackCount = 1;

    while (st.stackCount >= 1) {
        --st.stackCount;
        const double* p = st.stack[st.stackCount];
        const double x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
        const double x3 = p[4], y3 = p[5], x4 = p[6], y4 = p[7];
        const double xm = (x2 + x3) / 2.0, ym = (y2 + y3) / 2.0;

        if (std::fabs(x1 - xm) < kSplineFlatness && std::fabs(y1 - ym) < kSplineFlatness &&
            std::fabs(xm - x4) < kSplineFlatness && std::fabs(ym - y4) < kSplineFlatness) {
            DrawSplineLine(st, st.lastX, st.lastY, x1, y1, selected, penChanged);
            DrawSplineLine(st, x1, y1, xm, ym, selected, penChanged);
            st.lastX = xm;
            st.lastY = ym;
        } else if (st.stackCount > SplineDrawState::STACK_SIZE - 3) {
            // Too deep (huge or broken coordinates): give the rest of this
            // piece up. The control points and the pen still move on below,
            // so the next piece starts where this one should have ended.
            st.stackCount = 0;
            break;
        } else {
            double* hi = st.stack[st.stackCount++];
            hi[0] = xm;
            hi[1] = ym;
            hi[2] = (xm + x3) / 2.0;
            hi[3] = (ym + y3) / 2.0;
            hi[4] = (x3 + x4) / 2.0;
            hi[5] = (y3 + y4) / 2.0;
            hi[6] = x4;
            hi[7] = y4;
            double* lo = st.stack[st.stackCount++];
            lo[0] = x1;
            lo[1] = y1;
            lo[2] = (x1 + x2) / 2.0;
            lo[3] = (y1 + y2) / 2.0;
            lo[4] = (x2 + xm) / 2.0;
            lo[5] = (y2 + ym) / 2.0;
            lo[6] = xm;
            lo[7] = ym;
        }
    }

    st.cx1 = st.cx4;
    st.cy1 = st.cy4;
    st.cx2 = (st.cx1 + st.x2) / 2.0;
    st.cy2 = (st.cy1 + st.y2) / 2.0;
    if (penChanged)
        SelectSplinePen(st, pen);
}

void wxPlotDrawerDataCurve::EnableColumnReduction(bool enable)
{
    EnableReducedDrawing(enable);
}

bool wxPlotDrawerDataCurve::IsColumnReductionEnabled()
{
    return IsReducedDrawingEnabled();
}

void wxPlotDrawerDataCurve::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

int wxPlotDrawerDataCurve::GetInkReach(const wxPlotData* data, int curveIndex) const
{
    if (!data || !data->Ok() || !m_owner)
        return 0;
    wxPen curvePen, selectedPen;
    GetCurvePens(data, curveIndex, curvePen, selectedPen);
    const int pen = std::max(wxPlotPenInkReach(curvePen), wxPlotPenInkReach(selectedPen));
    int reach = pen;
    if (m_owner->GetDrawSymbols())
        reach = std::max({ reach, GetDotInkReach(curvePen), GetDotInkReach(selectedPen) });
    // A spline piece's lines reach the flatness beyond the point whose
    // column picks their pen, and a pixel of truncation.
    if (m_owner->GetDrawSpline())
        reach = std::max(reach, pen + int(kSplineFlatness) + 1);
    return reach;
}

wxRect wxPlotDrawerDataCurve::GetPointsInkBox(const wxPlotData* data, int curveIndex,
                                              const wxIntRangeSelection& points) const
{
    OwnerView ov;
    if (!data || !data->Ok() || points.GetCount() == 0 || !m_owner || !GetOwnerView(ov, m_owner->GetTransform()))
        return wxRect();
    // The spline's pieces take their pens from the selected pixel columns,
    // wherever their points lie.
    if (m_owner->GetDrawSpline())
        return ov.area;
    // A point's dot, and the lines to its neighbours: a line takes the
    // selected pen when both its ends are selected, so only those to a
    // neighbour selected now (whose state did not change, or it would be
    // among the points) change with it. A clipped line's ends lie between
    // its points' pixels; a pixel more for their rounding.
    // (The points come in ascending order: the selection is walked along.)
    const bool lines = m_owner->GetDrawLines();
    const wxIntRangeSelection* selection = m_owner->GetDataCurveSelection(curveIndex);
    static const wxArrayIntRange none;
    const wxArrayIntRange& ranges = lines && selection ? selection->GetRangeArray() : none;
    size_t held = 0;  // the first selected range not wholly below the point asked about
    auto joined = [&](int k) {
        while (held < ranges.size() && ranges[held].m_max < k)
            ++held;
        return held < ranges.size() && ranges[held].m_min <= k;
    };
    const long long reach = GetInkReach(data, curveIndex) + 1;
    const int count = data->GetCount();
    const double* xs = data->GetXArray();
    const double* ys = data->GetYArray();
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    auto coversArea = [&]() {
        return left - reach <= ov.area.x && top - reach <= ov.area.y && right + reach >= ov.area.GetRight() &&
               bottom + reach >= ov.area.GetBottom();
    };
    for (int r = 0; r < points.GetCount(); ++r) {
        const wxIntRange& run = points[r];
        const int from = std::max(run.m_min - (joined(run.m_min - 1) ? 1 : 0), 0);
        const int to = std::min(run.m_max + (joined(run.m_max + 1) ? 1 : 0), count - 1);
        for (int k = from; k <= to; ++k) {
            // (How the walk clips a line to a point that is not a number is
            // not worth following for a box.)
            if (!std::isfinite(xs[k]) || !std::isfinite(ys[k]))
                return ov.area;
            const long long px = ov.xf.XToPixel(xs[k]), py = ov.xf.YToPixel(ys[k]);
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
            // A selection over most of a scattered curve soon reaches every
            // edge: the rest of its points change nothing.
            if ((k & 4095) == 0 && coversArea())
                return ov.area;
        }
    }
    if (right < left)
        return wxRect();
    return wxPlotInkRect(left - reach, top - reach, right + reach, bottom + reach).Intersect(ov.area);
}

void wxPlotDrawerDataCurve::Draw(wxDC* dc, wxPlotData* data, int curveIndex)
{
    OwnerView ov;
    if (!dc || !data || !data->Ok() || !GetOwnerView(ov))
        return;

    // Which points: those whose ink can reach the piece, and the selected
    // ranges among them.
    int first = 0, last = 0;
    const wxRect2DDouble cull = ov.CullRect(GetInkReach(data, curveIndex));
    if (!wxPlotVisibleRange(*data, cull, first, last))
        return;
    const wxIntRangeSelection* selection = m_owner->GetDataCurveSelection(curveIndex);
    SelectionRuns runs(selection, first);

    // How: everything goes through one sink.
    wxPen curvePen, selectedPen;
    GetCurvePens(data, curveIndex, curvePen, selectedPen);
    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);
    SetUpPath(path, ov);
    const int dot = GetDotSize();
    wxDCPlotSink sink(path, ov.paintRect, dot, dot, IsReducedDrawingEnabled(), GetCanvasSource(dc));
    sink.SetPen(runs.Contains(first) ? selectedPen : curvePen);

    std::optional<SplineStage> spline;
    if (m_owner->GetDrawSpline() && data->GetCount() >= 2)
        spline.emplace(*data, ov.xf, m_plotViewRect, ov.area, first, selection, runs.Index(), curvePen, selectedPen,
                       &sink);

    // A pixel more than the ink's reach for the rounding of cut ends.
    const wxRect reached = wxRect(ov.paintRect).Inflate(GetInkReach(data, curveIndex) + 1);
    const PointStyle style{ m_owner->GetDrawLines(), m_owner->GetDrawSymbols(), reached,
                            !reached.Contains(ov.area) };
    // Where, and into the sink.
    const RowBand band(cull, spline.has_value());
    WalkPoints(*data, first, last, ov.xf, m_plotViewRect, runs, style, curvePen, selectedPen,
               spline ? &*spline : nullptr, band, sink);
    if (spline)
        spline->Finish(last);
    sink.ReleasePen();
}

void wxPlotDrawerDataCurve::GetSplineLines(wxPlotData* data, int curveIndex, const wxPlotTransform& xf,
                                           const wxRect2DDouble& view, std::vector<wxPlotSplineLine>& lines) const
{
    // The same points, in the same order, as Draw feeds its spline.
    OwnerView ov;
    if (!data || !data->Ok() || data->GetCount() < 2 || !m_owner || !m_owner->GetDrawSpline() ||
        !GetOwnerView(ov, xf))
        return;
    int first = 0, last = 0;
    if (!wxPlotVisibleRange(*data, ov.CullRect(GetInkReach(data, curveIndex)), first, last))
        return;
    const wxIntRangeSelection* selection = m_owner->GetDataCurveSelection(curveIndex);
    const SelectionRuns runs(selection, first);
    wxPen curvePen, selectedPen;
    GetCurvePens(data, curveIndex, curvePen, selectedPen);
    SplineStage spline(*data, ov.xf, view, ov.area, first, selection, runs.Index(), curvePen, selectedPen, nullptr,
                       &lines);
    const double* xs = data->GetXArray();
    const double* ys = data->GetYArray();
    for (int j = first; j < last; ++j)
        spline.Feed(j, xs[j], ys[j]);
    spline.Finish(last);
}
