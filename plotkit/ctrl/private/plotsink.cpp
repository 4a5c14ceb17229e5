#include "plotkit/ctrl/private/plotsink.h"

#include <wx/dc.h>

namespace {

// Rows beyond the bounds that the dashes of a column are followed into.
const int kDashColumnMargin = 64;

bool IsOpaque(const wxPen& pen)
{
    return pen.IsOk() && pen.GetColour().IsOk() && pen.GetColour().Alpha() == wxALPHA_OPAQUE;
}

} // namespace

wxDCPlotSink::wxDCPlotSink(wxDCFastPath& path, const wxRect& bounds, int markW, int markH, bool reduce,
                           const wxDCCanvasSource& source)
    : m_path(path), m_pen(path.GetDC() ? path.GetDC()->GetPen() : wxNullPen), m_markW(markW), m_markH(markH),
      m_allowReduce(reduce && path.IsFast()),
      m_runs(*this), m_marks(m_runs, *this, markW, markH), m_dashedTarget(*this),
      m_dashColumn(*this, m_dashedTarget, bounds.y - kDashColumnMargin, bounds.GetBottom() + 1 + kDashColumnMargin),
      m_canvas(m_allowReduce && source.shared ? source.shared->CanvasFor(path.GetDC(), bounds) : nullptr)
{
    if (!m_canvas)
        m_canvas = &m_ownCanvas.emplace(path, bounds, source.caches);
}

wxDCPlotSink::~wxDCPlotSink()
{
    Flush();
}

void wxDCPlotSink::SetPen(const wxPen& pen)
{
    // What is held back was laid with the old pen.
    FlushRuns();
    m_holdMarks = false;
    wxDC* dc = m_path.GetDC();
    if (!dc) {
        m_canvas->Flush();
        m_onCanvas = m_dashed = false;
        m_dash = nullptr;
        m_dashColumn.SetPattern(nullptr, false);
        return;
    }
    if (TakePenBefore(pen))
        return;
    std::optional<CanvasPen> before;
    if (m_onCanvas)
        before = CanvasPen{ m_pen, m_dashed, m_pen.GetCap() == wxCAP_BUTT };
    m_pen = pen;
    const bool dashed = dcraster::IsDashedStyle(pen);
    // Dashes under a clipping narrower than the area are drawn as the whole
    // area draws them: the canvas keeps the dashes the area's box keeps when
    // the area lies within the context's pixels (a shared canvas's path does
    // not know the area: it is told), else the path draws them.
    const bool byArea = m_path.DashesByArea();
    m_reduce = m_allowReduce && IsOpaque(pen) &&
               (pen.GetStyle() == wxPENSTYLE_SOLID || (dashed && (!m_path.ClipCutsArea() || byArea))) &&
               dc->GetLogicalFunction() == wxCOPY;
    // Whatever the canvas can draw goes there, across pen changes: it draws
    // the pieces again one by one when there were too few to gain by an
    // image. Anything drawn directly goes over what it holds, so it puts that
    // on the device context first. The device context is given the pen only
    // when something is drawn on it: a selection changes pens at every run.
    m_onCanvas = m_reduce && m_canvas->SetPen(pen, byArea ? m_path.GetArea() : wxRect());
    // Dashes merge only on the canvas, which knows where they fall.
    m_dashed = dashed && m_onCanvas;
    m_dash = m_dashed ? m_canvas->GetDashPattern() : nullptr;
    m_dashColumn.SetPattern(m_dash, pen.GetCap() == wxCAP_BUTT);
    if (dashed && !m_onCanvas)
        m_reduce = false;
    m_dcPenStale = true;
    m_sameDevice = m_onCanvas;
    m_penBefore = m_onCanvas ? before : std::nullopt;
    if (!m_onCanvas) {
        m_canvas->Flush();
        SelectPenOnDC();
    }
}

bool wxDCPlotSink::TakePenBefore(const wxPen& pen)
{
    if (!m_onCanvas || !m_sameDevice || !m_penBefore || pen.GetRefData() != m_penBefore->pen.GetRefData() ||
        !m_canvas->TakeRecentPen(pen))
        return false;
    // Both pens went to the canvas: the choices made for this one stand.
    const CanvasPen now{ m_pen, m_dashed, m_pen.GetCap() == wxCAP_BUTT };
    m_pen = pen;
    m_dashed = m_penBefore->dashed;
    m_dash = m_dashed ? m_canvas->GetDashPattern() : nullptr;
    m_dashColumn.SetPattern(m_dash, m_penBefore->butt);
    m_penBefore = now;
    m_dcPenStale = true;
    return true;
}

void wxDCPlotSink::SelectPenOnDC()
{
    if (m_dcPenStale) {
        m_dcPenStale = false;
        m_path.GetDC()->SetPen(m_pen);
    }
}

