#include "app/pointlist.h"

#include "support/testsupport.h"

#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

class PointListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list");
        list = new PointList(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
        list->InsertColumn(0, "Displacement");
        list->InsertColumn(1, "Force");
        frame->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { selected.push_back(event.GetIndex()); });
        frame->Show();
        testsupport::FlushEvents();
    }
    void TearDown() override { testsupport::DestroyNow(frame); }

    // The rows as any reader of a list control sees them.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back((list->GetItemText(i, 0) + "|" + list->GetItemText(i, 1)).ToStdString());
        return rows;
    }
    long Selected() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
    void Add(long row, const char* x, const char* y)
    {
        EXPECT_EQ(list->InsertRow(row, x), row);
        list->SetCell(row, 1, y);
    }

    wxFrame* frame = nullptr;
    PointList* list = nullptr;
    std::vector<long> selected;  // selection events that reached the window
};

TEST_F(PointListTest, ShowsItsRowsAsAnOrdinaryListWould)
{
    Add(0, "2.00", "20.00");
    Add(0, "1.00", "10.00");
    Add(2, "3.00", "30.00");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.00|10.00", "2.00|20.00", "3.00|30.00"}));
    EXPECT_EQ(list->GetCell(1, 1), "20.00");
    EXPECT_EQ(list->GetCell(3, 0), "");  // out of range: nothing, no assertion

    std::vector<PointList::Row> rows(2);
    rows[0].cells[0] = "5.00";
    rows[1].cells[1] = "6.00";
    list->SetRows(rows);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"5.00|", "|6.00"}));
}

// The selected row stays selected as rows come and go around it, and only
// the user's own selections reach the window.
TEST_F(PointListTest, TheSelectionStaysOnItsRow)
{
    for (const char* x : {"1", "2", "3", "4"})
        Add(list->GetItemCount(), x, "0");
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(selected, std::vector<long>{2});

    Add(0, "0", "0");  // above: the selection moves down
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(list->GetItemText(Selected(), 0), "3");
    Add(5, "9", "0");  // below: it stays
    EXPECT_EQ(Selected(), 3);
    Add(3, "2.5", "0");  // at its index: it moves down
    EXPECT_EQ(list->GetItemText(Selected(), 0), "3");
    list->DeleteRow(0);  // above: it moves up
    EXPECT_EQ(list->GetItemText(Selected(), 0), "3");
    list->DeleteRow(5);
    EXPECT_EQ(list->GetItemText(Selected(), 0), "3");
    EXPECT_EQ(selected, std::vector<long>{2});

    list->DeleteRow(Selected());
    EXPECT_EQ(Selected(), -1);
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetRows({});
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(Selected(), -1);
}

}  // namespace
