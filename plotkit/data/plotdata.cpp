// Point data: storage, creation, copying, editing and the cached extent.
#include "plotkit/data/plotdata.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

const wxPlotData wxNullPlotData;

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotData, wxPlotCurve);

namespace {

bool IsFinitePoint(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Whether [a, a + na) and [b, b + nb) share memory.
bool Overlap(const double* a, int na, const double* b, int nb)
{
    const std::uintptr_t pa = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t pb = reinterpret_cast<std::uintptr_t>(b);
    return pa < pb + std::uintptr_t(nb) * sizeof(double) && pb < pa + std::uintptr_t(na) * sizeof(double);
}

bool Overlap(const double* a, const double* b, int n)
{
    return Overlap(a, n, b, n);
}

// Whether count values from p lie in an array that d owns (and frees when it
// goes): 1 inside one, -1 partly (reading them would leave the array), 0 not.
int HeldBy(const wxPlotDataRefData* d, const double* p, int count)
{
    if (!d || d->m_count <= 0)
        return 0;
    const double* owned[3] = {d->m_static ? nullptr : d->m_x, d->m_static ? nullptr : d->m_y, d->m_imag};
    for (const double* a : owned) {
        if (!a || !Overlap(p, count, a, d->m_count))
            continue;
        const std::uintptr_t pp = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t pa = reinterpret_cast<std::uintptr_t>(a);
        const bool inside = pp >= pa && count <= d->m_count &&
                            (pp - pa) / sizeof(double) <= std::uintptr_t(d->m_count - count);
        return inside ? 1 : -1;
    }
    return 0;
}

double* AllocCopy(const double* source, int count)
{
    double* copy = static_cast<double*>(std::malloc(size_t(count) * sizeof(double)));
    if (copy)
        std::memcpy(copy, source, size_t(count) * sizeof(double));
    return copy;
}

double* AllocZeros(int count)
{
    return static_cast<double*>(std::calloc(size_t(count), sizeof(double)));
}

// A width or height of finite extremes can still overflow.
double Span(double lo, double hi)
{
    const double d = hi - lo;
    return std::isfinite(d) ? d : DBL_MAX;
}

}  // namespace

// ----------------------------------------------------------------------------
// wxPlotDataRefData

wxPlotDataRefData::wxPlotDataRefData()
    : m_normalSymbol(wxPlotSymbolNormal),
      m_activeSymbol(wxPlotSymbolActive),
      m_selectedSymbol(wxPlotSymbolSelected)
{
}

wxPlotDataRefData::wxPlotDataRefData(const wxPlotDataRefData& data)
    : wxPlotCurveRefData(),
      m_normalSymbol(wxPlotSymbolNormal),
      m_activeSymbol(wxPlotSymbolActive),
      m_selectedSymbol(wxPlotSymbolSelected)
{
    CopyArrays(data);
    CopyData(data);
    Recalculate();
}

wxPlotDataRefData::~wxPlotDataRefData()
{
    Destroy();
}

void wxPlotDataRefData::Destroy()
{
    if (!m_static) {
        std::free(m_x);
        std::free(m_y);
    }
    // The imaginary parts are always the data's own, lent x and y or not.
    std::free(m_imag);
    m_count = 0;
    m_x = m_y = m_imag = nullptr;
    m_xOrdered = false;
    m_minX = m_maxX = m_minY = m_maxY = 0;
    m_hasFinite = false;
    m_extentStale = false;
    m_xDisorder = 0;
    m_xUnchecked = false;
    Changed();
}

void wxPlotDataRefData::CopyArrays(const wxPlotDataRefData& source)
{
    if (&source == this)
        return;
    Destroy();
    m_static = false;
    if (source.m_count <= 0 || !source.m_x || !source.m_y)
        return;
    const int n = source.m_count;
    m_x = AllocCopy(source.m_x, n);
    m_y = AllocCopy(source.m_y, n);
    if (source.m_imag)
        m_imag = AllocCopy(source.m_imag, n);
    if (!m_x || !m_y || (source.m_imag && !m_imag)) {
        Destroy();
        return;
    }
    m_count = n;
    m_xOrdered = source.m_xOrdered;
    m_minX = source.m_minX;
    m_maxX = source.m_maxX;
    m_minY = source.m_minY;
    m_maxY = source.m_maxY;
    m_hasFinite = source.m_hasFinite;
    m_extentStale = source.m_extentStale;
    m_xDisorder = source.m_xDisorder;
    m_xUnchecked = source.m_xUnchecked;
    Changed();
}

void wxPlotDataRefData::CopyData(const wxPlotDataRefData& source)
{
    wxPlotCurveRefData::CopyData(source);
    if (&source != this) {
        m_normalSymbol = source.m_normalSymbol;
        m_activeSymbol = source.m_activeSymbol;
        m_selectedSymbol = source.m_selectedSymbol;
        m_headerSource = source.m_headerSource;
    }
}

void wxPlotDataRefData::Recalculate()
{
    m_hasFinite = false;
    m_extentStale = false;
    m_xDisorder = 0;
    m_xUnchecked = false;
    m_minX = m_maxX = m_minY = m_maxY = 0;
    for (int i = 0; i < m_count; ++i) {
        const double x = m_x[i], y = m_y[i];
        if (i == 0 ? std::isnan(x) : !(m_x[i - 1] <= x))
            ++m_xDisorder;
        if (IsFinitePoint(x, y))
            Include(x, y);
    }
    m_xOrdered = m_xDisorder == 0;
    StoreRect();
}

void wxPlotDataRefData::RefreshBoundingRect()
{
    if (m_extentStale)
        Recalculate();
}

wxRect2DDouble wxPlotDataRefData::OwnRect() const
{
    if (!m_hasFinite)
        return wxNullPlotBounds;
    return wxRect2DDouble(m_minX, m_minY, Span(m_minX, m_maxX), Span(m_minY, m_maxY));
}

void wxPlotDataRefData::StoreRect()
{
    m_boundingRect = OwnRect();
    Changed();
}

bool wxPlotDataRefData::HoldsCallerRect() const
{
    // A pending recalculation means the rectangle is the points' own.
    return !m_extentStale && !(m_boundingRect == OwnRect());
}

void wxPlotDataRefData::ExtentChanged(double oldX, double oldY, double newX, double newY)
{
    if (m_extentStale)
        return;
    const bool newFinite = IsFinitePoint(newX, newY);
    if (IsFinitePoint(oldX, oldY)) {
        // The old point may have been the only one on an edge; unless the new
        // point holds that edge, the extent may shrink.
        const bool lost = (oldX == m_minX && !(newFinite && newX <= m_minX))
            || (oldX == m_maxX && !(newFinite && newX >= m_maxX))
            || (oldY == m_minY && !(newFinite && newY <= m_minY))
            || (oldY == m_maxY && !(newFinite && newY >= m_maxY));
        if (lost) {
            m_extentStale = true;
            Changed();
            return;
        }
    }
    if (newFinite)
        Include(newX, newY);
}

void wxPlotDataRefData::Include(double x, double y)
{
    if (!m_hasFinite) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_hasFinite = true;
        return;
    }
    if (x < m_minX)
        m_minX = x;
    else if (x > m_maxX)
        m_maxX = x;
    if (y < m_minY)
        m_minY = y;
    else if (y > m_maxY)
        m_maxY = y;
}

