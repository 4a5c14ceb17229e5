/*
 * Implements a shared, reference-counted RGBA colour. Each Create overload releases the current
 * share, allocates fresh data (opaque black), and hands off to the matching Set, which writes into
 * that data. Setters and getters check Ok first, so writes to an empty colour do nothing and reads
 * from it give 0. IsSameAs and the wxColour operator== compare byte values, while the header's
 * operator== compares data identity. ColourRamp maps a number onto a blue-to-red scale.
 */
#include "plotkit/data/genericcolour.h"

#include <cmath>

#include <wx/arrimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(wxGenericColour, wxObject);
WX_DEFINE_OBJARRAY(wxArrayGenericColour);

// The null colour has no data. Ok is false for it, every getter returns 0 and every setter leaves
// it untouched.
const wxGenericColour wxNullGenericColour;

wxObjectRefData* wxGenericColour::CreateRefData() const
{
    return new wxGenericColourRefData;
}

wxObjectRefData* wxGenericColour::CloneRefData(const wxObjectRefData* data) const
{
    // Gives a separate copy of all four bytes. The setters in this file write into the shared data
    // in place and do not go through this copy.
    return new wxGenericColourRefData(*static_cast<const wxGenericColourRefData*>(data));
}

void wxGenericColour::Create(unsigned char red, unsigned char green, unsigned char blue,
                             unsigned char alpha)
{
    // Releasing the share first means other holders keep their old values; only this object moves
    // to the new data.
    UnRef();
    m_refData = new wxGenericColourRefData;
    Set(red, green, blue, alpha);
}

// The fresh data starts at alpha 255, and Set(wxColour) copies only red, green and blue, so the
// result is opaque. An invalid toolkit colour leaves it opaque black, yet Ok is true.
void wxGenericColour::Create(const wxColour& c)
{
    UnRef();
    m_refData = new wxGenericColourRefData;
    Set(c);
}

void wxGenericColour::Create(unsigned long packed)
{
    UnRef();
    m_refData = new wxGenericColourRefData;
    Set(packed);
}

void wxGenericColour::CreateFromARGB(unsigned long packed)
{
    UnRef();
    m_refData = new wxGenericColourRefData;
    SetFromARGB(packed);
}

// An empty or unknown name leaves the new data opaque black, and Ok still returns true.
void wxGenericColour::Create(const wxString& name)
{
    UnRef();
    m_refData = new wxGenericColourRefData;
    SetFromName(name);
}

void wxGenericColour::Set(unsigned char red, unsigned char green, unsigned char blue,
                          unsigned char alpha)
{
    if (!Ok())
        return;
    Data()->m_r = red;
    Data()->m_g = green;
    Data()->m_b = blue;
    Data()->m_a = alpha;
}

void wxGenericColour::Set(const wxGenericColour& c)
{
    if (!Ok() || !c.Ok())
        return;
    Set(c.Red(), c.Green(), c.Blue(), c.Alpha());
}

// Alpha keeps its previous value; the toolkit colour's alpha is never read.
void wxGenericColour::Set(const wxColour& c)
{
    if (!Ok() || !c.IsOk())
        return;
    Data()->m_r = c.Red();
    Data()->m_g = c.Green();
    Data()->m_b = c.Blue();
}

// Example: 0x80FF0000 gives red 0, green 0, blue 255 and alpha 128.
void wxGenericColour::Set(unsigned long packed)
{
    Set((unsigned char)(packed & 0xFF), (unsigned char)((packed >> 8) & 0xFF),
        (unsigned char)((packed >> 16) & 0xFF), (unsigned char)((packed >> 24) & 0xFF));
}

// Example: 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
void wxGenericColour::SetFromARGB(unsigned long packed)
{
    Set((unsigned char)((packed >> 16) & 0xFF), (unsigned char)((packed >> 8) & 0xFF),
        (unsigned char)(packed & 0xFF), (unsigned char)((packed >> 24) & 0xFF));
}

