// Which way the plot sink draws: a software picture only where copying it
// costs less than drawing its pieces one by one, the same pixels either way.
#include "plotkit/ctrl/private/dcfastpath.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The marks and segments of a random walk over w x h (steps of up to 4
// pixels, or anywhere when spread), drawn plainly or through a sink; images
// receives how many pictures the sink copied.
wxBitmap Draw(int w, int h, int pieces, bool spread, unsigned seed, bool throughSink, long& images)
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
            const int nx = spread ? int(random() % unsigned(w)) : std::max(0, std::min(w - 1, x + int(random() % 9) - 4));
            const int ny = spread ? int(random() % unsigned(h)) : std::max(0, std::min(h - 1, y + int(random() % 9) - 4));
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

// A hundred points spread over an image the size of a large export cost far
// less drawn one by one than a copy of millions of pixels; a dense drawing,
// or a few pieces close together, are laid into a picture of the part they
// cover. Either way the pixels are the plain ones. (Each case its own test:
// the large ones take a while, and the shards of the test program share
// them.)
namespace {

struct PictureCase {
    int w, h, pieces;
    bool spread, picture;
};

const PictureCase kPictureCases[] = {
    {4000, 3000, 200, true, false},  // a few points over a large export
    {2000, 1500, 60000, false, true},  // a dense drawing on one
    {4000, 3000, 200, false, true},  // a few points close together
    {1000, 700, 200, false, true},
};

class DCPlotSinkChoiceCases : public testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(DCPlotSinkChoiceCases, APictureOnlyWhereItsPiecesPayForIt)
{
    const PictureCase& c = GetParam();
    const std::string context = std::to_string(c.pieces) + (c.spread ? " spread" : " close") + " pieces on " +
                                std::to_string(c.w) + " x " + std::to_string(c.h);
    long plainImages = 0, images = 0;
    const wxBitmap plain = Draw(c.w, c.h, c.pieces, c.spread, 7, false, plainImages);
    const wxBitmap sunk = Draw(c.w, c.h, c.pieces, c.spread, 7, true, images);
    EXPECT_EQ(plainImages, 0) << context;
    EXPECT_EQ(images > 0, c.picture) << context;
    EXPECT_TRUE(SamePixels(plain, sunk)) << context;
}

INSTANTIATE_TEST_SUITE_P(Cases, DCPlotSinkChoiceCases, testing::ValuesIn(kPictureCases));
