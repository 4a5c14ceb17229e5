#include "plotkit/ctrl/private/dcfastpath.h"

#include "dcfastpath_testsupport.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>

using namespace dcfastpathtest;

namespace {

// Lines for the canvas to match: every direction and length, ends beyond the
// clipping, near-vertical and near-horizontal ones, short steps beside the
// clipping's edges, zero-length ones, lines through the area whose ends lie
// up to 2^22 pixels out (past 2^21 the canvas hands them back), and lines
// that run exactly along an edge of the polygon that stands for a round cap
// (where the choice of its vertices is a tie).
struct LineMaker {
    std::mt19937_64 rng;
    int size;
    std::vector<wxPoint> capEdges;  // directions of the cap polygon's edges, in 1/256 pixel
    LineMaker(unsigned seed, int size, int penWidth) : rng(seed), size(size)
    {
        // The toolkit's polygon for a circle of the pen's width: vertices
        // within 0.1 pixel of it, rounded to 1/256.
        const double r = penWidth == 0 ? 0.5 : penWidth / 2.0;
        int n = r <= 0.1 ? 4 : int(std::ceil(2 * M_PI / std::acos(1 - 0.1 / r)));
        n = std::max(4, n + n % 2);
        auto at = [&](int i, bool y) {
            const double t = 2 * M_PI * i / double(n);
            return int(std::nearbyint((y ? std::sin(t) : std::cos(t)) * r * 256));
        };
        for (int i = 0; i < n; ++i) {
            int dx = at(i + 1, false) - at(i, false), dy = at(i + 1, true) - at(i, true);
            const int g = std::max(1, std::__gcd(std::abs(dx), std::abs(dy)));
            if (std::max(std::abs(dx), std::abs(dy)) / g <= 120)
                capEdges.emplace_back(dx / g, dy / g);
        }
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Unit() { return std::uniform_real_distribution<double>(0, 1)(rng); }

    void Next(long k, int& x0, int& y0, int& x1, int& y1)
    {
        const int reach = (k / 7) % 3 == 0 ? 0 : ((k / 7) % 3 == 1 ? 20 : 300);
        x0 = Uniform(-reach, size + reach);
        y0 = Uniform(-reach, size + reach);
        x1 = Uniform(-reach, size + reach);
        y1 = Uniform(-reach, size + reach);
        switch (k % 7) {
        case 1: x1 = x0 + Uniform(-3, 3); break;
        case 2: y1 = y0 + Uniform(-3, 3); break;
        case 3:  // a short step, often across an edge of the clipping
            x0 = Uniform(-4, size + 4);
            y0 = Uniform(-4, size + 4);
            x1 = x0 + Uniform(-3, 3);
            y1 = y0 + Uniform(-64, 64);
            break;
        case 4: {
            const double px = Unit() * size, py = Unit() * size, a = Unit() * 2 * M_PI;
            const double t0 = std::exp(Unit() * std::log(4194304.0)), t1 = std::exp(Unit() * std::log(4194304.0));
            x0 = int(px + std::cos(a) * t0);
            y0 = int(py + std::sin(a) * t0);
            x1 = int(px - std::cos(a) * t1);
            y1 = int(py - std::sin(a) * t1);
            break;
        }
        case 5:
            if (Uniform(0, 1) == 0 && !capEdges.empty()) {
                const wxPoint e = capEdges[size_t(Uniform(0, int(capEdges.size()) - 1))];
                const int k = Uniform(1, std::max(1, 120 / std::max(std::abs(e.x), std::abs(e.y)))) * (Uniform(0, 1) ? 1 : -1);
                x0 = Uniform(0, size);
                y0 = Uniform(0, size);
                x1 = x0 + e.x * k;
                y1 = y0 + e.y * k;
            } else {
                x1 = x0;
                y1 = y0;
            }
            break;
        case 6: x1 = x0 + (y1 - y0); break;  // a diagonal
        default: break;
        }
    }
};

// How many random lines each pen shape gets (a tenth under the sanitizer);
// KELVANE_CANVAS_LINES asks for more (the rasteriser was checked on millions).
long LinesPerShape(long normal)
{
    return testsupport::EnvInt("KELVANE_CANVAS_LINES", int(testsupport::kUnderSanitizer ? normal / 10 : normal));
}

} // namespace

// The canvas lights exactly the pixels the toolkit lights for a line, one
// line at a time (so that no other line hides a difference): every pen width
// up to the largest, every cap, the miter join of the rectilinear stroke, at
// any device origin, cut at the clipping or at the bitmap's edge.
TEST(DCPixelCanvas, LinesLightExactlyTheToolkitsPixels)
{
    const int size = 48;
    struct Shape {
        int width;
        wxPenCap cap;
        wxPenJoin join;
    } shapes[] = {
        { 0, wxCAP_ROUND, wxJOIN_ROUND },      { 1, wxCAP_ROUND, wxJOIN_ROUND },
        { 2, wxCAP_ROUND, wxJOIN_ROUND },      { 3, wxCAP_ROUND, wxJOIN_ROUND },
        { 4, wxCAP_ROUND, wxJOIN_ROUND },      { 5, wxCAP_ROUND, wxJOIN_ROUND },
        { 6, wxCAP_ROUND, wxJOIN_ROUND },      { 7, wxCAP_ROUND, wxJOIN_ROUND },
        { 10, wxCAP_ROUND, wxJOIN_ROUND },     { 17, wxCAP_ROUND, wxJOIN_ROUND },
        { 64, wxCAP_ROUND, wxJOIN_ROUND },     { 1, wxCAP_BUTT, wxJOIN_ROUND },
        { 2, wxCAP_BUTT, wxJOIN_MITER },       { 3, wxCAP_PROJECTING, wxJOIN_ROUND },
        { 4, wxCAP_PROJECTING, wxJOIN_MITER }, { 9, wxCAP_BUTT, wxJOIN_BEVEL },
    };
    struct Place {
        wxPoint origin;
        wxRect clip;  // empty: none
    } places[] = {
        { wxPoint(0, 0), wxRect() },
        { wxPoint(7, -5), wxRect(3, 9, 37, 30) },
        { wxPoint(-2, 3), wxRect(-2, -3, size, size) },  // the clipping passes the bitmap's edges
    };
    const wxDCPixelCanvas::DirectDrawingScope imagesOnly(false);
    long lines = 0, differing = 0;
    for (const Shape& shape : shapes) {
        wxPen pen(*wxBLUE, shape.width, wxPENSTYLE_SOLID);
        pen.SetCap(shape.cap);
        pen.SetJoin(shape.join);
        LineMaker maker(1000 + unsigned(shape.width) * 10 + unsigned(shape.cap), size, shape.width);
        const long count = LinesPerShape(700);
        for (long k = 0; k < count; ++k) {
            const Place& place = places[k % 3];
            int x0, y0, x1, y1;
            maker.Next(k / 3, x0, y0, x1, y1);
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
                        wxRect bounds = place.clip.IsEmpty()
                                            ? wxRect(-place.origin.x, -place.origin.y, size, size)
                                            : place.clip;
                        wxDCPixelCanvas canvas(path, bounds);
                        ASSERT_TRUE(canvas.SetPen(pen));
                        LayOrDraw(canvas, path, x0, y0, x1, y1);
                    } else {
                        path.Line(x0, y0, x1, y1);
                    }
                }
                images[useCanvas] = c.Take().ConvertToImage();
            }
            ++lines;
            if (memcmp(images[0].GetData(), images[1].GetData(), size_t(size) * size * 3) != 0 &&
                ++differing <= 5)
                ADD_FAILURE() << "width " << shape.width << " cap " << int(shape.cap) << " join "
                              << int(shape.join) << " place " << k % 3 << ": line (" << x0 << ", " << y0
                              << ") - (" << x1 << ", " << y1 << ")";
        }
    }
    EXPECT_EQ(differing, 0) << "of " << lines << " lines";
}

