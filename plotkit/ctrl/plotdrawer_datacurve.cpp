#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotink.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/range.h"
#include "plotkit/data/rangeselection.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerDataCurve, wxPlotDrawerBase);

namespace {

bool s_columnReduction = true;

// The data curve's dots: ellipses of this size round each point.
const int kDotSize = 2;

// The spline is subdivided until its pieces are this flat, in pixels.
const double kSplineFlatness = 4.0;

// Selects pen for what the spline draws next.
void SelectSplinePen(SplineDrawState& st, const wxPen& pen)
{
    if (st.sink)
        st.sink->SetPen(pen);
    else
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
        const bool inSelection = st.pixelSelection->FindRange((ax + bx) / 2.0) != -1;
        if (inSelection != selected) {
            selected = inSelection;
            SelectSplinePen(st, selected ? st.selectedPen : st.curvePen);
            penChanged = true;
        }
    }
    const int px0 = wxPlotClampToPixel(x0), py0 = wxPlotClampToPixel(y0);
    const int px1 = wxPlotClampToPixel(x1), py1 = wxPlotClampToPixel(y1);
    if (st.sink)
        st.sink->AddSegment(px0, py0, px1, py1);
    else
        st.dc->DrawLine(px0, py0, px1, py1);
}

// Which points: the index range [first, last) that can reach clip, both
// neighbours outside it included; false when none can.
bool VisibleRange(wxPlotData& data, const wxRect2DDouble& clip, int& first, int& last)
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

} // namespace

SplineDrawState::SplineDrawState()
    : dc(nullptr), clipRect(0, 0, 0, 0), stackCount(0),
      cx1(0), cy1(0), cx2(0), cy2(0), cx3(0), cy3(0), cx4(0), cy4(0),
      x1(0), y1(0), x2(0), y2(0), lastX(0), lastY(0), pixelSelection(nullptr), sink(nullptr)
{
    std::memset(stack, 0, sizeof stack);
}

void AddSplinePoint(SplineDrawState& st, double x, double y)
{
    if (!st.dc)
        return;

    const wxPen pen = st.sink ? st.sink->GetPen() : st.dc->GetPen();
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
    s_columnReduction = enable;
}

bool wxPlotDrawerDataCurve::IsColumnReductionEnabled()
{
    return s_columnReduction;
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
    // A dot reaches 2 sizes from its point; a spline piece's lines reach
    // the flatness beyond the point whose column picks their pen, and a
    // pixel of truncation.
    int shape = 0;
    if (m_owner->GetDrawSymbols())
        shape = 2 * kDotSize;
    if (m_owner->GetDrawSpline())
        shape = std::max(shape, int(kSplineFlatness) + 1);
    return pen + shape;
}

