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

// The sink's canvas gives the pixels of drawing every segment and mark in
// order: a walk in the plane with steps of every short size, long lines in
// any direction, pieces half outside the bounds, marks the later lines cross,
// and pen changes (colour and width) that the canvas keeps across.
TEST(DCPlotSink, CanvasDrawsThePixelsOfEveryPieceInOrder)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> step(-3, 3), jump(0, 40), anywhere(-60, 260);
    std::vector<wxPoint> pts;
    int x = 100, y = 60;
    for (int k = 0; k < 4000; ++k) {
        x = std::max(-10, std::min(210, x + step(rng)));
        y = std::max(-10, std::min(130, y + step(rng)));
        if (jump(rng) == 0) {
            x = anywhere(rng);  // a long line to anywhere, often beyond the bounds
            y = anywhere(rng) - 40;
        }
        pts.emplace_back(x, y);
    }
    const wxRect bounds(0, 0, 200, 120);
    for (int width : { 1, 2, 4 }) {
        for (bool marks : { false, true }) {
            SCOPED_TRACE(testing::Message() << "width " << width << (marks ? " with marks" : ""));
            const wxPen pens[] = { wxPen(*wxBLUE, width, wxPENSTYLE_SOLID), wxPen(*wxRED, width + 1, wxPENSTYLE_SOLID),
                                   wxPen(*wxGREEN, width, wxPENSTYLE_SOLID) };
            auto penAt = [&](size_t i) -> const wxPen& { return pens[(i / 250) % 3]; };
            Canvas plain(200, 120), sunk(200, 120);
            for (Canvas* c : { &plain, &sunk })
                c->dc.SetClippingRegion(bounds);
            {
                wxDCFastPath path(&plain.dc);
                for (size_t i = 1; i < pts.size(); ++i) {
                    plain.dc.SetPen(penAt(i));
                    path.Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
                    if (marks && i % 3 == 0)
                        path.MarkEllipse(pts[i].x, pts[i].y, 2, 2);
                }
            }
            long images = 0;
            {
                wxDCFastPath path(&sunk.dc);
                wxDCPlotSink sink(path, bounds, 2, 2, true);
                for (size_t i = 1; i < pts.size(); ++i) {
                    if (i == 1 || &penAt(i) != &penAt(i - 1))
                        sink.SetPen(penAt(i));
                    sink.AddSegment(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
                    if (marks && i % 3 == 0)
                        sink.AddMark(pts[i].x, pts[i].y);
                }
                sink.Flush();
                images = sink.GetImagesDrawn();
            }
            EXPECT_EQ(images, 1);  // one image for all pens
            EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
        }
    }
}

// A few pieces are drawn as they are, not copied as an image; a plain sink
// never merges anything.
TEST(DCPlotSink, FewPiecesAndPlainSinksDrawDirectly)
{
    for (bool reduce : { true, false }) {
        Canvas c(60, 60);
        {
            wxDCFastPath path(&c.dc);
            wxDCPlotSink sink(path, wxRect(0, 0, 60, 60), 2, 2, reduce);
            sink.SetPen(*wxBLACK_PEN);
            sink.AddMark(30, 30);
            sink.AddSegment(10, 10, 11, 12);
            sink.Flush();
            EXPECT_EQ(sink.GetImagesDrawn(), 0);
            EXPECT_EQ(sink.GetMarksSkipped(), 0);
        }
        const wxBitmap b = c.Take();
        EXPECT_EQ(testsupport::PixelAt(b, 10, 10), *wxBLACK);
        EXPECT_EQ(testsupport::PixelAt(b, 31, 31), *wxRED);  // the mark's inside, in the brush
    }
}

// A mark cut by the clipping is the unclipped mark cropped to the clipping:
// the copied image is, where a clipped ellipse outline is rasterised
// differently at the cut.
TEST(DCPlotSink, MarksCutByTheClippingAreTheUnclippedOnesCropped)
{
    const wxRect clip(20, 15, 41, 33);
    std::vector<wxPoint> pts;
    for (int k = -3; k <= 3; ++k) {
        pts.emplace_back(clip.x + k, clip.y + 5 + 3 * k);             // across the left edge
        pts.emplace_back(clip.GetRight() + k, clip.y + 18 + k);       // the right edge
        pts.emplace_back(clip.x + 12 + 4 * k, clip.y + k);            // the top
        pts.emplace_back(clip.x + 20 + 3 * k, clip.GetBottom() + k);  // the bottom
    }
    for (int size : { 2, 3 }) {
        SCOPED_TRACE(size);
        Canvas unclipped(80, 64), cut(80, 64);
        {
            const wxDCFastPath::MarkImagesScope noImages(false);
            wxDCFastPath path(&unclipped.dc);
            for (const wxPoint& p : pts)
                path.MarkEllipse(p.x, p.y, size, size);
        }
        {
            const wxDCClipToRect clipping(&cut.dc, clip);
            wxDCFastPath path(&cut.dc);
            wxDCPlotSink sink(path, clip, size, size, true);
            sink.SetPen(*wxBLACK_PEN);
            for (const wxPoint& p : pts)
                sink.AddMark(p.x, p.y);
        }
        const wxImage a = unclipped.Take().ConvertToImage(), b = cut.Take().ConvertToImage();
        int differing = 0, outside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool same = a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
                                  a.GetBlue(x, y) == b.GetBlue(x, y);
                if (clip.Contains(x, y))
                    differing += !same;
                else
                    outside += !(b.GetRed(x, y) == 255 && b.GetGreen(x, y) == 255 && b.GetBlue(x, y) == 255);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
    }
}

