/*
 * Turns source files into still-picture outputs: one picture per still source, or frames taken
 * from a clip at computed times, either saved one by one or gathered onto contact sheets. Convert
 * decodes and edits each source's frame before taking the file's turn, and holds the turn only
 * while it adds to the shared sheet or takes output names. Sheet order and names therefore follow
 * the batch order while decoding runs side by side. Shape turns an edited frame into a packed RGB
 * or RGBA frame of the output size, and Save encodes it and hands the bytes to the sink. A sheet's
 * members stay unsettled until FlushPictureSheet writes the sheet or Finish drops it.
 */
#include "mediaeng/job/routes/ImageOutput.h"
#include "mediaeng/av/PixelShape.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/routes/ContactSheet.h"
#include "mediaeng/job/encode/FrameGeometry.h"
#include "mediaeng/job/source/FrameGrabber.h"
#include "mediaeng/job/source/PictureExif.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
extern "C" {
#include <libavutil/pixdesc.h>
}
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

// packed: RGB24, or RGBA for a picture that keeps its transparency.
av::FramePtr NewRgb(int w, int h, AVPixelFormat packed)
{
    // Returns null if the frame or its buffer cannot be had. Every row's visible bytes are zeroed
    // (black, and fully clear for RGBA), so anything the scaled picture does not cover starts out
    // defined; padding past width*pixel is left as allocated.
    av::FramePtr f = av::MakeFrame();
    if (!f) return nullptr;
    f->format = packed;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0) return nullptr;
    const size_t bytes = size_t(w) * (packed == AV_PIX_FMT_RGBA ? 4 : 3);
    for (int y = 0; y < h; ++y) std::fill_n(f->data[0] + y * f->linesize[0], bytes, uint8_t(0));
    return f;
}

// Picks the encoder's input format closest to packed. A codec that lists no formats gets packed
// itself. Otherwise only formats swscale can write are considered, falling back to the codec's
// first listed format when none qualify. Alpha counts in the choice only for RGBA.
AVPixelFormat EncoderFormat(const AVCodec* codec, AVPixelFormat packed)
{
    if (!codec->pix_fmts) return packed;
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
        if (sws_isSupportedOutput(*p)) usable.push_back(*p);
    if (usable.empty()) return codec->pix_fmts[0];
    // avcodec_find_best_pix_fmt_of_list reads the list up to AV_PIX_FMT_NONE, so the terminator is
    // put back after filtering.
    usable.push_back(AV_PIX_FMT_NONE);
    return avcodec_find_best_pix_fmt_of_list(usable.data(), packed, packed == AV_PIX_FMT_RGBA, nullptr);
}

// The shape of a picture's pixels: the picture's own, else what its source
// says (a container may say it where the codec does not), turned with it.
double PixelAspectOf(const AVFrame& frame, const CSourceDescription& source)
{
    AVRational sar = frame.sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) {
        sar = source.PixelAspect();
        // A 90 or 270 degree turn swaps width and height, so the container's ratio is inverted to
        // match the turned picture; a frame's own ratio is taken as already describing the frame
        // it comes with.
        if (sar.num > 0 && mediaeng::TurnSwapsSides(source.Turn())) sar = AVRational{sar.den, sar.num};
    }
    return av::PixelShape(sar);
}

// The picture's size in square pixels, as it is shown: a picture file has no
// pixel shape that viewers honour. Wide pixels widen it, tall ones heighten it.
void SquareSize(int width, int height, double sar, int& w, int& h)
{
    // Only one side grows, so no detail is lost. For example, 720x576 with a ratio of 16/15
    // becomes 768x576, and 100x100 with a ratio of 0.5 becomes 100x200. A ratio of 1, zero or
    // below leaves the size as stored.
    w = width, h = height;
    if (sar > 1) w = std::max(1, int(std::lround(width * sar)));
    else if (sar > 0 && sar < 1) h = std::max(1, int(std::lround(height / sar)));
}

CPictureEnd PictureFailed(std::string why)
{
    return {EPictureEnd::kFailed, std::move(why), {}};
}

CPictureEnd PictureStopped()
{
    return {EPictureEnd::kStopped, {}, {}};
}

}  // namespace

CImageOutput::CImageOutput(const CJobSettings& settings, CRunControl& control, CPictureSink sink, COutputNamer& namer,
                           COutputNamer& numbered)
    : m_settings(settings), m_control(control), m_sink(std::move(sink)), m_namer(namer), m_numbered(numbered),
      m_turns(settings.sources.size())
{
}

