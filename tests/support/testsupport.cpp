#include "support/testsupport.h"

#include <wx/clipbrd.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

void FlushEvents()
{
    for (int round = 0; round < 50; ++round) {
        wxTheApp->ProcessPendingEvents();
        if (!wxTheApp->ProcessIdle() && !wxTheApp->HasPendingEvents())
            break;
    }
    wxTheApp->ProcessPendingEvents();
}

void DestroyNow(wxWindow* window)
{
    if (!window)
        return;
    window->Destroy();
    FlushEvents();
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int CountPixels(const wxBitmap& bitmap, const wxColour& colour)
{
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* data = image.GetData();
    const long n = long(image.GetWidth()) * image.GetHeight();
    int count = 0;
    for (long i = 0; i < n; ++i) {
        const unsigned char* p = data + 3 * i;
        if (p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue())
            ++count;
    }
    return count;
}

TempDir::TempDir()
{
    wxString base = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/kelvane-test-");
    wxRemoveFile(base);
    wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);
    m_path = base;
}

TempDir::~TempDir()
{
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& name) const
{
    return m_path + "/" + name;
}

std::string ReadFileBytes(const wxString& path)
{
    std::string bytes;
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

bool WriteFileBytes(const wxString& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.utf8_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

ClipboardLock::ClipboardLock()
{
    // One lock per display: test runs on other displays have clipboards of
    // their own.
    wxString display;
    wxGetEnv("DISPLAY", &display);
    display.Replace("/", "_");
    const wxString path = wxFileName::GetTempDir() + "/kelvane-test-clipboard-" + display + ".lock";
    m_fd = ::open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_GE(m_fd, 0) << "the clipboard lock could not be opened";
    if (m_fd >= 0) {
        EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
    }
}

ClipboardLock::~ClipboardLock()
{
    // The clipboard owns what a test put there until someone else takes it;
    // the last test of a process would otherwise leave it to the leak check.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    // The write then fails with an error instead of a signal ending the test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedCurrent = limit.rlim_cur;
    limit.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    EXPECT_TRUE(m_set) << "the file size limit could not be set";
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit;
    if (!m_set || getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    limit.rlim_cur = m_savedCurrent;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

}  // namespace testsupport
