#include "plotkit/ctrl/windowplacement.h"

#include <wx/display.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>

namespace {

const long kKeepMillis = wxPLOT_PLACEMENT_KEEP_MS;
const int kMaxCorrections = wxPLOT_PLACEMENT_MAX_CORRECTIONS;
const int kSettleMillis = wxPLOT_PLACEMENT_SETTLE_MS;

// Puts the window back where it was placed once the window manager's moves
// have settled. Owned by the window's move and size handlers, so it goes with
// them.
class PlaceKeeper : public wxTimer {
public:
    PlaceKeeper(wxTopLevelWindow* window, const wxRect& centreOn, const wxRect& workArea)
        : m_window(window), m_centreOn(centreOn), m_workArea(workArea), m_size(window->GetSize()),
          m_until(wxGetLocalTimeMillis() + kKeepMillis)
    {
    }

    // A move or a new size: the window manager framing the window (its
    // frame's thickness is known only then, and the window's whole size with
    // it) or the user, later.
    void OnChanged()
    {
        if (m_corrections < kMaxCorrections && !Expired() && m_window->IsShown())
            StartOnce(kSettleMillis);
    }

    void Notify() override
    {
        if (m_window->IsMaximized() || m_window->IsFullScreen() || m_window->IsIconized())
            return;
        // While the window manager frames the window its size passes through
        // odd values: a window smaller than it was placed is looked at again
        // once its size has settled, however that ends (the last change may
        // be a size alone, with no move after it).
        const wxSize size = m_window->GetSize();
        if (size.x < m_size.x || size.y < m_size.y) {
            if (!Expired())
                StartOnce(kSettleMillis);
            return;
        }
        const wxPoint wanted = wxPlotCentredPosition(size, m_centreOn, m_workArea);
        if (m_window->GetPosition() == wanted)
            return;
        ++m_corrections;
        m_window->Move(wanted);
    }

private:
    bool Expired() const { return wxGetLocalTimeMillis() > m_until; }

    wxTopLevelWindow* m_window;
    wxRect m_centreOn;
    wxRect m_workArea;
    wxSize m_size;
    wxLongLong m_until;
    int m_corrections = 0;
};

}  // namespace

wxPoint wxPlotCentredPosition(const wxSize& size, const wxRect& rect, const wxRect& workArea)
{
    int x = rect.x + (rect.width - size.x) / 2;
    int y = rect.y + (rect.height - size.y) / 2;
    x = std::max(workArea.x, std::min(x, workArea.x + workArea.width - size.x));
    y = std::max(workArea.y, std::min(y, workArea.y + workArea.height - size.y));
    return wxPoint(x, y);
}

wxRect wxPlotWorkAreaOf(const wxRect& rect, const wxWindow* fallback)
{
    int display = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    if (display == wxNOT_FOUND && fallback)
        display = wxDisplay::GetFromWindow(fallback);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
}

void wxPlotPlaceCentredOn(wxTopLevelWindow* window, const wxRect& rect)
{
    if (!window)
        return;
    const wxRect workArea = wxPlotWorkAreaOf(rect, window);
    window->Move(wxPlotCentredPosition(window->GetSize(), rect, workArea));

    const std::shared_ptr<PlaceKeeper> keeper = std::make_shared<PlaceKeeper>(window, rect, workArea);
    window->Bind(wxEVT_MOVE, [keeper](wxMoveEvent& event) {
        event.Skip();
        keeper->OnChanged();
    });
    window->Bind(wxEVT_SIZE, [keeper](wxSizeEvent& event) {
        event.Skip();
        keeper->OnChanged();
    });
}
