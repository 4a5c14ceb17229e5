// The root of every curve the plot kit draws: a reference-counted handle over
// shared data that hold the curve's extent in plot coordinates, one pen per
// drawing state, a table of named string options and a slot for client data.
// The plot control and the drawers reach any curve through the virtual Ok,
// GetY and bounding-rectangle operations without knowing its kind.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/clntdata.h>
#include <wx/geometry.h>
#include <wx/object.h>
#include <wx/string.h>

#include "plotkit/data/genericpen.h"

// The drawing states that index a curve's pens.
enum wxPlotPenType {
    wxPLOTPEN_NORMAL = 0,
    wxPLOTPEN_ACTIVE = 1,
    wxPLOTPEN_SELECTED = 2,
    wxPLOTPEN_MAXTYPE = 3
};

// The straight line through (x0, y0) and (x1, y1): its value at x, and the x
// at which it reaches y. Equal abscissae (ordinates) give whatever the
// division by zero gives.
double InterpolateYAtX(double x0, double y0, double x1, double y1, double x);
double InterpolateXAtY(double x0, double y0, double x1, double y1, double y);

// The all-zero rectangle handed out for curves without data.
extern const wxRect2DDouble wxNullPlotBounds;

// The default (null) point symbols for the normal, active and selected states.
extern const wxBitmap wxPlotSymbolNormal;
extern const wxBitmap wxPlotSymbolActive;
extern const wxBitmap wxPlotSymbolSelected;

class wxPlotCurveRefData : public wxObjectRefData, public wxClientDataContainer {
public:
    wxPlotCurveRefData();
    // Copies rectangle, pens and options; client data stay behind.
    wxPlotCurveRefData(const wxPlotCurveRefData& data);
    ~wxPlotCurveRefData() override;
    wxPlotCurveRefData& operator=(const wxPlotCurveRefData&) = delete;

    void CopyData(const wxPlotCurveRefData& source);
    // Brings m_boundingRect up to date before it is read; data that keep it
    // lazily (point data) override this.
    virtual void RefreshBoundingRect() {}
    // To be called on every change of what a plot control reads of the
    // data (the rectangle, whether the curve is Ok, the options, a formula):
    // counted while a control holds a handle on them.
    inline void Changed();

    wxRect2DDouble m_boundingRect;
    wxArrayGenericPen m_pens;
    wxArrayString m_optionNames;   // sorted, case-sensitive
    wxArrayString m_optionValues;  // value i belongs to name i
    // Handles held by plot controls on these data (wxPlotCurve::SetHeldByPlot).
    int m_plotHolds = 0;
};

class wxPlotCurve : public wxObject {
public:
    wxPlotCurve() {}
    wxPlotCurve(const wxPlotCurve& curve) : wxObject() { Ref(curve); }
    ~wxPlotCurve() override {}

    wxPlotCurve& operator=(const wxPlotCurve& curve)
    {
        if (m_refData != curve.m_refData)
            Ref(curve);
        return *this;
    }
    // A handle pointed at other data is a change for a plot control that
    // holds it: the object's own forms, hidden here, tell the control.
    void Ref(const wxObject& clone);
    void UnRef();
    void SetRefData(wxObjectRefData* data);
    // Identity: whether both handles share the same data.
    bool operator==(const wxPlotCurve& curve) const { return m_refData == curve.m_refData; }
    bool operator!=(const wxPlotCurve& curve) const { return m_refData != curve.m_refData; }

    // Whether the curve can be drawn; derived curves are stricter.
    virtual bool Ok() const { return m_refData != nullptr; }
    bool IsOk() const { return Ok(); }

    // The curve's value at x.
    virtual double GetY(double x) const;

    // The extent in plot coordinates; the all-zero rectangle unless Ok.
    virtual wxRect2DDouble GetBoundingRect() const;
    virtual void SetBoundingRect(const wxRect2DDouble& rect);

    // One pen per state (wxPlotPenType); an empty pen for a state out of
    // range or a curve that is not Ok.
    wxGenericPen GetPen(int state) const;
    void SetPen(int state, const wxGenericPen& pen);

    // The pens that new curves start with. Changing one leaves existing
    // curves as they are.
    static wxGenericPen GetDefaultPen(int state);
    static void SetDefaultPen(int state, const wxGenericPen& pen);
    static void InitDefaultPens();

    // Named string options. Inserting a name may move the indices of the
    // names that sort after it.
    int GetOptionCount() const;
    int FindOption(const wxString& name) const;
    wxString GetOptionName(size_t index) const;
    wxString GetOptionValue(size_t index) const;
    int SetOption(const wxString& name, const wxString& value, bool update = true);
    int SetOption(const wxString& name, int value, bool update = true);
    wxString GetOption(const wxString& name) const;
    int GetOption(const wxString& name, wxString& value) const;
    int GetOptionInt(const wxString& name) const;
    wxArrayString GetOptionNames() const;
    wxArrayString GetOptionValues() const;

    // A plot control that owns this handle marks it held, so that a change
    // of its data, or of the data it points at, reaches the control's
    // count of changes (GetHeldChangeCount) and its cached fold of all
    // curves is known to be stale. The handle must be held by one control
    // at most.
    void SetHeldByPlot(bool held);
    bool IsHeldByPlot() const { return m_heldByPlot; }
    // Changes to data held by any plot control, so far; it only grows.
    static unsigned long GetHeldChangeCount();
    static void NoteHeldChange();

    // Client data live in the shared data; a client object is owned there.
    void SetClientObject(wxClientData* data);
    wxClientData* GetClientObject() const;
    void SetClientData(void* data);
    void* GetClientData() const;

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

    wxPlotCurveRefData* CurveData() const { return static_cast<wxPlotCurveRefData*>(m_refData); }
    // Points the handle at new data of its own (no one else's), as
    // m_refData = data after UnRef would, keeping a plot's hold.
    void AdoptRefData(wxObjectRefData* data);

private:
    template <class Repoint>
    void MoveHold(Repoint repoint);

    bool m_heldByPlot = false;

    wxDECLARE_DYNAMIC_CLASS(wxPlotCurve);
};

void wxPlotCurveRefData::Changed()
{
    if (m_plotHolds > 0)
        wxPlotCurve::NoteHeldChange();
}

extern const wxPlotCurve wxNullPlotCurve;
