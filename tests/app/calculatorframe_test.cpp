/*
 * Drives a CalculatorFrame through its menus, buttons, entries, unit radio box and file dialogs,
 * and checks the point table, the list control, the converted copy, the results and the saved or
 * read files. The fixture builds a shown frame for each test and registers a guard that fails on
 * any unexpected dialog. Helpers raise the wx events directly instead of simulating input, and
 * wxTEST_DIALOG answers each expected modal dialog. Points() cross-checks the table against the
 * list every time the table is read. The file tests work in a temporary folder and inject failures
 * through file size limits and FileFaults.
 */
#include "app/calculatorframe.h"
#include "app/calculatorwindow.h"
#include "app/pointrows.h"

#include "plotkit/data/filereplace.h"
#include "support/filefaults.h"
#include "support/testsupport.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef CalculatorFrame CF;
using calculatortest::Rows;
using calculatortest::TableRows;

// A message box of the calculator, answered with OK after checking its text.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    // m_description names this expectation in the messages wxTEST_DIALOG prints when it is not
    // met.
    explicit ExpectMessage(const wxString& text) : m_text(text) { m_description = "message \"" + text + "\""; }

protected:
    // Checks the text, the caption, that only OK is offered on a centred box, and that the box
    // belongs to a calculator frame. It then answers as if OK were pressed.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage().ToStdString(), m_text.ToStdString());
        EXPECT_EQ(dialog->GetCaption().ToStdString(), "Message");
        // Only the button and centring bits are compared, so icon flags do not matter.
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxCENTRE),
                  long(wxOK | wxCENTRE));
        EXPECT_NE(dynamic_cast<CalculatorFrame*>(dialog->GetParent()), nullptr);
        return wxID_OK;
    }

private:
    wxString m_text;
};

class CalculatorFrameTest : public ::testing::Test {
protected:
    // The guard is registered before the frame is built, so a dialog raised during construction
    // also fails the test. Events are flushed so that showing and layout are finished before a
    // test reads sizes.
    void SetUp() override
    {
        m_guard.Register();
        frame = calculatortest::NewCalculatorFrame();
        frame->Show();
        testsupport::FlushEvents();
    }
    // frame is null when a test has already destroyed it itself, as the exit test does. The guard
    // is unregistered only after the frame has gone.
    void TearDown() override
    {
        if (frame)
            testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    // dynamic_cast yields null both for a missing id and for a control of another type, and both
    // are reported with the id.
    template <class T>
    T* Get(int id) const
    {
        T* window = dynamic_cast<T*>(frame->FindWindow(id));
        EXPECT_NE(window, nullptr) << "no control with id " << id;
        return window;
    }
    std::string Text(int id) const { return Get<wxTextCtrl>(id)->GetValue().ToStdString(); }
    // Uses FindWindow without a type check, so it reads the label of any kind of window.
    std::string Label(int id) const { return frame->FindWindow(id)->GetLabel().ToStdString(); }

    void Click(int id) { calculatortest::Click(frame, id); }
    // Sends the menu command straight to the frame's handler, synchronously, without going through
    // the menu bar.
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // ChangeValue, unlike SetValue, emits no wxEVT_TEXT, so the entries change without running any
    // text handler of the frame.
    void Enter(const wxString& displacement, const wxString& force)
    {
        frame->GetDisplacementEntry()->ChangeValue(displacement);
        frame->GetForceEntry()->ChangeValue(force);
    }
    void Add(const wxString& displacement, const wxString& force)
    {
        Enter(displacement, force);
        Click(CF::ID_ADD);
    }
    // SetSelection emits no event, so the wxEVT_RADIOBOX that a click would produce is sent by
    // hand, with the new selection as its int.
    void SelectUnits(int selection)
    {
        wxRadioBox* radio = Get<wxRadioBox>(CF::ID_UNITS);
        radio->SetSelection(selection);
        wxCommandEvent event(wxEVT_RADIOBOX, CF::ID_UNITS);
        event.SetInt(selection);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    int Units() const { return Get<wxRadioBox>(CF::ID_UNITS)->GetSelection(); }
    // The frame reacts to this the same way it reacts to a user selecting the row, copying the row
    // into the entries (see SelectingARowCopiesItIntoTheEntries).
    void SelectRow(long row)
    {
        frame->GetPointList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Searching from -1 finds the first selected row; the result is -1 when no row is selected.
    long SelectedRow() const
    {
        return frame->GetPointList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    Rows ListRows() const
    {
        Rows rows;
        wxListCtrl* list = frame->GetPointList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.emplace_back(list->GetItemText(i, 0).ToStdString(), list->GetItemText(i, 1).ToStdString());
        return rows;
    }
    // The list must always mirror the table.
    Rows Points() const
    {
        // Formats the map through TableRows and checks that the list shows the same texts in the
        // same order. The table rows are returned so a caller can check both at once.
        const Rows rows = TableRows(frame->GetPoints());
        EXPECT_EQ(ListRows(), rows);
        return rows;
    }
    void SetResults(const wxString& energy, const wxString& perForce)
    {
        Get<wxTextCtrl>(CF::ID_ENERGY)->ChangeValue(energy);
        Get<wxTextCtrl>(CF::ID_ENERGY_PER_FORCE)->ChangeValue(perForce);
    }
    std::pair<std::string, std::string> Results() const
    {
        return {Text(CF::ID_ENERGY), Text(CF::ID_ENERGY_PER_FORCE)};
    }

    // Only the file dialog is expected here, so any message box raised by the save fails the test.
    void SaveTo(const wxString& path)
    {
        wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path));
    }
    void OpenFrom(const wxString& path)
    {
        wxTEST_DIALOG(Click(CF::ID_OPEN), wxExpectModal<wxFileDialog>(path));
    }

    // Public so that a test can replace the frame or set it to null after destroying it.
    CalculatorFrame* frame = nullptr;

private:
    // Fails the test on any modal dialog that no wxTEST_DIALOG expected.
    testsupport::FailOnUnexpectedDialog m_guard;
};

// ---- Window, controls and menus ----

TEST_F(CalculatorFrameTest, StartsWithItsInitialTextsAndAnEmptyEnglishTable)
{
    EXPECT_EQ(frame->GetTitle(), "Kelvane");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetPointList()->GetItemCount(), 0);
    EXPECT_EQ(Units(), 0);
    EXPECT_EQ(Label(CF::ID_DISPLACEMENT_LABEL), "Displacement (in)");
    EXPECT_EQ(Label(CF::ID_FORCE_LABEL), "Force (lbs)");
    EXPECT_EQ(Label(CF::ID_ENERGY_LABEL), "Energy (ft*lbs)");
    EXPECT_EQ(Label(CF::ID_ENERGY_PER_FORCE_LABEL), "S.E./P.D.F (ft*lbs/lb)");
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to Metric");
    EXPECT_EQ(Text(CF::ID_TITLE), "Force/Kelvane");
    EXPECT_EQ(Text(CF::ID_X_RESOLUTION), "500");
    EXPECT_EQ(Text(CF::ID_Y_RESOLUTION), "400");
    // No converted copy exists until the first conversion.
    EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
    EXPECT_TRUE(Get<wxTextCtrl>(CF::ID_ENERGY)->HasFlag(wxTE_READONLY));

    wxListCtrl* list = frame->GetPointList();
    ASSERT_EQ(list->GetColumnCount(), 2);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT);
    list->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Displacement");
    EXPECT_EQ(column.GetWidth(), 115);
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_RIGHT);
    list->GetColumn(1, column);
    EXPECT_EQ(column.GetText(), "Force");
    EXPECT_EQ(column.GetWidth(), 90);
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_RIGHT);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT) && list->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_EQ(list->GetFont().GetPointSize(), 8);
    EXPECT_EQ(list->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(list->GetFont().GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_FALSE(list->GetFont().GetUnderlined());

    // The file dialogs: no overwrite prompt, so saving replaces a file
    // without asking.
    const wxFileDialog* save = frame->GetSaveDialog();
    const wxFileDialog* open = frame->GetOpenDialog();
    // Both file dialogs share the same prompt text.
    for (const wxFileDialog* dialog : {save, open})
        EXPECT_EQ(dialog->GetMessage(), "Choose a file");
    EXPECT_TRUE(save->HasFlag(wxFD_SAVE));
    EXPECT_FALSE(save->HasFlag(wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(open->HasFlag(wxFD_OPEN));
}

// Controls are listed in creation order, which is the panel's tab order. Two children share id
// 1303, so the check goes by position rather than by FindWindow.
TEST_F(CalculatorFrameTest, ControlsAreCreatedInTabOrderWithTheirIdsAndTexts)
{
    const struct {
        int id;
        const char* label;
    } expected[] = {
        {1106, "Add"}, {1104, "Update"}, {1105, "Remove"}, {1101, "New"}, {1103, "Open"},
        {1102, "Save"}, {1501, nullptr}, {1303, nullptr}, {1303, nullptr},
        {1204, "Displacement (in)"}, {1203, "Force (lbs)"}, {1402, "Data Fields"}, {1601, "Units"},
        {1107, "Convert to Metric"}, {1403, "Convert Data"}, {1100, "Generate"}, {1304, nullptr},
        {1205, "Graph Title"}, {1206, "Initial Resolution"}, {1207, "x"}, {1301, nullptr},
        {1302, nullptr}, {1404, "Graph"}, {1109, "Calculate"}, {1208, "Energy (ft*lbs)"},
        {1209, "S.E./P.D.F (ft*lbs/lb)"}, {1305, nullptr}, {1306, nullptr}, {1405, "Results"},
        {1401, "Data"}, {1110, "Exit"},
    };
    wxWindow* panel = frame->FindWindow(CF::ID_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "panel");
    const wxWindowList& children = panel->GetChildren();
    // The count must match exactly, so an added or removed control fails here before the loop
    // runs.
    ASSERT_EQ(children.size(), sizeof expected / sizeof expected[0]);
    size_t i = 0;
    for (wxWindow* child : children) {
        EXPECT_EQ(child->GetId(), expected[i].id) << "control " << i;
        // A null label skips the check for text entries, whose label is their current text.
        if (expected[i].label) {
            EXPECT_EQ(child->GetLabel(), expected[i].label) << "control " << i;
        }
        ++i;
    }
    wxRadioBox* radio = Get<wxRadioBox>(CF::ID_UNITS);
    EXPECT_EQ(radio->GetString(0), "English");
    EXPECT_EQ(radio->GetString(1), "Metric");
    EXPECT_EQ(radio->GetRowCount(), 2);
    // Add is the panel's default button.
    EXPECT_EQ(frame->GetDefaultItem(), frame->FindWindow(CF::ID_ADD));
}

TEST_F(CalculatorFrameTest, MenusHoldTheirItemsInOrder)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "About");
    const struct {
        int id;
        const char* text;
    } file[] = {{1001, "&New\tCtrl+N"}, {1002, "&Open\tCtrl+O"}, {1003, "&Save\tCtrl+S"}, {1004, "E&xit\tCtrl+Q"}};
    wxMenu* fileMenu = bar->GetMenu(0);
    ASSERT_EQ(fileMenu->GetMenuItemCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        wxMenuItem* item = fileMenu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), file[i].id);
        // Item labels keep the mnemonic ampersand, and the accelerator follows a tab.
        EXPECT_EQ(item->GetItemLabel(), file[i].text);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
    }
    wxMenu* aboutMenu = bar->GetMenu(1);
    ASSERT_EQ(aboutMenu->GetMenuItemCount(), 1u);
    EXPECT_EQ(aboutMenu->FindItemByPosition(0)->GetId(), 1005);
    EXPECT_EQ(aboutMenu->FindItemByPosition(0)->GetItemLabel(), "About");
}

