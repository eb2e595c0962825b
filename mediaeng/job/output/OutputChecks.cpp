/*
 * Decides whether a finished hidden output is kept and, if it is, moves it under its final name.
 * OutputFault checks what the writer reports. PlaceFinished runs that check, then the folder
 * check, then PlaceOutput; on the first failure it removes the hidden file, fills error and gives
 * no placed file.
 */
#include "mediaeng/job/output/OutputChecks.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/output/OutputPlace.h"
#include <cstring>

namespace mediaeng::job {

std::string OutputFault(const CWrittenFile& written)
{
    // The range first: it names the source and the seconds it misses.
    for (const CWrittenFile::CRange& r : written.ranges)
        if (std::string fault = CoverageFault(r.cover, r.source, r.step); !fault.empty()) return fault;
    // A stream that got no packet fails even when the file has bytes; the text names picture or
    // sound by the stream's kind.
    for (const CWrittenFile::CStream& s : written.streams)
        if (s.packets <= 0) return EngineTextUtf8(s.video ? text::kOutputGotNoPicture : text::kOutputGotNoSound);
    if (written.bytes <= 0) return EngineTextUtf8(text::kOutputEmpty);
    // A largestBytes of 0 means no part limit; only a file strictly over the limit fails.
    if (written.largestBytes > 0 && written.bytes > written.largestBytes)
        return EngineTextUtf8(text::kPartOverLimit, std::to_string(written.largestBytes));
    return {};
}

CPlacedFile PlaceFinished(CHiddenFile& temp, const CWrittenFile& written, std::filesystem::path& finalPath,
                          const CNamingSettings& naming, COutputNamer* namer, std::string& error,
                          const COutputFolder* folder)
{
    if (std::string fault = OutputFault(written); !fault.empty()) {
        temp.Remove();
        error = std::move(fault);
        return {};
    }
    if (folder && !folder->Exists()) {
        temp.Remove();
        error = EngineTextUtf8(text::kOutputFolderGone, folder->Path().string());
        return {};
    }
    if (const int err = PlaceOutput(temp, finalPath, naming, namer); err != 0) {
        temp.Remove();
        // kNotOurs means the hidden file was found replaced, so the message names the swap instead
        // of an errno text.
        error = err == CHiddenFile::kNotOurs
                    ? EngineTextUtf8(text::kHiddenFileSwapped, finalPath.filename().string())
                    : EngineTextUtf8(text::kCannotRenameBecause, finalPath.string(), std::strerror(err));
        return {};
    }
    // A folder moved while its file was written holds it where it is now.
    if (folder && !folder->AtItsPath()) finalPath = folder->WhereNow() / finalPath.filename();
    return CPlacedFile(finalPath);
}

}  // namespace mediaeng::job
