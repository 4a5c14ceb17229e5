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
#include <wx/brush.h>
#include <wx/dynarray.h>
#include <wx/pen.h>
#include <wx/geometry.h>

#include <string>
#include <vector>

#include "plotkit/data/plotcurve.h"

class wxIntRangeSelection;
class wxPlotFunction;

// How FindIndexOfX and FindIndexOfY choose a point (any other value means
// the nearest point).
enum wxPlotDataFindMode {
    wxPLOTDATA_FIND_NEAREST = 0,
    wxPLOTDATA_FIND_BELOW = 1,  // at or below the value
    wxPLOTDATA_FIND_ABOVE = 2   // at or above the value
};

// The largest number of offsets FindBestXOffset tries: a search whose steps
// of the receiver's first x spacing would take more tries offsets that lie
// a whole number of those steps apart instead, as few of them as cover the
// receiver's x range within the bound.
enum { wxPLOTDATA_MAX_X_OFFSETS = 1000 };

enum wxPlotDataLoadOptions {
    wxPLOTDATA_KEEP_HEADER = 1,    // comment lines before the data become the header
    wxPLOTDATA_STOP_AT_BLANK = 16  // an empty line after the first point ends the data
};

enum wxPlotSymbolShape {
    wxPLOTSYMBOL_ELLIPSE = 0,
    wxPLOTSYMBOL_RECTANGLE = 1,
    wxPLOTSYMBOL_CROSS = 2,
    wxPLOTSYMBOL_PLUS = 3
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

    // The header lines as a file held them: the text each became and its
    // bytes. A header line whose text is still the same is written back as
    // those bytes, so that a file's header survives a load and a save
    // whatever its encoding (the text of a Latin-1 line and of the same line
    // in UTF-8 are alike).
    struct HeaderLine {
        wxString text;
        std::string bytes;
    };
    std::vector<HeaderLine> m_headerSource;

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
    // The rectangle of the finite points, from the extremes (not stale).
    wxRect2DDouble OwnRect() const;
    // Whether m_boundingRect is one a caller set: it is not the points' own.
    bool HoldsCallerRect() const;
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

    // --- Numerics -------------------------------------------------------------

    // In place over the points start .. end (end < 0: the last point); a
    // range of fewer than two points changes nothing. Scales work about the
    // offset: v = offset + scale * (v - offset).
    void ShiftX(double shift, int start = 0, int end = -1);
    void ShiftY(double shift, int start = 0, int end = -1);
    void ShiftXY(double shiftX, double shiftY, int start = 0, int end = -1);
    void ScaleX(double scale, double offset = 0, int start = 0, int end = -1);
    void ScaleY(double scale, double offset = 0, int start = 0, int end = -1);
    void ScaleXY(double scaleX, double scaleY, double offsetX = 0, double offsetY = 0,
                 int start = 0, int end = -1);
    void PowX(double power, int start = 0, int end = -1);
    void PowY(double power, int start = 0, int end = -1);
    void PowXY(double powerX, double powerY, int start = 0, int end = -1);

    // New data (empty on refusal); the receiver is not changed.
    // count points from x0 in steps of dx, y interpolated.
    wxPlotData Resample(double x0, double dx, int count) const;
    // Our values at the other's x inside both curves' common x range (the
    // other's point nearest the right edge excluded): between our points
    // around each x (on data out of order, our nearest point and its
    // neighbour in the arrays on that side); at an x several of our points
    // share, the value GetY gives. O((n + m) log n) in any order.
    wxPlotData ResampleAt(const wxPlotData& other) const;
    // The function of x added to (even modes) or multiplied into (odd modes)
    // x (modes 0, 2), y (1, 3) or the imaginary part (4, 5; data without one
    // count as 0 there). Where the formula is undefined the value is NaN.
    wxPlotData ApplyFunction(const wxPlotFunction& function, int mode) const;
    // a * y + b * (the other's y at the same x), strictly inside the other's
    // x range; 0 elsewhere.
    wxPlotData AddScaled(const wxPlotData& other, double a, double b) const;
    // Running mean over an odd window of 2 * (size / 2) + 1 points over the
    // points start .. start + count - 1 (count <= 0: to the end).
    wxPlotData MovingAverage(int size, int start = 0, int count = 0) const;
    wxPlotData AbsY() const;
    // The inner points of the slice moved onto the line between its ends.
    wxPlotData LinearizeRange(int start, int count = 0) const;

    // y[i] - y[i - 1] (not divided by the step), 0 at both ends.
    wxPlotData Differentiate() const;
    // Population standard deviation of y over a slice (count < 1: to the end).
    double GetStdDevY(int start = 0, int count = 0) const;
    // Standard deviation over a centred window of 2 * (size / 2) + 1 points;
    // 0 where the window does not fit.
    wxPlotData MovingStdDev(int size) const;
    // sqrt(sum of squared y differences) / (points matched) over start ..
    // end - 1 (end < 0: to the end); -1 when no point matched.
    double GetDifference(const wxPlotData& other, int start = 0, int end = -1) const;
    // Sum of the products of both curves' deviations from their moving
    // averages.
    double GetSmoothedDifference(const wxPlotData& other, int size, int start = 0,
                                 int end = -1) const;
    // The x shift of the other curve that gives the smallest GetDifference,
    // in steps of our first x spacing (or a whole multiple of it, so that
    // no more than wxPLOTDATA_MAX_X_OFFSETS shifts are tried). 0 when our
    // first two x give no step.
    double FindBestXOffset(const wxPlotData& other) const;

