// The fparser wrapper: parse outcome and kept texts, error text, variable
// names and counts as the library reads them, the degree flag, evaluation
// order, domain errors as NaN, copies that stay independent, and the refusal
// of formulas nested deeper than the library's stack allows.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// A wrapper added to another as a function is called by the library
// directly, trusting it to exist with the variable count it had when added:
// where that no longer holds the caller answers NaN instead of letting the
// library read past its arguments, call a destroyed parser or recurse without
// end. Where it holds, the values are the library's own for the same links.
TEST(PlotFunctionParserTest, CallsOfAnotherWrapperThatNoLongerHoldGiveNaN)
{
    const double x = 3;
    {
        wxPlotFunctionParser callee, caller;
        ASSERT_EQ(callee.Parse("a+1", "a", false), -1);
        ASSERT_TRUE(caller.AddFunction("g", callee));
        ASSERT_EQ(caller.Parse("2*g(x)", "x", false), -1);
        EXPECT_EQ(caller.Eval(&x), 8.0);
        // Same count: the new formula is called.
        ASSERT_EQ(callee.Parse("a*a", "a", false), -1);
        EXPECT_EQ(caller.Eval(&x), 18.0);
        // More variables than the library passes arguments.
        ASSERT_EQ(callee.Parse("a*b*c*d*e*f*h*i*j*k*l*m*n*o*p*q*r*s*t*u*v*w*y*z",
                               "a,b,c,d,e,f,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,y,z", false),
                  -1);
        EXPECT_TRUE(std::isnan(caller.Eval(&x)));
        // Back to one: fine again, also for a copy of the caller.
        ASSERT_EQ(callee.Parse("a-1", "a", false), -1);
        const wxPlotFunctionParser copy(caller);
        EXPECT_EQ(caller.Eval(&x), 4.0);
        EXPECT_EQ(wxPlotFunctionParser(copy).Eval(&x), 4.0);
    }
    {
        // The callee destroyed while a caller and its copy remain.
        wxPlotFunctionParser caller;
        auto callee = std::make_unique<wxPlotFunctionParser>();
        ASSERT_EQ(callee->Parse("a+1", "a", false), -1);
        ASSERT_TRUE(caller.AddFunction("g", *callee));
        ASSERT_EQ(caller.Parse("g(x)", "x", false), -1);
        wxPlotFunctionParser copy;
        copy = caller;
        EXPECT_EQ(copy.Eval(&x), 4.0);
        callee.reset();
        EXPECT_TRUE(std::isnan(caller.Eval(&x)));
        EXPECT_TRUE(std::isnan(copy.Eval(&x)));
    }
    {
        // A callee that takes the caller's code by assignment calls itself.
        wxPlotFunctionParser callee, caller;
        ASSERT_EQ(callee.Parse("a+1", "a", false), -1);
        ASSERT_TRUE(caller.AddFunction("g", callee));
        ASSERT_EQ(caller.Parse("g(x)", "x", false), -1);
        callee = caller;
        EXPECT_TRUE(std::isnan(callee.Eval(&x)));
        EXPECT_TRUE(std::isnan(caller.Eval(&x)));
    }
    {
        // A caller whose callee was refused since: the optimiser, which
        // would rebuild the callee's code too, leaves it alone.
        wxPlotFunctionParser callee, caller;
        ASSERT_EQ(callee.Parse("a", "a", false), -1);
        ASSERT_TRUE(caller.AddFunction("g", callee));
        ASSERT_EQ(caller.Parse("g(x)", "x", false), -1);
        EXPECT_GE(callee.Parse("a*b*c*0", "x", false), 0);
        caller.Optimize();
        EXPECT_TRUE(caller.Ok());
        EXPECT_FALSE(std::isnan(caller.Eval(&x)));
    }
    {
        // A callee without a parsed formula is not taken.
        wxPlotFunctionParser callee, caller;
        EXPECT_FALSE(caller.AddFunction("g", callee));
        EXPECT_GE(callee.Parse("a", "a,,b", false), 0);
        EXPECT_FALSE(caller.AddFunction("g", callee));
    }
    // Against the library, with links that hold: callees of random variable
    // counts re-parsed with the same count.
    std::mt19937 random(6301);
    for (int i = 0; i < 30; ++i) {
        const int count = 1 + int(random() % 4);
        std::string list, body, arguments;
        for (int v = 0; v < count; ++v) {
            const std::string name(1, char('a' + v));
            list += (v ? "," : "") + name;
            body += (v ? (random() % 2 ? "*" : "-") : "") + name;
            arguments += (v ? "," : "") + std::string(random() % 2 ? "x" : "x+1");
        }
        const std::string callerText = "g(" + arguments + ")/2";
        wxPlotFunctionParser callee, caller;
        FunctionParser libraryCallee, libraryCaller;
        ASSERT_EQ(callee.Parse(wxString::FromUTF8(body), wxString::FromUTF8(list), false), -1);
        ASSERT_EQ(libraryCallee.Parse(body, list), -1);
        ASSERT_TRUE(caller.AddFunction("g", callee));
        ASSERT_TRUE(libraryCaller.AddFunction("g", libraryCallee));
        ASSERT_EQ(caller.Parse(wxString::FromUTF8(callerText), "x", false), -1);
        ASSERT_EQ(libraryCaller.Parse(callerText, "x"), -1);
        const std::string again = body + "+1";
        ASSERT_EQ(callee.Parse(wxString::FromUTF8(again), wxString::FromUTF8(list), false), -1);
        ASSERT_EQ(libraryCallee.Parse(again, list), -1);
        const double at = double(random() % 7) - 3;
        EXPECT_EQ(caller.Eval(&at), libraryCaller.Eval(&at)) << callerText << " ; " << again;
    }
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

// The library's optimiser would rebuild the code a refused parse left behind
// (or none at all) and crash on it: a wrapper that holds no parsed formula
// keeps its refusal through Optimize and parses again as usual afterwards.
TEST(PlotFunctionParserTest, OptimizeWithoutAParsedFormulaChangesNothing)
{
    std::mt19937 random(2917);
    const std::string formula = "if(x<1,x^3,sqrt(x))*cos(x)+2*x";
    std::vector<std::string> refused = {"", "1+", "x*", "sin(x", "(x", "x y"};
    for (int i = 0; i < 40; ++i)
        refused.push_back(formula.substr(0, random() % formula.size()));
    for (const std::string& text : refused) {
        SCOPED_TRACE("\"" + text + "\"");
        FunctionParser library;
        const int position = library.Parse(text, "x");
        if (position == -1)
            continue;  // a cut that still parses
        const wxString message = wxString::FromUTF8(library.ErrorMsg());
        for (const bool parsedBefore : {false, true}) {
            wxPlotFunctionParser parser;
            if (parsedBefore) {
                ASSERT_EQ(parser.Parse(formula, "x", false), -1);
            }
            EXPECT_EQ(parser.Parse(text, "x", false), position);
            parser.Optimize();
            EXPECT_FALSE(parser.Ok());
            EXPECT_EQ(parser.GetErrorMsg(), message);
            const double x = 0.5;
            EXPECT_TRUE(std::isnan(parser.Eval(&x)) || parser.Eval(&x) == 0.0);
            ASSERT_EQ(parser.Parse(formula, "x", false), -1);
            FunctionParser reference;
            ASSERT_EQ(reference.Parse(formula, "x"), -1);
            EXPECT_EQ(parser.Eval(&x), reference.Eval(&x));
        }
    }
    wxPlotFunctionParser fresh;
    fresh.Optimize();
    EXPECT_FALSE(fresh.Ok());
    EXPECT_EQ(fresh.GetErrorMsg(), "");
}

// The library's optimiser runs on formulas of up to MaxOptimizedTerms names
// and numbers and leaves longer ones as parsed: against the library, the
// values are its optimised ones up to the bound and its plain ones past it.
// sqrt(x)^2 tells which (the optimiser makes it x, so -1 gives -1, not NaN).
TEST(PlotFunctionParserTest, OptimizeRunsUpToTheTermBoundAndLeavesLongerFormulasAsParsed)
{
    const int bound = wxPlotFunctionParser::MaxOptimizedTerms;
    auto reference = [](const std::string& formula, bool optimize, double x) {
        FunctionParser library;
        EXPECT_EQ(library.Parse(formula, "x"), -1);
        if (optimize)
            library.Optimize();
        const double value = library.Eval(&x);
        return library.EvalError() ? std::nan("") : value;
    };
    auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    struct Piece {
        const char* text;
        int terms;
    };
    const Piece pieces[] = {{"x", 1}, {"2.5", 1}, {"sin(x)", 2}, {"1e-3", 1}, {"(x+1)", 2},
                            {"sqrt(x)^2", 3}, {"max(x,0.5)", 3}};
    const char* operators[] = {"+", "-", "*", "<", "=", "%", "!="};
    std::mt19937 random(9157);
    for (int i = 0; i < 40; ++i) {
        // Grown from sqrt(x)^2 to a random number of terms near the bound.
        const int target = bound - 12 + int(random() % 25);
        std::string formula = "sqrt(x)^2";
        int terms = 3;
        while (terms < target) {
            const Piece& piece = pieces[random() % std::size(pieces)];
            if (terms + piece.terms > target)
                continue;
            formula += operators[random() % std::size(operators)];
            formula += piece.text;
            terms += piece.terms;
        }
        SCOPED_TRACE(std::to_string(terms) + " terms: " + formula.substr(0, 60));
        wxPlotFunctionParser parser;
        ASSERT_EQ(parser.Parse(wxString::FromUTF8(formula), "x", false), -1);
        parser.Optimize();
        EXPECT_TRUE(parser.Ok());
        for (const double x : {-1.0, 0.5, 3.0}) {
            const double expected = reference(formula, terms <= bound, x);
            EXPECT_TRUE(same(parser.Eval(&x), expected)) << x << ": " << parser.Eval(&x)
                                                         << " vs " << expected;
        }
    }
    // The chains the optimiser is slowest on, at the bound and one term past.
    for (const char* op : {"<", "="}) {
        for (const int terms : {bound, bound + 1}) {
            std::string formula = "sqrt(x)^2";
            for (int t = 3; t < terms; ++t)
                formula += std::string(op) + "x";
            wxPlotFunctionParser parser;
            ASSERT_EQ(parser.Parse(wxString::FromUTF8(formula), "x", false), -1);
            parser.Optimize();
            const double x = -1;
            EXPECT_TRUE(same(parser.Eval(&x), reference(formula, terms <= bound, x)))
                << op << " " << terms;
        }
    }
}

// A wxString may hold characters UTF-8 cannot carry (wxString::FromUTF8 lets
// some through): the library gets U+FFFD in their place, with no toolkit
// assertion, so a formula is refused where one stands (an unknown name) and a
// variable list takes it as a letter of a name.
TEST(PlotFunctionParserTest, CharactersUtf8CannotCarryAreRefusedWhereTheyStand)
{
    const wxString replacement(wxUniChar(0xFFFD));
    for (const wxUint32 bad : {0xD800u, 0xDFFFu, 0x110000u, 0x13978Bu}) {
        const wxString c(wxUniChar(static_cast<wxUint32>(bad)));
        struct Case {
            wxString formula, variables;
        };
        const Case cases[] = {
            {"x+" + c, "x"},
            {"sin(x)*" + c + "+1", "x"},
            {c, "x"},
            {"x", "x," + c},
            {"2*y", c + "y,y"},
            {"2*" + c + "y", c + "y,y"},
        };
        for (const Case& k : cases) {
            wxString formula = k.formula, variables = k.variables;
            formula.Replace(c, replacement);
            variables.Replace(c, replacement);
            FunctionParser library;
            const int expected = library.Parse(formula.utf8_string(), variables.utf8_string());
            SCOPED_TRACE(formula.utf8_string() + " ; " + variables.utf8_string());
            wxPlotFunctionParser parser;
            EXPECT_EQ(parser.Parse(k.formula, k.variables, false), expected);
            EXPECT_EQ(parser.Ok(), expected == -1);
            EXPECT_EQ(parser.GetErrorMsg(), wxString::FromUTF8(library.ErrorMsg()));
            EXPECT_EQ(parser.GetFunctionString(), k.formula);
        }
        wxPlotFunctionParser parser;
        ASSERT_EQ(parser.Parse("x", "x", false), -1);
        // A name holding one is the library's name with U+FFFD.
        EXPECT_TRUE(parser.AddConstant("k" + c, 1.5));
        ASSERT_EQ(parser.Parse("2*k" + replacement, "x", false), -1);
        const double x = 0;
        EXPECT_EQ(parser.Eval(&x), 3.0);
    }
}

namespace nesting {

const int kLimit = wxPlotFunctionParser::MaxNesting;

// A formula of one construct repeated: head repeated count times, then the
// core, then tail repeated count times.
std::string Repeat(const std::string& head, int count, const std::string& core,
                   const std::string& tail)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += head;
    text += core;
    for (int i = 0; i < count; ++i)
        text += tail;
    return text;
}

struct Construct {
    const char* what;
    std::string head, core, tail;
    int levels;      // levels one head opens
    int openOffset;  // of the byte in the head that opens its first level
};

// Every way the library's parser recurses, one level or two per head; the
// Unicode no-break space between signs is a space to the library.
const Construct kConstructs[] = {
    {"parentheses", "(", "x", ")", 1, 0},
    {"function calls", "sin(", "x", ")", 1, 3},
    {"if", "if(x,", "x", ",x)", 1, 2},
    {"minus signs", "-", "x", "", 1, 0},
    {"not signs", "!", "x", "", 1, 0},
    {"powers", "x^", "x", "", 1, 1},
    {"signed powers", "x^-", "x", "", 2, 1},
    {"signed parentheses", "-(", "x", ")", 2, 0},
    {"powers of numbers with an exponent", "1e-5^", "x", "", 1, 4},
    {"signs between spaces", "\xc2\xa0-\xe2\x80\x89", "x", "", 1, 2},
};

TEST(PlotFunctionParserNestingTest, DeepestAllowedParsesAndOneLevelMoreIsRefusedWhereItPasses)
{
    for (const Construct& c : kConstructs) {
        SCOPED_TRACE(c.what);
        const int heads = kLimit / c.levels;
        wxPlotFunctionParser parser;
        const std::string deepest = Repeat(c.head, heads, c.core, c.tail);
        EXPECT_EQ(parser.Parse(wxString::FromUTF8(deepest), "x", false), -1)
            << parser.GetErrorMsg();
        EXPECT_TRUE(parser.Ok());

        const std::string deeper = Repeat(c.head, heads + 1, c.core, c.tail);
        const int position = int(c.head.size()) * heads + c.openOffset;
        EXPECT_EQ(parser.Parse(wxString::FromUTF8(deeper), "x", false), position);
        EXPECT_FALSE(parser.Ok());
        EXPECT_EQ(parser.GetErrorMsg(), "Formula nested too deeply (more than 200 levels)");
        EXPECT_NE(parser.GetParseErrorType(), FunctionParser::FP_NO_ERROR);
        EXPECT_EQ(parser.GetNumberVariables(), 1);
        // The texts are kept as for any refused formula, and nothing of the
        // formula parsed before is left to evaluate.
        EXPECT_EQ(parser.GetFunctionString(), wxString::FromUTF8(deeper));
        const double x = 1;
        EXPECT_FALSE(parser.Eval(&x) == 1);

        // Far deeper, as in a text from elsewhere: refused, not a crash.
        const std::string huge = Repeat(c.head, 20000, c.core, c.tail);
        EXPECT_EQ(parser.Parse(wxString::FromUTF8(huge), "x", false), position);
        EXPECT_FALSE(parser.Ok());

        // A refused variable list is still the library's error.
        EXPECT_GE(parser.Parse(wxString::FromUTF8(huge), "x,,y", false), 0);
        EXPECT_EQ(parser.GetParseErrorType(), FunctionParser::INVALID_VARS);
        EXPECT_NE(parser.GetErrorMsg(), "Formula nested too deeply (more than 200 levels)");
    }
}

// Where the variable list is refused, the nesting limit is not the first
// fault: the position is the library's own for the same texts (it checks the
// list first and never reads the formula then, so it can be asked safely).
TEST(PlotFunctionParserNestingTest, RefusedListBeforeTooDeepIsReportedWhereTheLibraryReportsIt)
{
    auto check = [](const std::string& formula, const std::string& list) {
        SCOPED_TRACE(formula.substr(0, 12) + "... (" + std::to_string(formula.size()) +
                     " bytes) ; " + list);
        FunctionParser library;
        const int expected = library.Parse(formula, list);
        ASSERT_EQ(library.GetParseErrorType(), FunctionParser::INVALID_VARS);
        wxPlotFunctionParser parser;
        EXPECT_EQ(parser.Parse(wxString::FromUTF8(formula), wxString::FromUTF8(list), false),
                  expected);
        EXPECT_FALSE(parser.Ok());
        EXPECT_EQ(parser.GetParseErrorType(), FunctionParser::INVALID_VARS);
        EXPECT_EQ(parser.GetErrorMsg(), wxString::FromUTF8(library.ErrorMsg()));
    };
    for (const int levels : {300, 250, 400})
        for (const char* list : {"x;y", "1x", "x y", "x,x"})
            check(Repeat("(", levels, "x", ")"), list);

    std::mt19937 random(4129);
    const char* badLists[] = {"x;y", "1x", "x y", "x,x", "x,,y", ",x", "x, ", "sin", "x-y"};
    for (int i = 0; i < 60; ++i) {
        const Construct& c = kConstructs[random() % std::size(kConstructs)];
        const int heads = int(kLimit / c.levels) - 20 + int(random() % 400);
        std::string formula = Repeat(c.head, heads, c.core, c.tail);
        if (random() % 3 == 0)
            formula += "+" + Repeat("(", int(random() % 300), "y", ")");
        check(formula, badLists[random() % std::size(badLists)]);
    }
}

std::string Utf8(unsigned code)
{
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xc0 | (code >> 6));
        text += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        text += char(0xe0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    } else {
        text += char(0xf0 | (code >> 18));
        text += char(0x80 | ((code >> 12) & 0x3f));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    }
    return text;
}

