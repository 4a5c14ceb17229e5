/*
 * Drives DisplayFrame, the graph window, through its menus, keys, dialogs and the pixels it shows.
 * The fixture builds a linear curve, a smooth curve and point data from the same four pairs and
 * hands them to a 500 by 400 window that shares their data, so the plot's curves are told apart by
 * the reference data they point at. Menu commands go straight to the frame's event handler. Modal
 * dialogs are answered by wxTEST_DIALOG expectations and the colour question by a chooser each
 * test installs. Tests that read back screen pixels skip that check when the display cannot supply
 * them.
 */
#include "graph/displayframe.h"

#include "support/graphwindow.h"
#include "support/testsupport.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/scrolbar.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graph/motionpathcurve.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotdata.h"

namespace {

// A short name for the frame's menu ids and size limits.
typedef DisplayFrame DF;

// The resolution dialog: checks the offered size, types the given texts.
class ExpectResolution : public wxExpectModalBase<wxDialog, ExpectResolution> {
public:
    // offeredW and offeredH are what the two entries must hold when the dialog opens, w and h
    // replace them, and answer is the modal result, OK by default.
    ExpectResolution(DisplayFrame* frame, const wxString& offeredW, const wxString& offeredH, const wxString& w,
                     const wxString& h, int answer = wxID_OK)
        : m_frame(frame), m_offeredW(offeredW), m_offeredH(offeredH), m_w(w), m_h(h), m_answer(answer)
    {
        // Names this expectation in wxTEST_DIALOG's report when the dialog does not appear.
        m_description = "resolution dialog";
    }

protected:
    // Runs in place of the user when the frame shows a modal dialog: it checks that this is the
    // frame's own resolution dialog with the expected title and offered size, then types the new
    // texts.
    int OnInvoked(wxDialog* dialog) const override
    {
        EXPECT_EQ(dialog, m_frame->GetResolutionDialog());
        EXPECT_EQ(dialog->GetTitle().ToStdString(), "Enter Resolution");
        EXPECT_EQ(m_frame->GetWidthEntry()->GetValue().ToStdString(), m_offeredW.ToStdString());
        EXPECT_EQ(m_frame->GetHeightEntry()->GetValue().ToStdString(), m_offeredH.ToStdString());
        // ChangeValue sets the text without sending a text-changed event.
        m_frame->GetWidthEntry()->ChangeValue(m_w);
        m_frame->GetHeightEntry()->ChangeValue(m_h);
        return m_answer;
    }

private:
    DisplayFrame* m_frame;
    wxString m_offeredW, m_offeredH, m_w, m_h;
    int m_answer;
};

// The font dialog, answered with a chosen font.
class ChooseFont : public wxExpectModalBase<wxFontDialog, ChooseFont> {
public:
    explicit ChooseFont(const wxFont& font, int answer = wxID_OK) : m_font(font), m_answer(answer) {}

protected:
    // Puts the font into the dialog's data as if the user had picked it; with a Cancel answer the
    // frame leaves its fonts alone, as ACancelledFontDialogChangesNothing checks.
    int OnInvoked(wxFontDialog* dialog) const override
    {
        dialog->GetFontData().SetChosenFont(m_font);
        return m_answer;
    }

private:
    wxFont m_font;
    int m_answer;
};

// The three curves the calculator hands over, from (displacement, force) pairs.
struct Curves {
    MotionPathCurve linear;
    MotionPathCurve smooth;
    wxPlotData points;
};

// Displacements become the motion paths' times and forces become their values, so both curves pass
// through every pair and differ only in how they interpolate between them.
void FillCurves(Curves& curves, const std::vector<std::pair<double, double>>& table)
{
    std::vector<double> times, values;
    for (const auto& p : table) {
        times.push_back(p.first);
        values.push_back(p.second);
    }
    curves.linear.SetMotionPath(new ArrayBasedMotionPath(values, times, MOTION_PATH_LINEAR, false, 1.0));
    curves.smooth.SetMotionPath(new ArrayBasedMotionPath(values, times, MOTION_PATH_CUBIC_HERMITE, false, 1.0));
    // With no pairs, the point data is left uncreated.
    const int n = int(table.size());
    if (n > 0) {
        // Create gets malloc'd arrays of the n coordinates, and UpdateBoundingRect then recomputes
        // their extent.
        double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
        double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
        for (int i = 0; i < n; ++i) {
            x[i] = times[i];
            y[i] = values[i];
        }
        curves.points.Create(x, y, n, false);
        curves.points.UpdateBoundingRect();
    }
}

// What the colour and font commands may change.
struct Look {
    // grid is read as the plot area's foreground colour, the colour the grid command changes.
    wxColour background, grid, axis, axisLabel, title, key;
    // One colour for each of pen states 0 to 2 of each curve.
    wxColour linearPen[3], smoothPen[3], pointPen[3];
    // Point sizes of the title, axis and axis-label fonts.
    int titleSize, axisSize, labelSize;
};

class DisplayFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the window is built, so a dialog shown during construction is already
        // caught.
        m_guard.Register();
        // Four pairs; the labels, title and curves are set before Show, in the same way for every
        // test.
        FillCurves(curves, {{0.0, 0.0}, {1.0, 5.0}, {2.0, 3.0}, {3.0, 8.0}});
        frame = new DisplayFrame(nullptr, 1, "Display");
        // 500 by 400 is what the resolution dialog must offer later and what
        // OpensAtTheRequestedClientSize expects.
        frame->SetResolution(500, 400);
        frame->SetXAxisLabel("Displacement (inches)");
        frame->SetYAxisLabel("Force (pounds)");
        frame->SetPlotTitle("Force/Kelvane");
        // The smooth curve is handed over but not drawn at first, as
        // ShowsTheLinearCurveThenThePointsWithThePointsActive checks.
        frame->SetSmoothCurve(curves.smooth, true, false);
        frame->SetLinearCurve(curves.linear, true, false);
        frame->SetPointData(curves.points, true, false);
        frame->Show();
        // Lets the show and layout events run before the plot control is fetched.
        testsupport::FlushEvents();
        plot = frame->GetPlotCtrl();
    }
    void TearDown() override
    {
        // A default-constructed chooser replaces any lambda a test installed; those lambdas
        // capture that test's locals by reference.
        DisplayFrame::SetColourChooser(DisplayFrame::ColourChooser());
        // Tests that closed the window set frame to nullptr before this runs.
        testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    void Menu(int id)
    {
        // Delivers the command as the menu would, without opening it; ProcessEvent runs the
        // handler before Menu returns.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void Check(int id, bool checked)
    {
        // The check mark is set first and the event carries the same state, so a handler that
        // reads either one sees the new value.
        frame->GetPlotMenu()->Check(id, checked);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    // The plot's curves named by the member whose data they share.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < plot->GetCurveCount(); ++i) {
            // Pointer identity of the reference data tells the frame's members apart, because the
            // plot's curves share data with them; any other curve shows as "?" and fails the
            // comparison.
            const wxObjectRefData* data = plot->GetCurve(i)->GetRefData();
            if (data == frame->GetLinearCurve()->GetRefData())
                names.push_back("linear");
            else if (data == frame->GetSmoothCurve()->GetRefData())
                names.push_back("smooth");
            else if (data == frame->GetPointData()->GetRefData())
                names.push_back("points");
            else
                names.push_back("?");
        }
        return names;
    }

    // Records every colour, pen colour and font size that a colour or font command might touch, so
    // a test can compare before and after field by field.
    Look Snapshot() const
    {
        Look look;
        look.background = plot->GetAreaWindow()->GetBackgroundColour();
        look.grid = plot->GetAreaWindow()->GetForegroundColour();
        look.axis = plot->GetAxisColour();
        look.axisLabel = plot->GetAxisLabelColour();
        look.title = plot->GetPlotTitleColour();
        look.key = plot->GetKeyColour();
        for (int s = 0; s < 3; ++s) {
            look.linearPen[s] = frame->GetLinearCurve()->GetPen(s).ToColour();
            look.smoothPen[s] = frame->GetSmoothCurve()->GetPen(s).ToColour();
            look.pointPen[s] = frame->GetPointData()->GetPen(s).ToColour();
        }
        look.titleSize = plot->GetPlotTitleFont().GetPointSize();
        look.axisSize = plot->GetAxisFont().GetPointSize();
        look.labelSize = plot->GetAxisLabelFont().GetPointSize();
        return look;
    }

    // Exports through the menu with both dialogs answered.
    void SaveThroughMenu(const wxString& w, const wxString& h, const wxString& path)
    {
        // The resolution dialog must offer 500 and 400, the size SetUp gave, before w and h are
        // typed; the file dialog then answers with path.
        wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", w, h),
                      wxExpectModal<wxFileDialog>(path));
    }

    // Owned by the fixture; the window shares their data instead of copying it.
    Curves curves;
    DisplayFrame* frame = nullptr;
    wxPlotCtrl* plot = nullptr;

