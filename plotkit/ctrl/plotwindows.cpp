#include "plotkit/ctrl/plotwindows.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/plotctrl.h"

// ---------------------------------------------------------------------------
// wxPlotCtrlArea
// ---------------------------------------------------------------------------

namespace {

long long Area(const wxRect& r)
{
    return (long long)r.width * r.height;
}

// A region's rectangles come in bands of rows: what a pan draws again along
// an edge and where an edge cuts lines splits into several pieces stacked on
// about the same columns, and each piece drawn walks the points of all its
// columns. Such pieces are drawn as one (up to half as many pixels more than
// theirs), and so are pieces whose union adds no pixel. A piece drawn
// whole gives the pixels of a full redraw wherever it reaches.
std::vector<wxRect> MergedPieces(const wxRegion& region)
{
    std::vector<wxRect> pieces;
    for (wxRegionIterator it(region); it; ++it)
        pieces.push_back(it.GetRect());
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const wxRect& a = pieces[i];
                const wxRect& b = pieces[j];
                const wxRect u = wxRect(a).Union(b);
                const long long extra = Area(u) - Area(a) - Area(b);
                const int narrow = std::min(a.width, b.width);
                const bool sameColumns = u.width <= narrow + narrow / 4 + 8;
                if (extra <= 0 || (sameColumns && 2 * extra <= Area(a) + Area(b))) {
                    pieces[i] = u;
                    pieces.erase(pieces.begin() + j);
                    merged = true;
                }
            }
    }
    return pieces;
}

} // namespace

wxIMPLEMENT_CLASS(wxPlotCtrlArea, wxWindow);

wxBEGIN_EVENT_TABLE(wxPlotCtrlArea, wxWindow)
    EVT_ERASE_BACKGROUND(wxPlotCtrlArea::OnEraseBackground)
    EVT_PAINT(wxPlotCtrlArea::OnPaint)
    EVT_MOUSE_EVENTS(wxPlotCtrlArea::OnMouse)
    EVT_CHAR(wxPlotCtrlArea::OnChar)
    EVT_KEY_DOWN(wxPlotCtrlArea::OnKeyDown)
    EVT_KEY_UP(wxPlotCtrlArea::OnKeyUp)
    EVT_MOUSE_CAPTURE_LOST(wxPlotCtrlArea::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

void wxPlotCtrlArea::Init()
{
    m_mouseRect = wxRect(0, 0, 0, 0);
    m_lastMousePos = wxPoint(0, 0);
    m_owner = NULL;
}

bool wxPlotCtrlArea::Create(wxWindow* parent, wxWindowID id)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                          wxNO_BORDER | wxWANTS_CHARS | wxCLIP_CHILDREN, wxT("wxPlotCtrlArea")))
        return false;

    SetSizeHints(4, 4);
    m_owner = wxPlotClassCast<wxPlotCtrl>(parent);
    return true;
}

void wxPlotCtrlArea::CreateBitmap(const wxRect& rect)
{
    if (!m_owner)
        return;

    const wxRect clientRect = m_owner->GetAreaClientRect();
    wxRect refreshRect = rect.Intersect(clientRect);
    if (refreshRect.width <= 0 || refreshRect.height <= 0)
        return;

    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() != clientRect.width ||
        m_bitmap.GetHeight() != clientRect.height)
        refreshRect = clientRect;

    m_validRegion.Subtract(refreshRect);
    UpdateBitmap(wxRegion(refreshRect));
}

void wxPlotCtrlArea::UpdateBitmap(const wxRegion& damaged)
{
    if (!m_owner)
        return;

    const wxRect clientRect = m_owner->GetAreaClientRect();
    if (clientRect.width <= 0 || clientRect.height <= 0)
        return;

    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() != clientRect.width ||
        m_bitmap.GetHeight() != clientRect.height) {
        m_bitmap.Create(clientRect.width, clientRect.height, -1);
        m_validRegion.Clear();
    }

    wxRegion todo(damaged);
    todo.Intersect(clientRect);
    if (!m_validRegion.IsEmpty())
        todo.Subtract(m_validRegion);
    if (todo.IsEmpty())
        return;

    // Every rectangle is drawn whole with all its layers, so its pixels are
    // those of a full redraw (the strip redraws rely on the same).
    wxMemoryDC mdc(m_bitmap);
    wxDCFastPath::NoAntialias(mdc);
    for (const wxRect& piece : MergedPieces(todo))
        DrawPiece(mdc, piece, clientRect);
    mdc.SelectObject(wxNullBitmap);
    m_validRegion.Union(todo);
}

