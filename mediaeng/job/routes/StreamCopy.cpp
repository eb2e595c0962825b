#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/output/CopyLowerBound.h"
#include "mediaeng/job/routes/StreamCopyShowTimes.h"
#include "mediaeng/probe/DamageText.h"
#include "mediaeng/probe/StreamsLeftOut.h"
#include "mediaeng/job/output/FlacStreamInfo.h"
#include "platform/PathText.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/encode/EncoderChoice.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/output/OutputCoverage.h"
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/job/output/SourceTags.h"
#include "mediaeng/av/FrameRate.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// How far past a range's end sound is read, for pictures that run past it.
constexpr double kSoundAfterEnd = 1.0;

// Where the content of the chosen streams starts, in seconds of the file's
// clock: the same zero the converting routes read the file from.
double ContentOrigin(AVFormatContext* in, int video, int audio)
{
    AVStream* pictures = video >= 0 ? in->streams[video] : nullptr;
    // As the converting routes read the pictures' rate.
    const double frameSeconds = av_q2d(av_inv_q(pictures ? av::ReadingFrameRate(in, pictures) : av::kDefaultFrameRate));
    return ContentStart(pictures, audio >= 0 ? in->streams[audio] : nullptr, frameSeconds, 0.0);
}

std::wstring Seconds(double s)
{
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%.2f", s);
    return buf;
}

// Seconds of a source for the log, with a third decimal when two times would
// otherwise read alike.
std::wstring SecondsBeside(double s, double other)
{
    if (Seconds(s) != Seconds(other)) return Seconds(s);
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%.3f", s);
    return buf;
}

// Whether a time is earlier than another in ticks of a stream's time base:
// two times that name the same tick are the same time.
bool EarlierInTicks(double a, double b, AVRational tb)
{
    return std::llround(a / av_q2d(tb)) < std::llround(b / av_q2d(tb));
}

// The container's tag of a copied stream is kept where the output's container
// knows it for the same codec or has no tag of its own for the codec (raw
// pictures in Matroska need theirs); else the muxer chooses.
uint32_t CopiedTag(const AVOutputFormat* muxer, const AVCodecParameters* par)
{
    unsigned int own = 0;
    if (!muxer->codec_tag || av_codec_get_id(muxer->codec_tag, par->codec_tag) == par->codec_id ||
        !av_codec_get_tag2(muxer->codec_tag, par->codec_id, &own))
        return par->codec_tag;
    return 0;
}

bool SameParameters(const AVCodecParameters* a, const AVCodecParameters* b)
{
    if (a->codec_id != b->codec_id || a->width != b->width || a->height != b->height ||
        a->sample_rate != b->sample_rate || a->ch_layout.nb_channels != b->ch_layout.nb_channels ||
        a->extradata_size != b->extradata_size)
        return false;
    return a->extradata_size == 0 || !std::memcmp(a->extradata, b->extradata, size_t(a->extradata_size));
}

}  // namespace

// One output stream fed from the matching stream of each segment.
struct COutStream {
    int in = -1;                 // index in the current segment's input
    AVStream* out = nullptr;
    AVRational inTb{1, 1};
    int64_t lastDts = std::numeric_limits<int64_t>::min();
    double end = 0;              // furthest end written in this range, output seconds after the range's place
    bool done = false;
    // Pictures shown at or after the range's end, held while a picture inside
    // it may still come that refers to them (B-frames are coded after them).
    std::vector<av::PacketPtr> tail;
};

struct CStreamCopy::Impl {
    Impl(CRunControl& c, CTranscodeResult& r) : control(c), result(r) {}
    CRunControl& control;
    CTranscodeResult& result;
    COutputFile out;
    COutStream video, audio;
    double offset = 0;           // output seconds before the current range
    double soundEnd = -1;        // where the last range's sound ends, output seconds (-1: none yet)
    double pictureShown = -1;    // when the last picture written is shown, output seconds
    av::PacketPtr pkt = av::MakePacket();
    CStreamCopyShowTimes showTimes;
    int readEnd = 0;             // how reading the current range ended (0: not yet)
    std::wstring sourcePath;     // of the current segment
    bool flacCut = false;        // a FLAC copy of part of its source: its header says what it holds
    uint64_t flacSamples = 0;    // written so far
    double declaredEnd = 0;      // where the current segment says it ends (0: not known)
    double leadLate = 0;         // how long after the content's start the current segment's lead stream starts
    bool warnedEarly = false;
    bool warnedJump = false;

