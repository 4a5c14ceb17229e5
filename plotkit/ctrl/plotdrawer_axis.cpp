#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/plotctrl.h"

#include <wx/dc.h>
#include <wx/settings.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerAxisBase, wxPlotDrawerBase);
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerXAxis, wxPlotDrawerAxisBase);
wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerYAxis, wxPlotDrawerAxisBase);

wxPlotDrawerAxisBase::wxPlotDrawerAxisBase(wxPlotCtrl* owner)
    : wxPlotDrawerBase(owner),
      m_tickFont(*wxNORMAL_FONT),
      m_labelFont(*wxSWISS_FONT),
      m_tickColour(0, 0, 0, 255),
      m_labelColour(0, 0, 0, 255),
      m_backgroundBrush(wxGenericColour(255, 255, 255, 255), wxBRUSHSTYLE_SOLID)
{
    // Nothing draws with the tick pen; a hairline is the natural default.
    m_tickPen.Create(m_tickColour, 1, wxPENSTYLE_SOLID, wxCAP_ROUND, wxJOIN_ROUND);
}

void wxPlotDrawerAxisBase::FillBackground(wxDC* dc) const
{
    dc->SetBrush(m_backgroundBrush.ToBrush());
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->DrawRectangle(m_dcRect.x, m_dcRect.y, m_dcRect.width, m_dcRect.height);
}

void wxPlotDrawerAxisBase::PrepareTickText(wxDC* dc) const
{
    wxFont font = m_tickFont;
    if (font.IsOk() && m_fontScale != 1.0)
        font.SetPointSize(wxPlotScaledPointSize(font.GetPointSize(), m_fontScale));
    // The generic alpha is not used for text: labels are always opaque.
    dc->SetTextForeground(wxColour(m_tickColour.Red(), m_tickColour.Green(), m_tickColour.Blue()));
    if (font.IsOk())
        dc->SetFont(font);
}

namespace {

// Places the labels of one axis along it, in the order of their ticks: a
// label that would pass an end of the strip [0, limit) moves inward, and one
// that then runs into the label placed before it (or is longer than the
// strip) is left out, so no label is ever cut.
class LabelRow {
public:
    LabelRow(int limit, int gap) : m_limit(limit), m_gap(gap) {}

    // The start of a label of length size at tick pos; false when it is
    // left out.
    bool Place(int pos, int size, int* start)
    {
        int s = pos;
        if (s > m_limit - size)
            s = m_limit - size;
        if (s < 0)
            s = 0;
        if (s + size > m_limit)
            return false;
        if (m_any && s < m_end + m_gap && m_start < s + size + m_gap)
            return false;
        m_any = true;
        m_start = s;
        m_end = s + size;
        *start = s;
        return true;
    }

private:
    int m_limit;
    int m_gap;
    bool m_any = false;
    int m_start = 0;
    int m_end = 0;
};

} // namespace

void wxPlotDrawerXAxis::Draw(wxDC* dc, bool WXUNUSED(refresh))
{
    if (!dc)
        return;
    FillBackground(dc);
    PrepareTickText(dc);

    wxCoord tw = 0, th = 0;
    dc->GetTextExtent(wxS("5"), &tw, &th);
    const int y = (m_dcRect.height - th) / 2 + 2;

    // Neighbours keep a character's width between them.
    LabelRow row(m_dcRect.width, tw);
    const size_t count = wxMin(m_tickPositions.GetCount(), m_tickLabels.GetCount());
    for (size_t i = 0; i < count; ++i) {
        wxCoord w = 0, h = 0;
        dc->GetTextExtent(m_tickLabels[i], &w, &h);
        int x = 0;
        if (row.Place(m_tickPositions[i], w, &x))
            dc->DrawText(m_tickLabels[i], x, y);
    }
}

void wxPlotDrawerYAxis::Draw(wxDC* dc, bool refresh)
{
    if (!dc)
        return;
    // When the whole plot goes onto one device context the strip belongs to
    // the page and is left as it is.
    if (refresh)
        FillBackground(dc);
    PrepareTickText(dc);

    LabelRow row(m_dcRect.height, 1);
    const size_t count = wxMin(m_tickPositions.GetCount(), m_tickLabels.GetCount());
    for (size_t i = 0; i < count; ++i) {
        wxCoord w = 0, h = 0;
        dc->GetTextExtent(m_tickLabels[i], &w, &h);
        int y = 0;
        if (2 + w <= m_dcRect.width && row.Place(m_tickPositions[i], h, &y))
            dc->DrawText(m_tickLabels[i], 2, y);
    }
}
