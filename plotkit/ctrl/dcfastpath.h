// The fast drawing path of the curve, data-curve and marker drawers.
//
// On a raster device context whose user scale is exactly (1, 1), logical
// pixels are device pixels moved by a whole number of pixels (the device
// origin), so lines and ellipses can be drawn on integer pixel geometry:
// antialiasing is turned off for as long as the path object lives (GTK 3
// device contexts draw through cairo and antialias by default) and ellipses
// are given as a bounding box whose right and bottom edges are exclusive.
// Whole-plot rendering moves the origin for each part of the plot and gets
// the screen's pixels that way. Scaled device contexts (print preview) and
// those without pixels of their own (printers, PostScript) take the toolkit
// path: plain device-context calls with the context's own settings.
//
// The drawers never test scales themselves; they ask this layer.
#pragma once

#include <wx/defs.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <vector>

class WXDLLIMPEXP_FWD_CORE wxDC;

// What the merging stages below hand their lines and marks to: the path
// itself, or the plot sink that decides where they go.
class wxDCPixelTarget
{
public:
    virtual ~wxDCPixelTarget() {}
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    virtual void MarkEllipse(int x, int y, int w, int h) = 0;
};

// One covered pixel of a mark, relative to the mark's point, with the colour
// it gets (0xRRGGBB).
struct wxDCMarkPixel {
    int dx, dy;
    unsigned rgb;
};

class wxDCFastPath : public wxDCPixelTarget
{
public:
    explicit wxDCFastPath(wxDC* dc);
    ~wxDCFastPath();

    wxDCFastPath(const wxDCFastPath&) = delete;
    wxDCFastPath& operator=(const wxDCFastPath&) = delete;

    // Whether dc is an unscaled raster context (the geometry below is exact).
    static bool CanUseFastPath(const wxDC* dc);

    // Turns antialiasing off on dc for good: the control's cached bitmaps are
    // pixel-exact.
    static void NoAntialias(wxDC& dc);

    bool IsFast() const { return m_fast; }
    wxDC* GetDC() const { return m_dc; }

    // The whole area (pixels) the drawing belongs to. While the device
    // context is clipped to less than it, because a piece of the area is
    // being drawn, strokes of dashed pens are drawn as a drawing of the whole
    // area draws them: the toolkit leaves dashes out by a test against the
    // clipping box, so that a dashed stroke under a narrower clip loses
    // dashes the whole area shows. Empty (the default): no such care.
    void SetArea(const wxRect& area) { m_area = area; }

    // A line between two pixels, both lit.
    void Line(int x0, int y0, int x1, int y1) override;
    // A rectangle and a point with the current pen and brush, as the device
    // context draws them.
    void Rectangle(int x, int y, int width, int height);
    void Point(int x, int y);

    // The ellipse inside the box [left, right) x [top, bottom). Only the fast
    // path has this geometry; on the toolkit path it is the toolkit's ellipse
    // at (left, top) of size (right - left, bottom - top).
    void Ellipse(int left, int top, int right, int bottom);

    // The point mark of a curve or an ellipse marker of pixel size (w, h) at
    // pixel (x, y): on the fast path the ellipse in the box from (x - w, y - h)
    // to (x + 2w, y + 2h), otherwise the toolkit's ellipse of size (w, h)
    // centred on the point, its corner at (x - w / 2, y - h / 2).
    //
    // On the fast path the ellipse is drawn once per pen, brush and size into
    // a small image whose uncovered pixels are transparent, and each mark is a
    // copy of that image: the same pixels at a fraction of the cost of an
    // ellipse. Brushes whose pattern depends on the position (hatches,
    // stipples) are drawn as ellipses every time.
    void MarkEllipse(int x, int y, int w, int h) override;

    // The pixels MarkEllipse(x, y, w, h) covers with the current pen and
    // brush, with their colours, and the farthest of them from the point in
    // x or y; null where MarkCoversItsPixels is false.
    const std::vector<wxDCMarkPixel>* GetMarkPixels(int w, int h, int* reach);

