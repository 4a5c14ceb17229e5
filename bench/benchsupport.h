// Start-up shared by the benchmarks that open windows: the toolkit is started
// once without a main loop of its own, and Flush() lets new windows be mapped
// and painted between the timed steps.
//
// Runs under a display (xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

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

}  // namespace benchsupport
