// The curve base: neutral answers without data, pens by state, the sorted
// option table, client data and the straight-line helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "plotkit/data/plotcurve.h"

namespace {

// A curve base that owns fresh shared data, as derived curves do.
class CurveWithData : public wxPlotCurve {
public:
    // Giving the handle its own fresh shared data makes Ok true and lets the setters take effect;
    // a plain wxPlotCurve has no data, so its setters do nothing, as the first test shows.
    CurveWithData() { m_refData = CreateRefData(); }
    // A deep copy of another curve's data.
    void CloneFrom(const wxPlotCurve& other) { UnRef(); m_refData = CloneRefData(other.GetRefData()); }
};

// Made while the program's statics are set up, before or after the curve
// module's own, whichever order the linker chose.
const CurveWithData g_curveMadeAtStartUp;

// Counts its own destructions through a counter the test owns. This lets the test see when the
// curve deletes the client object, and confirm that a clone never receives it.
class CountedClientData : public wxClientData {
public:
    explicit CountedClientData(int* deleted) : m_deleted(deleted) {}
    ~CountedClientData() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Fresh pens differ only in colour. Each is expected to be fully opaque, width 1, solid, with
// round cap and round join.
void ExpectPen(const wxGenericPen& pen, unsigned char r, unsigned char g, unsigned char b)
{
    // ASSERT returns from this helper on failure, so colour and width are never read from an
    // invalid pen.
    ASSERT_TRUE(pen.Ok());
    const wxColour c = pen.ToColour();
    EXPECT_EQ(c.Red(), r);
    EXPECT_EQ(c.Green(), g);
    EXPECT_EQ(c.Blue(), b);
    EXPECT_EQ(pen.GetColour().Alpha(), 255);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_SOLID);
    EXPECT_EQ(pen.GetCap(), wxCAP_ROUND);
    EXPECT_EQ(pen.GetJoin(), wxJOIN_ROUND);
}

// A handle without data answers every query neutrally: zero, empty, -1, null or a pen that is not
// Ok.
TEST(PlotCurveTest, WithoutDataEverythingIsNeutral)
{
    wxPlotCurve curve;
    EXPECT_FALSE(curve.Ok());
    const wxRect2DDouble r = curve.GetBoundingRect();
    EXPECT_EQ(r, wxRect2DDouble(0, 0, 0, 0));
    EXPECT_EQ(curve.GetY(3.5), 0.0);
    EXPECT_FALSE(curve.GetPen(0).Ok());
    EXPECT_EQ(curve.GetOptionCount(), 0);
    EXPECT_EQ(curve.FindOption("x"), -1);
    EXPECT_EQ(curve.GetOption("x"), "");
    EXPECT_EQ(curve.GetOptionInt("x"), 0);
    EXPECT_TRUE(curve.GetOptionNames().IsEmpty());
    EXPECT_EQ(curve.GetClientData(), nullptr);
    EXPECT_EQ(curve.GetClientObject(), nullptr);

    // Each of these setters is ignored while there is no data, so the reads below still give the
    // neutral answers. SetOption reports -1 for the same reason.
    curve.SetPen(0, wxGenericPen(wxGenericColour(1, 2, 3)));
    curve.SetBoundingRect(wxRect2DDouble(1, 2, 3, 4));
    EXPECT_EQ(curve.SetOption("a", "1", true), -1);
    int dummy = 0;
    curve.SetClientData(&dummy);
    EXPECT_FALSE(curve.GetPen(0).Ok());
    EXPECT_EQ(curve.GetBoundingRect(), wxRect2DDouble(0, 0, 0, 0));
    EXPECT_EQ(curve.GetOptionCount(), 0);
    EXPECT_EQ(curve.GetClientData(), nullptr);

    // The class is registered by name with the dynamic class system, and an instance created by
    // name starts without data too.
    EXPECT_FALSE(wxNullPlotCurve.Ok());
    EXPECT_STREQ(curve.GetClassInfo()->GetClassName(), wxT("wxPlotCurve"));
    wxObject* made = wxCreateDynamicObject("wxPlotCurve");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(static_cast<wxPlotCurve*>(made)->Ok());
    delete made;
}

// Pen states 0, 1 and 2 start black, blue and red. An index outside 0..2 gives a pen that is not
// Ok.
TEST(PlotCurveTest, FreshDataHaveBlackBlueRedPens)
{
    CurveWithData curve;
    EXPECT_TRUE(curve.Ok());
    ExpectPen(curve.GetPen(wxPLOTPEN_NORMAL), 0, 0, 0);
    ExpectPen(curve.GetPen(wxPLOTPEN_ACTIVE), 0, 0, 255);
    ExpectPen(curve.GetPen(wxPLOTPEN_SELECTED), 255, 0, 0);
    EXPECT_FALSE(curve.GetPen(3).Ok());
    EXPECT_FALSE(curve.GetPen(-1).Ok());
    EXPECT_EQ(curve.GetBoundingRect(), wxRect2DDouble(0, 0, 0, 0));
}

// Copy construction and assignment share one data block, and == is true only while two handles
// share it. So a and c compare unequal until c = a. Pen index 5 is out of range, so pen 2 stays
// red.
TEST(PlotCurveTest, SharedHandlesSeeEachOthersChanges)
{
    CurveWithData a;
    wxPlotCurve b(a);
    EXPECT_TRUE(a == b);
    const wxGenericPen green(wxGenericColour(0, 200, 0), 3);
    a.SetPen(1, green);
    EXPECT_TRUE(b.GetPen(1) == green);  // shares the pen's data
    b.SetBoundingRect(wxRect2DDouble(1, 2, 3, 4));
    EXPECT_EQ(a.GetBoundingRect(), wxRect2DDouble(1, 2, 3, 4));
    a.SetPen(5, wxGenericPen(wxGenericColour(9, 9, 9)));  // ignored
    EXPECT_EQ(a.GetPen(2).ToColour().Red(), 255);

    CurveWithData c;
    EXPECT_TRUE(a != c);
    c = a;
    EXPECT_TRUE(a == c);
}

// Options are kept sorted by name with a plain, case-sensitive comparison. SetOption returns the
// option's index, and its bool says whether an existing value is replaced. "Z" (upper case) lands
// at 0, before "a". "ab" lands at 2, between "a" and "b".
TEST(PlotCurveTest, OptionsStaySortedAndAligned)
{
    CurveWithData curve;
    EXPECT_EQ(curve.SetOption("b", "1", true), 0);
    EXPECT_EQ(curve.SetOption("a", "2", true), 0);
    EXPECT_EQ(curve.FindOption("a"), 0);
    EXPECT_EQ(curve.FindOption("b"), 1);
    EXPECT_EQ(curve.GetOptionValue(1), "1");
    EXPECT_EQ(curve.FindOption("A"), -1);  // case-sensitive

    EXPECT_EQ(curve.SetOption("a", "3", false), 0);
    EXPECT_EQ(curve.GetOption("a"), "2");
    EXPECT_EQ(curve.SetOption("a", "3", true), 0);
    EXPECT_EQ(curve.GetOption("a"), "3");

    // Upper case sorts before lower case in a plain comparison.
    EXPECT_EQ(curve.SetOption("Z", "z", true), 0);
    EXPECT_EQ(curve.SetOption("ab", "x", true), 2);
    const wxArrayString names = curve.GetOptionNames();
    const wxArrayString values = curve.GetOptionValues();
    ASSERT_EQ(names.GetCount(), 4u);
    const char* expectedNames[] = {"Z", "a", "ab", "b"};
    const char* expectedValues[] = {"z", "3", "x", "1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], expectedNames[i]);
        EXPECT_EQ(values[i], expectedValues[i]);
        EXPECT_EQ(curve.GetOptionName(i), expectedNames[i]);
    }
    // Out-of-range indices, including size_t(-1), give an empty string instead of failing.
    EXPECT_EQ(curve.GetOptionName(5), "");
    EXPECT_EQ(curve.GetOptionName(size_t(-1)), "");
    EXPECT_EQ(curve.GetOptionValue(4), "");

    // The two-argument GetOption returns the index and writes the value only when the name is
    // found.
    wxString value = "untouched";
    EXPECT_EQ(curve.GetOption("missing", value), -1);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(curve.GetOption("ab", value), 2);
    EXPECT_EQ(value, "x");
}

// GetOptionInt reads a leading integer. "34abc" gives 34, while "x12" and a missing name give 0.
TEST(PlotCurveTest, IntegerOptions)
{
    CurveWithData curve;
    curve.SetOption("n", 12, true);
    EXPECT_EQ(curve.GetOption("n"), "12");
    EXPECT_EQ(curve.GetOptionInt("n"), 12);
    curve.SetOption("m", -7, true);
    EXPECT_EQ(curve.GetOptionInt("m"), -7);
    curve.SetOption("x", "x12", true);
    EXPECT_EQ(curve.GetOptionInt("x"), 0);
    curve.SetOption("y", "34abc", true);
    EXPECT_EQ(curve.GetOptionInt("y"), 34);
    EXPECT_EQ(curve.GetOptionInt("absent"), 0);
}

// The default pens are shared by all curves: a test that sets one puts it
// back however it ends.
class DefaultPenScope {
public:
    // Keeps the state's default pen from construction and restores it in the destructor. The
    // restore runs even if a failed ASSERT leaves the scope early.
    explicit DefaultPenScope(int state) : m_state(state), m_original(wxPlotCurve::GetDefaultPen(state)) {}
    ~DefaultPenScope() { wxPlotCurve::SetDefaultPen(m_state, m_original); }

private:
    int m_state;
    wxGenericPen m_original;
};

// Defaults are copied into each new data block, so "before" keeps width 1 after the change and
// "after" gets width 5. States outside 0..2 read as not Ok, and setting them is ignored.
TEST(PlotCurveTest, DefaultPensApplyToLaterCurvesOnly)
{
    {
        const DefaultPenScope scope(0);
        CurveWithData before;
        const wxGenericPen thick(wxGenericColour(10, 20, 30), 5);
        wxPlotCurve::SetDefaultPen(0, thick);
        CurveWithData after;
        EXPECT_EQ(after.GetPen(0).GetWidth(), 5);
        EXPECT_EQ(before.GetPen(0).GetWidth(), 1);
        EXPECT_TRUE(wxPlotCurve::GetDefaultPen(0) == thick);
        EXPECT_FALSE(wxPlotCurve::GetDefaultPen(3).Ok());
        EXPECT_FALSE(wxPlotCurve::GetDefaultPen(-1).Ok());
        wxPlotCurve::SetDefaultPen(3, thick);  // ignored
    }
    // Once the scope ends, new curves get the original width-1 pen again.
    EXPECT_EQ(CurveWithData().GetPen(0).GetWidth(), 1);
}

// Handles made by copying share the client object. CloneFrom copies the rectangle, options and
// pens but not the client object. The object is deleted exactly once, when the last handle on the
// original data goes, so the count is 0 inside the block and 1 after it.
TEST(PlotCurveTest, ClientObjectIsOwnedAndNotCopied)
{
    int deleted = 0;
    {
        CurveWithData curve;
        curve.SetClientObject(new CountedClientData(&deleted));
        wxPlotCurve shared(curve);
        EXPECT_NE(shared.GetClientObject(), nullptr);

        curve.SetBoundingRect(wxRect2DDouble(1, 1, 2, 2));
        curve.SetOption("k", "v", true);
        curve.SetPen(2, wxGenericPen(wxGenericColour(1, 2, 3), 4));
        CurveWithData clone;
        clone.CloneFrom(curve);
        EXPECT_TRUE(clone != curve);
        EXPECT_EQ(clone.GetClientObject(), nullptr);
        EXPECT_EQ(clone.GetBoundingRect(), wxRect2DDouble(1, 1, 2, 2));
        EXPECT_EQ(clone.GetOption("k"), "v");
        EXPECT_EQ(clone.GetPen(2).GetWidth(), 4);
        // Independent options.
        clone.SetOption("k", "w", true);
        EXPECT_EQ(curve.GetOption("k"), "v");
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);

    // SetClientData stores a raw pointer, and the curve neither owns nor deletes it.
    CurveWithData plain;
    int value = 7;
    plain.SetClientData(&value);
    EXPECT_EQ(plain.GetClientData(), &value);
}

// The helpers use the straight line through two points and extrapolate beyond them. With (1,3) and
// (3,-1) the slope is -2, so x = 4 gives y = -3 and y = 0 gives x = 2.5. Equal x, or equal y for
// the inverse, gives a result that is not finite.
TEST(PlotCurveTest, StraightLineHelpers)
{
    EXPECT_DOUBLE_EQ(InterpolateYAtX(0, 0, 2, 4, 1), 2);
    EXPECT_DOUBLE_EQ(InterpolateXAtY(0, 0, 2, 4, 2), 1);
    EXPECT_DOUBLE_EQ(InterpolateYAtX(1, 3, 3, -1, 4), -3);  // beyond the points
    EXPECT_DOUBLE_EQ(InterpolateXAtY(1, 3, 3, -1, 0), 2.5);
    EXPECT_FALSE(std::isfinite(InterpolateYAtX(1, 0, 1, 5, 1)));
    EXPECT_FALSE(std::isfinite(InterpolateXAtY(0, 2, 4, 2, 2)));
}

// The global may have been built before the curve module's statics. The test still expects it to
// hold the default black and red pens.
TEST(PlotCurveTest, CurveMadeDuringStartUpHasTheDefaultPens)
{
    ExpectPen(g_curveMadeAtStartUp.GetPen(wxPLOTPEN_NORMAL), 0, 0, 0);
    ExpectPen(g_curveMadeAtStartUp.GetPen(wxPLOTPEN_SELECTED), 255, 0, 0);
    ExpectPen(wxPlotCurve::GetDefaultPen(wxPLOTPEN_ACTIVE), 0, 0, 255);
}

}  // namespace
