// Curves drawn a call at a time on a device context that the caller draws on
// in between: a small drawing's pixels may go straight into the image the
// context draws on, or the curves of a batch share one picture put on the
// context before the caller draws; whatever way they take, the pixels are
// those of the plain drawing of the same sequence, the caller's own drawing
// included.
#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "dcfastpath_testsupport.h"
#include "plotdrawer_fixture.h"

#include <wx/region.h>

#include <memory>
#include <ostream>
#include <optional>
#include <random>
#include <vector>

namespace percalltest {

using namespace drawertest;

const int kWidth = 320;
const int kHeight = 220;

wxColour RandomColour(std::mt19937& rng)
{
    const wxColour colours[] = { *wxBLACK, *wxRED, *wxBLUE, wxColour(0, 128, 0), wxColour(200, 120, 0),
                                 wxColour(1, 1, 1) };
    return colours[Int(rng, 0, 5)];
}

// Mostly solid opaque pens of every width and cap the canvas takes; now and
// then a dashed one or a see-through one, drawn otherwise.
wxGenericPen RandomPen(std::mt19937& rng)
{
    const int kind = Int(rng, 0, 9);
    wxGenericPen pen = Pen(RandomColour(rng), Int(rng, 0, 6),
                           kind == 0 ? wxPENSTYLE_SHORT_DASH : kind == 1 ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID);
    if (kind == 2) {
        const wxColour c = RandomColour(rng);
        pen = wxGenericPen(wxGenericColour(c.Red(), c.Green(), c.Blue(), 120), Int(rng, 1, 4));
    }
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    pen.SetCap(caps[Int(rng, 0, 2)]);
    return pen;
}

// A small curve somewhere in (or partly beside) the view: a short walk, a
// wave across the area, or a few points far apart.
wxPlotData* RandomCurve(std::mt19937& rng)
{
    const int n = Int(rng, 1, 40);
    std::vector<double> xs, ys;
    const int kind = Int(rng, 0, 2);
    double x = Real(rng, -0.2, 1.2), y = Real(rng, -0.2, 1.2);
    for (int i = 0; i < n; ++i) {
        if (kind == 0) {
            x += Real(rng, -0.03, 0.05);
            y += Real(rng, -0.05, 0.05);
        } else if (kind == 1) {
            x = double(i) / n;
            y = 0.5 + 0.5 * std::sin(i * 0.7 + n);
        } else {
            x = Real(rng, -0.1, 1.1);
            y = Real(rng, -0.1, 1.1);
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    wxPlotData* data = MakeData(xs, ys);
    data->SetPen(wxPLOTPEN_NORMAL, RandomPen(rng));
    data->SetPen(wxPLOTPEN_ACTIVE, RandomPen(rng));
    data->SetPen(wxPLOTPEN_SELECTED, RandomPen(rng));
    return data;
}

// What the caller draws on the context between two calls: a filled box, a
// line, a point or a piece of text, in its own colours.
struct CallerDrawing {
    int kind;
    wxRect box;
    wxColour colour;
    int width;

    static CallerDrawing Random(std::mt19937& rng)
    {
        const int x = Int(rng, -10, kWidth), y = Int(rng, -10, kHeight);
        return CallerDrawing{ Int(rng, 0, 3), wxRect(x, y, Int(rng, 1, 80), Int(rng, 1, 60)), RandomColour(rng),
                              Int(rng, 1, 4) };
    }
    void Draw(wxDC& dc) const
    {
        dc.SetPen(wxPen(colour, width));
        dc.SetBrush(wxBrush(wxColour(255 - colour.Red(), 200, colour.Blue())));
        switch (kind) {
        case 0: dc.DrawRectangle(box); break;
        case 1: dc.DrawLine(box.GetTopLeft(), box.GetBottomRight()); break;
        case 2: dc.DrawPoint(box.GetTopLeft()); break;
        default: dc.DrawText("x", box.GetTopLeft()); break;
        }
    }
};

// A seeded sequence: curves, each drawn by its own call, with the caller's
// drawing between some of them; the context shifted, and clipped to a
// piece of the area, now and then.
struct Sequence {
    Owner owner{ kWidth, kHeight, wxRect2DDouble(0, 0, 1, 1) };
    std::vector<wxPlotData*> curves;
    std::vector<std::optional<CallerDrawing>> between;
    wxPoint origin;
    std::optional<wxRect> clip;
    wxRect piece{ 0, 0, kWidth, kHeight };

    explicit Sequence(unsigned seed)
    {
        std::mt19937 rng(seed);
        owner.Options(Chance(rng, 0.9), Chance(rng, 0.3), Chance(rng, 0.1));
        const int count = Int(rng, 1, 12);
        for (int i = 0; i < count; ++i) {
            curves.push_back(RandomCurve(rng));
            owner.Add(curves.back());
            between.push_back(Chance(rng, 0.6) ? std::optional<CallerDrawing>(CallerDrawing::Random(rng))
                                               : std::nullopt);
        }
        if (Chance(rng, 0.3))
            owner.Activate(Int(rng, 0, count - 1));
        if (Chance(rng, 0.3))
            origin = wxPoint(Int(rng, -15, 15), Int(rng, -15, 15));
        if (Chance(rng, 0.25)) {
            const int w = Int(rng, 20, kWidth), h = Int(rng, 20, kHeight);
            clip = wxRect(Int(rng, 0, kWidth - w), Int(rng, 0, kHeight - h), w, h);
        }
        if (Chance(rng, 0.2)) {
            const int w = Int(rng, 20, kWidth), h = Int(rng, 20, kHeight);
            piece = wxRect(Int(rng, 0, kWidth - w), Int(rng, 0, kHeight - h), w, h);
        }
    }

    // batch: the curves share one picture (wxPlotCtrl::CurveBatch), put on
    // the context before each drawing of the caller's.
    wxImage Draw(bool reduced, bool batch = false)
    {
        const wxPlotDrawerBase::ReducedDrawingScope mode(reduced);
        Canvas c(kWidth + 30, kHeight + 30);
        c.dc.SetDeviceOrigin(origin.x, origin.y);
        if (clip)
            c.dc.SetClippingRegion(*clip);
        wxPlotDrawerDataCurve drawer(&owner);
        drawer.SetDCRect(piece);
        drawer.SetPlotViewRect(owner.GetViewRect());
        {
            std::optional<wxPlotCtrl::CurveBatch> shared;
            if (batch)
                shared.emplace(owner, &c.dc, piece);
            for (size_t i = 0; i < curves.size(); ++i) {
                drawer.Draw(&c.dc, curves[i], int(i));
                if (!between[i])
                    continue;
                if (shared)
                    shared->Flush();
                between[i]->Draw(c.dc);
            }
        }
        c.dc.DestroyClippingRegion();
        return c.Take();
    }
};

} // namespace percalltest

// The seeds in blocks, each a test of its own, so that the test program's
// shards share them out: block b takes every kSeedBlocks-th seed.
namespace percalltest {
const int kSeedBlocks = 6;
} // namespace percalltest

class DataCurvesACallAtATime : public testing::TestWithParam<int> {};

TEST_P(DataCurvesACallAtATime, RandomCurvesAndTheCallersDrawingGiveThePlainPixels)
{
    using namespace percalltest;
    const int seeds = testsupport::EnvInt("KELVANE_PERCALL_SEEDS", 300);
    int inked = 0, drawn = 0;
    for (int seed = 1 + GetParam(); seed <= seeds; seed += percalltest::kSeedBlocks) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Sequence sequence{ unsigned(seed) };
        const wxImage plain = sequence.Draw(false);
        inked += !InkBox(plain).IsEmpty();
        ++drawn;
        for (bool moves : { true, false }) {
            SCOPED_TRACE(moves ? "ink moved" : "ink copied or drawn again");
            const wxDCPixelCanvas::InkMovesScope mode(moves);
            ASSERT_TRUE(SamePixels(plain, sequence.Draw(true)));
            SCOPED_TRACE("in a batch");
            ASSERT_TRUE(SamePixels(plain, sequence.Draw(true, true)));
        }
    }
    EXPECT_GT(inked, drawn * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(SeedBlocks, DataCurvesACallAtATime, testing::Range(0, percalltest::kSeedBlocks));

namespace percalltest {

// A few short lines and dots of one drawing on a large context, under the
// context's state of each case: whether the pixels go straight into its
// image, and that they are the plain ones either way.
struct MoveCase {
    const char* name;
    int depth;              // of the bitmap
    wxPoint origin;         // the context's device origin
    std::vector<wxRect> clip;  // its clipping region (none: unclipped)
    bool moved;
};

const MoveCase kMoveCases[] = {
    { "unclipped", 24, wxPoint(), {}, true },
    { "32-bit bitmap", 32, wxPoint(), {}, true },
    { "shifted origin", 24, wxPoint(-37, 21), {}, true },
    { "clipped to a box", 24, wxPoint(), { wxRect(150, 90, 300, 200) }, true },
    { "shifted and clipped", 24, wxPoint(13, -9), { wxRect(100, 40, 260, 330) }, true },
    { "clipped to two boxes", 24, wxPoint(), { wxRect(0, 0, 300, 200), wxRect(350, 250, 200, 150) }, false },
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class InkMoveCases : public testing::TestWithParam<MoveCase> {};

wxBitmap DrawCase(const MoveCase& c, bool reduce, long* moves)
{
    wxBitmap bitmap(640, 480, c.depth);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetDeviceOrigin(c.origin.x, c.origin.y);
        if (!c.clip.empty()) {
            wxRegion region;
            for (const wxRect& r : c.clip)
                region.Union(r);
            dc.SetDeviceClippingRegion(region);
        }
        dc.SetBrush(*wxRED_BRUSH);
        wxDCFastPath path(&dc);
        wxDCPlotSink sink(path, wxRect(-50, -50, 740, 580), 3, 3, reduce);
        for (int k = 0; k < 12; ++k) {
            sink.SetPen(wxPen(k % 2 ? *wxBLUE : *wxBLACK, k % 4));
            const int x = 20 + 47 * k, y = 30 + 31 * k;
            sink.AddSegment(x, y, x + 9, y + 40 - 7 * k);
            sink.AddSegment(x + 9, y + 40 - 7 * k, x - 5, y + 3);
            sink.AddMark(x, y);
        }
        sink.Flush();
        *moves = sink.GetInkMoves();
    }
    return bitmap;
}

} // namespace percalltest

using percalltest::InkMoveCases;

TEST_P(InkMoveCases, AFewPiecesOnALargeContextGoStraightIntoItsImage)
{
    const percalltest::MoveCase& c = GetParam();
    SCOPED_TRACE(c.name);
    long plainMoves = 0, moves = 0;
    const wxBitmap plain = percalltest::DrawCase(c, false, &plainMoves);
    const wxBitmap drawn = percalltest::DrawCase(c, true, &moves);
    EXPECT_EQ(plainMoves, 0);
    EXPECT_EQ(moves > 0, c.moved);
    EXPECT_TRUE(dcfastpathtest::SamePixels(plain, drawn));
}

INSTANTIATE_TEST_SUITE_P(Cases, InkMoveCases, testing::ValuesIn(percalltest::kMoveCases));
