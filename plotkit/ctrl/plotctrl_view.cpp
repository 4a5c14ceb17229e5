// wxPlotCtrl: the view (zoom and origin), fitting, the fixed aspect ratio,
// the curves' bounding rectangle, the zoom history and the scroll bars.
#include "plotkit/ctrl/plotctrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/scrolbar.h>

#include "plotkit/data/plotcurve.h"

bool wxPlotCtrl::SetZoom(double zoomX, double zoomY, double originX, double originY, bool sendEvent)
{
    const double areaW = m_areaClientRect.width;
    const double areaH = m_areaClientRect.height;

    if (zoomX <= 0) {
        zoomX = areaW / m_curveBoundingRect.m_width;
        originX = m_curveBoundingRect.m_x;
    }
    if (zoomY <= 0) {
        zoomY = areaH / m_curveBoundingRect.m_height;
        originY = m_curveBoundingRect.m_y;
    }

    if (m_fixAspectRatio)
        FixAspectRatio(&zoomX, &zoomY, &originX, &originY);

    const double width = areaW / zoomX;
    const double height = areaH / zoomY;

    if (!IsFinite(zoomX, wxT("X zoom is NaN")) || !IsFinite(zoomY, wxT("Y zoom is NaN")) ||
        !IsFinite(originX, wxT("X origin is not finite")) || !IsFinite(originY, wxT("Y origin is not finite")) ||
        !IsFinite(width, wxT("Plot width is NaN")) || !IsFinite(height, wxT("Plot height is NaN")))
        return false;

    const bool xChanged = originX != m_viewRect.m_x || zoomX != m_zoomX;
    const bool yChanged = originY != m_viewRect.m_y || zoomY != m_zoomY;

    if (xChanged || yChanged) {
        if (sendEvent) {
            wxPlotCtrlEvent event(wxEVT_PLOTCTRL_VIEW_CHANGING, GetId(), this);
            event.SetCurve(m_activeCurve, m_activeIndex);
            event.SetPosition(originX, originY);
            if (!DoSendEvent(event))
                return false;
        }
        m_zoomX = zoomX;
        m_zoomY = zoomY;
        m_viewRect = wxRect2DDouble(originX, originY, width, height);
    }

    int redraw = wxPLOTCTRL_REDRAW_AREA;
    if (xChanged)
        redraw |= wxPLOTCTRL_REDRAW_XAXIS;
    if (yChanged)
        redraw |= wxPLOTCTRL_REDRAW_YAXIS;
    Redraw(redraw);

    if (m_batchCount == 0)
        AdjustScrollBars();

    // The redraw may have snapped the view to whole tick pixels: listeners
    // are told the view that is shown.
    if (sendEvent && (xChanged || yChanged)) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_VIEW_CHANGED, GetId(), this);
        event.SetCurve(m_activeCurve, m_activeIndex);
        event.SetPosition(m_viewRect.m_x, m_viewRect.m_y);
        DoSendEvent(event);
    }
    return true;
}

bool wxPlotCtrl::SetZoom(const wxPoint2DDouble& zoom, bool aroundCentre, bool sendEvent)
{
    double originX = m_viewRect.m_x;
    double originY = m_viewRect.m_y;
    if (aroundCentre && zoom.m_x > 0 && zoom.m_y > 0) {
        const double halfW = m_viewRect.m_width / 2.0;
        const double halfH = m_viewRect.m_height / 2.0;
        originX = m_viewRect.m_x + halfW - halfW * m_zoomX / zoom.m_x;
        originY = m_viewRect.m_y + halfH - halfH * m_zoomY / zoom.m_y;
    }
    return SetZoom(zoom.m_x, zoom.m_y, originX, originY, sendEvent);
}

bool wxPlotCtrl::SetZoom(const wxRect& pixelRect, bool sendEvent)
{
    if (pixelRect.height <= 0 || pixelRect.width <= 0)
        return false;

    const double areaW = m_areaClientRect.width;
    const double areaH = m_areaClientRect.height;
    const double zoomX = m_zoomX * areaW / pixelRect.width;
    const double zoomY = m_zoomY * areaH / pixelRect.height;
    // The new origin is the plot point at the rectangle's lower left corner.
    const wxPlotTransform xf = GetTransform();
    const double originX = xf.PixelToX(pixelRect.x);
    const double originY = xf.PixelToY(double(pixelRect.y) + pixelRect.height);

    const bool ok = SetZoom(zoomX, zoomY, originX, originY, sendEvent);
    if (ok)
        AddHistoryView();
    return ok;
}

