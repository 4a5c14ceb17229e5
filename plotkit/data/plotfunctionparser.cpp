#include "plotkit/data/plotfunctionparser.h"

#include <fparser.hh>

#include <limits>
#include <string>
#include <vector>

namespace {

// A wxString can hold what UTF-8 cannot carry (lone surrogates, values
// above U+10FFFF: wxString::FromUTF8 lets 4-byte forms up to U+1FFFFF
// through), and its conversion asserts and gives nothing for the whole text
// then. Such a character goes to the library as U+FFFD instead: in a formula
// a name it does not know, refused where it stands; in a list or a name a
// letter like any other.
std::string ToLibrary(const wxString& text)
{
    wxString valid;
    const wxString* source = &text;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if (source == &text) {
                valid = text;
                source = &valid;
            }
            valid.replace(size_t(it - text.begin()), 1, wxUniChar(0xFFFD));
        }
    }
    const wxScopedCharBuffer utf8 = source->utf8_str();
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

// The bytes of a space that the library skips at text[i] (its ASCII and
// Unicode spaces, in UTF-8), 0 when there is none.
size_t SpaceLength(const std::string& text, size_t i)
{
    const auto byte = [&text](size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    switch (byte(i)) {
    case '\t': case '\n': case '\v': case '\r': case ' ':
        return 1;
    case 0xC2:  // U+00A0
        return byte(i + 1) == 0xA0 ? 2 : 0;
    case 0xE2:  // U+2000 to U+200B, U+202F, U+205F
        if (byte(i + 1) == 0x80 && ((byte(i + 2) >= 0x80 && byte(i + 2) <= 0x8B) ||
                                    byte(i + 2) == 0xAF))
            return 3;
        return byte(i + 1) == 0x81 && byte(i + 2) == 0x9F ? 3 : 0;
    case 0xE3:  // U+3000
        return byte(i + 1) == 0x80 && byte(i + 2) == 0x80 ? 3 : 0;
    default:
        return 0;
    }
}

// A byte of a name or a number (the library takes every other character
// than its spaces as a letter of a name).
bool IsNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.' || c >= 0x80;
}

// The end of the name or number that starts at text[i]; a number's exponent
// may carry a sign ("1e-5", "0x1p-3").
size_t NameEnd(const std::string& text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool number = (c >= '0' && c <= '9') || c == '.';
    size_t j = i + 1;
    while (j < text.size() && !SpaceLength(text, j)) {
        const char d = text[j], previous = text[j - 1];
        const bool exponentSign = number && (d == '+' || d == '-') &&
                                  (previous == 'e' || previous == 'E' ||
                                   previous == 'p' || previous == 'P');
        if (!IsNameByte(static_cast<unsigned char>(d)) && !exponentSign)
            break;
        ++j;
    }
    return j;
}

// The names and numbers of a formula (function names included): the size
// the library's optimiser takes time by.
int CountTerms(const std::string& text)
{
    int terms = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t space = SpaceLength(text, i)) {
            i += space;
        } else if (IsNameByte(static_cast<unsigned char>(text[i]))) {
            i = NameEnd(text, i);
            ++terms;
        } else {
            ++i;
        }
    }
    return terms;
}

// Where the library's parser would first be nested deeper than limit, as a
// byte offset into text; -1 when it never is. The parser recurses once for
// each parenthesis and function call, for each prefix '-' or '!' and for each
// '^' of a chain of powers; a chain of prefixes and powers closes at the next
// binary operator, comma or closing parenthesis of its own parenthesis.
// Binary operators loop and cost no depth. Text after a byte the library
// refuses is never parsed there; counting on over it can only count more.
int FindExcessNesting(const std::string& text, int limit)
{
    int depth = 0;
    int chain = 0;  // prefixes and powers open in the current parenthesis
    std::vector<int> outerChains;
    bool afterOperand = false;  // so a '-' here is binary
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t space = SpaceLength(text, i)) {
            i += space;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsNameByte(c)) {
            i = NameEnd(text, i);
            afterOperand = true;
            continue;
        }
        const bool notEqual = c == '!' && i + 1 < text.size() && text[i + 1] == '=';
        bool opens = false;
        switch (c) {
        case '(':
            outerChains.push_back(chain);
            chain = 0;
            opens = true;
            afterOperand = false;
            break;
        case ')':
            depth -= chain;
            chain = 0;
            if (!outerChains.empty()) {
                --depth;
                chain = outerChains.back();
                outerChains.pop_back();
            }
            afterOperand = true;
            break;
        case '-':
        case '!':
            if (!afterOperand && !notEqual) {
                ++chain;
                opens = true;
                break;
            }
            depth -= chain;
            chain = 0;
            afterOperand = false;
            break;
        case '^':
            ++chain;
            opens = true;
            afterOperand = false;
            break;
        case '+': case '*': case '/': case '%': case '=': case '<': case '>': case '&':
        case '|': case ',':
            depth -= chain;
            chain = 0;
            afterOperand = false;
            break;
        default:
            break;
        }
        if (opens && ++depth > limit)
            return int(i);
        ++i;
    }
    return -1;
}

}  // namespace

