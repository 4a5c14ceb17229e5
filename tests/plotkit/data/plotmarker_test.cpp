/*
 * Tests for wxPlotMarker. An empty marker answers neutral values and ignores its setters. Copies
 * share one data block, so setters and writes through the rect reference reach every holder. The
 * Make helpers and the constructors fill kind, rect, size, pen, brush and bitmap, and Create
 * detaches a marker from the share. Each test builds its own markers, so they need no set order.
 */
#include "plotkit/data/plotmarker.h"

#include <gtest/gtest.h>

namespace {

// Checks each field on its own line, so a failure names the field that differs.
void ExpectRect(const wxRect2DDouble& r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.m_x, x);
    EXPECT_DOUBLE_EQ(r.m_y, y);
    EXPECT_DOUBLE_EQ(r.m_width, w);
    EXPECT_DOUBLE_EQ(r.m_height, h);
}

}  // namespace

// Every setter runs before any check, which shows that none of them creates data. Size reads back
// as (-1,-1), not zero.
TEST(PlotMarker, EmptyMarkerAnswersNeutrallyAndIgnoresSetters)
{
    wxPlotMarker m;
    // Binding a const reference selects the const GetPlotRect overload; the mutable overload is
    // tested separately.
    const wxPlotMarker& cm = m;
    m.SetMarkerType(3);
    m.SetPlotRect(wxRect2DDouble(1, 2, 3, 4));
    m.SetPlotPosition(wxPoint2DDouble(5, 6));
    m.SetSize(wxSize(7, 8));
    m.SetPen(wxGenericPen(*wxRED));
    m.SetBrush(wxGenericBrush(*wxRED));
    m.SetBitmap(wxBitmap(4, 4));
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(m.GetMarkerType(), 0);
    EXPECT_EQ(m.GetSize(), wxSize(-1, -1));
    ExpectRect(cm.GetPlotRect(), 0, 0, 0, 0);
    EXPECT_EQ(m.GetPlotPosition(), wxPoint2DDouble(0, 0));
    EXPECT_FALSE(m.GetPen().Ok());
    EXPECT_FALSE(m.GetBrush().Ok());
    EXPECT_FALSE(m.GetBitmap().IsOk());
}

// The mutable GetPlotRect of an empty marker still returns writable storage. Writes there must not
// show up in a later marker, through either overload.
TEST(PlotMarker, WritingThroughEmptyMarkerRectReachesNoOtherMarker)
{
    wxPlotMarker first;
    first.GetPlotRect().m_x = 42;
    first.GetPlotRect() = wxRect2DDouble(1, 2, 3, 4);
    wxPlotMarker later;
    ExpectRect(later.GetPlotRect(), 0, 0, 0, 0);
    // Even the marker that was written to reads zeros again, so nothing written through an empty
    // marker is kept.
    ExpectRect(first.GetPlotRect(), 0, 0, 0, 0);
    ExpectRect(static_cast<const wxPlotMarker&>(later).GetPlotRect(), 0, 0, 0, 0);
}

// A copy shares data, so writing through the returned reference changes both holders. Width and
// height stay 0 because MakeDotMarker takes a point, not a rect.
TEST(PlotMarker, WritingThroughRectOfMarkerWithDataReachesEveryHolder)
{
    wxPlotMarker m;
    m.MakeDotMarker(wxPoint2DDouble(1, 2), wxSize(2, 2), wxGenericPen(*wxBLACK),
                    wxNullGenericBrush);
    wxPlotMarker shared = m;
    m.GetPlotRect().m_x = 10;
    m.GetPlotRect().m_y = 20;
    ExpectRect(shared.GetPlotRect(), 10, 20, 0, 0);
}

TEST(PlotMarker, MakeHelpersFillKindRectSizePenBrushAndBitmap)
{
    const wxGenericPen pen(*wxBLUE, 2);
    const wxGenericBrush brush(*wxGREEN);
    const wxBitmap bitmap(6, 4);
    const struct {
        const char* name;
        void (*make)(wxPlotMarker&, const wxGenericPen&, const wxGenericBrush&, const wxBitmap&);
        int type;
        double x, y, w, h;
        wxSize size;
        bool hasPen, hasBrush, hasBitmap;
    } cases[] = {
        {"point", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush&,
                     const wxBitmap&) { m.MakePointMarker(wxPoint2DDouble(1, 2), p); },
         1, 1, 2, 0, 0, wxSize(-1, -1), true, false, false},
        {"segment", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush&,
                       const wxBitmap&) { m.MakeSegmentMarker(wxRect2DDouble(1, 2, 3, -4), p); },
         2, 1, 2, 3, -4, wxSize(-1, -1), true, false, false},
        {"y line", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush&,
                      const wxBitmap&) { m.MakeYLineMarker(2.5, p); },
         3, 0, 2.5, -1, 0, wxSize(-1, -1), true, false, false},
        {"x line", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush&,
                      const wxBitmap&) { m.MakeXLineMarker(-1, p); },
         4, -1, 0, 0, -1, wxSize(-1, -1), true, false, false},
        {"box", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush& b,
                   const wxBitmap&) { m.MakeBoxMarker(wxRect2DDouble(1, 2, 3, 4), p, b); },
         6, 1, 2, 3, 4, wxSize(-1, -1), true, true, false},
        {"box at", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush& b,
                      const wxBitmap&) {
             // Braces span lines here only because the call is long.
             m.MakeBoxMarkerAt(wxPoint2DDouble(1, 2), wxSize(5, 6), p, b);
         },
         6, 1, 2, 0, 0, wxSize(5, 6), true, true, false},
        {"dot", [](wxPlotMarker& m, const wxGenericPen& p, const wxGenericBrush& b,
                   const wxBitmap&) { m.MakeDotMarker(wxPoint2DDouble(1, 2), wxSize(2, 2), p, b); },
         7, 1, 2, 0, 0, wxSize(2, 2), true, true, false},
        {"image", [](wxPlotMarker& m, const wxGenericPen&, const wxGenericBrush&,
                     const wxBitmap& bmp) { m.MakeImageMarker(wxPoint2DDouble(3, 4), bmp); },
         8, 3, 4, 0, 0, wxSize(-1, -1), false, false, true},
    };
    for (const auto& c : cases) {
        // Tags failures with the row name, since every row runs the same checks.
        SCOPED_TRACE(c.name);
        wxPlotMarker m;
        c.make(m, pen, brush, bitmap);
        ASSERT_TRUE(m.Ok());
        EXPECT_EQ(m.GetMarkerType(), c.type);
        ExpectRect(m.GetPlotRect(), c.x, c.y, c.w, c.h);
        EXPECT_EQ(m.GetSize(), c.size);
        // Checks both equality and Ok(), so a helper that takes no pen must leave it invalid
        // rather than holding a copy.
        EXPECT_EQ(m.GetPen() == pen, c.hasPen);
        EXPECT_EQ(m.GetPen().Ok(), c.hasPen);
        EXPECT_EQ(m.GetBrush() == brush, c.hasBrush);
        EXPECT_EQ(m.GetBrush().Ok(), c.hasBrush);
        EXPECT_EQ(m.GetBitmap().IsOk(), c.hasBitmap);
        if (c.hasBitmap) {
            // IsSameAs confirms that the stored bitmap matches the one passed in.
            EXPECT_TRUE(m.GetBitmap().IsSameAs(bitmap));
        }
    }
}