int wxPlotDataRefData::DisorderAround(int first, int last) const
{
    int bad = 0;
    const int end = last + 1 < m_count ? last + 1 : m_count - 1;
    for (int i = first; i <= end; ++i) {
        if (i == 0 ? std::isnan(m_x[0]) : !(m_x[i - 1] <= m_x[i]))
            ++bad;
    }
    return bad;
}

namespace {

// Runs assign(i) for every index first .. last and keeps the extent and the
// order of x true to the new values.
template <class Assign>
void EditPoints(wxPlotDataRefData* d, int first, int last, bool changesX, Assign assign)
{
    const int before = changesX ? d->DisorderAround(first, last) : 0;
    for (int i = first; i <= last; ++i) {
        const double oldX = d->m_x[i], oldY = d->m_y[i];
        assign(i);
        d->ExtentChanged(oldX, oldY, d->m_x[i], d->m_y[i]);
    }
    if (changesX) {
        d->m_xDisorder += d->DisorderAround(first, last) - before;
        d->m_xOrdered = d->m_xDisorder == 0 && !d->m_xUnchecked;
    }
    if (!d->m_extentStale)
        d->StoreRect();
}

// The index range (start, count) of the range setters, or false when it
// does not lie within the points.
bool ResolveRange(int n, int start, int& count)
{
    if (count == 0)
        return false;
    if (start < 0 || start > n - 1)
        return false;
    if (count < 0)
        count = n - start;
    // Compared as a count, not as an end index: start + count may overflow.
    return count <= n - start;
}

}  // namespace

