/*
 * A top-level window showing one plot control, with menus to save the plot as a PNG, print it,
 * change its colours and fonts, and choose which curves appear. Three members (the linear curve,
 * the smooth curve and the points) keep the data; the plot only ever gets fresh handles sharing
 * that data through Ref, so a member can be removed and added back, and a pen change on a member
 * reaches what the plot draws. The window's minimum client size is read off the plot's layout and
 * only ever grows. Export runs from the resolution dialog through a size check and a file dialog
 * to a banded PNG write, with a whole-image drawing as fallback.
 */
#include "graph/displayframe.h"

#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

#include "graph/motionpathcurve.h"
#include "graph/pngexport.h"
#include "graph/windowmessages.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotprintout.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/ctrl/windowplacement.h"
#include "plotkit/data/filereplace.h"
#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotdata.h"

namespace {

// Images are drawn at 72 dpi: the fonts keep their screen sizes.
const double IMAGE_DPI = 72.0;

}  // namespace

// Close and size events plus one handler per menu command; the IDs match the items CreateMenus
// appends.
wxBEGIN_EVENT_TABLE(DisplayFrame, wxFrame)
    EVT_CLOSE(DisplayFrame::OnClose)
    EVT_SIZE(DisplayFrame::OnSize)
    EVT_MENU(ID_PRINT, DisplayFrame::OnPrint)
    EVT_MENU(ID_PRINT_PREVIEW, DisplayFrame::OnPrintPreview)
    EVT_MENU(ID_PRINTER_SETTINGS, DisplayFrame::OnPrinterSettings)
    EVT_MENU(ID_PAGE_SETUP, DisplayFrame::OnPageSetup)
    EVT_MENU(ID_SAVE_PNG, DisplayFrame::OnSavePng)
    EVT_MENU(ID_EXIT, DisplayFrame::OnExit)
    EVT_MENU(ID_BACKGROUND_COLOUR, DisplayFrame::OnBackgroundColour)
    EVT_MENU(ID_GRID_COLOUR, DisplayFrame::OnGridColour)
    EVT_MENU(ID_TEXT_COLOUR, DisplayFrame::OnTextColour)
    EVT_MENU(ID_TITLE_COLOUR, DisplayFrame::OnTitleColour)
    EVT_MENU(ID_CURVE_COLOUR, DisplayFrame::OnCurveColour)
    EVT_MENU(ID_AXIS_LABEL_FONT, DisplayFrame::OnAxisLabelFont)
    EVT_MENU(ID_TITLE_FONT, DisplayFrame::OnTitleFont)
    EVT_MENU(ID_AXIS_FONT, DisplayFrame::OnAxisFont)
    EVT_MENU(ID_LINEAR_PLOT, DisplayFrame::OnLinearPlot)
    EVT_MENU(ID_SMOOTH_PLOT, DisplayFrame::OnSmoothPlot)
    EVT_MENU(ID_SHOW_POINTS, DisplayFrame::OnShowPoints)
wxEND_EVENT_TABLE()

DisplayFrame::ColourChooser DisplayFrame::s_colourChooser;

DisplayFrame::DisplayFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // The frame is created here rather than through a base constructor, so CreateControls runs on
    // a window that already exists.
    wxFrame::Create(parent, id, title, pos, size, style, "frame");
    CreateControls();
}

DisplayFrame::~DisplayFrame() = default;

