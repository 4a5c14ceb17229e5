// Dashed and dotted pens on the fast path: each segment is dashed from its
// own start, as the device context dashes every line it draws, and the
// pixels are those of drawing the segments one by one.
#include "plotkit/ctrl/private/dcfastpath.h"

#include "dcfastpath_testsupport.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace dcfastpathtest;

namespace {

wxDash s_userDashes[][3] = { { 2, 1, 0 }, { 4, 2, 1 }, { 1, 1, 0 } };
const int s_userDashCount[] = { 2, 3, 2 };

// Every dashed style, each width from the hairline to 5, every cap, round
// and miter joins (the miter decides how far the toolkit looks beyond the
// clipping for dashes), the user's patterns of even and odd length.
struct DashedPen {
    wxPenStyle style;
    int width;
    wxPenCap cap;
    wxPenJoin join;
    int user;  // into s_userDashes, for wxPENSTYLE_USER_DASH

    wxPen Make(const wxColour& colour) const
    {
        wxPen pen(colour, width, style);
        pen.SetCap(cap);
        pen.SetJoin(join);
        if (style == wxPENSTYLE_USER_DASH)
            pen.SetDashes(s_userDashCount[user], s_userDashes[user]);
        return pen;
    }
    std::string Name() const
    {
        return "style " + std::to_string(int(style)) + " width " + std::to_string(width) + " cap " +
               std::to_string(int(cap)) + " join " + std::to_string(int(join)) + " user " + std::to_string(user);
    }
};

std::vector<DashedPen> AllDashedPens()
{
    const wxPenStyle styles[] = { wxPENSTYLE_DOT, wxPENSTYLE_LONG_DASH, wxPENSTYLE_SHORT_DASH, wxPENSTYLE_DOT_DASH,
                                  wxPENSTYLE_USER_DASH };
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    std::vector<DashedPen> pens;
    int k = 0;
    for (wxPenStyle style : styles)
        for (int width = 0; width <= 5; ++width)
            for (wxPenCap cap : caps) {
                ++k;
                pens.push_back(DashedPen{ style, width, cap, k % 4 == 0 ? wxJOIN_MITER : wxJOIN_ROUND, k % 3 });
            }
    return pens;
}

// The lengths a segment of the pen takes: around each dash and gap of the
// pattern and their sums, and anything up to a few periods.
std::vector<double> LengthsAround(const wxPen& pen)
{
    const double unit = std::max(1, pen.GetWidth());
    std::vector<double> pattern;
    switch (pen.GetStyle()) {
    case wxPENSTYLE_DOT: pattern = { unit, unit + 2 }; break;
    case wxPENSTYLE_LONG_DASH: pattern = { 19, 9 }; break;
    case wxPENSTYLE_SHORT_DASH: pattern = { 9, 6 }; break;
    case wxPENSTYLE_DOT_DASH: pattern = { 9, 6, 3, 3 }; break;
    default: {
        wxDash* dashes = nullptr;
        const int n = pen.GetDashes(&dashes);
        for (int i = 0; i < n; ++i)
            pattern.push_back(std::max(dashes[i] * unit, i % 2 ? unit + 2 : unit));
        break;
    }
    }
    std::vector<double> lengths;
    double sum = 0;
    for (int i = 0; i < 6; ++i) {
        sum += pattern[size_t(i) % pattern.size()];
        for (double d = -1; d <= 1; d += 0.5)
            lengths.push_back(std::max(0.0, sum + d));
    }
    return lengths;
}

// A random segment of the pen: from anywhere round a size x size picture
// (its ends often beyond the clipping), along an axis or any way, of a
// length around the pattern's or of any length up to the picture's.
struct SegmentMaker {
    std::mt19937_64 rng;
    int size;
    std::vector<double> lengths;
    SegmentMaker(unsigned seed, int size, const wxPen& pen) : rng(seed), size(size), lengths(LengthsAround(pen)) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Unit() { return std::uniform_real_distribution<double>(0, 1)(rng); }