void wxPlotCtrlArea::ScrollBitmap(int dx, int dy, const wxRegion& stale)
{
    if (!m_owner || !m_bitmap.IsOk())
        return;
    const wxRect clientRect = m_owner->GetAreaClientRect();
    const int w = m_bitmap.GetWidth(), h = m_bitmap.GetHeight();
    if (std::abs(dx) >= w || std::abs(dy) >= h || m_validRegion.IsEmpty()) {
        m_validRegion.Clear();
        return;
    }
    PrepareScroll();
    {
        // Only the pixels that stay in the area are copied; the uncovered
        // rest is drawn anew before it is shown.
        wxMemoryDC from(m_bitmap), to(m_spare);
        const int sx = std::max(0, -dx), sy = std::max(0, -dy);
        to.Blit(sx + dx, sy + dy, w - std::abs(dx), h - std::abs(dy), &from, sx, sy);
    }
    std::swap(m_bitmap, m_spare);
    m_validRegion.Offset(dx, dy);
    m_validRegion.Intersect(clientRect);
    if (!stale.IsEmpty())
        m_validRegion.Subtract(stale);
}

void wxPlotCtrlArea::PrepareScroll()
{
    if (!m_bitmap.IsOk())
        return;
    const int w = m_bitmap.GetWidth(), h = m_bitmap.GetHeight();
    if (m_spare.IsOk() && m_spare.GetWidth() == w && m_spare.GetHeight() == h)
        return;
    m_spare.Create(w, h, -1);
    // The system hands fresh memory out page by page as it is first
    // written: filled once here, a full-screen area's first scroll cost
    // several motions' time.
    wxMemoryDC dc(m_spare);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

void wxPlotCtrlArea::DrawPiece(wxMemoryDC& mdc, const wxRect& piece, const wxRect& clientRect)
{
    // The toolkit's rasteriser cuts shapes at a vertical clipping edge a
    // little differently from where it draws them unclipped: the first and
    // last columns inside the clip may differ from a full redraw. The piece
    // is drawn with its clip a pixel wider on every side, and the pixels of
    // that ring are put back.
    const wxRect wide = wxRect(piece).Inflate(1).Intersect(clientRect);
    wxRegion ring(wide);
    ring.Subtract(piece);
    std::vector<std::pair<wxRect, wxBitmap>> kept;
    for (wxRegionIterator it(ring); it; ++it) {
        const wxRect r = it.GetRect();
        wxBitmap bitmap(r.width, r.height, -1);
        wxMemoryDC keep(bitmap);
        keep.Blit(0, 0, r.width, r.height, &mdc, r.x, r.y);
        keep.SelectObject(wxNullBitmap);
        kept.emplace_back(r, bitmap);
    }
    m_owner->DrawAreaWindow(&mdc, wide);
    for (auto& k : kept) {
        wxMemoryDC keep(k.second);
        mdc.Blit(k.first.x, k.first.y, k.first.width, k.first.height, &keep, 0, 0);
    }
    // A copy onto the context turns its smoothing back on.
    wxDCFastPath::NoAntialias(mdc);
}

void wxPlotCtrlArea::PrepareBitmap(const wxRegion& damaged)
{
    if (!m_owner || (m_owner->m_redrawType & wxPLOTCTRL_REDRAW_BLOCKED))
        return;
    if (m_owner->m_redrawType & wxPLOTCTRL_REDRAW_AREA) {
        // Cleared first, so that a redraw asked for while drawing survives.
        m_owner->m_redrawType &= ~wxPLOTCTRL_REDRAW_AREA;
        InvalidateBitmap();
    }
    UpdateBitmap(damaged);
}

void wxPlotCtrlArea::OnEraseBackground(wxEraseEvent&)
{
    // the cached bitmap covers the whole window
}

void wxPlotCtrlArea::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);

    if (!m_owner || (m_owner->m_redrawType & wxPLOTCTRL_REDRAW_BLOCKED))
        return;

    wxRegion damaged = GetUpdateRegion();
    damaged.Intersect(m_owner->GetAreaClientRect());
    PrepareBitmap(damaged);

    // Only the damaged rectangles are copied: the toolkit would otherwise
    // composite the whole bitmap, however little of it is exposed.
    if (m_bitmap.IsOk() && !damaged.IsEmpty()) {
        wxMemoryDC mdc(m_bitmap);
        for (wxRegionIterator it(damaged); it; ++it) {
            const wxRect r = it.GetRect();
            dc.Blit(r.x, r.y, r.width, r.height, &mdc, r.x, r.y);
        }
        mdc.SelectObject(wxNullBitmap);
    }

    // Overlays live on top of the cached plot and never enter the bitmap.
    if (m_owner->GetCrosshairCursor() && m_crosshairShown && m_owner->GetAreaClientRect().Contains(m_lastMousePos))
        m_owner->DrawCrosshairCursor(&dc, m_lastMousePos);

    m_owner->DrawMouseMarker(&dc, m_owner->GetAreaMouseMarker(), m_mouseRect);
}

