#include "plotkit/ctrl/private/dcfastpath.h"

#include "dcfastpath_testsupport.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>

using namespace dcfastpathtest;


// Whole-plot rendering moves the device origin for each part of the plot:
// the fast path follows it, and only scales or a context without pixels of
// its own turn it off.
TEST(DCFastPath, TakenOnUnscaledRasterContextsAtAnyOrigin)
{
    Canvas c(20, 20);
    EXPECT_TRUE(wxDCFastPath::CanUseFastPath(&c.dc));
    c.dc.SetUserScale(2.0, 1.0);
    EXPECT_FALSE(wxDCFastPath::CanUseFastPath(&c.dc));
    c.dc.SetUserScale(1.0, 1.0);
    c.dc.SetLogicalScale(1.0, 0.5);
    EXPECT_FALSE(wxDCFastPath::CanUseFastPath(&c.dc));
    c.dc.SetLogicalScale(1.0, 1.0);
    c.dc.SetAxisOrientation(true, true);  // y grows upward
    EXPECT_FALSE(wxDCFastPath::CanUseFastPath(&c.dc));
    c.dc.SetAxisOrientation(true, false);
    c.dc.SetDeviceOrigin(10, -7);
    EXPECT_TRUE(wxDCFastPath::CanUseFastPath(&c.dc));
    c.dc.SetLogicalOrigin(5, 5);
    EXPECT_TRUE(wxDCFastPath::CanUseFastPath(&c.dc));
    EXPECT_FALSE(wxDCFastPath::CanUseFastPath(nullptr));
    wxPostScriptDC printer;  // no pixels to be exact about
    EXPECT_FALSE(wxDCFastPath::CanUseFastPath(&printer));
}

TEST(DCFastPath, TurnsAntialiasingOffForItsLifetimeOnly)
{
    Canvas c(20, 20);
    wxGraphicsContext* gc = c.dc.GetGraphicsContext();
    ASSERT_TRUE(gc);
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    {
        wxDCFastPath path(&c.dc);
        EXPECT_TRUE(path.IsFast());
        EXPECT_EQ(gc->GetAntialiasMode(), wxANTIALIAS_NONE);
    }
    EXPECT_EQ(gc->GetAntialiasMode(), wxANTIALIAS_DEFAULT);

    c.dc.SetUserScale(2.0, 2.0);
    {
        wxDCFastPath path(&c.dc);
        EXPECT_FALSE(path.IsFast());
        EXPECT_EQ(gc->GetAntialiasMode(), wxANTIALIAS_DEFAULT);
    }
}

TEST(DCFastPath, EllipseFillsItsBoxWithRightAndBottomEdgesExcluded)
{
    Canvas c(40, 40);
    {
        wxDCFastPath path(&c.dc);
        path.Ellipse(10, 12, 16, 18);
    }
    EXPECT_EQ(InkBox(c.Take()), wxRect(10, 12, 6, 6));
}

TEST(DCFastPath, MarkEllipseIsCentredOnThePointOnEveryPath)
{
    {
        Canvas c(40, 40);
        {
            wxDCFastPath path(&c.dc);
            path.MarkEllipse(20, 20, 2, 2);
        }
        // (x - 2, y - 2) to (x + 4, y + 4), exclusive
        EXPECT_EQ(InkBox(c.Take()), wxRect(18, 18, 6, 6));
    }
    {
        Canvas c(40, 40);
        c.dc.SetDeviceOrigin(10, 3);
        {
            wxDCFastPath path(&c.dc);
            ASSERT_TRUE(path.IsFast());
            path.MarkEllipse(20, 20, 2, 2);
        }
        EXPECT_EQ(InkBox(c.Take()), wxRect(28, 21, 6, 6));  // moved with the origin
    }
    {
        // Scaled: the toolkit's ellipse of size (w, h) round the point, not
        // beside it.
        Canvas c(80, 80);
        c.dc.SetUserScale(2.0, 2.0);
        {
            wxDCFastPath path(&c.dc);
            ASSERT_FALSE(path.IsFast());
            wxDCFastPath::NoAntialias(c.dc);
            path.MarkEllipse(20, 20, 2, 2);
        }
        const wxRect box = InkBox(c.Take());
        EXPECT_LE(std::abs(box.x + box.width / 2 - 40), 1) << box.x << " " << box.width;
        EXPECT_LE(std::abs(box.y + box.height / 2 - 40), 1) << box.y << " " << box.height;
    }
}

