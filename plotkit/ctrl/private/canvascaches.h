// Private to the plot kit.
//
// The caches the software canvases of one owner share.
#pragma once

#include "plotkit/ctrl/private/linerasterizer.h"
#include "plotkit/ctrl/private/pixelcanvas.h"

#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <vector>

// The caches the canvases of one owner share: the pen shapes with their step
// tables, one pixel array of a normal area and the image a flush copies
// through. A plot control owns one set; a canvas given none has its own.
struct wxDCCanvasCaches {
    std::vector<std::unique_ptr<dcraster::LineShape>> shapes;
    unsigned* pixels = nullptr;
    bool pixelsInUse = false;
    std::vector<wxDCPixelCanvas::Op> deferred;  // room for the pieces held back
    bool deferredInUse = false;
    wxImage image;
    dcraster::LineRasterizer rasterizer;
    std::vector<std::unique_ptr<dcraster::LineRasterizer>> bandRasterizers;  // one a band of rows

    ~wxDCCanvasCaches() { std::free(pixels); }
};
