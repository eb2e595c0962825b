/*
 * Builds a CSourceDescription from an opened demuxer context by copying the container's and the
 * chosen streams' tags, the video's display matrix, turn, pixel aspect, colours and field order,
 * the first JPEG or PNG cover, and a JPEG's upright EXIF block. The object owns four AVDictionary
 * copies, which Release frees, and holds the cover packet and its parameters in smart pointers. It
 * can be moved but not copied. Move assignment frees its own tags first, then takes the other's
 * pointers and leaves them null, so neither destructor frees the same dictionary.
 */
#include "mediaeng/job/source/SourceDescription.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/job/source/PictureExif.h"
#include <cstring>
#include <utility>

namespace mediaeng::job {

namespace {

// The empty key with AV_DICT_IGNORE_SUFFIX matches every key, and passing the previous entry steps
// through them all; flags decide whether a key already in the target is overwritten.
void CopyAll(const AVDictionary* from, AVDictionary** to, int flags)
{
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(from, "", e, AV_DICT_IGNORE_SUFFIX))) av_dict_set(to, e->key, e->value, flags);
}

// Ogg keeps a file's tags on its streams (Vorbis comments): they are the file's.
bool KeepsFileTagsOnStreams(const AVFormatContext* source)
{
    return source->iformat && !std::strcmp(source->iformat->name, "ogg");
}

// Gives null for -1 (no stream) or any index past nb_streams; the unsigned cast is reached only
// once index is known to be non-negative.
const AVStream* StreamAt(const AVFormatContext* source, int index)
{
    return index >= 0 && unsigned(index) < source->nb_streams ? source->streams[index] : nullptr;
}

}  // namespace

CSourceDescription::~CSourceDescription() { Release(); }

CSourceDescription::CSourceDescription(CSourceDescription&& other) noexcept { *this = std::move(other); }

CSourceDescription& CSourceDescription::operator=(CSourceDescription&& other) noexcept
{
    if (this == &other) return *this;
    // This object's own tags are freed before it takes the other's, so assigning into a filled
    // description leaks nothing.
    Release();
    m_fileTags = std::exchange(other.m_fileTags, nullptr);
    m_videoTags = std::exchange(other.m_videoTags, nullptr);
    m_audioTags = std::exchange(other.m_audioTags, nullptr);
    m_coverTags = std::exchange(other.m_coverTags, nullptr);
    m_language = std::move(other.m_language);
    m_hasVideo = other.m_hasVideo;
    m_hasAudio = other.m_hasAudio;
    m_cover = std::move(other.m_cover);
    m_coverPar = std::move(other.m_coverPar);
    m_matrix = other.m_matrix;
    m_hasMatrix = other.m_hasMatrix;
    m_turn = other.m_turn;
    m_pixelAspect = other.m_pixelAspect;
    m_colour = other.m_colour;
    m_fieldOrder = other.m_fieldOrder;
    m_exif = std::move(other.m_exif);
    return *this;
}

void CSourceDescription::Release()
{
    for (AVDictionary** d : {&m_fileTags, &m_videoTags, &m_audioTags, &m_coverTags}) av_dict_free(d);
}

// Counts every turn at or above kMirror as mirrored, since a turn is given as degrees plus
// kMirror.
bool CSourceDescription::Mirrored() const { return m_turn >= kMirror; }

bool CSourceDescription::Interlaced() const
{
    // Only the four coded-field orders count; AV_FIELD_PROGRESSIVE and the default
    // AV_FIELD_UNKNOWN read as progressive.
    return m_fieldOrder == AV_FIELD_TT || m_fieldOrder == AV_FIELD_BB || m_fieldOrder == AV_FIELD_TB ||
           m_fieldOrder == AV_FIELD_BT;
}

CSourceDescription CSourceDescription::Read(const AVFormatContext* source, const std::filesystem::path& path,
                                            int video, int audio)
{
    CSourceDescription d;
    // A null source gives the default description: no streams, no tags, pixel aspect {0, 1}.
    if (!source) return d;
    const AVStream* v = StreamAt(source, video);
    const AVStream* a = StreamAt(source, audio);
    d.m_hasVideo = v != nullptr;
    d.m_hasAudio = a != nullptr;
    CopyAll(source->metadata, &d.m_fileTags, 0);
    // On Ogg the audio stream's tags, or the video's when there is no audio, join the file tags
    // only under keys the container did not already set.
    if (const AVStream* tagged = a ? a : v; tagged && KeepsFileTagsOnStreams(source))
        CopyAll(tagged->metadata, &d.m_fileTags, AV_DICT_DONT_OVERWRITE);
    if (a) {
        CopyAll(a->metadata, &d.m_audioTags, 0);
        // A stream that gives no language tag, or gives "und", leaves m_language empty.
        if (const AVDictionaryEntry* language = av_dict_get(a->metadata, "language", nullptr, 0);
            language && std::strcmp(language->value, "und") != 0)
            d.m_language = language->value;
    }
    if (v) {
        CopyAll(v->metadata, &d.m_videoTags, 0);
        size_t size = 0;
        if (const uint8_t* matrix = av_stream_get_side_data(v, AV_PKT_DATA_DISPLAYMATRIX, &size);
            matrix && size >= sizeof d.m_matrix) {
            std::memcpy(d.m_matrix.data(), matrix, sizeof d.m_matrix);
            d.m_hasMatrix = true;
        }
        d.m_turn = UprightTurn(v);
        const AVCodecParameters* par = v->codecpar;
        // A positive stream aspect wins over the codec's; any result with a non-positive num or
        // den then becomes {0, 1}, e.g. stream 0/1 and codec 0/0 give {0, 1}.
        d.m_pixelAspect = v->sample_aspect_ratio.num > 0 ? v->sample_aspect_ratio : par->sample_aspect_ratio;
        if (d.m_pixelAspect.num <= 0 || d.m_pixelAspect.den <= 0) d.m_pixelAspect = {0, 1};
        d.m_colour = {par->color_space, par->color_primaries, par->color_trc, par->color_range};
        d.m_fieldOrder = par->field_order;
        // Only a JPEG holds the block; the file is read for nothing else.
        if (par->codec_id == AV_CODEC_ID_MJPEG && !path.empty()) d.m_exif = UprightExifOf(path);
    }
    // Only the first stream that is an attached picture, has bytes and is JPEG or PNG is kept; the
    // loop stops there.
    for (unsigned i = 0; i < source->nb_streams; ++i) {
        const AVStream* st = source->streams[i];
        if (!(st->disposition & AV_DISPOSITION_ATTACHED_PIC) || st->attached_pic.size <= 0) continue;
        const AVCodecID id = st->codecpar->codec_id;
        if (id != AV_CODEC_ID_MJPEG && id != AV_CODEC_ID_PNG) continue;  // what every such container takes
        av::PacketPtr cover = av::MakePacket();
        std::unique_ptr<AVCodecParameters, ParamsFree> par(avcodec_parameters_alloc());
        // If an allocation or a copy fails, the search stops with no cover instead of trying a
        // later stream.
        if (!cover || !par || av_packet_ref(cover.get(), &st->attached_pic) < 0 ||
            avcodec_parameters_copy(par.get(), st->codecpar) < 0)
            break;  // no memory: the output goes without its cover
        d.m_cover = std::move(cover);
        d.m_coverPar = std::move(par);
        CopyAll(st->metadata, &d.m_coverTags, 0);
        break;
    }
    return d;
}

}  // namespace mediaeng::job
