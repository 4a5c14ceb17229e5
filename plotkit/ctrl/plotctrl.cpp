// wxPlotCtrl: construction, destruction, coordinate conversion, curves and
// markers, notifications. Layout, ticks, view and painting live in the
// plotctrl_*.cpp files beside this one.
#include "plotkit/ctrl/plotctrl.h"

#include <algorithm>

#include <cmath>
#include <typeinfo>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/module.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotevent.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/genericbrush.h"
#include "plotkit/data/genericcolour.h"
#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#if __has_include("plotkit/data/plotfunction.h")
#include "plotkit/data/plotfunction.h"
// Defined only when the formula-curve header can be included; every branch below that names
// wxPlotFunction is compiled only then, and without it such curves are never classified, copied or
// found.
#define KELVANE_HAVE_PLOTFUNCTION 1
#endif

// The class record lets wxPlotClassCast recognise a wxPlotCtrl, as GetPlotCtrl does with an
// event's object; it is abstract, so the record creates no instances.
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotCtrl, wxWindow);

// EVT_SCROLL takes the scroll events of both scroll bars, and EVT_TIMER with wxID_ANY takes the
// auto-scroll timer whichever of its ids is running.
wxBEGIN_EVENT_TABLE(wxPlotCtrl, wxWindow)
    EVT_SIZE(wxPlotCtrl::OnSize)
    EVT_PAINT(wxPlotCtrl::OnPaint)
    EVT_CHAR(wxPlotCtrl::OnChar)
    EVT_SCROLL(wxPlotCtrl::OnScroll)
    EVT_IDLE(wxPlotCtrl::OnIdle)
    EVT_MOUSE_EVENTS(wxPlotCtrl::OnMouse)
    EVT_TIMER(wxID_ANY, wxPlotCtrl::OnTimer)
    EVT_TEXT_ENTER(wxID_ANY, wxPlotCtrl::OnTextEnter)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------
// Shared hand cursors of the pan mode
// ---------------------------------------------------------------------------

namespace {

// Turned into the shared open-hand cursor by MakeHandCursor the first time a control is created.
const char* const s_handOpenXpm[] = {
    "16 16 3 1",
    "  c None",
    "x c #000000",
    ". c #FFFFFF",
    "       xx       ",
    "   xx x..xxx    ",
    "  x..xx..x..x   ",
    "  x..xx..x..x x ",
    "   x..x..x..xx.x",
    "   x..x..x..x..x",
    " xx x.......x..x",
    "x..xx..........x",
    "x...x.........x ",
    " x............x ",
    "  x...........x ",
    "  x..........x  ",
    "   x.........x  ",
    "    x.......x   ",
    "     x......x   ",
    "     x......x   ",
};

const char* const s_handClosedXpm[] = {
    "16 16 4 1",
    "  c None",
    "x c #000000",
    "o c #000040",
    ". c #ffffff",
    "                ",
    "                ",
    "                ",
    "                ",
    "    xx xx xx    ",
    "   x..x..x..xx  ",
    "   x........x.x ",
    "    x.........x ",
    "   xx.........x ",
    "  x...........x ",
    "  x..........ox ",
    "   x.........x  ",
    "    x........x  ",
    "     x......x   ",
    "     x......x   ",
    "                ",
};

// Shared by every control in the process: made by the first Create that finds them missing or not
// Ok, and freed only by the module's OnExit.
wxCursor* s_handOpenCursor = NULL;
wxCursor* s_handClosedCursor = NULL;

// The hotspot is put at the image's middle (width / 2, height / 2), so the point the mouse acts on
// is the hand's centre rather than its top-left corner.
wxCursor* MakeHandCursor(const char* const* xpm)
{
    wxImage image(xpm);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() / 2);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
    return new wxCursor(image);
}

// Frees the shared cursors while the toolkit still runs.
class wxPlotCtrlCursorModule : public wxModule {
public:
    bool OnInit() override { return true; }
    // Runs at toolkit shutdown, while cursor objects may still be deleted; the pointers are reset
    // to NULL so a later Create would make them again rather than use freed ones.
    void OnExit() override
    {
        delete s_handOpenCursor;
        s_handOpenCursor = NULL;
        delete s_handClosedCursor;
        s_handClosedCursor = NULL;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(wxPlotCtrlCursorModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotCtrlCursorModule, wxModule);

// A round light with transparent corners.
wxBitmap MakeFocusLight(bool focused)
{
    // With a size of 15 the centre c is 7.0; pixels farther than 7.5 from it are fully transparent
    // and those beyond 6.5 form a half-transparent rim.
    const int size = wxPLOTCTRL_FOCUS_LIGHT_SIZE;
    wxImage image(size, size);
    image.InitAlpha();
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > c + 0.5) {
                image.SetRGB(x, y, 0, 0, 0);
                image.SetAlpha(x, y, 0);
                continue;
            }
            // Light from the upper left: a highlight that fades to the rim.
            const double hx = x - (c - 3), hy = y - (c - 3);
            const double h = std::max(0.0, 1.0 - std::sqrt(hx * hx + hy * hy) / 4.0);
            const double shade = 1.0 - 0.5 * d / c;
            unsigned char r, g, b;
            // Example for size 15, focused: at (7, 7) d is 0, shade is 1 and h is 0 (its distance
            // to (4, 4) is about 4.24), so the pixel is pure green (0, 255, 0); at (4, 4) h is 1
            // and the pixel is white.
            if (focused) {
                r = static_cast<unsigned char>(255 * h);
                g = static_cast<unsigned char>(std::min(255.0, 90 + 165 * shade + 255 * h));
                b = static_cast<unsigned char>(255 * h);
            } else {
                // Unfocused pixels are grey: shade dims toward the rim, and the highlight adds up
                // to 60, with the sum capped at 255.
                const double grey = std::min(255.0, 80 + 110 * shade + 60 * h);
                r = g = b = static_cast<unsigned char>(grey);
            }
            image.SetRGB(x, y, r, g, b);
            // Rim pixels (d between 6.5 and 7.5) get alpha 160, which softens the edge of the
            // disc; inner pixels are opaque.
            image.SetAlpha(x, y, d > c - 0.5 ? 160 : 255);
        }
    }
    return wxBitmap(image);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