    void Next(int& x0, int& y0, int& x1, int& y1)
    {
        x0 = Uniform(-8, size + 8);
        y0 = Uniform(-8, size + 8);
        const double length = Uniform(0, 3) == 0 ? Unit() * size : lengths[size_t(Uniform(0, int(lengths.size()) - 1))];
        switch (Uniform(0, 3)) {
        case 0: {  // along an axis
            const int sign = Uniform(0, 1) ? 1 : -1, l = int(std::lround(length)) * sign;
            x1 = Uniform(0, 1) ? x0 + l : x0;
            y1 = x1 == x0 ? y0 + l : y0;
            break;
        }
        case 1: {  // a diagonal
            const int l = int(std::lround(length / std::sqrt(2.0)));
            x1 = x0 + (Uniform(0, 1) ? l : -l);
            y1 = y0 + (Uniform(0, 1) ? l : -l);
            break;
        }
        default: {
            const double a = Unit() * 2 * M_PI;
            x1 = x0 + int(std::lround(std::cos(a) * length));
            y1 = y0 + int(std::lround(std::sin(a) * length));
            break;
        }
        }
    }
};

// How many random segments each pen gets (a tenth under the sanitizer);
// KELVANE_DASHED_LINES asks for more (the splitting was checked on 1500 a
// pen).
long SegmentsPerPen(long normal)
{
    return testsupport::EnvInt("KELVANE_DASHED_LINES", int(testsupport::kUnderSanitizer ? normal / 10 : normal));
}

} // namespace

// One segment at a time (so that no other segment hides a difference),
// through the canvas and plainly: every dashed pen, at any device origin,
// cut at the clipping or at the bitmap's edge, where the toolkit leaves out
// the dashes its test finds away from the clipping box.
TEST(DashedLines, CanvasLightsThePixelsOfTheToolkitsDashes)
{
    const int size = 64;
    struct Place {
        wxPoint origin;
        wxRect clip;  // empty: none
    } places[] = {
        { wxPoint(0, 0), wxRect() },
        { wxPoint(7, -5), wxRect(3, 9, 50, 41) },
        { wxPoint(-2, 3), wxRect(-2, -3, size, size) },
        { wxPoint(0, 0), wxRect(0, 20, size, 4) },  // a band of rows: dashes across it may be left out
        { wxPoint(0, 0), wxRect(30, 0, 3, size) },
    };
    const int placeCount = int(sizeof(places) / sizeof(places[0]));
    const wxDCPixelCanvas::DirectDrawingScope imagesOnly(false);
    long lines = 0, differing = 0;
    unsigned seed = 300;
    for (const DashedPen& dashed : AllDashedPens()) {
        const wxPen pen = dashed.Make(*wxBLUE);
        SegmentMaker maker(++seed, size, pen);
        const long count = SegmentsPerPen(120);
        for (long k = 0; k < count; ++k) {
            const Place& place = places[k % placeCount];
            int x0, y0, x1, y1;
            maker.Next(x0, y0, x1, y1);
            wxImage images[2];
            for (int useCanvas = 0; useCanvas < 2; ++useCanvas) {
                Canvas c(size, size);
                c.dc.SetDeviceOrigin(place.origin.x, place.origin.y);
                c.dc.SetPen(pen);
                if (!place.clip.IsEmpty())
                    c.dc.SetClippingRegion(place.clip);
                {
                    wxDCFastPath path(&c.dc);
                    if (useCanvas) {
                        const wxRect bounds = place.clip.IsEmpty()
                                                  ? wxRect(-place.origin.x, -place.origin.y, size, size)
                                                  : place.clip;
                        wxDCPixelCanvas canvas(path, bounds);
                        ASSERT_TRUE(canvas.SetPen(pen)) << dashed.Name();
                        LayOrDraw(canvas, path, x0, y0, x1, y1);
                    } else {
                        path.Line(x0, y0, x1, y1);
                    }
                }
                images[useCanvas] = c.Take().ConvertToImage();
            }
            ++lines;
            if (memcmp(images[0].GetData(), images[1].GetData(), size_t(size) * size * 3) != 0 && ++differing <= 8)
                ADD_FAILURE() << dashed.Name() << " place " << k % placeCount << ": line (" << x0 << ", " << y0
                              << ") - (" << x1 << ", " << y1 << ")";
        }
    }
    EXPECT_EQ(differing, 0) << "of " << lines << " lines";
}