    bool AddStreams(AVFormatContext* in, const CSourceDescription& source)
    {
        for (COutStream* s : {&video, &audio}) {
            if (s->in < 0) continue;
            const AVStream* from = in->streams[s->in];
            s->out = avformat_new_stream(out.Context(), nullptr);
            if (!s->out || avcodec_parameters_copy(s->out->codecpar, from->codecpar) < 0)
                return result.error = EngineTextUtf8(text::kOutOfMemory), false;
            s->out->codecpar->codec_tag = CopiedTag(out.Context()->oformat, from->codecpar);
            s->out->time_base = from->time_base;
            s->out->disposition = from->disposition & AV_DISPOSITION_DEFAULT;
            // A phone's portrait clip is stored lying down and says how to turn it.
            if (const int32_t* matrix = s == &video ? source.DisplayMatrix() : nullptr) {
                constexpr size_t size = 9 * sizeof(int32_t);
                uint8_t* copy = av_stream_new_side_data(s->out, AV_PKT_DATA_DISPLAYMATRIX, size);
                if (!copy) return result.error = EngineTextUtf8(text::kOutOfMemory), false;
                std::memcpy(copy, matrix, size);
            }
        }
        return true;
    }

    struct CRange {
        double start = 0, end = 0, origin = 0;
        std::optional<double> cut;  // seconds of the source where the copy begins: its keyframe (may be before 0)
        double showFrom = 0;    // the time of the source shown first, at the output's offset
        bool keepEarly = false; // sound shown before the first picture is kept (the file's own start)
        bool endReached = false;
        double videoTo = -1;    // the end of the last picture written, seconds of the source
        COutputCoverage cover;  // of the lead stream
    };