wxPlotCtrl::wxPlotCtrl()
{
    Init();
}

// Create's result is dropped; a failed creation shows only as a window that was never created,
// with the state Init set up.
wxPlotCtrl::wxPlotCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
{
    Init();
    (void)Create(parent, id, pos, size, style, name);
}

// Sets every member to a defined value before Create runs, so the default constructor followed by
// a later Create sees the same start state as the full constructor.
void wxPlotCtrl::Init()
{
    // The drawing caches stay between paints while the plot lives.
    m_canvasCaches = wxDCPixelCanvas::NewCaches();
    m_drawPass = NULL;
    m_activeCurve = NULL;
    m_activeIndex = -1;
    // The cursor marker starts with an empty plot rectangle; m_cursorCurveIndex -1 marks it
    // unplaced, and only its size and pen matter until a cursor is set.
    m_cursorMarker.Create(7, wxRect2DDouble(0, 0, 0, 0), wxSize(2, 2),
                          wxGenericPen(wxGenericColour(0, 255, 0, 255), 1, 100, 130, 122), wxGenericBrush(),
                          wxNullBitmap);
    m_cursorCurveIndex = -1;
    m_cursorDataIndex = -1;
    // With SELECT_ANY a new selection clears no older ones.
    m_selectionMode = wxPLOTCTRL_SELECT_ANY;

    InitLabels();
    InitView();
    InitWindows();
}

// The title, the axis labels and what is shown of the plot.
void wxPlotCtrl::InitLabels()
{
    m_showKey = true;
    m_showTitle = false;
    m_title = wxT("Title");
    m_showXAxisLabel = false;
    m_showYAxisLabel = false;
    m_xLabel = wxT("X-Axis");
    m_yLabel = wxT("Y-Axis");
    m_titleRect = wxRect(0, 0, 0, 0);
    m_xLabelRect = wxRect(0, 0, 0, 0);
    m_yLabelRect = wxRect(0, 0, 0, 0);
    m_titleFont = *wxSWISS_FONT;
    m_titleColour = *wxBLACK;
    m_borderColour = *wxBLACK;

    m_scrollOnThumbRelease = false;
    m_crosshairCursor = false;
    m_drawSymbols = true;
    m_drawLines = true;
    m_drawSpline = false;
    m_drawGrid = true;
    m_fitOnNewCurve = true;
    m_showXAxis = true;
    m_showYAxis = true;
}

// The view, its rectangles and the ticks.
void wxPlotCtrl::InitView()
{
    m_xAxisRect = wxRect(0, 0, 0, 0);
    m_yAxisRect = wxRect(0, 0, 0, 0);
    m_areaRect = wxRect(0, 0, 0, 0);
    m_clientRect = wxRect(0, 0, 0, 0);
    m_zoomX = 1.0;
    m_zoomY = 1.0;
    m_viewHistoryIndex = -1;
    m_fixAspectRatio = false;
    m_aspectRatio = 1.0;
    // The default plot rectangle spans -10..10 on both axes; the view and the curve bounds start
    // as copies of it, so an empty plot shows that square.
    m_defaultPlotRect = wxRect2DDouble(-10.0, -10.0, 20.0, 20.0);
    m_viewRect = m_defaultPlotRect;
    m_curveBoundingRect = m_defaultPlotRect;
    m_areaClientRect = wxRect(0, 0, 10, 10);

    // Tick labels are formatted with this printf-style format through wxPlotFormatTickLabel.
    m_xAxisTickFormat = wxT("%lf");
    m_yAxisTickFormat = wxT("%lf");
    m_xAxisTickStep = 1.0;
    m_yAxisTickStep = 1.0;
    m_xAxisTickCount = 4;
    m_yAxisTickCount = 4;
    m_correctTicks = true;
}

// The child windows (made by Create), the focus, the redraw state, the sizes
// of the margins and the mouse's functions.
void wxPlotCtrl::InitWindows()
{
    // The drawers are made by Create and start empty.
    m_areaWin = NULL;
    m_xAxisWin = NULL;
    m_yAxisWin = NULL;
    m_xScrollbar = NULL;
    m_yScrollbar = NULL;
    m_textCtrl = NULL;
    // Both focus-light bitmaps are built once here, not at each paint.
    m_focusedBitmap = MakeFocusLight(true);
    m_unfocusedBitmap = MakeFocusLight(false);
    m_focusedWin = NULL;
    m_greedyFocus = false;

    // Blocked until Create finishes, so nothing paints while the child windows and drawers are
    // still missing.
    m_redrawType = wxPLOTCTRL_REDRAW_BLOCKED;
    m_batchCount = 0;
    m_axisFontCharWidth = 6;
    m_axisFontCharHeight = 12;
    m_yAxisTextWidth = 30;
    m_areaBorderWidth = 1;
    m_border = 4;
    m_exponentThreshold = 1000;
    m_printPenWidth = 0.4;
    m_timer.reset();
    m_captureWindow = NULL;
    m_areaMouseFunction = wxPLOTCTRL_MOUSE_ZOOM;
    m_areaMouseMarker = wxPLOTCTRL_MARKER_RECT;
    m_areaMouseCursor = wxCURSOR_CROSS;
    m_marginCursor = wxCURSOR_ARROW;
}

