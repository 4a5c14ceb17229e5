// A curve whose value at x comes from a formula text, for example a model laid
// over measured point data. The shared data add one parser wrapper to the
// curve base; copies share it, so Parse and AddConstant through one handle are
// seen through every other. A curve that needs a formula of its own is made
// with the text-taking Create, which always makes fresh data.
//
// On the clipboard a formula curve is plain text: the formula, a semicolon and
// the variable list.
#pragma once

#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotfunctionparser.h"

class wxPlotFunctionRefData : public wxPlotCurveRefData {
public:
    wxPlotFunctionRefData() = default;
    // The curve part as the base copies it; the parser shares the other's
    // compiled formula until either changes.
    wxPlotFunctionRefData(const wxPlotFunctionRefData& data);
    wxPlotFunctionRefData& operator=(const wxPlotFunctionRefData&) = delete;

    wxPlotFunctionParser m_parser;
};

class wxPlotFunction : public wxPlotCurve {
public:
    wxPlotFunction() {}
    wxPlotFunction(const wxString& expression, const wxString& variables,
                   bool useDegrees = false)
    {
        Create(expression, variables, useDegrees);
    }
    // Shares the other's data when it is Ok; else stays empty.
    wxPlotFunction(const wxPlotFunction& other) : wxPlotCurve() { Create(other); }
    ~wxPlotFunction() override {}

    wxPlotFunction& operator=(const wxPlotFunction& other)
    {
        if (m_refData != other.m_refData)
            Ref(other);
        return *this;
    }
    bool operator==(const wxPlotFunction& other) const { return m_refData == other.m_refData; }
    bool operator!=(const wxPlotFunction& other) const { return m_refData != other.m_refData; }

    // False, receiver unchanged, unless other is Ok.
    bool Create(const wxPlotFunction& other);
    // Fresh data, whatever the outcome: -1 on success, else the error
    // position.
    int Create(const wxString& expression, const wxString& variables, bool useDegrees = false);
    // Re-parses into the existing (shared) data; 0 without data.
    int Parse(const wxString& expression, const wxString& variables, bool useDegrees = false);
    void Destroy() { UnRef(); }

    // Data present and the formula parsed.
    bool Ok() const override;

    wxString GetExpression() const;
    wxString GetVariables() const;
    int GetVariableCount() const;
    wxString GetVariableName(int n) const;
    // These two answer for a failed parse too.
    bool UsesDegrees() const;
    wxString GetParseError() const;

    // The formula with x as its first variable and 0 for any further one
    // (formulas of several variables are meant for Evaluate). Not finite
    // where the formula is undefined; 0 when not Ok.
    double GetY(double x) const override;
    // values[i] for the i-th variable; 0 when not Ok.
    double Evaluate(const double* values) const;

    bool AddConstant(const wxString& name, double value);

    // False when not Ok or the clipboard will not open or take the text.
    bool CopyToClipboard() const;
    // Not Ok when the clipboard holds no text or the text does not parse.
    static wxPlotFunction PasteFromClipboard();

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

    wxPlotFunctionRefData* FunctionData() const
    {
        return static_cast<wxPlotFunctionRefData*>(m_refData);
    }

private:
    // Steps 3 and 4 of Create, shared with Parse.
    int ParseInto(const wxString& expression, const wxString& variables, bool useDegrees);

    wxDECLARE_DYNAMIC_CLASS(wxPlotFunction);
};

extern const wxPlotFunction wxNullPlotFunction;
