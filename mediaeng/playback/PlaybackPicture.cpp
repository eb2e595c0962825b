#include "mediaeng/playback/PlaybackPicture.h"
#include "mediaeng/av/PackedScale.h"
#include <cstring>

namespace mediaeng::playback {

HRESULT CPlaybackPicture::Convert(const AVFrame* frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0) return E_INVALIDARG;
    if (!m_sws || frame->width != m_srcWidth || frame->height != m_srcHeight || frame->format != m_srcFormat) {
        m_sws.reset(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_sws) return E_FAIL;
        m_srcWidth = frame->width;
        m_srcHeight = frame->height;
        m_srcFormat = frame->format;
        m_header = BITMAPINFOHEADER{};
        m_header.biWidth = frame->width;
        m_header.biHeight = frame->height;
        m_header.biSizeImage = DibStride(frame->width, 24) * static_cast<DWORD>(frame->height);
        // With its rows walked backwards, libswscale's wide stores pass the
        // buffer's end: the padding takes them.
        if (!m_data.Resize(m_header.biSizeImage)) {
            m_sws.reset();
            return E_OUTOFMEMORY;
        }
        std::memset(m_data.data(), 0, m_data.size());
    }
    const int h = frame->height;
    const int stride = static_cast<int>(DibStride(frame->width, 24));
    // Bottom-up: the first picture row goes into the last buffer row.
    uint8_t* first = m_data.data() + static_cast<size_t>(stride) * static_cast<size_t>(h - 1);
    if (!av::ScalePacked(m_sws.get(), frame, first, -stride, 3, true, m_roomy)) return E_FAIL;
    return S_OK;
}

}  // namespace mediaeng::playback
