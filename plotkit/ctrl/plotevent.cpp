/*
 * Defines the plot control's event types and implements the two event classes that carry them. The
 * general event holds a curve, indices, a mouse function and a position; the selection event adds
 * index and x ranges. Each constructor starts every field at an empty value, so a handler can tell
 * an unset field from a filled one. The copy constructors copy every field, which the header's
 * Clone overrides rely on. GetEventName maps a type value back to the text of its constant.
 */
#include "plotkit/ctrl/plotevent.h"

#include "plotkit/ctrl/plotclasscast.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"

// The event types are made here, in this order, when the program starts.
wxDEFINE_EVENT(wxEVT_PLOTCTRL_ADD_CURVE, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_DELETING_CURVE, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_DELETED_CURVE, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_CURVE_SEL_CHANGED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_MOUSE_MOTION, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_CLICKED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_DOUBLECLICKED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_POINT_CLICKED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_POINT_DOUBLECLICKED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CREATING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CHANGING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_AREA_SEL_CREATED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_VIEW_CHANGING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_VIEW_CHANGED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_CURSOR_CHANGING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_CURSOR_CHANGED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_ERROR, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_END_TITLE_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_END_X_LABEL_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_END_Y_LABEL_EDIT, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED, wxPlotCtrlEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, wxPlotCtrlSelEvent);

// Registers run-time class information with wxNotifyEvent as the base, so IsKindOf and
// wxDynamicCast work on these events; as abstract classes they cannot be created by name.
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotCtrlEvent, wxNotifyEvent);
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotCtrlSelEvent, wxPlotCtrlEvent);

// An index of -1 marks an index that was never set; 0 and 0.0 are plain defaults for the mouse
// function and position.
wxPlotCtrlEvent::wxPlotCtrlEvent(wxEventType commandType, int id, wxPlotCtrl* ctrl)
    : wxNotifyEvent(commandType, id),
      m_curve(NULL),
      m_curveIndex(-1),
      m_curveDataIndex(-1),
      m_mouseFunction(0),
      m_x(0.0),
      m_y(0.0)
{
    SetEventObject(AsEventObject(ctrl));
}

// The curve pointer is copied, not the curve: the copy and the source point at the same curve, and
// neither deletes it, as the class declares no destructor.
wxPlotCtrlEvent::wxPlotCtrlEvent(const wxPlotCtrlEvent& event)
    : wxNotifyEvent(event),
      m_curve(event.m_curve),
      m_curveIndex(event.m_curveIndex),
      m_curveDataIndex(event.m_curveDataIndex),
      m_mouseFunction(event.m_mouseFunction),
      m_x(event.m_x),
      m_y(event.m_y)
{
}

// The null test comes first, so an event without a curve answers false whatever the cast does with
// null; otherwise the answer is whether the curve casts to wxPlotData.
bool wxPlotCtrlEvent::IsDataCurve() const
{
    return m_curve != NULL && wxPlotClassCast<wxPlotData>(m_curve) != NULL;
}

// Looks the type up in a table pairing each type with the text of its constant, so the value of
// wxEVT_PLOTCTRL_CLICKED gives back the string "wxEVT_PLOTCTRL_CLICKED".
wxString wxPlotCtrlEvent::GetEventName(wxEventType type)
{
    struct Entry {
        wxEventType type;
        const char* name;
    };
    // Built at the first call, long after the types were made.
#define PLOTCTRL_EVENT_NAME(type) {type, #type}
    // The type values are handed out at run time as the globals above are built, so a table filled
    // during static start-up could read them too early; as a function-local static it is filled
    // once, on the first call.
    static const Entry names[] = {
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_ADD_CURVE),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_DELETING_CURVE),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_DELETED_CURVE),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_CURVE_SEL_CHANGING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_CURVE_SEL_CHANGED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_MOUSE_MOTION),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_CLICKED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_DOUBLECLICKED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_POINT_CLICKED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_POINT_DOUBLECLICKED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_AREA_SEL_CREATING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_AREA_SEL_CHANGING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_AREA_SEL_CREATED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_VIEW_CHANGING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_VIEW_CHANGED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_CURSOR_CHANGING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_CURSOR_CHANGED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_ERROR),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_END_TITLE_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_END_X_LABEL_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_END_Y_LABEL_EDIT),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED),
        PLOTCTRL_EVENT_NAME(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED),
    };
#undef PLOTCTRL_EVENT_NAME
    for (const Entry& entry : names) {
        if (entry.type == type)
            return wxString(entry.name);
    }
    // Also the answer for wxEVT_NULL, the type a default-constructed event carries.
    return wxString("Unknown Event Type");
}

// The data selection is default-constructed, so an event whose setters are never called reports
// empty ranges with IsSelecting false.
wxPlotCtrlSelEvent::wxPlotCtrlSelEvent(wxEventType commandType, int id, wxPlotCtrl* ctrl)
    : wxPlotCtrlEvent(commandType, id, ctrl),
      m_dataRange(0, 0),
      m_curveRange(0.0, 0.0),
      m_selecting(false)
{
}

wxPlotCtrlSelEvent::wxPlotCtrlSelEvent(const wxPlotCtrlSelEvent& event)
    : wxPlotCtrlEvent(event),
      m_dataRange(event.m_dataRange),
      m_curveRange(event.m_curveRange),
      m_dataSelection(event.m_dataSelection),
      m_selecting(event.m_selecting)
{
}

void wxPlotCtrlSelEvent::SetDataSelection(const wxIntRangeSelection& selection)
{
    m_dataSelection = selection;
}