// A dense drawing of long lines comes back over its pixels again and again;
// where a tile of the picture is already full of the pen's colour nothing is
// written, and the pixels stay those of drawing every line: lines across a
// dense core that end in the sparse ground round it, with pen changes, marks
// and flushes in between. Laid in order, and held back as such a drawing is.
TEST(DCPixelCanvas, DenseLinesSkipWhatIsFullAndStayExact)
{
    for (double after : { kNeverUnder, -1.0 }) {
        SCOPED_TRACE(after);
        const UnderAfter order(after);
        const wxRect bounds(0, 0, 160, 120);
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> coreX(40, 120), coreY(30, 90), across(-30, 190), down(-30, 150), pick(0, 9),
            rim(0, 5);
        const wxPen pens[] = { wxPen(*wxBLUE, 1), wxPen(*wxRED, 2) };
        Canvas plain(160, 120), sunk(160, 120);
        long scans = 0;
        {
            wxDCFastPath plainPath(&plain.dc), sunkPath(&sunk.dc);
            wxDCPixelCanvas canvas(sunkPath, bounds);
            int x = 80, y = 60;
            for (int k = 0; k < 90000; ++k) {
                const wxPen& pen = pens[(k / 30000) % 2];
                if (k % 30000 == 0) {
                    plain.dc.SetPen(pen);
                    sunk.dc.SetPen(pen);
                    ASSERT_TRUE(canvas.SetPen(pen));
                }
                // Mostly in the core; now and then far out, or just beside the
                // core, where the line's end leaves the full tiles.
                const int where = pick(rng);
                int nx = coreX(rng), ny = coreY(rng);
                if (where == 0) {
                    nx = across(rng);
                    ny = down(rng);
                } else if (where == 1) {
                    nx = rim(rng) % 2 ? 120 + rim(rng) : 40 - rim(rng);
                }
                plainPath.Line(x, y, nx, ny);
                ASSERT_TRUE(canvas.AddSegment(x, y, nx, ny));
                if (k % 20000 == 7) {  // a mark now and then, and a flush
                    plainPath.MarkEllipse(nx, ny, 2, 2);
                    ASSERT_TRUE(canvas.AddMark(nx, ny, 2, 2));
                    if (k > 40000)
                        canvas.Flush();
                }
                x = nx;
                y = ny;
            }
            canvas.Flush();
            scans = canvas.GetTileScans();
        }
        if (after == kNeverUnder) {
            EXPECT_GT(scans, 2);
        }
        EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
    }
}

