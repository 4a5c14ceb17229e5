// Retyping the title and the axis labels in place.
#include "plotctrl_input.h"

#include "plotkit/ctrl/plotwindows.h"

#include <functional>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace plotctrltest;
using testsupport::FlushEvents;

namespace {

// Tests the in-place editor for the plot title and the two axis labels. A double click or
// ShowTextCtrl opens a wxTextCtrl child of the plot, and Enter or a press elsewhere applies its
// text. The begin and end edit notifications are checked through Log(), and vetoes on them are
// exercised. EditFixture sets and shows all three texts; RealEditFixture drives the display's real
// pointer and keyboard through wxUIActionSimulator and skips when the display delivers no input.
// The text is applied after Enter only on a later event pass, so tests flush events before
// checking it; the on-screen test compares pixels read back from the display.
class EditFixture : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        plot->SetPlotTitle("Force");
        plot->SetXAxisLabel("Draw");
        plot->SetYAxisLabel("Load");
        plot->SetShowPlotTitle(true);
        plot->SetShowXAxisLabel(true);
        plot->SetShowYAxisLabel(true);
        // Pending events are processed so that every test starts from the laid-out state with the
        // three texts shown.
        FlushEvents();
    }

    // Integer halves: a rect at x 10 of width 5 gives a centre x of 12.
    static wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

    void DoubleClick(const wxRect& r)
    {
        const wxPoint p = Centre(r);
        // The double click is sent straight to the plot as an event at the rect's centre; no
        // pointer is moved.
        Mouse(plot, wxEVT_LEFT_DCLICK, p.x, p.y, true);
    }

    wxTextCtrl* Editor() const
    {
        // The first wxTextCtrl among the plot's children is the editor. Null means no editor is
        // open, which the tests use to check that closing destroyed it.
        for (wxWindow* child : plot->GetChildren()) {
            if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child))
                return text;
        }
        return nullptr;
    }

    // Enter in the editor, as the editor reports it.
    void PressEnter()
    {
        wxTextCtrl* editor = Editor();
        ASSERT_NE(editor, nullptr);
        // The event carries the editor's id, which the first test checks equals the end-edit event
        // type of the edited item. It goes through the editor's own handler, as the text control
        // would report it.
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(enter);
    }
};

} // namespace

TEST_F(EditFixture, DoubleClickOpensTheEditorAndEnterAppliesOnTheNextPass)
{
    // Clearing the log first leaves exactly the notifications that the double click causes.
    Log().Clear();
    DoubleClick(plot->GetPlotTitleRect());
    ASSERT_TRUE(plot->IsTextCtrlShown());
    ASSERT_EQ(Log().Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT"}));
    EXPECT_EQ(Log().events[0].text, "Force");
    wxTextCtrl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), "Force");
    // The editor's id is the end-edit event type of the item it edits.
    EXPECT_EQ(editor->GetId(), int(wxEVT_PLOTCTRL_END_TITLE_EDIT));
    // The title's editor sits at the top of the control and is as wide as the plot area.
    EXPECT_EQ(editor->GetPosition().y, 0);
    EXPECT_EQ(editor->GetSize().x, plot->GetPlotAreaRect().width);

    editor->ChangeValue("Pull");
    PressEnter();
    // Inside the editor's own Enter event nothing closes and the title keeps its old text; only
    // after the flush is the text applied and the editor destroyed.
    EXPECT_TRUE(plot->IsTextCtrlShown()) << "not closed inside the editor's own event";
    EXPECT_EQ(plot->GetPlotTitle(), "Force");
    FlushEvents();
    EXPECT_FALSE(plot->IsTextCtrlShown());
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(plot->GetPlotTitle(), "Pull");
    // Exactly one end notification is expected, and it carries the new text.
    ASSERT_EQ(Log().Count("wxEVT_PLOTCTRL_END_TITLE_EDIT"), 1);
    for (const Seen& e : Log().events) {
        if (e.name == "wxEVT_PLOTCTRL_END_TITLE_EDIT") {
            EXPECT_EQ(e.text, "Pull");
        }
    }

    // Unchanged text closes without a notification.
    Log().Clear();
    // The y label is left unchanged, so only its begin notification is logged.
    DoubleClick(plot->GetYAxisLabelRect());
    ASSERT_TRUE(plot->IsTextCtrlShown());
    EXPECT_EQ(Editor()->GetValue(), "Load");
    PressEnter();
    FlushEvents();
    EXPECT_FALSE(plot->IsTextCtrlShown());
    EXPECT_EQ(Log().Names(), (std::vector<std::string>{"wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT"}));
}

