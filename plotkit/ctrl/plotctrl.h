// wxPlotCtrl: the plot kit's plot window. It owns a list of curves and
// markers and shows them in a plotting-area child window with an x-axis window
// below and a y-axis window to its left, an optional title and axis labels in
// its own margin, two scroll bars and a focus indicator between them.
#pragma once

#include <cfloat>
#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/hashmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "plotkit/ctrl/plotclasscast.h"
#include "plotkit/ctrl/plotevent.h"
#include "plotkit/ctrl/plottransform.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotmarker.h"
#include "plotkit/data/range.h"
#include "plotkit/data/rangeselection.h"

class wxDC;
class wxScrollBar;
class wxScrollEvent;
class wxTextCtrl;
class wxTimer;
class wxTimerEvent;

class wxPlotData;
class wxPlotFunction;

class wxPlotDrawerBase;
class wxPlotDrawerArea;
class wxPlotDrawerXAxis;
class wxPlotDrawerYAxis;
class wxPlotDrawerKey;
class wxPlotDrawerCurve;
class wxPlotDrawerDataCurve;
class wxPlotDrawerMarker;
struct wxDCCanvasCaches;  // plotkit/ctrl/private/pixelcanvas.h
class wxPlotDrawPass;     // plotkit/ctrl/private/plotdrawpass.h
class wxPlotCtrlArea;
class wxPlotCtrlAxis;
struct wxPlotPan;  // plotkit/ctrl/private/plotpan.h
class wxPlotPanDamage;

