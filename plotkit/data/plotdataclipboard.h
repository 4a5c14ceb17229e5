// Copy and paste of point data within one run of the program. The points
// never leave the process: the clipboard gets a stamp under a private format,
// and a paste gives our kept copy only while the clipboard still holds that
// very stamp.
#pragma once

#include <wx/dataobj.h>
#include <wx/module.h>

#include "plotkit/data/plotdata.h"

class wxPlotDataClipboardObject : public wxTextDataObject {
public:
    wxPlotDataClipboardObject();
    explicit wxPlotDataClipboardObject(const wxPlotData& data);

    // Makes a new stamp, the object's text, and keeps a deep copy of data
    // (with its curve settings) for the paste; data that are not Ok release
    // the kept copy.
    void StorePlotData(const wxPlotData& data);
    // Shares the kept copy; empty when there is none.
    wxPlotData GetPlotData() const;

    // Only the private format, in both directions: plain text must neither
    // be offered nor accepted, or foreign text could pass for our stamp.
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buf) const override;
    bool SetData(const wxDataFormat& format, size_t len, const void* buf) override;

    // The registered clipboard format "wxDF_wxPlotData".
    static wxDataFormat GetPlotDataFormat();
};

// Releases the kept copy when the toolkit shuts down, before the static data
// go.
class wxPlotDataModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxPlotDataModule);
};