// A piece of a larger area drawn on its own, the context clipped to the
// piece, at any device origin: the dashes are those the drawing of the
// whole area keeps, and the pixels within the piece are the whole area's,
// whichever way the canvas puts them on the context. The lines run across
// the piece's edges, where a cut of their outline would change pixels.
TEST(DashedLines, CanvasOverAPieceOfTheAreaLightsTheWholeAreasDashes)
{
    const int size = 80;
    const wxRect area(7, 7, 64, 64);  // within the pixels at every origin below
    const wxDCPixelCanvas::DirectDrawingScope imagesOnly(false);
    long lines = 0, differing = 0;
    unsigned seed = 700;
    for (const DashedPen& dashed : AllDashedPens()) {
        const wxPen pen = dashed.Make(wxColour(200, 120, 0));
        SegmentMaker maker(++seed, size, pen);
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const long count = SegmentsPerPen(120);
        for (long k = 0; k < count; ++k) {
            // A piece of columns, of rows, or a box, within the area.
            const int kind = uniform(0, 2);
            const int w = kind == 1 ? area.width : uniform(1, area.width - 1);
            const int h = kind == 0 ? area.height : uniform(1, area.height - 1);
            const wxRect piece(area.x + uniform(0, area.width - w), area.y + uniform(0, area.height - h), w, h);
            int x0, y0, x1, y1;
            maker.Next(x0, y0, x1, y1);
            if (uniform(0, 1)) {
                // An end beside one of the piece's edges.
                x0 = uniform(0, 1) ? piece.x + uniform(-3, 3) : piece.GetRight() + uniform(-3, 3);
                y0 = uniform(piece.y - 6, piece.GetBottom() + 6);
            }
            const wxPoint origin = k % 3 == 0 ? wxPoint() : wxPoint(uniform(-6, 6), uniform(-6, 6));
            const bool moved = k % 2 == 0;
            const wxDCPixelCanvas::InkMovesScope moves(moved);
            wxImage images[2];
            bool whole = false;
            for (int useCanvas = 0; useCanvas < 2; ++useCanvas) {
                Canvas c(size, size);
                c.dc.SetDeviceOrigin(origin.x, origin.y);
                c.dc.SetPen(pen);
                c.dc.SetClippingRegion(piece);
                {
                    wxDCFastPath path(&c.dc);
                    path.SetArea(area);
                    ASSERT_TRUE(path.DashesByArea());
                    if (useCanvas) {
                        wxDCPixelCanvas canvas(path, piece);
                        ASSERT_TRUE(canvas.SetPen(pen, area)) << dashed.Name();
                        // Now and then a line the pen draws as one dash is
                        // laid as one solid piece, as the sink lays it.
                        whole = k % 4 == 1 && canvas.GetDashPattern()->IsWhole(x1 - x0, y1 - y0);
                        LayOrDraw(canvas, path, x0, y0, x1, y1, whole);
                    } else {
                        path.Line(x0, y0, x1, y1);
                    }
                }
                images[useCanvas] = c.Take().ConvertToImage();
            }
            ++lines;
            if (memcmp(images[0].GetData(), images[1].GetData(), size_t(size) * size * 3) != 0 && ++differing <= 8)
                ADD_FAILURE() << dashed.Name() << " piece (" << piece.x << ", " << piece.y << ", " << piece.width
                              << ", " << piece.height << ") origin (" << origin.x << ", " << origin.y
                              << ") moved " << moved << " whole " << whole << ": line (" << x0 << ", " << y0
                              << ") - (" << x1 << ", " << y1 << ")";
        }
    }
    EXPECT_EQ(differing, 0) << "of " << lines << " lines";
}

