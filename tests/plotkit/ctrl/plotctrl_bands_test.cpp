// The whole plot laid out once and drawn a band of rows at a time (as a large
// image is exported) against the plot drawn whole in one go: the same
// pixels, wherever the bands' edges cut lines, dots, markers, texts and tick
// labels. KELVANE_BANDS_SEEDS sets the number of random plots (a long run by
// hand), KELVANE_BANDS_SEED the first seed (to replay a failure alone) and
// KELVANE_REDRAW_DUMP a folder where a failing comparison leaves whole.png
// and bands.png.
#include "plotctrl_randomplot.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

using namespace plotctrltest;

namespace {

class WholePlotBands : public RandomPlotFixture {
protected:
    wxFont Font()
    {
        static const wxFontFamily families[] = {wxFONTFAMILY_SWISS, wxFONTFAMILY_ROMAN, wxFONTFAMILY_TELETYPE};
        return wxFont(Int(5, 28), families[Int(0, 2)], Chance(0.2) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                      Chance(0.3) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    }

    // Texts, fonts and which parts show, on top of a random area.
    void NewWholeState()
    {
        NewState();
        plot->BeginBatch();
        plot->SetPlotTitle(Chance(0.8) ? wxString::Format("Force %d / Kelvane", Int(0, 999)) : wxString());
        plot->SetXAxisLabel(Chance(0.8) ? wxString("Displacement (inches)") : wxString());
        plot->SetYAxisLabel(Chance(0.8) ? wxString("Force (pounds)") : wxString());
        plot->SetPlotTitleFont(Font());
        plot->SetAxisLabelFont(Font());
        plot->SetAxisFont(Font());
        plot->SetKeyFont(Font());
        plot->SetPlotTitleColour(Colour());
        plot->SetAxisLabelColour(Colour());
        plot->SetAxisColour(Colour());
        plot->SetShowPlotTitle(Chance(0.8));
        plot->SetShowXAxisLabel(Chance(0.8));
        plot->SetShowYAxisLabel(Chance(0.8));
        plot->SetShowXAxis(Chance(0.85));
        plot->SetShowYAxis(Chance(0.85));
        plot->SetPrintPenWidth(Real(0.05, 0.6));
        plot->EndBatch(true);
        testsupport::FlushEvents();
    }

    static wxBitmap Cleared(int width, int height, const wxColour& background, wxMemoryDC& dc)
    {
        wxBitmap bitmap(width, height, 24);
        dc.SelectObject(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        return bitmap;
    }

    // The plot drawn whole into a size.x x size.y image.
    wxImage Whole(const wxSize& size, double dpi, const wxColour& background)
    {
        wxMemoryDC dc;
        const wxBitmap bitmap = Cleared(size.x, size.y, background, dc);
        plot->DrawWholePlot(&dc, wxRect(wxPoint(0, 0), size), dpi);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // The same laid out once, measured on the first band, and drawn in bands
    // of `band` rows (the last one lower), each on a fresh bitmap; exact is
    // whether every band said it drew the whole drawing's pixels.
    wxImage InBands(const wxSize& size, double dpi, const wxColour& background, int band, bool& exact)
    {
        exact = true;
        wxImage image(size.x, size.y, false);
        std::unique_ptr<wxPlotCtrl::WholePlotLayout> layout;
        for (int top = 0; top < size.y; top += band) {
            const int rows = std::min(band, size.y - top);
            wxMemoryDC dc;
            const wxBitmap bitmap = Cleared(size.x, rows, background, dc);
            if (!layout)
                layout.reset(new wxPlotCtrl::WholePlotLayout(*plot, dc, size, dpi));
            if (!layout->Draw(&dc, wxPoint(0, -top), wxRect(0, top, size.x, rows)))
                exact = false;
            dc.SelectObject(wxNullBitmap);
            const wxImage piece = bitmap.ConvertToImage();
            std::memcpy(image.GetData() + size_t(top) * size_t(size.x) * 3, piece.GetData(),
                        size_t(rows) * size_t(size.x) * 3);
        }
        return image;
    }
};

// The pixels where two images of one size differ, and the first of them.
std::string Differences(const wxImage& a, const wxImage& b)
{
    const int n = a.GetWidth() * a.GetHeight();
    // (The pixels one by one only to describe a difference.)
    if (std::memcmp(a.GetData(), b.GetData(), size_t(n) * 3) == 0)
        return std::string();
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    long count = 0;
    int first = -1;
    for (int i = 0; i < n; ++i, p += 3, q += 3)
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
            if (first < 0)
                first = i;
            ++count;
        }
    if (!count)
        return std::string();
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % a.GetWidth()) + ", " +
           std::to_string(first / a.GetWidth()) + ")";
}

// The random plots in parts, each a test of its own, so that the test
// programs' shards share them out.
const int kSeedParts = 16;

class WholePlotBandsSeeds : public WholePlotBands, public testing::WithParamInterface<int> {};

// Over random plots, sizes, resolutions and bandings: every banding that
// says it is exact holds the whole drawing's pixels, and with solid pens
// every banding is exact. Dashed strokes cut by a band's edges may lose
// dashes (the toolkit's doing) and are reported instead.
TEST_P(WholePlotBandsSeeds, EveryExactBandingGivesThePixelsOfTheWholeDrawing)
{
    const double resolutions[] = {72, 72, 72, 96, 150};
    int exactBandings = 0, reported = 0;
    const unsigned seeds = unsigned(EnvInt("KELVANE_BANDS_SEEDS", 80));
    const unsigned firstSeed = unsigned(EnvInt("KELVANE_BANDS_SEED", 1));
    const unsigned part = unsigned(GetParam());
    for (unsigned seed = firstSeed + seeds * part / kSeedParts; seed < firstSeed + seeds * (part + 1) / kSeedParts;
         ++seed) {
        rng.seed(seed);
        steps.str("");
        solidPens = seed % 2 == 0;
        NewWholeState();
        const wxSize size(Chance(0.1) ? Int(2, 12) : Int(40, 700), Chance(0.1) ? Int(2, 12) : Int(40, 500));
        const double dpi = resolutions[Int(0, 4)];
        const wxColour background = Colour();
        const wxImage whole = Whole(size, dpi, background);
        // Bands of a row or a few cut through everything; one band is the
        // whole image drawn through the layout.
        for (int band : {1, Int(2, 9), Int(10, std::max(10, size.y)), size.y}) {
            const std::string context = "seed " + std::to_string(seed) + ", " + std::to_string(size.x) + " x " +
                                        std::to_string(size.y) + " at " + std::to_string(int(dpi)) +
                                        " dpi, bands of " + std::to_string(band);
            bool exact = false;
            const wxImage banded = InBands(size, dpi, background, band, exact);
            if (solidPens) {
                EXPECT_TRUE(exact) << context;
            }
            if (exact) {
                ++exactBandings;
                const std::string differences = Differences(banded, whole);
                EXPECT_EQ(differences, "") << context;
                if (!differences.empty())
                    DumpFailure("whole.png", whole, "bands.png", banded);
            } else {
                ++reported;
            }
        }
    }
    std::printf("[          ] %d bandings exact, %d with a dashed stroke cut\n", exactBandings, reported);
}

INSTANTIATE_TEST_SUITE_P(SeedParts, WholePlotBandsSeeds, testing::Range(0, kSeedParts));

// Dots grow with the pens on a target of a higher resolution: a band that
// holds only the edge of a dot still draws it.
TEST_F(WholePlotBands, DotsScaledForTheTargetReachEveryBandTheirInkReaches)
{
    plot->AddCurve(Curve(30, 5, 3, true, 7), false);
    plot->SetDrawSymbols(true);
    plot->SetPrintPenWidth(0.6);
    testsupport::FlushEvents();
    const wxSize size(400, 300);
    const double dpi = 150;
    const wxImage whole = Whole(size, dpi, *wxWHITE);
    bool exact = false;
    const wxImage banded = InBands(size, dpi, *wxWHITE, 1, exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(Differences(banded, whole), "");
}

}  // namespace