// A pixel rectangle with a negative width or height turned round, as a
// rubber band dragged up or to the left has them.
inline wxRect wxPlotNormalisedRect(const wxRect& rect)
{
    wxRect r = rect;
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// Side of the square focus light in the corner between the scroll bars.
inline constexpr int wxPLOTCTRL_FOCUS_LIGHT_SIZE = 15;

// Views the zoom history keeps; the oldest goes when a new one comes.
inline constexpr int wxPLOTCTRL_HISTORY_SIZE = 5;

// A zoom band zooms only when it spans more than this many pixels in each
// direction it uses; a smaller one is taken for a click that slipped.
inline constexpr int wxPLOTCTRL_ZOOM_BAND_MIN_SIZE = 10;

// While a drag goes on outside its window, the view scrolls by
// wxPLOTCTRL_AUTOSCROLL_STEP pixels every wxPLOTCTRL_AUTOSCROLL_INTERVAL ms.
inline constexpr int wxPLOTCTRL_AUTOSCROLL_INTERVAL = 200;
inline constexpr int wxPLOTCTRL_AUTOSCROLL_STEP = 20;

// The keyboard's zoom step: a zoom key multiplies or divides a zoom by
// wxPLOTCTRL_KEY_ZOOM_FACTOR; the zoom keys about the mouse scale the view
// by it ('-') or by wxPLOTCTRL_KEY_ZOOM_IN_FACTOR ('=').
inline constexpr double wxPLOTCTRL_KEY_ZOOM_FACTOR = 1.5;
inline constexpr double wxPLOTCTRL_KEY_ZOOM_IN_FACTOR = 0.67;

// Bands that cover every y (or every x) start at wxPLOTCTRL_BAND_START and
// extend over wxPLOTCTRL_BAND_EXTENT (a tenth and a fifth of DBL_MAX).
inline constexpr double wxPLOTCTRL_BAND_START = -DBL_MAX / 10.0;
inline constexpr double wxPLOTCTRL_BAND_EXTENT = DBL_MAX / 5.0;

// Redraw flags (m_redrawType).
enum wxPlotCtrlRedraw_Type {
    wxPLOTCTRL_REDRAW_NONE = 0x000,
    wxPLOTCTRL_REDRAW_AREA = 0x001,    // the area window's bitmap is stale
    wxPLOTCTRL_REDRAW_XAXIS = 0x002,   // the x-axis window's bitmap is stale
    wxPLOTCTRL_REDRAW_YAXIS = 0x004,   // the y-axis window's bitmap is stale
    wxPLOTCTRL_REDRAW_WINDOW = 0x008,  // repaint the control's margin (never stored)
    wxPLOTCTRL_REDRAW_BLOCKED = 0x010, // no child window paints anything
    wxPLOTCTRL_REDRAW_PLOT = wxPLOTCTRL_REDRAW_AREA | wxPLOTCTRL_REDRAW_XAXIS | wxPLOTCTRL_REDRAW_YAXIS,
    wxPLOTCTRL_REDRAW_EVERYTHING = wxPLOTCTRL_REDRAW_PLOT | wxPLOTCTRL_REDRAW_WINDOW
};

// What a left drag in the area does.
enum wxPlotCtrlMouse_Type {
    wxPLOTCTRL_MOUSE_NONE = 0,
    wxPLOTCTRL_MOUSE_ZOOM = 1,
    wxPLOTCTRL_MOUSE_SELECT = 2,
    wxPLOTCTRL_MOUSE_DESELECT = 3,
    wxPLOTCTRL_MOUSE_PAN = 4
};

// Shape of the rubber band.
enum wxPlotCtrlMarker_Type {
    wxPLOTCTRL_MARKER_NONE = 0,
    wxPLOTCTRL_MARKER_RECT = 1,
    wxPLOTCTRL_MARKER_XRANGE = 2,
    wxPLOTCTRL_MARKER_YRANGE = 3
};

// Which older selections a new selection clears.
enum wxPlotCtrlSelection_Type {
    wxPLOTCTRL_SELECT_NONE = 0,
    wxPLOTCTRL_SELECT_ONE_RANGE = 1,
    wxPLOTCTRL_SELECT_ONE_CURVE = 2,
    wxPLOTCTRL_SELECT_ONE_RANGE_PER_CURVE = 3,
    wxPLOTCTRL_SELECT_ANY = 4
};

// Area cursor id of the shared closed-hand cursor (6, the toolkit's hand id,
// means the shared open hand).
enum {
    wxPLOTCTRL_CURSOR_CLOSED_HAND = 128
};

// Window ids of the control's children and ids of the auto-scroll timer.
enum {
    wxPLOTCTRL_ID_XAXIS = 100,
    wxPLOTCTRL_ID_YAXIS = 101,
    wxPLOTCTRL_ID_AREA = 102,
    wxPLOTCTRL_ID_XSCROLLBAR = 103,
    wxPLOTCTRL_ID_YSCROLLBAR = 104,

    wxPLOTCTRL_TIMER_AREA = 10,
    wxPLOTCTRL_TIMER_XAXIS = 11,
    wxPLOTCTRL_TIMER_YAXIS = 12
};

// Scales a pixel rectangle: x and width by scaleX, y and height by scaleY,
// each + 0.5 and truncated toward zero.
wxRect ScaleRect(const wxRect& rect, double scaleX, double scaleY);

// A tick label: wxString::Format(format, value), for a format of one double.
wxString wxPlotFormatTickLabel(const wxString& format, double value);

// What the control keeps for each of its curves: the curve, which it owns,
// and the curve's selections -- index ranges for point data, x ranges for
// other curves -- so that the three come and go together.
struct wxPlotCtrlCurveRecord {
    // Lets go of the control's hold on the curve as it deletes it.
    struct Release {
        void operator()(wxPlotCurve* curve) const;
    };
    std::unique_ptr<wxPlotCurve, Release> curve;
    wxIntRangeSelection dataSelection;
    wxDoubleRangeSelection curveSelection;
    // What the key asks of the curve, fixed by its class when it is added:
    // the class test would otherwise run for every curve at every add.
    enum Kind { OTHER, DATA, FUNCTION };
    Kind kind = OTHER;
    // A class of the kit's own, whose rectangle comes from its data alone; a
    // class from elsewhere may compute it, and is asked again every time.
    bool kitClass = false;
};

// The union of the curves' rectangles as far as CalcBoundingPlotRect has
// folded them, kept so that adding a curve folds in the new one only while
// nothing the fold read has changed.
struct wxPlotCtrlBoundsFold {
    bool valid = false;
    size_t count = 0;            // curves folded
    unsigned long changes = 0;   // wxPlotCurve::GetHeldChangeCount() after the fold
    wxRect2DDouble result;
    bool found = false;
    // The unions that failed a finiteness check, in order: the failing check
    // (0 left .. 3 top), whose message a full fold would send again.
    std::vector<int> failures;
    // The curves not of a kit class, with the rectangle they gave.
    std::vector<std::pair<size_t, wxRect2DDouble>> foreign;
};

class wxPlotCtrl : public wxWindow {
public:
    // Out of line, where the drawers it owns are complete types.
    wxPlotCtrl();
    wxPlotCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0,
               const wxString& name = wxT("wxPlotCtrl"));
    ~wxPlotCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxT("wxPlotCtrl"));

    // ----------------------------------------------------------------------
    // Curves, markers, active curve, key
    // ----------------------------------------------------------------------

    // Takes ownership; a curve that is not Ok is deleted and refused.
    bool AddCurve(wxPlotCurve* curve, bool select = true, bool sendEvent = false);
    // Adds a new handle sharing the curve's data (point data and formula
    // curves only).
    bool AddCurve(const wxPlotCurve& curve, bool select = true, bool sendEvent = false);
    // index -1 deletes every curve.
    bool DeleteCurve(int index, bool sendEvent = false);
    bool DeleteCurve(wxPlotCurve* curve, bool sendEvent = false);

    wxPlotCurve* GetCurve(int index) const;
    int GetCurveCount() const { return int(m_curves.size()); }
    bool CurveIndexOk(int index) const { return index >= 0 && index < GetCurveCount(); }

    wxPlotCurve* GetActiveCurve() const { return m_activeCurve; }
    int GetActiveIndex() const { return m_activeIndex; }
    void SetActiveIndex(int index, bool sendEvent = false);
    void SetActiveCurve(wxPlotCurve* curve, bool sendEvent = false);

    bool IsDataCurve(int index) const;
    wxPlotData* GetDataCurve(int index) const;
    bool IsFunctionCurve(int index) const;
    wxPlotFunction* GetFunctionCurve(int index) const;
    wxPlotData* GetActiveDataCurve() const;
    wxPlotFunction* GetActiveFunctionCurve() const;

    wxArrayInt GetPlotDataIndexes() const;
    wxArrayInt GetPlotFunctionIndexes() const;

    const wxString& GetKeyString() const { return m_keyString; }

    int AddMarker(const wxPlotMarker& marker);
    void RemoveMarker(int index);
    void ClearMarkers();
    wxPlotMarker GetMarker(int index) const;
    wxArrayPlotMarker& GetPlotMarkers() { return m_plotMarkers; }
    const wxArrayPlotMarker& GetPlotMarkers() const { return m_plotMarkers; }

    // ----------------------------------------------------------------------
    // Data cursor
    // ----------------------------------------------------------------------
    bool SetCursorDataIndex(int curveIndex, int dataIndex, bool sendEvent = false);
    bool SetCursorXPoint(int curveIndex, double x, bool sendEvent = false);
    void InvalidateCursor(bool sendEvent = false);
    bool UpdateCursor();
    wxPoint2DDouble GetCursorPoint();
    void MakeCursorVisible(bool centre, bool sendEvent = false);
    int GetCursorCurveIndex() const { return m_cursorCurveIndex; }
    int GetCursorDataIndex() const { return m_cursorDataIndex; }
    void SetCursorColour(const wxColour& colour);
    wxColour GetCursorColour() const;
    void SetCursorSize(int size);
    wxSize GetCursorSize() const;

    // ----------------------------------------------------------------------
    // Selection
    // ----------------------------------------------------------------------
    bool ClearSelectedRanges(int curveIndex, bool sendEvent = false);
    bool HasSelection(int curveIndex = -1) const;
    int GetSelectionCount(int curveIndex) const;

    // The stored selections themselves (not copies), NULL out of range.
    wxDoubleRangeSelection* GetCurveSelection(int curveIndex) const;
    wxIntRangeSelection* GetDataCurveSelection(int curveIndex) const;
    // Copies of every curve's selections, in curve order.
    wxArrayIntRangeSelection GetDataCurveSelections() const;
    wxArrayDoubleRangeSelection GetCurveSelections() const;

    bool SelectPlotRect(int curveIndex, const wxRect2DDouble& rect, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex, rect, true, sendEvent);
    }
    bool DeselectPlotRect(int curveIndex, const wxRect2DDouble& rect, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex, rect, false, sendEvent);
    }
    bool SelectDataRange(int curveIndex, const wxIntRange& range, bool sendEvent = false)
    {
        return DoSelectDataRange(curveIndex, range, true, sendEvent);
    }
    bool DeselectDataRange(int curveIndex, const wxIntRange& range, bool sendEvent = false)
    {
        return DoSelectDataRange(curveIndex, range, false, sendEvent);
    }
    bool SelectXRange(int curveIndex, const wxDoubleRange& range, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex,
                               wxRect2DDouble(range.GetMin(), wxPLOTCTRL_BAND_START,
                                              range.GetMax() - range.GetMin(), wxPLOTCTRL_BAND_EXTENT),
                               true, sendEvent);
    }
    bool DeselectXRange(int curveIndex, const wxDoubleRange& range, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex,
                               wxRect2DDouble(range.GetMin(), wxPLOTCTRL_BAND_START,
                                              range.GetMax() - range.GetMin(), wxPLOTCTRL_BAND_EXTENT),
                               false, sendEvent);
    }
    bool SelectYRange(int curveIndex, const wxDoubleRange& range, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex,
                               wxRect2DDouble(wxPLOTCTRL_BAND_START, range.GetMin(),
                                              wxPLOTCTRL_BAND_EXTENT, range.GetMax() - range.GetMin()),
                               true, sendEvent);
    }
    bool DeselectYRange(int curveIndex, const wxDoubleRange& range, bool sendEvent = false)
    {
        return SelectRectangle(curveIndex,
                               wxRect2DDouble(wxPLOTCTRL_BAND_START, range.GetMin(),
                                              wxPLOTCTRL_BAND_EXTENT, range.GetMax() - range.GetMin()),
                               false, sendEvent);
    }

    void SetSelectionMode(int mode) { m_selectionMode = mode; }
    int GetSelectionMode() const { return m_selectionMode; }

    // ----------------------------------------------------------------------
    // Layout and appearance
    // ----------------------------------------------------------------------

    // Lays the plot out in rect (all zero: the control's client area). With
    // setWindows false no child window is touched: the renderer lays out a
    // target rectangle of its own.
    void LayoutPlot(const wxRect& rect = wxRect(0, 0, 0, 0), bool setWindows = true);
    void UpdateAreaClientRect();

    void SetPlotTitle(const wxString& title);
    const wxString& GetPlotTitle() const { return m_title; }
    void SetXAxisLabel(const wxString& label);
    const wxString& GetXAxisLabel() const { return m_xLabel; }
    void SetYAxisLabel(const wxString& label);
    const wxString& GetYAxisLabel() const { return m_yLabel; }

    void SetPlotTitleFont(const wxFont& font);
    wxFont GetPlotTitleFont() const { return m_titleFont; }
    void SetPlotTitleColour(const wxColour& colour);
    wxColour GetPlotTitleColour() const { return m_titleColour; }

    void SetAxisLabelFont(const wxFont& font);
    wxFont GetAxisLabelFont() const;
    void SetAxisLabelColour(const wxColour& colour);
    wxColour GetAxisLabelColour() const;

    // The tick-label font and colour.
    void SetAxisFont(const wxFont& font);
    wxFont GetAxisFont() const;
    void SetAxisColour(const wxColour& colour);
    wxColour GetAxisColour() const;

    void SetKeyFont(const wxFont& font);
    wxFont GetKeyFont() const;
    void SetKeyColour(const wxColour& colour);
    wxColour GetKeyColour() const;
    void SetKeyPosition(const wxPoint& percent, bool inside = true);
    wxPoint GetKeyPosition() const;
    bool IsKeyInside() const;

    void SetBorderColour(const wxColour& colour);
    wxColour GetBorderColour() const { return m_borderColour; }
    void SetGridColour(const wxColour& colour);
    wxColour GetGridColour() const;
    bool SetBackgroundColour(const wxColour& colour) override;
    wxColour GetBackgroundColour() const;

    // ----------------------------------------------------------------------
    // Options (each setter stores, then redraws or lays out as needed)
    // ----------------------------------------------------------------------
    void SetShowKey(bool show)
    {
        m_showKey = show;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    bool GetShowKey() const { return m_showKey; }
    void SetDrawSymbols(bool draw)
    {
        m_drawSymbols = draw;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    bool GetDrawSymbols() const { return m_drawSymbols; }
    void SetDrawLines(bool draw)
    {
        m_drawLines = draw;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    bool GetDrawLines() const { return m_drawLines; }
    void SetDrawSpline(bool draw)
    {
        m_drawSpline = draw;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    bool GetDrawSpline() const { return m_drawSpline; }
    void SetDrawGrid(bool draw)
    {
        m_drawGrid = draw;
        Redraw(wxPLOTCTRL_REDRAW_AREA);
    }
    bool GetDrawGrid() const { return m_drawGrid; }
    void SetCrosshairCursor(bool useCrosshair);
    bool GetCrosshairCursor() const { return m_crosshairCursor; }

    void SetShowPlotTitle(bool show)
    {
        m_showTitle = show;
        LayoutPlot(wxRect(0, 0, 0, 0), true);
    }
    bool GetShowPlotTitle() const { return m_showTitle; }
    void SetShowXAxisLabel(bool show)
    {
        m_showXAxisLabel = show;
        LayoutPlot(wxRect(0, 0, 0, 0), true);
    }
    bool GetShowXAxisLabel() const { return m_showXAxisLabel; }
    void SetShowYAxisLabel(bool show)
    {
        m_showYAxisLabel = show;
        LayoutPlot(wxRect(0, 0, 0, 0), true);
    }
    bool GetShowYAxisLabel() const { return m_showYAxisLabel; }
    void SetShowXAxis(bool show)
    {
        m_showXAxis = show;
        LayoutPlot(wxRect(0, 0, 0, 0), true);
    }
    bool GetShowXAxis() const { return m_showXAxis; }
    void SetShowYAxis(bool show)
    {
        m_showYAxis = show;
        LayoutPlot(wxRect(0, 0, 0, 0), true);
    }
    bool GetShowYAxis() const { return m_showYAxis; }

    void SetFitOnNewCurve(bool fit) { m_fitOnNewCurve = fit; }
    bool GetFitOnNewCurve() const { return m_fitOnNewCurve; }
    void SetScrollOnThumbRelease(bool scrollOnRelease) { m_scrollOnThumbRelease = scrollOnRelease; }
    bool GetScrollOnThumbRelease() const { return m_scrollOnThumbRelease; }
    void SetCorrectTicks(bool correct) { m_correctTicks = correct; }
    bool GetCorrectTicks() const { return m_correctTicks; }
    void SetGreedyFocus(bool greedy) { m_greedyFocus = greedy; }
    bool GetGreedyFocus() const { return m_greedyFocus; }
    void SetExponentThreshold(int threshold) { m_exponentThreshold = threshold; }
    int GetExponentThreshold() const { return m_exponentThreshold; }
    // Pen width in millimetres for whole-plot rendering.
    void SetPrintPenWidth(double width) { m_printPenWidth = width; }
    double GetPrintPenWidth() const { return m_printPenWidth; }
    // Overwrites every redraw flag.
    void SetRedrawType(int type) { m_redrawType = type; }
    int GetRedrawType() const { return m_redrawType; }

    // ----------------------------------------------------------------------
    // Other getters
    // ----------------------------------------------------------------------
    int GetAreaMouseFunction() const { return m_areaMouseFunction; }
    int GetAreaMouseMarker() const { return m_areaMouseMarker; }
    int GetAreaMouseCursor() const { return m_areaMouseCursor; }
    wxWindow* GetCaptureWindow() const { return m_captureWindow; }

    wxPlotCtrlArea* GetAreaWindow() const { return m_areaWin; }
    wxPlotCtrlAxis* GetXAxis() const { return m_xAxisWin; }
    wxPlotCtrlAxis* GetYAxis() const { return m_yAxisWin; }
    wxScrollBar* GetXScrollBar() const { return m_xScrollbar; }
    wxScrollBar* GetYScrollBar() const { return m_yScrollbar; }

    // The area window's last mouse position and rubber band (the control
    // must be created).
    const wxPoint& GetAreaMousePosition() const;
    const wxRect& GetAreaMouseRect() const;

    const wxRect2DDouble& GetViewRect() const { return m_viewRect; }
    const wxRect2DDouble& GetCurveBoundingRect() const { return m_curveBoundingRect; }
    const wxRect2DDouble& GetDefaultPlotRect() const { return m_defaultPlotRect; }
    const wxRect& GetAreaClientRect() const { return m_areaClientRect; }
    wxPoint2DDouble GetViewOrigin() const { return wxPoint2DDouble(m_viewRect.m_x, m_viewRect.m_y); }
    wxPoint2DDouble GetZoom() const { return wxPoint2DDouble(m_zoomX, m_zoomY); }

    // Layout rectangles, in the control's client coordinates.
    const wxRect& GetClientAreaRect() const { return m_clientRect; }
    const wxRect& GetPlotAreaRect() const { return m_areaRect; }
    const wxRect& GetXAxisRect() const { return m_xAxisRect; }
    const wxRect& GetYAxisRect() const { return m_yAxisRect; }
    const wxRect& GetPlotTitleRect() const { return m_titleRect; }
    const wxRect& GetXAxisLabelRect() const { return m_xLabelRect; }
    const wxRect& GetYAxisLabelRect() const { return m_yLabelRect; }

    int GetHistoryViewCount() const { return int(m_viewHistory.size()); }
    int GetHistoryViewIndex() const { return m_viewHistoryIndex; }
    const std::vector<wxRect2DDouble>& GetHistoryViews() const { return m_viewHistory; }

    // Tick state of each axis.
    const wxArrayInt& GetXAxisTickPositions() const { return m_xAxisTickPositions; }
    const wxArrayInt& GetYAxisTickPositions() const { return m_yAxisTickPositions; }
    const wxArrayString& GetXAxisTickLabels() const { return m_xAxisTickLabels; }
    const wxArrayString& GetYAxisTickLabels() const { return m_yAxisTickLabels; }
    const wxString& GetXAxisTickFormat() const { return m_xAxisTickFormat; }
    const wxString& GetYAxisTickFormat() const { return m_yAxisTickFormat; }
    double GetXAxisTickStep() const { return m_xAxisTickStep; }
    double GetYAxisTickStep() const { return m_yAxisTickStep; }
    int GetXAxisTickCount() const { return m_xAxisTickCount; }
    int GetYAxisTickCount() const { return m_yAxisTickCount; }

    // Pixel sizes of the tick-label font and the layout spacing.
    int GetAxisFontCharWidth() const { return m_axisFontCharWidth; }
    int GetAxisFontCharHeight() const { return m_axisFontCharHeight; }
    int GetYAxisTextWidth() const { return m_yAxisTextWidth; }
    int GetAreaBorderWidth() const { return m_areaBorderWidth; }
    int GetPlotBorder() const { return m_border; }

    bool GetFixAspectRatio() const { return m_fixAspectRatio; }
    double GetAspectRatio() const { return m_aspectRatio; }

    // The drawers (NULL before Create).
    wxPlotDrawerArea* GetAreaDrawer() const { return m_areaDrawer.get(); }
    wxPlotDrawerXAxis* GetXAxisDrawer() const { return m_xAxisDrawer.get(); }
    wxPlotDrawerYAxis* GetYAxisDrawer() const { return m_yAxisDrawer.get(); }
    wxPlotDrawerKey* GetKeyDrawer() const { return m_keyDrawer.get(); }
    wxPlotDrawerCurve* GetCurveDrawer() const { return m_curveDrawer.get(); }
    wxPlotDrawerDataCurve* GetDataCurveDrawer() const { return m_dataCurveDrawer.get(); }
    wxPlotDrawerMarker* GetMarkerDrawer() const { return m_markerDrawer.get(); }

    wxWindow* GetFocusedWindow() const { return m_focusedWin; }
    const wxPlotMarker& GetCursorMarker() const { return m_cursorMarker; }

    // ----------------------------------------------------------------------
    // Coordinate conversions (pixels are client pixels of the area window)
    // ----------------------------------------------------------------------
    wxPlotTransform GetTransform() const
    {
        // While a pan drag holds the view it maps from where it began.
        if (m_pan.active && m_viewRect.m_x == m_pan.lastX && m_viewRect.m_y == m_pan.lastY &&
            m_zoomX == m_pan.zoomX && m_zoomY == m_pan.zoomY)
            return wxPlotTransform{ m_pan.startX, m_pan.startY, m_zoomX, m_zoomY, double(m_areaClientRect.height),
                                    m_pan.shiftX, m_pan.shiftY };
        return wxPlotTransform{ m_viewRect.m_x, m_viewRect.m_y, m_zoomX, m_zoomY,
                                double(m_areaClientRect.height) };
    }
    int GetClientCoordFromPlotX(double x) const { return GetTransform().XToPixel(x); }
    int GetClientCoordFromPlotY(double y) const { return GetTransform().YToPixel(y); }
    double GetPlotCoordFromClientX(int x) const { return GetTransform().PixelToX(x); }
    double GetPlotCoordFromClientY(int y) const { return GetTransform().PixelToY(y); }
    wxRect GetClientRectFromPlotRect(const wxRect2DDouble& rect) const;
    wxRect2DDouble GetPlotRectFromClientRect(const wxRect& rect) const;
    wxPoint2DDouble GetAreaMousePlotPoint() const;

    // ----------------------------------------------------------------------
    // View, zoom, history, scroll bars
    // ----------------------------------------------------------------------

    // The central view operation; a zoom <= 0 fits that axis to the curves.
    virtual bool SetZoom(double zoomX, double zoomY, double originX, double originY, bool sendEvent = false);
    bool SetZoom(const wxPoint2DDouble& zoom, bool aroundCentre = true, bool sendEvent = false);
    // Zooms so that a rectangle of area pixels fills the area; remembered in
    // the history.
    bool SetZoom(const wxRect& pixelRect, bool sendEvent = false);
    bool SetViewRect(const wxRect2DDouble& rect, bool sendEvent = false);
    bool SetOrigin(double originX, double originY, bool sendEvent = false)
    {
        return SetZoom(m_zoomX, m_zoomY, originX, originY, sendEvent);
    }
    // A negative index fits all curves.
    bool FitToCurve(int curveIndex = -1, bool sendEvent = false);
    void SetDefaultPlotRect(const wxRect2DDouble& rect, bool sendEvent = false);
    void SetFixAspectRatio(bool fix, double ratio = 1.0);
    void FixAspectRatio(double* zoomX, double* zoomY, double* originX, double* originY);
    void CalcBoundingPlotRect();
    void AdjustScrollBars();
    void AddHistoryView();
    bool NextHistoryView(bool forward, bool sendEvent = false);

    // True when value is finite; otherwise sends the error notification
    // with msg (none when msg is empty) and returns false.
    bool IsFinite(double value, const wxString& msg) const;

    // ----------------------------------------------------------------------
    // Ticks
    // ----------------------------------------------------------------------
    void AutoCalcTicks()
    {
        AutoCalcXAxisTicks();
        AutoCalcYAxisTicks();
    }
    void AutoCalcXAxisTicks() { AutoCalcTicks(true); }
    void AutoCalcYAxisTicks() { AutoCalcTicks(false); }
    void CorrectXAxisTicks();
    void CorrectYAxisTicks();
    void CorrectTicks()
    {
        CorrectXAxisTicks();
        CorrectYAxisTicks();
    }
    void CalcTickPositions()
    {
        CalcXAxisTickPositions();
        CalcYAxisTickPositions();
    }

    // ----------------------------------------------------------------------
    // Redraw and batching
    // ----------------------------------------------------------------------
    void Redraw(int type = wxPLOTCTRL_REDRAW_PLOT);
    void BeginBatch() { m_batchCount++; }
    void EndBatch(bool forceRedraw = true);
    int GetBatchCount() const { return m_batchCount; }

    // Renders the whole plot (axes, area, title and labels) into rect of dc
    // at dpi dots per inch, without moving the child windows.
    void DrawWholePlot(wxDC* dc, const wxRect& rect, double dpi = 72.0);
    // The same laid out once and drawn piece by piece (below).
    class WholePlotLayout;

    // While an object of this class lives, the curves a caller draws itself
    // on dc within rect (DrawDataCurve, DrawSampledCurve, or the control's
    // curve drawers called directly, rect being their DC rectangle) lay
    // their pixels into one picture, which reaches dc when the object goes
    // or at Flush(): many small curves cost about what their points do as
    // one curve. Meanwhile the caller draws nothing else on dc (the
    // control's other drawing included) without calling Flush() first, and
    // leaves dc's clipping and origin as they are. A control has one batch
    // at a time, and outlives it.
    class CurveBatch
    {
    public:
        CurveBatch(wxPlotCtrl& plot, wxDC* dc, const wxRect& rect);
        ~CurveBatch();

        CurveBatch(const CurveBatch&) = delete;
        CurveBatch& operator=(const CurveBatch&) = delete;

        // Puts what the curves drew so far on dc; the batch goes on.
        void Flush();

    private:
        std::unique_ptr<wxPlotDrawPass> m_pass;
    };

    // ----------------------------------------------------------------------
    // Mouse, keyboard, focus, in-place editing
    // ----------------------------------------------------------------------
    void SetAreaMouseFunction(int func, bool sendEvent = false);
    void SetAreaMouseMarker(int type);
    void SetAreaMouseCursor(int cursorId);
    bool FindCurve(const wxPoint2DDouble& pt, const wxPoint2DDouble& dpt, int& curveIndex, int& dataIndex,
                   wxPoint2DDouble* curvePt = NULL);
    void SetCaptureWindow(wxWindow* win);
    void StartMouseTimer(int timerId);
    void StopMouseTimer();
    bool IsTimerRunning() const;
    bool UpdateFocus();

    void ShowTextCtrl(int which, bool sendEvent = false);
    void HideTextCtrl(bool save = true, bool sendEvent = false);
    bool IsTextCtrlShown() const;
    void SetMarginCursor(int cursorId);

    // Sends a notification through the control's event handler; false when
    // a handler vetoed it.
    bool DoSendEvent(wxPlotCtrlEvent& event) const;

    // ----------------------------------------------------------------------
    // Own virtual operations, in their fixed order
    // ----------------------------------------------------------------------
    virtual bool SelectRectangle(int curveIndex, const wxRect2DDouble& rect, bool select, bool sendEvent = false);
    virtual bool DoSelectDataRange(int curveIndex, const wxIntRange& range, bool select, bool sendEvent = false);
    virtual bool UpdateSelectionState(int curveIndex, bool sendEvent);
    // (SetZoom is declared above, in the view section.)
    virtual void UpdateKeyString();
    virtual void ProcessAreaMouseEvent(wxMouseEvent& event);
    virtual void ProcessAxisMouseEvent(wxMouseEvent& event);
    virtual void ProcessAreaCharEvent(wxKeyEvent& event) { OnChar(event); }
    virtual void ProcessAreaKeyDown(wxKeyEvent& event);
    virtual void ProcessAreaKeyUp(wxKeyEvent& event);
    virtual void ProcessAxisCharEvent(wxKeyEvent& event) { OnChar(event); }
    virtual void DrawFocusIndicator(wxDC* dc);
    virtual void DrawTitleAndLabels(wxDC* dc);
    virtual void DrawAreaWindow(wxDC* dc, const wxRect& rect);
    virtual void DrawDataCurve(wxDC* dc, wxPlotData* curve, int curveIndex, const wxRect& rect);
    virtual void DrawSampledCurve(wxDC* dc, wxPlotCurve* curve, int curveIndex, const wxRect& rect);
    virtual void DrawKey(wxDC* dc);
    virtual void DrawMouseMarker(wxDC* dc, int type, const wxRect& rect);
    virtual void DrawCrosshairCursor(wxDC* dc, const wxPoint& pos);
    virtual void DrawDataCursor(wxDC* dc);
    virtual void DrawTickMarks(wxDC* dc, const wxRect& rect);
    virtual void DrawMarkers(wxDC* dc, const wxRect& rect);
    virtual void RedrawDataCurve(int curveIndex, int minIndex, int maxIndex);
    virtual void RedrawSampledCurve(int curveIndex, double minX, double maxX);
    virtual void DrawXAxis(wxDC* dc, bool refresh);
    virtual void DrawYAxis(wxDC* dc, bool refresh);
    virtual void AutoCalcTicks(bool xAxis);
    virtual void CalcXAxisTickPositions();
    virtual void CalcYAxisTickPositions();

    // ----------------------------------------------------------------------
    // Event handlers
    // ----------------------------------------------------------------------
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnTextEnter(wxCommandEvent& event);

protected:
    void Init();
    void InitLabels();
    void InitView();
    void InitWindows();

    // The geometry of a layout: fills m_clientRect, the axis and area
    // rectangles and the text positions for a client of cw x ch pixels with
    // scroll bars of the given thickness. Touches no window.
    void CalcLayoutGeometry(int cw, int ch, int scrollbarThickness);
    // Places the scroll bars and child windows at the computed rectangles.
    void PlaceChildWindows(int scrollbarThickness);

    // Measures a title or label text (the placeholder when empty).
    void MeasureText(const wxString& text, const wxString& placeholder, const wxFont& font, wxRect& rect,
                     bool turned);
    // Refreshes the corner between the scroll bars.
    void RefreshFocusIndicator();
    // Sends a notification built from the control with the given curve
    // fields; used by the state-changing operations.
    bool SendPlotEvent(wxEventType type, wxPlotCurve* curve, int curveIndex) const;

    // Adds a curve and its empty selections to the end of the list, with
    // no check, notification or redraw.
    int AppendCurve(wxPlotCurve* curve);

    // CalcBoundingPlotRect after one curve was appended: the new curve
    // folded into the last fold when nothing it read has changed since,
    // else all of them again. The same rectangle and messages either way.
    void CalcBoundingPlotRectAfterAdd();
    // One step of the fold over the curves' rectangles: curve index's r.
    void FoldBounds(size_t index, const wxRect2DDouble& r);
    // m_curveBoundingRect from the fold, with its margins, and the scroll bars.
    void FinishBoundingPlotRect();
    // The key's line of curve index, appended to m_keyString.
    void AppendKeyLine(size_t index);

    // The layout, scale and tick state that whole-plot rendering changes
    // while it lays the plot out for another target: one value, so that the
    // control can be put back exactly as it was in one step.
    struct RenderState {
        // Fonts and pixel sizes.
        wxFont axisFont;
        wxFont axisLabelFont;
        wxFont titleFont;
        double keyFontScale = 1.0;
        int areaBorderWidth = 0;
        int border = 0;
        wxSize cursorSize;
        int axisFontCharWidth = 0;
        int axisFontCharHeight = 0;
        int yAxisTextWidth = 0;
        // How each drawer scales its pens and shapes its marks.
        struct DrawerScale {
            wxPlotDrawerBase* drawer = NULL;
            double penScale = 1.0;
            bool screenShapedMarks = false;
        };
        DrawerScale drawers[4];
        // Layout and view.
        wxRect clientRect;
        wxRect xAxisRect;
        wxRect yAxisRect;
        wxRect areaRect;
        wxRect areaClientRect;
        wxRect titleRect;
        wxRect xLabelRect;
        wxRect yLabelRect;
        double zoomX = 1.0;
        double zoomY = 1.0;
        wxRect2DDouble viewRect;
        // Ticks.
        wxArrayInt xTickPositions;
        wxArrayInt yTickPositions;
        wxArrayString xTickLabels;
        wxArrayString yTickLabels;
        double xTickStep = 0.0;
        double yTickStep = 0.0;
        int xTickCount = 0;
        int yTickCount = 0;
        wxString xTickFormat;
        wxString yTickFormat;
        int redrawType = 0;
    };
    // The state as it is now, and the state put back (the control must be
    // created). Neither lays out, redraws or notifies.
    RenderState SaveRenderState() const;
    void RestoreRenderState(const RenderState& state);

    // --- Curves, cursor and selection ---
    std::vector<wxPlotCtrlCurveRecord> m_curves;
    wxPlotCurve* m_activeCurve;
    int m_activeIndex;
    wxPlotMarker m_cursorMarker;
    int m_cursorCurveIndex;
    int m_cursorDataIndex;
    int m_selectionMode;
    wxArrayPlotMarker m_plotMarkers;

    // --- Title, labels and key ---
    bool m_showKey;
    wxString m_keyString;
    // What UpdateKeyString built m_keyString from last: the curve count, the
    // count of held changes then and the text's length (to see that nobody
    // else wrote it), so that an add appends one line.
    struct KeyBuilt {
        bool valid = false;
        size_t count = 0, length = 0;
        unsigned long changes = 0;
    } m_keyBuilt;
    bool m_showTitle;
    wxString m_title;
    bool m_showXAxisLabel;
    bool m_showYAxisLabel;
    wxString m_xLabel;
    wxString m_yLabel;
    wxRect m_titleRect;
    wxRect m_xLabelRect;
    wxRect m_yLabelRect;
    wxFont m_titleFont;
    wxColour m_titleColour;
    wxColour m_borderColour;

    // --- Options ---
    bool m_scrollOnThumbRelease;
    bool m_crosshairCursor;
    bool m_drawSymbols;
    bool m_drawLines;
    bool m_drawSpline;
    bool m_drawGrid;
    bool m_fitOnNewCurve;
    bool m_showXAxis;
    bool m_showYAxis;

    // --- Geometry and view ---
    wxRect m_xAxisRect;
    wxRect m_yAxisRect;
    wxRect m_areaRect;
    wxRect m_clientRect;
    double m_zoomX;
    double m_zoomY;
    std::vector<wxRect2DDouble> m_viewHistory;
    int m_viewHistoryIndex;
    bool m_fixAspectRatio;
    double m_aspectRatio;
    wxRect2DDouble m_viewRect;
    wxRect2DDouble m_curveBoundingRect;
    wxPlotCtrlBoundsFold m_boundsFold;
    wxRect2DDouble m_defaultPlotRect;
    wxRect m_areaClientRect;

    // --- Ticks ---
    wxArrayInt m_xAxisTickPositions;
    wxArrayInt m_yAxisTickPositions;
    wxArrayString m_xAxisTickLabels;
    wxArrayString m_yAxisTickLabels;
    wxString m_xAxisTickFormat;
    wxString m_yAxisTickFormat;
    double m_xAxisTickStep;
    double m_yAxisTickStep;
    int m_xAxisTickCount;
    int m_yAxisTickCount;
    bool m_correctTicks;

    // Tick snapping of one axis: the view asked for (origin and extent in
    // plot units) and the view the snap made of it. While the
    // view is still that snapped one, every snap starts again from the
    // asked-for view, so redraws, colour changes and resizing never
    // compound the snap into a drift; any other view is a new request.
    struct TickSnap {
        double askedOrigin = 0.0;
        double askedExtent = 0.0;
        double snappedOrigin = 0.0;
        double snappedZoom = 0.0;
        double snappedExtent = 0.0;
        bool valid = false;
    };
    TickSnap m_tickSnap[2]; // x, y

    // A pan drag: where it began (mouse and view origin, at zooms), and the
    // origin it set last, so that a view changed by anything else in
    // between starts it again from there.
    struct PanDrag {
        bool active = false;
        wxPoint startPos;
        double startX = 0.0, startY = 0.0;
        double zoomX = 0.0, zoomY = 0.0;
        double lastX = 0.0, lastY = 0.0;
        int shiftX = 0, shiftY = 0;  // the whole pixels moved since it began
    };
    PanDrag m_pan;

    // --- Parts of the control ---
    std::unique_ptr<wxPlotDrawerArea> m_areaDrawer;
    std::unique_ptr<wxPlotDrawerXAxis> m_xAxisDrawer;
    std::unique_ptr<wxPlotDrawerYAxis> m_yAxisDrawer;
    std::unique_ptr<wxPlotDrawerKey> m_keyDrawer;
    std::unique_ptr<wxPlotDrawerCurve> m_curveDrawer;
    std::unique_ptr<wxPlotDrawerDataCurve> m_dataCurveDrawer;
    std::unique_ptr<wxPlotDrawerMarker> m_markerDrawer;
    wxPlotCtrlArea* m_areaWin;
    wxPlotCtrlAxis* m_xAxisWin;
    wxPlotCtrlAxis* m_yAxisWin;
    wxScrollBar* m_xScrollbar;
    wxScrollBar* m_yScrollbar;
    wxTextCtrl* m_textCtrl;
    wxBitmap m_focusedBitmap;
    wxBitmap m_unfocusedBitmap;
    wxWindow* m_focusedWin;
    bool m_greedyFocus;

    // --- State and measures ---
    int m_redrawType;
    int m_batchCount;
    int m_axisFontCharWidth;
    int m_axisFontCharHeight;
    int m_yAxisTextWidth;
    int m_areaBorderWidth;
    int m_border;
    int m_exponentThreshold;
    double m_printPenWidth;
    std::unique_ptr<wxTimer> m_timer;
    // The caches this plot's drawings keep from one to the next; its own
    // alone (held through a shared_ptr only for the deleter of a type the
    // control does not see).
    std::shared_ptr<wxDCCanvasCaches> m_canvasCaches;
    // The drawing of the area going on, as the drawers see it; null between
    // drawings.
    wxPlotDrawPass* m_drawPass;
    wxWindow* m_captureWindow;
    int m_areaMouseFunction;
    int m_areaMouseMarker;
    int m_areaMouseCursor;
    int m_marginCursor;

    friend class wxPlotCtrlArea;
    friend class wxPlotCtrlAxis;
    friend class wxPlotDrawPass;

    // A lost capture reported by a child window: the drag it held ends.
    void CaptureLost(wxWindow* win);

private:
    // Rebuilds a part of the area's cached bitmap (every layer, clipped to
    // it) and repaints it; the whole area when the bitmap is stale. Nothing
    // while batching.
    void RedrawAreaRegion(const wxRegion& region);
    void RedrawAreaStrip(const wxRect& r);
    // One motion of a pan drag: the view moves by the whole pixels the
    // mouse went since the drag began, against the view it began with.
    void PanTo(const wxPoint& pos, const wxPoint& prev);
    // Ends a pan drag: the plot is drawn whole once, ticks found anew.
    void EndPan();
    // After the view moved from `before` (with its zooms and tick
    // positions) by whole pixels at the same zoom, the area's cache is moved
    // with it and only what that leaves uncovered (and what stays put in the
    // area) is drawn again; false when the moved pixels would not be those
    // of the view now, and the area is to be drawn whole.
    bool ScrollAreaCache(const wxPlotTransform& was, const wxRect2DDouble& before, const wxArrayInt& xTicks,
                         const wxArrayInt& yTicks);
    // The move from the view `was` (of the plot rectangle `before`) to the
    // view now; false when it is no whole-pixel move of the cached pixels.
    bool GetPanMove(const wxPlotTransform& was, const wxRect2DDouble& before, wxPlotPan& pan) const;
    // The pixels to draw again after the layers answered for the move, the
    // edges across it added; false when that is not worth it.
    bool GetPanDamage(const wxPlotPan& pan, wxPlotPanDamage& damage, wxRegion& stale) const;
    // Redraws what a change of the selected state of `points` of a data
    // curve may change: the strip from the first to the last of them on
    // x-ordered data, else the box of their ink.
    void RedrawDataPoints(int curveIndex, const wxIntRangeSelection& points);
    // The pixels the data cursor lights where it was last placed; empty
    // without a cursor.
    wxRect CursorInkBox();
    // How far the cursor's ink reaches from its point.
    int CursorInkReach() const;
    // Brings the cursor marker in line with its curve without any
    // notification; *gone tells whether the cursor's curve or point is gone.
    bool SyncCursorMarker(bool* gone);
    // Stores a band shape, repainting the band.
    void ChangeAreaMouseMarker(int type);
    // The lines a band of the given shape is drawn with, in area pixels,
    // each from one end to the other: the four sides of a rectangle (top,
    // bottom, left, right; drawn as one outline), or the two lines of an x
    // or y range across the control's client size. None for a band without
    // extent or a shape without lines. Drawing and refreshing both ask here.
    struct BandLines {
        int count = 0;
        wxPoint from[4];
        wxPoint to[4];
    };
    BandLines MouseBandLines(int type, const wxRect& band) const;
    // Asks for a repaint of the pixels the band or the crosshair covers.
    void RefreshMouseMarker();
    void RefreshCrosshair(const wxPoint& pos);
    // Replaces the band, repainting only the lines it had and has.
    void SetMouseBand(const wxRect& band);
    // Wheel rotation added up to whole wheel steps (signed).
    int WheelSteps(wxWindow* win, const wxMouseEvent& event);
    // The area's mouse handling by what the event is: the motion notice and
    // the crosshair, a left press, the release (ending a zoom, selection or
    // pan band) and a drag.
    void AreaMouseMoved(const wxMouseEvent& event, const wxPoint& pos, const wxPoint& prev,
                        const wxPoint2DDouble& p);
    void AreaLeftDown(bool dclick, const wxPoint& pos, const wxPoint2DDouble& p);
    void AreaLeftUp();
    void SelectBand(const wxRect& r, bool select);
    // SelectRectangle by the kind of curve: a sampled curve keeps an x range
    // only; ordered data under an x band is one index range, found by
    // search; any other data is scanned point by point.
    bool SelectSampledRange(int curveIndex, double xmin, double xmax, bool select, bool sendEvent);
    bool SelectOrderedXRange(int curveIndex, wxPlotData& data, double xmin, double xmax, bool select,
                             bool sendEvent);
    bool SelectScannedPoints(int curveIndex, wxPlotData& data, const wxRect2DDouble& rect, bool select,
                             bool sendEvent);
    void AreaDrag(const wxPoint& pos, const wxPoint& prev);
    // One data-cursor step of the keyboard.
    void StepCursor(bool right);
    // End: the view fitted to the active curve.
    void FitToActiveCurve();
    // The keys of OnChar: Space (with Shift or Ctrl: select or deselect at
    // the cursor), Escape (clear one level), '-' and '=' (zoom about the
    // mouse), and the rest, which answers whether the key was a command.
    void SpaceKey(bool shift, bool ctrl);
    void EscapeKey();
    void ZoomAboutMouse(double factor);
    bool CommandKey(int code);
    // In-place editing: the text of item 1, 2 or 3, and the item under a
    // point of the margin (0 for none).
    const wxString& EditedText(int which) const;
    int EditableItemAt(const wxPoint& pt) const;

    // The band shape put aside while a mode that drags no band (pan, none)
    // is chosen (-1: none).
    int m_markerPutAside = -1;
    int m_wheelRotation = 0;
    wxWindow* m_wheelWindow = NULL;
    // Sets the axis font's character size and the y-axis text width from
    // font as dc (or the window, when null) draws it; false, with default
    // sizes, when the font measures too small to be drawn.
    bool MeasureAxisFont(const wxFont& font, const wxDC* dc);
    // The width the y-axis window needs for its tick labels in font, as dc
    // (or the window) draws them.
    int YAxisLabelsWidth(const wxFont& font, const wxDC* dc) const;
    // Widens or narrows the y axis to its labels after they were computed
    // for the windows as laid out, laying the plot out again (without a
    // notification) when its width changes.
    void FitYAxisToLabels();
    // LayoutPlot, with the view notification when notify is set.
    void DoLayoutPlot(const wxRect& rect, bool setWindows, bool notify);
    // The y-axis width that fits "-5.5e+555", which the labels may widen.
    int m_yAxisBaseWidth = 30;
    bool m_fittingYAxis = false;
    // The widths of y tick labels measured on the window in the tick font:
    // every change of the view measures its labels, which mostly come again.
    struct LabelWidths {
        wxFont font;
        std::unordered_map<wxString, int, wxStringHash, wxStringEqual> widths;
    };
    mutable LabelWidths m_labelWidths;
    // The tick positions and the tick snapping of one axis.
    void CalcAxisTickPositions(bool xAxis);
    void CorrectAxisTicks(bool xAxis);
    // The ticks AutoCalcTicks chooses for an axis's view from lo of the
    // given extent and zoom, the view shown left as it is.
    void CalcTicksForView(bool xAxis, double lo, double extent, double z);
    // Sets an axis's view to the snapped zoom and origin (asking and telling
    // nobody) and records the snap; origin and zoom are those the axis
    // showed before.
    void ApplyTickSnap(bool xAxis, double newZoom, double newOrigin, double origin, double zoom);
    // Puts the asked-for view back on each axis still showing its snapped
    // view, so that a new area size is fitted to what was asked for.
    void RestoreAskedView();
    // Whether an axis still shows the view its last snap made.
    bool ShowsSnappedView(bool xAxis) const;

    wxDECLARE_ABSTRACT_CLASS(wxPlotCtrl);
    wxDECLARE_EVENT_TABLE();
};

// The whole plot laid out for a target of a size and resolution -- fonts and
// pixel sizes scaled, texts measured on a device context, parts placed,
// ticks chosen -- once, and then drawn as often as asked with that layout:
// an image drawn a band of rows at a time shows one layout over all its
// bands. The control is put back exactly as it was when the object goes;
// until then nothing else may draw, lay out or change the control.
class wxPlotCtrl::WholePlotLayout
{
public:
    // Texts are measured on dc, which must draw them as the targets do.
    WholePlotLayout(wxPlotCtrl& plot, wxDC& dc, const wxSize& size, double dpi);
    ~WholePlotLayout();

    WholePlotLayout(const WholePlotLayout&) = delete;
    WholePlotLayout& operator=(const WholePlotLayout&) = delete;

    // Draws the plot with its top left corner at corner (pixels from dc's
    // device origin, which ends up there, as DrawWholePlot leaves it). part,
    // when not empty, is the part of the plot (its own pixels) that dc
    // holds: the area is drawn only there, with the pixels a drawing of the
    // whole gives it. False when some of them may differ from the whole
    // drawing's: a dashed stroke cut by dc's edges (see wxDCPieceWatch).
    bool Draw(wxDC* dc, const wxPoint& corner, const wxRect& part = wxRect());

private:
    // The stages of the layout: pixel sizes (borders, cursor, drawers' pens
    // and dots) and fonts scaled to the target, the fonts measured on dc
    // (the scaled tick font is returned), and ticks placed for the new zoom.
    void ScalePixelSizes(double penScale);
    wxFont ScaleFonts(wxDC& dc, double fontScale);
    void PlaceTicks(wxDC& dc, const wxFont& scaledAxisFont);

    wxPlotCtrl& m_plot;
    wxSize m_size;
    bool m_active = false;    // the control is batched and its state saved
    bool m_drawable = false;  // the laid-out area has pixels and a zoom
    RenderState m_saved;
};
