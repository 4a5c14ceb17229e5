// The calculator and its graph windows closed while one of their modal
// dialogs is open: the close waits for the dialog, and the code after the
// dialog never meets a destroyed window.
#include "app/calculatorframe.h"
#include "app/calculatorwindow.h"

#include "support/testsupport.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/printdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "graph/displayframe.h"

namespace {

typedef CalculatorFrame CF;
typedef DisplayFrame DF;

// Any modal dialog of the given kind, answered by a function.
template <class Dialog>
class Answer : public wxExpectModalBase<Dialog, Answer<Dialog>> {
public:
    explicit Answer(std::function<int(Dialog*)> answer) : m_answer(std::move(answer))
    {
        this->m_description = "a dialog answered by the test";
    }

protected:
    int OnInvoked(Dialog* dialog) const override { return m_answer(dialog); }

private:
    std::function<int(Dialog*)> m_answer;
};

void Menu(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

class ClosingWithDialogTest : public ::testing::Test {
public:  // the cases reach the fixture through a reference
    void SetUp() override
    {
        m_guard.Register();
        Open();
    }
    void TearDown() override
    {
        if (calculator)
            testsupport::DestroyNow(calculator);
        m_guard.Unregister();
    }

    // The calculator with two points and the graph window of them.
    void Open()
    {
        calculator = calculatortest::NewCalculatorFrame();
        calculator->Show();
        calculatortest::AddPoint(calculator, "1", "10");
        calculatortest::AddPoint(calculator, "2", "30");
        calculatortest::Click(calculator, CF::ID_GENERATE);
        testsupport::FlushEvents();
        for (wxWindow* child : calculator->GetChildren()) {
            if (DisplayFrame* display = dynamic_cast<DisplayFrame*>(child))
                graph = display;
        }
        ASSERT_NE(graph, nullptr);
    }

    // What a modal loop does while its owner closes: the close is asked
    // for, and then idle time comes, where destroyed windows are deleted.
    // Records whether the window outlived that.
    void CloseInsideTheDialog()
    {
        wxWeakRef<wxWindow> window(closing);
        closing->Close();
        testsupport::FlushEvents();
        outlived = window.get() != nullptr;
    }
    int CloseAndAnswer(int answer)
    {
        CloseInsideTheDialog();
        return answer;
    }

    wxWeakRef<CalculatorFrame> calculator;
    wxWeakRef<DisplayFrame> graph;
    wxWindow* closing = nullptr;
    bool outlived = false;

private:
    testsupport::FailOnUnexpectedDialog m_guard;
};

struct DialogCase {
    const char* dialog;
    bool ofGraph;  // a dialog of the graph window, else of the calculator
    std::function<void(ClosingWithDialogTest&)> run;
};

// Each dialog its own test (they open and close both windows, which takes a
// while, and the shards of the test program share them).
const std::vector<DialogCase>& DialogCases()
{
    static const std::vector<DialogCase> cases = {
        {"calculator's save dialog", false,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(calculatortest::Click(t.calculator, CF::ID_SAVE),
                           Answer<wxFileDialog>([&](wxFileDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"calculator's open dialog", false,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.calculator, CF::ID_MENU_OPEN),
                           Answer<wxFileDialog>([&](wxFileDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"About box", false,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.calculator, CF::ID_MENU_ABOUT),
                           Answer<wxDialog>([&](wxDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"calculator's message box", false,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(calculatortest::AddPoint(t.calculator, "abc", "1"),
                           Answer<wxMessageDialog>([&](wxMessageDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"resolution dialog cancelled", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_SAVE_PNG),
                           Answer<wxDialog>([&](wxDialog*) { return t.CloseAndAnswer(wxID_CANCEL); }));
         }},
        {"resolution dialog answered", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_SAVE_PNG),
                           Answer<wxDialog>([&](wxDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"graph window's message box", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_SAVE_PNG), Answer<wxDialog>([&](wxDialog*) {
                               t.graph->GetWidthEntry()->ChangeValue("wide");
                               return wxID_OK;
                           }),
                           Answer<wxMessageDialog>([&](wxMessageDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"PNG file dialog", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_SAVE_PNG), Answer<wxDialog>([](wxDialog*) { return wxID_OK; }),
                           Answer<wxFileDialog>([&](wxFileDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"font dialog", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_AXIS_FONT), Answer<wxFontDialog>([&](wxFontDialog* dialog) {
                               dialog->GetFontData().SetChosenFont(*wxITALIC_FONT);
                               return t.CloseAndAnswer(wxID_OK);
                           }));
         }},
        {"colour dialog", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_BACKGROUND_COLOUR),
                           Answer<wxColourDialog>([&](wxColourDialog*) { return t.CloseAndAnswer(wxID_OK); }));
         }},
        {"page setup", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_PAGE_SETUP), Answer<wxPageSetupDialogBase>([&](wxPageSetupDialogBase*) {
                               return t.CloseAndAnswer(wxID_OK);
                           }));
         }},
        {"printer settings", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_PRINTER_SETTINGS), Answer<wxPrintDialogBase>([&](wxPrintDialogBase*) {
                               return t.CloseAndAnswer(wxID_OK);
                           }));
         }},
        {"print dialog", true,
         [](ClosingWithDialogTest& t) {
             wxTEST_DIALOG(Menu(t.graph, DF::ID_PRINT), Answer<wxPrintDialogBase>([&](wxPrintDialogBase*) {
                               return t.CloseAndAnswer(wxID_CANCEL);
                           }));
         }},
    };
    return cases;
}

class ClosingWithDialogCases : public ClosingWithDialogTest, public testing::WithParamInterface<size_t> {};

TEST_P(ClosingWithDialogCases, ClosingAWindowWaitsForItsDialogAndTheCodeAfterItMeetsNoDestroyedWindow)
{
    const DialogCase& c = DialogCases()[GetParam()];
    // A native dialog that got past the test's hook would wait for a user.
    testsupport::CancelNativeDialogs native;
    // A graph window's dialog meets its own window closing and the
    // calculator closing (which takes its graph windows with it).
    for (bool closeCalculator : {false, true}) {
        if (!c.ofGraph && !closeCalculator)
            continue;
        if (!calculator)
            Open();
        const std::string context = std::string(c.dialog) + (closeCalculator ? ", calculator closed" : ", graph window closed");
        closing = closeCalculator ? static_cast<wxWindow*>(calculator.get()) : graph.get();
        outlived = false;
        c.run(*this);
        EXPECT_TRUE(outlived) << context;
        // Closed once the dialog is done.
        testsupport::FlushEvents();
        EXPECT_EQ(graph.get(), nullptr) << context;
        EXPECT_EQ(calculator.get() == nullptr, closeCalculator) << context;
        if (calculator) {
            testsupport::DestroyNow(calculator);
            testsupport::FlushEvents();
        }
        graph = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClosingWithDialogCases, testing::Range(size_t(0), DialogCases().size()));

}  // namespace
