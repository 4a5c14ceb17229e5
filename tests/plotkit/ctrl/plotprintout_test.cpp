#include "plotkit/ctrl/plotprintout.h"

#include "support/testsupport.h"
#include "plotctrl_fixture.h"

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/testing.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/rangeselection.h"

namespace {

// The page-setup dialog: records what it opened with and answers with a
// new paper and margins.
class AnswerPageSetup : public wxExpectModalBase<wxPageSetupDialogBase, AnswerPageSetup> {
public:
    AnswerPageSetup(wxPageSetupDialogData* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxPageSetupDialogBase* dialog) const override
    {
        *m_seen = dialog->GetPageSetupDialogData();
        dialog->GetPageSetupDialogData().SetPaperId(wxPAPER_A4);
        dialog->GetPageSetupDialogData().GetPrintData().SetPaperId(wxPAPER_A4);
        dialog->GetPageSetupDialogData().SetMarginTopLeft(wxPoint(10, 11));
        dialog->GetPageSetupDialogData().SetMarginBottomRight(wxPoint(12, 13));
        return m_answer;
    }

private:
    wxPageSetupDialogData* m_seen;
    int m_answer;
};

// The print dialog: records the paper it opened with and answers with
// landscape pages.
class AnswerPrintDialog : public wxExpectModalBase<wxPrintDialogBase, AnswerPrintDialog> {
public:
    AnswerPrintDialog(wxPaperSize* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxPrintDialogBase* dialog) const override
    {
        *m_seen = dialog->GetPrintDialogData().GetPrintData().GetPaperId();
        dialog->GetPrintDialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
        return m_answer;
    }

private:
    wxPaperSize* m_seen;
    int m_answer;
};

// Any dialog of a kind: records the window it belongs to and answers.
template <class Dialog>
class RecordParent : public wxExpectModalBase<Dialog, RecordParent<Dialog>> {
public:
    RecordParent(wxWindow** parent, int answer) : m_parent(parent), m_answer(answer) {}

protected:
    int OnInvoked(Dialog* dialog) const override
    {
        *m_parent = dialog->GetParent();
        return m_answer;
    }

private:
    wxWindow** m_parent;
    int m_answer;
};

// The print and page-setup data are shared by the whole run: every test
// starts and ends without them, so no test sees paper or margins that an
// earlier one chose.
class FreshPrintSettings : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        wxPlotPrintout::SetPrintData(nullptr, false);
        wxPlotPrintout::SetPageSetupData(nullptr, false);
    }
};

class PrintoutTest : public FreshPrintSettings {
protected:
    void SetUp() override
    {
        FreshPrintSettings::SetUp();
        m_guard.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(500, 400));
        plot = new wxPlotCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
        plot->SetShowPlotTitle(true);
        plot->SetPlotTitle("Printed plot title");
        const int n = 4;
        double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
        double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = 2 * i;
        }
        plot->AddCurve(new wxPlotData(x, y, n), true, false);
        frame->Show();
        testsupport::FlushEvents();
    }
    void TearDown() override
    {
        testsupport::DestroyNow(frame);
        m_guard.Unregister();
        FreshPrintSettings::TearDown();
    }

    wxFrame* frame = nullptr;
    wxPlotCtrl* plot = nullptr;

private:
    testsupport::FailOnUnexpectedDialog m_guard;
};

