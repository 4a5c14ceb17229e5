// wxPlotCtrl: the mouse -- mouse function and band shape, the area and axis
// windows' mouse handling, capture, the auto-scroll timer, finding the curve
// under the mouse -- and the focus light.
//
// Overlays (the band, the crosshair) are state of the area window that its
// paint handler draws over the cached plot; a change refreshes only the
// pixels the overlay covered and covers now, so dragging a band never
// renders the curves again.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/timer.h>

#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

// ---------------------------------------------------------------------------
// Mouse function and band shape
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetAreaMouseFunction(int func, bool sendEvent)
{
    if (func == m_areaMouseFunction)
        return;

    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING, GetId(), this);
        event.SetMouseFunction(func);
        if (!DoSendEvent(event))
            return;
    }

    m_areaMouseFunction = func;

    switch (func) {
    case wxPLOTCTRL_MOUSE_ZOOM:
    case wxPLOTCTRL_MOUSE_SELECT:
    case wxPLOTCTRL_MOUSE_DESELECT:
        SetAreaMouseCursor(func == wxPLOTCTRL_MOUSE_ZOOM ? wxCURSOR_MAGNIFIER : wxCURSOR_ARROW);
        // Pan and "none" draw no band; the shape they put aside comes back
        // once a mode that drags a band is chosen again.
        if (m_markerPutAside >= 0) {
            ChangeAreaMouseMarker(m_markerPutAside);
            m_markerPutAside = -1;
        }
        break;
    default:
        SetAreaMouseCursor(func == wxPLOTCTRL_MOUSE_PAN ? wxCURSOR_HAND : wxCURSOR_CROSS);
        // Only the first of several band-less modes in a row has a shape to
        // put aside: the later ones find none.
        if (m_markerPutAside < 0)
            m_markerPutAside = m_areaMouseMarker;
        ChangeAreaMouseMarker(wxPLOTCTRL_MARKER_NONE);
        break;
    }

    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED, GetId(), this);
        event.SetMouseFunction(func);
        DoSendEvent(event);
    }
}

void wxPlotCtrl::SetAreaMouseMarker(int type)
{
    // A shape chosen by the program wins over the one put aside.
    m_markerPutAside = -1;
    ChangeAreaMouseMarker(type);
}

void wxPlotCtrl::ChangeAreaMouseMarker(int type)
{
    if (type == m_areaMouseMarker)
        return;
    RefreshMouseMarker();
    m_areaMouseMarker = type;
    RefreshMouseMarker();
}

wxPlotCtrl::BandLines wxPlotCtrl::MouseBandLines(int type, const wxRect& band) const
{
    BandLines lines;
    if (band.width == 0 || band.height == 0)
        return lines;
    auto add = [&lines](int x0, int y0, int x1, int y1) {
        lines.from[lines.count] = wxPoint(x0, y0);
        lines.to[lines.count] = wxPoint(x1, y1);
        lines.count++;
    };

    int w = 0, h = 0;
    GetClientSize(&w, &h);
    switch (type) {
    case wxPLOTCTRL_MARKER_RECT: {
        const wxRect r = wxPlotNormalisedRect(band);
        const int x1 = r.x + r.width, y1 = r.y + r.height;
        add(r.x, r.y, x1, r.y);
        add(r.x, y1, x1, y1);
        add(r.x, r.y, r.x, y1);
        add(x1, r.y, x1, y1);
        break;
    }
    case wxPLOTCTRL_MARKER_XRANGE:
        add(band.x, 1, band.x, h - 2);
        add(band.x + band.width, 1, band.x + band.width, h - 2);
        break;
    case wxPLOTCTRL_MARKER_YRANGE:
        add(1, band.y, w - 2, band.y);
        add(1, band.y + band.height, w - 2, band.y + band.height);
        break;
    default:
        break;
    }
    return lines;
}

void wxPlotCtrl::RefreshMouseMarker()
{
    if (!m_areaWin)
        return;
    // Each line with a pixel to spare on every side.
    const BandLines lines = MouseBandLines(m_areaMouseMarker, m_areaWin->m_mouseRect);
    for (int i = 0; i < lines.count; ++i) {
        const wxPoint& a = lines.from[i];
        const wxPoint& b = lines.to[i];
        wxRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
        m_areaWin->RefreshRect(box.Inflate(1), false);
    }
}