private:
    testsupport::FailOnUnexpectedDialog m_guard;
};

// ---- Construction and the calculator's calls ----

TEST_F(DisplayFrameTest, ShowsTheLinearCurveThenThePointsWithThePointsActive)
{
    EXPECT_EQ(frame->GetTitle(), "Display");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear", "points"}));
    // Index 1 is the point data, the last curve added.
    EXPECT_EQ(plot->GetActiveIndex(), 1);
    // The window's members share the calculator's data; they are not copies.
    EXPECT_EQ(frame->GetLinearCurve()->GetRefData(), curves.linear.GetRefData());
    EXPECT_EQ(frame->GetSmoothCurve()->GetRefData(), curves.smooth.GetRefData());
    EXPECT_EQ(frame->GetPointData()->GetRefData(), curves.points.GetRefData());

    EXPECT_EQ(plot->GetPlotTitle(), "Force/Kelvane");
    EXPECT_EQ(plot->GetXAxisLabel(), "Displacement (inches)");
    EXPECT_EQ(plot->GetYAxisLabel(), "Force (pounds)");
    EXPECT_TRUE(plot->GetShowPlotTitle());
    EXPECT_TRUE(plot->GetShowXAxisLabel());
    EXPECT_TRUE(plot->GetShowYAxisLabel());
    // The key is hidden and lines are off, so the points are drawn as symbols only.
    EXPECT_FALSE(plot->GetShowKey());
    EXPECT_FALSE(plot->GetDrawLines());
    EXPECT_TRUE(plot->GetDrawSymbols());
}

TEST_F(DisplayFrameTest, ThePlotAnswersKeysAndRetypesItsTitle)
{
    // '.' puts the cursor on the first point of the active curve in view.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = '.';
    key.SetEventObject(plot->GetAreaWindow());
    plot->GetAreaWindow()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(plot->GetCursorCurveIndex(), plot->GetActiveIndex());
    EXPECT_GE(plot->GetCursorDataIndex(), 0);

    const wxPoint2DDouble zoom = plot->GetZoom();
    // 'e' zooms in: the x zoom factor grows.
    key.m_keyCode = 'e';
    plot->GetAreaWindow()->GetEventHandler()->ProcessEvent(key);
    EXPECT_GT(plot->GetZoom().m_x, zoom.m_x);

    plot->ShowTextCtrl(1, true);
    ASSERT_TRUE(plot->IsTextCtrlShown());
    wxTextCtrl* editor = nullptr;
    // The title editor is found as the last wxTextCtrl among the plot's children.
    for (wxWindow* child : plot->GetChildren()) {
        if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child))
            editor = text;
    }
    ASSERT_NE(editor, nullptr);
    editor->ChangeValue("Pull test");
    // Closing the editor this way stores the typed text as the plot title.
    plot->HideTextCtrl(true, true);
    EXPECT_EQ(plot->GetPlotTitle(), "Pull test");
}