void wxPlotCtrlArea::OnMouse(wxMouseEvent& event)
{
    if (m_owner)
        m_owner->ProcessAreaMouseEvent(event);
}

void wxPlotCtrlArea::OnChar(wxKeyEvent& event)
{
    if (m_owner)
        m_owner->ProcessAreaCharEvent(event);
}

void wxPlotCtrlArea::OnKeyDown(wxKeyEvent& event)
{
    if (m_owner)
        m_owner->ProcessAreaKeyDown(event);
}

void wxPlotCtrlArea::OnKeyUp(wxKeyEvent& event)
{
    if (m_owner)
        m_owner->ProcessAreaKeyUp(event);
}

void wxPlotCtrlArea::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another application grabbed the mouse or the window went away: the
    // drag ends.
    if (m_owner)
        m_owner->CaptureLost(this);
}

// ---------------------------------------------------------------------------
// wxPlotCtrlAxis
// ---------------------------------------------------------------------------

wxIMPLEMENT_CLASS(wxPlotCtrlAxis, wxWindow);

wxBEGIN_EVENT_TABLE(wxPlotCtrlAxis, wxWindow)
    EVT_ERASE_BACKGROUND(wxPlotCtrlAxis::OnEraseBackground)
    EVT_PAINT(wxPlotCtrlAxis::OnPaint)
    EVT_MOUSE_EVENTS(wxPlotCtrlAxis::OnMouse)
    EVT_CHAR(wxPlotCtrlAxis::OnChar)
    EVT_MOUSE_CAPTURE_LOST(wxPlotCtrlAxis::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

void wxPlotCtrlAxis::Init()
{
    m_lastMousePos = wxPoint(0, 0);
    m_axisStyle = wxPLOTCTRL_X_AXIS;
    m_owner = NULL;
}

bool wxPlotCtrlAxis::Create(wxWindow* parent, wxWindowID id, int style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                          wxNO_BORDER | wxWANTS_CHARS | wxCLIP_CHILDREN, wxT("wxPlotCtrlAxis")))
        return false;

    SetSizeHints(4, 4);
    m_axisStyle = style;
    m_owner = wxPlotClassCast<wxPlotCtrl>(parent);
    SetCursor(wxCursor(style == wxPLOTCTRL_Y_AXIS ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE));
    return true;
}

void wxPlotCtrlAxis::CreateBitmap()
{
    if (!m_owner)
        return;

    m_owner->UpdateAreaClientRect();

    const wxSize size = GetClientSize();
    if (size.x < 2 || size.y < 2)
        return;

    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() != size.x || m_bitmap.GetHeight() != size.y)
        m_bitmap.Create(size.x, size.y, -1);

    wxMemoryDC mdc(m_bitmap);
    wxDCFastPath::NoAntialias(mdc);
    if (IsXAxis())
        m_owner->DrawXAxis(&mdc, true);
    else
        m_owner->DrawYAxis(&mdc, true);
    mdc.SelectObject(wxNullBitmap);
}

void wxPlotCtrlAxis::OnEraseBackground(wxEraseEvent&)
{
}

void wxPlotCtrlAxis::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);

    if (!m_owner || (m_owner->m_redrawType & wxPLOTCTRL_REDRAW_BLOCKED))
        return;

    const int flag = IsXAxis() ? wxPLOTCTRL_REDRAW_XAXIS : wxPLOTCTRL_REDRAW_YAXIS;
    if (m_owner->m_redrawType & flag) {
        m_owner->m_redrawType &= ~flag;
        CreateBitmap();
    }

    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0, false);
}

void wxPlotCtrlAxis::OnMouse(wxMouseEvent& event)
{
    if (m_owner)
        m_owner->ProcessAxisMouseEvent(event);
}

void wxPlotCtrlAxis::OnChar(wxKeyEvent& event)
{
    if (m_owner)
        m_owner->ProcessAxisCharEvent(event);
}

void wxPlotCtrlAxis::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_owner)
        m_owner->CaptureLost(this);
}