// Gives a printout the page a printer would: drawn on dc, a page of pageMM
// millimetres and pagePixels pixels from a printer of printerPPI pixels per
// inch, on a screen of 96.
void SetPage(wxPlotPrintout& printout, wxDC* dc, int printerPPI, const wxSize& pageMM, const wxSize& pagePixels)
{
    printout.SetDC(dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(printerPPI, printerPPI);
    printout.SetPageSizeMM(pageMM.x, pageMM.y);
    printout.SetPageSizePixels(pagePixels.x, pagePixels.y);
}

// A PostScript printer that prints to the file at path without a dialog.
wxPostScriptPrinter FilePrinter(const wxString& path, wxPaperSize paper = wxPAPER_NONE)
{
    wxPrintData data;
    if (paper != wxPAPER_NONE)
        data.SetPaperId(paper);
    data.SetFilename(path);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData(data);
    return wxPostScriptPrinter(&dialogData);
}

// ---- Shared settings ----

class PrintSettings : public FreshPrintSettings {};

TEST_F(PrintSettings, AreMadeOnFirstUseOnLetterPaperWithTwentyMillimetreMargins)
{
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false), nullptr);
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false), nullptr);

    wxPrintData* print = wxPlotPrintout::GetPrintData(true);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(true), print);  // made once
    EXPECT_FALSE(wxPlotPrintout::IsPrintDataStatic());

    wxPageSetupDialogData* setup = wxPlotPrintout::GetPageSetupData(true);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->GetPaperId(), wxPAPER_LETTER);
    EXPECT_NEAR(setup->GetPaperSize().x, 216, 1);
    EXPECT_NEAR(setup->GetPaperSize().y, 279, 1);
    EXPECT_EQ(setup->GetMarginTopLeft(), wxPoint(20, 20));
    EXPECT_EQ(setup->GetMarginBottomRight(), wxPoint(20, 20));

    // The module's exit frees both.
    wxPlotCtrlModule module;
    EXPECT_TRUE(module.OnInit());
    module.OnExit();
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false), nullptr);
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false), nullptr);
}

TEST_F(PrintSettings, StaticDataIsNeverDeletedAndSettingTheSameDataKeepsIt)
{
    // Owned by the test: the sanitizer build catches a delete of it.
    static wxPrintData mine;
    wxPlotPrintout::SetPrintData(&mine, true);
    EXPECT_TRUE(wxPlotPrintout::IsPrintDataStatic());
    wxPlotPrintout::SetPrintData(nullptr, false);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false), nullptr);

    wxPageSetupDialogData* owned = new wxPageSetupDialogData;
    wxPlotPrintout::SetPageSetupData(owned, false);
    wxPlotPrintout::SetPageSetupData(owned, false);  // must not free it
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false), owned);
    owned->SetMarginTopLeft(wxPoint(3, 4));
    wxPlotPrintout::SetPageSetupData(nullptr, false);  // frees it
}

// ---- Pages ----

TEST_F(PrintoutTest, HasOnePage)
{
    wxPlotPrintout printout(plot, "t");
    EXPECT_EQ(printout.GetPlotCtrl(), plot);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_FALSE(printout.HasPage(0));
    int a = 7, b = 7, c = 7, d = 7;
    printout.GetPageInfo(&a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 4);
    printout.GetPageInfo(nullptr, nullptr, nullptr, nullptr);
}

TEST(PrintGeometry, FollowsTheMarginsAndThePrinterResolution)
{
    // A4, screen 96 ppi, 20 mm margins: the page is 793 x 1122 screen
    // pixels, each margin 75.
    wxPageSetupDialogData setup;
    setup.SetMarginTopLeft(wxPoint(20, 20));
    setup.SetMarginBottomRight(wxPoint(20, 20));
    struct Case {
        int px, py;      // printer pixels per inch
        bool preview;
        double dcScale;  // device context size / page size in pixels
        wxRect rect;
        double dpi;
    };
    const Case cases[] = {
        {600, 600, false, 1.0, wxRect(468, 468, 4018, 6075), 450.0},
        {1200, 600, false, 1.0, wxRect(937, 468, 8037, 6075), 900.0},
        {600, 600, true, 0.5, wxRect(234, 234, 2009, 3037), 225.0},
    };
    for (const Case& c : cases) {
        wxPlotPrintout::PageMeasures m;
        m.pageWidthMM = 210;
        m.pageHeightMM = 297;
        m.screenPPIX = m.screenPPIY = 96;
        m.printerPPIX = c.px;
        m.printerPPIY = c.py;
        m.pageWidthPixels = 210 * c.px * 10 / 254;
        m.pageHeightPixels = 297 * c.py * 10 / 254;
        m.dcWidth = int(m.pageWidthPixels * c.dcScale);
        m.dcHeight = int(m.pageHeightPixels * c.dcScale);
        m.preview = c.preview;

        wxRect rect;
        double dpi = 0.0, penFactor = 0.0;
        ASSERT_TRUE(wxPlotPrintout::CalcPrintGeometry(m, setup, &rect, &dpi, &penFactor));
        EXPECT_EQ(rect, c.rect) << c.px << "x" << c.py << (c.preview ? " preview" : "");
        // The printer's resolution (scaled for a preview), with the screen's
        // font resolution folded in so that points stay points on paper...
        EXPECT_DOUBLE_EQ(dpi, c.dpi);
        // ...and the pen width widened back, so that the print pen is its
        // width in millimetres at the device's pixels per inch.
        EXPECT_NEAR(dpi * 0.4 * penFactor / 25.4, c.px * c.dcScale * 0.4 / 25.4, 1e-9);
    }

    wxPlotPrintout::PageMeasures zero;
    wxRect rect;
    double dpi = 0.0, penFactor = 0.0;
    EXPECT_FALSE(wxPlotPrintout::CalcPrintGeometry(zero, setup, &rect, &dpi, &penFactor));
    wxPlotPrintout::PageMeasures small;
    small.pageWidthMM = 30;
    small.pageHeightMM = 30;
    small.screenPPIX = small.screenPPIY = small.printerPPIX = small.printerPPIY = 96;
    small.dcWidth = small.dcHeight = small.pageWidthPixels = small.pageHeightPixels = 100;
    EXPECT_FALSE(wxPlotPrintout::CalcPrintGeometry(small, setup, &rect, &dpi, &penFactor))
        << "margins wider than the paper";
}

