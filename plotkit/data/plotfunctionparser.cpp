#include "plotkit/data/plotfunctionparser.h"

#include <fparser.hh>

#include <limits>
#include <string>

namespace {

std::string ToLibrary(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The number of names in a list the library accepted. It allows a comma
// after the last name (and nothing after that comma), which ends the list
// without a name.
int CountNames(const wxString& variables)
{
    if (variables.empty())
        return 0;
    const int names = int(variables.Freq(',')) + 1;
    return variables.Last() == ',' ? names - 1 : names;
}

}  // namespace

wxPlotFunctionParser::wxPlotFunctionParser() : m_functionParser(new FunctionParser) {}

wxPlotFunctionParser::wxPlotFunctionParser(const wxPlotFunctionParser& other)
    : m_functionParser(new FunctionParser(*other.m_functionParser)),
      m_function(other.m_function),
      m_variables(other.m_variables),
      m_ok(other.m_ok),
      m_useDegrees(other.m_useDegrees),
      m_variableCount(other.m_variableCount)
{
}

wxPlotFunctionParser& wxPlotFunctionParser::operator=(const wxPlotFunctionParser& other)
{
    *m_functionParser = *other.m_functionParser;
    m_function = other.m_function;
    m_variables = other.m_variables;
    m_ok = other.m_ok;
    m_useDegrees = other.m_useDegrees;
    m_variableCount = other.m_variableCount;
    return *this;
}

wxPlotFunctionParser::~wxPlotFunctionParser()
{
    delete m_functionParser;
}

int wxPlotFunctionParser::Parse(const wxString& function, const wxString& variables,
                                bool useDegrees)
{
    m_function = function;
    m_variables = variables;
    m_useDegrees = useDegrees;
    // The library checks a variable list only when it differs from the one
    // it was last given, and keeps the names it read before a refused one:
    // given the same refused list again it would accept it with those
    // names. An empty list in between makes it check the list again.
    if (GetParseErrorType() == FunctionParser::INVALID_VARS)
        m_functionParser->Parse("0", std::string(), false);
    const int result = m_functionParser->Parse(ToLibrary(function), ToLibrary(variables),
                                               useDegrees);
    // The library checks the variable list before the formula: any other
    // error means the list itself was accepted.
    m_variableCount = GetParseErrorType() == FunctionParser::INVALID_VARS
                          ? 0 : CountNames(variables);
    m_ok = result == -1 && GetErrorMsg().empty();
    return result;
}

wxString wxPlotFunctionParser::GetErrorMsg() const
{
    // The library also has a text for "nothing parsed yet", which is no
    // failure of ours.
    switch (m_functionParser->GetParseErrorType()) {
    case FunctionParser::FP_NO_ERROR:
    case FunctionParser::NO_FUNCTION_PARSED_YET:
        return wxString();
    default:
        break;
    }
    const char* message = m_functionParser->ErrorMsg();
    return message ? wxString::FromUTF8(message) : wxString();
}

int wxPlotFunctionParser::GetParseErrorType() const
{
    return m_functionParser->GetParseErrorType();
}

int wxPlotFunctionParser::EvalError() const
{
    return m_functionParser->EvalError();
}

void wxPlotFunctionParser::Optimize()
{
    m_functionParser->Optimize();
}

wxString wxPlotFunctionParser::GetVariableName(int n) const
{
    if (n < 0 || n >= GetNumberVariables())
        return wxString();
    int commas = 0;
    size_t start = 0;
    for (; start < m_variables.length() && commas < n; ++start) {
        if (m_variables[start] == ',')
            ++commas;
    }
    if (commas < n)
        return wxString();
    return m_variables.Mid(start).BeforeFirst(',');
}

double wxPlotFunctionParser::Eval(const double* values)
{
    const double value = m_functionParser->Eval(values);
    if (m_functionParser->EvalError() != 0)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

bool wxPlotFunctionParser::AddConstant(const wxString& name, double value)
{
    return m_functionParser->AddConstant(ToLibrary(name), value);
}

bool wxPlotFunctionParser::AddFunction(const wxString& name, double (*function)(const double*),
                                       unsigned parameterCount)
{
    return m_functionParser->AddFunction(ToLibrary(name), function, parameterCount);
}

bool wxPlotFunctionParser::AddFunction(const wxString& name, wxPlotFunctionParser& other)
{
    return m_functionParser->AddFunction(ToLibrary(name), *other.m_functionParser);
}
