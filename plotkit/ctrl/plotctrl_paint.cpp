// wxPlotCtrl: redraw flags, batching and the drawing operations. A change
// never draws on the screen: it marks the stale parts and asks the toolkit
// for a paint; the child windows rebuild their bitmaps in their paint
// handlers, and overlays (rubber band, crosshair, focus light) are drawn in
// paint handlers over the cached bitmaps.
#include "plotkit/ctrl/plotctrl.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/private/plotink.h"
#include "plotkit/ctrl/private/plotpan.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <cmath>
#include <optional>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/scrolbar.h>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotmarker.h"
#include "plotkit/data/rangeselection.h"

wxRect ScaleRect(const wxRect& rect, double scaleX, double scaleY)
{
    return wxRect(wxPlotClampToPixel(rect.x * scaleX + 0.5), wxPlotClampToPixel(rect.y * scaleY + 0.5),
                  wxPlotClampToPixel(rect.width * scaleX + 0.5), wxPlotClampToPixel(rect.height * scaleY + 0.5));
}

// ---------------------------------------------------------------------------
// Redraw and batching
// ---------------------------------------------------------------------------

void wxPlotCtrl::Redraw(int type)
{
    if (m_batchCount != 0)
        return;

    if (type & wxPLOTCTRL_REDRAW_XAXIS) {
        m_redrawType |= wxPLOTCTRL_REDRAW_XAXIS;
        AutoCalcTicks(true);
        if (m_correctTicks)
            CorrectXAxisTicks();
        CalcXAxisTickPositions();
    }
    if (type & wxPLOTCTRL_REDRAW_YAXIS) {
        m_redrawType |= wxPLOTCTRL_REDRAW_YAXIS;
        AutoCalcTicks(false);
        if (m_correctTicks)
            CorrectYAxisTicks();
        CalcYAxisTickPositions();
    }
    if (type & wxPLOTCTRL_REDRAW_AREA) {
        m_redrawType |= wxPLOTCTRL_REDRAW_AREA;
        if (m_areaWin)
            m_areaWin->Refresh(false);
    }
    if ((type & wxPLOTCTRL_REDRAW_XAXIS) && m_xAxisWin)
        m_xAxisWin->Refresh(false);
    if ((type & wxPLOTCTRL_REDRAW_YAXIS) && m_yAxisWin)
        m_yAxisWin->Refresh(false);
    if (type & wxPLOTCTRL_REDRAW_WINDOW)
        Refresh(true);
}

void wxPlotCtrl::EndBatch(bool forceRedraw)
{
    if (m_batchCount <= 0)
        return;
    m_batchCount--;
    if (m_batchCount == 0 && forceRedraw) {
        Redraw(wxPLOTCTRL_REDRAW_PLOT);
        AdjustScrollBars();
    }
}

// ---------------------------------------------------------------------------
// The control's own margin
// ---------------------------------------------------------------------------

void wxPlotCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawFocusIndicator(&dc);
    DrawTitleAndLabels(&dc);
}

void wxPlotCtrl::DrawFocusIndicator(wxDC* dc)
{
    if (!dc || !m_xScrollbar || !m_yScrollbar || !m_xScrollbar->IsShown() || !m_yScrollbar->IsShown())
        return;

    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    const wxRect hbar = m_xScrollbar->GetRect();
    const wxRect vbar = m_yScrollbar->GetRect();
    const int x = hbar.x + hbar.width - 1;
    const int y = vbar.y + vbar.height - 1;
    const int width = cw - x;
    const int height = ch - y;

    dc->SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->DrawRectangle(x, y, width, height);

    const wxBitmap& light = m_focusedWin ? m_focusedBitmap : m_unfocusedBitmap;
    if (light.IsOk())
        dc->DrawBitmap(light, x + (width - wxPLOTCTRL_FOCUS_LIGHT_SIZE) / 2, y + (height - wxPLOTCTRL_FOCUS_LIGHT_SIZE) / 2, true);
    dc->SetBrush(wxNullBrush);
    dc->SetPen(wxNullPen);
}

void wxPlotCtrl::RefreshFocusIndicator()
{
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    const wxRect corner(m_clientRect.width - 1, m_clientRect.height - 1, cw - m_clientRect.width + 1,
                        ch - m_clientRect.height + 1);
    if (corner.width > 0 && corner.height > 0)
        RefreshRect(corner, false);
}

