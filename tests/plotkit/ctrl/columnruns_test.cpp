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

// Merging column runs must not change a single pixel: a random walk that
// stays many steps in each column, drawn segment by segment and merged.
TEST(DCColumnRunLines, MergedRunsDrawTheSamePixelsAsEverySegment)
{
    for (int width : {1, 2, 3, 5}) {
        SCOPED_TRACE(width);
        std::mt19937 rng(1234 + width);
        std::uniform_int_distribution<int> step(-6, 6), stay(0, 3);
        std::vector<wxPoint> pts;
        int x = 3, y = 60;
        for (int i = 0; i < 3000; ++i) {
            pts.push_back(wxPoint(x, y));
            if (stay(rng) == 0)
                x += 1;
            y = std::min(115, std::max(5, y + step(rng)));
            if (x > 190)
                break;
        }
        const wxPen pen(*wxBLUE, width, wxPENSTYLE_SOLID);

        Canvas plain(200, 120), merged(200, 120);
        plain.dc.SetPen(pen);
        merged.dc.SetPen(pen);
        long lines = 0;
        {
            wxDCFastPath path(&plain.dc);
            for (size_t i = 1; i < pts.size(); ++i)
                if (pts[i] != pts[i - 1])
                    path.Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
        }
        {
            wxDCFastPath path(&merged.dc);
            wxDCColumnRunLines runs(path);
            for (size_t i = 1; i < pts.size(); ++i)
                if (pts[i] != pts[i - 1])
                    runs.AddSegment(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
            runs.Flush();
            lines = runs.GetLinesDrawn();
        }
        EXPECT_LT(lines, long(pts.size()) / 2);
        EXPECT_TRUE(SamePixels(plain.Take(), merged.Take()));
    }
}

// A gap in the data (a point that is not a number) takes away the segments to
// and from it, so the polyline goes on in the column from another row: the
// runs on both sides of it still become one line where they share a row, and
// vertical segments of one column that come in any order (as where the view
// cuts a curve) give the pixels of drawing each of them. Seeded random
// polylines with gaps at random places and densities, and random stacks of
// vertical segments, for pens of several widths and caps.
TEST(DCColumnRunLines, GapsAndJumpsInAColumnDrawTheSamePixelsAsEverySegment)
{
    struct PenCase {
        int width;
        wxPenCap cap;
    } pens[] = { { 1, wxCAP_ROUND }, { 2, wxCAP_BUTT }, { 3, wxCAP_PROJECTING }, { 4, wxCAP_ROUND } };
    struct Segment {
        int x0, y0, x1, y1;
    };
    auto draw = [](const wxPen& pen, const std::vector<Segment>& segments, bool merge, long* lines) {
        Canvas c(200, 120);
        c.dc.SetPen(pen);
        {
            wxDCFastPath path(&c.dc);
            wxDCColumnRunLines runs(path);
            for (const Segment& s : segments) {
                if (merge)
                    runs.AddSegment(s.x0, s.y0, s.x1, s.y1);
                else
                    path.Line(s.x0, s.y0, s.x1, s.y1);
            }
            runs.Flush();
            if (lines)
                *lines = runs.GetLinesDrawn();
        }
        return c.Take();
    };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const PenCase& penCase = pens[seed % 4];
        wxPen pen(*wxBLUE, penCase.width, wxPENSTYLE_SOLID);
        pen.SetCap(penCase.cap);

        // Dense noisy data, fifty points a column, with gaps: every n-th
        // point, or points at random, not a number. A gap takes the segments
        // to and from its point.
        const int gapEvery = std::vector<int>{ 3, 5, 20, 0 }[seed % 4];
        std::vector<wxPoint> pts;
        std::vector<bool> gap;
        for (int k = 0; k < 8500; ++k) {
            pts.emplace_back(10 + k / 50, 60 + int(30 * std::sin(k / 700.0)) + uniform(-5, 5));
            gap.push_back(gapEvery ? k % gapEvery == gapEvery - 1 : uniform(0, 9) == 0);
        }
        std::vector<Segment> whole, gapped;
        for (size_t k = 1; k < pts.size(); ++k) {
            if (pts[k] == pts[k - 1])
                continue;
            const Segment segment{ pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y };
            whole.push_back(segment);
            if (!gap[k - 1] && !gap[k])
                gapped.push_back(segment);
        }
        long wholeLines = 0, gappedLines = 0;
        EXPECT_TRUE(SamePixels(draw(pen, whole, false, nullptr), draw(pen, whole, true, &wholeLines)));
        EXPECT_TRUE(SamePixels(draw(pen, gapped, false, nullptr), draw(pen, gapped, true, &gappedLines)));
        // gaps cost no lines of their own
        EXPECT_LE(gappedLines, wholeLines);

        // Vertical segments in one column in any order and direction, some
        // of no length, with now and then a step to the next column.
        std::vector<Segment> stack;
        for (int k = uniform(2, 12), cx = 50; k > 0; --k) {
            const int y0 = uniform(2, 30) * 3, y1 = uniform(0, 5) == 0 ? y0 : uniform(2, 30) * 3;
            const int step = uniform(0, 6) == 0;
            stack.push_back(Segment{ cx, y0, cx + step, y1 });
            cx += step;
        }
        EXPECT_TRUE(SamePixels(draw(pen, stack, false, nullptr), draw(pen, stack, true, nullptr)));
    }
}