namespace {

// A polyline of n points through the sink, or plainly: x-ordered data (a few
// points a column, rows anywhere within a band, now and then a jump), or a
// 2-D walk of short steps that turns back at the edges.
wxImage DrawPolyline(const wxPen& pen, int size, int n, bool ordered, unsigned seed, bool throughSink,
                     long* images = nullptr)
{
    wxBitmap bitmap(size, size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::mt19937 random(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        wxDCFastPath path(&dc);
        wxDCPlotSink sink(path, wxRect(0, 0, size, size), 2, 2, throughSink);
        sink.SetPen(pen);
        int x = ordered ? 0 : size / 2, y = size / 2;
        const int bands[] = { 1, 2, 3, 5, 8, 40 };
        const int stepsPerColumn = uniform(1, 8), band = bands[uniform(0, 5)];
        for (int i = 1; i < n; ++i) {
            int nx, ny;
            if (ordered) {
                nx = i / stepsPerColumn * size / std::max(1, n / stepsPerColumn);
                ny = uniform(0, 8) == 0 ? uniform(0, size - 1)
                                        : std::max(0, std::min(size - 1, size / 2 + uniform(-band, band)));
            } else {
                const int reach = uniform(0, 4) == 0 ? 25 : 3;
                nx = std::max(0, std::min(size - 1, x + uniform(-reach, reach)));
                ny = std::max(0, std::min(size - 1, y + uniform(-reach, reach)));
            }
            if (nx != x || ny != y)  // as the drawers feed it
                sink.AddSegment(x, y, nx, ny);
            x = nx;
            y = ny;
        }
        sink.Flush();
        if (images)
            *images = sink.GetImagesDrawn();
        sink.ReleasePen();
    }
    return bitmap.ConvertToImage();
}

} // namespace

// Whole curves through the sink: segments no longer than the first dash
// merge in their columns as solid ones, longer ones are dashed on the
// canvas, and the pixels are those of drawing every segment as it comes,
// whether the canvas copies its picture, draws its pieces again on the
// device context, or holds them back and lays them back to front.
TEST(DashedLines, SinkDrawsOrderedDataAndWalksAsThePlainDrawingDoes)
{
    const int size = 96;
    struct Mode {
        bool direct;   // pieces may be drawn again
        double under;  // held back after this many areas
    } modes[] = { { false, kNeverUnder }, { true, kNeverUnder }, { false, 0 } };
    long curves = 0, differing = 0;
    unsigned seed = 900;
    for (const DashedPen& dashed : AllDashedPens()) {
        const wxPen pen = dashed.Make(*wxBLUE);
        for (int k = 0; k < (testsupport::kUnderSanitizer ? 1 : 3); ++k) {
            const bool ordered = (seed + k) % 2 == 0;
            const Mode& mode = modes[(seed + k) % 3];
            // Few enough pieces to be drawn again when that is allowed.
            const int n = (ordered ? 400 : 150) / (mode.direct ? 8 : 1);
            ++seed;
            const wxDCPixelCanvas::DirectDrawingScope direct(mode.direct);
            const UnderAfter under(mode.under);
            const wxImage plain = DrawPolyline(pen, size, n, ordered, seed, false);
            long images = 0;
            const wxImage sunk = DrawPolyline(pen, size, n, ordered, seed, true, &images);
            if (!mode.direct) {
                EXPECT_GT(images, 0) << dashed.Name() << ": drawn as a picture";
            }
            ++curves;
            if (memcmp(plain.GetData(), sunk.GetData(), size_t(size) * size * 3) != 0 && ++differing <= 8)
                ADD_FAILURE() << dashed.Name() << (ordered ? " ordered" : " walk") << " seed " << seed << " direct "
                              << mode.direct << " under " << mode.under;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << curves << " curves";
}