// The style parameter is unnamed: whatever the caller passes, the window gets wxCLIP_CHILDREN |
// wxWANTS_CHARS.
bool wxPlotCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long,
                        const wxString& name)
{
    m_redrawType = wxPLOTCTRL_REDRAW_BLOCKED;

    // The style argument is accepted for the usual window signature; the
    // control always clips its children and wants every key.
    const wxSize createSize(std::max(size.x, 20), std::max(size.y, 20));
    if (!wxWindow::Create(parent, id, pos, createSize, wxCLIP_CHILDREN | wxWANTS_CHARS, name))
        return false;

    SetSizeHints(20, 20);

    // The shared cursors are rebuilt when missing or not Ok, so a second control reuses the ones
    // the first made.
    if (!s_handOpenCursor || !s_handOpenCursor->IsOk()) {
        delete s_handOpenCursor;
        s_handOpenCursor = MakeHandCursor(s_handOpenXpm);
    }
    if (!s_handClosedCursor || !s_handClosedCursor->IsOk()) {
        delete s_handClosedCursor;
        s_handClosedCursor = MakeHandCursor(s_handClosedXpm);
    }

    // The drawers must exist before the child windows are created and before the title and label
    // setters below run.
    m_areaDrawer.reset(new wxPlotDrawerArea(this));
    m_xAxisDrawer.reset(new wxPlotDrawerXAxis(this));
    m_yAxisDrawer.reset(new wxPlotDrawerYAxis(this));
    m_keyDrawer.reset(new wxPlotDrawerKey(this));
    m_curveDrawer.reset(new wxPlotDrawerCurve(this));
    m_dataCurveDrawer.reset(new wxPlotDrawerDataCurve(this));
    m_markerDrawer.reset(new wxPlotDrawerMarker(this));

    int w = 0, h = 0;
    // The size of one digit in the control's font gives the axis character metrics; below 2 pixels
    // either way the measurement is taken as unusable and the defaults of 6 x 12 are restored.
    GetTextExtent(wxT("5"), &w, &h);
    m_axisFontCharWidth = w;
    m_axisFontCharHeight = h;
    if (m_axisFontCharWidth < 2 || m_axisFontCharHeight < 2) {
        m_axisFontCharWidth = 6;
        m_axisFontCharHeight = 12;
    }
    m_xAxisDrawer->SetTickFont(GetFont());
    m_yAxisDrawer->SetTickFont(GetFont());

    // Creation order matters for the destructor: these three children are detached from the
    // control before DestroyChildren, so none of them calls back while it is destroyed.
    m_xAxisWin = new wxPlotCtrlAxis(this, wxPLOTCTRL_ID_XAXIS, wxPLOTCTRL_X_AXIS);
    m_yAxisWin = new wxPlotCtrlAxis(this, wxPLOTCTRL_ID_YAXIS, wxPLOTCTRL_Y_AXIS);
    m_areaWin = new wxPlotCtrlArea(this, wxPLOTCTRL_ID_AREA);
    m_xScrollbar = new wxScrollBar(this, wxPLOTCTRL_ID_XSCROLLBAR, wxDefaultPosition, wxDefaultSize,
                                   wxSB_HORIZONTAL, wxDefaultValidator, wxT("scrollBar"));
    m_yScrollbar = new wxScrollBar(this, wxPLOTCTRL_ID_YSCROLLBAR, wxDefaultPosition, wxDefaultSize,
                                   wxSB_VERTICAL, wxDefaultValidator, wxT("scrollBar"));

    m_areaWin->SetCursor(wxCursor(wxCURSOR_CROSS));

    m_areaWin->SetBackgroundColour(*wxWHITE);
    m_xAxisWin->SetBackgroundColour(*wxWHITE);
    m_yAxisWin->SetBackgroundColour(*wxWHITE);
    // The base operation: the axis drawers keep their own background.
    wxWindow::SetBackgroundColour(*wxWHITE);

    m_areaWin->SetForegroundColour(*wxLIGHT_GREY);

    // Each setter is called with the value it already holds, only so that it measures and lays out
    // its text now that the windows exist.
    SetPlotTitle(m_title);
    SetXAxisLabel(m_xLabel);
    SetYAxisLabel(m_yLabel);

    // Painting is unblocked only here, and the first Redraw then marks the area and both axes as
    // stale.
    m_redrawType = wxPLOTCTRL_REDRAW_NONE;
    Redraw(wxPLOTCTRL_REDRAW_PLOT);
    return true;
}