TEST_F(CalculatorFrameTest, OpensAtItsFittedMinimumSizeWithNoLabelClipped)
{
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_EQ(frame->GetSize(), frame->GetMinSize());
    EXPECT_EQ(frame->GetClientSize(), frame->GetSizer()->GetMinSize());

    // InvalidateBestSize forces the best size to be recomputed from the current text, so controls
    // relabelled for Metric are measured with their new labels.
    auto expectUnclipped = [this](const char* when) {
        for (int id : {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1109, 1110, 1203, 1204,
                       1205, 1206, 1207, 1208, 1209}) {
            wxWindow* control = frame->FindWindow(id);
            control->InvalidateBestSize();
            const wxSize natural = control->GetBestSize();
            EXPECT_GE(control->GetSize().x, natural.x) << when << ": control " << id;
            EXPECT_GE(control->GetSize().y, natural.y) << when << ": control " << id;
        }
        for (int id : {1301, 1302, 1304, 1305, 1306}) {
            wxTextCtrl* entry = Get<wxTextCtrl>(id);
            EXPECT_GE(entry->GetSize().y, entry->GetBestSize().y) << when << ": entry " << id;
            // The initial texts show in full.
            const int needed = entry->GetSizeFromTextSize(entry->GetTextExtent(entry->GetValue()).x).x;
            EXPECT_GE(entry->GetSize().x, needed) << when << ": entry " << id;
        }
    };
    expectUnclipped("English");
    // Switching units changes several labels, for example the convert button to "Convert to
    // English", so the check is repeated with the new texts.
    SelectUnits(1);
    testsupport::FlushEvents();
    expectUnclipped("Metric");
}

TEST_F(CalculatorFrameTest, TheListFillsItsColumn)
{
    wxWindow* list = frame->GetPointList();
    wxFlexGridSizer* grid = dynamic_cast<wxFlexGridSizer*>(list->GetContainingSizer());
    ASSERT_NE(grid, nullptr);
    // The list must fill the column both at the minimum width and after widening by 80 pixels.
    for (int wider : {0, 80}) {
        frame->SetSize(frame->GetSize() + wxSize(wider, 0));
        frame->Layout();
        testsupport::FlushEvents();
        // Its border of 5 on both sides, and no blank strip beside it.
        EXPECT_EQ(list->GetSize().x + 10, grid->GetColWidths()[0]) << "wider by " << wider;
    }
}

TEST_F(CalculatorFrameTest, GrowingTheWindowLengthensTheListAndKeepsExitAtTheBottom)
{
    wxWindow* panel = frame->FindWindow(CF::ID_PANEL);
    wxWindow* list = frame->GetPointList();
    wxWindow* exitButton = frame->FindWindow(CF::ID_EXIT);
    const int listHeight = list->GetSize().y;
    frame->SetSize(frame->GetSize() + wxSize(0, 120));
    frame->Layout();
    testsupport::FlushEvents();
    // All 120 added pixels go to the list.
    EXPECT_EQ(list->GetSize().y, listHeight + 120);
    // GetBottom is inclusive, so adding 1 gives the button's height from the top; with the 5-pixel
    // border below it, the result reaches the panel's bottom edge.
    EXPECT_EQ(exitButton->GetRect().GetBottom() + 1 + 5, panel->GetClientSize().y);

    // A size below the minimum is not accepted, and the frame stays at least its minimum size.
    frame->SetSize(frame->GetMinSize() - wxSize(50, 50));
    testsupport::FlushEvents();
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);
}

