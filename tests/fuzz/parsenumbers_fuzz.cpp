// ParseNumbers against the plainest reading of its rule: tokens split at
// commas, tabs and spaces up to the first line end, each converted by strtod
// from its own copy, stopping at the first token strtod does not use whole.
// The values must agree bit for bit (NaN as NaN), and the buffer of exactly
// max + 1 values must never be overrun.
#include <wx/string.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plotkit/data/plotdata.h"
#include "tests/fuzz/fuzzsupport.h"

using fuzzsupport::SameValue;

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t';
}

std::vector<double> Reference(const std::string& line, int max)
{
    std::vector<double> values;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        if (i == line.size() || line[i] == '\r' || line[i] == '\n')
            return values;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]) && line[i] != '\r' && line[i] != '\n')
            ++i;
        const std::string token = line.substr(start, i - start);
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size())
            return values;
        values.push_back(value);
        if (int(values.size()) > max)
            return values;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int max = data[0] % 70;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // One character per byte, so the reference can work on the bytes: bytes
    // above 0x7F are characters that are neither separators nor digits.
    const wxString line(bytes.data(), wxConvISO8859_1, bytes.size());
    // Exactly max + 1 values, so that the address sanitizer sees any overrun.
    std::vector<double> values(size_t(max) + 1);
    const int n = wxPlotData::ParseNumbers(values.data(), line, max);
    const std::vector<double> expected = Reference(bytes, max);
    if (n != int(expected.size()))
        std::abort();
    for (int i = 0; i < n; ++i) {
        if (!SameValue(values[size_t(i)], expected[size_t(i)]))
            std::abort();
    }
    return 0;
}