bool wxPlotCtrl::SetViewRect(const wxRect2DDouble& rect, bool sendEvent)
{
    return SetZoom(m_areaClientRect.width / rect.m_width, m_areaClientRect.height / rect.m_height, rect.m_x,
                   rect.m_y, sendEvent);
}

bool wxPlotCtrl::FitToCurve(int curveIndex, bool sendEvent)
{
    if (curveIndex < 0)
        return SetZoom(-1.0, -1.0, 0.0, 0.0, sendEvent);
    wxPlotCurve* curve = GetCurve(curveIndex);
    if (curve && curve->Ok())
        return SetViewRect(curve->GetBoundingRect(), sendEvent);
    return false;
}

void wxPlotCtrl::SetDefaultPlotRect(const wxRect2DDouble& rect, bool sendEvent)
{
    if (!std::isfinite(rect.m_x) || !std::isfinite(rect.m_y) || !std::isfinite(rect.m_x + rect.m_width) ||
        !std::isfinite(rect.m_y + rect.m_height) || !(rect.m_width > 0) || !(rect.m_height > 0))
        return;

    m_defaultPlotRect = rect;
    CalcBoundingPlotRect();
    SetZoom(m_areaClientRect.width / rect.m_width, m_areaClientRect.height / rect.m_height, rect.m_x, rect.m_y,
            sendEvent);
}

void wxPlotCtrl::SetFixAspectRatio(bool fix, double ratio)
{
    if (!(ratio > 0))
        return;
    m_fixAspectRatio = fix;
    m_aspectRatio = ratio;
}

void wxPlotCtrl::FixAspectRatio(double* zoomX, double* zoomY, double* originX, double* originY)
{
    if (!zoomX || !zoomY || !originX || !originY)
        return;

    const double W = m_areaClientRect.width;
    const double H = m_areaClientRect.height;
    const double R = m_aspectRatio;

    const double cx = W / *zoomX / 2.0 + *originX;
    const double cy = H / *zoomY / 2.0 + *originY;

    if (*zoomX > R * *zoomY)
        *zoomX = R * *zoomY;
    else
        *zoomY = *zoomX / R;

    *originX = cx - W / *zoomX / 2.0;
    *originY = cy - H / *zoomY / 2.0;
}

namespace {

const wxChar* const kBadBoundsMessages[] = { wxT("left curve boundary is NaN"), wxT("bottom curve boundary is NaN"),
                                             wxT("right curve boundary is NaN"), wxT("top curve boundary is NaN") };
const int kBoundsSound = -1, kBoundsNegative = 4;

// Which check a rectangle fails first: an edge that is not finite (the
// index of its message), a negative width or height (kBoundsNegative), or
// none (kBoundsSound).
int CheckBounds(const wxRect2DDouble& r)
{
    const double edges[] = { r.m_x, r.m_y, r.m_x + r.m_width, r.m_y + r.m_height };
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(edges[i]))
            return i;
    return r.m_width >= 0 && r.m_height >= 0 ? kBoundsSound : kBoundsNegative;
}

} // namespace

void wxPlotCtrl::FoldBounds(size_t index, const wxRect2DDouble& r)
{
    wxPlotCtrlBoundsFold& fold = m_boundsFold;
    // After the first curve only those with a proper area count.
    if (index > 0 && !(r.m_width > 0 && r.m_height > 0))
        return;
    wxRect2DDouble candidate = r;
    if (index > 0 && fold.found) {
        const wxRect2DDouble& result = fold.result;
        const double left = std::min(result.m_x, r.m_x);
        const double bottom = std::min(result.m_y, r.m_y);
        const double right = std::max(result.m_x + result.m_width, r.m_x + r.m_width);
        const double top = std::max(result.m_y + result.m_height, r.m_y + r.m_height);
        candidate = wxRect2DDouble(left, bottom, right - left, top - bottom);
    }
    const int check = CheckBounds(candidate);
    if (check == kBoundsSound) {
        fold.result = candidate;
        fold.found = true;
    } else if (check != kBoundsNegative) {
        fold.failures.push_back(check);
        IsFinite(NAN, kBadBoundsMessages[check]);
    }
}

