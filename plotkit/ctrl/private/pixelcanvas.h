// Private to the plot kit.
//
// The software canvas: lines and marks laid into an array of pixels and put
// on the device context in one go, the layers laid back to front, the tiles
// known full, the bands of rows laid on threads.
#pragma once

#include "plotkit/ctrl/private/fastpath.h"

#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace dcraster {
struct LineShape;
struct StepTable;
class LineRasterizer;
struct UnderLayer;
struct DashPattern;
struct FixedBox;
struct FixedPoint;
struct SpanTarget;
} // namespace dcraster
struct wxDCCanvasCaches;

// Frees caches made by wxDCPixelCanvas::NewCaches (their type is the
// canvas's own).
struct wxDCCanvasCachesFree {
    void operator()(wxDCCanvasCaches* caches) const;
};
using wxDCCanvasCachesPtr = std::unique_ptr<wxDCCanvasCaches, wxDCCanvasCachesFree>;

// A line from (x0, y0) to (x1, y1) in pixels, as wxDCPixelCanvas::AddSegment
// takes it.
struct wxDCSegment {
    int x0, y0, x1, y1;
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
// several rectangles is not seen: the canvas takes its bounding box). Steps
// of up to 32 columns and 64 rows are looked up in tables of spans made
// once per pen shape, a step at a time. Lines beyond
// +-2^21 pixels are handed back (false), and so is everything when the pen is
// not one the rasteriser knows (blending, patterns, widths above 64). A
// dashed or dotted pen's line is split into its dashes, each laid as a solid
// piece; while the device context is clipped to less than the path's area,
// the dashes kept, and the cuts of their outlines, are those of a drawing
// of the whole area (SetPen's dashArea), or else those pens are handed
// back.
class wxDCPixelCanvas
{
public:
    // bounds: the pixels the drawing may reach; the caller clips to them.
    // caches: those of the canvas's owner (NewCaches), which outlive it;
    // null: caches of its own, for its lifetime.
    wxDCPixelCanvas(wxDCFastPath& path, const wxRect& bounds, wxDCCanvasCaches* caches = nullptr);
    ~wxDCPixelCanvas();

    wxDCPixelCanvas(const wxDCPixelCanvas&) = delete;
    wxDCPixelCanvas& operator=(const wxDCPixelCanvas&) = delete;

    // Takes pen as the pen of what follows, keeping what is laid; false
    // (after a flush) when the canvas cannot draw its lines. dashArea: the
    // whole area (logical pixels) whose drawing the dashes of lines are to
    // match while the context is clipped to a piece of it (wxDCFastPath::
    // DashesByArea; the same for every pen of a drawing); empty: the
    // clipping's own.
    bool SetPen(const wxPen& pen, const wxRect& dashArea = wxRect());
    // The same for a pen taken lately (with the brush the device context
    // has now), while the device context's origin and clipping are those of
    // the last SetPen: what was made of it serves again. False (nothing
    // changed) when it is not one of them.
    bool TakeRecentPen(const wxPen& pen);
    // whole: with a dashed pen, the line is laid as one solid piece of that
    // pen, as the toolkit draws a line no longer than the first dash (a run
    // of such lines merged into one).
    bool AddSegment(int x0, int y0, int x1, int y1, bool whole = false);
    // The lines of segs in order, as AddSegment adds them one by one; how
    // many were taken (fewer than n: the next one is refused, as AddSegment
    // refuses it). A walk's steps pay here only for their pixels.
    size_t AddSegments(const wxDCSegment* segs, size_t n);
    // The mark MarkEllipse(x, y, w, h) of the path's current pen and brush
    // (the brush must stay while the pen does), cut by the area as given.
    bool AddMark(int x, int y, int w, int h, const wxDCMarkCut& cut = wxDCMarkCut());
    // Puts what was laid so far on the device context.
    void Flush();
    bool IsEmpty() const { return m_x1 < m_x0 && m_deferred.empty(); }
    // The current pen's dashes (null: a solid pen, or none taken).
    const dcraster::DashPattern* GetDashPattern() const { return m_dash; }

