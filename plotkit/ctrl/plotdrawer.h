// Drawers of the plot control: each renders one kind of plot element onto any
// device context (the control's cached screen bitmaps, a printed page, an
// exported image). The control copies what a drawer needs into it (pixel
// rectangle, view, ticks, fonts, colours) and then calls one of its Draw
// operations; a drawer keeps no plot data of its own.
#pragma once

#include <wx/object.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <vector>

#include "plotkit/data/genericcolour.h"
#include "plotkit/data/genericpen.h"
#include "plotkit/data/genericbrush.h"
#include "plotkit/ctrl/plottransform.h"

class WXDLLIMPEXP_FWD_CORE wxDC;
class wxPlotCtrl;
class wxPlotCurve;
class wxPlotData;
class wxDoubleRangeSelection;
class wxIntRangeSelection;
class wxPlotMarker;
class wxArrayPlotMarker;  // plotkit/data/plotmarker.h
class wxDCPlotSink;
struct wxPlotPan;        // plotkit/ctrl/private/plotpan.h
class wxPlotPanDamage;
struct wxPlotSplineLine; // plotkit/ctrl/private/plotspline.h
class wxDCFastPath;
class wxDCPieceWatch;
struct wxDCCanvasSource;  // plotkit/ctrl/private/pixelcanvas.h

// ----------------------------------------------------------------------------
// ClipLine: clips the segment (x0, y0)-(x1, y1) to rect in place. All five are
// in the same units. The result is wxCLIPLINE_NONE when nothing changed,
// wxCLIPLINE_REJECT when nothing is left to draw, otherwise a set of the bits
// below telling which ends were moved onto the rectangle's edges.
// ----------------------------------------------------------------------------
enum {
    wxCLIPLINE_NONE    = 0,
    wxCLIPLINE_START_X = 1,
    wxCLIPLINE_START_Y = 2,
    wxCLIPLINE_START   = wxCLIPLINE_START_X | wxCLIPLINE_START_Y,
    wxCLIPLINE_END_X   = 16,
    wxCLIPLINE_END_Y   = 32,
    wxCLIPLINE_END     = wxCLIPLINE_END_X | wxCLIPLINE_END_Y,
    wxCLIPLINE_REJECT  = 256
};

int ClipLine(double* x0, double* y0, double* x1, double* y1, const wxRect2DDouble& rect);

// ----------------------------------------------------------------------------
// wxPlotDrawerBase
// ----------------------------------------------------------------------------
class wxPlotDrawerBase : public wxObject
{
public:
    explicit wxPlotDrawerBase(wxPlotCtrl* owner)
        : wxObject(), m_owner(owner), m_dcRect(0, 0, 0, 0),
          m_plotViewRect(0, 0, 0, 0), m_penScale(1.0), m_fontScale(1.0), m_screenShapedMarks(false) {}
    virtual ~wxPlotDrawerBase() {}

    virtual void Draw(wxDC* dc, bool refresh) = 0;

    void SetOwner(wxPlotCtrl* owner) { m_owner = owner; }
    wxPlotCtrl* GetOwner() const { return m_owner; }

    void SetDCRect(const wxRect& rect) { m_dcRect = rect; }
    const wxRect& GetDCRect() const { return m_dcRect; }

    void SetPlotViewRect(const wxRect2DDouble& rect) { m_plotViewRect = rect; }
    const wxRect2DDouble& GetPlotViewRect() const { return m_plotViewRect; }

    void SetPenScale(double scale) { m_penScale = scale; }
    double GetPenScale() const { return m_penScale; }
    void SetFontScale(double scale) { m_fontScale = scale; }
    double GetFontScale() const { return m_fontScale; }

    // Whether marks (the dots of curves, ellipse markers) keep the shape the
    // screen gives them on every device context, the dots scaled with the
    // pen scale: set while the whole plot is drawn for a page or an image,
    // so that they keep their proportion to the lines and the page on a
    // printer as in the preview. Off by default.
    void SetScreenShapedMarks(bool on) { m_screenShapedMarks = on; }
    bool HasScreenShapedMarks() const { return m_screenShapedMarks; }

    // The curve, data-curve and marker drawers draw through a sink
    // (wxDCPlotSink) that may merge, leave out and batch what they draw
    // without changing a pixel. Off, the sinks draw every segment, mark and
    // marker as it comes: the plain drawing that tests and benchmarks compare
    // against. On by default.
    static void EnableReducedDrawing(bool enable);
    static bool IsReducedDrawingEnabled();
    // The same switch for as long as the object lives; then the setting
    // before comes back, whatever happened in between.
    class ReducedDrawingScope
    {
    public:
        explicit ReducedDrawingScope(bool enable) : m_before(IsReducedDrawingEnabled())
        {
            EnableReducedDrawing(enable);
        }
        ~ReducedDrawingScope() { EnableReducedDrawing(m_before); }