TEST_F(DisplayFrameTest, OpensAtTheRequestedClientSize)
{
    const wxSize client = frame->GetClientSize();
    // Up to two pixels of slack are allowed in each direction.
    EXPECT_GE(client.x, 500);
    EXPECT_GE(client.y, 400);
    EXPECT_LE(client.x, 502);
    EXPECT_LE(client.y, 402);
}

// Shrunk as far as the user can, the window keeps room for the plot's parts:
// an area, and the scroll bars at their own length. GTK has nothing to
// complain of (a negative size, a scroll bar below its minimum).
TEST_F(DisplayFrameTest, ShrunkToNothingTheWindowStillHoldsThePlotsLayout)
{
    const wxSize minimum = frame->GetMinClientSize();
    // The frame must set a positive minimum client size for shrinking to stop somewhere.
    ASSERT_GT(minimum.x, 0);
    ASSERT_GT(minimum.y, 0);
    // GTK's own messages of earlier tests' dialogs must not hold the loop up.
    testsupport::AnswerNativeDialogs strays({"GtkMessageDialog"}, -5);
    testsupport::GtkDiagnostics diagnostics;
    // Ever smaller outer sizes, down to a single pixel, each given five rounds of yielding and
    // event flushing to settle.
    for (const wxSize outer : {wxSize(60, 40), wxSize(60, 30), wxSize(30, 20), wxSize(1, 1)}) {
        frame->SetSize(outer);
        for (int turn = 0; turn < 5; ++turn) {
            wxYield();
            testsupport::FlushEvents();
        }
        const std::string at = std::to_string(outer.x) + "x" + std::to_string(outer.y);
        // The client size never drops below the minimum, the plot area keeps at least
        // MIN_PLOT_AREA_SIDE on each side, and each scroll bar is at least its best length.
        EXPECT_GE(frame->GetClientSize().x, minimum.x) << at;
        EXPECT_GE(frame->GetClientSize().y, minimum.y) << at;
        EXPECT_GE(plot->GetPlotAreaRect().width, DF::MIN_PLOT_AREA_SIDE) << at;
        EXPECT_GE(plot->GetPlotAreaRect().height, DF::MIN_PLOT_AREA_SIDE) << at;
        EXPECT_GE(plot->GetXScrollBar()->GetSize().x, plot->GetXScrollBar()->GetBestSize().x) << at;
        EXPECT_GE(plot->GetYScrollBar()->GetSize().y, plot->GetYScrollBar()->GetBestSize().y) << at;
    }
    // GTK reported nothing while the window was resized.
    EXPECT_EQ(diagnostics.Text(), "");
}

namespace {

// The first and last columns (or rows, when `rows`) of an image holding ink:
// a pixel darker than mid grey. {-1, -1} when there is none.
std::pair<int, int> InkExtent(const wxImage& image, bool rows)
{
    std::pair<int, int> extent(-1, -1);
    // along runs over the columns, or over the rows when rows is set; across runs inside each of
    // them.
    const int along = rows ? image.GetHeight() : image.GetWidth();
    const int across = rows ? image.GetWidth() : image.GetHeight();
    for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
            const int x = rows ? j : i;
            const int y = rows ? i : j;
            // A pixel counts as ink when all three channels are below 128; one such pixel marks
            // the column or row, and the inner scan stops there.
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128) {
                if (extent.first < 0)
                    extent.first = i;
                // first is set only once and second moves to each later column with ink: dark
                // pixels in columns 2, 3 and 9 give {2, 9}.
                extent.second = i;
                break;
            }
        }
    }
    return extent;
}

}  // namespace

// Shrunk as far as it goes, the window shows its title, both axis labels
// whole: the ink of each on the screen spans the text's whole length.
TEST_F(DisplayFrameTest, OnScreenShrunkToItsMinimumTheTitleAndLabelsAreWhole)
{
    // Asks for 1 by 1, and the minimum client size holds the window at the smallest size the frame
    // allows.
    frame->SetSize(wxSize(1, 1));
    testsupport::RunToolkitFor(300);
    // Repaints after the shrink has settled, so the pixels read back show the final layout.
    plot->Refresh();
    testsupport::RunToolkitFor(300);
    const wxSize client = plot->GetClientSize();
    const int bar = plot->GetYScrollBar()->GetSize().x;
    // The client area minus the scroll bars, using the vertical bar's width as the thickness of
    // both.
    const wxRect plain(0, 0, client.x - bar, client.y - bar);
    const wxRect yLabel = plot->GetYAxisLabelRect();
    // Right of the y label, so that its ink does not count for the others.
    const int left = yLabel.GetRight() + 1;
    // Each text is checked inside a band. The title and x label use a strip from just right of the
    // y label to the right edge, read column by column; the y label uses its own column, read row
    // by row. length is the text rect's extent in the reading direction.
    const struct {
        const char* what;
        wxRect band;
        bool rows;
        int length;
    } texts[] = {
        {"title", wxRect(left, plot->GetPlotTitleRect().y, plain.width - left, plot->GetPlotTitleRect().height), false,
         plot->GetPlotTitleRect().width},
        {"x label", wxRect(left, plot->GetXAxisLabelRect().y, plain.width - left, plot->GetXAxisLabelRect().height),
         false, plot->GetXAxisLabelRect().width},
        {"y label", wxRect(yLabel.x, 0, yLabel.width, plain.height), true, yLabel.height},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.what);
        // Clipped to the visible area, so nothing under a scroll bar or past the edge is read.
        const wxRect band = text.band.Intersect(plain);
        ASSERT_FALSE(band.IsEmpty());
        const wxImage shown = testsupport::ShownPixels(plot, band);
        // Some displays cannot return their pixels, and the test then skips.
        if (!shown.IsOk())
            GTEST_SKIP() << "the display's pixels cannot be read back";
        const std::pair<int, int> ink = InkExtent(shown, text.rows);
        ASSERT_GE(ink.first, 0) << "no ink";
        // Side bearings aside, the ink is as long as the text.
        EXPECT_GE(ink.second - ink.first + 1, text.length - 4);
        // And does not run into the window's edge or a scroll bar.
        EXPECT_GT(ink.first, 0);
        EXPECT_LT(ink.second, (text.rows ? band.height : band.width) - 1);
    }
}

