// wxPlotCtrl: retyping the title and the axis labels in place, and the text
// cursor over them in the control's margin.
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotwindows.h"

#include <wx/textctrl.h>

namespace {

// The editor's window id is the notification type that ends its editing:
// that is how the control knows which text is being edited.
struct EditItem {
    wxEventType begin;
    wxEventType end;
};

bool ItemOf(int which, EditItem* item)
{
    switch (which) {
    case 1:
        *item = {wxEVT_PLOTCTRL_BEGIN_TITLE_EDIT, wxEVT_PLOTCTRL_END_TITLE_EDIT};
        return true;
    case 2:
        *item = {wxEVT_PLOTCTRL_BEGIN_X_LABEL_EDIT, wxEVT_PLOTCTRL_END_X_LABEL_EDIT};
        return true;
    case 3:
        *item = {wxEVT_PLOTCTRL_BEGIN_Y_LABEL_EDIT, wxEVT_PLOTCTRL_END_Y_LABEL_EDIT};
        return true;
    default:
        return false;
    }
}

// The id of the text-enter event the control queues to itself to close the
// editor after the editor's own event is over.
const int kCloseEditorId = 1;

} // namespace

const wxString& wxPlotCtrl::EditedText(int which) const
{
    return which == 1 ? m_title : (which == 2 ? m_xLabel : m_yLabel);
}

int wxPlotCtrl::EditableItemAt(const wxPoint& pt) const
{
    if (m_showTitle && m_titleRect.Contains(pt))
        return 1;
    if (m_showXAxisLabel && m_xLabelRect.Contains(pt))
        return 2;
    if (m_showYAxisLabel && m_yLabelRect.Contains(pt))
        return 3;
    return 0;
}

void wxPlotCtrl::OnMouse(wxMouseEvent& event)
{
    if ((event.ButtonDown() || event.ButtonDClick()) && IsTextCtrlShown()) {
        HideTextCtrl(true, true);
        return;
    }

    const int item = EditableItemAt(event.GetPosition());
    SetMarginCursor(item ? wxCURSOR_IBEAM : wxCURSOR_ARROW);

    if (event.LeftDClick() && !IsTextCtrlShown() && item)
        ShowTextCtrl(item, true);
}

void wxPlotCtrl::ShowTextCtrl(int which, bool sendEvent)
{
    EditItem item;
    if (!ItemOf(which, &item))
        return;

    if (m_textCtrl) {
        if (m_textCtrl->GetId() == item.end)
            return;
        HideTextCtrl(true, true);
    }

    if (sendEvent) {
        wxPlotCtrlEvent event(item.begin, GetId(), this);
        event.SetString(EditedText(which));
        if (!DoSendEvent(event))
            return;
    }

    const int p = m_border;
    wxRect r;
    if (which == 1)
        r = wxRect(m_areaRect.x, 0, m_areaRect.width, m_titleRect.height + 2 * p);
    else if (which == 2)
        r = wxRect(m_areaRect.x, m_xAxisRect.y + m_xAxisRect.height - 1, m_areaRect.width,
                   m_xLabelRect.height + 2 * p);
    else
        r = wxRect(0, m_areaRect.y + m_areaRect.height / 2, m_clientRect.width - m_axisFontCharHeight / 2,
                   m_yLabelRect.width + 2 * p);

    m_textCtrl = new wxTextCtrl(this, item.end, EditedText(which), r.GetPosition(), r.GetSize(),
                                wxTE_PROCESS_ENTER, wxDefaultValidator, wxT("text"));
    if (which == 1) {
        m_textCtrl->SetFont(m_titleFont);
        m_textCtrl->SetForegroundColour(m_titleColour);
    } else {
        m_textCtrl->SetFont(GetAxisLabelFont());
        m_textCtrl->SetForegroundColour(GetAxisLabelColour());
    }
    if (m_areaWin)
        m_textCtrl->SetBackgroundColour(m_areaWin->GetBackgroundColour());

    // Typing goes into the field at once, replacing the old text.
    m_textCtrl->SetFocus();
    m_textCtrl->SelectAll();
}

void wxPlotCtrl::HideTextCtrl(bool save, bool sendEvent)
{
    if (!m_textCtrl)
        return;

    const int id = m_textCtrl->GetId();
    const wxString value = m_textCtrl->GetValue();
    // The keys go back to the plot area when they were the editor's, or
    // were taken by the press in the control that ended the edit; a window
    // elsewhere keeps the focus it has.
    wxWindow* focus = FindFocus();
    const bool focusHere = !focus || focus == this || IsDescendant(focus);
    m_textCtrl->Destroy();
    m_textCtrl = NULL;
    if (focusHere && m_areaWin)
        m_areaWin->SetFocus();

    int which = 0;
    for (int i = 1; i <= 3 && !which; ++i) {
        EditItem item;
        if (ItemOf(i, &item) && item.end == id)
            which = i;
    }
    if (!save || !which || value == EditedText(which))
        return;

    if (sendEvent) {
        wxPlotCtrlEvent event(id, GetId(), this);
        event.SetString(value);
        if (!DoSendEvent(event))
            return;
    }

    if (which == 1)
        SetPlotTitle(value);
    else if (which == 2)
        SetXAxisLabel(value);
    else
        SetYAxisLabel(value);
}

bool wxPlotCtrl::IsTextCtrlShown() const
{
    return m_textCtrl && m_textCtrl->IsShown();
}

void wxPlotCtrl::SetMarginCursor(int cursorId)
{
    if (cursorId == m_marginCursor)
        return;
    m_marginCursor = cursorId;
    SetCursor(wxCursor(wxStockCursor(cursorId)));
}

void wxPlotCtrl::OnTextEnter(wxCommandEvent& event)
{
    if (event.GetId() == kCloseEditorId) {
        HideTextCtrl(true, true);
        return;
    }
    // Closed on a later pass of the event loop, not inside the editor's own
    // event.
    wxCommandEvent close(wxEVT_TEXT_ENTER, kCloseEditorId);
    AddPendingEvent(close);
}