    // Transform of y (and the imaginary part) padded to a power of two by
    // repeating the last y; x of the result is i / (N * dx).
    wxPlotData FourierTransform(bool forward = true) const;
    // Magnitude of the forward transform divided by N.
    wxPlotData GetPowerSpectrum() const;
    // The filter factors as formulas of the frequency x; type: 0 step,
    // 1 Butterworth of order n, 2 Gaussian, 3 Fermi of width n.
    static wxString HighPassFilterText(double fc, int type, double n);
    static wxString LowPassFilterText(double fc, int type, double n);
    static wxString BandStopFilterText(double lo, double hi, int type, double n);
    static wxString BandPassFilterText(double lo, double hi, int type, double n);
    // The data with the factor applied to the magnitude of each frequency.
    wxPlotData HighPassFilter(double fc, int type = 0, double n = 1) const;
    wxPlotData LowPassFilter(double fc, int type = 0, double n = 1) const;
    wxPlotData BandStopFilter(double lo, double hi, int type = 0, double n = 1) const;
    wxPlotData BandPassFilter(double lo, double hi, int type = 0, double n = 1) const;

    // The transform weighed by the function of the magnitude of each bin's
    // frequency, transformed back.
    wxPlotData FilterByFunction(const wxPlotFunction& function) const;

    // Reorder the points (y and imaginary part travel with x, and so on);
    // points whose key is not a number go to the end.
    bool SortByX();
    bool SortByY();

    // --- Text files, symbols and the clipboard --------------------------------

    // Loads the file (see LoadFile).
    wxPlotData(const wxString& filename, int xcol = -1, int ycol = -1, int options = 0)
    {
        LoadFile(filename, xcol, ycol, options);
    }

    // Reads columns of numbers, one point per line. Negative columns let the
    // first data line decide, asking the user when it holds three or more
    // numbers; xcol == ycol takes x as the point's index. options:
    // wxPlotDataLoadOptions. False (receiver unchanged) when nothing was read.
    bool LoadFile(const wxString& filename, int xcol = -1, int ycol = -1, int options = 0);
    // Writes "x<separator>y" lines in the line-end mode of GetEOLMode; format
    // is a printf format taking one double (for example "%g").
    bool SaveFile(const wxString& filename, bool writeHeader = true,
                  const wxString& format = "%g");
    // Splits one line into numbers at commas, tabs and spaces; stops at a line
    // end or at the first token that strtod does not read whole. Stores at
    // most max + 1 values and returns how many it stored.
    static int ParseNumbers(double* values, const wxString& line, int max);

    wxString GetFilename() const;
    void SetFilename(const wxString& filename);
    wxString GetHeader() const;
    void SetHeader(const wxString& header);
    // The toolkit's text-output line-end modes: 0 native, 1 "\n", 2 "\r",
    // 3 "\r\n".
    int GetEOLMode() const;
    void SetEOLMode(int mode);
    wxString GetDataSeparator() const;
    void SetDataSeparator(const wxString& separator);

    // state: wxPlotPenType (anything else means normal).
    wxBitmap GetSymbol(int state = wxPLOTPEN_NORMAL) const;
    void SetSymbol(const wxBitmap& bitmap, int state = wxPLOTPEN_NORMAL);
    void SetSymbol(int shape, int state, int width, int height, const wxPen& pen = *wxBLACK_PEN,
                   const wxBrush& brush = *wxBLACK_BRUSH);
    // A width x height bitmap with the shape (wxPlotSymbolShape) drawn on a
    // white background that its mask makes transparent.
    static wxBitmap MakeSymbolBitmap(int shape, int state, int width, int height,
                                     const wxPen& pen = *wxBLACK_PEN,
                                     const wxBrush& brush = *wxBLACK_BRUSH);

    // The points stay in this process; the clipboard holds a stamp that
    // tells whether it still holds our copy.
    bool CopyToClipboard();
    static wxPlotData PasteFromClipboard();

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

    wxPlotDataRefData* PlotData() const { return static_cast<wxPlotDataRefData*>(m_refData); }

private:
    // Keeps the header lines' bytes beside their text.
    friend bool wxPlotDataLoadFile(wxPlotData& data, const wxString& filename, int xcol, int ycol,
                                   int options, class wxPlotDataFilePrompt& prompt,
                                   size_t blockSize);

    wxDECLARE_DYNAMIC_CLASS(wxPlotData);
};

extern const wxPlotData wxNullPlotData;
