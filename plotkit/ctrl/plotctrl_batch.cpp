// Curves an embedder draws itself, a call at a time, sharing one picture.
#include "plotkit/ctrl/plotctrl.h"

#include "plotkit/ctrl/private/plotdrawpass.h"

wxPlotCtrl::CurveBatch::CurveBatch(wxPlotCtrl& plot, wxDC* dc, const wxRect& rect)
    : m_pass(new wxPlotDrawPass(plot, dc))
{
    // (Begun by the first curve: until then the context is the caller's.)
    if (dc)
        m_pass->ShareCanvasFromNextCurve(rect);
}

wxPlotCtrl::CurveBatch::~CurveBatch()
{
    // The pass's end puts its picture on the context and gives the control
    // its pass before back.
}

void wxPlotCtrl::CurveBatch::Flush()
{
    // The next curve begins another picture.
    m_pass->EndSharedCanvas();
}