TEST_F(DisplayFrameTest, FontsStartLargerThanThePlotDefaults)
{
    // A plot control made fresh on the frame carries the library's default fonts; the frame's
    // title font is 4 points larger and its axis-label font 2 points larger.
    wxPlotCtrl* fresh = new wxPlotCtrl(frame);
    EXPECT_EQ(plot->GetPlotTitleFont().GetPointSize(), fresh->GetPlotTitleFont().GetPointSize() + 4);
    EXPECT_EQ(plot->GetAxisLabelFont().GetPointSize(), fresh->GetAxisLabelFont().GetPointSize() + 2);
    fresh->Destroy();
}

TEST_F(DisplayFrameTest, ACurveThatIsNotOkIsStoredButNotShown)
{
    // A path built from a single pair is not Ok, so SetLinearCurve returns false.
    MotionPathCurve onePair;
    onePair.SetMotionPath(new ArrayBasedMotionPath({4.0}, {1.0}));
    EXPECT_FALSE(frame->SetLinearCurve(onePair, true, false));
    // The frame still keeps the new curve as its linear member.
    EXPECT_EQ(frame->GetLinearCurve()->GetRefData(), onePair.GetRefData());
    // The plot still shows the curve it had.
    ASSERT_EQ(plot->GetCurveCount(), 2);
    // The plot keeps drawing the former linear data, and the points stay active.
    EXPECT_EQ(plot->GetCurve(0)->GetRefData(), curves.linear.GetRefData());
    EXPECT_EQ(plot->GetActiveIndex(), 1);
}

// ---- The "Plot" menu ----

TEST_F(DisplayFrameTest, PlotMenuStepsChangeTheCurveList)
{
    struct Step {
        int id;
        bool checked;
        std::vector<std::string> shown;
        int active;
    };
    // Ticking smooth appends it after the points and makes it active (2). Unticking linear removes
    // index 0, so smooth moves to 1 and stays active. Unticking smooth leaves the points alone at
    // 0. Ticking linear again appends it after the points (1): a curve shown again goes to the end
    // and becomes active.
    const Step steps[] = {
        {DF::ID_SMOOTH_PLOT, true, {"linear", "points", "smooth"}, 2},
        {DF::ID_LINEAR_PLOT, false, {"points", "smooth"}, 1},
        {DF::ID_SMOOTH_PLOT, false, {"points"}, 0},
        {DF::ID_LINEAR_PLOT, true, {"points", "linear"}, 1},
        {DF::ID_SMOOTH_PLOT, true, {"points", "linear", "smooth"}, 2},
        {DF::ID_SMOOTH_PLOT, false, {"points", "linear"}, 1},
    };
    for (const Step& step : steps) {
        // Each step starts from the list the step before it left.
        Check(step.id, step.checked);
        EXPECT_EQ(Shown(), step.shown) << "after item " << step.id << " set to " << step.checked;
        EXPECT_EQ(plot->GetActiveIndex(), step.active) << "after item " << step.id;
    }
}

// The Delete key in the plot removes its active curve; the "Plot" menu
// unticks it, and ticking the item brings the curve back.
TEST_F(DisplayFrameTest, ThePlotMenuFollowsCurvesDeletedInThePlot)
{
    // Makes activeIndex the active curve, then sends Delete to the plot area, which removes the
    // active curve.
    auto pressDelete = [this](int activeIndex) {
        plot->SetActiveIndex(activeIndex);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = WXK_DELETE;
        key.SetEventObject(plot->GetAreaWindow());
        plot->GetAreaWindow()->GetEventHandler()->ProcessEvent(key);
    };
    wxMenu* menu = frame->GetPlotMenu();

    pressDelete(0);  // the linear curve
    EXPECT_EQ(Shown(), (std::vector<std::string>{"points"}));
    EXPECT_FALSE(menu->IsChecked(DF::ID_LINEAR_PLOT));
    // Deleting a curve in the plot unticks its item; the smooth item stays unticked because that
    // curve was never shown.
    EXPECT_FALSE(menu->IsChecked(DF::ID_SMOOTH_PLOT));
    EXPECT_TRUE(menu->IsChecked(DF::ID_SHOW_POINTS));

    Check(DF::ID_LINEAR_PLOT, true);
    // The linear curve, shown again, goes after the points.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"points", "linear"}));

    pressDelete(0);  // the points
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear"}));
    EXPECT_TRUE(menu->IsChecked(DF::ID_LINEAR_PLOT));
    // Deleting the points unticks the show-points item.
    EXPECT_FALSE(menu->IsChecked(DF::ID_SHOW_POINTS));

    Check(DF::ID_SHOW_POINTS, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear", "points"}));
    // Ticking the item brings the points curve back with symbols on.
    EXPECT_TRUE(plot->GetDrawSymbols());

    Check(DF::ID_SMOOTH_PLOT, true);
    pressDelete(2);  // the smooth curve
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear", "points"}));
    EXPECT_FALSE(menu->IsChecked(DF::ID_SMOOTH_PLOT));
    EXPECT_TRUE(menu->IsChecked(DF::ID_LINEAR_PLOT));
}

TEST_F(DisplayFrameTest, ShowPointsOnlyHidesTheSymbols)
{
    // Unticking show points turns off symbol drawing but keeps the points curve in the list,
    // unlike Delete in the plot.
    Check(DF::ID_SHOW_POINTS, false);
    EXPECT_FALSE(plot->GetDrawSymbols());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear", "points"}));
    Check(DF::ID_SHOW_POINTS, true);
    EXPECT_TRUE(plot->GetDrawSymbols());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"linear", "points"}));
}

