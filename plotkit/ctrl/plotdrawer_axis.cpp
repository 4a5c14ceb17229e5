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

void wxPlotDrawerXAxis::Draw(wxDC* dc, bool WXUNUSED(refresh))
{
    if (!dc)
        return;
    FillBackground(dc);
    PrepareTickText(dc);

    wxCoord tw = 0, th = 0;
    dc->GetTextExtent(wxS("5"), &tw, &th);
    const int y = (m_dcRect.height - th) / 2 + 2;

    const size_t count = wxMin(m_tickPositions.GetCount(), m_tickLabels.GetCount());
    for (size_t i = 0; i < count; ++i)
        dc->DrawText(m_tickLabels[i], m_tickPositions[i], y);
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

    const size_t count = wxMin(m_tickPositions.GetCount(), m_tickLabels.GetCount());
    for (size_t i = 0; i < count; ++i)
        dc->DrawText(m_tickLabels[i], 2, m_tickPositions[i]);
}
