#include "app/forcefile.h"

#include "app/hundredths.h"
#include "app/numberformat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char FORCE_FILE_HEADER[] = "DrawForceFile";
static_assert(sizeof(FORCE_FILE_HEADER) == FORCE_FILE_HEADER_LENGTH + 1, "header length");

namespace {

const char MESSAGE_OPEN[] = "Error opening file";
const char MESSAGE_HEADER[] = "File header not found.";
const char MESSAGE_UNITS[] = "Second token should be units";
const char MESSAGE_UNEQUAL[] = "Unequal number of displacements/forces";
const char MESSAGE_TOKEN[] = "Unexpected token found in input file!";
const char MESSAGE_DUPLICATE[] = "File has a duplicate displacement";

// The delimiters of the file's tokens: space, tab, line feed, carriage return.
inline bool IsDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A token as a table value: the whole token must be a finite number, as the
// C library's decimal conversion reads it.
bool TokenValue(const std::string& token, double& value)
{
    if (token.empty())
        return false;
    const char* start = token.c_str();
    const char* const end = start + token.size();
    // from_chars reads a plain decimal number to the same double as strtod,
    // several times faster; strtod's other forms (a plus sign, hexadecimal,
    // leading vertical tab or form feed, a value out of range) go to strtod.
    double parsed = 0;
    const std::from_chars_result fast = std::from_chars(start, end, parsed);
    if (fast.ec != std::errc() || fast.ptr != end) {
        char* stop = nullptr;
        parsed = std::strtod(start, &stop);
        if (stop != end)
            return false;  // trailing bytes, an embedded NUL among them
    }
    return NormalizePointValue(parsed, value);
}

}  // namespace

wxString PointText(double value)
{
    return wxString::FromAscii(PointTextBytes(value).c_str());
}

std::string PointTextBytes(double value)
{
    long long hundredths = 0;
    if (NearestHundredths(value, hundredths))
        return HundredthsText(hundredths);
    return FormatFixedString(value, 2);
}

bool NormalizePointValue(double value, double& normalized)
{
    // The double read back from n hundredths' text is the one nearest to
    // n / 100, and so is the quotient: both are rounded once from the same
    // exact value.
    long long hundredths = 0;
    if (NearestHundredths(value, hundredths)) {
        normalized = static_cast<double>(hundredths) / 100.0;
        return true;
    }
    if (!std::isfinite(value))
        return false;
    const std::string text = FormatFixedString(value, 2);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed))
        return false;
    normalized = parsed;
    return true;
}

// ---- Reading ----

void ForceFileParser::Refuse(const char* message)
{
    m_decided = true;
    m_result.error = message;
    m_result.table.points.clear();
}

bool ForceFileParser::Feed(const char* data, size_t size)
{
    if (m_decided)
        return false;
    if (m_header.size() < FORCE_FILE_HEADER_LENGTH) {
        // Nothing is looked at before the header is whole and right.
        const size_t take = std::min(FORCE_FILE_HEADER_LENGTH - m_header.size(), size);
        m_header.append(data, take);
        data += take;
        size -= take;
        if (m_header.size() < FORCE_FILE_HEADER_LENGTH)
            return true;
        if (m_header != FORCE_FILE_HEADER) {
            Refuse(MESSAGE_HEADER);
            return false;
        }
        Split(m_header.data(), m_header.size());
    }
    Split(data, size);
    return !m_decided;
}

// One pass over the bytes, whatever the length of a delimiter run: the
// tokens are exactly those of the toolkit's tokenizer in its default mode.
void ForceFileParser::Split(const char* data, size_t size)
{
    const char* const end = data + size;
    while (data < end && !m_decided) {
        if (IsDelimiter(*data)) {
            if (m_inToken)
                EndToken();
            ++data;
            continue;
        }
        const char* run = data;
        while (run < end && !IsDelimiter(*run))
            ++run;
        // The header token is never looked at, nor anything after a refused
        // pair, whose tokens are only counted.
        if (m_tokens != 0 && !m_pairError)
            m_token.append(data, run);
        m_inToken = true;
        data = run;
    }
}

