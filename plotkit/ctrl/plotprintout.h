// Printing of one plot control on one page, and the print and page-setup
// settings that every printout of a run shares: a choice made in one graph's
// print or page-setup dialog is where the next one starts.
#pragma once

#include <wx/gdicmn.h>
#include <wx/module.h>
#include <wx/print.h>
#include <wx/string.h>

class wxPlotCtrl;
class WXDLLIMPEXP_FWD_CORE wxPrintData;
class WXDLLIMPEXP_FWD_CORE wxPageSetupDialogData;
class WXDLLIMPEXP_FWD_CORE wxPrinterBase;

class wxPlotPrintout : public wxPrintout {
public:
    // plotWin is not owned.
    wxPlotPrintout(wxPlotCtrl* plotWin = NULL, const wxString& title = wxEmptyString);

    wxPlotCtrl* GetPlotCtrl() const { return m_plotWin; }

    bool HasPage(int page) wxOVERRIDE { return page == 1; }
    bool OnBeginDocument(int startPage, int endPage) wxOVERRIDE;
    bool OnPrintPage(int page) wxOVERRIDE;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) wxOVERRIDE;

    // Prints through the toolkit's printer, showing its print dialog first.
    // True when printing ended without error.
    bool Print();
    // The same on a printer of the caller's choice (a PostScript printer
    // writes to a file without any dialog when prompt is false).
    bool Print(wxPrinterBase& printer, bool prompt);
    // Opens a non-modal preview frame over the plot control, large enough
    // to show the whole page within the work area.
    bool ShowPreview(const wxString& frameTitle);
    // Sizes a preview frame to show its whole page, lowering the preview's
    // zoom where workArea cannot hold the page at it.
    static void FitPreviewToPage(wxPreviewFrame* frame, wxPrintPreview* preview, const wxRect& workArea);
    // The print dialog and the page-setup dialog; true when confirmed.
    bool ShowPrinterSetup();
    bool ShowPageSetup();

    // The shared settings. With create true a missing one is made (Letter
    // paper; 20 mm margins for the page setup); NULL only when create is false
    // and none exists yet.
    static wxPrintData* GetPrintData(bool create = false);
    static wxPageSetupDialogData* GetPageSetupData(bool create = false);
    // Replace the shared settings; owned ones are deleted first. is_static
    // means the new one belongs to the caller and is never deleted here.
    static void SetPrintData(wxPrintData* data, bool is_static = false);
    static void SetPageSetupData(wxPageSetupDialogData* data, bool is_static = false);
    static bool IsPrintDataStatic() { return s_printDataStatic; }
    static bool IsPageSetupDataStatic() { return s_pageSetupDataStatic; }

    // What a page is drawn from: the page in millimetres, the screen's and
    // the printer's pixels per inch, the device context's size, the page in
    // printer pixels, and whether the page goes to a preview.
    struct PageMeasures {
        int pageWidthMM = 0, pageHeightMM = 0;
        int screenPPIX = 0, screenPPIY = 0;
        int printerPPIX = 0, printerPPIY = 0;
        int dcWidth = 0, dcHeight = 0;
        int pageWidthPixels = 0, pageHeightPixels = 0;
        bool preview = false;
    };
    // The device rectangle inside the margins of setup, the resolution the
    // plot is drawn at and the factor its print pen width is drawn with.
    // False when the measures are unusable (zero sizes, margins wider than
    // the page).
    static bool CalcPrintGeometry(const PageMeasures& measures, const wxPageSetupDialogData& setup,
                                  wxRect* rect, double* dpi, double* penWidthFactor);
    // The same from this printout's own measures and the shared page setup.
    bool CalcPrintGeometry(wxRect* rect, double* dpi, double* penWidthFactor) const;

protected:
    // The window the dialogs and message boxes belong to: the plot's
    // top-level window (the toolkit can make a dialog transient only for a
    // top-level window).
    wxWindow* DialogParent() const;

    wxPlotCtrl* m_plotWin;

    static wxPrintData* s_printData;
    static bool s_printDataStatic;
    static wxPageSetupDialogData* s_pageSetupData;
    static bool s_pageSetupDataStatic;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotPrintout);
    wxDECLARE_NO_COPY_CLASS(wxPlotPrintout);
};

// Frees the shared print settings when the program ends.
class wxPlotCtrlModule : public wxModule {
public:
    wxPlotCtrlModule() {}
    bool OnInit() wxOVERRIDE { return true; }
    void OnExit() wxOVERRIDE;

private:
    wxDECLARE_DYNAMIC_CLASS(wxPlotCtrlModule);
};
