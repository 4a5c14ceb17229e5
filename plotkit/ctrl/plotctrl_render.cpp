// Whole-plot rendering: the complete plot (axes, area, title and labels)
// drawn on any device context at a chosen resolution, for printing and image
// export. The control's fonts and pixel sizes are scaled for the target while
// it draws and put back afterwards; its windows never move and the screen
// never sees the scaled state.
#include "plotkit/ctrl/plotctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/scrolbar.h>

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotdrawpass.h"
#include "plotkit/ctrl/plotdrawer.h"

namespace {

// A copy of font at scale times its point size, never below 2 points.
wxFont ScaledFont(const wxFont& font, double scale)
{
    if (!font.IsOk())
        return font;
    wxFont scaled(font);
    scaled.SetPointSize(wxPlotScaledPointSize(font.GetPointSize(), scale));
    return scaled;
}

// Width and height of text in font as dc draws it.
wxSize TextSize(wxDC& dc, const wxString& text, const wxFont& font)
{
    wxCoord w = 0, h = 0;
    if (font.IsOk())
        dc.GetTextExtent(text, &w, &h, NULL, NULL, &font);
    return wxSize(w, h);
}

// Whether neighbouring tick labels, drawn on dc in font at the given
// positions, would run into each other: x labels start at their tick and
// need a space's width between them, y labels hang from theirs and need
// their height.
bool TickLabelsCollide(wxDC& dc, const wxFont& font, const wxArrayInt& positions, const wxArrayString& labels,
                       bool xAxis)
{
    const size_t count = std::min(positions.GetCount(), labels.GetCount());
    if (count < 2 || !font.IsOk())
        return false;
    const int space = TextSize(dc, " ", font).x;
    wxSize previous = TextSize(dc, labels[0], font);
    for (size_t i = 1; i < count; ++i) {
        const wxSize size = TextSize(dc, labels[i], font);
        const long long a = positions[i - 1], b = positions[i];
        if (xAxis) {
            const long long left = std::min(a, b);
            const long long leftWidth = a <= b ? previous.x : size.x;
            if (left + leftWidth + space > std::max(a, b))
                return true;
        } else if (std::llabs(a - b) < std::max(previous.y, size.y)) {
            return true;
        }
        previous = size;
    }
    return false;
}

}  // namespace

void wxPlotCtrl::DrawWholePlot(wxDC* dc, const wxRect& rect, double dpi)
{
    if (!dc || !dc->IsOk())
        return;
    WholePlotLayout layout(*this, *dc, rect.GetSize(), dpi);
    layout.Draw(dc, rect.GetTopLeft());
}

wxPlotCtrl::WholePlotLayout::WholePlotLayout(wxPlotCtrl& plot, wxDC& dc, const wxSize& size, double dpi)
    : m_plot(plot), m_size(size)
{
    // !(dpi > 0) also refuses NaN.
    if (!dc.IsOk() || !(dpi > 0.0) || !std::isfinite(dpi))
        return;
    if (!plot.m_xAxisDrawer || !plot.m_yAxisDrawer || !plot.m_keyDrawer || !plot.m_yScrollbar)
        return;  // not created
    if (size.x < 2 || size.y < 2)
        return;  // nothing fits, as in a window layout

    const double fontScale = dpi / 72.0;
    const double penScale = dpi * plot.m_printPenWidth / 25.4;
    if (!std::isfinite(penScale))
        return;

    // Nothing done here may reach the screen: redraw requests wait in the
    // batch and are dropped at its end, since every setting is restored.
    plot.BeginBatch();
    m_saved = plot.SaveRenderState();
    m_active = true;
    const RenderState& saved = m_saved;

    ScalePixelSizes(penScale);
    const wxFont scaledAxisFont = ScaleFonts(dc, fontScale);

    // --- Lay out inside the target, moving no window ---
    const int scrollbarThickness = plot.m_yScrollbar->GetSize().x;
    plot.CalcLayoutGeometry(size.x, size.y, scrollbarThickness);
    plot.m_areaClientRect = wxRect(0, 0, plot.m_areaRect.width, plot.m_areaRect.height);

    // The same view fills the new area.
    plot.m_viewRect = saved.viewRect;
    plot.m_zoomX = plot.m_areaClientRect.width * saved.zoomX / saved.areaClientRect.width;
    plot.m_zoomY = plot.m_areaClientRect.height * saved.zoomY / saved.areaClientRect.height;

    m_drawable = plot.m_areaClientRect.width > 0 && plot.m_areaClientRect.height > 0 && std::isfinite(plot.m_zoomX) &&
                 std::isfinite(plot.m_zoomY);
    if (!m_drawable)
        return;
    PlaceTicks(dc, scaledAxisFont);
}