        ReducedDrawingScope(const ReducedDrawingScope&) = delete;
        ReducedDrawingScope& operator=(const ReducedDrawingScope&) = delete;

    private:
        bool m_before;
    };

protected:
    wxPlotCtrl* m_owner;           // not owned
    wxRect m_dcRect;               // pixel rectangle the next draw covers
    wxRect2DDouble m_plotViewRect; // visible plot rectangle, plot units
    double m_penScale;             // 1.0 is screen resolution
    double m_fontScale;            // 1.0 is screen resolution
    bool m_screenShapedMarks;

    // What the curve, data-curve and marker drawers share before they draw.
    // m_dcRect is the piece of the area being drawn: it only decides which
    // objects are drawn (those whose ink meets it) and where pixels may
    // change. The shapes themselves are those of the whole area (segments and
    // markers are clipped to the whole area, never to the piece), so a piece
    // holds exactly the pixels of a full redraw.
    struct OwnerView {
        wxPlotTransform xf;  // plot to the area's pixels
        wxRect area;         // the owner's whole area, pixels
        wxRect2DDouble clip; // the whole area in plot units
        wxRect paintRect;    // m_dcRect within the area's pixels

        // Whether ink (pixels) can show in the piece.
        bool Meets(const wxRect& ink) const { return ink.Intersects(paintRect); }
        // The plot rectangle within which a point must lie for ink reaching
        // `reach` pixels round it to meet the piece.
        wxRect2DDouble CullRect(int reach) const;
    };
    // False when there is no owner, its zooms map nothing, or m_dcRect lies
    // outside the area: then nothing is to be drawn.
    bool GetOwnerView(OwnerView& view) const;
    // The same for the mapping xf in place of the owner's own.
    bool GetOwnerView(OwnerView& view, const wxPlotTransform& xf) const;

    // The pen of a curve for its state (active or normal) and its selected
    // pen, widths truncated to the pen scale.
    void GetCurvePens(const wxPlotCurve* curve, int curveIndex, wxPen& curvePen, wxPen& selectedPen) const;

    // The dots of curves (a sampled curve's selected columns, the points of
    // data): one size for every drawer and target. Scaled like the pens
    // where marks keep their screen shape, truncated like the cursor
    // marker; the screen's size otherwise.
    int GetDotSize() const;
    // How far a dot's ink reaches from its point, drawn with pen.
    int GetDotInkReach(const wxPen& pen) const;
    // Readies path for what the drawer draws into the area: the area's
    // edges, the marks' shape, and the watch of the owner's drawing.
    void SetUpPath(wxDCFastPath& path, const OwnerView& view) const;
    // Of the owner's drawing in progress on dc (wxPlotDrawPass): where the
    // sinks get their canvas (the owner's caches at least), and the watch
    // the paths report cut strokes to (null: none).
    wxDCCanvasSource GetCanvasSource(const wxDC* dc) const;
    wxDCPieceWatch* GetPieceWatch(const wxDC* dc) const;

    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerBase);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerArea: the area itself is drawn by the control; this drawer is a
// placeholder that a derived class may fill.
// ----------------------------------------------------------------------------
class wxPlotDrawerArea : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerArea(wxPlotCtrl* owner) : wxPlotDrawerBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerArea);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerAxisBase: tick labels of one axis, and the store of the
// control's axis appearance (tick and label fonts and colours, background).
// ----------------------------------------------------------------------------
class wxPlotDrawerAxisBase : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerAxisBase(wxPlotCtrl* owner);

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE = 0;

    void SetTickFont(const wxFont& font) { m_tickFont = font; }
    void SetLabelFont(const wxFont& font) { m_labelFont = font; }
    void SetTickColour(const wxGenericColour& colour) { m_tickColour = colour; }
    void SetLabelColour(const wxGenericColour& colour) { m_labelColour = colour; }
    void SetTickPen(const wxGenericPen& pen) { m_tickPen = pen; }
    void SetBackgroundBrush(const wxGenericBrush& brush) { m_backgroundBrush = brush; }
    void SetTickPositions(const wxArrayInt& positions) { m_tickPositions = positions; }
    void SetTickLabels(const wxArrayString& labels) { m_tickLabels = labels; }
    void SetLabel(const wxString& label) { m_label = label; }

    const wxFont& GetTickFont() const { return m_tickFont; }
    const wxFont& GetLabelFont() const { return m_labelFont; }
    const wxGenericColour& GetTickColour() const { return m_tickColour; }
    const wxGenericColour& GetLabelColour() const { return m_labelColour; }
    const wxGenericPen& GetTickPen() const { return m_tickPen; }
    const wxGenericBrush& GetBackgroundBrush() const { return m_backgroundBrush; }
    const wxArrayInt& GetTickPositions() const { return m_tickPositions; }
    const wxArrayString& GetTickLabels() const { return m_tickLabels; }
    const wxString& GetLabel() const { return m_label; }