void wxPlotCtrl::CalcBoundingPlotRect()
{
    wxPlotCtrlBoundsFold& fold = m_boundsFold;
    fold = wxPlotCtrlBoundsFold();
    fold.result = wxRect2DDouble(0, 0, 0, 0);
    for (size_t i = 0; i < m_curves.size(); ++i) {
        const wxRect2DDouble r = m_curves[i].curve->GetBoundingRect();
        if (!m_curves[i].kitClass)
            fold.foreign.emplace_back(i, r);
        FoldBounds(i, r);
    }
    fold.count = m_curves.size();
    fold.changes = wxPlotCurve::GetHeldChangeCount();
    fold.valid = true;
    FinishBoundingPlotRect();
}

void wxPlotCtrl::CalcBoundingPlotRectAfterAdd()
{
    // Every add would fold all curves again: the last fold stands while no
    // held curve has changed since (the kit's classes tell) and the curves
    // of other classes give the same rectangles as then.
    wxPlotCtrlBoundsFold& fold = m_boundsFold;
    bool same = fold.valid && fold.count + 1 == m_curves.size() &&
                fold.changes == wxPlotCurve::GetHeldChangeCount();
    for (size_t i = 0; same && i < fold.foreign.size(); ++i) {
        const wxRect2DDouble r = m_curves[fold.foreign[i].first].curve->GetBoundingRect();
        same = std::memcmp(&r, &fold.foreign[i].second, sizeof r) == 0;
    }
    if (!same) {
        CalcBoundingPlotRect();
        return;
    }

    // The messages the curves folded before gave, as a full fold sends them.
    for (int check : fold.failures)
        IsFinite(NAN, kBadBoundsMessages[check]);
    const size_t index = m_curves.size() - 1;
    const wxRect2DDouble r = m_curves[index].curve->GetBoundingRect();
    if (!m_curves[index].kitClass)
        fold.foreign.emplace_back(index, r);
    FoldBounds(index, r);
    fold.count = m_curves.size();
    fold.changes = wxPlotCurve::GetHeldChangeCount();
    FinishBoundingPlotRect();
}

void wxPlotCtrl::FinishBoundingPlotRect()
{
    if (m_curves.empty()) {
        m_curveBoundingRect = m_defaultPlotRect;
        AdjustScrollBars();
        return;
    }

    wxRect2DDouble result = m_boundsFold.result;
    double mx = result.m_width / 50.0;
    double my = result.m_height / 50.0;
    if (result.m_width == 0) {
        result.m_x = m_defaultPlotRect.m_x;
        result.m_width = m_defaultPlotRect.m_width;
        mx = 0;
    }
    if (result.m_height == 0) {
        result.m_y = m_defaultPlotRect.m_y;
        result.m_height = m_defaultPlotRect.m_height;
        my = 0;
    }

    m_curveBoundingRect =
        wxRect2DDouble(result.m_x - mx, result.m_y - my, result.m_width + 2 * mx, result.m_height + 2 * my);
    AdjustScrollBars();
}

namespace {

// Sets one scroll bar from the view's extent along its axis (origin vo,
// extent ve) within the bounds' extent (bo, be) at `zoom` pixels per unit:
// the range is the bounds in pixels (1 to 32000), the thumb the view's share
// of it. The vertical bar counts from the top. False, with the bar left as
// it was, when a value is not finite.
bool SetScrollBarFromView(wxPlotCtrl* plot, wxScrollBar* bar, double zoom, double bo, double be, double vo,
                          double ve, bool fromTop, const wxString& msg)
{
    double range = zoom * be;
    if (!plot->IsFinite(range, msg))
        return false;
    range = std::min(32000.0, std::max(1.0, range));
    const int irange = int(range);

    double thumb = ve / be * irange;
    if (!plot->IsFinite(thumb, msg))
        return false;
    thumb = std::min(double(irange), std::max(1.0, thumb));
    const int ithumb = int(thumb);

    double position = irange * (vo - bo) / be;
    if (fromTop)
        position = irange - position - ithumb;
    if (!plot->IsFinite(position, msg))
        return false;
    position = std::min(double(irange - ithumb), std::max(0.0, position));

    // The toolkit's bar goes through its signals even when nothing moves.
    if (bar->GetThumbPosition() != int(position) || bar->GetThumbSize() != ithumb || bar->GetRange() != irange ||
        bar->GetPageSize() != ithumb)
        bar->SetScrollbar(int(position), ithumb, irange, ithumb, true);
    return true;
}

} // namespace

