// A reference-counted brush of the plot kit: colour, fill style and an
// optional stipple bitmap, kept apart from the toolkit's GDI objects. The style
// holds the toolkit's own numeric codes (wxBRUSHSTYLE_*).
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dynarray.h>
#include <wx/object.h>

#include "plotkit/data/genericcolour.h"

class wxGenericBrushRefData : public wxObjectRefData {
public:
    wxGenericBrushRefData() = default;
    // The copy shares the colour's and the stipple's data.
    wxGenericBrushRefData(const wxGenericBrushRefData& data)
        : wxObjectRefData(),
          m_colour(data.m_colour),
          m_style(data.m_style),
          m_stipple(data.m_stipple)
    {
    }
    wxGenericBrushRefData& operator=(const wxGenericBrushRefData&) = delete;

    wxGenericColour m_colour;
    int m_style = wxBRUSHSTYLE_SOLID;
    wxBitmap m_stipple;
};

class wxGenericBrush : public wxObject {
public:
    wxGenericBrush() = default;
    wxGenericBrush(const wxGenericBrush& brush) : wxObject() { Ref(brush); }
    wxGenericBrush(const wxGenericColour& colour, int style = wxBRUSHSTYLE_SOLID)
    { Create(colour, style); }
    wxGenericBrush(const wxColour& colour, int style = wxBRUSHSTYLE_SOLID)
    { Create(colour, style); }
    wxGenericBrush(const wxBitmap& stipple) { Create(stipple); }
    wxGenericBrush(const wxBrush& brush) { Create(brush); }
    virtual ~wxGenericBrush() = default;

    // Creating always drops the old share and starts from fresh data.
    void Create(const wxGenericBrush& brush) { Ref(brush); }
    void Create(const wxGenericColour& colour, int style = wxBRUSHSTYLE_SOLID);
    void Create(const wxColour& colour, int style = wxBRUSHSTYLE_SOLID);
    // A bitmap that is not Ok leaves the brush empty.
    void Create(const wxBitmap& stipple);
    void Create(const wxBrush& brush);
    void Destroy() { UnRef(); }
    bool Ok() const { return m_refData != nullptr; }
    bool IsOk() const { return Ok(); }

    // Setters write into the shared data: every holder sees the change.
    void Set(const wxGenericBrush& brush);
    void Set(const wxBrush& brush);
    // An empty colour is ignored; otherwise the brush shares the colour's data.
    void SetColour(const wxGenericColour& colour);
    void SetColour(const wxColour& colour);
    void SetColour(unsigned char red, unsigned char green, unsigned char blue,
                   unsigned char alpha = 255);
    void SetStyle(int style);
    // Also sets the style: stipple with mask when the bitmap has a mask.
    void SetStipple(const wxBitmap& stipple);

    // Shares the brush's colour data; the null colour for an empty brush.
    wxGenericColour GetColour() const;
    // Red, green and blue with alpha 255; wxNullColour for an empty brush.
    wxColour ToColour() const;
    int GetStyle() const;
    bool IsHatch() const;
    // The stipple bitmap; null for an empty brush.
    wxBitmap* GetStipple() const;

    wxBrush ToBrush() const;

    // Identity: whether both share the same data.
    bool operator==(const wxGenericBrush& brush) const { return m_refData == brush.m_refData; }
    bool operator!=(const wxGenericBrush& brush) const { return m_refData != brush.m_refData; }
    // Values: colour, style and stipple; an empty brush on either side matches.
    bool IsSameAs(const wxGenericBrush& brush) const;
    // Against a toolkit brush; alpha never makes the two differ.
    bool operator==(const wxBrush& brush) const;
    bool operator!=(const wxBrush& brush) const { return !(*this == brush); }

    wxGenericBrush& operator=(const wxGenericBrush& brush)
    {
        if (m_refData != brush.m_refData)
            Ref(brush);
        return *this;
    }
    wxGenericBrush& operator=(const wxBrush& brush)
    {
        Create(brush);
        return *this;
    }

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

private:
    wxGenericBrushRefData* Data() const { return static_cast<wxGenericBrushRefData*>(m_refData); }

    wxDECLARE_DYNAMIC_CLASS(wxGenericBrush);
};

extern const wxGenericBrush wxNullGenericBrush;

WX_DECLARE_OBJARRAY(wxGenericBrush, wxArrayGenericBrush);