protected:
    // The tick font at this drawer's font scale, selected into dc together
    // with the tick colour as the text colour.
    void PrepareTickText(wxDC* dc) const;
    void FillBackground(wxDC* dc) const;

    wxArrayInt m_tickPositions;
    wxArrayString m_tickLabels;
    wxString m_label;
    wxFont m_tickFont;
    wxFont m_labelFont;
    wxGenericColour m_tickColour;
    wxGenericColour m_labelColour;
    wxGenericPen m_tickPen;
    wxGenericBrush m_backgroundBrush;

    friend class wxPlotCtrl;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerAxisBase);
};

class wxPlotDrawerXAxis : public wxPlotDrawerAxisBase
{
public:
    explicit wxPlotDrawerXAxis(wxPlotCtrl* owner) : wxPlotDrawerAxisBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerXAxis);
};

class wxPlotDrawerYAxis : public wxPlotDrawerAxisBase
{
public:
    explicit wxPlotDrawerYAxis(wxPlotCtrl* owner) : wxPlotDrawerAxisBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerYAxis);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerKey: the legend, one line per curve with a sample of its pen.
// ----------------------------------------------------------------------------
class wxPlotDrawerKey : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerKey(wxPlotCtrl* owner);

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;
    // keyString holds one line per curve, separated by "\n"
    virtual void Draw(wxDC* dc, const wxString& keyString);
    // The pixels the key drawn on dc may light (dc gives the text's size).
    wxRect GetInkBox(wxDC* dc, const wxString& keyString) const;
    // The key stays put while the area's contents move: it is drawn again
    // where it is, and where the moved pixels carried it.
    void AnswerPan(const wxString& keyString, const wxPlotPan& pan, wxPlotPanDamage& damage) const;

    void SetKeyPosition(const wxPoint& percent) { m_keyPosition = percent; }
    const wxPoint& GetKeyPosition() const { return m_keyPosition; }
    void SetFont(const wxFont& font) { m_font = font; }
    const wxFont& GetFont() const { return m_font; }
    void SetFontColour(const wxGenericColour& colour) { m_fontColour = colour; }
    const wxGenericColour& GetFontColour() const { return m_fontColour; }
    void SetKeyInside(bool inside) { m_keyInside = inside; }
    bool IsKeyInside() const { return m_keyInside; }
    void SetBorder(int border) { m_border = border; }
    int GetBorder() const { return m_border; }
    void SetKeyLineWidth(int width) { m_keyLineWidth = width; }
    int GetKeyLineWidth() const { return m_keyLineWidth; }
    void SetKeyLineMargin(int margin) { m_keyLineMargin = margin; }
    int GetKeyLineMargin() const { return m_keyLineMargin; }

private:
    // Where the key's text goes and how its samples are spaced.
    struct Layout {
        int x = 0, y = 0, w = 0, h = 0, lineHeight = 0, lineLength = 0, lineGap = 0;
    };
    Layout LayOut(wxDC* dc, const wxString& keyString) const;
    wxPen SamplePen(const wxPlotCurve* curve) const;

    // The settings above, at pen and font scale 1.
    wxFont m_font;
    wxGenericColour m_fontColour;
    wxPoint m_keyPosition;  // percent of the rectangle: x from left, y from bottom
    bool m_keyInside;
    int m_border;           // free margin at the rectangle's edges when inside
    int m_keyLineWidth;     // sample line length at pen scale 1
    int m_keyLineMargin;    // gap between sample line and text at pen scale 1

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerKey);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerCurve: any curve that is not point data, sampled once per pixel
// column.
// ----------------------------------------------------------------------------

class wxPlotDrawerCurve : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerCurve(wxPlotCtrl* owner) : wxPlotDrawerBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;
    virtual void Draw(wxDC* dc, wxPlotCurve* curve, int curveIndex);

    // How far, in pixels, the ink of curve's drawing reaches beyond the
    // pixel of the curve's value at a column (its pens, the dots of selected
    // columns).
    int GetInkReach(const wxPlotCurve* curve, int curveIndex) const;

    // The pixels of the whole area (the owner's view) that a change of the
    // selection in plot x from minX to maxX may change: the ink of every
    // column whose sample may fall in the range, and of the segment into
    // it. Empty when no column's sample can.
    wxRect GetXRangeInkBox(const wxPlotCurve* curve, int curveIndex, double minX, double maxX) const;

    // What a whole-pixel move of the area damages in curve's drawing.
    void AnswerPan(const wxPlotCurve* curve, int curveIndex, const wxPlotPan& pan, wxPlotPanDamage& damage) const;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerCurve);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerDataCurve: point data as lines, dots and an optional spline.
