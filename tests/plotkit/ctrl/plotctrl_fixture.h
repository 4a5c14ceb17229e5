// Shared pieces of the plot control tests: a control in a shown frame, a
// recorder of its notifications as the parent frame sees them, and small
// curves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotcurve.h"
#include "plotkit/data/plotdata.h"
#include "support/testsupport.h"

namespace plotctrltest {

// Opens the protected state to the tests and benchmarks, and counts the
// renderings of the whole area bitmap.
class TestPlotCtrl : public wxPlotCtrl {
public:
    using wxPlotCtrl::wxPlotCtrl;

    void DrawAreaWindow(wxDC* dc, const wxRect& rect) override
    {
        if (rect == GetAreaClientRect())
            ++fullRenders;
        ++pieceRenders;
        wxPlotCtrl::DrawAreaWindow(dc, rect);
    }
    int fullRenders = 0;
    int pieceRenders = 0;  // every drawing of the area or a piece of it

    using wxPlotCtrl::CalcLayoutGeometry;
    using wxPlotCtrl::m_areaBorderWidth;
    using wxPlotCtrl::m_areaClientRect;
    using wxPlotCtrl::m_axisFontCharHeight;
    using wxPlotCtrl::m_axisFontCharWidth;
    using wxPlotCtrl::m_border;
    using wxPlotCtrl::m_boundsFold;
    using wxPlotCtrl::m_cursorCurveIndex;
    using wxPlotCtrl::m_cursorDataIndex;
    using wxPlotCtrl::m_cursorMarker;
    using wxPlotCtrl::m_curves;
    using wxPlotCtrl::m_focusedBitmap;
    using wxPlotCtrl::m_keyBuilt;
    using wxPlotCtrl::m_marginCursor;
    using wxPlotCtrl::m_unfocusedBitmap;
    using wxPlotCtrl::m_timer;
    using wxPlotCtrl::m_viewRect;
    using wxPlotCtrl::m_xAxisTickCount;
    using wxPlotCtrl::m_xAxisTickFormat;
    using wxPlotCtrl::m_xAxisTickStep;
    using wxPlotCtrl::m_yAxisTickCount;
    using wxPlotCtrl::m_yAxisTickFormat;
    using wxPlotCtrl::m_yAxisTickStep;
    using wxPlotCtrl::m_yAxisTextWidth;
    using wxPlotCtrl::m_zoomX;
    using wxPlotCtrl::m_zoomY;
};

// A curve that is not point data: y = slope * x + offset over given bounds.
class LineCurve : public wxPlotCurve {
public:
    LineCurve(double slope, double offset, const wxRect2DDouble& bounds) : m_slope(slope), m_offset(offset)
    {
        SetRefData(new wxPlotCurveRefData);
        SetBoundingRect(bounds);
    }
    double GetY(double x) const override { return m_slope * x + m_offset; }

private:
    double m_slope;
    double m_offset;
};

// y = c everywhere: the selected columns of a sampled curve, each with its
// dot on one row.
inline LineCurve* NewLevelCurve(double c)
{
    return new LineCurve(0, c, wxRect2DDouble(0, c, 10, 0));
}

// Point data from two lists.
inline wxPlotData* MakeData(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const size_t n = xs.size();
    double* x = static_cast<double*>(std::malloc(n * sizeof(double)));
    double* y = static_cast<double*>(std::malloc(n * sizeof(double)));
    for (size_t i = 0; i < n; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
    }
    return new wxPlotData(x, y, int(n));
}

// One notification as the parent saw it.
struct Seen {
    std::string name;
    int curveIndex;
    int dataIndex;
    double x;
    double y;
    std::string text;
    // State of the control when the handler ran.
    int activeIndex;
    int curveCount;
};

// Records every notification reaching the frame, and vetoes (and
// optionally skips) the types it is told to.
class EventLog {
    // The notification types of wxPlotCtrlEvent that the log listens to.
    static std::vector<wxEventType> PlainTypes()
    {
        return {
            wxEVT_PLOTCTRL_ADD_CURVE,          wxEVT_PLOTCTRL_DELETING_CURVE,
            wxEVT_PLOTCTRL_DELETED_CURVE,      wxEVT_PLOTCTRL_CURVE_SEL_CHANGING,
            wxEVT_PLOTCTRL_CURVE_SEL_CHANGED,  wxEVT_PLOTCTRL_MOUSE_MOTION,
            wxEVT_PLOTCTRL_CLICKED,            wxEVT_PLOTCTRL_DOUBLECLICKED,
            wxEVT_PLOTCTRL_POINT_CLICKED,      wxEVT_PLOTCTRL_POINT_DOUBLECLICKED,
            wxEVT_PLOTCTRL_VIEW_CHANGING,      wxEVT_PLOTCTRL_VIEW_CHANGED,
            wxEVT_PLOTCTRL_CURSOR_CHANGING,    wxEVT_PLOTCTRL_CURSOR_CHANGED,
            wxEVT_PLOTCTRL_ERROR,              wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGING,
            wxEVT_PLOTCTRL_MOUSE_FUNC_CHANGED, wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT,
            wxEVT_PLOTCTRL_END_TITLE_EDIT,     wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT,
            wxEVT_PLOTCTRL_END_X_LABEL_EDIT,   wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT,
            wxEVT_PLOTCTRL_END_Y_LABEL_EDIT,
        };
    }

public:
    explicit EventLog(wxWindow* listener) : m_listener(listener)
    {
        for (wxEventType type : PlainTypes())
            listener->Bind(type, &EventLog::OnEvent, this);
        listener->Bind(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, &EventLog::OnSelEvent, this);
    }
    ~EventLog()
    {
        // The frame may outlive the log.
        for (wxEventType type : PlainTypes())
            m_listener->Unbind(type, &EventLog::OnEvent, this);
        m_listener->Unbind(wxEVT_PLOTCTRL_RANGE_SEL_CHANGED, &EventLog::OnSelEvent, this);
    }