// Every character the library skips between two minus signs is skipped by
// the nesting count too: one it took for a name would end the chain of signs
// there and let a deep one through.
TEST(PlotFunctionParserNestingTest, EverySpaceOfTheLibraryIsSkipped)
{
    FunctionParser library;
    wxPlotFunctionParser parser;
    int spaces = 0;
    for (unsigned code = 1; code < 0x110000; code += code < 0x10000 ? 1 : 251) {
        if (code >= 0xd800 && code < 0xe000)
            continue;
        const std::string character = Utf8(code);
        // Skipped by the library: neither a letter of a name nor a sign.
        if (library.Parse("x" + character + "+x", "x") != -1 ||
            library.Parse("-" + character + "-x", "x") != -1)
            continue;
        ++spaces;
        SCOPED_TRACE(code);
        EXPECT_GE(parser.Parse(wxString::FromUTF8(Repeat("-" + character, kLimit + 1, "x", "")),
                               "x", false),
                  0);
        EXPECT_EQ(parser.GetErrorMsg(), "Formula nested too deeply (more than 200 levels)");
    }
    // Tab, line feed, vertical tab, carriage return, space and 16 Unicode
    // spaces.
    EXPECT_EQ(spaces, 21);
}

// Long formulas that are not deep: the library loops over binary operators,
// and a chain of signs or powers ends at the next one.
TEST(PlotFunctionParserNestingTest, LongFlatFormulasAreNotDeep)
{
    const char* const pieces[] = {"x-", "(x)-", "x^2+", "-x*", "x^-x/", "1e-5-", "sin(x)<",
                                  "!x&", "x!=", "0x1p-3*"};
    for (const char* piece : pieces) {
        SCOPED_TRACE(piece);
        wxPlotFunctionParser parser;
        EXPECT_EQ(parser.Parse(Repeat(piece, 20000, "x", ""), "x", false), -1)
            << parser.GetErrorMsg();
    }
}

