// Private to the plot kit: the drawers and the control's pan use it;
// embedders never include it.
//
// A pan drag moves the area's cached pixels by whole pixels. Each drawer
// answers for its own layer what the move damaged there: nothing, some
// pixels (its ink before the move, moved, and after it), or the whole area.
// The area only moves the pixels, unions the answers and draws them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/geometry.h>

#include "plotkit/ctrl/plottransform.h"

// The length of a tick mark drawn without the grid, pixels: the area draws
// its tick marks this long, and the pan draws them again along the edges.
const int wxPLOTCTRL_TICK_LENGTH = 10;

// One whole-pixel move of the area. Both views map from one origin (a pan
// drag's), so every value's pixel moves by (dx, dy) exactly; what differs
// is only where the area's edges cut the shapes.
struct wxPlotPan {
    wxPlotTransform was, now;
    wxRect2DDouble clipWas, clipNow;  // the whole area in plot units, before and after
    wxRect2DDouble viewWas, viewNow;  // the control's view rectangles
    wxRect area;                      // the area's pixels
    int dx = 0, dy = 0;
    // The area's pixels that the view before shows too, and those either
    // view shows, in the pixels after the move (see SetMove).
    wxRect both, either;
    // Pixels next to the edges the move runs across that are drawn again
    // whatever the drawers answer (border, tick marks and the cut of
    // short lines), before any drawer's own reach is added.
    int ring = 0;

    // The longest line, in pixels either way, that may be cut by an edge
    // the move crosses and still be moved: its differences stay within the
    // ring.
    static const int kShortLine = 8;
    // Where an edge cuts a line, the cut end is rounded to a pixel either
    // side of the edge.
    static const int kCutRounding = 2;
    // A line's ends are rounded to pixels: its ink may reach a pixel
    // farther at either end than its width says.
    static const int kEndRounding = 2;

    // The move by (moveX, moveY) of the area's pixels.
    void SetMove(const wxRect& pixels, int moveX, int moveY)
    {
        area = pixels;
        dx = moveX;
        dy = moveY;
        const wxRect moved(area.x - dx, area.y - dy, area.width, area.height);
        both = wxRect(area).Intersect(moved);
        either = wxRect(area).Union(moved);
    }

    // The pixels moved and not drawn again, for ink reaching `reach` beyond
    // the lines that make it (the ring grows by it).
    wxRect Kept(int reach) const
    {
        const int r = ring + reach;
        const int keptX = dx ? std::max(dx, 0) + r : 0, keptY = dy ? std::max(dy, 0) + r : 0;
        return wxRect(area.x + keptX, area.y + keptY, area.width - (dx ? r - std::min(dx, 0) : 0) - keptX,
                      area.height - (dy ? r - std::min(dy, 0) : 0) - keptY);
    }

    // Whether the line from (x0, y0) to (x1, y1), pixels of the view before
    // (unrounded), drawn `width` wide, lights the same pixels moved in the
    // view after, or differs only within the ring: it lies within the
    // pixels both views show, far outside them, or is short.
    bool LineMoves(double x0, double y0, double x1, double y1, int width) const
    {
        if (std::min(x0, x1) >= both.x && std::max(x0, x1) <= both.GetRight() && std::min(y0, y1) >= both.y &&
            std::max(y0, y1) <= both.GetBottom())
            return true;
        // A stroke's ink reaches its width beyond the line, and the rounding
        // of its ends beyond that.
        const double m = width + double(kEndRounding);
        if (std::max(x0, x1) < either.x - m || std::min(x0, x1) > either.GetRight() + m ||
            std::max(y0, y1) < either.y - m || std::min(y0, y1) > either.GetBottom() + m)
            return true;
        return std::abs(x1 - x0) <= kShortLine && std::abs(y1 - y0) <= kShortLine;
    }

    // The pixels after the move, within `kept`, where the line from (x0, y0)
    // to (x1, y1), pixels of the view before (unrounded), may be drawn
    // otherwise than its moved self: where its ink lies in either view,
    // reaching `reach` beyond the line and a pixel more either way for the
    // rounding of an end the edge cut. All of kept for a line not a number.
    wxRect LineInk(double x0, double y0, double x1, double y1, int reach, const wxRect& kept) const
    {
        if (kept.IsEmpty())
            return wxRect();
        if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
            return kept;
        const double m = reach + double(kEndRounding);
        const double l = std::max(std::min(x0, x1) - m + dx, double(kept.x));
        const double r = std::min(std::max(x0, x1) + m + dx, double(kept.GetRight()));
        const double t = std::max(std::min(y0, y1) - m + dy, double(kept.y));
        const double b = std::min(std::max(y0, y1) + m + dy, double(kept.GetBottom()));
        if (!(l <= r && t <= b))
            return wxRect();
        return wxRect(wxPoint(int(std::floor(l)), int(std::floor(t))), wxPoint(int(std::ceil(r)), int(std::ceil(b))));
    }

    // Whether the line, pixels of the view before, is cut only by edges the
    // move runs along (its ends within the columns both views show, in a
    // move sideways; within the rows, in a move up or down): those edges
    // stay where they were in plot units, so it is cut alike and moves
    // whole.
    bool OnlyAlongStillEdges(double x0, double y0, double x1, double y1) const
    {
        if (dy == 0)
            return std::min(x0, x1) >= both.x && std::max(x0, x1) <= both.GetRight();
        if (dx == 0)
            return std::min(y0, y1) >= both.y && std::max(y0, y1) <= both.GetBottom();
        return false;
    }
};

// What a move damaged, as the drawers answer it.
class wxPlotPanDamage {
public:
    // More pieces than this are not worth drawing one by one: the area is
    // drawn whole. Each piece walks the points of its own columns again;
    // bench/plotpan_bench's BM_LongDrag rows time the motions that stay
    // under it against the same drags drawn whole.
    static const size_t kMaxPieces = 32;

    // The layer cannot tell: the area is drawn whole.
    void RedrawWhole() { m_whole = true; }
    bool IsWhole() const { return m_whole; }

    // Pixels of the area after the move that are drawn again.
    void Add(const wxRect& pixels)
    {
        if (!pixels.IsEmpty())
            m_rects.push_back(pixels);
    }
    // An object's ink before the move (where the moved pixels hold it) and
    // after it (where it is to be).
    void AddMoved(const wxRect& before, const wxRect& after, const wxPlotPan& pan)
    {
        if (!before.IsEmpty())
            Add(wxRect(before.x + pan.dx, before.y + pan.dy, before.width, before.height));
        Add(after);
    }
    // Something along the edges across the move changes within this many
    // pixels beyond the ring.
    void ReachEdges(int reach) { m_edgeReach = std::max(m_edgeReach, reach); }
    int GetEdgeReach() const { return m_edgeReach; }

    const std::vector<wxRect>& GetRects() const { return m_rects; }
    std::vector<wxRect>& GetRects() { return m_rects; }

private:
    bool m_whole = false;
    int m_edgeReach = 0;
    std::vector<wxRect> m_rects;
};
