/*
 * Keeps a stack of draw passes per plot control: constructing one makes it the control's current
 * pass and remembers the outer one, and destruction ends its shared canvas and restores the outer
 * one. Drawers ask the current pass, by device context, for their canvas source and piece watch.
 */
#include "plotkit/ctrl/private/plotdrawpass.h"

#include "plotkit/ctrl/plotctrl.h"

wxPlotDrawPass::wxPlotDrawPass(wxPlotCtrl& plot, wxDC* dc) : m_plot(plot), m_dc(dc), m_outer(plot.m_drawPass)
{
    plot.m_drawPass = this;
}

wxPlotDrawPass::~wxPlotDrawPass()
{
    EndSharedCanvas();
    m_plot.m_drawPass = m_outer;
}

void wxPlotDrawPass::BeginSharedCanvas(const wxRect& bounds)
{
    // Any earlier canvas ends first, so its picture reaches the context before the new one starts.
    m_canvas.reset();
    m_canvas.emplace(m_dc, bounds, &GetCaches(m_plot));
}

void wxPlotDrawPass::EndSharedCanvas()
{
    m_canvas.reset();  // its picture reaches the context
}

wxDCCanvasSource wxPlotDrawPass::GetCanvasSource(const wxDC* dc)
{
    wxDCCanvasSource source;
    source.caches = &GetCaches(m_plot);
    // The canvas is started lazily here, on the first curve drawn on this pass's context after
    // ShareCanvasFromNextCurve.
    if (dc == m_dc && !m_canvas && m_shareBounds)
        BeginSharedCanvas(*m_shareBounds);
    if (dc == m_dc)
        source.shared = GetSharedCanvas();
    return source;
}

wxDCPieceWatch* wxPlotDrawPass::GetPieceWatch(const wxDC* dc)
{
    // Walks outward only while passes share this context, so the nearest such pass with a watch
    // wins.
    for (wxPlotDrawPass* pass = this; pass && pass->m_dc == dc; pass = pass->m_outer)
        if (pass->m_watch)
            return &*pass->m_watch;
    return nullptr;
}

wxPlotDrawPass* wxPlotDrawPass::GetCurrent(const wxPlotCtrl& plot)
{
    return plot.m_drawPass;
}

wxDCCanvasCaches& wxPlotDrawPass::GetCaches(const wxPlotCtrl& plot)
{
    return *plot.m_canvasCaches;
}