TEST_F(CalculatorFrameTest, ExitMenuButtonAndCloseBoxDestroyTheWindowWithoutAsking)
{
    // Way 0 is the Exit menu item, way 1 is the Exit button, and way 2 is a non-forced Close as
    // from the close box. After the first way, each way builds a new frame.
    for (int way = 0; way < 3; ++way) {
        if (way > 0) {
            frame = calculatortest::NewCalculatorFrame();
            frame->Show();
        }
        Add("1", "2");  // unsaved points ask nothing
        wxWeakRef<wxFrame> alive(frame);
        if (way == 0)
            Menu(CF::ID_MENU_EXIT);
        else if (way == 1)
            Click(CF::ID_EXIT);
        else
            frame->Close(false);
        testsupport::FlushEvents();
        EXPECT_FALSE(alive) << "way " << way;
        // Cleared so that TearDown does not destroy a frame that is already gone.
        frame = nullptr;
    }
}

// The About box, shown modally, the same box every time.
class ExpectAbout : public wxExpectModalBase<wxDialog, ExpectAbout> {
public:
    explicit ExpectAbout(wxDialog** seen) : m_seen(seen) {}

protected:
    // Records which dialog was shown, so that two showings can be compared by identity.
    int OnInvoked(wxDialog* dialog) const override
    {
        *m_seen = dialog;
        return wxID_OK;
    }

private:
    wxDialog** m_seen;
};

TEST_F(CalculatorFrameTest, AboutShowsTheSameAboutBoxEachTime)
{
    wxDialog* first = nullptr;
    wxDialog* second = nullptr;
    wxTEST_DIALOG(Menu(CF::ID_MENU_ABOUT), ExpectAbout(&first));
    wxTEST_DIALOG(Menu(CF::ID_MENU_ABOUT), ExpectAbout(&second));
    ASSERT_NE(first, nullptr);
    // The same pointer both times means the box is kept and reused rather than rebuilt.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, frame->GetAboutDialog());
    EXPECT_EQ(first->GetTitle(), "About");
    bool found = false;
    // Every static text in the box must carry the expected heading and end with a newline, and at
    // least one such text must exist.
    for (wxWindow* child : first->GetChildren())
        if (wxStaticText* text = dynamic_cast<wxStaticText*>(child)) {
            EXPECT_TRUE(text->GetLabel().StartsWith("Kelvane Calculator\nVersion 0.10\n\n"));
            EXPECT_TRUE(text->GetLabel().EndsWith("\n"));
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_NE(first->FindWindow(wxID_OK), nullptr);
}

// The toolkit turns Enter in an entry into wxEVT_TEXT_ENTER (a simulated key
// would go to whichever test window lies under the shared display's pointer).
TEST_F(CalculatorFrameTest, EnterInAnEntryPressesAdd)
{
    // The casts give the braced list a single element type.
    for (int id : {int(CF::ID_POINT_ENTRY), int(CF::ID_TITLE), int(CF::ID_X_RESOLUTION)}) {
        // New empties the table in each round, so only the single row added by this round is
        // checked.
        Click(CF::ID_NEW);
        Enter("1.5", "3");
        wxTextCtrl* entry = id == CF::ID_POINT_ENTRY ? frame->GetForceEntry() : Get<wxTextCtrl>(id);
        EXPECT_TRUE(entry->HasFlag(wxTE_PROCESS_ENTER));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, entry->GetId());
        enter.SetEventObject(entry);
        // HandleWindowEvent processes the event at the entry, from where the command event travels
        // up to the frame as a real Enter would.
        entry->HandleWindowEvent(enter);
        EXPECT_EQ(Points(), (Rows{{"1.50", "3.00"}})) << "entry " << id;
    }
}

// ---- Point table and list ----

TEST_F(CalculatorFrameTest, AddStoresTwoDecimalValuesInAscendingOrder)
{
    // 0.125 is exact in binary and becomes 0.13, while 2.675 is held as slightly less than 2.675
    // and becomes 2.67. "0x10" is read as hexadecimal 16, and -0.001 rounds to 0.00.
    const struct {
        const char* displacement;
        const char* force;
        const char* row;
    } cases[] = {
        {"3.14159", "20", "3.14"},
        {"0.125", "1", "0.13"},  // an exact half goes up
        {"2.675", "2", "2.67"},  // stored just below the half
        {"  5", "-1.5", "5.00"},  // leading spaces are fine
        {"0x10", "7", "16.00"},   // and so is the C library's hexadecimal
        {"1e-1", "1e2", "0.10"},
        {"-0.001", "0", "0.00"},
    };
    for (const auto& c : cases) {
        Add(c.displacement, c.force);
        // The map key equals the double parsed back from the row's two-decimal text.
        EXPECT_EQ(frame->GetPoints().count(std::stod(c.row)), 1u) << c.displacement;
        EXPECT_TRUE(frame->GetDisplacementEntry()->IsEmpty()) << c.displacement;
        EXPECT_TRUE(frame->GetForceEntry()->IsEmpty()) << c.displacement;
    }
    // Rows sort by numeric key, so 16.00 comes after 5.00.
    EXPECT_EQ(Points(), (Rows{{"0.00", "0.00"}, {"0.10", "100.00"}, {"0.13", "1.00"},
                              {"2.67", "2.00"}, {"3.14", "20.00"}, {"5.00", "-1.50"}, {"16.00", "7.00"}}));
    // The keys are the doubles read back from the two-decimal texts.
    EXPECT_EQ(frame->GetPoints().count(3.14), 1u);
    EXPECT_EQ(frame->GetPoints().at(0.13).force, 1.0);
    // -0.001 is stored under +0.0, not -0.0, so the row shows 0.00 rather than -0.00.
    EXPECT_FALSE(std::signbit(frame->GetPoints().begin()->first));
}

// Refused are trailing spaces, empty text, nan, infinities, 1e400 (beyond the range of a double)
// and a decimal comma. The displacement is checked before the force.
TEST_F(CalculatorFrameTest, EntriesThatAreNotFiniteNumbersAreRefused)
{
    const struct {
        const char* displacement;
        const char* force;
        const char* message;
    } cases[] = {
        {"abc", "1", "Displacement value is not a number!"},
        {"1 ", "1", "Displacement value is not a number!"},  // trailing space
        {"", "1", "Displacement value is not a number!"},
        {"nan", "1", "Displacement value is not a number!"},
        {"inf", "1", "Displacement value is not a number!"},
        {"1e400", "1", "Displacement value is not a number!"},
        {"1,5", "1", "Displacement value is not a number!"},
        {"1", "x", "Force value is not a number!"},
        {"1", "", "Force value is not a number!"},
        {"1", "-nan", "Force value is not a number!"},
        {"1", "-1e999", "Force value is not a number!"},
        {"bad", "bad", "Displacement value is not a number!"},  // the first check wins
    };
    // An existing row lets each refusal be seen to leave the table untouched.
    Add("7", "8");
    for (const auto& c : cases) {
        Enter(c.displacement, c.force);
        wxTEST_DIALOG(Click(CF::ID_ADD), ExpectMessage(c.message));
        // A refused entry keeps its text, unnormalised.
        EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), c.displacement);
        EXPECT_EQ(frame->GetForceEntry()->GetValue(), c.force);
        EXPECT_EQ(Points(), (Rows{{"7.00", "8.00"}}));
    }
}

// 1.004 rounds to 1.00, the key already taken. The entries are rewritten as two-decimal texts
// before the duplicate is refused.
TEST_F(CalculatorFrameTest, AddingATakenDisplacementIsRefusedAndShowsTheNormalisedTexts)
{
    Add("1", "10");
    Enter("1.004", "7");
    wxTEST_DIALOG(Click(CF::ID_ADD), ExpectMessage("Given displacement already exists in list"));
    EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "1.00");
    EXPECT_EQ(frame->GetForceEntry()->GetValue(), "7.00");
    EXPECT_EQ(Points(), (Rows{{"1.00", "10.00"}}));
}

