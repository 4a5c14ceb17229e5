#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

TEST(TestHarness, WindowsAndBitmapsWork)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "probe");
    frame->Show();
    testsupport::FlushEvents();
    EXPECT_TRUE(frame->IsShown());
    testsupport::DestroyNow(frame);

    wxBitmap bitmap(10, 10, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxRED_PEN);
        dc.DrawPoint(3, 4);
    }
    EXPECT_EQ(testsupport::PixelAt(bitmap, 3, 4), *wxRED);
    EXPECT_EQ(testsupport::CountPixels(bitmap, *wxWHITE), 99);
}