void wxPlotCtrl::AdjustScrollBars()
{
    if (!m_xScrollbar || !m_yScrollbar)
        return;

    const wxRect2DDouble& b = m_curveBoundingRect;
    const wxRect2DDouble& v = m_viewRect;
    if (!SetScrollBarFromView(this, m_xScrollbar, m_zoomX, b.m_x, b.m_width, v.m_x, v.m_width, false,
                              wxT("plot's x range is NaN")))
        return;
    SetScrollBarFromView(this, m_yScrollbar, m_zoomY, b.m_y, b.m_height, v.m_y, v.m_height, true,
                         wxT("plot's y range is NaN"));
}

void wxPlotCtrl::OnScroll(wxScrollEvent& event)
{
    if (m_scrollOnThumbRelease && event.GetEventType() == wxEVT_SCROLL_THUMBTRACK)
        return;

    const wxRect2DDouble& b = m_curveBoundingRect;
    const int id = event.GetId();

    if (id == wxPLOTCTRL_ID_XSCROLLBAR && m_xScrollbar) {
        const int range = m_xScrollbar->GetRange();
        if (range < 1)
            return;
        const double originX = double(event.GetPosition()) / range * b.m_width + b.m_x;
        if (!IsFinite(originX, wxT("plot's x-origin is NaN")))
            return;
        m_viewRect.m_x = originX;
        Redraw(wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_XAXIS);
    } else if (id == wxPLOTCTRL_ID_YSCROLLBAR && m_yScrollbar) {
        const int range = m_yScrollbar->GetRange();
        if (range < 1)
            return;
        const double originY =
            double(range - event.GetPosition() - m_yScrollbar->GetThumbSize()) / range * b.m_height + b.m_y;
        if (!IsFinite(originY, wxT("plot's y-origin is NaN")))
            return;
        m_viewRect.m_y = originY;
        Redraw(wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_YAXIS);
    }
}

void wxPlotCtrl::AddHistoryView()
{
    const wxRect2DDouble& v = m_viewRect;
    if (!std::isfinite(v.m_x) || !std::isfinite(v.m_y) || !std::isfinite(v.m_x + v.m_width) ||
        !std::isfinite(v.m_y + v.m_height))
        return;

    const int count = GetHistoryViewCount();
    if (m_viewHistoryIndex >= 0 && m_viewHistoryIndex < count) {
        const wxRect2DDouble& cur = m_viewHistory[size_t(m_viewHistoryIndex)];
        if (cur.m_x == v.m_x && cur.m_y == v.m_y && cur.m_width == v.m_width && cur.m_height == v.m_height)
            return;
    }

    if (count < wxPLOTCTRL_HISTORY_SIZE) {
        m_viewHistory.push_back(v);
        // The newest view is the current one, whatever place the index had
        // after walking back in the history.
        m_viewHistoryIndex = int(m_viewHistory.size()) - 1;
    } else if (m_viewHistoryIndex >= 0 && m_viewHistoryIndex < wxPLOTCTRL_HISTORY_SIZE - 1) {
        m_viewHistory[size_t(m_viewHistoryIndex)] = v;
    } else {
        m_viewHistory.erase(m_viewHistory.begin());
        m_viewHistory.push_back(v);
        m_viewHistoryIndex = wxPLOTCTRL_HISTORY_SIZE - 1;
    }
}

bool wxPlotCtrl::NextHistoryView(bool forward, bool sendEvent)
{
    // A view moved away from the current entry first returns to it, then
    // the walk goes one entry on. Every step below sets a whole view, so
    // the view goes straight to where it ends, as one view change; only at
    // the end of the history is the return all there is.
    const int count = GetHistoryViewCount();
    if (forward) {
        if (count == 0 || m_viewHistoryIndex >= count - 1) {
            if (m_viewHistoryIndex >= 0 && m_viewHistoryIndex < count) {
                const wxRect2DDouble cur = m_viewHistory[size_t(m_viewHistoryIndex)];
                const wxRect2DDouble& v = m_viewRect;
                if (!(cur.m_x == v.m_x && cur.m_y == v.m_y && cur.m_width == v.m_width &&
                      cur.m_height == v.m_height))
                    SetViewRect(cur, sendEvent);
            }
            return false;
        }
        m_viewHistoryIndex++;
        return SetViewRect(m_viewHistory[size_t(m_viewHistoryIndex)], sendEvent);
    }

    if (m_viewHistoryIndex <= 0)
        return SetZoom(-1.0, -1.0, 0.0, 0.0, sendEvent);
    m_viewHistoryIndex--;
    return SetViewRect(m_viewHistory[size_t(m_viewHistoryIndex)], sendEvent);
}
