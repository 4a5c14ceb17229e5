// Notifications of the plot control. Every notification is sent synchronously
// through the control's own event handler, so handlers in the control or in
// any parent window see it before the operation goes on; the CHANGING,
// DELETING and editing types can be vetoed.
#pragma once

#include <wx/event.h>

#include "plotkit/data/range.h"
#include "plotkit/data/rangeselection.h"

// Only pointers to these classes appear below, so forward declarations are enough and this header
// does not pull in the control or curve headers.
class wxPlotCtrl;
class wxPlotCurve;

// The fields say which curve, which indices, which mouse function and which position a
// notification concerns; a field that a notification does not use keeps its empty value.
class wxPlotCtrlEvent : public wxNotifyEvent {
public:
    // The defaults allow construction with no arguments, giving a wxEVT_NULL event with id 0 and a
    // null control.
    wxPlotCtrlEvent(wxEventType commandType = wxEVT_NULL, int id = 0, wxPlotCtrl* ctrl = NULL);
    wxPlotCtrlEvent(const wxPlotCtrlEvent& event);

    // The curve concerned; the setter also stores its index.
    wxPlotCurve* GetCurve() const { return m_curve; }
    // Curve and index are set together so they describe the same curve; nothing here checks the
    // index against the control's curves.
    void SetCurve(wxPlotCurve* curve, int curveIndex)
    {
        m_curve = curve;
        m_curveIndex = curveIndex;
    }

    int GetCurveIndex() const { return m_curveIndex; }
    void SetCurveIndex(int index) { m_curveIndex = index; }

    // -1 until set, and independent of the curve fields, so SetCurve neither sets nor resets it.
    int GetCurveDataIndex() const { return m_curveDataIndex; }
    void SetCurveDataIndex(int index) { m_curveDataIndex = index; }

    int GetMouseFunction() const { return m_mouseFunction; }
    void SetMouseFunction(int func) { m_mouseFunction = func; }

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    // Sets both coordinates at once; GetX and GetY return 0.0 until it is called.
    void SetPosition(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

    // The event object when it is a plot control (derived classes included).
    wxPlotCtrl* GetPlotCtrl() const;

    // True when the curve is point data.
    bool IsDataCurve() const;

    // The toolkit duplicates an event through Clone when it is queued rather than handled at once.
    // The copy constructor makes the duplicate complete, and each derived class needs its own
    // override, or its copy loses the extra fields.
    wxEvent* Clone() const override { return new wxPlotCtrlEvent(*this); }

    // The name of one of the plot control's event types, or
    // "Unknown Event Type".
    static wxString GetEventName(wxEventType type);

protected:
    // Not owned: the event only points at the curve, and nothing here deletes it.
    wxPlotCurve* m_curve;
    int m_curveIndex;
    int m_curveDataIndex;
    int m_mouseFunction;
    double m_x;
    double m_y;

private:
    // The control as the event object. Defined with the control, which
    // alone knows its class, so the events need not know the control.
    static wxObject* AsEventObject(wxPlotCtrl* ctrl);

    // Pairs with wxIMPLEMENT_ABSTRACT_CLASS in the source file, which names the base class.
    wxDECLARE_ABSTRACT_CLASS(wxPlotCtrlEvent);
};

// The selection notification: which index range or x range of a curve was
// selected or deselected.
class wxPlotCtrlSelEvent : public wxPlotCtrlEvent {
public:
    // Same defaults as the base; both ranges start at (0, 0) and IsSelecting is false.
    wxPlotCtrlSelEvent(wxEventType commandType = wxEVT_NULL, int id = 0, wxPlotCtrl* ctrl = NULL);
    wxPlotCtrlSelEvent(const wxPlotCtrlSelEvent& event);

    const wxIntRange& GetDataRange() const { return m_dataRange; }
    // Both range setters write the one m_selecting flag, so after calling both, IsSelecting
    // reports the flag from the later call.
    void SetDataRange(const wxIntRange& range, bool selecting)
    {
        m_dataRange = range;
        m_selecting = selecting;
    }