TEST(DCFastPath, LinesLightBothEnds)
{
    Canvas c(40, 40);
    {
        wxDCFastPath path(&c.dc);
        path.Line(5, 7, 25, 7);
    }
    const wxBitmap b = c.Take();
    EXPECT_EQ(InkBox(b), wxRect(5, 7, 21, 1));
}

// Only marks copied from an opaque image are known to cover their pixels.
TEST(DCFastPath, MarkCoversItsPixelsOnlyForOpaqueImages)
{
    Canvas c(40, 40);
    wxDCFastPath path(&c.dc);
    EXPECT_TRUE(path.MarkCoversItsPixels(2, 2));
    c.dc.SetBrush(*wxTRANSPARENT_BRUSH);  // a ring: still the same pixels each time
    EXPECT_TRUE(path.MarkCoversItsPixels(2, 2));
    c.dc.SetBrush(wxBrush(*wxRED, wxBRUSHSTYLE_CROSSDIAG_HATCH));
    EXPECT_FALSE(path.MarkCoversItsPixels(2, 2));
    c.dc.SetBrush(*wxRED_BRUSH);
    c.dc.SetPen(wxPen(wxColour(0, 0, 255, 128), 1));  // blends with what lies beneath
    EXPECT_FALSE(path.MarkCoversItsPixels(2, 2));
    EXPECT_FALSE(path.MarkCoversItsPixels(0, 2));
    {
        const wxDCFastPath::MarkImagesScope noImages(false);
        c.dc.SetPen(*wxBLACK_PEN);
        EXPECT_FALSE(path.MarkCoversItsPixels(2, 2));
    }
    c.dc.SetUserScale(2, 2);
    wxDCFastPath scaled(&c.dc);
    EXPECT_FALSE(scaled.MarkCoversItsPixels(2, 2));
    c.dc.SetUserScale(1, 1);
}

// Marks copied from a ready-made image land on exactly the pixels of the
// ellipse they stand for, over whatever the bitmap already holds.
TEST(DCFastPath, MarkImagesMatchTheEllipsePixelForPixel)
{
    struct Case {
        wxPen pen;
        wxBrush brush;
        int w, h;
    } cases[] = {
        { wxPen(*wxBLACK, 1), *wxGREEN_BRUSH, 2, 2 },
        { wxPen(*wxRED, 3), *wxBLUE_BRUSH, 4, 3 },
        { wxPen(*wxBLUE, 2), *wxRED_BRUSH, 3, 5 },
        { *wxTRANSPARENT_PEN, *wxGREEN_BRUSH, 5, 5 },
        { wxPen(*wxBLACK, 1), *wxTRANSPARENT_BRUSH, 6, 4 },
        { wxPen(*wxBLACK, 1, wxPENSTYLE_DOT), *wxCYAN_BRUSH, 8, 8 },
        { wxPen(*wxBLACK, 1), wxBrush(*wxRED, wxBRUSHSTYLE_CROSSDIAG_HATCH), 6, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 10 + c.h);
        wxImage images[2];
        for (int useImages = 0; useImages < 2; ++useImages) {
            const wxDCFastPath::MarkImagesScope markImages(useImages == 1);
            Canvas canvas(120, 80);
            canvas.dc.SetPen(wxPen(wxColour(200, 120, 0), 1));
            for (int y = 0; y < 80; y += 3)
                canvas.dc.DrawLine(0, y, 119, y);
            canvas.dc.SetPen(c.pen);
            canvas.dc.SetBrush(c.brush);
            {
                wxDCFastPath path(&canvas.dc);
                for (int k = 0; k < 12; ++k)
                    path.MarkEllipse(20 + 7 * k, 20 + (k * 13) % 40, c.w, c.h);
            }
            images[useImages] = canvas.Take().ConvertToImage();
        }
        EXPECT_TRUE(memcmp(images[0].GetData(), images[1].GetData(), 120 * 80 * 3) == 0);
    }
}