namespace {

// Lays the same lines and marks plainly and through a canvas of bounds (at
// the origin) with pen, draw(line, mark) saying which, and expects the same
// pixels: laid in order, where the canvas must have looked at its tiles, and
// held back as a dense drawing is.
template <class Draw>
void ExpectCanvasAsPlain(const wxRect& bounds, const wxPen& pen, Draw draw)
{
    const struct {
        double after;
        int bands;
    } ways[] = { { kNeverUnder, 0 }, { -1.0, 1 }, { -1.0, 3 } };
    for (const auto& way : ways) {
        const double after = way.after;
        SCOPED_TRACE(testing::Message() << "after " << after << " bands " << way.bands);
        const UnderAfter order(after);
        const LayBands bands(way.bands);
        Canvas plain(bounds.width, bounds.height), sunk(bounds.width, bounds.height);
        plain.dc.SetPen(pen);
        sunk.dc.SetPen(pen);
        {
            wxDCFastPath plainPath(&plain.dc), sunkPath(&sunk.dc);
            wxDCPixelCanvas canvas(sunkPath, bounds);
            ASSERT_TRUE(canvas.SetPen(pen));
            auto line = [&](int x0, int y0, int x1, int y1) {
                plainPath.Line(x0, y0, x1, y1);
                ASSERT_TRUE(canvas.AddSegment(x0, y0, x1, y1));
            };
            auto mark = [&](int x, int y) {
                plainPath.MarkEllipse(x, y, 2, 2);
                ASSERT_TRUE(canvas.AddMark(x, y, 2, 2));
            };
            draw(line, mark);
            canvas.Flush();
            if (after == kNeverUnder) {
                EXPECT_GT(canvas.GetTileScans(), 0);
            } else {
                EXPECT_GT(canvas.GetPiecesLaidUnder(), 0);
            }
        }
        EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
    }
}

} // namespace

