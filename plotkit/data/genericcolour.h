// A reference-counted colour of the plot kit: red, green, blue and alpha bytes
// kept apart from the toolkit's GDI objects, so curves and plot settings can
// hold colours without creating native resources.
#pragma once

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxGenericColourRefData : public wxObjectRefData {
public:
    wxGenericColourRefData() = default;
    wxGenericColourRefData(const wxGenericColourRefData& data)
        : wxObjectRefData(), m_r(data.m_r), m_g(data.m_g), m_b(data.m_b), m_a(data.m_a) {}

    unsigned char m_r = 0;
    unsigned char m_g = 0;
    unsigned char m_b = 0;
    unsigned char m_a = 255;
};

class wxGenericColour : public wxObject {
public:
    wxGenericColour() = default;
    wxGenericColour(const wxGenericColour& c) : wxObject() { Ref(c); }
    wxGenericColour(unsigned char red, unsigned char green, unsigned char blue,
                    unsigned char alpha = 255)
    { Create(red, green, blue, alpha); }
    wxGenericColour(const wxColour& c) { Create(c); }
    explicit wxGenericColour(unsigned long packed) { Create(packed); }
    wxGenericColour(const wxString& name) { Create(name); }
    wxGenericColour(const char* name) { Create(name ? wxString(name) : wxString()); }
    wxGenericColour(const wchar_t* name) { Create(name ? wxString(name) : wxString()); }
    virtual ~wxGenericColour() = default;

    // Creating always drops the old share and starts from fresh data.
    void Create(const wxGenericColour& c) { Ref(c); }
    void Create(unsigned char red, unsigned char green, unsigned char blue,
                unsigned char alpha = 255);
    void Create(const wxColour& c);
    void Create(unsigned long packed);
    void CreateFromARGB(unsigned long packed);
    void Create(const wxString& name);
    void Destroy() { UnRef(); }
    bool Ok() const { return m_refData != nullptr; }
    bool IsOk() const { return Ok(); }

    // Setters write into the shared data: every holder sees the change.
    void Set(unsigned char red, unsigned char green, unsigned char blue,
             unsigned char alpha = 255);
    void Set(const wxGenericColour& c);
    void Set(const wxColour& c);
    // Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; higher bits of a
    // 64-bit long are ignored.
    void Set(unsigned long packed);
    // Blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.
    void SetFromARGB(unsigned long packed);
    // A name the toolkit does not know leaves the colour unchanged.
    void SetFromName(const wxString& name);
    void SetRed(unsigned char v);
    void SetGreen(unsigned char v);
    void SetBlue(unsigned char v);
    void SetAlpha(unsigned char v);

    unsigned char Red() const;
    unsigned char Green() const;
    unsigned char Blue() const;
    unsigned char Alpha() const;

    // Red, green and blue with alpha 255; an empty colour gives opaque black.
    wxColour ToColour() const;

    // Identity: whether both share the same data.
    bool operator==(const wxGenericColour& c) const { return m_refData == c.m_refData; }
    bool operator!=(const wxGenericColour& c) const { return m_refData != c.m_refData; }
    // Values: both have data and all four bytes are equal.
    bool IsSameAs(const wxGenericColour& c) const;
    // Red, green and blue against a valid toolkit colour; alpha is ignored.
    bool operator==(const wxColour& c) const;
    bool operator!=(const wxColour& c) const { return !(*this == c); }

    wxGenericColour& operator=(const wxGenericColour& c)
    {
        if (m_refData != c.m_refData)
            Ref(c);
        return *this;
    }
    wxGenericColour& operator=(const wxColour& c)
    {
        Create(c);
        return *this;
    }

    // 0..255 onto blue, cyan, green, yellow, red in four equal bands.
    static wxGenericColour ColourRamp(double value);

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

private:
    wxGenericColourRefData* Data() const
    { return static_cast<wxGenericColourRefData*>(m_refData); }

    wxDECLARE_DYNAMIC_CLASS(wxGenericColour);
};

extern const wxGenericColour wxNullGenericColour;

WX_DECLARE_OBJARRAY(wxGenericColour, wxArrayGenericColour);
