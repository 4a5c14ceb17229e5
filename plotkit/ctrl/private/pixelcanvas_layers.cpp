// The pieces held back and laid later: their layers (one a pen, mark and
// clipping), and their laying, the latest in order and the rest under them,
// in bands of rows on threads when there are many.
#include "plotkit/ctrl/private/pixelcanvas.h"

#include "plotkit/ctrl/private/canvascaches.h"
#include "plotkit/ctrl/private/linerasterizer.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using namespace dcraster;

namespace {

// How many pieces are held back at a time, and how many areas' worth of the
// latest are laid in order (see kUnderAfterAreas beside the drawing).
const double kInOrderAreas = 3.0;
const size_t kMaxDeferred = size_t(1) << 18;

// Pieces held back are laid in bands of rows side by side when there are
// this many: each band looks at every piece, so a few thousand would not pay
// for the threads; nor would more than kMaxBands bands, or bands thinner
// than kMinBandRows. Set by bench/plotdrawer_bench's BM_Golden1e7Lines and
// BM_Clear1e6Dots rows (wall time against process CPU time).
const size_t kBandedPieces = 16384;
const int kMinBandRows = 32;
const unsigned kMaxBands = 8;
int s_layBands = 0;

// The cores this process may run on (a container or `taskset` may allow
// fewer than the machine has).
unsigned UsableCores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads joined when the object goes, however it goes.
struct JoiningThreads {
    std::vector<std::thread> threads;
    ~JoiningThreads()
    {
        for (std::thread& thread : threads)
            thread.join();
    }
};

} // namespace

wxDCPixelCanvas::LayBandsScope::LayBandsScope(int bands) : wxDCSwitchScope(s_layBands, std::max(bands, 0)) {}

bool wxDCPixelCanvas::Defer(bool mark, int x0, int y0, int x1, int y1, bool whole)
{
    if (m_deferred.capacity() == 0 && !m_caches->deferredInUse) {
        // The room of earlier drawings, without new pages to touch.
        m_deferred.swap(m_caches->deferred);
        m_caches->deferredInUse = true;
        m_ownsDeferred = true;
    }
    try {
        InjectFault(kFaultDefer);
        if (m_layer < 0)
            m_layer = FindLayer();
        m_deferred.push_back(Op{ mark, m_layer, x0, y0, x1, y1, whole });
    } catch (const std::bad_alloc&) {
        // No room to hold it back: the caller draws it as it comes, after
        // what is held back.
        return false;
    }
    if (m_deferred.size() >= kMaxDeferred)
        LayDeferred();
    return true;
}

int wxDCPixelCanvas::FindLayer()
{
    PenAndBrush& current = m_pens[size_t(m_penIndex)];
    if (current.layer >= 0 && current.layerLimits == m_limits && current.layerMark == m_markPixels)
        return current.layer;
    // The few pens of a drawing come back again and again.
    static const std::vector<wxDCMarkPixel> noMark;
    const std::vector<wxDCMarkPixel>& pixels = m_markPixels ? *m_markPixels : noMark;
    const int markReach = m_markPixels ? m_markReach : 0;
    auto same = [&](const Layer& l) {
        return l.shape == m_shape && l.dash.get() == m_dash && l.rgb == m_rgb && l.limits == m_limits &&
               l.markReach == markReach &&
               l.mark.size() == pixels.size() &&
               std::equal(l.mark.begin(), l.mark.end(), pixels.begin(),
                          [](const wxDCMarkPixel& a, const wxDCMarkPixel& b) {
                              return a.dx == b.dx && a.dy == b.dy && a.rgb == b.rgb;
                          });
    };
    const auto found = std::find_if(m_layers.begin(), m_layers.end(), same);
    const int layer = int(found - m_layers.begin());
    if (found == m_layers.end())
        m_layers.push_back(Layer{ m_shape, current.dash, m_rgb, m_limits, pixels,
                                  m_markPixels ? current.markPlaces : MarkPlaces(), markReach, m_penIndex });
    current.layer = layer;
    current.layerLimits = m_limits;
    current.layerMark = m_markPixels;
    return layer;
}

