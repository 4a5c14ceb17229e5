// The graph window: one plot of a snapshot of the calculator's table, with
// the straight-line curve, the smooth curve and the points; menus for colours,
// fonts and the curves shown; PNG export, printing and page setup.
#pragma once

#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/frame.h>

#include "graph/pngexport.h"

class wxBoxSizer;
class wxDialog;
class wxFileDialog;
class wxMenu;
class wxMemoryDC;
class wxMenuBar;
class wxPanel;
class wxTextCtrl;
class wxPlotCtrl;
class wxPlotCtrlEvent;
class wxPlotCurve;
class wxPlotData;
class wxPlotPrintout;
class MotionPathCurve;

class DisplayFrame : public wxFrame {
public:
    enum {
        ID_SAVE_PNG = 3000,
        ID_EXIT = 3001,
        ID_BACKGROUND_COLOUR = 3002,
        ID_GRID_COLOUR = 3003,
        ID_TEXT_COLOUR = 3004,
        ID_TITLE_COLOUR = 3005,
        ID_CURVE_COLOUR = 3006,
        ID_AXIS_LABEL_FONT = 3007,
        ID_TITLE_FONT = 3008,
        ID_AXIS_FONT = 3009,
        ID_LINEAR_PLOT = 3010,
        ID_SMOOTH_PLOT = 3011,
        ID_SHOW_POINTS = 3012,
        ID_PRINT = 3013,
        ID_PRINT_PREVIEW = 3014,
        ID_PRINTER_SETTINGS = 3015,
        ID_PAGE_SETUP = 3016,
        ID_PANEL = 3100,
        ID_PLOT = 3200
    };

    // The toolkit's limits on an image: a side of the drawing surface, and a
    // size whose four bytes a pixel still fit the int the toolkit counts
    // them in. Anything below these is made when the memory allows.
    static const int MAX_IMAGE_SIDE = 32767;
    static const long MAX_IMAGE_PIXELS = 536870911L;
    // The smallest plot area the window can be made to show, in pixels a
    // side: below it the plot's parts would get no room at all.
    static constexpr int MIN_PLOT_AREA_SIDE = 32;
    // The resolution dialog's fields at first, before an export writes the
    // window's size into them.
    static constexpr const char* INITIAL_IMAGE_WIDTH = "400";
    static constexpr const char* INITIAL_IMAGE_HEIGHT = "300";

    DisplayFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_FRAME_STYLE);
    ~DisplayFrame() override;

    // Opens the client area at (at least) width x height pixels.
    void SetResolution(int width, int height);
    void SetXAxisLabel(const wxString& text);
    void SetYAxisLabel(const wxString& text);
    void SetPlotTitle(const wxString& text);

    // The window takes a share of each curve's data (the caller keeps its
    // own handle) and shows it when its "Plot" item is checked; the result
    // is whether the plot took it.
    bool SetLinearCurve(const MotionPathCurve& curve, bool select = true, bool sendEvent = false);
    bool SetSmoothCurve(const MotionPathCurve& curve, bool select = true, bool sendEvent = false);
    bool SetPointData(const wxPlotData& data, bool select = true, bool sendEvent = false);

    int ShowMessage(const wxString& text);

    // Shown the first time, the window opens centred on its parent (the
    // calculator) at the size it has then, inside the display's work area.
    bool Show(bool show = true) override;

    // The colour question of the colour commands. The toolkit's colour
    // dialog cannot be answered from outside, so tests put their own answer
    // here; an invalid colour means "cancelled". An empty chooser restores
    // the dialog. Returns the chooser replaced.
    typedef std::function<wxColour(wxWindow* parent, const wxColour& start)> ColourChooser;
    static ColourChooser SetColourChooser(const ColourChooser& chooser);

    // Image export. RenderImage draws the whole plot into a 24-bit bitmap of
    // exactly width x height pixels cleared to the plot's background (not Ok
    // when the size is refused or any of it cannot be had); WriteImage draws
    // the same pixels and writes them as an 8-bit RGB PNG at exactly path,
    // a band of bandHeight rows at a time (0: a height of the export's own
    // choice). ExportPng does that and tells the user what went wrong; true
    // when the file was written.
    wxBitmap RenderImage(int width, int height) const;
    PngWrite WriteImage(const wxString& path, int width, int height, wxString* keptAt = nullptr,
                        int bandHeight = 0) const;
    bool ExportPng(const wxString& path, long width, long height);
    // Empty when the size can be exported, else the message that says why not.
    static wxString CheckImageSize(long width, long height);

    wxPlotCtrl* GetPlotCtrl() const { return m_plotCtrl; }
    wxPlotPrintout* GetPrintout() const { return m_printout.get(); }
    wxMenu* GetPlotMenu() const { return m_plotMenu; }
    wxDialog* GetResolutionDialog() const { return m_resolutionDialog; }
    wxTextCtrl* GetWidthEntry() const { return m_widthEntry; }
    wxTextCtrl* GetHeightEntry() const { return m_heightEntry; }
    // Null until the first export asks for a file name.
    wxFileDialog* GetPngFileDialog() const { return m_pngFileDialog; }
    MotionPathCurve* GetLinearCurve() const { return m_linearCurve.get(); }
    MotionPathCurve* GetSmoothCurve() const { return m_smoothCurve.get(); }
    wxPlotData* GetPointData() const { return m_pointData.get(); }