void wxDCPlotSink::AddMarkUnheld(int x, int y)
{
    if (!m_reduce) {
        m_path.MarkEllipse(x, y, m_markW, m_markH);
        return;
    }
    // Dashed lines do not merge round marks.
    if (!m_dashed &&
        (m_holdMarks || m_path.MarkCoversItsPixels(m_pen, m_path.GetDC()->GetBrush(), m_markW, m_markH))) {
        // From here on each column's marks wait for the ones that cover them.
        if (!m_holdMarks) {
            int reach = 0;
            m_marks.SetMarkPixels(m_path.GetMarkPixels(m_pen, m_path.GetDC()->GetBrush(), m_markW, m_markH, &reach));
        }
        m_holdMarks = true;
        m_marks.AddMark(x, y);
        return;
    }
    FlushRuns();  // the mark lies over the lines drawn so far
    MarkEllipse(x, y, m_markW, m_markH);
}

void wxDCPlotSink::Flush()
{
    FlushRuns();
    if (m_ownCanvas)
        m_canvas->Flush();  // a shared canvas goes on to the next curve
    if (m_path.GetDC())
        SelectPenOnDC();
}

void wxDCPlotSink::FlushRuns()
{
    m_marks.Flush();
    m_runs.Flush();
    m_dashColumn.Flush();
}

void wxDCPlotSink::AddDashedSegment(int x0, int y0, int x1, int y1)
{
    // A segment no longer than the first dash is drawn solid; the dashes of
    // a column merge.
    const bool whole = m_dash->IsWhole((long long)x1 - x0, (long long)y1 - y0);
    // (A dot's round cap faces along x, unlike a column's dashes: it is
    // drawn on its own.)
    if (x0 == x1 && y0 != y1 && m_dashColumn.AddSegment(x0, y0, y1, whole))
        return;
    if (whole)
        Line(x0, y0, x1, y1);
    else
        DrawDashed(x0, y0, x1, y1);
}

void wxDCPlotSink::DrawDashed(int x0, int y0, int x1, int y1)
{
    if (m_canvas->AddSegment(x0, y0, x1, y1))
        return;
    m_canvas->Flush();
    SelectPenOnDC();
    m_path.Line(x0, y0, x1, y1);
}

void wxDCPlotSink::AddSegments(const wxDCSegment* segs, size_t n)
{
    m_runs.Flush();
    m_segmentsGiven += long(n);
    for (size_t k = 0; k < n;) {
        k += m_canvas->AddSegments(segs + k, n - k);
        if (k < n) {
            LineOnDC(segs[k].x0, segs[k].y0, segs[k].x1, segs[k].y1);
            ++k;
        }
    }
}

void wxDCPlotSink::Line(int x0, int y0, int x1, int y1)
{
    // With a dashed pen, what comes here (merged runs) is drawn as one solid
    // piece.
    if (!m_onCanvas || !m_canvas->AddSegment(x0, y0, x1, y1, m_dashed))
        LineOnDC(x0, y0, x1, y1);
}

void wxDCPlotSink::LineOnDC(int x0, int y0, int x1, int y1)
{
    if (m_onCanvas)
        m_canvas->Flush();
    SelectPenOnDC();
    if (m_dashed)
        dcraster::DrawAsWholes(*m_dash, x0, y0, x1, y1, [this](int ax, int ay, int bx, int by) { m_path.Line(ax, ay, bx, by); });
    else
        m_path.Line(x0, y0, x1, y1);
}

void wxDCPlotSink::MarkEllipse(int x, int y, int w, int h)
{
    if (m_onCanvas) {
        if (m_canvas->AddMark(x, y, w, h, m_path.MarkCutAt(x, w, h, m_pen)))
            return;
        m_canvas->Flush();
    }
    SelectPenOnDC();
    m_path.MarkEllipse(x, y, w, h);
}

void wxDCPlotSink::SetBrush(const wxBrush& brush)
{
    wxDC* dc = m_path.GetDC();
    if (!dc)
        return;
    // What is held back keeps the old brush; the choices made for the pen
    // depend on the brush too (which marks cover their pixels).
    FlushRuns();
    dc->SetBrush(brush);
    m_sameDevice = false;
    // The sink's own pen: the device context's may not have caught up.
    const wxPen pen = m_pen;
    SetPen(pen);
}

void wxDCPlotSink::AddMark(int x, int y, int w, int h)
{
    FlushRuns();
    MarkEllipse(x, y, w, h);
}

void wxDCPlotSink::FlushForDirect()
{
    FlushRuns();
    m_canvas->Flush();
    if (m_path.GetDC())
        SelectPenOnDC();
}

void wxDCPlotSink::AddPoint(int x, int y)
{
    FlushForDirect();
    m_path.Point(x, y);
}

void wxDCPlotSink::AddRectangle(int x, int y, int width, int height)
{
    FlushForDirect();
    m_path.Rectangle(x, y, width, height);
}

void wxDCPlotSink::AddBitmap(const wxBitmap& bitmap, int x, int y)
{
    FlushForDirect();
    if (wxDC* dc = m_path.GetDC())
        dc->DrawBitmap(bitmap, x, y, true);
}

void wxDCPlotSink::ReleasePen()
{
    Flush();
    m_reduce = m_holdMarks = m_onCanvas = m_dashed = false;
    m_dash = nullptr;
    if (wxDC* dc = m_path.GetDC())
        dc->SetPen(wxNullPen);
}