    void Veto(wxEventType type) { m_veto.insert(type); }
    void AllowAll() { m_veto.clear(); }
    void SkipAfterVeto(bool skip) { m_skip = skip; }
    void Clear() { events.clear(); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Seen& s : events)
            names.push_back(s.name);
        return names;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Seen& s : events)
            n += s.name == name;
        return n;
    }

    std::vector<Seen> events;

private:
    void Record(wxPlotCtrlEvent& event)
    {
        wxPlotCtrl* ctrl = event.GetPlotCtrl();
        events.push_back(Seen{std::string(wxPlotCtrlEvent::GetEventName(event.GetEventType()).utf8_str()),
                              event.GetCurveIndex(), event.GetCurveDataIndex(), event.GetX(), event.GetY(),
                              std::string(event.GetString().utf8_str()), ctrl ? ctrl->GetActiveIndex() : -99,
                              ctrl ? ctrl->GetCurveCount() : -99});
        if (m_veto.count(event.GetEventType()))
            event.Veto();
        if (m_skip)
            event.Skip();
    }
    // Bound by plain type numbers, so the handlers take the base class.
    void OnEvent(wxEvent& event) { Record(static_cast<wxPlotCtrlEvent&>(event)); }
    void OnSelEvent(wxEvent& event) { Record(static_cast<wxPlotCtrlSelEvent&>(event)); }

    wxWindow* m_listener;
    std::set<wxEventType> m_veto;
    bool m_skip = false;
};

// A shown frame holding a panel, and the control on the panel at a fixed
// client size.
class PlotFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(NULL, wxID_ANY, "plot", wxDefaultPosition, wxSize(700, 600));
        panel = new wxPanel(frame);
        plot = NewPlot(panel);
        frame->Show();
        testsupport::FlushEvents();
        plot->SetSize(420, 320);
        testsupport::FlushEvents();
    }
    void TearDown() override
    {
        log.reset();
        testsupport::DestroyNow(frame);
    }

    // The control under test; a fixture may make a derived one.
    virtual TestPlotCtrl* NewPlot(wxWindow* parent)
    {
        return new TestPlotCtrl(parent, 55, wxPoint(0, 0), wxSize(420, 320));
    }

    EventLog& Log()
    {
        if (!log)
            log.reset(new EventLog(frame));
        return *log;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    TestPlotCtrl* plot = nullptr;
    std::unique_ptr<EventLog> log;
};

} // namespace plotctrltest
