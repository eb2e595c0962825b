#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "platform/TextConv.h"

namespace mediaeng::job {
namespace fs = std::filesystem;

fs::path ComparablePath(const fs::path& path)
{
    std::error_code ec;
    fs::path full = fs::weakly_canonical(path, ec);
    if (ec) full = fs::absolute(path, ec);
    if (ec) full = path;
    return full.lexically_normal();
}

std::set<fs::path> RunSourceFiles(const std::vector<CJobSource>& sources)
{
    std::set<fs::path> files;
    for (const CJobSource& s : sources) {
        std::string path = WideToUtf8(s.path);
        std::string disc;
        if (ParseDvdTitlePath(path, &disc, nullptr)) path = disc;
        if (!path.empty()) files.insert(ComparablePath(fs::path(path)));
    }
    return files;
}

}  // namespace mediaeng::job