    // Copies one range of the open input; a range starts at the last keyframe
    // of the lead stream shown at or before its start.
    bool CopyRange(CJobInput& in, const std::wstring& name, double start, double end, double origin, bool fresh)
    {
        AVFormatContext* ctx = in.get();
        COutStream& lead = video.in >= 0 ? video : audio;
        // A fresh input read from its start needs no seek. A DVD title's clock
        // may start again in any cell, so it is read from its start.
        const bool seek = start > 0 || !fresh;
        if (seek && in.IsDvdTitle()) {
            if (!in.Rewind()) return result.error = EngineTextUtf8(text::kCannotRewind, name), false;
        } else if (seek && av::SeekToKeyframeBefore(ctx, lead.in, start + origin) < 0 && start > 0) {
            return result.error = EngineTextUtf8(text::kCannotSeekTo, Seconds(start)), false;
        }
        in.ResetTimeline();
        showTimes.Reset(video.in, video.in >= 0 && ctx->streams[video.in]->codecpar->video_delay > 0);
        readEnd = 0;
        for (COutStream* s : {&video, &audio}) {
            s->end = 0;
            s->done = s->in < 0;
            s->tail.clear();
        }
        CRange r;
        r.start = r.cover.start = start;
        r.end = r.cover.end = end;
        r.origin = origin;
        r.keepEarly = start <= 0 && offset == 0;
        std::vector<std::pair<COutStream*, av::PacketPtr>> pending;  // from the last keyframe before the start
        std::optional<double> keyAt;  // the last keyframe at or before the start (seconds of the source)
        double reached = 0;  // furthest end of any packet read, seconds of the source
        bool lastCorrupt = false;
        while (!(video.done && audio.done)) {
            if (!control.Checkpoint()) return false;
            const int rc = NextPacket(in);
            const CPacketRead how = ClassifyRead(rc, lastCorrupt);
            if (how == CPacketRead::Failed)
                return result.error = EngineTextUtf8(text::kCannotReadSource, av::AvErrorText(rc)), false;
            if (how != CPacketRead::Packet) {
                // A declared length may count the pictures an edit list hides before zero.
                const double hidden = std::max(0.0, -(r.cut ? *r.cut : keyAt.value_or(0.0)));
                NoteEnd(how, reached, declaredEnd > 0 ? std::min(end, declaredEnd - hidden) : end);
                break;
            }
            std::unique_ptr<AVPacket, void (*)(AVPacket*)> unref(pkt.get(), av_packet_unref);
            lastCorrupt = pkt->flags & AV_PKT_FLAG_CORRUPT;
            const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;  // a picture's show time is filled in
            if (ts != AV_NOPTS_VALUE) {
                const AVRational tb = ctx->streams[pkt->stream_index]->time_base;
                if (ClockJumped(double(ts) * av_q2d(tb) - origin, reached)) continue;
                reached = std::max(reached, double(ts + std::max<int64_t>(pkt->duration, 0)) * av_q2d(tb) - origin);
            }
            COutStream* s = pkt->stream_index == video.in ? &video : pkt->stream_index == audio.in ? &audio : nullptr;
            if (!s || s->done || ts == AV_NOPTS_VALUE) continue;
            if (!r.cut) {
                const double t = double(ts) * av_q2d(s->inTb) - origin;
                const bool key = s == &lead && (pkt->flags & AV_PKT_FLAG_KEY);
                // Read from the file's start, its first keyframe is where its
                // content can begin: a copy that begins later loses some.
                if (key && !seek && !std::isfinite(r.cover.contentFrom)) r.cover.contentFrom = t;
                const bool beforeStart = t <= start + 1e-3;
                if (s == &lead && !beforeStart && (keyAt || key)) {
                    // The first picture past the start: the copy begins at the
                    // keyframe before it, or here when none came before.
                    if (!Begin(r, name, keyAt.value_or(t), pending)) return false;
                } else {
                    if (key) {
                        // A later keyframe before the start: the copy begins there.
                        std::erase_if(pending, [&](const auto& held) {
                            return held.first == &lead ||
                                   (!r.keepEarly && Shown(*held.first, held.second.get(), origin).second <= t);
                        });
                        keyAt = t;
                    } else if (s == &lead && !keyAt) {
                        continue;  // no keyframe yet: it cannot be decoded
                    }
                    if (!Hold(pending, s, pkt.get())) return false;
                    continue;
                }
            }
            if (!Handle(*s, pkt.get(), r)) return false;
        }
        // A start inside the last pictures: they are what there is of the range.
        if (!r.cut && keyAt && !Begin(r, name, *keyAt, pending)) return false;
        if (!r.cut) return result.error = EngineTextUtf8(text::kNothingFrom, name, Seconds(start)), false;
        if (!EndSound(r)) return false;
        // Checked with the file's other checks before it is placed.
        out.Covered(r.cover, name, StepOf(ctx, lead));
        // The next range follows this one's pictures and sound, which end together.
        soundEnd = audio.in >= 0 ? offset + audio.end : -1;
        const double asked = r.endReached && std::isfinite(end) ? end - r.showFrom : 0;
        offset += std::max({asked, video.end, audio.end});
        return true;
    }

    // The next packet of the input in its order, a picture's show time filled
    // in when the file left it out; how reading ended once none is left.
    int NextPacket(CJobInput& in)
    {
        for (;;) {
            if (av::PacketPtr ready = showTimes.Take()) {
                av_packet_move_ref(pkt.get(), ready.get());
                return 0;
            }
            if (readEnd != 0) return readEnd;
            av::PacketPtr read = av::MakePacket();
            const int rc = read ? in.ReadPacket(read.get()) : AVERROR(ENOMEM);
            if (rc < 0) {
                readEnd = rc;
                showTimes.Finish();
            } else {
                showTimes.Put(std::move(read));
            }
        }
    }

