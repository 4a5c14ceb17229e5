// The plot control's notifications: event classes, the 27 types and their
// names, the table macros.
#include "plotctrl_fixture.h"

#include <memory>
#include <set>

using namespace plotctrltest;

TEST(PlotCtrlEvent, NewEventHoldsItsInitialValues)
{
    // A new event has no curve, index -1 for both the curve and its data point, position (0, 0)
    // and mouse function 0. It is allowed until vetoed and, being a command event, rises to parent
    // windows.
    wxPlotCtrlEvent event(wxEVT_PLOTCTRL_ADD_CURVE, 7, NULL);
    EXPECT_EQ(event.GetEventType(), wxEVT_PLOTCTRL_ADD_CURVE);
    EXPECT_EQ(event.GetId(), 7);
    EXPECT_EQ(event.GetCurve(), nullptr);
    EXPECT_EQ(event.GetCurveIndex(), -1);
    EXPECT_EQ(event.GetCurveDataIndex(), -1);
    EXPECT_EQ(event.GetMouseFunction(), 0);
    EXPECT_EQ(event.GetX(), 0.0);
    EXPECT_EQ(event.GetY(), 0.0);
    EXPECT_TRUE(event.IsAllowed());
    EXPECT_FALSE(event.IsDataCurve());
    EXPECT_EQ(event.GetPlotCtrl(), nullptr);
    EXPECT_TRUE(event.IsCommandEvent());
}

TEST(PlotCtrlEvent, AccessorsAndClone)
{
    // MakeData gives a data curve, owned here by the unique_ptr. The event only points at it, as
    // the clone's GetCurve returning the same address shows.
    std::unique_ptr<wxPlotData> data(MakeData({0, 1}, {0, 1}));
    wxPlotCtrlEvent event(wxEVT_PLOTCTRL_POINT_CLICKED, 1, NULL);
    event.SetCurve(data.get(), 3);
    event.SetCurveDataIndex(4);
    event.SetMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    event.SetPosition(1.5, -2.5);
    event.SetString("text");
    EXPECT_TRUE(event.IsDataCurve());

    std::unique_ptr<wxEvent> copy(event.Clone());
    wxPlotCtrlEvent* clone = dynamic_cast<wxPlotCtrlEvent*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCurve(), data.get());
    EXPECT_EQ(clone->GetCurveIndex(), 3);
    EXPECT_EQ(clone->GetCurveDataIndex(), 4);
    EXPECT_EQ(clone->GetMouseFunction(), wxPLOTCTRL_MOUSE_PAN);
    EXPECT_EQ(clone->GetX(), 1.5);
    EXPECT_EQ(clone->GetY(), -2.5);
    EXPECT_EQ(clone->GetString(), "text");

    // A curve of another kind, not plot data, makes IsDataCurve false again on the same event.
    LineCurve line(1, 0, wxRect2DDouble(0, 0, 1, 1));
    event.SetCurve(&line, 0);
    EXPECT_FALSE(event.IsDataCurve());
}

TEST(PlotCtrlEvent, SelectionEvent)
{
    wxPlotCtrlSelEvent event(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, 1, NULL);
    EXPECT_EQ(event.GetDataRange(), wxIntRange(0, 0));
    EXPECT_EQ(event.GetCurveRange(), wxDoubleRange(0.0, 0.0));
    EXPECT_EQ(event.GetDataSelection().GetCount(), 0);
    EXPECT_FALSE(event.IsSelecting());

    // The second argument of SetDataRange and SetCurveRange sets IsSelecting, so each call
    // overwrites what the one before left.
    event.SetDataRange(wxIntRange(2, 5), true);
    EXPECT_EQ(event.GetDataRange(), wxIntRange(2, 5));
    EXPECT_TRUE(event.IsSelecting());
    event.SetCurveRange(wxDoubleRange(1.0, 2.0), false);
    EXPECT_EQ(event.GetCurveRange(), wxDoubleRange(1.0, 2.0));
    EXPECT_FALSE(event.IsSelecting());

    // Setting a selection replaces what the event held.
    event.GetDataSelection().AddRange(wxIntRange(20, 30));
    wxIntRangeSelection sel;
    sel.AddRange(wxIntRange(1, 2));
    sel.AddRange(wxIntRange(5, 6));
    event.SetDataSelection(sel);
    ASSERT_EQ(event.GetDataSelection().GetCount(), 2);
    EXPECT_EQ(event.GetDataSelection()[0], wxIntRange(1, 2));
    EXPECT_EQ(event.GetDataSelection()[1], wxIntRange(5, 6));

    // A clone owns its own selection.
    std::unique_ptr<wxEvent> copy(event.Clone());
    wxPlotCtrlSelEvent* clone = dynamic_cast<wxPlotCtrlSelEvent*>(copy.get());
    ASSERT_NE(clone, nullptr);
    clone->GetDataSelection().AddRange(wxIntRange(10, 11));
    EXPECT_EQ(clone->GetDataSelection().GetCount(), 3);
    EXPECT_EQ(event.GetDataSelection().GetCount(), 2);
    EXPECT_EQ(clone->GetCurveRange(), wxDoubleRange(1.0, 2.0));
}