TEST_F(CalculatorFrameTest, SelectingARowCopiesItIntoTheEntries)
{
    Add("1", "10");
    Add("2", "20.5");
    // Row 1 is 2.00, the second in ascending order.
    SelectRow(1);
    EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "2.00");
    EXPECT_EQ(frame->GetForceEntry()->GetValue(), "20.50");
}

TEST_F(CalculatorFrameTest, UpdateReplacesTheSelectedPoint)
{
    wxTEST_DIALOG(Click(CF::ID_UPDATE), ExpectMessage("No element selected!"));
    Add("1", "10");
    Add("2", "20");
    Add("3", "30");

    // Its own displacement with a new force: changed in place.
    SelectRow(1);
    Enter("2", "25");
    Click(CF::ID_UPDATE);
    EXPECT_EQ(Points(), (Rows{{"1.00", "10.00"}, {"2.00", "25.00"}, {"3.00", "30.00"}}));
    // A successful update clears the selection and empties the entries.
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_TRUE(frame->GetDisplacementEntry()->IsEmpty());

    // Not selected any more: a second update has nothing to work on.
    Enter("2", "26");
    wxTEST_DIALOG(Click(CF::ID_UPDATE), ExpectMessage("No element selected!"));

    // A new displacement moves the row to its place.
    SelectRow(0);
    // 4.001 becomes 4.00; the selected 1.00 row is replaced and the new row sorts to the end.
    Enter("4.001", "40");
    Click(CF::ID_UPDATE);
    EXPECT_EQ(Points(), (Rows{{"2.00", "25.00"}, {"3.00", "30.00"}, {"4.00", "40.00"}}));

    // Another row's displacement is refused and both rows stay.
    SelectRow(0);
    Enter("3.00", "99");
    wxTEST_DIALOG(Click(CF::ID_UPDATE), ExpectMessage("Given displacement already exists in list"));
    EXPECT_EQ(Points(), (Rows{{"2.00", "25.00"}, {"3.00", "30.00"}, {"4.00", "40.00"}}));
    // The refused force is still shown normalised, as 99.00.
    EXPECT_EQ(frame->GetForceEntry()->GetValue(), "99.00");

    // Bad entries are refused before anything changes.
    Enter("2", "nan");
    wxTEST_DIALOG(Click(CF::ID_UPDATE), ExpectMessage("Force value is not a number!"));
    EXPECT_EQ(Points(), (Rows{{"2.00", "25.00"}, {"3.00", "30.00"}, {"4.00", "40.00"}}));
}

TEST_F(CalculatorFrameTest, RemoveDeletesTheSelectedRowAndSelectsANeighbour)
{
    wxTEST_DIALOG(Click(CF::ID_REMOVE), ExpectMessage("No element selected!"));
    Add("1", "10");
    Add("2", "20");
    Add("3", "30");

    SelectRow(1);
    Click(CF::ID_REMOVE);
    EXPECT_EQ(Points(), (Rows{{"1.00", "10.00"}, {"3.00", "30.00"}}));
    // Removing row 1 of three selects the new row 1, 3.00, and copies it into the entries.
    EXPECT_EQ(SelectedRow(), 1);  // the row that moved up
    EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "3.00");

    // Removing the last remaining row selects the new last row, 1.00.
    Click(CF::ID_REMOVE);  // the last row: the one before it is selected
    EXPECT_EQ(Points(), (Rows{{"1.00", "10.00"}}));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(frame->GetForceEntry()->GetValue(), "10.00");

    Click(CF::ID_REMOVE);
    EXPECT_EQ(Points(), Rows{});
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "1.00");  // entries keep their text
}

// Convert switches to Metric and creates the copy. New then empties both, keeps Metric, the
// results and the entries. The Add at the end of each round gives the next round a table to clear.
TEST_F(CalculatorFrameTest, NewEmptiesTheTableAndItsCopyButKeepsResultsAndEntries)
{
    Add("1", "10");
    Click(CF::ID_CONVERT);
    SetResults("1.000", "2.0000");
    for (int how = 0; how < 2; ++how) {
        Enter("5", "6");
        if (how == 0)
            Click(CF::ID_NEW);
        else
            Menu(CF::ID_MENU_NEW);
        EXPECT_EQ(Points(), Rows{});
        EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
        EXPECT_EQ(Results(), std::make_pair(std::string("1.000"), std::string("2.0000")));
        EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "5");
        EXPECT_EQ(Units(), 1);
        Add("1", "1");
    }
}

// ---- Units and conversion ----

TEST_F(CalculatorFrameTest, ChangingUnitsRelabelsEmptiesResultsAndDropsTheCopy)
{
    Add("10.05", "1");
    Click(CF::ID_CONVERT);
    ASSERT_NE(frame->GetOtherUnitPoints(), nullptr);
    SetResults("1.000", "2.0000");
    // Changing the units by hand does not convert anything; afterwards the energy label reads
    // "Stored Energy" instead of the initial text.
    SelectUnits(0);  // back to English without converting
    EXPECT_EQ(Label(CF::ID_DISPLACEMENT_LABEL), "Displacement (in)");
    EXPECT_EQ(Label(CF::ID_FORCE_LABEL), "Force (lbs)");
    EXPECT_EQ(Label(CF::ID_ENERGY_LABEL), "Stored Energy (ft*lbs)");
    EXPECT_EQ(Label(CF::ID_ENERGY_PER_FORCE_LABEL), "S.E./P.D.F (ft*lbs/lb)");
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to Metric");
    EXPECT_EQ(Results(), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
    // The numbers are left as they were converted: 10.05 in times 25.4 is 255.27 mm, and 1 lb is
    // 4.448 N, shown as 4.45.
    EXPECT_EQ(Points(), (Rows{{"255.27", "4.45"}}));  // the numbers stay

    SelectUnits(1);
    EXPECT_EQ(Label(CF::ID_DISPLACEMENT_LABEL), "Displacement (mm)");
    EXPECT_EQ(Label(CF::ID_FORCE_LABEL), "Force (N)");
    EXPECT_EQ(Label(CF::ID_ENERGY_LABEL), "Stored Energy (J)");
    EXPECT_EQ(Label(CF::ID_ENERGY_PER_FORCE_LABEL), "S.E./P.D.F (J/N)");
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to English");
}

TEST_F(CalculatorFrameTest, ConvertChangesTheWholeTableAndConvertingBackIsExact)
{
    Add("1", "10");
    Add("0.4", "2");
    SetResults("1.000", "2.0000");
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to English");
    EXPECT_EQ(Label(CF::ID_DISPLACEMENT_LABEL), "Displacement (mm)");
    EXPECT_EQ(Results(), std::make_pair(std::string(), std::string()));
    // 0.4 in times 25.4 is 10.16 mm and 2 lbs is 8.896 N, shown as 8.90. 1 in is 25.40 mm and 10
    // lbs is 44.48 N. Results are emptied.
    EXPECT_EQ(Points(), (Rows{{"10.16", "8.90"}, {"25.40", "44.48"}}));

    Click(CF::ID_CONVERT);
    EXPECT_EQ(Units(), 0);
    EXPECT_EQ(Label(CF::ID_ENERGY_LABEL), "Stored Energy (ft*lbs)");
    // Converting back restores the saved copy, so the original values return exactly.
    EXPECT_EQ(Points(), (Rows{{"0.40", "2.00"}, {"1.00", "10.00"}}));
}

// 10.05 mm divided by 25.4 is 0.3957, shown as 0.40 in, and 1 N divided by 4.44822162 is 0.2248,
// shown as 0.22 lbs. A fresh conversion back would give 0.40 times 25.4 = 10.16 and 0.22 times
// 4.448 = 0.98.
TEST_F(CalculatorFrameTest, ConvertingBackShowsTheFormerValuesNotAFreshConversion)
{
    SelectUnits(1);
    Add("10.05", "1");
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"0.40", "0.22"}}));
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"10.05", "1.00"}}));  // not 10.16 / 0.98
}

