// Input for the plot control tests: mouse and key events handed to a window
// through the toolkit's event processing, a real paint of a window, and a
// recorder of the selection notifications with their ranges.
#pragma once

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include "plotctrl_fixture.h"

namespace plotctrltest {

enum { kShift = 1, kCtrl = 2, kAlt = 4 };

// One mouse event of the given type at (x, y) of win's client area.
inline void Mouse(wxWindow* win, wxEventType type, int x, int y, bool leftHeld = false, int mods = 0)
{
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(leftHeld);
    e.SetShiftDown(mods & kShift);
    e.SetControlDown(mods & kCtrl);
    e.SetAltDown(mods & kAlt);
    e.SetEventObject(win);
    e.SetId(win->GetId());
    win->GetEventHandler()->ProcessEvent(e);
}

// A wheel turn of rotation (the toolkit's delta being 120).
inline void Wheel(wxWindow* win, int x, int y, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.SetPosition(wxPoint(x, y));
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.m_wheelAxis = axis;
    e.SetEventObject(win);
    win->GetEventHandler()->ProcessEvent(e);
}

// A left drag from one point to another in a few motion steps.
inline void Drag(wxWindow* win, wxPoint from, wxPoint to, int steps = 3)
{
    Mouse(win, wxEVT_LEFT_DOWN, from.x, from.y, true);
    for (int i = 1; i <= steps; ++i)
        Mouse(win, wxEVT_MOTION, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, true);
    Mouse(win, wxEVT_LEFT_UP, to.x, to.y, false);
}

// A key event of the given type; true when a handler used it (did not skip
// it).
inline bool Key(wxWindow* win, int code, int mods = 0, wxEventType type = wxEVT_CHAR)
{
    wxKeyEvent e(type);
    e.m_keyCode = code;
    e.m_uniChar = code;
    e.SetShiftDown(mods & kShift);
    e.SetControlDown(mods & kCtrl);
    e.SetAltDown(mods & kAlt);
    e.SetEventObject(win);
    e.SetId(win->GetId());
    return win->GetEventHandler()->ProcessEvent(e);
}

// A real paint of a window: the toolkit paints on its frame clock, so the
// loop runs until the window's paint handler has run.
inline void PaintAndWait(wxWindow* win)
{
    int paints = 0;
    auto counter = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    win->Bind(wxEVT_PAINT, counter);
    win->Refresh(false);
    win->Update();
    for (int i = 0; i < 200 && paints == 0; ++i) {
        wxTheApp->Yield(true);
        testsupport::FlushEvents();
        if (paints == 0)
            wxMilliSleep(5);
    }
    win->Unbind(wxEVT_PAINT, counter);
    EXPECT_GT(paints, 0) << "the window was not painted";
}

// The selection notifications with their fields.
struct SelSeen {
    int curveIndex;
    bool selecting;
    wxIntRange dataRange;
    wxDoubleRange curveRange;
    std::vector<wxIntRange> changed;
};

class SelLog {
public:
    explicit SelLog(wxWindow* listener) : m_listener(listener)
    {
        listener->Bind(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, &SelLog::OnSel, this);
    }
    ~SelLog() { m_listener->Unbind(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, &SelLog::OnSel, this); }

    std::vector<SelSeen> events;

private:
    void OnSel(wxPlotCtrlSelEvent& event)
    {
        SelSeen s{event.GetCurveIndex(), event.IsSelecting(), event.GetDataRange(), event.GetCurveRange(), {}};
        for (int i = 0; i < event.GetDataSelection().GetCount(); ++i)
            s.changed.push_back(event.GetDataSelection()[i]);
        events.push_back(s);
        event.Skip();
    }
    wxWindow* m_listener;
};

// The ranges of a selection as a list.
inline std::vector<wxIntRange> Ranges(const wxIntRangeSelection* sel)
{
    std::vector<wxIntRange> out;
    for (int i = 0; sel && i < sel->GetCount(); ++i)
        out.push_back((*sel)[i]);
    return out;
}

inline std::vector<wxDoubleRange> Ranges(const wxDoubleRangeSelection* sel)
{
    std::vector<wxDoubleRange> out;
    for (int i = 0; sel && i < sel->GetCount(); ++i)
        out.push_back((*sel)[i]);
    return out;
}

// Equally spaced points x = 0, 1, ..., n - 1 with y = x.
inline wxPlotData* Ramp(int n, double yScale = 1.0)
{
    std::vector<double> xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.push_back(i);
        ys.push_back(i * yScale);
    }
    return MakeData(xs, ys);
}

} // namespace plotctrltest
