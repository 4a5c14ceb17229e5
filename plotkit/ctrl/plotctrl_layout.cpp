// wxPlotCtrl: layout of the title, label, axis and area bands, and the
// appearance setters (fonts and colours).
#include "plotkit/ctrl/plotctrl.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plotwindows.h"
#include "plotkit/data/genericbrush.h"
#include "plotkit/data/genericcolour.h"

namespace {

// Set only while SetAxisFont falls back to the stock font, so that a failure
// of the fallback itself does not fall back again.
bool s_axisFontFallback = false;

// No window and no area is ever laid out with less than this many pixels on
// a side, however small the control gets.
const int s_minPartSize = 4;

wxColour ToOpaqueColour(const wxGenericColour& colour)
{
    if (!colour.Ok())
        return *wxBLACK;
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
}

} // namespace

void wxPlotCtrl::OnSize(wxSizeEvent&)
{
    LayoutPlot(wxRect(0, 0, 0, 0), true);
}

void wxPlotCtrl::UpdateAreaClientRect()
{
    int w = 10, h = 10;
    if (m_areaWin)
        m_areaWin->GetClientSize(&w, &h);
    m_areaClientRect = wxRect(0, 0, std::max(w, 10), std::max(h, 10));
}

void wxPlotCtrl::CalcLayoutGeometry(int cw, int ch, int s)
{
    const int W = cw - s;
    const int H = ch - s;
    m_clientRect = wxRect(0, 0, W, H);

    // The texts sit at the margin the layout gives them (title at y = border,
    // y label at x = border), so a layout gives the same result every time.
    m_titleRect.y = m_border;
    m_yLabelRect.x = m_border;

    wxRect T(0, 0, 1, 1), X(0, 0, 1, 1), Y(0, 0, 1, 1);
    if (m_showTitle) {
        T = m_titleRect;
        T.Inflate(m_border, m_border);
        T.height -= m_border;
    }
    if (m_showXAxisLabel) {
        X = m_xLabelRect;
        X.Inflate(m_border, m_border);
    }
    if (m_showYAxisLabel) {
        Y = m_yLabelRect;
        Y.Inflate(m_border, m_border);
    }

    const int c = m_axisFontCharHeight / 2;
    const int yw = m_showYAxis ? m_yAxisTextWidth : 1;
    const int xh = m_showXAxis ? m_axisFontCharHeight : c;

    const int top = T.y + T.height - 1;
    const int left = Y.x + Y.width - 1;

    m_yAxisRect = wxRect(left, top, yw, std::max(s_minPartSize, H - top - xh - X.height + c));
    m_xAxisRect =
        wxRect(left + yw - 1, top + m_yAxisRect.height - c, std::max(s_minPartSize, W - left - yw), xh);
    m_areaRect = wxRect(left + yw + c - 1, top + c, std::max(s_minPartSize, W - left - yw - 2 * c),
                        std::max(s_minPartSize, H - top - xh - X.height - c));

    m_titleRect.x = m_areaRect.x + (m_areaRect.width - m_titleRect.width) / 2;
    m_xLabelRect.x = m_areaRect.x + m_areaRect.width / 2 - m_xLabelRect.width / 2;
    m_xLabelRect.y = m_xAxisRect.y + m_xAxisRect.height + m_border - 1;
    m_yLabelRect.y = m_areaRect.y + m_areaRect.height / 2 - m_yLabelRect.height / 2;
}

void wxPlotCtrl::PlaceChildWindows(int s)
{
    // A control narrower or lower than a scroll bar is thick leaves no room
    // for the bars' length: they get none rather than a negative one.
    const int W = std::max(0, m_clientRect.width);
    const int H = std::max(0, m_clientRect.height);
    m_yScrollbar->SetSize(W, 0, s, H);
    m_xScrollbar->SetSize(0, H, W, s);

    m_yAxisWin->Show(m_showYAxis);
    m_xAxisWin->Show(m_showXAxis);
    if (m_showYAxis)
        m_yAxisWin->SetSize(m_yAxisRect);
    if (m_showXAxis)
        m_xAxisWin->SetSize(m_xAxisRect);
    m_areaWin->SetSize(m_areaRect);
}

void wxPlotCtrl::LayoutPlot(const wxRect& rect, bool setWindows)
{
    DoLayoutPlot(rect, setWindows, true);
}

