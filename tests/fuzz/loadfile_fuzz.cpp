// LoadFile on any bytes: never a crash, hang or leak; and whatever it
// accepts, saved with "%.17g" and loaded again, gives the same points bit
// for bit (NaN as NaN), the same header and the same separator; the saved
// file begins with the bytes of the kept comment lines, unchanged.
#include <wx/log.h>
#include <wx/string.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotdatafile.h"
#include "tests/fuzz/fuzzsupport.h"

using fuzzsupport::SameValue;

namespace {

// Answers the column question with the columns of the input's first byte,
// then cancels; counts the messages.
class ScriptedPrompt : public wxPlotDataFilePrompt {
public:
    wxString answer;
    int asked = 0;
    int messages = 0;

    wxString AskColumns(const wxString&, const wxString&) override
    {
        return asked++ == 0 ? answer : wxString();
    }
    int ShowMessage(const wxString&, const wxString&, int) override
    {
        ++messages;
        return 16;  // wxCANCEL
    }
};

const int kColumns[8][2] = {{0, 1}, {1, 0}, {0, 0}, {-1, -1}, {2, 1}, {-1, 3}, {64, 0}, {65, 1}};
const char* const kAnswers[4] = {"2 1", "3", "0 1", " 1  3 "};

wxString g_input, g_output;

// The comment lines before the first data line, each ended by "\n", as the
// reader keeps them (empty lines skipped, any line end).
std::string HeaderOf(const char* p, const char* end)
{
    std::string header;
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r')
            ++eol;
        if (eol > p) {
            if (*p != '#')
                break;
            header.append(p, eol);
            header += '\n';
        }
        if (eol < end && *eol == '\r' && eol + 1 < end && eol[1] == '\n')
            ++eol;
        p = eol + 1;
    }
    return header;
}

std::string ReadBytes(const wxString& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.utf8_str(), "rb");
    if (!file)
        std::abort();
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::Start();
    // A memory file system where there is one: the save syncs its file to
    // disk, which would otherwise cost milliseconds per execution.
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const wxString base = wxString::Format("%s/kelvane-loadfile-fuzz-%ld", folder, long(getpid()));
    g_input = base + ".in";
    g_output = base + ".out";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    wxLogNull quiet;
    const unsigned choice = data[0];
    FILE* file = std::fopen(g_input.utf8_str(), "wb");
    if (!file)
        std::abort();
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    const int xcol = kColumns[choice & 7][0];
    const int ycol = kColumns[choice & 7][1];
    const int options = (choice & 8 ? wxPLOTDATA_KEEP_HEADER : 0) | (choice & 16 ? wxPLOTDATA_STOP_AT_BLANK : 0);
    ScriptedPrompt prompt;
    prompt.answer = kAnswers[(choice >> 5) & 3];
    // Now and then blocks of a few bytes, so that lines, line ends and
    // numbers are cut at a block's end.
    const size_t block = choice & 128 ? 1 + size % 29 : wxPlotDataFileBlockSize;
    wxPlotData loaded;
    if (!wxPlotDataLoadFile(loaded, g_input, xcol, ycol, options, prompt, block)) {
        if (loaded.Ok())
            std::abort();
        return 0;
    }
    if (!loaded.Ok() || loaded.GetFilename() != g_input)
        std::abort();

    if (!loaded.SaveFile(g_output, true, "%.17g"))
        std::abort();
    if (options & wxPLOTDATA_KEEP_HEADER) {
        const std::string header = HeaderOf(reinterpret_cast<const char*>(data) + 1,
                                            reinterpret_cast<const char*>(data) + size);
        const std::string saved = ReadBytes(g_output);
        if (!header.empty() && saved.compare(0, header.size() + 1, header + "\n") != 0)
            std::abort();
    }
    ScriptedPrompt quietPrompt;
    wxPlotData again;
    if (!wxPlotDataLoadFile(again, g_output, 0, 1, wxPLOTDATA_KEEP_HEADER | wxPLOTDATA_STOP_AT_BLANK,
                            quietPrompt))
        std::abort();
    if (quietPrompt.messages != 0 || quietPrompt.asked != 0)
        std::abort();
    if (again.GetCount() != loaded.GetCount())
        std::abort();
    for (int i = 0; i < loaded.GetCount(); ++i) {
        if (!SameValue(again.GetXValue(i), loaded.GetXValue(i)) || !SameValue(again.GetYValue(i), loaded.GetYValue(i)))
            std::abort();
    }
    if (again.GetHeader() != loaded.GetHeader() || again.GetDataSeparator() != loaded.GetDataSeparator())
        std::abort();
    return 0;
}
