/*
 * Turns an FFmpeg codec id into the name users know. The id is looked up first in the fixed table,
 * then in FFmpeg's descriptor, whose long name is trimmed of its remarks; an id neither knows is
 * shown as it stands.
 */
#include "mediaeng/probe/CodecNames.h"
#include "platform/TextConv.h"
#include <cstring>
extern "C" {
#include <libavcodec/avcodec.h>
}

namespace mediaeng::probe {

namespace {
// Pairs an FFmpeg codec id with the name shown for it.
struct Known {
    const char* id;
    const wchar_t* name;
};

// Searched in order for an exact match; several PCM ids share one name.
constexpr Known kKnown[] = {
    {"h264", L"H.264"},         {"hevc", L"H.265 (HEVC)"},       {"av1", L"AV1"},
    {"vp8", L"VP8"},            {"vp9", L"VP9"},                 {"mpeg4", L"MPEG-4 Visual"},
    {"mpeg2video", L"MPEG-2"},  {"mpeg1video", L"MPEG-1"},       {"mjpeg", L"Motion JPEG"},
    {"theora", L"Theora"},      {"wmv1", L"Windows Media Video 7"}, {"wmv2", L"Windows Media Video 8"},
    {"wmv3", L"Windows Media Video 9"}, {"msmpeg4v3", L"Microsoft MPEG-4 v3"}, {"h263", L"H.263"},
    {"flv1", L"Sorenson Spark"}, {"dvvideo", L"DV"},             {"prores", L"Apple ProRes"},
    {"rawvideo", L"Uncompressed video"}, {"gif", L"GIF"},        {"png", L"PNG"},
    {"bmp", L"BMP"},            {"tiff", L"TIFF"},               {"webp", L"WebP"},
    {"aac", L"AAC"},            {"mp3", L"MP3"},
    {"mp2", L"MPEG Audio Layer 2"}, {"ac3", L"Dolby Digital (AC-3)"}, {"eac3", L"Dolby Digital Plus (E-AC-3)"},
    {"dts", L"DTS"},            {"opus", L"Opus"},               {"vorbis", L"Vorbis"},
    {"flac", L"FLAC"},          {"alac", L"Apple Lossless"},     {"wmav1", L"Windows Media Audio 1"},
    {"wmav2", L"Windows Media Audio 2"}, {"amr_nb", L"AMR"},     {"amr_wb", L"AMR-WB"},
    {"pcm_s16le", L"PCM 16-bit"}, {"pcm_s16be", L"PCM 16-bit"},  {"pcm_s24le", L"PCM 24-bit"},
    {"pcm_u8", L"PCM 8-bit"},   {"pcm_f32le", L"PCM 32-bit float"},
};

// "Opus (Opus Interactive Audio Codec)" -> "Opus"; "MPEG-4 part 2" stays.
std::string WithoutRemarks(std::string name)
{
    // Each marker cuts at its first occurrence, so "X / Y (Z)" becomes "X"; at > 0 stops a name
    // that begins with a marker from becoming empty.
    for (const char* cut : {" (", " / "})
        if (const size_t at = name.find(cut); at != std::string::npos && at > 0) name.resize(at);
    return name;
}
}  // namespace

std::wstring CodecDisplayName(const std::string& codecId, bool still)
{
    // Checked before the table, which names mjpeg "Motion JPEG".
    if (still && codecId == "mjpeg") return L"JPEG";
    for (const Known& k : kKnown)
        if (codecId == k.id) return k.name;
    // A missing or empty long name falls through to the raw id.
    if (const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(codecId.c_str()); d && d->long_name && *d->long_name)
        return Utf8ToWide(WithoutRemarks(d->long_name));
    return Utf8ToWide(codecId);
}

}  // namespace mediaeng::probe