CImageOutput::~CImageOutput() = default;

std::vector<double> CImageOutput::PictureTimes(const CJobOperations& ops, double duration)
{
    std::vector<double> times;
    // Times are in seconds from the clip's start. The last usable time is 0.04 s before the end,
    // so a seek near the end still finds a frame; a known duration that leaves nothing after start
    // gives an empty list, which the caller reports.
    const double start = std::max(0, ops.image.startSeconds);
    const double last = std::max(0.0, duration - 0.04);  // the last picture still inside the clip
    if (duration > 0 && start > last) return times;
    if (ops.split.use) {
        if (ops.split.type == kSplitByCount) {
            const int n = std::max(1, ops.split.count);
            // Evenly spaced from start, with the first at start. For example, a 10 s clip, start 0
            // and a count of 4 gives 0, 2.5, 5 and 7.5.
            for (int i = 0; i < n; ++i) times.push_back(start + i * (duration - start) / n);
        } else {
            // At least one second apart. A 10 s clip with a 3 s step gives 0, 3, 6 and 9; the 1e-6
            // keeps a time that lands exactly on last despite rounding in the sum.
            const double step = std::max(1, ops.split.stepSeconds);
            for (double t = start; t <= last + 1e-6; t += step) times.push_back(t);
        }
    } else if (ops.image.sheet) {
        const int n = ops.image.rows * ops.image.cols;
        // One time per cell, each at the middle of its share. A 10 s clip on a 2x2 sheet gives
        // 1.25, 3.75, 6.25 and 8.75, so neither end of the clip is used.
        for (int i = 0; i < n; ++i) times.push_back(start + (i + 0.5) * (duration - start) / n);
    } else {
        times.push_back(std::min(start, last));
    }
    return times;
}

bool CImageOutput::KeepsAlpha(const AVFrame& frame, const IFrameEditStage& edit) const
{
    // A sheet is always laid out without transparency, whatever its pictures hold.
    if (!mediaeng::HasAlpha(AVPixelFormat(frame.format)) || m_settings.operations.image.sheet) return false;
    const AVCodec* codec = avcodec_find_encoder_by_name(m_settings.operations.image.encoder.c_str());
    // Of the picture formats only PNG and TIFF have readers that show
    // transparency; a BMP's fourth channel is mostly ignored.
    if (!codec || (codec->id != AV_CODEC_ID_PNG && codec->id != AV_CODEC_ID_TIFF) ||
        !mediaeng::HasAlpha(EncoderFormat(codec, AV_PIX_FMT_RGBA)))
        return false;
    int w = frame.width, h = frame.height;
    AVPixelFormat edited = AVPixelFormat(frame.format);
    // The edit stage may change the format, so what counts is whether its output still carries
    // alpha, not whether the source did.
    edit.OutputFormat(w, h, edited);
    return mediaeng::HasAlpha(edited);
}