// Lines across a wide region full of their colour are passed over 64 rows at
// a time where whole blocks of 64 x 64 pixels are full, eight rows where
// tiles are, and drawn row by row near their ends: steep and shallow lines,
// ends inside the region, just beyond it or far out, and marks laid into the
// region (whose pixels are not the pen's) that later lines must cross
// exactly.
TEST(DCPixelCanvas, LinesAcrossFullBlocksStayExact)
{
    std::mt19937 rng(11);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // An end anywhere, in the region or round it.
    auto end = [&](int& x, int& y) {
        switch (uniform(0, 3)) {
        case 0: x = uniform(-30, 430); y = uniform(-30, 360); break;
        case 1: x = uniform(0, 400); y = uniform(0, 1) ? uniform(30, 40) : uniform(299, 309); break;
        default: x = uniform(20, 380); y = uniform(50, 290); break;
        }
    };
    for (int width : { 1, 2, 5 }) {
        SCOPED_TRACE(width);
        ExpectCanvasAsPlain(wxRect(0, 0, 400, 330), wxPen(*wxBLUE, width), [&](auto line, auto mark) {
            for (int y = 40; y < 300; ++y)  // rows 40 to 299 filled, twice over
                line(-10, y, 410, 340 - y);
            for (int y = 40; y < 300; ++y)
                line(-10, y, 410, y);
            for (int k = 0; k < 4000; ++k) {
                int x0, y0, x1, y1;
                end(x0, y0);
                end(x1, y1);
                if (k % 3 == 0)
                    x1 = x0 + uniform(-12, 12);  // steep
                else if (k % 3 == 1)
                    y1 = y0 + uniform(-12, 12);  // shallow
                line(x0, y0, x1, y1);
                if (k % 500 == 250)  // a mark in the region, crossed by the lines after it
                    mark(uniform(60, 340), uniform(60, 280));
            }
        });
    }
}

// Lines whose bodies cross a region already full of their colour and whose
// ends lie just beyond it: the parts passed over and the ends drawn after
// them join exactly.
TEST(DCPixelCanvas, LinesLeavingAFullRegionEndExactly)
{
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> x(-20, 180), inside(30, 90), above(22, 29), below(91, 98), pick(0, 1);
    for (int width : { 1, 2, 5 }) {
        SCOPED_TRACE(width);
        ExpectCanvasAsPlain(wxRect(0, 0, 160, 120), wxPen(*wxBLUE, width), [&](auto line, auto) {
            for (int k = 0; k < 400; ++k)  // rows 30 to 90 filled, many times over
                line(-10, 30 + k % 61, 170, 30 + (k * 7) % 61);
            for (int k = 0; k < 3000; ++k)
                line(x(rng), inside(rng), x(rng), pick(rng) ? above(rng) : below(rng));
        });
    }
}

// A walk whose steps reach anywhere from 0 to 20 pixels each way (now and
// then a vertical step longer than the table's, laid as several), between
// long lines that make the canvas hold pieces back and then cover the walk
// and fill tiles: every pen width up to 5 with every cap lights the pixels
// of drawing each step plainly, laid in order and back to front.
TEST(DCPixelCanvas, WalksOfEveryStepLengthLightThePlainPixels)
{
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    for (int width = 0; width <= 5; ++width) {
        for (wxPenCap cap : caps) {
            SCOPED_TRACE(testing::Message() << "width " << width << " cap " << int(cap));
            wxPen pen(*wxBLUE, width);
            pen.SetCap(cap);
            std::mt19937 rng(unsigned(100 + width * 3 + int(cap)));
            auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
            ExpectCanvasAsPlain(wxRect(0, 0, 160, 120), pen, [&](auto line, auto) {
                auto across = [&](int lines) {
                    for (int k = 0; k < lines; ++k)
                        line(uniform(-10, 170), -10, uniform(-10, 170), 130);
                };
                across(20);
                int x = 80, y = 60;
                for (int k = 0; k < 3000; ++k) {
                    const int reach = uniform(0, 20);
                    int nx = x + uniform(-reach, reach), ny = y + uniform(-reach, reach);
                    if (k % 97 == 0) {
                        nx = x;
                        ny = y < 60 ? y + uniform(65, 110) : y - uniform(65, 110);
                    }
                    nx = std::max(-5, std::min(165, nx));
                    ny = std::max(-5, std::min(125, ny));
                    line(x, y, nx, ny);
                    x = nx;
                    y = ny;
                }
                across(600);
            });
        }
    }
}

