// The calculator's list of points: a report list of text rows whose texts
// live here and are drawn on demand, so that showing a table of any size
// costs nothing per row. It shows the same rows, columns and selection as an
// ordinary report list, and keeps the selection on its row when rows are
// inserted or deleted above it.
#pragma once

#include <wx/listctrl.h>

#include <string>
#include <vector>

class PointList : public wxListCtrl {
public:
    // Two text columns per row.
    static const int COLUMNS = 2;
    struct Row {
        std::string cells[COLUMNS];
    };

    // The style gets wxLC_VIRTUAL added; it must hold wxLC_REPORT.
    PointList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~PointList() override;

    // Inserts a row at an index (clamped to the row count) whose first column
    // holds the text; returns the index of the new row.
    long InsertRow(long row, const wxString& text);
    void SetCell(long row, int column, const wxString& text);
    // Deletes one row; the rows below move up, the selection with them.
    void DeleteRow(long row);
    // Replaces every row at once; nothing stays selected.
    void SetRows(std::vector<Row> rows);
    long GetRowCount() const { return static_cast<long>(m_rows.size()); }
    wxString GetCell(long row, int column) const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    long SelectedRow() const;
    void OnSelectionWhileShifting(wxListEvent& event);

    std::vector<Row> m_rows;
    bool m_shifting = false;
    long m_lastSelected = -1;
};
