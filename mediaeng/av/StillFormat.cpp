#include "mediaeng/av/StillFormat.h"
#include "mediaeng/av/AvHandles.h"
#include <string_view>

namespace mediaeng {

namespace {

bool IsPictureDemuxer(std::string_view name)
{
    return name == "image2" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

// The video frames of the file, up to two.
int FirstVideoFrames(const char* url)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, url, nullptr, nullptr) < 0) return 0;
    av::InputPtr input(raw);
    av::PacketPtr pkt = av::MakePacket();
    int frames = 0;
    while (pkt && frames < 2 && av_read_frame(raw, pkt.get()) >= 0) {
        frames += raw->streams[pkt->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        av_packet_unref(pkt.get());
    }
    return frames;
}

}  // namespace

bool IsStillPicture(const AVFormatContext* ctx)
{
    if (!ctx || !ctx->iformat || !ctx->iformat->name) return false;
    const std::string_view name = ctx->iformat->name;
    if (IsPictureDemuxer(name)) return true;
    // An animation format is a clip unless it holds one frame.
    if (name != "gif" && name != "apng" && name != "webp") return false;
    return ctx->url && *ctx->url && FirstVideoFrames(ctx->url) == 1;
}

}  // namespace mediaeng
