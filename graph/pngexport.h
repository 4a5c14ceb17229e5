// Drawn images as PNG files: 8-bit RGB, encoded a row at a time with libpng
// straight from the pixels that were drawn (the whole image, or one band of
// rows after another), and written so that a failure leaves no file and no
// changed old file behind.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/string.h>

#include <functional>

enum class PngWrite {
    Written,
    NoMemory,       // the pixels, the drawing or the encoding could not be had; nothing written
    WriteFailed,    // the file could not be written; any old file is as it was
    RestoreFailed,  // a file rewritten in place failed and could not be put back
};

// Whether a width x height image can be drawn: its pixels and what drawing
// on them takes beside. Asked before the toolkit makes them, which it
// cannot do without complaining when the memory is not there, and whose
// drawing ends the program rather than fail when it runs out.
bool ImagePixelsFit(int width, int height);

// Readies the bitmap just selected into dc for a drawing over all of it:
// false when its pixels could not be made (the toolkit's bitmap still says
// Ok then).
bool PrepareImagePixels(wxMemoryDC& dc);

// Whether everything drawn on dc since it was readied reached its pixels.
bool ImagePixelsComplete(wxMemoryDC& dc);

// Draws rows top to top + dc's height - 1 of an image on dc, a device
// context of the image's width and at most PngBandHeight rows, whose device
// origin is (0, 0) and which is not clipped. False when it could not.
typedef std::function<bool(wxMemoryDC& dc, int top)> PngBandDrawer;

// How many rows of a width x height image WritePngInBands draws at a time.
int PngBandHeight(int width, int height);

// Writes a width x height image as a PNG file at exactly path, drawn by
// draw a band of bandHeight rows (0: PngBandHeight's) at a time, from the
// top: only one band's pixels are ever held. Every band is drawn on a fresh
// device context over the same pixels. NoMemory when a band cannot be had
// or draw fails.
PngWrite WritePngInBands(int width, int height, const PngBandDrawer& draw, const wxString& path,
                         wxString* keptAt = nullptr, int bandHeight = 0);

// Writes the pixels of the bitmap selected into dc as a PNG file at exactly
// path, read where they were drawn (a bitmap whose pixels are not a plain
// 24-bit image is released from dc and written as below). keptAt receives
// where the old bytes went after RestoreFailed.
PngWrite WritePng(wxMemoryDC& dc, const wxString& path, wxString* keptAt = nullptr);
// The same for a bitmap selected nowhere.
PngWrite WritePng(const wxBitmap& bitmap, const wxString& path, wxString* keptAt = nullptr);
