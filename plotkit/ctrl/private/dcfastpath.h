// Private to the plot kit: the drawers and the control use it; embedders
// never include it (its stages change with the drawing's speed work).
//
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

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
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

// Where the area's left and right edges cut a mark: the first and the last
// column of the area, counted from the mark's point; INT_MIN and INT_MAX
// where an edge lies beyond the mark's ink. The toolkit draws an ellipse
// that a clipping box cuts at its side differently from the same ellipse
// uncut (it outlines the cut edge), while a cut at the top or bottom takes
// off whole rows: only the side edges make a mark's pixels of their own.
struct wxDCMarkCut {
    int left = INT_MIN, right = INT_MAX;
    bool IsCut() const { return left != INT_MIN || right != INT_MAX; }
    bool operator==(const wxDCMarkCut& o) const { return left == o.left && right == o.right; }
    bool operator!=(const wxDCMarkCut& o) const { return !(*this == o); }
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
    // centred on the point, its corner at (x - w / 2, y - h / 2) - unless
    // screen-shaped marks are asked for (below).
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
    // The same with pen and brush given: the device context's may be stale
    // while a picture takes the pieces; and of a mark cut as given.
    const std::vector<wxDCMarkPixel>* GetMarkPixels(const wxPen& pen, const wxBrush& brush, int w, int h,
                                                    int* reach, const wxDCMarkCut& cut = wxDCMarkCut());
    // How the area (SetArea) cuts the mark of size (w, h) drawn with pen at
    // column x: a mark the area's side edge cuts is drawn as the toolkit
    // draws it clipped to the area, whatever piece of the area is drawn.
    wxDCMarkCut MarkCutAt(int x, int w, int h, const wxPen& pen) const;

    // Whether MarkEllipse(x, y, w, h) with the current pen and brush lays the
    // same opaque pixels round (x, y) whatever lies beneath, so that a later
    // such mark on the same pixel covers an earlier one whole.
    bool MarkCoversItsPixels(int w, int h);
    bool MarkCoversItsPixels(const wxPen& pen, const wxBrush& brush, int w, int h);

    // Whether marks may be drawn as images (on by default); tests compare the
    // two.
    static void EnableMarkImages(bool enable);

    // With screen-shaped marks the toolkit path draws a mark in the box the
    // fast path fills, (x - w, y - h) to (x + 2w, y + 2h): a page drawn on a
    // printer shows its marks at the size its preview, drawn on a bitmap,
    // shows them. Off by default.
    void SetScreenShapedMarks(bool on) { m_screenShapedMarks = on; }
    bool HasScreenShapedMarks() const { return m_screenShapedMarks; }

private:
    struct MarkImage {
        wxPen pen;
        wxBrush brush;
        int w, h;
        wxDCMarkCut cut;
        bool usable;     // false: draw the ellipse
        wxBitmap bitmap;
        wxPoint offset;  // of the image's corner from the mark's point
        std::vector<wxDCMarkPixel> pixels;
        int reach;
    };
    const MarkImage& GetMarkImage(int w, int h);
    const MarkImage& GetMarkImage(const wxPen& pen, const wxBrush& brush, int w, int h,
                                  const wxDCMarkCut& cut = wxDCMarkCut());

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
    bool m_screenShapedMarks = false;
    std::deque<MarkImage> m_markImages;  // stay where they are: their pixels are pointed at
};

// Drawing on a device context that holds only a piece of a larger picture
// (a band of rows of an image), watched while this object lives. The
// toolkit leaves out a dash of a dashed stroke that runs across a narrow
// box, both its ends beyond the box, when the stroke reaches beyond what
// the device context holds; the whole picture shows that dash. The fast
// path reports every dashed stroke it draws cut by the device context's
// edges, so that the caller knows the piece may differ from the picture.
class wxDCPieceWatch
{
public:
    explicit wxDCPieceWatch(wxDC* dc);
    ~wxDCPieceWatch();

    wxDCPieceWatch(const wxDCPieceWatch&) = delete;
    wxDCPieceWatch& operator=(const wxDCPieceWatch&) = delete;

    // Whether nothing drawn on the device context so far can differ from
    // the whole picture.
    bool IsExact() const { return m_cuts == 0; }

