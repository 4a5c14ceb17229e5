/*
 * Tests wxGenericPen and how it converts to and from the toolkit's wxPen. The tests cover an empty
 * pen's defaults and null conversions, and data shared between copies until Create gives a pen
 * fresh data. They also cover a colour held by handle, round trips of style, cap and join codes,
 * and dash arrays that each pen owns. The rest check the refusals in SetDashes, value copying
 * through Set, the two kinds of equality and creation from the class record.
 */
#include "plotkit/data/genericpen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies a toolkit pen's dash pattern into a vector, so tests compare values rather than pointers
// into the pen's own array; GetDashes returns the count and points dash at the pattern.
std::vector<int> DashesOf(const wxPen& pen)
{
    wxDash* dash = nullptr;
    const int n = pen.GetDashes(&dash);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(dash[i]);
    return out;
}

}  // namespace

// An empty pen is not Ok, yet its getters report fixed default codes and every conversion yields
// an object that is not Ok.
TEST(GenericPen, EmptyPenReportsDefaultsAndNullConversions)
{
    const wxGenericPen pen;
    EXPECT_FALSE(pen.Ok());
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(pen.GetStyle(), 100);
    EXPECT_EQ(pen.GetCap(), 130);
    EXPECT_EQ(pen.GetJoin(), 122);
    EXPECT_EQ(pen.GetDashCount(), 0);
    EXPECT_EQ(pen.GetDash(), nullptr);
    // The sentinel proves that GetDashes on a pen without a pattern returns 0 and leaves the
    // caller's pointer as it was.
    wxDash untouched = 7;
    wxDash* out = &untouched;
    EXPECT_EQ(pen.GetDashes(&out), 0);
    EXPECT_EQ(out, &untouched);
    EXPECT_TRUE(pen.GetColour() == wxNullGenericColour);
    EXPECT_FALSE(pen.ToColour().IsOk());
    EXPECT_FALSE(pen.ToPen().IsOk());
    // IsSameAs is false even against itself when empty, so no empty pen ever matches another.
    EXPECT_FALSE(pen.IsSameAs(pen));
    EXPECT_FALSE(pen == *wxBLACK_PEN);
}

// A copy and an array element share one data block: width and colour set through b show in a and
// pens[0]. Create then gives b data of its own, and a keeps width 5.
TEST(GenericPen, CopiesShareDataAndCreateUnshares)
{
    wxGenericPen a(wxGenericColour(1, 2, 3), 2, wxPENSTYLE_DOT);
    wxGenericPen b = a;
    wxArrayGenericPen pens;
    pens.Add(a);
    b.SetWidth(5);
    b.SetColour(7, 8, 9);
    EXPECT_EQ(a.GetWidth(), 5);
    EXPECT_EQ(pens[0].GetWidth(), 5);
    EXPECT_EQ(pens[0].GetColour().Red(), 7);
    EXPECT_TRUE(a == pens[0]);

    b.Create(*wxRED, 3);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetWidth(), 5);
}

TEST(GenericPen, ColourHandleIsSharedOrKeptEmpty)
{
    wxGenericColour colour(10, 20, 30);
    wxGenericPen pen(colour, 1);
    EXPECT_TRUE(pen.GetColour() == colour);
    // The pen holds a handle to the same colour object, so a later change to green is seen through
    // ToColour (10, 99, 30).
    colour.SetGreen(99);
    EXPECT_EQ(pen.ToColour(), wxColour(10, 99, 30));

    // A null colour still makes an Ok pen; its conversions fall back to black.
    wxGenericPen blank(wxNullGenericColour, 4);
    EXPECT_TRUE(blank.Ok());
    EXPECT_FALSE(blank.GetColour().Ok());
    EXPECT_EQ(blank.ToColour(), wxColour(0, 0, 0));
    EXPECT_EQ(blank.ToPen().GetColour(), wxColour(0, 0, 0));
    // Setting a null colour is ignored, and the pen keeps its earlier handle.
    pen.SetColour(wxNullGenericColour);
    EXPECT_TRUE(pen.GetColour() == colour);

    EXPECT_EQ(wxGenericPen(wxNullColour).ToColour(), wxColour(0, 0, 0));
}

