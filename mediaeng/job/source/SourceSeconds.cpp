/*
 * Gives a source's length in seconds: its stored duration when positive, else the opened title's
 * or container's probed length, or 0 when the file cannot be opened or probed.
 */
#include "mediaeng/job/source/SourceSeconds.h"
#include "mediaeng/job/source/JobInput.h"
#include "platform/TextConv.h"

namespace mediaeng::job {

double SourceSeconds(const CJobSource& source)
{
    if (source.duration > 0) return source.duration;
    CJobInput in;
    std::string error;
    if (!in.Open(WideToUtf8(source.path), error) || avformat_find_stream_info(in.get(), nullptr) < 0) return 0;
    if (in.TitleDuration() > 0) return in.TitleDuration();
    // The container's duration counts AV_TIME_BASE units (microseconds), so 90000000 gives 90
    // seconds; an unknown or non-positive duration gives 0.
    return in->duration > 0 ? double(in->duration) / AV_TIME_BASE : 0;
}

}  // namespace mediaeng::job