TEST(DCColumnRunLines, SingleVerticalSegmentAndDegenerateRunAreDrawn)
{
    Canvas c(40, 40);
    {
        wxDCFastPath path(&c.dc);
        wxDCColumnRunLines runs(path);
        runs.AddSegment(10, 5, 10, 20);
        runs.AddSegment(30, 8, 30, 8);  // a zero-length segment still lights its pixel
    }
    const wxBitmap b = c.Take();
    EXPECT_EQ(testsupport::PixelAt(b, 10, 5), *wxBLACK);
    EXPECT_EQ(testsupport::PixelAt(b, 10, 20), *wxBLACK);
    EXPECT_EQ(testsupport::PixelAt(b, 30, 8), *wxBLACK);
    EXPECT_EQ(testsupport::CountPixels(b, *wxBLACK), 17);
}

// Marks of dense data held back per column and drawn only where later marks
// leave a pixel of them uncovered, with the merged lines between them cut to
// the rows that later segments do not draw again, give the pixels of drawing
// every segment and mark in order: for pens of several widths and caps,
// with the marks' pixels known (marks covered by several later ones are left
// out) or not (only one on the same pixel covers a mark), over a walk that
// comes back across earlier marks of its column, columns of many points
// spread over a band of rows, and columns whose walk steps out to other
// columns and back without marks there, or jumps within the column.
TEST(DCColumnRunMarks, LeftOutMarksLeaveThePixelsOfDrawingAllOfThem)
{
    struct Step {
        bool mark;
        int x0, y0, x1, y1;  // a mark is at (x1, y1)
    };
    // The drawer's order: the segment to a point, then the point's mark.
    auto walkOf = [](const std::vector<wxPoint>& pts, const std::vector<bool>& marked) {
        std::vector<Step> steps;
        steps.push_back(Step{ true, pts[0].x, pts[0].y, pts[0].x, pts[0].y });
        for (size_t i = 1; i < pts.size(); ++i) {
            if (pts[i] != pts[i - 1])
                steps.push_back(Step{ false, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y });
            if (marked[i])
                steps.push_back(Step{ true, pts[i].x, pts[i].y, pts[i].x, pts[i].y });
        }
        return steps;
    };
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Data {
        const char* name;
        std::vector<Step> steps;
    };
    std::vector<Data> data;
    {
        std::vector<wxPoint> pts;
        int y = 60;
        for (int k = 0; k < 3000; ++k) {
            y = std::max(2, std::min(117, y + uniform(-6, 6)));
            pts.emplace_back(10 + k / 17, y);
        }
        data.push_back(Data{ "walk", walkOf(pts, std::vector<bool>(pts.size(), true)) });
    }
    {
        std::vector<wxPoint> pts;
        for (int k = 0; k < 4000; ++k)
            pts.emplace_back(10 + k / 60, uniform(40, 80));
        data.push_back(Data{ "dense columns", walkOf(pts, std::vector<bool>(pts.size(), true)) });
    }
    {
        std::vector<wxPoint> pts;
        std::vector<bool> marked;
        for (int k = 0; k < 4000; ++k) {
            const int x = 10 + k / 30;
            if (uniform(0, 7) == 0) {  // out to another column and back, unmarked
                pts.emplace_back(x + uniform(-3, 3), uniform(30, 90));
                marked.push_back(false);
            }
            pts.emplace_back(x, uniform(45, 75));
            marked.push_back(uniform(0, 9) != 0);
        }
        std::vector<Step> steps = walkOf(pts, marked);
        // Now and then a segment of the column that does not start where the
        // one before ended, as where the view cuts a curve.
        for (size_t i = steps.size() - 1; i > 0; --i)
            if (!steps[i].mark && steps[i].x0 == steps[i].x1 && uniform(0, 9) == 0) {
                const int y = uniform(30, 90);
                steps.insert(steps.begin() + long(i), Step{ false, steps[i].x0, y, steps[i].x0, y + uniform(-9, 9) });
            }
        data.push_back(Data{ "excursions and gaps", steps });
    }
    struct PenCase {
        int width;
        wxPenCap cap;
    } pens[] = { { 1, wxCAP_ROUND }, { 2, wxCAP_ROUND }, { 3, wxCAP_BUTT }, { 5, wxCAP_PROJECTING } };

    for (const Data& d : data)
        for (const PenCase& penCase : pens)
            for (bool knownPixels : { true, false }) {
                SCOPED_TRACE(testing::Message() << d.name << ", width " << penCase.width << " cap "
                                                << int(penCase.cap) << (knownPixels ? ", pixels known" : ""));
                wxPen pen(*wxBLUE, penCase.width, wxPENSTYLE_SOLID);
                pen.SetCap(penCase.cap);
                Canvas plain(200, 120), held(200, 120);
                plain.dc.SetPen(pen);
                held.dc.SetPen(pen);
                long marks = 0;
                {
                    wxDCFastPath path(&plain.dc);
                    for (const Step& step : d.steps) {
                        if (step.mark) {
                            path.MarkEllipse(step.x1, step.y1, 2, 2);
                            ++marks;
                        } else {
                            path.Line(step.x0, step.y0, step.x1, step.y1);
                        }
                    }
                }
                long drawn = 0, skipped = 0;
                {
                    wxDCFastPath path(&held.dc);
                    ASSERT_TRUE(path.MarkCoversItsPixels(2, 2));
                    wxDCColumnRunLines runs(path);
                    wxDCColumnRunMarks marksHeld(runs, path, 2, 2);
                    int reach = 0;
                    marksHeld.SetMarkPixels(knownPixels ? path.GetMarkPixels(2, 2, &reach) : nullptr);
                    for (const Step& step : d.steps) {
                        if (step.mark)
                            marksHeld.AddMark(step.x1, step.y1);
                        else
                            marksHeld.AddSegment(step.x0, step.y0, step.x1, step.y1);
                    }
                    marksHeld.Flush();
                    drawn = marksHeld.GetMarksDrawn();
                    skipped = marksHeld.GetMarksSkipped();
                }
                EXPECT_EQ(drawn + skipped, marks);
                EXPECT_GT(skipped, marks / 4);
                EXPECT_TRUE(SamePixels(plain.Take(), held.Take()));
            }
}

