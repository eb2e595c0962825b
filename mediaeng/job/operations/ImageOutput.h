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
// Files are named, written and placed through the run's sink, which records
// and says them; a file's fate goes back to the runner as its outcome.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/transcode/FrameEditStage.h"
#include "mediaeng/job/operations/FileTurns.h"
#include "mediaeng/job/routes/Route.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/transcode/RunControl.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace mediaeng::job {

class CContactSheet;
class CFrameGrabber;
class COutputNamer;
class COutputSink;

class CImageOutput {
public:
    CImageOutput(const CJobSettings& settings, CRunControl& control, COutputSink& sink);
    ~CImageOutput();
    // Converts the context's source with its edit stage. A still joined into
    // a sheet of stills ends later: its fate is settled when the sheet is.
    CRouteOutcome Convert(CRouteContext& ctx, IFrameEditStage& edit);
    // Once every file has ended: the sheet of still pictures still open is
    // written (its lines and fate through ctx), or after a stop keeps nothing of them.
    void Finish(CRouteContext& ctx);

    // The times (seconds) pictures are taken from a clip of duration seconds.
    static std::vector<double> PictureTimes(const CJobOperations& ops, double duration);

private:
    // What one file converts with, its own.
    struct Tools {
        CAlphaFlattener flattener;
        av::CFrameScaler scaler;
    };

    // A clip's pictures.
    CRouteOutcome ConvertClip(CRouteContext& ctx, Tools& tools, CFrameGrabber& grabber, IFrameEditStage& edit,
                              CFileTurns::CTurn& turn);
    // Writes the sheet of still pictures in progress; its pictures' fate through ctx.
    void FlushPictureSheet(Tools& tools, CRouteContext& ctx);
    // target (given by namer) receives the name the picture was saved under;
    // a JPEG carries exif (PictureExif.h) when given.
    bool Save(av::CFrameScaler& scaler, const AVFrame* rgb, std::filesystem::path& target, COutputNamer& namer,
              std::string& error, const std::string& exif = {});
    // The picture edited and sized as RGB24, or RGBA when it keeps its transparency.
    av::FramePtr Shape(Tools& tools, av::FramePtr frame, double time, IFrameEditStage& edit, std::string& error);
    // Whether the picture's transparency reaches the file: the format holds
    // it, no sheet joins it with others and no edit drops it.
    bool KeepsAlpha(const AVFrame& frame, const IFrameEditStage& edit) const;

    const CJobSettings& m_settings;
    CRunControl& m_control;
    COutputSink& m_sink;
    COutputNamer& m_namer;
    COutputNamer& m_numbered;
    CFileTurns m_turns;
    std::unique_ptr<CContactSheet> m_pictureSheet;  // in a turn: still pictures joined across the batch
    std::vector<size_t> m_sheetMembers;             // in a turn: its pictures' places in the run
};

}  // namespace mediaeng::job
