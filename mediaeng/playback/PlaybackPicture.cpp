#include "mediaeng/playback/PlaybackPicture.h"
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
    const int w = frame->width, h = frame->height;
    const int stride = static_cast<int>(DibStride(w, 24));
    // libswscale leaves a row's last pixels unconverted when the row has no
    // room for its last block of pixels: such widths go through rows with
    // room, then a row's bytes at a time into the picture.
    const bool roomy = stride >= FFALIGN(w, av::kPixelBlock) * 3;
    uint8_t* dst[4] = {};
    int dstStride[4] = {};
    if (roomy) {
        // Bottom-up: write the first picture row into the last buffer row and walk back.
        dst[0] = m_data.data() + static_cast<size_t>(stride) * static_cast<size_t>(h - 1);
        dstStride[0] = -stride;
    } else {
        dstStride[0] = av::PixelStride(w, 3);
        if (!m_roomy.Resize(static_cast<size_t>(dstStride[0]) * static_cast<size_t>(h))) return E_OUTOFMEMORY;
        dst[0] = m_roomy.data();
    }
    const int rows = sws_scale(m_sws.get(), frame->data, frame->linesize, 0, h, dst, dstStride);
    if (rows != h) return E_FAIL;
    if (!roomy)
        for (int y = 0; y < h; ++y)
            std::memcpy(m_data.data() + static_cast<size_t>(stride) * static_cast<size_t>(h - 1 - y),
                        m_roomy.data() + static_cast<size_t>(dstStride[0]) * static_cast<size_t>(y),
                        static_cast<size_t>(w) * 3);
    return S_OK;
}

}  // namespace mediaeng::playback