// The constructors with the same arguments give the same fields as the Make helpers. The point and
// bitmap form gives kind 8, as MakeImageMarker does.
TEST(PlotMarker, ConstructorsMatchCreate)
{
    const wxGenericPen pen(*wxRED);
    const wxGenericBrush brush(*wxBLUE);
    const wxPlotMarker a(6, wxRect2DDouble(1, 2, 3, 4), wxSize(5, 6), pen, brush, wxNullBitmap);
    EXPECT_EQ(a.GetMarkerType(), 6);
    ExpectRect(a.GetPlotRect(), 1, 2, 3, 4);
    EXPECT_EQ(a.GetSize(), wxSize(5, 6));
    EXPECT_TRUE(a.GetBrush() == brush);

    const wxPlotMarker b(7, wxPoint2DDouble(8, 9), wxSize(3, 3), pen, brush);
    ExpectRect(b.GetPlotRect(), 8, 9, 0, 0);
    EXPECT_TRUE(b.GetPen() == pen);

    const wxBitmap bitmap(2, 2);
    const wxPlotMarker c(wxPoint2DDouble(1, 1), bitmap);
    EXPECT_EQ(c.GetMarkerType(), 8);
    EXPECT_EQ(c.GetSize(), wxSize(-1, -1));
    EXPECT_FALSE(c.GetPen().Ok());
    EXPECT_FALSE(c.GetBrush().Ok());
    EXPECT_TRUE(c.GetBitmap().IsSameAs(bitmap));
}

TEST(PlotMarker, SharedHandlesSeeSettersUntilCreateStartsAfresh)
{
    // Plain assignment and wxArrayPlotMarker::Add both join the share, as the equality checks
    // show.
    wxPlotMarker m(6, wxRect2DDouble(0, 0, 3, 3), wxSize(-1, -1), wxGenericPen(*wxBLACK));
    wxPlotMarker other;
    other = m;
    wxArrayPlotMarker markers;
    markers.Add(m);
    EXPECT_TRUE(other == m);
    EXPECT_TRUE(markers[0] == m);

    m.SetPlotPosition(wxPoint2DDouble(4, 5));
    // Setting the position moves only the origin; the 3 by 3 extent is kept.
    ExpectRect(other.GetPlotRect(), 4, 5, 3, 3);
    EXPECT_EQ(other.GetPlotPosition(), wxPoint2DDouble(4, 5));
    const wxGenericPen red(*wxRED);
    m.SetPen(red);
    EXPECT_TRUE(other.GetPen() == red);
    EXPECT_TRUE(markers[0].GetPen() == red);
    m.SetSize(wxSize(9, 9));
    EXPECT_EQ(markers[0].GetSize(), wxSize(9, 9));

    // Creating again drops the share; a marker may be rebuilt from its own
    // parts without reading released data.
    m.Create(m.GetMarkerType(), m.GetPlotRect(), m.GetSize(), m.GetPen(), m.GetBrush(),
             m.GetBitmap());
    // The fields are still equal, so a false here shows that == compares the shared data, not the
    // values.
    EXPECT_FALSE(other == m);
    m.SetMarkerType(2);
    EXPECT_EQ(other.GetMarkerType(), 6);
    // The rect read before Create survives, and changing the type no longer reaches the old
    // holder.
    ExpectRect(m.GetPlotRect(), 4, 5, 3, 3);
}

// The marker is registered by name, derives from wxObject, and CreateObject yields an empty
// marker. It is freed through the wxObject pointer.
TEST(PlotMarker, ClassRecordCreatesEmptyMarker)
{
    wxClassInfo* info = wxClassInfo::FindClass("wxPlotMarker");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxObject)));
    wxObject* made = info->CreateObject();
    auto* marker = wxDynamicCast(made, wxPlotMarker);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->Ok());
    delete made;
}