void wxPlotCtrl::DoLayoutPlot(const wxRect& rect, bool setWindows, bool notify)
{
    if (!m_yScrollbar)
        return;

    // Painting is blocked while the parts move; flags already pending stay.
    m_redrawType |= wxPLOTCTRL_REDRAW_BLOCKED;

    int cw = 0, ch = 0;
    if (rect == wxRect(0, 0, 0, 0)) {
        UpdateAreaClientRect();
        GetClientSize(&cw, &ch);
    } else {
        cw = rect.width;
        ch = rect.height;
    }
    if (cw < 2 || ch < 2)
        return;

    const int s = m_yScrollbar->GetSize().GetWidth();
    CalcLayoutGeometry(cw, ch, s);

    if (setWindows) {
        PlaceChildWindows(s);
        UpdateAreaClientRect();
    } else {
        m_areaClientRect = wxRect(0, 0, m_areaRect.width, m_areaRect.height);
    }

    // The new area shows what was asked for, not the previous area's snap of
    // it: resizing and resizing back gives the view back exactly.
    RestoreAskedView();

    double zx = m_areaClientRect.width / m_viewRect.m_width;
    double zy = m_areaClientRect.height / m_viewRect.m_height;
    if (!IsFinite(zx, wxT("Plot zoom is NaN")) || !IsFinite(zy, wxT("Plot zoom is NaN")))
        return;

    if (m_fixAspectRatio) {
        FixAspectRatio(&zx, &zy, &m_viewRect.m_x, &m_viewRect.m_y);
        m_viewRect.m_width = m_areaClientRect.width / zx;
        m_viewRect.m_height = m_areaClientRect.height / zy;
    }

    m_zoomX = zx;
    m_zoomY = zy;

    m_redrawType &= ~wxPLOTCTRL_REDRAW_BLOCKED;
    Redraw(wxPLOTCTRL_REDRAW_PLOT);
    // The zoom changed with the area, and with it the bars' ranges.
    if (m_batchCount == 0)
        AdjustScrollBars();

    // Sent once the redraw has snapped the view to whole tick pixels, so
    // that listeners see the view that is shown.
    if (notify)
        SendPlotEvent(wxEVT_PLOTCTRL_VIEW_CHANGED, m_activeCurve, m_activeIndex);
}

// ---------------------------------------------------------------------------
// Title and labels
// ---------------------------------------------------------------------------

void wxPlotCtrl::MeasureText(const wxString& text, const wxString& placeholder, const wxFont& font,
                             wxRect& rect, bool turned)
{
    // An empty text keeps the room of its placeholder, so that the layout
    // does not jump when the text is cleared.
    int w = 0, h = 0;
    GetTextExtent(text.empty() ? placeholder : text, &w, &h, NULL, NULL, font.IsOk() ? &font : NULL);
    if (turned) {
        rect.width = h;
        rect.height = w;
    } else {
        rect.width = w;
        rect.height = h;
    }
}

void wxPlotCtrl::SetPlotTitle(const wxString& title)
{
    MeasureText(title, wxT("Title"), m_titleFont, m_titleRect, false);
    m_title = title;
    Refresh(true);
    LayoutPlot(wxRect(0, 0, 0, 0), true);
}

void wxPlotCtrl::SetXAxisLabel(const wxString& label)
{
    MeasureText(label, wxT("X - Axis"), GetAxisLabelFont(), m_xLabelRect, false);
    m_xLabel = label;
    Refresh(true);
    LayoutPlot(wxRect(0, 0, 0, 0), true);
}

void wxPlotCtrl::SetYAxisLabel(const wxString& label)
{
    MeasureText(label, wxT("Y - Axis"), GetAxisLabelFont(), m_yLabelRect, true);
    m_yLabel = label;
    Refresh(true);
    LayoutPlot(wxRect(0, 0, 0, 0), true);
}

void wxPlotCtrl::SetPlotTitleFont(const wxFont& font)
{
    if (!font.IsOk())
        return;
    m_titleFont = font;
    SetPlotTitle(m_title);
}

void wxPlotCtrl::SetPlotTitleColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    m_titleColour = colour;
    SetPlotTitle(m_title);
}

void wxPlotCtrl::SetAxisLabelFont(const wxFont& font)
{
    if (!font.IsOk())
        return;
    if (m_xAxisDrawer)
        m_xAxisDrawer->SetLabelFont(font);
    if (m_yAxisDrawer)
        m_yAxisDrawer->SetLabelFont(font);
    SetXAxisLabel(m_xLabel);
    SetYAxisLabel(m_yLabel);
}

wxFont wxPlotCtrl::GetAxisLabelFont() const
{
    return m_xAxisDrawer ? m_xAxisDrawer->GetLabelFont() : *wxSWISS_FONT;
}