    const wxDoubleRange& GetCurveRange() const { return m_curveRange; }
    void SetCurveRange(const wxDoubleRange& range, bool selecting)
    {
        m_curveRange = range;
        m_selecting = selecting;
    }

    // The non-const overload lets a handler change the event's selection in place, without a copy
    // and SetDataSelection.
    wxIntRangeSelection& GetDataSelection() { return m_dataSelection; }
    const wxIntRangeSelection& GetDataSelection() const { return m_dataSelection; }
    // Replaces the ranges held by the event with copies of the argument's.
    void SetDataSelection(const wxIntRangeSelection& selection);

    bool IsSelecting() const { return m_selecting; }

    // Overridden again so a queued selection event keeps its ranges and selection instead of being
    // cut down to the base class.
    wxEvent* Clone() const override { return new wxPlotCtrlSelEvent(*this); }

protected:
    wxIntRange m_dataRange;
    wxDoubleRange m_curveRange;
    wxIntRangeSelection m_dataSelection;
    bool m_selecting;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotCtrlSelEvent);
};

// Member-function types for handlers taking each event class; the macros below cast a handler to
// one of them for event tables.
typedef void (wxEvtHandler::*wxPlotCtrlEventFunction)(wxPlotCtrlEvent&);
typedef void (wxEvtHandler::*wxPlotCtrlSelEventFunction)(wxPlotCtrlSelEvent&);

// The static cast inside wxEVENT_HANDLER_CAST rejects a handler whose argument type differs from
// the typedef's, before the result is turned into the toolkit's generic handler type.
#define wxPlotCtrlEventHandler(func) wxEVENT_HANDLER_CAST(wxPlotCtrlEventFunction, func)
#define wxPlotCtrlSelEventHandler(func) wxEVENT_HANDLER_CAST(wxPlotCtrlSelEventFunction, func)

// The 27 event types, made once at program start in this order.
wxDECLARE_EVENT(wxEVT_PLOTCTRL_ADD_CURVE, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_DELETING_CURVE, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_DELETED_CURVE, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_CURVE_SEL_CHANGED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_MOUSE_MOTION, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_CLICKED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_DOUBLECLICKED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_POINT_CLICKED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_POINT_DOUBLECLICKED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CREATING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CHANGING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CREATED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_VIEW_CHANGING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_VIEW_CHANGED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_CURSOR_CHANGING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_CURSOR_CHANGED, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_ERROR, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_END_TITLE_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_END_X_LABEL_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_END_Y_LABEL_EDIT, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING, wxPlotCtrlEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED, wxPlotCtrlEvent);
// The only type tied to wxPlotCtrlSelEvent; its handlers receive the ranges and selection, while
// the other types carry the base event.
wxDECLARE_EVENT(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, wxPlotCtrlSelEvent);

