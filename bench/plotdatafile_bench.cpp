// Point-data files of a million rows: LoadFile against the floor of reading
// the same bytes and converting every number with strtod in one tight loop
// (and with from_chars, the faster converter the reader uses where it agrees
// with strtod); one very long line; and SaveFile with "%.17g".
#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "plotkit/data/plotdata.h"

namespace {

// Floor expects 2 * kRows numbers and BM_LoadFile expects kRows points, so both checks depend on
// MakeFileBytes writing exactly this many rows.
const int kRows = 1000000;

// A header and a million two-column rows ending in "\n", "\r\n" and "\r" in
// turn.
std::string MakeFileBytes()
{
    std::string bytes = "# time force\n# a second comment\n";
    // A fixed seed makes every run write the same bytes, so timings compare across runs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    // ends[i % 3] cycles the line ends: row 0 ends in "\n", row 1 in "\r\n", row 2 in "\r", row 3
    // in "\n" again, so the reader meets all three.
    const char* const ends[] = {"\n", "\r\n", "\r"};
    char line[64];
    for (int i = 0; i < kRows; ++i) {
        // Row 1500 gives "1.5 " followed by its random value; two "%.7g" numbers and a line end
        // fit well within 64 bytes.
        std::snprintf(line, sizeof line, "%.7g %.7g%s", i * 0.001, value(rng), ends[i % 3]);
        bytes += line;
    }
    return bytes;
}

// Writes the generated bytes to a temporary file once, on construction; it keeps the bytes only to
// report their size, and removes the file on destruction.
class DataFile {
public:
    DataFile()
    {
        m_path = wxFileName::CreateTempFileName("kelvane-bench-");
        m_bytes = MakeFileBytes();
        // Binary mode keeps "\r\n" and "\r" exactly as generated.
        FILE* f = std::fopen(m_path.utf8_str(), "wb");
        std::fwrite(m_bytes.data(), 1, m_bytes.size(), f);
        std::fclose(f);
    }
    ~DataFile() { wxRemoveFile(m_path); }
    const wxString& Path() const { return m_path; }
    size_t Size() const { return m_bytes.size(); }

private:
    wxString m_path;
    std::string m_bytes;
};

const DataFile& File()
{
    // A function-local static is built on first use and shared by every benchmark, so the
    // million-row file is generated once per process.
    static const DataFile file;
    return file;
}

std::string ReadAll(const wxString& path)
{
    FILE* f = std::fopen(path.utf8_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    // The size comes from ftell at the end; the resize below keeps only what fread actually
    // returned.
    std::string bytes(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

// The floor: read the bytes, skip the comment lines, convert every number.
template <class Convert>
void Floor(benchmark::State& state, Convert convert)
{
    const DataFile& file = File();
    for (auto _ : state) {
        // Each iteration reads the file again, so the floor includes the same file reading that
        // LoadFile must do.
        const std::string bytes = ReadAll(file.Path());
        const char* p = bytes.c_str();
        const char* const end = p + bytes.size();
        double sum = 0;
        long count = 0;
        while (p < end) {
            if (*p == '#') {
                // Stops at the comment's line end, which the separator branch below then consumes.
                while (p < end && *p != '\n' && *p != '\r')
                    ++p;
                continue;
            }
            if (*p == ' ' || *p == '\n' || *p == '\r') {
                ++p;
                continue;
            }
            double v;
            const char* next = convert(p, end, v);
            // A converter that consumed nothing advances one byte, so the loop always makes
            // progress.
            if (next == p) {
                ++p;
                continue;
            }
            sum += v;
            ++count;
            p = next;
        }
        // Two numbers per row; the '#' lines contribute none.
        if (count != 2L * kRows)
            state.SkipWithError("wrong count");
        // Keeps the sum alive so the conversions are not optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
}

void BM_FloorReadStrtod(benchmark::State& state)
{
    Floor(state, [](const char* p, const char*, double& v) {
        char* end;
        // strtod ignores the end bound and stops at the NUL that c_str guarantees after the bytes.
        v = std::strtod(p, &end);
        return static_cast<const char*>(end);
    });
}
BENCHMARK(BM_FloorReadStrtod)->Unit(benchmark::kMillisecond);

void BM_FloorReadFromChars(benchmark::State& state)
{
    Floor(state, [](const char* p, const char* end, double& v) {
        return std::from_chars(p, end, v).ptr;
    });
}
BENCHMARK(BM_FloorReadFromChars)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state)
{
    const DataFile& file = File();
    for (auto _ : state) {
        wxPlotData data;
        // A failed load or a point count other than kRows marks the run as errored rather than
        // timing a partial read.
        if (!data.LoadFile(file.Path(), 0, 1, wxPLOTDATA_KEEP_HEADER) || data.GetCount() != kRows)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data.GetYArray());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// One line of 100 MB (blanks before two numbers): the line buffer grows
// geometrically, so the time is linear in the line's length.
void BM_LoadFileOneLongLine(benchmark::State& state)
{
    const wxString path = wxFileName::CreateTempFileName("kelvane-bench-line-");
    {
        // range(0) << 20 bytes of blanks: Arg(100) gives 104857600 blanks, then "1 2\n" makes the
        // file's only row.
        std::string line(size_t(state.range(0)) << 20, ' ');
        line += "1 2\n";
        FILE* f = std::fopen(path.utf8_str(), "wb");
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        wxPlotData data;
        if (!data.LoadFile(path, 0, 1, 0) || data.GetCount() != 1)
            state.SkipWithError("load failed");
    }
    // Counts only the blanks, not the 4 trailing bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * (state.range(0) << 20));
    wxRemoveFile(path);
}
BENCHMARK(BM_LoadFileOneLongLine)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SaveFile(benchmark::State& state)
{
    wxPlotData data;
    // Loaded once outside the loop, so only SaveFile is timed; every iteration overwrites the same
    // path.
    data.LoadFile(File().Path(), 0, 1, 0);
    const wxString path = wxFileName::CreateTempFileName("kelvane-bench-save-");
    for (auto _ : state) {
        if (!data.SaveFile(path, false, "%.17g"))
            state.SkipWithError("save failed");
    }
    wxRemoveFile(path);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The toolkit stays initialised until main returns, around every benchmark's use of wxString
    // and wxFileName.
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