// Segments given many at a time light the pixels of drawing each one
// plainly: walks of steps from 0 to 20 pixels each way that wander over the
// edges of the bounds and of the clipping (the bounds those of the clipping
// or of the whole bitmap), now and then a vertical step longer than the
// table's, a jump across many columns, a zero-length step or a span of a
// column apart from the walk, two pens taking turns, and at some point long
// lines that make the canvas hold the pieces after them back; or walks of
// short steps only, kept to a middle that grows, whose ink alone makes what
// the canvas covers.
TEST(DCPixelCanvas, SegmentsGivenManyAtATimeLightThePlainPixels)
{
    const int w = 150, h = 110;
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    const int seeds = testsupport::EnvInt("KELVANE_CANVAS_SEGMENT_SEEDS", testsupport::kUnderSanitizer ? 6 : 24);
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937 rng{ unsigned(seed) };
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        wxPen pens[2];
        for (wxPen& pen : pens) {
            pen = wxPen(uniform(0, 1) ? *wxBLUE : *wxRED, uniform(0, 5));
            pen.SetCap(caps[uniform(0, 2)]);
        }
        const wxPoint origin = seed % 3 == 0 ? wxPoint(0, 0) : wxPoint(uniform(-8, 8), uniform(-8, 8));
        const wxRect clip = seed % 2 == 0 ? wxRect() : wxRect(uniform(0, 20), uniform(0, 20), uniform(90, 130), uniform(60, 90));
        const bool wholeBounds = seed % 4 == 3;  // with the clipping
        const bool middle = seed % 5 == 0;
        const int steps = seed % 3 == 1 ? 400 : 3000;  // few: a sparse drawing, where every pixel shows
        const int underAt = seed % 4 == 1 || middle ? -1 : uniform(0, steps);  // where long lines come, if anywhere
        SCOPED_TRACE(testing::Message() << "seed " << seed << " widths " << pens[0].GetWidth() << ", "
                                        << pens[1].GetWidth() << " origin " << origin.x << ", " << origin.y
                                        << (clip.IsEmpty() ? "" : " clipped") << (wholeBounds ? " whole bounds" : "")
                                        << (middle ? " middle" : "") << " long lines at " << underAt);
        // Batches of segments of one pen each.
        std::vector<std::pair<int, std::vector<wxDCSegment>>> batches;
        int x = w / 2, y = h / 2, pen = 0;
        for (int k = 0; k < steps;) {
            if (uniform(0, 9) == 0)
                pen = 1 - pen;
            std::vector<wxDCSegment> batch;
            for (int n = uniform(1, 300); n > 0 && k < steps; --n, ++k) {
                if (k == underAt)
                    for (int i = 0; i < 400; ++i)
                        batch.push_back(wxDCSegment{ uniform(-10, w + 10), -10, uniform(-10, w + 10), h + 10 });
                const int reach = uniform(0, 20);
                int nx = x + uniform(-reach, reach), ny = y + uniform(-reach, reach);
                switch (middle ? -1 : uniform(0, 39)) {
                case 0: nx = x; ny = y + (y < h / 2 ? 1 : -1) * uniform(65, 100); break;
                case 1: nx = x + (x < w / 2 ? 1 : -1) * uniform(33, 80); break;
                case 2: nx = x; ny = y; break;
                case 3: {
                    const int cx = uniform(-5, w + 5), cy = uniform(-5, h + 5);
                    batch.push_back(wxDCSegment{ cx, cy, cx, cy + uniform(-70, 70) });
                    break;
                }
                default: break;
                }
                // (the middle grows as the walk goes on: its edges are
                // reached late, by steps given many at a time)
                const int grown = std::min(k / 100, h / 4);
                nx = middle ? std::max(w / 2 - grown, std::min(w / 2 + grown, nx)) : std::max(-12, std::min(w + 12, nx));
                ny = middle ? std::max(h / 2 - grown, std::min(h / 2 + grown, ny)) : std::max(-12, std::min(h + 12, ny));
                batch.push_back(wxDCSegment{ x, y, nx, ny });
                x = nx;
                y = ny;
            }
            batches.emplace_back(pen, std::move(batch));
        }

        Canvas plain(w, h), sunk(w, h);
        for (Canvas* c : { &plain, &sunk }) {
            c->dc.SetDeviceOrigin(origin.x, origin.y);
            if (!clip.IsEmpty())
                c->dc.SetClippingRegion(clip);
        }
        {
            wxDCFastPath path(&plain.dc);
            for (const auto& batch : batches) {
                plain.dc.SetPen(pens[batch.first]);
                for (const wxDCSegment& s : batch.second)
                    path.Line(s.x0, s.y0, s.x1, s.y1);
            }
        }
        const UnderAfter order(underAt < 0 ? kNeverUnder : 0.5);
        {
            wxDCFastPath path(&sunk.dc);
            const wxRect bounds = clip.IsEmpty() || wholeBounds ? wxRect(-origin.x, -origin.y, w, h) : clip;
            wxDCPixelCanvas canvas(path, bounds);
            for (const auto& batch : batches) {
                sunk.dc.SetPen(pens[batch.first]);
                ASSERT_TRUE(canvas.SetPen(pens[batch.first]));
                ASSERT_EQ(canvas.AddSegments(batch.second.data(), batch.second.size()), batch.second.size());
            }
            canvas.Flush();
        }
        EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
    }
}

