/*
 * Encodes the output's video stream. Open picks the encoder and works out the target size, pixel
 * shape, layout, frame rate, colour tags and rate control. It clamps each value the codec or the
 * limits refuse, with a warning, then opens the codec and adds a stream; it must run before
 * Encode, and SetPass before Open. Encode passes each picture through Shape, which gives a plain
 * reference when the picture already matches and otherwise builds a pooled frame with bars and the
 * scaled picture. It then sends the frame and drains packets to the sink; a null picture flushes
 * the encoder.
 */
#include "mediaeng/job/encode/VideoEncoder.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/av/PixelShape.h"
#include "mediaeng/probe/CodecNames.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/encode/EncoderChoice.h"
extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

namespace {

// Resampling settings 1, 2 and 3 give bicubic, point and Lanczos; 0 and any other value give
// bilinear.
int SwsFlagsFor(int resampling)
{
    switch (resampling) {
    case 1: return SWS_BICUBIC;
    case 2: return SWS_POINT;
    case 3: return SWS_LANCZOS;
    default: return SWS_BILINEAR;
    }
}

bool IsH264(const AVCodec* c) { return c->id == AV_CODEC_ID_H264; }
// Encoders matched here get quality mode through their "crf" option; the others get a fixed
// quantiser scale.
bool UsesCrf(const AVCodec* c)
{
    return !std::strcmp(c->name, "libx264") || !std::strcmp(c->name, "libx265") || !std::strcmp(c->name, "libvpx-vp9") ||
           !std::strcmp(c->name, "libvpx") || !std::strcmp(c->name, "libaom-av1");
}

// H.263 only takes its five standard picture sizes.
void NearestH263Size(int& w, int& h)
{
    static const int sizes[][2] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    // Picks the standard size with the smallest sum of side differences, and a tie keeps the
    // earlier size. For example, 320x240 goes to 352x288 (32+48 = 80) rather than 176x144 (144+96
    // = 240).
    int best = 0;
    for (int i = 1; i < 5; ++i)
        if (std::abs(sizes[i][0] - w) + std::abs(sizes[i][1] - h) < std::abs(sizes[best][0] - w) + std::abs(sizes[best][1] - h))
            best = i;
    w = sizes[best][0];
    h = sizes[best][1];
}

// 4:2:0 where the encoder takes it: every player and every profile plays it.
AVPixelFormat PickPixelFormat(const AVCodec* codec, AVPixelFormat source)
{
    // An encoder that lists no formats is given planar 4:2:0.
    if (!codec->pix_fmts) return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == AV_PIX_FMT_YUV420P || *f == AV_PIX_FMT_YUVJ420P) return *f;
    // With no 4:2:0 on the list, libavcodec picks the listed format that loses least from the
    // source's format.
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
}

// MPEG-2 stores only a few display shapes (square pixels, 4:3, 16:9, 2.21:1):
// a picture that keeps another shape in shaped pixels is laid out in square
// ones instead.
bool StoresPixelShape(const AVCodec* codec, const CVideoInput& in, double srcSar, int tw, int th,
                      const CVideoOutput& s, double pixel)
{
    // Only MPEG-2 with shaped pixels is checked; any other encoder, and square pixels, pass.
    if (codec->id != AV_CODEC_ID_MPEG2VIDEO || pixel == 1.0) return true;
    // The layout is the one Open computes, so shown is the displayed aspect of the stored frame;
    // it passes within 1% of one of the listed shapes.
    const CFrameGeometry g = ComputeGeometry(in.width, in.height, srcSar / pixel, tw, th, s.resizeType, s.letterbox);
    const double shown = g.outWidth * pixel / g.outHeight;
    for (const double stored : {4.0 / 3.0, 16.0 / 9.0, 2.21})
        if (std::abs(shown / stored - 1.0) < 0.01) return true;
    return false;
}

bool IsYuvFormat(AVPixelFormat f)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(f);
    // Needs three or more components and neither RGB nor a palette, so gray and RGB formats count
    // as not YUV.
    return d && d->nb_components >= 3 && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
}

}  // namespace

