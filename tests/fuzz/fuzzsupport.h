// Shared by the fuzz targets: a toolkit assertion is a finding like a crash,
// and values compare as the files must keep them.
#pragma once

#include <wx/debug.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fuzzsupport {

inline void AbortOnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    std::abort();
}

// The toolkit's base (strings, conversions, files), with assertions fatal.
inline void Start()
{
    wxInitialize();
    wxSetAssertHandler(AbortOnAssert);
}

// Bit for bit, except that any NaN equals any NaN.
inline bool SameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace fuzzsupport
