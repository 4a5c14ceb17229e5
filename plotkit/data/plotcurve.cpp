#include "plotkit/data/plotcurve.h"

#include <atomic>

#include <cstdlib>

// Start-up order matters: the rectangle and the symbols first, then the null
// curve, then the class record. The default pens are made on first use.
const wxRect2DDouble wxNullPlotBounds(0, 0, 0, 0);
const wxBitmap wxPlotSymbolNormal;
const wxBitmap wxPlotSymbolActive;
const wxBitmap wxPlotSymbolSelected;
const wxPlotCurve wxNullPlotCurve;

namespace {

// Made on first use: curves may be created while the program's statics are
// still being set up, before a plain static array here would be.
wxArrayGenericPen& DefaultPens()
{
    static wxArrayGenericPen pens;
    return pens;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotCurve, wxObject);

double InterpolateXAtY(double x0, double y0, double x1, double y1, double y)
{
    return x0 + (y - y0) * (x1 - x0) / (y1 - y0);
}

double InterpolateYAtX(double x0, double y0, double x1, double y1, double x)
{
    const double m = (y1 - y0) / (x1 - x0);
    return m * x + (y0 - m * x0);
}

// ----------------------------------------------------------------------------
// wxPlotCurveRefData

wxPlotCurveRefData::wxPlotCurveRefData() : m_boundingRect(0, 0, 0, 0)
{
    wxPlotCurve::InitDefaultPens();
    m_pens = DefaultPens();
}

wxPlotCurveRefData::wxPlotCurveRefData(const wxPlotCurveRefData& data)
    : wxObjectRefData(), wxClientDataContainer(), m_boundingRect(0, 0, 0, 0)
{
    wxPlotCurve::InitDefaultPens();
    m_pens = DefaultPens();
    CopyData(data);
}

wxPlotCurveRefData::~wxPlotCurveRefData() {}

void wxPlotCurveRefData::CopyData(const wxPlotCurveRefData& source)
{
    if (&source == this)
        return;
    m_boundingRect = source.m_boundingRect;
    m_pens = source.m_pens;
    m_optionNames = source.m_optionNames;
    m_optionValues = source.m_optionValues;
    Changed();
}

// ----------------------------------------------------------------------------
// wxPlotCurve

namespace {
std::atomic<unsigned long> s_heldChanges{0};
} // namespace

unsigned long wxPlotCurve::GetHeldChangeCount()
{
    return s_heldChanges.load(std::memory_order_relaxed);
}

void wxPlotCurve::NoteHeldChange()
{
    s_heldChanges.fetch_add(1, std::memory_order_relaxed);
}

void wxPlotCurve::SetHeldByPlot(bool held)
{
    if (held == m_heldByPlot)
        return;
    m_heldByPlot = held;
    if (m_refData)
        CurveData()->m_plotHolds += held ? 1 : -1;
}

// The hold moves with the handle from the old data to the new; for the
// control the curve has changed.
template <class Repoint>
void wxPlotCurve::MoveHold(Repoint repoint)
{
    const bool held = m_heldByPlot;
    SetHeldByPlot(false);
    repoint();
    SetHeldByPlot(held);
    if (held)
        NoteHeldChange();
}

void wxPlotCurve::Ref(const wxObject& clone)
{
    if (clone.GetRefData() != m_refData)
        MoveHold([&]() { wxObject::Ref(clone); });
}

void wxPlotCurve::UnRef()
{
    MoveHold([this]() { wxObject::UnRef(); });
}

void wxPlotCurve::SetRefData(wxObjectRefData* data)
{
    MoveHold([&]() { wxObject::SetRefData(data); });
}

void wxPlotCurve::AdoptRefData(wxObjectRefData* data)
{
    // The toolkit's SetRefData only stores the pointer: the data held
    // before are let go here, or they would leak.
    MoveHold([&]() {
        wxObject::UnRef();
        wxObject::SetRefData(data);
    });
}

wxObjectRefData* wxPlotCurve::CreateRefData() const
{
    return new wxPlotCurveRefData;
}

wxObjectRefData* wxPlotCurve::CloneRefData(const wxObjectRefData* data) const
{
    return new wxPlotCurveRefData(*static_cast<const wxPlotCurveRefData*>(data));
}

double wxPlotCurve::GetY(double) const
{
    return 0.0;
}

wxRect2DDouble wxPlotCurve::GetBoundingRect() const
{
    if (!Ok())
        return wxNullPlotBounds;
    CurveData()->RefreshBoundingRect();
    return CurveData()->m_boundingRect;
}

void wxPlotCurve::SetBoundingRect(const wxRect2DDouble& rect)
{
    if (!Ok())
        return;
    // A recalculation still pending from an earlier edit is done first, so
    // that it cannot overwrite the rectangle set here: it holds until the
    // points change again.
    CurveData()->RefreshBoundingRect();
    CurveData()->m_boundingRect = rect;
    CurveData()->Changed();
}

wxGenericPen wxPlotCurve::GetPen(int state) const
{
    if (!Ok() || state < 0 || state >= int(CurveData()->m_pens.GetCount()))
        return wxGenericPen();
    return CurveData()->m_pens[state];
}

void wxPlotCurve::SetPen(int state, const wxGenericPen& pen)
{
    if (!Ok() || state < 0 || state >= int(CurveData()->m_pens.GetCount()))
        return;
    CurveData()->m_pens[state] = pen;
}

void wxPlotCurve::InitDefaultPens()
{
    wxArrayGenericPen& pens = DefaultPens();
    if (!pens.IsEmpty())
        return;
    const unsigned char rgb[3][3] = {{0, 0, 0}, {0, 0, 255}, {255, 0, 0}};
    for (const auto& c : rgb) {
        const wxGenericColour colour(c[0], c[1], c[2], 255);
        pens.Add(wxGenericPen(colour, 1, wxPENSTYLE_SOLID, wxCAP_ROUND, wxJOIN_ROUND));
    }
}

wxGenericPen wxPlotCurve::GetDefaultPen(int state)
{
    InitDefaultPens();
    if (state < 0 || state >= int(DefaultPens().GetCount()))
        return wxGenericPen();
    return DefaultPens()[state];
}

void wxPlotCurve::SetDefaultPen(int state, const wxGenericPen& pen)
{
    InitDefaultPens();
    if (state < 0 || state >= int(DefaultPens().GetCount()))
        return;
    DefaultPens()[state] = pen;
}

// Options: deliberately tested on the presence of data, not on the virtual
// Ok, so that point data without points can still carry their options.

int wxPlotCurve::GetOptionCount() const
{
    return m_refData ? int(CurveData()->m_optionNames.GetCount()) : 0;
}

int wxPlotCurve::FindOption(const wxString& name) const
{
    if (!m_refData)
        return -1;
    return CurveData()->m_optionNames.Index(name, true);
}

wxString wxPlotCurve::GetOptionName(size_t index) const
{
    if (!m_refData || index >= CurveData()->m_optionNames.GetCount())
        return wxEmptyString;
    return CurveData()->m_optionNames[index];
}

wxString wxPlotCurve::GetOptionValue(size_t index) const
{
    if (!m_refData || index >= CurveData()->m_optionValues.GetCount())
        return wxEmptyString;
    return CurveData()->m_optionValues[index];
}

int wxPlotCurve::SetOption(const wxString& name, const wxString& value, bool update)
{
    if (!m_refData)
        return -1;
    wxPlotCurveRefData* data = CurveData();
    int index = data->m_optionNames.Index(name, true);
    if (index == wxNOT_FOUND) {
        // Sorted insertion by plain case-sensitive comparison; the value goes
        // to the same index so the pairs stay aligned.
        size_t lo = 0, hi = data->m_optionNames.GetCount();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (data->m_optionNames[mid].compare(name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        data->m_optionNames.Insert(name, lo);
        data->m_optionValues.Insert(value, lo);
        data->Changed();
        return int(lo);
    }
    if (update) {
        data->m_optionNames[index] = name;
        data->m_optionValues[index] = value;
        data->Changed();
    }
    return index;
}

int wxPlotCurve::SetOption(const wxString& name, int value, bool update)
{
    return SetOption(name, wxString::Format("%d", value), update);
}

wxString wxPlotCurve::GetOption(const wxString& name) const
{
    const int index = FindOption(name);
    if (index < 0)
        return wxEmptyString;
    return CurveData()->m_optionValues[index];
}

int wxPlotCurve::GetOption(const wxString& name, wxString& value) const
{
    const int index = FindOption(name);
    if (index >= 0)
        value = CurveData()->m_optionValues[index];
    return index;
}

int wxPlotCurve::GetOptionInt(const wxString& name) const
{
    if (!m_refData)
        return 0;
    return std::atoi(GetOption(name).utf8_str().data());
}

wxArrayString wxPlotCurve::GetOptionNames() const
{
    return m_refData ? CurveData()->m_optionNames : wxArrayString();
}

wxArrayString wxPlotCurve::GetOptionValues() const
{
    return m_refData ? CurveData()->m_optionValues : wxArrayString();
}

void wxPlotCurve::SetClientObject(wxClientData* data)
{
    if (m_refData)
        CurveData()->SetClientObject(data);
}

wxClientData* wxPlotCurve::GetClientObject() const
{
    return m_refData ? CurveData()->GetClientObject() : nullptr;
}

void wxPlotCurve::SetClientData(void* data)
{
    if (m_refData)
        CurveData()->SetClientData(data);
}

void* wxPlotCurve::GetClientData() const
{
    return m_refData ? CurveData()->GetClientData() : nullptr;
}
