/*
 * Gives one numbering of a container's video or sound streams that probing and stream switching
 * share. CountsAsStream filters each stream, NumberedStreams lists the counted container indexes
 * in file order, and NthStream maps a number back to a container index. For sound, the list puts
 * the first default-flagged track first. ChosenStream reads a source node's numbered switches to
 * find which number is on.
 */
#include "mediaeng/probe/StreamNumbering.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceKeys.h"
#include "platform/Variant.h"
#include <algorithm>
#include <string>

namespace mediaeng {

namespace {
// Beyond this a picture size is damage, not media.
constexpr int kMaxPictureSide = 65536;
}  // namespace

bool CountsAsStream(const AVStream* st, AVMediaType type)
{
    const AVCodecParameters* par = st->codecpar;
    if (par->codec_type != type || par->codec_id == AV_CODEC_ID_NONE) return false;
    // Video counts only with a positive size of at most kMaxPictureSide on each side, and only if
    // it is not an attached cover picture.
    if (type == AVMEDIA_TYPE_VIDEO)
        return par->width > 0 && par->height > 0 && par->width <= kMaxPictureSide &&
               par->height <= kMaxPictureSide && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC);
    if (type == AVMEDIA_TYPE_AUDIO) return par->sample_rate > 0;
    return false;
}

std::vector<int> NumberedStreams(const AVFormatContext* ctx, AVMediaType type)
{
    std::vector<int> list;
    if (!ctx) return list;
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        if (CountsAsStream(ctx->streams[i], type)) list.push_back(int(i));
    if (type != AVMEDIA_TYPE_AUDIO) return list;
    // A file may flag every track as default (Matroska's own default): the
    // first flagged one is the file's choice.
    const auto flagged = std::find_if(list.begin(), list.end(), [ctx](int i) {
        return (ctx->streams[i]->disposition & AV_DISPOSITION_DEFAULT) != 0;
    });
    // Rotating the range from begin to flagged+1 moves only the flagged index to the front and
    // keeps the others in order: {1,2,3} with 3 flagged becomes {3,1,2}.
    if (flagged != list.end()) std::rotate(list.begin(), flagged, flagged + 1);
    return list;
}

int NthStream(const AVFormatContext* ctx, AVMediaType type, int nth)
{
    if (nth < 0 || !ctx) return -1;
    const std::vector<int> list = NumberedStreams(ctx, type);
    return size_t(nth) < list.size() ? list[size_t(nth)] : -1;
}

int ChosenStream(IEngineNode* source, const wchar_t* prefix)
{
    bool listed = false;
    // A null source skips the loop and yields 0.
    for (int n = 0; n < sourcekey::kStreamSwitches && source; ++n) {
        CVariant raw, v;
        const std::wstring key = sourcekey::StreamSwitch(prefix, n);
        if (FAILED(source->GetValue(key.c_str(), &raw)) || raw.vt == VT_EMPTY) continue;
        if (FAILED(VariantChangeType(&v, &raw, VT_I4))) continue;
        // A value above 0 wins at once. An explicit 0 records that the switches exist, so -1 (all
        // off) is told apart from 0 (none present). Missing or unconvertible values count as
        // neither.
        if (v.lVal > 0) return n;
        listed = listed || v.lVal == 0;
    }
    return listed ? -1 : 0;
}

}  // namespace mediaeng
