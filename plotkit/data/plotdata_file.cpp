// Point data as text files: the forgiving reader, the writer and the file
// facts kept as curve options.
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotdatafile.h"
#include "plotkit/data/filereplace.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kOptionFilename = "File.Name";
const char* const kOptionHeader = "Header";
const char* const kOptionEOLMode = "EOL.Mode";
const char* const kOptionSeparator = "Data.Separator";

// The number buffer holds columns 0 .. kMaxColumn: 1 to kColumnLimit as the
// user counts them.
const int kMaxColumn = 64;
const int kColumnLimit = kMaxColumn + 1;
const size_t kBlockSize = wxPlotDataFileBlockSize;

inline bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t';
}

inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The first "\r" or "\n" in [p, end), or end; eight bytes at a time.
char* FindLineEnd(char* p, char* const end)
{
    const std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint64_t lf = ones * '\n', cr = ones * '\r';
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // A byte of word ^ lf (or ^ cr) is zero where the byte is "\n" ("\r").
        const std::uint64_t a = word ^ lf, b = word ^ cr;
        if (((a - ones) & ~a & highs) | ((b - ones) & ~b & highs))
            break;
        p += 8;
    }
    while (p < end && !IsLineEnd(*p))
        ++p;
    return p;
}

// Converts the token [begin, end) as strtod would, requiring all of it to be
// used. *end must be writable: it is briefly replaced by the terminator
// strtod needs. from_chars is much faster and, for finite results, gives the
// same correctly rounded value; it refuses everything where the two could
// differ ("+1", hex floats, leading white space, out-of-range values), and
// infinities and NaNs always go through strtod so their bits are strtod's.
bool ConvertToken(char* begin, char* end, double& value)
{
    const std::from_chars_result fast = std::from_chars(begin, end, value);
    if (fast.ec == std::errc() && fast.ptr == end && std::isfinite(value))
        return true;
    const char saved = *end;
    *end = '\0';
    char* used = nullptr;
    value = std::strtod(begin, &used);
    *end = saved;
    return used == end;
}

// The numbers of the bytes [begin, end); *end must be writable. Stores at
// most max + 1 values; with countAll it goes on counting the numbers beyond
// them (without storing them) to the end of the line.
int ParseBytes(double* values, char* begin, char* end, int max, bool countAll = false)
{
    if (!values || max < 0)
        return 0;
    int count = 0;
    char* p = begin;
    for (;;) {
        while (p < end && IsSeparator(*p))
            ++p;
        if (p == end || IsLineEnd(*p))
            return count;
        // from_chars stops at the first byte that cannot go on a number:
        // when that byte ends the token, the token was all number, with no
        // pass over it to find its end first.
        double value;
        const std::from_chars_result fast = std::from_chars(p, end, value);
        if (fast.ec == std::errc() && std::isfinite(value)
            && (fast.ptr == end || IsSeparator(*fast.ptr) || IsLineEnd(*fast.ptr))) {
            p += fast.ptr - p;
        } else {
            char* token = p;
            while (p < end && !IsSeparator(*p) && !IsLineEnd(*p))
                ++p;
            if (!ConvertToken(token, p, value))
                return count;
        }
        if (count <= max)
            values[count] = value;
        ++count;
        if (count > max && !countAll)
            return count;
    }
}