wxPlotCtrl::~wxPlotCtrl()
{
    // Nothing may call back into a control that is going: the timer stops,
    // the capture goes, and the children are cut off and destroyed while
    // this object is still whole.
    StopMouseTimer();
    // The capture is released only if the window still holds it; releasing a capture the window no
    // longer holds would be an error in the toolkit.
    if (m_captureWindow && m_captureWindow->HasCapture())
        m_captureWindow->ReleaseMouse();
    m_captureWindow = NULL;
    m_focusedWin = NULL;

    // DetachOwner cuts each child's link to the control, so events that reach it during its own
    // destruction do not reach a control that is half torn down.
    if (m_areaWin)
        m_areaWin->DetachOwner();
    if (m_xAxisWin)
        m_xAxisWin->DetachOwner();
    if (m_yAxisWin)
        m_yAxisWin->DetachOwner();
    DestroyChildren();
    m_areaWin = NULL;
    m_xAxisWin = NULL;
    m_yAxisWin = NULL;
    m_xScrollbar = NULL;
    m_yScrollbar = NULL;
    m_textCtrl = NULL;

    // The drawers go after the children because the children draw through them.
    m_areaDrawer.reset();
    m_xAxisDrawer.reset();
    m_yAxisDrawer.reset();
    m_keyDrawer.reset();
    m_curveDrawer.reset();
    m_dataCurveDrawer.reset();
    m_markerDrawer.reset();

    m_plotMarkers.Clear();
    // Clearing the records deletes each curve through Release, which first clears its held flag.
    m_curves.clear();
    m_activeCurve = NULL;
    m_canvasCaches.reset();
}

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

wxRect wxPlotCtrl::GetClientRectFromPlotRect(const wxRect2DDouble& rect) const
{
    // Pixel y grows downward, so the rectangle's top pixel comes from the plot top (m_y +
    // m_height). The sizes add 0.5 before the pixel conversion: a width of 10 at zoom 2 gives
    // 20.5, which rounds to 20 pixels.
    return wxRect(GetClientCoordFromPlotX(rect.m_x), GetClientCoordFromPlotY(rect.m_y + rect.m_height),
                  wxPlotClampToPixel(m_zoomX * rect.m_width + 0.5),
                  wxPlotClampToPixel(rect.m_height * m_zoomY + 0.5));
}

wxRect2DDouble wxPlotCtrl::GetPlotRectFromClientRect(const wxRect& rect) const
{
    // Goes through GetTransform, so during a pan drag it uses the drag's starting view, like the
    // other conversions do.
    return GetTransform().PixelRectToPlot(rect);
}

wxPoint2DDouble wxPlotCtrl::GetAreaMousePlotPoint() const
{
    // (0, 0) is returned before Create, when no area window exists to hold a mouse position.
    if (!m_areaWin)
        return wxPoint2DDouble(0, 0);
    const wxPoint& pt = m_areaWin->m_lastMousePos;
    return wxPoint2DDouble(GetPlotCoordFromClientX(pt.x), GetPlotCoordFromClientY(pt.y));
}

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

bool wxPlotCtrl::DoSendEvent(wxPlotCtrlEvent& event) const
{
    // The handler chain is not const, so the const method casts away its constness only to process
    // the event.
    wxPlotCtrl* self = const_cast<wxPlotCtrl*>(this);
    self->GetEventHandler()->ProcessEvent(event);
    // A veto counts even when the vetoing handler also skipped the event.
    return event.IsAllowed();
}

bool wxPlotCtrl::SendPlotEvent(wxEventType type, wxPlotCurve* curve, int curveIndex) const
{
    wxPlotCtrlEvent event(type, GetId(), const_cast<wxPlotCtrl*>(this));
    event.SetCurve(curve, curveIndex);
    return DoSendEvent(event);
}

bool wxPlotCtrl::IsFinite(double value, const wxString& msg) const
{
    // NaN and both infinities fail; an empty msg makes the check silent.
    if (std::isfinite(value))
        return true;
    if (!msg.empty()) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_ERROR, GetId(), const_cast<wxPlotCtrl*>(this));
        event.SetString(msg);
        DoSendEvent(event);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------

wxPlotCurve* wxPlotCtrl::GetCurve(int index) const
{
    // Out of range, including -1, gives NULL.
    return CurveIndexOk(index) ? m_curves[size_t(index)].curve.get() : NULL;
}

void wxPlotCtrlCurveRecord::Release::operator()(wxPlotCurve* curve) const
{
    // The flag is cleared first, so AddCurve's IsHeldByPlot test stays accurate for every curve
    // still alive.
    curve->SetHeldByPlot(false);
    delete curve;
}

int wxPlotCtrl::AppendCurve(wxPlotCurve* curve)
{
    // The kind comes from the class records, so a subclass of wxPlotData is DATA. kitClass instead
    // compares exact dynamic types, so that same subclass is not a kit class and its bounding
    // rectangle is asked for again at every fold.
    wxPlotCtrlCurveRecord::Kind kind = wxPlotCtrlCurveRecord::OTHER;
    if (wxPlotClassCast<wxPlotData>(curve))
        kind = wxPlotCtrlCurveRecord::DATA;
#ifdef KELVANE_HAVE_PLOTFUNCTION
    else if (wxPlotClassCast<wxPlotFunction>(curve))
        kind = wxPlotCtrlCurveRecord::FUNCTION;
#endif
    const std::type_info& type = typeid(*curve);
    bool kitClass = type == typeid(wxPlotCurve) || type == typeid(wxPlotData);
#ifdef KELVANE_HAVE_PLOTFUNCTION
    kitClass = kitClass || type == typeid(wxPlotFunction);
#endif
    // The curve is marked held before it is stored; from here on the record's unique_ptr is its
    // only owner.
    curve->SetHeldByPlot(true);
    m_curves.push_back(wxPlotCtrlCurveRecord{
        std::unique_ptr<wxPlotCurve, wxPlotCtrlCurveRecord::Release>(curve), {}, {}, kind, kitClass});
    // The new curve is always the last one, so its index is the count minus one.
    return GetCurveCount() - 1;
}

