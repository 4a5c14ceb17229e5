/*
 * Tests of wxGenericBrush, a reference-counted brush holding a generic colour, an integer style
 * and an optional stipple bitmap, and of its conversion to and from the toolkit wxBrush. Copies
 * and array entries share one data block until Create gives a handle fresh data, so setters on one
 * copy show through every other. Two comparisons are checked: == means shared data, or a value
 * match against a toolkit brush, while IsSameAs compares colour, style and stipple identity. The
 * stipple helper feeds the style rules, where a masked and a plain bitmap lead to different
 * styles.
 */
#include "plotkit/data/genericbrush.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "support/testsupport.h"

namespace {

// Builds an 8x8 bitmap; with masked set it gets a mask on black, which the tests expect to give
// style 107 instead of 110.
wxBitmap Stipple(bool masked)
{
    wxBitmap bitmap(8, 8);
    if (masked)
        bitmap.SetMask(new wxMask(bitmap, *wxBLACK));
    return bitmap;
}

}  // namespace

TEST(GenericBrush, EmptyBrushReportsDefaultsAndMatchesAnything)
{
    const wxGenericBrush brush;
    EXPECT_FALSE(brush.Ok());
    EXPECT_EQ(brush.GetStyle(), 100);
    EXPECT_FALSE(brush.IsHatch());
    EXPECT_EQ(brush.GetStipple(), nullptr);
    EXPECT_TRUE(brush.GetColour() == wxNullGenericColour);
    EXPECT_FALSE(brush.ToColour().IsOk());
    EXPECT_FALSE(brush.ToBrush().IsOk());

    const wxGenericBrush red(*wxRED);
    // An empty brush matches any other brush in both directions and in both comparison forms.
    EXPECT_TRUE(brush.IsSameAs(red));
    EXPECT_TRUE(red.IsSameAs(brush));
    EXPECT_TRUE(brush == *wxRED_BRUSH);
    // Comparing a valid brush with an invalid toolkit brush is also expected to be true.
    EXPECT_TRUE(red == wxNullBrush);
}

TEST(GenericBrush, CopiesShareDataAndCreateUnshares)
{
    wxGenericBrush a(wxGenericColour(1, 2, 3), wxBRUSHSTYLE_CROSS_HATCH);
    wxGenericBrush b(a);
    wxArrayGenericBrush brushes;
    brushes.Add(a);
    // b shares a's data, so changing b's style and colour must show in a and in the array copy
    // taken earlier.
    b.SetStyle(wxBRUSHSTYLE_TRANSPARENT);
    b.SetColour(4, 5, 6);
    EXPECT_EQ(a.GetStyle(), int(wxBRUSHSTYLE_TRANSPARENT));
    EXPECT_EQ(brushes[0].ToColour(), wxColour(4, 5, 6));
    // Create gives b fresh data; a keeps the transparent style it received through the share.
    b.Create(*wxGREEN);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetStyle(), int(wxBRUSHSTYLE_TRANSPARENT));
}

TEST(GenericBrush, StippleBitmapDecidesStyle)
{
    // A masked bitmap gives style 107 and leaves the colour unset; an unmasked one gives 110.
    const wxGenericBrush masked(Stipple(true));
    EXPECT_EQ(masked.GetStyle(), 107);
    EXPECT_FALSE(masked.GetColour().Ok());
    const wxGenericBrush plain(Stipple(false));
    EXPECT_EQ(plain.GetStyle(), 110);
    ASSERT_NE(plain.GetStipple(), nullptr);
    EXPECT_TRUE(plain.GetStipple()->IsOk());
    // A null bitmap gives a brush that is not Ok.
    EXPECT_FALSE(wxGenericBrush(wxNullBitmap).Ok());

    wxGenericBrush brush(*wxBLUE);
    // SetStipple derives the style from each new bitmap, replacing the style of the colour brush.
    brush.SetStipple(Stipple(true));
    EXPECT_EQ(brush.GetStyle(), 107);
    brush.SetStipple(Stipple(false));
    EXPECT_EQ(brush.GetStyle(), 110);
}

