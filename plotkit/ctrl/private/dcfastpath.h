// Private to the plot kit: the drawers and the control use it; embedders
// never include it (its stages change with the drawing's speed work).
//
// The drawers' view of the fast drawing path: the path itself, the merging
// of column runs, the software canvas and the sink that chooses between
// them. Each has its own header; this one brings them together.
#pragma once

#include "plotkit/ctrl/private/fastpath.h"
#include "plotkit/ctrl/private/columnruns.h"
#include "plotkit/ctrl/private/pixelcanvas.h"
#include "plotkit/ctrl/private/plotsink.h"