// ----------------------------------------------------------------------------
// wxPlotData: creation and copying

wxObjectRefData* wxPlotData::CreateRefData() const
{
    return new wxPlotDataRefData;
}

wxObjectRefData* wxPlotData::CloneRefData(const wxObjectRefData* data) const
{
    return new wxPlotDataRefData(*static_cast<const wxPlotDataRefData*>(data));
}

bool wxPlotData::Ok() const
{
    return m_refData && PlotData()->m_count > 0;
}

bool wxPlotData::Create(const wxPlotData& data)
{
    if (!data.Ok())
        return false;
    // The caches are always true to the points, so sharing costs nothing.
    if (m_refData != data.m_refData)
        Ref(data);
    return true;
}

bool wxPlotData::Create(double* x, double* y, int count, bool staticData)
{
    if (count <= 0 || !x || !y)
        return false;

    // Arrays the receiver's data already hold (GetXArray and friends) go when
    // the receiver lets go of its data, or stay shared with another handle:
    // adopting them as they are would mean a use after free or two owners.
    wxPlotDataRefData* old = m_refData ? PlotData() : nullptr;
    const int heldX = HeldBy(old, x, count), heldY = HeldBy(old, y, count);
    if (heldX < 0 || heldY < 0)
        return false;  // count reaches past the end of the held array
    bool handOver = false, copyX = false, copyY = false, lent = staticData;
    if (heldX || heldY) {
        // The sole holder giving its own x and y back: they simply change
        // hands. Anything else gets copies the new data own.
        handOver = !staticData && old->GetRefCount() == 1 &&
                   ((x == old->m_x && y == old->m_y) || (x == old->m_y && y == old->m_x));
        copyX = copyY = !handOver;
        lent = false;
    } else if (Overlap(x, y, count)) {
        // One block cannot be two arrays: it would be freed twice, and an
        // edit of x would change y behind the cached extent's back.
        if (!staticData && x != y)
            return false;  // not two heap blocks: nothing could free them
        copyX = staticData;
        copyY = true;
        lent = false;
    }

    double* ownX = copyX ? AllocCopy(x, count) : x;
    double* ownY = copyY ? AllocCopy(y, count) : y;
    if (!ownX || !ownY) {
        if (copyX)
            std::free(ownX);
        if (copyY)
            std::free(ownY);
        return false;
    }
    if (handOver) {
        old->m_x = old->m_y = nullptr;
        old->m_count = 0;
    }

    wxPlotDataRefData* d = new wxPlotDataRefData;
    AdoptRefData(d);
    d->m_x = ownX;
    d->m_y = ownY;
    d->m_count = count;
    d->m_static = lent;
    d->Recalculate();
    return true;
}