    long GetImagesDrawn() const { return m_imagesDrawn; }
    // Flushes that moved their pieces' pixels into the context's image.
    long GetInkMoves() const { return m_inkMoves; }
    // Looks at the pixels for tiles full of the pen's colour, so far.
    long GetTileScans() const { return m_tileScans; }
    // Pieces laid back to front so far, and those of them that changed no
    // pixel.
    long GetPiecesLaidUnder() const { return m_piecesUnder; }
    long GetPiecesPassedOver() const { return m_piecesPassed; }

    // What the canvases of one owner share from one drawing to the next (a
    // pixel array of a normal area, the image a flush goes through, the
    // tables of each pen's short steps): each plot control owns one set and
    // hands it to the canvases it draws with; they go with the control.
    static wxDCCanvasCachesPtr NewCaches();
    // What caches take now, in bytes.
    static size_t GetCacheBytes(const wxDCCanvasCaches& caches);

    // Whether a flush may draw a few pieces again instead of copying an
    // image (on by default) while it lives; tests compare the two.
    class DirectDrawingScope : wxDCSwitchScope<bool>
    {
    public:
        explicit DirectDrawingScope(bool enable);
    };
    // Whether a flush of a few pieces may put their pixels straight into
    // the image the device context draws on (on by default) while it lives;
    // tests and benchmarks compare it with the other ways.
    class InkMovesScope : wxDCSwitchScope<bool>
    {
    public:
        explicit InkMovesScope(bool enable);
    };

    // A line or a mark as the canvas keeps it.
    struct Op {
        bool mark;
        int pen;             // into m_pens (held back: into m_layers)
        int x0, y0, x1, y1;  // a mark: point and size
        bool whole = false;  // a line: as AddSegment's
    };

    // How many times the bounds' area the lines across the columns laid in
    // drawing order may cover before the pieces that follow are held back
    // and laid back to front (0: all of them; a negative number: the
    // default), while it lives. Tests compare the two orders.
    class UnderAfterScope : wxDCSwitchScope<double>
    {
    public:
        explicit UnderAfterScope(double areas);
    };
    // Into how many bands of rows the pieces held back are split, each laid
    // on its own (on as many threads as the machine has), while it lives: 0
    // chooses by the work and the machine. Tests compare bandings.
    class LayBandsScope : wxDCSwitchScope<int>
    {
    public:
        explicit LayBandsScope(int bands);
    };

    // The steps where tests make the canvas run out of memory (each time it
    // comes to them), to see that the drawing still comes out whole.
    enum Fault {
        kFaultPrepare = 1,        // the tables and room laying the pieces held back needs
        kFaultCover = 2,          // the under-layer's arrays
        kFaultBandThread = 4,     // a band laid on a thread beside the calling one
        kFaultCallingThread = 8,  // the calling thread, before it joins the others
        kFaultImage = 16,         // the image a flush copies through
        kFaultDefer = 32,         // the room for a piece held back
    };
    struct FaultPlan {
        unsigned steps;
        long passes;
    };
    // Makes the steps of `faults` (Fault values or'ed) fail while it lives,
    // once the canvas has come to them `passes` times (counted together).
    class FaultScope : wxDCSwitchScope<FaultPlan>
    {
    public:
        explicit FaultScope(unsigned faults, long passes = 0);
    };

private:
    // A band of the rows [top, bottom) of whole's bounds, laying into its
    // pixels with a rasteriser of its own; it never reaches the device
    // context.
    wxDCPixelCanvas(const wxDCPixelCanvas& whole, int top, int bottom, dcraster::LineRasterizer* rasterizer);