// Each EVT_PLOTCTRL_ macro pastes its suffix onto wxEVT_PLOTCTRL_ to form an event-table entry, so
// EVT_PLOTCTRL_CLICKED(id, fn) becomes wx__DECLARE_EVT1(wxEVT_PLOTCTRL_CLICKED, id,
// wxPlotCtrlEventHandler(fn)). Because evt appears only beside ##, the argument is not
// macro-expanded first, so ERROR is pasted as written even if ERROR is itself a macro.
#define wx__DECLARE_PLOTCTRLEVT(evt, id, fn) \
    wx__DECLARE_EVT1(wxEVT_PLOTCTRL_##evt, id, wxPlotCtrlEventHandler(fn))
#define wx__DECLARE_PLOTCTRLSELEVT(evt, id, fn) \
    wx__DECLARE_EVT1(wxEVT_PLOTCTRL_##evt, id, wxPlotCtrlSelEventHandler(fn))

#define EVT_PLOTCTRL_ADD_CURVE(id, fn) wx__DECLARE_PLOTCTRLEVT(ADD_CURVE, id, fn)
#define EVT_PLOTCTRL_DELETING_CURVE(id, fn) wx__DECLARE_PLOTCTRLEVT(DELETING_CURVE, id, fn)
#define EVT_PLOTCTRL_DELETED_CURVE(id, fn) wx__DECLARE_PLOTCTRLEVT(DELETED_CURVE, id, fn)
#define EVT_PLOTCTRL_CURVE_SEL_CHANGING(id, fn) wx__DECLARE_PLOTCTRLEVT(CURVE_SEL_CHANGING, id, fn)
#define EVT_PLOTCTRL_CURVE_SEL_CHANGED(id, fn) wx__DECLARE_PLOTCTRLEVT(CURVE_SEL_CHANGED, id, fn)
#define EVT_PLOTCTRL_MOUSE_MOTION(id, fn) wx__DECLARE_PLOTCTRLEVT(MOUSE_MOTION, id, fn)
#define EVT_PLOTCTRL_CLICKED(id, fn) wx__DECLARE_PLOTCTRLEVT(CLICKED, id, fn)
#define EVT_PLOTCTRL_DOUBLECLICKED(id, fn) wx__DECLARE_PLOTCTRLEVT(DOUBLECLICKED, id, fn)
#define EVT_PLOTCTRL_POINT_CLICKED(id, fn) wx__DECLARE_PLOTCTRLEVT(POINT_CLICKED, id, fn)
#define EVT_PLOTCTRL_POINT_DOUBLECLICKED(id, fn) wx__DECLARE_PLOTCTRLEVT(POINT_DOUBLECLICKED, id, fn)
#define EVT_PLOTCTRL_AREA_SEL_CREATING(id, fn) wx__DECLARE_PLOTCTRLEVT(AREA_SEL_CREATING, id, fn)
#define EVT_PLOTCTRL_AREA_SEL_CHANGING(id, fn) wx__DECLARE_PLOTCTRLEVT(AREA_SEL_CHANGING, id, fn)
#define EVT_PLOTCTRL_AREA_SEL_CREATED(id, fn) wx__DECLARE_PLOTCTRLEVT(AREA_SEL_CREATED, id, fn)
#define EVT_PLOTCTRL_VIEW_CHANGING(id, fn) wx__DECLARE_PLOTCTRLEVT(VIEW_CHANGING, id, fn)
#define EVT_PLOTCTRL_VIEW_CHANGED(id, fn) wx__DECLARE_PLOTCTRLEVT(VIEW_CHANGED, id, fn)
#define EVT_PLOTCTRL_CURSOR_CHANGING(id, fn) wx__DECLARE_PLOTCTRLEVT(CURSOR_CHANGING, id, fn)
#define EVT_PLOTCTRL_CURSOR_CHANGED(id, fn) wx__DECLARE_PLOTCTRLEVT(CURSOR_CHANGED, id, fn)
#define EVT_PLOTCTRL_ERROR(id, fn) wx__DECLARE_PLOTCTRLEVT(ERROR, id, fn)
#define EVT_PLOTCTRL_BEGIN_TITLE_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(BEGIN_TITLE_EDIT, id, fn)
#define EVT_PLOTCTRL_END_TITLE_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(END_TITLE_EDIT, id, fn)
#define EVT_PLOTCTRL_BEGIN_X_LABEL_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(BEGIN_X_LABEL_EDIT, id, fn)
#define EVT_PLOTCTRL_END_X_LABEL_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(END_X_LABEL_EDIT, id, fn)
#define EVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(BEGIN_Y_LABEL_EDIT, id, fn)
#define EVT_PLOTCTRL_END_Y_LABEL_EDIT(id, fn) wx__DECLARE_PLOTCTRLEVT(END_Y_LABEL_EDIT, id, fn)
#define EVT_PLOTCTRL_MOUSE_FUNC_CHANGING(id, fn) wx__DECLARE_PLOTCTRLEVT(MOUSE_FUNC_CHANGING, id, fn)
#define EVT_PLOTCTRL_MOUSE_FUNC_CHANGED(id, fn) wx__DECLARE_PLOTCTRLEVT(MOUSE_FUNC_CHANGED, id, fn)
// Uses the selection variant, so a table handler for this entry must take wxPlotCtrlSelEvent&.
#define EVT_PLOTCTRL_RANGE_SEL_CHANGED(id, fn) wx__DECLARE_PLOTCTRLSELEVT(RANGE_SEL_CHANGED, id, fn)