CVideoEncoder::~CVideoEncoder()
{
    // Runs before m_ctx's own deleter, while the context still exists; the string was made with
    // av_strdup in Open.
    if (m_ctx) av_freep(&m_ctx->stats_in);  // the context leaves it to its owner
}

void CVideoEncoder::SetPass(int pass, const std::string& statsIn, const std::string& statsFile)
{
    m_pass = pass;
    m_statsIn = statsIn;
    m_statsFile = statsFile;
}

void CVideoEncoder::ApplyRateControl(const AVCodec* codec, const CVideoOutput& s, std::vector<std::wstring>& warnings)
{
    AVCodecContext* c = m_ctx.get();
    int kbps = s.bitrateKbps;
    // The bitrate is kept between 16 and 100000 kbps for MPEG-1, or 400000 for other codecs. For
    // example, 500000 becomes 400000, with a warning.
    const int maxKbps = codec->id == AV_CODEC_ID_MPEG1VIDEO ? 100000 : 400000;
    if (kbps < 16 || kbps > maxKbps) {
        const int fixed = std::clamp(kbps, 16, maxKbps);
        warnings.push_back(EngineText(text::kVideoBitrateChanged, kbps, fixed));
        kbps = fixed;
    }
    const int quality = std::clamp(s.quality, 0, 100);
    // Quality mode applies only to a single pass; either pass of a two-pass run uses the bitrate
    // below.
    if (s.bitrateMode == kBitrateQuality && m_pass == 0) {
        if (UsesCrf(codec)) {
            // Quality 0 to 100 maps linearly to CRF 48 down to 12, so quality 50 gives 30.
            av_opt_set_double(c->priv_data, "crf", 48.0 - 0.36 * quality, 0);
        } else {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // Quality 0 gives quantiser 31 and quality 100 gives 2, in integer steps: quality 50
            // gives 2 + 50*29/100 = 16, scaled to lambda.
            c->global_quality = FF_QP2LAMBDA * (2 + (100 - quality) * 29 / 100);
        }
        return;
    }
    c->bit_rate = int64_t(kbps) * 1000;
    if (s.bitrateMode == kBitrateConstant) {
        // In constant mode the maximum rate equals the bitrate, and the buffer holds one second of
        // it, capped to the int range. The CRF encoders keep a minimum rate of 0.
        c->rc_max_rate = c->bit_rate;
        c->rc_min_rate = UsesCrf(codec) ? 0 : c->bit_rate;
        c->rc_buffer_size = int(std::min<int64_t>(c->bit_rate, INT32_MAX));
        // libx264 also writes CBR timing information into the stream.
        if (!std::strcmp(codec->name, "libx264")) av_opt_set(c->priv_data, "nal-hrd", "cbr", 0);
    }
}

namespace {
// A rate as people write it: "29.97", "240", never "240.000000".
std::wstring FrameRateWords(double fps)
{
    wchar_t text[64];
    // Three decimals are printed, then trailing zeros and a lone dot are trimmed: 29.970 becomes
    // "29.97" and 240.000 becomes "240".
    std::swprintf(text, 64, L"%.3f", fps);
    std::wstring t = text;
    while (t.size() > 1 && t.back() == L'0') t.pop_back();
    if (!t.empty() && t.back() == L'.') t.pop_back();
    return t;
}
}  // namespace