bool wxPlotCtrl::AddCurve(wxPlotCurve* curve, bool select, bool sendEvent)
{
    if (!curve)
        return false;
    // A curve a control already owns (this one or another) would get two
    // owners, and be deleted twice: refused, and left to its one owner.
    if (curve->IsHeldByPlot())
        return false;
    if (!curve->Ok()) {
        // A curve that is not Ok is deleted, so after a false return the caller's pointer is
        // invalid only in this case; for null or held curves it is left alone.
        delete curve;
        return false;
    }

    AppendCurve(curve);

    // These two update incrementally, folding in only the last curve, which is right because
    // AppendCurve always adds at the end.
    CalcBoundingPlotRectAfterAdd();
    UpdateKeyString();

    if (sendEvent)
        SendPlotEvent(wxEVT_PLOTCTRL_ADD_CURVE, curve, GetCurveCount() - 1);

    if (select) {
        // The batch count is raised directly rather than through BeginBatch/EndBatch, so no
        // EndBatch runs; the redraw comes from the fit or from the Redraw below.
        m_batchCount++;
        SetActiveCurve(curve, sendEvent);
        m_batchCount--;
    }

    // A fit that a handler refuses leaves the view, but the new curve must
    // still be drawn.
    if (!m_fitOnNewCurve || !SetZoom(-1.0, -1.0, 0.0, 0.0, true))
        Redraw(wxPLOTCTRL_REDRAW_AREA);

    return true;
}

bool wxPlotCtrl::AddCurve(const wxPlotCurve& curve, bool select, bool sendEvent)
{
    // A curve that is not Ok is refused here; the pointer overload would otherwise delete the copy
    // made of it.
    if (!curve.Ok())
        return false;

    // Only point data and formula curves can be copied, through their copy constructors; any other
    // class returns false without adding anything.
    if (const wxPlotData* data = wxPlotClassCast<const wxPlotData>(&curve))
        return AddCurve(new wxPlotData(*data), select, sendEvent);
#ifdef KELVANE_HAVE_PLOTFUNCTION
    if (const wxPlotFunction* func = wxPlotClassCast<const wxPlotFunction>(&curve))
        return AddCurve(new wxPlotFunction(*func), select, sendEvent);
#endif
    return false;
}

bool wxPlotCtrl::DeleteCurve(wxPlotCurve* curve, bool sendEvent)
{
    if (!curve)
        return false;
    // A linear search by identity; a pointer the control does not hold returns false.
    for (size_t i = 0; i < m_curves.size(); ++i) {
        if (m_curves[i].curve.get() == curve)
            return DeleteCurve(int(i), sendEvent);
    }
    return false;
}

bool wxPlotCtrl::DeleteCurve(int index, bool sendEvent)
{
    // -1 is allowed and means every curve; lower values and indexes at or past the count are
    // refused.
    if (index < -1 || index >= GetCurveCount())
        return false;

    // The vetoable DELETING notification comes before any state changes, so a veto leaves the
    // control untouched.
    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_DELETING_CURVE, GetId(), this);
        event.SetCurveIndex(index);
        if (!DoSendEvent(event))
            return false;
    }

    BeginBatch();

    if (index == -1) {
        InvalidateCursor(sendEvent);
        ClearSelectedRanges(-1, sendEvent);
        m_curves.clear();
    } else {
        // The cursor follows its curve: with the cursor on curve 4, deleting curve 2 moves it to
        // 3, while deleting its own curve invalidates it.
        if (m_cursorCurveIndex == index)
            InvalidateCursor(sendEvent);
        else if (m_cursorCurveIndex > index)
            m_cursorCurveIndex--;

        // Selections are cleared before the erase, so ClearSelectedRanges can still redraw what
        // the deleted curve had selected.
        ClearSelectedRanges(index, sendEvent);
        m_curves.erase(m_curves.begin() + index);
    }

    // Choose the active curve again. A surviving active curve stays active
    // even when a handler vetoes the change of its index, so the state is
    // made consistent before anyone is asked.
    int active = m_activeIndex;
    const int count = GetCurveCount();
    // Example: with curve 3 active, deleting 1 makes it 2. Deleting 3 itself leaves the local
    // active at 3, so with 3 curves left 3 >= 3 selects curve 2, the new last one. After index -1
    // with a former active of 0 the count is 0, and SetActiveIndex(-1) clears the selection.
    const bool activeSurvives = active >= 0 && index != -1 && index != active;
    if (activeSurvives) {
        if (index < active)
            active--;
        m_activeIndex = active;
        // m_activeCurve still points at the same, surviving curve
    } else {
        m_activeIndex = -1;
        m_activeCurve = NULL;
    }

    // When the active curve survives, its own index is set again so that handlers are told; when
    // no curve was active (active -1), nothing is called.
    if (active >= count)
        SetActiveIndex(count - 1, sendEvent);
    else if (active >= 0)
        SetActiveIndex(active, sendEvent);

    // EndBatch(false) closes the batch without forcing a redraw; the explicit Redraw after the
    // bounds are recomputed does the drawing.
    EndBatch(false);

    CalcBoundingPlotRect();
    UpdateKeyString();
    Redraw(wxPLOTCTRL_REDRAW_AREA);

    if (sendEvent) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_DELETED_CURVE, GetId(), this);
        event.SetCurveIndex(index);
        DoSendEvent(event);
    }
    return true;
}

