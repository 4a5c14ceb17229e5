// The canvas when memory runs out at each of its steps: the picture still
// comes out whole (the pieces laid another way, or drawn plainly), a thread
// that fails ends nothing, and what cannot be done as asked is said.
#include "plotkit/ctrl/private/dcfastpath.h"

#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Collects the warnings and errors logged while it lives.
class LogCatcher : public wxLog
{
public:
    LogCatcher() : m_before(wxLog::SetActiveTarget(this)) {}
    ~LogCatcher() override { wxLog::SetActiveTarget(m_before); }
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            messages.push_back(msg);
    }

private:
    wxLog* m_before;
};

struct Piece {
    int pen;
    int x0, y0, x1, y1;
    bool mark;
};

// Long lines over one another with marks in three pens, many enough to be
// held back and laid in bands.
std::vector<Piece> CrossingPieces(unsigned seed, int w, int h, int count)
{
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Piece> pieces;
    int x = w / 2, y = h / 2;
    for (int k = 0; k < count; ++k) {
        const int nx = uniform(-10, w + 10), ny = uniform(-10, h + 10);
        pieces.push_back(Piece{ uniform(0, 9) < 6 ? 0 : uniform(1, 2), x, y, nx, ny, uniform(0, 3) == 0 });
        x = nx;
        y = ny;
    }
    return pieces;
}

const wxPen& PenOf(int k)
{
    static const wxPen pens[] = { wxPen(*wxBLUE, 1), wxPen(*wxRED, 3), wxPen(wxColour(0, 128, 0), 2) };
    return pens[k];
}

// The pieces drawn one by one, or (canvas) through a canvas, on a fresh
// bitmap.
wxImage Draw(const std::vector<Piece>& pieces, int w, int h, bool canvas)
{
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxGREEN_BRUSH);
        wxDCFastPath path(&dc);
        wxDCPixelCanvas sunk(path, wxRect(0, 0, w, h));
        int current = -1;
        for (const Piece& p : pieces) {
            if (p.pen != current) {
                current = p.pen;
                dc.SetPen(PenOf(p.pen));
                if (canvas && !sunk.SetPen(PenOf(p.pen)))
                    ADD_FAILURE() << "the canvas refused a solid pen";
            }
            if (!canvas || !sunk.AddSegment(p.x0, p.y0, p.x1, p.y1))
                path.Line(p.x0, p.y0, p.x1, p.y1);
            if (p.mark && (!canvas || !sunk.AddMark(p.x1, p.y1, 2, 2)))
                path.MarkEllipse(p.x1, p.y1, 2, 2);
        }
        sunk.Flush();
    }
    return bitmap.ConvertToImage();
}

long Differing(const wxImage& a, const wxImage& b)
{
    long count = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        count += std::memcmp(a.GetData() + 3 * i, b.GetData() + 3 * i, 3) != 0;
    return count;
}

struct FaultCase {
    const char* name;
    unsigned faults;
    int bands;
    int pieces;
    bool warns;  // the drawing says it could not go as it should
    long passes;  // times the steps pass before they fail
};

class PixelCanvasFaults : public testing::TestWithParam<FaultCase> {};

} // namespace

// With memory running out at a step every time the canvas comes to it, the
// picture is that of drawing every piece in order, on seeded random
// drawings; threads that fail end nothing; a flush that cannot copy its
// picture says so.
TEST_P(PixelCanvasFaults, PictureComesOutWhole)
{
    const FaultCase& c = GetParam();
    const int w = 160, h = 120;
    const wxDCPixelCanvas::UnderAfterScope heldBack(0);
    const wxDCPixelCanvas::LayBandsScope bands(c.bands);
    const wxDCPixelCanvas::DirectDrawingScope imagesOnly(false);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<Piece> pieces = CrossingPieces(seed, w, h, c.pieces);
        const wxImage plain = Draw(pieces, w, h, false);
        LogCatcher log;
        wxImage sunk;
        {
            const wxDCPixelCanvas::FaultScope faults(c.faults, c.passes);
            sunk = Draw(pieces, w, h, true);
        }
        EXPECT_EQ(Differing(plain, sunk), 0);
        EXPECT_EQ(!log.messages.empty(), c.warns);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, PixelCanvasFaults,
    testing::Values(FaultCase{ "Prepare", wxDCPixelCanvas::kFaultPrepare, 1, 3000, false, 0 },
                    FaultCase{ "Cover", wxDCPixelCanvas::kFaultCover, 1, 3000, false, 0 },
                    FaultCase{ "CoverInBands", wxDCPixelCanvas::kFaultCover, 4, 3000, false, 0 },
                    FaultCase{ "BandThread", wxDCPixelCanvas::kFaultBandThread, 4, 3000, false, 0 },
                    FaultCase{ "CallingThread", wxDCPixelCanvas::kFaultCallingThread, 4, 3000, false, 0 },
                    FaultCase{ "EveryThread",
                               wxDCPixelCanvas::kFaultBandThread | wxDCPixelCanvas::kFaultCallingThread, 7, 3000,
                               false, 0 },
                    FaultCase{ "Image", wxDCPixelCanvas::kFaultImage, 1, 3000, true, 0 },
                    FaultCase{ "ImageOfFewPieces", wxDCPixelCanvas::kFaultImage, 1, 40, true, 0 },
                    // Pieces held back, then no room for more: those are laid
                    // (or, with no room to lay them either, drawn as they
                    // came) and the rest drawn as they come.
                    FaultCase{ "Defer", wxDCPixelCanvas::kFaultDefer, 1, 3000, false, 0 },
                    FaultCase{ "DeferAfterSome", wxDCPixelCanvas::kFaultDefer, 1, 3000, false, 700 },
                    FaultCase{ "DeferAndPrepareAfterSome",
                               wxDCPixelCanvas::kFaultDefer | wxDCPixelCanvas::kFaultPrepare, 1, 3000, false, 700 },
                    FaultCase{ "DeferInBandsAfterSome", wxDCPixelCanvas::kFaultDefer, 4, 3000, false, 2000 }),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
