// Point data: n points as parallel C-heap arrays of x and y (and optionally
// the imaginary parts of y), shared by reference like every kit curve.
//
// Two facts about the points are cached in the shared data because the
// drawers and the look-ups rely on them on every redraw and mouse move: the
// bounding rectangle of the finite points and whether x never decreases (which
// allows bisection). Every edit keeps both true to the data; code that writes
// through GetXArray/GetYArray calls UpdateBoundingRect afterwards.
#pragma once

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/geometry.h>

#include "plotkit/data/plotcurve.h"

class wxIntRangeSelection;

// How FindIndexOfX and FindIndexOfY choose a point (any other value means
// the nearest point).
enum wxPlotDataFindMode {
    wxPLOTDATA_FIND_NEAREST = 0,
    wxPLOTDATA_FIND_BELOW = 1,  // at or below the value
    wxPLOTDATA_FIND_ABOVE = 2   // at or above the value
};

class wxPlotDataRefData : public wxPlotCurveRefData {
public:
    wxPlotDataRefData();
    // A deep copy: its own arrays, even of lent ones; no client data.
    wxPlotDataRefData(const wxPlotDataRefData& data);
    ~wxPlotDataRefData() override;
    wxPlotDataRefData& operator=(const wxPlotDataRefData&) = delete;

    // Frees the arrays the data own and leaves no points.
    void Destroy();
    // Replaces the arrays by owned copies of the source's.
    void CopyArrays(const wxPlotDataRefData& source);
    // The curve part (rectangle, pens, options) and the symbols.
    void CopyData(const wxPlotDataRefData& source);

    int m_count = 0;
    double* m_x = nullptr;
    double* m_y = nullptr;
    double* m_imag = nullptr;  // always owned by the data
    bool m_static = false;     // x and y are lent: never freed or reallocated
    bool m_xOrdered = false;

    wxBitmap m_normalSymbol;
    wxBitmap m_activeSymbol;
    wxBitmap m_selectedSymbol;

    // Bookkeeping behind the two cached facts, so that single edits keep
    // them true without a pass over all points.
    // The extremes of the finite points (valid when m_hasFinite).
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    bool m_hasFinite = false;
    // An edit removed a point from an edge: the extremes (and the rectangle)
    // are recomputed before they are next read, so read the rectangle through
    // GetBoundingRect, not from m_boundingRect.
    bool m_extentStale = false;
    // How many indices i break the order: x[i] is NaN or below x[i - 1].
    int m_xDisorder = 0;
    // The points were made for the caller to fill: x counts as not ordered
    // until a full recalculation has seen the values.
    bool m_xUnchecked = false;

    // Recomputes everything from the points.
    void Recalculate();
    // Recomputes the extremes (and the rectangle) when an edit left them stale.
    void RefreshBoundingRect() override;
    // Writes the rectangle from the extremes.
    void StoreRect();
    // Keeps the extremes true when one point changes from (oldX, oldY) to
    // (newX, newY); marks them stale when an edge may have moved inward.
    void ExtentChanged(double oldX, double oldY, double newX, double newY);
    // Widens the extremes to hold the finite point (x, y).
    void Include(double x, double y);
    // How many indices first .. last + 1 break the order of x.
    int DisorderAround(int first, int last) const;
};

class wxPlotData : public wxPlotCurve {
public:
    wxPlotData() {}
    // Adopts x and y (allocated with malloc) unless staticData lends them.
    wxPlotData(double* x, double* y, int count, bool staticData = false)
    {
        Create(x, y, count, staticData);
    }
    wxPlotData(const wxPlotCurve& curve, double x0, double dx, int count)
    {
        CreateFromCurve(curve, x0, dx, count);
    }
    // Shares the other's data.
    wxPlotData(const wxPlotData& data) : wxPlotCurve() { Create(data); }
    wxPlotData(int count, bool zero = true) { Create(count, zero); }
    ~wxPlotData() override {}

    wxPlotData& operator=(const wxPlotData& data)
    {
        if (m_refData != data.m_refData)
            Ref(data);
        return *this;
    }
    bool operator==(const wxPlotData& data) const { return m_refData == data.m_refData; }
    bool operator!=(const wxPlotData& data) const { return m_refData != data.m_refData; }