void wxPlotCtrl::SetAxisLabelColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    if (m_xAxisDrawer)
        m_xAxisDrawer->SetLabelColour(wxGenericColour(colour));
    if (m_yAxisDrawer)
        m_yAxisDrawer->SetLabelColour(wxGenericColour(colour));
    SetXAxisLabel(m_xLabel);
    SetYAxisLabel(m_yLabel);
}

wxColour wxPlotCtrl::GetAxisLabelColour() const
{
    return m_xAxisDrawer ? ToOpaqueColour(m_xAxisDrawer->GetLabelColour()) : *wxBLACK;
}

// ---------------------------------------------------------------------------
// Tick labels
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetAxisFont(const wxFont& font)
{
    if (!font.IsOk())
        return;

    if (m_xAxisDrawer)
        m_xAxisDrawer->SetTickFont(font);
    if (m_yAxisDrawer)
        m_yAxisDrawer->SetTickFont(font);

    if (!MeasureAxisFont(font, NULL)) {
        wxMessageBox(wxT("Can't determine the font size for the axis.\nReverting to a default font."),
                     wxT("Font error"), wxOK | wxICON_ERROR, this);
        if (!s_axisFontFallback) {
            s_axisFontFallback = true;
            SetAxisFont(*wxNORMAL_FONT);
            s_axisFontFallback = false;
        }
    }

    LayoutPlot(wxRect(0, 0, 0, 0), true);
    Redraw(wxPLOTCTRL_REDRAW_XAXIS | wxPLOTCTRL_REDRAW_YAXIS);
}

wxFont wxPlotCtrl::GetAxisFont() const
{
    return m_xAxisDrawer ? m_xAxisDrawer->GetTickFont() : GetFont();
}

void wxPlotCtrl::SetAxisColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    if (m_xAxisDrawer)
        m_xAxisDrawer->SetTickColour(wxGenericColour(colour));
    if (m_yAxisDrawer)
        m_yAxisDrawer->SetTickColour(wxGenericColour(colour));
    Redraw(wxPLOTCTRL_REDRAW_XAXIS | wxPLOTCTRL_REDRAW_YAXIS);
}

wxColour wxPlotCtrl::GetAxisColour() const
{
    return m_xAxisDrawer ? ToOpaqueColour(m_xAxisDrawer->GetTickColour()) : *wxBLACK;
}