void wxDCPixelCanvas::LayDeferred()
{
    if (m_deferred.empty())
        return;
    int bands = s_layBands;
    if (bands == 0) {
        const unsigned cores = UsableCores();
        bands = m_deferred.size() < kBandedPieces || cores < 2
                    ? 1
                    : int(std::min<long long>(std::min(cores, kMaxBands), m_bounds.height / kMinBandRows));
    }
    bands = std::min(bands, m_bounds.height);
    // What laying needs beyond the pieces' arrays is had before a pixel
    // changes; without it the pieces go on the device context as they came.
    bool prepared = false;
    try {
        prepared = PrepareLaying(bands);
    } catch (const std::bad_alloc&) {
    }
    if (!prepared)
        DrawDeferredDirectly();
    else if (bands > 1)
        LayInBands(bands);
    else
        LayOps(m_deferred, m_layers);
    m_deferred.clear();
    m_layers.clear();
    m_layer = -1;
    for (PenAndBrush& pen : m_pens)
        pen.layer = -1;
}

bool wxDCPixelCanvas::PrepareLaying(int bands)
{
    InjectFault(kFaultPrepare);
    // The spans of steep steps are made before (the bands share the tables
    // and change nothing of them), and the rasterisers get room for the
    // largest pen's outline.
    size_t vertices = 0;
    for (const Layer& layer : m_layers) {
        LineShape* shape = layer.shape;
        vertices = std::max(vertices, shape->penVertices.size());
        for (int dx = -kSteepDx; dx <= kSteepDx; ++dx)
            for (int dy = -kMaxStepDy; dy <= kMaxStepDy; ++dy)
                m_caches->rasterizer.MakeStep(*shape, dx, dy);
    }
    m_caches->rasterizer.Reserve(vertices);
    std::vector<std::unique_ptr<LineRasterizer>>& rasterizers = m_caches->bandRasterizers;
    while (bands > 1 && rasterizers.size() < size_t(bands))
        rasterizers.push_back(std::make_unique<LineRasterizer>());
    for (int b = 0; b < bands && bands > 1; ++b)
        rasterizers[size_t(b)]->Reserve(vertices);
    return true;
}

void wxDCPixelCanvas::LayInBands(int bands)
{
    // Bands of equal rows. (Cut at equal shares of the pieces' rows, the
    // middle bands grow thin, and what a piece costs every band it meets
    // outweighs the balance gained.)
    std::vector<std::unique_ptr<wxDCPixelCanvas>> parts;
    for (int b = 0; b < bands; ++b) {
        const int top = int((long long)m_bounds.height * b / bands);
        const int bottom = int((long long)m_bounds.height * (b + 1) / bands);
        parts.push_back(std::unique_ptr<wxDCPixelCanvas>(
            new wxDCPixelCanvas(*this, top, bottom, m_caches->bandRasterizers[size_t(b)].get())));
    }
    // A band that fails leaves its rows as they were (a band has its memory
    // before it changes a pixel): no thread's failure ends the program, and
    // the calling thread lays what the others left, after it has joined
    // them all.
    std::vector<char> laid(size_t(bands), 0);
    std::atomic<int> next{ 0 };
    auto work = [&](bool helper) {
        for (int b; (b = next++) < bands;) {
            try {
                if (helper)
                    InjectFault(kFaultBandThread);
                parts[size_t(b)]->LayOps(m_deferred, m_layers);
                laid[size_t(b)] = 1;
            } catch (const std::exception&) {
                return;  // out of memory here: leave the rest to the others
            }
        }
    };
    {
        const int threads = int(std::min<unsigned>(unsigned(bands), UsableCores()));
        JoiningThreads helpers;
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.threads.emplace_back(work, true);
            } catch (const std::exception&) {
                break;  // no more threads: this one lays the rest
            }
        }
        try {
            InjectFault(kFaultCallingThread);
            work(false);
        } catch (const std::exception&) {
        }
    }
    for (int b = 0; b < bands; ++b)
        if (!laid[size_t(b)])
            parts[size_t(b)]->LayOps(m_deferred, m_layers);
    for (const auto& part : parts)
        TakeBand(*part);
    ForgetTiles();
}