bool CVideoEncoder::Open(AVFormatContext* oc, const CVideoOutput& s, const CVideoInput& in,
                         std::vector<std::wstring>& warnings, std::string& error)
{
    // ChooseEncoder takes the container and the asked encoder, and may add warnings of its own.
    const AVCodec* codec = ChooseEncoder(oc->oformat, AVMEDIA_TYPE_VIDEO, s.encoder, warnings);
    // The comma form sets error and returns false in one statement.
    if (!codec) return error = EngineTextUtf8(text::kNoVideoEncoder), false;
    m_ctx.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_ctx.get();

    // Size and placement.
    int tw = in.width, th = in.height;
    // Unreadable resize text keeps the source size, with a warning. The reset is needed because a
    // parse that found a zero side has already written it.
    if (!ParseResizeText(s.resize, in.width, in.height, tw, th)) {
        warnings.push_back(EngineText(text::kFrameSizeUnknown, s.resize));
        tw = in.width;
        th = in.height;
    }
    const double srcSar = av::PixelShape(in.sar);
    // The output's pixels: shaped so that the whole target frame shows in the
    // chosen display aspect, else square. The source is laid out in those
    // pixels, so a fitted picture keeps its own shape and bars make up the rest.
    double pixel = s.displayAspect > 0 ? s.displayAspect * th / tw : 1.0;
    // pixel is the output pixel's width over its height. For example, 16:9 asked at 720x576 gives
    // 16/9*576/720 = 1.422. MPEG-2 falls back to square pixels when that frame shape cannot be
    // stored.
    if (!StoresPixelShape(codec, in, srcSar, tw, th, s, pixel)) pixel = 1.0;
    // The source's aspect divided by the output pixel shape lays the picture out in output pixels,
    // so it keeps its displayed shape.
    m_geometry = ComputeGeometry(in.width, in.height, srcSar / pixel, tw, th, s.resizeType, s.letterbox);
    // The frame's shape as laid out; a size the codec forces keeps it.
    const double shown = m_geometry.outWidth * pixel / m_geometry.outHeight;
    int ow = m_geometry.outWidth, oh = m_geometry.outHeight;
    // Codec-forced sizes: H.263 snaps to a standard size, odd sides grow by one, and MPEG-1/2
    // wider than 4096 scale to width 4094. For example, 5000x2000 becomes 4094x1636, from
    // 2000*4094/5000 = 1637 rounded down to even.
    if (codec->id == AV_CODEC_ID_H263) NearestH263Size(ow, oh);
    if (ow % 2 || oh % 2) {
        ow += ow % 2;
        oh += oh % 2;
    }
    if (ow > 4096 && (codec->id == AV_CODEC_ID_MPEG1VIDEO || codec->id == AV_CODEC_ID_MPEG2VIDEO)) {
        oh = oh * 4094 / ow & ~1;
        ow = 4094;
    }
    // A forced size redoes the layout as a plain stretch to that size. The displayed shape is
    // still carried by the sample aspect ratio derived from shown.
    if (ow != m_geometry.outWidth || oh != m_geometry.outHeight) {
        warnings.push_back(EngineText(text::kFrameSizeChanged, m_geometry.outWidth, m_geometry.outHeight, ow, oh));
        m_geometry = ComputeGeometry(in.width, in.height, srcSar, ow, oh, kResizeStretch, false);
    }
    // True only with no scaling, cut or bars at all; only then can the source's own pixel shape be
    // passed on.
    const bool sameSize = ow == in.width && oh == in.height && !m_geometry.bars &&
                          m_geometry.sourceCut.w == in.width && m_geometry.sourceCut.h == in.height;

    // Rate.
    m_frameRate = s.frameRateNum > 0 && s.frameRateDen > 0 ? AVRational{s.frameRateNum, s.frameRateDen} : in.frameRate;
    // A profile's rate is kept within what players show, as its other values are.
    if (const double asked = av_q2d(m_frameRate);
        s.frameRateNum > 0 && s.frameRateDen > 0 && (asked < kMinFrameRate || asked > kMaxFrameRate)) {
        // A rate the profile asks for outside 1 to 240 fps is set to the nearer bound. The
        // source's own rate is not checked here.
        const AVRational fixed{asked < kMinFrameRate ? kMinFrameRate : kMaxFrameRate, 1};
        warnings.push_back(EngineText(text::kFrameRateChanged, FrameRateWords(asked), FrameRateWords(av_q2d(fixed))));
        m_frameRate = fixed;
    }
    // Encoders with a fixed list of rates get the nearest listed rate, with a warning when it
    // differs.
    if (codec->supported_framerates) {
        const int i = av_find_nearest_q_idx(m_frameRate, codec->supported_framerates);
        const AVRational nearest = codec->supported_framerates[i];
        if (av_cmp_q(nearest, m_frameRate) != 0) {
            warnings.push_back(EngineText(text::kFrameRateChanged, FrameRateWords(av_q2d(m_frameRate)), FrameRateWords(av_q2d(nearest))));
            m_frameRate = nearest;
        }
    }
    // For MPEG-4 the rate is approximated with a denominator of 65535 or less.
    if (codec->id == AV_CODEC_ID_MPEG4 && m_frameRate.den > 65535) m_frameRate = av_d2q(av_q2d(m_frameRate), 65535);

    c->width = ow;
    c->height = oh;
    // One tick per frame, so the output frame number Encode sets as pts is the timestamp.
    c->time_base = av_inv_q(m_frameRate);
    c->framerate = m_frameRate;
    c->pix_fmt = PickPixelFormat(codec, in.format);
    // Otherwise the sample aspect is derived from the laid-out shape as shown*oh/ow. For example,
    // shown 16/9 at 720x576 gives 64/45.
    if (sameSize && av::KnownPixelShape(in.sar) && s.displayAspect <= 0)
        c->sample_aspect_ratio = in.sar;
    else
        c->sample_aspect_ratio = av_d2q(shown * oh / ow, 255);
    // The key-frame interval is kept between 1 and 1000, with a warning.
    int gop = s.keyFrames;
    if (gop < 1 || gop > 1000) {
        const int fixed = std::clamp(gop, 1, 1000);
        warnings.push_back(EngineText(text::kKeyFrameChanged, gop, fixed));
        gop = fixed;
    }
    c->gop_size = gop;
    c->field_order = AV_FIELD_PROGRESSIVE;  // interlaced sources are deinterlaced as they are read
    c->thread_count = 0;  // all cores
    // Containers that want global headers get the codec headers in extradata.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // MPEG-1 and MPEG-2 allow up to two B-frames between references.
    if (codec->id == AV_CODEC_ID_MPEG2VIDEO || codec->id == AV_CODEC_ID_MPEG1VIDEO) c->max_b_frames = 2;
    if (IsH264(codec) && !std::strcmp(codec->name, "libx264")) {
        static const char* profiles[] = {"baseline", "main", "high"};
        int p = s.profile;
        // Profile indices 0 to 2 name baseline, main and high; any other index falls back to main,
        // with a warning.
        if (p < 0 || p > 2) {
            warnings.push_back(EngineText(text::kProfileUnknown, p));
            p = 1;
        }
        av_opt_set(c->priv_data, "profile", profiles[p], 0);
    }
    ApplyRateControl(codec, s, warnings);
    TagColours(in);
    if (m_pass == 1) c->flags |= AV_CODEC_FLAG_PASS1;
    if (m_pass == 2) c->flags |= AV_CODEC_FLAG_PASS2;
    // libx264 reads and writes its own stats file. The other encoders get the first pass's text as
    // stats_in in pass 2, and their pass-1 text is gathered in Drain.
    if (m_pass && !std::strcmp(codec->name, "libx264")) {
        av_opt_set(c->priv_data, "stats", m_statsFile.c_str(), 0);
    } else if (m_pass == 2 && !m_statsIn.empty()) {
        c->stats_in = av_strdup(m_statsIn.c_str());
    }

    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) return error = EngineTextUtf8(text::kCannotOpenEncoder, mediaeng::probe::CodecDisplayName(avcodec_get_name(codec->id)), av::AvErrorText(rc)), false;
    m_stream = avformat_new_stream(oc, nullptr);
    if (!m_stream) return error = EngineTextUtf8(text::kOutOfMemory), false;
    // The stream copies the codec's time base, rate, pixel shape and parameters, and the sink
    // rescales packets from the codec's time base.
    m_stream->time_base = c->time_base;
    m_stream->avg_frame_rate = m_frameRate;
    m_stream->sample_aspect_ratio = c->sample_aspect_ratio;
    avcodec_parameters_from_context(m_stream->codecpar, c);
    m_swsFlags = SwsFlagsFor(s.resampling);
    m_blurredBars = s.resizeType == kResizeFitBlurred;
    // Coloured bars get a background built once. Blurred bars are made for each picture in
    // FillBlurred instead.
    if (m_geometry.bars && !m_blurredBars && !MakeBackground(s.letterboxColor))
        return error = EngineTextUtf8(text::kOutOfMemory), false;
    return true;
}

