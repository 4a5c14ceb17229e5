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
class wxDCPieceWatch;

// Sets one of the switches tests and benchmarks turn, to compare the fast
// forms with the plain ones, for as long as the object lives; then the value
// before comes back, whatever happened in between.
template <class T>
class wxDCSwitchScope
{
public:
    wxDCSwitchScope(const wxDCSwitchScope&) = delete;
    wxDCSwitchScope& operator=(const wxDCSwitchScope&) = delete;

protected:
    wxDCSwitchScope(T& value, T set) : m_value(value), m_before(value) { value = set; }
    ~wxDCSwitchScope() { m_value = m_before; }

private:
    T& m_value;
    T m_before;
};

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
    // The watch told of the dashed strokes (drawn for the area) that the
    // device context's edges cut; none (the default): nobody is told.
    void SetPieceWatch(wxDCPieceWatch* watch) { m_pieceWatch = watch; }
    // Whether the device context is clipped to less than that area, so that
    // strokes of dashed pens take the care above.
    bool ClipCutsArea() const;
    // Whether, so clipped, the area lies within the context's pixels: a
    // drawing of the whole area is then clipped to the area itself, and its
    // dashes are those that the toolkit's test keeps against the area's box.
    bool DashesByArea() const;
    const wxRect& GetArea() const { return m_area; }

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

    // Whether marks may be drawn as images (on by default) while it lives;
    // tests compare the two.
    class MarkImagesScope : wxDCSwitchScope<bool>
    {
    public:
        explicit MarkImagesScope(bool enable);
    };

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
    wxDCPieceWatch* m_pieceWatch = nullptr;
    bool m_fast;
    wxGraphicsContext* m_gc;       // whose antialiasing was turned off
    wxAntialiasMode m_oldAntialias;
    bool m_screenShapedMarks = false;
    std::deque<MarkImage> m_markImages;  // stay where they are: their pixels are pointed at
};

// Drawing on a device context that holds only a piece of a larger picture
// (a band of rows of an image), watched. The toolkit leaves out a dash of a
// dashed stroke that runs across a narrow box, both its ends beyond the
// box, when the stroke reaches beyond what the device context holds; the
// whole picture shows that dash. A fast path given the watch
// (wxDCFastPath::SetPieceWatch) reports every dashed stroke it draws cut by
// the device context's edges, so that the caller knows the piece may
// differ from the picture.
class wxDCPieceWatch
{
public:
    wxDCPieceWatch() {}

    wxDCPieceWatch(const wxDCPieceWatch&) = delete;
    wxDCPieceWatch& operator=(const wxDCPieceWatch&) = delete;

    // Whether nothing drawn on the device context so far can differ from
    // the whole picture.
    bool IsExact() const { return m_cuts == 0; }

    // A stroke cut by the device context's edges was drawn.
    void ReportCut() { ++m_cuts; }

private:
    long m_cuts = 0;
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
