/*
 * Implements a shared, reference-counted pen record. Its colour is itself a shared
 * wxGenericColour, and its dash pattern is an array the data owns. Create overloads build fresh
 * data and release the old share. Setters write into the current data after an Ok check, and
 * getters fall back to the defaults of fresh data on an empty pen. ToPen converts to a toolkit
 * wxPen, taking the dashes from a process-wide pool so the toolkit pen never points into this
 * pen's array.
 */
#include "plotkit/data/genericpen.h"

#include <cstring>
#include <set>
#include <string>

#include <wx/arrimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(wxGenericPen, wxObject);
WX_DEFINE_OBJARRAY(wxArrayGenericPen);

// The null pen has no data. Its getters report width 1, solid style, round cap and join and no
// dashes, and GetColour gives the null colour.
const wxGenericPen wxNullGenericPen;

namespace {

// wxPen::SetDashes keeps the pointer it is given instead of copying the
// pattern. Toolkit pens get their patterns from this pool, where each distinct
// pattern is stored once and never freed, so a toolkit pen can outlive the
// generic pen it came from.
const wxDash* PooledDashes(int count, const wxDash* dash)
{
    // Never destroyed: toolkit pens held in static objects may still point
    // into it while the program shuts down.
    static std::set<std::string>* pool = new std::set<std::string>;
    std::string key(reinterpret_cast<const char*>(dash), (size_t)count);
    // set::insert returns the stored equal element when the pattern is already pooled. Set nodes
    // never move, so the pointer stays valid as later patterns are added.
    return reinterpret_cast<const wxDash*>(pool->insert(key).first->data());
}

}  // namespace

wxGenericPenRefData::wxGenericPenRefData(const wxGenericPenRefData& data)
    : wxObjectRefData(),
      m_colour(data.m_colour),
      m_width(data.m_width),
      m_style(data.m_style),
      m_cap(data.m_cap),
      m_join(data.m_join)
{
    // A source with no pattern leaves the copy at its defaults: count 0 and a null array.
    if (data.m_dash && data.m_dash_count > 0) {
        m_dash = new wxDash[data.m_dash_count];
        std::memcpy(m_dash, data.m_dash, (size_t)data.m_dash_count * sizeof(wxDash));
        m_dash_count = data.m_dash_count;
    }
}

wxGenericPenRefData::~wxGenericPenRefData()
{
    // Only the dash array is owned here; the colour member releases its own share.
    delete[] m_dash;
}

wxObjectRefData* wxGenericPen::CreateRefData() const
{
    return new wxGenericPenRefData;
}

wxObjectRefData* wxGenericPen::CloneRefData(const wxObjectRefData* data) const
{
    return new wxGenericPenRefData(*static_cast<const wxGenericPenRefData*>(data));
}

void wxGenericPen::Create(const wxGenericColour& colour, int width, int style, int cap,
                          int join)
{
    // The new data is filled before UnRef. A colour reachable only through the old data is
    // therefore already shared into the new data when the old data goes.
    wxGenericPenRefData* data = new wxGenericPenRefData;
    data->m_colour = colour;
    data->m_width = width;
    data->m_style = style;
    data->m_cap = cap;
    data->m_join = join;
    UnRef();
    m_refData = data;
}

void wxGenericPen::Create(const wxColour& colour, int width, int style, int cap, int join)
{
    // The toolkit colour becomes a fresh generic colour with alpha 255.
    Create(wxGenericColour(colour), width, style, cap, join);
}

void wxGenericPen::Create(const wxPen& pen)
{
    // An invalid toolkit pen leaves the new data at its defaults: width 1, solid, round cap and
    // join, and an empty colour.
    UnRef();
    m_refData = new wxGenericPenRefData;
    Set(pen);
}

void wxGenericPen::Set(const wxGenericPen& pen)
{
    if (!Ok() || !pen.Ok())
        return;
    // Reading everything first keeps this right when both share the data.
    const wxColour colour = pen.ToColour();
    const int width = pen.GetWidth();
    const int style = pen.GetStyle();
    const int cap = pen.GetCap();
    const int join = pen.GetJoin();
    // The colour passes through a toolkit colour. This pen therefore gets its own colour data with
    // alpha 255 and stops sharing the source's colour.
    SetColour(colour);
    SetWidth(width);
    SetStyle(style);
    SetCap(cap);
    SetJoin(join);
    // SetDashes copies before it frees, so passing this pen's own array, when both share data, is
    // handled.
    SetDashes(pen.GetDashCount(), pen.GetDash());
}

void wxGenericPen::Set(const wxPen& pen)
{
    if (!Ok() || !pen.IsOk())
        return;
    // Gives this pen a new opaque colour built from the toolkit pen's red, green and blue.
    SetColour(pen.GetColour());
    SetWidth(pen.GetWidth());
    SetStyle(pen.GetStyle());
    SetCap(pen.GetCap());
    SetJoin(pen.GetJoin());
    wxDash* dash = nullptr;
    const int count = pen.GetDashes(&dash);
    SetDashes(count, dash);
}

void wxGenericPen::SetColour(const wxGenericColour& colour)
{
    // Assignment shares the given colour's data, so a later SetAlpha on that colour object also
    // changes this pen.
    if (Ok() && colour.Ok())
        Data()->m_colour = colour;
}

void wxGenericPen::SetColour(const wxColour& colour)
{
    SetColour(wxGenericColour(colour));
}

