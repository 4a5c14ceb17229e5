// wxPlotCtrl: keyboard commands and the modifier keys that choose the mouse
// function.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

void wxPlotCtrl::StepCursor(bool right)
{
    const wxPlotTransform xf = GetTransform();
    // The plot x of the area's first and last pixel columns.
    const double firstX = xf.PixelToX(0);
    const double lastX = xf.PixelToX(m_areaClientRect.width - 1);
    const bool valid = UpdateCursor();

    if (wxPlotData* active = GetActiveDataCurve()) {
        if (!valid) {
            if (right)
                SetCursorDataIndex(m_activeIndex, active->FindIndexOfX(firstX, wxPLOTDATA_FIND_ABOVE), true);
            else
                SetCursorDataIndex(m_activeIndex, active->FindIndexOfX(lastX, wxPLOTDATA_FIND_BELOW), true);
            return;
        }
        // The step stays on the cursor's own curve and within its points;
        // computed wide, so no index overflows at the ends of the int range.
        wxPlotData* cursorData = GetDataCurve(m_cursorCurveIndex);
        if (!cursorData)
            return;
        const long long next = (long long)m_cursorDataIndex + (right ? 1 : -1);
        if (next >= 0 && next < cursorData->GetCount())
            SetCursorDataIndex(m_cursorCurveIndex, int(next), true);
        return;
    }

    if (m_activeIndex < 0)
        return;
    if (!valid) {
        SetCursorXPoint(m_activeIndex, right ? firstX : lastX, true);
        return;
    }
    // One pixel column to the side of the cursor's column.
    const double c = xf.XToPixel(m_cursorMarker.GetPlotRect().m_x);
    SetCursorXPoint(m_cursorCurveIndex, xf.PixelToX(c + (right ? 1.0 : -1.0)), true);
}

void wxPlotCtrl::FitToActiveCurve()
{
    wxPlotCurve* curve = GetCurve(m_activeIndex);
    if (!curve)
        return;

    if (wxPlotData* data = wxPlotClassCast<wxPlotData>(curve)) {
        const wxRect2DDouble b = data->GetBoundingRect();
        SetViewRect(wxRect2DDouble(b.m_x - b.m_width / 80, b.m_y - b.m_height / 80, b.m_width + b.m_width / 40,
                                   b.m_height + b.m_height / 40),
                    true);
        return;
    }

    // Fit y to what the curve shows across the view.
    const wxPlotTransform xf = GetTransform();
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (int i = 0; i < m_areaClientRect.width; ++i) {
        const double y = curve->GetY(xf.PixelToX(i));
        if (std::isfinite(y)) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    // With no finite sample the rectangle is not a number and the view
    // refuses it with its own message.
    if (lo > hi)
        lo = hi = std::numeric_limits<double>::quiet_NaN();
    if (lo == hi) {
        lo -= 5;
        hi += 5;
    }
    SetViewRect(wxRect2DDouble(m_viewRect.m_x, lo, m_viewRect.m_width, hi - lo), true);
}

namespace {

// The stretch keys: each sets the zoom of x and of y to the zoom times the key
// zoom factor (+1), divided by it (-1) or as it is (0), in the layout of the
// keys on the keyboard.
struct StretchKey {
    int code;
    int x, y;
};
const StretchKey kStretchKeys[] = {
    {'q', -1, +1}, {'w', 0, +1}, {'e', +1, +1},
    {'a', -1, 0},                {'d', +1, 0},
    {'z', -1, -1}, {'x', 0, -1}, {'c', +1, -1},
};

// The scroll keys: each moves the view by a share (1/divisor) of its width or
// height, in the direction given.
struct ScrollKey {
    int code;
    int x, y;
    int divisor;
};
const ScrollKey kScrollKeys[] = {
    {WXK_LEFT, -1, 0, 10}, {WXK_RIGHT, +1, 0, 10}, {WXK_UP, 0, +1, 10},
    {WXK_DOWN, 0, -1, 10}, {WXK_PAGEUP, 0, +1, 2}, {WXK_PAGEDOWN, 0, -1, 2},
};

double Stretched(double zoom, int direction)
{
    // Multiplied or divided, never by a reciprocal: the same keys pressed the
    // other way round give back the same zoom.
    return direction > 0 ? zoom * wxPLOTCTRL_KEY_ZOOM_FACTOR
                         : direction < 0 ? zoom / wxPLOTCTRL_KEY_ZOOM_FACTOR : zoom;
}

// A view edge moved by a scroll key; an axis the key does not move keeps its
// value exactly (even -0).
double Scrolled(double origin, double extent, int direction, int divisor)
{
    return direction == 0 ? origin : origin + direction * extent / divisor;
}

} // namespace

void wxPlotCtrl::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_SPACE) {
        SpaceKey(event.ShiftDown(), event.ControlDown());
        return;
    }
    if (event.ControlDown() || event.AltDown() || !CommandKey(code))
        event.Skip();
}