// Pens taken back and forth, as a selection's runs take them: each piece has
// the pixels of its own pen, against a plain sink fed the same, over seeded
// random pens (widths, dashes, caps), mark sizes, brushes and clippings.
TEST(DCPlotSink, PensTakenBackAndForthDrawAsThePlainSink)
{
    const int seeds = testsupport::EnvInt("KELVANE_SINK_PEN_SEEDS", 24);
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng{ unsigned(seed) };
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        static const wxPenStyle styles[] = { wxPENSTYLE_SOLID, wxPENSTYLE_SOLID, wxPENSTYLE_DOT,
                                             wxPENSTYLE_SHORT_DASH, wxPENSTYLE_LONG_DASH };
        static const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
        std::vector<wxPen> pens;
        for (int k = uniform(2, 3); k > 0; --k) {
            wxPen pen(wxColour(uniform(0, 255), uniform(0, 255), uniform(0, 255)), uniform(1, 5), styles[uniform(0, 4)]);
            pen.SetCap(caps[uniform(0, 2)]);
            pens.push_back(pen);
        }
        const wxBrush brushes[] = { *wxRED_BRUSH, wxBrush(wxColour(uniform(0, 255), 90, 40)), *wxTRANSPARENT_BRUSH };
        const int mark = uniform(1, 4);
        const wxRect bounds(0, 0, 160, 120);
        const wxRect clip = uniform(0, 2) ? bounds : wxRect(uniform(0, 50), uniform(0, 40), uniform(40, 110), uniform(30, 80));

        // What each sink is fed: a pen change (to one of the pens, mostly
        // the one before), a brush change, a segment, a mark or a rectangle
        // (drawn on the device context, in the sink's pen).
        struct Step {
            int kind, a, b, c, d;
        };
        std::vector<Step> steps;
        int x = 80, y = 60, pen = 0, before = 1;
        for (int k = 0; k < 3000; ++k) {
            const int roll = uniform(0, 99);
            if (roll < 12) {
                const int next = uniform(0, 4) ? before : uniform(0, int(pens.size()) - 1);
                before = pen;
                pen = next;
                steps.push_back({ 0, pen, 0, 0, 0 });
            } else if (roll < 13) {
                steps.push_back({ 1, uniform(0, 2), 0, 0, 0 });
            } else if (roll < 15) {
                steps.push_back({ 4, x, y, uniform(0, 12), uniform(0, 12) });
            } else if (roll < 60) {
                const bool far = uniform(0, 9) == 0;
                const int nx = far ? uniform(-30, 190) : std::max(-10, std::min(170, x + uniform(-4, 4)));
                const int ny = far ? uniform(-30, 150) : std::max(-10, std::min(130, y + uniform(-4, 4)));
                steps.push_back({ 2, x, y, nx, ny });
                x = nx;
                y = ny;
            } else {
                steps.push_back({ 3, x, y, 0, 0 });
            }
        }

        Canvas plain(160, 120), sunk(160, 120);
        for (bool reduce : { false, true }) {
            Canvas& c = reduce ? sunk : plain;
            const wxDCClipToRect clipping(&c.dc, clip);
            wxDCFastPath path(&c.dc);
            wxDCPlotSink sink(path, bounds, mark, mark, reduce);
            sink.SetPen(pens[0]);
            for (const Step& s : steps) {
                if (s.kind == 0)
                    sink.SetPen(pens[size_t(s.a)]);
                else if (s.kind == 1)
                    sink.SetBrush(brushes[s.a]);
                else if (s.kind == 2)
                    sink.AddSegment(s.a, s.b, s.c, s.d);
                else if (s.kind == 4)
                    sink.AddRectangle(s.a, s.b, s.c, s.d);
                else
                    sink.AddMark(s.a, s.b);
            }
            sink.ReleasePen();
        }
        EXPECT_TRUE(SamePixels(plain.Take(), sunk.Take()));
    }
}