// Well-formed UTF-8 only: the toolkit's decoder also takes surrogates and
// code points beyond U+10FFFF, which it then cannot encode again.
bool IsStrictUtf8(const char* bytes, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    while (p < end) {
        const unsigned c = *p++;
        if (c < 0x80)
            continue;
        int more;
        unsigned lowest;
        unsigned code;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, lowest = 0x80, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, lowest = 0x800, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, lowest = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// File bytes as text: UTF-8 when they are, else one character per byte, so
// that no byte sequence is lost or turns into an empty text.
wxString TextFromBytes(const char* bytes, size_t length)
{
    if (length == 0)
        return wxString();
    if (IsStrictUtf8(bytes, length))
        return wxString::FromUTF8(bytes, length);
    return wxString(bytes, wxConvISO8859_1, length);
}

// At most the first count characters of a line of any length.
wxString LineStart(const char* begin, const char* end, size_t count)
{
    size_t length = size_t(end - begin);
    // A UTF-8 character takes at most 4 bytes; cut at a character start.
    if (length > 4 * count) {
        length = 4 * count;
        while (length > 0 && (static_cast<unsigned char>(begin[length]) & 0xC0) == 0x80)
            --length;
    }
    return TextFromBytes(begin, length).Left(count);
}

// A growing byte buffer that keeps one byte spare for ParseBytes's
// terminator and never loses its block when growing fails.
class LineBuffer {
public:
    LineBuffer() = default;
    ~LineBuffer() { std::free(m_data); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    bool Append(const char* bytes, size_t length)
    {
        if (length == 0)
            return true;
        if (m_size + length + 1 > m_capacity) {
            if (length > SIZE_MAX / 4 - m_size)
                return false;
            // Geometric growth: one huge line costs linear time.
            const size_t capacity = std::max(2 * m_capacity, m_size + length + 1024);
            char* grown = static_cast<char*>(std::realloc(m_data, capacity));
            if (!grown)
                return false;
            m_data = grown;
            m_capacity = capacity;
        }
        std::memcpy(m_data + m_size, bytes, length);
        m_size += length;
        return true;
    }
    void Clear() { m_size = 0; }
    bool Empty() const { return m_size == 0; }
    char* Begin() { return m_data; }
    char* End() { return m_data + m_size; }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The points as they are read, in chunks that never move: growing copies
// none of the points read so far, and each is copied once, at the end, into
// arrays of the exact size.
class PointChunks {
public:
    PointChunks() = default;
    ~PointChunks()
    {
        for (double* chunk : m_chunks)
            std::free(chunk);
    }
    PointChunks(const PointChunks&) = delete;
    PointChunks& operator=(const PointChunks&) = delete;

    int Count() const { return m_count; }

    // False when memory runs out or the count would leave an int.
    bool Add(double x, double y)
    {
        if (m_chunks.empty() || m_used == kPoints) {
            if (m_count == INT_MAX)
                return false;
            double* chunk = static_cast<double*>(std::malloc(2 * kPoints * sizeof(double)));
            if (!chunk)
                return false;
            try {
                m_chunks.push_back(chunk);
            } catch (const std::bad_alloc&) {
                std::free(chunk);
                return false;
            }
            m_used = 0;
        }
        double* chunk = m_chunks.back();
        chunk[m_used] = x;
        chunk[kPoints + m_used] = y;
        ++m_used;
        ++m_count;
        return true;
    }

    // The x and y of every point in arrays of their own (malloc); false when
    // they cannot be had.
    bool Gather(double*& x, double*& y) const
    {
        const size_t bytes = size_t(m_count) * sizeof(double);
        x = static_cast<double*>(std::malloc(bytes));
        y = static_cast<double*>(std::malloc(bytes));
        if (!x || !y) {
            std::free(x);
            std::free(y);
            x = y = nullptr;
            return false;
        }
        size_t done = 0;
        for (const double* chunk : m_chunks) {
            const size_t n = std::min(kPoints, size_t(m_count) - done);
            std::memcpy(x + done, chunk, n * sizeof(double));
            std::memcpy(y + done, chunk + kPoints, n * sizeof(double));
            done += n;
        }
        return true;
    }

private:
    static constexpr size_t kPoints = 16384;  // x and y: 256 KiB a chunk
    std::vector<double*> m_chunks;
    size_t m_used = 0;  // points in the last chunk
    int m_count = 0;
};

class DialogPrompt : public wxPlotDataFilePrompt {
public:
    wxString AskColumns(const wxString& message, const wxString& caption) override
    {
        return wxGetTextFromUser(message, caption, wxEmptyString, nullptr, wxDefaultCoord,
                                 wxDefaultCoord, true);
    }
    int ShowMessage(const wxString& message, const wxString& caption, int style) override
    {
        return wxMessageBox(message, caption, style, nullptr);
    }
};

class Reader {
public:
    Reader(const wxString& filename, int xcol, int ycol, int options, wxPlotDataFilePrompt& prompt)
        : m_filename(filename), m_xcol(xcol), m_ycol(ycol), m_options(options), m_prompt(prompt)
    {
        m_choose = xcol < 0 || ycol < 0;
        m_max = m_choose ? kMaxColumn : std::max(xcol, ycol);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads the whole file, blockSize bytes at a time; false on a read or
    // memory failure.
    bool Read(FILE* file, size_t blockSize);
    int Points() const { return m_points.Count(); }
    // The points in arrays of their own (malloc); false when memory runs out.
    bool Gather(double*& x, double*& y) const { return m_points.Gather(x, y); }
    const std::string& Header() const { return m_header; }
    char Separator() const { return m_separator; }

private:
    // Handles one line (without its line end; *end writable); false ends
    // the reading.
    bool Line(char* begin, char* end);
    void ChooseColumns(int n);

    wxString m_filename;
    int m_xcol, m_ycol, m_options;
    wxPlotDataFilePrompt& m_prompt;
    bool m_choose = false;
    bool m_cancelled = false;
    bool m_failed = false;
    int m_max = kMaxColumn;
    long long m_lineNumber = 0;
    PointChunks m_points;
    std::string m_header;
    char m_separator = '\0';
    double m_values[kMaxColumn + 1] = {};
};

bool Reader::Read(FILE* file, size_t blockSize)
{
    // One byte more than is read, for the terminator of a line that ends
    // the block. A block that is a whole number of the stream's buffers is
    // read straight into it, with no copy through that buffer.
    std::unique_ptr<char, void (*)(void*)> buffer(static_cast<char*>(std::malloc(blockSize + 1)),
                                                   std::free);
    if (!buffer)
        return false;
    char* const block = buffer.get();
    LineBuffer partial;
    // A "\r" ended the previous block: a "\n" opening this one belongs to it.
    bool afterCR = false;
    bool more = true;
    while (more) {
        const size_t got = std::fread(block, 1, blockSize, file);
        if (got == 0)
            break;
        char* p = block;
        char* const end = block + got;
        if (afterCR && *p == '\n')
            ++p;
        afterCR = false;
        while (p < end) {
            char* eol = FindLineEnd(p, end);
            if (eol == end) {
                if (!partial.Append(p, size_t(end - p)))
                    return false;
                break;
            }
            const char lineEnd = *eol;
            if (partial.Empty()) {
                more = Line(p, eol);
            } else {
                if (!partial.Append(p, size_t(eol - p)))
                    return false;
                more = Line(partial.Begin(), partial.End());
                partial.Clear();
            }
            if (!more)
                break;
            if (lineEnd == '\r') {
                if (eol + 1 == end)
                    afterCR = true;
                else if (eol[1] == '\n')
                    ++eol;
            }
            p = eol + 1;
        }
    }
    if (m_failed)
        return false;
    if (more && std::ferror(file))
        return false;
    if (more && !partial.Empty())
        Line(partial.Begin(), partial.End());
    return !m_failed;
}

bool Reader::Line(char* begin, char* end)
{
    ++m_lineNumber;
    if (begin == end)
        return !(Points() > 0 && (m_options & wxPLOTDATA_STOP_AT_BLANK));
    if (*begin == '#') {
        if (Points() == 0 && (m_options & wxPLOTDATA_KEEP_HEADER)) {
            m_header.append(begin, size_t(end - begin));
            m_header += '\n';
        }
        return true;
    }
    // The column question tells how many numbers the line really holds.
    const int n = ParseBytes(m_values, begin, end, m_max, m_choose);
    if (m_choose)
        ChooseColumns(n);
    if ((m_xcol >= n || m_ycol >= n) && (!m_cancelled || m_choose)) {
        const wxString message = wxString::Format(
            "Loading cols (%d,%d) aborted after %d points\n\n"
            "First 100 characters of offending line number: %lld\n\"%s\"\n\n"
            "# for comments, blank lines Ok, comma, tab, space for separators\n"
            "7   4\n33  2.5e-2\n...\n",
            m_xcol + 1, m_ycol + 1, Points(), m_lineNumber, LineStart(begin, end, 100));
        m_prompt.ShowMessage(message, "Error loading " + m_filename, wxOK | wxICON_ERROR);
        return false;
    }
    if (m_cancelled)
        return false;
    if (Points() == 0) {
        const size_t length = size_t(end - begin);
        if (std::memchr(begin, ',', length))
            m_separator = ',';
        else if (std::memchr(begin, '\t', length))
            m_separator = '\t';
    }
    const double x = m_xcol == m_ycol ? double(Points()) : m_values[m_xcol];
    if (!m_points.Add(x, m_values[m_ycol])) {
        m_failed = true;
        return false;
    }
    return true;
}

void Reader::ChooseColumns(int n)
{
    if (n <= 2) {
        static const int xcols[] = {1, 0, 0}, ycols[] = {1, 0, 1};
        m_xcol = xcols[n];
        m_ycol = ycols[n];
        m_choose = false;
        return;
    }
    wxString message = wxString::Format(
        "Data file: '%s'\n%d columns found.\n"
        "Enter x and y cols separated by a space starting from 1.\n"
        "If x = y then x values are 0,1,2... and y is given col.",
        m_filename, n);
    // Only the columns the number buffer holds can be chosen.
    const int usable = std::min(n, kColumnLimit);
    if (n > usable)
        message += wxString::Format("\nOnly columns 1 to %d can be read.", usable);
    while (m_choose) {
        wxString answer = m_prompt.AskColumns(message, "Enter two columns of data file to use");
        if (answer.empty()) {
            m_cancelled = true;
            break;
        }
        answer.Trim(true).Trim(false);
        wxString first = answer.BeforeFirst(' ');
        wxString second = answer.AfterFirst(' ');
        first.Trim(true).Trim(false);
        second.Trim(true).Trim(false);
        if (second.empty())
            second = first;
        long x = 0, y = 0;
        int answered;
        if (first.empty() || !first.ToLong(&x, 10) || !second.ToLong(&y, 10)) {
            answered = m_prompt.ShowMessage(
                wxString::Format("Invalid data columns, please enter two numbers limited to 1 to %d", usable),
                "Invalid data columns", wxOK | wxCANCEL | wxICON_ERROR);
        } else if (x < 1 || x > usable || y < 1 || y > usable) {
            // Compared before subtracting one: the typed numbers may be any long.
            answered = m_prompt.ShowMessage(
                wxString::Format("Invalid data columns '%ld %ld', limited to 1 to %d", x, y, usable),
                "Invalid data columns", wxOK | wxCANCEL | wxICON_ERROR);
        } else {
            m_xcol = int(x - 1);
            m_ycol = int(y - 1);
            m_choose = false;
            answered = wxOK;
        }
        if (answered == wxCANCEL)
            m_cancelled = true;
        m_max = std::max(m_xcol, m_ycol);
        if (m_cancelled)
            break;
    }
}

// The line end of a text-output mode; 0 is the platform's own.
const char* LineEndOf(int mode)
{
    switch (mode) {
    case 2:
        return "\r";
    case 3:
        return "\r\n";
    case 1:
        return "\n";
    default:
#ifdef __WINDOWS__
        return "\r\n";
#else
        return "\n";
#endif
    }
}

// Every "\n" becomes the line end; as in the toolkit's text output, a "\n"
// already preceded by "\r" gets no second "\r" in "\r\n" mode.
std::string WithLineEnds(std::string text, const char* lineEnd)
{
    if (std::strcmp(lineEnd, "\n") == 0)
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    const bool dos = std::strcmp(lineEnd, "\r\n") == 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n')
            out += c;
        else if (dos && i > 0 && text[i - 1] == '\r')
            out += '\n';
        else
            out += lineEnd;
    }
    return out;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to three digits: a width or precision of thousands of characters per
// number is no format for a data file and could exhaust memory.
bool SkipNumber(const std::string& f, size_t& i)
{
    size_t digits = 0;
    while (i < f.size() && IsDigit(f[i])) {
        ++i;
        ++digits;
    }
    return digits <= 3;
}

// The precision of a plain "%g" or "%.<digits>g" (the usual formats of a data
// file), or -1 for any other format.
int PlainGeneralPrecision(const std::string& f)
{
    if (f == "%g")
        return 6;
    if (f.size() < 4 || f.size() > 6 || f.compare(0, 2, "%.") != 0 || f.back() != 'g')
        return -1;
    int precision = 0;
    for (size_t i = 2; i + 1 < f.size(); ++i) {
        if (!IsDigit(f[i]))
            return -1;
        precision = 10 * precision + (f[i] - '0');
    }
    return precision;
}

// Appends one value; values that are not finite are written as strtod reads
// them back. precision >= 0: the format is a plain "%.<precision>g", which
// to_chars writes to the same characters as printf, several times faster.
bool AppendValue(std::string& out, const char* format, int precision, double value)
{
    if (std::isnan(value)) {
        out += "nan";
        return true;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "inf" : "-inf";
        return true;
    }
    if (precision >= 0) {
        char buffer[1100];
        const std::to_chars_result r =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        if (r.ec == std::errc()) {
            out.append(buffer, r.ptr);
            return true;
        }
    }
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0)
        return false;
    if (size_t(n) < sizeof buffer) {
        out.append(buffer, size_t(n));
        return true;
    }
    const size_t start = out.size();
    out.resize(start + size_t(n) + 1);
    std::snprintf(&out[start], size_t(n) + 1, format, value);
    out.resize(start + size_t(n));
    return true;
}

// The bytes of a header text: each line the file held unchanged as the bytes
// it was read from, any other line in UTF-8.
std::string HeaderBytes(const wxString& header,
                        const std::vector<wxPlotDataRefData::HeaderLine>& source)
{
    std::string bytes;
    size_t line = 0;
    for (size_t start = 0;; ++line) {
        const size_t end = header.find('\n', start);
        const wxString text = header.substr(start, end == wxString::npos ? wxString::npos : end - start);
        if (line < source.size() && source[line].text == text)
            bytes += source[line].bytes;
        else
            bytes += text.utf8_string();
        if (end == wxString::npos)
            return bytes;
        bytes += '\n';
        start = end + 1;
    }
}

}  // namespace

bool wxPlotIsDoubleFormat(const wxString& format)
{
    const std::string f = format.utf8_string();
    int conversions = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        if (++i < f.size() && f[i] == '%')
            continue;
        if (i + 1 < f.size() && f[i] == '1' && f[i + 1] == '$')
            i += 2;
        while (i < f.size() && f[i] != '\0' && std::strchr("-+ #0'", f[i]))
            ++i;
        if (!SkipNumber(f, i))
            return false;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!SkipNumber(f, i))
                return false;
        }
        if (i < f.size() && f[i] == 'l')
            ++i;
        if (i >= f.size() || f[i] == '\0' || !std::strchr("eEfFgGaA", f[i]))
            return false;
        ++conversions;
    }
    // The formatter stops at a NUL: text after it would hide a conversion.
    return conversions == 1 && f.find('\0') == std::string::npos;
}