void wxPlotCtrl::SetActiveIndex(int index, bool sendEvent)
{
    // Indexes at or past the count are ignored; any negative index clears the active curve.
    if (index >= GetCurveCount())
        return;

    // The CHANGING notification carries the old curve and index; a veto leaves both unchanged.
    if (sendEvent && !SendPlotEvent(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING, m_activeCurve, m_activeIndex))
        return;

    // A curve that is not Ok cannot become active; choosing it clears the active curve instead.
    if (index >= 0 && m_curves[size_t(index)].curve->Ok()) {
        m_activeIndex = index;
        m_activeCurve = m_curves[size_t(index)].curve.get();
    } else {
        m_activeIndex = -1;
        m_activeCurve = NULL;
    }

    Redraw(wxPLOTCTRL_REDRAW_AREA);

    if (sendEvent)
        SendPlotEvent(wxEVT_PLOTCTRL_CURVE_SEL_CHANGED, m_activeCurve, m_activeIndex);
}

void wxPlotCtrl::SetActiveCurve(wxPlotCurve* curve, bool sendEvent)
{
    if (!curve)
        return;
    for (size_t i = 0; i < m_curves.size(); ++i) {
        if (m_curves[i].curve.get() == curve) {
            SetActiveIndex(int(i), sendEvent);
            return;
        }
    }
}

bool wxPlotCtrl::IsDataCurve(int index) const
{
    return GetDataCurve(index) != NULL;
}

wxPlotData* wxPlotCtrl::GetDataCurve(int index) const
{
    wxPlotCurve* curve = GetCurve(index);
    return curve ? wxPlotClassCast<wxPlotData>(curve) : NULL;
}

bool wxPlotCtrl::IsFunctionCurve(int index) const
{
    return GetFunctionCurve(index) != NULL;
}

wxPlotFunction* wxPlotCtrl::GetFunctionCurve(int index) const
{
#ifdef KELVANE_HAVE_PLOTFUNCTION
    wxPlotCurve* curve = GetCurve(index);
    return curve ? wxPlotClassCast<wxPlotFunction>(curve) : NULL;
#else
    (void)index;
    // Without formula curves compiled in, IsFunctionCurve is false for every index and
    // GetPlotFunctionIndexes is always empty.
    return NULL; // without formula curves in the kit there are none to find
#endif
}

wxPlotData* wxPlotCtrl::GetActiveDataCurve() const
{
    return GetDataCurve(m_activeIndex);
}

wxPlotFunction* wxPlotCtrl::GetActiveFunctionCurve() const
{
    return GetFunctionCurve(m_activeIndex);
}

wxArrayInt wxPlotCtrl::GetPlotDataIndexes() const
{
    wxArrayInt indexes;
    for (int i = 0; i < GetCurveCount(); ++i) {
        if (IsDataCurve(i))
            indexes.Add(i);
    }
    return indexes;
}

wxArrayInt wxPlotCtrl::GetPlotFunctionIndexes() const
{
    wxArrayInt indexes;
    for (int i = 0; i < GetCurveCount(); ++i) {
        if (IsFunctionCurve(i))
            indexes.Add(i);
    }
    return indexes;
}

void wxPlotCtrl::AppendKeyLine(size_t index)
{
    // A data curve's key line is the value of its "File.Name" option, empty when it has no such
    // option; each case appends exactly one '\n', so line N of the key belongs to curve N.
    static const wxString fileName(wxT("File.Name"));
    const wxPlotCtrlCurveRecord& record = m_curves[index];
    switch (record.kind) {
    case wxPlotCtrlCurveRecord::DATA: {
        const wxPlotCurve* curve = record.curve.get();
        if (curve->GetOptionCount() > 0) {
            const int option = curve->FindOption(fileName);
            if (option >= 0)
                m_keyString += curve->GetOptionValue(size_t(option));
        }
        break;
    }
#ifdef KELVANE_HAVE_PLOTFUNCTION
    case wxPlotCtrlCurveRecord::FUNCTION:
        // The static_cast is valid because FUNCTION is assigned only after wxPlotClassCast
        // confirmed the class.
        m_keyString += static_cast<const wxPlotFunction*>(record.curve.get())->GetExpression();
        break;
#endif
    default:
        m_keyString += wxT("Curve ");
        m_keyString << int(index);
        break;
    }
    m_keyString += wxT('\n');
}

void wxPlotCtrl::UpdateKeyString()
{
    // The lines of the curves read when the text was built are still true
    // while no held curve has changed since (a file name or a formula can
    // change through any handle that shares a curve's data): then a curve
    // added since only appends its own line.
    const unsigned long changes = wxPlotCurve::GetHeldChangeCount();
    const KeyBuilt& built = m_keyBuilt;
    const bool oneAdded = built.valid && built.count + 1 == m_curves.size() && built.changes == changes &&
                          built.length == m_keyString.length();
    if (oneAdded) {
        AppendKeyLine(m_curves.size() - 1);
    } else {
        m_keyString.clear();
        for (size_t i = 0; i < m_curves.size(); ++i)
            AppendKeyLine(i);
    }
    m_keyBuilt.valid = true;
    m_keyBuilt.count = m_curves.size();
    m_keyBuilt.length = m_keyString.length();
    m_keyBuilt.changes = changes;
}