// ---------------------------------------------------------------------------
// Key
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetKeyFont(const wxFont& font)
{
    if (!font.IsOk() || !m_keyDrawer)
        return;
    m_keyDrawer->SetFont(font);
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

wxFont wxPlotCtrl::GetKeyFont() const
{
    return m_keyDrawer ? m_keyDrawer->GetFont() : *wxNORMAL_FONT;
}

void wxPlotCtrl::SetKeyColour(const wxColour& colour)
{
    if (!colour.IsOk() || !m_keyDrawer)
        return;
    m_keyDrawer->SetFontColour(wxGenericColour(colour));
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

wxColour wxPlotCtrl::GetKeyColour() const
{
    return m_keyDrawer ? ToOpaqueColour(m_keyDrawer->GetFontColour()) : *wxBLACK;
}

void wxPlotCtrl::SetKeyPosition(const wxPoint& percent, bool inside)
{
    if (!m_keyDrawer)
        return;
    m_keyDrawer->SetKeyPosition(percent);
    m_keyDrawer->SetKeyInside(inside);
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

wxPoint wxPlotCtrl::GetKeyPosition() const
{
    return m_keyDrawer ? m_keyDrawer->GetKeyPosition() : wxPoint(100, 100);
}

bool wxPlotCtrl::IsKeyInside() const
{
    return m_keyDrawer ? m_keyDrawer->IsKeyInside() : true;
}

// ---------------------------------------------------------------------------
// Border, grid, background
// ---------------------------------------------------------------------------

void wxPlotCtrl::SetBorderColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    m_borderColour = colour;
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

void wxPlotCtrl::SetGridColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return;
    if (m_areaWin)
        m_areaWin->SetForegroundColour(colour);
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

wxColour wxPlotCtrl::GetGridColour() const
{
    return m_areaWin ? m_areaWin->GetForegroundColour() : *wxLIGHT_GREY;
}

bool wxPlotCtrl::SetBackgroundColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return false;

    if (m_areaWin)
        m_areaWin->SetBackgroundColour(colour);
    if (m_xAxisWin)
        m_xAxisWin->SetBackgroundColour(colour);
    if (m_yAxisWin)
        m_yAxisWin->SetBackgroundColour(colour);

    const wxGenericBrush brush(wxGenericColour(colour), wxBRUSHSTYLE_SOLID);
    if (m_xAxisDrawer)
        m_xAxisDrawer->SetBackgroundBrush(brush);
    if (m_yAxisDrawer)
        m_yAxisDrawer->SetBackgroundBrush(brush);

    wxWindow::SetBackgroundColour(colour);
    Redraw(wxPLOTCTRL_REDRAW_EVERYTHING);
    return true;
}

wxColour wxPlotCtrl::GetBackgroundColour() const
{
    return m_areaWin ? m_areaWin->GetBackgroundColour() : wxWindow::GetBackgroundColour();
}

void wxPlotCtrl::SetCrosshairCursor(bool useCrosshair)
{
    m_crosshairCursor = useCrosshair;
    if (m_areaWin)
        m_areaWin->m_lastMousePos = wxPoint(-1, -1);
    Redraw(wxPLOTCTRL_REDRAW_AREA);
}

namespace {

// Width and leading of text in font as dc (or win, when dc is null) draws
// it.
int TextWidth(const wxWindow* win, const wxDC* dc, const wxString& text, const wxFont& font, wxCoord* height = NULL,
              wxCoord* descent = NULL)
{
    wxCoord w = 0, h = 0, d = 0, leading = 0;
    if (dc)
        dc->GetTextExtent(text, &w, &h, &d, &leading, &font);
    else
        win->GetTextExtent(text, &w, &h, &d, &leading, &font);
    if (height)
        *height = h;
    if (descent)
        *descent = d;
    return w + leading;
}

} // namespace

bool wxPlotCtrl::MeasureAxisFont(const wxFont& font, const wxDC* dc)
{
    // Measured as the target draws it: the window, or the page or image of a
    // whole-plot rendering.
    wxCoord h = 0, descent = 0;
    m_axisFontCharWidth = TextWidth(this, dc, wxT("5"), font, &h, &descent);
    m_axisFontCharHeight = h + descent;
    const int base = TextWidth(this, dc, wxT("-5.5e+555"), font);
    // A rendering measures for its own target only; the window's own
    // measure stays for when it is laid out again.
    if (!dc)
        m_yAxisBaseWidth = base;
    m_yAxisTextWidth = std::max(base, YAxisLabelsWidth(font, dc));
    if (m_axisFontCharWidth < 2 || m_axisFontCharHeight < 2) {
        m_axisFontCharWidth = 6;
        m_axisFontCharHeight = 12;
        return false;
    }
    return true;
}

int wxPlotCtrl::YAxisLabelsWidth(const wxFont& font, const wxDC* dc) const
{
    // The labels start two pixels in; as many are kept free on the other
    // side.
    int widest = 0;
    if (dc) {
        for (const wxString& label : m_yAxisTickLabels)
            widest = std::max(widest, TextWidth(this, dc, label, font));
        return widest > 0 ? widest + 4 : 0;
    }
    // On the window the same label in the same font always measures the
    // same.
    const size_t kMaxRemembered = 1024;
    LabelWidths& cache = m_labelWidths;
    if (!(cache.font == font) || cache.widths.size() > kMaxRemembered) {
        cache.font = font;
        cache.widths.clear();
    }
    for (const wxString& label : m_yAxisTickLabels) {
        auto known = cache.widths.find(label);
        if (known == cache.widths.end())
            known = cache.widths.emplace(label, TextWidth(this, NULL, label, font)).first;
        widest = std::max(widest, known->second);
    }
    return widest > 0 ? widest + 4 : 0;
}

void wxPlotCtrl::FitYAxisToLabels()
{
    if (m_fittingYAxis || !m_showYAxis || !m_yAxisDrawer || !m_areaWin || m_batchCount != 0)
        return;
    // Only for ticks computed for the windows as they are (not for a
    // rendering's target, nor for an area size set by hand).
    if (m_areaWin->GetClientSize() != m_areaClientRect.GetSize())
        return;
    // Labels too wide for half the control do not take the area's room:
    // the axis leaves them out.
    const int labels = std::min(YAxisLabelsWidth(m_yAxisDrawer->GetTickFont(), NULL), m_clientRect.width / 2);
    const int width = std::max(m_yAxisBaseWidth, labels);
    if (width == m_yAxisTextWidth)
        return;
    m_yAxisTextWidth = width;
    // The area's height, and with it the y labels, stay as they are: the
    // new layout needs no further fitting. The view is the same, so nobody
    // is told.
    m_fittingYAxis = true;
    DoLayoutPlot(wxRect(0, 0, 0, 0), true, false);
    m_fittingYAxis = false;
    Refresh(true);
}
