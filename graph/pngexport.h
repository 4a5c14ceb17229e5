// Drawn images as PNG files: 8-bit RGB, encoded a row at a time with libpng
// straight from the pixels that were drawn, and written so that a failure
// leaves no file and no changed old file behind.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/string.h>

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

// Writes the pixels of the bitmap selected into dc as a PNG file at exactly
// path, read where they were drawn (a bitmap whose pixels are not a plain
// 24-bit image is released from dc and written as below). keptAt receives
// where the old bytes went after RestoreFailed.
PngWrite WritePng(wxMemoryDC& dc, const wxString& path, wxString* keptAt = nullptr);
// The same for a bitmap selected nowhere.
PngWrite WritePng(const wxBitmap& bitmap, const wxString& path, wxString* keptAt = nullptr);
