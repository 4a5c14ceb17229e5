// A mark the plot control draws over its curves: a point, a segment, a line
// across the plot, a rectangle, a fixed-size ellipse or a bitmap, placed in
// plot coordinates. A reference-counted handle: copies share the data and
// setters change it for every holder.
#pragma once

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/object.h>

#include "plotkit/data/genericbrush.h"
#include "plotkit/data/genericpen.h"

// The kinds of mark; the marker drawer decides what each one looks like.
enum wxPlotMarkerType {
    wxPLOTMARKER_NONE = 0,
    wxPLOTMARKER_POINT = 1,       // at (x, y)
    wxPLOTMARKER_LINE = 2,        // from (x, y) to (x + width, y + height)
    wxPLOTMARKER_HORIZ_LINE = 3,  // at y across the whole width
    wxPLOTMARKER_VERT_LINE = 4,   // at x across the whole height
    wxPLOTMARKER_RECT = 6,        // a plot rectangle, or a pixel size at a point
    wxPLOTMARKER_ELLIPSE = 7,     // of a pixel size at a point
    wxPLOTMARKER_BITMAP = 8       // centred on a point
};

class wxPlotMarkerRefData : public wxObjectRefData {
public:
    wxPlotMarkerRefData() = default;
    // The copy shares the bitmap, pen and brush of the source.
    wxPlotMarkerRefData(const wxPlotMarkerRefData& data)
        : wxObjectRefData(),
          m_markerType(data.m_markerType),
          m_plotRect(data.m_plotRect),
          m_pixelSize(data.m_pixelSize),
          m_markerBitmap(data.m_markerBitmap),
          m_markerPen(data.m_markerPen),
          m_markerBrush(data.m_markerBrush)
    {
    }
    wxPlotMarkerRefData& operator=(const wxPlotMarkerRefData&) = delete;

    int m_markerType = wxPLOTMARKER_NONE;
    // A negative width or height stands for the whole visible range.
    wxRect2DDouble m_plotRect{0, 0, 0, 0};
    wxSize m_pixelSize{-1, -1};
    wxBitmap m_markerBitmap;
    wxGenericPen m_markerPen;
    wxGenericBrush m_markerBrush;
};

class wxPlotMarker : public wxObject {
public:
    wxPlotMarker() = default;
    wxPlotMarker(const wxPlotMarker& marker) : wxObject() { Ref(marker); }
    wxPlotMarker(int type, const wxRect2DDouble& rect, const wxSize& size,
                 const wxGenericPen& pen, const wxGenericBrush& brush = wxNullGenericBrush,
                 const wxBitmap& bitmap = wxNullBitmap)
    {
        Create(type, rect, size, pen, brush, bitmap);
    }
    wxPlotMarker(int type, const wxPoint2DDouble& point, const wxSize& size,
                 const wxGenericPen& pen, const wxGenericBrush& brush = wxNullGenericBrush)
    {
        Create(type, wxRect2DDouble(point.m_x, point.m_y, 0, 0), size, pen, brush, wxNullBitmap);
    }
    wxPlotMarker(const wxPoint2DDouble& point, const wxBitmap& bitmap)
    {
        Create(wxPLOTMARKER_BITMAP, wxRect2DDouble(point.m_x, point.m_y, 0, 0), wxSize(-1, -1),
               wxNullGenericPen, wxNullGenericBrush, bitmap);
    }
    virtual ~wxPlotMarker() = default;

    wxPlotMarker& operator=(const wxPlotMarker& marker)
    {
        if (m_refData != marker.m_refData)
            Ref(marker);
        return *this;
    }

    // Drops the current share and starts from fresh data; nothing is checked.
    void Create(int type, const wxRect2DDouble& rect, const wxSize& size,
                const wxGenericPen& pen, const wxGenericBrush& brush = wxNullGenericBrush,
                const wxBitmap& bitmap = wxNullBitmap);
    void Destroy() { UnRef(); }
    bool Ok() const { return m_refData != nullptr; }
    bool IsOk() const { return Ok(); }

