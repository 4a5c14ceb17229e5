// Formulas as a caller uses them: a script of parses, evaluations, copies,
// assignments, re-parses and destructions over a few formula curves and
// parser wrappers, so that faults that need a sequence of calls (a copy of
// data a later parse changes, an evaluation after a refused parse or an
// optimisation) show up, not only those of one text.
//
// One line is one step: its first byte picks the operation, the next two the
// slots it works on, and the rest is its text ("formula;variables", split at
// the last semicolon like the clipboard's text, or a name or a number).
//
//   c C  curve Create (C: degrees)      p P  curve Parse into shared data
//   =    curve assign                   k    curve copy-construct, assign
//   r    curve Create from another      d    curve Destroy
//   l    curve given a clone of its data (its own copy of the wrapper)
//   y    curve GetY at the number       e    curve Evaluate
//   a    curve AddConstant (value: b)   g    curve getters and SetPen
//   q Q  wrapper Parse                  o    wrapper Optimize
//   v    wrapper Eval                   x    wrapper assign
//   n    wrapper copy-construct         z    wrapper destroyed, made anew
//   f    wrapper AddFunction of a long-lived wrapper
//   F    wrapper AddFunction of a native function
//   L    long-lived wrapper Parse
//
// Besides memory faults, a parsed wrapper that was only ever parsed must
// evaluate as a fresh library parser given the same texts does.
//
// The packaged library is not instrumented, so a fault inside it shows only
// later, if at all. For long runs, build it from its source package with the
// same sanitizers (and -D_GLIBCXX_ASSERTIONS, which checks its stack and
// code indexes) into a static library, and configure a separate fuzz build
// with -DFPARSER_LIBRARY=<that library>.
#include <wx/string.h>

#include <fparser.hh>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plotkit/data/genericpen.h"
#include "plotkit/data/plotfunction.h"
#include "plotkit/data/plotfunctionparser.h"
#include "tests/fuzz/fuzzsupport.h"

using fuzzsupport::SameValue;

