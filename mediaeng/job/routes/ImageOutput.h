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
// Files are named, written and placed through the run's sink (CPictureSink),
// which records and says them; a file's fate goes back as its end.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/encode/FrameEditStage.h"
#include "mediaeng/job/output/PlacedFile.h"
#include "mediaeng/job/routes/FileTurns.h"
#include "mediaeng/job/source/SourceDescription.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/RunControl.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace mediaeng::job {

class CContactSheet;
class CFrameGrabber;
class COutputNamer;

enum class EPictureEnd { kDone, kFailed, kStopped, kLater };

// How a file's pictures ended; kLater: a still joined into a sheet of stills
// not written yet, whose fate is settled with the sheet's.
struct CPictureEnd {
    EPictureEnd end = EPictureEnd::kDone;
    std::string error;           // kFailed: why, in the user's words
    CPlacedFile file;            // kDone: the one file still to be recorded (none: recorded already)
};

// Where the run's picture files go: named and written (hidden, checked,
// placed) by the run's sink.
struct CPictureSink {
    std::function<std::filesystem::path(COutputNamer& namer, const std::filesystem::path& source, int index,
                                        std::wstring* warning)>
        name;
    std::function<CPlacedFile(const std::string& bytes, std::filesystem::path& target, COutputNamer& namer,
                              std::string& error)>
        write;
};

// One file being converted and what it tells.
struct CPictureFile {
    size_t index = 0;                 // its place in the run
    std::filesystem::path path;       // the source's file
    std::function<void(double)> progress;
    // A file placed for sources (the first one's file, the others joined into it).
    std::function<void(const std::vector<size_t>& sources, const CPlacedFile& file)> kept;
    // The fate of sources a sheet of stills was made of.
    std::function<void(const std::vector<size_t>& sources, const CPictureEnd& end)> settled;
};

class CImageOutput {
public:
    // namer, numbered: the namers of single and numbered picture files.
    CImageOutput(const CJobSettings& settings, CRunControl& control, CPictureSink sink, COutputNamer& namer,
                 COutputNamer& numbered);
    ~CImageOutput();
    // Converts the file's source with its edit stage.
    CPictureEnd Convert(const CPictureFile& file, IFrameEditStage& edit);
    // Once every file has ended: the sheet of still pictures still open is
    // written (told through file), or after a stop keeps nothing of them.
    void Finish(const CPictureFile& file);

    // The times (seconds) pictures are taken from a clip of duration seconds.
    static std::vector<double> PictureTimes(const CJobOperations& ops, double duration);

private:
    // What one file converts with, its own.
    struct Tools {
        CAlphaFlattener flattener;
        av::CFrameScaler scaler;
    };

    // A clip's pictures.
    CPictureEnd ConvertClip(const CPictureFile& file, Tools& tools, CFrameGrabber& grabber, IFrameEditStage& edit,
                            CFileTurns::CTurn& turn);
    // Writes the sheet of still pictures in progress; its pictures' fate through file.
    void FlushPictureSheet(Tools& tools, const CPictureFile& file);
    // The picture placed at target (given by namer), or numbered on from it;
    // a JPEG carries exif (PictureExif.h) when given.
    CPlacedFile Save(av::CFrameScaler& scaler, const AVFrame* rgb, std::filesystem::path& target, COutputNamer& namer,
              std::string& error, const std::string& exif = {});
    // The picture edited and sized as RGB24, or RGBA when it keeps its transparency.
    av::FramePtr Shape(Tools& tools, av::FramePtr frame, double time, IFrameEditStage& edit,
                       const CSourceDescription& source, std::string& error);
    // Whether the picture's transparency reaches the file: the format holds
    // it, no sheet joins it with others and no edit drops it.
    bool KeepsAlpha(const AVFrame& frame, const IFrameEditStage& edit) const;

    const CJobSettings& m_settings;
    CRunControl& m_control;
    CPictureSink m_sink;
    COutputNamer& m_namer;
    COutputNamer& m_numbered;
    CFileTurns m_turns;
    std::unique_ptr<CContactSheet> m_pictureSheet;  // in a turn: still pictures joined across the batch
    std::vector<size_t> m_sheetMembers;             // in a turn: its pictures' places in the run
    std::string m_sheetExif;                        // in a turn: its first picture's EXIF, which the sheet keeps
    std::filesystem::path m_sheetPath;              // in a turn: its first picture's source, which names it
};

}  // namespace mediaeng::job