// All 6 × 3 × 3 = 54 combinations go wxPen → generic → wxPen unchanged, and the generic pen
// compares equal to both toolkit pens.
TEST(GenericPen, ToolkitPenRoundTripKeepsEveryCode)
{
    const int styles[] = {100, 101, 102, 103, 104, 106};
    const int caps[] = {130, 131, 132};
    const int joins[] = {120, 121, 122};
    for (int style : styles)
        for (int cap : caps)
            for (int join : joins) {
                SCOPED_TRACE(testing::Message() << style << " " << cap << " " << join);
                wxPen source(wxColour(11, 22, 33), 3, wxPenStyle(style));
                source.SetCap(wxPenCap(cap));
                source.SetJoin(wxPenJoin(join));
                const wxGenericPen generic(source);
                EXPECT_EQ(generic.GetStyle(), style);
                EXPECT_EQ(generic.GetCap(), cap);
                EXPECT_EQ(generic.GetJoin(), join);
                EXPECT_EQ(generic.GetWidth(), 3);
                const wxPen back = generic.ToPen();
                EXPECT_EQ(int(back.GetStyle()), style);
                EXPECT_EQ(int(back.GetCap()), cap);
                EXPECT_EQ(int(back.GetJoin()), join);
                EXPECT_EQ(back.GetWidth(), 3);
                EXPECT_EQ(back.GetColour(), wxColour(11, 22, 33));
                EXPECT_TRUE(generic == source);
                EXPECT_TRUE(generic == back);
            }
}

TEST(GenericPen, UserDashesTravelBothWays)
{
    const wxDash dashes[] = {4, 2, 1, 2};
    wxPen source(*wxBLUE, 1, wxPENSTYLE_USER_DASH);
    source.SetDashes(4, dashes);
    wxGenericPen generic(source);
    ASSERT_EQ(generic.GetDashCount(), 4);
    // The generic pen copies the caller's dashes into an array of its own.
    EXPECT_NE(generic.GetDash(), dashes);  // a copy of its own
    EXPECT_EQ(DashesOf(generic.ToPen()), (std::vector<int>{4, 2, 1, 2}));
    EXPECT_TRUE(generic == source);

    // Dashes take part in the comparison with a toolkit pen.
    const wxDash other[] = {4, 2, 1, 3};
    wxPen different(*wxBLUE, 1, wxPENSTYLE_USER_DASH);
    different.SetDashes(4, other);
    EXPECT_FALSE(generic == different);
}

// ToPen gives the toolkit pen a dash array apart from the generic pen's. It still reads 6, 3, 2
// after the generic pen replaced its pattern and was destroyed.
TEST(GenericPen, ToolkitPenOutlivesGenericPenDashes)
{
    const wxDash dashes[] = {6, 3, 2};
    wxPen toolkit;
    wxDash* generic_array = nullptr;
    {
        wxGenericPen generic(*wxBLACK, 1, wxPENSTYLE_USER_DASH);
        generic.SetDashes(3, dashes);
        generic_array = generic.GetDash();
        toolkit = generic.ToPen();
        // Replacing and then dropping the pattern frees the generic pen's array.
        const wxDash replacement[] = {1, 1};
        generic.SetDashes(2, replacement);
    }
    wxDash* used = nullptr;
    ASSERT_EQ(toolkit.GetDashes(&used), 3);
    EXPECT_NE(used, generic_array);
    EXPECT_EQ(DashesOf(toolkit), (std::vector<int>{6, 3, 2}));
    // Copies of the toolkit pen see the same lasting pattern.
    const wxPen copy = toolkit;
    EXPECT_EQ(DashesOf(copy), (std::vector<int>{6, 3, 2}));
}