void wxPlotCtrl::DrawTitleAndLabels(wxDC* dc)
{
    if (!dc)
        return;

    if (m_showTitle && !m_title.empty()) {
        dc->SetFont(m_titleFont);
        dc->SetTextForeground(m_titleColour);
        dc->DrawText(m_title, m_titleRect.x, m_titleRect.y);
    }

    const bool drawX = m_showXAxisLabel && !m_xLabel.empty();
    const bool drawY = m_showYAxisLabel && !m_yLabel.empty();
    if (!drawX && !drawY)
        return;

    dc->SetFont(GetAxisLabelFont());
    dc->SetTextForeground(GetAxisLabelColour());
    if (drawX)
        dc->DrawText(m_xLabel, m_xLabelRect.x, m_xLabelRect.y);
    if (drawY)
        dc->DrawRotatedText(m_yLabel, m_yLabelRect.x, m_yLabelRect.y + m_yLabelRect.height, 90.0);
}

// ---------------------------------------------------------------------------
// The plotting area
// ---------------------------------------------------------------------------

void wxPlotCtrl::DrawAreaWindow(wxDC* dc, const wxRect& rect)
{
    if (!dc)
        return;

    const wxRect r = rect.Intersect(m_areaClientRect);
    if (r.width <= 0 || r.height <= 0)
        return;

    // The whole drawing is clipped to r, so that a strip redraw repaints
    // every layer of its strip and nothing outside it.
    dc->SetClippingRegion(r);

    const wxColour background = m_areaWin ? m_areaWin->GetBackgroundColour() : *wxWHITE;
    const wxPen borderPen(m_borderColour, m_areaBorderWidth, wxPENSTYLE_SOLID);

    dc->SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc->SetPen(borderPen);
    dc->DrawRectangle(m_areaClientRect);

    // Each drawer draws what its ink reaches into r with the shapes of the
    // whole area, so the piece holds the pixels of a full redraw.
    wxPlotDrawPass pass(*this, dc);
    DrawTickMarks(dc, r);
    DrawMarkers(dc, r);

    {
        // The curves, data and sampled, lay their pixels into one picture
        // that reaches the context once.
        auto drawCurve = [&](wxPlotCurve* curve, int index) {
            if (!pass.GetSharedCanvas())
                pass.BeginSharedCanvas(r);
            if (wxPlotData* data = wxPlotClassCast<wxPlotData>(curve))
                DrawDataCurve(dc, data, index, r);
            else
                DrawSampledCurve(dc, curve, index, r);
        };
        for (int i = 0; i < GetCurveCount(); ++i) {
            wxPlotCurve* curve = GetCurve(i);
            if (curve != m_activeCurve)
                drawCurve(curve, i);
        }
        if (m_activeCurve)
            drawCurve(m_activeCurve, m_activeIndex);
        pass.EndSharedCanvas();
    }

    DrawDataCursor(dc);
    DrawKey(dc);

    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(borderPen);
    dc->DrawRectangle(m_areaClientRect);

    dc->DestroyClippingRegion();
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}

void wxPlotCtrl::DrawTickMarks(wxDC* dc, const wxRect& rect)
{
    if (!dc)
        return;

    const wxColour grid = m_areaWin ? m_areaWin->GetForegroundColour() : *wxLIGHT_GREY;
    dc->SetPen(wxPen(grid, 1, wxPENSTYLE_SOLID));

    const int W = m_areaClientRect.width;
    const int H = m_areaClientRect.height;
    const int xLength = m_drawGrid ? H : wxPLOTCTRL_TICK_LENGTH;
    const int yLength = m_drawGrid ? W : wxPLOTCTRL_TICK_LENGTH;

    for (size_t i = 0; i < m_xAxisTickPositions.GetCount(); ++i) {
        const int p = m_xAxisTickPositions[i];
        if (p < rect.x)
            continue;
        if (p > rect.x + rect.width - 1)
            break;
        dc->DrawLine(p, H, p, H - xLength);
    }

    for (size_t i = 0; i < m_yAxisTickPositions.GetCount(); ++i) {
        const int p = m_yAxisTickPositions[i];
        if (p < rect.y)
            break;
        if (p > rect.y + rect.height - 1)
            continue;
        dc->DrawLine(0, p, yLength, p);
    }
}

void wxPlotCtrl::DrawMarkers(wxDC* dc, const wxRect& rect)
{
    if (!dc || !m_markerDrawer)
        return;
    m_markerDrawer->SetPlotViewRect(m_viewRect);
    m_markerDrawer->SetDCRect(rect);
    m_markerDrawer->Draw(dc, m_plotMarkers);
}

