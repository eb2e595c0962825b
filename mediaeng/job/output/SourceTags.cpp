#include "mediaeng/job/output/SourceTags.h"
#include <cstring>

namespace mediaeng::job {

namespace {

// Tags the muxer writes for itself, or that describe the source's own coding.
bool MuxerOwns(const char* key)
{
    for (const char* own : {"encoder", "major_brand", "minor_version", "compatible_brands", "duration", "handler_name",
                            "vendor_id"})
        if (!strcasecmp(key, own)) return true;
    return false;
}

void CopyTags(const AVDictionary* from, AVDictionary** to)
{
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(from, "", e, AV_DICT_IGNORE_SUFFIX)))
        if (!MuxerOwns(e->key)) av_dict_set(to, e->key, e->value, 0);
}

// The same without replacing what the output holds already.
void AddTags(const AVDictionary* from, AVDictionary** to)
{
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(from, "", e, AV_DICT_IGNORE_SUFFIX)))
        if (!MuxerOwns(e->key)) av_dict_set(to, e->key, e->value, AV_DICT_DONT_OVERWRITE);
}

// Ogg keeps a file's tags on its streams (Vorbis comments): they are the file's.
bool KeepsFileTagsOnStreams(const AVFormatContext* source)
{
    return source->iformat && !std::strcmp(source->iformat->name, "ogg");
}

// Containers whose streams carry no tags of their own: the sound's language
// goes with the file's tags.
bool KeepsTagsOnFileOnly(const AVOutputFormat* fmt)
{
    for (const char* name : {"mp3", "flac", "wav", "ogg", "oga"})
        if (!std::strcmp(fmt->name, name)) return true;
    return false;
}

// Containers that keep a cover picture with the sound.
bool HoldsCover(const AVOutputFormat* fmt)
{
    for (const char* name : {"mp3", "mp4", "ipod", "mov", "flac"})
        if (!std::strcmp(fmt->name, name)) return true;
    return false;
}

AVStream* FirstOfType(AVFormatContext* ctx, AVMediaType type)
{
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        if (ctx->streams[i]->codecpar->codec_type == type) return ctx->streams[i];
    return nullptr;
}

}  // namespace

void CSourceTags::Carry(const AVFormatContext* source, const AVStream* video, const AVStream* audio,
                        AVFormatContext* output)
{
    if (!source || !output) return;
    CopyTags(source->metadata, &output->metadata);
    if (const AVStream* tagged = audio ? audio : video; tagged && KeepsFileTagsOnStreams(source))
        AddTags(tagged->metadata, &output->metadata);
    if (const AVDictionaryEntry* language = audio ? av_dict_get(audio->metadata, "language", nullptr, 0) : nullptr;
        language && std::strcmp(language->value, "und") != 0 && KeepsTagsOnFileOnly(output->oformat))
        av_dict_set(&output->metadata, "language", language->value, AV_DICT_DONT_OVERWRITE);
    if (AVStream* out = video ? FirstOfType(output, AVMEDIA_TYPE_VIDEO) : nullptr) CopyTags(video->metadata, &out->metadata);
    if (AVStream* out = audio ? FirstOfType(output, AVMEDIA_TYPE_AUDIO) : nullptr) CopyTags(audio->metadata, &out->metadata);
    if (!HoldsCover(output->oformat)) return;
    for (unsigned i = 0; i < source->nb_streams; ++i) {
        const AVStream* st = source->streams[i];
        if (!(st->disposition & AV_DISPOSITION_ATTACHED_PIC) || st->attached_pic.size <= 0) continue;
        const AVCodecID id = st->codecpar->codec_id;
        if (id != AV_CODEC_ID_MJPEG && id != AV_CODEC_ID_PNG) continue;  // what every such container takes
        AVStream* cover = avformat_new_stream(output, nullptr);
        if (!cover || avcodec_parameters_copy(cover->codecpar, st->codecpar) < 0) return;
        cover->codecpar->codec_tag = 0;
        cover->disposition = AV_DISPOSITION_ATTACHED_PIC;
        cover->time_base = AVRational{1, 90000};
        CopyTags(st->metadata, &cover->metadata);
        m_cover = &st->attached_pic;
        m_coverStream = cover;
        return;
    }
}

bool CSourceTags::WriteCover(IPacketSink& sink)
{
    if (!m_cover || !m_coverStream) return true;
    av::PacketPtr pkt = av::MakePacket();
    if (!pkt || av_packet_ref(pkt.get(), m_cover) < 0) return false;
    pkt->pts = pkt->dts = 0;
    pkt->duration = 0;
    return sink.WritePacket(pkt.get(), m_coverStream, m_coverStream->time_base);
}

}  // namespace mediaeng::job
