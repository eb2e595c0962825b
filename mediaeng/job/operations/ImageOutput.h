#pragma once
// The image output: pictures in an image format instead of video. A still
// picture is converted as it is; from a clip one picture is taken at the start
// time, or the pictures the extraction mode asks for (every N seconds, or N
// spread over the clip). With the sheet switched on, a clip's pictures make a
// contact sheet (rows x columns spread over the clip unless the extraction
// mode chooses them) and still pictures are joined into sheets in batch
// order. Every frame edit of the format is applied, then the output size.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/transcode/FrameEditStage.h"
#include "mediaeng/job/operations/JobMessages.h"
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
    using EditMaker = std::function<std::unique_ptr<IFrameEditStage>()>;

    CImageOutput(const CJobSettings& settings, CRunControl& control, EditMaker makeEdit, CJobMessages& msg,
                 CRunLedger& ledger, std::time_t runStart);
    ~CImageOutput();
    // Each source's fate goes into the ledger.
    void Run();

    // The times (seconds) pictures are taken from a clip of duration seconds.
    static std::vector<double> PictureTimes(const CJobOperations& ops, double duration);

private:
    void Convert(const CJobSource& source, int index);
    // A clip's pictures; false when it failed (said) or a stop cut it off.
    bool ConvertClip(CFrameGrabber& grabber, IFrameEditStage& edit, const CJobSource& source, int index);
    // Writes the sheet of still pictures in progress; its pictures' fate.
    void FlushPictureSheet();
    // target (given by namer) receives the name the picture was saved under.
    bool Save(const AVFrame* rgb, std::filesystem::path& target, COutputNamer& namer, std::string& error);
    // The picture edited and sized as RGB24, or RGBA when it keeps its transparency.
    av::FramePtr Shape(av::FramePtr frame, double time, IFrameEditStage& edit, std::string& error);
    // Whether the picture's transparency reaches the file: the format holds
    // it, no sheet joins it with others and no edit drops it.
    bool KeepsAlpha(const AVFrame& frame, const IFrameEditStage& edit) const;

    const CJobSettings& m_settings;
    CRunControl& m_control;
    EditMaker m_makeEdit;
    CJobMessages& m_msg;
    CRunLedger& m_ledger;
    std::unique_ptr<COutputNamer> m_namer, m_numbered;
    CNameBook m_names;
    std::unique_ptr<CContactSheet> m_pictureSheet;  // still pictures joined across the batch
    std::vector<size_t> m_sheetMembers;             // its pictures' places in the run
    CAlphaFlattener m_flattener;
    av::CFrameScaler m_scaler;
};

}  // namespace mediaeng::job