void wxPlotCtrl::DrawDataCurve(wxDC* dc, wxPlotData* curve, int curveIndex, const wxRect& rect)
{
    if (!dc || !m_dataCurveDrawer || !curve || !curve->Ok())
        return;
    m_dataCurveDrawer->SetDCRect(rect);
    m_dataCurveDrawer->SetPlotViewRect(m_viewRect);
    m_dataCurveDrawer->Draw(dc, curve, curveIndex);
}

void wxPlotCtrl::DrawSampledCurve(wxDC* dc, wxPlotCurve* curve, int curveIndex, const wxRect& rect)
{
    if (!dc || !m_curveDrawer || !curve || !curve->Ok())
        return;
    m_curveDrawer->SetDCRect(rect);
    m_curveDrawer->SetPlotViewRect(m_viewRect);
    m_curveDrawer->Draw(dc, curve, curveIndex);
}

void wxPlotCtrl::DrawKey(wxDC* dc)
{
    if (!dc || !m_keyDrawer || !m_showKey || m_keyString.empty())
        return;
    m_keyDrawer->SetDCRect(wxRect(0, 0, m_areaClientRect.width, m_areaClientRect.height));
    m_keyDrawer->SetPlotViewRect(m_viewRect);
    m_keyDrawer->Draw(dc, m_keyString);
}

void wxPlotCtrl::DrawDataCursor(wxDC* dc)
{
    if (!dc || !m_markerDrawer)
        return;
    bool gone = false;
    if (!SyncCursorMarker(&gone)) {
        // Listeners are told the cursor went once the drawing is over, not
        // from inside a paint.
        if (gone)
            CallAfter([this]() { UpdateCursor(); });
        return;
    }
    m_markerDrawer->SetPlotViewRect(m_viewRect);
    m_markerDrawer->SetDCRect(wxRect(0, 0, m_areaClientRect.width, m_areaClientRect.height));
    m_markerDrawer->Draw(dc, m_cursorMarker);
}

void wxPlotCtrl::DrawMouseMarker(wxDC* dc, int type, const wxRect& rect)
{
    if (!dc)
        return;
    const BandLines lines = MouseBandLines(type, rect);
    if (lines.count == 0)
        return;

    // Drawn over the cached bitmap in the area's paint, so a plain dotted
    // pen shows it and a repaint without it removes it.
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));

    if (type == wxPLOTCTRL_MARKER_RECT) {
        // One outline from the top and left sides, so its dots run round.
        dc->DrawRectangle(lines.from[0].x, lines.from[0].y, lines.to[0].x - lines.from[0].x,
                          lines.to[2].y - lines.from[2].y);
    } else {
        for (int i = 0; i < lines.count; ++i)
            dc->DrawLine(lines.from[i], lines.to[i]);
    }

    dc->SetBrush(wxNullBrush);
    dc->SetPen(wxNullPen);
}

void wxPlotCtrl::DrawCrosshairCursor(wxDC* dc, const wxPoint& pos)
{
    if (!dc)
        return;
    dc->SetPen(*wxBLACK_PEN);
    dc->CrossHair(pos.x, pos.y);
    dc->SetPen(wxNullPen);
}

void wxPlotCtrl::DrawXAxis(wxDC* dc, bool refresh)
{
    if (!m_xAxisDrawer)
        return;
    m_xAxisDrawer->SetTickPositions(m_xAxisTickPositions);
    m_xAxisDrawer->SetTickLabels(m_xAxisTickLabels);
    m_xAxisDrawer->SetPlotViewRect(m_viewRect);
    m_xAxisDrawer->SetDCRect(wxRect(0, 0, m_xAxisRect.width, m_xAxisRect.height));
    m_xAxisDrawer->Draw(dc, refresh);
}

void wxPlotCtrl::DrawYAxis(wxDC* dc, bool refresh)
{
    if (!m_yAxisDrawer)
        return;
    m_yAxisDrawer->SetTickPositions(m_yAxisTickPositions);
    m_yAxisDrawer->SetTickLabels(m_yAxisTickLabels);
    m_yAxisDrawer->SetPlotViewRect(m_viewRect);
    m_yAxisDrawer->SetDCRect(wxRect(0, 0, m_yAxisRect.width, m_yAxisRect.height));
    m_yAxisDrawer->Draw(dc, refresh);
}