TEST_F(EditFixture, VetoesKeepTheEditorClosedOrTheOldText)
{
    // Vetoing the begin notification keeps the editor from opening at all.
    Log().Veto(wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT);
    DoubleClick(plot->GetXAxisLabelRect());
    EXPECT_FALSE(plot->IsTextCtrlShown());
    EXPECT_EQ(Editor(), nullptr);

    // AllowAll clears the first veto before the end notification is vetoed; the editor then still
    // closes, but the label keeps "Draw".
    Log().AllowAll();
    Log().Veto(wxEVT_PLOTCTRL_END_X_LABEL_EDIT);
    DoubleClick(plot->GetXAxisLabelRect());
    ASSERT_TRUE(plot->IsTextCtrlShown());
    Editor()->ChangeValue("Stroke");
    PressEnter();
    FlushEvents();
    EXPECT_FALSE(plot->IsTextCtrlShown());
    EXPECT_EQ(plot->GetXAxisLabel(), "Draw");
}

TEST_F(EditFixture, APressAnywhereAppliesTheTextAndDoesNothingElse)
{
    DoubleClick(plot->GetPlotTitleRect());
    ASSERT_TRUE(plot->IsTextCtrlShown());
    Editor()->ChangeValue("Pull");
    Log().Clear();
    wxPlotCtrlArea* area = plot->GetAreaWindow();
    // A press in the area applies the text and closes the editor. It produces no click
    // notification, and the zero mouse rect shows no rubber band began.
    Mouse(area, wxEVT_LEFT_DOWN, 30, 30, true);
    EXPECT_FALSE(plot->IsTextCtrlShown());
    EXPECT_EQ(plot->GetPlotTitle(), "Pull");
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_CLICKED"), 0);
    EXPECT_EQ(plot->GetAreaMouseRect(), wxRect(0, 0, 0, 0)) << "no band started";
    // Releases the press, so no button is left held.
    Mouse(area, wxEVT_LEFT_UP, 30, 30);

    // In an axis window and in the margin too.
    DoubleClick(plot->GetPlotTitleRect());
    Editor()->ChangeValue("Tension");
    // A right press in the x axis window applies the text as well, and no window is left holding
    // the mouse capture.
    Mouse(plot->GetXAxis(), wxEVT_RIGHT_DOWN, 5, 5);
    EXPECT_EQ(plot->GetPlotTitle(), "Tension");
    EXPECT_EQ(plot->GetCaptureWindow(), nullptr);
    DoubleClick(plot->GetPlotTitleRect());
    Editor()->ChangeValue("Stretch");
    // A middle press in the plot's own margin applies the text too.
    Mouse(plot, wxEVT_MIDDLE_DOWN, 1, 1);
    EXPECT_EQ(plot->GetPlotTitle(), "Stretch");
    EXPECT_FALSE(plot->IsTextCtrlShown());
}

TEST_F(EditFixture, DoubleClickOnAnotherTextSavesTheFirstEdit)
{
    DoubleClick(plot->GetPlotTitleRect());
    wxTextCtrl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->ChangeValue("Pull");

    // The same item: left open, unchanged.
    plot->ShowTextCtrl(1, true);
    EXPECT_EQ(Editor(), editor);
    EXPECT_EQ(editor->GetValue(), "Pull");

    Log().Clear();
    // Opening another item first ends the title edit, applying "Pull", then begins the x label
    // edit with its current text "Draw".
    plot->ShowTextCtrl(2, true);
    std::vector<std::string> edits;
    for (const std::string& name : Log().Names()) {
        if (name.find("EDIT") != std::string::npos)
            edits.push_back(name);
    }
    EXPECT_EQ(edits, (std::vector<std::string>{"wxEVT_PLOTCTRL_END_TITLE_EDIT", "wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT"}));
    EXPECT_EQ(plot->GetPlotTitle(), "Pull");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetValue(), "Draw");
    // Closes the open editor before the fixture is torn down.
    plot->HideTextCtrl(true, true);
}

TEST_F(EditFixture, OnlyShownTextsOpenAnEditor)
{
    // A point three pixels from the right edge on the top row, where no text lies.
    DoubleClick(wxRect(plot->GetClientSize().x - 3, 0, 1, 1));
    EXPECT_FALSE(plot->IsTextCtrlShown());
    const wxRect title = plot->GetPlotTitleRect();
    // With the title hidden, its former rect no longer opens an editor, and neither does
    // ShowTextCtrl for item 4.
    plot->SetShowPlotTitle(false);
    DoubleClick(title);
    EXPECT_FALSE(plot->IsTextCtrlShown());
    plot->ShowTextCtrl(4, true);
    EXPECT_FALSE(plot->IsTextCtrlShown());
}