wxPlotFunctionParser::wxPlotFunctionParser()
    : m_functionParser(new FunctionParser), m_presence(std::make_shared<Presence>(Presence{this}))
{
}

wxPlotFunctionParser::wxPlotFunctionParser(const wxPlotFunctionParser& other)
    : m_functionParser(new FunctionParser(*other.m_functionParser)),
      m_presence(std::make_shared<Presence>(Presence{this})),
      m_links(other.m_links),
      m_function(other.m_function),
      m_variables(other.m_variables),
      m_ok(other.m_ok),
      m_useDegrees(other.m_useDegrees),
      m_tooDeep(other.m_tooDeep),
      m_variableCount(other.m_variableCount),
      m_terms(other.m_terms)
{
}

wxPlotFunctionParser& wxPlotFunctionParser::operator=(const wxPlotFunctionParser& other)
{
    *m_functionParser = *other.m_functionParser;
    // The library's code now is the other's, calls included.
    m_links = other.m_links;
    m_function = other.m_function;
    m_variables = other.m_variables;
    m_ok = other.m_ok;
    m_useDegrees = other.m_useDegrees;
    m_tooDeep = other.m_tooDeep;
    m_variableCount = other.m_variableCount;
    m_terms = other.m_terms;
    return *this;
}

wxPlotFunctionParser::~wxPlotFunctionParser()
{
    m_presence->wrapper = nullptr;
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
    m_tooDeep = false;
    const std::string text = ToLibrary(function);
    const std::string list = ToLibrary(variables);
    const int tooDeepAt = FindExcessNesting(text, MaxNesting);
    m_terms = CountTerms(text);
    int result;
    if (tooDeepAt < 0) {
        result = m_functionParser->Parse(text, list, useDegrees);
    } else {
        // The library would run out of stack. It gets an empty formula
        // instead, which it refuses, so that no earlier formula stays
        // compiled. A refused variable list is still its error, reported
        // where it reports one: at the end of the formula it was given,
        // which it never reads then.
        result = m_functionParser->Parse(std::string(), list, useDegrees);
        if (GetParseErrorType() == FunctionParser::INVALID_VARS) {
            result = int(text.size());
        } else {
            m_tooDeep = true;
            result = tooDeepAt;
        }
    }
    // The library checks the variable list before the formula: any other
    // error means the list itself was accepted.
    m_variableCount = GetParseErrorType() == FunctionParser::INVALID_VARS
                          ? 0 : CountNames(variables);
    m_ok = result == -1 && GetErrorMsg().empty();
    return result;
}

wxString wxPlotFunctionParser::GetErrorMsg() const
{
    if (m_tooDeep)
        return wxString::Format("Formula nested too deeply (more than %d levels)", MaxNesting);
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
    // The library's optimiser rebuilds whatever code the last parse left,
    // also the pieces of a refused formula or no code at all, and reads past
    // the end of them (a refused "1+" or an empty formula crash it). Only a
    // parsed formula has code worth optimising.
    // It also rebuilds the code of every parser the formula calls, which may
    // have been refused or re-parsed since: such formulas stay as parsed.
    if (!m_ok || m_terms > MaxOptimizedTerms || !m_links.empty())
        return;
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

// Whether every wrapper the library's code may call still exists, takes as
// many arguments as the library passes it, and (through the ones it calls)
// does not come back to itself, which would recurse without end: a chain
// deeper than any sensible one is taken as such a loop.
bool wxPlotFunctionParser::LinksHold(int depth) const
{
    if (depth > 32)
        return false;
    for (const Link& link : m_links) {
        const wxPlotFunctionParser* callee = link.callee->wrapper;
        if (!callee)
            return false;
        // A callee without a parsed formula answers 0 and reads nothing.
        if (callee->m_ok && callee->m_variableCount != link.variableCount)
            return false;
        if (!callee->LinksHold(depth + 1))
            return false;
    }
    return true;
}

double wxPlotFunctionParser::Eval(const double* values)
{
    if (!m_links.empty() && !LinksHold(0))
        return std::numeric_limits<double>::quiet_NaN();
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
    // The library takes the other's variable count as it stands, which after
    // a refused list is not the list's: only a parsed formula is taken.
    if (!other.m_ok || !m_functionParser->AddFunction(ToLibrary(name), *other.m_functionParser))
        return false;
    m_links.push_back(Link{other.m_presence, other.m_variableCount});
    return true;
}
