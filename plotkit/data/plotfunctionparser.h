// The plot kit's one gateway to the fparser library: a library parser next to
// the formula text and variable list it was last given, and whether that parse
// succeeded. Texts cross as wxString (UTF-8 to the library, so error positions
// are byte offsets in the UTF-8 form of the formula).
//
// Eval gives NaN whenever the library reports an evaluation error: the library
// itself answers 1/0, sqrt(-1), log(0) and acos(2) with 0 and an error code,
// and callers (curve drawing gaps, the fit's skip rule, applying a formula to
// point data) rely on such values being not finite.
//
// Nothing here calls Optimize: with the library as packaged it made a typical
// model formula slower to evaluate, not faster (bench/plotfunction_bench.cpp
// measures both).
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class FunctionParser;

class wxPlotFunctionParser {
public:
    // The deepest nesting of parentheses, function calls, prefix '-' and '!'
    // and chained powers that Parse hands to the library, whose parser
    // recurses once per level (up to about 640 bytes of stack each, for an
    // "if("): 200 levels take at most about 130 KiB, half of a 256 KiB thread
    // stack, on which 411 levels were the most that fitted. A deeper formula
    // is refused with an error at the place where it passes the limit.
    static constexpr int MaxNesting = 200;

    wxPlotFunctionParser();
    // Copies share the library's compiled formula; the library copies it
    // before either side changes it, so copies stay independent.
    wxPlotFunctionParser(const wxPlotFunctionParser& other);
    wxPlotFunctionParser& operator=(const wxPlotFunctionParser& other);
    virtual ~wxPlotFunctionParser();

    // -1 on success, else the library's error position. Both texts are kept
    // whatever the outcome.
    int Parse(const wxString& function, const wxString& variables, bool useDegrees);

    // The library's message when the last parse failed; empty otherwise
    // (also before any parse).
    wxString GetErrorMsg() const;
    // The library's ParseErrorType code, unchanged.
    int GetParseErrorType() const;
    // The library's evaluation error code of the last Eval (0 for none).
    int EvalError() const;
    // The library's optimiser, for a parsed formula of at most
    // MaxOptimizedTerms names and numbers (function names count); anything
    // else is left as it is. The optimiser's time grows steeply with the
    // length of chains it cannot regroup ("x<x<...", "x=x=...": 1,000 terms
    // took about a second, 4,000 terms two minutes), while a formula of this
    // many terms takes it well under a second in every shape measured
    // (bench/plotfunction_bench.cpp). A refused or missing formula, and one
    // that calls another wrapper, are never optimised: the library would
    // rebuild what a refused parse left, there or in the wrapper called.
    static constexpr int MaxOptimizedTerms = 256;
    void Optimize();

    // The number of names in the variable list the library accepted (0
    // before a parse and after a rejected list).
    int GetNumberVariables() const { return m_variableCount; }
    bool GetUseDegrees() const { return m_useDegrees; }
    // The n-th name of the variable list, exactly as it stands between the
    // commas; empty when there is no such name.
    wxString GetVariableName(int n) const;

    // values[i] is the value of the i-th variable of the list. NaN on an
    // evaluation error.
    double Eval(const double* values);

    // False when the library refuses the name.
    bool AddConstant(const wxString& name, double value);
    bool AddFunction(const wxString& name, double (*function)(const double*),
                     unsigned parameterCount);
    // The other wrapper's formula becomes a function of as many arguments as
    // it has variables now; calls see its later parses. False also when the
    // other holds no parsed formula. The library calls the other's parser
    // directly and trusts that it still exists with that many variables:
    // Eval gives NaN, without calling the library, once the other (or one it
    // calls in turn) is destroyed, has been parsed with another number of
    // variables, or has come to call itself through assignments.
    bool AddFunction(const wxString& name, wxPlotFunctionParser& other);

    FunctionParser* GetFunctionParser() const { return m_functionParser; }
    wxString GetFunctionString() const { return m_function; }
    wxString GetVariableString() const { return m_variables; }
    bool Ok() const { return m_ok; }

private:
    // How wrappers that call this one as a function find it: cleared when it
    // is destroyed.
    struct Presence {
        const wxPlotFunctionParser* wrapper;
    };
    struct Link {
        std::shared_ptr<Presence> callee;
        int variableCount;  // the arguments the library passes it
    };
    bool LinksHold(int depth) const;

    FunctionParser* m_functionParser;  // never null while the wrapper lives
    std::shared_ptr<Presence> m_presence;
    std::vector<Link> m_links;  // the wrappers the library's code may call
    wxString m_function;
    wxString m_variables;
    bool m_ok = false;
    // The library keeps neither where we can read them.
    bool m_useDegrees = false;
    bool m_tooDeep = false;  // the last Parse refused the formula's nesting
    int m_variableCount = 0;
    int m_terms = 0;  // names and numbers of the last formula parsed
};