TEST_F(EditFixture, TextCursorOverTheLabels)
{
    const wxPoint y = Centre(plot->GetYAxisLabelRect());
    Mouse(plot, wxEVT_MOTION, y.x, y.y);
    // The margin cursor is an I-beam over the y label and returns to the arrow one pixel past the
    // label's right edge.
    EXPECT_EQ(plot->m_marginCursor, int(wxCURSOR_IBEAM));
    Mouse(plot, wxEVT_MOTION, plot->GetYAxisLabelRect().GetRight() + 1, y.y);
    EXPECT_EQ(plot->m_marginCursor, int(wxCURSOR_ARROW));
}

TEST_F(EditFixture, RealPointerDoubleClickOpensTheTitleEditor)
{
    Log();
    frame->Raise();
    PaintAndWait(plot);
    wxUIActionSimulator sim;
    sim.MouseMove(plot->ClientToScreen(Centre(plot->GetPlotTitleRect())));
    FlushEvents();
    sim.MouseDblClick();
    // Polls up to 50 times, 10 ms apart, yielding and flushing on each pass.
    for (int i = 0; i < 50 && !plot->IsTextCtrlShown(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
        FlushEvents();
    }
    // The test is skipped only when nothing shows that pointer input arrived: no editor, no begin
    // notification and no I-beam from moving over the title.
    if (!plot->IsTextCtrlShown() && Log().Count("wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT") == 0 &&
        plot->m_marginCursor != int(wxCURSOR_IBEAM))
        GTEST_SKIP() << "the display delivers no pointer input";
    EXPECT_TRUE(plot->IsTextCtrlShown());
    EXPECT_EQ(Log().Count("wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT"), 1);
    plot->HideTextCtrl(true, true);
}

namespace {

// Runs the event loop until done() holds or about a second has passed.
bool WaitFor(const std::function<bool()>& done)
{
    // Up to 100 passes of sleep, yield and flush. done() is evaluated once more at the end, so the
    // result reflects the final state.
    for (int i = 0; i < 100 && !done(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
        FlushEvents();
    }
    return done();
}

// Editing driven by the real pointer and keyboard of the display.
class RealEditFixture : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        plot->SetCorrectTicks(false);
        // Both zooms start at 20, so the key commands in the tests below have a known starting
        // point; one 'd' or 'w' takes that axis to 30.
        ASSERT_TRUE(plot->SetZoom(20, 20, 0, 0));
        Log();
        frame->Raise();
        PaintAndWait(plot);
    }

    // Opens the editor over a text with a real double click; false when
    // the display delivers no pointer input.
    bool OpenWithDoubleClick(const wxRect& r)
    {
        sim.MouseMove(plot->ClientToScreen(Centre(r)));
        FlushEvents();
        sim.MouseDblClick();
        return WaitFor([&] { return plot->IsTextCtrlShown(); });
    }

    wxUIActionSimulator sim;
};

} // namespace

TEST_F(RealEditFixture, RealPointerTypingGoesIntoTheEditorAndEnterGivesTheAreaTheKeys)
{
    if (!OpenWithDoubleClick(plot->GetPlotTitleRect()))
        GTEST_SKIP() << "the display delivers no pointer input";
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Editor(); })) << "the editor has the focus";

    // Letters that are key commands of the plot area go into the text.
    const wxRect2DDouble view = plot->GetViewRect();
    // The letters of "scale" are typed into the editor; an unchanged view rect shows that the area
    // did not act on them as commands.
    sim.Text("scale");
    WaitFor([&] { return Editor() && Editor()->GetValue() == "scale"; });
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetValue().ToStdString(), "scale");
    EXPECT_EQ(plot->GetViewRect(), view);

    sim.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !plot->IsTextCtrlShown(); }));
    EXPECT_EQ(plot->GetPlotTitle().ToStdString(), "scale");
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == plot->GetAreaWindow(); }))
        << "the area has the focus back";

    // And takes the key commands again: d stretches x.
    sim.Char('d');
    EXPECT_TRUE(WaitFor([&] { return plot->GetZoom().m_x != 20; }));
    // Once the area has the focus back, 'd' takes the x zoom from 20 to 30.
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_x, 30);
    EXPECT_EQ(plot->GetPlotTitle().ToStdString(), "scale");
}

