// Start-up shared by the benchmarks that open windows: the toolkit is started
// once without a main loop of its own, and Flush() lets new windows be mapped
// and painted between the timed steps.
//
// Runs under a display (xvfb-run).
#pragma once

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/panel.h>

#include "app/toolkitstart.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"

#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace benchsupport {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Runs pending events and idle handlers until nothing is left to do.
inline void Flush()
{
    // The toolkit's own events too (mapping and exposing new windows).
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    for (int i = 0; i < 50; ++i) {
        wxTheApp->ProcessPendingEvents();
        if (!wxTheApp->ProcessIdle() && !wxTheApp->HasPendingEvents())
            break;
    }
}

// Starts the toolkit with log output on stderr; false (after saying why)
// when it cannot start.
inline bool StartToolkit(int& argc, char** argv)
{
    PrepareToolkitStart();
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit could not start (is there a display?)\n");
        return false;
    }
    wxTheApp->CallOnInit();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

inline void StopToolkit()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// A shown frame holding one plot control of the given client size, destroyed
// (and its destruction flushed) with the object.
template <class Plot>
struct PlotWindow {
    wxFrame* frame = nullptr;
    Plot* plot = nullptr;

    explicit PlotWindow(int width = 1920, int height = 1080)
    {
        frame = new wxFrame(NULL, wxID_ANY, "bench", wxDefaultPosition, wxSize(width + 100, height + 100));
        wxPanel* panel = new wxPanel(frame);
        plot = new Plot(panel, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
        frame->Show();
        Flush();
    }
    ~PlotWindow()
    {
        frame->Destroy();
        Flush();
    }
};

// What the paint handlers of a plot control do with its stale bitmaps (the
// area rebuilt whole, or the pieces of it not valid drawn), without waiting
// for the toolkit to paint.
template <class Plot>
void Repaint(Plot* plot)
{
    const int stale = plot->GetRedrawType();
    plot->SetRedrawType(wxPLOTCTRL_REDRAW_NONE);
    if (stale & wxPLOTCTRL_REDRAW_AREA)
        plot->GetAreaWindow()->CreateBitmap(plot->GetAreaClientRect());
    else  // what a pan left uncovered, or any other piece not drawn yet
        plot->GetAreaWindow()->UpdateBitmap(wxRegion(plot->GetAreaClientRect()));
    if (stale & wxPLOTCTRL_REDRAW_XAXIS)
        plot->GetXAxis()->CreateBitmap();
    if (stale & wxPLOTCTRL_REDRAW_YAXIS)
        plot->GetYAxis()->CreateBitmap();
}

// A mouse event of the given type at (x, y) on win, the left button down or
// not, processed at once.
inline void SendMouse(wxWindow* win, wxEventType type, int x, int y, bool left)
{
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(left);
    e.SetEventObject(win);
    win->GetEventHandler()->ProcessEvent(e);
}

// Starts a pan drag at (500, 500) on the plot's area and times one motion a
// step, 10 pixels left and back (so that the view stays over the data), with
// the repaint each asks for; with fullRedraw, each motion draws the area
// whole. Returns the number of motions; the drag goes on.
template <class Plot>
int PanBackAndForth(benchmark::State& state, Plot* plot, bool fullRedraw = false)
{
    plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_PAN);
    wxWindow* area = plot->GetAreaWindow();
    SendMouse(area, wxEVT_LEFT_DOWN, 500, 500, true);
    int step = 0;
    for (auto _ : state) {
        const int x = 500 + ((step++ & 1) ? 0 : -10);
        SendMouse(area, wxEVT_MOTION, x, 500, true);
        if (fullRedraw)
            plot->Redraw(wxPLOTCTRL_REDRAW_AREA);
        Repaint(plot);
    }
    return step;
}

// The process's largest resident size so far, and its resident size now.
inline double PeakRssMB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

inline double CurrentRssMB()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

// The size of a file in kilobytes; 0 when it cannot be read.
inline double FileKB(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const double kb = std::ftell(f) / 1024.0;
    std::fclose(f);
    return kb;
}

// The whole main() of a benchmark program that draws with the toolkit but
// needs no event loop. Returns the program's exit code.
inline int RunWithToolkit(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartToolkit(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopToolkit();
    return 0;
}

// The whole main() of a benchmark program that opens windows: the toolkit,
// then every benchmark inside a running event loop (without one the windows
// would never be painted). Returns the program's exit code.
inline int RunInEventLoop(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartToolkit(argc, argv))
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    StopToolkit();
    return 0;
}

}  // namespace benchsupport