void wxPlotDrawerDataCurve::Draw(wxDC* dc, wxPlotData* data, int curveIndex)
{
    OwnerView ov;
    if (!dc || !data || !data->Ok() || !GetOwnerView(ov))
        return;

    // Which points: those whose ink can reach the piece.
    int first = 0, last = 0;
    if (!VisibleRange(*data, ov.CullRect(GetInkReach(data, curveIndex)), first, last))
        return;
    const int count = data->GetCount();
    const double* xs = data->GetXArray();
    const double* ys = data->GetYArray();
    const wxRect2DDouble view = m_plotViewRect;
    SelectionRuns sel(m_owner->GetDataCurveSelection(curveIndex), first);

    // Where.
    const wxPlotTransform& xf = ov.xf;
    auto column = [&](double x) { return xf.XToPixel(x); };
    auto row = [&](double y) { return xf.YToPixel(y); };

    // How.
    wxPen curvePen, selectedPen;
    GetCurvePens(data, curveIndex, curvePen, selectedPen);
    const wxDCClipToRect paintClip(dc, ov.paintRect);
    wxDCFastPath path(dc);
    path.SetScreenShapedMarks(m_screenShapedMarks);
    path.SetArea(ov.area);
    // Scaled like the pens, truncated like the cursor marker.
    const int dot = m_screenShapedMarks ? std::max(1, wxPlotClampToPixel(kDotSize * m_penScale)) : kDotSize;
    wxDCPlotSink sink(path, ov.paintRect, dot, dot, s_columnReduction);
    sink.SetPen(sel.Contains(first) ? selectedPen : curvePen);

    const bool drawLines = m_owner->GetDrawLines();
    const bool drawSymbols = m_owner->GetDrawSymbols();
    const bool drawSpline = m_owner->GetDrawSpline() && count >= 2;

    SplineDrawState spline;
    wxDoubleRangeSelection pixelSelection;
    int splineStart = 0;
    if (drawSpline) {
        const wxIntRangeSelection* selection = m_owner->GetDataCurveSelection(curveIndex);
        const int rangeCount = selection ? selection->GetCount() : 0;
        const double viewLeft = view.m_x, viewRight = view.m_x + view.m_width;
        for (int k = sel.Index(); k < rangeCount; ++k) {
            const wxIntRange& range = selection->RangeAt(k);
            const int a = std::max(0, std::min(range.m_min, count - 1));
            const int b = std::max(0, std::min(range.m_max, count - 1));
            const double xa = xs[a], xb = xs[b];
            const double lo = std::max(std::min(xa, xb), viewLeft);
            const double hi = std::min(std::max(xa, xb), viewRight);
            if (!(lo <= hi)) {
                // A range beside the view adds nothing, but those after it
                // may lie in the view; with x-ordered data none after a
                // range right of the view does.
                if (data->IsXOrdered() && std::min(xa, xb) > viewRight)
                    break;
                continue;
            }
            const int ca = column(xa), cb = column(xb);
            pixelSelection.AddRange(wxDoubleRange(std::min(ca, cb), std::max(ca, cb)));
        }

        splineStart = first > 1 ? first - 2 : 0;
        spline.dc = dc;
        // Clipped to the whole area, as in a full redraw: a piece's edge
        // would move the ends of the lines crossing it.
        spline.clipRect = wxRect2DDouble(ov.area.x, ov.area.y, ov.area.width, ov.area.height);
        spline.stackCount = 0;
        spline.x1 = column(xs[splineStart]);
        spline.y1 = row(ys[splineStart]);
        spline.x2 = column(xs[splineStart + 1]);
        spline.y2 = row(ys[splineStart + 1]);
        spline.cx1 = (spline.x1 + spline.x2) / 2.0;
        spline.cy1 = (spline.y1 + spline.y2) / 2.0;
        spline.cx2 = (spline.cx1 + spline.x2) / 2.0;
        spline.cy2 = (spline.cy1 + spline.y2) / 2.0;
        spline.lastX = spline.x1;
        spline.lastY = spline.y1;
        spline.selectedPen = selectedPen;
        spline.curvePen = curvePen;
        spline.pixelSelection = &pixelSelection;
        spline.sink = &sink;
    }

    // Segments whose ends both lie in the view need no clipping, and the
    // start pixel is the end pixel of the segment before.
    const double viewLeft = view.m_x, viewRight = view.m_x + view.m_width;
    const double viewBottom = view.m_y, viewTop = view.m_y + view.m_height;
    auto inView = [&](double x, double y) {
        return x >= viewLeft && x <= viewRight && y >= viewBottom && y <= viewTop;
    };

    double x0 = xs[first], y0 = ys[first];
    bool prevInView = inView(x0, y0);
    int prevX = prevInView ? column(x0) : 0, prevY = prevInView ? row(y0) : 0;
    // Lines only: points that stay in the current pixel column are folded
    // into its vertical span without segment work (up to the next point
    // where the pen changes).
    const bool linesOnly = drawLines && !drawSymbols && !drawSpline;
    for (int j = first; j < last; ++j) {
        if (linesOnly && prevInView && j > first && sink.MergesColumns()) {
            const int stop = sel.NextChange(j, last);
            int k = j, lo = prevY, hi = prevY, end = prevY;
            while (k < stop) {
                const double fx = xs[k], fy = ys[k];
                if (!inView(fx, fy) || column(fx) != prevX)
                    break;
                const int py = row(fy);
                lo = std::min(lo, py);
                hi = std::max(hi, py);
                end = py;
                ++k;
            }
            if (k > j) {
                sink.AddColumnSpan(prevX, prevY, lo, hi, end);
                prevY = end;
                x0 = xs[k - 1];
                y0 = ys[k - 1];
                j = k;
                if (j >= last)
                    break;
            }
        }

        const double x = xs[j], y = ys[j];
        const bool curInView = inView(x, y);

        if (drawSpline && j >= splineStart + 2)
            AddSplinePoint(spline, column(x), row(y));

        int c, p0x, p0y, p1x, p1y;
        if (prevInView && curInView) {
            c = wxCLIPLINE_NONE;
            p0x = prevX;
            p0y = prevY;
            p1x = column(x);
            p1y = row(y);
        } else {
            double cx0 = x0, cy0 = y0, cx1 = x, cy1 = y;
            c = ClipLine(&cx0, &cy0, &cx1, &cy1, view);
            p0x = column(cx0);
            p0y = row(cy0);
            p1x = column(cx1);
            p1y = row(cy1);
        }
        if (curInView) {
            prevX = p1x;
            prevY = p1y;
        }
        prevInView = curInView;

        if (c != wxCLIPLINE_REJECT) {
            const bool moved = p0x != p1x || p0y != p1y;
            if (drawLines && moved)
                sink.AddSegment(p0x, p0y, p1x, p1y);
            if (j == sel.Min())
                sink.SetPen(selectedPen);
            if (drawSymbols && (c & wxCLIPLINE_END) == 0 && (moved || j == sel.Min() || j == first))
                sink.AddMark(p1x, p1y);
        } else if (j == sel.Min()) {
            sink.SetPen(selectedPen);
        }

        if (j == sel.Max()) {
            sink.SetPen(curvePen);
            sel.Advance();
        }

        x0 = x;
        y0 = y;
    }

    if (drawSpline) {
        // The point after the walk completes the piece up to the last
        // walked point, also when it is the data's last point: otherwise a
        // chord would stand for the curve there, and a drawing that ends its
        // walk elsewhere would show the curve.
        if (last < count && last >= splineStart + 2)
            AddSplinePoint(spline, column(xs[last]), row(ys[last]));
        double ax = spline.cx1, ay = spline.cy1, bx = spline.x2, by = spline.y2;
        if (ClipLine(&ax, &ay, &bx, &by, spline.clipRect) != wxCLIPLINE_REJECT)
            sink.AddSegment(wxPlotClampToPixel(ax), wxPlotClampToPixel(ay), wxPlotClampToPixel(bx),
                            wxPlotClampToPixel(by));
    }
    sink.Flush();

    dc->SetPen(wxNullPen);
}
