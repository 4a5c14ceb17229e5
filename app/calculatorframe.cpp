/*
 * Builds and runs the calculator's main window: a list of displacement/force points mirrored by a
 * PointTable, entries to add, update and remove points, a unit switch and converter, stored-energy
 * results, file save and open, and a graph window. Each edit reads the entries through
 * NormalizeEntry, changes the table first, then inserts, deletes or rebuilds PointList rows at the
 * positions the table reports. Construction creates the controls, raises their sizes to GTK's
 * natural sizes, lays them out, and repeats the sizing once when the frame is first shown. The
 * unit system lives only in the radio box; IsMetric reads it for the table, the file, the results
 * and the graph.
 */
#include "app/calculatorframe.h"

#include "app/forcefile.h"
#include "app/numberformat.h"
#include "app/pointlist.h"

#include "graph/displayframe.h"
#include "graph/motionpath.h"
#include "graph/motionpathcurve.h"
#include "graph/windowmessages.h"
#include "plotkit/data/filereplace.h"
#include "plotkit/data/plotdata.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>


namespace {

// The platform's natural size wins where it is larger than the fixed size the
// layout asks for, so that no label is clipped by GTK's bigger controls.
void AtLeastNatural(wxWindow* window, const wxSize& fixed)
{
    // The cached best size may predate a font or label change, so it is recomputed before it is
    // compared.
    window->InvalidateBestSize();
    wxSize size = fixed;
    // IncTo takes the larger value in each direction: fixed 60x22 against a best size of 72x30
    // gives 72x30, and against 50x18 it stays 60x22.
    size.IncTo(window->GetBestSize());
    // Both the minimum and the current size are set: the sizer honours the minimum, and the window
    // looks right before the first layout.
    window->SetMinSize(size);
    window->SetSize(size);
}

// An entry keeps its fixed width unless GTK's frame and padding would leave
// too little room for the widest text it is meant to show.
void AtLeastNatural(wxTextCtrl* entry, const wxSize& fixed, const wxString& widestText)
{
    entry->InvalidateBestSize();
    wxSize size = fixed;
    // Width comes from the pixel width of the widest sample text plus the control's own frame and
    // padding, so an entry never drops below the room "-0000.00" needs, however small its fixed
    // width.
    size.IncTo(entry->GetSizeFromTextSize(entry->GetTextExtent(widestText).x));
    // Height is taken from the best size instead, since the text-based size only makes sure the
    // width is enough.
    size.y = std::max(size.y, entry->GetBestSize().y);
    entry->SetMinSize(size);
    entry->SetSize(size);
}

// Reserves room for the longest of the texts a relabelled control shows, so
// switching units never clips a label or changes the layout.
void ReserveLabels(wxWindow* window, std::initializer_list<const char*> labels)
{
    // The label shown now is put back at the end, so measuring leaves the control as it was.
    const wxString current = window->GetLabel();
    // Starts from the existing minimum, so a floor set earlier by AtLeastNatural is kept and only
    // widened.
    wxSize size = window->GetMinSize();
    for (const char* label : labels) {
        window->SetLabel(label);
        window->InvalidateBestSize();
        // The union of every candidate's best size: for "Force (lbs)" and "Force (N)" the wider of
        // the two decides the width.
        size.IncTo(window->GetBestSize());
    }
    window->SetLabel(current);
    window->InvalidateBestSize();
    // Only the minimum is set, so the sizer reserves this room the next time it lays out the
    // panel.
    window->SetMinSize(size);
}

}  // namespace

// The menu items and the buttons of the same action share one handler each. EVT_TEXT_ENTER with
// wxID_ANY catches Enter in every entry created with wxTE_PROCESS_ENTER, the title and resolution
// entries included, and each of them presses "Add".
wxBEGIN_EVENT_TABLE(CalculatorFrame, wxFrame)
    EVT_CLOSE(CalculatorFrame::OnClose)
    EVT_MENU(ID_MENU_NEW, CalculatorFrame::OnNew)
    EVT_MENU(ID_MENU_OPEN, CalculatorFrame::OnOpen)
    EVT_MENU(ID_MENU_SAVE, CalculatorFrame::OnSave)
    EVT_MENU(ID_MENU_EXIT, CalculatorFrame::OnExit)
    EVT_MENU(ID_MENU_ABOUT, CalculatorFrame::OnAbout)
    EVT_RADIOBOX(ID_UNITS, CalculatorFrame::OnUnitsChanged)
    EVT_BUTTON(ID_GENERATE, CalculatorFrame::OnGenerate)
    EVT_BUTTON(ID_UPDATE, CalculatorFrame::OnUpdate)
    EVT_BUTTON(ID_ADD, CalculatorFrame::OnAdd)
    EVT_BUTTON(ID_REMOVE, CalculatorFrame::OnRemove)
    EVT_BUTTON(ID_CONVERT, CalculatorFrame::OnConvert)
    EVT_BUTTON(ID_EXIT, CalculatorFrame::OnExit)
    EVT_BUTTON(ID_CALCULATE, CalculatorFrame::OnCalculate)
    EVT_BUTTON(ID_NEW, CalculatorFrame::OnNew)
    EVT_BUTTON(ID_SAVE, CalculatorFrame::OnSave)
    EVT_BUTTON(ID_OPEN, CalculatorFrame::OnOpen)
    EVT_LIST_ITEM_SELECTED(ID_POINT_LIST, CalculatorFrame::OnListItemSelected)
    EVT_TEXT_ENTER(wxID_ANY, CalculatorFrame::OnEnterPressed)
