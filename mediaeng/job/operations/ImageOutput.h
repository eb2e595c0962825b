#pragma once
// The image output: pictures in an image format instead of video. A still
// picture is converted as it is; from a clip one picture is taken at the start
// time, or the pictures the extraction mode asks for (every N seconds, or N
// spread over the clip). With the sheet switched on, a clip's pictures make a
// contact sheet (rows x columns spread over the clip unless the extraction
// mode chooses them) and still pictures are joined into sheets in batch
// order. Every frame edit of the format is applied, then the output size.
//
// Threads: the files convert side by side, each on a thread of its own
// (Convert); what one file after another would do in order (taking names,
// adding to the sheet of still pictures, writing it) each does in its turn
// (CFileTurns), so names are numbered as in a run of one file at a time.
// The names, the sheet and its members are touched only in a turn; the
// namers lock themselves; each file has its own scaler and flattener.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/source/SourceDescription.h"
#include "mediaeng/job/transcode/FrameEditStage.h"
#include "mediaeng/job/operations/JobMessages.h"
#include "mediaeng/job/operations/FileTurns.h"
#include "mediaeng/job/operations/OrderedReport.h"
#include "mediaeng/job/operations/RunLedger.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/NameBook.h"
#include "mediaeng/job/transcode/RunControl.h"
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace mediaeng::job {

class CContactSheet;
class CFrameGrabber;

class CImageOutput {
public:
    CImageOutput(const CJobSettings& settings, CRunControl& control, CRunLedger& ledger, std::time_t runStart);
    ~CImageOutput();
    // Converts source number `file` with its edit stage, its lines to its
    // place in report and its fate into the ledger; true when a stop cut it short.
    bool Convert(size_t file, IFrameEditStage& edit, COrderedReport& report);
    // Once every file has ended: the sheet of still pictures still open is
    // written (its lines to msg), or after a stop keeps nothing of them.
    void Finish(const CJobMessages& msg);

    // The times (seconds) pictures are taken from a clip of duration seconds.
    static std::vector<double> PictureTimes(const CJobOperations& ops, double duration);

private:
    // Where a written file's lines go: a file's place in the report, or the
    // batch's messages.
    struct Lines {
        CRunLedger::SaidLine said;
        std::function<void(const std::wstring& source, const std::wstring& reason)> error;
    };
    // What one file converts with, its own.
    struct Tools {
        CAlphaFlattener flattener;
        av::CFrameScaler scaler;
    };
    struct File;

    // The file's fate, said: false (no stop) for Failed, true for Stopped.
    bool Failed(File& file, const std::string& why);
    bool Stopped(size_t index);
    // A clip's pictures; true when a stop cut it off.
    bool ConvertClip(File& file, CFrameGrabber& grabber, IFrameEditStage& edit, CFileTurns::CTurn& turn);
    // Writes the sheet of still pictures in progress; its pictures' fate.
    void FlushPictureSheet(Tools& tools, const Lines& lines);
    // target (given by namer) receives the name the picture was saved under;
    // a JPEG carries exif (PictureExif.h) when given.
    bool Save(av::CFrameScaler& scaler, const AVFrame* rgb, std::filesystem::path& target, COutputNamer& namer,
              std::string& error, const std::string& exif = {});
    // The picture edited and sized as RGB24, or RGBA when it keeps its transparency.
    av::FramePtr Shape(Tools& tools, av::FramePtr frame, double time, IFrameEditStage& edit,
                       const CSourceDescription& source, std::string& error);
    // Whether the picture's transparency reaches the file: the format holds
    // it, no sheet joins it with others and no edit drops it.
    bool KeepsAlpha(const AVFrame& frame, const IFrameEditStage& edit) const;

    const CJobSettings& m_settings;
    CRunControl& m_control;
    CRunLedger& m_ledger;
    std::unique_ptr<COutputNamer> m_namer, m_numbered;
    CFileTurns m_turns;
    CNameBook m_names;                              // in a turn
    std::unique_ptr<CContactSheet> m_pictureSheet;  // in a turn: still pictures joined across the batch
    std::vector<size_t> m_sheetMembers;             // in a turn: its pictures' places in the run
    std::string m_sheetExif;                        // in a turn: its first picture's EXIF, which the sheet keeps
};

}  // namespace mediaeng::job