// ---------------------------------------------------------------------------
// Strip redraws: a change that touches only a few objects rebuilds the part
// of the cached bitmap their ink covered before and covers after (every
// layer redrawn there) and asks for a repaint of it.
// ---------------------------------------------------------------------------

void wxPlotCtrl::RedrawAreaRegion(const wxRegion& region)
{
    if (m_batchCount != 0 || !m_areaWin)
        return;
    wxRegion todo(region);
    todo.Intersect(m_areaClientRect);
    if (todo.IsEmpty())
        return;

    // A bitmap that is stale or of another size is rebuilt whole.
    const wxBitmap& bmp = m_areaWin->GetBitmap();
    if (!bmp.IsOk() || bmp.GetWidth() != m_areaClientRect.width || bmp.GetHeight() != m_areaClientRect.height ||
        (m_redrawType & (wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_BLOCKED))) {
        Redraw(wxPLOTCTRL_REDRAW_AREA);
        return;
    }

    m_areaWin->m_validRegion.Subtract(todo);
    m_areaWin->UpdateBitmap(todo);
    for (wxRegionIterator it(todo); it; ++it)
        m_areaWin->RefreshRect(it.GetRect(), false);
}

namespace {

// The ticks at `was` moved by shift that are not at `now`, and those at
// `now` not at `was` moved, within the pixels 0 .. extent - 1 that both
// cover, but for the `ring` pixels by either end that a move along this axis
// draws again (a tick the view puts on the edge pixel is one the move would
// carry a pixel past it).
std::vector<int> TicksNotMoved(const wxArrayInt& was, const wxArrayInt& now, int shift, int extent, int ring)
{
    const int edge = shift ? ring : 0;
    const int lo = std::max(0, shift) + edge, hi = std::min(extent, extent + shift) - edge;
    std::vector<int> a, b, differ;
    for (size_t i = 0; i < was.GetCount(); ++i)
        if (was[i] + shift >= lo && was[i] + shift < hi)
            a.push_back(was[i] + shift);
    for (size_t i = 0; i < now.GetCount(); ++i)
        if (now[i] >= lo && now[i] < hi)
            b.push_back(now[i]);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(differ));
    return differ;
}

} // namespace

bool wxPlotCtrl::GetPanMove(const wxPlotTransform& was, const wxRect2DDouble& before, wxPlotPan& pan) const
{
    const wxPlotTransform now = GetTransform();
    if (!m_areaWin || now.zoomX != was.zoomX || now.zoomY != was.zoomY || now.areaHeight != was.areaHeight)
        return false;
    const wxBitmap& bmp = m_areaWin->GetBitmap();
    if (!bmp.IsOk() || bmp.GetWidth() != m_areaClientRect.width || bmp.GetHeight() != m_areaClientRect.height)
        return false;
    // Both views map from one origin: every value's pixel moves by the
    // difference of their whole-pixel shifts, exactly.
    if (now.viewX != was.viewX || now.viewY != was.viewY)
        return false;
    const long long mx = (long long)now.shiftX - was.shiftX, my = (long long)now.shiftY - was.shiftY;
    if (!(std::llabs(mx) < m_areaClientRect.width && std::llabs(my) < m_areaClientRect.height))
        return false;
    pan.was = was;
    pan.now = now;
    pan.clipWas = was.PixelRectToPlot(m_areaClientRect);
    pan.clipNow = now.PixelRectToPlot(m_areaClientRect);
    pan.viewWas = before;
    pan.viewNow = m_viewRect;
    pan.SetMove(m_areaClientRect, int(mx), int(my));
    // Along the edges across the move the border and the tick marks stay
    // put, and the edge cuts the shapes: a short line differs within its
    // length and the rounding of the cut, a curve's dot within its box,
    // which reaches twice the dot's size beyond its point (wxPlotMarkInk;
    // the drawers add only their pens' widths).
    const int dotBox = 2 * wxPLOTCTRL_DOT_SIZE;
    pan.ring = std::max(m_areaBorderWidth, wxPLOTCTRL_TICK_LENGTH) + wxPlotPan::kCutRounding + wxPlotPan::kShortLine +
               dotBox;
    return true;
}