// 10.05 and 10.10 mm both round to 0.40 in, so the converted table holds one row. It keeps the
// later force, 2 N, which is 0.4496 lbs, shown as 0.45. The copy still brings both rows back.
TEST_F(CalculatorFrameTest, PointsThatMeetInTheOtherUnitsKeepTheLaterForce)
{
    SelectUnits(1);
    Add("10.05", "1");
    Add("10.10", "2");
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"0.40", "0.45"}}));
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"10.05", "1.00"}, {"10.10", "2.00"}}));
}

// Even an empty conversion leaves a copy, empty rather than null.
TEST_F(CalculatorFrameTest, ConvertingAnEmptyTableOnlySwitchesTheUnits)
{
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(Points(), Rows{});
    ASSERT_NE(frame->GetOtherUnitPoints(), nullptr);
    EXPECT_TRUE(frame->GetOtherUnitPoints()->empty());
}

TEST_F(CalculatorFrameTest, EditsAfterAConversionAreMirroredInTheCopy)
{
    Add("1", "10");
    Click(CF::ID_CONVERT);  // metric now
    // 50.8 mm divided by 25.4 is 2.00 in, and 10 N is 2.248 lbs, shown as 2.25.
    Add("50.8", "10");      // 2.00 in, 2.25 lbs
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"1.00", "10.00"}, {"2.00", "2.25"}}));
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"25.40", "44.48"}, {"50.80", "10.00"}}));
}

// After the removal the table is empty, and converting it gives an empty table rather than the
// copy's old point.
TEST_F(CalculatorFrameTest, RemovingAConvertedPointDoesNotBringItBack)
{
    SelectUnits(1);
    Add("10.05", "1.00");
    Click(CF::ID_CONVERT);
    SelectRow(0);  // 0.40 in, which converts afresh to 10.16 mm, not 10.05
    Click(CF::ID_REMOVE);
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(Points(), Rows{});
}

TEST_F(CalculatorFrameTest, UpdatingAConvertedPointDoesNotBringBackTheOldOne)
{
    SelectUnits(1);
    Add("10.05", "1.00");
    Click(CF::ID_CONVERT);
    SelectRow(0);
    Enter("0.40", "5");
    Click(CF::ID_UPDATE);
    Click(CF::ID_CONVERT);
    // 0.40 in times 25.4 is 10.16 mm, and 5 lbs times 4.448 is 22.24 N.
    EXPECT_EQ(Points(), (Rows{{"10.16", "22.24"}}));
}

// Both 10.05 and 10.10 mm map to the copy's 0.40 in. Once one of them is removed the copy no
// longer fits, and the table converts afresh: 10.05 mm becomes 0.40 in with 1 N as 0.22 lbs, and
// 30 mm becomes 1.18 in with 3 N as 0.67 lbs.
TEST_F(CalculatorFrameTest, RemovingOneOfTwoPointsThatShareACopyPointConvertsAfresh)
{
    SelectUnits(1);
    Add("10.05", "1");
    Add("10.10", "2");
    Add("30", "3");
    Click(CF::ID_CONVERT);
    Click(CF::ID_CONVERT);  // metric again; both stand for 0.40 in
    SelectRow(1);           // 10.10, whose force the copy's 0.40 carries
    Click(CF::ID_REMOVE);
    Click(CF::ID_CONVERT);
    EXPECT_EQ(Points(), (Rows{{"0.40", "0.22"}, {"1.18", "0.67"}}));
}

// 1e307 times 25.4 is 2.54e308, beyond the largest double (about 1.8e308). The refusal leaves the
// units, the key, the results and the missing copy as they were.
TEST_F(CalculatorFrameTest, AConversionThatOverflowsChangesNothing)
{
    Add("1e307", "1");
    SetResults("1.000", "2.0000");
    wxTEST_DIALOG(Click(CF::ID_CONVERT), ExpectMessage("A value is too large to convert!"));
    EXPECT_EQ(Units(), 0);
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to Metric");
    EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
    EXPECT_EQ(frame->GetPoints().begin()->first, 1e307);
    EXPECT_EQ(Results(), std::make_pair(std::string("1.000"), std::string("2.0000")));

    // A point added while a copy exists that has no value in the other units
    // drops the copy; converting then reports it.
    Click(CF::ID_NEW);
    // Converting twice leaves English with a copy. Adding 1e308, whose metric value overflows,
    // drops that copy, and the next conversion is refused.
    Add("1", "1");
    Click(CF::ID_CONVERT);
    Click(CF::ID_CONVERT);
    ASSERT_NE(frame->GetOtherUnitPoints(), nullptr);
    Add("1e308", "1");
    EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
    wxTEST_DIALOG(Click(CF::ID_CONVERT), ExpectMessage("A value is too large to convert!"));
    EXPECT_EQ(Units(), 0);
    EXPECT_EQ(frame->GetPoints().size(), 2u);
}

TEST(CalculatorConversion, FactorsAreExactInBothDirections)
{
    // false multiplies by the factor and true divides by it; these inputs round-trip exactly.
    EXPECT_EQ(CalculatorFrame::ConvertLength(1, false), 25.4);
    EXPECT_EQ(CalculatorFrame::ConvertLength(25.4, true), 1);
    EXPECT_EQ(CalculatorFrame::ConvertForce(10, false), 10 * 4.44822162);
    EXPECT_EQ(CalculatorFrame::ConvertForce(4.44822162, true), 1);
}

// ---- Results ----

TEST_F(CalculatorFrameTest, CalculateShowsStoredEnergyAndEnergyPerDrawForce)
{
    const struct {
        int units;
        std::vector<std::pair<const char*, const char*>> points;
        const char* energy;
        const char* perForce;
    } cases[] = {
        {0, {{"0", "0"}, {"1", "10"}, {"2", "20"}}, "1.667", "0.0833"},
        {1, {{"0", "0"}, {"1", "10"}, {"2", "20"}}, "0.020", "0.0010"},
        {0, {{"0", "0"}, {"0.5", "3"}}, "0.063", "0.0208"},      // exactly 1/16 ft*lbs
        {0, {{"0", "0"}, {"1", "30"}, {"2", "10"}}, "2.917", "0.2917"},  // the last force, not the largest
        {0, {{"0", "0"}, {"1", "12"}, {"2", "0"}}, "1.000", "inf"},
        {0, {{"0", "0"}, {"1", "0"}}, "0.000", "nan"},
        {1, {{"-2", "-10"}, {"0", "10"}}, "0.000", "0.0000"},
        // The results keep printf's sign: a tiny negative energy shows
        // "-0.000", telling it from a tiny positive one.
        {0, {{"0", "-0.02"}, {"0.01", "0.01"}}, "-0.000", "-0.0004"},
        {0, {{"0", "0.02"}, {"0.01", "-0.01"}}, "0.000", "-0.0004"},
    };
    for (const auto& c : cases) {
        // New and the unit choice come before the points, so the points are entered in the case's
        // units.
        Click(CF::ID_NEW);
        SelectUnits(c.units);
        for (const auto& p : c.points)
            Add(p.first, p.second);
        Click(CF::ID_CALCULATE);
        std::pair<std::string, std::string> results = Results();
        if (results.second == "-nan")  // the sign of 0/0 depends on the processor
            results.second = "nan";
        EXPECT_EQ(results, std::make_pair(std::string(c.energy), std::string(c.perForce)))
            << c.points.size() << " points, units " << c.units;
    }
}