// A walk of long steps that keeps to the edges, where the clipping cuts many
// of them, is still laid in drawing order, step by step as it comes: none of
// its pieces is held back to be laid back to front.
TEST(DCPixelCanvas, WalkAlongTheEdgesIsLaidInOrder)
{
    const int w = 160, h = 120;
    std::mt19937 rng(5);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<wxDCSegment> walk;
    int x = 0, y = h / 2;
    for (int k = 0; k < 4000; ++k) {
        // Pushed back onto the edges, as a walk turned back at the view's
        // edges lies on them.
        const int nx = std::max(-1, std::min(w, x + uniform(-20, 20)));
        const int ny = std::max(-1, std::min(h, y + uniform(-20, 20)));
        walk.push_back(wxDCSegment{ x, y, nx, ny });
        x = nx;
        y = ny;
    }
    const wxPen pen(*wxBLUE, 2);
    Canvas plain(w, h), sunk(w, h);
    plain.dc.SetPen(pen);
    sunk.dc.SetPen(pen);
    {
        wxDCFastPath plainPath(&plain.dc), sunkPath(&sunk.dc);
        wxDCPixelCanvas canvas(sunkPath, wxRect(0, 0, w, h));
        ASSERT_TRUE(canvas.SetPen(pen));
        for (const wxDCSegment& s : walk)
            plainPath.Line(s.x0, s.y0, s.x1, s.y1);
        ASSERT_EQ(canvas.AddSegments(walk.data(), walk.size()), walk.size());
        canvas.Flush();
        EXPECT_EQ(canvas.GetPiecesLaidUnder(), 0);
    }
    EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
}