    // A stroke cut by dc's edges was drawn on dc.
    static void ReportCut(wxDC* dc);

private:
    wxDC* m_dc;
    long m_cuts = 0;
    wxDCPieceWatch* m_outer;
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
    // Flush, when segments drawn later cover rows lo..hi of column x: of a
    // run there that meets those rows only the rows beyond them are drawn
    // (the pixels of a vertical line are those of its pieces).
    void FlushOutside(int x, int lo, int hi);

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
// point marks on it in their order, leaving out every mark that later marks
// of its column cover whole (one on the same pixel, or, when the mark's
// pixels are known, several round it): dense x-ordered data put many marks
// on one pixel, and each drawn mark breaks the merging of the lines. Only
// the kept marks cut the merged lines, so the pixels are those of drawing
// everything in order.
//
// The marks are held back for one pixel column at a time. Call Flush before
// the pen or brush changes or anything is drawn past this object; use it only
// while wxDCFastPath::MarkCoversItsPixels(w, h) holds. A merged line in the
// column leaves out the rows that segments after it draw again.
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
        if (m_count == 0)
            m_lines.AddSegment(x0, y0, x1, y1);  // no mark to keep under it
        else
            Push(x0, y0, x1, y1, kSegment);
    }
    // The pixels of a mark (null: unknown; a mark then covers only a mark
    // on the same pixel). Before the first mark, or after a flush.
    void SetMarkPixels(const std::vector<wxDCMarkPixel>* pixels);

    void AddMark(int x, int y)
    {
        if (m_count != 0 && x == m_x && m_count < kMaxHeldSteps) {
            // the hot case of dense data: one more mark in the column
            if (y < m_top)
                m_top = y;
            else if (y > m_bottom)
                m_bottom = y;
            Step& last = m_steps[m_count - 1];
            if (last.kind == kSegment && last.x1 == x && last.y1 == y)
                last.kind = kSegment | kMark;  // the mark at the segment's end
            else
                Push(x, y, x, y, kMark);
            return;
        }
        StartColumn(x, y);
    }

    // Draws what is held back.
    void Flush();

    // Marks drawn and left out so far.
    long GetMarksDrawn() const { return m_marksDrawn; }
    long GetMarksSkipped() const { return m_marksSkipped; }

private:
    // Columns of dense data rarely hold more; a longer stretch is drawn in
    // parts.
    static const size_t kMaxHeldSteps = 1 << 14;

    enum { kSegment = 1, kMark = 2 };
    struct Step {
        int x0, y0, x1, y1;  // the segment; a mark is at (x1, y1)
        unsigned char kind;  // a segment, a mark, or both: the mark at the
                             // segment's end
    };
    // What the drawing does at a kept mark (or at the end): the segments
    // since the one before, then the mark.
    struct Kept {
        size_t step;         // the mark's step; the count of steps: the end
        int lo, hi;          // the column's rows that later segments draw
        // The segments since the kept mark before, when they are a chain in
        // the column (each from the row where the one before ended) from
        // row `from` to row `last` over rows spanLo..spanHi; else (chain
        // false) they are added one by one.
        bool chain;
        bool none;           // no segment
        int from, last, spanLo, spanHi;
    };

    void Push(int x0, int y0, int x1, int y1, unsigned char kind)
    {
        // Field by field, in place: a copy of a whole step just written
        // piecewise would wait for the pieces.
        if (m_count == m_steps.size())
            m_steps.resize(std::max<size_t>(64, 2 * m_steps.size()));
        Step& step = m_steps[m_count++];
        step.x0 = x0;
        step.y0 = y0;
        step.x1 = x1;
        step.y1 = y1;
        step.kind = kind;
    }
    void StartColumn(int x, int y);

    wxDCColumnRunLines& m_lines;
    wxDCPixelTarget& m_path;
    int m_w, m_h;
    std::vector<Step> m_steps;  // from the first held-back mark on: the first m_count
    size_t m_count = 0;
    std::vector<Kept> m_kept;   // of a flush, from the end back
    int m_x = 0;                // the column of the held-back marks
    int m_top = 0, m_bottom = 0;  // their rows
    // The columns a mark covers, as bits from x - m_reach on, in each of its
    // rows from y - m_reach on.
    int m_reach = 0;
    std::vector<unsigned long long> m_markRows{ 1 };
    const std::vector<wxDCMarkPixel>* m_markOf = nullptr;  // whose rows they are
    // The mark's before: a selection switches between two.
    const std::vector<wxDCMarkPixel>* m_otherOf = nullptr;
    int m_otherReach = 0;
    std::vector<unsigned long long> m_otherRows{ 1 };
    std::vector<unsigned long long> m_covered;  // the same, of the later marks
    long m_marksDrawn = 0, m_marksSkipped = 0;
};

