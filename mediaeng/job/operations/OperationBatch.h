#pragma once
// The part of a run beyond one re-encoded file per source: splits, joins
// (all sources, or the DVD titles marked "AddToJoin") and stream copies (the
// image output is CImageOutput's). Runs on the batch's worker thread and reports through the
// batch's messages; what becomes of each source goes into the run's ledger.
#include "mediaeng/job/transcode/FileTranscoder.h"
#include "mediaeng/job/transcode/FrameEditStage.h"
#include "mediaeng/job/operations/JobMessages.h"
#include "mediaeng/job/operations/RunLedger.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/NameBook.h"
#include "mediaeng/job/transcode/RunControl.h"
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace mediaeng::job {

class COperationBatch {
public:
    using EditFactory = std::function<std::unique_ptr<IFrameEditStage>()>;

    COperationBatch(const CJobSettings& settings, CRunControl& control, EditFactory editFactory, CJobMessages& msg,
                    CRunLedger& ledger);
    ~COperationBatch();

    // Whether settings need this rather than the plain loop.
    static bool Needed(const CJobSettings& settings);
    void Run();

private:
    void Single(const CJobSource& source, int index);
    void Split(const CJobSource& source, int index);
    // members: the sources' places in the run.
    void Join(const std::vector<size_t>& members);
    CTranscodeResult WritePart(const CJobSource& part, const std::filesystem::path& target, COutputNamer& namer);
    COutputNamer& NamerFor(const CJobSource& source, bool numbered);
    std::unique_ptr<IFrameEditStage> MakeEdit() const;
    // The output's fate for the sources it was made of (the first one speaks).
    void Report(const std::vector<size_t>& members, const CTranscodeResult& r, const std::filesystem::path& target);
    void Progress(double share);

    const CJobSettings& m_settings;
    CRunControl& m_control;
    EditFactory m_editFactory;
    CJobMessages& m_msg;
    CRunLedger& m_ledger;
    std::time_t m_runStart;
    std::map<std::wstring, std::unique_ptr<COutputNamer>> m_namers;  // by extension and numbering
    CNameBook m_names;
    double m_done = 0, m_total = 1;      // sources done, of all
    double m_partFrom = 0, m_partSpan = 1;  // the part being written, as shares of its source
    double m_lastProgress = 0;
};

}  // namespace mediaeng::job