namespace {

// What a drawing hands a wxDCColumnRunMarks: a segment, a mark, or points of
// one column given by column (the segment to each row and its mark).
struct MarkOp {
    enum Kind { kSegment, kMark, kColumn } kind;
    int x0, y0, x1, y1;     // a segment; a mark at (x1, y1); a column x1 from row y0
    std::vector<int> rows;  // of a column, each another than the one before
};

// The plain drawing: every segment and mark in order.
void DrawPlainly(wxDCFastPath& path, const std::vector<MarkOp>& ops, int w, int h, long* marks)
{
    for (const MarkOp& op : ops) {
        if (op.kind == MarkOp::kSegment) {
            path.Line(op.x0, op.y0, op.x1, op.y1);
        } else if (op.kind == MarkOp::kMark) {
            path.MarkEllipse(op.x1, op.y1, w, h);
            ++*marks;
        } else {
            int from = op.y0;
            for (int y : op.rows) {
                path.Line(op.x1, from, op.x1, y);
                path.MarkEllipse(op.x1, y, w, h);
                ++*marks;
                from = y;
            }
        }
    }
}

// Dense x-ordered data as the drawer gives them: each column entered by a
// segment from the column before and its mark, then the rest of its points
// given by column in chunks. Now and then a gap (a mark without a segment to
// it, the chain standing elsewhere), a segment of the column that does not
// start where the chain stands, a step out to another column and back, or
// only a few points. Columns at the canvas's sides and rows beyond its top
// and bottom cut marks at the edges.
std::vector<MarkOp> DenseColumns(std::mt19937& rng, int width, int height)
{
    auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    std::vector<MarkOp> ops;
    const int first = pick(0, 1) ? pick(-2, 3) : pick(width - 30, width - 8);
    const int columns = pick(4, 30);
    int y = pick(-3, height + 3), band = pick(1, height / 2);
    int px = first - 1, py = y;
    for (int x = first; x < first + columns; ++x) {
        const int centre = std::max(-4, std::min(height + 4, y + pick(-6, 6)));
        band = std::max(1, std::min(height, band + pick(-8, 8)));
        auto row = [&]() { return std::max(-4, std::min(height + 4, centre + pick(-band, band))); };
        // Into the column.
        y = row();
        ops.push_back(MarkOp{ MarkOp::kSegment, px, py, x, y, {} });
        ops.push_back(MarkOp{ MarkOp::kMark, 0, 0, x, y, {} });
        const int points = pick(0, 3) == 0 ? pick(1, 40) : pick(40, 700);
        for (int k = 0; k < points;) {
            const int what = pick(0, 40);
            if (what == 0) {  // a gap: the next point alone
                y = row();
                ops.push_back(MarkOp{ MarkOp::kMark, 0, 0, x, y, {} });
                ++k;
            } else if (what == 1) {  // a segment from elsewhere in the column
                const int from = row();
                y = row();
                ops.push_back(MarkOp{ MarkOp::kSegment, x, from, x, y, {} });
                ops.push_back(MarkOp{ MarkOp::kMark, 0, 0, x, y, {} });
                ++k;
            } else if (what == 2) {  // out to the next column and back, unmarked
                const int out = row();
                ops.push_back(MarkOp{ MarkOp::kSegment, x, y, x + 1, out, {} });
                y = row();
                ops.push_back(MarkOp{ MarkOp::kSegment, x + 1, out, x, y, {} });
                ops.push_back(MarkOp{ MarkOp::kMark, 0, 0, x, y, {} });
                ++k;
            } else {
                MarkOp column{ MarkOp::kColumn, 0, y, x, 0, {} };
                const int chunk = std::min(points - k, pick(0, 2) == 0 ? pick(1, 8) : pick(8, 300));
                for (int c = 0; c < chunk; ++c) {
                    int next = row();
                    if (next == y)
                        next = y + (y < centre ? 1 : -1);
                    column.rows.push_back(next);
                    y = next;
                }
                ops.push_back(column);
                k += chunk;
            }
        }
        px = x;
        py = y;
    }
    return ops;
}

} // namespace

