// Private to the plot kit.
//
// The drawing sink the curve and marker drawers feed.
#pragma once

#include "plotkit/ctrl/private/columnruns.h"
#include "plotkit/ctrl/private/dashcolumns.h"
#include "plotkit/ctrl/private/dashsplitter.h"
#include "plotkit/ctrl/private/fastpath.h"
#include "plotkit/ctrl/private/pixelcanvas.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <optional>

// The one sink the curve drawers feed: segments and marks in pixels, in
// drawing order, with pen changes in between. It decides how they reach the
// device context without changing a pixel: on the fast path with a solid
// opaque pen, runs of segments inside one pixel column are merged, marks that
// a later mark of the same pixel covers are left out, and the rest is laid
// into a software picture copied in one go (or drawn piece by piece when
// there are too few pieces to gain). A dashed or dotted opaque pen dashes
// every segment afresh from its start: segments no longer than the first
// dash are solid ones and merge as those do, longer ones go to the picture
// dash by dash. Otherwise (the toolkit path, patterns, blending) every
// segment and mark is drawn as it comes, the plain drawing that the others
// are compared against.
class wxDCPlotSink : public wxDCPixelTarget
{
public:
    // markW, markH: the size of the marks; bounds: the pixels the drawing may
    // reach (the caller clips to them); reduce false draws plainly; source:
    // the owner's caches and the picture shared with the curves around, if
    // any (its own canvas otherwise).
    wxDCPlotSink(wxDCFastPath& path, const wxRect& bounds, int markW, int markH, bool reduce,
                 const wxDCCanvasSource& source = wxDCCanvasSource());
    ~wxDCPlotSink() override;

    wxDCPlotSink(const wxDCPlotSink&) = delete;
    wxDCPlotSink& operator=(const wxDCPlotSink&) = delete;

    // Draws what is held back and selects pen for what follows.
    void SetPen(const wxPen& pen);
    // The pen selected last (at first the device context's); the device
    // context has it after a flush.
    const wxPen& GetPen() const { return m_pen; }
    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (!m_reduce)
            m_path.Line(x0, y0, x1, y1);
        else if (m_dashed) {
            if (x0 != x1 || y0 == y1 || !m_dashColumn.InCovered(x0, y0, y1))
                AddDashedSegment(x0, y0, x1, y1);
        }
        else if (m_holdMarks)
            m_marks.AddSegment(x0, y0, x1, y1);
        else
            m_runs.AddSegment(x0, y0, x1, y1);
    }
    // Segments inside column x visiting rows lo..hi and ending at row
    // `last`; only while MergesColumns().
    void AddColumnSpan(int x, int lo, int hi, int last)
    {
        m_runs.AddColumnSpan(x, lo, hi, last);
    }
    void AddMark(int x, int y)
    {
        if (m_holdMarks)
            m_marks.AddMark(x, y);
        else
            AddMarkUnheld(x, y);
    }
    // Points of column x after one at row `from`, each at another row than
    // the one before: the segment to each and its mark. Only while
    // HoldsMarks().
    void AddColumnMarks(int x, int from, const int* rows, size_t n) { m_marks.AddColumnMarks(x, from, rows, n); }
    // Draws what is held back.
    void Flush();

    // Markers: the brush of the marks and rectangles that follow, a mark of
    // its own size (the sink's marks keep theirs), and shapes that are drawn
    // as they come over everything before them: a point, a rectangle of the
    // pen and brush, a bitmap with its mask.
    void SetBrush(const wxBrush& brush);
    void AddMark(int x, int y, int w, int h);
    void AddPoint(int x, int y);
    void AddRectangle(int x, int y, int width, int height);
    void AddBitmap(const wxBitmap& bitmap, int x, int y);

    // The end of a drawing: draws what is held back (a shared canvas keeps
    // what it holds) and leaves the device context without a pen, so that
    // nothing drawn after it takes the drawing's pen by chance.
    void ReleasePen();

    // Whether consecutive segments in one column may be given as spans.
    bool MergesColumns() const { return m_reduce && !m_holdMarks && !m_dashed; }
    // Whether segments may be given many at a time (AddSegments): those of
    // a solid pen that the canvas lays.
    bool TakesSegments() const { return MergesColumns() && m_onCanvas; }
    // Segments in drawing order, the same as adding them one by one (and
    // spans merged as AddColumnSpan merges them are segments too); only
    // while TakesSegments().
    void AddSegments(const wxDCSegment* segs, size_t n);
    // Whether segments inside one column, dashed each from its own start,
    // are gathered; they are then given one by one here.
    bool DashesColumns() const { return m_reduce && m_dashed; }
    void AddColumnStep(int x, int y0, int y1)
    {
        if (!m_dashColumn.InCovered(x, y0, y1))
            AddDashedSegment(x, y0, x, y1);
    }
    // Whether marks are held back per column (and may be given by column).
    bool HoldsMarks() const { return m_reduce && m_holdMarks && !m_dashed; }
    wxDCFastPath& GetPath() { return m_path; }

    // How the drawing went, for tests and benchmarks.
    long GetLinesDrawn() const { return m_runs.GetLinesDrawn() + m_segmentsGiven; }
    long GetMarksSkipped() const { return m_marks.GetMarksSkipped(); }
    long GetImagesDrawn() const { return m_canvas->GetImagesDrawn(); }
    long GetInkMoves() const { return m_canvas->GetInkMoves(); }

    void Line(int x0, int y0, int x1, int y1) override;
    void MarkEllipse(int x, int y, int w, int h) override;