void DisplayFrame::CreateControls()
{
    SetTitle("Display");
    SetIcon(wxNullIcon);

    // Made before CreateMenus, which appends every menu to it.
    m_menuBar = new wxMenuBar;

    CreateResolutionDialog();
    CreateMenus();

    m_panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                          "panel");
    m_frameSizer = new wxBoxSizer(wxVERTICAL);
    m_frameSizer->Add(m_panel, 1, wxEXPAND, 0);

    // The plot is a child of the panel, not of the frame; the panel's sizer stretches it over the
    // panel.
    m_plotCtrl = new wxPlotCtrl(m_panel, ID_PLOT, wxDefaultPosition, wxDefaultSize, 0, "wxPlotCtrl");
    m_plotCtrl->SetShowXAxisLabel(true);
    m_plotCtrl->SetShowYAxisLabel(true);
    m_plotCtrl->SetShowPlotTitle(true);
    m_plotCtrl->SetShowKey(false);
    m_plotCtrl->SetDrawLines(false);
    m_plotCtrl->SetDrawSymbols(true);

    // Takes the area's colour as it is at creation, so the panel's margin matches the default plot
    // background.
    m_panel->SetBackgroundColour(m_plotCtrl->GetAreaWindow()->GetBackgroundColour());
    // The user can delete a curve in the plot itself (the Delete key).
    m_plotCtrl->Bind(wxEVT_PLOTCTRL_DELETED_CURVE, &DisplayFrame::OnCurveDeleted, this);

    // The members start empty; SetLinearCurve, SetSmoothCurve and SetPointData later make them
    // share a caller's data.
    m_linearCurve.reset(new MotionPathCurve);
    m_smoothCurve.reset(new MotionPathCurve);
    m_pointData.reset(new wxPlotData);

    wxFont titleFont = m_plotCtrl->GetPlotTitleFont();
    // The title grows by 4 points and the axis labels by 2: a 10-point default becomes 14 and 12.
    titleFont.SetPointSize(titleFont.GetPointSize() + 4);
    m_plotCtrl->SetPlotTitleFont(titleFont);
    wxFont labelFont = m_plotCtrl->GetAxisLabelFont();
    labelFont.SetPointSize(labelFont.GetPointSize() + 2);
    m_plotCtrl->SetAxisLabelFont(labelFont);

    // Built after the fonts are set, on the same plot control, so prints use its current settings.
    m_printout.reset(new wxPlotPrintout(m_plotCtrl, wxEmptyString));

    m_panelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_panelSizer->Add(m_plotCtrl, 1, wxEXPAND, 0);
    m_panel->SetSizer(m_panelSizer);
    SetSizer(m_frameSizer);
    // Gives the frame its starting minimum from the sizer; UpdateMinimumSize raises it later.
    m_frameSizer->SetSizeHints(this);

    Centre(wxBOTH);
}