// A null array with a positive count, or a count of zero or less with an array, leaves the pattern
// as it was; only (0, nullptr) clears it.
TEST(GenericPen, SetDashesRefusesMismatchedCountAndArray)
{
    const wxDash dashes[] = {3, 1};
    wxGenericPen pen(*wxBLACK);
    pen.SetDashes(2, dashes);

    const wxDash more[] = {9, 9, 9};
    pen.SetDashes(3, nullptr);
    pen.SetDashes(0, more);
    pen.SetDashes(-2, more);
    ASSERT_EQ(pen.GetDashCount(), 2);
    EXPECT_EQ(pen.GetDash()[0], 3);

    // Its own array given back keeps the pattern whole.
    pen.SetDashes(pen.GetDashCount(), pen.GetDash());
    ASSERT_EQ(pen.GetDashCount(), 2);
    EXPECT_EQ(pen.GetDash()[1], 1);
    wxGenericPen sharing(pen);
    pen.Set(sharing);
    ASSERT_EQ(pen.GetDashCount(), 2);
    EXPECT_EQ(pen.GetDash()[0], 3);

    pen.SetDashes(0, nullptr);
    EXPECT_EQ(pen.GetDashCount(), 0);
    EXPECT_EQ(pen.GetDash(), nullptr);
}

// A user-dash style without a pattern reaches the toolkit pen with zero dashes.
TEST(GenericPen, NoDashesReachToolkitWithoutCount)
{
    wxGenericPen pen(*wxBLACK, 1, wxPENSTYLE_USER_DASH);
    EXPECT_EQ(pen.ToPen().GetDashCount(), 0);
}

// Set copies each value but builds its own fully opaque colour and its own dash array. Set from an
// empty pen changes nothing, and Set on an empty pen leaves it not Ok.
TEST(GenericPen, SetFromOtherPenCopiesValuesWithOpaqueOwnColour)
{
    const wxDash dashes[] = {5, 5};
    wxGenericPen source(wxGenericColour(1, 2, 3, 128), 4, wxPENSTYLE_USER_DASH, wxCAP_BUTT,
                        wxJOIN_MITER);
    source.SetDashes(2, dashes);
    wxGenericPen target(*wxRED);
    target.Set(source);
    EXPECT_EQ(target.GetColour().Alpha(), 255);
    EXPECT_EQ(target.GetColour().Red(), 1);
    EXPECT_FALSE(target.GetColour() == source.GetColour());
    EXPECT_EQ(target.GetWidth(), 4);
    EXPECT_EQ(target.GetStyle(), int(wxPENSTYLE_USER_DASH));
    EXPECT_EQ(target.GetCap(), int(wxCAP_BUTT));
    EXPECT_EQ(target.GetJoin(), int(wxJOIN_MITER));
    ASSERT_EQ(target.GetDashCount(), 2);
    EXPECT_NE(target.GetDash(), source.GetDash());

    wxGenericPen empty;
    target.Set(empty);
    EXPECT_EQ(target.GetWidth(), 4);
    empty.Set(source);
    EXPECT_FALSE(empty.Ok());
}

// == is true only for the same data block, so a and b differ. IsSameAs compares values, alpha
// included (40 vs 41). Comparing with a wxPen ignores alpha but not width (2 vs 3).
TEST(GenericPen, ValueComparisonAndToolkitComparisonIgnoreAlpha)
{
    const wxGenericPen a(wxGenericColour(1, 2, 3, 40), 2, wxPENSTYLE_DOT);
    const wxGenericPen b(wxGenericColour(1, 2, 3, 40), 2, wxPENSTYLE_DOT);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsSameAs(b));
    EXPECT_FALSE(a.IsSameAs(wxGenericPen(wxGenericColour(1, 2, 3, 41), 2, wxPENSTYLE_DOT)));
    EXPECT_FALSE(a.IsSameAs(wxNullGenericPen));
    EXPECT_FALSE(wxNullGenericPen.IsSameAs(a));
    EXPECT_TRUE(a == a.ToPen());
    EXPECT_FALSE(a == wxPen(wxColour(1, 2, 3), 3, wxPENSTYLE_DOT));
    EXPECT_FALSE(a == wxNullPen);
}

// The class is found by name, and CreateObject yields an empty pen that the caller deletes.
TEST(GenericPen, ClassRecordCreatesEmptyPen)
{
    wxClassInfo* info = wxClassInfo::FindClass("wxGenericPen");
    ASSERT_NE(info, nullptr);
    wxObject* made = info->CreateObject();
    auto* pen = wxDynamicCast(made, wxGenericPen);
    ASSERT_NE(pen, nullptr);
    EXPECT_FALSE(pen->Ok());
    delete made;
}