void wxGenericPen::SetColour(unsigned char red, unsigned char green, unsigned char blue,
                             unsigned char alpha)
{
    SetColour(wxGenericColour(red, green, blue, alpha));
}

void wxGenericPen::SetWidth(int width)
{
    // Width is stored as given, with no range check.
    if (Ok())
        Data()->m_width = width;
}

void wxGenericPen::SetStyle(int style)
{
    if (Ok())
        Data()->m_style = style;
}

void wxGenericPen::SetCap(int cap)
{
    if (Ok())
        Data()->m_cap = cap;
}

void wxGenericPen::SetJoin(int join)
{
    if (Ok())
        Data()->m_join = join;
}

void wxGenericPen::SetDashes(int number_of_dashes, const wxDash* dash)
{
    if (!Ok())
        return;
    // Examples: (3, p) is accepted, (0, p) and (2, nullptr) are refused, and (0, nullptr) clears
    // the pattern. This keeps the rule that a positive count always comes with an array.
    if ((dash && number_of_dashes <= 0) || (!dash && number_of_dashes != 0))
        return;
    // Copy before freeing: the dashes given may be this pen's own.
    wxDash* copy = nullptr;
    if (dash) {
        copy = new wxDash[number_of_dashes];
        std::memcpy(copy, dash, (size_t)number_of_dashes * sizeof(wxDash));
    }
    delete[] Data()->m_dash;
    Data()->m_dash = copy;
    Data()->m_dash_count = dash ? number_of_dashes : 0;
}

wxGenericColour wxGenericPen::GetColour() const
{
    // The returned colour shares the pen's colour data, so setting its bytes changes the pen.
    return Ok() ? Data()->m_colour : wxNullGenericColour;
}

wxColour wxGenericPen::ToColour() const
{
    // An empty colour inside a valid pen gives opaque black.
    return Ok() ? Data()->m_colour.ToColour() : wxNullColour;
}

// These fallbacks match the defaults of fresh wxGenericPenRefData.
int wxGenericPen::GetWidth() const { return Ok() ? Data()->m_width : 1; }
int wxGenericPen::GetStyle() const { return Ok() ? Data()->m_style : int(wxPENSTYLE_SOLID); }
int wxGenericPen::GetCap() const { return Ok() ? Data()->m_cap : int(wxCAP_ROUND); }
int wxGenericPen::GetJoin() const { return Ok() ? Data()->m_join : int(wxJOIN_ROUND); }

int wxGenericPen::GetDashes(wxDash** ptr) const
{
    if (!Ok())
        return 0;
    // The pointer leads into this pen's own array. It stays valid only until the next SetDashes or
    // until the data is destroyed.
    if (ptr)
        *ptr = Data()->m_dash;
    return Data()->m_dash_count;
}

int wxGenericPen::GetDashCount() const { return Ok() ? Data()->m_dash_count : 0; }
wxDash* wxGenericPen::GetDash() const { return Ok() ? Data()->m_dash : nullptr; }

wxPen wxGenericPen::ToPen() const
{
    if (!Ok())
        return wxNullPen;
    // Alpha is dropped; the toolkit pen is always opaque.
    wxPen pen(wxColour(Data()->m_colour.Red(), Data()->m_colour.Green(),
                       Data()->m_colour.Blue(), 255),
              Data()->m_width, wxPenStyle(Data()->m_style));
    pen.SetCap(wxPenCap(Data()->m_cap));
    pen.SetJoin(wxPenJoin(Data()->m_join));
    // The pool copy outlives this pen, so the toolkit pen stays valid after this pen's array is
    // freed or replaced.
    if (Data()->m_dash_count > 0 && Data()->m_dash)
        pen.SetDashes(Data()->m_dash_count, PooledDashes(Data()->m_dash_count, Data()->m_dash));
    return pen;
}

bool wxGenericPen::IsSameAs(const wxGenericPen& pen) const
{
    if (!Ok() || !pen.Ok())
        return false;
    const wxGenericPenRefData* a = Data();
    const wxGenericPenRefData* b = pen.Data();
    // The colours match when both are empty, or when both have all four bytes equal.
    const bool coloursEqual =
        (!a->m_colour.Ok() && !b->m_colour.Ok()) || a->m_colour.IsSameAs(b->m_colour);
    if (!coloursEqual || a->m_width != b->m_width || a->m_style != b->m_style ||
        a->m_cap != b->m_cap || a->m_join != b->m_join || a->m_dash_count != b->m_dash_count)
        return false;
    // With equal counts above zero both arrays exist, because SetDashes and the copy constructor
    // never store a positive count without an array.
    if (a->m_dash_count > 0)
        return std::memcmp(a->m_dash, b->m_dash, (size_t)a->m_dash_count * sizeof(wxDash)) == 0;
    return true;
}

bool wxGenericPen::operator==(const wxPen& pen) const
{
    if (!Ok() || !pen.IsOk())
        return false;
    // The toolkit pen is converted into its own data with an opaque colour.
    wxGenericPen other(pen);
    // GetColour returns a handle sharing other's colour data. Setting its alpha to this pen's
    // alpha writes into other, so IsSameAs then differs only on red, green, blue, width, style,
    // cap, join or dashes.
    other.GetColour().SetAlpha(GetColour().Alpha());
    return IsSameAs(other);
}