    // --- Creation and copying -------------------------------------------------

    // Shares the other's data; false (receiver unchanged) unless it is Ok.
    bool Create(const wxPlotData& data);
    // Adopts the arrays (or borrows them when staticData); the same array for
    // x and y is taken apart into two. False for count <= 0 or a null array.
    bool Create(double* x, double* y, int count, bool staticData = false);
    // count points at (0, 0).
    bool Create(int count, bool zero = true);
    // Samples a curve from x0 in steps of dx; values that are not finite
    // become 0.
    bool CreateFromCurve(const wxPlotCurve& curve, double x0, double dx, int count);
    void Destroy() { UnRef(); }

    // Points present.
    bool Ok() const override;

    int GetCount() const;
    double* GetXArray() const;
    double* GetYArray() const;
    double* GetImagArray() const;

    // Pens and options (and the rectangle of the receiver's own points).
    bool CopyCurveSettings(const wxPlotData& source);
    // Independent arrays copied from source (which may share the receiver's
    // data); with copyAll also the pens and options.
    bool Copy(const wxPlotData& source, bool copyAll = false);
    // Grows or shrinks the arrays; lent arrays are first copied into owned
    // ones. New entries are 0.
    bool Resize(int count, bool zero = true);

    // --- Editing and the bounding rectangle ----------------------------------

    void SetPoint(int index, double x, double y);
    void SetPoint(int index, const wxPoint2DDouble& point) { SetPoint(index, point.m_x, point.m_y); }
    void SetXValue(int index, double x);
    void SetYValue(int index, double y);
    // Ranges as (start, count); a negative count reaches to the last point.
    void SetXValues(int start, int count, double x);
    void SetYValues(int start, int count, double y);
    void SetXStepValues(int start, int count, double x_start, double dx);
    void SetYStepValues(int start, int count, double y_start, double dy);
    // Grows to count points, the new ones in steps of dx from the last x, at y.
    bool ExtendTo(int count, double dx, double y);
    // Adopts an array of GetCount() imaginary parts (allocated with malloc),
    // or drops them for null.
    void SetImagArray(double* imag);

    // Recomputes the bounding rectangle and the x-ordered flag.
    virtual void UpdateBoundingRect();
    bool IsXOrdered() const;

    // New point data; the receiver is never changed, empty data on refusal.
    wxPlotData GetSlice(int start, int count) const;
    wxPlotData InsertPoints(const wxPlotData& source, int index) const;
    wxPlotData AppendPoints(const wxPlotData& source) const;
    wxPlotData RemovePoints(int start, int count) const;

    // --- Look-up, interpolation, statistics ----------------------------------

    double GetXValue(int index) const;
    double GetYValue(int index) const;
    wxPoint2DDouble GetPoint(int index) const;

    // mode: wxPlotDataFindMode.
    int FindIndexOfX(double x, int mode = wxPLOTDATA_FIND_NEAREST) const;
    int FindIndexOfY(double y, int mode = wxPLOTDATA_FIND_NEAREST) const;
    // The point nearest to (x, y) among those within xRange of x (all points
    // for 0).
    int FindIndexOfXY(double x, double y, double xRange = 0) const;

    // The straight-line value between the points around x; flat beyond the
    // ends.
    double GetY(double x) const override;

    double GetMeanY(int start, int count) const;
    // Extremes and means over the selected index ranges; returns the number
    // of points counted. The point outputs hold two doubles (x, y).
    int GetYStatistics(const wxIntRangeSelection& ranges, double* minPoint, double* maxPoint,
                       double* meanPoint, int* xMinIndex, int* xMaxIndex, int* yMinIndex,
                       int* yMaxIndex) const;
    // Indices where the curve meets the level y.
    wxArrayInt FindCrossings(double y) const;
    int IndexOfMinY(int start = 0, int end = -1) const;
    int IndexOfMaxY(int start = 0, int end = -1) const;

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

    wxPlotDataRefData* PlotData() const { return static_cast<wxPlotDataRefData*>(m_refData); }

private:
    wxDECLARE_DYNAMIC_CLASS(wxPlotData);
};

extern const wxPlotData wxNullPlotData;