private:
    // Puts everything held back, the canvas's picture included, on the
    // device context before something is drawn there directly.
    void FlushForDirect();
    void AddMarkUnheld(int x, int y);
    // A line the canvas refused (or, off the canvas, any line) drawn on the
    // device context, over what the canvas holds.
    void LineOnDC(int x0, int y0, int x1, int y1);
    void AddDashedSegment(int x0, int y0, int x1, int y1);
    // Segments of a dashed pen dash by dash on the canvas (or the device
    // context).
    void DrawDashed(int x0, int y0, int x1, int y1);
    // Flushes the merging stages.
    void FlushRuns();
    struct DashedTarget : wxDCPixelTarget {
        explicit DashedTarget(wxDCPlotSink& sink) : sink(sink) {}
        void Line(int x0, int y0, int x1, int y1) override { sink.DrawDashed(x0, y0, x1, y1); }
        void MarkEllipse(int, int, int, int) override {}
        wxDCPlotSink& sink;
    };
    // Gives the device context the sink's pen, before anything is drawn on
    // it directly.
    void SelectPenOnDC();

    wxDCFastPath& m_path;
    wxPen m_pen;
    bool m_dcPenStale = false;  // the device context has another pen
    int m_markW, m_markH;
    bool m_allowReduce;
    bool m_reduce = false;     // merging of any kind for the current pen
    bool m_holdMarks = false;  // marks are held back per column
    const dcraster::DashPattern* m_dash = nullptr;  // of a dashed pen the canvas draws
    bool m_dashed = false;     // m_dash is set
    bool m_onCanvas = false;   // lines and marks go to the canvas
    // The pen before the current one when both went to the canvas, taken
    // again without a look at the device context (a selection goes back and
    // forth between two pens at every run).
    struct CanvasPen {
        wxPen pen;
        bool dashed, butt;
    };
    std::optional<CanvasPen> m_penBefore;
    // The device context's origin and clipping are those the canvas saw
    // at the last pen it was given: nothing else draws on it meanwhile.
    bool m_sameDevice = false;
    bool TakePenBefore(const wxPen& pen);
    wxDCColumnRunLines m_runs;
    long m_segmentsGiven = 0;  // by AddSegments
    wxDCColumnRunMarks m_marks;
    DashedTarget m_dashedTarget;
    wxDCDashColumn m_dashColumn;
    std::optional<wxDCPixelCanvas> m_ownCanvas;  // without a shared one
    wxDCPixelCanvas* m_canvas;  // the own one, or a shared one
};