void wxPlotCtrl::SpaceKey(bool shift, bool ctrl)
{
    if (shift || ctrl) {
        if (!UpdateCursor())
            return;
        const bool select = !ctrl;
        if (IsDataCurve(m_cursorCurveIndex))
            DoSelectDataRange(m_cursorCurveIndex, wxIntRange(m_cursorDataIndex, m_cursorDataIndex), select, true);
        else
            SelectRectangle(m_cursorCurveIndex,
                            wxRect2DDouble(m_cursorMarker.GetPlotRect().m_x, wxPLOTCTRL_BAND_START, 0,
                                           wxPLOTCTRL_BAND_EXTENT),
                            select, true);
        return;
    }
    const int count = GetCurveCount();
    if (count == 0 || (count == 1 && m_activeIndex == 0))
        return;
    SetActiveIndex(m_activeIndex + 1 >= count ? 0 : m_activeIndex + 1, true);
}

void wxPlotCtrl::EscapeKey()
{
    BeginBatch();
    int clear = -1;
    if (GetSelectionCount(m_activeIndex) > 0) {
        clear = m_activeIndex;
    } else {
        for (int i = 0; i < GetCurveCount() && clear < 0; ++i) {
            if (GetSelectionCount(i) > 0)
                clear = i;
        }
    }
    if (clear >= 0)
        ClearSelectedRanges(clear, true);
    else if (UpdateCursor())
        InvalidateCursor(true);
    else if (m_activeIndex >= 0)
        SetActiveIndex(-1, true);
    EndBatch(true);
}

void wxPlotCtrl::ZoomAboutMouse(double factor)
{
    const wxPoint m = m_areaWin ? m_areaWin->m_lastMousePos : wxPoint(0, 0);
    const wxPlotTransform xf = GetTransform();
    const double px = xf.PixelToX(m.x);
    const double py = xf.PixelToY(m.y);
    const double vw = m_viewRect.m_width, vh = m_viewRect.m_height;
    SetViewRect(wxRect2DDouble(px - factor * vw / 2, py - factor * vh / 2, factor * vw, factor * vh), true);
}

bool wxPlotCtrl::CommandKey(int code)
{
    const double vx = m_viewRect.m_x, vy = m_viewRect.m_y;
    const double vw = m_viewRect.m_width, vh = m_viewRect.m_height;
    for (const StretchKey& k : kStretchKeys) {
        if (k.code == code) {
            SetZoom(wxPoint2DDouble(Stretched(m_zoomX, k.x), Stretched(m_zoomY, k.y)), true, false);
            return true;
        }
    }
    for (const ScrollKey& k : kScrollKeys) {
        if (k.code == code) {
            SetZoom(m_zoomX, m_zoomY, Scrolled(vx, vw, k.x, k.divisor), Scrolled(vy, vh, k.y, k.divisor), true);
            return true;
        }
    }

    switch (code) {
    case WXK_ESCAPE:
        EscapeKey();
        return true;
    case ',':
    case '<':
    case '.':
    case '>':
        StepCursor(code == '.' || code == '>');
        MakeCursorVisible(false, true);
        return true;
    case '-':
        ZoomAboutMouse(wxPLOTCTRL_KEY_ZOOM_FACTOR);
        return true;
    case '=':
        ZoomAboutMouse(wxPLOTCTRL_KEY_ZOOM_IN_FACTOR);
        return true;
    case '[':
    case ']':
        NextHistoryView(code == ']', true);
        return true;
    case 's':
        FitToCurve(m_activeIndex, true);
        return true;
    case WXK_DELETE:
        if (m_activeIndex >= 0)
            DeleteCurve(m_activeIndex, true);
        return true;
    case WXK_HOME:
        if (UpdateCursor())
            MakeCursorVisible(true, true);
        else
            SetZoom(m_zoomX, m_zoomY, -vw / 2, -vh / 2, true);
        return true;
    case WXK_END:
        FitToActiveCurve();
        return true;
    default:
        return false;
    }
}

namespace {

// The area's mouse function for the modifiers held.
int MouseFunctionFor(bool shift, bool ctrl, bool alt)
{
    if (shift && ctrl && alt)
        return wxPLOTCTRL_MOUSE_PAN;
    if (shift && !ctrl && !alt)
        return wxPLOTCTRL_MOUSE_SELECT;
    if (ctrl && !shift && !alt)
        return wxPLOTCTRL_MOUSE_DESELECT;
    return wxPLOTCTRL_MOUSE_ZOOM;
}

} // namespace

void wxPlotCtrl::ProcessAreaKeyDown(wxKeyEvent& event)
{
    event.Skip();
    const int code = event.GetKeyCode();
    SetAreaMouseFunction(MouseFunctionFor(event.ShiftDown() || code == WXK_SHIFT,
                                          event.ControlDown() || code == WXK_CONTROL,
                                          event.AltDown() || code == WXK_ALT),
                         true);
}

void wxPlotCtrl::ProcessAreaKeyUp(wxKeyEvent& event)
{
    event.Skip();
    const int code = event.GetKeyCode();
    SetAreaMouseFunction(MouseFunctionFor(event.ShiftDown() && code != WXK_SHIFT,
                                          event.ControlDown() && code != WXK_CONTROL,
                                          event.AltDown() && code != WXK_ALT),
                         true);
}
