/*
 * Implements the reference-counted brush: each Create overload builds fresh shared data or empties
 * the brush, and the setters write straight into that shared data without unsharing it, so every
 * brush copied from this one sees the change. ToBrush turns the data into a toolkit brush, and the
 * comparisons check either identity or values.
 */
#include "plotkit/data/genericbrush.h"

#include <wx/arrimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(wxGenericBrush, wxObject);
WX_DEFINE_OBJARRAY(wxArrayGenericBrush);

const wxGenericBrush wxNullGenericBrush;

wxObjectRefData* wxGenericBrush::CreateRefData() const
{
    return new wxGenericBrushRefData;
}

// The copy constructor used here shares the colour's and the stipple's data rather than
// duplicating them.
wxObjectRefData* wxGenericBrush::CloneRefData(const wxObjectRefData* data) const
{
    return new wxGenericBrushRefData(*static_cast<const wxGenericBrushRefData*>(data));
}

// The colour is stored even when it is not Ok, unlike SetColour, which ignores an empty colour.
void wxGenericBrush::Create(const wxGenericColour& colour, int style)
{
    wxGenericBrushRefData* data = new wxGenericBrushRefData;
    data->m_colour = colour;
    data->m_style = style;
    UnRef();
    m_refData = data;
}

void wxGenericBrush::Create(const wxColour& colour, int style)
{
    Create(wxGenericColour(colour), style);
}

void wxGenericBrush::Create(const wxBitmap& stipple)
{
    // The bitmap may be this brush's own stipple (GetStipple), which goes
    // with the data released here: take the new data first.
    wxGenericBrushRefData* data = nullptr;
    if (stipple.IsOk()) {
        data = new wxGenericBrushRefData;
        data->m_style =
            stipple.GetMask() ? wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE : wxBRUSHSTYLE_STIPPLE;
        data->m_stipple = stipple;
    }
    UnRef();
    m_refData = data;
}

// A toolkit brush that is not Ok makes Set return early, so the result is still Ok but holds
// default data: the default colour and a solid style.
void wxGenericBrush::Create(const wxBrush& brush)
{
    UnRef();
    m_refData = new wxGenericBrushRefData;
    Set(brush);
}

// Colour, style and stipple are copied into locals before any write, so a brush that shares this
// data reads its old values.
void wxGenericBrush::Set(const wxGenericBrush& brush)
{
    if (!Ok() || !brush.Ok())
        return;
    const wxColour colour = brush.ToColour();
    const int style = brush.GetStyle();
    const wxBitmap stipple = *brush.GetStipple();
    SetColour(colour);
    Data()->m_style = style;
    // A brush without a usable stipple keeps this brush's old stipple instead of clearing it.
    if (stipple.IsOk())
        Data()->m_stipple = stipple;
}

void wxGenericBrush::Set(const wxBrush& brush)
{
    if (!Ok() || !brush.IsOk())
        return;
    SetColour(brush.GetColour());
    Data()->m_style = brush.GetStyle();
    const wxBitmap* stipple = brush.GetStipple();
    if (stipple && stipple->IsOk())
        Data()->m_stipple = *stipple;
}

void wxGenericBrush::SetColour(const wxGenericColour& colour)
{
    if (Ok() && colour.Ok())
        Data()->m_colour = colour;
}

void wxGenericBrush::SetColour(const wxColour& colour)
{
    SetColour(wxGenericColour(colour));
}

void wxGenericBrush::SetColour(unsigned char red, unsigned char green, unsigned char blue,
                               unsigned char alpha)
{
    SetColour(wxGenericColour(red, green, blue, alpha));
}

void wxGenericBrush::SetStyle(int style)
{
    if (Ok())
        Data()->m_style = style;
}

void wxGenericBrush::SetStipple(const wxBitmap& stipple)
{
    if (!Ok())
        return;
    // The argument may be this brush's own stipple, reached through GetStipple, and is then left
    // as it is.
    if (&stipple != &Data()->m_stipple)
        Data()->m_stipple = stipple;
    // A bitmap that is not Ok still sets wxBRUSHSTYLE_STIPPLE; ToBrush later draws such a brush as
    // solid.
    Data()->m_style = stipple.IsOk() && stipple.GetMask() ? wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE
                                                          : wxBRUSHSTYLE_STIPPLE;
}

wxGenericColour wxGenericBrush::GetColour() const
{
    return Ok() ? Data()->m_colour : wxNullGenericColour;
}

wxColour wxGenericBrush::ToColour() const
{
    return Ok() ? Data()->m_colour.ToColour() : wxNullColour;
}

int wxGenericBrush::GetStyle() const
{
    // An empty brush reports a solid style.
    return Ok() ? Data()->m_style : int(wxBRUSHSTYLE_SOLID);
}

bool wxGenericBrush::IsHatch() const
{
    const int style = GetStyle();
    return style >= wxBRUSHSTYLE_FIRST_HATCH && style <= wxBRUSHSTYLE_LAST_HATCH;
}

wxBitmap* wxGenericBrush::GetStipple() const
{
    return Ok() ? &Data()->m_stipple : nullptr;
}

wxBrush wxGenericBrush::ToBrush() const
{
    if (!Ok())
        return wxNullBrush;
    // A usable stipple outranks colour and style, and the colour's alpha is dropped to 255
    // otherwise.
    if (Data()->m_stipple.IsOk())
        return wxBrush(Data()->m_stipple);
    const wxGenericColour& c = Data()->m_colour;
    int style = Data()->m_style;
    // A stipple style with no stipple to draw asserts in the toolkit on every
    // fill; the brush's colour is the nearest thing it can mean.
    if (style == wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE || style == wxBRUSHSTYLE_STIPPLE_MASK ||
        style == wxBRUSHSTYLE_STIPPLE)
        style = wxBRUSHSTYLE_SOLID;
    return wxBrush(wxColour(c.Red(), c.Green(), c.Blue(), 255), wxBrushStyle(style));
}

bool wxGenericBrush::IsSameAs(const wxGenericBrush& brush) const
{
    // An empty brush on either side counts as a match.
    if (!Ok() || !brush.Ok())
        return true;
    const wxGenericBrushRefData* a = Data();
    const wxGenericBrushRefData* b = brush.Data();
    const bool coloursEqual =
        (!a->m_colour.Ok() && !b->m_colour.Ok()) || a->m_colour.IsSameAs(b->m_colour);
    // Stipples match only when they share bitmap data, so two separately loaded identical bitmaps
    // differ, while two null bitmaps match.
    return coloursEqual && a->m_style == b->m_style &&
           a->m_stipple.GetRefData() == b->m_stipple.GetRefData();
}

bool wxGenericBrush::operator==(const wxBrush& brush) const
{
    if (!Ok() || !brush.IsOk())
        return true;
    wxGenericBrush other(brush);
    // GetColour shares the colour's data, so this sets the alpha of the converted brush's own
    // colour, and alpha can never make the two differ.
    other.GetColour().SetAlpha(GetColour().Alpha());
    return IsSameAs(other);
}