TEST_F(PrintoutTest, APageDrawnIntoAMemoryContextStaysInsideItsMargins)
{
    // A Letter page at 100 pixels per inch.
    const wxColour yellow(255, 255, 0);
    plot->SetBackgroundColour(yellow);
    const double penWidth = plot->GetPrintPenWidth();
    const wxPoint2DDouble zoom = plot->GetZoom();

    wxBitmap bitmap(850, 1100, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxPlotPrintout printout(plot);
    SetPage(printout, &dc, 100, wxSize(216, 279), wxSize(850, 1100));

    EXPECT_FALSE(printout.OnPrintPage(2));
    ASSERT_TRUE(printout.OnPrintPage(1));
    printout.SetDC(nullptr);
    dc.SelectObject(wxNullBitmap);

    // 20 mm margins: 75 screen pixels, 78 page pixels.
    const wxRect inside(78, 78, 850 - 2 * 78, 1100 - 2 * 78);
    const wxImage image = bitmap.ConvertToImage();
    int drawnInside = 0, drawnOutside = 0;
    for (int y = 0; y < 1100; ++y) {
        for (int x = 0; x < 850; ++x) {
            const bool white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
            if (inside.Contains(x, y))
                drawnInside += !white;
            else
                drawnOutside += !white;
        }
    }
    EXPECT_EQ(drawnOutside, 0);
    EXPECT_GT(drawnInside, inside.width * inside.height / 2);
    // The pen width is only borrowed for the page.
    EXPECT_EQ(plot->GetPrintPenWidth(), penWidth);
    EXPECT_EQ(plot->GetZoom(), zoom);
}

TEST_F(PrintoutTest, WithoutAPlotNothingIsPrinted)
{
    wxPlotPrintout printout(nullptr);
    EXPECT_FALSE(printout.OnPrintPage(1));
    EXPECT_FALSE(printout.Print());
    EXPECT_FALSE(printout.ShowPreview("x"));
    EXPECT_FALSE(printout.ShowPrinterSetup());
    EXPECT_FALSE(printout.ShowPageSetup());
}

// ---- Printing ----

TEST_F(PrintoutTest, PrintsToAPostScriptFileWithTheTitle)
{
    testsupport::TempDir dir;
    const wxString path = dir.File("plot.ps");
    wxPostScriptPrinter printer = FilePrinter(path);

    wxPlotPrintout printout(plot, "job");
    ASSERT_TRUE(printout.Print(printer, false));
    const std::string ps = testsupport::ReadFileBytes(path);
    EXPECT_NE(ps.find("%!PS"), std::string::npos);
    EXPECT_NE(ps.find("(Printed plot title)"), std::string::npos) << ps;
    // The printer's settings become the shared ones.
    ASSERT_NE(wxPlotPrintout::GetPrintData(false), nullptr);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetFilename(), path);

    // The same printout prints again.
    wxRemoveFile(path);
    ASSERT_TRUE(printout.Print(printer, false));
    EXPECT_NE(testsupport::ReadFileBytes(path).find("(Printed plot title)"), std::string::npos);
}

