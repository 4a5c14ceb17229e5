#include "plotkit/ctrl/plotprintout.h"

#include <algorithm>

#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/windowplacement.h"

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotPrintout, wxPrintout);
wxIMPLEMENT_DYNAMIC_CLASS(wxPlotCtrlModule, wxModule);

wxPrintData* wxPlotPrintout::s_printData = NULL;
bool wxPlotPrintout::s_printDataStatic = false;
wxPageSetupDialogData* wxPlotPrintout::s_pageSetupData = NULL;
bool wxPlotPrintout::s_pageSetupDataStatic = false;

wxPlotPrintout::wxPlotPrintout(wxPlotCtrl* plotWin, const wxString& title)
    : wxPrintout(title), m_plotWin(plotWin)
{
}

wxWindow* wxPlotPrintout::DialogParent() const
{
    return m_plotWin ? wxGetTopLevelParent(m_plotWin) : NULL;
}

bool wxPlotPrintout::OnBeginDocument(int startPage, int endPage)
{
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void wxPlotPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    if (minPage)
        *minPage = 1;
    if (maxPage)
        *maxPage = 1;
    if (selPageFrom)
        *selPageFrom = 1;
    if (selPageTo)
        *selPageTo = 1;
}

bool wxPlotPrintout::CalcPrintGeometry(wxRect* rect, double* dpi, double* penWidthFactor) const
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;

    PageMeasures m;
    GetPageSizeMM(&m.pageWidthMM, &m.pageHeightMM);
    GetPPIScreen(&m.screenPPIX, &m.screenPPIY);
    GetPPIPrinter(&m.printerPPIX, &m.printerPPIY);
    dc->GetSize(&m.dcWidth, &m.dcHeight);
    GetPageSizePixels(&m.pageWidthPixels, &m.pageHeightPixels);
    m.preview = IsPreview();
    return CalcPrintGeometry(m, *GetPageSetupData(true), rect, dpi, penWidthFactor);
}

bool wxPlotPrintout::CalcPrintGeometry(const PageMeasures& m, const wxPageSetupDialogData& setup,
                                       wxRect* rect, double* dpi, double* penWidthFactor)
{
    // Any zero here would divide by zero below and turn the page into
    // infinite pixel counts.
    if (m.pageWidthMM <= 0 || m.pageHeightMM <= 0 || m.screenPPIX <= 0 || m.screenPPIY <= 0 ||
        m.printerPPIX <= 0 || m.printerPPIY <= 0 || m.dcWidth <= 0 || m.dcHeight <= 0 ||
        m.pageWidthPixels <= 0 || m.pageHeightPixels <= 0)
        return false;

    // Single precision throughout, so the rectangle comes out the same as it
    // always has on every platform.
    const float scaleX = float(m.printerPPIX) / float(m.screenPPIX);
    const float scaleY = float(m.printerPPIY) / float(m.screenPPIY);
    const float rx = float(m.dcWidth) / float(m.pageWidthPixels);
    const float ry = float(m.dcHeight) / float(m.pageHeightPixels);
    const float SX = scaleX * rx;
    const float SY = scaleY * ry;
    const float mmX = float(m.screenPPIX) / 25.4f;
    const float mmY = float(m.screenPPIY) / 25.4f;

    // The page and its margins in screen pixels.
    const int pageWpx = int(float(m.pageWidthMM) * mmX);
    const int pageHpx = int(float(m.pageHeightMM) * mmY);
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    const int left = int(float(topLeft.x) * mmX);
    const int top = int(float(topLeft.y) * mmY);
    const int right = int(float(bottomRight.x) * mmX);
    const int bottom = int(float(bottomRight.y) * mmY);

    const int printW = pageWpx - left - right;
    const int printH = pageHpx - top - bottom;
    if (printW < 1 || printH < 1)
        return false;  // margins wider than the paper

    rect->x = int(float(left) * SX);
    rect->y = int(float(top) * SY);
    rect->width = int(float(printW) * SX);
    rect->height = int(float(printH) * SY);

    // The plot is drawn at the device's own resolution: the printer's dots
    // per inch, shrunk with the page for a preview. The toolkit's printer and
    // preview device contexts size fonts at the screen's pixels per inch,
    // while the plot scales its fonts as if a point were a pixel at 72 dpi;
    // folding the screen's resolution into the dpi and into the pen width
    // keeps text at its point size and lines at their millimetre width on
    // paper.
    const double deviceDpi = double(m.printerPPIX) * (m.preview ? double(rx) : 1.0);
    *dpi = deviceDpi * 72.0 / double(m.screenPPIX);
    *penWidthFactor = double(m.screenPPIX) / 72.0;
    return true;
}