// ----------------------------------------------------------------------------

class wxPlotDrawerDataCurve : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerDataCurve(wxPlotCtrl* owner) : wxPlotDrawerBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;
    virtual void Draw(wxDC* dc, wxPlotData* data, int curveIndex);

    // How far, in pixels, the ink of data's drawing reaches beyond the
    // pixels of its points: its pens, the dots, the spline's pieces.
    int GetInkReach(const wxPlotData* data, int curveIndex) const;

    // The pixels of the whole area (the owner's view) that a change of the
    // selected state of `points` (the owner's selection holding the new
    // state) may change: their dots and the lines between them and to
    // neighbours selected now. The whole area with a spline (its pieces take
    // their pens from the selected pixel columns) or when one of those
    // points is not a number.
    wxRect GetPointsInkBox(const wxPlotData* data, int curveIndex, const wxIntRangeSelection& points) const;

    // What a whole-pixel move of the area damages in data's drawing: its
    // lines cut by an edge the move crosses, its spline where it is not the
    // one before moved.
    void AnswerPan(wxPlotData* data, int curveIndex, const wxPlotPan& pan, wxPlotPanDamage& damage) const;

    // On unscaled device contexts with solid pens, runs of consecutive lines
    // (between points, and of the spline) in one pixel column are merged
    // before drawing, which gives the same pixels at a fraction of the cost.
    // Off draws every segment; tests and benchmarks compare the two. On by
    // default. The same switch as EnableReducedDrawing: it holds for every
    // drawer.
    static void EnableColumnReduction(bool enable);
    static bool IsColumnReductionEnabled();

private:
    // What the move damages of data's lines, drawn `width` wide with ink
    // reaching `reach` beyond them: the ink, before and after, of those an
    // edge the move crosses cuts (the others light the same pixels moved,
    // or differ only within the pan's ring).
    void AnswerLinesPan(const wxPlotData& data, const wxPlotPan& pan, int width, int reach,
                        wxPlotPanDamage& damage) const;

    // The lines of data's spline, in drawing order, as a drawing of the
    // whole area (m_dcRect) in the view xf (of the plot rectangle view)
    // draws them; none when the owner draws no spline.
    void GetSplineLines(wxPlotData* data, int curveIndex, const wxPlotTransform& xf, const wxRect2DDouble& view,
                        std::vector<wxPlotSplineLine>& lines) const;

    // A quick sufficient test that data's spline drawn in the view `now` is
    // the one drawn in the view `was` moved by (dx, dy), line for line,
    // wherever its lines meet the pixels `kept`: true when the pixels of all
    // points the two drawings feed it move by (dx, dy) exactly and stay small
    // (the spline's arithmetic on them is then exact), no selection picks
    // pens, no line the area's edge may cut meets `kept`, and its longer end
    // lines keep off `kept`. False says nothing: GetSplineLines can tell.
    bool SplineMoves(wxPlotData* data, int curveIndex, const wxPlotTransform& was, const wxPlotTransform& now,
                     int dx, int dy, const wxRect& kept) const;


    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerDataCurve);
};

// ----------------------------------------------------------------------------
// wxPlotDrawerMarker: plot markers (points, lines, rectangles, ellipses,
// bitmaps) placed in plot coordinates.
// ----------------------------------------------------------------------------
class wxPlotDrawerMarker : public wxPlotDrawerBase
{
public:
    explicit wxPlotDrawerMarker(wxPlotCtrl* owner) : wxPlotDrawerBase(owner) {}

    virtual void Draw(wxDC* dc, bool refresh) wxOVERRIDE;
    virtual void Draw(wxDC* dc, const wxArrayPlotMarker& markers);
    // Goes through the array overload, so a derived drawer's one is used.
    virtual void Draw(wxDC* dc, const wxPlotMarker& marker);

    // The pixels marker lights when drawn with pen (its own pen when it has
    // one, else the one the device context holds); empty when it draws
    // nothing.
    wxRect GetInkBox(const wxPlotMarker& marker, const wxPen& pen) const;

    // What a whole-pixel move of the area damages in marker's drawing.
    void AnswerPan(const wxPlotMarker& marker, const wxPlotPan& pan, wxPlotPanDamage& damage) const;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPlotDrawerMarker);
};