namespace {

constexpr int Curves = 4;
constexpr int Wrappers = 3;
constexpr int LongLived = 2;
constexpr size_t MaxSteps = 64;

class Curve : public wxPlotFunction {
public:
    using wxPlotFunction::wxPlotFunction;
    using wxPlotFunction::operator=;
    // Own data copied from the shared ones, as the toolkit's copy-on-write
    // would make them.
    void TakeClone()
    {
        if (!m_refData)
            return;
        wxObjectRefData* clone = CloneRefData(m_refData);
        UnRef();
        m_refData = clone;
    }
};

double One(const double* p) { return p[0] + 1; }
double Two(const double* p) { return p[0] * p[1]; }

struct Text {
    wxString formula;
    wxString variables;
};

Text Split(const std::string& payload)
{
    const wxString text = wxString::FromUTF8(payload.data(), payload.size());
    const int semicolon = text.Find(';', true);
    if (semicolon == wxNOT_FOUND)
        return {text, "x"};
    return {text.Left(size_t(semicolon)), text.Mid(size_t(semicolon) + 1)};
}

std::vector<double> Values(int count, unsigned seed)
{
    std::vector<double> values(size_t(count > 0 ? count : 1));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.75 + double((seed + i * 7) % 11) * 0.5 - 2.0;
    return values;
}

// A wrapper's history, so that only what the library alone decides is
// compared with it.
struct Wrapper {
    std::unique_ptr<wxPlotFunctionParser> parser = std::make_unique<wxPlotFunctionParser>();
    bool plain = true;  // only ever parsed: no constants, functions, optimising
};

void CheckAgainstLibrary(Wrapper& w, unsigned seed)
{
    wxPlotFunctionParser& parser = *w.parser;
    if (!w.plain || !parser.Ok())
        return;
    const std::vector<double> values = Values(parser.GetNumberVariables(), seed);
    const double got = parser.Eval(values.data());
    FunctionParser fresh;
    const wxString formulaText = parser.GetFunctionString();
    const wxString variablesText = parser.GetVariableString();
    const wxScopedCharBuffer formula = formulaText.utf8_str();
    const wxScopedCharBuffer variables = variablesText.utf8_str();
    if (fresh.Parse(std::string(formula.data(), formula.length()),
                    std::string(variables.data(), variables.length()),
                    parser.GetUseDegrees()) != -1)
        std::abort();
    double expected = fresh.Eval(values.data());
    if (fresh.EvalError() != 0)
        expected = std::numeric_limits<double>::quiet_NaN();
    if (!SameValue(got, expected))
        std::abort();
}

void CheckCurve(const wxPlotFunction& f, int result)
{
    // A curve is Ok exactly when its parse succeeded, and says nothing else.
    if (f.Ok() != (result == -1) || (f.Ok() && !f.GetParseError().empty()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Long-lived wrappers are declared first so that they outlive every
    // parser they were added to, as the library requires.
    Wrapper longLived[LongLived];
    Curve curves[Curves];
    Wrapper wrappers[Wrappers];

    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t step = 0; step < MaxSteps && start < input.size(); ++step) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const char op = line[0];
        const unsigned a = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
        const unsigned b = line.size() > 2 ? static_cast<unsigned char>(line[2]) : 0;
        const std::string payload = line.size() > 3 ? line.substr(3) : std::string();
        Curve& f = curves[a % Curves];
        Curve& g = curves[b % Curves];
        Wrapper& w = wrappers[a % Wrappers];
        Wrapper& u = wrappers[b % Wrappers];
        Wrapper& lib = longLived[b % LongLived];
        switch (op) {
        case 'c':
        case 'C': {
            const Text t = Split(payload);
            CheckCurve(f, f.Create(t.formula, t.variables, op == 'C'));
            break;
        }
        case 'p':
        case 'P': {
            const Text t = Split(payload);
            const int result = f.Parse(t.formula, t.variables, op == 'P');
            if (f.Ok() || result != 0)
                CheckCurve(f, result);
            break;
        }
        case '=':
            f = g;
            break;
        case 'k': {
            const wxPlotFunction copy(g);
            f = copy;
            break;
        }
        case 'r':
            f.Create(g);
            break;
        case 'd':
            f.Destroy();
            break;
        case 'l':
            f.TakeClone();
            break;
        case 'y':
            f.GetY(std::strtod(payload.c_str(), nullptr));
            break;
        case 'e': {
            const std::vector<double> values = Values(f.GetVariableCount(), b);
            f.Evaluate(values.data());
            break;
        }
        case 'a':
            f.AddConstant(wxString::FromUTF8(payload.data(), payload.size()), double(b));
            break;
        case 'g':
            f.GetExpression();
            f.GetVariables();
            f.GetVariableName(int(b % 5) - 1);
            f.GetParseError();
            f.UsesDegrees();
            f.SetPen(int(b % 3), wxGenericPen(wxGenericColour(b, 0, 0, 255), int(b % 4)));
            break;
        case 'q':
        case 'Q': {
            const Text t = Split(payload);
            w.parser->Parse(t.formula, t.variables, op == 'Q');
            CheckAgainstLibrary(w, b);
            break;
        }
        case 'o':
            w.parser->Optimize();
            w.plain = false;
            break;
        case 'v': {
            const std::vector<double> values = Values(w.parser->GetNumberVariables(), b);
            w.parser->Eval(values.data());
            CheckAgainstLibrary(w, b);
            break;
        }
        case 'x':
            *w.parser = *u.parser;
            w.plain = u.plain;
            break;
        case 'n':
            w.parser = std::make_unique<wxPlotFunctionParser>(*u.parser);
            w.plain = u.plain;
            break;
        case 'z':
            w = Wrapper();
            break;
        case 'f':
            w.parser->AddFunction(wxString::FromUTF8(payload.data(), payload.size()), *lib.parser);
            w.plain = false;
            break;
        case 'F':
            if (b % 2)
                w.parser->AddFunction(wxString::FromUTF8(payload.data(), payload.size()), Two, 2);
            else
                w.parser->AddFunction(wxString::FromUTF8(payload.data(), payload.size()), One, 1);
            w.plain = false;
            break;
        case 'L': {
            const Text t = Split(payload);
            longLived[a % LongLived].parser->Parse(t.formula, t.variables, false);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