// Points given by column leave the pixels of drawing every segment and mark
// in order, over seeded random dense columns (see DenseColumns) with marks
// of random sizes, pens of random widths and caps, and random colours.
// KELVANE_COLUMN_MARKS_SEEDS asks for more.
TEST(DCColumnRunMarks, MarksGivenByColumnLeaveThePixelsOfDrawingAllOfThem)
{
    const int seeds = testsupport::EnvInt("KELVANE_COLUMN_MARKS_SEEDS", testsupport::kUnderSanitizer ? 10 : 40);
    const wxPenCap caps[] = { wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING };
    const wxColour colours[] = { *wxBLUE, *wxBLACK, *wxRED, wxColour(0, 128, 0), wxColour(200, 120, 40) };
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937 rng(unsigned(seed) * 7919u);
        auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        const int width = pick(40, 200), height = pick(20, 140);
        const int markW = pick(1, 5), markH = pick(0, 2) == 0 ? pick(1, 5) : markW;
        wxPen pen(colours[pick(0, 4)], pick(1, 4), wxPENSTYLE_SOLID);
        pen.SetCap(caps[pick(0, 2)]);
        const wxBrush brush(colours[pick(0, 4)]);
        const std::vector<MarkOp> ops = DenseColumns(rng, width, height);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << width << " x " << height << ", marks "
                                        << markW << " x " << markH << ", pen " << pen.GetWidth() << " cap "
                                        << int(pen.GetCap()));
        Canvas plain(width, height), held(width, height);
        for (Canvas* c : { &plain, &held }) {
            c->dc.SetPen(pen);
            c->dc.SetBrush(brush);
        }
        long marks = 0;
        {
            wxDCFastPath path(&plain.dc);
            DrawPlainly(path, ops, markW, markH, &marks);
        }
        long drawn = 0, skipped = 0;
        {
            wxDCFastPath path(&held.dc);
            if (!path.MarkCoversItsPixels(markW, markH))
                continue;  // such marks are never held back
            wxDCColumnRunLines runs(path);
            wxDCColumnRunMarks marksHeld(runs, path, markW, markH);
            int reach = 0;
            marksHeld.SetMarkPixels(path.GetMarkPixels(markW, markH, &reach));
            for (const MarkOp& op : ops) {
                if (op.kind == MarkOp::kSegment)
                    marksHeld.AddSegment(op.x0, op.y0, op.x1, op.y1);
                else if (op.kind == MarkOp::kMark)
                    marksHeld.AddMark(op.x1, op.y1);
                else
                    marksHeld.AddColumnMarks(op.x1, op.y0, op.rows.data(), op.rows.size());
            }
            marksHeld.Flush();
            drawn = marksHeld.GetMarksDrawn();
            skipped = marksHeld.GetMarksSkipped();
        }
        EXPECT_EQ(drawn + skipped, marks);
        EXPECT_TRUE(SamePixels(plain.Take(), held.Take()));
    }
}
