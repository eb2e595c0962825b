#pragma once
// Where every finished file of a run goes: its name (the namer, with a part
// number added after the stem is cut; no name given twice in the run), the
// hidden file it is written to, the checks it passes, its place under the
// final name, and its entry in the ledger with the "Saved" line. A file that
// fails a check is not placed. Video, sound and copies are written by
// COutputFile with the namer the sink gave; a picture's bytes are written
// here; both are checked and placed by PlaceFinished, the one way to a final
// name, so every output passes the same checks.
//
// Threads: any route's; names are given under the sink's lock, namers lock
// themselves, a ledger entry is written by its own source's thread.
#include "mediaeng/job/routes/Route.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/output/NameBook.h"
#include "mediaeng/job/output/OutputFolders.h"
#include "mediaeng/job/settings/SameFile.h"
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace mediaeng::job {

class COutputNamer;
// Known to the sink alone: a route that reaches the sink cannot record a file
// in the ledger by itself.
class CRunLedger;

class COutputSink {
public:
    COutputSink(const CJobSettings& settings, CRunLedger& ledger, std::time_t runStart);
    ~COutputSink();
    COutputSink(const COutputSink&) = delete;
    COutputSink& operator=(const COutputSink&) = delete;

    // The namer of outputs ending in ext; numbered: parts of one source.
    COutputNamer& Namer(const std::wstring& ext, bool numbered);
    // The namer of source's outputs: the run's extension, or a copy's own container's.
    COutputNamer& NamerFor(const CJobSource& source, bool numbered);
    // A name no other output of the run has; warning: why the name was changed.
    std::filesystem::path Name(COutputNamer& namer, const std::filesystem::path& source, int index,
                               std::wstring* warning = nullptr);

    // Writes a finished file's bytes: into a hidden file beside target,
    // checked, then placed; target receives the name it was placed under.
    // The file placed, or none with error.
    CPlacedFile WriteFile(const std::string& bytes, std::filesystem::path& target, COutputNamer& namer,
                          std::string& error);

    // A file placed for members (the first one's file, the others joined into
    // it): recorded in the ledger and said.
    void Kept(const CRouteLines& lines, const std::vector<size_t>& members, const CPlacedFile& file);

private:
    const CJobSettings& m_settings;
    CRunLedger& m_ledger;
    std::time_t m_runStart;
    CFileSet m_runFiles;
    COutputFolders m_folders;
    std::mutex m_mutex;
    std::map<std::wstring, std::unique_ptr<COutputNamer>> m_namers;  // by extension and numbering
    CNameBook m_names;
};

}  // namespace mediaeng::job
