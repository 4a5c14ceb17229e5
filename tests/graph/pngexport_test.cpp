// The graph window's PNG export: the file holds exactly the drawn pixels, in
// 8-bit RGB with the "up" row filter; with too little memory it is refused
// with a message and nothing is written; a refused export leaves no file and
// no changed old file behind.
#include "graph/displayframe.h"
#include "graph/pngexport.h"

#include "support/filefaults.h"
#include "support/graphwindow.h"
#include "support/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/testing.h>

#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/filereplace.h"
#include "plotkit/data/genericpen.h"

namespace {

const char NO_MEMORY[] = "There is not enough memory for an image of this size!";

class PngExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_guard.Register();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    void TearDown() override
    {
        if (frame)
            testsupport::DestroyNow(frame);
        m_guard.Unregister();
    }

    // A graph window as the calculator makes it, over n random points.
    void Open(int n, std::mt19937& random)
    {
        std::vector<double> xs, ys;
        std::uniform_real_distribution<double> step(0.01, 2.0), value(-50, 500);
        double x = 0;
        for (int i = 0; i < n; ++i) {
            xs.push_back(x += step(random));
            ys.push_back(value(random));
        }
        frame = testsupport::NewGraphWindow(xs, ys);
        testsupport::FlushEvents();
    }

    std::vector<std::string> Files() const { return testsupport::FolderEntries(temp.Path()); }

    DisplayFrame* frame = nullptr;
    testsupport::TempDir temp;

private:
    testsupport::FailOnUnexpectedDialog m_guard;
};