struct ParseJob {
    std::string formula;
    int result = 0;
};

void* ParseJobOnThisThread(void* job)
{
    ParseJob& parse = *static_cast<ParseJob*>(job);
    wxPlotFunctionParser parser;
    parse.result = parser.Parse(wxString::FromUTF8(parse.formula), "x", false);
    return nullptr;
}

// The deepest formulas allowed parse on a thread of 256 KiB of stack.
TEST(PlotFunctionParserNestingTest, DeepestAllowedFitsInASmallThreadStack)
{
    for (const Construct& c : kConstructs) {
        SCOPED_TRACE(c.what);
        ParseJob job;
        job.formula = Repeat(c.head, kLimit / c.levels, c.core, c.tail);
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attributes, ParseJobOnThisThread, &job), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        EXPECT_EQ(job.result, -1);
    }
}

// Stack the library itself uses to parse a formula, measured on a thread
// whose stack is painted with a pattern first: what is no longer the
// pattern has been used.
// A page below it that cannot be touched stops an overflow there.
struct PaintedStack {
    static const size_t kSize = 4 << 20;
    static const size_t kGuard = 64 << 10;
    static const unsigned char kPaint = 0xa5;
    unsigned char* bytes = nullptr;
    PaintedStack()
    {
        void* memory = mmap(nullptr, kGuard + kSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        mprotect(memory, kGuard, PROT_NONE);
        bytes = static_cast<unsigned char*>(memory) + kGuard;
    }
    ~PaintedStack()
    {
        if (bytes)
            munmap(bytes - kGuard, kGuard + kSize);
    }
    PaintedStack(const PaintedStack&) = delete;
    PaintedStack& operator=(const PaintedStack&) = delete;
    __attribute__((no_sanitize_address)) void Paint() { std::memset(bytes, kPaint, kSize); }
    // The stack grows down: the lowest byte touched marks the deepest point.
    __attribute__((no_sanitize_address)) size_t Used() const
    {
        size_t untouched = 0;
        while (untouched < kSize && bytes[untouched] == kPaint)
            ++untouched;
        return kSize - untouched;
    }
};

void* LibraryParseOnThisThread(void* job)
{
    ParseJob& parse = *static_cast<ParseJob*>(job);
    FunctionParser parser;
    parse.result = parser.Parse(parse.formula, "x");
    return nullptr;
}

size_t LibraryStackUse(PaintedStack& stack, ParseJob& job)
{
    stack.Paint();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack.bytes, PaintedStack::kSize);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, LibraryParseOnThisThread, &job) != 0)
        return PaintedStack::kSize;
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return stack.Used();
}

