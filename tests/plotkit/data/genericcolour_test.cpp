/*
 * Tests of wxGenericColour, a reference-counted RGBA colour with conversions to and from the
 * toolkit wxColour, packed integers and colour names, plus a static ColourRamp. Copies share one
 * data block, so setters reach every holder until Create or Destroy detaches one handle. An empty
 * colour reads zeros and ignores all setters. Conversions to and from the toolkit colour fix alpha
 * at 255, except that Set from a toolkit colour keeps the existing alpha.
 */
#include "plotkit/data/genericcolour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

void ExpectRGBA(const wxGenericColour& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.Red(), r);
    EXPECT_EQ(c.Green(), g);
    EXPECT_EQ(c.Blue(), b);
    EXPECT_EQ(c.Alpha(), a);
}

}  // namespace

TEST(GenericColour, RampMapsValuesOntoFiveColourScale)
{
    // The scale runs blue, cyan, green, yellow, red at 0, 63.75, 127.5, 191.25 and 255,
    // interpolating linearly: 10 is 10/63.75 of the way to cyan, so green is 40; values below 0
    // and NaN clamp to blue, values above 255 to red.
    const struct {
        double value;
        int r, g, b;
    } cases[] = {
        {-5, 0, 0, 255},    {0, 0, 0, 255},     {10, 0, 40, 255},   {63.75, 0, 255, 255},
        {100, 0, 255, 110}, {127.5, 0, 255, 0}, {150, 90, 255, 0},  {191.25, 255, 255, 0},
        {200, 255, 220, 0}, {255, 255, 0, 0},   {300, 255, 0, 0},   {NAN, 0, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ExpectRGBA(wxGenericColour::ColourRamp(c.value), c.r, c.g, c.b, 255);
    }
}

TEST(GenericColour, EmptyColourReadsZeroAndIgnoresSetters)
{
    wxGenericColour c;
    EXPECT_FALSE(c.Ok());
    // None of these setters create data for an empty colour, so it stays not Ok and reads all
    // zeros.
    c.Set(1, 2, 3, 4);
    c.SetRed(9);
    c.Set(0x11223344ul);
    c.SetFromName("red");
    c.Set(*wxRED);
    EXPECT_FALSE(c.Ok());
    ExpectRGBA(c, 0, 0, 0, 0);
    // Converting the empty colour still yields opaque black.
    EXPECT_EQ(c.ToColour(), wxColour(0, 0, 0, 255));
    // The empty colour is == the null colour but not IsSameAs it.
    EXPECT_TRUE(c == wxNullGenericColour);
    EXPECT_FALSE(c.IsSameAs(wxNullGenericColour));
    EXPECT_FALSE(c == *wxBLACK);

    wxGenericColour full(10, 20, 30, 40);
    // Setting from an empty colour leaves the target unchanged.
    full.Set(c);
    ExpectRGBA(full, 10, 20, 30, 40);
}

TEST(GenericColour, CopiesShareDataAndSettersReachEveryHolder)
{
    wxGenericColour a(10, 20, 30, 40);
    wxGenericColour b(a);
    wxGenericColour c;
    c = a;
    wxArrayGenericColour array;
    array.Add(a);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == c);
    EXPECT_TRUE(a == array[0]);

    // b shares a's data, so SetRed through b must be visible in a, c and the array copy.
    b.SetRed(99);
    EXPECT_EQ(a.Red(), 99);
    EXPECT_EQ(c.Red(), 99);
    EXPECT_EQ(array[0].Red(), 99);

    // Creating anew drops the share: the others keep the old data.
    b.Create(1, 2, 3);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.Red(), 99);
}

TEST(GenericColour, IdentityDiffersFromValueComparison)
{
    wxGenericColour a(1, 2, 3, 4), b(1, 2, 3, 4), c(1, 2, 3, 5);
    // == means shared data, so separate colours with equal values differ, while IsSameAs compares
    // all four channels including alpha.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsSameAs(b));
    EXPECT_FALSE(a.IsSameAs(c));
    // Toolkit comparison ignores alpha but needs a valid toolkit colour.
    EXPECT_TRUE(c == wxColour(1, 2, 3));
    EXPECT_FALSE(c == wxColour(1, 2, 4));
    EXPECT_FALSE(c == wxNullColour);
}

