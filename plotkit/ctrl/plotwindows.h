// The plot control's child windows: the plotting area and the two axis
// windows. They are thin: each keeps a bitmap of its last drawing, repaints
// from it, asks the owning control to rebuild it when the control has flagged
// it stale, and hands every mouse and keyboard event to the control.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/region.h>
#include <wx/window.h>

class wxPlotCtrl;
class WXDLLIMPEXP_FWD_CORE wxMemoryDC;

// Orientation of an axis window.
enum {
    wxPLOTCTRL_X_AXIS = 0x0020,
    wxPLOTCTRL_Y_AXIS = 0x0200
};

class wxPlotCtrlArea : public wxWindow {
public:
    wxPlotCtrlArea() { Init(); }
    wxPlotCtrlArea(wxWindow* parent, wxWindowID id)
    {
        Init();
        (void)Create(parent, id);
    }

    bool Create(wxWindow* parent, wxWindowID id);

    // Rebuilds the cached drawing of rect (area pixels); the whole area when
    // the bitmap had to be made anew.
    void CreateBitmap(const wxRect& rect);

    // Brings the damaged part (area pixels) of the cached drawing up to
    // date, drawing only what is not valid yet: a window far larger than
    // the screen only ever draws what is exposed.
    void UpdateBitmap(const wxRegion& damaged);

    // What a paint of the damaged part (area pixels) does to the cached
    // drawing before copying it: a redraw of the whole area asked for
    // forgets what it holds, then the damaged part is drawn where it is not
    // valid. Nothing while the owner blocks painting.
    void PrepareBitmap(const wxRegion& damaged);

    // Forgets what the cached drawing holds; the next paint redraws what it
    // shows.
    void InvalidateBitmap() { m_validRegion.Clear(); }

    // Moves the cached drawing by (dx, dy) pixels: what held the drawing
    // still holds it where it went, the rest and `stale` are to be drawn.
    void ScrollBitmap(int dx, int dy, const wxRegion& stale);

    // Makes the bitmap a scroll moves the pixels into, the cached drawing's
    // size, unless it is there: a pan drag's press makes it, so that the
    // drag's first motion does not wait for fresh memory.
    void PrepareScroll();

    wxPlotCtrl* GetOwner() const { return m_owner; }

    // The rubber band being dragged and the last mouse position, both in
    // area pixels; written by the owner's mouse handling.
    const wxRect& GetMouseRect() const { return m_mouseRect; }
    void SetMouseRect(const wxRect& rect) { m_mouseRect = rect; }
    const wxPoint& GetLastMousePosition() const { return m_lastMousePos; }
    void SetLastMousePosition(const wxPoint& pt) { m_lastMousePos = pt; }

    // The cached drawing (not Ok before the first flagged paint).
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    wxBitmap& GetBitmap() { return m_bitmap; }

    // Detaches the window from its owner: it then paints nothing and
    // ignores input. The owner calls it while it is being destroyed.
    void DetachOwner() { m_owner = NULL; }

    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

protected:
    void Init();
    // Draws one piece of the cached drawing on mdc, which holds the bitmap.
    void DrawPiece(wxMemoryDC& mdc, const wxRect& piece, const wxRect& clientRect);

    wxRect m_mouseRect;
    wxPoint m_lastMousePos;
    // False after the mouse left the window: no crosshair is shown then.
    bool m_crosshairShown = true;
    wxBitmap m_bitmap;
    // The bitmap a scroll draws the moved pixels into, then swapped in.
    wxBitmap m_spare;
    // The part of m_bitmap that holds the current drawing.
    wxRegion m_validRegion;
    wxPlotCtrl* m_owner;

    friend class wxPlotCtrl;

private:
    wxDECLARE_CLASS(wxPlotCtrlArea);
    wxDECLARE_EVENT_TABLE();
};

class wxPlotCtrlAxis : public wxWindow {
public:
    wxPlotCtrlAxis() { Init(); }
    wxPlotCtrlAxis(wxWindow* parent, wxWindowID id, int style = wxPLOTCTRL_X_AXIS)
    {
        Init();
        (void)Create(parent, id, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, int style = wxPLOTCTRL_X_AXIS);

    // Rebuilds the cached drawing of the axis.
    void CreateBitmap();

    bool IsXAxis() const { return (m_axisStyle & wxPLOTCTRL_X_AXIS) != 0; }
    wxPlotCtrl* GetOwner() const { return m_owner; }

    const wxPoint& GetLastMousePosition() const { return m_lastMousePos; }
    void SetLastMousePosition(const wxPoint& pt) { m_lastMousePos = pt; }

    const wxBitmap& GetBitmap() const { return m_bitmap; }

    void DetachOwner() { m_owner = NULL; }

    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

protected:
    void Init();

    wxPoint m_lastMousePos;
    int m_axisStyle;
    wxBitmap m_bitmap;
    // The bitmap a scroll draws the moved pixels into, then swapped in.
    wxBitmap m_spare;
    wxPlotCtrl* m_owner;

    friend class wxPlotCtrl;

private:
    wxDECLARE_CLASS(wxPlotCtrlAxis);
    wxDECLARE_EVENT_TABLE();
};