wxPlotDataFilePrompt& wxPlotDataDialogPrompt()
{
    static DialogPrompt prompt;
    return prompt;
}

bool wxPlotDataLoadFile(wxPlotData& data, const wxString& filename, int xcol, int ycol,
                        int options, wxPlotDataFilePrompt& prompt, size_t blockSize)
{
    if (filename.empty())
        return false;
    wxFFile file(filename, "rb");
    if (!file.IsOpened())
        return false;
    // The numbers of a line go into a buffer of columns 0 .. kMaxColumn.
    if (xcol >= 0 && ycol >= 0 && std::max(xcol, ycol) > kMaxColumn) {
        // Counted as long: column INT_MAX + 1 must not wrap around.
        prompt.ShowMessage(wxString::Format("Loading cols (%ld,%ld) aborted\n\n"
                                            "Columns are limited to 1 to %d",
                                            long(xcol) + 1, long(ycol) + 1, kColumnLimit),
                           "Error loading " + filename, wxOK | wxICON_ERROR);
        return false;
    }
    Reader reader(filename, xcol, ycol, options, prompt);
    if (!reader.Read(file.fp(), blockSize > 0 ? blockSize : kBlockSize) || reader.Points() == 0)
        return false;
    file.Close();

    const int count = reader.Points();
    const std::string header = reader.Header();
    const char separator = reader.Separator();
    double* x = nullptr;
    double* y = nullptr;
    if (!reader.Gather(x, y))
        return false;
    if (!data.Create(x, y, count, false)) {
        std::free(x);
        std::free(y);
        return false;
    }
    data.SetFilename(filename);
    data.SetEOLMode(0);
    if (separator)
        data.SetDataSeparator(wxString(separator));
    if (!header.empty()) {
        // Line by line: a header may mix UTF-8 lines with Latin-1 ones.
        std::vector<wxPlotDataRefData::HeaderLine> lines;
        wxString text;
        for (size_t start = 0; start < header.size();) {
            // Every kept line ends with "\n".
            const size_t end = header.find('\n', start);
            wxPlotDataRefData::HeaderLine line;
            line.bytes = header.substr(start, end - start);
            line.text = TextFromBytes(line.bytes.data(), line.bytes.size());
            text += line.text;
            text += '\n';
            lines.push_back(std::move(line));
            start = end + 1;
        }
        data.SetHeader(text);
        data.PlotData()->m_headerSource = std::move(lines);
    }
    return true;
}