// ---- Colours ----

TEST_F(DisplayFrameTest, EachColourCommandChangesWhatItShouldAndNothingElse)
{
    const wxColour chosen(12, 34, 56);
    struct Case {
        int id;
        const char* startsAt;  // which colour the question starts from
        std::vector<std::string> changes;
    };
    // Each case names the colour the chooser must be offered first and the Look fields that must
    // come out as the chosen colour; every other field must stay as it was.
    const Case cases[] = {
        {DF::ID_BACKGROUND_COLOUR, "background", {"background"}},
        {DF::ID_GRID_COLOUR, "grid", {"grid"}},
        {DF::ID_TEXT_COLOUR, "axis", {"axis", "axisLabel"}},
        {DF::ID_TITLE_COLOUR, "title", {"title", "key"}},
        {DF::ID_CURVE_COLOUR, "title", {"linear", "smooth"}},
    };
    for (const Case& c : cases) {
        // Start from distinct colours so a start colour can be told apart.
        plot->SetBackgroundColour(wxColour(250, 250, 240));
        plot->SetGridColour(wxColour(200, 200, 201));
        plot->SetAxisColour(wxColour(1, 2, 3));
        plot->SetAxisLabelColour(wxColour(4, 5, 6));
        plot->SetPlotTitleColour(wxColour(7, 8, 9));
        plot->SetKeyColour(wxColour(10, 11, 12));
        const Look before = Snapshot();
        // Maps each startsAt name to the value that colour had just before the command.
        const std::map<std::string, wxColour> starts = {{"background", before.background},
                                                         {"grid", before.grid},
                                                         {"axis", before.axis},
                                                         {"title", before.title}};
        std::vector<wxColour> asked;
        // The installed chooser takes the place of the colour dialog: it checks the parent,
        // records the starting colour and answers chosen.
        DisplayFrame::SetColourChooser([&](wxWindow* parent, const wxColour& start) {
            EXPECT_EQ(parent, frame);
            asked.push_back(start);
            return chosen;
        });
        Menu(c.id);
        // Each command asks exactly one question.
        ASSERT_EQ(asked.size(), 1u) << "item " << c.id;
        EXPECT_EQ(asked[0], starts.at(c.startsAt)) << "item " << c.id;

        const Look after = Snapshot();
        // A field listed in changes must now be the chosen colour, and any other field must equal
        // its earlier value.
        auto expect = [&](const std::string& name, const wxColour& was, const wxColour& now) {
            const bool changes = std::find(c.changes.begin(), c.changes.end(), name) != c.changes.end();
            EXPECT_EQ(now, changes ? chosen : was) << name << " after item " << c.id;
        };
        expect("background", before.background, after.background);
        expect("grid", before.grid, after.grid);
        expect("axis", before.axis, after.axis);
        expect("axisLabel", before.axisLabel, after.axisLabel);
        expect("title", before.title, after.title);
        expect("key", before.key, after.key);
        // All three pen states of each curve are checked; the point pens are listed in no case, so
        // they must never change.
        for (int s = 0; s < 3; ++s) {
            expect("linear", before.linearPen[s], after.linearPen[s]);
            expect("smooth", before.smoothPen[s], after.smoothPen[s]);
            expect("points", before.pointPen[s], after.pointPen[s]);
        }
        // Colour commands leave the font sizes alone.
        EXPECT_EQ(after.titleSize, before.titleSize);
        EXPECT_EQ(after.axisSize, before.axisSize);
        EXPECT_EQ(after.labelSize, before.labelSize);
    }
}

TEST_F(DisplayFrameTest, ACancelledColourQuestionChangesNothing)
{
    const Look before = Snapshot();
    // The chooser answers with a null colour for every question.
    DisplayFrame::SetColourChooser([](wxWindow*, const wxColour&) { return wxNullColour; });
    // Sends each id from ID_BACKGROUND_COLOUR through ID_CURVE_COLOUR.
    for (int id = DF::ID_BACKGROUND_COLOUR; id <= DF::ID_CURVE_COLOUR; ++id)
        Menu(id);
    const Look after = Snapshot();
    EXPECT_EQ(after.background, before.background);
    EXPECT_EQ(after.grid, before.grid);
    EXPECT_EQ(after.axis, before.axis);
    EXPECT_EQ(after.axisLabel, before.axisLabel);
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.key, before.key);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(after.linearPen[s], before.linearPen[s]);
        EXPECT_EQ(after.smoothPen[s], before.smoothPen[s]);
    }
}

TEST_F(DisplayFrameTest, CurveColourReachesTheSmoothCurveWhenItIsShownLater)
{
    const wxColour chosen(200, 10, 20);
    DisplayFrame::SetColourChooser([&](wxWindow*, const wxColour&) { return chosen; });
    // The colour is chosen while the smooth curve is still hidden.
    Menu(DF::ID_CURVE_COLOUR);
    Check(DF::ID_SMOOTH_PLOT, true);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"linear", "points", "smooth"}));
    // Index 0 is linear, 1 the points and 2 smooth: both curves carry the chosen colour at width 1
    // in every state, and the points do not.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(plot->GetCurve(0)->GetPen(s).ToColour(), chosen);
        EXPECT_EQ(plot->GetCurve(2)->GetPen(s).ToColour(), chosen);
        EXPECT_EQ(plot->GetCurve(2)->GetPen(s).GetWidth(), 1);
        EXPECT_NE(plot->GetCurve(1)->GetPen(s).ToColour(), chosen);
    }
    // A fresh pen for every state and curve: changing one leaves the others.
    frame->GetLinearCurve()->GetPen(0).SetWidth(5);
    // The other state of the same curve and the same state of the other curve keep width 1.
    EXPECT_EQ(frame->GetLinearCurve()->GetPen(1).GetWidth(), 1);
    EXPECT_EQ(frame->GetSmoothCurve()->GetPen(0).GetWidth(), 1);
}