    // What drawing costs, roughly, in nanoseconds: a piece drawn by the toolkit
    // (a line also by its pixels), and an image copied to the device context.
    // A flush draws the pieces again one by one when that is the cheaper.
    // Calibrated by bench/plotdrawer_bench's BM_SmallDrawing rows (10 to 10^4
    // points, drawn again against copied: /n/0 against /n/1), where the two
    // ways must cross over at the cost the model gives.
    static constexpr double kPieceCost = 1500, kLinePixelCost = 4;
    static constexpr double kImageCost = 20000, kImagePixelCost = 3;

    void Set(int x, int y, unsigned rgb);
    int Touch(long long left, long long top, long long right, long long bottom);
    bool TakePen(const wxPen& pen, const wxRect& dashArea);
    // The steps of TakePen: the pixel array (shared when it is free; false
    // without one), the device context's origin and clipping, a recent pen
    // and brush (-1: none), the pen's shape and dashes made (false: a pen
    // the canvas cannot draw; found becomes its index) and taken.
    bool TakePixels();
    void FollowDevice(wxDC& dc);
    int FindRecentPen(const wxPen& pen, const wxBrush& brush) const;
    bool MakePenShape(const wxPen& pen, const wxBrush& brush, bool identity, int& found);
    void UsePen(int found);
    // Lines of up to this many columns are the steep steps of x-ordered
    // data, which stay in their columns: they never count among the lines
    // across the columns that make the canvas hold pieces back, and their
    // spans are made before pieces are laid in bands.
    static constexpr int kSteepDx = 3;
    // Throws bad_alloc at the steps tests make fail (FaultScope).
    static void InjectFault(unsigned step);
    void Restart();
    long long TileStride() const;
    long long BlockStride() const;
    void ForgetTiles();
    void UnfillTiles(long long left, long long top, long long right, long long bottom);
    void ScanTiles();
    // Lays a line (false: one the canvas refuses) or a mark, in drawing
    // order or (while m_under is set) under what later pieces laid.
    bool LaySegment(int x0, int y0, int x1, int y1, bool whole);
    // A line of a dashed pen longer than its first dash, dash by dash. The
    // box `limits` is the toolkit's clipping box for the line: the dashes
    // kept and the outline's cuts go by it; the pixels go into the target's
    // window, which may be narrower.
    // Where a line's spans go: the pixels within area (device pixels), in
    // the layer under the others when under is given.
    dcraster::SpanTarget TargetWithin(const wxRect& area, const dcraster::UnderLayer* under);
    void LayDashes(dcraster::FixedPoint a, dcraster::FixedPoint b, const dcraster::FixedBox& limits,
                   const dcraster::SpanTarget& target);
    // Whether a line laid under what is laid finds no pixel open (and is
    // passed over); else the rows it may find open.
    bool PassedUnder(int x0, int y0, int x1, int y1, long long& openFirst, long long& openLast);
    // Whether the spans of the step (dx, dy) are in the pen's table, made
    // now when they may be.
    bool HasSteps(int dx, int dy);
    // A short step (dx, y1 - y0) of steps' table from (x0, y0), or a
    // vertical line of such steps (touched: as Touch gave).
    void LaySteps(int x0, int y0, int dx, int y1, const dcraster::StepTable& steps, int touched);
    // Of segs, the leading ones that AddSegment would lay from the pen's
    // table inside the bounds, in drawing order and with nothing to record,
    // laid at once; how many.
    size_t LayTableSteps(const wxDCSegment* segs, size_t n);
    // A mark's pixels as places in m_pixels from the point's, with values.
    using MarkPlaces = std::vector<std::pair<ptrdiff_t, unsigned>>;
    void LayMark(int x, int y, const std::vector<wxDCMarkPixel>& pixels, const MarkPlaces& places, int reach);
    void PlaceMark(const std::vector<wxDCMarkPixel>* pixels, MarkPlaces& places) const;
    // A mark the area's side edge cuts: pixels of its own, laid in order.
    bool AddCutMark(int x, int y, int w, int h, const wxDCMarkCut& cut);
    // Whether a line reaches farther out than the rasteriser goes.
    bool BeyondReach(int x0, int y0, int x1, int y1) const;
    // Holds a piece back with the pen it is drawn with; false (nothing
    // held back) without the memory for it.
    bool Defer(bool mark, int x0, int y0, int x1, int y1, bool whole = false);
    // The layer of the current pen (and mark) for pieces held back, made
    // when there is none yet (throws when there is no room for it).
    int FindLayer();
    // Lays the pieces held back, the last first.
    void LayDeferred();
    struct Layer;
    // Lays the pieces of ops (pens into layers) that reach the bounds' rows:
    // the latest in order, the others back to front under them.
    void LayOps(const std::vector<Op>& ops, const std::vector<Layer>& layers);
    void LayOp(const Op& op, const std::vector<Layer>& layers);
    // Of ops, those before the ones laid in order (laid back to front).
    size_t InOrderFrom(const std::vector<Op>& ops, const std::vector<Layer>& layers) const;
    // The first `count` of ops laid back to front under what is laid.
    void LayUnder(const std::vector<Op>& ops, const std::vector<Layer>& layers, size_t count);
    // The room for LayUnder; false when there is none.
    bool AllocateCover();
    // The share of a piece's rows within the bounds' (0: it cannot reach
    // them; a band of rows passes the others over at once).
    double ShareOfRows(const Op& op, const std::vector<Layer>& layers) const;
    // The same, a band of rows at a time, side by side on threads.
    void LayInBands(int bands);
    // What a band laid, taken into the whole's covered box and counts.
    void TakeBand(const wxDCPixelCanvas& part);
    // The tables and room laying the pieces held back in that many bands
    // needs, had before any pixel changes (throws when there is none).
    bool PrepareLaying(int bands);
    // The pieces held back drawn on the device context as they came, over
    // what is laid: when they cannot be laid.
    void DrawDeferredDirectly();
    // Puts what is laid on the device context and empties the picture.
    void PaintLaid();
    // The same for the pieces of m_ops when the device context draws on an
    // image whose pixels can take them as they are: each piece's pixels go
    // there and are emptied, row by row within the reach of its ink, which
    // costs a small drawing its own pixels rather than its box's (a short
    // curve across the area, drawn a call at a time). False, with nothing
    // done, when the context has no such image or a copy costs less.
    bool MoveInk(int boxWidth, int boxHeight);
    // The rows [y0, y1] within `reach` of op's ink, each with its columns,
    // given to row(y, x0, x1), all of them cut to the bounds.
    template <class Row>
    void ForEachInkRow(const Op& op, Row row) const;
    // How far op's ink reaches from its line or point.
    long long InkReach(const Op& op) const;
    // Draws the pieces of m_ops again, one by one.
    void DrawAgain();
    // Draws the pieces on the device context one by one, each with the pen
    // (an index into m_pens) penOf gives it, and puts its pen back.
    template <class PenOf>
    void DrawOnDC(const std::vector<Op>& ops, PenOf penOf);
    // Copies the picture's rows [row0, row0 + bh * stride) of bw pixels to
    // the device context in one go; false without the memory for it.
    bool PaintPicture(unsigned* row0, int bw, int bh, size_t stride);
    // The same a run of one colour at a time.
    void PaintRuns(const unsigned* row0, int bw, int bh, size_t stride);

