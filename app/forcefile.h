// The calculator's data file and its arithmetic, apart from any window: the
// file's bytes to a table and back, the two-decimal rule every stored number
// follows, and the stored energy of a table.
#pragma once

#include "app/forcepoint.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// The word every data file starts with, and its length in bytes.
extern const char FORCE_FILE_HEADER[];
constexpr size_t FORCE_FILE_HEADER_LENGTH = 13;

// A table with the unit system its numbers are in.
struct ForceTable {
    bool metric = false;
    ForcePointMap points;
};

// What reading a file gave: the table, or the message that says why the file
// was refused (then the table is empty).
struct ForceFileRead {
    bool Ok() const { return error.empty(); }
    ForceTable table;
    std::string error;
};

// Every number of the table, its list and its file is written this way, so a
// key, its row and its file text always agree. A value that rounds to zero
// is "0.00", never "-0.00".
wxString PointText(double value);
std::string PointTextBytes(double value);

// The double a value becomes in a table: the value of its two-decimal text.
// False when the value is not finite.
bool NormalizePointValue(double value, double& normalized);

// Reads a file's bytes. Blank space of any length costs time linear in its
// size, and pairs are checked as they are read: after the first refused pair
// only the count of the rest is kept, so memory grows with the points kept,
// never with the size of the file.
ForceFileRead ReadForceFile(const char* data, size_t size);
ForceFileRead ReadForceFile(const std::string& bytes);

// Reads the file at a path. Anything that is not a plain file (a folder, a
// device, a pipe that would block for ever) is refused as a file that cannot
// be opened; so is a file that fails while it is read. A file of another kind
// is refused on its first bytes, before the rest is read.
ForceFileRead ReadForceFilePath(const wxString& path);

// The file's bytes for a table.
std::string WriteForceFile(const ForceTable& table);

// The stored energy of a table (the area under its force/displacement line,
// in foot-pounds or joules) and that energy per force of the last point.
// False, with both left alone, when the table has fewer than two points.
struct StoredEnergy {
    double energy = 0;
    double perForce = 0;
};
bool CalculateStoredEnergy(const ForcePointMap& points, bool metric, StoredEnergy& result);

// Incremental reading, for input that arrives in pieces.
class ForceFileParser {
public:
    // Takes the next bytes. False once the outcome no longer depends on
    // what follows (the file is already refused): the caller may stop there.
    bool Feed(const char* data, size_t size);
    // Ends the input and gives the outcome.
    ForceFileRead Finish();

private:
    void Split(const char* data, size_t size);
    void EndToken();
    void TakeToken(const std::string& token);
    void Refuse(const char* message);

    std::string m_header;        // the file's first bytes, up to the header length
    std::string m_token;         // the token being read, when its text matters
    bool m_inToken = false;
    size_t m_tokens = 0;         // complete tokens so far
    bool m_decided = false;      // refused whatever follows
    const char* m_pairError = nullptr;  // the first refused pair, if any
    double m_pendingX = 0;
    bool m_pendingXOk = false;
    ForceFileRead m_result;
};