// Neither an empty table nor a single point changes the results shown.
TEST_F(CalculatorFrameTest, CalculateWithFewerThanTwoPointsLeavesTheResults)
{
    SetResults("1.000", "2.0000");
    Click(CF::ID_CALCULATE);
    Add("1", "1");
    Click(CF::ID_CALCULATE);
    EXPECT_EQ(Results(), std::make_pair(std::string("1.000"), std::string("2.0000")));
}

// ---- Data file ----

class CalculatorFileTest : public CalculatorFrameTest {
protected:
    // A table with a converted copy and results on screen, to show that a
    // refused file changes none of them.
    void SetUpState()
    {
        // The table 1,10 and 2,20 is converted to Metric, which gives 25.40/44.48 and 50.80/88.96,
        // with the English rows kept in the copy.
        Add("1", "10");
        Add("2", "20");
        Click(CF::ID_CONVERT);
        SetResults("1.000", "2.0000");
        Enter("7", "8");
    }
    void ExpectStateKept()
    {
        EXPECT_EQ(Points(), (Rows{{"25.40", "44.48"}, {"50.80", "88.96"}}));
        ASSERT_NE(frame->GetOtherUnitPoints(), nullptr);
        EXPECT_EQ(TableRows(*frame->GetOtherUnitPoints()), (Rows{{"1.00", "10.00"}, {"2.00", "20.00"}}));
        EXPECT_EQ(Units(), 1);
        EXPECT_EQ(Label(CF::ID_DISPLACEMENT_LABEL), "Displacement (mm)");
        EXPECT_EQ(Results(), std::make_pair(std::string("1.000"), std::string("2.0000")));
        EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "7");
    }
    std::vector<std::string> FilesIn(const wxString& folder) const { return testsupport::FolderEntries(folder); }

    // A fresh folder for each test, so folder listings show only what the test made.
    testsupport::TempDir temp;
};

TEST_F(CalculatorFileTest, SaveWritesTheTableByteForByte)
{
    Add("0", "0");
    Add("2", "20");
    Add("1", "10");
    const wxString path = temp.File("points");  // no dot in the name
    SaveTo(path);
    EXPECT_EQ(testsupport::ReadFileBytes(path),
              "DrawForceFile\nEnglish\n\n0.00\t0.00\n1.00\t10.00\n2.00\t20.00");
    EXPECT_EQ(FilesIn(temp.Path()).size(), 1u);  // no temporary file left behind
    EXPECT_EQ(Points().size(), 3u);

    // An existing file is replaced without a question; an empty table leaves
    // the header and the units.
    Click(CF::ID_NEW);
    SelectUnits(1);
    SaveTo(path);
    // With no rows, only the header and units are written, each followed by a newline.
    EXPECT_EQ(testsupport::ReadFileBytes(path), "DrawForceFile\nMetric\n");

    // Cancelling the dialog writes nothing.
    const wxString other = temp.File("other.txt");
    // A cancelled dialog writes nothing; the File menu's Save item saves like the button.
    wxTEST_DIALOG(Menu(CF::ID_MENU_SAVE), wxExpectModal<wxFileDialog>(other, wxID_CANCEL));
    EXPECT_FALSE(wxFileExists(other));
    wxTEST_DIALOG(Menu(CF::ID_MENU_SAVE), wxExpectModal<wxFileDialog>(other));
    EXPECT_TRUE(wxFileExists(other));
}

TEST_F(CalculatorFileTest, SaveThroughALinkReplacesTheLinkedFile)
{
    const wxString real = temp.File("real.txt");
    const wxString link = temp.File("link.txt");
    ASSERT_TRUE(testsupport::WriteFileBytes(real, "old"));
    // link.txt is a symbolic link to real.txt.
    ASSERT_EQ(symlink(real.fn_str(), link.fn_str()), 0);
    Add("1", "2");
    SaveTo(link);
    struct stat info;
    ASSERT_EQ(lstat(link.fn_str(), &info), 0);
    // The link itself remains a link, and the new bytes go to the file it points to.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(testsupport::ReadFileBytes(real), "DrawForceFile\nEnglish\n\n1.00\t2.00");
}

TEST_F(CalculatorFileTest, SaveToAPlaceThatCannotBeWrittenSaysSo)
{
    Add("1", "1");
    // The dialog returns a path in a folder that does not exist.
    const wxString missingFolder = temp.File("missing/points.txt");
    wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(missingFolder),
                  ExpectMessage("Error opening file for write"));
    EXPECT_FALSE(wxFileExists(missingFolder));

    const wxString folder = temp.File("folder");
    ASSERT_TRUE(wxMkdir(folder));
    wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(folder),
                  ExpectMessage("Error opening file for write"));
    EXPECT_TRUE(wxDirExists(folder));

    const wxString pipe = temp.File("pipe");
    // The pipe stays a pipe: the save neither replaces it nor reports success.
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(pipe),
                  ExpectMessage("Error opening file for write"));
    struct stat info;
    ASSERT_EQ(lstat(pipe.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // not replaced by a plain file

    if (geteuid() != 0) {  // root may write anything
        const wxString readOnly = temp.File("readonly.txt");
        ASSERT_TRUE(testsupport::WriteFileBytes(readOnly, "keep"));
        // Mode 0444 makes the file read-only for its owner too.
        ASSERT_EQ(chmod(readOnly.fn_str(), 0444), 0);
        wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(readOnly),
                      ExpectMessage("Error opening file for write"));
        EXPECT_EQ(testsupport::ReadFileBytes(readOnly), "keep");
    }
}

TEST_F(CalculatorFileTest, AFailedWriteIsReportedAndKeepsTheFormerFile)
{
    const wxString path = temp.File("points.txt");
    const std::string former = "DrawForceFile\nEnglish\n\n1.00\t1.00";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, former));
    for (int i = 0; i < 20; ++i)
        Add(wxString::Format("%d", i), "1000");

    {
        // Caps file size at 64 bytes for this block; twenty rows need more than that, so the write
        // fails.
        const testsupport::FileSizeLimit fullDisk(64);
        wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path),
                      ExpectMessage("Error writing file: the file was not saved"));
    }

    EXPECT_EQ(testsupport::ReadFileBytes(path), former);
    // Only the former file remains, with nothing temporary beside it.
    EXPECT_EQ(FilesIn(temp.Path()), std::vector<std::string>{"points.txt"});
}

// In a process whose SIGXFSZ is at its default action (the signal would end
// it), a save beyond the file size limit is reported; the window and its
// table live on, and the former file is kept with nothing left beside it.
TEST_F(CalculatorFileTest, ASaveBeyondTheFileSizeLimitIsReportedAndTheTableKept)
{
    const wxString single = temp.File("points.txt");
    const wxString linked = temp.File("linked.txt");
    const std::string former = "DrawForceFile\nEnglish\n\n1.00\t1.00";
    ASSERT_TRUE(testsupport::WriteFileBytes(single, former));
    ASSERT_TRUE(testsupport::WriteFileBytes(linked, former));
    // Gives linked.txt a second name, second.txt.
    ASSERT_EQ(link(linked.fn_str(), temp.File("second.txt").fn_str()), 0);
    for (int i = 0; i < 20; ++i)
        Add(wxString::Format("%d", i), "1000");
    const Rows table = Points();
    const auto sortedFiles = [&]() { return FilesIn(temp.Path()); };
    const std::vector<std::string> before = sortedFiles();
    // Three targets: a file with one name, a file with two names, and a name that does not exist
    // yet.
    for (const wxString& path : {single, linked, temp.File("new.txt")}) {
        // Runs the save under a 40-byte limit with SIGXFSZ at its default action. It yields an
        // empty string when the callback returns true.
        const std::string failure = testsupport::RunUnderFileSizeLimit(40, SIG_DFL, [&]() {
            wxString shown;
            wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path),
                          testsupport::RecordMessageBox(&shown));
            // The save must leave the table and the list exactly as they were.
            const bool kept = TableRows(frame->GetPoints()) == table && ListRows() == table;
            if (shown != "Error writing file: the file was not saved" || !kept)
                std::fprintf(stderr, "message \"%s\", table kept %d\n", shown.utf8_str().data(), int(kept));
            return shown == "Error writing file: the file was not saved" && kept;
        });
        EXPECT_EQ(failure, "") << path;
        EXPECT_EQ(testsupport::ReadFileBytes(single), former);
        EXPECT_EQ(testsupport::ReadFileBytes(linked), former);
        // No file was added or removed, not even new.txt.
        EXPECT_EQ(sortedFiles(), before) << path;
    }
}

