#include "mediaeng/job/source/ClockRestarts.h"
extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}
#include <algorithm>
#include <cmath>

namespace mediaeng::job {

namespace {

// The first recording's own length when its header states one a little past
// what was read: the packets where the two meet may carry no time or length.
double FirstEnd(const AVStream* st, AVRational tb, double origin, double readEnd)
{
    if (st->duration <= 0 || st->duration == AV_NOPTS_VALUE) return readEnd;
    const double start = st->start_time != AV_NOPTS_VALUE ? double(st->start_time) * av_q2d(tb) - origin : 0;
    const double declared = start + double(st->duration) * av_q2d(tb);
    return declared > readEnd && declared < readEnd + CClockRestarts::kMinBack ? declared : readEnd;
}

}  // namespace

void CClockRestarts::Retime(AVPacket* pkt, const AVStream* st, AVRational tb, double origin, double streamEnd,
                            double reached)
{
    Stream& s = m_streams[pkt->stream_index];
    const double length = pkt->duration > 0 ? double(pkt->duration) * av_q2d(tb) : 0;
    const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    if (ts == AV_NOPTS_VALUE) {
        // Where two recordings meet, packets may carry no time: they are
        // read in order all the same, so the next recording follows them too.
        s.end += length;
        return;
    }
    const double t = double(ts) * av_q2d(tb) - origin;
    double shift = s.met ? m_restarts[s.met - 1].shift : 0;
    if (std::isfinite(streamEnd) && t < kNearStart && t + shift < streamEnd - kMinBack) {
        // The first stream to meet a restart finds it; the others follow it
        // by as much, so pictures and sound stay in step.
        if (s.met == m_restarts.size()) {
            double at = std::max(streamEnd, s.end);
            if (m_restarts.empty()) at = FirstEnd(st, tb, origin, at);
            if (std::isfinite(reached)) at = std::max(at, reached);
            m_restarts.push_back({at, at - t});
        }
        shift = m_restarts[s.met++].shift;
    }
    s.end = std::max(s.end, t + shift + length);
    if (shift == 0) return;
    const int64_t by = av_rescale_q(std::llround(shift * AV_TIME_BASE), AV_TIME_BASE_Q, tb);
    if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += by;
    if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += by;
}

std::vector<double> CClockRestarts::Starts() const
{
    std::vector<double> starts;
    for (const Restart& r : m_restarts) starts.push_back(r.at);
    return starts;
}

void CClockRestarts::Clear()
{
    m_restarts.clear();
    m_streams.clear();
}

}  // namespace mediaeng::job