void CVideoEncoder::TagColours(const CVideoInput& in)
{
    AVCodecContext* c = m_ctx.get();
    // A non-YUV encoder format gets no colour tags, and m_matrix stays unspecified.
    if (!IsYuvFormat(c->pix_fmt)) return;
    m_matrix = av::MatrixOf(in.matrix, in.width, in.height);
    c->colorspace = m_matrix;
    // The range follows the pixel format: the J formats are full range and the others limited
    // range.
    c->color_range = c->pix_fmt == AV_PIX_FMT_YUVJ420P || c->pix_fmt == AV_PIX_FMT_YUVJ422P ||
                             c->pix_fmt == AV_PIX_FMT_YUVJ444P
                         ? AVCOL_RANGE_JPEG
                         : AVCOL_RANGE_MPEG;
    c->color_primaries = in.primaries;
    c->color_trc = in.transfer;
    // An untagged source's primaries and transfer are those its matrix goes with.
    if (m_matrix == AVCOL_SPC_BT709) {
        if (c->color_primaries == AVCOL_PRI_UNSPECIFIED) c->color_primaries = AVCOL_PRI_BT709;
        if (c->color_trc == AVCOL_TRC_UNSPECIFIED) c->color_trc = AVCOL_TRC_BT709;
    } else if (m_matrix == AVCOL_SPC_SMPTE170M || m_matrix == AVCOL_SPC_BT470BG) {
        // For SD matrices the guessed primaries are SMPTE 170M at height 480 or less, and BT.470BG
        // above that.
        if (c->color_primaries == AVCOL_PRI_UNSPECIFIED)
            c->color_primaries = in.height <= 480 ? AVCOL_PRI_SMPTE170M : AVCOL_PRI_BT470BG;
        if (c->color_trc == AVCOL_TRC_UNSPECIFIED) c->color_trc = AVCOL_TRC_SMPTE170M;
    }
}

