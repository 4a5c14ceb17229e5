#include "plotkit/ctrl/plotdrawer.h"

#include "plotkit/ctrl/private/dcfastpath.h"
#include "plotkit/ctrl/private/plotpan.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/data/plotcurve.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotDrawerKey, wxPlotDrawerBase);

namespace {

// Room left of the text for the sample line, its gap and a border, at the
// screen's scale.
const int kSampleRoom = 30;

} // namespace

wxPlotDrawerKey::wxPlotDrawerKey(wxPlotCtrl* owner)
    : wxPlotDrawerBase(owner),
      m_font(*wxNORMAL_FONT),
      m_fontColour(0, 0, 0, 255),
      m_keyPosition(100, 100),
      m_keyInside(true),
      m_border(5),
      m_keyLineWidth(20),
      m_keyLineMargin(5)
{
}

void wxPlotDrawerKey::Draw(wxDC* WXUNUSED(dc), bool WXUNUSED(refresh))
{
}

wxPlotDrawerKey::Layout wxPlotDrawerKey::LayOut(wxDC* dc, const wxString& keyString) const
{
    Layout l;
    wxFont font = m_font;
    if (font.IsOk()) {
        if (m_fontScale != 1.0)
            font.SetPointSize(wxPlotScaledPointSize(font.GetPointSize(), m_fontScale));
        dc->SetFont(font);
    }

    // The sample line's length and gap, and the room kept for them at the
    // left, belong to the text layout and follow the font scale, so that at a
    // printer's resolution they keep their proportion to the text; only the
    // line's width follows the pen scale.
    l.lineLength = wxPlotRoundHalfAway(m_keyLineWidth * m_fontScale);
    l.lineGap = wxPlotRoundHalfAway(m_keyLineMargin * m_fontScale);
    const int leftRoom = wxPlotRoundHalfAway(kSampleRoom * m_fontScale);

    wxCoord w = 0, h = 0, lineHeight = 0;
    dc->GetMultiLineTextExtent(keyString, &w, &h, &lineHeight);
    l.w = w;
    l.h = h;
    l.lineHeight = lineHeight;

    const wxRect& r = m_dcRect;
    l.x = wxPlotClampToPixel(r.width * (m_keyPosition.x * 0.01)) + kSampleRoom;
    l.y = r.height - wxPlotClampToPixel(r.height * (m_keyPosition.y * 0.01));

    if (m_keyInside) {
        // The same margin on the right as at the top and bottom; the left
        // limit leaves room for the sample lines.
        l.x = std::min(l.x, r.width - l.w - m_border);
        l.x = std::max(l.x, leftRoom);
        l.y = std::max(l.y, m_border);
        l.y = std::min(l.y, r.height - l.h - m_border);
    }
    return l;
}

wxPen wxPlotDrawerKey::SamplePen(const wxPlotCurve* curve) const
{
    wxPen pen = curve->GetPen(wxPLOTPEN_NORMAL).ToPen();
    // A curve without a usable pen still gets a visible sample.
    if (!pen.IsOk())
        pen = wxPlotCurve::GetDefaultPen(wxPLOTPEN_NORMAL).ToPen();
    if (!pen.IsOk())
        pen = *wxBLACK_PEN;
    if (m_penScale != 1.0)
        pen.SetWidth(wxPlotClampToPixel(pen.GetWidth() * m_penScale));
    if (pen.GetWidth() <= 2)
        pen.SetWidth(3);
    return pen;
}

wxRect wxPlotDrawerKey::GetInkBox(wxDC* dc, const wxString& keyString) const
{
    if (!dc || !m_owner || keyString.empty())
        return wxRect();
    const Layout l = LayOut(dc, keyString);
    dc->SetFont(wxNullFont);
    int reach = 0;
    for (int i = 0; i < m_owner->GetCurveCount(); ++i)
        if (const wxPlotCurve* curve = m_owner->GetCurve(i))
            reach = std::max(reach, SamplePen(curve).GetWidth());
    // Text may lean a pixel or two past its extent; the samples' caps reach
    // half their width past their ends.
    reach += 4;
    return wxRect(l.x - l.lineLength - l.lineGap - reach, l.y - reach, l.lineLength + l.lineGap + l.w + 2 * reach,
                  l.h + 2 * reach);
}

void wxPlotDrawerKey::Draw(wxDC* dc, const wxString& keyString)
{
    if (!dc || !m_owner || keyString.empty())
        return;

    const Layout l = LayOut(dc, keyString);
    const int x = l.x, y = l.y, lineLength = l.lineLength, lineGap = l.lineGap, lineHeight = l.lineHeight;
    dc->SetTextForeground(wxColour(m_fontColour.Red(), m_fontColour.Green(), m_fontColour.Blue()));

    // Drawn over a piece of the area, the dashed samples must come out as
    // over the whole area; otherwise the lines are plain toolkit lines.
    const wxRect area = m_owner->GetAreaClientRect();
    wxRect clip;
    std::unique_ptr<wxDCFastPath> path;
    if (dc->GetClippingBox(clip) && !clip.Contains(area)) {
        path.reset(new wxDCFastPath(dc));
        path->SetArea(area);
        path->SetPieceWatch(GetPieceWatch(dc));
    }

    wxString rest = keyString;
    int ty = y;
    for (int i = 0; !rest.empty(); ++i) {
        const int nl = rest.Find('\n');
        wxString line = nl == wxNOT_FOUND ? rest : rest.Left(nl);
        rest = nl == wxNOT_FOUND ? wxString() : rest.Mid(nl + 1);
        line.Trim(true).Trim(false);
        if (line.empty())
            break;

        if (const wxPlotCurve* curve = m_owner->GetCurve(i)) {
            dc->SetPen(SamplePen(curve));
            const int ly = ty + lineHeight / 2;
            if (path)
                path->Line(x - lineLength - lineGap, ly, x - lineGap, ly);
            else
                dc->DrawLine(x - lineLength - lineGap, ly, x - lineGap, ly);
        }

        dc->DrawText(line, x, ty);
        ty += lineHeight;
    }

    dc->SetPen(wxNullPen);
    dc->SetFont(wxNullFont);
}

void wxPlotDrawerKey::AnswerPan(const wxString& keyString, const wxPlotPan& pan, wxPlotPanDamage& damage) const
{
    // A context for the text's size, set up as the area's is: text under
    // other font options takes fonts the process has not loaded yet, which
    // cost a fresh window's first pan motion several times a motion's time.
    wxBitmap measure(1, 1);
    wxMemoryDC dc(measure);
    wxDCFastPath::NoAntialias(dc);
    const wxRect ink = GetInkBox(&dc, keyString);
    damage.AddMoved(ink, ink, pan);
}