// Random formulas mixing every construct, flat and nested, up to several
// times the limit, with ASCII and Unicode spaces: whatever the nesting check
// lets through never needs more than half of a 256 KiB stack in the library.
TEST(PlotFunctionParserNestingTest, WhatIsLetThroughFitsInHalfOfASmallStack)
{
    PaintedStack stack;
    ASSERT_NE(stack.bytes, nullptr);
    std::mt19937 rng(4);
    const auto pick = [&rng](int count) { return int(rng() % unsigned(count)); };
    const char* const spaces[] = {"", "", "", " ", "\t", "\xc2\xa0", "\xe2\x80\x8b", "\xe3\x80\x80"};
    const char* const operands[] = {"x", "2", "1e-5", "0x1p-3", "2.5", "(x)", "sin(x)"};
    const char* const operators[] = {"+", "-", "*", "/", "<", "<=", "!=", "&", "|", "%"};
    const auto space = [&] { return std::string(spaces[pick(int(std::size(spaces)))]); };
    const auto operand = [&] { return std::string(operands[pick(int(std::size(operands)))]); };
    const auto binary = [&] { return std::string(operators[pick(int(std::size(operators)))]); };

    size_t mostLetThrough = 0;
    int refused = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // A spine of nested constructs, each wrapped in some flat content:
        // one kind of construct alone (where a cheap one uncounted would
        // show) or all mixed.
        const int length = pick(3) == 0 ? pick(4000) : pick(2 * kLimit);
        const int only = pick(2) == 0 ? pick(7) : -1;
        std::string open, close;
        for (int i = 0; i < length; ++i) {
            const std::string side =
                only < 0 && pick(3) == 0 ? operand() + space() + binary() : "";
            switch (only >= 0 ? only : pick(7)) {
            case 0: open += side + "(" + space(); close = space() + ")" + close; break;
            case 1: open += side + "sin(" + space(); close = ")" + close; break;
            case 2: open += side + "if(x," + space(); close = ",x)" + close; break;
            case 3: open += side + "max(" + space(); close = "," + operand() + ")" + close; break;
            case 4: open += side + "-" + space(); break;
            case 5: open += side + "!" + space(); break;
            default: open += operand() + space() + "^" + space(); break;
            }
        }
        ParseJob job;
        job.formula = open + operand() + close;
        wxPlotFunctionParser parser;
        const bool letThrough = parser.Parse(wxString::FromUTF8(job.formula), "x", false) == -1;
        if (!letThrough) {
            EXPECT_EQ(parser.GetErrorMsg(), "Formula nested too deeply (more than 200 levels)");
            ++refused;
            continue;
        }
        const size_t used = LibraryStackUse(stack, job);
        EXPECT_EQ(job.result, -1);
        EXPECT_LE(used, 128u * 1024) << "trial " << trial;
        mostLetThrough = std::max(mostLetThrough, used);
    }
    // Both sides were tried.
    EXPECT_GT(refused, 30);
    EXPECT_GT(mostLetThrough, 32u * 1024);
}

}  // namespace nesting

}  // namespace