    // The length of one packet of a stream: the slack a cut start may have.
    static double StepOf(const AVFormatContext* ctx, const COutStream& s)
    {
        const AVStream* st = ctx->streams[s.in];
        if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0) return av_q2d(av_inv_q(st->avg_frame_rate));
        const AVCodecParameters* par = st->codecpar;
        if (par->sample_rate > 0 && par->frame_size > 0) return double(par->frame_size) / par->sample_rate;
        return 0.1;
    }

    bool Keep(std::vector<av::PacketPtr>& held, const AVPacket* p)
    {
        av::PacketPtr copy = av::MakePacket();
        if (!copy || av_packet_ref(copy.get(), p) < 0) return result.error = EngineTextUtf8(text::kOutOfMemory), false;
        held.push_back(std::move(copy));
        return true;
    }

    // After a range: the sound past its end that pictures written past it cover.
    bool EndSound(CRange& r)
    {
        for (av::PacketPtr& held : audio.tail)
            if (Shown(audio, held.get(), r.origin).first < r.videoTo - 1e-3 && !Write(audio, held.get(), r)) return false;
        audio.tail.clear();
        return true;
    }

    bool Hold(std::vector<std::pair<COutStream*, av::PacketPtr>>& pending, COutStream* s, const AVPacket* p)
    {
        av::PacketPtr copy = av::MakePacket();
        if (!copy || av_packet_ref(copy.get(), p) < 0) return result.error = EngineTextUtf8(text::kOutOfMemory), false;
        pending.emplace_back(s, std::move(copy));
        return true;
    }

    // When a packet is shown and until when, seconds of the source.
    static std::pair<double, double> Shown(const COutStream& s, const AVPacket* p, double origin)
    {
        const int64_t ts = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        const double t = double(ts) * av_q2d(s.inTb) - origin;
        return {t, t + double(std::max<int64_t>(p->duration, 0)) * av_q2d(s.inTb)};
    }

    // A time far past where the segment says it ends is damage: the packet
    // is left out, and the file said to be damaged (once).
    bool ClockJumped(double t, double reached)
    {
        if (declaredEnd <= 0 || t <= LastRealTime(declaredEnd)) return false;
        if (!warnedJump) result.sourceWarnings.push_back({sourcePath, ClockJumpText(std::max(0.0, reached))});
        warnedJump = true;
        return true;
    }

    // A segment that breaks off converts what it holds, with a warning (once).
    void NoteEnd(CPacketRead how, double reached, double wanted)
    {
        const double at = EarlyEnd(how, reached, wanted);
        if (at < 0 || warnedEarly) return;
        warnedEarly = true;
        result.sourceWarnings.push_back({sourcePath, EndsEarlyText(at)});
    }

    // A range's sound follows the last one's without a hole: played one
    // sample after another, as players do, a hole would put the sound ahead
    // of its pictures. Its first sound packet may start a little after the
    // cut, so the range moves back by as much; its pictures stay after the
    // last one shown.
    void FollowSound(const CRange& r, const std::vector<std::pair<COutStream*, av::PacketPtr>>& pending)
    {
        if (audio.in < 0 || soundEnd < 0) return;
        for (const auto& [stream, held] : pending) {
            const double t = stream == &audio ? Shown(audio, held.get(), r.origin).first : -1;
            if (stream != &audio || t < *r.cut - 1e-3) continue;
            double next = soundEnd - (t - r.showFrom);
            if (video.in >= 0 && pictureShown >= 0) next = std::max(next, pictureShown + 2 * av_q2d(video.inTb));
            offset = std::min(offset, next);
            return;
        }
    }

    bool Begin(CRange& r, const std::wstring& name, double cut, std::vector<std::pair<COutStream*, av::PacketPtr>>& pending)
    {
        r.cut = cut;
        // A keyframe before the file's zero (an edit list that starts inside
        // its interval): what comes before zero is kept but not shown, as in
        // the source, when the output begins here; later in an output it
        // cannot be hidden and is shown.
        // Sound before the first picture is content: an output that begins
        // with the file's own start begins where that sound does.
        r.showFrom = offset == 0 && (cut < 0 || (r.keepEarly && leadLate > 0)) ? 0.0 : cut;
        FollowSound(r, pending);
        const AVRational tb = (video.in >= 0 ? video : audio).inTb;
        if (EarlierInTicks(r.showFrom + r.origin, r.start + r.origin, tb))
            result.warnings.push_back(
                EngineText(text::kCopyFromKeyframe, name, SecondsBeside(r.showFrom, r.start), SecondsBeside(r.start, r.showFrom)));
        for (auto& [stream, held] : pending)
            if (!stream->done && !Handle(*stream, held.get(), r)) return false;
        pending.clear();
        return true;
    }

    // Copies one packet of a range whose cut is known; false on a write failure.
    bool Handle(COutStream& s, AVPacket* p, CRange& r)
    {
        const double t = Shown(s, p, r.origin).first;
        if (&s == &video) {
            // Pictures end by the time they are shown; once one is coded at
            // the end, none shown before it follows.
            const int64_t dts = p->dts != AV_NOPTS_VALUE ? p->dts : (p->pts != AV_NOPTS_VALUE ? p->pts : 0);
            if (double(dts) * av_q2d(s.inTb) - r.origin >= r.end - 1e-6) {
                s.done = r.endReached = true;
                s.tail.clear();
                return true;
            }
            // One shown before a picture already written fills its place.
            if (t >= r.end - 1e-6 && t >= r.videoTo - 1e-3) return Keep(s.tail, p);
            for (av::PacketPtr& held : s.tail)  // what this picture may refer to
                if (!Write(s, held.get(), r)) return false;
            s.tail.clear();
        } else if (t >= r.end) {
            // The sound goes on as long as pictures a codec could not leave
            // out do; looked for a while past the end.
            if (video.in < 0 || t >= r.end + kSoundAfterEnd) {
                s.done = r.endReached = true;
                return true;
            }
            return Keep(s.tail, p);
        }
        // Shown before the cut: sound, or pictures coded after the keyframe.
        // The file's own start keeps its sound (an encoder's priming) as it is.
        if (t < *r.cut - 1e-3 && !(r.keepEarly && &s != &video)) return true;
        return Write(s, p, r);
    }

    // The header the muxer writes over its first one at the end.
    bool NoteFlacSamples(AVPacket* p)
    {
        const AVCodecParameters* par = audio.out->codecpar;
        flacSamples += uint64_t(std::max<int64_t>(0, av_rescale_q(p->duration, audio.inTb, AVRational{1, par->sample_rate})));
        uint8_t* info = av_packet_new_side_data(p, AV_PKT_DATA_NEW_EXTRADATA, kFlacStreamInfoSize);
        if (!info) return result.error = EngineTextUtf8(text::kOutOfMemory), false;
        std::memcpy(info, par->extradata, kFlacStreamInfoSize);
        DescribeFlacCut(info, flacSamples);
        return true;
    }

    // A sound packet of a codec with frames of one length lasts what it
    // decodes to. A source's last one may say less (an MP4's trim at its
    // end), but before a seam all of it is played, and the next piece's
    // pictures and sound follow it together.
    void WholeSoundPacket(AVPacket* p) const
    {
        const AVCodecParameters* par = audio.out->codecpar;
        bool fixedFrames = false;
        for (AVCodecID id : {AV_CODEC_ID_AAC, AV_CODEC_ID_MP3, AV_CODEC_ID_MP2, AV_CODEC_ID_AC3, AV_CODEC_ID_EAC3})
            fixedFrames = fixedFrames || par->codec_id == id;
        if (!fixedFrames || par->frame_size <= 0 || par->sample_rate <= 0 || p->duration <= 0) return;
        const int64_t whole = av_rescale_q(par->frame_size, AVRational{1, par->sample_rate}, audio.inTb);
        if (p->duration < whole) p->duration = whole;
    }

    bool Write(COutStream& s, AVPacket* p, CRange& r)
    {
        if (&s == &audio) WholeSoundPacket(p);
        const auto [from, to] = Shown(s, p, r.origin);
        if (&s == &video) r.videoTo = std::max(r.videoTo, to);
        if (&s == &(video.in >= 0 ? video : audio) && from >= *r.cut - 1e-3) r.cover.Hold(from, to);
        const int64_t shift = int64_t(std::llround((r.showFrom + r.origin - offset) / av_q2d(s.inTb)));
        if (p->pts != AV_NOPTS_VALUE) p->pts -= shift;
        if (p->dts != AV_NOPTS_VALUE) p->dts -= shift;
        // Matroska gives the first pictures after a seek no decoding time: one
        // just after the last written keeps the order the muxer checks.
        if (p->dts == AV_NOPTS_VALUE && p->pts != AV_NOPTS_VALUE && &s == &video)
            p->dts = s.lastDts == std::numeric_limits<int64_t>::min() ? p->pts : std::min(p->pts, s.lastDts + 1);
        if (p->dts != AV_NOPTS_VALUE && s.lastDts != std::numeric_limits<int64_t>::min() && p->dts <= s.lastDts) {
            p->dts = s.lastDts + 1;  // a seam between ranges must never step back
            if (p->pts != AV_NOPTS_VALUE && p->pts < p->dts) p->pts = p->dts;
        }
        if (p->dts != AV_NOPTS_VALUE) s.lastDts = p->dts;
        const int64_t ts = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        if (&s == &video) pictureShown = std::max(pictureShown, double(ts) * av_q2d(s.inTb));
        s.end = std::max(s.end, double(ts + std::max<int64_t>(p->duration, 0)) * av_q2d(s.inTb) - offset);
        if (flacCut && &s == &audio && !NoteFlacSamples(p)) return false;
        p->stream_index = s.out->index;
        p->pos = -1;
        return out.WritePacket(p, s.out, s.inTb);
    }
};

