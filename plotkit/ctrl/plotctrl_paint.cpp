// wxPlotCtrl: redraw flags, batching and the drawing operations. A change
// never draws on the screen: it marks the stale parts and asks the toolkit
// for a paint; the child windows rebuild their bitmaps in their paint
// handlers, and overlays (rubber band, crosshair, focus light) are drawn in
// paint handlers over the cached bitmaps.
#include "plotkit/ctrl/plotctrl.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotink.h"

#include <algorithm>
#include <climits>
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
    DrawTickMarks(dc, r);
    DrawMarkers(dc, r);

    {
        // The curves, data and sampled, lay their pixels into one picture
        // that reaches the context once.
        std::optional<wxDCSharedCanvas> shared;
        auto drawCurve = [&](wxPlotCurve* curve, int index) {
            if (!shared)
                shared.emplace(dc, r);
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
    const int xLength = m_drawGrid ? H : 10;
    const int yLength = m_drawGrid ? W : 10;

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

// Whether the ticks at `now` are those at `was` moved by shift, within the
// pixels 0 .. extent - 1 that both cover.
bool TicksMoved(const wxArrayInt& was, const wxArrayInt& now, int shift, int extent)
{
    const int lo = std::max(0, shift), hi = std::min(extent, extent + shift);
    std::vector<int> a, b;
    for (size_t i = 0; i < was.GetCount(); ++i)
        if (was[i] + shift >= lo && was[i] + shift < hi)
            a.push_back(was[i] + shift);
    for (size_t i = 0; i < now.GetCount(); ++i)
        if (now[i] >= lo && now[i] < hi)
            b.push_back(now[i]);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// The columns lo .. hi - 1 of a sampled curve after a move by (dx, dy),
// against the same curve's columns before it (walked from lo - dx): where a
// column's segment or dot is not the one before moved, the pixels its ink
// reaches, before and after, are added to `redraw` (neighbouring columns
// share one rectangle).
void CollectChangedColumns(wxPlotCurveColumns& was, wxPlotCurveColumns& is, int lo, int hi, int dy, int reach,
                           std::vector<wxRect>& redraw)
{
    int runEnd = INT_MIN;
    for (int j = lo; j < hi; ++j) {
        const wxPlotCurveColumn p = was.Next(), q = is.Next();
        const bool pDrawn = p.clip != wxCLIPLINE_REJECT, qDrawn = q.clip != wxCLIPLINE_REJECT;
        if (pDrawn == qDrawn &&
            (!pDrawn || (p.row0 + (long long)dy == q.row0 && p.row1 + (long long)dy == q.row1 &&
                         p.selected == q.selected && p.HasDot() == q.HasDot())))
            continue;
        long long top = LLONG_MAX, bottom = LLONG_MIN;
        if (pDrawn) {
            top = std::min<long long>(p.row0, p.row1) + dy;
            bottom = std::max<long long>(p.row0, p.row1) + dy;
        }
        if (qDrawn) {
            top = std::min<long long>(top, std::min(q.row0, q.row1));
            bottom = std::max<long long>(bottom, std::max(q.row0, q.row1));
        }
        const wxRect ink = wxPlotInkRect((long long)j - 1 - reach, top - reach, (long long)j + reach, bottom + reach);
        if (runEnd == j - 1 && !redraw.empty())
            redraw.back().Union(ink);
        else
            redraw.push_back(ink);
        runEnd = j;
    }
}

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

bool wxPlotCtrl::ScrollAreaCache(const wxPlotTransform& was, const wxRect2DDouble& before, const wxArrayInt& xTicks,
                                 const wxArrayInt& yTicks)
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
    const int dx = int(mx), dy = int(my);
    if (dx == 0 && dy == 0)
        return true;
    // A new tick step (or ticks that fall elsewhere) moves the grid apart
    // from the curves.
    if (!TicksMoved(xTicks, m_xAxisTickPositions, dx, m_areaClientRect.width) ||
        !TicksMoved(yTicks, m_yAxisTickPositions, dy, m_areaClientRect.height))
        return false;

    // A line the area's edge cuts is drawn from where the cut falls, rounded
    // to a pixel: cut in one view and not (or elsewhere) in the other, it
    // may light other pixels all along. Only short ones are let through;
    // their differences stay within the ring drawn again below.
    const int kShort = 8;
    const wxRect& c = m_areaClientRect;
    const wxRect both = wxRect(c).Intersect(wxRect(c.x - dx, c.y - dy, c.width, c.height));
    const wxRect either = wxRect(c).Union(wxRect(c.x - dx, c.y - dy, c.width, c.height));
    int reach = 0;
    auto penReach = [&reach](const wxGenericPen& pen) {
        reach = std::max(reach, pen.Ok() ? pen.GetWidth() : 1);
    };
    // Whether the line from (x0, y0) to (x1, y1), in pixels of the view
    // before, lights the same pixels moved in the view after.
    auto moves = [&](double x0, double y0, double x1, double y1, int width) {
        const double in0x = both.x, in0y = both.y, in1x = both.GetRight(), in1y = both.GetBottom();
        if (x0 >= in0x && x0 <= in1x && y0 >= in0y && y0 <= in1y && x1 >= in0x && x1 <= in1x && y1 >= in0y &&
            y1 <= in1y)
            return true;
        const double m = width + 2.0;
        if (std::max(x0, x1) < either.x - m || std::min(x0, x1) > either.GetRight() + m ||
            std::max(y0, y1) < either.y - m || std::min(y0, y1) > either.GetBottom() + m)
            return true;
        return std::fabs(x1 - x0) <= kShort && std::fabs(y1 - y0) <= kShort;
    };
    const wxPlotTransform& xf = was;
    // Both views map from one origin, so the edges a move runs along stay
    // where they were in plot units too: a data line cut only there (its
    // ends within the columns both views show, in a move sideways; within
    // the rows, in a move up or down) is cut alike and moves whole.
    auto alongStillEdges = [&](double x0, double y0, double x1, double y1) {
        if (dy == 0)
            return std::min(x0, x1) >= both.x && std::max(x0, x1) <= both.GetRight();
        if (dx == 0)
            return std::min(y0, y1) >= both.y && std::max(y0, y1) <= both.GetBottom();
        return false;
    };
    // Pixels drawn again besides the strip and the ring; many scattered
    // pieces are not worth it.
    std::vector<wxRect> changed;
    const int kMaxChangedPieces = 32;
    for (int i = 0; i < GetCurveCount(); ++i) {
        wxPlotCurve* curve = GetCurve(i);
        wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);
        // Sampled curves and splines are compared column by column and line
        // by line below, once the pixels drawn again are known.
        if (!data) {
            if (m_curveDrawer && curve && curve->Ok())
                reach = std::max(reach, m_curveDrawer->GetInkReach(curve, i));
            continue;
        }
        for (int type : {wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED})
            penReach(data->GetPen(type));
        if (!m_drawLines)
            continue;
        const double* xs = data->GetXArray();
        const double* ys = data->GetYArray();
        const int n = int(data->GetCount());
        double px = 0, py = 0;
        for (int j = 0; j < n; ++j) {
            const double qx = xf.ColumnOf(xs[j]), qy = xf.RowOf(ys[j]);
            if (j > 0 && !alongStillEdges(px, py, qx, qy) && !moves(px, py, qx, qy, reach))
                return false;
            px = qx;
            py = qy;
        }
    }
    // A marker at a point is drawn only while its point is in the view.
    const wxRect2DDouble clipBefore = xf.PixelRectToPlot(c), clipNow = now.PixelRectToPlot(c);
    auto inside = [](const wxRect2DDouble& r, double x, double y) {
        return x >= r.m_x && x <= r.m_x + r.m_width && y >= r.m_y && y <= r.m_y + r.m_height;
    };
    std::vector<wxRect> patterned;
    // The data cursor too, after the markers.
    for (size_t i = 0; i <= m_plotMarkers.GetCount(); ++i) {
        if (i == m_plotMarkers.GetCount() && m_cursorCurveIndex < 0)
            break;
        const wxPlotMarker& marker = i < m_plotMarkers.GetCount() ? m_plotMarkers[i] : m_cursorMarker;
        const int type = marker.GetMarkerType();
        const wxRect2DDouble r = marker.GetPlotRect();
        if (type == wxPLOTMARKER_POINT || type == wxPLOTMARKER_LINE || type == wxPLOTMARKER_ELLIPSE ||
            type == wxPLOTMARKER_RECT) {
            for (const wxPoint2DDouble& p : {wxPoint2DDouble(r.m_x, r.m_y),
                                             wxPoint2DDouble(r.m_x + std::max(0.0, r.m_width),
                                                             r.m_y + std::max(0.0, r.m_height))})
                if (inside(clipBefore, p.m_x, p.m_y) != inside(clipNow, p.m_x, p.m_y))
                    return false;
        }
        // A pen's pattern runs from where its line starts, which the area's
        // edge sets for a line or box edge it cuts: such a marker is drawn
        // again where it lies.
        if (type == wxPLOTMARKER_LINE || type == wxPLOTMARKER_HORIZ_LINE || type == wxPLOTMARKER_VERT_LINE ||
            type == wxPLOTMARKER_RECT) {
            // Without a pen of its own it takes whatever pen came before.
            if (!marker.GetPen().Ok() || !m_markerDrawer)
                return false;
            if (marker.GetPen().GetStyle() != wxPENSTYLE_SOLID) {
                m_markerDrawer->SetPlotViewRect(m_viewRect);
                m_markerDrawer->SetDCRect(wxRect(0, 0, c.width, c.height));
                // A pixel more for the rounding of the view before.
                patterned.push_back(m_markerDrawer->GetInkBox(marker, marker.GetPen().ToPen()).Inflate(2));
            }
        }
        if (type != wxPLOTMARKER_LINE)
            continue;
        const int width = marker.GetPen().Ok() ? marker.GetPen().GetWidth() : 1;
        if (!moves(xf.ColumnOf(r.m_x), xf.RowOf(r.m_y), xf.ColumnOf(r.m_x + r.m_width), xf.RowOf(r.m_y + r.m_height),
                   width))
            return false;
        reach = std::max(reach, width);
    }

    // What stays put in the area while its contents move is drawn again:
    // the key, the border and tick marks along the edges across the move,
    // and the pixels next to those edges, where clipping to the area cuts
    // the shapes (along the other edges they move as they are).
    wxRegion stale;
    const int ring = std::max(m_areaBorderWidth, 10) + 2 + kShort + reach + 4;

    // Both views sample a column at the same x, but the cut at an edge the
    // move crosses (a pole, a steep part leaving the area) and the columns
    // at the ends of the overlap (the first starts from its own value, the
    // last gets no segment) may differ: where a column's segment is not the
    // one before moved, its ink is drawn again. A spline that cannot be
    // shown to move whole is compared line by line where its lines meet
    // the moved pixels that stay, when it is small enough to pay.
    const int keptX = dx ? std::max(dx, 0) + ring : 0, keptY = dy ? std::max(dy, 0) + ring : 0;
    const wxRect kept(c.x + keptX, c.y + keptY, c.width - (dx ? ring - std::min(dx, 0) : 0) - keptX,
                      c.height - (dy ? ring - std::min(dy, 0) : 0) - keptY);
    const int lastColumn = c.x + c.width - 1;  // the last column gets no segment
    const int lo = std::max(c.x, c.x + dx), hi = std::min(lastColumn, lastColumn + dx);
    std::vector<wxPlotSplineLine> linesWere, linesAre;
    for (int i = 0; i < GetCurveCount(); ++i) {
        wxPlotCurve* curve = GetCurve(i);
        if (!curve || !curve->Ok())
            continue;
        wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);
        if (!data && m_curveDrawer && lo < hi) {
            const wxDoubleRangeSelection* selection = GetCurveSelection(i);
            wxPlotCurveColumns columnsBefore(curve, xf, clipBefore, selection, c.x, lo - dx);
            wxPlotCurveColumns columnsNow(curve, now, clipNow, selection, c.x, lo);
            CollectChangedColumns(columnsBefore, columnsNow, lo, hi, dy, m_curveDrawer->GetInkReach(curve, i) + 1, changed);
        } else if (data && m_drawSpline && m_dataCurveDrawer &&
                   !m_dataCurveDrawer->SplineMoves(data, i, xf, now, dx, dy, kept)) {
            // Making and comparing both views' lines costs several times
            // drawing them: only a small spline is worth it (beside other
            // curves that a full redraw would draw again).
            const int kMaxComparedSplinePoints = 4096;
            if (data->GetCount() > kMaxComparedSplinePoints)
                return false;
            linesWere.clear();
            linesAre.clear();
            m_dataCurveDrawer->SetDCRect(c);
            m_dataCurveDrawer->SetPlotViewRect(before);
            m_dataCurveDrawer->GetSplineLines(data, i, xf, linesWere);
            m_dataCurveDrawer->SetPlotViewRect(m_viewRect);
            m_dataCurveDrawer->GetSplineLines(data, i, now, linesAre);
            int lineReach = 0;
            for (int type : {wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED})
                lineReach = std::max(lineReach, wxPlotPenInkReach(data->GetPen(type).ToPen()));
            if (!SameLinesWithin(linesWere, linesAre, dx, dy, kept, lineReach))
                return false;
        }
    }
    long long changedArea = 0;
    changed.insert(changed.end(), patterned.begin(), patterned.end());
    for (const wxRect& r : changed) {
        const wxRect in = wxRect(r).Intersect(c);
        if (!in.IsEmpty())
            changedArea += (long long)in.width * in.height;
    }
    if (changed.size() > size_t(kMaxChangedPieces) || 2 * changedArea > (long long)c.width * c.height)
        return false;
    for (const wxRect& r : changed) {
        const wxRect in = wxRect(r).Intersect(c);
        if (!in.IsEmpty())
            stale.Union(in);
    }
    std::vector<wxRect> fixed;
    if (dx != 0) {
        fixed.emplace_back(c.x, c.y, ring, c.height);
        fixed.emplace_back(c.GetRight() + 1 - ring, c.y, ring, c.height);
    }
    if (dy != 0) {
        fixed.emplace_back(c.x, c.y, c.width, ring);
        fixed.emplace_back(c.x, c.GetBottom() + 1 - ring, c.width, ring);
    }
    if (m_keyDrawer && m_showKey && !m_keyString.empty()) {
        wxBitmap measure(1, 1);
        wxMemoryDC dc(measure);
        m_keyDrawer->SetDCRect(wxRect(0, 0, c.width, c.height));
        fixed.push_back(m_keyDrawer->GetInkBox(&dc, m_keyString));
    }
    // Where such a part is, the moved pixels hold what was beside it; where
    // it was, they hold it.
    for (const wxRect& r : fixed) {
        stale.Union(r);
        stale.Union(wxRect(r.x + dx, r.y + dy, r.width, r.height));
    }
    m_areaWin->ScrollBitmap(dx, dy, stale);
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