void wxDCPixelCanvas::TakeBand(const wxDCPixelCanvas& part)
{
    m_piecesUnder += part.m_piecesUnder;
    m_piecesPassed += part.m_piecesPassed;
    m_tileScans += part.m_tileScans;
    if (part.m_x1 < part.m_x0)
        return;
    const int top = part.m_bounds.y - m_bounds.y;
    if (m_x1 < m_x0) {
        m_x0 = part.m_x0;
        m_x1 = part.m_x1;
        m_y0 = part.m_y0 + top;
        m_y1 = part.m_y1 + top;
    } else {
        m_x0 = std::min(m_x0, part.m_x0);
        m_x1 = std::max(m_x1, part.m_x1);
        m_y0 = std::min(m_y0, part.m_y0 + top);
        m_y1 = std::max(m_y1, part.m_y1 + top);
    }
}

double wxDCPixelCanvas::ShareOfRows(const Op& op, const std::vector<Layer>& layers) const
{
    const Layer& layer = layers[size_t(op.pen)];
    const long long reach = op.mark ? layer.markReach : layer.shape->reach;
    const long long top = std::min(op.y0, op.mark ? op.y0 : op.y1) - reach - (long long)m_bounds.y;
    const long long bottom = std::max(op.y0, op.mark ? op.y0 : op.y1) + reach - (long long)m_bounds.y;
    const long long in = std::min(bottom, (long long)m_bounds.height - 1) - std::max(top, 0LL) + 1;
    return in <= 0 ? 0.0 : double(in) / double(bottom - top + 1);
}

size_t wxDCPixelCanvas::InOrderFrom(const std::vector<Op>& ops, const std::vector<Layer>& layers) const
{
    // The latest pieces, as many as cover the canvas a few times over, are
    // laid in order: nothing would be saved under them yet.
    size_t first = ops.size();
    const double enough = kInOrderAreas * double(m_bounds.width) * double(m_bounds.height);
    for (double pixels = 0; first > 0 && pixels < enough;) {
        const Op& op = ops[--first];
        const double in = ShareOfRows(op, layers);
        if (in == 0)
            continue;
        const Layer& layer = layers[size_t(op.pen)];
        const long long length = std::max(std::llabs((long long)op.x1 - op.x0), std::llabs((long long)op.y1 - op.y0));
        pixels += in * (op.mark ? double(layer.mark.size()) : double(length + 1) * std::max(layer.shape->width, 1));
    }
    return first;
}

