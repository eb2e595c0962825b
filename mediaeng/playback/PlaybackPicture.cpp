#include "mediaeng/playback/PlaybackPicture.h"
#include "mediaeng/av/PackedScale.h"
#include <cstring>

namespace mediaeng::playback {

namespace {
constexpr uint8_t kPictureBackground = 255;  // white, as picture outputs flatten
}

HRESULT CPlaybackPicture::Convert(const AVFrame* frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0) return E_INVALIDARG;
    if (!mediaeng::HasAlpha(static_cast<AVPixelFormat>(frame->format))) return ConvertOpaque(*frame);
    const av::FramePtr flat = m_flattener.Flatten(*frame, kPictureBackground);
    return flat ? ConvertOpaque(*flat) : E_OUTOFMEMORY;
}

HRESULT CPlaybackPicture::ConvertOpaque(const AVFrame& frame)
{
    SwsContext* sws = m_scaler.For(frame, AV_PIX_FMT_BGR24, frame.width, frame.height, SWS_BICUBIC);
    if (!sws) return E_FAIL;
    if (frame.width != m_width || frame.height != m_height) {
        m_header = BITMAPINFOHEADER{};
        m_header.biWidth = frame.width;
        m_header.biHeight = frame.height;
        m_header.biSizeImage = DibStride(frame.width, 24) * static_cast<DWORD>(frame.height);
        // With its rows walked backwards, libswscale's wide stores pass the
        // buffer's end: the padding takes them.
        if (!m_data.Resize(m_header.biSizeImage)) {
            m_width = m_height = 0;
            return E_OUTOFMEMORY;
        }
        std::memset(m_data.data(), 0, m_data.size());
        m_width = frame.width;
        m_height = frame.height;
    }
    const int h = frame.height;
    const int stride = static_cast<int>(DibStride(frame.width, 24));
    // Bottom-up: the first picture row goes into the last buffer row.
    uint8_t* first = m_data.data() + static_cast<size_t>(stride) * static_cast<size_t>(h - 1);
    if (!av::ScalePacked(sws, &frame, first, -stride, 3, true, m_roomy)) return E_FAIL;
    return S_OK;
}

}  // namespace mediaeng::playback