// A software picture of lines and marks of solid opaque pens: each line and
// mark is laid into an array of pixels (the last one on a pixel wins, as on
// the device context) and the whole is copied to the device context as one
// image, or, when there were only a few pieces, they are drawn again one by
// one. Pen changes keep what is laid. Where a dense drawing of one colour
// comes back over tiles already full of that colour, the rows of long lines
// there are passed over (the picture is the same either way). Where many
// lines cross the picture over one another, whatever their colours, the
// pieces are held back and laid back to front, each only on the pixels no
// later one takes, and a piece whose ink falls on taken pixels only is left
// out. The
// pixels of a line are those the toolkit lights for it: the stroke of the
// pen's outline is filled the way the toolkit's rasteriser fills it, cut at
// the device context's clipping box as it cuts it (a clipping region of
// several rectangles is not seen: the canvas takes its bounding box). Short
// steps are looked up in tables built once per pen shape. Lines beyond
// +-2^21 pixels are handed back (false), and so is everything when the pen is
// not one the rasteriser knows (dashes, blending, patterns, widths above 64).
class wxDCPixelCanvas
{
public:
    // bounds: the pixels the drawing may reach; the caller clips to them.
    wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds);
    ~wxDCPixelCanvas();

    wxDCPixelCanvas(const wxDCPixelCanvas&) = delete;
    wxDCPixelCanvas& operator=(const wxDCPixelCanvas&) = delete;

    // Takes pen as the pen of what follows, keeping what is laid; false
    // (after a flush) when the canvas cannot draw its lines.
    bool SetPen(const wxPen& pen);
    bool AddSegment(int x0, int y0, int x1, int y1);
    // The mark MarkEllipse(x, y, w, h) of the path's current pen and brush
    // (the brush must stay while the pen does), cut by the area as given.
    bool AddMark(int x, int y, int w, int h, const wxDCMarkCut& cut = wxDCMarkCut());
    // Puts what was laid so far on the device context.
    void Flush();
    bool IsEmpty() const { return m_x1 < m_x0 && m_deferred.empty(); }

    long GetImagesDrawn() const { return m_imagesDrawn; }
    // Looks at the pixels for tiles full of the pen's colour, so far.
    long GetTileScans() const { return m_tileScans; }
    // Pieces laid back to front so far, and those of them that changed no
    // pixel.
    long GetPiecesLaidUnder() const { return m_piecesUnder; }
    long GetPiecesPassedOver() const { return m_piecesPassed; }

    // The canvases share caches (a pixel array of a normal area, the image a
    // flush goes through, the tables of each pen's short steps). They live
    // while someone holds them -- every plot control does -- and are freed
    // when the last holder lets go; with no holder they go with the last
    // canvas.
    static void HoldCaches();
    static void ReleaseCaches();
    // What the shared caches take now, in bytes.
    static size_t GetCacheBytes();

    // Whether a flush may draw a few pieces again instead of copying an
    // image (on by default); tests compare the two.
    static void EnableDirectDrawing(bool enable);

    // A line or a mark as the canvas keeps it.
    struct Op {
        bool mark;
        int pen;             // into m_pens (held back: into m_layers)
        int x0, y0, x1, y1;  // a mark: point and size
    };

    // How many times the bounds' area the lines across the columns laid in
    // drawing order may cover before the pieces that follow are held back
    // and laid back to front (0: all of them; a negative number: the
    // default). Tests compare the two orders.
    static void SetUnderAfter(double areas);
    // Into how many bands of rows the pieces held back are split, each laid
    // on its own (on as many threads as the machine has): 0 chooses by the
    // work and the machine. Tests compare bandings.
    static void SetLayBands(int bands);