bool wxPlotData::Create(int count, bool WXUNUSED(zero))
{
    if (count <= 0)
        return false;
    // Always zero-filled: a value nobody wrote must not drive the extent.
    double* x = AllocZeros(count);
    double* y = AllocZeros(count);
    if (!x || !y) {
        std::free(x);
        std::free(y);
        UnRef();
        return false;
    }
    wxPlotDataRefData* d = new wxPlotDataRefData;
    AdoptRefData(d);
    d->m_x = x;
    d->m_y = y;
    d->m_count = count;
    // All points at (0, 0), the extent the origin. The caller is about to
    // write the values: bisecting them before UpdateBoundingRect has seen
    // them could skip points, so they do not count as ordered yet.
    d->m_hasFinite = true;
    d->m_xDisorder = 0;
    d->m_xUnchecked = true;
    d->m_xOrdered = false;
    d->StoreRect();
    return true;
}

bool wxPlotData::CreateFromCurve(const wxPlotCurve& curve, double x0, double dx, int count)
{
    if (!curve.Ok() || !std::isfinite(x0) || !std::isfinite(dx))
        return false;
    // Built apart and taken over at the end: the curve may be this very data.
    wxPlotData result;
    if (!result.Create(count, false)) {
        if (count > 0)
            UnRef();
        return false;
    }
    // Point data out of order would pass over all their points for every
    // sample; Resample takes the same steps and answers as GetY does, all at
    // once. A class of its own may answer GetY otherwise: it is asked itself.
    wxPlotData sampled;
    const wxPlotData* data = dynamic_cast<const wxPlotData*>(&curve);
    if (data && typeid(*data) == typeid(wxPlotData) && !data->IsXOrdered())
        sampled = data->Resample(x0, dx, count);
    const double* sampledY = sampled.Ok() ? sampled.GetYArray() : nullptr;
    wxPlotDataRefData* d = result.PlotData();
    double x = x0;
    for (int i = 0; i < count; ++i) {
        if (std::isfinite(x)) {
            const double y = sampledY ? sampledY[i] : curve.GetY(x);
            d->m_x[i] = x;
            d->m_y[i] = std::isfinite(y) ? y : 0.0;
        } else {
            d->m_x[i] = 0.0;
            d->m_y[i] = 0.0;
        }
        x += dx;
    }
    d->Recalculate();
    Ref(result);
    return true;
}

int wxPlotData::GetCount() const
{
    return Ok() ? PlotData()->m_count : 0;
}

double* wxPlotData::GetXArray() const
{
    return Ok() ? PlotData()->m_x : nullptr;
}

double* wxPlotData::GetYArray() const
{
    return Ok() ? PlotData()->m_y : nullptr;
}

double* wxPlotData::GetImagArray() const
{
    return Ok() ? PlotData()->m_imag : nullptr;
}

bool wxPlotData::CopyCurveSettings(const wxPlotData& source)
{
    if (!Ok() || !source.Ok())
        return false;
    wxPlotDataRefData* d = PlotData();
    d->wxPlotCurveRefData::CopyData(*source.PlotData());
    // The header's bytes travel with the header option.
    if (d != source.PlotData())
        d->m_headerSource = source.PlotData()->m_headerSource;
    // Pens and options come across; the rectangle stays that of our points.
    if (!d->m_extentStale)
        d->StoreRect();
    return true;
}

bool wxPlotData::Copy(const wxPlotData& source, bool copyAll)
{
    if (!source.Ok())
        return false;
    // Keep the source alive: it may share the receiver's data.
    const wxPlotData keep(source);
    const wxPlotDataRefData* s = keep.PlotData();
    const int n = s->m_count;

    wxPlotData result;
    if (!result.Create(n, false)) {
        UnRef();
        return false;
    }
    wxPlotDataRefData* d = result.PlotData();
    std::memcpy(d->m_x, s->m_x, size_t(n) * sizeof(double));
    std::memcpy(d->m_y, s->m_y, size_t(n) * sizeof(double));
    if (s->m_imag) {
        d->m_imag = AllocCopy(s->m_imag, n);
        if (!d->m_imag) {
            UnRef();
            return false;
        }
    }
    if (copyAll)
        result.CopyCurveSettings(keep);
    d->Recalculate();
    Ref(result);
    return true;
}