TEST(PlotCtrlEvent, TypesAreDistinctAndNamed)
{
    const std::pair<wxEventType, const char*> types[] = {
        {wxEVT_PLOTCTRL_ADD_CURVE, "wxEVT_PLOTCTRL_ADD_CURVE"},
        {wxEVT_PLOTCTRL_DELETING_CURVE, "wxEVT_PLOTCTRL_DELETING_CURVE"},
        {wxEVT_PLOTCTRL_DELETED_CURVE, "wxEVT_PLOTCTRL_DELETED_CURVE"},
        {wxEVT_PLOTCTRL_CURVE_SEL_CHANGING, "wxEVT_PLOTCTRL_CURVE_SEL_CHANGING"},
        {wxEVT_PLOTCTRL_CURVE_SEL_CHANGED, "wxEVT_PLOTCTRL_CURVE_SEL_CHANGED"},
        {wxEVT_PLOTCTRL_MOUSE_MOTION, "wxEVT_PLOTCTRL_MOUSE_MOTION"},
        {wxEVT_PLOTCTRL_CLICKED, "wxEVT_PLOTCTRL_CLICKED"},
        {wxEVT_PLOTCTRL_DOUBLECLICKED, "wxEVT_PLOTCTRL_DOUBLECLICKED"},
        {wxEVT_PLOTCTRL_POINT_CLICKED, "wxEVT_PLOTCTRL_POINT_CLICKED"},
        {wxEVT_PLOTCTRL_POINT_DOUBLECLICKED, "wxEVT_PLOTCTRL_POINT_DOUBLECLICKED"},
        {wxEVT_PLOTCTRL_AREA_SEL_CREATING, "wxEVT_PLOTCTRL_AREA_SEL_CREATING"},
        {wxEVT_PLOTCTRL_AREA_SEL_CHANGING, "wxEVT_PLOTCTRL_AREA_SEL_CHANGING"},
        {wxEVT_PLOTCTRL_AREA_SEL_CREATED, "wxEVT_PLOTCTRL_AREA_SEL_CREATED"},
        {wxEVT_PLOTCTRL_VIEW_CHANGING, "wxEVT_PLOTCTRL_VIEW_CHANGING"},
        {wxEVT_PLOTCTRL_VIEW_CHANGED, "wxEVT_PLOTCTRL_VIEW_CHANGED"},
        {wxEVT_PLOTCTRL_CURSOR_CHANGING, "wxEVT_PLOTCTRL_CURSOR_CHANGING"},
        {wxEVT_PLOTCTRL_CURSOR_CHANGED, "wxEVT_PLOTCTRL_CURSOR_CHANGED"},
        {wxEVT_PLOTCTRL_ERROR, "wxEVT_PLOTCTRL_ERROR"},
        {wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT, "wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT"},
        {wxEVT_PLOTCTRL_END_TITLE_EDIT, "wxEVT_PLOTCTRL_END_TITLE_EDIT"},
        {wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT, "wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT"},
        {wxEVT_PLOTCTRL_END_X_LABEL_EDIT, "wxEVT_PLOTCTRL_END_X_LABEL_EDIT"},
        {wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT, "wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT"},
        {wxEVT_PLOTCTRL_END_Y_LABEL_EDIT, "wxEVT_PLOTCTRL_END_Y_LABEL_EDIT"},
        {wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING, "wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING"},
        {wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED, "wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED"},
        {wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, "wxEVT_PLOTCTRL_RANGE_SEL_CHANGED"},
    };
    // insert reports false for a type already seen, so a duplicate fails with its name in the
    // message.
    std::set<wxEventType> seen;
    // Starting from wxEVT_NULL skips the order check for the first entry.
    wxEventType previous = wxEVT_NULL;
    for (const auto& t : types) {
        EXPECT_TRUE(seen.insert(t.first).second) << t.second;
        EXPECT_EQ(wxPlotCtrlEvent::GetEventName(t.first), t.second);
        // Made in the order of the list.
        if (previous != wxEVT_NULL) {
            EXPECT_GT(t.first, previous) << t.second;
        }
        previous = t.first;
    }
    EXPECT_EQ(seen.size(), 27u);
    // Names exist only for the 27 types: wxEVT_NULL, a library type such as wxEVT_PAINT and a
    // negative number all give the same fallback text.
    EXPECT_EQ(wxPlotCtrlEvent::GetEventName(wxEVT_NULL), "Unknown Event Type");
    EXPECT_EQ(wxPlotCtrlEvent::GetEventName(wxEVT_PAINT), "Unknown Event Type");
    EXPECT_EQ(wxPlotCtrlEvent::GetEventName(-12345), "Unknown Event Type");
}

