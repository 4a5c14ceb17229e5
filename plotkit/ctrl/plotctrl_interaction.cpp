// wxPlotCtrl: user interaction -- mouse function, capture and auto-scroll
// timer, focus light, selection, data cursor moves, keyboard and in-place
// editing of the title and labels.
//
// The control is complete without user input: selection and cursor moves
// report "nothing changed", the mouse and the keyboard are ignored, and the
// in-place editor never opens. The capture, timer and focus bookkeeping the
// rest of the control depends on is real.
#include "plotkit/ctrl/plotctrl.h"

#include <wx/dcclient.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotcurve.h"

// ---------------------------------------------------------------------------
// Mouse function, band shape, cursors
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
        SetAreaMouseCursor(wxCURSOR_MAGNIFIER);
        break;
    case wxPLOTCTRL_MOUSE_SELECT:
    case wxPLOTCTRL_MOUSE_DESELECT:
        SetAreaMouseCursor(wxCURSOR_ARROW);
        break;
    case wxPLOTCTRL_MOUSE_PAN:
        SetAreaMouseCursor(wxCURSOR_HAND);
        SetAreaMouseMarker(wxPLOTCTRL_MARKER_NONE);
        break;
    default:
        SetAreaMouseCursor(wxCURSOR_CROSS);
        SetAreaMouseMarker(wxPLOTCTRL_MARKER_NONE);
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
    if (type == m_areaMouseMarker)
        return;
    m_areaMouseMarker = type;
    // The band is drawn in the area's paint: a repaint shows the new shape.
    if (m_areaWin)
        m_areaWin->Refresh(false);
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

void wxPlotCtrl::StartMouseTimer(int timerId)
{
    if (m_timer && m_timer->GetId() != timerId)
        StopMouseTimer();
    if (!m_timer)
        m_timer.reset(new wxTimer(this, timerId));
    if (!m_timer->IsRunning())
        m_timer->StartOnce(200);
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
    if (id != wxPLOTCTRL_TIMER_AREA && id != wxPLOTCTRL_TIMER_XAXIS && id != wxPLOTCTRL_TIMER_YAXIS) {
        event.Skip();
        return;
    }
    // No drag is followed, so there is nothing to scroll.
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
// Mouse and keyboard: ignored
// ---------------------------------------------------------------------------

void wxPlotCtrl::ProcessAreaMouseEvent(wxMouseEvent&)
{
}

void wxPlotCtrl::ProcessAxisMouseEvent(wxMouseEvent&)
{
}

void wxPlotCtrl::ProcessAreaKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void wxPlotCtrl::ProcessAreaKeyUp(wxKeyEvent& event)
{
    event.Skip();
}

void wxPlotCtrl::OnChar(wxKeyEvent& event)
{
    event.Skip();
}

void wxPlotCtrl::OnMouse(wxMouseEvent& event)
{
    event.Skip();
}

bool wxPlotCtrl::FindCurve(const wxPoint2DDouble&, const wxPoint2DDouble&, int& curveIndex, int& dataIndex,
                           wxPoint2DDouble*)
{
    curveIndex = -1;
    dataIndex = -1;
    return false;
}

// ---------------------------------------------------------------------------
// Selection changes: none are made
// ---------------------------------------------------------------------------

bool wxPlotCtrl::SelectRectangle(int, const wxRect2DDouble&, bool, bool)
{
    return false;
}

bool wxPlotCtrl::DoSelectDataRange(int, const wxIntRange&, bool, bool)
{
    return false;
}

bool wxPlotCtrl::UpdateSelectionState(int, bool)
{
    return false;
}

// ---------------------------------------------------------------------------
// Data cursor moves: none are made
// ---------------------------------------------------------------------------

bool wxPlotCtrl::SetCursorDataIndex(int, int, bool)
{
    return false;
}

bool wxPlotCtrl::SetCursorXPoint(int, double, bool)
{
    return false;
}

void wxPlotCtrl::MakeCursorVisible(bool, bool)
{
}

void wxPlotCtrl::SetCursorColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    wxGenericPen pen = m_cursorMarker.GetPen();
    pen.SetColour(colour);
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

// ---------------------------------------------------------------------------
// In-place editing: the editor never opens
// ---------------------------------------------------------------------------

void wxPlotCtrl::ShowTextCtrl(int, bool)
{
}

void wxPlotCtrl::HideTextCtrl(bool, bool)
{
    if (!m_textCtrl)
        return;
    m_textCtrl->Destroy();
    m_textCtrl = NULL;
}

bool wxPlotCtrl::IsTextCtrlShown() const
{
    return m_textCtrl && m_textCtrl->IsShown();
}

void wxPlotCtrl::SetMarginCursor(int cursorId)
{
    if (cursorId == m_marginCursor)
        return;
    m_marginCursor = cursorId;
    SetCursor(wxCursor(wxStockCursor(cursorId)));
}

void wxPlotCtrl::OnTextEnter(wxCommandEvent& event)
{
    if (event.GetId() == 1) {
        HideTextCtrl(true, true);
        return;
    }
    // Closed on a later pass of the event loop, not inside the editor's own
    // event.
    wxCommandEvent close(wxEVT_TEXT_ENTER, 1);
    AddPendingEvent(close);
}
