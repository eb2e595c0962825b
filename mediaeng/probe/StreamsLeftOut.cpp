/*
 * Builds the warning text naming what of a source an output drops. StreamsLeftOutText gathers one
 * part per kind and joins them with "; " into kStreamsLeftOut: every subtitle stream, the other
 * numbered sound and video tracks when the output carries that kind, and a cover the output lacks.
 * OtherTracks numbers tracks from 1 in NumberedStreams order and reports the kept track's number.
 * KeptTrackReason uses that number to say why the track was kept. CoverInsteadOfVideoText handles
 * a source whose only picture is a cover.
 */
#include "mediaeng/probe/StreamsLeftOut.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/probe/CodecNames.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace mediaeng {

namespace {

// True when the output has a stream of type whose cover flag equals cover, so covers and real
// video are told apart. A null output carries nothing.
bool Carries(const AVFormatContext* output, AVMediaType type, bool cover)
{
    for (unsigned i = 0; output && i < output->nb_streams; ++i) {
        const AVStream* st = output->streams[i];
        const bool isCover = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (st->codecpar->codec_type == type && isCover == cover) return true;
    }
    return false;
}

// "AAC, fre": what tells a stream apart for its user.
std::wstring Traits(const AVStream* st)
{
    std::wstring text = probe::CodecDisplayName(avcodec_get_name(st->codecpar->codec_id));
    const AVDictionaryEntry* language = av_dict_get(st->metadata, "language", nullptr, 0);
    // A missing language, or one given as "und", adds nothing, leaving just the codec name.
    if (language && language->value && std::strcmp(language->value, "und") != 0)
        text += L", " + Utf8ToWide(language->value);
    return text;
}

void Append(std::wstring& list, const std::wstring& item)
{
    list += (list.empty() ? L"" : L", ") + item;
}

// "track 2 (AAC, fre)" or "tracks 2 (AAC), 3 (MP3)" for the numbered
// streams of type other than kept; empty when there are none.
std::wstring OtherTracks(const AVFormatContext* source, AVMediaType type, int kept, int* keptNumber)
{
    const std::vector<int> numbered = NumberedStreams(source, type);
    std::wstring list;
    int others = 0;
    for (size_t n = 0; n < numbered.size(); ++n) {
        if (numbered[n] == kept) {
            *keptNumber = int(n) + 1;
            continue;
        }
        Append(list, std::to_wstring(n + 1) + L" (" + Traits(source->streams[numbered[n]]) + L")");
        ++others;
    }
    if (others == 0) return {};
    // Uses the singular template for exactly one other track and the plural one otherwise.
    return EngineText(others == 1 ? text::kTrackNamed : text::kTracksNamed, list);
}

// Why the kept sound track is the one kept.
std::wstring KeptTrackReason(const AVFormatContext* source, int kept, int keptNumber)
{
    const bool flagged = (source->streams[kept]->disposition & AV_DISPOSITION_DEFAULT) != 0;
    const std::vector<int> inFileOrder = [&] {
        std::vector<int> v = NumberedStreams(source, AVMEDIA_TYPE_AUDIO);
        std::sort(v.begin(), v.end());
        return v;
    }();
    // The default-track reason is given only when the kept track was numbered first but is not
    // first in file order, i.e. the default flag moved it ahead. With sound streams 1 and 2 and 2
    // flagged, the numbering is {2,1}, keptNumber is 1, and inFileOrder.front() is 1, which
    // differs from 2.
    if (keptNumber == 1 && flagged && inFileOrder.front() != kept) return EngineText(text::kKeptDefaultTrack);
    return EngineText(keptNumber == 1 ? text::kKeptFirstTrack : text::kKeptChosenTrack);
}

bool HasCover(const AVFormatContext* source)
{
    for (unsigned i = 0; i < source->nb_streams; ++i)
        if (source->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (source->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return true;
    return false;
}

}  // namespace

std::wstring CoverInsteadOfVideoText(const AVFormatContext* source, const AVFormatContext* output)
{
    // Applies only to sources with a cover and no counted video. Whether the output has its own
    // cover stream decides between the kept and lost texts.
    if (!source || !HasCover(source) || !NumberedStreams(source, AVMEDIA_TYPE_VIDEO).empty()) return {};
    return EngineText(Carries(output, AVMEDIA_TYPE_VIDEO, true) ? text::kSoundWithCoverKept : text::kSoundWithCoverLost);
}

std::wstring StreamsLeftOutText(const AVFormatContext* source, int video, int audio, const AVFormatContext* output)
{
    if (!source) return {};
    std::vector<std::wstring> parts;
    std::wstring subtitles;
    for (unsigned i = 0; i < source->nb_streams; ++i)
        if (source->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE) Append(subtitles, Traits(source->streams[i]));
    const bool cover = HasCover(source);
    if (!subtitles.empty()) parts.push_back(EngineText(text::kLeftOutSubtitles, subtitles));
    // Other sound tracks are named only when a sound stream was read and the output carries
    // non-cover sound. An output without sound is the user's choice and is not reported.
    if (audio >= 0 && Carries(output, AVMEDIA_TYPE_AUDIO, false)) {
        int keptNumber = 0;
        if (const std::wstring others = OtherTracks(source, AVMEDIA_TYPE_AUDIO, audio, &keptNumber); !others.empty())
            parts.push_back(
                EngineText(text::kLeftOutSoundTracks, others, keptNumber, KeptTrackReason(source, audio, keptNumber)));
    }
    if (video >= 0 && Carries(output, AVMEDIA_TYPE_VIDEO, false)) {
        int keptNumber = 0;
        if (const std::wstring others = OtherTracks(source, AVMEDIA_TYPE_VIDEO, video, &keptNumber); !others.empty())
            parts.push_back(EngineText(text::kLeftOutVideoTracks, others, keptNumber));
    }
    // The cover is named as left out whenever the output has no attached-picture video stream,
    // whichever tracks were kept.
    if (cover && !Carries(output, AVMEDIA_TYPE_VIDEO, true)) parts.push_back(EngineText(text::kLeftOutCover));
    if (parts.empty()) return {};
    std::wstring list;
    for (const std::wstring& p : parts) list += (list.empty() ? L"" : L"; ") + p;
    return EngineText(text::kStreamsLeftOut, list);
}

}  // namespace mediaeng