TEST(GenericBrush, ToBrushPrefersStippleElseColourAndStyle)
{
    wxGenericBrush stippled(wxGenericColour(9, 9, 9), wxBRUSHSTYLE_HORIZONTAL_HATCH);
    stippled.SetStipple(Stipple(false));
    // Even with the style set back to solid after the stipple, ToBrush must emit a stipple brush
    // because a valid stipple takes priority.
    stippled.SetStyle(wxBRUSHSTYLE_SOLID);
    const wxBrush s = stippled.ToBrush();
    EXPECT_TRUE(s.IsOk());
    ASSERT_NE(s.GetStipple(), nullptr);
    EXPECT_TRUE(s.GetStipple()->IsOk());
    EXPECT_EQ(s.GetStyle(), wxBRUSHSTYLE_STIPPLE);

    // Without a stipple the style passes through (112 comes out as the cross-diagonal hatch) and
    // the toolkit colour gets alpha 255, dropping the 40.
    const wxGenericBrush hatch(wxGenericColour(10, 20, 30, 40), 112);
    const wxBrush h = hatch.ToBrush();
    EXPECT_EQ(h.GetStyle(), wxBRUSHSTYLE_CROSSDIAG_HATCH);
    EXPECT_EQ(h.GetColour(), wxColour(10, 20, 30, 255));
}

