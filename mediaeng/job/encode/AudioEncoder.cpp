/*
 * Sets up an audio encoder for an output container and feeds it converted samples. Open chooses
 * the encoder and fits the rate, channel count, sample format and bitrate or quality to what that
 * encoder accepts, adding a warning for each change. It then builds the resampler and a sample
 * FIFO in the encoder's format. Each Encode call first rebuilds the resampler if the input's
 * format changed (Follow) and converts the samples into the FIFO (Convert). It then cuts the FIFO
 * into encoder frames and passes every packet to the sink. Open must succeed before Encode, and a
 * null frame flushes the resampler, the last short frame and the encoder.
 */
#include "mediaeng/job/encode/AudioEncoder.h"
#include "mediaeng/av/Resampler.h"
#include "mediaeng/probe/CodecNames.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/encode/EncoderChoice.h"
extern "C" {
#include <libavutil/opt.h>
}
#include <algorithm>
#include <cstring>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

namespace {

// The sample format for a PCM precision, or the encoder's best one.
AVSampleFormat PickSampleFormat(const AVCodec* codec, int precision)
{
    // With no list from the encoder, signed 16-bit is used.
    if (!codec->sample_fmts) return AV_SAMPLE_FMT_S16;
    // A 24-bit precision asks for 32-bit samples, the next format up.
    AVSampleFormat wanted = precision <= 8 ? AV_SAMPLE_FMT_U8 : precision <= 16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (av_get_packed_sample_fmt(*f) == wanted) return *f;
    return codec->sample_fmts[0];
}

// The PCM encoder of a precision, keeping the family (little-endian signed).
const AVCodec* PcmForPrecision(const AVCodec* codec, int precision, std::vector<std::wstring>& warnings)
{
    // Any other encoder, PCM or not, is returned as chosen.
    if (codec->id != AV_CODEC_ID_PCM_S16LE && codec->id != AV_CODEC_ID_PCM_S24LE && codec->id != AV_CODEC_ID_PCM_S32LE &&
        codec->id != AV_CODEC_ID_PCM_U8)
        return codec;
    static const int valid[] = {8, 16, 24, 32, 0};
    // The list ends with 0 as its end mark; a precision of 30 becomes 32 and adds a warning.
    const int p = NearestInt(valid, precision);
    if (p != precision)
        warnings.push_back(EngineText(text::kPrecisionChanged, precision, p));
    const char* name = p == 8 ? "pcm_u8" : p == 16 ? "pcm_s16le" : p == 24 ? "pcm_s24le" : "pcm_s32le";
    const AVCodec* pcm = avcodec_find_encoder_by_name(name);
    // If the named encoder is missing, the chosen one stays.
    return pcm ? pcm : codec;
}

int NearestChannelCount(const AVCodec* codec, int channels)
{
    if (!codec->ch_layouts) return channels;
    int best = 0;
    // The list ends at a layout with no channels, and the first closest count wins ties: asking
    // for 4 from layouts of 1, 2 and 6 channels gives 2.
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
        if (!best || std::abs(l->nb_channels - channels) < std::abs(best - channels)) best = l->nb_channels;
    return best ? best : channels;
}

}  // namespace

CAudioEncoder::~CAudioEncoder()
{
    if (m_fifo) av_audio_fifo_free(m_fifo);
    // m_in owns a layout copied in Open or Follow, so it is released here.
    av_channel_layout_uninit(&m_in.layout);
}

int CAudioEncoder::SampleRate() const
{
    return m_ctx ? m_ctx->sample_rate : 0;
}