TEST(GenericColour, ToolkitColourConversionsKeepRgbAndUseOpaqueAlpha)
{
    const wxGenericColour g(10, 20, 30, 40);
    EXPECT_EQ(g.ToColour(), wxColour(10, 20, 30, 255));

    // Converting from a toolkit colour drops its alpha 7 and stores 255; a null toolkit colour
    // reads as opaque black.
    ExpectRGBA(wxGenericColour(wxColour(200, 100, 50, 7)), 200, 100, 50, 255);
    ExpectRGBA(wxGenericColour(wxNullColour), 0, 0, 0, 255);

    wxGenericColour s(1, 2, 3, 77);
    s.Set(wxColour(4, 5, 6, 8));
    ExpectRGBA(s, 4, 5, 6, 77);  // alpha stays as it was
    // An invalid toolkit colour leaves all four values unchanged.
    s.Set(wxNullColour);
    ExpectRGBA(s, 4, 5, 6, 77);

    wxGenericColour assigned;
    assigned = wxColour(9, 8, 7);
    ExpectRGBA(assigned, 9, 8, 7, 255);
}

TEST(GenericColour, PackedFormsUseLow32Bits)
{
    // The plain packed form reads red from the low byte up to alpha in the top byte; the ARGB form
    // reads alpha from the top byte, then red, green and blue downward.
    wxGenericColour a(0x80402010ul);
    ExpectRGBA(a, 0x10, 0x20, 0x40, 0x80);
    wxGenericColour b;
    b.CreateFromARGB(0x80402010ul);
    ExpectRGBA(b, 0x40, 0x20, 0x10, 0x80);
    // Bits above 31 of a 64-bit long do not leak into any component.
    wxGenericColour c(0xFFFFFFFF80402010ul);
    ExpectRGBA(c, 0x10, 0x20, 0x40, 0x80);
    // Only the low 32 bits 0x01020304 count: alpha 01, red 02, green 03, blue 04.
    c.SetFromARGB(0xABCD000001020304ul);
    ExpectRGBA(c, 0x02, 0x03, 0x04, 0x01);
}

TEST(GenericColour, NamesGoThroughToolkitParsing)
{
    ExpectRGBA(wxGenericColour(wxString("RED")), 255, 0, 0, 255);
    ExpectRGBA(wxGenericColour("#102030"), 0x10, 0x20, 0x30, 255);
    ExpectRGBA(wxGenericColour("rgb(1, 2, 3)"), 1, 2, 3, 255);
    // Unknown names and a null pointer give opaque black rather than an empty colour.
    ExpectRGBA(wxGenericColour("no such colour"), 0, 0, 0, 255);
    ExpectRGBA(wxGenericColour(static_cast<const char*>(nullptr)), 0, 0, 0, 255);

    wxGenericColour c(5, 6, 7, 8);
    // An unknown name leaves the colour unchanged; a known one replaces RGB but keeps alpha 8.
    c.SetFromName("no such colour");
    ExpectRGBA(c, 5, 6, 7, 8);
    c.SetFromName("blue");
    ExpectRGBA(c, 0, 0, 255, 8);
}

TEST(GenericColour, ClassRecordCreatesEmptyColour)
{
    wxClassInfo* info = wxClassInfo::FindClass("wxGenericColour");
    ASSERT_NE(info, nullptr);
    // The class record must descend from wxObject and create an empty colour.
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxObject)));
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* colour = wxDynamicCast(made.get(), wxGenericColour);
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->Ok());
}

TEST(GenericColour, DestroyReleasesOnlyThisHandle)
{
    wxGenericColour a(1, 2, 3), b(a);
    // Destroy drops only b's reference; a keeps the shared data and its values.
    b.Destroy();
    EXPECT_FALSE(b.Ok());
    EXPECT_TRUE(a.Ok());
    EXPECT_EQ(a.Red(), 1);
}