// Long lines over one another with marks, and pens of several colours,
// widths, caps and brushes taking turns as often as a selection over
// scattered data makes them: from a point on the canvas holds the pieces
// back and lays the latest in order and the others back to front, each only
// where no later one lies. The pixels are those of drawing every piece in
// order, whether every piece is held back or only those after the first
// lines, at any device origin and clipping.
TEST(DCPixelCanvas, PiecesLaidBackToFrontLeaveThePixelsOfDrawingInOrder)
{
    const int w = 120, h = 90;
    struct Place {
        wxPoint origin;
        wxRect clip;  // empty: none
    } places[] = { { wxPoint(0, 0), wxRect() }, { wxPoint(5, -3), wxRect(4, 6, 101, 70) } };
    struct Ink {
        wxColour colour;
        int width;
        wxPenCap cap;
        wxColour brush;
    } inks[] = {
        { *wxBLUE, 1, wxCAP_ROUND, *wxGREEN },       { *wxRED, 2, wxCAP_ROUND, *wxCYAN },
        { wxColour(0, 128, 0), 0, wxCAP_ROUND, *wxRED }, { wxColour(90, 60, 30), 3, wxCAP_BUTT, *wxBLUE },
        { wxColour(200, 0, 200), 4, wxCAP_PROJECTING, *wxLIGHT_GREY },
    };
    long laidUnder = 0, passedOver = 0;
    // Fewer pieces: all of those held back are laid in order, over what was
    // laid before.
    const struct {
        unsigned seed;
        int pieces;
    } runs[] = { { 1u, 2500 }, { 2u, 2500 }, { 3u, 2500 }, { 4u, 300 } };
    for (const auto& run : runs) {
        const unsigned seed = run.seed;
        for (double after : { 0.0, -1.0 }) {
            for (const Place& place : places) {
                // Laid whole, or in bands of rows (of one row up to many),
                // side by side.
                const int bandings[] = { 1, 2, 7, 90 };
                const int banding = bandings[(seed + (after == 0 ? 0 : 1) + size_t(&place - places)) % 4];
                const LayBands bands(banding);
                SCOPED_TRACE(testing::Message() << "seed " << seed << " after " << after << " origin "
                                                << place.origin.x << ", " << place.origin.y << " bands " << banding);
                std::mt19937 rng(seed);
                auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
                // The pieces: scattered points joined in turn, mostly by
                // steep lines, now and then a short step, a dot of no length
                // or a level line, most with a mark; at the end lines of the
                // first pen alone, top to bottom, that fill tiles with its
                // colour, and seldom one of another pen across them.
                struct Piece {
                    int ink;
                    int x0, y0, x1, y1;
                    bool mark;
                };
                std::vector<Piece> pieces;
                int ink = 0, x = w / 2, y = h / 2;
                for (int k = 0; k < run.pieces; ++k) {
                    int nx = x + uniform(-25, 25), ny = uniform(-20, h + 20);
                    if (nx < -20 || nx > w + 20)
                        nx = uniform(0, w);
                    bool mark = uniform(0, 2) > 0;
                    if (k < run.pieces * 18 / 25) {
                        if (uniform(0, 9) < 4)
                            ink = uniform(0, 9) < 7 ? 0 : uniform(1, 4);
                        switch (uniform(0, 9)) {
                        case 0: nx = x + uniform(-3, 3); ny = y + uniform(-40, 40); break;
                        case 1: nx = x; ny = y; break;
                        case 2: nx = uniform(-20, w + 20); ny = y; break;
                        case 3: nx = uniform(-20, w + 20); break;
                        default: break;
                        }
                    } else {
                        ink = k % 40 == 0 ? uniform(1, 4) : 0;
                        nx = uniform(0, w);
                        ny = y < h / 2 ? h + 5 : -5;
                        mark = false;
                    }
                    pieces.push_back(Piece{ ink, x, y, nx, ny, mark });
                    x = nx;
                    y = ny;
                }
                wxPen pens[5];
                wxBrush brushes[5];
                for (int i = 0; i < 5; ++i) {
                    pens[i] = wxPen(inks[i].colour, inks[i].width, wxPENSTYLE_SOLID);
                    pens[i].SetCap(inks[i].cap);
                    brushes[i] = wxBrush(inks[i].brush);
                }
                Canvas plain(w, h), sunk(w, h);
                for (Canvas* c : { &plain, &sunk }) {
                    c->dc.SetDeviceOrigin(place.origin.x, place.origin.y);
                    if (!place.clip.IsEmpty())
                        c->dc.SetClippingRegion(place.clip);
                }
                {
                    wxDCFastPath path(&plain.dc);
                    for (const Piece& p : pieces) {
                        plain.dc.SetPen(pens[p.ink]);
                        plain.dc.SetBrush(brushes[p.ink]);
                        path.Line(p.x0, p.y0, p.x1, p.y1);
                        if (p.mark)
                            path.MarkEllipse(p.x1, p.y1, 2, 2);
                    }
                }
                const UnderAfter order(after);
                {
                    wxDCFastPath path(&sunk.dc);
                    const wxRect bounds = place.clip.IsEmpty() ? wxRect(-place.origin.x, -place.origin.y, w, h)
                                                               : place.clip;
                    wxDCPixelCanvas canvas(path, bounds);
                    int current = -1;
                    for (const Piece& p : pieces) {
                        if (p.ink != current) {
                            current = p.ink;
                            sunk.dc.SetPen(pens[p.ink]);
                            sunk.dc.SetBrush(brushes[p.ink]);
                            ASSERT_TRUE(canvas.SetPen(pens[p.ink]));
                        }
                        ASSERT_TRUE(canvas.AddSegment(p.x0, p.y0, p.x1, p.y1));
                        if (p.mark) {
                            ASSERT_TRUE(canvas.AddMark(p.x1, p.y1, 2, 2));
                        }
                    }
                    canvas.Flush();
                    laidUnder += canvas.GetPiecesLaidUnder();
                    passedOver += canvas.GetPiecesPassedOver();
                }
                EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
            }
        }
    }
    // The back-to-front pass took part, and left most pieces out.
    EXPECT_GT(laidUnder, 10000);
    EXPECT_GT(passedOver, laidUnder / 2);
}