    // Whether MarkEllipse(x, y, w, h) with the current pen and brush lays the
    // same opaque pixels round (x, y) whatever lies beneath, so that a later
    // such mark on the same pixel covers an earlier one whole.
    bool MarkCoversItsPixels(int w, int h);

    // Whether marks may be drawn as images (on by default); tests compare the
    // two.
    static void EnableMarkImages(bool enable);

private:
    struct MarkImage {
        wxPen pen;
        wxBrush brush;
        int w, h;
        bool usable;     // false: draw the ellipse
        wxBitmap bitmap;
        wxPoint offset;  // of the image's corner from the mark's point
        std::vector<wxDCMarkPixel> pixels;
        int reach;
    };
    const MarkImage& GetMarkImage(int w, int h);

    // Whether a stroke of the current pen must be drawn through
    // DrawAsWholeArea.
    bool NeedsWholeArea() const;
    // Draws with the device context clipped to the whole area and puts back
    // what the stroke (whose pixels lie in ink) changed outside the clipping
    // box it had.
    template <class Draw>
    void DrawAsWholeArea(const wxRect& ink, Draw draw);

    wxDC* m_dc;
    wxRect m_area;
    bool m_fast;
    wxGraphicsContext* m_gc;       // whose antialiasing was turned off
    wxAntialiasMode m_oldAntialias;
    std::vector<MarkImage> m_markImages;
};

// Limits drawing to a rectangle (within whatever clipping the caller has set)
// for the lifetime of the object, then puts the caller's clipping back. The
// drawers use it to keep thick pens and dots inside the plot area, which
// borders on the axis strips when the whole plot shares one device context.
class wxDCClipToRect
{
public:
    wxDCClipToRect(wxDC* dc, const wxRect& rect);
    ~wxDCClipToRect();

    wxDCClipToRect(const wxDCClipToRect&) = delete;
    wxDCClipToRect& operator=(const wxDCClipToRect&) = delete;

private:
    wxDC* m_dc;
    wxRect m_callerClip;
    bool m_hadClip;
};

// Draws the segments of a polyline in pixels with one pen, merging every run of
// consecutive segments that stay in one pixel column into a single vertical
// line from the run's lowest to its highest row. With a solid pen and no
// antialiasing those lines cover exactly the pixels of the segments they stand
// for, so huge x-ordered data cost a few lines per pixel column.
//
// Call Flush before the pen changes or anything else is drawn in between that
// must stay under later segments.
class wxDCColumnRunLines
{
public:
    explicit wxDCColumnRunLines(wxDCPixelTarget& path) : m_path(path) {}
    ~wxDCColumnRunLines() { Flush(); }

    wxDCColumnRunLines(const wxDCColumnRunLines&) = delete;
    wxDCColumnRunLines& operator=(const wxDCColumnRunLines&) = delete;

    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (m_open && x1 == m_x && x0 == m_x && y0 == m_last && y0 != y1) {
            // the hot case of dense data: one more step inside the column
            if (y1 < m_lo)
                m_lo = y1;
            else if (y1 > m_hi)
                m_hi = y1;
            m_last = y1;
            return;
        }
        StartSegment(x0, y0, x1, y1);
    }
    // Segments inside column x from row `from` that visit rows lo..hi (which
    // include `from`) and end at row `last`: the same as adding them one by
    // one.
    void AddColumnSpan(int x, int from, int lo, int hi, int last)
    {
        if (lo == hi)
            return;  // never left its pixel
        if (m_open && x == m_x && from == m_last) {
            if (lo < m_lo)
                m_lo = lo;
            if (hi > m_hi)
                m_hi = hi;
            m_last = last;
            return;
        }
        Flush();
        m_open = true;
        m_x = x;
        m_lo = lo;
        m_hi = hi;
        m_last = last;
        m_lit = true;
    }

    void Flush();

    // Lines handed to the path so far.
    long GetLinesDrawn() const { return m_linesDrawn; }