private:
    // Selects a new width x height bitmap into dc and draws the whole plot on
    // it; false when the size is refused or the pixels cannot be had.
    bool DrawImage(wxMemoryDC& dc, wxBitmap& bitmap, int width, int height) const;
    // Fills dc with the plot's background, where an image of the plot starts.
    void ClearImage(wxDC& dc) const;
    void CreateControls();
    void CreateResolutionDialog();
    void CreateMenus();
    // The export's file dialog, built on first use on this window (a dialog
    // built before the window is shown stacks with the wrong window) and
    // reused after, so it keeps what it remembers.
    wxFileDialog& PngFileDialog();
    void OnResolutionDialogShown(wxInitDialogEvent& event);

    // The client size that holds the plot's layout with an area of
    // MIN_PLOT_AREA_SIDE a side (nothing when the layout is squeezed now),
    // and the window's minimum raised to it.
    wxSize MinimumPlotSize() const;
    void UpdateMinimumSize();

    // New heap handles sharing the members' data, for the plot to own.
    bool AddLinearCurve(bool select, bool sendEvent);
    bool AddSmoothCurve(bool select, bool sendEvent);
    bool AddPointData(bool select, bool sendEvent);

    // Whether one of the plot's curves shares the member's data.
    bool PlotHolds(const wxPlotCurve& member) const;
    void OnCurveDeleted(wxPlotCtrlEvent& event);

    wxColour AskColour(const wxColour& start);
    void ApplyCurveColour(const wxColour& colour);

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrinterSettings(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnSavePng(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnBackgroundColour(wxCommandEvent& event);
    void OnGridColour(wxCommandEvent& event);
    void OnTextColour(wxCommandEvent& event);
    void OnTitleColour(wxCommandEvent& event);
    void OnCurveColour(wxCommandEvent& event);
    void OnAxisLabelFont(wxCommandEvent& event);
    void OnTitleFont(wxCommandEvent& event);
    void OnAxisFont(wxCommandEvent& event);
    void OnLinearPlot(wxCommandEvent& event);
    void OnSmoothPlot(wxCommandEvent& event);
    void OnShowPoints(wxCommandEvent& event);

    std::unique_ptr<wxPlotPrintout> m_printout;
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_plotMenu = nullptr;
    wxFileDialog* m_pngFileDialog = nullptr;
    wxDialog* m_resolutionDialog = nullptr;
    wxTextCtrl* m_widthEntry = nullptr;
    wxTextCtrl* m_heightEntry = nullptr;
    wxPanel* m_panel = nullptr;
    wxBoxSizer* m_panelSizer = nullptr;
    wxBoxSizer* m_frameSizer = nullptr;
    wxPlotCtrl* m_plotCtrl = nullptr;
    bool m_placed = false;
    std::unique_ptr<MotionPathCurve> m_smoothCurve;
    std::unique_ptr<MotionPathCurve> m_linearCurve;
    std::unique_ptr<wxPlotData> m_pointData;

    static ColourChooser s_colourChooser;

    wxDECLARE_EVENT_TABLE();
};