private:
    // A band of the rows [top, bottom) of whole's bounds, laying into its
    // pixels with a rasteriser of its own; it never reaches the device
    // context.
    wxDCPixelCanvas(const wxDCPixelCanvas& whole, int top, int bottom, void* rasterizer);

    void Set(int x, int y, unsigned rgb);
    int Touch(long long left, long long top, long long right, long long bottom);
    bool TakePen(const wxPen& pen);
    void Restart();
    long long TileStride() const;
    long long BlockStride() const;
    void ForgetTiles();
    void UnfillTiles(long long left, long long top, long long right, long long bottom);
    void ScanTiles();
    // Lays a line (false: one the canvas refuses) or a mark, in drawing
    // order or (while m_under is set) under what later pieces laid.
    bool LaySegment(int x0, int y0, int x1, int y1);
    // A mark's pixels as places in m_pixels from the point's, with values.
    using MarkPlaces = std::vector<std::pair<ptrdiff_t, unsigned>>;
    void LayMark(int x, int y, const std::vector<wxDCMarkPixel>& pixels, const MarkPlaces& places, int reach);
    void PlaceMark(const std::vector<wxDCMarkPixel>* pixels, MarkPlaces& places) const;
    // A mark the area's side edge cuts: pixels of its own, laid in order.
    bool AddCutMark(int x, int y, int w, int h, const wxDCMarkCut& cut);
    // Whether a line reaches farther out than the rasteriser goes.
    bool BeyondReach(int x0, int y0, int x1, int y1) const;
    // Holds a piece back with the pen it is drawn with.
    void Defer(bool mark, int x0, int y0, int x1, int y1);
    // Lays the pieces held back, the last first.
    void LayDeferred();
    struct Layer;
    // Lays the pieces of ops (pens into layers) that reach the bounds' rows:
    // the latest in order, the others back to front under them.
    void LayOps(const std::vector<Op>& ops, const std::vector<Layer>& layers);
    // The same, a band of rows at a time, side by side on threads.
    void LayInBands(int bands);

    wxDCFastPath& m_path;
    const bool m_band = false;      // a band of another canvas's rows
    void* m_rasterizer = nullptr;   // a band's own; else the shared one
    wxRect m_bounds;
    unsigned* m_pixels = nullptr;  // m_bounds' pixels, 0 = not covered
    bool m_ownPixels = false;
    int m_x0, m_y0, m_x1, m_y1;   // covered box, relative to m_bounds
    int m_deviceDx = 0, m_deviceDy = 0;  // device pixels less logical ones
    wxRect m_limits;              // where the device context draws, in device pixels
    const void* m_shape = nullptr;  // how the pen's lines are rasterised
    unsigned m_rgb = 0;
    const std::vector<wxDCMarkPixel>* m_markPixels = nullptr;
    int m_markW = 0, m_markH = 0, m_markReach = 0;
    void Record(const Op& op, double cost);
    struct PenAndBrush {
        wxPen pen;
        wxBrush brush;
        // What was made of them when they were taken last: a selection
        // goes back and forth between two pens at every run.
        const void* shape = nullptr;
        bool identity = false;
        unsigned rgb = 0;
        const std::vector<wxDCMarkPixel>* markPixels = nullptr;
        MarkPlaces markPlaces = {};  // of markPixels
        int markW = 0, markH = 0, markReach = 0;
        int layer = -1;  // held back: with these limits and mark pixels
        wxRect layerLimits = wxRect();
        const std::vector<wxDCMarkPixel>* layerMark = nullptr;
    };
    std::vector<PenAndBrush> m_pens; // the pens (and brushes) of the pieces since the last flush
    int m_penIndex = -1;             // the current one
    std::vector<Op> m_ops;     // the pieces so far, while drawing them again may pay
    bool m_opsComplete = true; // m_ops holds every piece since the last flush
    double m_directCost = 0;   // what drawing them again would cost, in ns
    // Tiles of 8 x 8 pixels full of the colour m_tilesValue (0: none known),
    // found by a look at the pixels now and then while one colour is laid.
    std::vector<unsigned long long> m_fullTiles;  // a bit a tile
    std::vector<unsigned char> m_fullBlocks;  // of 8 x 8 tiles, all full
    unsigned m_tilesValue = 0;
    long long m_rowsSinceScan = 0;
    long m_tileScans = 0;
    long m_imagesDrawn = 0;

    // Where many long lines cross one another, most of what each one lays
    // is covered later: from a point on, the pieces are held back and laid
    // back to front, each only where no later one lies.
    struct Layer {           // what a held-back piece is drawn with
        const void* shape;
        unsigned rgb;
        wxRect limits;
        std::vector<wxDCMarkPixel> mark;
        MarkPlaces places;
        int markReach;
    };
    double m_longPixels = 0;   // the long lines' pixels laid in order since the last flush
    bool m_deferring = false;  // pieces are held back
    std::vector<Op> m_deferred;
    bool m_ownsDeferred = false;  // m_deferred's room is the shared one
    std::vector<Layer> m_layers;
    int m_layer = -1;          // of the current pen, or none yet
    const void* m_under = nullptr;  // the pass laying back to front
    std::vector<uint64_t> m_coverBits;  // pixels taken, 64 to a tile
    std::vector<unsigned long long> m_coverFull;  // full tiles, a bit each as m_fullTiles
    std::vector<uint64_t> m_coverBlocks, m_coverBlockRows;  // full tiles, full blocks
    long m_piecesUnder = 0, m_piecesPassed = 0;
};