// ---------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------

int wxPlotCtrl::AddMarker(const wxPlotMarker& marker)
{
    m_plotMarkers.Add(marker);
    // The returned index stays valid only until an earlier marker is removed.
    return int(m_plotMarkers.GetCount()) - 1;
}

void wxPlotCtrl::RemoveMarker(int index)
{
    // Out-of-range indexes are ignored without any notice.
    if (index >= 0 && index < int(m_plotMarkers.GetCount()))
        m_plotMarkers.RemoveAt(size_t(index));
}

void wxPlotCtrl::ClearMarkers()
{
    m_plotMarkers.Clear();
}

wxPlotMarker wxPlotCtrl::GetMarker(int index) const
{
    // Out of range returns a default-constructed marker rather than failing.
    if (index < 0 || index >= int(m_plotMarkers.GetCount()))
        return wxPlotMarker();
    return m_plotMarkers[size_t(index)];
}

// ---------------------------------------------------------------------------
// Data cursor: the state the curve list and the painting rely on
// ---------------------------------------------------------------------------

void wxPlotCtrl::InvalidateCursor(bool sendEvent)
{
    const bool wasValid = m_cursorCurveIndex >= 0;
    // The cursor leaves the screen with it.
    const wxRect ink = CursorInkBox();
    m_cursorCurveIndex = -1;
    m_cursorDataIndex = -1;
    m_cursorMarker.SetPlotPosition(wxPoint2DDouble(0, 0));
    RedrawAreaStrip(ink);
    // No notification when there was no cursor, so clearing twice reports once.
    if (sendEvent && wasValid) {
        wxPlotCtrlEvent event(wxEVT_PLOTCTRL_CURSOR_CHANGED, GetId(), this);
        DoSendEvent(event);
    }
}

bool wxPlotCtrl::SyncCursorMarker(bool* gone)
{
    *gone = false;
    if (m_cursorCurveIndex < 0)
        return false;
    // A cursor index past the count means its curve went without the cursor being moved along.
    if (m_cursorCurveIndex >= GetCurveCount()) {
        *gone = true;
        return false;
    }

    wxPlotCurve* curve = GetCurve(m_cursorCurveIndex);
    if (wxPlotData* data = wxPlotClassCast<wxPlotData>(curve)) {
        // A data cursor follows its point: the marker moves to the point's current values, and a
        // point index the data no longer has counts as gone.
        if (m_cursorDataIndex >= 0 && data->Ok() && m_cursorDataIndex < int(data->GetCount())) {
            m_cursorMarker.SetPlotPosition(
                wxPoint2DDouble(data->GetXValue(m_cursorDataIndex), data->GetYValue(m_cursorDataIndex)));
            return true;
        }
        *gone = true;
        return false;
    }

    // A cursor on a sampled curve keeps its x and takes the curve's current y there, written
    // straight into the marker's rectangle.
    wxRect2DDouble& rect = m_cursorMarker.GetPlotRect();
    rect.m_y = curve->GetY(rect.m_x);
    return true;
}

bool wxPlotCtrl::UpdateCursor()
{
    bool gone = false;
    // Only a cursor whose curve or point has gone is invalidated, with a notification; an unset
    // cursor just returns false.
    if (SyncCursorMarker(&gone))
        return true;
    if (gone)
        InvalidateCursor(true);
    return false;
}

wxPoint2DDouble wxPlotCtrl::GetCursorPoint()
{
    // (0, 0) also stands for no cursor, so callers tell the cases apart through UpdateCursor or
    // GetCursorCurveIndex.
    if (!UpdateCursor())
        return wxPoint2DDouble(0, 0);
    return m_cursorMarker.GetPlotPosition();
}

wxColour wxPlotCtrl::GetCursorColour() const
{
    return m_cursorMarker.GetPen().GetColour().ToColour();
}

void wxPlotCtrl::SetCursorSize(int size)
{
    // Old and new ink are merged before redrawing, so when the cursor shrinks (say from 7 to 3)
    // the pixels it no longer covers are repainted as well.
    wxRegion ink(CursorInkBox());
    m_cursorMarker.SetSize(wxSize(size, size));
    ink.Union(CursorInkBox());
    RedrawAreaRegion(ink);
}

wxSize wxPlotCtrl::GetCursorSize() const
{
    return m_cursorMarker.GetSize();
}

const wxPoint& wxPlotCtrl::GetAreaMousePosition() const
{
    // There is no null check: callable only after Create, unlike GetAreaMousePlotPoint.
    return m_areaWin->m_lastMousePos;
}

const wxRect& wxPlotCtrl::GetAreaMouseRect() const
{
    return m_areaWin->m_mouseRect;
}

// The events' links to the control live here rather than with the events:
// only the control knows its own class, and the events need not know it.
wxObject* wxPlotCtrlEvent::AsEventObject(wxPlotCtrl* ctrl)
{
    return ctrl;
}

wxPlotCtrl* wxPlotCtrlEvent::GetPlotCtrl() const
{
    // NULL when the event's object is not a wxPlotCtrl or a class derived from it.
    return wxPlotClassCast<wxPlotCtrl>(GetEventObject());
}