av::FramePtr CImageOutput::Shape(Tools& tools, av::FramePtr frame, double time, IFrameEditStage& edit,
                                 const CSourceDescription& source, std::string& error)
{
    // Transparency the file cannot keep is laid on white before any edit:
    // dropped later, it would show the colour stored under clear pixels.
    if (mediaeng::HasAlpha(AVPixelFormat(frame->format)) && !KeepsAlpha(*frame, edit) &&
        !(frame = tools.flattener.Flatten(*frame, 255)))
        return error = EngineTextUtf8(text::kOutOfMemory), nullptr;
    // Process may replace the frame, so both its result code and a non-null frame are checked.
    if (FAILED(edit.Process(frame, time)) || !frame) return error = EngineTextUtf8(text::kPictureNotEdited), nullptr;
    const CVideoOutput& v = m_settings.output.video;
    const double sar = PixelAspectOf(*frame, source);
    int shownW = 0, shownH = 0;
    SquareSize(frame->width, frame->height, sar, shownW, shownH);
    int tw = shownW, th = shownH;
    // The resize text is read against the size as shown in square pixels; when it gives no size,
    // the shown size stands.
    ParseResizeText(v.resize, shownW, shownH, tw, th);
    // A blurred fit is treated as a plain fit here, so any bars are filled with the letterbox
    // colour below rather than a blurred copy.
    const CFrameGeometry g = ComputeGeometry(frame->width, frame->height, sar, std::max(1, tw), std::max(1, th),
                                             v.resizeType == kResizeFitBlurred ? kResizeFit : v.resizeType, v.letterbox);
    // Checked after the edit, so the output is RGBA only when transparency survived both the
    // flattening and the edit.
    const AVPixelFormat packed = mediaeng::HasAlpha(AVPixelFormat(frame->format)) ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    const int pixel = packed == AV_PIX_FMT_RGBA ? 4 : 3;
    av::FramePtr out = NewRgb(g.outWidth, g.outHeight, packed);
    if (!out) return error = EngineTextUtf8(text::kOutOfMemory), nullptr;
    // Only the part of the source the geometry keeps is scaled, into the picture rectangle of the
    // output; the rest of the output stays as NewRgb cleared it unless bars are painted.
    const av::FramePtr cut = av::CutView(*frame, g.sourceCut.x, g.sourceCut.y, g.sourceCut.w, g.sourceCut.h);
    if (!cut || !tools.scaler.Scale(*cut, *out, g.picture.x, g.picture.y, g.picture.w, g.picture.h, SWS_BICUBIC))
        return error = EngineTextUtf8(text::kPictureNotScaled), nullptr;
    if (g.bars && m_settings.output.video.letterbox) {
        const uint32_t c = m_settings.output.video.letterboxColor;
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x) {
                if (x >= g.picture.x && x < g.picture.x + g.picture.w && y >= g.picture.y && y < g.picture.y + g.picture.h)
                    continue;
                uint8_t* px = out->data[0] + y * out->linesize[0] + x * pixel;
                // The colour's lowest byte goes to the first channel (red), the next to green and
                // the third to blue; bars are always opaque.
                px[0] = uint8_t(c), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c >> 16);
                if (pixel == 4) px[3] = 255;
            }
    }
    return out;
}

CPlacedFile CImageOutput::Save(av::CFrameScaler& scaler, const AVFrame* rgb, fs::path& target, COutputNamer& namer,
                        std::string& error, const std::string& exif)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(m_settings.operations.image.encoder.c_str());
    if (!codec) return error = EngineTextUtf8(text::kPictureEncoderMissing, m_settings.operations.image.encoder), CPlacedFile{};
    av::CodecCtxPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) return error = EngineTextUtf8(text::kOutOfMemory), CPlacedFile{};
    ctx->width = rgb->width;
    ctx->height = rgb->height;
    // The encoder may not take packed RGB directly, so the picture is converted to the format
    // EncoderFormat picks for it.
    ctx->pix_fmt = EncoderFormat(codec, AVPixelFormat(rgb->format));
    // avcodec_open2 refuses an encoder without a time base; one picture makes its value otherwise
    // irrelevant.
    ctx->time_base = {1, 25};
    ctx->color_range = AVCOL_RANGE_JPEG;
    if (codec->id == AV_CODEC_ID_MJPEG) {
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        // A fixed quantizer of 2 (FF_QP2LAMBDA per step) rather than a bit rate, since there is no
        // rate to aim at for one picture.
        ctx->global_quality = FF_QP2LAMBDA * 2;
        ctx->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    }
    int rc = avcodec_open2(ctx.get(), codec, nullptr);
    if (rc < 0) return error = EngineTextUtf8(text::kCannotOpenPictureEncoder, av::AvErrorText(rc)), CPlacedFile{};
    av::FramePtr pic = av::MakeFrame();
    pic->format = ctx->pix_fmt;
    pic->width = rgb->width;
    pic->height = rgb->height;
    pic->pts = 0;
    if (av_frame_get_buffer(pic.get(), 0) < 0) return error = EngineTextUtf8(text::kOutOfMemory), CPlacedFile{};
    if (!scaler.Scale(*rgb, *pic, SWS_BICUBIC | SWS_ACCURATE_RND))
        return error = EngineTextUtf8(text::kPictureNotConverted), CPlacedFile{};

    std::string bytes;
    av::PacketPtr pkt = av::MakePacket();
    // Sending null right after the picture asks the encoder to flush, so every packet it holds can
    // be drained below; the loop ends when receive returns AVERROR_EOF or another nonzero code.
    if ((rc = avcodec_send_frame(ctx.get(), pic.get())) < 0 || (rc = avcodec_send_frame(ctx.get(), nullptr)) < 0)
        return error = EngineTextUtf8(text::kCannotEncodePicture, av::AvErrorText(rc)), CPlacedFile{};
    while ((rc = avcodec_receive_packet(ctx.get(), pkt.get())) == 0) {
        bytes.append(reinterpret_cast<const char*>(pkt->data), size_t(pkt->size));
        av_packet_unref(pkt.get());
    }
    if (bytes.empty()) return error = EngineTextUtf8(text::kPictureEncoderEmpty), CPlacedFile{};
    // The GIF encoder gives the image data without the closing byte a GIF file needs.
    if (codec->id == AV_CODEC_ID_GIF) bytes += ';';  // the file's trailer, which the muxer would add
    if (codec->id == AV_CODEC_ID_MJPEG) bytes = WithExif(bytes, exif);

    // The sink's result carries the path the file ended up at; an empty result means error was
    // filled in.
    return m_sink.write(bytes, target, namer, error);
}