void wxPlotCtrl::RefreshCrosshair(const wxPoint& pos)
{
    if (!m_areaWin)
        return;
    const int big = 1 << 20;
    m_areaWin->RefreshRect(wxRect(pos.x - 1, 0, 3, big), false);
    m_areaWin->RefreshRect(wxRect(0, pos.y - 1, big, 3), false);
}

void wxPlotCtrl::SetMouseBand(const wxRect& band)
{
    if (!m_areaWin || m_areaWin->m_mouseRect == band)
        return;
    RefreshMouseMarker();
    m_areaWin->m_mouseRect = band;
    RefreshMouseMarker();
}

// ---------------------------------------------------------------------------
// Capture and auto-scroll timer
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetCaptureWindow(wxWindow* win)
{
    if (m_captureWindow && m_captureWindow != win && m_captureWindow->HasCapture())
        m_captureWindow->ReleaseMouse();
    m_captureWindow = win;
    if (win && !win->HasCapture())
        win->CaptureMouse();
}

void wxPlotCtrl::CaptureLost(wxWindow* win)
{
    if (!win || m_captureWindow != win)
        return;
    // The toolkit has already taken the capture away while it reports the
    // loss; releasing it here again would act on a grab that is gone.
    m_captureWindow = NULL;
    StopMouseTimer();
    EndPan();
    if (m_areaMouseCursor == wxPLOTCTRL_CURSOR_CLOSED_HAND)
        SetAreaMouseCursor(wxCURSOR_HAND);
    SetMouseBand(wxRect(0, 0, 0, 0));
}

void wxPlotCtrl::StartMouseTimer(int timerId)
{
    if (m_timer && m_timer->GetId() != timerId)
        StopMouseTimer();
    if (!m_timer)
        m_timer.reset(new wxTimer(this, timerId));
    if (!m_timer->IsRunning())
        m_timer->StartOnce(wxPLOTCTRL_AUTOSCROLL_INTERVAL);
}

void wxPlotCtrl::StopMouseTimer()
{
    if (!m_timer)
        return;
    if (m_timer->IsRunning())
        m_timer->Stop();
    m_timer.reset();
}

bool wxPlotCtrl::IsTimerRunning() const
{
    return m_timer && m_timer->IsRunning();
}

void wxPlotCtrl::OnTimer(wxTimerEvent& event)
{
    const int id = event.GetId();
    wxWindow* win = NULL;
    wxPoint pos;
    if (id == wxPLOTCTRL_TIMER_AREA && m_areaWin) {
        win = m_areaWin;
        pos = m_areaWin->m_lastMousePos;
    } else if (id == wxPLOTCTRL_TIMER_XAXIS && m_xAxisWin) {
        win = m_xAxisWin;
        pos = m_xAxisWin->m_lastMousePos;
    } else if (id == wxPLOTCTRL_TIMER_YAXIS && m_yAxisWin) {
        win = m_yAxisWin;
        pos = m_yAxisWin->m_lastMousePos;
    } else {
        event.Skip();
        return;
    }

    // Scrolling follows a drag: with no window holding the capture there is
    // none, and a timer that went on restarting itself would scroll for ever.
    if (m_captureWindow != win) {
        StopMouseTimer();
        return;
    }

    // Each window measures "outside" against its own size, and an axis
    // window scrolls only its own axis.
    int w = 0, h = 0;
    if (id == wxPLOTCTRL_TIMER_AREA) {
        w = m_areaClientRect.width;
        h = m_areaClientRect.height;
    } else {
        win->GetClientSize(&w, &h);
    }
    const int step = wxPLOTCTRL_AUTOSCROLL_STEP;
    double dx = 0, dy = 0;
    if (id != wxPLOTCTRL_TIMER_YAXIS)
        dx = pos.x < 0 ? -step : (pos.x > w ? step : 0);
    if (id != wxPLOTCTRL_TIMER_XAXIS)
        dy = pos.y < 0 ? step : (pos.y > h ? -step : 0);
    dx /= m_zoomX;
    dy /= m_zoomY;

    if (dx == 0 && dy == 0) {
        StopMouseTimer();
        return;
    }
    if (SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x + dx, m_viewRect.m_y + dy, true))
        StartMouseTimer(id);
    else
        StopMouseTimer();
}

// ---------------------------------------------------------------------------
// Focus light
// ---------------------------------------------------------------------------