void wxPlotCtrl::WholePlotLayout::ScalePixelSizes(double penScale)
{
    wxPlotCtrl& plot = m_plot;
    const RenderState& saved = m_saved;
    plot.m_areaBorderWidth = wxPlotRoundHalfAway(saved.areaBorderWidth * penScale);
    plot.m_border = wxPlotRoundHalfAway(saved.border * penScale);
    // The cursor marker is square; only its width counts.
    const int cursor = wxPlotClampToPixel(saved.cursorSize.x * penScale);
    plot.SetCursorSize(cursor);
    // Dots and markers keep the shape and proportion they have on a bitmap
    // (the screen, an image, a print preview) on a printer too.
    for (const RenderState::DrawerScale& d : saved.drawers) {
        if (d.drawer) {
            d.drawer->SetPenScale(penScale);
            d.drawer->SetScreenShapedMarks(true);
        }
    }
}

wxFont wxPlotCtrl::WholePlotLayout::ScaleFonts(wxDC& dc, double fontScale)
{
    wxPlotCtrl& plot = m_plot;
    const RenderState& saved = m_saved;
    // The fonts go straight into the drawers and members and are measured
    // on the target: the font setters would lay the windows out, send view
    // notifications and could open a font-error box in the middle of a print.
    const wxFont scaledAxisFont = ScaledFont(saved.axisFont, fontScale);
    plot.m_xAxisDrawer->SetTickFont(scaledAxisFont);
    plot.m_yAxisDrawer->SetTickFont(scaledAxisFont);
    plot.MeasureAxisFont(scaledAxisFont, &dc);

    const wxFont scaledLabelFont = ScaledFont(saved.axisLabelFont, fontScale);
    plot.m_xAxisDrawer->SetLabelFont(scaledLabelFont);
    plot.m_yAxisDrawer->SetLabelFont(scaledLabelFont);
    {
        const wxSize xs = TextSize(dc, plot.m_xLabel.empty() ? wxString("X - Axis") : plot.m_xLabel, scaledLabelFont);
        plot.m_xLabelRect.width = xs.x;
        plot.m_xLabelRect.height = xs.y;
        // The y label is drawn turned by 90 degrees.
        const wxSize ys = TextSize(dc, plot.m_yLabel.empty() ? wxString("Y - Axis") : plot.m_yLabel, scaledLabelFont);
        plot.m_yLabelRect.width = ys.y;
        plot.m_yLabelRect.height = ys.x;
    }

    plot.m_titleFont = ScaledFont(saved.titleFont, fontScale);
    {
        const wxSize ts = TextSize(dc, plot.m_title.empty() ? wxString("Title") : plot.m_title, plot.m_titleFont);
        plot.m_titleRect.width = ts.x;
        plot.m_titleRect.height = ts.y;
    }

    // The key scales its own font and the layout round its sample lines.
    plot.m_keyDrawer->SetFontScale(fontScale);
    return scaledAxisFont;
}

