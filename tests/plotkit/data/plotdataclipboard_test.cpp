// Copy and paste of point data through the real clipboard of the test display.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/module.h>
#include <wx/utils.h>

#include <vector>

#include "plotkit/data/plotdataclipboard.h"
#include "support/testsupport.h"

namespace {

// Builds data whose x values are the point indices and whose y values are the given list, so {1,
// 2, 3} gives the points (0,1), (1,2) and (2,3).
wxPlotData MakeYs(const std::vector<double>& ys)
{
    wxPlotData data(int(ys.size()));
    for (size_t i = 0; i < ys.size(); ++i)
        data.SetPoint(int(i), double(i), ys[i]);
    return data;
}

// Reads back only the y values, in point order; x is always the index when data comes from MakeYs.
std::vector<double> Ys(const wxPlotData& data)
{
    std::vector<double> ys;
    for (int i = 0; i < data.GetCount(); ++i)
        ys.push_back(data.GetYValue(i));
    return ys;
}

// Puts plain text on the clipboard, as another program would.
void PutText(const wxString& text)
{
    // The locker keeps the clipboard open for this scope, and SetData takes the new text object.
    wxClipboardLocker lock;
    ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(text)));
}

class PlotDataClipboard : public ::testing::Test {
protected:
    // Each test holds this lock for its whole run, since all of them use the one clipboard of the
    // display.
    testsupport::ClipboardLock lock;
};

TEST_F(PlotDataClipboard, APasteIsADeepCopyOfTheDataAsCopied)
{
    wxPlotData source = MakeYs({1, 2, 3});
    source.SetOption("Name", "force");
    source.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxGenericColour(10, 20, 30), 3));
    ASSERT_TRUE(source.CopyToClipboard());
    // The copy is changed after copying, so a paste of 1, 2, 3 shows the clipboard kept the values
    // as they were at the copy.
    source.SetPoint(0, 0, 99);

    const wxPlotData pasted = wxPlotData::PasteFromClipboard();
    ASSERT_TRUE(pasted.Ok());
    EXPECT_EQ(Ys(pasted), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(pasted.GetOption("Name"), "force");
    EXPECT_EQ(pasted.GetPen(wxPLOTPEN_NORMAL).GetWidth(), 3);
    // Handles compare unequal when they do not share data, so the paste is separate data and not
    // the source itself.
    EXPECT_TRUE(pasted != source);

    // Each paste is a copy of its own.
    wxPlotData second = wxPlotData::PasteFromClipboard();
    EXPECT_TRUE(second != pasted);
    // Changing one paste must not reach later pastes, which still read 1, 2, 3.
    second.SetPoint(1, 1, -5);
    EXPECT_EQ(Ys(wxPlotData::PasteFromClipboard()), (std::vector<double>{1, 2, 3}));
}

TEST_F(PlotDataClipboard, TheLastCopyPastesEvenWithinOneSecond)
{
    ASSERT_TRUE(MakeYs({1}).CopyToClipboard());
    // Two copies in quick succession: the paste must give the second, {2, 2}.
    ASSERT_TRUE(MakeYs({2, 2}).CopyToClipboard());
    EXPECT_EQ(Ys(wxPlotData::PasteFromClipboard()), (std::vector<double>{2, 2}));
}

TEST_F(PlotDataClipboard, OtherDataOnTheClipboardNeverPasteOurs)
{
    ASSERT_TRUE(MakeYs({4}).CopyToClipboard());
    PutText("something else");
    EXPECT_FALSE(wxPlotData::PasteFromClipboard().Ok());

    // Not even plain text that spells out our stamp.
    const wxString stamp = wxPlotDataClipboardObject(MakeYs({5})).GetText();
    PutText(stamp);
    EXPECT_FALSE(wxPlotData::PasteFromClipboard().Ok());
}

TEST_F(PlotDataClipboard, TheClipboardOffersOnlyThePrivateFormat)
{
    const wxPlotDataClipboardObject object;
    const wxDataFormat own = wxPlotDataClipboardObject::GetPlotDataFormat();
    EXPECT_EQ(own.GetId(), "wxDF_wxPlotData");
    for (wxDataObject::Direction dir : {wxDataObject::Get, wxDataObject::Set}) {
        EXPECT_EQ(object.GetFormatCount(dir), 1u);
        EXPECT_TRUE(object.IsSupported(own, dir));
        EXPECT_FALSE(object.IsSupported(wxDF_TEXT, dir));
        EXPECT_FALSE(object.IsSupported(wxDF_UNICODETEXT, dir));
    }
    wxPlotDataClipboardObject receiver;
    // The object takes data only in its own format, so text is refused.
    EXPECT_FALSE(receiver.SetData(wxDF_UNICODETEXT, 4, "abc"));

    ASSERT_TRUE(MakeYs({6}).CopyToClipboard());
    // The clipboard stays open while its formats are queried.
    wxClipboardLocker lock;
    EXPECT_TRUE(wxTheClipboard->IsSupported(own));
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_TEXT));
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
}

TEST_F(PlotDataClipboard, StampsAreUniqueAndNameTheProcess)
{
    const wxString first = wxPlotDataClipboardObject(MakeYs({1})).GetText();
    const wxString second = wxPlotDataClipboardObject(MakeYs({1})).GetText();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.Contains(wxString::Format("%lu", wxGetProcessId())));
}

TEST_F(PlotDataClipboard, EmptyDataAreNotCopied)
{
    ASSERT_TRUE(MakeYs({7}).CopyToClipboard());
    // Copying empty data fails and leaves the earlier copy, {7}, to be pasted.
    EXPECT_FALSE(wxPlotData().CopyToClipboard());
    EXPECT_EQ(Ys(wxPlotData::PasteFromClipboard()), (std::vector<double>{7}));
}

TEST_F(PlotDataClipboard, AnOpenClipboardStaysOpen)
{
    // The clipboard is opened before the copy; copy and paste must leave it open, and the test
    // closes it itself.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(MakeYs({8}).CopyToClipboard());
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    EXPECT_EQ(Ys(wxPlotData::PasteFromClipboard()), (std::vector<double>{8}));
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->Close();
}

TEST_F(PlotDataClipboard, TheModuleReleasesTheKeptCopy)
{
    ASSERT_TRUE(MakeYs({9}).CopyToClipboard());
    EXPECT_TRUE(wxPlotDataClipboardObject().GetPlotData().Ok());
    // The module is made by class name; Init and then Exit drop the kept copy, so neither the
    // object nor a paste is Ok afterwards.
    wxObject* made = wxCreateDynamicObject("wxPlotDataModule");
    wxModule* module = dynamic_cast<wxModule*>(made);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->Init());
    module->Exit();
    delete module;
    EXPECT_FALSE(wxPlotDataClipboardObject().GetPlotData().Ok());
    EXPECT_FALSE(wxPlotData::PasteFromClipboard().Ok());
}

}  // namespace
