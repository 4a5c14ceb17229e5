// Which way the plot sink draws: a software picture only where its pieces
// are enough to pay for a pass over its pixels, the same pixels either way.
#include "plotkit/ctrl/dcfastpath.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The marks and segments of a random walk over w x h, drawn plainly or
// through a sink; images receives how many pictures the sink copied.
wxBitmap Draw(int w, int h, int pieces, unsigned seed, bool throughSink, long& images)
{
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxRED_BRUSH);
    std::mt19937 random(seed);
    {
        wxDCFastPath path(&dc);
        wxDCPlotSink sink(path, wxRect(0, 0, w, h), 2, 2, throughSink);
        sink.SetPen(*wxBLUE_PEN);
        int x = w / 2, y = h / 2;
        for (int i = 0; i < pieces; ++i) {
            const int nx = std::max(0, std::min(w - 1, x + int(random() % 9) - 4));
            const int ny = std::max(0, std::min(h - 1, y + int(random() % 9) - 4));
            if (i % 2)
                sink.AddSegment(x, y, nx, ny);
            else
                sink.AddMark(nx, ny);
            x = nx;
            y = ny;
        }
        sink.Flush();
        images = sink.GetImagesDrawn();
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return ia.GetSize() == ib.GetSize() &&
           std::memcmp(ia.GetData(), ib.GetData(), size_t(ia.GetWidth()) * size_t(ia.GetHeight()) * 3) == 0;
}

}  // namespace

// A hundred dots on an image the size of a large export cost far less drawn
// one by one than a pass over millions of new pixels; many more, or fewer on
// a window-sized area, are laid into a picture. Either way the pixels are
// the plain ones.
TEST(DCPlotSinkChoice, APictureOnlyWhereItsPiecesPayForIt)
{
    const struct {
        int w, h, pieces;
        bool picture;
    } cases[] = {
        {4000, 3000, 200, false},   // a few dots on a large export
        {2000, 1500, 60000, true},  // a dense drawing on one
        {1000, 700, 200, true},     // the size of a window, whose canvas memory is kept
        {1000, 700, 30, false},
    };
    for (const auto& c : cases) {
        const std::string context =
            std::to_string(c.pieces) + " pieces on " + std::to_string(c.w) + " x " + std::to_string(c.h);
        long plainImages = 0, images = 0;
        const wxBitmap plain = Draw(c.w, c.h, c.pieces, 7, false, plainImages);
        const wxBitmap sunk = Draw(c.w, c.h, c.pieces, 7, true, images);
        EXPECT_EQ(plainImages, 0) << context;
        EXPECT_EQ(images > 0, c.picture) << context;
        EXPECT_TRUE(SamePixels(plain, sunk)) << context;
    }
}