bool wxPlotCtrl::GetPanDamage(const wxPlotPan& pan, wxPlotPanDamage& damage, wxRegion& stale) const
{
    // Many scattered pieces, or most of the area, are not worth it.
    const wxRect& c = pan.area;
    long long changedArea = 0;
    for (const wxRect& r : damage.GetRects())
        changedArea += (long long)wxRect(r).Intersect(c).width * wxRect(r).Intersect(c).height;
    if (damage.IsWhole() || damage.GetRects().size() > wxPlotPanDamage::kMaxPieces ||
        2 * changedArea > (long long)c.width * c.height)
        return false;
    // The border and tick marks along the edges across the move, and the
    // pixels next to them where clipping to the area cuts the shapes (along
    // the other edges they move as they are).
    const int ring = pan.ring + damage.GetEdgeReach();
    const wxRect edges[] = { wxRect(c.x, c.y, ring, c.height), wxRect(c.GetRight() + 1 - ring, c.y, ring, c.height),
                             wxRect(c.x, c.y, c.width, ring), wxRect(c.x, c.GetBottom() + 1 - ring, c.width, ring) };
    for (int i = pan.dx ? 0 : 2; i < (pan.dy ? 4 : 2); ++i)
        damage.AddMoved(edges[i], edges[i], pan);
    for (const wxRect& r : damage.GetRects())
        if (!wxRect(r).Intersect(c).IsEmpty())
            stale.Union(wxRect(r).Intersect(c));
    return true;
}

bool wxPlotCtrl::ScrollAreaCache(const wxPlotTransform& was, const wxRect2DDouble& before, const wxArrayInt& xTicks,
                                 const wxArrayInt& yTicks)
{
    wxPlotPan pan;
    if (!GetPanMove(was, before, pan))
        return false;
    if (pan.dx == 0 && pan.dy == 0)
        return true;
    // Each layer answers for its own move, in the whole area's pixels.
    const wxRect whole(0, 0, pan.area.width, pan.area.height);
    wxPlotPanDamage damage;
    // The view rounds a tick's pixel on its own, now and then to the one
    // beside where the move carried it: its mark (or grid line) is drawn
    // again where it was carried and where it is, a pixel more either side.
    // A new tick step moves them all, too many pieces to be worth it.
    const int xLength = m_drawGrid ? whole.height : wxPLOTCTRL_TICK_LENGTH;
    const int yLength = m_drawGrid ? whole.width : wxPLOTCTRL_TICK_LENGTH;
    for (int p : TicksNotMoved(xTicks, m_xAxisTickPositions, pan.dx, whole.width, pan.ring))
        damage.Add(wxRect(p - 1, whole.height - xLength - 1, 3, xLength + 2));
    for (int p : TicksNotMoved(yTicks, m_yAxisTickPositions, pan.dy, whole.height, pan.ring))
        damage.Add(wxRect(-1, p - 1, yLength + 2, 3));
    if (damage.GetRects().size() > wxPlotPanDamage::kMaxPieces)
        return false;
    if (m_markerDrawer) {
        m_markerDrawer->SetPlotViewRect(m_viewRect);
        m_markerDrawer->SetDCRect(whole);
        for (size_t i = 0; i < m_plotMarkers.GetCount(); ++i)
            m_markerDrawer->AnswerPan(m_plotMarkers[i], pan, damage);
        if (m_cursorCurveIndex >= 0)
            m_markerDrawer->AnswerPan(m_cursorMarker, pan, damage);
    }
    for (wxPlotDrawerBase* drawer : { (wxPlotDrawerBase*)m_dataCurveDrawer.get(), (wxPlotDrawerBase*)m_curveDrawer.get(),
                                      (wxPlotDrawerBase*)m_keyDrawer.get() })
        if (drawer) {
            drawer->SetPlotViewRect(m_viewRect);
            drawer->SetDCRect(whole);
        }
    for (int i = 0; i < GetCurveCount() && !damage.IsWhole(); ++i) {
        wxPlotCurve* curve = GetCurve(i);
        wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);
        if (data && m_dataCurveDrawer)
            m_dataCurveDrawer->AnswerPan(data, i, pan, damage);
        else if (!data && m_curveDrawer)
            m_curveDrawer->AnswerPan(curve, i, pan, damage);
    }
    if (m_keyDrawer && m_showKey && !m_keyString.empty())
        m_keyDrawer->AnswerPan(m_keyString, pan, damage);

    wxRegion stale;
    if (!GetPanDamage(pan, damage, stale))
        return false;
    m_areaWin->ScrollBitmap(pan.dx, pan.dy, stale);
    m_areaWin->Refresh(false);
    return true;
}

void wxPlotCtrl::RedrawAreaStrip(const wxRect& r)
{
    RedrawAreaRegion(wxRegion(r));
}

