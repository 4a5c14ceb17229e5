#include "app/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string PrintFixed(double value, int decimals)
{
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// True when the exact decimal expansion of value ends with a single 5 right
// after the given number of decimals. glibc prints the exact expansion when
// asked for enough digits; a double has at most 1074 binary, hence decimal,
// fraction digits, and 53 - exponent of them for a normal value.
bool IsExactHalf(double value, int decimals)
{
    int exponent = 0;
    std::frexp(value, &exponent);
    const int exactDigits = std::max(decimals + 1, std::min(1074, 53 - exponent));
    const std::string text = PrintFixed(value, exactDigits);
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return false;
    const size_t first = point + 1 + static_cast<size_t>(decimals);
    if (first >= text.size() || text[first] != '5')
        return false;
    return text.find_first_not_of('0', first + 1) == std::string::npos;
}

}  // namespace

wxString FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (std::isfinite(value) && value != 0 && IsExactHalf(value, decimals)) {
        // printf rounds exact halves to even. The neighbouring double on the
        // far side from zero lies just past the half and is not a half
        // itself, so printf then rounds it away from zero as wanted.
        value = std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));
    }
    std::string text = PrintFixed(value, decimals);
    if (!text.empty() && text[0] == '-' && std::isfinite(value)
        && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return wxString::FromAscii(text.c_str());
}

bool ParseNumber(const wxString& text, double& value)
{
    const std::string bytes = text.utf8_string();
    if (bytes.empty())
        return false;
    const char* start = bytes.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(start, &end);
    if (end == start || end != start + bytes.size())
        return false;
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