namespace {

// The widest blob of pixels of one colour in an image (4-connected), in
// pixels: 0 when there is none.
int WidestBlob(const wxImage& image, const wxColour& colour)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    std::vector<char> seen(size_t(w) * h, 0);
    auto is = [&](int x, int y) {
        return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
               image.GetBlue(x, y) == colour.Blue();
    };
    int widest = 0;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * w + x0] || !is(x0, y0))
                continue;
            int left = x0, right = x0;
            std::vector<wxPoint> stack{wxPoint(x0, y0)};
            seen[size_t(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const wxPoint p = stack.back();
                stack.pop_back();
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                const wxPoint next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
                for (const wxPoint& q : next) {
                    if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h || seen[size_t(q.y) * w + q.x] || !is(q.x, q.y))
                        continue;
                    seen[size_t(q.y) * w + q.x] = 1;
                    stack.push_back(q);
                }
            }
            widest = std::max(widest, right - left + 1);
        }
    }
    return widest;
}

// The largest ellipse of a PostScript page, outline included, in points:
// its width, or its height.
double LargestPostScriptEllipse(const std::string& ps, bool height = false)
{
    std::istringstream lines(ps);
    std::string line;
    double lineWidth = 0.0, largest = 0.0;
    while (std::getline(lines, line)) {
        double a = 0, b = 0, rx = 0, ry = 0;
        char tail[32] = {0};
        if (line.find("setlinewidth") != std::string::npos)
            lineWidth = std::atof(line.c_str());
        else if (std::sscanf(line.c_str(), "%lf %lf %lf %lf 0 360 %31s", &a, &b, &rx, &ry, tail) == 5 &&
                 std::string(tail) == "ellipse")
            largest = std::max(largest, 2 * (height ? ry : rx) + lineWidth);
    }
    return largest;
}

// The share of the page's width a dot takes in a preview (a bitmap a sixth
// of an A4 page from a 600 dpi printer) and on a PostScript printer. A
// dot's size is its width, or, where dots stand side by side (a formula
// curve's selected columns), its height.
struct DotShares {
    double preview = 0, printed = 0;
    int previewDot = 0;
};
DotShares PrintedDotShares(wxPlotCtrl* plot, const wxColour& colour, bool byHeight)
{
    wxPrintData a4;
    a4.SetPaperId(wxPAPER_A4);
    wxPrintDialogData a4Dialog(a4);
    wxPrintPreview preview(new wxPlotPrintout(plot), nullptr, &a4Dialog);
    const wxSize page(4960, 7015);
    const wxSize shown(page.x / 6, page.y / 6);
    wxBitmap bitmap(shown.x, shown.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxPlotPrintout printout(plot);
        SetPage(printout, &dc, 600, wxSize(210, 297), page);
        printout.SetPreview(&preview);
        EXPECT_TRUE(printout.IsPreview());
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.SetDC(nullptr);
        printout.SetPreview(nullptr);
    }
    DotShares shares;
    const wxImage image = bitmap.ConvertToImage();
    shares.previewDot = byHeight ? testsupport::InkHeight(image, colour) : WidestBlob(image, colour);
    shares.preview = double(shares.previewDot) / shown.x;

    testsupport::TempDir dir;
    const wxString path = dir.File("dots.ps");
    wxPostScriptPrinter printer = FilePrinter(path, wxPAPER_A4);
    wxPlotPrintout printout(plot, "dots");
    EXPECT_TRUE(printout.Print(printer, false));
    const double pageWidthPoints = 210 / 25.4 * 72;
    shares.printed = LargestPostScriptEllipse(testsupport::ReadFileBytes(path), byHeight) / pageWidthPoints;
    return shares;
}

}  // namespace