bool wxPlotData::Resize(int count, bool WXUNUSED(zero))
{
    if (!Ok() || count <= 0)
        return false;
    wxPlotDataRefData* d = PlotData();
    const int old = d->m_count;
    if (count == old)
        return true;
    const int kept = count < old ? count : old;
    const size_t bytes = size_t(count) * sizeof(double);

    bool failed = false;
    if (d->m_static) {
        // Lent arrays are never reallocated: the data move into arrays of
        // their own and stop borrowing.
        double* x = static_cast<double*>(std::malloc(bytes));
        double* y = static_cast<double*>(std::malloc(bytes));
        if (x && y) {
            std::memcpy(x, d->m_x, size_t(kept) * sizeof(double));
            std::memcpy(y, d->m_y, size_t(kept) * sizeof(double));
            d->m_x = x;
            d->m_y = y;
            d->m_static = false;
        } else {
            std::free(x);
            std::free(y);
            failed = true;
        }
    } else {
        // Each pointer is stored as soon as it is reallocated, so a later
        // failure frees only what the data really hold.
        if (double* x = static_cast<double*>(std::realloc(d->m_x, bytes)))
            d->m_x = x;
        else
            failed = true;
        if (!failed) {
            if (double* y = static_cast<double*>(std::realloc(d->m_y, bytes)))
                d->m_y = y;
            else
                failed = true;
        }
    }
    if (!failed && d->m_imag) {
        if (double* im = static_cast<double*>(std::realloc(d->m_imag, bytes)))
            d->m_imag = im;
        else
            failed = true;
    }
    if (failed) {
        // Other holders must not keep a count that no longer fits the arrays.
        d->Destroy();
        UnRef();
        return false;
    }
    // New entries are always zero: the extent is recomputed over them.
    for (int i = old; i < count; ++i) {
        d->m_x[i] = 0.0;
        d->m_y[i] = 0.0;
        if (d->m_imag)
            d->m_imag[i] = 0.0;
    }
    d->m_count = count;
    d->Recalculate();
    return true;
}

// ----------------------------------------------------------------------------
// Editing

namespace {

bool StrictlyInside(const wxRect2DDouble& r, double x, double y)
{
    return r.m_x < x && x < r.m_x + r.m_width && r.m_y < y && y < r.m_y + r.m_height;
}

// Widens r to hold v along one axis (left/width or bottom/height).
void Widen(double& edge, double& span, double v)
{
    if (v < edge) {
        span += edge - v;
        edge = v;
    } else if (v > edge + span) {
        span = v - edge;
    }
}

// After a single edit of a point that moved from (oldX, oldY) to (x, y):
// a rectangle the caller set (held) survives the edit while the edit cannot
// have pulled one of its edges inward, and only grows to take the new point;
// otherwise the points' own rectangle, already kept by the edit, stays. A
// point that is not finite never widens a rectangle. byPoint: the edit set
// both values (SetPoint), else one of them.
void KeepCallerRect(wxPlotDataRefData* d, wxRect2DDouble held, double oldX, double oldY,
                    double x, double y, bool byPoint, bool changedX)
{
    const bool finite = IsFinitePoint(x, y);
    bool keep;
    if (d->m_count == 1) {
        keep = finite;
        if (changedX || byPoint)
            held.m_x = x;
        if (!changedX || byPoint)
            held.m_y = y;
    } else if (byPoint) {
        keep = StrictlyInside(held, oldX, oldY);
        if (keep && finite) {
            Widen(held.m_x, held.m_width, x);
            Widen(held.m_y, held.m_height, y);
        }
    } else {
        // One value: only a new value beyond the rectangle keeps it (grown);
        // one within may have left an edge, so the points' own rectangle.
        const double v = changedX ? x : y;
        const double lo = changedX ? held.m_x : held.m_y;
        const double span = changedX ? held.m_width : held.m_height;
        keep = finite && (v < lo || v > lo + span);
        if (keep) {
            if (changedX)
                Widen(held.m_x, held.m_width, v);
            else
                Widen(held.m_y, held.m_height, v);
        }
    }
    if (!keep)
        return;
    // Settle a recalculation the edit left pending, so that it cannot
    // overwrite the rectangle later.
    d->RefreshBoundingRect();
    d->m_boundingRect = held;
    d->Changed();
}

// One edit of the point at index through assign, keeping a caller's
// rectangle where it may stay.
template <class Assign>
void EditOnePoint(wxPlotDataRefData* d, int index, bool byPoint, bool changedX, Assign assign)
{
    const bool held = d->HoldsCallerRect();
    const wxRect2DDouble rect = d->m_boundingRect;
    const double oldX = d->m_x[index], oldY = d->m_y[index];
    EditPoints(d, index, index, byPoint || changedX, assign);
    if (held)
        KeepCallerRect(d, rect, oldX, oldY, d->m_x[index], d->m_y[index], byPoint, changedX);
}

}  // namespace

