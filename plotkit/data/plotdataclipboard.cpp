#include "plotkit/data/plotdataclipboard.h"

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <cstring>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotDataModule, wxModule);

namespace {

wxPlotData s_clipboardPlotData;
wxString s_clipboardTimeStamp;
unsigned long s_copies = 0;

// wxNow alone has one-second resolution: two programs, or two runs, copying
// within the same second would make equal stamps, and a paste could take our
// kept copy for someone else's data.
wxString NewTimeStamp()
{
    return wxString::Format("%s pid %lu copy %lu", wxNow(), wxGetProcessId(), ++s_copies);
}

}  // namespace

wxPlotDataClipboardObject::wxPlotDataClipboardObject()
{
    SetFormat(GetPlotDataFormat());
}

wxPlotDataClipboardObject::wxPlotDataClipboardObject(const wxPlotData& data)
{
    SetFormat(GetPlotDataFormat());
    StorePlotData(data);
}

wxDataFormat wxPlotDataClipboardObject::GetPlotDataFormat()
{
    // Registered on first use, once the toolkit runs.
    static const wxDataFormat format("wxDF_wxPlotData");
    return format;
}

void wxPlotDataClipboardObject::StorePlotData(const wxPlotData& data)
{
    s_clipboardTimeStamp = NewTimeStamp();
    SetText(s_clipboardTimeStamp);
    wxPlotData copy;
    if (data.Ok())
        copy.Copy(data, true);
    s_clipboardPlotData = copy;
}

wxPlotData wxPlotDataClipboardObject::GetPlotData() const
{
    wxPlotData data;
    data.Create(s_clipboardPlotData);
    return data;
}

size_t wxPlotDataClipboardObject::GetFormatCount(Direction) const
{
    return 1;
}

void wxPlotDataClipboardObject::GetAllFormats(wxDataFormat* formats, Direction) const
{
    formats[0] = GetPlotDataFormat();
}

wxDataFormat wxPlotDataClipboardObject::GetPreferredFormat(Direction) const
{
    return GetPlotDataFormat();
}

size_t wxPlotDataClipboardObject::GetDataSize() const
{
    return GetDataSize(GetPlotDataFormat());
}

bool wxPlotDataClipboardObject::GetDataHere(void* buf) const
{
    return GetDataHere(GetPlotDataFormat(), buf);
}

bool wxPlotDataClipboardObject::SetData(size_t len, const void* buf)
{
    return SetData(GetPlotDataFormat(), len, buf);
}

size_t wxPlotDataClipboardObject::GetDataSize(const wxDataFormat& format) const
{
    if (format != GetPlotDataFormat())
        return 0;
    return GetText().utf8_string().size() + 1;
}

bool wxPlotDataClipboardObject::GetDataHere(const wxDataFormat& format, void* buf) const
{
    if (format != GetPlotDataFormat() || !buf)
        return false;
    // A std::string of our own: the toolkit's converted buffer of a
    // temporary string may point into that string's cache.
    const std::string text = GetText().utf8_string();
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

bool wxPlotDataClipboardObject::SetData(const wxDataFormat& format, size_t len, const void* buf)
{
    if (format != GetPlotDataFormat() || (len > 0 && !buf))
        return false;
    const char* bytes = static_cast<const char*>(buf);
    // The terminator, when the sender included it, is not part of the stamp.
    while (len > 0 && bytes[len - 1] == '\0')
        --len;
    SetText(wxString::FromUTF8(bytes, len));
    return true;
}

void wxPlotDataModule::OnExit()
{
    s_clipboardPlotData.Destroy();
}

// ----------------------------------------------------------------------------
// wxPlotData

bool wxPlotData::CopyToClipboard()
{
    if (!Ok())
        return false;
    wxClipboard* clipboard = wxClipboard::Get();
    const bool wasOpen = clipboard->IsOpened();
    if (!wasOpen && !clipboard->Open())
        return false;
    // The kept copy changes only when the clipboard really took the new stamp;
    // otherwise it still holds the old one, which must still paste.
    const wxPlotData keptData = s_clipboardPlotData;
    const wxString keptStamp = s_clipboardTimeStamp;
    const bool ok = clipboard->SetData(new wxPlotDataClipboardObject(*this));
    if (!ok) {
        s_clipboardPlotData = keptData;
        s_clipboardTimeStamp = keptStamp;
    }
    if (!wasOpen)
        clipboard->Close();
    return ok;
}

wxPlotData wxPlotData::PasteFromClipboard()
{
    wxPlotData result;
    wxClipboard* clipboard = wxClipboard::Get();
    const bool wasOpen = clipboard->IsOpened();
    if (!wasOpen && !clipboard->Open())
        return result;
    wxPlotDataClipboardObject object;
    if (clipboard->IsSupported(wxPlotDataClipboardObject::GetPlotDataFormat())
        && clipboard->GetData(object) && !s_clipboardTimeStamp.empty()
        && object.GetText() == s_clipboardTimeStamp)
        result.Copy(object.GetPlotData(), true);
    if (!wasOpen)
        clipboard->Close();
    return result;
}