void CImageOutput::FlushPictureSheet(Tools& tools, const CPictureFile& file)
{
    // Nothing to do when no sheet was started or the last one has already been written.
    if (!m_pictureSheet || m_pictureSheet->Empty()) return;
    av::FramePtr sheet = m_pictureSheet->Take();
    std::vector<size_t> members;
    // Swapped out, so the members gathered for the next sheet start from empty even if this write
    // fails.
    members.swap(m_sheetMembers);
    std::wstring warning;
    // The sheet is named after its first member's path and numbered by that member's index.
    fs::path target = m_sink.name(m_namer, NamingPathOf(m_sheetPath), int(members.front()), &warning);
    std::string error;
    // A sheet of photos keeps the first one's camera and date, as one photo does.
    const std::string exif = std::move(m_sheetExif);
    // A moved-from string's contents are unspecified, so it is cleared for the next sheet.
    m_sheetExif.clear();
    const CPlacedFile placed = Save(tools.scaler, sheet.get(), target, m_namer, error, exif);
    if (!placed) {
        // Every picture on the sheet shares its outcome: all fail together or are kept and settled
        // together.
        file.settled(members, PictureFailed(error));
        return;
    }
    file.kept(members, placed);
    file.settled(members, {});
}

CPictureEnd CImageOutput::Convert(const CPictureFile& file, IFrameEditStage& edit)
{
    const size_t index = file.index;
    const CJobSource& source = m_settings.sources[index];
    Tools tools;
    // The destructor passes the turn on every return, including failures before Take, so later
    // files never wait on this one.
    CFileTurns::CTurn turn(m_turns, index);  // passed on every way out
    const CJobOperations& ops = m_settings.operations;
    CFrameGrabber grabber;
    std::string error;
    if (!grabber.Open(source.path, source.videoStream, error)) return PictureFailed(error);
    // A source with no known duration is handled as a single picture, grabbed at time 0.
    const bool picture = grabber.IsPicture() || grabber.Duration() <= 0;
    if (!picture) return ConvertClip(file, tools, grabber, edit, turn);

    // A pause holds the picture before its decoding.
    if (!m_control.Checkpoint()) return PictureStopped();
    av::FramePtr frame = grabber.Grab(0);
    if (!frame) return PictureFailed(EngineTextUtf8(text::kPictureNotDecoded));
    av::FramePtr rgb = Shape(tools, std::move(frame), 0, edit, grabber.Description(), error);
    if (!rgb) return PictureFailed(error);
    // The wait comes after decoding and editing, so those run alongside other files; only what
    // follows depends on batch order.
    turn.Take();
    // Stopping may have happened during the wait, before anything was added or named.
    if (m_control.IsStopped()) return PictureStopped();
    if (ops.image.sheet) {
        // Its fate is the sheet's, once the sheet is written.
        if (!m_pictureSheet) m_pictureSheet = std::make_unique<CContactSheet>(ops.image.rows, ops.image.cols);
        if (!m_pictureSheet->Add(rgb.get())) return PictureFailed(EngineTextUtf8(text::kOutOfMemory));
        if (m_sheetMembers.empty()) {
            // Camera tags and the naming path come from the first picture on each sheet.
            m_sheetExif = grabber.Description().Exif();
            m_sheetPath = file.path;
        }
        m_sheetMembers.push_back(index);
        if (m_pictureSheet->Full()) FlushPictureSheet(tools, file);
        // The file's end is reported later, through settled, when its sheet is written or dropped.
        return {EPictureEnd::kLater, {}, {}};
    }
    std::wstring warning;
    fs::path target = m_sink.name(m_namer, NamingPathOf(file.path), int(index), &warning);
    // Passed once the name is taken, so the next file can name its output while this one encodes.
    turn.Pass();
    // A photo keeps its camera's tags where the picture format holds them.
    CPlacedFile placed = Save(tools.scaler, rgb.get(), target, m_namer, error, grabber.Description().Exif());
    if (!placed) return PictureFailed(error);
    return {EPictureEnd::kDone, {}, std::move(placed)};
}