void DisplayFrame::CreateResolutionDialog()
{
    // Made once and kept: every save reuses this dialog, and OnSavePng overwrites its fields
    // before showing it.
    m_resolutionDialog = new wxDialog(this, wxID_ANY, "Enter Resolution", wxDefaultPosition, wxDefaultSize,
                                      wxDEFAULT_DIALOG_STYLE, "dialog");
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);

    // In a horizontal row only vertical alignment means anything; the
    // toolkit asserts on the rest.
    row->Add(new wxStaticText(m_resolutionDialog, wxID_ANY, "Resolution:", wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_widthEntry = new wxTextCtrl(m_resolutionDialog, wxID_ANY, INITIAL_IMAGE_WIDTH, wxDefaultPosition, wxSize(50, 22), 0,
                                  wxDefaultValidator, "text");
    row->Add(m_widthEntry, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(m_resolutionDialog, wxID_ANY, "x", wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
    m_heightEntry = new wxTextCtrl(m_resolutionDialog, wxID_ANY, INITIAL_IMAGE_HEIGHT, wxDefaultPosition, wxSize(50, 22), 0,
                                   wxDefaultValidator, "text");
    row->Add(m_heightEntry, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The row is centred in the column, with the OK and Cancel buttons right-aligned beneath it.
    column->Add(row, 1, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 10);
    column->Add(m_resolutionDialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 5);
    m_resolutionDialog->SetSizer(column);
    column->SetSizeHints(m_resolutionDialog);
    // Bound to the dialog's init event, so the focus moves each time it is shown modally, not only
    // the first time.
    m_resolutionDialog->Bind(wxEVT_INIT_DIALOG, &DisplayFrame::OnResolutionDialogShown, this);
}

// Typing "1000", Tab, "750" sets a new size: the width field takes the focus
// with its text selected, rather than the OK button.
void DisplayFrame::OnResolutionDialogShown(wxInitDialogEvent& event)
{
    // Lets the dialog's own handling of the init event run as well.
    event.Skip();
    m_widthEntry->SetFocus();
    m_widthEntry->SelectAll();
}

wxFileDialog& DisplayFrame::PngFileDialog()
{
    // Made on first use; the same dialog object then serves every later save.
    if (!m_pngFileDialog)
        m_pngFileDialog = new wxFileDialog(this, "Choose a file", wxEmptyString, wxEmptyString, "*.png",
                                           wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
    return *m_pngFileDialog;
}

void DisplayFrame::CreateMenus()
{
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_SAVE_PNG, "&Save\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_PRINT, "Print", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_PRINT_PREVIEW, "Print Preview", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_PRINTER_SETTINGS, "Printer Settings", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_PAGE_SETUP, "Page Setup", wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_EXIT, "E&xit\tCtrl+Q", wxEmptyString, wxITEM_NORMAL);

    wxMenu* colourMenu = new wxMenu;
    colourMenu->Append(ID_BACKGROUND_COLOUR, "Background Color", wxEmptyString, wxITEM_NORMAL);
    colourMenu->Append(ID_GRID_COLOUR, "Grid Color", wxEmptyString, wxITEM_NORMAL);
    colourMenu->Append(ID_TEXT_COLOUR, "Text Color", wxEmptyString, wxITEM_NORMAL);
    colourMenu->Append(ID_TITLE_COLOUR, "Title Color", wxEmptyString, wxITEM_NORMAL);
    colourMenu->Append(ID_CURVE_COLOUR, "Curve Color", wxEmptyString, wxITEM_NORMAL);

    wxMenu* fontMenu = new wxMenu;
    fontMenu->Append(ID_AXIS_LABEL_FONT, "Axis Label", wxEmptyString, wxITEM_NORMAL);
    fontMenu->Append(ID_TITLE_FONT, "Title", wxEmptyString, wxITEM_NORMAL);
    fontMenu->Append(ID_AXIS_FONT, "Axis", wxEmptyString, wxITEM_NORMAL);

    m_plotMenu = new wxMenu;
    m_plotMenu->Append(ID_LINEAR_PLOT, "Linear Plot", wxEmptyString, wxITEM_CHECK);
    m_plotMenu->Append(ID_SMOOTH_PLOT, "Smooth Curve Plot", wxEmptyString, wxITEM_CHECK);
    m_plotMenu->AppendSeparator();
    m_plotMenu->Append(ID_SHOW_POINTS, "Show Points", wxEmptyString, wxITEM_CHECK);
    // These starting ticks decide what the Set methods add: the linear curve and the points
    // appear, the smooth curve does not.
    m_plotMenu->Check(ID_LINEAR_PLOT, true);
    m_plotMenu->Check(ID_SMOOTH_PLOT, false);
    m_plotMenu->Check(ID_SHOW_POINTS, true);

    m_menuBar->Append(fileMenu, "&File");
    m_menuBar->Append(colourMenu, "Colors");
    m_menuBar->Append(fontMenu, "Font");
    m_menuBar->Append(m_plotMenu, "Plot");
    SetMenuBar(m_menuBar);
}

// ---- Offered to the calculator ----

void DisplayFrame::SetResolution(int width, int height)
{
    // The sizer's minimum plus Fit resizes the frame so the panel gets at least width x height;
    // the minimum client size is then recomputed from the new layout.
    m_frameSizer->SetMinSize(width, height);
    m_frameSizer->Fit(this);
    UpdateMinimumSize();
}

void DisplayFrame::SetXAxisLabel(const wxString& text)
{
    // A longer label changes the plot's layout, so the minimum is read again.
    m_plotCtrl->SetXAxisLabel(text);
    UpdateMinimumSize();
}

void DisplayFrame::SetYAxisLabel(const wxString& text)
{
    m_plotCtrl->SetYAxisLabel(text);
    UpdateMinimumSize();
}

void DisplayFrame::SetPlotTitle(const wxString& text)
{
    m_plotCtrl->SetPlotTitle(text);
    UpdateMinimumSize();
}

bool DisplayFrame::SetLinearCurve(const MotionPathCurve& curve, bool select, bool sendEvent)
{
    // The member takes the data even when the item is unticked, so ticking it later shows this
    // curve; the && skips the add then and returns false.
    m_linearCurve->Ref(curve);
    return m_plotMenu->IsChecked(ID_LINEAR_PLOT) && AddLinearCurve(select, sendEvent);
}

bool DisplayFrame::SetSmoothCurve(const MotionPathCurve& curve, bool select, bool sendEvent)
{
    m_smoothCurve->Ref(curve);
    return m_plotMenu->IsChecked(ID_SMOOTH_PLOT) && AddSmoothCurve(select, sendEvent);
}

bool DisplayFrame::SetPointData(const wxPlotData& data, bool select, bool sendEvent)
{
    m_pointData->Ref(data);
    return m_plotMenu->IsChecked(ID_SHOW_POINTS) && AddPointData(select, sendEvent);
}

bool DisplayFrame::Show(bool show)
{
    // Centred when created, the window had no size yet: placed again now
    // that it has one.
    if (show && !m_placed) {
        // Set first, so only the first showing places the window.
        m_placed = true;
        wxWindow* parent = GetParent();
        // Centred on the parent's screen rectangle, or on the window's own when it has none.
        wxPlotPlaceCentredOn(this, parent ? parent->GetScreenRect() : GetScreenRect());
    }
    return wxFrame::Show(show);
}

int DisplayFrame::ShowMessage(const wxString& text)
{
    // Returns whatever ShowWindowMessage returns for the message box.
    return ShowWindowMessage(this, text);
}

// The plot owns what it is given and deletes a curve it refuses, so each
// call hands over a fresh handle on the member's shared data.
bool DisplayFrame::AddLinearCurve(bool select, bool sendEvent)
{
    // A new handle on the member's data: deleting it from the plot leaves the member intact.
    MotionPathCurve* curve = new MotionPathCurve;
    curve->Ref(*m_linearCurve);
    return m_plotCtrl->AddCurve(curve, select, sendEvent);
}

bool DisplayFrame::AddSmoothCurve(bool select, bool sendEvent)
{
    MotionPathCurve* curve = new MotionPathCurve;
    curve->Ref(*m_smoothCurve);
    return m_plotCtrl->AddCurve(curve, select, sendEvent);
}

bool DisplayFrame::AddPointData(bool select, bool sendEvent)
{
    wxPlotData* data = new wxPlotData;
    data->Ref(*m_pointData);
    return m_plotCtrl->AddCurve(data, select, sendEvent);
}

// ---- Window events ----

void DisplayFrame::OnClose(wxCloseEvent&)
{
    // The event is not skipped: whether and how the frame closes is left to
    // CloseWhenNoDialogIsOpen.
    CloseWhenNoDialogIsOpen(this);
}

void DisplayFrame::OnSize(wxSizeEvent& event)
{
    // Layout comes first so the plot rectangles MinimumPlotSize reads reflect the new size; Skip
    // lets the default size handling run too.
    Layout();
    UpdateMinimumSize();
    Refresh(true);
    event.Skip();
}

wxSize DisplayFrame::MinimumPlotSize() const
{
    // What the plot's layout keeps around its area (title, labels, axes,
    // scroll bars), read off the layout while the area is not squeezed.
    const wxRect area = m_plotCtrl->GetPlotAreaRect();
    // Returns an empty size when either side of the area is MIN_PLOT_AREA_SIDE or less, which
    // UpdateMinimumSize takes as nothing learnt.
    const wxSize plot = m_plotCtrl->GetClientSize();
    if (area.width <= MIN_PLOT_AREA_SIDE || area.height <= MIN_PLOT_AREA_SIDE)
        return wxSize();
    // The title and the x label are centred over the area: an area as wide
    // as they are long keeps them whole. The y label is centred beside it in
    // a column of its own, free from the control's top to the scroll bar:
    // it may reach past the area's ends into the bands above and below.
    wxSize least(MIN_PLOT_AREA_SIDE, MIN_PLOT_AREA_SIDE);
    if (m_plotCtrl->GetShowPlotTitle())
        least.x = std::max(least.x, m_plotCtrl->GetPlotTitleRect().width);
    if (m_plotCtrl->GetShowXAxisLabel())
        least.x = std::max(least.x, m_plotCtrl->GetXAxisLabelRect().width);
    if (m_plotCtrl->GetShowYAxisLabel()) {
        const int bar = m_plotCtrl->GetXScrollBar() ? m_plotCtrl->GetXScrollBar()->GetSize().y : 0;
        const int above = area.y;
        // GetBottom is the area's last row, hence the -1: this counts the rows between the area
        // and the scroll bar. With a client height of 600, a 15-pixel bar and an area at y 40, 480
        // high (bottom 519), it gives 65.
        const int below = plot.y - bar - area.GetBottom() - 1;
        // The label overhangs both ends equally, so the smaller band limits it. With a 400-pixel
        // label, 40 above and 65 below, the area needs 400 - 80 = 320 rows.
        least.y = std::max(least.y, m_plotCtrl->GetYAxisLabelRect().height - 2 * std::max(0, std::min(above, below)));
    }
    // The margins outside the area stay as they are: a client of 800 x 600 around a 700 x 480
    // area, needing a 300 x 320 area, asks for 400 x 440.
    wxSize size(plot.x - area.width + least.x, plot.y - area.height + least.y);
    // The scroll bars need their own length beside each other's thickness.
    const wxScrollBar* xBar = m_plotCtrl->GetXScrollBar();
    const wxScrollBar* yBar = m_plotCtrl->GetYScrollBar();
    if (xBar && yBar) {
        // Each bar is given at least its best length plus the other bar's thickness.
        size.x = std::max(size.x, xBar->GetBestSize().x + yBar->GetBestSize().x);
        size.y = std::max(size.y, yBar->GetBestSize().y + xBar->GetBestSize().y);
    }
    return size;
}

void DisplayFrame::UpdateMinimumSize()
{
    // The plot fills the client area. Only grown: a minimum learnt with one
    // font must not shrink when a squeezed layout is read.
    const wxSize needed = MinimumPlotSize();
    const wxSize current = GetMinClientSize();
    // Each side takes the larger value: a current 400 x 300 and a needed 380 x 350 give 400 x 350.
    const wxSize minimum(std::max(needed.x, current.x), std::max(needed.y, current.y));
    // Skipped when the layout was too squeezed to read, or when nothing grows.
    if (needed.x > 0 && minimum != current)
        SetMinClientSize(minimum);
}

void DisplayFrame::OnExit(wxCommandEvent&)
{
    // Not forced: the close event goes to OnClose like any other close.
    Close(false);
}

// ---- Colours ----

DisplayFrame::ColourChooser DisplayFrame::SetColourChooser(const ColourChooser& chooser)
{
    // Static, so one chooser serves every frame; the previous one is returned so a caller can put
    // it back, and an empty chooser means the toolkit's colour dialog.
    ColourChooser previous = s_colourChooser;
    s_colourChooser = chooser;
    return previous;
}

wxColour DisplayFrame::AskColour(const wxColour& start)
{
    const ModalSection section(this);
    // An invalid colour here reads as a cancel to every caller, which checks IsOk.
    if (!section.Open())
        return wxColour();
    if (s_colourChooser)
        return s_colourChooser(this, start);
    return wxGetColourFromUser(this, start, wxEmptyString);
}

void DisplayFrame::OnBackgroundColour(wxCommandEvent&)
{
    const wxColour colour = AskColour(m_plotCtrl->GetAreaWindow()->GetBackgroundColour());
    // Set on the plot control; the dialog opens at the area window's colour.
    if (colour.IsOk())
        m_plotCtrl->SetBackgroundColour(colour);
}

void DisplayFrame::OnGridColour(wxCommandEvent&)
{
    const wxColour colour = AskColour(m_plotCtrl->GetAreaWindow()->GetForegroundColour());
    if (colour.IsOk())
        m_plotCtrl->SetGridColour(colour);
}

void DisplayFrame::OnTextColour(wxCommandEvent&)
{
    const wxColour colour = AskColour(m_plotCtrl->GetAxisColour());
    if (!colour.IsOk())
        return;
    // One choice colours both the axis and the axis labels.
    m_plotCtrl->SetAxisColour(colour);
    m_plotCtrl->SetAxisLabelColour(colour);
}

void DisplayFrame::OnTitleColour(wxCommandEvent&)
{
    const wxColour colour = AskColour(m_plotCtrl->GetPlotTitleColour());
    if (!colour.IsOk())
        return;
    m_plotCtrl->SetPlotTitleColour(colour);
    // The key follows the title colour.
    m_plotCtrl->SetKeyColour(colour);
}

void DisplayFrame::OnCurveColour(wxCommandEvent&)
{
    // The dialog opens at the title colour, as it always has.
    const wxColour colour = AskColour(m_plotCtrl->GetPlotTitleColour());
    if (colour.IsOk())
        ApplyCurveColour(colour);
}

void DisplayFrame::ApplyCurveColour(const wxColour& colour)
{
    // Both path curves change, shown or not: the plot's handles share the
    // members' data. The points keep their own pens.
    const wxPen pen(colour, 1, wxPENSTYLE_SOLID);
    for (MotionPathCurve* curve : {m_linearCurve.get(), m_smoothCurve.get()}) {
        // The pen goes to states 0, 1 and 2 of each curve.
        for (int state = 0; state < 3; ++state)
            curve->SetPen(state, wxGenericPen(pen));
    }
    // The pens changed inside shared data, so the area is redrawn explicitly.
    m_plotCtrl->Redraw(wxPLOTCTRL_REDRAW_AREA);
}

// ---- Fonts ----

// Each font command keeps its modal section open while the font is applied
// too: a font the plot cannot measure brings up a message of its own.
void DisplayFrame::OnAxisLabelFont(wxCommandEvent&)
{
    const ModalSection section(this);
    if (!section.Open())
        return;
    const wxFont font = ShowFontDialog(this, m_plotCtrl->GetAxisLabelFont());
    // An invalid font is what a cancelled font dialog leaves; nothing changes then.
    if (!font.IsOk())
        return;
    m_plotCtrl->SetAxisLabelFont(font);
    // A bigger font can widen the title or labels, so the minimum is read again.
    UpdateMinimumSize();
}

void DisplayFrame::OnTitleFont(wxCommandEvent&)
{
    const ModalSection section(this);
    if (!section.Open())
        return;
    const wxFont font = ShowFontDialog(this, m_plotCtrl->GetPlotTitleFont());
    if (!font.IsOk())
        return;
    m_plotCtrl->SetPlotTitleFont(font);
    UpdateMinimumSize();
}

void DisplayFrame::OnAxisFont(wxCommandEvent&)
{
    const ModalSection section(this);
    if (!section.Open())
        return;
    const wxFont font = ShowFontDialog(this, m_plotCtrl->GetAxisFont());
    if (!font.IsOk())
        return;
    m_plotCtrl->SetAxisFont(font);
    UpdateMinimumSize();
}

// ---- Which curves are shown ----

void DisplayFrame::OnLinearPlot(wxCommandEvent& event)
{
    // Ticking only adds the curve, selected, without an event.
    if (event.IsChecked()) {
        AddLinearCurve(true, false);
        return;
    }
    // Unticking deletes with -1 and then rebuilds: the points are added back, and the smooth curve
    // when its item is ticked, the last one added ending up selected.
    m_plotCtrl->DeleteCurve(-1, false);
    AddPointData(true, false);
    if (m_plotMenu->IsChecked(ID_SMOOTH_PLOT))
        AddSmoothCurve(true, false);
}

void DisplayFrame::OnSmoothPlot(wxCommandEvent& event)
{
    if (event.IsChecked()) {
        AddSmoothCurve(true, false);
        return;
    }
    m_plotCtrl->DeleteCurve(-1, false);
    AddPointData(true, false);
    if (m_plotMenu->IsChecked(ID_LINEAR_PLOT))
        AddLinearCurve(true, false);
}

void DisplayFrame::OnShowPoints(wxCommandEvent& event)
{
    // Points the user deleted from the plot come back with their item.
    if (event.IsChecked() && !PlotHolds(*m_pointData))
        AddPointData(true, false);
    // Unticking does not remove the points curve; it only stops the symbols from being drawn.
    m_plotCtrl->SetDrawSymbols(event.IsChecked());
    m_plotCtrl->Redraw(wxPLOTCTRL_REDRAW_AREA);
}

bool DisplayFrame::PlotHolds(const wxPlotCurve& member) const
{
    for (int i = 0; i < m_plotCtrl->GetCurveCount(); ++i) {
        // Ref data is compared, not handles: any curve sharing the member's data counts as the
        // member, whichever handle the plot holds.
        if (m_plotCtrl->GetCurve(i)->GetRefData() == member.GetRefData())
            return true;
    }
    return false;
}

void DisplayFrame::OnCurveDeleted(wxPlotCtrlEvent& event)
{
    // Skipped so other handlers also see the deletion; the ticks are then brought in line with
    // what the plot still holds.
    event.Skip();
    // A curve gone from the plot is no longer ticked.
    if (!PlotHolds(*m_linearCurve))
        m_plotMenu->Check(ID_LINEAR_PLOT, false);
    if (!PlotHolds(*m_smoothCurve))
        m_plotMenu->Check(ID_SMOOTH_PLOT, false);
    if (!PlotHolds(*m_pointData))
        m_plotMenu->Check(ID_SHOW_POINTS, false);
}

// ---- Printing ----

// The printout's dialogs (and the printing, which runs its own loop) have
// this window as their parent.
void DisplayFrame::OnPrint(wxCommandEvent&)
{
    // Printing runs only when the modal section opens; the section closes when this handler
    // returns.
    const ModalSection section(this);
    if (section.Open())
        m_printout->Print();
}

void DisplayFrame::OnPrintPreview(wxCommandEvent&)
{
    m_printout->ShowPreview("Plot print preview");
}

void DisplayFrame::OnPrinterSettings(wxCommandEvent&)
{
    const ModalSection section(this);
    if (section.Open())
        m_printout->ShowPrinterSetup();
}

void DisplayFrame::OnPageSetup(wxCommandEvent&)
{
    const ModalSection section(this);
    if (section.Open())
        m_printout->ShowPageSetup();
}

// ---- Image export ----

wxString DisplayFrame::CheckImageSize(long width, long height)
{
    // An empty string means the size is accepted; any other result is the message for the user.
    if (width < 1)
        return "Width must be at least 1!";
    if (height < 1)
        return "Height must be at least 1!";
    // Dividing instead of multiplying keeps width * height from overflowing a long; height is at
    // least 1 here, so the division is defined.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || width > MAX_IMAGE_PIXELS / height)
        return wxString::Format("The image is too large! It can be at most %d pixels wide or high "
                                "and %ld pixels in all.",
                                MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS);
    return wxString();
}

bool DisplayFrame::DrawImage(wxMemoryDC& dc, wxBitmap& bitmap, int width, int height) const
{
    // Any failure returns false, possibly with the bitmap still selected into dc: the caller
    // deselects it.
    if (!CheckImageSize(width, height).empty() || !ImagePixelsFit(width, height))
        return false;
    // A 24-bit bitmap; the fill comes from ClearImage, so the area's background colour shows
    // wherever the plot draws nothing.
    if (!bitmap.Create(width, height, 24) || !bitmap.IsOk())
        return false;
    dc.SelectObject(bitmap);
    if (!dc.IsOk() || !PrepareImagePixels(dc))
        return false;
    ClearImage(dc);
    // Drawn at IMAGE_DPI into a rectangle covering the whole bitmap.
    m_plotCtrl->DrawWholePlot(&dc, wxRect(0, 0, width, height), IMAGE_DPI);
    return true;
}

void DisplayFrame::ClearImage(wxDC& dc) const
{
    dc.SetBackground(wxBrush(m_plotCtrl->GetAreaWindow()->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
}

wxBitmap DisplayFrame::RenderImage(int width, int height) const
{
    wxBitmap bitmap;
    wxMemoryDC dc;
    // ImagePixelsComplete is asked only when the drawing succeeded.
    const bool drawn = DrawImage(dc, bitmap, width, height) && ImagePixelsComplete(dc);
    // The bitmap is deselected before it is copied out; a failed drawing returns an invalid
    // bitmap.
    dc.SelectObject(wxNullBitmap);
    return drawn ? bitmap : wxBitmap();
}

PngWrite DisplayFrame::WriteImage(const wxString& path, int width, int height, wxString* keptAt,
                                  int bandHeight) const
{
    // ExportPng checks first and shows the size message; here a refused size is reported as
    // NoMemory.
    if (!CheckImageSize(width, height).empty())
        return PngWrite::NoMemory;
    // The pixels of a large image would take more memory than everything
    // else the export does: it is drawn and written a band of rows at a
    // time, each band with the one layout of the whole image.
    bool exact = true;
    {
        // These braces end the layout's life before the whole-image bitmap of the fallback is
        // allocated.
        std::optional<wxPlotCtrl::WholePlotLayout> layout;
        const PngBandDrawer draw = [&](wxMemoryDC& dc, int top) {
            ClearImage(dc);
            // Built once, on the first band, for the whole image's size, so every band places text
            // and axes at the same image positions.
            if (!layout)
                layout.emplace(*m_plotCtrl, dc, wxSize(width, height), IMAGE_DPI);
            // Shifting by -top puts image row top at band row 0: with top 256, image row 300 lands
            // on band row 44.
            exact = layout->Draw(&dc, wxPoint(0, -top), wxRect(0, top, width, dc.GetSize().y));
            return exact;
        };
        // keptAt is filled by the writer for the restore-failed message; the result is kept only
        // when the band drawing reported exact.
        const PngWrite written = WritePngInBands(width, height, draw, path, keptAt, bandHeight);
        if (exact)
            return written;
    }
    // A dashed stroke that a band cut may have lost dashes there: the image
    // is drawn whole after all.
    wxBitmap bitmap;
    wxMemoryDC dc;
    // The fallback needs the memory of the whole image; failing that, NoMemory.
    if (!DrawImage(dc, bitmap, width, height))
        return PngWrite::NoMemory;
    return WritePng(dc, path, keptAt);
}

bool DisplayFrame::ExportPng(const wxString& path, long width, long height)
{
    // Checked here too, so the size refusal shows its own message rather than the memory message
    // WriteImage would bring.
    const wxString sizeProblem = CheckImageSize(width, height);
    if (!sizeProblem.empty()) {
        ShowMessage(sizeProblem);
        return false;
    }
    wxString keptAt;
    // The int casts follow the check, which has bounded both sides by MAX_IMAGE_SIDE.
    switch (WriteImage(path, int(width), int(height), &keptAt)) {
    case PngWrite::Written:
        // Only a written file returns true; each failure shows one message and returns false.
        return true;
    case PngWrite::NoMemory:
        ShowMessage("There is not enough memory for an image of this size!");
        break;
    case PngWrite::WriteFailed:
        ShowMessage(wxString::Format("The image could not be written to\n%s", path));
        break;
    case PngWrite::RestoreFailed:
        ShowMessage(wxPlotRestoreFailedMessage(path, keptAt));
        break;
    }
    return false;
}

void DisplayFrame::OnSavePng(wxCommandEvent&)
{
    const wxSize size = m_frameSizer->GetSize();
    // The fields start at the frame sizer's current size, so a 820 x 640 layout offers "820" and
    // "640".
    m_widthEntry->SetValue(wxString::Format("%i", size.x));
    m_heightEntry->SetValue(wxString::Format("%i", size.y));

    // Cancelled: the focus returns to this window.
    if (ShowModalDialog(this, *m_resolutionDialog) != wxID_OK) {
        // A window closed meanwhile is on its way out: the focus stays put.
        if (!WindowIsClosing(this))
            SetFocus();
        return;
    }

    long width = 0;
    long height = 0;
    // ToLong fails on empty text or text that is not wholly a number, such as "12px"; a negative
    // number parses and is refused by CheckImageSize.
    if (!m_widthEntry->GetValue().ToLong(&width, 10)) {
        ShowMessage("Width is not a number!");
        return;
    }
    if (!m_heightEntry->GetValue().ToLong(&height, 10)) {
        ShowMessage("Height is not a number!");
        return;
    }
    // Refused before a file name is asked for.
    const wxString sizeProblem = CheckImageSize(width, height);
    if (!sizeProblem.empty()) {
        ShowMessage(sizeProblem);
        return;
    }

    wxFileDialog& fileDialog = PngFileDialog();
    // Cancelling the file dialog ends the save quietly.
    if (ShowFileDialog(this, fileDialog) != wxID_OK)
        return;
    // ExportPng shows its own messages, so its result is not needed here.
    ExportPng(ChosenPath(fileDialog), width, height);
}
