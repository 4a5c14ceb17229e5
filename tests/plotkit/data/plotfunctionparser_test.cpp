// The fparser wrapper: parse outcome and kept texts, error text, variable
// names, the degree flag, evaluation order, domain errors as NaN and copies
// that stay independent.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>

#include <fparser.hh>

#include "plotkit/data/plotfunctionparser.h"

namespace {

TEST(PlotFunctionParserTest, NewWrapperIsEmptyAndHasNoErrorText)
{
    wxPlotFunctionParser parser;
    EXPECT_FALSE(parser.Ok());
    EXPECT_EQ(parser.GetErrorMsg(), "");
    EXPECT_EQ(parser.GetFunctionString(), "");
    EXPECT_EQ(parser.GetVariableString(), "");
    EXPECT_EQ(parser.GetNumberVariables(), 0);
    EXPECT_FALSE(parser.GetUseDegrees());
    EXPECT_EQ(parser.GetVariableName(0), "");
    EXPECT_NE(parser.GetFunctionParser(), nullptr);
}

TEST(PlotFunctionParserTest, ParseOutcomes)
{
    struct Case {
        const char* function;
        const char* variables;
        bool ok;
        int variableCount;
    };
    const Case cases[] = {
        {"x*y", "x,y", true, 2},
        {"2", "", true, 0},
        {"a*x+b", "a,b,x", true, 3},
        {"x*", "x", false, 1},            // formula rejected, list accepted
        {"x+z", "x", false, 1},           // unknown name
        {"x", "x,,y", false, 0},          // list rejected
        {"x", "1x", false, 0},
        {"sin(x", "x", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function + std::string(" ; ") + c.variables);
        wxPlotFunctionParser parser;
        const int result = parser.Parse(c.function, c.variables, false);
        EXPECT_EQ(parser.Ok(), c.ok);
        EXPECT_EQ(parser.GetNumberVariables(), c.variableCount);
        // The texts stay whatever the outcome.
        EXPECT_EQ(parser.GetFunctionString(), c.function);
        EXPECT_EQ(parser.GetVariableString(), c.variables);
        if (c.ok) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(parser.GetErrorMsg(), "");
        } else {
            EXPECT_GE(result, 0);
            EXPECT_NE(parser.GetErrorMsg(), "");
            EXPECT_NE(parser.GetParseErrorType(), FunctionParser::FP_NO_ERROR);
        }
    }
}

// The number of variables the library took from a list, asked of the
// library itself: a parser added to another as a function takes one argument
// per variable. -1 when the list is refused.
int LibraryVariableCount(const std::string& variables)
{
    FunctionParser inner;
    if (inner.Parse("0", variables) != -1)
        return -1;
    FunctionParser outer;
    if (!outer.AddFunction("f", inner))
        return -1;
    std::string arguments;
    for (int count = 0; count < 40; ++count) {
        if (outer.Parse("f(" + arguments + ")", "") == -1)
            return count;
        arguments += count == 0 ? "0" : ",0";
    }
    return -1;
}

// The library allows one comma after the last name and does not count it.
TEST(PlotFunctionParserTest, VariableCountIsTheLibrarys)
{
    struct Case {
        const char* variables;
        int count;
    };
    const Case cases[] = {
        {"x,y,", 2}, {"x,", 1}, {"a,b,x,", 3}, {" x , y ,", 2}, {"x,y", 2}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables);
        ASSERT_EQ(LibraryVariableCount(c.variables), c.count);
        wxPlotFunctionParser parser;
        ASSERT_EQ(parser.Parse("0", c.variables, false), -1);
        EXPECT_EQ(parser.GetNumberVariables(), c.count);
        EXPECT_EQ(parser.GetVariableName(c.count), "");
    }

    // Seeded random lists of names, spaces and commas, accepted or not, each
    // given twice to one wrapper that has seen all the lists before (a fresh
    // library parser is the reference).
    std::mt19937 rng(125);
    const char* const pieces[] = {"x", "y", "ab", "t2", "_u", ",", ",", " ", "\t", "1"};
    wxPlotFunctionParser parser;
    for (int trial = 0; trial < 400; ++trial) {
        std::string list;
        const int length = int(rng() % 8);
        for (int i = 0; i < length; ++i)
            list += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE("\"" + list + "\"");
        const int expected = LibraryVariableCount(list);
        for (int again = 0; again < 2; ++again) {
            const bool accepted = parser.Parse("0", list, false) == -1;
            EXPECT_EQ(accepted, expected >= 0);
            EXPECT_EQ(parser.GetNumberVariables(), accepted ? expected : 0);
        }
    }
}