// The static table macros reach handlers of a parent window.
namespace {

// The static event table below catches the control's events after they rise from the child control
// to this frame. Its handlers only record or veto.
class TableFrame : public wxFrame {
public:
    TableFrame() : wxFrame(NULL, wxID_ANY, "table") {}
    void OnError(wxPlotCtrlEvent& event) { errors.push_back(std::string(event.GetString().utf8_str())); }
    // Adding the curve index plus one makes an event for curve 0 add 1, so the expected 1 later
    // means one call for curve 0.
    void OnSel(wxPlotCtrlSelEvent& event) { selections += event.GetCurveIndex() + 1; }
    void OnViewChanging(wxPlotCtrlEvent& event) { event.Veto(); }

    std::vector<std::string> errors;
    int selections = 0;

private:
    wxDECLARE_EVENT_TABLE();
};

// Errors are caught from any window id, while the selection and view-changing events are caught
// only from id 55, the id the test gives its control.
wxBEGIN_EVENT_TABLE(TableFrame, wxFrame)
    EVT_PLOTCTRL_ERROR(wxID_ANY, TableFrame::OnError)
    EVT_PLOTCTRL_RANGE_SEL_CHANGED(55, TableFrame::OnSel)
    EVT_PLOTCTRL_VIEW_CHANGING(55, TableFrame::OnViewChanging)
wxEND_EVENT_TABLE()

} // namespace

TEST(PlotCtrlEvent, TableMacrosReachTheParent)
{
    TableFrame* frame = new TableFrame;
    TestPlotCtrl* plot = new TestPlotCtrl(frame, 55, wxDefaultPosition, wxSize(300, 200));
    frame->Show();
    testsupport::FlushEvents();
    // Events raised while the frame is shown and set up are flushed first. Any errors they left
    // are then cleared, so only the test's own error is counted.
    frame->errors.clear();

    // IsFinite on a NaN sends an error event carrying the given message, which the table's handler
    // records.
    plot->IsFinite(std::nan(""), "X zoom is NaN");
    ASSERT_EQ(frame->errors.size(), 1u);
    EXPECT_EQ(frame->errors[0], "X zoom is NaN");

    // Vetoed through the table: the view stays.
    const wxRect2DDouble view = plot->GetViewRect();
    // The view-changing handler vetoes, so SetOrigin reports false and the view rect stays as it
    // was.
    EXPECT_FALSE(plot->SetOrigin(view.m_x + 1, view.m_y, true));
    EXPECT_EQ(plot->GetViewRect(), view);

    plot->SetFitOnNewCurve(false);
    plot->AddCurve(MakeData({0, 1, 2}, {0, 1, 2}));
    plot->GetDataCurveSelection(0)->AddRange(wxIntRange(0, 1));
    // Clearing the ranges of curve 0 with the second argument true sends one range-selection
    // change, which OnSel counts as 0 + 1.
    plot->ClearSelectedRanges(0, true);
    EXPECT_EQ(frame->selections, 1);

    testsupport::DestroyNow(frame);
}

TEST_F(PlotFixture, EventsCarryTheControlAndItsId)
{
    wxWindowID id = wxID_NONE;
    wxObject* object = NULL;
    wxPlotCtrl* ctrl = NULL;
    // Bound at run time on the fixture's frame, this handler reads what the error event carries
    // once it has risen from the control.
    frame->Bind(wxEVT_PLOTCTRL_ERROR, [&](wxPlotCtrlEvent& event) {
        id = event.GetId();
        object = event.GetEventObject();
        ctrl = event.GetPlotCtrl();
    });
    // HUGE_VAL is infinite, so IsFinite raises the error. The id 55, the event object and
    // GetPlotCtrl must all name the fixture's control.
    plot->IsFinite(HUGE_VAL, "x");
    EXPECT_EQ(id, 55);
    EXPECT_EQ(object, plot);
    EXPECT_EQ(ctrl, plot);
}
