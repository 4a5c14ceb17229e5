#include "app/pointlist.h"

#include <algorithm>

PointList::PointList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL)
{
    // Selection events that only follow a row to its new index are not the
    // user's: they must not reach the window.
    Bind(wxEVT_LIST_ITEM_SELECTED, &PointList::OnSelectionWhileShifting, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &PointList::OnSelectionWhileShifting, this);
    Bind(wxEVT_LIST_ITEM_FOCUSED, &PointList::OnSelectionWhileShifting, this);
}

// The toolkit's list still sends events while its own destructor deletes
// the rows, when this part of the object is already gone.
PointList::~PointList()
{
    Unbind(wxEVT_LIST_ITEM_SELECTED, &PointList::OnSelectionWhileShifting, this);
    Unbind(wxEVT_LIST_ITEM_DESELECTED, &PointList::OnSelectionWhileShifting, this);
    Unbind(wxEVT_LIST_ITEM_FOCUSED, &PointList::OnSelectionWhileShifting, this);
}

void PointList::OnSelectionWhileShifting(wxListEvent& event)
{
    if (m_shifting)
        return;
    if (event.GetEventType() == wxEVT_LIST_ITEM_SELECTED)
        m_lastSelected = event.GetIndex();
    event.Skip();
}

long PointList::SelectedRow() const
{
    // Asking the toolkit walks every row; the row last selected is checked
    // first.
    if (GetSelectedItemCount() == 0)
        return -1;
    if (m_lastSelected >= 0 && m_lastSelected < GetItemCount() && GetItemState(m_lastSelected, wxLIST_STATE_SELECTED) != 0)
        return m_lastSelected;
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

long PointList::InsertRow(long row, const wxString& text)
{
    row = std::max(0L, std::min(row, GetRowCount()));
    // A new row count drops the toolkit's selection of a virtual list: it is
    // put back on its row afterwards, with the keyboard focus.
    const long selected = SelectedRow();

    Row added;
    added.cells[0] = text.utf8_string();
    m_rows.insert(m_rows.begin() + row, std::move(added));
    SetItemCount(GetRowCount());

    if (selected >= 0) {
        const long moved = selected >= row ? selected + 1 : selected;
        m_shifting = true;
        if (moved != selected && GetItemState(selected, wxLIST_STATE_SELECTED) != 0)
            SetItemState(selected, 0, wxLIST_STATE_SELECTED);
        SetItemState(moved, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_lastSelected = moved;
        m_shifting = false;
    }
    RefreshItems(row, GetRowCount() - 1);
    return row;
}

void PointList::SetCell(long row, int column, const wxString& text)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= COLUMNS)
        return;
    m_rows[row].cells[column] = text.utf8_string();
    RefreshItem(row);
}

void PointList::DeleteRow(long row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    m_rows.erase(m_rows.begin() + row);
    // The toolkit moves the selection of the rows below up by one.
    DeleteItem(row);
    if (m_lastSelected == row)
        m_lastSelected = -1;
    else if (m_lastSelected > row)
        --m_lastSelected;
}

void PointList::SetRows(std::vector<Row> rows)
{
    DeleteAllItems();
    m_rows = std::move(rows);
    SetItemCount(GetRowCount());
    Refresh();
}

wxString PointList::GetCell(long row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= COLUMNS)
        return wxString();
    return wxString::FromUTF8(m_rows[row].cells[column]);
}

wxString PointList::OnGetItemText(long item, long column) const
{
    return GetCell(item, static_cast<int>(column));
}