// ---------------------------------------------------------------------------
// Selections: the state the curve list relies on
// ---------------------------------------------------------------------------

wxDoubleRangeSelection* wxPlotCtrl::GetCurveSelection(int curveIndex) const
{
    if (!CurveIndexOk(curveIndex))
        return NULL;
    // The const_cast hands out the stored selection itself, so a caller can change it without any
    // redraw or notification.
    return const_cast<wxDoubleRangeSelection*>(&m_curves[size_t(curveIndex)].curveSelection);
}

wxIntRangeSelection* wxPlotCtrl::GetDataCurveSelection(int curveIndex) const
{
    if (!CurveIndexOk(curveIndex))
        return NULL;
    return const_cast<wxIntRangeSelection*>(&m_curves[size_t(curveIndex)].dataSelection);
}

wxArrayIntRangeSelection wxPlotCtrl::GetDataCurveSelections() const
{
    wxArrayIntRangeSelection all;
    for (const wxPlotCtrlCurveRecord& record : m_curves)
        all.Add(record.dataSelection);
    return all;
}

wxArrayDoubleRangeSelection wxPlotCtrl::GetCurveSelections() const
{
    wxArrayDoubleRangeSelection all;
    for (const wxPlotCtrlCurveRecord& record : m_curves)
        all.Add(record.curveSelection);
    return all;
}

bool wxPlotCtrl::HasSelection(int curveIndex) const
{
    // -1 asks whether any curve has a selection of either kind.
    if (curveIndex == -1) {
        for (int i = 0; i < GetCurveCount(); ++i) {
            if (HasSelection(i))
                return true;
        }
        return false;
    }
    if (!CurveIndexOk(curveIndex))
        return false;
    const wxPlotCtrlCurveRecord& record = m_curves[size_t(curveIndex)];
    return record.dataSelection.GetCount() > 0 || record.curveSelection.GetCount() > 0;
}

int wxPlotCtrl::GetSelectionCount(int curveIndex) const
{
    if (!CurveIndexOk(curveIndex))
        return 0;
    const wxPlotCtrlCurveRecord& record = m_curves[size_t(curveIndex)];
    // A data curve counts index ranges and any other curve counts x ranges, matching the kind that
    // ClearSelectedRanges tests.
    if (IsDataCurve(curveIndex))
        return int(record.dataSelection.GetCount());
    return int(record.curveSelection.GetCount());
}

bool wxPlotCtrl::ClearSelectedRanges(int curveIndex, bool sendEvent)
{
    if (curveIndex < -1 || curveIndex >= GetCurveCount())
        return false;

    if (curveIndex == -1) {
        bool changed = false;
        for (int i = 0; i < GetCurveCount(); ++i) {
            // Each curve is cleared even after one has reported a change; the result is true if
            // any did.
            if (ClearSelectedRanges(i, sendEvent))
                changed = true;
        }
        return changed;
    }

    wxPlotCtrlCurveRecord& record = m_curves[size_t(curveIndex)];
    wxPlotCurve* curve = record.curve.get();
    wxIntRangeSelection& dataSel = record.dataSelection;
    wxDoubleRangeSelection& curveSel = record.curveSelection;
    wxPlotData* data = wxPlotClassCast<wxPlotData>(curve);

    // The count comes from the selection of the curve's kind, but both selections are cleared.
    const size_t n = data ? dataSel.GetCount() : curveSel.GetCount();
    // The points that were selected are drawn again.
    const wxIntRangeSelection cleared = dataSel;
    dataSel.Clear();
    curveSel.Clear();
    const bool changed = n > 0;
    if (!changed)
        return false;

    if (data)
        RedrawDataPoints(curveIndex, cleared);
    else
        RedrawSampledCurve(curveIndex, m_viewRect.m_x, m_viewRect.m_x + m_viewRect.m_width);

    if (sendEvent) {
        wxPlotCtrlSelEvent event(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, GetId(), this);
        event.SetCurve(curve, curveIndex);
        if (data)
            event.SetDataRange(wxIntRange(0, int(data->GetCount()) - 1), false);
        else
            event.SetCurveRange(wxDoubleRange(0.0, -1.0), false);
        DoSendEvent(event);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Area cursor
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetAreaMouseCursor(int cursorId)
{
    // An unchanged id does nothing, not even resetting the window's cursor.
    if (cursorId == m_areaMouseCursor)
        return;
    m_areaMouseCursor = cursorId;
    // Before Create the id is only stored and is not applied to any window.
    if (!m_areaWin)
        return;

    // The hand ids use the shared hand cursors when they are Ok; otherwise, and for every other id
    // in the stock range, a stock cursor is used. An id outside both is stored without changing
    // the window's cursor.
    if (cursorId == wxCURSOR_HAND && s_handOpenCursor && s_handOpenCursor->IsOk())
        m_areaWin->SetCursor(*s_handOpenCursor);
    else if (cursorId == wxPLOTCTRL_CURSOR_CLOSED_HAND && s_handClosedCursor && s_handClosedCursor->IsOk())
        m_areaWin->SetCursor(*s_handClosedCursor);
    else if (cursorId > wxCURSOR_NONE && cursorId < wxCURSOR_MAX)
        m_areaWin->SetCursor(wxCursor(wxStockCursor(cursorId)));
}
