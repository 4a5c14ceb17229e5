// The canvas's tiles known full: where a dense drawing of one pen comes back
// over pixels already of its colour, the rows of long lines there are passed
// over (see LineRasterizer's FillParallel).
#include "plotkit/ctrl/private/pixelcanvas.h"

#include <algorithm>
#include <new>

long long wxDCPixelCanvas::TileStride() const
{
    return ((m_bounds.width + 7) / 8 + 63) / 64;
}

long long wxDCPixelCanvas::BlockStride() const
{
    return (m_bounds.width + 63) / 64;
}

void wxDCPixelCanvas::UnfillTiles(long long left, long long top, long long right, long long bottom)
{
    const long long stride = TileStride(), columns = (m_bounds.width + 7) / 8, rows = (m_bounds.height + 7) / 8;
    const long long tx0 = std::max(0LL, (left - m_bounds.x) / 8), tx1 = std::min(columns - 1, (right - m_bounds.x) / 8);
    const long long ty0 = std::max(0LL, (top - m_bounds.y) / 8), ty1 = std::min(rows - 1, (bottom - m_bounds.y) / 8);
    for (long long ty = ty0; ty <= ty1; ++ty)
        for (long long tx = tx0; tx <= tx1; ++tx) {
            m_fullTiles[size_t(ty * stride + tx / 64)] &= ~(1ULL << (tx % 64));
            m_fullBlocks[size_t((ty / 8) * BlockStride() + tx / 8)] = 0;
        }
}

void wxDCPixelCanvas::ForgetTiles()
{
    m_tilesValue = 0;
    m_rowsSinceScan = 0;
}

void wxDCPixelCanvas::ScanTiles()
{
    // Which tiles of the covered box hold nothing but the pen's colour; the
    // tiles cut by the bounds' far edges never count as full.
    m_rowsSinceScan = 0;
    ++m_tileScans;

    const unsigned value = 0xFF000000u | m_rgb;
    const long long stride = TileStride(), rows = (m_bounds.height + 7) / 8;
    const long long blockStride = BlockStride();
    try {
        m_fullTiles.assign(size_t(stride * rows), 0);
        m_fullBlocks.assign(size_t(blockStride * ((rows + 7) / 8)), 0);
    } catch (const std::bad_alloc&) {
        ForgetTiles();
        return;  // the rows are written, full or not
    }
    m_tilesValue = value;
    if (m_x1 < m_x0)
        return;
    const size_t width = size_t(m_bounds.width);
    for (long long ty = m_y0 / 8; ty * 8 + 8 <= m_bounds.height && ty * 8 <= m_y1; ++ty)
        for (long long tx = m_x0 / 8; tx * 8 + 8 <= m_bounds.width && tx * 8 <= m_x1; ++tx) {
            bool full = true;
            for (long long y = ty * 8; y < ty * 8 + 8 && full; ++y) {
                const unsigned* row = m_pixels + size_t(y) * width + size_t(tx * 8);
                for (int x = 0; x < 8; ++x)
                    full = full && row[x] == value;
            }
            if (full)
                m_fullTiles[size_t(ty * stride + tx / 64)] |= 1ULL << (tx % 64);
        }

    // A block is full when its 64 tiles are.
    for (long long by = m_y0 / 64; by * 64 + 64 <= m_bounds.height && by * 64 <= m_y1; ++by)
        for (long long bx = m_x0 / 64; bx * 64 + 64 <= m_bounds.width && bx * 64 <= m_x1; ++bx) {
            // Its tiles are eight bits of a word in each of eight rows.
            bool full = true;
            for (long long ty = by * 8; ty < by * 8 + 8 && full; ++ty)
                full = ((m_fullTiles[size_t(ty * stride + bx / 8)] >> (bx % 8 * 8)) & 0xFF) == 0xFF;
            m_fullBlocks[size_t(by * blockStride + bx)] = full;
        }
}
