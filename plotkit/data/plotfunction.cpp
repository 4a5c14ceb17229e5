/*
 * Implements a curve whose y values come from a formula parser kept in reference-counted shared
 * data. The text-taking Create always adopts fresh data before parsing, while Parse writes into
 * whatever data the handle already shares, so every copy sees the new formula. Every query and
 * evaluation gives an empty string or 0 unless the data exist and the last parse succeeded.
 * Copying puts "expression;variables" on the clipboard as text, and pasting splits that text and
 * builds a new function with Create.
 */
#include "plotkit/data/plotfunction.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <vector>

const wxPlotFunction wxNullPlotFunction;

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotFunction, wxPlotCurve);

wxPlotFunctionRefData::wxPlotFunctionRefData(const wxPlotFunctionRefData& data)
    : wxPlotCurveRefData(data), m_parser(data.m_parser)
{
}

wxObjectRefData* wxPlotFunction::CreateRefData() const
{
    return new wxPlotFunctionRefData;
}

wxObjectRefData* wxPlotFunction::CloneRefData(const wxObjectRefData* data) const
{
    return new wxPlotFunctionRefData(*static_cast<const wxPlotFunctionRefData*>(data));
}

bool wxPlotFunction::Create(const wxPlotFunction& other)
{
    if (!other.Ok())
        return false;
    // Ref shares the other's data instead of copying it, so a later Parse through either handle
    // changes both.
    Ref(other);
    return true;
}

int wxPlotFunction::Create(const wxString& expression, const wxString& variables, bool useDegrees)
{
    // Any data shared before are released here, so other handles keep their old formula.
    AdoptRefData(CreateRefData());
    return ParseInto(expression, variables, useDegrees);
}

int wxPlotFunction::Parse(const wxString& expression, const wxString& variables, bool useDegrees)
{
    if (!m_refData)
        return 0;
    return ParseInto(expression, variables, useDegrees);
}

int wxPlotFunction::ParseInto(const wxString& expression, const wxString& variables,
                              bool useDegrees)
{
    wxPlotFunctionParser& parser = FunctionData()->m_parser;
    const int result = parser.Parse(expression, variables, useDegrees);
    // Changed runs after every parse, failed ones included.
    FunctionData()->Changed();
    // An empty error message counts as success, whatever number the parser returned, so callers
    // can rely on -1 alone meaning a parsed formula.
    return parser.GetErrorMsg().empty() ? -1 : result;
}

bool wxPlotFunction::Ok() const
{
    return m_refData && FunctionData()->m_parser.Ok();
}

wxString wxPlotFunction::GetExpression() const
{
    return Ok() ? FunctionData()->m_parser.GetFunctionString() : wxString();
}

wxString wxPlotFunction::GetVariables() const
{
    return Ok() ? FunctionData()->m_parser.GetVariableString() : wxString();
}

int wxPlotFunction::GetVariableCount() const
{
    return Ok() ? FunctionData()->m_parser.GetNumberVariables() : 0;
}

wxString wxPlotFunction::GetVariableName(int n) const
{
    // A negative n is passed on to the parser, which gives an empty name for it.
    if (!Ok() || n >= GetVariableCount())
        return wxString();
    return FunctionData()->m_parser.GetVariableName(n);
}

bool wxPlotFunction::UsesDegrees() const
{
    // This tests only m_refData, not Ok, so the setting can be read after a failed parse too.
    return m_refData && FunctionData()->m_parser.GetUseDegrees();
}

wxString wxPlotFunction::GetParseError() const
{
    return m_refData ? FunctionData()->m_parser.GetErrorMsg() : wxString();
}

double wxPlotFunction::GetY(double x) const
{
    if (!Ok())
        return 0.0;
    wxPlotFunctionParser& parser = FunctionData()->m_parser;
    const int count = parser.GetNumberVariables();
    // The plot control asks once per pixel column: no heap work for the
    // usual formulas of a few variables.
    double small[8] = {};
    // For example, "a*x" with variables "x,a" gives count 2 and small holds {x, 0, ...}, so a
    // evaluates as 0. A count of 0 still fits, because small[0] exists.
    if (count <= 8) {
        small[0] = x;
        return parser.Eval(small);
    }
    // With more than eight variables the values go on the heap, every one after x zeroed.
    std::vector<double> values(size_t(count), 0.0);
    values[0] = x;
    return parser.Eval(values.data());
}

double wxPlotFunction::Evaluate(const double* values) const
{
    if (!Ok())
        return 0.0;
    return FunctionData()->m_parser.Eval(values);
}

bool wxPlotFunction::AddConstant(const wxString& name, double value)
{
    return Ok() && FunctionData()->m_parser.AddConstant(name, value);
}

// ----------------------------------------------------------------------------
// Clipboard

namespace {

// Opens the global clipboard unless it is open already, and closes it again
// only when it was opened here.
class ClipboardSession {
public:
    ClipboardSession() : m_clipboard(wxClipboardBase::Get())
    {
        // m_opened is set only when this session opened the clipboard. A clipboard that was
        // already open is still usable but stays open afterwards.
        m_opened = m_clipboard && !m_clipboard->IsOpened() && m_clipboard->Open();
        m_usable = m_clipboard && (m_opened || m_clipboard->IsOpened());
    }
    ~ClipboardSession()
    {
        if (m_opened)
            m_clipboard->Close();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool Usable() const { return m_usable; }
    wxClipboardBase* operator->() const { return m_clipboard; }

private:
    wxClipboardBase* m_clipboard;
    bool m_opened = false;
    bool m_usable = false;
};

}  // namespace

bool wxPlotFunction::CopyToClipboard() const
{
    if (!Ok())
        return false;
    ClipboardSession clipboard;
    if (!clipboard.Usable())
        return false;
    // A refused hand-over is a failed copy, not a success.
    return clipboard->SetData(new wxTextDataObject(GetExpression() + ";" + GetVariables()));
}

wxPlotFunction wxPlotFunction::PasteFromClipboard()
{
    wxPlotFunction function;
    ClipboardSession clipboard;
    if (!clipboard.Usable())
        return function;
    wxTextDataObject text;
    if (clipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT)) && clipboard->GetData(text)) {
        const wxString content = text.GetText();
        // The search runs from the end. For example, "sin(x);x" gives the formula "sin(x)" and the
        // variables "x". Text with no semicolon gives an empty formula, which the parser refuses,
        // so the result is not Ok.
        const int semicolon = content.Find(';', true);
        const wxString expression = semicolon == wxNOT_FOUND ? wxString() : content.Left(semicolon);
        const wxString variables = content.Mid(semicolon == wxNOT_FOUND ? 0 : semicolon + 1);
        // The clipboard text does not carry the degree setting, so a pasted formula always uses
        // radians.
        function.Create(expression, variables, false);
    }
    return function;
}