// ---- Fonts ----

TEST_F(DisplayFrameTest, EachFontCommandChangesOnlyItsFont)
{
    struct Case {
        int id;
        // Points at the Look field where this command's font size should land.
        int Look::*size;
    };
    const Case cases[] = {
        {DF::ID_AXIS_LABEL_FONT, &Look::labelSize},
        {DF::ID_TITLE_FONT, &Look::titleSize},
        {DF::ID_AXIS_FONT, &Look::axisSize},
    };
    for (const Case& c : cases) {
        const Look before = Snapshot();
        // Seven points above the current size, so the new size cannot be mistaken for the old one.
        const int size = before.*(c.size) + 7;
        wxFont font(wxFontInfo(size).Family(wxFONTFAMILY_SWISS));
        wxTEST_DIALOG(Menu(c.id), ChooseFont(font));
        const Look after = Snapshot();
        // Only the matching size changes; the other two stay as they were.
        for (int Look::*field : {&Look::labelSize, &Look::titleSize, &Look::axisSize}) {
            EXPECT_EQ(after.*field, field == c.size ? size : before.*field) << "item " << c.id;
        }
        // Font commands leave the title and axis colours alone.
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.axis, before.axis);
    }
}

TEST_F(DisplayFrameTest, ACancelledFontDialogChangesNothing)
{
    const Look before = Snapshot();
    wxFont font(wxFontInfo(40).Family(wxFONTFAMILY_SWISS));
    // A font is placed in the dialog's data but the answer is Cancel, so the title size must not
    // change.
    wxTEST_DIALOG(Menu(DF::ID_TITLE_FONT), ChooseFont(font, wxID_CANCEL));
    EXPECT_EQ(Snapshot().titleSize, before.titleSize);
}

// ---- Image export ----

struct PngHeader {
    // signature is true only for the PNG signature followed by an IHDR chunk type; for a file
    // under 33 bytes every field keeps its default.
    bool signature = false;
    unsigned width = 0, height = 0;
    int bitDepth = -1, colourType = -1;
};

PngHeader ReadPngHeader(const std::string& bytes)
{
    PngHeader h;
    // 33 bytes are 8 of signature, 4 of chunk length, 4 of chunk type, 13 of IHDR data and 4 of
    // CRC.
    if (bytes.size() < 33)
        return h;
    h.signature = bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && bytes.compare(12, 4, "IHDR") == 0;
    auto byte = [&](size_t at) { return unsigned(static_cast<unsigned char>(bytes[at])); };
    // Big-endian, as PNG stores integers: the bytes 00 00 03 20 give 800.
    auto be32 = [&](size_t at) { return (byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3); };
    // The IHDR data starts at byte 16: width, then height at 20, bit depth at 24 and colour type
    // at 25.
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = int(byte(24));
    h.colourType = int(byte(25));
    return h;
}

TEST_F(DisplayFrameTest, SaveWritesTheExactPathAsAnRgbPngOfTheChosenSize)
{
    const wxColour background(10, 200, 30);
    // A distinct background, which both corners of the image must show.
    plot->SetBackgroundColour(background);
    // Zoom, view and font sizes are recorded to show that the export leaves the window's plot as
    // it was.
    const wxPoint2DDouble zoom = plot->GetZoom();
    const wxRect2DDouble view = plot->GetViewRect();
    const Look before = Snapshot();

    testsupport::TempDir dir;
    const wxString path = dir.File("graph");  // no extension
    SaveThroughMenu("800", "600", path);

    ASSERT_TRUE(wxFileExists(path));
    // The name is used exactly as given, with no extension added.
    EXPECT_FALSE(wxFileExists(path + ".png"));
    const PngHeader header = ReadPngHeader(testsupport::ReadFileBytes(path));
    EXPECT_TRUE(header.signature);
    EXPECT_EQ(header.width, 800u);
    EXPECT_EQ(header.height, 600u);
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, 2);  // RGB, no alpha, no palette

    wxImage image(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(799, 599)}) {
        EXPECT_EQ(wxColour(image.GetRed(corner.x, corner.y), image.GetGreen(corner.x, corner.y),
                           image.GetBlue(corner.x, corner.y)),
                  background)
            << corner.x << "," << corner.y;
    }
    // Something was drawn besides the background.
    int drawn = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            drawn += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != background;
    // More than 500 pixels differ from the background, so the image is more than an empty fill.
    EXPECT_GT(drawn, 500);

    // The window's plot is untouched.
    EXPECT_EQ(plot->GetZoom(), zoom);
    EXPECT_EQ(plot->GetViewRect(), view);
    const Look after = Snapshot();
    EXPECT_EQ(after.titleSize, before.titleSize);
    EXPECT_EQ(after.axisSize, before.axisSize);
    EXPECT_EQ(after.labelSize, before.labelSize);
}

TEST_F(DisplayFrameTest, TheResolutionDialogOffersTheWindowSizeAndCanBeCancelled)
{
    // Only the resolution dialog is expected here, so the export must end at its Cancel.
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "800", "600", wxID_CANCEL));
    // A cancelled file dialog stops silently.
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "800", "600"),
                  wxExpectModal<wxFileDialog>("", wxID_CANCEL));
}

// The file dialog is built by the first export that asks for a name, on the
// graph window, and reused after: built earlier, it stacked with the
// calculator and brought it to the front.
TEST_F(DisplayFrameTest, TheFileDialogIsBuiltOnFirstUseAndThenKept)
{
    // No file dialog exists before the first export.
    EXPECT_EQ(frame->GetPngFileDialog(), nullptr);
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "800", "600", wxID_CANCEL));
    // Cancelling at the resolution dialog does not create it.
    EXPECT_EQ(frame->GetPngFileDialog(), nullptr);
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "800", "600"),
                  wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    wxFileDialog* dialog = frame->GetPngFileDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog belongs to the graph window, filters to PNG, and is a save dialog without its own
    // overwrite question.
    EXPECT_EQ(dialog->GetParent(), frame);
    EXPECT_EQ(dialog->GetWildcard(), "*.png");
    EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
    EXPECT_FALSE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "800", "600"),
                  wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    // The third export reuses the same dialog object.
    EXPECT_EQ(frame->GetPngFileDialog(), dialog);
}

