// Private to the plot kit: the control and its drawers use it.
//
// One drawing of a plot control's area on one device context, as the
// control's drawers see it.
#pragma once

#include "plotkit/ctrl/private/fastpath.h"
#include "plotkit/ctrl/private/pixelcanvas.h"

#include <optional>

class wxPlotCtrl;

// What the drawers of a plot control share while it lives, as long as they
// draw on its device context: the control's canvas caches, the one picture
// the curves drawn in a row lay their pixels into, and the watch told of
// the dashed strokes the context's edges cut. Whoever draws makes one (the
// area's paint, the whole-plot rendering, a caller drawing the curves
// itself); it is the control's pass while it lives, and the one before
// comes back when it goes. A pass on the context of the one before shares
// that one's watch.
class wxPlotDrawPass
{
public:
    wxPlotDrawPass(wxPlotCtrl& plot, wxDC* dc);
    ~wxPlotDrawPass();

    wxPlotDrawPass(const wxPlotDrawPass&) = delete;
    wxPlotDrawPass& operator=(const wxPlotDrawPass&) = delete;

    // From here on, until EndSharedCanvas or the pass's end, the curves
    // drawn on the context within bounds lay their pixels into one picture
    // that reaches the context once, at the end. Meanwhile nothing else is
    // drawn on the context.
    void BeginSharedCanvas(const wxRect& bounds);
    void EndSharedCanvas();
    // From here on, the first curve drawn on the context after the pass's
    // start or an EndSharedCanvas begins a shared canvas of these bounds:
    // until then the context is as the caller left it.
    void ShareCanvasFromNextCurve(const wxRect& bounds) { m_shareBounds = bounds; }
    wxDCSharedCanvas* GetSharedCanvas() { return m_canvas ? &*m_canvas : nullptr; }

    // Watches the drawing for dashed strokes cut by the context's edges
    // (wxDCPieceWatch), from here on.
    void WatchPieces() { m_watch.emplace(); }
    // Whether none was drawn since WatchPieces.
    bool IsExact() const { return !m_watch || m_watch->IsExact(); }

    // For a drawer of the control drawing on dc: where its sinks get their
    // canvas, and the watch its path reports to (or null).
    wxDCCanvasSource GetCanvasSource(const wxDC* dc);
    wxDCPieceWatch* GetPieceWatch(const wxDC* dc);

    // The control's pass now, or null; and its canvas caches, which it owns.
    static wxPlotDrawPass* GetCurrent(const wxPlotCtrl& plot);
    static wxDCCanvasCaches& GetCaches(const wxPlotCtrl& plot);

private:
    wxPlotCtrl& m_plot;
    wxDC* m_dc;
    wxPlotDrawPass* m_outer;  // the control's pass before this one
    std::optional<wxDCSharedCanvas> m_canvas;
    std::optional<wxRect> m_shareBounds;
    std::optional<wxDCPieceWatch> m_watch;
};