// A file with a second name is rewritten in place: whatever fails, the
// file keeps its former bytes, or the message says where they went.
TEST_F(CalculatorFileTest, AFailedSaveInPlaceKeepsTheFormerFileOrSaysWhereItIs)
{
    using testsupport::FileCall;
    const wxString path = temp.File("points.txt");
    const wxString second = temp.File("second.txt");
    const std::string former = "DrawForceFile\nEnglish\n\n1.00\t1.00\n2.00\t2.00\n3.00\t3.00";
    struct Case {
        FileCall call;
        // Zero points makes a file shorter than the former one, so the save must shrink it.
        int points;  // fewer than the former file's: the file has to shrink
    };
    const Case cases[] = {
        {FileCall::Pwrite, 20}, {FileCall::Fallocate, 20}, {FileCall::Fsync, 20},
        {FileCall::Close, 20},  {FileCall::Ftruncate, 0},  {FileCall::Fsync, 0},
    };
    for (const Case& c : cases) {
        Click(CF::ID_NEW);
        for (int i = 0; i < c.points; ++i)
            Add(wxString::Format("%d", i), "1000");
        ASSERT_TRUE(testsupport::WriteFileBytes(path, former));
        ASSERT_EQ(link(path.fn_str(), second.fn_str()), 0);
        {
            testsupport::FileFaults faults;
            // ENOSPC is the error for a full device.
            faults.FailAt(c.call, 1, ENOSPC);
            faults.GrowOnFailedFallocate(8652);
            wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path),
                          ExpectMessage("Error writing file: the file was not saved"));
        }
        // Both names must still show the former bytes, whichever call failed.
        EXPECT_EQ(testsupport::ReadFileBytes(path), former) << testsupport::FileCallName(c.call);
        EXPECT_EQ(testsupport::ReadFileBytes(second), former) << testsupport::FileCallName(c.call);
        EXPECT_EQ(FilesIn(temp.Path()).size(), 2u) << testsupport::FileCallName(c.call);
        // link fails if second.txt already exists, so it is removed before the next round.
        ASSERT_TRUE(wxRemoveFile(second));
    }

    // Putting the former bytes back fails too.
    ASSERT_EQ(link(path.fn_str(), second.fn_str()), 0);
    wxString message;
    {
        testsupport::FileFaults faults;
        // An fsync failure and then a pwrite failure leave the save unable to put the former bytes
        // back; the message then names where they were kept, after its first line.
        faults.FailAt(FileCall::Fsync, 1, EIO);
        faults.FailAt(FileCall::Pwrite, 2, EIO);
        wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path), testsupport::RecordMessageBox(&message));
    }
    // The text after the first line is the path where the former bytes were kept.
    const wxString kept = message.AfterFirst('\n');
    EXPECT_EQ(message, wxPlotRestoreFailedMessage(path, kept));
    EXPECT_EQ(testsupport::ReadFileBytes(kept), former);
}

// Over random faults, tables and former files, against the same save with
// no fault.
TEST_F(CalculatorFileTest, EveryFailedSaveKeepsTheFormerFile)
{
    const wxString path = temp.File("points.txt");
    const wxString second = temp.File("second.txt");
    const wxString expectedPath = temp.File("expected.txt");
    int saved = 0, failed = 0;
    // Each seed is fixed, so a failing seed can be run again with the same tables, files and
    // faults.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        Click(CF::ID_NEW);
        const int points = int(random() % 25);
        for (int i = 0; i < points; ++i)
            Add(wxString::Format("%d", i), wxString::Format("%u", unsigned(random() % 100000)));
        // A fault-free save to another file gives the bytes a good save must produce; that file is
        // removed so it does not show up in the listings.
        SaveTo(expectedPath);
        const std::string expected = testsupport::ReadFileBytes(expectedPath);
        ASSERT_TRUE(wxRemoveFile(expectedPath));
        // The former file is up to 1999 random bytes, which may not even be a valid data file.
        std::string former(random() % 2000, '\0');
        for (char& c : former)
            c = char(random());
        ASSERT_TRUE(testsupport::WriteFileBytes(path, former));
        // Half the time the former file gets a second name.
        if (random() % 2 == 0) {
            ASSERT_EQ(link(path.fn_str(), second.fn_str()), 0);
        }
        const std::vector<std::string> before = FilesIn(temp.Path());
        const std::string context = "seed " + std::to_string(seed);

        wxString message;
        {
            testsupport::FileFaults faults(random() % 2 ? 0 : size_t(1) << 20);
            faults.Randomize(random);
            wxTEST_DIALOG(Click(CF::ID_SAVE), wxExpectModal<wxFileDialog>(path),
                          testsupport::RecordMessageBox(&message).Optional());
        }
        // With no message the save succeeded and must match the fault-free bytes. A plain save or
        // open failure must leave the former bytes and the same folder listing. Any other message
        // must be the restore-failure text naming the kept file.
        if (message.empty()) {
            ++saved;
            EXPECT_EQ(testsupport::ReadFileBytes(path), expected) << context;
        } else if (message == "Error writing file: the file was not saved" ||
                   message == "Error opening file for write") {
            ++failed;
            EXPECT_EQ(testsupport::ReadFileBytes(path), former) << context;
            EXPECT_EQ(FilesIn(temp.Path()), before) << context;
        } else {
            const wxString kept = message.AfterFirst('\n');
            EXPECT_EQ(message, wxPlotRestoreFailedMessage(path, kept)) << context;
            if (!kept.empty()) {
                EXPECT_EQ(testsupport::ReadFileBytes(kept), former) << context;
                // The kept file is removed so the next seed starts with the same folder.
                wxRemoveFile(kept);
            }
        }
        // Both names are removed so the next seed can create them afresh.
        wxRemoveFile(path);
        wxRemoveFile(second);
    }
    // More than five of each outcome shows that the random faults both hit and miss.
    EXPECT_GT(saved, 5);
    EXPECT_GT(failed, 5);
}