wxEND_EVENT_TABLE()

CalculatorFrame::CalculatorFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    // Two-step creation: the frame must exist as a native window before any child control can be
    // created on it.
    Create(parent, id, title, pos, size, style, "frame");
    CreateControls();
}

// The child windows and the dialogs parented to the frame or panel are destroyed by the toolkit
// with their parent, so nothing is released here.
CalculatorFrame::~CalculatorFrame() = default;

double CalculatorFrame::ConvertLength(double value, bool towardEnglish)
{
    // Forwards to the table so the frame and the table never disagree on a conversion factor.
    return PointTable::ConvertLength(value, towardEnglish);
}

double CalculatorFrame::ConvertForce(double value, bool towardEnglish)
{
    return PointTable::ConvertForce(value, towardEnglish);
}

bool CalculatorFrame::NormalizeEntry(const wxString& text, wxString& outText, double& outValue)
{
    double parsed = 0;
    // The raw text is parsed first; any text that is not a number leaves outText and outValue
    // untouched.
    if (!ParseNumber(text, parsed))
        return false;
    // PointText gives the two-decimal form the list shows.
    const wxString normalized = PointText(parsed);
    double value = 0;
    // The value kept is the one that two-decimal text parses back to, so a later GetListValue on
    // the row made from it reads the same key the table stores.
    if (!ParseNumber(normalized, value))
        return false;
    outText = normalized;
    outValue = value;
    return true;
}

bool CalculatorFrame::IsMetric() const
{
    // Selection 0 is "English" and 1 is "Metric", in the order of the units array in
    // CreateControls.
    return m_unitsRadio->GetSelection() != 0;
}

void CalculatorFrame::CreateAboutDialog()
{
    // Created once, hidden, and shown again by OnAbout each time, so its contents are built only
    // here.
    m_aboutDialog = new wxDialog(this, wxID_ANY, "About", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_DIALOG_STYLE, "dialog");
    wxBoxSizer* aboutSizer = new wxBoxSizer(wxVERTICAL);
    wxStaticText* aboutText = new wxStaticText(
        m_aboutDialog, wxID_ANY,
        "Kelvane Calculator\n"
        "Version 0.10\n"
        "\n"
        "Stored energy of force/draw curves\n"
        "Built with wxWidgets\n",
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE, "staticText");
    aboutSizer->Add(aboutText, 0, wxALIGN_CENTER | wxALL, 5);
    aboutSizer->Add(m_aboutDialog->CreateButtonSizer(wxOK), 0, wxALIGN_CENTER | wxALL, 5);
    // Sizes the dialog to fit the text and the OK button.
    m_aboutDialog->SetSizerAndFit(aboutSizer);
}