void wxPlotCtrl::WholePlotLayout::PlaceTicks(wxDC& dc, const wxFont& scaledAxisFont)
{
    wxPlotCtrl& plot = m_plot;
    // The tick step and label format stay those of the screen, so that the
    // page shows the screen's ticks, placed for the new zoom. Where the
    // target is too small for that step (neighbouring labels would run
    // together), the tick rule chooses the step for the target.
    plot.CalcXAxisTickPositions();
    if (TickLabelsCollide(dc, scaledAxisFont, plot.m_xAxisTickPositions, plot.m_xAxisTickLabels, true)) {
        plot.AutoCalcTicks(true);
        plot.CalcXAxisTickPositions();
    }
    plot.CalcYAxisTickPositions();
    if (TickLabelsCollide(dc, scaledAxisFont, plot.m_yAxisTickPositions, plot.m_yAxisTickLabels, false)) {
        plot.AutoCalcTicks(false);
        plot.CalcYAxisTickPositions();
    }
}

wxPlotCtrl::WholePlotLayout::~WholePlotLayout()
{
    // The control is put back exactly as it was, so its windows' drawings
    // are still right: no layout and no redraw is needed.
    if (m_active) {
        m_plot.RestoreRenderState(m_saved);
        m_plot.EndBatch(false);
    }
}

bool wxPlotCtrl::WholePlotLayout::Draw(wxDC* dc, const wxPoint& corner, const wxRect& part)
{
    if (!m_active || !dc || !dc->IsOk())
        return true;
    bool exact = true;
    wxPlotCtrl& plot = m_plot;
    const wxPoint origin = dc->GetDeviceOrigin();
    const int x = origin.x + corner.x, y = origin.y + corner.y;
    if (m_drawable) {
        // Large fonts in a small target must not spill over the rest of the
        // page. The area sets and removes a clipping of its own (its curves
        // are clipped to it geometrically), so the clipping is set again for
        // the texts drawn after it.
        dc->SetDeviceOrigin(x, y);
        dc->SetClippingRegion(0, 0, m_size.x, m_size.y);

        dc->SetDeviceOrigin(x + plot.m_xAxisRect.x, y + plot.m_xAxisRect.y);
        if (plot.m_showXAxis)
            plot.DrawXAxis(dc, false);

        dc->SetDeviceOrigin(x + plot.m_yAxisRect.x, y + plot.m_yAxisRect.y);
        if (plot.m_showYAxis)
            plot.DrawYAxis(dc, false);

        wxRect area = plot.m_areaClientRect;
        if (!part.IsEmpty())
            area.Intersect(wxRect(part.x - plot.m_areaRect.x, part.y - plot.m_areaRect.y, part.width, part.height));
        if (!area.IsEmpty()) {
            dc->SetDeviceOrigin(x + plot.m_areaRect.x, y + plot.m_areaRect.y);
            // On a bitmap the area gets the screen's pixel-exact drawing
            // (border corners included); a printer keeps its smoothing.
            const wxDCFastPath pixelExact(dc);
            wxPlotDrawPass pass(plot, dc);
            pass.WatchPieces();
            plot.DrawAreaWindow(dc, area);
            exact = pass.IsExact();
        }

        dc->SetDeviceOrigin(x, y);
        dc->DestroyClippingRegion();
        dc->SetClippingRegion(0, 0, m_size.x, m_size.y);
        plot.DrawTitleAndLabels(dc);
        dc->DestroyClippingRegion();
    }
    dc->SetDeviceOrigin(x, y);
    return exact;
}