void ForceFileParser::EndToken()
{
    m_inToken = false;
    const size_t index = m_tokens++;
    if (index == 0 || m_pairError)
        return;
    TakeToken(m_token);
    m_token.clear();
}

void ForceFileParser::TakeToken(const std::string& token)
{
    const size_t index = m_tokens - 1;
    if (index == 1) {
        if (token == "English" || token == "english")
            m_result.table.metric = false;
        else if (token == "Metric" || token == "metric")
            m_result.table.metric = true;
        else
            Refuse(MESSAGE_UNITS);
        return;
    }
    // Displacement first: a pair whose displacement is not a number is
    // refused as such, whatever its force.
    if (index % 2 == 0) {
        m_pendingXOk = TokenValue(token, m_pendingX);
        return;
    }
    double y = 0;
    ForcePointMap& points = m_result.table.points;
    const size_t count = points.size();
    if (!m_pendingXOk || !TokenValue(token, y)) {
        m_pairError = MESSAGE_TOKEN;
    } else {
        // Files are written in ascending order: the hint makes each of those
        // insertions constant time, and costs nothing otherwise.
        points.emplace_hint(points.end(), m_pendingX, ForcePoint{m_pendingX, y});
        if (points.size() == count)
            m_pairError = MESSAGE_DUPLICATE;
    }
    if (m_pairError)
        m_result.table.points.clear();  // nothing of a refused file is kept
}

ForceFileRead ForceFileParser::Finish()
{
    if (!m_decided && m_header.size() < FORCE_FILE_HEADER_LENGTH)
        Refuse(MESSAGE_HEADER);
    if (!m_decided && m_inToken)
        EndToken();
    if (!m_decided) {
        if (m_tokens < 2)
            Refuse(MESSAGE_UNITS);  // the units token is missing: an empty one
        else if ((m_tokens - 2) % 2 != 0)
            Refuse(MESSAGE_UNEQUAL);  // an odd count is told before a bad pair
        else if (m_pairError)
            Refuse(m_pairError);
    }
    ForceFileRead result;
    std::swap(result, m_result);
    return result;
}

ForceFileRead ReadForceFile(const char* data, size_t size)
{
    ForceFileParser parser;
    parser.Feed(data, size);
    return parser.Finish();
}

ForceFileRead ReadForceFile(const std::string& bytes)
{
    return ReadForceFile(bytes.data(), bytes.size());
}

ForceFileRead ReadForceFilePath(const wxString& path)
{
    ForceFileRead refused;
    refused.error = MESSAGE_OPEN;
    if (path.empty())
        return refused;
    // Without O_NONBLOCK opening a pipe waits for a writer for ever; the
    // type is checked before a byte is read.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refused;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused;
    }
    ForceFileParser parser;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return refused;
        }
        if (n == 0 || !parser.Feed(buffer, static_cast<size_t>(n)))
            break;
    }
    ::close(fd);
    return parser.Finish();
}

// ---- Writing ----

std::string WriteForceFile(const ForceTable& table)
{
    std::string bytes(FORCE_FILE_HEADER);
    bytes += '\n';
    bytes += table.metric ? "Metric" : "English";
    bytes += '\n';
    for (const auto& entry : table.points) {
        bytes += '\n';
        bytes += FormatFixedString(entry.second.displacement, 2);
        bytes += '\t';
        bytes += FormatFixedString(entry.second.force, 2);
    }
    return bytes;
}

// ---- Stored energy ----

bool CalculateStoredEnergy(const ForcePointMap& points, bool metric, StoredEnergy& result)
{
    if (points.size() < 2)
        return false;
    double energy = 0;
    auto previous = points.begin();
    for (auto it = std::next(previous); it != points.end(); previous = it++) {
        const ForcePoint& a = previous->second;
        const ForcePoint& b = it->second;
        energy += ((b.force + a.force) * 0.5) * (b.displacement - a.displacement);
    }
    // Newton-millimetres to joules, inch-pounds to foot-pounds.
    energy = metric ? energy / 1000 : energy / 12;
    result.energy = energy;
    result.perForce = energy / points.rbegin()->second.force;
    return true;
}
