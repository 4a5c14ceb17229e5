// Private to the plot kit: the curve drawer walks a sampled curve's
// columns with it, and answers for its pan by walking them in both views.
#pragma once

#include <wx/geometry.h>

#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/ctrl/plottransform.h"

class wxPlotCurve;
class wxDoubleRangeSelection;

// What a sampled curve draws into one pixel column: the segment from the
// column before, cut to the area, and whether the column is selected (its
// pen, and a dot at its end unless the cut moved the end).
struct wxPlotCurveColumn
{
    int clip;          // wxCLIPLINE_ bits; wxCLIPLINE_REJECT: no segment
    int row0, row1;    // rows at the column before and at this one
    bool selected;

    bool HasDot() const { return selected && clip != wxCLIPLINE_REJECT && (clip & wxCLIPLINE_END) == 0; }
};

// A sampled curve walked column by column as its drawer draws it, from
// column `begin` on; the first column of the area starts from its own value,
// every other one from the column before. `clip` is the whole area in plot
// units; the selection (may be null) holds plot x ranges.
class wxPlotCurveColumns
{
public:
    wxPlotCurveColumns(const wxPlotCurve* curve, const wxPlotTransform& xf, const wxRect2DDouble& clip,
                       const wxDoubleRangeSelection* selection, int areaX, int begin);
    // The column after the one returned last (the first: column begin).
    wxPlotCurveColumn Next();

private:
    const wxPlotCurve* m_curve;
    const wxPlotTransform m_xf;
    const wxRect2DDouble m_clip;
    const wxDoubleRangeSelection* m_selection;
    int m_column;
    double m_x, m_y;  // the column before, plot units
};