// The pixels of a PNG file as the toolkit's own reader gives them, against
// the drawn bitmap as the toolkit converts it.
::testing::AssertionResult SamePixels(const wxString& path, const wxBitmap& drawn)
{
    const wxImage read(path, wxBITMAP_TYPE_PNG);
    if (!read.IsOk())
        return ::testing::AssertionFailure() << "the file cannot be read as PNG";
    const wxImage expected = drawn.ConvertToImage();
    if (read.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure() << "size " << read.GetWidth() << " x " << read.GetHeight();
    if (read.HasAlpha())
        return ::testing::AssertionFailure() << "the file has alpha";
    const size_t bytes = size_t(read.GetWidth()) * size_t(read.GetHeight()) * 3;
    const unsigned char* a = read.GetData();
    const unsigned char* b = expected.GetData();
    for (size_t i = 0; i < bytes; ++i) {
        if (a[i] != b[i]) {
            const size_t pixel = i / 3;
            return ::testing::AssertionFailure()
                   << "pixel (" << pixel % size_t(read.GetWidth()) << ", " << pixel / size_t(read.GetWidth())
                   << ") differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// The whole plot drawn plainly, a segment and a dot at a time: the picture
// every faster way of drawing it must give.
wxBitmap RenderPlainly(DisplayFrame* frame, int w, int h)
{
    const wxPlotDrawerBase::ReducedDrawingScope plain(false);
    return frame->RenderImage(w, h);
}

// Over random plots, sizes and colours: the written file decodes to exactly
// the pixels of the plain drawing, whether read where they were drawn or
// from a bitmap.
TEST_F(PngExportTest, TheFileHoldsExactlyThePlainlyDrawnPixels)
{
    const int counts[] = {2, 100, 3000, 30000};
    for (int round = 0; round < 12; ++round) {
        std::mt19937 random(20 + round);
        Open(counts[round % 4], random);
        wxPlotCtrl* plot = frame->GetPlotCtrl();
        int w = 1 + int(random() % 2500);
        int h = 1 + int(random() % 1500);
        if (round == 0)
            w = h = 1;
        plot->SetBackgroundColour(wxColour(random() % 256, random() % 256, random() % 256));
        plot->SetDrawSymbols(random() % 4 != 0);
        const std::string context = std::to_string(counts[round % 4]) + " points, " + std::to_string(w) + " x " +
                                    std::to_string(h);

        const wxBitmap drawn = RenderPlainly(frame, w, h);
        ASSERT_TRUE(drawn.IsOk()) << context;
        const wxString direct = temp.File("direct.png");
        ASSERT_EQ(frame->WriteImage(direct, w, h), PngWrite::Written) << context;
        EXPECT_TRUE(SamePixels(direct, drawn)) << context;
        const wxString fromBitmap = temp.File("bitmap.png");
        ASSERT_EQ(WritePng(frame->RenderImage(w, h), fromBitmap), PngWrite::Written) << context;
        EXPECT_TRUE(SamePixels(fromBitmap, drawn)) << context;
        testsupport::DestroyNow(frame);
        frame = nullptr;
    }
}

// Over random plots, fonts, sizes and band heights: the file drawn and
// written a band of rows at a time decodes to exactly the pixels of the
// plot drawn in one piece, wherever the bands' edges cut lines, dots, texts
// and tick labels. A dashed curve, which a band's edge may not cut exactly,
// still comes out as the one piece.
TEST_F(PngExportTest, AnImageWrittenInBandsHoldsThePixelsOfTheImageInOnePiece)
{
    const int counts[] = {2, 40, 100, 3000};
    for (int round = 0; round < 16; ++round) {
        std::mt19937 random(200 + round);
        Open(counts[round % 4], random);
        wxPlotCtrl* plot = frame->GetPlotCtrl();
        const auto font = [&] { return wxFont(6 + int(random() % 24), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                              random() % 3 ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD); };
        plot->SetAxisFont(font());
        plot->SetAxisLabelFont(font());
        plot->SetPlotTitleFont(font());
        plot->SetBackgroundColour(wxColour(random() % 256, random() % 256, random() % 256));
        plot->SetDrawSymbols(random() % 3 != 0);
        plot->SetDrawGrid(random() % 2 != 0);
        const bool dashed = round % 4 == 1;
        for (int i = 0; dashed && i < plot->GetCurveCount(); ++i)
            for (int state : {wxPLOTPEN_NORMAL, wxPLOTPEN_ACTIVE, wxPLOTPEN_SELECTED})
                plot->GetCurve(i)->SetPen(state, wxGenericPen(wxGenericColour(0, 0, 200), 2, wxPENSTYLE_LONG_DASH));
        testsupport::FlushEvents();
        const int w = 20 + int(random() % 700), h = 20 + int(random() % 400);
        const wxBitmap whole = frame->RenderImage(w, h);
        ASSERT_TRUE(whole.IsOk());
        for (int band : {1, 2 + int(random() % 12), 1 + int(random() % unsigned(h)), 0}) {
            const std::string context = std::to_string(counts[round % 4]) + " points" + (dashed ? " dashed, " : ", ") +
                                        std::to_string(w) + " x " + std::to_string(h) + ", bands of " +
                                        std::to_string(band);
            const wxString path = temp.File("bands.png");
            ASSERT_EQ(frame->WriteImage(path, w, h, nullptr, band), PngWrite::Written) << context;
            EXPECT_TRUE(SamePixels(path, whole)) << context;
        }
        testsupport::DestroyNow(frame);
        frame = nullptr;
    }
}

// The chunks of a PNG file by type, the image data joined.
std::string ImageData(const std::string& file, std::string& header)
{
    std::string data;
    size_t at = 8;
    auto be32 = [&](size_t i) {
        return (uint32_t(uint8_t(file[i])) << 24) | (uint32_t(uint8_t(file[i + 1])) << 16) |
               (uint32_t(uint8_t(file[i + 2])) << 8) | uint32_t(uint8_t(file[i + 3]));
    };
    while (at + 8 <= file.size()) {
        const uint32_t length = be32(at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR")
            header = file.substr(at + 8, length);
        if (type == "IDAT")
            data += file.substr(at + 8, length);
        at += 12 + length;
    }
    return data;
}

TEST_F(PngExportTest, RowsAreWrittenInRgbWithTheUpFilterAtTheDefaultLevel)
{
    std::mt19937 random(3);
    Open(50, random);
    const int w = 640, h = 480;
    const wxString path = temp.File("plot.png");
    ASSERT_EQ(frame->WriteImage(path, w, h), PngWrite::Written);
    const std::string file = testsupport::ReadFileBytes(path);
    ASSERT_EQ(file.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
    std::string header;
    const std::string compressed = ImageData(file, header);
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(int(uint8_t(header[8])), 8);  // bits per sample
    EXPECT_EQ(int(uint8_t(header[9])), 2);  // RGB, no palette, no alpha
    EXPECT_EQ(int(uint8_t(header[12])), 0);  // not interlaced
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ((uint8_t(compressed[1]) >> 6), 2);  // zlib's "default" level mark: level 6

    std::string rows(size_t(h) * (1 + size_t(w) * 3), '\0');
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&rows[0]), &size,
                         reinterpret_cast<const Bytef*>(compressed.data()), uLong(compressed.size())),
              Z_OK);
    ASSERT_EQ(size_t(size), rows.size());
    for (int y = 1; y < h; ++y)
        ASSERT_EQ(int(rows[size_t(y) * (1 + size_t(w) * 3)]), 2) << "row " << y;  // up
}

// AddressSanitizer reserves terabytes of address space for itself: an
// address-space limit cannot be set under it.
const bool ADDRESS_SPACE_LIMITS = !testsupport::kUnderSanitizer;

// The process's address space in use now. Read without the C library's
// buffered files, which take memory.
rlim_t AddressSpaceInUse()
{
    char text[64] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 ? rlim_t(std::strtoll(text, nullptr, 10)) * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
}

// Lowers (or raises again) the soft limit only: raising a hard limit takes
// a privilege.
void LimitAddressSpace(rlim_t bytes)
{
    rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        ::_exit(100);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        ::_exit(100);
}

// Leaves a child process exactly `room` bytes to allocate: the address
// space is held to what is in use, the memory the allocator still has at
// hand is taken up, and then room is allowed beyond it.
void LeaveOnly(rlim_t room)
{
    LimitAddressSpace(AddressSpaceInUse());
    for (size_t size = size_t(1) << 20; size >= 16; size /= 2) {
        void* volatile taken;
        do
            taken = std::malloc(size);
        while (taken);
    }
    LimitAddressSpace(AddressSpaceInUse() + room);
}

// Failures the current test has recorded so far (in a child, its own).
int FailuresSoFar()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

struct ChildExport {
    bool crashed = true;
    bool written = false;
    std::string message;
};

// Runs ExportPng in a child process whose address space may grow by only
// `room` bytes.
ChildExport ExportWithLittleMemory(DisplayFrame* frame, const wxString& path, int w, int h, rlim_t room)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const int failures = FailuresSoFar();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        LimitAddressSpace(AddressSpaceInUse() + room);
        wxString message;
        bool written = false;
        wxTEST_DIALOG(written = frame->ExportPng(path, w, h), testsupport::RecordMessageBox(&message).Optional());
        const std::string report = std::string(written ? "1" : "0") + message.ToStdString();
        if (::write(fds[1], report.data(), report.size()) != ssize_t(report.size()))
            ::_exit(4);
        // No clean-up: the toolkit's connection to the display is the
        // parent's.
        std::fflush(stdout);
        ::_exit(FailuresSoFar() != failures ? 2 : 0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    ChildExport result;
    result.crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty();
    if (!result.crashed) {
        result.written = report[0] == '1';
        result.message = report.substr(1);
    }
    return result;
}

// With the address space limited, every step that cannot be had refuses
// the export with the message and writes nothing; whatever is written is
// the whole picture, never a black or partial one. Sweeping the room left
// beside the pixels walks the failure through the drawing and encoding.
TEST_F(PngExportTest, WithTooLittleMemoryTheExportIsRefusedAndNothingWritten)
{
    if (!ADDRESS_SPACE_LIMITS)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    std::mt19937 random(5);
    Open(100, random);
    const int w = 1600, h = 1200;
    // Fonts and the drawing's one-time set-up are made before the limit.
    const wxBitmap drawn = frame->RenderImage(w, h);
    ASSERT_TRUE(drawn.IsOk());

    const wxString fresh = temp.File("fresh.png");
    const wxString old = temp.File("old.png");
    const std::string oldBytes = "an old file that stays as it is";
    ASSERT_TRUE(testsupport::WriteFileBytes(old, oldBytes));
    int refused = 0, written = 0;
    const rlim_t rooms[] = {0, 1 << 16, 4 << 20, 30 << 20, 34 << 20, 64 << 20, 256 << 20};
    for (rlim_t room : rooms) {
        for (const wxString& path : {fresh, old}) {
            const std::string context = "room " + std::to_string(room) + ", " + path.ToStdString();
            const ChildExport result = ExportWithLittleMemory(frame, path, w, h, rlim_t(w) * rlim_t(h) * 4 + room);
            ASSERT_FALSE(result.crashed) << context;
            if (result.written) {
                ++written;
                EXPECT_EQ(result.message, "") << context;
                EXPECT_TRUE(SamePixels(path, drawn)) << context;
                ASSERT_TRUE(testsupport::WriteFileBytes(old, oldBytes));
                ::unlink(fresh.fn_str());
            } else {
                ++refused;
                EXPECT_EQ(result.message, NO_MEMORY) << context;
                EXPECT_FALSE(wxFileExists(fresh)) << context;
                EXPECT_EQ(testsupport::ReadFileBytes(old), oldBytes) << context;
            }
            EXPECT_EQ(Files(), std::vector<std::string>{"old.png"}) << context;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(written, 0);

    // An image one band of whose pixels does not fit beside the drawing.
    const ChildExport huge =
        ExportWithLittleMemory(frame, fresh, 10000, 10000, rlim_t(10000) * rlim_t(PngBandHeight(10000, 10000)) * 4);
    ASSERT_FALSE(huge.crashed);
    EXPECT_FALSE(huge.written);
    EXPECT_EQ(huge.message, NO_MEMORY);
    EXPECT_FALSE(wxFileExists(fresh));
}

// A large image is drawn and written a band at a time: everything its
// export takes fits in the memory its pixels alone would take, and its file
// is the image drawn in one piece.
TEST_F(PngExportTest, ALargeImageIsWrittenWithinTheMemoryOfItsPixels)
{
    if (!ADDRESS_SPACE_LIMITS)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    std::mt19937 random(9);
    Open(100, random);
    const int w = 4000, h = 3000;
    const wxBitmap whole = frame->RenderImage(w, h);
    ASSERT_TRUE(whole.IsOk());
    const wxString path = temp.File("large.png");
    const ChildExport result = ExportWithLittleMemory(frame, path, w, h, rlim_t(w) * rlim_t(h) * 4);
    ASSERT_FALSE(result.crashed);
    EXPECT_TRUE(result.written) << result.message;
    EXPECT_TRUE(SamePixels(path, whole));
}

// Runs WritePng in a child process that may allocate only `room` bytes more:
// on the drawn pixels where they are (dc) or on a bitmap, whose pixels the
// toolkit has to convert first.
PngWrite WriteWithLittleMemory(wxBitmap& bitmap, bool fromDC, const wxString& path, rlim_t room)
{
    const int failures = FailuresSoFar();
    const pid_t child = ::fork();
    if (child == 0) {
        wxMemoryDC dc;
        if (fromDC)
            dc.SelectObject(bitmap);
        LeaveOnly(room);
        const PngWrite result = fromDC ? WritePng(dc, path) : WritePng(bitmap, path);
        std::fflush(stdout);
        ::_exit(FailuresSoFar() != failures ? 101 : int(result));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100) << status;
    return WIFEXITED(status) ? PngWrite(WEXITSTATUS(status)) : PngWrite::WriteFailed;
}

// Running out of memory while converting or encoding the pixels writes
// nothing; whatever is written is whole.
TEST_F(PngExportTest, AnEncodingWithoutMemoryWritesNothing)
{
    if (!ADDRESS_SPACE_LIMITS)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    std::mt19937 random(8);
    Open(100, random);
    const wxString path = temp.File("plot.png");
    for (bool fromDC : {true, false}) {
        const int w = 1600, h = 1200;
        const wxBitmap drawn = frame->RenderImage(w, h);
        ASSERT_TRUE(drawn.IsOk());
        // The toolkit's conversion ends the program when its small
        // allocations fail: the bitmap always has room for those.
        const std::vector<rlim_t> rooms =
            fromDC ? std::vector<rlim_t>{0, 64 << 10, 200 << 10, 400 << 10, 1 << 20, 16 << 20}
                   : std::vector<rlim_t>{1 << 20, 4 << 20, 16 << 20};
        int refused = 0, written = 0;
        for (rlim_t room : rooms) {
            const std::string context = std::string(fromDC ? "drawn pixels" : "bitmap") + ", room " +
                                        std::to_string(room);
            // Freshly drawn: the toolkit has not converted its pixels yet.
            wxBitmap fresh = frame->RenderImage(w, h);
            const PngWrite result = WriteWithLittleMemory(fresh, fromDC, path, room);
            if (result == PngWrite::Written) {
                ++written;
                EXPECT_TRUE(SamePixels(path, drawn)) << context;
                ::unlink(path.fn_str());
            } else {
                ++refused;
                // Mostly the memory for the encoding; else what the file
                // writer needs before it writes.
                EXPECT_TRUE(result == PngWrite::NoMemory || result == PngWrite::WriteFailed) << context;
            }
            EXPECT_TRUE(Files().empty()) << context;
        }
        EXPECT_GT(refused, 0) << fromDC;
        EXPECT_GT(written, 0) << fromDC;
    }
}

// A file that cannot be written is reported, and leaves no new file and no
// changed old one.
TEST_F(PngExportTest, AFailedWriteLeavesNoFileAndTheOldFileAsItWas)
{
    std::mt19937 random(6);
    Open(20, random);
    const wxString fresh = temp.File("fresh.png");
    const wxString old = temp.File("old.png");
    const wxString second = temp.File("second.png");
    const std::string oldBytes = "old bytes";
    ASSERT_TRUE(testsupport::WriteFileBytes(old, oldBytes));
    ASSERT_TRUE(wxFileName(old).FileExists());
    ASSERT_EQ(::link(old.fn_str(), second.fn_str()), 0);  // rewritten in place
    for (const wxString& path : {fresh, old}) {
        for (testsupport::FileCall call :
             {testsupport::FileCall::Pwrite, testsupport::FileCall::Fsync, testsupport::FileCall::Close}) {
            testsupport::FileFaults faults;
            faults.FailAt(call, 1, ENOSPC);
            // No temporary file either: a new file is then made directly.
            faults.FailFrom(testsupport::FileCall::Mkstemp, 1, ENOSPC);
            wxTEST_DIALOG(EXPECT_FALSE(frame->ExportPng(path, 300, 200)),
                          testsupport::ExpectMessageBox(
                              wxString::Format("The image could not be written to\n%s", path)));
            EXPECT_FALSE(wxFileExists(fresh));
            EXPECT_EQ(testsupport::ReadFileBytes(old), oldBytes);
            EXPECT_EQ(Files(), (std::vector<std::string>{"old.png", "second.png"}));
        }
    }
    // When the old bytes cannot be put back either, the message says where
    // they are.
    wxString message;
    {
        testsupport::FileFaults faults;
        faults.FailAt(testsupport::FileCall::Fsync, 1, EIO);
        faults.FailAt(testsupport::FileCall::Pwrite, 2, EIO);
        wxTEST_DIALOG(EXPECT_FALSE(frame->ExportPng(old, 300, 200)),
                      testsupport::RecordMessageBox(&message));
    }
    const wxString kept = message.AfterFirst('\n');
    EXPECT_EQ(message, wxPlotRestoreFailedMessage(old, kept));
    EXPECT_EQ(testsupport::ReadFileBytes(kept), oldBytes);
}

// In a process whose SIGXFSZ is at its default action, a PNG beyond the file
// size limit is refused: the process lives on, the old file (replaced by a
// rename, or rewritten in place) is as it was and nothing is left beside
// it. The image is drawn before the child starts: a forked child that drew
// could talk to the display over the parent's connection.
TEST_F(PngExportTest, AnImageBeyondTheFileSizeLimitIsRefusedAndTheProcessLivesOn)
{
    std::mt19937 random(29);
    Open(20, random);
    const wxBitmap image = frame->RenderImage(300, 200);
    ASSERT_TRUE(image.IsOk());
    const wxString single = temp.File("single.png");
    const wxString linked = temp.File("linked.png");
    const std::string oldBytes = "old bytes";
    ASSERT_TRUE(testsupport::WriteFileBytes(single, oldBytes));
    ASSERT_TRUE(testsupport::WriteFileBytes(linked, oldBytes));
    ASSERT_EQ(::link(linked.fn_str(), temp.File("second.png").fn_str()), 0);
    const std::vector<std::string> before = Files();
    for (const wxString& path : {single, linked, temp.File("fresh.png")}) {
        const std::string failure = testsupport::RunUnderFileSizeLimit(100, SIG_DFL, [&]() {
            const PngWrite written = WritePng(image, path);
            if (written != PngWrite::WriteFailed)
                std::fprintf(stderr, "the write gave %d\n", int(written));
            return written == PngWrite::WriteFailed;
        });
        EXPECT_EQ(failure, "") << path;
        EXPECT_EQ(testsupport::ReadFileBytes(single), oldBytes);
        EXPECT_EQ(testsupport::ReadFileBytes(linked), oldBytes);
        EXPECT_EQ(Files(), before) << path;
    }
}

// Sizes that are refused before anything is drawn leave no file.
TEST_F(PngExportTest, ARefusedSizeWritesNothing)
{
    std::mt19937 random(7);
    Open(10, random);
    const wxString path = temp.File("plot.png");
    for (long w : {0L, -5L, long(DisplayFrame::MAX_IMAGE_SIDE) + 1}) {
        wxTEST_DIALOG(EXPECT_FALSE(frame->ExportPng(path, w, 100)),
                      testsupport::ExpectMessageBox(DisplayFrame::CheckImageSize(w, 100)));
        EXPECT_EQ(frame->WriteImage(path, int(w), 100), PngWrite::NoMemory);
        EXPECT_FALSE(frame->RenderImage(int(w), 100).IsOk());
    }
    EXPECT_TRUE(Files().empty());
}

}  // namespace