private:
    void StartSegment(int x0, int y0, int x1, int y1);

    wxDCPixelTarget& m_path;
    bool m_open = false;  // a run is pending
    int m_x = 0;          // its column
    int m_last = 0;       // row where the polyline stands now
    int m_lo = 0, m_hi = 0;
    bool m_lit = false;   // the run's rows must be drawn even when lo == hi
    long m_linesDrawn = 0;
};

// Draws a polyline's segments (merged through a wxDCColumnRunLines) and the
// point marks on it in their order, leaving out every mark that a later mark
// on the same pixel covers whole: dense x-ordered data put many marks on one
// pixel, and each drawn mark breaks the merging of the lines. Only the kept
// marks cut the merged lines, so the pixels are those of drawing everything
// in order.
//
// The marks are held back for one pixel column at a time. Call Flush before
// the pen or brush changes or anything is drawn past this object; use it only
// while wxDCFastPath::MarkCoversItsPixels(w, h) holds.
class wxDCColumnRunMarks
{
public:
    wxDCColumnRunMarks(wxDCColumnRunLines& lines, wxDCPixelTarget& path, int w, int h)
        : m_lines(lines), m_path(path), m_w(w), m_h(h) {}
    ~wxDCColumnRunMarks() { Flush(); }

    wxDCColumnRunMarks(const wxDCColumnRunMarks&) = delete;
    wxDCColumnRunMarks& operator=(const wxDCColumnRunMarks&) = delete;

    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (m_steps.empty())
            m_lines.AddSegment(x0, y0, x1, y1);  // no mark to keep under it
        else
            m_steps.push_back(Step{ false, true, x0, y0, x1, y1 });
    }
    void AddMark(int x, int y);

    // Draws what is held back.
    void Flush();

    // Marks drawn and left out so far.
    long GetMarksDrawn() const { return m_marksDrawn; }
    long GetMarksSkipped() const { return m_marksSkipped; }

private:
    struct Step {
        bool mark;           // else a segment
        bool kept;           // a mark no later one covers
        int x0, y0, x1, y1;  // a mark is at (x0, y0)
    };

    wxDCColumnRunLines& m_lines;
    wxDCPixelTarget& m_path;
    int m_w, m_h;
    std::vector<Step> m_steps;  // from the first held-back mark on
    int m_x = 0;                // the column of the held-back marks
    int m_top = 0, m_bottom = 0;  // their rows
    std::vector<unsigned> m_rowStamps;  // rows with a later mark in this flush
    unsigned m_stamp = 0;
    long m_marksDrawn = 0, m_marksSkipped = 0;
};

// A software picture of one pen's lines and marks, for dense drawings whose
// pieces overlap again and again: each line and mark is laid into an array of
// pixels (the last one on a pixel wins, as on the device context) and the
// whole is copied to the device context as one image. The pixels of a line
// are those the toolkit lights for it: learnt once per pen shape and step by
// drawing every short step on a scratch bitmap, so they are exact by
// construction. Lines too long for that are handed back (false), and so is
// everything when the pen cannot be learnt (dashes, blending, patterns).
class wxDCPixelCanvas
{
public:
    // bounds: the pixels the drawing may reach; the caller clips to them.
    wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds);
    ~wxDCPixelCanvas();

    wxDCPixelCanvas(const wxDCPixelCanvas&) = delete;
    wxDCPixelCanvas& operator=(const wxDCPixelCanvas&) = delete;

    // Flushes and takes pen as the pen of what follows; false when its
    // pixels cannot be learnt.
    bool SetPen(const wxPen& pen);
    bool AddSegment(int x0, int y0, int x1, int y1);
    // The mark MarkEllipse(x, y, w, h) of the path's current pen and brush
    // (the brush must stay while the pen does).
    bool AddMark(int x, int y, int w, int h);
    // Puts what was laid so far on the device context.
    void Flush();
    bool IsEmpty() const { return m_x1 < m_x0; }

    long GetImagesDrawn() const { return m_imagesDrawn; }