void wxPlotData::SetPoint(int index, double x, double y)
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return;
    wxPlotDataRefData* d = PlotData();
    EditOnePoint(d, index, true, true, [&](int i) {
        d->m_x[i] = x;
        d->m_y[i] = y;
    });
}

void wxPlotData::SetXValue(int index, double x)
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return;
    wxPlotDataRefData* d = PlotData();
    EditOnePoint(d, index, false, true, [&](int i) { d->m_x[i] = x; });
}

void wxPlotData::SetYValue(int index, double y)
{
    if (!Ok() || index < 0 || index >= PlotData()->m_count)
        return;
    wxPlotDataRefData* d = PlotData();
    EditOnePoint(d, index, false, false, [&](int i) { d->m_y[i] = y; });
}

void wxPlotData::SetXValues(int start, int count, double x)
{
    if (!Ok() || !ResolveRange(PlotData()->m_count, start, count))
        return;
    wxPlotDataRefData* d = PlotData();
    EditPoints(d, start, start + count - 1, true, [&](int i) { d->m_x[i] = x; });
}

void wxPlotData::SetYValues(int start, int count, double y)
{
    if (!Ok() || !ResolveRange(PlotData()->m_count, start, count))
        return;
    wxPlotDataRefData* d = PlotData();
    EditPoints(d, start, start + count - 1, false, [&](int i) { d->m_y[i] = y; });
}

void wxPlotData::SetXStepValues(int start, int count, double x_start, double dx)
{
    if (!Ok() || !ResolveRange(PlotData()->m_count, start, count))
        return;
    wxPlotDataRefData* d = PlotData();
    EditPoints(d, start, start + count - 1, true,
               [&](int i) { d->m_x[i] = x_start + (i - start) * dx; });
}

void wxPlotData::SetYStepValues(int start, int count, double y_start, double dy)
{
    if (!Ok() || !ResolveRange(PlotData()->m_count, start, count))
        return;
    wxPlotDataRefData* d = PlotData();
    EditPoints(d, start, start + count - 1, false,
               [&](int i) { d->m_y[i] = y_start + (i - start) * dy; });
}

bool wxPlotData::ExtendTo(int count, double dx, double y)
{
    if (!Ok())
        return false;
    const int old = PlotData()->m_count;
    const double lastX = PlotData()->m_x[old - 1];
    if (!Resize(count, false))
        return false;
    if (count > old) {
        SetYValues(old, -1, y);
        // The new points continue one step beyond the last one, so no x
        // repeats.
        SetXStepValues(old, -1, lastX + dx, dx);
    }
    UpdateBoundingRect();
    return true;
}