void wxGenericColour::SetFromName(const wxString& name)
{
    if (!Ok() || name.empty())
        return;
    wxColour c;
    // The name is parsed into a temporary, so a failed parse changes nothing. On success, alpha
    // keeps its earlier value.
    if (c.Set(name))
        Set(c);
}

void wxGenericColour::SetRed(unsigned char v)
{
    if (Ok())
        Data()->m_r = v;
}

void wxGenericColour::SetGreen(unsigned char v)
{
    if (Ok())
        Data()->m_g = v;
}

void wxGenericColour::SetBlue(unsigned char v)
{
    if (Ok())
        Data()->m_b = v;
}

void wxGenericColour::SetAlpha(unsigned char v)
{
    if (Ok())
        Data()->m_a = v;
}

// An empty colour reads as 0 in every channel, alpha included, whereas fresh data has alpha 255.
unsigned char wxGenericColour::Red() const { return Ok() ? Data()->m_r : 0; }
unsigned char wxGenericColour::Green() const { return Ok() ? Data()->m_g : 0; }
unsigned char wxGenericColour::Blue() const { return Ok() ? Data()->m_b : 0; }
unsigned char wxGenericColour::Alpha() const { return Ok() ? Data()->m_a : 0; }

wxColour wxGenericColour::ToColour() const
{
    // Alpha is dropped, so a translucent colour becomes opaque; an empty colour yields (0, 0, 0,
    // 255).
    return wxColour(Red(), Green(), Blue(), 255);
}

bool wxGenericColour::IsSameAs(const wxGenericColour& c) const
{
    // Two empty colours compare unequal here, while operator== calls them identical because both
    // have null data.
    if (!Ok() || !c.Ok())
        return false;
    return Red() == c.Red() && Green() == c.Green() && Blue() == c.Blue() &&
           Alpha() == c.Alpha();
}

bool wxGenericColour::operator==(const wxColour& c) const
{
    if (!Ok() || !c.IsOk())
        return false;
    // Alpha never takes part in this comparison.
    return Red() == c.Red() && Green() == c.Green() && Blue() == c.Blue();
}

wxGenericColour wxGenericColour::ColourRamp(double value)
{
    // Starts white. Each band below overwrites two channels and leaves the third at 255.
    wxGenericColour c(255, 255, 255, 255);
    // A value that is not a number has no place on the scale; it takes the
    // scale's start rather than feeding NaN into an integer conversion.
    if (std::isnan(value) || value < 0)
        value = 0;
    else if (value > 255)
        value = 255;

    // Truncates toward zero; the 0.5 each caller adds makes it round to nearest.
    auto byte = [](double v) { return (unsigned char)((int)v & 0xFF); };
    // Blue to cyan, with green rising 4 per unit. Example: value 10 gives 40.5, truncated to green
    // 40.
    if (value < 63.75) {
        c.SetRed(0);
        c.SetGreen(byte(value * 4.0 / 255.0 * 255.0 + 0.5));
    } else if (value < 127.5) {
        c.SetRed(0);
        // Cyan to green, with blue falling from 255. Example: value 100 gives (-145 + 255) + 0.5 =
        // 110.5, so blue is 110.
        c.SetBlue(byte(((63.75 - value) * 4.0 / 255.0 + 1) * 255.0 + 0.5));
    } else if (value < 191.25) {
        // Green to yellow, with red rising from 0 while green stays 255.
        c.SetRed(byte((value - 127.5) * 4.0 / 255.0 * 255.0 + 0.5));
        c.SetBlue(0);
    } else {
        // Yellow to red, with green falling. Example: value 255 gives 0.5, so green is 0 and the
        // top of the scale is pure red.
        c.SetGreen(byte(((191.25 - value) * 4.0 / 255.0 + 1) * 255.0 + 0.5));
        c.SetBlue(0);
    }
    return c;
}