    wxDCFastPath& m_path;
    wxDCCanvasCachesPtr m_ownCaches;  // when the owner gave none
    wxDCCanvasCaches* m_caches;       // the owner's, or m_ownCaches
    const bool m_band = false;      // a band of another canvas's rows
    dcraster::LineRasterizer* m_rasterizer = nullptr;  // a band's own; else the shared one
    wxRect m_bounds;
    unsigned* m_pixels = nullptr;  // m_bounds' pixels, 0 = not covered
    bool m_ownPixels = false;
    int m_x0, m_y0, m_x1, m_y1;   // covered box, relative to m_bounds
    int m_deviceDx = 0, m_deviceDy = 0;  // device pixels less logical ones
    wxRect m_limits;              // where the device context draws, in device pixels
    wxRect m_dashArea;            // the box dashed lines are kept and cut by, device pixels; empty: m_limits
    dcraster::LineShape* m_shape = nullptr;  // how the pen's lines are rasterised
    const dcraster::DashPattern* m_dash = nullptr;  // the pen's dashes, if it has any
    unsigned m_rgb = 0;
    const std::vector<wxDCMarkPixel>* m_markPixels = nullptr;
    int m_markW = 0, m_markH = 0, m_markReach = 0;
    void Record(const Op& op, double cost);
    struct PenAndBrush {
        wxPen pen;
        wxBrush brush;
        // What was made of them when they were taken last: a selection
        // goes back and forth between two pens at every run.
        dcraster::LineShape* shape = nullptr;
        std::shared_ptr<const dcraster::DashPattern> dash = nullptr;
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
    long m_inkMoves = 0;