private:
    void Set(int x, int y, unsigned rgb);
    bool Touch(long long left, long long top, long long right, long long bottom);
    struct Op {
        bool mark;
        int x0, y0, x1, y1;  // a mark: point and size
    };

    wxDCFastPath& m_path;
    wxRect m_bounds;
    unsigned* m_pixels = nullptr;  // m_bounds' pixels, 0 = not covered
    bool m_ownPixels = false;
    int m_x0, m_y0, m_x1, m_y1;   // covered box, relative to m_bounds
    const void* m_shape = nullptr;  // the learnt pixels of the pen's steps
    unsigned m_rgb = 0;
    const std::vector<wxDCMarkPixel>* m_markPixels = nullptr;
    int m_markW = 0, m_markH = 0, m_markReach = 0;
    std::vector<Op> m_ops;  // the first few pieces, drawn directly when few
    long m_pieces = 0;
    long m_imagesDrawn = 0;
};

// The one sink the curve drawers feed: segments and marks in pixels, in
// drawing order, with pen changes in between. It decides how they reach the
// device context without changing a pixel: on the fast path with a solid
// opaque pen, runs of segments inside one pixel column are merged, marks that
// a later mark of the same pixel covers are left out, and dense or unordered
// drawings are laid into a software picture copied in one go; otherwise (the
// toolkit path, dashes, patterns, blending) every segment and mark is drawn
// as it comes, the plain drawing that the others are compared against.
class wxDCPlotSink : public wxDCPixelTarget
{
public:
    // markW, markH: the size of the marks; bounds: the pixels the drawing may
    // reach (the caller clips to them); reduce false draws plainly.
    wxDCPlotSink(wxDCFastPath& path, const wxRect& bounds, int markW, int markH, bool reduce);
    ~wxDCPlotSink() override;

    wxDCPlotSink(const wxDCPlotSink&) = delete;
    wxDCPlotSink& operator=(const wxDCPlotSink&) = delete;

    // Draws what is held back and selects pen for what follows.
    void SetPen(const wxPen& pen);
    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (!m_reduce)
            m_path.Line(x0, y0, x1, y1);
        else if (m_holdMarks)
            m_marks.AddSegment(x0, y0, x1, y1);
        else
            m_runs.AddSegment(x0, y0, x1, y1);
        if (m_reduce && ++m_segments == m_nextCheck)
            CheckDensity();
    }
    // Segments inside column x from row `from` visiting rows lo..hi and ending
    // at row `last`; only while MergesColumns().
    void AddColumnSpan(int x, int from, int lo, int hi, int last)
    {
        m_runs.AddColumnSpan(x, from, lo, hi, last);
    }
    void AddMark(int x, int y);
    // Draws what is held back.
    void Flush();

    // Whether consecutive segments in one column may be given as spans.
    bool MergesColumns() const { return m_reduce && !m_holdMarks; }
    wxDCFastPath& GetPath() { return m_path; }

    // How the drawing went, for tests and benchmarks.
    long GetLinesDrawn() const { return m_runs.GetLinesDrawn(); }
    long GetMarksSkipped() const { return m_marks.GetMarksSkipped(); }
    long GetImagesDrawn() const { return m_canvas.GetImagesDrawn(); }

    void Line(int x0, int y0, int x1, int y1) override;
    void MarkEllipse(int x, int y, int w, int h) override;

private:
    void CheckDensity();
    void UseCanvas();

    wxDCFastPath& m_path;
    int m_markW, m_markH;
    int m_boundsWidth;
    bool m_allowReduce;
    bool m_reduce = false;     // merging of any kind for the current pen
    bool m_holdMarks = false;  // marks are held back per column
    bool m_canvasOk = false;   // the canvas knows the current pen
    bool m_onCanvas = false;   // lines and marks go to the canvas
    long m_segments = 0, m_nextCheck = 0;
    long m_linesAtPen = 0;
    wxDCColumnRunLines m_runs;
    wxDCColumnRunMarks m_marks;
    wxDCPixelCanvas m_canvas;
};