TEST(GenericBrush, StippleStyleWithoutAStippleFillsSolidInItsColour)
{
    wxGenericBrush cleared(*wxRED);
    // Clearing the stipple keeps style 110 but leaves no bitmap, which the end of the test checks.
    cleared.SetStipple(wxNullBitmap);  // style 110, nothing to draw with
    const int styles[] = {wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE, wxBRUSHSTYLE_STIPPLE_MASK, wxBRUSHSTYLE_STIPPLE};
    for (int style : styles) {
        SCOPED_TRACE(style);
        wxGenericBrush brush(wxGenericColour(0, 0, 255), style);
        const wxBrush made = brush.ToBrush();
        // Each stipple style without a bitmap must fall back to a solid brush in the brush colour,
        // so the toolkit has something to fill with.
        EXPECT_EQ(made.GetStyle(), wxBRUSHSTYLE_SOLID);
        EXPECT_EQ(made.GetColour(), wxColour(0, 0, 255));

        // The fill draws (a toolkit assertion would fail the test here).
        wxBitmap bitmap(4, 4, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(made);
            dc.DrawRectangle(0, 0, 4, 4);
        }
        // Pixel (1,1) lies inside the filled 4x4 rectangle, so it must show the fill colour.
        EXPECT_EQ(testsupport::PixelAt(bitmap, 1, 1), wxColour(0, 0, 255));
    }
    EXPECT_EQ(cleared.GetStyle(), wxBRUSHSTYLE_STIPPLE);
    EXPECT_EQ(cleared.ToBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
    EXPECT_EQ(cleared.ToBrush().GetColour(), *wxRED);
}

TEST(GenericBrush, ToolkitBrushRoundTripKeepsStyleAndColour)
{
    const int styles[] = {100, 106, 111, 112, 113, 114, 115, 116};
    for (int style : styles) {
        SCOPED_TRACE(style);
        // Each style must survive toolkit brush to generic brush and back unchanged, along with
        // the RGB colour.
        const wxBrush source(wxColour(50, 60, 70), wxBrushStyle(style));
        const wxGenericBrush generic(source);
        EXPECT_EQ(generic.GetStyle(), style);
        EXPECT_EQ(generic.ToColour(), wxColour(50, 60, 70));
        const wxBrush back = generic.ToBrush();
        EXPECT_EQ(int(back.GetStyle()), style);
        EXPECT_EQ(back.GetColour(), wxColour(50, 60, 70));
        EXPECT_TRUE(generic == source);
    }
}

TEST(GenericBrush, HatchCodesAreExactly111To116)
{
    const struct {
        int style;
        // 110 and 117 sit just outside the hatch range on each side and must report false.
        bool hatch;
    } cases[] = {{110, false}, {111, true}, {114, true}, {116, true}, {117, false}, {100, false}};
    for (const auto& c : cases) {
        wxGenericBrush brush(*wxBLACK, c.style);
        EXPECT_EQ(brush.IsHatch(), c.hatch) << c.style;
    }
}

TEST(GenericBrush, SetFromOtherBrushMakesColourOpaqueAndKeepsStippleWhenOtherHasNone)
{
    wxGenericBrush source(wxGenericColour(1, 2, 3, 128), wxBRUSHSTYLE_CROSS_HATCH);
    wxGenericBrush target(Stipple(false));
    const wxBitmap before = *target.GetStipple();
    // Set copies colour and style but forces alpha to 255 (128 becomes 255, blue 3 kept), so the
    // colours no longer compare equal; the source has no stipple, so the target keeps its own
    // bitmap.
    target.Set(source);
    EXPECT_EQ(target.GetColour().Alpha(), 255);
    EXPECT_EQ(target.GetColour().Blue(), 3);
    EXPECT_FALSE(target.GetColour() == source.GetColour());
    EXPECT_EQ(target.GetStyle(), int(wxBRUSHSTYLE_CROSS_HATCH));
    EXPECT_TRUE(target.GetStipple()->IsSameAs(before));

    wxGenericBrush stippled(Stipple(true));
    wxGenericBrush plain(*wxRED);
    // When the source has a stipple, Set takes that same bitmap.
    plain.Set(stippled);
    EXPECT_TRUE(plain.GetStipple()->IsSameAs(*stippled.GetStipple()));
}

TEST(GenericBrush, ValueComparisonUsesColourStyleAndStippleIdentity)
{
    const wxGenericBrush a(wxGenericColour(1, 2, 3, 4), 111);
    const wxGenericBrush b(wxGenericColour(1, 2, 3, 4), 111);
    // Equal values in separate data blocks are not ==, which tests shared data, while IsSameAs
    // compares the values.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsSameAs(b));
    EXPECT_FALSE(a.IsSameAs(wxGenericBrush(wxGenericColour(1, 2, 3, 4), 112)));
    // Against a toolkit brush == compares values: the converted copy matches, while a different
    // blue and style do not.
    EXPECT_TRUE(a == a.ToBrush());
    EXPECT_FALSE(a == wxBrush(wxColour(1, 2, 4), wxBRUSHSTYLE_BDIAGONAL_HATCH));

    const wxBitmap bitmap = Stipple(false);
    // Stipple comparison is by bitmap identity: s1 and s2 come from one bitmap, s3 from an equal
    // but separate one.
    const wxGenericBrush s1(bitmap), s2(bitmap), s3(Stipple(false));
    EXPECT_TRUE(s1.IsSameAs(s2));
    EXPECT_FALSE(s1.IsSameAs(s3));
}

TEST(GenericBrush, ClassRecordCreatesEmptyBrush)
{
    // The class must be registered for dynamic creation; CreateObject returns a new empty brush
    // that the test deletes itself.
    wxClassInfo* info = wxClassInfo::FindClass("wxGenericBrush");
    ASSERT_NE(info, nullptr);
    wxObject* made = info->CreateObject();
    auto* brush = wxDynamicCast(made, wxGenericBrush);
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(brush->Ok());
    delete made;
}

TEST(GenericBrush, RecreatingFromOwnStippleKeepsTheBitmap)
{
    wxGenericBrush brush(Stipple(false));
    // Passing the brush's own stipple to Create must not lose the bitmap when the old data is
    // dropped; width 8 shows it is still the helper's bitmap.
    brush.Create(*brush.GetStipple());
    ASSERT_TRUE(brush.Ok());
    EXPECT_TRUE(brush.GetStipple()->IsOk());
    EXPECT_EQ(brush.GetStipple()->GetWidth(), 8);
}