bool wxDCPixelCanvas::AllocateCover()
{
    // (In tiles here: the pen's full tiles are kept in words of them.)
    try {
        InjectFault(kFaultCover);
        const long long tileStride = (m_bounds.width + 7) / 8, tileRows = (m_bounds.height + 7) / 8;
        const long long blockStride = (tileStride + 7) / 8, blockRows = (tileRows + 7) / 8;
        m_coverBits.assign(size_t(tileStride * tileRows), 0);
        m_coverFull.assign(size_t(TileStride() * tileRows), 0);
        m_coverBlocks.assign(size_t(blockStride * blockRows), 0);
        m_coverBlockRows.assign(size_t((blockStride + 63) / 64 * blockRows), 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void wxDCPixelCanvas::LayOps(const std::vector<Op>& ops, const std::vector<Layer>& layers)
{
    LineShape* const shape = m_shape;
    const DashPattern* const dash = m_dash;
    const unsigned rgb = m_rgb;
    const wxRect limits = m_limits;
    const size_t width = size_t(m_bounds.width);
    // Laid back to front only with the room to tell taken pixels; without it
    // every piece is laid in order, which gives the same pixels.
    size_t first = InOrderFrom(ops, layers);
    if (first > 0 && !AllocateCover())
        first = 0;
    // Pixels laid before lie under all the pieces held back: for a while
    // they are told apart by their alpha. (Laid pixels are opaque: 0xFE
    // marks them, 0xFF restores them.)
    const bool hadContent = m_x0 <= m_x1;
    if (hadContent)
        for (int y = m_y0; y <= m_y1; ++y) {
            unsigned* row = m_pixels + size_t(y) * width;
            for (int x = m_x0; x <= m_x1; ++x)
                row[x] ^= unsigned(row[x] != 0) << 24;
        }
    ForgetTiles();
    for (size_t i = first; i < ops.size(); ++i)
        if (!m_band || ShareOfRows(ops[i], layers) > 0)
            LayOp(ops[i], layers);
    ForgetTiles();
    if (first > 0) {
        LayUnder(ops, layers, first);
    } else if (hadContent) {
        for (int y = m_y0; y <= m_y1; ++y) {
            unsigned* row = m_pixels + size_t(y) * width;
            for (int x = m_x0; x <= m_x1; ++x)
                row[x] |= unsigned(row[x] != 0) << 24;
        }
    }
    m_shape = shape;
    m_dash = dash;
    m_rgb = rgb;
    m_limits = limits;
}

void wxDCPixelCanvas::LayUnder(const std::vector<Op>& ops, const std::vector<Layer>& layers, size_t count)
{
    // The first `count` pieces go under the others, the last first. What
    // those took is read off the picture (and what lay before gets its
    // alpha back).
    const size_t width = size_t(m_bounds.width);
    const long long tileStride = (m_bounds.width + 7) / 8, tileRows = (m_bounds.height + 7) / 8;
    const long long blockStride = (tileStride + 7) / 8, blockRows = (tileRows + 7) / 8;
    const int xEnd = std::min(m_x1 | 7, m_bounds.width - 1);
    for (int y = m_y0; y <= m_y1; ++y) {
        unsigned* row = m_pixels + size_t(y) * width;
        uint64_t* bits = m_coverBits.data() + size_t(y >> 3) * size_t(tileStride);
        const int shift = (y & 7) * 8;
        for (int x0 = m_x0 & ~7; x0 <= xEnd; x0 += 8) {
            unsigned taken = 0;
            for (int k = 0; k < 8 && x0 + k <= xEnd; ++k) {
                const unsigned p = row[x0 + k];
                taken |= unsigned((p >> 24) == 0xFFu) << k;
                row[x0 + k] = p | (unsigned(p != 0) << 24);
            }
            bits[x0 >> 3] |= uint64_t(taken) << shift;
        }
    }
    // What lies beyond the bounds is never laid: it counts as taken.
    UnderLayer::SetBeyond(m_coverBits, tileStride, tileRows, m_bounds.width, m_bounds.height);
    UnderLayer::SetBeyond(m_coverBlocks, blockStride, blockRows, tileStride, tileRows);
    const UnderLayer under{ m_pixels,           m_bounds.width,       m_bounds.height,
                            m_coverBits.data(), m_coverFull.data(),   TileStride(),
                            tileStride,         m_coverBlocks.data(), blockStride,
                            m_coverBlockRows.data(), (blockStride + 63) / 64 };
    for (long long ty = 0; ty < tileRows; ++ty)
        for (long long tx = 0; tx < tileStride; ++tx)
            under.Take(tx, ty, 0);  // the full ones become known
    m_under = &under;
    for (size_t i = count; i-- > 0;)
        if (!m_band || ShareOfRows(ops[i], layers) > 0)
            LayOp(ops[i], layers);
    m_under = nullptr;
}