// A refused variable list stays refused when it is given again, also through
// a copy made after the refusal.
TEST(PlotFunctionParserTest, RefusedVariableListIsRefusedAgain)
{
    wxPlotFunctionParser parser;
    EXPECT_GE(parser.Parse("x", "x,,y", false), 0);
    wxPlotFunctionParser copy(parser);
    for (wxPlotFunctionParser* p : {&parser, &copy}) {
        for (int again = 0; again < 2; ++again) {
            EXPECT_GE(p->Parse("x", "x,,y", false), 0);
            EXPECT_FALSE(p->Ok());
            EXPECT_EQ(p->GetParseErrorType(), FunctionParser::INVALID_VARS);
            EXPECT_EQ(p->GetNumberVariables(), 0);
        }
    }
    // A good list afterwards is read as usual.
    EXPECT_EQ(parser.Parse("x*y", "x,y", false), -1);
    const double values[] = {2, 3};
    EXPECT_EQ(parser.Eval(values), 6);
}

TEST(PlotFunctionParserTest, ErrorPositionIsAByteOffsetAndAGoodParseClearsTheError)
{
    wxPlotFunctionParser parser;
    // "é" is two bytes in UTF-8, so the stray "*" at the end sits at byte 5.
    EXPECT_EQ(parser.Parse(wxString::FromUTF8("\xc3\xa9+x*"), wxString::FromUTF8("\xc3\xa9,x"), false), 5);
    EXPECT_FALSE(parser.Ok());
    EXPECT_EQ(parser.Parse("x", "x", false), -1);
    EXPECT_TRUE(parser.Ok());
    EXPECT_EQ(parser.GetErrorMsg(), "");
}

TEST(PlotFunctionParserTest, VariableNamesAreTheListsPiecesAsTheyStand)
{
    wxPlotFunctionParser parser;
    ASSERT_EQ(parser.Parse("x*y", "x,y", false), -1);
    EXPECT_EQ(parser.GetVariableName(0), "x");
    EXPECT_EQ(parser.GetVariableName(1), "y");
    EXPECT_EQ(parser.GetVariableName(2), "");
    EXPECT_EQ(parser.GetVariableName(-1), "");

    ASSERT_EQ(parser.Parse("alpha+beta2+x", "alpha, beta2,x", false), -1);
    EXPECT_EQ(parser.GetNumberVariables(), 3);
    EXPECT_EQ(parser.GetVariableName(1), " beta2");
    EXPECT_EQ(parser.GetVariableName(2), "x");
}

TEST(PlotFunctionParserTest, DegreeFlagIsKeptAndUsed)
{
    wxPlotFunctionParser parser;
    ASSERT_EQ(parser.Parse("sin(x)", "x", true), -1);
    EXPECT_TRUE(parser.GetUseDegrees());
    const double ninety = 90;
    EXPECT_NEAR(parser.Eval(&ninety), 1.0, 1e-12);

    ASSERT_EQ(parser.Parse("sin(x)", "x", false), -1);
    EXPECT_FALSE(parser.GetUseDegrees());
    const double halfPi = std::acos(0.0);
    EXPECT_NEAR(parser.Eval(&halfPi), 1.0, 1e-12);

    // A failed parse still records the flag it was given.
    parser.Parse("sin(", "x", true);
    EXPECT_TRUE(parser.GetUseDegrees());
}

TEST(PlotFunctionParserTest, EvalTakesValuesInListOrder)
{
    wxPlotFunctionParser parser;
    ASSERT_EQ(parser.Parse("x-2*y", "x,y", false), -1);
    const double values[] = {2, 3};
    EXPECT_EQ(parser.Eval(values), -4.0);
    EXPECT_EQ(parser.EvalError(), 0);
}

