// Formula curves: creation and parse failures, values through GetY and
// Evaluate (domain errors are not finite), shared data, and the plain-text
// clipboard round trip on the real clipboard.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cmath>
#include <string>

#include "plotkit/data/plotfunction.h"
#include "support/testsupport.h"

namespace {

TEST(PlotFunctionTest, CreateParsesAndEvaluates)
{
    wxPlotFunction f;
    EXPECT_EQ(f.Create("2*x", "x"), -1);
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(f.GetY(3), 6.0);
    EXPECT_EQ(f.GetExpression(), "2*x");
    EXPECT_EQ(f.GetVariables(), "x");
    EXPECT_EQ(f.GetVariableCount(), 1);
    EXPECT_EQ(f.GetVariableName(0), "x");
    EXPECT_EQ(f.GetVariableName(1), "");
    EXPECT_EQ(f.GetParseError(), "");
    EXPECT_FALSE(f.UsesDegrees());
    EXPECT_TRUE(f.IsKindOf(wxCLASSINFO(wxPlotCurve)));
    EXPECT_EQ(wxString(f.GetClassInfo()->GetClassName()), "wxPlotFunction");

    // Through the base, as the plot control asks.
    const wxPlotCurve& curve = f;
    EXPECT_EQ(curve.GetY(-1.5), -3.0);
}

TEST(PlotFunctionTest, SyntaxErrorLeavesDataButNotOk)
{
    wxPlotFunction f("sin(x", "x", true);
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(f.Create("sin(x", "x", true), 5);
    EXPECT_EQ(f.GetY(1), 0.0);
    const double value = 1;
    EXPECT_EQ(f.Evaluate(&value), 0.0);
    EXPECT_NE(f.GetParseError(), "");
    EXPECT_TRUE(f.UsesDegrees());
    // The text is kept but not handed out.
    EXPECT_EQ(f.GetExpression(), "");
    EXPECT_EQ(f.GetVariables(), "");
    EXPECT_EQ(f.GetVariableCount(), 0);
    EXPECT_FALSE(f.AddConstant("k", 1));
    // A later good parse into the same data makes it Ok.
    EXPECT_EQ(f.Parse("x+1", "x"), -1);
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(f.GetY(1), 2.0);
}

TEST(PlotFunctionTest, WithoutDataEverythingIsNeutral)
{
    wxPlotFunction f;
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(f.Parse("x", "x"), 0);
    EXPECT_EQ(f.GetRefData(), nullptr);
    EXPECT_EQ(f.GetY(2), 0.0);
    EXPECT_FALSE(f.UsesDegrees());
    EXPECT_EQ(f.GetParseError(), "");
    EXPECT_FALSE(f.AddConstant("k", 1));
    EXPECT_FALSE(f.CopyToClipboard());
    EXPECT_FALSE(wxNullPlotFunction.Ok());

    // Creating from a curve that is not Ok keeps the receiver.
    wxPlotFunction good("x", "x");
    EXPECT_FALSE(good.Create(wxPlotFunction("x*", "x")));
    EXPECT_TRUE(good.Ok());
    EXPECT_EQ(good.GetExpression(), "x");
    // And a copy of such a curve is empty.
    const wxPlotFunction bad("x*", "x");
    const wxPlotFunction copy(bad);
    EXPECT_EQ(copy.GetRefData(), nullptr);
}

TEST(PlotFunctionTest, DomainErrorsAreNotFinite)
{
    wxPlotFunction f("1/x + sqrt(x-1)", "x");
    ASSERT_TRUE(f.Ok());
    EXPECT_TRUE(std::isnan(f.GetY(0)));
    EXPECT_TRUE(std::isnan(f.GetY(0.5)));
    EXPECT_DOUBLE_EQ(f.GetY(2), 1.5);
    wxPlotFunction log("log(x)", "x");
    EXPECT_FALSE(std::isfinite(log.GetY(-1)));
}

TEST(PlotFunctionTest, EvaluateBindsEveryVariableAndGetYZeroesTheRest)
{
    wxPlotFunction f("x + 10*a + 100*b", "x,a,b");
    ASSERT_TRUE(f.Ok());
    const double values[] = {1, 2, 3};
    EXPECT_EQ(f.Evaluate(values), 321.0);
    EXPECT_EQ(f.GetY(4), 4.0);

    // Longer variable lists than GetY keeps on the stack.
    wxPlotFunction many("x+a+b+c+d+e+f+g+h+i", "x,a,b,c,d,e,f,g,h,i");
    ASSERT_TRUE(many.Ok());
    EXPECT_EQ(many.GetY(7), 7.0);
}

TEST(PlotFunctionTest, HandlesShareFormulaAndConstants)
{
    wxPlotFunction first("k*x", "x,k");
    wxPlotFunction second(first);
    wxPlotFunction third;
    third = first;
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == third);

    EXPECT_TRUE(second.AddConstant("c", 5));
    EXPECT_EQ(first.Parse("c*x", "x"), -1);
    EXPECT_EQ(second.GetExpression(), "c*x");
    EXPECT_EQ(third.GetY(2), 10.0);

    // Equal formulas in separate data are different curves.
    EXPECT_TRUE(wxPlotFunction("x", "x") != wxPlotFunction("x", "x"));
    // Create with texts always makes fresh data.
    second.Create("x", "x");
    EXPECT_TRUE(first != second);
    EXPECT_EQ(first.GetY(2), 10.0);
}

