#include "app/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string PrintFixed(double value, int decimals)
{
    // The exact shortest-path conversion of the standard library rounds as
    // printf does and is several times faster; very long results go to printf.
    char small[64];
    const std::to_chars_result fits =
        std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, decimals);
    if (fits.ec == std::errc())
        return std::string(small, fits.ptr);
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Adds one unit in the last place to the magnitude of a number written with
// digits, an optional sign and an optional decimal point.
void IncrementLastDigit(std::string& text)
{
    size_t i = text.size();
    while (i > 0) {
        --i;
        char& c = text[i];
        if (c == '.')
            continue;
        if (c < '0' || c > '9') {
            text.insert(i + 1, 1, '1');
            return;
        }
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    text.insert(0, 1, '1');
}

// The value written with the given decimals when it lies exactly halfway
// between two results, rounded away from zero; empty when it is not a half.
// glibc prints the exact decimal expansion when asked for enough digits; a
// double has at most 1074 fraction digits, and 53 - exponent of them when it
// is normal.
std::string RoundedExactHalf(double value, int decimals)
{
    int exponent = 0;
    std::frexp(value, &exponent);
    const int exactDigits = std::max(decimals + 1, std::min(1074, 53 - exponent));
    const std::string exact = PrintFixed(value, exactDigits);
    const size_t point = exact.find('.');
    if (point == std::string::npos)
        return std::string();
    const size_t half = point + 1 + static_cast<size_t>(decimals);
    if (half >= exact.size() || exact[half] != '5'
        || exact.find_first_not_of('0', half + 1) != std::string::npos)
        return std::string();
    std::string text = exact.substr(0, decimals > 0 ? half : point);
    IncrementLastDigit(text);
    return text;
}

// Only a value that is an odd number of 2^-(decimals+1) lies exactly halfway
// between two results: v * 10^d * 2 = m * 2^(e+1+d) * 5^d is an odd integer
// for an odd m only when e = -(d+1). Scaling by a power of two is exact, so
// this is decided without printing the exact expansion.
bool IsExactHalf(double value, int decimals)
{
    const double scaled = std::ldexp(value, decimals + 1);
    return std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0;
}

std::string FormatSignedFixedString(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    std::string text;
    if (std::isfinite(value) && value != 0 && IsExactHalf(value, decimals))
        text = RoundedExactHalf(value, decimals);
    if (text.empty())
        text = PrintFixed(value, decimals);
    return text;
}

}  // namespace

wxString FormatSignedFixed(double value, int decimals)
{
    return wxString::FromAscii(FormatSignedFixedString(value, decimals).c_str());
}

std::string FormatFixedString(double value, int decimals)
{
    std::string text = FormatSignedFixedString(value, decimals);
    if (!text.empty() && text[0] == '-' && std::isfinite(value)
        && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

wxString FormatFixed(double value, int decimals)
{
    return wxString::FromAscii(FormatFixedString(value, decimals).c_str());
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