void CalculatorFrame::CreateControls()
{
    SetTitle("Kelvane");
    // Sets an empty icon on the frame.
    SetIcon(wxNullIcon);

    m_panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                          wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    // The panel takes the whole client area, with proportion 1 so it grows with the frame.
    frameSizer->Add(m_panel, 1, wxEXPAND, 0);

    // "*" rather than "*.*": GTK's filter would hide files without a dot.
    m_saveDialog = new wxFileDialog(m_panel, "Choose a file", wxEmptyString, wxEmptyString, "*",
                                    wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
    m_openDialog = new wxFileDialog(m_panel, "Choose a file", wxEmptyString, wxEmptyString, "*",
                                    wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");

    CreateAboutDialog();
    CreateMenus();

    // Every control is created here before ApplyNaturalSizes and BuildLayout, both of which use
    // every one of these pointers.
    m_addButton = new wxButton(m_panel, ID_ADD, "Add");
    m_updateButton = new wxButton(m_panel, ID_UPDATE, "Update");
    m_removeButton = new wxButton(m_panel, ID_REMOVE, "Remove");
    m_newButton = new wxButton(m_panel, ID_NEW, "New");
    m_openButton = new wxButton(m_panel, ID_OPEN, "Open");
    m_saveButton = new wxButton(m_panel, ID_SAVE, "Save");
    m_pointList = new PointList(m_panel, ID_POINT_LIST, wxDefaultPosition, wxSize(210, 200),
                                 wxLC_REPORT | wxLC_SINGLE_SEL);
    // The displacement and force entries share ID_POINT_ENTRY, so no id-based handler can tell
    // them apart; handlers use the member pointers instead.
    m_displacementEntry = new wxTextCtrl(m_panel, ID_POINT_ENTRY, wxEmptyString,
                                         wxDefaultPosition, wxSize(80, 20), wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_forceEntry = new wxTextCtrl(m_panel, ID_POINT_ENTRY, wxEmptyString, wxDefaultPosition,
                                  wxSize(80, 20), wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_displacementLabel = new wxStaticText(m_panel, ID_DISPLACEMENT_LABEL, "Displacement (in)");
    m_forceLabel = new wxStaticText(m_panel, ID_FORCE_LABEL, "Force (lbs)");
    m_dataFieldsBox = new wxStaticBox(m_panel, ID_DATA_FIELDS_BOX, "Data Fields");
    const wxString units[] = {"English", "Metric"};
    // Two choices laid out in two rows, one above the other.
    m_unitsRadio = new wxRadioBox(m_panel, ID_UNITS, "Units", wxDefaultPosition, wxDefaultSize,
                                  2, units, 2, wxRA_SPECIFY_ROWS);
    m_convertButton = new wxButton(m_panel, ID_CONVERT, "Convert to Metric");
    m_convertBox = new wxStaticBox(m_panel, ID_CONVERT_BOX, "Convert Data");
    m_generateButton = new wxButton(m_panel, ID_GENERATE, "Generate");
    m_titleEntry = new wxTextCtrl(m_panel, ID_TITLE, "Force/Kelvane", wxDefaultPosition,
                                  wxSize(100, 20), wxTE_PROCESS_ENTER);
    m_graphTitleLabel = new wxStaticText(m_panel, ID_GRAPH_TITLE_LABEL, "Graph Title");
    m_resolutionLabel = new wxStaticText(m_panel, ID_RESOLUTION_LABEL, "Initial Resolution");
    m_byLabel = new wxStaticText(m_panel, ID_BY_LABEL, "x");
    m_yResolutionEntry = new wxTextCtrl(m_panel, ID_Y_RESOLUTION, "400", wxDefaultPosition,
                                        wxSize(35, 20), wxTE_PROCESS_ENTER);
    m_xResolutionEntry = new wxTextCtrl(m_panel, ID_X_RESOLUTION, "500", wxDefaultPosition,
                                        wxSize(35, 20), wxTE_PROCESS_ENTER);
    m_graphBox = new wxStaticBox(m_panel, ID_GRAPH_BOX, "Graph");
    m_calculateButton = new wxButton(m_panel, ID_CALCULATE, "Calculate");
    m_energyLabel = new wxStaticText(m_panel, ID_ENERGY_LABEL, "Energy (ft*lbs)");
    m_energyPerForceLabel = new wxStaticText(m_panel, ID_ENERGY_PER_FORCE_LABEL,
                                             "S.E./P.D.F (ft*lbs/lb)");
    // The result fields are read-only: only OnCalculate writes them and ClearResults empties them.
    m_energyField = new wxTextCtrl(m_panel, ID_ENERGY, wxEmptyString, wxDefaultPosition,
                                   wxSize(50, 20), wxTE_READONLY | wxTE_RIGHT);
    m_energyPerForceField = new wxTextCtrl(m_panel, ID_ENERGY_PER_FORCE, wxEmptyString,
                                           wxDefaultPosition, wxSize(50, 20),
                                           wxTE_READONLY | wxTE_RIGHT);
    m_resultsBox = new wxStaticBox(m_panel, ID_RESULTS_BOX, "Results");
    m_dataBox = new wxStaticBox(m_panel, ID_DATA_BOX, "Data");
    m_exitButton = new wxButton(m_panel, ID_EXIT, "Exit");

    // "Add" is the frame's default button; OnEnterPressed presses it explicitly for the entries.
    SetDefaultItem(m_addButton);
    m_unitsRadio->SetSelection(0);
    // Both columns are inserted at index 0, so "Displacement", inserted second, becomes column 0
    // and "Force" moves to column 1; the handlers rely on that order.
    m_pointList->InsertColumn(0, "Force", wxLIST_FORMAT_RIGHT, 90);
    m_pointList->InsertColumn(0, "Displacement", wxLIST_FORMAT_RIGHT, 115);
    m_pointList->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                false, "Courier", wxFONTENCODING_DEFAULT));

    // Sizes must be fixed before the layout is built, because the sizers read each control's
    // minimum size.
    ApplyNaturalSizes();
    BuildLayout();
    SetSizer(frameSizer);
    // Makes the frame's minimum size the one its sizer needs, so it cannot be shrunk far enough to
    // clip controls.
    frameSizer->SetSizeHints(this);
    // Bound at the end, after every control exists, because OnFirstShow resizes all of them.
    Bind(wxEVT_SHOW, &CalculatorFrame::OnFirstShow, this);
}

// GTK knows the real size of entries and labels only once the window is
// realized, so this runs at construction and again when first shown.
void CalculatorFrame::ApplyNaturalSizes()
{
    // Buttons get their fixed size raised to the natural size; entries are measured against a
    // sample of the widest text they should hold.
    AtLeastNatural(m_addButton, wxSize(60, 22));
    AtLeastNatural(m_updateButton, wxSize(60, 22));
    AtLeastNatural(m_removeButton, wxSize(60, 22));
    AtLeastNatural(m_newButton, wxSize(55, 20));
    AtLeastNatural(m_openButton, wxSize(55, 20));
    AtLeastNatural(m_saveButton, wxSize(55, 20));
    AtLeastNatural(m_displacementEntry, wxSize(80, 20), "-0000.00");
    AtLeastNatural(m_forceEntry, wxSize(80, 20), "-0000.00");
    ReserveLabels(m_displacementLabel, {"Displacement (in)", "Displacement (mm)"});
    ReserveLabels(m_forceLabel, {"Force (lbs)", "Force (N)"});
    // Runs before ReserveLabels on the same button, so the 100x22 floor is set first and the label
    // reservation only widens it.
    AtLeastNatural(m_convertButton, wxSize(100, 22));
    ReserveLabels(m_convertButton, {"Convert to Metric", "Convert to English"});
    AtLeastNatural(m_generateButton, wxSize(70, 22));
    AtLeastNatural(m_titleEntry, wxSize(100, 20), "Force/Kelvane");
    AtLeastNatural(m_yResolutionEntry, wxSize(35, 20), "0000");
    AtLeastNatural(m_xResolutionEntry, wxSize(35, 20), "0000");
    AtLeastNatural(m_calculateButton, wxSize(70, 22));
    // Three candidates because the initial label differs from both of the labels UpdateUnitLabels
    // switches between.
    ReserveLabels(m_energyLabel,
                  {"Energy (ft*lbs)", "Stored Energy (ft*lbs)", "Stored Energy (J)"});
    ReserveLabels(m_energyPerForceLabel, {"S.E./P.D.F (ft*lbs/lb)", "S.E./P.D.F (J/N)"});
    AtLeastNatural(m_energyField, wxSize(50, 20), "00.000");
    AtLeastNatural(m_energyPerForceField, wxSize(50, 20), "0.0000");
    AtLeastNatural(m_exitButton, wxSize(60, 22));
}

void CalculatorFrame::OnFirstShow(wxShowEvent& event)
{
    // Skipped so the toolkit and any other handler still see the show event.
    event.Skip();
    // A hide event is ignored, so the handler stays bound until the first real show.
    if (!event.IsShown())
        return;
    // Unbound before resizing, so later shows, after a minimise for instance, do not redo the
    // sizing.
    Unbind(wxEVT_SHOW, &CalculatorFrame::OnFirstShow, this);
    ApplyNaturalSizes();
    m_panel->Layout();
    // The frame's minimum is recomputed, since the realized sizes may be larger than the
    // construction-time guesses.
    GetSizer()->SetSizeHints(this);
}

void CalculatorFrame::CreateMenus()
{
    m_menuBar = new wxMenuBar;
    wxMenu* fileMenu = new wxMenu;
    // The text after the tab is the accelerator, so Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Q work without
    // an accelerator table.
    fileMenu->Append(ID_MENU_NEW, "&New\tCtrl+N", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MENU_OPEN, "&Open\tCtrl+O", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MENU_SAVE, "&Save\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MENU_EXIT, "E&xit\tCtrl+Q", wxEmptyString, wxITEM_NORMAL);
    m_menuBar->Append(fileMenu, "&File");
    wxMenu* aboutMenu = new wxMenu;
    aboutMenu->Append(ID_MENU_ABOUT, "About", wxEmptyString, wxITEM_NORMAL);
    m_menuBar->Append(aboutMenu, "About");
    SetMenuBar(m_menuBar);
}

// Flags that the toolkit reports as having no effect are left out: alignment
// along a box sizer's own direction or beside wxEXPAND, and wxEXPAND where
// alignment in both directions overrides it. The layout is what it was.
void CalculatorFrame::BuildLayout()
{
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* mainRow = new wxBoxSizer(wxHORIZONTAL);
    // The main row grows vertically with the panel; its two columns take proportion 0, so the
    // frame's extra width is not shared out between them.
    panelSizer->Add(mainRow, 1, wxEXPAND | wxALL, 0);

    // Left: the file buttons, the list and the edit buttons.
    wxStaticBoxSizer* dataSizer = new wxStaticBoxSizer(m_dataBox, wxVERTICAL);
    mainRow->Add(dataSizer, 0, wxEXPAND | wxALL, 5);
    // Two columns: the top row holds the file buttons and an empty cell, the bottom row the list
    // and the edit buttons.
    wxFlexGridSizer* dataGrid = new wxFlexGridSizer(2, 2, 0);
    dataGrid->AddGrowableCol(0, 1);
    // Column 0 and row 1 grow, so the list takes all of the extra space in the data box.
    dataGrid->AddGrowableRow(1, 1);
    dataSizer->Add(dataGrid, 1, wxEXPAND, 0);
    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_newButton, 1, wxALIGN_CENTER | wxALL, 5);
    fileRow->Add(m_openButton, 1, wxALIGN_CENTER | wxALL, 5);
    fileRow->Add(m_saveButton, 1, wxALIGN_CENTER | wxALL, 5);
    dataGrid->Add(fileRow, 1, wxALIGN_CENTER, 0);
    // An empty spacer fills the top-right cell, so the list lands in row 1, column 0 rather than
    // beside the file buttons.
    dataGrid->Add(0, 0, 0, 0, 0);
    // In a grid cell an alignment would win over wxEXPAND and leave a blank
    // strip beside the list: the list fills its column.
    dataGrid->Add(m_pointList, 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* editColumn = new wxBoxSizer(wxVERTICAL);
    editColumn->Add(m_addButton, 0, wxALIGN_RIGHT | wxALL, 5);
    editColumn->Add(m_updateButton, 0, wxALIGN_RIGHT | wxALL, 5);
    editColumn->Add(m_removeButton, 0, wxALIGN_RIGHT | wxALL, 5);
    dataGrid->Add(editColumn, 1, wxEXPAND, 0);

    // Right: entries, units, graph settings, results and "Exit".
    wxBoxSizer* rightColumn = new wxBoxSizer(wxVERTICAL);
    mainRow->Add(rightColumn, 0, wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* fieldsSizer = new wxStaticBoxSizer(m_dataFieldsBox, wxVERTICAL);
    rightColumn->Add(fieldsSizer, 0, wxEXPAND, 0);
    wxFlexGridSizer* fieldsGrid = new wxFlexGridSizer(2, 2, 0);
    // Each row of this grid is an entry followed by its label; the label column grows.
    fieldsGrid->AddGrowableCol(1, 1);
    fieldsSizer->Add(fieldsGrid, 1, wxEXPAND, 0);
    fieldsGrid->Add(m_displacementEntry, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fieldsGrid->Add(m_displacementLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fieldsGrid->Add(m_forceEntry, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fieldsGrid->Add(m_forceLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* unitsRow = new wxBoxSizer(wxHORIZONTAL);
    rightColumn->Add(unitsRow, 0, wxEXPAND, 0);
    // The radio box stretches across the row; the convert box keeps its own width.
    unitsRow->Add(m_unitsRadio, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);
    wxStaticBoxSizer* convertSizer = new wxStaticBoxSizer(m_convertBox, wxHORIZONTAL);
    unitsRow->Add(convertSizer, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    convertSizer->Add(m_convertButton, 1, wxALIGN_CENTER | wxALL, 5);

    wxStaticBoxSizer* graphSizer = new wxStaticBoxSizer(m_graphBox, wxVERTICAL);
    rightColumn->Add(graphSizer, 0, wxEXPAND, 0);
    graphSizer->Add(m_generateButton, 0, wxALL, 5);
    wxFlexGridSizer* graphGrid = new wxFlexGridSizer(2, 2, 0, 0);
    graphGrid->AddGrowableCol(1, 1);
    graphSizer->Add(graphGrid, 1, wxEXPAND, 0);
    graphGrid->Add(m_titleEntry, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    graphGrid->Add(m_graphTitleLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* resolutionRow = new wxBoxSizer(wxHORIZONTAL);
    // Width entry, then "x", then height entry, read as width by height.
    resolutionRow->Add(m_xResolutionEntry, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    resolutionRow->Add(m_byLabel, 0, wxALIGN_BOTTOM | wxALL, 5);
    resolutionRow->Add(m_yResolutionEntry, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    graphGrid->Add(resolutionRow, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    graphGrid->Add(m_resolutionLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* resultsSizer = new wxStaticBoxSizer(m_resultsBox, wxVERTICAL);
    rightColumn->Add(resultsSizer, 0, wxEXPAND, 0);
    resultsSizer->Add(m_calculateButton, 0, wxALL, 5);
    wxFlexGridSizer* resultsGrid = new wxFlexGridSizer(2, 2, 0, 0);
    resultsGrid->AddGrowableCol(1, 1);
    resultsSizer->Add(resultsGrid, 1, wxALIGN_CENTER, 0);
    resultsGrid->Add(m_energyField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    resultsGrid->Add(m_energyLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    resultsGrid->Add(m_energyPerForceField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    resultsGrid->Add(m_energyPerForceLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The stretch spacer takes the rest of the column's height and keeps "Exit" at the bottom.
    rightColumn->AddStretchSpacer(1);
    rightColumn->Add(m_exitButton, 0, wxALIGN_RIGHT | wxTOP, 5);

    m_panel->SetSizer(panelSizer);
}

void CalculatorFrame::OnClose(wxCloseEvent&)
{
    // Closing is handed to CloseWhenNoDialogIsOpen; this handler neither skips the event nor
    // destroys the frame itself.
    CloseWhenNoDialogIsOpen(this);
}

void CalculatorFrame::OnExit(wxCommandEvent&)
{
    // A close that is not forced, so it raises the close event and goes through OnClose like the
    // title-bar button.
    Close(false);
}

// Under GTK, Enter in an entry of a frame does not reach its default button, so
// the entries take Enter themselves and press the default button, "Add".
void CalculatorFrame::OnEnterPressed(wxCommandEvent&)
{
    // A synthetic button click with the button as its source; processing it on the button's
    // handler lets it propagate up to this frame's table and reach OnAdd exactly as a real click
    // would.
    wxCommandEvent click(wxEVT_BUTTON, m_addButton->GetId());
    click.SetEventObject(m_addButton);
    m_addButton->GetEventHandler()->ProcessEvent(click);
}

void CalculatorFrame::OnAbout(wxCommandEvent&)
{
    ShowModalDialog(this, *m_aboutDialog);
}

void CalculatorFrame::ShowMessage(const wxString& text)
{
    ShowWindowMessage(this, text);
}

// ---- Point table and list ----

bool CalculatorFrame::ReadEntries(double& x, double& y, wxString& xText, wxString& yText)
{
    // The displacement is checked first; when both entries are bad, only its message is shown.
    if (!NormalizeEntry(m_displacementEntry->GetValue(), xText, x)) {
        ShowMessage("Displacement value is not a number!");
        return false;
    }
    if (!NormalizeEntry(m_forceEntry->GetValue(), yText, y)) {
        ShowMessage("Force value is not a number!");
        return false;
    }
    return true;
}

void CalculatorFrame::RefuseTakenDisplacement(const wxString& xText, const wxString& yText)
{
    // ChangeValue, not SetValue, so no text event is raised while the entries are rewritten.
    m_displacementEntry->ChangeValue(xText);
    m_forceEntry->ChangeValue(yText);
    ShowMessage("Given displacement already exists in list");
}

long CalculatorFrame::SelectedRow()
{
    // Starting from -1 finds the first selected item; the list allows one selection only.
    const long row = m_pointList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        ShowMessage("No element selected!");
    return row;
}

void CalculatorFrame::AddPointAndRow(double x, double y)
{
    // The table decides the row where the point belongs, and the list row is inserted at that same
    // index so both stay in the same order.
    const int row = m_table.Insert(x, y, IsMetric());
    InsertListRow(row, PointText(x));
    SetListCell(row, 1, PointText(y));
    m_displacementEntry->Clear();
    m_forceEntry->Clear();
    // Focus goes back to the displacement entry, ready for the next point.
    m_displacementEntry->SetFocus();
}

long CalculatorFrame::InsertListRow(long row, const wxString& text)
{
    return m_pointList->InsertRow(row, text);
}

void CalculatorFrame::SetListCell(long row, int column, const wxString& text)
{
    m_pointList->SetCell(row, column, text);
}

double CalculatorFrame::GetListValue(long row, int column) const
{
    double value = 0;
    // Text that does not parse leaves the value at 0.
    ParseNumber(m_pointList->GetCell(row, column), value);
    return value;
}

void CalculatorFrame::RefreshList()
{
    std::vector<PointList::Row> rows;
    // The list is rebuilt wholesale from the table, in the table's own iteration order, using the
    // same text form as the single-row edits.
    rows.reserve(m_table.Points().size());
    for (const auto& entry : m_table.Points()) {
        PointList::Row row;
        row.cells[0] = PointTextBytes(entry.second.displacement);
        row.cells[1] = PointTextBytes(entry.second.force);
        rows.push_back(std::move(row));
    }
    m_pointList->SetRows(std::move(rows));
}

void CalculatorFrame::OnAdd(wxCommandEvent&)
{
    double x = 0;
    double y = 0;
    wxString xText;
    wxString yText;
    if (!ReadEntries(x, y, xText, yText))
        return;
    // Displacements are the table's keys; a duplicate keeps the table unchanged and shows the
    // rounded texts.
    if (m_table.Contains(x)) {
        RefuseTakenDisplacement(xText, yText);
        return;
    }
    AddPointAndRow(x, y);
}

void CalculatorFrame::OnUpdate(wxCommandEvent&)
{
    const long row = SelectedRow();
    if (row < 0)
        return;
    double x = 0;
    double y = 0;
    wxString xText;
    wxString yText;
    if (!ReadEntries(x, y, xText, yText))
        return;
    // The old key is read back from the list's text, which NormalizeEntry made match the table's
    // stored value.
    const double old = GetListValue(row, 0);
    // The selected row may keep its own displacement; any other row's is taken.
    if (m_table.Contains(x) && x != old) {
        RefuseTakenDisplacement(xText, yText);
        return;
    }
    // The update is an erase followed by a fresh insert, so a changed displacement moves the row
    // to the place the table gives it.
    m_table.Erase(old);
    m_pointList->DeleteRow(row);
    AddPointAndRow(x, y);
}

void CalculatorFrame::OnRemove(wxCommandEvent&)
{
    const long row = SelectedRow();
    if (row < 0)
        return;
    m_table.Erase(GetListValue(row, 0));
    m_pointList->DeleteRow(row);
    // The row that moved into the removed place, or the new last row; its
    // selection event copies it into the entries for the next edit.
    const long count = m_pointList->GetItemCount();
    if (count > 0) {
        // Removing row 3 of four leaves three rows, so row 2 is selected; removing row 1 of four
        // selects the row that moved up into place 1.
        const long next = std::min(row, count - 1);
        m_pointList->SetItemState(next, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_pointList->EnsureVisible(next);
    }
}

void CalculatorFrame::OnNew(wxCommandEvent&)
{
    // List and table are both emptied; the table's copy in the other units goes with it.
    m_pointList->SetRows({});
    m_table.Clear();
}

void CalculatorFrame::OnListItemSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    // ChangeValue so that filling the entries raises no text events.
    m_displacementEntry->ChangeValue(m_pointList->GetCell(row, 0));
    m_forceEntry->ChangeValue(m_pointList->GetCell(row, 1));
}

// ---- Units ----

void CalculatorFrame::UpdateUnitLabels()
{
    const bool metric = IsMetric();
    m_displacementLabel->SetLabel(metric ? "Displacement (mm)" : "Displacement (in)");
    m_forceLabel->SetLabel(metric ? "Force (N)" : "Force (lbs)");
    m_energyLabel->SetLabel(metric ? "Stored Energy (J)" : "Stored Energy (ft*lbs)");
    m_energyPerForceLabel->SetLabel(metric ? "S.E./P.D.F (J/N)" : "S.E./P.D.F (ft*lbs/lb)");
    m_convertButton->SetLabel(metric ? "Convert to English" : "Convert to Metric");
    // Relabelled controls may need new positions; their widths were already reserved by
    // ReserveLabels.
    m_panel->Layout();
}

void CalculatorFrame::ClearResults()
{
    m_energyField->Clear();
    m_energyPerForceField->Clear();
}

void CalculatorFrame::OnUnitsChanged(wxCommandEvent&)
{
    UpdateUnitLabels();
    // A switch of the radio box keeps the numbers as they are but reads them in the new units, so
    // the copy in the other units no longer matches and is dropped, and the results, which are in
    // the old units, are cleared.
    m_table.DropOtherUnitPoints();
    ClearResults();
}

void CalculatorFrame::OnConvert(wxCommandEvent&)
{
    const bool metric = IsMetric();
    // The table converts toward the other system and, on failure, changes nothing here: the list,
    // the units and the results stay as they were.
    if (!m_table.Convert(metric)) {
        ShowMessage("A value is too large to convert!");
        return;
    }
    RefreshList();
    // The radio box is flipped by code; SetSelection sends no radio event, so OnUnitsChanged does
    // not run and the table keeps its copy in the other units, and the labels are updated
    // explicitly.
    m_unitsRadio->SetSelection(metric ? 0 : 1);
    UpdateUnitLabels();
    ClearResults();
}

// ---- Results ----

void CalculatorFrame::OnCalculate(wxCommandEvent&)
{
    StoredEnergy result;
    // A failed calculation returns without touching the fields, so any earlier results stay shown.
    if (!CalculateStoredEnergy(m_table.Points(), IsMetric(), result))
        return;
    // The energy is shown with three decimals and the energy per force with four.
    m_energyField->ChangeValue(FormatSignedFixed(result.energy, 3));
    m_energyPerForceField->ChangeValue(FormatSignedFixed(result.perForce, 4));
}

// ---- Data file ----

std::string CalculatorFrame::FileBytes() const
{
    ForceTable table;
    // The file records the units shown together with the points.
    table.metric = IsMetric();
    table.points = m_table.Points();
    return WriteForceFile(table);
}

void CalculatorFrame::OnSave(wxCommandEvent&)
{
    // Any answer but OK, a cancel for instance, leaves without writing.
    if (ShowModalDialog(this, *m_saveDialog) != wxID_OK)
        return;
    const wxString path = ChosenPath(*m_saveDialog);
    wxString keptAt;
    // Each write result has its own message; only Written is silent. keptAt is filled in by the
    // replace call and passed on to the message for RestoreFailed.
    switch (wxPlotReplaceFile(path, FileBytes(), &keptAt)) {
    case wxPlotWriteResult::Written:
        break;
    case wxPlotWriteResult::OpenFailed:
        ShowMessage("Error opening file for write");
        break;
    case wxPlotWriteResult::WriteFailed:
        ShowMessage("Error writing file: the file was not saved");
        break;
    case wxPlotWriteResult::RestoreFailed:
        ShowMessage(wxPlotRestoreFailedMessage(path, keptAt));
        break;
    }
}

void CalculatorFrame::OnOpen(wxCommandEvent&)
{
    if (ShowModalDialog(this, *m_openDialog) != wxID_OK)
        return;
    ForceFileRead read = ReadForceFilePath(ChosenPath(*m_openDialog));
    if (!read.Ok()) {
        // A refused file changes nothing: not the table, its copy, the units
        // or the results.
        ShowMessage(wxString::FromUTF8(read.error));
        return;
    }
    // 1 is the "Metric" selection, 0 "English".
    const int units = read.table.metric ? 1 : 0;
    // SetSelection raises no event, so the labels are updated here; the radio box is only touched
    // when the file's units differ.
    if (m_unitsRadio->GetSelection() != units) {
        m_unitsRadio->SetSelection(units);
        UpdateUnitLabels();
    }
    // The points are moved in, replacing the whole table.
    m_table.Replace(std::move(read.table.points));
    RefreshList();
    ClearResults();
}

// ---- Graph ----

void CalculatorFrame::OnGenerate(wxCommandEvent&)
{
    long width = 0;
    long height = 0;
    // Base 10 only; empty text or trailing characters fail ToLong.
    if (!m_xResolutionEntry->GetValue().ToLong(&width, 10)) {
        ShowMessage("X Resolution is not a number!");
        return;
    }
    if (!m_yResolutionEntry->GetValue().ToLong(&height, 10)) {
        ShowMessage("Y Resolution is not a number!");
        return;
    }
    // Checked in this order, each with its own message: "250" for the width stops at the minimum,
    // "12000" at the maximum.
    if (width < MIN_X_RESOLUTION) {
        ShowMessage(wxString::Format("Minimum X Resolution is %ld", MIN_X_RESOLUTION));
        return;
    }
    if (height < MIN_Y_RESOLUTION) {
        ShowMessage(wxString::Format("Minimum Y Resolution is %ld", MIN_Y_RESOLUTION));
        return;
    }
    if (width > MAX_RESOLUTION) {
        ShowMessage(wxString::Format("Maximum X Resolution is %ld", MAX_RESOLUTION));
        return;
    }
    if (height > MAX_RESOLUTION) {
        ShowMessage(wxString::Format("Maximum Y Resolution is %ld", MAX_RESOLUTION));
        return;
    }
    // Both values now lie between their minimum and MAX_RESOLUTION, so the casts to int lose
    // nothing.
    OpenGraphWindow(static_cast<int>(width), static_cast<int>(height));
}

namespace {

// A path curve over the table, displacements as times and forces as values.
MotionPathCurve* MakePathCurve(const ForcePointMap& points, bool linear)
{
    // Displacements become the path's times and forces its values, taken in the table's iteration
    // order.
    std::vector<double> times;
    std::vector<double> forces;
    times.reserve(points.size());
    forces.reserve(points.size());
    for (const auto& entry : points) {
        times.push_back(entry.second.displacement);
        forces.push_back(entry.second.force);
    }
    MotionPathCurve* curve = new MotionPathCurve;
    // The same points give either a linear path or a cubic Hermite one, depending on linear.
    curve->SetMotionPath(new ArrayBasedMotionPath(
        forces, times, linear ? MOTION_PATH_LINEAR : MOTION_PATH_CUBIC_HERMITE, false, 1.0));
    return curve;
}

// The table's points; point data without points for an empty table.
wxPlotData* MakePointData(const ForcePointMap& points)
{
    wxPlotData* data = new wxPlotData;
    const int n = static_cast<int>(points.size());
    // An empty table yields point data that was never filled in.
    if (n == 0)
        return data;  // nothing to allocate, so nothing can be left behind
    double* x = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* y = static_cast<double*>(std::malloc(sizeof(double) * n));
    // If either allocation failed, nothing is copied and both pointers go to free below; free of a
    // null pointer does nothing.
    if (x && y) {
        int i = 0;
        for (const auto& entry : points) {
            x[i] = entry.second.displacement;
            y[i] = entry.second.force;
            ++i;
        }
        // The point data adopts both arrays when it accepts them.
        if (data->Create(x, y, n, false)) {
            // The bounding rectangle is computed after the arrays are set, from the points just
            // stored.
            data->UpdateBoundingRect();
            return data;
        }
    }
    // Reached when an allocation or Create failed; the arrays were not adopted, so they are freed
    // and empty point data is returned.
    std::free(x);
    std::free(y);
    return data;
}

}  // namespace

void CalculatorFrame::OpenGraphWindow(int width, int height)
{
    // The window takes shares of these; ours go when this returns.
    const std::unique_ptr<MotionPathCurve> smoothCurve(MakePathCurve(m_table.Points(), false));
    const std::unique_ptr<MotionPathCurve> linearCurve(MakePathCurve(m_table.Points(), true));
    const std::unique_ptr<wxPlotData> pointData(MakePointData(m_table.Points()));

    DisplayFrame* display =
        new DisplayFrame(this, 1, "Display", wxDefaultPosition, wxDefaultSize,
                         wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER);
    // A weak reference: only the window opened last is remembered, and the reference clears itself
    // when that window is destroyed.
    m_lastDisplayFrame = display;
    display->SetResolution(width, height);
    // The axis labels follow the units shown when the window is opened; changing units later does
    // not relabel it.
    if (IsMetric()) {
        display->SetXAxisLabel("Displacement (millimeters)");
        display->SetYAxisLabel("Force (newtons)");
    } else {
        display->SetXAxisLabel("Displacement (inches)");
        display->SetYAxisLabel("Force (pounds)");
    }
    display->SetPlotTitle(m_titleEntry->GetValue());
    // Each curve and the point data are passed by reference; the window takes its own share before
    // the unique_ptrs release theirs on return.
    display->SetSmoothCurve(*smoothCurve, true, false);
    display->SetLinearCurve(*linearCurve, true, false);
    display->SetPointData(*pointData, true, false);
    // The window is shown without being made modal, so several graph windows can be open at once.
    display->Show();
}