// Blocks known full of one pen's colour before the pieces are held back
// hold pixels laid before them, which pieces laid back to front must still
// cover: a long steep line of another colour laid under later pieces goes
// across such blocks whole.
TEST(DCPixelCanvas, PiecesLaidUnderCrossBlocksFullOfEarlierColour)
{
    const wxRect bounds(0, 0, 200, 300);
    const UnderAfter never(kNeverUnder);
    const wxPen blue(*wxBLUE, 1), red(*wxRED, 1), green(*wxGREEN, 1);
    Canvas plain(200, 300), sunk(200, 300);
    {
        wxDCFastPath plainPath(&plain.dc), sunkPath(&sunk.dc);
        wxDCPixelCanvas canvas(sunkPath, bounds);
        auto pen = [&](const wxPen& p) {
            plain.dc.SetPen(p);
            sunk.dc.SetPen(p);
            ASSERT_TRUE(canvas.SetPen(p));
        };
        auto line = [&](int x0, int y0, int x1, int y1) {
            plainPath.Line(x0, y0, x1, y1);
            ASSERT_TRUE(canvas.AddSegment(x0, y0, x1, y1));
        };
        // Rows 0 to 200 blue, twice over, laid in order: the tiles and
        // blocks there are found full of blue.
        pen(blue);
        for (int pass = 0; pass < 2; ++pass)
            for (int x = 0; x < 200; ++x)
                line(x, -10, x, 200);
        EXPECT_GT(canvas.GetTileScans(), 0);
        // From the next long line on, pieces are held back: a red line down
        // the blue rows, then green lines below them enough to be laid in
        // order over it, which sends the red one under them.
        const UnderAfter now(0);
        pen(green);
        line(-10, 250, 210, 250);
        pen(red);
        line(50, 10, 60, 190);
        pen(green);
        for (int k = 0; k < 1000; ++k)
            line(-10, 240 + k % 60, 210, 240 + (k * 7) % 60);
        canvas.Flush();
        EXPECT_GT(canvas.GetPiecesLaidUnder(), 0);
    }
    EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
}