bool wxPlotPrintout::OnPrintPage(int page)
{
    if (!GetDC() || !m_plotWin || page != 1)
        return false;

    wxRect rect;
    double dpi = 0.0, penWidthFactor = 1.0;
    if (!CalcPrintGeometry(&rect, &dpi, &penWidthFactor))
        return false;

    const double penWidth = m_plotWin->GetPrintPenWidth();
    m_plotWin->SetPrintPenWidth(penWidth * penWidthFactor);
    m_plotWin->DrawWholePlot(GetDC(), rect, dpi);
    m_plotWin->SetPrintPenWidth(penWidth);
    return true;
}

bool wxPlotPrintout::Print()
{
    if (!m_plotWin)
        return false;

    wxPrintDialogData printDialogData(*GetPrintData(true));
    wxPrinter printer(&printDialogData);
    return Print(printer, true);
}

bool wxPlotPrintout::Print(wxPrinterBase& printer, bool prompt)
{
    if (!m_plotWin)
        return false;

    // Printers that take their page range from the dialog data alone (the
    // PostScript printer without its dialog) would otherwise print pages 0
    // to 0, which is nothing.
    wxPrintDialogData& range = printer.GetPrintDialogData();
    if (range.GetFromPage() < 1)
        range.SetFromPage(1);
    if (range.GetToPage() < range.GetFromPage())
        range.SetToPage(range.GetFromPage());

    const bool printed = printer.Print(DialogParent(), this, prompt);
    const wxPrinterError error = wxPrinterBase::GetLastError();
    if (!printed && error == wxPRINTER_ERROR) {
        wxMessageBox(_("There was a problem printing.\nPerhaps your printer is not setup correctly?"),
                     _("Printing"), wxOK, DialogParent());
    }
    if (error != wxPRINTER_CANCELLED)
        *GetPrintData(true) = printer.GetPrintDialogData().GetPrintData();
    return error == wxPRINTER_NO_ERROR;
}

namespace {

// The border the preview frame's sizer keeps around its control bar and its
// canvas, and the least height of page a squeezed preview shows.
const int kPreviewBorder = 5;
const int kLeastPageStrip = 150;

// The preview's page canvas holds the page and its margins at the preview's
// zoom; the frame around it takes the rest of its size.
wxSize PreviewFrameSizeFor(wxPreviewFrame* frame, wxPrintPreview* preview)
{
    frame->Layout();
    wxPreviewCanvas* canvas = preview->GetCanvas();
    const wxSize page = canvas->GetVirtualSize();
    const wxSize shown = canvas->GetClientSize();
    const wxSize least = frame->GetBestSize();
    wxSize size = frame->GetSize() + (page - shown);
    size.IncTo(wxSize(least.x, 0));
    return size;
}

} // namespace

void wxPlotPrintout::FitPreviewToPage(wxPreviewFrame* frame, wxPrintPreview* preview, const wxRect& workArea)
{
    // While the window manager maps the frame, GTK may lay it out at its
    // least size first: that size holds the control bar's buttons whole
    // (beside the sizer's borders) and a strip of the page.
    if (wxPreviewControlBar* bar = frame->GetControlBar()) {
        const wxSize buttons = bar->GetBestSize();
        frame->SetMinClientSize(
            wxSize(buttons.x + 2 * kPreviewBorder, buttons.y + 4 * kPreviewBorder + kLeastPageStrip));
    }
    // Laid out once at some size, for the canvas to tell how much of the page
    // it shows at that size.
    frame->SetSize(frame->GetBestSize().x, std::max(frame->GetBestSize().y, workArea.height / 2));
    wxSize size = PreviewFrameSizeFor(frame, preview);
    // A page that the work area cannot hold at the preview's zoom is shown
    // smaller, whole.
    for (int zoom = preview->GetZoom(); (size.x > workArea.width || size.y > workArea.height) && zoom > 10;) {
        zoom = std::max(10, zoom - 5);
        preview->SetZoom(zoom);
        size = PreviewFrameSizeFor(frame, preview);
    }
    if (wxPreviewControlBar* bar = frame->GetControlBar())
        bar->SetZoomControl(preview->GetZoom());
    size.IncTo(frame->GetMinSize());
    size.DecTo(workArea.GetSize());
    frame->SetSize(size);
    frame->Layout();
}