wxRect wxPlotCtrl::CursorInkBox()
{
    if (m_cursorCurveIndex < 0 || !m_markerDrawer)
        return wxRect();
    // Without a pen of its own the cursor takes the one the drawing before
    // it left; it may then be anywhere near its point.
    if (!m_cursorMarker.GetPen().Ok())
        return m_areaClientRect;
    m_markerDrawer->SetPlotViewRect(m_viewRect);
    m_markerDrawer->SetDCRect(wxRect(0, 0, m_areaClientRect.width, m_areaClientRect.height));
    return m_markerDrawer->GetInkBox(m_cursorMarker, wxNullPen).Intersect(m_areaClientRect);
}

int wxPlotCtrl::CursorInkReach() const
{
    if (!m_cursorMarker.GetPen().Ok())
        return std::max(m_areaClientRect.width, m_areaClientRect.height);
    const wxSize size = m_cursorMarker.GetSize();
    return wxPlotMarkInkReach(size.x, size.y, m_cursorMarker.GetPen().ToPen());
}

void wxPlotCtrl::RedrawDataCurve(int curveIndex, int minIndex, int maxIndex)
{
    if (m_batchCount != 0)
        return;
    wxPlotData* data = GetDataCurve(curveIndex);
    if (!data || !data->Ok())
        return;
    const int count = int(data->GetCount());
    if (!(0 <= minIndex && minIndex <= maxIndex && maxIndex < count))
        return;

    // The points' lines to their neighbours, their dots and the spline
    // change; the strip reaches as far as their ink, and as far as the
    // cursor's when it sits on this curve.
    wxRect r = m_areaClientRect;
    if (data->IsXOrdered()) {
        int reach = m_dataCurveDrawer ? m_dataCurveDrawer->GetInkReach(data, curveIndex) : 0;
        if (m_cursorCurveIndex == curveIndex)
            reach = std::max(reach, CursorInkReach());
        const double viewRight = m_viewRect.m_x + m_viewRect.m_width;

        const double gx = data->GetXValue(std::max(minIndex - 1, 0));
        if (gx > viewRight)
            return;
        const long long left = gx < m_viewRect.m_x ? 0 : (long long)GetClientCoordFromPlotX(gx) - reach;

        const int c = std::min(maxIndex + 1, count - 1);
        const double hx = data->GetXValue(c);
        if (hx < m_viewRect.m_x)
            return;
        const long long right = hx > viewRight ? (long long)m_areaClientRect.width
                                               : (long long)GetClientCoordFromPlotX(hx) + reach;

        r = wxPlotInkRect(left, m_areaClientRect.y, right, m_areaClientRect.GetBottom()).Intersect(m_areaClientRect);
    }
    if (r.width <= 0 || r.height <= 0)
        return;

    RedrawAreaStrip(r);
}

void wxPlotCtrl::RedrawDataPoints(int curveIndex, const wxIntRangeSelection& points)
{
    if (m_batchCount != 0 || points.GetCount() == 0)
        return;
    wxPlotData* data = GetDataCurve(curveIndex);
    if (!data || !data->Ok())
        return;
    if (data->IsXOrdered() || !m_dataCurveDrawer) {
        const wxIntRange span = points.GetSpan();
        RedrawDataCurve(curveIndex, span.m_min, span.m_max);
        return;
    }
    // Scattered points light pixels anywhere: only the box of their ink is
    // drawn again (a selection of some of them need not cost the whole area).
    m_dataCurveDrawer->SetDCRect(m_areaClientRect);
    m_dataCurveDrawer->SetPlotViewRect(m_viewRect);
    wxRect r = m_dataCurveDrawer->GetPointsInkBox(data, curveIndex, points);
    if (m_cursorCurveIndex == curveIndex && !r.IsEmpty())
        r.Union(CursorInkBox());
    if (r.width <= 0 || r.height <= 0)
        return;
    RedrawAreaStrip(r);
}

void wxPlotCtrl::RedrawSampledCurve(int curveIndex, double minX, double maxX)
{
    if (m_batchCount != 0 || !m_curveDrawer)
        return;
    wxPlotCurve* curve = GetCurve(curveIndex);
    if (!curve || maxX < minX || wxPlotClassCast<wxPlotData>(curve))
        return;
    m_curveDrawer->SetDCRect(m_areaClientRect);
    m_curveDrawer->SetPlotViewRect(m_viewRect);
    const wxRect r = m_curveDrawer->GetXRangeInkBox(curve, curveIndex, minX, maxX);
    if (r.width <= 0 || r.height <= 0)
        return;

    RedrawAreaStrip(r);
}
