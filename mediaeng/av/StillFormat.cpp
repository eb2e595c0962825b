#include "mediaeng/av/StillFormat.h"
#include <string_view>

namespace mediaeng {

bool IsStillPictureFormat(const AVFormatContext* ctx)
{
    if (!ctx || !ctx->iformat || !ctx->iformat->name) return false;
    const std::string_view name = ctx->iformat->name;
    // An animated GIF has a demuxer of its own: a clip.
    return name == "image2" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

}  // namespace mediaeng
