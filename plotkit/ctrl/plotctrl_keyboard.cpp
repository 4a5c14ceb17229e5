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

void wxPlotCtrl::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const double vx = m_viewRect.m_x, vy = m_viewRect.m_y;
    const double vw = m_viewRect.m_width, vh = m_viewRect.m_height;
    const double zx = m_zoomX, zy = m_zoomY;

    if (code == WXK_SPACE) {
        if (event.ShiftDown() || event.ControlDown()) {
            if (!UpdateCursor())
                return;
            const bool select = !event.ControlDown();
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
        return;
    }

    if (event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }

    auto zooms = [this](double a, double b) { SetZoom(wxPoint2DDouble(a, b), true, false); };
    const double f = wxPLOTCTRL_KEY_ZOOM_FACTOR;
    auto zoomAboutMouse = [&](double factor) {
        const wxPoint m = m_areaWin ? m_areaWin->m_lastMousePos : wxPoint(0, 0);
        const wxPlotTransform xf = GetTransform();
        const double px = xf.PixelToX(m.x);
        const double py = xf.PixelToY(m.y);
        SetViewRect(wxRect2DDouble(px - factor * vw / 2, py - factor * vh / 2, factor * vw, factor * vh), true);
    };

    switch (code) {
    case WXK_ESCAPE: {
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
        break;
    }
    case ',':
    case '<':
        StepCursor(false);
        MakeCursorVisible(false, true);
        break;
    case '.':
    case '>':
        StepCursor(true);
        MakeCursorVisible(false, true);
        break;
    case '-':
        zoomAboutMouse(wxPLOTCTRL_KEY_ZOOM_FACTOR);
        break;
    case '=':
        zoomAboutMouse(wxPLOTCTRL_KEY_ZOOM_IN_FACTOR);
        break;
    case '[':
        NextHistoryView(false, true);
        break;
    case ']':
        NextHistoryView(true, true);
        break;
    case 'q':
        zooms(zx / f, zy * f);
        break;
    case 'w':
        zooms(zx, zy * f);
        break;
    case 'e':
        zooms(zx * f, zy * f);
        break;
    case 'a':
        zooms(zx / f, zy);
        break;
    case 's':
        FitToCurve(m_activeIndex, true);
        break;
    case 'd':
        zooms(zx * f, zy);
        break;
    case 'z':
        zooms(zx / f, zy / f);
        break;
    case 'x':
        zooms(zx, zy / f);
        break;
    case 'c':
        zooms(zx * f, zy / f);
        break;
    case WXK_DELETE:
        if (m_activeIndex >= 0)
            DeleteCurve(m_activeIndex, true);
        break;
    case WXK_HOME:
        if (UpdateCursor())
            MakeCursorVisible(true, true);
        else
            SetZoom(zx, zy, -vw / 2, -vh / 2, true);
        break;
    case WXK_END:
        FitToActiveCurve();
        break;
    case WXK_LEFT:
        SetZoom(zx, zy, vx - vw / 10, vy, true);
        break;
    case WXK_RIGHT:
        SetZoom(zx, zy, vx + vw / 10, vy, true);
        break;
    case WXK_UP:
        SetZoom(zx, zy, vx, vy + vh / 10, true);
        break;
    case WXK_DOWN:
        SetZoom(zx, zy, vx, vy - vh / 10, true);
        break;
    case WXK_PAGEUP:
        SetZoom(zx, zy, vx, vy + vh / 2, true);
        break;
    case WXK_PAGEDOWN:
        SetZoom(zx, zy, vx, vy - vh / 2, true);
        break;
    default:
        event.Skip();
        break;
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
