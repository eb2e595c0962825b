#pragma once
// Writes the parts of one split source: the parts of the plan by time or
// count, or by size part by part. A part by size is weighed while it is
// still hidden and placed only when it is within the limit; one that came
// out over it is never placed, and is made again shorter, so a file of the
// user's under the part's name is replaced only by a part that is kept.
#include "mediaeng/job/routes/FileTranscoder.h"
#include "mediaeng/job/routes/SplitPlan.h"
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mediaeng::job {

// Writes one part (the source cut to one range) to target; a file larger
// than largestBytes (0: no limit) is not placed (the result says its weight).
using PartWriter = std::function<CTranscodeResult(const CJobSource& part, const std::filesystem::path& target,
                                                  int64_t largestBytes)>;

struct CSplitOutcome {
    std::vector<CPlacedFile> written;
    std::vector<std::wstring> warnings;
    std::string error;  // why the split ended early
    bool stopped = false;
    bool sourceEndedEarly = false;  // a part's source broke off before the part's end
};

class CSplitRunner {
public:
    // bytesPerSecond: the expected growth of the output (sizes only; 0 unknown).
    CSplitRunner(const CSplitSettings& settings, PartWriter writer, double bytesPerSecond)
        : m_settings(settings), m_writer(std::move(writer)), m_rate(bytesPerSecond)
    {
    }
    // Part bounds fall on this grid (a frame's length), so no picture is shown
    // in two parts; 0 leaves them as planned.
    void SetFrameGrid(double seconds) { m_grid = seconds; }
    // Hears of each part as soon as it is final, so a stop later in the
    // source still tells what of it was kept.
    void SetPartKept(std::function<void(const CPlacedFile&)> kept) { m_kept = std::move(kept); }
    // nextName gives the path of each new part.
    CSplitOutcome Run(const CJobSource& source, double duration,
                      const std::function<std::filesystem::path()>& nextName);

private:
    // placed receives the part placed at target (or numbered on from it);
    // weighed: what the part weighed before it was placed; overLimit: whether
    // it was over largestBytes (then it was not placed, and that is no failure).
    bool WritePart(const CJobSource& source, const CPart& part, const std::filesystem::path& target,
                   CSplitOutcome& outcome, CPlacedFile& placed, int64_t largestBytes = 0, int64_t* weighed = nullptr,
                   bool* overLimit = nullptr);
    void Keep(const CPlacedFile& part, CSplitOutcome& outcome) const;
    // A part's end on the frame grid (the source's end stays where it is):
    // a seam between pictures shows none twice and puts no sound early.
    double EndOnGrid(double start, double end, double duration) const;
    CSplitOutcome RunBySize(const CJobSource& source, double duration,
                            const std::function<std::filesystem::path()>& nextName);

    CSplitSettings m_settings;
    PartWriter m_writer;
    double m_rate;
    double m_grid = 0;
    std::function<void(const CPlacedFile&)> m_kept;
};

}  // namespace mediaeng::job
