#pragma once
// Runs the files of a batch side by side: the calling thread (the batch's
// worker) starts them in order, each on a thread of its own, at most `lanes`
// at a time, and meanwhile sends the report's lines, paused or not, so what
// a file says reaches the handler when it is said. A pause holds the next
// file back; a stop starts no more.
//
// Threads: the caller's, which alone sends and starts, and one per file
// ("km-convert-N"), joined by the caller as soon as its file has ended, since
// a thread held to the end of the batch keeps its whole stack. A file's start
// line goes out before its thread starts; its lane is free (the busy count
// drops) only after the report's End, so with one lane the files are heard as
// one after another: what the handler does on a file's lines comes before
// the next file. The batch ends when the report has seen every started file
// end.
#include "mediaeng/job/story/OrderedReport.h"
#include "mediaeng/job/settings/RunControl.h"
#include <functional>

namespace mediaeng::job {

class CFileLanes {
public:
    // A file's work, run on its thread; true when a stop cut it short.
    using Work = std::function<bool()>;
    // Seams for tests that force an order of threads: beforeFileEnd runs on a
    // file's thread once its file is done, just before the report hears of
    // it; afterLastLine on the caller once the last line has gone.
    struct Hooks {
        std::function<void(size_t file)> beforeFileEnd;
        std::function<void()> afterLastLine;
    };

    CFileLanes(CRunControl& control, COrderedReport& report, unsigned lanes, Hooks hooks = {})
        : m_control(control), m_report(report), m_lanes(lanes < 1 ? 1 : lanes), m_hooks(std::move(hooks))
    {
    }

    // Files 0 .. count-1: prepare(i) runs on the caller just before file i
    // starts (its start line, its name) and gives the file's work.
    void Run(size_t count, const std::function<Work(size_t file)>& prepare);

private:
    CRunControl& m_control;
    COrderedReport& m_report;
    unsigned m_lanes;
    Hooks m_hooks;
};

}  // namespace mediaeng::job