bool CAudioEncoder::Open(AVFormatContext* oc, const CAudioOutput& s, const CAudioInput& in,
                         std::vector<std::wstring>& warnings, std::string& error)
{
    const AVCodec* codec = ChooseEncoder(oc->oformat, AVMEDIA_TYPE_AUDIO, s.encoder, warnings);
    // The comma expression sets the error text and then returns false.
    if (!codec) return error = EngineTextUtf8(text::kNoAudioEncoder), false;
    codec = PcmForPrecision(codec, s.precision, warnings);
    m_ctx.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_ctx.get();

    // A rate of zero or less in the settings means the input's rate is used.
    int rate = s.sampleRate > 0 ? s.sampleRate : in.sampleRate;
    if (codec->supported_samplerates) {
        const int nearest = NearestInt(codec->supported_samplerates, rate);
        if (nearest != rate)
            warnings.push_back(EngineText(text::kRateNotEncoded, rate, nearest));
        rate = nearest;
    }
    // FLV stores only 11025, 22050 or 44100 Hz, so any other rate moves to the nearest of these
    // and adds a warning.
    if (oc->oformat && !std::strcmp(oc->oformat->name, "flv") && rate != 44100 && rate != 22050 && rate != 11025) {
        static const int flvRates[] = {11025, 22050, 44100, 0};
        const int nearest = NearestInt(flvRates, rate);
        warnings.push_back(EngineText(text::kRateNotStored, rate, nearest));
        rate = nearest;
    }
    int channels = s.channels > 0 ? s.channels : in.layout.nb_channels;
    // The count is clamped to 1..8 before matching, but the warning compares against the unclamped
    // request: asking for 10 channels from an encoder with no layout list gives 8 and a warning.
    const int nearestChannels = NearestChannelCount(codec, std::clamp(channels, 1, 8));
    if (nearestChannels != channels)
        warnings.push_back(EngineText(text::kChannelsChanged, channels, nearestChannels));
    channels = nearestChannels;

    c->sample_rate = rate;
    av_channel_layout_default(&c->ch_layout, channels);
    c->sample_fmt = PickSampleFormat(codec, s.precision);
    // A time base of one sample makes pts a sample count, which SendFrames keeps in m_written.
    c->time_base = AVRational{1, rate};
    // Zero lets libavcodec choose the thread count.
    c->thread_count = 0;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // PCM is recognised by its codec id range, and those encoders get no bitrate or quality
    // setting.
    const bool pcm = codec->id >= AV_CODEC_ID_PCM_S16LE && codec->id < AV_CODEC_ID_ADPCM_IMA_QT;
    if (!pcm) {
        if (s.bitrateMode == kBitrateVariable && (codec->id == AV_CODEC_ID_MP3 || codec->id == AV_CODEC_ID_AAC ||
                                                  codec->id == AV_CODEC_ID_VORBIS)) {
            // Quality 0..100 maps linearly onto each encoder's scale: at 50, MP3 gets 4.5, AAC
            // 1.05 and Vorbis 4.5, each then multiplied by FF_QP2LAMBDA.
            const int q = std::clamp(s.quality, 0, 100);
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // LAME: 0 best .. 9 worst; FFmpeg's AAC: 0.1 .. 2; Vorbis: -1 .. 10.
            const double scale = codec->id == AV_CODEC_ID_MP3 ? 9.0 - q * 0.09
                                 : codec->id == AV_CODEC_ID_AAC ? 0.1 + q * 0.019
                                                                : -1.0 + q * 0.11;
            c->global_quality = int(scale * FF_QP2LAMBDA);
        } else {
            const int kbps = NearestAudioBitrate(codec, s.bitrateKbps, rate, channels);
            if (kbps != s.bitrateKbps)
                warnings.push_back(EngineText(text::kAudioBitrateChanged, s.bitrateKbps, kbps));
            c->bit_rate = int64_t(kbps) * 1000;
        }
    }
    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) return error = EngineTextUtf8(text::kCannotOpenEncoder, mediaeng::probe::CodecDisplayName(avcodec_get_name(codec->id)), av::AvErrorText(rc)), false;
    m_stream = avformat_new_stream(oc, nullptr);
    if (!m_stream) return error = EngineTextUtf8(text::kOutOfMemory), false;
    m_stream->time_base = c->time_base;
    avcodec_parameters_from_context(m_stream->codecpar, c);
    // Encoders with a variable frame size, or that report no frame size, get 1024-sample frames
    // from the FIFO.
    m_frameSize = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || c->frame_size <= 0 ? 1024 : c->frame_size;

    // The resampler converts from the input's layout, format and rate to the encoder's.
    m_swr = av::MakeResampler(c->ch_layout, c->sample_fmt, c->sample_rate, in.layout, in.format, in.sampleRate);
    if (!m_swr) return error = EngineTextUtf8(text::kSamplesNotConverted), false;
    // m_in records what the resampler was built for, so Follow can tell when a frame differs.
    m_in.sampleRate = in.sampleRate;
    m_in.format = in.format;
    if (av_channel_layout_copy(&m_in.layout, &in.layout) < 0) return error = EngineTextUtf8(text::kOutOfMemory), false;
    // The FIFO starts with room for four frames; av_audio_fifo_write enlarges it as needed.
    m_fifo = av_audio_fifo_alloc(c->sample_fmt, channels, m_frameSize * 4);
    if (!m_fifo) return error = EngineTextUtf8(text::kOutOfMemory), false;
    return true;
}

