/*
 * Opens a decoder for one stream of an open file. It finds FFmpeg's decoder by codec id, copies
 * the stream's parameters into a fresh context, chooses its thread count and opens it, then
 * returns the context or FFmpeg's error in a DecoderOpen.
 */
#include "mediaeng/av/StreamDecoder.h"
#include "mediaeng/av/FfmpegLog.h"
#include "mediaeng/av/StillFormat.h"

namespace mediaeng::av {

DecoderOpen OpenStreamDecoder(const AVFormatContext* file, const AVStream* stream, DecodeUse use, bool tied)
{
    DecoderOpen out;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        out.noDecoder = true;
        out.error = AVERROR_DECODER_NOT_FOUND;
        return out;
    }
    CodecCtxPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) return out.error = AVERROR(ENOMEM), std::move(out);
    if ((out.error = avcodec_parameters_to_context(ctx.get(), stream->codecpar)) < 0) return out;
    ctx->pkt_timebase = stream->time_base;
    // IsStillPicture may open the file a second time to count an animation's frames.
    const bool oneThread = use == DecodeUse::FewPictures || IsStillPicture(file);
    ctx->thread_count = oneThread ? 1 : 0;  // 0: as many as the decoder likes
    if (tied) TieDecoderToCapture(ctx.get());
    if ((out.error = avcodec_open2(ctx.get(), codec, nullptr)) < 0) return out;
    out.error = 0;
    out.ctx = std::move(ctx);
    return out;
}

}  // namespace mediaeng::av