    // Identity: whether both share the same data.
    bool operator==(const wxPlotMarker& marker) const { return m_refData == marker.m_refData; }
    bool operator!=(const wxPlotMarker& marker) const { return m_refData != marker.m_refData; }

    // A marker without data answers with neutral values; its setters do nothing.
    int GetMarkerType() const;
    void SetMarkerType(int type);
    wxRect2DDouble GetPlotRect() const;
    // A writable reference into the shared data. A marker without data hands
    // out a scratch rectangle, zeroed on every call, so what is written there
    // never reaches another empty marker.
    wxRect2DDouble& GetPlotRect();
    void SetPlotRect(const wxRect2DDouble& rect);
    wxPoint2DDouble GetPlotPosition() const;
    // Moves the rectangle, keeping its width and height.
    void SetPlotPosition(const wxPoint2DDouble& point);
    wxSize GetSize() const;
    void SetSize(const wxSize& size);
    wxGenericPen GetPen() const;
    void SetPen(const wxGenericPen& pen);
    wxGenericBrush GetBrush() const;
    void SetBrush(const wxGenericBrush& brush);
    wxBitmap GetBitmap() const;
    void SetBitmap(const wxBitmap& bitmap);

    void MakePointMarker(const wxPoint2DDouble& point, const wxGenericPen& pen)
    {
        Create(wxPLOTMARKER_POINT, wxRect2DDouble(point.m_x, point.m_y, 0, 0), wxSize(-1, -1),
               pen, wxNullGenericBrush, wxNullBitmap);
    }
    void MakeSegmentMarker(const wxRect2DDouble& rect, const wxGenericPen& pen)
    {
        Create(wxPLOTMARKER_LINE, rect, wxSize(-1, -1), pen, wxNullGenericBrush, wxNullBitmap);
    }
    void MakeYLineMarker(double y, const wxGenericPen& pen)
    {
        Create(wxPLOTMARKER_HORIZ_LINE, wxRect2DDouble(0, y, -1, 0), wxSize(-1, -1), pen,
               wxNullGenericBrush, wxNullBitmap);
    }
    void MakeXLineMarker(double x, const wxGenericPen& pen)
    {
        Create(wxPLOTMARKER_VERT_LINE, wxRect2DDouble(x, 0, 0, -1), wxSize(-1, -1), pen,
               wxNullGenericBrush, wxNullBitmap);
    }
    void MakeBoxMarker(const wxRect2DDouble& rect, const wxGenericPen& pen,
                       const wxGenericBrush& brush)
    {
        Create(wxPLOTMARKER_RECT, rect, wxSize(-1, -1), pen, brush, wxNullBitmap);
    }
    void MakeBoxMarkerAt(const wxPoint2DDouble& point, const wxSize& size,
                         const wxGenericPen& pen, const wxGenericBrush& brush)
    {
        Create(wxPLOTMARKER_RECT, wxRect2DDouble(point.m_x, point.m_y, 0, 0), size, pen, brush,
               wxNullBitmap);
    }
    void MakeDotMarker(const wxPoint2DDouble& point, const wxSize& size, const wxGenericPen& pen,
                       const wxGenericBrush& brush)
    {
        Create(wxPLOTMARKER_ELLIPSE, wxRect2DDouble(point.m_x, point.m_y, 0, 0), size, pen, brush,
               wxNullBitmap);
    }
    void MakeImageMarker(const wxPoint2DDouble& point, const wxBitmap& bitmap)
    {
        Create(wxPLOTMARKER_BITMAP, wxRect2DDouble(point.m_x, point.m_y, 0, 0), wxSize(-1, -1),
               wxNullGenericPen, wxNullGenericBrush, bitmap);
    }

protected:
    wxObjectRefData* CreateRefData() const override;
    wxObjectRefData* CloneRefData(const wxObjectRefData* data) const override;

private:
    wxPlotMarkerRefData* Data() const { return static_cast<wxPlotMarkerRefData*>(m_refData); }

    wxDECLARE_DYNAMIC_CLASS(wxPlotMarker);
};

WX_DECLARE_OBJARRAY(wxPlotMarker, wxArrayPlotMarker);
