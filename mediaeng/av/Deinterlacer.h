#pragma once
// Pictures of an interlaced source made progressive (libavfilter's bwdif, one
// picture out for each picture in, each field's motion interpolated), as a
// progressive output needs them: woven fields show as combs on every edge
// that moves. A picture comes out one picture late (the filter looks at the
// next one); Flush hands on the last. Pictures that change size or format
// part-way are filtered against their own description. A picture taken alone
// (a still of a clip) has no neighbours to follow motion by: each of its
// pictures is made of one field, the other traced along its edges (estdif).
#include "mediaeng/av/AvHandles.h"
#include <deque>

struct AVFilterGraph;
struct AVFilterContext;

namespace mediaeng::av {

class CDeinterlacer {
public:
    enum class Use { Stream, OnePicture };
    explicit CDeinterlacer(Use use = Use::Stream) : m_use(use) {}
    ~CDeinterlacer();
    CDeinterlacer(const CDeinterlacer&) = delete;
    CDeinterlacer& operator=(const CDeinterlacer&) = delete;

    // Takes a picture whose time is its pts in timeBase; false when the
    // picture could not be taken (out of memory). A format the filter does
    // not take is handed on as it is.
    bool Push(const AVFrame& picture, AVRational timeBase);
    // Hands on what the filter still holds.
    bool Flush();
    // The next progressive picture, its pts in the time base it came in; null when none is ready.
    FramePtr Take();
    // Forgets every picture held (after a seek).
    void Reset();

private:
    struct Key {
        int width = 0, height = 0, format = -1;
        AVRational timeBase{0, 1}, sar{0, 1};
        bool operator==(const Key& o) const
        {
            return width == o.width && height == o.height && format == o.format && !av_cmp_q(timeBase, o.timeBase) &&
                   !av_cmp_q(sar, o.sar);
        }
    };
    bool Build(const Key& key);
    bool Collect();
    void FreeGraph();

    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_in = nullptr;
    AVFilterContext* m_out = nullptr;
    Use m_use;
    bool m_passThrough = false;  // the filter does not take this format
    Key m_key;
    std::deque<FramePtr> m_ready;
};

}  // namespace mediaeng::av
