// Which points of a data curve a drawing looks at: shared by the drawing of
// a data curve and its answer to a pan.
#pragma once

#include <wx/geometry.h>

class wxPlotData;

// Which points: the index range [first, last) that can reach clip, both
// neighbours outside it included; false when none can.
bool wxPlotVisibleRange(wxPlotData& data, const wxRect2DDouble& clip, int& first, int& last);