// ----------------------------------------------------------------------------
// wxPlotData

int wxPlotData::ParseNumbers(double* values, const wxString& line, int max)
{
    // Separators, line ends and everything strtod reads (in the C locale the
    // program keeps) are ASCII; any other character only ever makes a token
    // fail, so one non-ASCII byte stands for it. No encoding step can fail.
    // std::string keeps a writable terminator after its last byte.
    std::string bytes;
    bytes.reserve(line.length());
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it) {
        const wxUniChar c = *it;
        bytes += c.IsAscii() ? char(c.GetValue()) : char(0x80);
    }
    return ParseBytes(values, &bytes[0], &bytes[0] + bytes.size(), max);
}

bool wxPlotData::LoadFile(const wxString& filename, int xcol, int ycol, int options)
{
    return wxPlotDataLoadFile(*this, filename, xcol, ycol, options, wxPlotDataDialogPrompt());
}

bool wxPlotData::SaveFile(const wxString& filename, bool writeHeader, const wxString& format)
{
    if (!Ok() || format.empty() || !format.Contains("%") || filename.empty())
        return false;
    // Any other format would make the formatter read an argument that is
    // not there.
    if (!wxPlotIsDoubleFormat(format))
        return false;
    const std::string conversion = format.utf8_string();
    const std::string separator = GetDataSeparator().utf8_string();
    const wxString header = GetHeader();

    std::string text;
    const int count = GetCount();
    text.reserve(size_t(count) * 40);
    if (writeHeader && !header.empty()) {
        text += HeaderBytes(header, PlotData()->m_headerSource);
        text += '\n';
    }
    const double* x = GetXArray();
    const double* y = GetYArray();
    const int precision = PlainGeneralPrecision(conversion);
    for (int i = 0; i < count; ++i) {
        if (!AppendValue(text, conversion.c_str(), precision, x[i]))
            return false;
        text += separator;
        if (!AppendValue(text, conversion.c_str(), precision, y[i]))
            return false;
        text += '\n';
    }
    wxString keptAt;
    switch (wxPlotReplaceFile(filename, WithLineEnds(std::move(text), LineEndOf(GetEOLMode())), &keptAt)) {
    case wxPlotWriteResult::Written:
        SetFilename(filename);
        return true;
    case wxPlotWriteResult::RestoreFailed:
        // The only failure that changes a file: the user must learn where
        // its former contents went.
        wxLogError("%s", wxPlotRestoreFailedMessage(filename, keptAt));
        return false;
    case wxPlotWriteResult::OpenFailed:
    case wxPlotWriteResult::WriteFailed:
        break;
    }
    return false;
}

