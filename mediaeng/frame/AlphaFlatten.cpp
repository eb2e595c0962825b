/*
 * Turns a frame of any pixel format into RGB24 over a uniform grey. The frame is first converted
 * to straight RGBA in m_rgba, a buffer kept across calls, using m_scaler. Each pixel is then mixed
 * with the background by its alpha.
 */
#include "mediaeng/frame/AlphaFlatten.h"
extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace mediaeng {

bool HasAlpha(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    // A format with no descriptor counts as having no alpha.
    return d && (d->flags & AV_PIX_FMT_FLAG_ALPHA);
}

av::FramePtr CAlphaFlattener::Flatten(const AVFrame& frame, uint8_t background)
{
    const int w = frame.width, h = frame.height;
    av::FramePtr out = av::MakeFrame();
    if (!out || w <= 0 || h <= 0) return nullptr;
    out->format = AV_PIX_FMT_RGB24;
    out->width = w;
    out->height = h;
    if (av_frame_get_buffer(out.get(), 0) < 0 || av_frame_copy_props(out.get(), &frame) < 0) return nullptr;
    // Straight (not premultiplied) RGBA first, then each pixel mixed with the
    // background by its opacity.
    const int stride[4] = {av::PixelStride(w, 4)};
    if (!m_rgba.Resize(size_t(stride[0]) * size_t(h))) return nullptr;
    uint8_t* dst[4] = {m_rgba.data()};
    // The size stays the same, so the scaler only converts the format. SWS_POINT picks single
    // pixels, without filtering.
    if (!m_scaler.ScaleInto(frame, dst, stride, AV_PIX_FMT_RGBA, w, h, SWS_POINT)) return nullptr;
    const unsigned under = background;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = m_rgba.data() + size_t(y) * size_t(stride[0]);
        uint8_t* d = out->data[0] + size_t(y) * size_t(out->linesize[0]);
        for (int x = 0; x < w; ++x, s += 4, d += 3) {
            const unsigned a = s[3];
            // Adding 127 before dividing by 255 rounds. s=200, a=128 over background 0 gives
            // 25727/255, so 100. a=255 keeps s, and a=0 gives the background.
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + under * (255 - a) + 127) / 255);
        }
    }
    return out;
}

}  // namespace mediaeng