bool wxPlotCtrl::UpdateFocus()
{
    wxWindow* focus = FindFocus();
    if (focus == m_focusedWin)
        return true;

    if (focus && (focus == m_areaWin || focus == m_xAxisWin || focus == m_yAxisWin || focus == this)) {
        if (!m_focusedWin) {
            m_focusedWin = focus;
            RefreshFocusIndicator();
        }
        return true;
    }

    if (m_focusedWin) {
        m_focusedWin = NULL;
        RefreshFocusIndicator();
    }
    return false;
}

void wxPlotCtrl::OnIdle(wxIdleEvent& event)
{
    UpdateFocus();
    event.Skip();
}

// ---------------------------------------------------------------------------
// Finding the curve under the mouse
// ---------------------------------------------------------------------------

bool wxPlotCtrl::FindCurve(const wxPoint2DDouble& pt, const wxPoint2DDouble& dpt, int& curveIndex, int& dataIndex,
                           wxPoint2DDouble* curvePt)
{
    curveIndex = -1;
    dataIndex = -1;
    const wxString msg = wxT("point is not finite");
    if (!IsFinite(pt.m_x, msg) || !IsFinite(pt.m_y, msg) || !IsFinite(dpt.m_x, msg) || !IsFinite(dpt.m_y, msg))
        return false;

    const int count = GetCurveCount();
    if (count == 0)
        return false;

    const int first = m_activeIndex >= 0 ? m_activeIndex : 0;
    for (int n = -1; n < count; ++n) {
        const int i = n < 0 ? first : n;
        if (n >= 0 && n == first)
            continue;
        wxPlotCurve* curve = GetCurve(i);
        const wxRect2DDouble b = curve->GetBoundingRect();
        if (b.m_width > 0 && (b.m_x > pt.m_x + dpt.m_x || pt.m_x - dpt.m_x > b.m_x + b.m_width))
            continue;
        if (b.m_height > 0 && (b.m_y > pt.m_y + dpt.m_y || pt.m_y - dpt.m_y > b.m_y + b.m_height))
            continue;

        if (wxPlotData* data = wxPlotClassCast<wxPlotData>(curve)) {
            if (!data->Ok())
                continue;
            const int k = data->FindIndexOfXY(pt.m_x, pt.m_y, dpt.m_x);
            if (k < 0 || k >= data->GetCount())
                continue;
            const wxPoint2DDouble p = data->GetPoint(k);
            if (std::fabs(p.m_x - pt.m_x) <= dpt.m_x && std::fabs(p.m_y - pt.m_y) <= dpt.m_y) {
                curveIndex = i;
                dataIndex = k;
                if (curvePt)
                    *curvePt = p;
                return true;
            }
        } else {
            const double y = curve->GetY(pt.m_x);
            if (std::fabs(y - pt.m_y) <= dpt.m_y) {
                curveIndex = i;
                if (curvePt)
                    *curvePt = wxPoint2DDouble(pt.m_x, y);
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Area and axis mouse handling
// ---------------------------------------------------------------------------

namespace {

bool IsButtonPress(const wxMouseEvent& event)
{
    return event.ButtonDown() || event.ButtonDClick();
}

} // namespace

int wxPlotCtrl::WheelSteps(wxWindow* win, const wxMouseEvent& event)
{
    const int rotation = event.GetWheelRotation();
    if (rotation == 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return 0;
    // Fine-grained devices send many small rotations: they add up to one
    // step per wheel delta, and a turn the other way starts afresh.
    if (win != m_wheelWindow || (rotation > 0) != (m_wheelRotation > 0)) {
        m_wheelWindow = win;
        m_wheelRotation = 0;
    }
    m_wheelRotation += rotation;
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const int steps = m_wheelRotation / delta;
    m_wheelRotation -= steps * delta;
    return steps;
}

void wxPlotCtrl::ProcessAreaMouseEvent(wxMouseEvent& event)
{
    if (!m_areaWin)
        return;
    const wxPoint pos = event.GetPosition();
    const wxPoint prev = m_areaWin->m_lastMousePos;
    m_areaWin->m_lastMousePos = pos;

    if (IsButtonPress(event) && IsTextCtrlShown()) {
        HideTextCtrl(true, true);
        return;
    }

    if (m_greedyFocus && FindFocus() != m_areaWin)
        m_areaWin->SetFocus();

    const wxPlotTransform xf = GetTransform();
    const wxPoint2DDouble p(xf.PixelToX(pos.x), xf.PixelToY(pos.y));
    AreaMouseMoved(event, pos, prev, p);

    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        const int steps = WheelSteps(m_areaWin, event);
        if (steps != 0)
            SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x, m_viewRect.m_y + m_viewRect.m_height * 0.25 * steps, true);
    }

    if (event.LeftDown() || event.LeftDClick())
        AreaLeftDown(event.LeftDClick(), pos, p);
    else if (event.LeftUp())
        AreaLeftUp();
    else if (event.Dragging() && event.LeftIsDown())
        AreaDrag(pos, prev);
}

void wxPlotCtrl::AreaMouseMoved(const wxMouseEvent& event, const wxPoint& pos, const wxPoint& prev,
                                const wxPoint2DDouble& p)
{
    if (pos != prev) {
        wxPlotCtrlEvent motion(wxEVT_PLOTCTRL_MOUSE_MOTION, GetId(), this);
        motion.SetPosition(p.m_x, p.m_y);
        DoSendEvent(motion);
    }
    if (m_crosshairCursor && (pos != prev || event.Leaving())) {
        const bool captured = m_areaWin->HasCapture();
        if (m_areaWin->m_crosshairShown && !(event.Entering() && !captured))
            RefreshCrosshair(prev);
        m_areaWin->m_crosshairShown = !(event.Leaving() && !captured);
        if (m_areaWin->m_crosshairShown)
            RefreshCrosshair(pos);
    }
}

void wxPlotCtrl::AreaLeftDown(bool dclick, const wxPoint& pos, const wxPoint2DDouble& p)
{
    if (FindFocus() != m_areaWin)
        m_areaWin->SetFocus();
    if (m_areaMouseCursor == wxCURSOR_HAND)
        SetAreaMouseCursor(wxPLOTCTRL_CURSOR_CLOSED_HAND);

    wxPlotCtrlEvent click(dclick ? wxEVT_PLOTCTRL_DOUBLECLICKED : wxEVT_PLOTCTRL_CLICKED, GetId(), this);
    click.SetPosition(p.m_x, p.m_y);
    DoSendEvent(click);

    if (!dclick)
        SetMouseBand(wxRect(pos.x, pos.y, 0, 0));
    if (!dclick && m_areaMouseFunction == wxPLOTCTRL_MOUSE_PAN)
        m_areaWin->PrepareScroll();

    int curveIndex = -1, dataIndex = -1;
    wxPoint2DDouble curvePt;
    if (!FindCurve(p, wxPoint2DDouble(2.0 / m_zoomX, 2.0 / m_zoomY), curveIndex, dataIndex, &curvePt))
        return;
    wxPlotCurve* curve = GetCurve(curveIndex);
    wxPlotCtrlEvent hit(dclick ? wxEVT_PLOTCTRL_POINT_DOUBLECLICKED : wxEVT_PLOTCTRL_POINT_CLICKED, GetId(), this);
    hit.SetCurve(curve, curveIndex);
    hit.SetCurveDataIndex(dataIndex);
    hit.SetPosition(curvePt.m_x, curvePt.m_y);
    DoSendEvent(hit);

    // A handler may have deleted curves.
    if (GetCurve(curveIndex) != curve)
        return;
    if (curveIndex != m_activeIndex)
        SetActiveIndex(curveIndex, true);

    const bool isData = wxPlotClassCast<wxPlotData>(curve) != NULL;
    const bool selecting = m_areaMouseFunction == wxPLOTCTRL_MOUSE_SELECT;
    if (!dclick && (selecting || m_areaMouseFunction == wxPLOTCTRL_MOUSE_DESELECT)) {
        if (isData)
            DoSelectDataRange(curveIndex, wxIntRange(dataIndex, dataIndex), selecting, true);
        else
            SelectRectangle(curveIndex, wxRect2DDouble(curvePt.m_x, wxPLOTCTRL_BAND_START, 0, wxPLOTCTRL_BAND_EXTENT),
                            selecting, true);
    } else if (isData) {
        SetCursorDataIndex(curveIndex, dataIndex, true);
    } else {
        SetCursorXPoint(curveIndex, curvePt.m_x, true);
    }
}

void wxPlotCtrl::AreaLeftUp()
{
    SetCaptureWindow(NULL);
    EndPan();
    if (m_areaMouseCursor == wxPLOTCTRL_CURSOR_CLOSED_HAND)
        SetAreaMouseCursor(wxCURSOR_HAND);
    StopMouseTimer();

    const wxRect band = m_areaWin->m_mouseRect;
    if (band == wxRect(0, 0, 0, 0))
        return;
    const wxRect r = wxPlotNormalisedRect(band);

    if (m_areaMouseFunction == wxPLOTCTRL_MOUSE_ZOOM) {
        SetMouseBand(wxRect(0, 0, 0, 0));
        const bool wide = r.width > wxPLOTCTRL_ZOOM_BAND_MIN_SIZE;
        const bool tall = r.height > wxPLOTCTRL_ZOOM_BAND_MIN_SIZE;
        if (m_areaMouseMarker == wxPLOTCTRL_MARKER_RECT && wide && tall)
            SetZoom(r, true);
        else if (m_areaMouseMarker == wxPLOTCTRL_MARKER_XRANGE && wide)
            SetZoom(wxRect(r.x, 0, r.width, m_areaClientRect.height), true);
        else if (m_areaMouseMarker == wxPLOTCTRL_MARKER_YRANGE && tall)
            SetZoom(wxRect(0, r.y, m_areaClientRect.width, r.height), true);
    } else if ((m_areaMouseFunction == wxPLOTCTRL_MOUSE_SELECT || m_areaMouseFunction == wxPLOTCTRL_MOUSE_DESELECT) &&
               m_activeIndex >= 0) {
        SelectBand(r, m_areaMouseFunction == wxPLOTCTRL_MOUSE_SELECT);
    }
    SetMouseBand(wxRect(0, 0, 0, 0));
}

void wxPlotCtrl::SelectBand(const wxRect& r, bool select)
{
    BeginBatch();
    const wxRect2DDouble q = GetPlotRectFromClientRect(r);
    if (m_areaMouseMarker == wxPLOTCTRL_MARKER_XRANGE) {
        if (q.m_width > 0)
            SelectRectangle(m_activeIndex, wxRect2DDouble(q.m_x, wxPLOTCTRL_BAND_START, q.m_width, wxPLOTCTRL_BAND_EXTENT),
                            select, true);
    } else if (m_areaMouseMarker == wxPLOTCTRL_MARKER_YRANGE) {
        if (q.m_height > 0)
            SelectRectangle(m_activeIndex,
                            wxRect2DDouble(wxPLOTCTRL_BAND_START, q.m_y, wxPLOTCTRL_BAND_EXTENT, q.m_height), select,
                            true);
    } else if (q.m_width > 0 || q.m_height > 0) {
        SelectRectangle(m_activeIndex, q, select, true);
    }
    m_areaWin->m_mouseRect = wxRect(0, 0, 0, 0);
    EndBatch(true);
}

void wxPlotCtrl::AreaDrag(const wxPoint& pos, const wxPoint& prev)
{
    SetCaptureWindow(m_areaWin);
    if (m_areaMouseCursor == wxCURSOR_HAND)
        SetAreaMouseCursor(wxPLOTCTRL_CURSOR_CLOSED_HAND);

    if (m_areaMouseFunction == wxPLOTCTRL_MOUSE_PAN) {
        if (!m_areaClientRect.Contains(pos))
            StartMouseTimer(wxPLOTCTRL_TIMER_AREA);
        SetMouseBand(wxRect(0, 0, 0, 0));
        PanTo(pos, prev);
        return;
    }
    wxRect band = m_areaWin->m_mouseRect;
    if (band == wxRect(0, 0, 0, 0))
        band = wxRect(pos.x, pos.y, 1, 1);
    band.width = pos.x - band.x;
    band.height = pos.y - band.y;
    SetMouseBand(band);
}

void wxPlotCtrl::PanTo(const wxPoint& pos, const wxPoint& prev)
{
    // Each motion moves the view against where the drag began, by the
    // whole pixels the mouse went: steps recomputed from the last view would
    // add up rounding, and the moved pixels would no longer be the view's.
    // A view changed by anything else meanwhile begins the drag anew.
    if (!m_pan.active || m_zoomX != m_pan.zoomX || m_zoomY != m_pan.zoomY || m_viewRect.m_x != m_pan.lastX ||
        m_viewRect.m_y != m_pan.lastY) {
        m_pan.active = true;
        m_pan.startPos = prev;
        m_pan.startX = m_viewRect.m_x;
        m_pan.startY = m_viewRect.m_y;
        m_pan.zoomX = m_zoomX;
        m_pan.zoomY = m_zoomY;
        m_pan.lastX = m_viewRect.m_x;
        m_pan.lastY = m_viewRect.m_y;
        m_pan.shiftX = m_pan.shiftY = 0;
    }
    const wxPlotTransform was = GetTransform();
    const wxRect2DDouble before = m_viewRect;
    const wxArrayInt xTicks = m_xAxisTickPositions, yTicks = m_yAxisTickPositions;
    // A cache that is to be drawn whole anyway is not worth moving.
    const bool stale = m_batchCount != 0 || (m_redrawType & (wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_BLOCKED));
    // The view is said in plot units, but the drag maps from where it began,
    // moved by whole pixels (see GetTransform), from the moment it is set.
    const int shiftX = pos.x - m_pan.startPos.x, shiftY = pos.y - m_pan.startPos.y;
    const double x = m_pan.startX - shiftX / m_pan.zoomX, y = m_pan.startY + shiftY / m_pan.zoomY;
    m_pan.lastX = x;
    m_pan.lastY = y;
    m_pan.shiftX = shiftX;
    m_pan.shiftY = shiftY;
    SetZoom(m_pan.zoomX, m_pan.zoomY, x, y, true);
    // The redraw may snap the view to whole tick pixels, a rounding away.
    if (std::fabs(m_viewRect.m_x - x) * m_pan.zoomX > 1e-6 || std::fabs(m_viewRect.m_y - y) * m_pan.zoomY > 1e-6) {
        // Set from elsewhere: the next motion begins the drag anew.
        m_pan.active = false;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
        return;
    }
    m_pan.lastX = m_viewRect.m_x;
    m_pan.lastY = m_viewRect.m_y;
    if (!stale && (m_redrawType & wxPLOTCTRL_REDRAW_AREA) && ScrollAreaCache(was, before, xTicks, yTicks))
        m_redrawType &= ~wxPLOTCTRL_REDRAW_AREA;
}

void wxPlotCtrl::EndPan()
{
    if (!m_pan.active)
        return;
    m_pan.active = false;
    // The drag's ticks were placed by its own mapping, which may round a
    // tick to the pixel beside the one the view now gives it: the ticks
    // are found again and the axes drawn with the area.
    Redraw(wxPLOTCTRL_REDRAW_PLOT);
}

void wxPlotCtrl::ProcessAxisMouseEvent(wxMouseEvent& event)
{
    if (IsButtonPress(event) && IsTextCtrlShown()) {
        HideTextCtrl(true, true);
        return;
    }
    wxPlotCtrlAxis* axis = wxPlotClassCast<wxPlotCtrlAxis>(event.GetEventObject());
    if (!axis)
        return;

    const bool xAxis = axis->IsXAxis();
    const wxPoint pos = event.GetPosition();

    if (event.LeftIsDown() && m_captureWindow != axis) {
        SetCaptureWindow(axis);
        axis->m_lastMousePos = pos;
        return;
    }
    if (!event.LeftIsDown()) {
        SetCaptureWindow(NULL);
        StopMouseTimer();
    } else {
        int w = 0, h = 0;
        axis->GetClientSize(&w, &h);
        const bool outside = xAxis ? (pos.x < 0 || pos.x > w) : (pos.y < 0 || pos.y > h);
        if (outside) {
            axis->m_lastMousePos = pos;
            StartMouseTimer(xAxis ? wxPLOTCTRL_TIMER_XAXIS : wxPLOTCTRL_TIMER_YAXIS);
        } else if (IsTimerRunning()) {
            axis->m_lastMousePos = pos;
        }
    }

    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        const int steps = WheelSteps(axis, event);
        if (steps != 0) {
            if (xAxis)
                SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x + m_viewRect.m_width * 0.25 * steps, m_viewRect.m_y, true);
            else
                SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x, m_viewRect.m_y + m_viewRect.m_height * 0.25 * steps, true);
        }
    }

    const wxPoint last = axis->m_lastMousePos;
    const bool scroll = m_scrollOnThumbRelease ? event.LeftUp() : (event.Dragging() && event.LeftIsDown());
    if (scroll) {
        if (xAxis)
            SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x + (pos.x - last.x) / m_zoomX, m_viewRect.m_y, true);
        else
            SetZoom(m_zoomX, m_zoomY, m_viewRect.m_x, m_viewRect.m_y + (last.y - pos.y) / m_zoomY, true);
    }
    if (!m_scrollOnThumbRelease)
        axis->m_lastMousePos = pos;
}