// Opening the file switches to its units (Metric here), replaces the table, drops the copy and
// clears the results, but leaves the entries alone.
TEST_F(CalculatorFileTest, ASavedTableReadsBackToTheSameValues)
{
    SelectUnits(1);
    Add("0.125", "3.14159");
    Add("-2.5", "1e3");
    Add("10.05", "2.675");
    const ForcePointMap saved = frame->GetPoints();
    const wxString path = temp.File("points.txt");
    SaveTo(path);

    Click(CF::ID_NEW);
    SelectUnits(0);
    Add("9", "9");
    Click(CF::ID_CONVERT);
    SetResults("1.000", "2.0000");
    Enter("7", "8");
    OpenFrom(path);
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(Label(CF::ID_FORCE_LABEL), "Force (N)");
    EXPECT_EQ(Label(CF::ID_CONVERT), "Convert to English");
    ASSERT_EQ(frame->GetPoints().size(), saved.size());
    for (const auto& entry : saved) {
        ASSERT_EQ(frame->GetPoints().count(entry.first), 1u);
        // Keys and forces match exactly, because the doubles read back from the two-decimal texts
        // are the same doubles that were stored.
        EXPECT_EQ(frame->GetPoints().at(entry.first).force, entry.second.force);
    }
    // Called only for its check that the list mirrors the table.
    Points();
    EXPECT_EQ(frame->GetOtherUnitPoints(), nullptr);
    EXPECT_EQ(Results(), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(frame->GetDisplacementEntry()->GetValue(), "7");  // entries untouched
}

// Tokens may be separated by any white space, CRLF included, and the units word is matched without
// regard to case. Rows are sorted and rounded to two decimals, so 0.125 becomes 0.13. The first
// token only needs to begin with the header.
TEST_F(CalculatorFileTest, TheReaderAcceptsAnyWhiteSpaceOrderAndUnitsWord)
{
    const struct {
        const char* content;
        int units;
        Rows rows;
    } cases[] = {
        {"DrawForceFile\r\nenglish\r\n\r\n2.00\t20.00\r\n1.00\t10.00", 0,
         {{"1.00", "10.00"}, {"2.00", "20.00"}}},
        {"DrawForceFile metric 3 30 1 10\n\n\n 2 20   ", 1,
         {{"1.00", "10.00"}, {"2.00", "20.00"}, {"3.00", "30.00"}}},
        {"DrawForceFileXYZ\tMetric\n1e2 0.125", 1, {{"100.00", "0.13"}}},
        {"DrawForceFile\nEnglish\n", 0, {}},
        {"DrawForceFile\nMetric\n", 1, {}},
    };
    const wxString path = temp.File("in");
    for (const auto& c : cases) {
        // A point and results set before each open show that the open replaces the table and
        // empties the results.
        Add("55", "55");
        SetResults("1.000", "2.0000");
        ASSERT_TRUE(testsupport::WriteFileBytes(path, c.content));
        OpenFrom(path);
        EXPECT_EQ(Units(), c.units) << c.content;
        EXPECT_EQ(Points(), c.rows) << c.content;
        EXPECT_EQ(Results(), std::make_pair(std::string(), std::string())) << c.content;
    }
}

// The header is case-sensitive and must start the file. After it comes a units token, then pairs
// of finite numbers with distinct two-decimal displacements. The file is read in order, so in the
// last case the duplicate is reported before the bad token that follows it.
TEST_F(CalculatorFileTest, ARefusedFileChangesNothing)
{
    const struct {
        std::string content;
        const char* message;
    } cases[] = {
        {"drawforcefile\nEnglish\n", "File header not found."},
        {" DrawForceFile\nEnglish\n", "File header not found."},
        {"DrawForce", "File header not found."},
        {"", "File header not found."},
        {"DrawForceFile", "Second token should be units"},
        {"DrawForceFile\nFeet\n\n1\t1", "Second token should be units"},
        {"DrawForceFileEnglish\n\n1.00\t2.00", "Second token should be units"},
        {"DrawForceFile\nEnglish\n\n1.00\t2.00\n3.00", "Unequal number of displacements/forces"},
        {"DrawForceFile\nEnglish\n\n1.00\t2.00\n3.00\tx", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\nnan\t2.00", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1\tinf", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1e999\t1", "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1,5\t1", "Unexpected token found in input file!"},
        {std::string("DrawForceFile\nEnglish\n\n1\t1\0", 27), "Unexpected token found in input file!"},
        {"DrawForceFile\nEnglish\n\n1.001\t1\n1.004\t2", "File has a duplicate displacement"},
        {"DrawForceFile\nEnglish\n\n1\t1\n1\t2\n3\tx", "File has a duplicate displacement"},
    };
    SetUpState();
    const wxString path = temp.File("bad.txt");
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteFileBytes(path, c.content));
        wxTEST_DIALOG(Click(CF::ID_OPEN), wxExpectModal<wxFileDialog>(path), ExpectMessage(c.message));
        ExpectStateKept();
    }
}

// Only plain files are read: a device that never ends (/dev/zero) or a pipe
// with no writer (which would block the open for ever) is refused at once.
TEST_F(CalculatorFileTest, AnythingButAPlainFileIsRefusedWithoutReadingIt)
{
    SetUpState();
    const wxString pipe = temp.File("pipe");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    for (const wxString& path : {wxString("/dev/zero"), pipe}) {
        wxTEST_DIALOG(Click(CF::ID_OPEN), wxExpectModal<wxFileDialog>(path), ExpectMessage("Error opening file"));
        ExpectStateKept();
    }
}

// Counts what the toolkit logs while it lives; in the program every such
// message would end in a log dialog after ours. The former log target is put
// back however the test ends.
class CountingLog : public wxLog {
public:
    // SetActiveTarget returns the target it replaces, which the destructor puts back.
    CountingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CountingLog() override { wxLog::SetActiveTarget(m_previous); }
    int count = 0;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString&) override { ++count; }

private:
    wxLog* m_previous;
};

TEST_F(CalculatorFileTest, AFileThatCannotBeReadChangesNothing)
{
    SetUpState();
    {
        CountingLog log;
        // A missing file and a folder are both refused with the same message.
        wxTEST_DIALOG(Menu(CF::ID_MENU_OPEN), wxExpectModal<wxFileDialog>(temp.File("missing.txt")),
                      ExpectMessage("Error opening file"));
        ExpectStateKept();
        wxTEST_DIALOG(Click(CF::ID_OPEN), wxExpectModal<wxFileDialog>(temp.Path()),
                      ExpectMessage("Error opening file"));
        ExpectStateKept();
        testsupport::FlushEvents();
        // Delivers any queued log message before the count is read.
        wxLog::FlushActive();
        EXPECT_EQ(log.count, 0);  // only our own message
    }
    // Cancelling the open dialog changes nothing.
    wxTEST_DIALOG(Click(CF::ID_OPEN), wxExpectModal<wxFileDialog>(temp.File("x"), wxID_CANCEL));
    ExpectStateKept();
}

// ---- Generate ----

TEST_F(CalculatorFrameTest, GenerateChecksTheResolutionInOrder)
{
    const struct {
        const char* width;
        const char* height;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"500", "400", nullptr},
        {"300", "200", nullptr},
        {"10000", "10000", nullptr},
        {"500x", "400", "X Resolution is not a number!"},
        {"", "400", "X Resolution is not a number!"},
        {"5.0", "400", "X Resolution is not a number!"},
        {"5e2", "400", "X Resolution is not a number!"},
        {"500 ", "400", "X Resolution is not a number!"},
        {"99999999999999999999", "400", "X Resolution is not a number!"},
        {"abc", "abc", "X Resolution is not a number!"},
        {"500", "abc", "Y Resolution is not a number!"},
        {"500", "", "Y Resolution is not a number!"},
        {"299", "400", "Minimum X Resolution is 300"},
        {"-500", "400", "Minimum X Resolution is 300"},
        {"299", "199", "Minimum X Resolution is 300"},
        {"300", "199", "Minimum Y Resolution is 200"},
        {"10001", "400", "Maximum X Resolution is 10000"},
        {"4294967796", "400", "Maximum X Resolution is 10000"},  // 500 once wrapped into an int
        {"500", "4294967696", "Maximum Y Resolution is 10000"},
    };
    Add("1", "1");
    for (const auto& c : cases) {
        Get<wxTextCtrl>(CF::ID_X_RESOLUTION)->ChangeValue(c.width);
        Get<wxTextCtrl>(CF::ID_Y_RESOLUTION)->ChangeValue(c.height);
        if (c.message) {
            wxTEST_DIALOG(Click(CF::ID_GENERATE), ExpectMessage(c.message));
        } else {
            Click(CF::ID_GENERATE);  // the guard fails the test on any message
        }
        EXPECT_EQ(Points(), (Rows{{"1.00", "1.00"}}));
    }
}

}  // namespace
