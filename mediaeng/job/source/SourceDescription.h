#pragma once
// What a source means beyond its pictures and sound, read once when it is
// opened and handed to every writer: its tags (the file's, its carried
// streams', the cover), how its pictures are shown (display matrix and its
// mirror, pixel aspect, colours, fields) and a photo's EXIF. What the user
// did not ask to change comes out as it went in, on every route.
#include "mediaeng/av/AvHandles.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace mediaeng::job {

struct CSourceColour {
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
};

class CSourceDescription {
public:
    CSourceDescription() = default;
    ~CSourceDescription();
    CSourceDescription(CSourceDescription&& other) noexcept;
    CSourceDescription& operator=(CSourceDescription&& other) noexcept;
    CSourceDescription(const CSourceDescription&) = delete;
    CSourceDescription& operator=(const CSourceDescription&) = delete;

    // Reads the description of an opened source (its stream info found);
    // video and audio are the indexes of the streams carried (-1: none), path
    // the file it was opened from (for a photo's EXIF; may be empty).
    static CSourceDescription Read(const AVFormatContext* source, const std::filesystem::path& path, int video,
                                   int audio);

    // The file's tags; an Ogg file's, which it keeps on its stream, among them.
    const AVDictionary* FileTags() const { return m_fileTags; }
    const AVDictionary* VideoTags() const { return m_videoTags; }
    const AVDictionary* AudioTags() const { return m_audioTags; }
    // The sound's language as its stream says it; empty when it says none or "und".
    const std::string& Language() const { return m_language; }
    bool HasVideo() const { return m_hasVideo; }
    bool HasAudio() const { return m_hasAudio; }

    // The cover picture (an attached JPEG or PNG), null when there is none.
    const AVPacket* Cover() const { return m_cover.get(); }
    const AVCodecParameters* CoverParameters() const { return m_coverPar.get(); }
    const AVDictionary* CoverTags() const { return m_coverTags; }

    // The video's display matrix as stored (null: none), and the turn it
    // asks for (DisplayTurn.h: degrees, plus kMirror). A photo's EXIF turn
    // comes with its decoded picture.
    const int32_t* DisplayMatrix() const { return m_hasMatrix ? m_matrix.data() : nullptr; }
    int Turn() const { return m_turn; }
    bool Mirrored() const;
    // The shape of the video's pixels; {0, 1} when it says none.
    AVRational PixelAspect() const { return m_pixelAspect; }
    const CSourceColour& Colour() const { return m_colour; }
    AVFieldOrder FieldOrder() const { return m_fieldOrder; }
    // Pictures coded as fields: progressive outputs need them woven.
    bool Interlaced() const;
    // A photo's EXIF block (PictureExif.h), its orientation upright; empty for others.
    const std::string& Exif() const { return m_exif; }

private:
    struct ParamsFree {
        void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
    };
    void Release();

    AVDictionary* m_fileTags = nullptr;
    AVDictionary* m_videoTags = nullptr;
    AVDictionary* m_audioTags = nullptr;
    AVDictionary* m_coverTags = nullptr;
    std::string m_language;
    bool m_hasVideo = false, m_hasAudio = false;
    av::PacketPtr m_cover;
    std::unique_ptr<AVCodecParameters, ParamsFree> m_coverPar;
    std::array<int32_t, 9> m_matrix{};
    bool m_hasMatrix = false;
    int m_turn = 0;
    AVRational m_pixelAspect{0, 1};
    CSourceColour m_colour;
    AVFieldOrder m_fieldOrder = AV_FIELD_UNKNOWN;
    std::string m_exif;
};

}  // namespace mediaeng::job