// A preview draws the page on a bitmap, a printer on its own device; the
// points are the same share of the page on both.
TEST_F(PrintoutTest, PrintedDotsKeepTheProportionTheyHaveInThePreview)
{
    const wxColour red(255, 0, 0);
    wxPlotCurve* curve = plot->GetCurve(0);
    for (int state = 0; state < 3; ++state)
        curve->SetPen(state, wxGenericPen(wxGenericColour(red), 1));
    plot->SetDrawLines(false);
    plot->SetDrawSymbols(true);

    const DotShares shares = PrintedDotShares(plot, red, false);
    ASSERT_GT(shares.previewDot, 3);
    EXPECT_NEAR(shares.printed, shares.preview, 0.25 * shares.preview)
        << "preview " << shares.previewDot << " pixels, a share of " << shares.preview << "; printed "
        << shares.printed;
}

// The dots on a formula curve's selected columns too.
TEST_F(PrintoutTest, PrintedFormulaCurveDotsKeepTheProportionTheyHaveInThePreview)
{
    const wxColour red(255, 0, 0);
    plot->DeleteCurve(0);
    plot->SetFitOnNewCurve(false);
    plot->SetShowKey(false);  // its sample is in the curve's colour
    plot->AddCurve(plotctrltest::NewLevelCurve(5.0), true, false);
    plot->SetViewRect(wxRect2DDouble(0, 0, 10, 10));
    wxPlotCurve* curve = plot->GetCurve(0);
    for (int state = 0; state < 3; ++state)
        curve->SetPen(state, wxGenericPen(wxGenericColour(red), 1));
    plot->SelectXRange(0, wxDoubleRange(3.0, 7.0));

    const DotShares shares = PrintedDotShares(plot, red, true);
    ASSERT_GT(shares.previewDot, 3);
    EXPECT_NEAR(shares.printed, shares.preview, 0.25 * shares.preview)
        << "preview " << shares.previewDot << " pixels, a share of " << shares.preview << "; printed "
        << shares.printed;
}

TEST_F(PrintoutTest, AFailedPrintIsReportedAndStillKeepsTheSettings)
{
    testsupport::TempDir dir;
    const wxString path = dir.File("no-such-folder/plot.ps");
    wxPostScriptPrinter printer = FilePrinter(path);
    wxPlotPrintout printout(plot);
    bool ok = true;
    wxTEST_DIALOG(ok = printout.Print(printer, false),
                  testsupport::ExpectMessageBox(
                      "There was a problem printing.\nPerhaps your printer is not setup correctly?", "Printing"));
    EXPECT_FALSE(ok);
    ASSERT_NE(wxPlotPrintout::GetPrintData(false), nullptr);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetFilename(), path);
}

TEST_F(PrintoutTest, PreviewOpensANonModalFrameOverThePlot)
{
    wxPlotPrintout printout(plot);
    ASSERT_TRUE(printout.ShowPreview("Plot print preview"));
    wxPreviewFrame* preview = testsupport::FindTopLevel<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Plot print preview");
    EXPECT_EQ(preview->GetParent(), plot);
    // Inside the work area.
    EXPECT_TRUE(wxGetClientDisplayRect().Contains(preview->GetRect()));
    EXPECT_TRUE(frame->IsEnabled());
    // It goes with the window it belongs to (TearDown).
}

// In a work area too small for the page at the preview's zoom, the zoom is
// lowered until the whole page shows.
TEST_F(PrintoutTest, PreviewInASmallWorkAreaShowsTheWholePageSmaller)
{
    wxPrintDialogData dialogData;
    wxPrintPreview* preview = new wxPrintPreview(new wxPlotPrintout(plot), nullptr, &dialogData);
    ASSERT_TRUE(preview->IsOk());
    wxPreviewFrame* window = new wxPreviewFrame(preview, plot, "small");
    window->InitializeWithModality(wxPreviewFrame_NonModal);
    const int zoom = preview->GetZoom();
    const wxRect area(0, 0, 700, 500);
    wxPlotPrintout::FitPreviewToPage(window, preview, area);
    EXPECT_LT(preview->GetZoom(), zoom);
    EXPECT_LE(window->GetSize().x, area.width);
    EXPECT_LE(window->GetSize().y, area.height);
    window->Show();
    testsupport::RunToolkitFor(200);
    wxScrolledWindow* canvas = preview->GetCanvas();
    EXPECT_GE(canvas->GetClientSize().x, canvas->GetVirtualSize().x);
    EXPECT_GE(canvas->GetClientSize().y, canvas->GetVirtualSize().y);
    testsupport::DestroyNow(window);
}