void CStreamCopy::ContainerOf(const std::wstring& sourcePath, std::string& muxer, std::wstring& extension)
{
    const std::string path = WideToUtf8(sourcePath);
    std::string disc;
    int title = 0;
    if (mediaeng::ParseDvdTitlePath(path, &disc, &title)) {
        muxer = "dvd";
        extension = L"vob";
        return;
    }
    const fs::path p(path);
    extension = Utf8ToWide(p.extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    const AVOutputFormat* f = av_guess_format(nullptr, p.filename().c_str(), nullptr);
    muxer = f ? f->name : "";
}

CTranscodeResult CStreamCopy::Run(const std::vector<CJobSource>& segments, const fs::path& finalPath,
                                  const std::function<void(double)>& progress)
{
    CTranscodeResult result;
    if (segments.empty()) return result.error = EngineTextUtf8(text::kNothingToCopy), result;
    std::string muxer;
    std::wstring ext;
    ContainerOf(segments.front().path, muxer, ext);
    if (muxer.empty()) return result.error = EngineTextUtf8(text::kNoCopyContainer), result;
    Impl impl(m_control, result);
    if (!impl.out.Create(finalPath, muxer, result.error)) return result;
    impl.out.SetNaming(m_naming, m_namer);
    AVCodecParameters* firstVideo = nullptr;
    AVCodecParameters* firstAudio = nullptr;
    std::vector<AVCodecParameters*> owned;
    struct ParamsFree {
        std::vector<AVCodecParameters*>& v;
        ~ParamsFree()
        {
            for (AVCodecParameters* p : v) avcodec_parameters_free(&p);
        }
    } freeParams{owned};
    CSourceDescription description;  // the first source's: its cover is written after the header

    for (size_t i = 0; i < segments.size(); ++i) {
        const CJobSource& seg = segments[i];
        CJobInput in;
        if (!in.Open(WideToUtf8(seg.path), result.error)) return result;
        int rc = avformat_find_stream_info(in.get(), nullptr);
        if (rc < 0) return result.error = EngineTextUtf8(text::kNoStreamInfo, mediaeng::ReadErrorText(rc)), result;
        impl.video.in = mediaeng::NthStream(in.get(), AVMEDIA_TYPE_VIDEO, seg.videoStream);
        impl.audio.in = mediaeng::NthStream(in.get(), AVMEDIA_TYPE_AUDIO, seg.audioStream);
        if (impl.video.in < 0 && impl.audio.in < 0) return result.error = EngineTextUtf8(text::kNoStreamToCopy), result;
        for (COutStream* s : {&impl.video, &impl.audio})
            if (s->in >= 0) s->inTb = in->streams[s->in]->time_base;
        if (i == 0) {
            description = CSourceDescription::Read(in.get(), PathFromWide(seg.path), impl.video.in, impl.audio.in);
            if (!impl.AddStreams(in.get(), description)) return result;
            AVCodecParameters* sound = impl.audio.in >= 0 ? impl.audio.out->codecpar : nullptr;
            impl.flacCut = sound && sound->codec_id == AV_CODEC_ID_FLAC && muxer == "flac" && sound->sample_rate > 0 &&
                           sound->extradata_size >= int(kFlacStreamInfoSize) &&
                           (segments.size() > 1 || !segments.front().ranges.empty());
            if (impl.flacCut) DescribeFlacCut(sound->extradata, 0);  // not known until the end
            CSourceTags tags;
            tags.Carry(description, impl.out.Context());
            if (std::wstring left = StreamsLeftOutText(in.get(), impl.video.in, impl.audio.in, impl.out.Context());
                !left.empty())
                result.warnings.push_back(std::move(left));
            impl.out.ExpectAtLeast(CopyLowerBound(segments, in.get(), int(impl.video.in >= 0) + int(impl.audio.in >= 0)));
            if (!impl.out.Begin(result.error)) return result;
            if (!tags.WriteCover(impl.out)) return result.error = impl.out.WriteError(), result;
            for (auto [s, first] : {std::pair{&impl.video, &firstVideo}, std::pair{&impl.audio, &firstAudio}})
                if (s->in >= 0) {
                    *first = avcodec_parameters_alloc();
                    if (!*first) return result.error = EngineTextUtf8(text::kOutOfMemory), result;
                    owned.push_back(*first);
                    avcodec_parameters_copy(*first, in->streams[s->in]->codecpar);
                }
        } else {
            // A later source must match the first, stream for stream.
            const bool alike = (impl.video.in >= 0) == bool(firstVideo) && (impl.audio.in >= 0) == bool(firstAudio) &&
                               (!firstVideo || SameParameters(firstVideo, in->streams[impl.video.in]->codecpar)) &&
                               (!firstAudio || SameParameters(firstAudio, in->streams[impl.audio.in]->codecpar));
            if (!alike) {
                result.error = EngineTextUtf8(text::kStreamsDiffer, seg.path);
                return result;
            }
        }
        const double origin = ContentOrigin(in.get(), impl.video.in, impl.audio.in);
        const AVStream* leadSt = in->streams[impl.video.in >= 0 ? impl.video.in : impl.audio.in];
        impl.leadLate = leadSt->start_time != AV_NOPTS_VALUE
                            ? std::max(0.0, double(leadSt->start_time) * av_q2d(leadSt->time_base) - origin)
                            : 0.0;
        const std::wstring name = WideFileName(PathFromWide(seg.path));
        impl.sourcePath = seg.path;
        impl.warnedEarly = false;
        impl.warnedJump = false;
        impl.declaredEnd = in.IsDvdTitle() ? 0 : DeclaredEnd(in.get());
        if (seg.ranges.empty()) {
            if (!impl.CopyRange(in, name, 0, kNoEnd, origin, true)) break;
        } else {
            bool ok = true;
            bool fresh = true;
            for (const CTrimRange& r : seg.ranges) {
                if (r.end <= r.start) continue;
                if (!(ok = impl.CopyRange(in, name, double(r.start) / 1e7, double(r.end) / 1e7, origin, fresh))) break;
                fresh = false;
            }
            if (!ok) break;
        }
        if (progress) progress(double(i + 1) / double(segments.size()));
    }
    if (m_control.IsStopped()) {
        result.stopped = true;
        return result;
    }
    if (!result.error.empty()) return result;
    if (!impl.out.WriteError().empty()) return result.error = impl.out.WriteError(), result;
    result.ok = impl.out.Commit(result.error);
    if (result.ok) result.saved = impl.out.Placed();
    result.bytes = impl.out.WrittenBytes();
    result.overLimit = impl.out.OverLimit();
    return result;
}

}  // namespace mediaeng::job
