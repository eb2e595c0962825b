#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/output/DiskLimits.h"
#include "mediaeng/job/output/NumberedNaming.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/job/output/OutputChecks.h"
#include "mediaeng/job/story/RunLedger.h"
#include "platform/HiddenSibling.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace mediaeng::job {
namespace fs = std::filesystem;

COutputSink::COutputSink(const CJobSettings& settings, CRunLedger& ledger, std::time_t runStart)
    : m_settings(settings), m_ledger(ledger), m_runStart(runStart), m_runFiles(RunFiles(settings))
{
    // Held from the start: a folder that is not there when its first file
    // comes is made through what was there at the start, or not at all.
    const std::wstring& destination = settings.output.naming.destinationFolder;
    if (!destination.empty()) m_folders.HoldFromStart(fs::path(WideToUtf8(destination)));
}

COutputSink::~COutputSink() = default;

COutputNamer& COutputSink::Namer(const std::wstring& ext, bool numbered)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    std::unique_ptr<COutputNamer>& namer = m_namers[ext + (numbered ? L"#n" : L"")];
    if (!namer) {
        const CNamingSettings& naming = m_settings.output.naming;
        namer = std::make_unique<COutputNamer>(numbered ? NumberedNaming(naming) : naming, ext, m_runStart, m_runFiles);
        namer->SetFolders(&m_folders);
    }
    return *namer;
}

COutputNamer& COutputSink::NamerFor(const CJobSource& source, bool numbered)
{
    std::wstring ext = m_settings.output.extension;
    if (m_settings.operations.streamCopy) {
        std::string muxer;
        CStreamCopy::ContainerOf(source.path, muxer, ext);
    }
    return Namer(ext, numbered);
}

fs::path COutputSink::Name(COutputNamer& namer, const fs::path& source, int index, std::wstring* warning)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_names.Take(namer, source, index, warning);
}

namespace {
// Why a picture's bytes could not be written, in the user's words: a file
// larger than the system or the disk's file system allows (the FAT driver
// says EPERM) is not a full disk.
std::string WriteFailureText(const fs::path& target, int why, const CDiskLimit& limit)
{
    if (why == EFBIG || (why == EPERM && limit.largestFile > 0)) return TooLargeText(target, limit);
    if (why == ENOSPC) return EngineTextUtf8(text::kCannotWriteDiskFull, target.string());
    return EngineTextUtf8(text::kCannotWriteFile, std::strerror(why));
}
}  // namespace

CPlacedFile COutputSink::WriteFile(const std::string& bytes, fs::path& target, COutputNamer& namer, std::string& error)
{
    if (!PathFitsSystem(target))
        return error = EngineTextUtf8(text::kPathTooLong, target.string(), PATH_MAX - 1), CPlacedFile{};
    // A file that holds nothing is no output: refused before a hidden file is made.
    CWrittenFile picture;
    picture.bytes = int64_t(bytes.size());
    if (std::string fault = OutputFault(picture); !fault.empty()) return error = std::move(fault), CPlacedFile{};
    const std::shared_ptr<COutputFolder> folder = m_folders.Open(target.parent_path(), error);
    if (!folder) return {};
    CHiddenFile temp;
    if (const int why = temp.CreateIn(folder->Fd(), target, ".part"); why != 0)
        return error = EngineTextUtf8(text::kCannotCreateIn, target.filename().string(), target.parent_path().string(),
                                      std::strerror(why)),
               CPlacedFile{};
    const CDiskLimit limit = DiskLimitOf(temp.Fd());
    int why = 0;  // the write's errno; ENOSPC for a write that took nothing
    for (size_t done = 0; why == 0 && done < bytes.size();) {
        const ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        why = n > 0 ? 0 : n < 0 ? errno : ENOSPC;
        done += why == 0 ? size_t(n) : 0;
    }
    if (why == 0) why = temp.Close();
    if (why != 0) {
        temp.Remove();
        return error = WriteFailureText(target, why, limit), CPlacedFile{};
    }
    return PlaceFinished(temp, picture, target, m_settings.output.naming, &namer, error, folder.get());
}

void COutputSink::Kept(const CRouteLines& lines, const std::vector<size_t>& members, const CPlacedFile& file)
{
    if (members.empty() || !file) return;
    const std::wstring output = Utf8ToWide(file.Path().string());
    const auto& sources = m_settings.sources;
    lines.said(sources[members.front()].path, output, false);
    m_ledger.Kept(members.front(), output);
    for (size_t i : members)
        if (i != members.front()) lines.said(sources[i].path, output, true);
}

}  // namespace mediaeng::job