bool CAudioEncoder::Follow(const AVFrame& src, std::string& error)
{
    AVChannelLayout layout{};
    // A frame that names only its channel count reads as that count's usual layout.
    if (src.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, src.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &src.ch_layout) < 0) return error = EngineTextUtf8(text::kOutOfMemory), false;
    const bool same = src.format == m_in.format && src.sample_rate == m_in.sampleRate &&
                      !av_channel_layout_compare(&layout, &m_in.layout);
    if (same || layout.nb_channels <= 0 || src.sample_rate <= 0) {
        av_channel_layout_uninit(&layout);
        return true;  // unchanged, or a frame too vague to follow: read as the last one
    }
    // Samples still held by the old resampler are flushed into the FIFO before it is replaced, so
    // none are lost at the change.
    if (!Convert(nullptr, error)) return av_channel_layout_uninit(&layout), false;
    const AVCodecContext* c = m_ctx.get();
    m_swr = av::MakeResampler(c->ch_layout, c->sample_fmt, c->sample_rate, layout, AVSampleFormat(src.format),
                              src.sample_rate);
    // m_in takes ownership of layout after releasing its old one; it is updated even when the new
    // resampler fails.
    av_channel_layout_uninit(&m_in.layout);
    m_in.layout = layout;
    m_in.format = AVSampleFormat(src.format);
    m_in.sampleRate = src.sample_rate;
    if (!m_swr) return error = EngineTextUtf8(text::kSamplesNotConverted), false;
    return true;
}

bool CAudioEncoder::Convert(const AVFrame* src, std::string& error)
{
    const AVCodecContext* c = m_ctx.get();
    const int inSamples = src ? src->nb_samples : 0;
    // The estimate includes samples the resampler still holds, plus 32 of slack; with no input,
    // this call flushes what it holds.
    const int outMax = int(swr_get_out_samples(m_swr.get(), inSamples)) + 32;
    // No output is expected, so nothing is converted.
    if (outMax <= 0) return true;
    uint8_t** buffer = nullptr;
    if (av_samples_alloc_array_and_samples(&buffer, nullptr, c->ch_layout.nb_channels, outMax, c->sample_fmt, 0) < 0)
        return error = EngineTextUtf8(text::kOutOfMemory), false;
    const int got = swr_convert(m_swr.get(), buffer, outMax, src ? const_cast<const uint8_t**>(src->extended_data) : nullptr,
                                inSamples);
    // A conversion that gives nothing, or fails, writes nothing; kept is false only when the FIFO
    // takes fewer samples than it was given.
    const bool kept = got <= 0 || av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(buffer), got) == got;
    // The sample buffer is freed before either error return.
    av_freep(&buffer[0]);
    av_freep(&buffer);
    if (got < 0) return error = EngineTextUtf8(text::kAudioConversionFailed, av::AvErrorText(got)), false;
    if (!kept) return error = EngineTextUtf8(text::kOutOfMemory), false;
    return true;
}

bool CAudioEncoder::Encode(const AVFrame* src, IPacketSink& sink, std::string& error)
{
    // Follow comes first so that Convert reads the frame with a resampler built for its format.
    if (src && !Follow(*src, error)) return false;
    if (!Convert(src, error)) return false;
    return SendFrames(!src, sink, error);
}

bool CAudioEncoder::SendFrames(bool flush, IPacketSink& sink, std::string& error)
{
    AVCodecContext* c = m_ctx.get();
    // Whole frames are sent while the FIFO holds enough; when flushing, the remainder goes as a
    // last, shorter frame.
    while (av_audio_fifo_size(m_fifo) >= m_frameSize || (flush && av_audio_fifo_size(m_fifo) > 0)) {
        const int n = std::min(m_frameSize, av_audio_fifo_size(m_fifo));
        av::FramePtr f = av::MakeFrame();
        f->nb_samples = n;
        f->format = c->sample_fmt;
        f->sample_rate = c->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
        if (av::AllocFrameBuffer(f.get()) < 0) return error = EngineTextUtf8(text::kOutOfMemory), false;
        av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(f->extended_data), n);
        // pts counts the samples sent so far, in the 1/rate time base.
        f->pts = m_written;
        m_written += n;
        const int rc = avcodec_send_frame(c, f.get());
        if (rc < 0) return error = EngineTextUtf8(text::kAudioEncodingFailed, av::AvErrorText(rc)), false;
        if (!Drain(sink, error)) return false;
    }
    if (flush) {
        // A null frame puts the encoder into draining, and Drain then reads packets until end of
        // stream.
        avcodec_send_frame(c, nullptr);
        return Drain(sink, error);
    }
    return true;
}

bool CAudioEncoder::Drain(IPacketSink& sink, std::string& error)
{
    for (;;) {
        const int rc = avcodec_receive_packet(m_ctx.get(), m_packet.get());
        // EAGAIN means the encoder needs more input; EOF follows a completed flush.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return error = EngineTextUtf8(text::kAudioEncodingFailed, av::AvErrorText(rc)), false;
        // m_packet is reused for each packet; if the sink refuses one, this returns false without
        // setting error.
        if (!sink.WritePacket(m_packet.get(), m_stream, m_ctx->time_base)) return false;
    }
}

}  // namespace mediaeng::job
