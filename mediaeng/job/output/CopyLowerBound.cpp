#include "mediaeng/job/output/CopyLowerBound.h"
#include "platform/PathText.h"
#include <system_error>
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng::job {

namespace {
// What a container of the same streams may weigh less than the source's:
// its own headers and index (a copy into another container is not smaller
// by more than this).
constexpr int64_t kContainerShare = 97;  // percent
}  // namespace

int64_t CopyLowerBound(const std::vector<CJobSource>& segments, const AVFormatContext* first, int copied)
{
    if (!first) return 0;
    int media = 0;
    for (unsigned i = 0; i < first->nb_streams; ++i) {
        const AVStream* st = first->streams[i];
        const AVMediaType type = st->codecpar->codec_type;
        // A cover picture weighs little, whether it is carried or not.
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
        media += type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO ? 1 : 0;
    }
    if (media != copied) return 0;
    int64_t bytes = 0;
    for (const CJobSource& s : segments) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(PathFromWide(s.path), ec);
        if (ec || !s.ranges.empty()) return 0;
        bytes += int64_t(size);
    }
    return bytes / 100 * kContainerShare;
}

}  // namespace mediaeng::job