// ---- Settings dialogs ----

TEST_F(PrintoutTest, PageSetupFirstOpensOnLetterWithTwentyMillimetresAndIsShared)
{
    wxPlotPrintout printout(plot);
    wxPageSetupDialogData seen;
    bool ok = false;
    wxTEST_DIALOG(ok = printout.ShowPageSetup(), AnswerPageSetup(&seen, wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen.GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(seen.GetMarginTopLeft(), wxPoint(20, 20));
    EXPECT_EQ(seen.GetMarginBottomRight(), wxPoint(20, 20));

    // Confirmed: both shared settings take the choice...
    ASSERT_NE(wxPlotPrintout::GetPrintData(false), nullptr);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false)->GetMarginTopLeft(), wxPoint(10, 11));
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false)->GetMarginBottomRight(), wxPoint(12, 13));

    // ...and the next print dialog, of any printout, starts with that paper.
    wxPlotPrintout other(plot);
    wxPaperSize paper = wxPAPER_NONE;
    wxTEST_DIALOG(ok = other.ShowPrinterSetup(), AnswerPrintDialog(&paper, wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(paper, wxPAPER_A4);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetOrientation(), wxLANDSCAPE);
}

// The toolkit makes a dialog transient only for a top-level window: the
// plot control itself (a child window) would not do.
TEST_F(PrintoutTest, TheDialogsBelongToThePlotsTopLevelWindow)
{
    // The page-setup dialog keeps its window to itself; it is checked as it
    // runs, below.
    wxPlotPrintout printout(plot);
    wxWindow* parent = nullptr;
    wxTEST_DIALOG(printout.ShowPrinterSetup(), RecordParent<wxPrintDialogBase>(&parent, wxID_CANCEL));
    EXPECT_EQ(parent, frame);
    parent = nullptr;
    wxTEST_DIALOG(printout.Print(), RecordParent<wxPrintDialogBase>(&parent, wxID_CANCEL));
    EXPECT_EQ(parent, frame);
}

// The native dialogs run as a user meets them (the page-setup dialog keeps
// the window it belongs to to itself): none of them makes GTK complain of a
// child window given where it needs a top-level one.
class NativePrintDialogs : public FreshPrintSettings {};

TEST_F(NativePrintDialogs, OpenOverTheTopLevelWindowWithoutGtkComplaints)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(500, 400));
    wxPlotCtrl* plot = new wxPlotCtrl(frame, wxID_ANY);
    frame->Show();
    testsupport::FlushEvents();
    {
        wxPlotPrintout printout(plot);
        testsupport::GtkDiagnostics diagnostics;
        testsupport::CancelNativeDialogs cancel;
        EXPECT_FALSE(printout.ShowPageSetup());
        EXPECT_FALSE(printout.ShowPrinterSetup());
        EXPECT_FALSE(printout.Print());
        EXPECT_EQ(cancel.Cancelled(), 3);
        EXPECT_EQ(diagnostics.Text(), "");
    }
    testsupport::DestroyNow(frame);
}

TEST_F(PrintoutTest, CancelledSettingsDialogsChangeNothing)
{
    wxPlotPrintout printout(plot);
    wxPaperSize paper = wxPAPER_NONE;
    bool ok = true;
    wxTEST_DIALOG(ok = printout.ShowPrinterSetup(), AnswerPrintDialog(&paper, wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(paper, wxPAPER_LETTER);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetOrientation(), wxPORTRAIT);

    wxPageSetupDialogData seen;
    wxTEST_DIALOG(ok = printout.ShowPageSetup(), AnswerPageSetup(&seen, wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(wxPlotPrintout::GetPrintData(false)->GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(wxPlotPrintout::GetPageSetupData(false)->GetMarginTopLeft(), wxPoint(20, 20));
}

}  // namespace