// Typing a width, Tab and a height is all it takes.
TEST_F(DisplayFrameTest, TheResolutionDialogOpensWithTheWidthSelected)
{
    // Shown without a modal loop, so focus and selection can be read while it is open.
    wxDialog* dialog = frame->GetResolutionDialog();
    frame->GetWidthEntry()->ChangeValue("1234");
    dialog->Show();
    testsupport::FlushEvents();
    EXPECT_EQ(wxWindow::FindFocus(), frame->GetWidthEntry());
    long from = 0;
    long to = 0;
    frame->GetWidthEntry()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // All four characters of the text are selected, so typing replaces them.
    EXPECT_EQ(to, 4);
    dialog->Hide();
    testsupport::FlushEvents();
}

TEST_F(DisplayFrameTest, SizesThatAreNotUsableAreRefusedBeforeTheFileDialog)
{
    struct Case {
        const char* w;
        const char* h;
        const char* message;
    };
    // Texts must be whole decimal integers: 12.5, letters, an empty text and a number past the
    // range of long are all "not a number", while zero and negatives are numbers below 1. A case
    // with no message is a number the size check refuses, and the test expects the same text
    // CheckImageSize gives for 100000 by 1.
    const Case cases[] = {
        {"12.5", "600", "Width is not a number!"},
        {"abc", "600", "Width is not a number!"},
        {"", "600", "Width is not a number!"},
        {"800", "x", "Height is not a number!"},
        {"0", "600", "Width must be at least 1!"},
        {"-5", "600", "Width must be at least 1!"},
        {"800", "0", "Height must be at least 1!"},
        {"100000", "600", nullptr},
        {"30000", "30000", nullptr},
        {"99999999999999999999", "600", "Width is not a number!"},
    };
    for (const Case& c : cases) {
        const wxString message = c.message ? wxString(c.message) : DisplayFrame::CheckImageSize(100000, 1);
        // Each case opens only the resolution dialog and a message box; the file dialog is never
        // reached.
        wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", c.w, c.h),
                      testsupport::ExpectMessageBox(message));
    }
    // Only what the toolkit cannot make is refused before trying: larger
    // sizes are tried, and refused only when the memory is not there.
    const struct {
        long w, h;
        bool accepted;
    } sizes[] = {
        {1, 1, true},
        {8000, 7000, true},
        {20000, 20000, true},
        {DisplayFrame::MAX_IMAGE_SIDE, 1, true},
        {1, DisplayFrame::MAX_IMAGE_SIDE, true},
        {DisplayFrame::MAX_IMAGE_SIDE + 1, 1, false},
        {1, DisplayFrame::MAX_IMAGE_SIDE + 1, false},
        {30000, 30000, false},
        {2147483647L, 2147483647L, false},
    };
    // An empty message means accepted. Either side may reach MAX_IMAGE_SIDE but not pass it; 20000
    // by 20000 passes, while 30000 by 30000 and 2147483647 by 2147483647 fail.
    for (const auto& size : sizes)
        EXPECT_EQ(DisplayFrame::CheckImageSize(size.w, size.h).empty(), size.accepted) << size.w << " x " << size.h;
}

TEST_F(DisplayFrameTest, AnImageThatCannotBeWrittenIsReported)
{
    testsupport::TempDir dir;
    const wxString path = dir.File("missing-folder/graph.png");
    // The folder does not exist, so writing fails, and the message names the path after a line
    // break.
    wxTEST_DIALOG(Menu(DF::ID_SAVE_PNG), ExpectResolution(frame, "500", "400", "300", "200"),
                  wxExpectModal<wxFileDialog>(path),
                  testsupport::ExpectMessageBox(wxString::Format("The image could not be written to\n%s", path)));
    EXPECT_FALSE(wxFileExists(path));
}

// ---- Printing ----

TEST_F(DisplayFrameTest, PrintPreviewOpensANonModalFrame)
{
    Menu(DF::ID_PRINT_PREVIEW);
    // The preview is a top-level frame of its own.
    wxPreviewFrame* preview = testsupport::FindTopLevel<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Plot print preview");
    // The graph window still takes input.
    EXPECT_TRUE(frame->IsEnabled());
    // Large enough for the whole page (within the display), centred on the
    // graph window as far as the display allows.
    testsupport::FlushEvents();
    const wxRect display = wxGetClientDisplayRect();
    const wxSize size = preview->GetSize();
    const wxRect window = frame->GetScreenRect();
    // Centred on the graph window, then clamped into the display. With a display from 0 to 1919, a
    // window at x 600 and 500 wide, and a preview 800 wide, x is 600 + (500 - 800) / 2 = 450,
    // which lies between 0 and 1920 - 800 = 1120.
    const int x = std::max(display.x, std::min(window.x + (window.width - size.x) / 2, display.GetRight() + 1 - size.x));
    const int y = std::max(display.y, std::min(window.y + (window.height - size.y) / 2, display.GetBottom() + 1 - size.y));
    // Two pixels of slack in each direction.
    EXPECT_NEAR(preview->GetRect().x, x, 2);
    EXPECT_NEAR(preview->GetRect().y, y, 2);

    // A window manager that puts it elsewhere as it opens (openbox, now and
    // then) is undone.
    {
        testsupport::AnswerNativeDialogs strays({"GtkMessageDialog"}, -5);
        // Moved to a corner and given 400 ms, the preview must be back at the computed place.
        preview->Move(0, 0);
        testsupport::RunToolkitFor(400);
    }
    EXPECT_NEAR(preview->GetRect().x, x, 2);
    EXPECT_NEAR(preview->GetRect().y, y, 2);
    preview->Destroy();
    testsupport::FlushEvents();
}

