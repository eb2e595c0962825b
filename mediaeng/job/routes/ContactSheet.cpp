/*
 * Builds RGB24 grids of pictures. Start allocates a black sheet sized from the cell size. Add
 * scales each picture, centred, into the next cell in reading order, and Take hands the sheet back
 * and resets the count. The scaler draws straight into the sheet at the cell's offset.
 */
#include "mediaeng/job/routes/ContactSheet.h"
#include <algorithm>
#include <cstring>

namespace mediaeng::job {

bool CContactSheet::Start(int cellWidth, int cellHeight)
{
    // The first picture fixes the cell size; later sheets reuse it.
    if (m_cellW == 0) {
        m_cellW = cellWidth;
        m_cellH = cellHeight;
    }
    m_sheet = av::MakeFrame();
    if (!m_sheet) return false;
    m_sheet->format = AV_PIX_FMT_RGB24;
    m_sheet->width = m_cellW * m_cols;
    m_sheet->height = m_cellH * m_rows;
    if (av_frame_get_buffer(m_sheet.get(), 0) < 0) return false;
    // Cleared row by row because linesize may be larger than width times three.
    for (int y = 0; y < m_sheet->height; ++y) std::memset(m_sheet->data[0] + y * m_sheet->linesize[0], 0, size_t(m_sheet->width) * 3);
    m_used = 0;
    return true;
}

bool CContactSheet::Add(const AVFrame* rgb)
{
    if (!rgb || rgb->width <= 0 || rgb->height <= 0) return false;
    // A new sheet starts when there is none or the current one is full.
    if ((!m_sheet || Full()) && !Start(rgb->width, rgb->height)) return false;
    // A 320x180 cell with a 640x480 picture gives min(0.5, 0.375) = 0.375, so the picture is
    // 240x180 at an x offset of (320-240)/2 = 40.
    const double scale = std::min(double(m_cellW) / rgb->width, double(m_cellH) / rgb->height);
    const int w = std::max(1, int(rgb->width * scale + 0.5)), h = std::max(1, int(rgb->height * scale + 0.5));
    const int col = m_used % m_cols, row = m_used / m_cols;
    const int x = col * m_cellW + (m_cellW - w) / 2, y = row * m_cellH + (m_cellH - h) / 2;
    if (rgb->format != AV_PIX_FMT_RGB24 || !m_scaler.Scale(*rgb, *m_sheet, x, y, w, h, SWS_BICUBIC)) return false;
    ++m_used;
    return true;
}

av::FramePtr CContactSheet::Take()
{
    m_used = 0;
    return std::move(m_sheet);
}

}  // namespace mediaeng::job
