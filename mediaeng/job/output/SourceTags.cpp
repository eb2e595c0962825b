/*
 * Copies a source's tags into an output's format context before its header is written, and can add
 * an attached-picture stream. Carry sets the file and stream tags and creates the cover stream.
 * WriteCover, after the header, sends the stored cover packet through the sink to that stream. The
 * cover packet is borrowed from the description, and a new reference to it is made only at writing
 * time.
 */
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
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // moves to the next; flag 0 replaces any value already set.
    while ((e = av_dict_get(from, "", e, AV_DICT_IGNORE_SUFFIX)))
        if (!MuxerOwns(e->key)) av_dict_set(to, e->key, e->value, 0);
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

void CSourceTags::Carry(const CSourceDescription& source, AVFormatContext* output)
{
    if (!output) return;
    CopyTags(source.FileTags(), &output->metadata);
    if (!source.Language().empty() && KeepsTagsOnFileOnly(output->oformat))
        av_dict_set(&output->metadata, "language", source.Language().c_str(), AV_DICT_DONT_OVERWRITE);
    if (AVStream* out = source.HasVideo() ? FirstOfType(output, AVMEDIA_TYPE_VIDEO) : nullptr)
        CopyTags(source.VideoTags(), &out->metadata);
    if (AVStream* out = source.HasAudio() ? FirstOfType(output, AVMEDIA_TYPE_AUDIO) : nullptr)
        CopyTags(source.AudioTags(), &out->metadata);
    // No cover stream is added for a container outside the list, or when the source has no cover
    // packet or no parameters for it.
    if (!HoldsCover(output->oformat) || !source.Cover() || !source.CoverParameters()) return;
    AVStream* cover = avformat_new_stream(output, nullptr);
    if (!cover || avcodec_parameters_copy(cover->codecpar, source.CoverParameters()) < 0) return;
    // A zero codec tag lets the muxer choose the tag for its own container rather than keep the
    // source's.
    cover->codecpar->codec_tag = 0;
    cover->disposition = AV_DISPOSITION_ATTACHED_PIC;
    cover->time_base = AVRational{1, 90000};
    CopyTags(source.CoverTags(), &cover->metadata);
    m_cover = source.Cover();
    m_coverStream = cover;
}

bool CSourceTags::WriteCover(IPacketSink& sink)
{
    // Having no cover to write counts as success.
    if (!m_cover || !m_coverStream) return true;
    av::PacketPtr pkt = av::MakePacket();
    // av_packet_ref adds a reference to the cover's data and leaves the description's packet as it
    // is.
    if (!pkt || av_packet_ref(pkt.get(), m_cover) < 0) return false;
    // The picture is placed at time zero with no duration.
    pkt->pts = pkt->dts = 0;
    pkt->duration = 0;
    return sink.WritePacket(pkt.get(), m_coverStream, m_coverStream->time_base);
}

}  // namespace mediaeng::job
