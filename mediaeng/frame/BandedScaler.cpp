#include "mediaeng/frame/BandedScaler.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/av/ScaleRows.h"
#include "mediaeng/frame/ParallelRows.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>
extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace mediaeng::frame {

namespace {

// A same-size conversion in libswscale's default colours (BT.601 tables, the
// formats' own ranges): the edit chain's trips into RGB and back are one
// another's inverse in them, whatever the picture's matrix.
av::SwsPtr MakeSameSize(int width, int height, AVPixelFormat src, AVPixelFormat dst, int flags)
{
    return av::MakeScaler(av::ScaleShape{width, height, src, width, height, dst, flags});
}

struct ScalerKey {
    int width = 0, height = 0;
    AVPixelFormat src = AV_PIX_FMT_NONE, dst = AV_PIX_FMT_NONE;
    int flags = 0;
    bool operator==(const ScalerKey& o) const
    {
        return width == o.width && height == o.height && src == o.src && dst == o.dst && flags == o.flags;
    }
};

// Each worker keeps the contexts of the last few band shapes it converted:
// a context is not to be shared between threads, and making one costs more
// than converting a band.
struct ScalerCache {
    static constexpr size_t kSlots = 8;
    std::array<ScalerKey, kSlots> keys{};
    std::array<av::SwsPtr, kSlots> contexts;
    size_t next = 0;

    // keep: a context the caller still uses, which must not make room.
    SwsContext* For(const ScalerKey& k, const SwsContext* keep = nullptr)
    {
        for (size_t i = 0; i < kSlots; ++i)
            if (contexts[i] && keys[i] == k) return contexts[i].get();
        size_t slot = next++ % kSlots;
        if (keep && contexts[slot].get() == keep) slot = next++ % kSlots;
        contexts[slot] = MakeSameSize(k.width, k.height, k.src, k.dst, k.flags);
        keys[slot] = k;
        return contexts[slot].get();
    }
};

ScalerCache& ThreadCache()
{
    thread_local ScalerCache cache;
    return cache;
}

// The plane pointers of src moved down to luma row y.
PlaneSet RowsFrom(const PlaneSet& p, const AVPixFmtDescriptor* desc, int y)
{
    PlaneSet out = p;
    const bool planar = (desc->flags & AV_PIX_FMT_FLAG_PLANAR) != 0;
    for (int i = 0; i < 4 && p.data[i]; ++i) {
        const int shift = planar && (i == 1 || i == 2) ? desc->log2_chroma_h : 0;
        out.data[i] = p.data[i] + static_cast<std::ptrdiff_t>(y >> shift) * p.stride[i];
    }
    return out;
}

}  // namespace

namespace {

bool ConvertRows(const PlaneSet& src, AVPixelFormat srcFormat, const PlaneSet& dst, AVPixelFormat dstFormat,
                 int width, int rows, int swsFlags)
{
    SwsContext* sws = ThreadCache().For(ScalerKey{width, rows, srcFormat, dstFormat, swsFlags});
    return sws && av::ScaleRows(sws, src.data, src.stride, rows, dst.data, dst.stride, rows);
}

// The same through a padded buffer of the worker's own, copied into dst a
// row's bytes at a time: libswscale's stores past a row's end land in the
// buffer's padding, not in the row below, and its rows have room for whole
// blocks of pixels (see PixelStride).
bool ConvertRowsApart(const PlaneSet& src, AVPixelFormat srcFormat, const PlaneSet& dst, AVPixelFormat dstFormat,
                      const AVPixFmtDescriptor* dd, int width, int rows, int swsFlags)
{
    int lineBytes[4] = {}, blockBytes[4] = {};
    if (av_image_fill_linesizes(lineBytes, dstFormat, width) < 0 ||
        av_image_fill_linesizes(blockBytes, dstFormat, FFALIGN(width, av::kPixelBlock)) < 0)
        return false;
    const bool planar = (dd->flags & AV_PIX_FMT_FLAG_PLANAR) != 0;
    int planeRows[4] = {}, stride[4] = {};
    size_t bytes = 0;
    for (int i = 0; i < 4 && dst.data[i]; ++i) {
        const int shift = planar && (i == 1 || i == 2) ? dd->log2_chroma_h : 0;
        planeRows[i] = (rows + (1 << shift) - 1) >> shift;
        stride[i] = av::PaddedStride(blockBytes[i]);
        bytes += static_cast<size_t>(stride[i]) * static_cast<size_t>(planeRows[i]);
    }
    thread_local av::CPaddedBuffer buffer;
    if (!buffer.Resize(bytes)) return false;
    PlaneSet apart;
    uint8_t* at = buffer.data();
    for (int i = 0; i < 4 && dst.data[i]; ++i) {
        apart.data[i] = at;
        apart.stride[i] = stride[i];
        at += static_cast<size_t>(stride[i]) * static_cast<size_t>(planeRows[i]);
    }
    if (!ConvertRows(src, srcFormat, apart, dstFormat, width, rows, swsFlags)) return false;
    for (int i = 0; i < 4 && dst.data[i]; ++i)
        for (int y = 0; y < planeRows[i]; ++y)
            std::memcpy(dst.data[i] + static_cast<std::ptrdiff_t>(y) * dst.stride[i],
                        apart.data[i] + static_cast<std::ptrdiff_t>(y) * apart.stride[i],
                        static_cast<size_t>(lineBytes[i]));
    return true;
}

// Whether dst's rows have room for libswscale's whole blocks of pixels.
bool RowsHoldWholeBlocks(const PlaneSet& dst, AVPixelFormat format, int width)
{
    int blockBytes[4] = {};
    if (av_image_fill_linesizes(blockBytes, format, FFALIGN(width, av::kPixelBlock)) < 0) return false;
    for (int i = 0; i < 4 && dst.data[i]; ++i)
        if (std::abs(dst.stride[i]) < blockBytes[i]) return false;
    return true;
}

}  // namespace

bool ConvertInBands(const PlaneSet& src, AVPixelFormat srcFormat, const PlaneSet& dst, AVPixelFormat dstFormat,
                    int width, int height, int swsFlags)
{
    const AVPixFmtDescriptor* sd = av_pix_fmt_desc_get(srcFormat);
    const AVPixFmtDescriptor* dd = av_pix_fmt_desc_get(dstFormat);
    if (!sd || !dd || width <= 0 || height <= 0) return false;
    std::atomic<bool> ok{true};
    // Work in pairs of rows so that no band starts on an odd row.
    const int pairs = (height + 1) / 2;
    if (!RowsHoldWholeBlocks(dst, dstFormat, width)) {
        // Rows too short for the last block (24-bit rows padded only to 4
        // bytes): every row goes through a buffer with room, a strip at a time.
        ParallelRows(pairs, static_cast<long long>(width) * height, [&](int p0, int p1) {
            constexpr int kStripPairs = 8;
            for (int p = p0; p < p1 && ok; p += kStripPairs) {
                const int y0 = p * 2, y1 = std::min({height, p1 * 2, y0 + kStripPairs * 2});
                if (!ConvertRowsApart(RowsFrom(src, sd, y0), srcFormat, RowsFrom(dst, dd, y0), dstFormat, dd, width,
                                      y1 - y0, swsFlags))
                    ok = false;
            }
        });
        return ok;
    }
    ParallelRows(pairs, static_cast<long long>(width) * height, [&](int p0, int p1) {
        const int y0 = p0 * 2, y1 = std::min(height, p1 * 2);
        // libswscale's wide stores pass the end of the last row it writes. The
        // row below a band's last is another band's, which may be written
        // already: the last pair of every band but the picture's last goes
        // through a buffer of its own. The last band is converted whole: past
        // the picture's last row lies dst's padding (see the header).
        const int direct = y1 < height ? y1 - 2 : y1;
        if (direct > y0 &&
            !ConvertRows(RowsFrom(src, sd, y0), srcFormat, RowsFrom(dst, dd, y0), dstFormat, width, direct - y0, swsFlags))
            ok = false;
        if (direct < y1 && !ConvertRowsApart(RowsFrom(src, sd, direct), srcFormat, RowsFrom(dst, dd, direct), dstFormat,
                                             dd, width, y1 - direct, swsFlags))
            ok = false;
    });
    return ok;
}

bool EditAsRgbStrips(const PlaneSet& src, const PlaneSet& dst, AVPixelFormat format, int width, int height,
                     const RgbStripEdit& edit)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    if (!d || width <= 0 || height <= 0) return false;
    constexpr int kStrip = 16;  // rows: 90 KB of RGB at 1920 wide
    std::atomic<bool> ok{true};
    const int strips = (height + kStrip - 1) / kStrip;
    ParallelRows(strips, static_cast<long long>(width) * height, [&](int s0, int s1) {
        const int stride = av::PixelStride(width, 3);
        thread_local av::CPaddedBuffer buffer;
        if (!buffer.Resize(static_cast<size_t>(stride) * kStrip)) {
            ok = false;
            return;
        }
        PlaneSet rgb;
        rgb.data[0] = buffer.data();
        rgb.stride[0] = stride;
        for (int s = s0; s < s1 && ok; ++s) {
            const int y0 = s * kStrip, rows = std::min(kStrip, height - y0);
            // Into the worker's own buffer, which has room after its rows; an
            // edit of rows that were not converted would write old pixels back.
            if (!ConvertRows(RowsFrom(src, d, y0), format, rgb, AV_PIX_FMT_BGR24, width, rows, SWS_POINT)) {
                ok = false;
                return;
            }
            edit(buffer.data(), stride, width, rows);
            // Back into the picture whole, as the last band of ConvertInBands
            // is: dst's rows have room for whole blocks and its memory is
            // padded (see the header), so the stores stay inside each row.
            if (!ConvertRows(rgb, AV_PIX_FMT_BGR24, RowsFrom(dst, d, y0), format, width, rows, SWS_BILINEAR)) {
                ok = false;
                return;
            }
        }
    });
    return ok;
}

