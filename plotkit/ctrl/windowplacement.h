// Where a new top-level window opens: centred on another window, kept inside
// the work area of the display, and kept there when a window manager places
// new windows by a policy of its own.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// How long after being placed, and how many times, a window manager's own
// placement is undone: its moves come within moments of the window being
// shown; a user's drag comes later.
inline constexpr long wxPLOT_PLACEMENT_KEEP_MS = 2000;
inline constexpr int wxPLOT_PLACEMENT_MAX_CORRECTIONS = 3;
// Moves and size changes that follow each other this closely are one
// placement: the window is looked at this long after the last of them.
inline constexpr int wxPLOT_PLACEMENT_SETTLE_MS = 100;

// The top-left corner that centres a window of the given size on rect, moved
// just enough to keep it inside workArea; where it is larger than the work
// area, its top-left corner stays inside.
wxPoint wxPlotCentredPosition(const wxSize& size, const wxRect& rect, const wxRect& workArea);

// The work area of the display that holds the centre of rect (in screen
// coordinates); of the display of fallback when no display holds it.
wxRect wxPlotWorkAreaOf(const wxRect& rect, const wxWindow* fallback = NULL);

// Moves window (at its final size, not yet shown) to be centred on rect in
// screen coordinates, inside the work area of the display that holds the
// centre of rect, and keeps it there for a moment after it is shown: some
// window managers (openbox among them) place a new window themselves and
// ignore the position it asks for, and the frame's thickness, which is part
// of the window's size, is known only once the window manager has framed it.
// So for a moment after the window is shown, whenever its position or size
// settles, the whole window, frame included, is centred again inside the work
// area.
void wxPlotPlaceCentredOn(wxTopLevelWindow* window, const wxRect& rect);