TEST(PlotFunctionTest, CurveSettingsTravelWithACloneOfTheData)
{
    class Cloner : public wxPlotFunction {
    public:
        using wxPlotFunction::wxPlotFunction;
        wxPlotFunction Clone() const
        {
            Cloner copy;
            copy.m_refData = CloneRefData(m_refData);
            return copy;
        }
    };
    Cloner f("x*x", "x");
    f.SetOption("name", "square");
    f.SetBoundingRect(wxRect2DDouble(0, 0, 2, 4));
    const wxPlotFunction clone = f.Clone();
    EXPECT_TRUE(clone != f);
    EXPECT_EQ(clone.GetOption("name"), "square");
    EXPECT_EQ(clone.GetBoundingRect(), wxRect2DDouble(0, 0, 2, 4));
    EXPECT_EQ(clone.GetY(3), 9.0);
    // Re-parsing the original leaves the clone's formula alone.
    f.Parse("x", "x");
    EXPECT_EQ(clone.GetY(3), 9.0);
}

// A text from elsewhere nested far deeper than the parser's stack allows is
// refused with an error where the nesting passes the limit, through Create
// and through Parse on a handle shared with another.
TEST(PlotFunctionTest, TooDeeplyNestedFormulaIsRefused)
{
    const wxString deep = wxString('(', 20000) + "x" + wxString(')', 20000);
    const int limit = wxPlotFunctionParser::MaxNesting;

    wxPlotFunction f;
    EXPECT_EQ(f.Create(deep, "x"), limit);
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(f.GetParseError(), "Formula nested too deeply (more than 200 levels)");
    EXPECT_EQ(f.GetY(1), 0.0);

    ASSERT_EQ(f.Create("x+1", "x"), -1);
    const wxPlotFunction shared = f;
    EXPECT_EQ(f.Parse("sin(" + deep + ")", "x"), limit - 1 + 4);
    EXPECT_FALSE(shared.Ok());
    EXPECT_EQ(shared.GetY(1), 0.0);
}

// The clipboard as a user would leave it: whatever the test puts there.
void PutOnClipboard(wxDataObject* data)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->SetData(data));
    wxTheClipboard->Close();
}

wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

class PlotFunctionClipboardTest : public ::testing::Test {
protected:
    testsupport::ClipboardLock lock;
};

TEST_F(PlotFunctionClipboardTest, CopyPutsFormulaAndListAsPlainText)
{
    const wxPlotFunction f("a*x+b", "x,a,b", true);
    ASSERT_TRUE(f.CopyToClipboard());
    EXPECT_EQ(ClipboardText(), "a*x+b;x,a,b");

    const wxPlotFunction pasted = wxPlotFunction::PasteFromClipboard();
    ASSERT_TRUE(pasted.Ok());
    EXPECT_TRUE(pasted != f);
    EXPECT_EQ(pasted.GetExpression(), "a*x+b");
    EXPECT_EQ(pasted.GetVariables(), "x,a,b");
    EXPECT_FALSE(pasted.UsesDegrees());
}

TEST_F(PlotFunctionClipboardTest, CopyInsideAnOpenClipboardLeavesItOpen)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxPlotFunction("x*x", "x").CopyToClipboard());
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    const wxPlotFunction pasted = wxPlotFunction::PasteFromClipboard();
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->Close();
    EXPECT_EQ(pasted.GetExpression(), "x*x");
}

TEST_F(PlotFunctionClipboardTest, PastedTextIsSplitAtTheLastSemicolon)
{
    struct Case {
        const char* text;
        bool ok;
        const char* expression;  // as stored, also when the parse failed
        const char* variables;
    };
    const Case cases[] = {
        {"x*y;x,y", true, "x*y", "x,y"},
        {"x;y;x", false, "x;y", "x"},    // the formula holds the first one
        {"x", false, "", "x"},           // no semicolon: all is the list
        {";x", false, "", "x"},          // empty formula
        {"2*x;", false, "2*x", ""},      // no variables for x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutOnClipboard(new wxTextDataObject(c.text));
        const wxPlotFunction pasted = wxPlotFunction::PasteFromClipboard();
        EXPECT_EQ(pasted.Ok(), c.ok);
        ASSERT_NE(pasted.GetRefData(), nullptr);
        const auto* data = static_cast<const wxPlotFunctionRefData*>(pasted.GetRefData());
        EXPECT_EQ(data->m_parser.GetFunctionString(), c.expression);
        EXPECT_EQ(data->m_parser.GetVariableString(), c.variables);
    }
}

TEST_F(PlotFunctionClipboardTest, PasteOfATooDeeplyNestedTextIsRefused)
{
    const std::string sines = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "sin(";
        return text + "x" + std::string(20000, ')');
    }();
    PutOnClipboard(new wxTextDataObject(sines + ";x"));
    const wxPlotFunction pasted = wxPlotFunction::PasteFromClipboard();
    EXPECT_FALSE(pasted.Ok());
    EXPECT_EQ(pasted.GetParseError(), "Formula nested too deeply (more than 200 levels)");
    const auto* data = static_cast<const wxPlotFunctionRefData*>(pasted.GetRefData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_parser.GetFunctionString(), sines);
    EXPECT_EQ(data->m_parser.GetVariableString(), "x");
}

TEST_F(PlotFunctionClipboardTest, PasteOfAPrivateFormatGivesNothing)
{
    // What the point-data copy leaves there: a private format, no text.
    auto* data = new wxCustomDataObject(wxDataFormat("wxDF_wxPlotData"));
    data->SetData(5, "stamp");
    PutOnClipboard(data);
    const wxPlotFunction pasted = wxPlotFunction::PasteFromClipboard();
    EXPECT_FALSE(pasted.Ok());
    EXPECT_EQ(pasted.GetRefData(), nullptr);
}

}  // namespace