wxString wxPlotData::GetFilename() const
{
    return Ok() ? GetOption(kOptionFilename) : wxString();
}

void wxPlotData::SetFilename(const wxString& filename)
{
    if (Ok())
        SetOption(kOptionFilename, filename, true);
}

wxString wxPlotData::GetHeader() const
{
    return Ok() ? GetOption(kOptionHeader) : wxString();
}

void wxPlotData::SetHeader(const wxString& header)
{
    if (Ok())
        SetOption(kOptionHeader, header, true);
}

int wxPlotData::GetEOLMode() const
{
    if (!Ok() || FindOption(kOptionEOLMode) < 0)
        return 0;
    const int mode = GetOptionInt(kOptionEOLMode);
    return mode >= 1 && mode <= 3 ? mode : 0;
}

void wxPlotData::SetEOLMode(int mode)
{
    if (Ok())
        SetOption(kOptionEOLMode, wxString::Format("%d", mode), true);
}

wxString wxPlotData::GetDataSeparator() const
{
    wxString separator;
    if (!Ok() || GetOption(kOptionSeparator, separator) < 0)
        return " ";
    return separator;
}

void wxPlotData::SetDataSeparator(const wxString& separator)
{
    if (Ok())
        SetOption(kOptionSeparator, separator, true);
}