    // Where many long lines cross one another, most of what each one lays
    // is covered later: from a point on, the pieces are held back and laid
    // back to front, each only where no later one lies.
    struct Layer {           // what a held-back piece is drawn with
        dcraster::LineShape* shape;
        std::shared_ptr<const dcraster::DashPattern> dash;
        unsigned rgb;
        wxRect limits;
        std::vector<wxDCMarkPixel> mark;
        MarkPlaces places;
        int markReach;
        int pen;                // into m_pens
    };
    double m_longPixels = 0;   // the long lines' pixels laid in order since the last flush
    bool m_deferring = false;  // pieces are held back
    std::vector<Op> m_deferred;
    bool m_ownsDeferred = false;  // m_deferred's room is the shared one
    std::vector<Layer> m_layers;
    int m_layer = -1;          // of the current pen, or none yet
    const dcraster::UnderLayer* m_under = nullptr;  // the pass laying back to front
    std::vector<uint64_t> m_coverBits;  // pixels taken, 64 to a tile
    std::vector<unsigned long long> m_coverFull;  // full tiles, a bit each as m_fullTiles
    std::vector<uint64_t> m_coverBlocks, m_coverBlockRows;  // full tiles, full blocks
    long m_piecesUnder = 0, m_piecesPassed = 0;
};

// One software picture for several curves drawn one after the other on a
// device context: while this object lives, the sinks given it (see
// wxDCCanvasSource) on that context lay their lines and marks into its
// canvas (when their bounds lie within its bounds) and leave them there at
// their end; the picture reaches the device context once, when the object
// goes (or before anything is drawn directly). Whoever draws the curves in a
// row creates it round them and draws nothing else on the context
// meanwhile; the context's clipping must not shrink below the curves' own.
class wxDCSharedCanvas
{
public:
    // caches: as wxDCPixelCanvas takes them.
    wxDCSharedCanvas(wxDC* dc, const wxRect& bounds, wxDCCanvasCaches* caches = nullptr);
    ~wxDCSharedCanvas();

    wxDCSharedCanvas(const wxDCSharedCanvas&) = delete;
    wxDCSharedCanvas& operator=(const wxDCSharedCanvas&) = delete;

    // The canvas sinks on dc with these bounds use, or null.
    wxDCPixelCanvas* CanvasFor(const wxDC* dc, const wxRect& bounds);

    long GetImagesDrawn() const { return m_canvas.GetImagesDrawn(); }

private:
    wxDCFastPath m_path;
    wxDCPixelCanvas m_canvas;
    wxRect m_bounds;
    bool m_clipped = false;  // the context's clipping box when the picture began
    wxRect m_clip;
};

// Where a sink's canvas comes from: the caches of the drawing's owner (null:
// the canvas keeps its own), and the picture the curves drawn in a row share
// (null: the sink has a canvas of its own).
struct wxDCCanvasSource {
    wxDCCanvasCaches* caches = nullptr;
    wxDCSharedCanvas* shared = nullptr;
};
