/*
 * Builds the encoders' input descriptions from a source reader's decoder contexts. For video, the
 * colour values come from the source's own description and fall back to the decoder's where it has
 * none.
 */
#include "mediaeng/job/encode/EncoderInputs.h"

namespace mediaeng::job {

CVideoInput VideoInputOf(const CSourceReader& reader)
{
    const AVCodecContext* d = reader.VideoDecoder();
    CVideoInput in;
    in.width = reader.VideoWidth();
    in.height = reader.VideoHeight();
    // When the decoder reports no pixel format, 8-bit 4:2:0 planar YUV is assumed.
    in.format = d->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : d->pix_fmt;
    in.sar = reader.SampleAspect();
    in.frameRate = reader.FrameRate();
    // As the source describes its colours; the decoder's word where it says none.
    const CSourceColour& colour = reader.Description().Colour();
    in.matrix = colour.matrix != AVCOL_SPC_UNSPECIFIED ? colour.matrix : d->colorspace;
    in.primaries = colour.primaries != AVCOL_PRI_UNSPECIFIED ? colour.primaries : d->color_primaries;
    in.transfer = colour.transfer != AVCOL_TRC_UNSPECIFIED ? colour.transfer : d->color_trc;
    return in;
}

void AudioInputOf(const CSourceReader& reader, CAudioInput& in)
{
    const AVCodecContext* d = reader.AudioDecoder();
    in.sampleRate = d->sample_rate;
    // The old layout is released first, so any channel map it owns is freed before the copy
    // overwrites it.
    av_channel_layout_uninit(&in.layout);
    av_channel_layout_copy(&in.layout, &d->ch_layout);
    in.format = d->sample_fmt;
}

}  // namespace mediaeng::job
