// A reference-counted pen of the plot kit: colour, width, style, cap, join and
// an optional dash pattern, kept apart from the toolkit's GDI objects. Style,
// cap and join hold the toolkit's own numeric codes (wxPENSTYLE_*, wxCAP_*,
// wxJOIN_*), so they pass to and from wxPen unchanged.
#pragma once

#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/pen.h>

#include "plotkit/data/genericcolour.h"

class wxGenericPenRefData : public wxObjectRefData {
public:
    wxGenericPenRefData() = default;
    // The copy shares the colour's data and takes its own copy of the dashes.
    wxGenericPenRefData(const wxGenericPenRefData& data);
    ~wxGenericPenRefData() override;
    wxGenericPenRefData& operator=(const wxGenericPenRefData&) = delete;

    wxGenericColour m_colour;
    int m_width = 1;
    int m_style = wxPENSTYLE_SOLID;
    int m_cap = wxCAP_ROUND;
    int m_join = wxJOIN_ROUND;
    int m_dash_count = 0;
    wxDash* m_dash = nullptr;
};

class wxGenericPen : public wxObject {
public:
    wxGenericPen() = default;
    wxGenericPen(const wxGenericPen& pen) : wxObject() { Ref(pen); }
    wxGenericPen(const wxGenericColour& colour, int width = 1, int style = wxPENSTYLE_SOLID,
                 int cap = wxCAP_ROUND, int join = wxJOIN_ROUND)
    { Create(colour, width, style, cap, join); }
    wxGenericPen(const wxColour& colour, int width = 1, int style = wxPENSTYLE_SOLID,
                 int cap = wxCAP_ROUND, int join = wxJOIN_ROUND)
    { Create(colour, width, style, cap, join); }
    wxGenericPen(const wxPen& pen) { Create(pen); }
    virtual ~wxGenericPen() = default;

    // Creating always drops the old share and starts from fresh data.
    void Create(const wxGenericPen& pen) { Ref(pen); }
    void Create(const wxGenericColour& colour, int width = 1, int style = wxPENSTYLE_SOLID,
                int cap = wxCAP_ROUND, int join = wxJOIN_ROUND);
    void Create(const wxColour& colour, int width = 1, int style = wxPENSTYLE_SOLID,
                int cap = wxCAP_ROUND, int join = wxJOIN_ROUND);
    void Create(const wxPen& pen);
    void Destroy() { UnRef(); }
    bool Ok() const { return m_refData != nullptr; }
    bool IsOk() const { return Ok(); }

    // Setters write into the shared data: every holder sees the change.
    void Set(const wxGenericPen& pen);
    void Set(const wxPen& pen);
    // An empty colour is ignored; otherwise the pen shares the colour's data.
    void SetColour(const wxGenericColour& colour);
    void SetColour(const wxColour& colour);
    void SetColour(unsigned char red, unsigned char green, unsigned char blue,
                   unsigned char alpha = 255);
    void SetWidth(int width);
    void SetStyle(int style);
    void SetCap(int cap);
    void SetJoin(int join);
    // Refuses dashes with a count below 1 and a count without dashes;
    // (0, nullptr) clears the pattern.
    void SetDashes(int number_of_dashes, const wxDash* dash);

    // Shares the pen's colour data; the null colour for an empty pen.
    wxGenericColour GetColour() const;
    // Red, green and blue with alpha 255; wxNullColour for an empty pen.
    wxColour ToColour() const;
    int GetWidth() const;
    int GetStyle() const;
    int GetCap() const;
    int GetJoin() const;
    int GetDashes(wxDash** ptr) const;
    int GetDashCount() const;
    wxDash* GetDash() const;

    // The toolkit pen. Its dash pattern lives as long as the program, so the
    // toolkit pen stays valid whatever happens to this pen afterwards.
    wxPen ToPen() const;

    // Identity: whether both share the same data.
    bool operator==(const wxGenericPen& pen) const { return m_refData == pen.m_refData; }
    bool operator!=(const wxGenericPen& pen) const { return m_refData != pen.m_refData; }
    // Values: colour, width, style, cap, join and dashes; false if either is empty.
    bool IsSameAs(const wxGenericPen& pen) const;
    // Against a valid toolkit pen; alpha never makes the two differ.
    bool operator==(const wxPen& pen) const;
    bool operator!=(const wxPen& pen) const { return !(*this == pen); }

    wxGenericPen& operator=(const wxGenericPen& pen)
    {
        if (m_refData != pen.m_refData)
            Ref(pen);
        return *this;
    }
    wxGenericPen& operator=(const wxPen& pen)
    {
        Create(pen);
        return *this;
    }

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

private:
    wxGenericPenRefData* Data() const { return static_cast<wxGenericPenRefData*>(m_refData); }

    wxDECLARE_DYNAMIC_CLASS(wxGenericPen);
};

extern const wxGenericPen wxNullGenericPen;

WX_DECLARE_OBJARRAY(wxGenericPen, wxArrayGenericPen);