// The preview opens showing a whole page at its first zoom, inside the work
// area, and says nothing on the console while it opens.
TEST_F(DisplayFrameTest, PrintPreviewShowsAWholePageAndWritesNoWarning)
{
    std::string written;
    {
        // Keeps everything written to standard error while the preview opens and runs for 500 ms.
        testsupport::StderrCapture capture;
        Menu(DF::ID_PRINT_PREVIEW);
        testsupport::RunToolkitFor(500);
        written = capture.Text();
    }
    EXPECT_EQ(written, "");
    wxPreviewFrame* preview = testsupport::FindTopLevel<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    wxPreviewCanvas* canvas = nullptr;
    for (wxWindow* child : preview->GetChildren()) {
        if (wxPreviewCanvas* found = dynamic_cast<wxPreviewCanvas*>(child))
            canvas = found;
    }
    ASSERT_NE(canvas, nullptr);
    // The canvas's virtual size is the page at its first zoom; a client area at least that large
    // shows the whole page without scrolling.
    const wxSize page = canvas->GetVirtualSize();
    EXPECT_GE(canvas->GetClientSize().x, page.x);
    EXPECT_GE(canvas->GetClientSize().y, page.y);
    // The whole preview frame lies inside the work area.
    EXPECT_TRUE(wxGetClientDisplayRect().Contains(preview->GetRect()));
    preview->Destroy();
    testsupport::FlushEvents();
}

TEST_F(DisplayFrameTest, AnOpenPreviewGoesWithTheGraphWindow)
{
    Menu(DF::ID_PRINT_PREVIEW);
    // The weak reference becomes null once the preview is destroyed.
    wxWeakRef<wxWindow> preview = testsupport::FindTopLevel<wxPreviewFrame>();
    ASSERT_TRUE(preview);
    frame->Close();
    testsupport::FlushEvents();
    // The window is already gone, so TearDown is left nothing to destroy.
    frame = nullptr;
    EXPECT_FALSE(preview);
}

TEST_F(DisplayFrameTest, ExitClosesTheWindow)
{
    // Exit closes and destroys the window once pending events have run.
    wxWeakRef<DisplayFrame> ref(frame);
    Menu(DF::ID_EXIT);
    testsupport::FlushEvents();
    EXPECT_FALSE(ref);
    frame = nullptr;
}

}  // namespace

namespace {

// Zoomed by keys as soon as it opens, a graph window's scroll bars show the
// view's share of the whole: thumbs a fraction of the bars' lengths, in the
// bars' settings and on the display.
TEST(GraphWindowScrollBars, OnScreenThumbsShowTheViewsShareAfterKeyZooms)
{
    // Two key sequences, each tried on three fresh windows; 'e' zooms in, as
    // ThePlotAnswersKeysAndRetypesItsTitle shows.
    for (const char* keys : {"eee", "dddd"}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(keys) + " round " + std::to_string(round));
            DisplayFrame* frame = testsupport::NewGraphWindow({0, 1, 2, 3, 4}, {0, 10, 25, 30, 50});
            wxPlotCtrl* plot = frame->GetPlotCtrl();
            for (const char* key = keys; *key; ++key) {
                wxKeyEvent e(wxEVT_CHAR);
                // Both the key code and the Unicode character are set, so a handler that reads
                // either one sees the key.
                e.m_keyCode = e.m_uniChar = *key;
                e.SetEventObject(plot->GetAreaWindow());
                plot->GetAreaWindow()->GetEventHandler()->ProcessEvent(e);
                testsupport::FlushEvents();
            }
            testsupport::RunToolkitFor(100);
            const wxRect2DDouble view = plot->GetViewRect();
            const wxRect2DDouble whole = plot->GetCurveBoundingRect();
            for (const wxScrollBar* bar : {plot->GetXScrollBar(), plot->GetYScrollBar()}) {
                const bool x = bar == plot->GetXScrollBar();
                // share is the fraction of the curves' whole extent that the view covers; at 1 or
                // more the thumb fills the bar.
                const double share = x ? view.m_width / whole.m_width : view.m_height / whole.m_height;
                ASSERT_GT(bar->GetRange(), 0);
                // Thumb over range must match the share within 0.02: a view a quarter as wide as
                // the whole gives a thumb a quarter of the range.
                EXPECT_NEAR(double(bar->GetThumbSize()) / bar->GetRange(), std::min(1.0, share), 0.02)
                    << (x ? "x" : "y") << " thumb " << bar->GetThumbSize() << " of " << bar->GetRange();
                // As the display shows it: the slider's run of dark pixels
                // along the bar's middle line.
                wxScrollBar* shownBar = const_cast<wxScrollBar*>(bar);
                const wxSize size = shownBar->GetClientSize();
                // One line of pixels along the bar's middle, skipped when the display cannot
                // return pixels.
                const wxImage line = testsupport::ShownPixels(
                    shownBar, x ? wxRect(0, size.y / 2, size.x, 1) : wxRect(size.x / 2, 0, 1, size.y));
                if (!line.IsOk())
                    continue;
                int dark = 0;
                const int length = x ? size.x : size.y;
                for (int i = 0; i < length; ++i) {
                    const int px = x ? i : 0, py = x ? 0 : i;
                    // Pixels with red below 160 count as the slider.
                    dark += line.GetRed(px, py) < 160;
                }
                // The dark run may exceed the share by at most a tenth of the bar's length.
                EXPECT_LT(dark, length * (std::min(1.0, share) + 0.1))
                    << (x ? "x" : "y") << " slider " << dark << " of " << length << " px";
            }
            // Destroyed at once, so the next round starts with a single window.
            testsupport::DestroyNow(frame);
        }
    }
}

}  // namespace