wxPlotCtrl::RenderState wxPlotCtrl::SaveRenderState() const
{
    RenderState state;
    state.axisFont = GetAxisFont();
    state.axisLabelFont = GetAxisLabelFont();
    state.titleFont = m_titleFont;
    state.keyFontScale = m_keyDrawer->GetFontScale();
    state.areaBorderWidth = m_areaBorderWidth;
    state.border = m_border;
    state.cursorSize = GetCursorSize();
    state.axisFontCharWidth = m_axisFontCharWidth;
    state.axisFontCharHeight = m_axisFontCharHeight;
    state.yAxisTextWidth = m_yAxisTextWidth;

    wxPlotDrawerBase* const drawers[] = {m_curveDrawer.get(), m_dataCurveDrawer.get(), m_markerDrawer.get(),
                                         m_keyDrawer.get()};
    static_assert(sizeof(drawers) / sizeof(drawers[0]) == sizeof(state.drawers) / sizeof(state.drawers[0]),
                  "one saved scale per drawer");
    for (size_t i = 0; i < sizeof(drawers) / sizeof(drawers[0]); ++i) {
        RenderState::DrawerScale& d = state.drawers[i];
        d.drawer = drawers[i];
        if (d.drawer) {
            d.penScale = d.drawer->GetPenScale();
            d.screenShapedMarks = d.drawer->HasScreenShapedMarks();
        }
    }

    state.clientRect = m_clientRect;
    state.xAxisRect = m_xAxisRect;
    state.yAxisRect = m_yAxisRect;
    state.areaRect = m_areaRect;
    state.areaClientRect = m_areaClientRect;
    state.titleRect = m_titleRect;
    state.xLabelRect = m_xLabelRect;
    state.yLabelRect = m_yLabelRect;
    state.zoomX = m_zoomX;
    state.zoomY = m_zoomY;
    state.viewRect = m_viewRect;

    state.xTickPositions = m_xAxisTickPositions;
    state.yTickPositions = m_yAxisTickPositions;
    state.xTickLabels = m_xAxisTickLabels;
    state.yTickLabels = m_yAxisTickLabels;
    state.xTickStep = m_xAxisTickStep;
    state.yTickStep = m_yAxisTickStep;
    state.xTickCount = m_xAxisTickCount;
    state.yTickCount = m_yAxisTickCount;
    state.xTickFormat = m_xAxisTickFormat;
    state.yTickFormat = m_yAxisTickFormat;
    state.redrawType = m_redrawType;
    return state;
}

void wxPlotCtrl::RestoreRenderState(const RenderState& state)
{
    // Straight into the drawers and members: the font setters would lay
    // the windows out and notify.
    m_xAxisDrawer->SetTickFont(state.axisFont);
    m_yAxisDrawer->SetTickFont(state.axisFont);
    m_xAxisDrawer->SetLabelFont(state.axisLabelFont);
    m_yAxisDrawer->SetLabelFont(state.axisLabelFont);
    m_titleFont = state.titleFont;
    m_keyDrawer->SetFontScale(state.keyFontScale);
    m_areaBorderWidth = state.areaBorderWidth;
    m_border = state.border;
    m_cursorMarker.SetSize(state.cursorSize);
    m_axisFontCharWidth = state.axisFontCharWidth;
    m_axisFontCharHeight = state.axisFontCharHeight;
    m_yAxisTextWidth = state.yAxisTextWidth;
    for (const RenderState::DrawerScale& d : state.drawers) {
        if (d.drawer) {
            d.drawer->SetPenScale(d.penScale);
            d.drawer->SetScreenShapedMarks(d.screenShapedMarks);
        }
    }

    m_clientRect = state.clientRect;
    m_xAxisRect = state.xAxisRect;
    m_yAxisRect = state.yAxisRect;
    m_areaRect = state.areaRect;
    m_areaClientRect = state.areaClientRect;
    m_titleRect = state.titleRect;
    m_xLabelRect = state.xLabelRect;
    m_yLabelRect = state.yLabelRect;
    m_zoomX = state.zoomX;
    m_zoomY = state.zoomY;
    m_viewRect = state.viewRect;

    m_xAxisTickPositions = state.xTickPositions;
    m_yAxisTickPositions = state.yTickPositions;
    m_xAxisTickLabels = state.xTickLabels;
    m_yAxisTickLabels = state.yTickLabels;
    m_xAxisTickStep = state.xTickStep;
    m_yAxisTickStep = state.yTickStep;
    m_xAxisTickCount = state.xTickCount;
    m_yAxisTickCount = state.yTickCount;
    m_xAxisTickFormat = state.xTickFormat;
    m_yAxisTickFormat = state.yTickFormat;
    m_redrawType = state.redrawType;
}
