// The calculator's data-file reader on any bytes: never a crash, hang or
// leak; reading in pieces gives what reading at once gives; and a file it
// opens, saved and opened again, gives the same table, whose file is then
// the same bytes again.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/forcefile.h"
#include "tests/fuzz/fuzzsupport.h"

using fuzzsupport::SameValue;

namespace {

bool SameTable(const ForceTable& a, const ForceTable& b)
{
    if (a.metric != b.metric || a.points.size() != b.points.size())
        return false;
    for (auto i = a.points.begin(), j = b.points.begin(); i != a.points.end(); ++i, ++j) {
        if (!SameValue(i->first, j->first) || !SameValue(i->second.displacement, j->second.displacement)
            || !SameValue(i->second.force, j->second.force))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    const ForceFileRead whole = ReadForceFile(data, size);
    if (!whole.Ok() && !whole.table.points.empty())
        std::abort();

    // The same bytes in three pieces, cut where the input's length says.
    ForceFileParser parser;
    const size_t cuts[] = {size / 3, size - size / 3, size};
    size_t at = 0;
    for (size_t cut : cuts) {
        if (!parser.Feed(data + at, cut - at))
            break;
        at = cut;
    }
    const ForceFileRead pieces = parser.Finish();
    if (pieces.error != whole.error || !SameTable(pieces.table, whole.table))
        std::abort();

    if (!whole.Ok())
        return 0;
    const std::string saved = WriteForceFile(whole.table);
    const ForceFileRead again = ReadForceFile(saved);
    if (!again.Ok() || !SameTable(again.table, whole.table))
        std::abort();
    if (WriteForceFile(again.table) != saved)
        std::abort();
    return 0;
}