TEST_F(RealEditFixture, RealPointerPressInTheMarginEndsTheEditAndGivesTheAreaTheKeys)
{
    if (!OpenWithDoubleClick(plot->GetXAxisLabelRect()))
        GTEST_SKIP() << "the display delivers no pointer input";
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Editor(); }));
    sim.Text("stroke");
    WaitFor([&] { return Editor() && Editor()->GetValue() == "stroke"; });

    // A press in the control's own margin, beside the title.
    const wxRect title = plot->GetPlotTitleRect();
    // The pointer goes 10 pixels right of the title, level with its middle, inside the control's
    // margin.
    sim.MouseMove(plot->ClientToScreen(wxPoint(title.GetRight() + 10, title.y + title.height / 2)));
    FlushEvents();
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return !plot->IsTextCtrlShown(); }));
    EXPECT_EQ(plot->GetXAxisLabel().ToStdString(), "stroke");
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == plot->GetAreaWindow(); }));
    sim.Char('w');
    EXPECT_TRUE(WaitFor([&] { return plot->GetZoom().m_y != 20; }));
    EXPECT_DOUBLE_EQ(plot->GetZoom().m_y, 30);
}

namespace {

// The number of pixels in which two images of one size differ.
int DifferingPixels(const wxImage& a, const wxImage& b)
{
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    // Both images are taken to be the same size, with three bytes per pixel.
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        count += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    return count;
}

// Runs the loop until the screen in rect of win differs from `from` in at
// least `pixels` pixels, for about a second; returns what it shows then.
wxImage WaitForPixels(wxWindow* win, const wxRect& rect, const wxImage& from, int pixels)
{
    // The pixels are read back from the display, not from any cache.
    wxImage shown = testsupport::ShownPixels(win, rect);
    for (int i = 0; i < 100 && DifferingPixels(shown, from) < pixels; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
        FlushEvents();
        shown = testsupport::ShownPixels(win, rect);
    }
    return shown;
}

} // namespace

// The editor is seen: from the double click on, the field's own pixels (its
// frame and its selected text) cover the label, and typed letters show in it
// before Enter.
TEST_F(RealEditFixture, OnScreenTheEditorIsSeenOverTheTextAndShowsWhatIsTyped)
{
    const struct {
        const char* what;
        // Pointers to the plot's rect getters, so one loop covers all three texts.
        const wxRect& (wxPlotCtrl::*rect)() const;
    } items[] = {
        {"title", &wxPlotCtrl::GetPlotTitleRect},
        {"x label", &wxPlotCtrl::GetXAxisLabelRect},
        {"y label", &wxPlotCtrl::GetYAxisLabelRect},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.what);
        PaintAndWait(plot);
        const wxRect label = (plot->*item.rect)();
        const wxImage before = testsupport::ShownPixels(plot, label);
        if (!before.IsOk())
            GTEST_SKIP() << "the display's pixels cannot be read back";
        if (!OpenWithDoubleClick(label))
            GTEST_SKIP() << "the display delivers no pointer input";
        ASSERT_NE(Editor(), nullptr);
        const wxRect field = Editor()->GetRect();
        EXPECT_TRUE(field.Intersects(label));
        const wxRect over = field.Intersect(label);
        // The overlap is moved from plot coordinates into coordinates within the label's image
        // before it is cut out.
        const wxImage label0 = before.GetSubImage(wxRect(over.GetPosition() - label.GetPosition(), over.GetSize()));

        // A tenth of what the field covers of the label is the field's own.
        const int enough = over.width * over.height / 10;
        const wxImage opened = WaitForPixels(plot, over, label0, enough);
        EXPECT_GE(DifferingPixels(opened, label0), enough) << "the field is not seen over the text";

        // The text starts at the field's left, not where the label was.
        const wxImage field0 = testsupport::ShownPixels(plot, field);
        sim.Text("QQQ");
        WaitFor([&] { return Editor() && Editor()->GetValue() == "QQQ"; });
        const wxImage typed = WaitForPixels(plot, field, field0, 20);
        EXPECT_GE(DifferingPixels(typed, field0), 20) << "typed letters are not seen";
        EXPECT_TRUE(plot->IsTextCtrlShown());
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return !plot->IsTextCtrlShown(); }));
    }
    // Each pass typed "QQQ" and pressed Enter, so the title and the y label both end with that
    // text.
    EXPECT_EQ(plot->GetPlotTitle().ToStdString(), "QQQ");
    EXPECT_EQ(plot->GetYAxisLabel().ToStdString(), "QQQ");
}

