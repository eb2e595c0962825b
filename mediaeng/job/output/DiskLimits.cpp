#include "mediaeng/job/output/DiskLimits.h"
#include "mediaeng/core/EngineTexts.h"
#include <sys/vfs.h>

namespace mediaeng::job {

namespace {

constexpr long kFatMagic = 0x4d44;  // MSDOS_SUPER_MAGIC: FAT12/16/32 (vfat, msdos)

CDiskLimit LimitOf(const struct statfs& fs)
{
    if (long(fs.f_type) == kFatMagic) return {(int64_t(1) << 32) - 1, "FAT32", "4 GiB"};
    return {};
}

}  // namespace

CDiskLimit DiskLimitOf(int fd)
{
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 ? LimitOf(fs) : CDiskLimit{};
}

CDiskLimit DiskLimitAt(const std::filesystem::path& folder)
{
    for (std::filesystem::path at = folder;; at = at.parent_path()) {
        struct statfs fs {};
        if (::statfs(at.empty() ? "." : at.c_str(), &fs) == 0) return LimitOf(fs);
        if (at.empty() || at == at.root_path()) return {};
    }
}

std::string TooLargeText(const std::filesystem::path& file, const CDiskLimit& limit)
{
    if (limit.largestFile <= 0) return EngineTextUtf8(text::kFileTooLarge, file.filename().string());
    return EngineTextUtf8(text::kFileSystemLimit, file.filename().string(), limit.fileSystem, limit.largestShown);
}

}  // namespace mediaeng::job