bool CVideoEncoder::MakeBackground(uint32_t colorref)
{
    // Paints the colour into an RGB24 frame, low byte first as red, then converts it once into the
    // encoder's size, format and matrix.
    const int w = m_ctx->width, h = m_ctx->height;
    av::FramePtr rgb = av::MakeFrame();
    if (!rgb) return false;
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = w;
    rgb->height = h;
    if (av_frame_get_buffer(rgb.get(), 0) < 0) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = rgb->data[0] + size_t(y) * size_t(rgb->linesize[0]);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = uint8_t(colorref & 0xFF);
            row[x * 3 + 1] = uint8_t((colorref >> 8) & 0xFF);
            row[x * 3 + 2] = uint8_t((colorref >> 16) & 0xFF);
        }
    }
    m_background = av::MakeFrame();
    m_background->format = m_ctx->pix_fmt;
    m_background->width = w;
    m_background->height = h;
    m_background->colorspace = m_matrix;  // the bars in the pictures' own matrix
    if (av_frame_get_buffer(m_background.get(), 0) < 0) return false;
    av::CFrameScaler once;
    // Point sampling is enough for a flat colour.
    return once.Scale(*rgb, *m_background, SWS_POINT);
}

bool CVideoEncoder::Shape(const AVFrame* src, AVFrame* dst)
{
    const CRect& cut = m_geometry.sourceCut;
    const CRect& pic = m_geometry.picture;
    // Already what the encoder takes: hand the picture on without a copy. A
    // full-range picture is brought to the encoder's range first.
    if (!m_geometry.bars && src->format == m_ctx->pix_fmt && src->width == m_ctx->width &&
        src->height == m_ctx->height && pic.w == src->width && pic.h == src->height && cut.w == src->width &&
        cut.h == src->height && src->color_range != AVCOL_RANGE_JPEG) {
        // The frame is a new reference, with the colour tags overwritten by the output's. A
        // full-range picture skips this path so the scaler converts its range.
        if (av_frame_ref(dst, src) < 0) return false;
        dst->colorspace = m_ctx->colorspace;
        dst->color_range = m_ctx->color_range;
        return true;
    }
    // The source may change size (an edit); the cut then follows the frame.
    const bool whole = cut.w == src->width && cut.h == src->height;
    // When the cut is not the whole picture, it is clipped into the picture, so it stays inside
    // one that an edit made smaller. A cut equal to the whole picture takes the picture as it is.
    const int sx = whole ? 0 : std::min(cut.x, src->width - 1), sy = whole ? 0 : std::min(cut.y, src->height - 1);
    const int sw = whole ? src->width : std::min(cut.w, src->width - sx);
    const int sh = whole ? src->height : std::min(cut.h, src->height - sy);
    const av::FramePtr view = av::CutView(*src, sx, sy, sw, sh);
    if (!view) return false;
    // An untagged picture is in the matrix the output is tagged with, whatever
    // size an edit left it.
    if (m_matrix != AVCOL_SPC_UNSPECIFIED && av::MatrixOf(view->colorspace, 0, 0) != view->colorspace)
        view->colorspace = m_matrix;

    // A pooled frame in the encoder's size and format. Its reference moves into dst and leaves
    // pooled empty.
    av::FramePtr pooled = m_pool.Get(m_ctx->width, m_ctx->height, m_ctx->pix_fmt);
    if (!pooled) return false;
    av_frame_move_ref(dst, pooled.get());
    dst->colorspace = m_matrix;  // what YUV made from RGB is written in
    // The bars (a blurred copy or the colour background) are drawn first, then the picture is
    // scaled into its rectangle over them.
    if (m_geometry.bars) {
        if (m_blurredBars) {
            if (!FillBlurred(view.get(), dst)) return false;
        } else if (av_frame_copy(dst, m_background.get()) < 0) {
            return false;
        }
    }
    return m_scaler.Scale(*view, *dst, pic.x, pic.y, pic.w, pic.h, m_swsFlags);
}