CPictureEnd CImageOutput::ConvertClip(const CPictureFile& file, Tools& tools, CFrameGrabber& grabber,
                                      IFrameEditStage& edit, CFileTurns::CTurn& turn)
{
    const CJobOperations& ops = m_settings.operations;
    const size_t index = file.index;
    std::string error;
    const std::vector<double> times = PictureTimes(ops, grabber.Duration());
    const int perSheet = ops.image.rows * ops.image.cols;
    // A clip's outputs are numbered only when it yields more than one: more pictures than one
    // sheet holds, or more than one picture.
    const bool numbered = ops.image.sheet ? int(times.size()) > perSheet : times.size() > 1;
    COutputNamer& namer = numbered ? m_numbered : m_namer;
    // One output per full or partial sheet, rounded up: 10 pictures on 3x3 sheets make 2 outputs.
    const size_t outputs = ops.image.sheet ? (times.size() + size_t(perSheet) - 1) / size_t(perSheet) : times.size();
    // In its turn: a sheet of still pictures in progress ends before the
    // clip, and the clip's names are taken, all of them, before the next file's.
    turn.Take();
    if (m_control.IsStopped()) return PictureStopped();
    // A sheet of earlier still pictures is written now, in the turn, so the clip's pictures never
    // join it.
    FlushPictureSheet(tools, file);
    if (times.empty()) return PictureFailed(EngineTextUtf8(text::kStartPastEnd));
    std::vector<fs::path> names;
    // Every name is taken before the turn passes, so the next file's names come after all of
    // these.
    for (size_t i = 0; i < outputs; ++i) names.push_back(m_sink.name(namer, NamingPathOf(file.path), int(index), nullptr));
    turn.Pass();

    CContactSheet sheet(ops.image.rows, ops.image.cols);
    size_t written = 0;
    // Each picture is recorded as soon as it is placed: a stop later keeps it.
    auto save = [&](const AVFrame* pic, std::string& why) {
        // Names are used in order; the index is clamped to the last name.
        fs::path target = names[std::min(written++, names.size() - 1)];
        const CPlacedFile placed = Save(tools.scaler, pic, target, namer, why);
        if (!placed) return false;
        // Recorded as soon as placed, so later pictures failing or a stop leaves this one kept.
        file.kept({index}, placed);
        return true;
    };
    for (size_t k = 0; k < times.size(); ++k) {
        if (!m_control.Checkpoint()) return PictureStopped();
        const double t = times[k];
        av::FramePtr frame = grabber.Grab(t);
        if (!frame) return PictureFailed(EngineTextUtf8(text::kNoPictureAt, std::to_string(t)));
        av::FramePtr rgb = Shape(tools, std::move(frame), t, edit, grabber.Description(), error);
        if (!rgb) return PictureFailed(error);
        // Progress counts frames grabbed and shaped, before they are saved.
        file.progress(double(k + 1) / double(times.size()));
        if (!ops.image.sheet) {
            if (!save(rgb.get(), error)) return PictureFailed(error);
            continue;
        }
        if (!sheet.Add(rgb.get())) return PictureFailed(EngineTextUtf8(text::kOutOfMemory));
        if (sheet.Full()) {
            av::FramePtr full = sheet.Take();
            if (!save(full.get(), error)) return PictureFailed(error);
        }
    }
    // A clip's last sheet is written even when only partly filled.
    if (!sheet.Empty()) {
        av::FramePtr rest = sheet.Take();
        if (!save(rest.get(), error)) return PictureFailed(error);
    }
    return {};
}

void CImageOutput::Finish(const CPictureFile& file)
{
    // The batch is over, so a sheet still waiting for pictures is written as it stands.
    if (!m_control.IsStopped()) {
        Tools tools;
        FlushPictureSheet(tools, file);
        return;
    }
    // A sheet not yet written keeps nothing of its pictures.
    if (!m_sheetMembers.empty()) file.settled(m_sheetMembers, PictureStopped());
}

}  // namespace mediaeng::job