void wxPlotData::SetImagArray(double* imag)
{
    if (!Ok())
        return;
    wxPlotDataRefData* d = PlotData();
    if (imag == d->m_imag)
        return;  // freeing it first would leave us holding freed memory
    if (imag && (Overlap(imag, d->m_x, d->m_count) || Overlap(imag, d->m_y, d->m_count))) {
        // Already held as x or y (owned or lent): keep a copy of our own.
        imag = AllocCopy(imag, d->m_count);
        if (!imag)
            return;
    }
    std::free(d->m_imag);
    d->m_imag = imag;
}

void wxPlotData::UpdateBoundingRect()
{
    if (Ok())
        PlotData()->Recalculate();
}

bool wxPlotData::IsXOrdered() const
{
    return Ok() && PlotData()->m_xOrdered;
}

// ----------------------------------------------------------------------------
// New point data from slices and joins

namespace {

// Fresh data of count points (with an imaginary array when asked for), or an
// empty handle.
wxPlotData MakeData(int count, bool withImag)
{
    wxPlotData data;
    if (!data.Create(count, false))
        return wxPlotData();
    if (withImag) {
        double* imag = AllocZeros(count);
        if (!imag)
            return wxPlotData();
        data.SetImagArray(imag);
    }
    return data;
}

void CopyPoints(const wxPlotData& from, int fromIndex, wxPlotData& to, int toIndex, int count)
{
    if (count <= 0)
        return;
    const size_t bytes = size_t(count) * sizeof(double);
    std::memcpy(to.GetXArray() + toIndex, from.GetXArray() + fromIndex, bytes);
    std::memcpy(to.GetYArray() + toIndex, from.GetYArray() + fromIndex, bytes);
    if (to.GetImagArray() && from.GetImagArray())
        std::memcpy(to.GetImagArray() + toIndex, from.GetImagArray() + fromIndex, bytes);
}

}  // namespace

wxPlotData wxPlotData::GetSlice(int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start > n)
        return wxPlotData();
    if (count < 1)
        count = n - start;
    if (count < 1 || count > n - start)
        return wxPlotData();
    wxPlotData result = MakeData(count, GetImagArray() != nullptr);
    if (!result.Ok())
        return result;
    CopyPoints(*this, start, result, 0, count);
    result.UpdateBoundingRect();
    result.CopyCurveSettings(*this);
    return result;
}

wxPlotData wxPlotData::InsertPoints(const wxPlotData& source, int index) const
{
    if (!Ok() || !source.Ok())
        return wxPlotData();
    const int n = GetCount(), m = source.GetCount();
    if (index < 0 || index > n)
        return wxPlotData();
    wxPlotData result = MakeData(n + m, GetImagArray() && source.GetImagArray());
    if (!result.Ok())
        return result;
    CopyPoints(*this, 0, result, 0, index);
    CopyPoints(source, 0, result, index, m);
    CopyPoints(*this, index, result, index + m, n - index);
    result.UpdateBoundingRect();
    result.CopyCurveSettings(*this);
    return result;
}

wxPlotData wxPlotData::AppendPoints(const wxPlotData& source) const
{
    return InsertPoints(source, GetCount());
}

wxPlotData wxPlotData::RemovePoints(int start, int count) const
{
    if (!Ok())
        return wxPlotData();
    const int n = GetCount();
    if (start < 0 || start > n)
        return wxPlotData();
    if (count < 1)
        count = n - start;
    if (count > n - start)
        return wxPlotData();
    const int remaining = n - count;
    wxPlotData result = MakeData(remaining, GetImagArray() != nullptr);
    if (!result.Ok())
        return result;
    CopyPoints(*this, 0, result, 0, start);
    CopyPoints(*this, start + count, result, start, n - start - count);
    result.UpdateBoundingRect();
    result.CopyCurveSettings(*this);
    return result;
}