// The picture stretched over the whole frame through a tiny copy: a cheap,
// soft background for the bars.
bool CVideoEncoder::FillBlurred(const AVFrame* view, AVFrame* dst)
{
    // The small frame is 1/16 of each side, even and at least 2, so 1920x1080 gives 120x66. It is
    // made on first use and reused, since the encoder size is fixed after Open.
    const int sw = std::max(2, m_ctx->width / 16) & ~1, sh = std::max(2, m_ctx->height / 16) & ~1;
    if (!m_small) {
        m_small = av::MakeFrame();
        m_small->format = m_ctx->pix_fmt;
        m_small->width = sw;
        m_small->height = sh;
        if (av_frame_get_buffer(m_small.get(), 0) < 0) return false;
    }
    // An area downscale and then a bilinear upscale over the whole frame soften it; Shape draws
    // the picture on top afterwards.
    return m_blurDown.Scale(*view, *m_small, SWS_AREA) && m_blurUp.Scale(*m_small, *dst, SWS_BILINEAR);
}

bool CVideoEncoder::Encode(const AVFrame* src, int64_t index, IPacketSink& sink, std::string& error)
{
    if (!src) {
        // Sends the end of stream, then drains what the encoder still holds.
        avcodec_send_frame(m_ctx.get(), nullptr);
        return Drain(sink, error);
    }
    av::FramePtr frame = av::MakeFrame();
    if (!Shape(src, frame.get())) return error = EngineTextUtf8(text::kCannotConvertPicture), false;
    // The output frame number, in the 1/rate time base set in Open.
    frame->pts = index;
    frame->sample_aspect_ratio = m_ctx->sample_aspect_ratio;
    frame->pict_type = AV_PICTURE_TYPE_NONE;  // the source's frame types do not bind the encoder
    frame->key_frame = 0;
    const int rc = avcodec_send_frame(m_ctx.get(), frame.get());
    if (rc < 0) return error = EngineTextUtf8(text::kVideoEncodingFailed, av::AvErrorText(rc)), false;
    return Drain(sink, error);
}

bool CVideoEncoder::Drain(IPacketSink& sink, std::string& error)
{
    for (;;) {
        // Receives until the encoder needs more input (EAGAIN) or has finished (EOF); both count
        // as success.
        const int rc = avcodec_receive_packet(m_ctx.get(), m_packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return error = EngineTextUtf8(text::kVideoEncodingFailed, av::AvErrorText(rc)), false;
        // In a first pass, each packet's stats text is appended for PassStats.
        if (m_pass == 1 && m_ctx->stats_out) m_stats += m_ctx->stats_out;
        // A sink failure returns false without setting error, since the sink keeps the reason.
        if (!sink.WritePacket(m_packet.get(), m_stream, m_ctx->time_base)) return false;
    }
}

}  // namespace mediaeng::job