std::vector<uint8_t> GreyRoundTrip(AVPixelFormat format)
{
    // A ramp of every luma value in two rows (so 4:2:0 is whole), chroma at its middle.
    constexpr int kW = 256, kH = 2;
    av::CPaddedBuffer planes[3], rgb;
    if (!rgb.Resize(size_t(kW) * 3 * kH)) return {};
    PlaneSet yuv, bgr;
    for (int p = 0; p < 3; ++p) {
        if (!planes[p].Resize(size_t(kW) * kH)) return {};
        std::fill_n(planes[p].data(), planes[p].size(), uint8_t(p ? 128 : 0));
        yuv.data[p] = planes[p].data();
        yuv.stride[p] = kW;
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) planes[0].data()[size_t(y) * kW + size_t(x)] = uint8_t(x);
    bgr.data[0] = rgb.data();
    bgr.stride[0] = kW * 3;
    av::SwsPtr in = MakeSameSize(kW, kH, format, AV_PIX_FMT_BGR24, SWS_POINT);
    av::SwsPtr out = MakeSameSize(kW, kH, AV_PIX_FMT_BGR24, format, SWS_BILINEAR);
    if (!in || !out) return {};
    if (!av::ScaleRows(in.get(), yuv.data, yuv.stride, kH, bgr.data, bgr.stride, kH) ||
        !av::ScaleRows(out.get(), bgr.data, bgr.stride, kH, yuv.data, yuv.stride, kH))
        return {};
    return std::vector<uint8_t>(planes[0].data(), planes[0].data() + kW);
}

}  // namespace mediaeng::frame