TEST(PlotFunctionParserTest, DomainErrorsGiveNaNNotZero)
{
    struct Case {
        const char* formula;
        double bad, good, goodValue;
    };
    const Case cases[] = {
        {"1/x", 0, 0.5, 2},
        {"sqrt(x)", -1, 4, 2},
        {"log(x)", 0, 1, 0},
        {"acos(x)", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        wxPlotFunctionParser parser;
        ASSERT_EQ(parser.Parse(c.formula, "x", false), -1);
        EXPECT_TRUE(std::isnan(parser.Eval(&c.bad)));
        EXPECT_NE(parser.EvalError(), 0);
        // The next good evaluation is not disturbed by the last error.
        EXPECT_DOUBLE_EQ(parser.Eval(&c.good), c.goodValue);
        EXPECT_EQ(parser.EvalError(), 0);
    }
    // Overflow is no library error: it stays infinite.
    wxPlotFunctionParser parser;
    ASSERT_EQ(parser.Parse("exp(x)", "x", false), -1);
    const double big = 1000;
    EXPECT_TRUE(std::isinf(parser.Eval(&big)));
}

TEST(PlotFunctionParserTest, ConstantsAndFunctionsCountForLaterParses)
{
    wxPlotFunctionParser parser;
    EXPECT_TRUE(parser.AddConstant("k", 4));
    EXPECT_FALSE(parser.AddConstant("1bad", 1));
    EXPECT_TRUE(parser.AddFunction("twice", [](const double* v) { return 2 * v[0]; }, 1));

    wxPlotFunctionParser square;
    ASSERT_EQ(square.Parse("t*t", "t", false), -1);
    EXPECT_TRUE(parser.AddFunction("sq", square));
    EXPECT_FALSE(parser.AddFunction("sin", square));  // a built-in name

    ASSERT_EQ(parser.Parse("k*twice(x)+sq(x)", "x", false), -1);
    const double three = 3;
    EXPECT_EQ(parser.Eval(&three), 4 * 6 + 9.0);
    // Adding leaves the kept state alone.
    EXPECT_TRUE(parser.Ok());
    EXPECT_EQ(parser.GetFunctionString(), "k*twice(x)+sq(x)");
}

TEST(PlotFunctionParserTest, CopiesAreIndependent)
{
    wxPlotFunctionParser first;
    ASSERT_EQ(first.Parse("x+1", "x", false), -1);

    wxPlotFunctionParser copy(first);
    EXPECT_TRUE(copy.Ok());
    EXPECT_EQ(copy.GetNumberVariables(), 1);
    EXPECT_TRUE(copy.AddConstant("c", 5));
    ASSERT_EQ(copy.Parse("x+c", "x", false), -1);
    // The first parser never learnt "c".
    EXPECT_NE(first.Parse("x+c", "x", false), -1);

    wxPlotFunctionParser assigned;
    ASSERT_EQ(first.Parse("2*x", "x", true), -1);
    assigned = first;
    EXPECT_TRUE(assigned.Ok());
    EXPECT_TRUE(assigned.GetUseDegrees());
    EXPECT_EQ(assigned.GetFunctionString(), "2*x");
    ASSERT_EQ(assigned.Parse("3*x", "x", false), -1);
    const double one = 1;
    EXPECT_EQ(first.Eval(&one), 2.0);
    EXPECT_EQ(assigned.Eval(&one), 3.0);
}

TEST(PlotFunctionParserTest, OptimizeKeepsTheValues)
{
    wxPlotFunctionParser parser;
    ASSERT_EQ(parser.Parse("a*exp(-b*x)+c", "a,b,c,x", false), -1);
    const double values[] = {2, 0.5, 1, 3};
    const double before = parser.Eval(values);
    parser.Optimize();
    EXPECT_DOUBLE_EQ(parser.Eval(values), before);
    EXPECT_TRUE(parser.Ok());
}

}  // namespace