bool wxPlotPrintout::ShowPreview(const wxString& frameTitle)
{
    if (!m_plotWin)
        return false;

    wxPrintDialogData printDialogData(*GetPrintData(true));
    wxPrintPreview* preview = new wxPrintPreview(new wxPlotPrintout(m_plotWin, GetTitle()),
                                                 new wxPlotPrintout(m_plotWin, GetTitle()),
                                                 &printDialogData);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox(_("There was a problem previewing.\nPerhaps your printer is not setup correctly?"),
                     _("Previewing"), wxOK, DialogParent());
        return false;
    }

    wxWindow* parent = DialogParent();
    wxPreviewFrame* frame = new wxPreviewFrame(preview, m_plotWin, frameTitle, wxDefaultPosition, wxDefaultSize,
                                               wxDEFAULT_FRAME_STYLE, "frame");
    // Initialize() alone would make the preview app-modal.
    frame->InitializeWithModality(wxPreviewFrame_NonModal);
    FitPreviewToPage(frame, preview, wxPlotWorkAreaOf(parent->GetScreenRect(), parent));
    wxPlotPlaceCentredOn(frame, parent->GetScreenRect());
    frame->Show(true);
    return true;
}

bool wxPlotPrintout::ShowPrinterSetup()
{
    if (!m_plotWin)
        return false;

    wxPrintDialogData printDialogData(*GetPrintData(true));
    wxPrintDialog dialog(DialogParent(), &printDialogData);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;

    *GetPrintData(true) = dialog.GetPrintDialogData().GetPrintData();
    return true;
}

bool wxPlotPrintout::ShowPageSetup()
{
    if (!m_plotWin)
        return false;

    wxPageSetupDialogData* pageSetupData = GetPageSetupData(true);
    if (s_printData)
        *pageSetupData = *s_printData;

    wxPageSetupDialog dialog(DialogParent(), pageSetupData);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;

    *GetPrintData(true) = dialog.GetPageSetupDialogData().GetPrintData();
    *pageSetupData = dialog.GetPageSetupDialogData();
    return true;
}

wxPrintData* wxPlotPrintout::GetPrintData(bool create)
{
    if (create && !s_printData) {
        s_printData = new wxPrintData;
        s_printData->SetPaperId(wxPAPER_LETTER);
        s_printDataStatic = false;
    }
    return s_printData;
}

wxPageSetupDialogData* wxPlotPrintout::GetPageSetupData(bool create)
{
    if (create && !s_pageSetupData) {
        s_pageSetupData = new wxPageSetupDialogData;
        s_pageSetupData->SetPaperSize(wxPAPER_LETTER);
        s_pageSetupData->SetMarginTopLeft(wxPoint(20, 20));
        s_pageSetupData->SetMarginBottomRight(wxPoint(20, 20));
        s_pageSetupDataStatic = false;
    }
    return s_pageSetupData;
}

void wxPlotPrintout::SetPrintData(wxPrintData* data, bool is_static)
{
    // Setting the data already held must not delete it under the caller.
    if (s_printData && !s_printDataStatic && s_printData != data)
        delete s_printData;
    s_printData = data;
    s_printDataStatic = is_static;
}

void wxPlotPrintout::SetPageSetupData(wxPageSetupDialogData* data, bool is_static)
{
    if (s_pageSetupData && !s_pageSetupDataStatic && s_pageSetupData != data)
        delete s_pageSetupData;
    s_pageSetupData = data;
    s_pageSetupDataStatic = is_static;
}

void wxPlotCtrlModule::OnExit()
{
    wxPlotPrintout::SetPrintData(NULL, false);
    wxPlotPrintout::SetPageSetupData(NULL, false);
}