// The one sink the curve drawers feed: segments and marks in pixels, in
// drawing order, with pen changes in between. It decides how they reach the
// device context without changing a pixel: on the fast path with a solid
// opaque pen, runs of segments inside one pixel column are merged, marks that
// a later mark of the same pixel covers are left out, and the rest is laid
// into a software picture copied in one go (or drawn piece by piece when
// there are too few pieces to gain); otherwise (the toolkit path, dashes,
// patterns, blending) every segment and mark is drawn as it comes, the plain
// drawing that the others are compared against.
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
    // The pen selected last (at first the device context's); the device
    // context has it after a flush.
    const wxPen& GetPen() const { return m_pen; }
    void AddSegment(int x0, int y0, int x1, int y1)
    {
        if (!m_reduce)
            m_path.Line(x0, y0, x1, y1);
        else if (m_holdMarks)
            m_marks.AddSegment(x0, y0, x1, y1);
        else
            m_runs.AddSegment(x0, y0, x1, y1);
    }
    // Segments inside column x from row `from` visiting rows lo..hi and ending
    // at row `last`; only while MergesColumns().
    void AddColumnSpan(int x, int from, int lo, int hi, int last)
    {
        m_runs.AddColumnSpan(x, from, lo, hi, last);
    }
    void AddMark(int x, int y)
    {
        if (m_holdMarks)
            m_marks.AddMark(x, y);
        else
            AddMarkUnheld(x, y);
    }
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
    bool MergesColumns() const { return m_reduce && !m_holdMarks; }
    wxDCFastPath& GetPath() { return m_path; }

    // How the drawing went, for tests and benchmarks.
    long GetLinesDrawn() const { return m_runs.GetLinesDrawn(); }
    long GetMarksSkipped() const { return m_marks.GetMarksSkipped(); }
    long GetImagesDrawn() const { return m_canvas->GetImagesDrawn(); }

    void Line(int x0, int y0, int x1, int y1) override;
    void MarkEllipse(int x, int y, int w, int h) override;

private:
    // Puts everything held back, the canvas's picture included, on the
    // device context before something is drawn there directly.
    void FlushForDirect();
    void AddMarkUnheld(int x, int y);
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
    bool m_onCanvas = false;   // lines and marks go to the canvas
    wxDCColumnRunLines m_runs;
    wxDCColumnRunMarks m_marks;
    wxDCPixelCanvas m_ownCanvas;
    wxDCPixelCanvas* m_canvas;  // the own one, or a shared one
};

// One software picture for several curves drawn one after the other on a
// device context: while this object lives, the sinks on that context lay
// their lines and marks into its canvas (when their bounds lie within its
// bounds) and leave them there at their end; the picture reaches the device
// context once, when the object goes (or before anything is drawn directly).
// Whoever draws the curves in a row creates it round them and draws nothing
// else on the context meanwhile; the context's clipping must not shrink
// below the curves' own.
class wxDCSharedCanvas
{
public:
    wxDCSharedCanvas(wxDC* dc, const wxRect& bounds);
    ~wxDCSharedCanvas();

    wxDCSharedCanvas(const wxDCSharedCanvas&) = delete;
    wxDCSharedCanvas& operator=(const wxDCSharedCanvas&) = delete;

    // The canvas sinks on dc with these bounds use, or null.
    static wxDCPixelCanvas* Find(wxDC* dc, const wxRect& bounds);

    long GetImagesDrawn() const { return m_canvas.GetImagesDrawn(); }

private:
    wxDCFastPath m_path;
    wxDCPixelCanvas m_canvas;
    wxRect m_bounds;
    wxDCSharedCanvas* m_outer;
};
