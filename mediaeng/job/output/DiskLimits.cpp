/*
 * Finds whether the file system under a descriptor or a folder caps a file's size, and words the
 * refusal when an output would pass that cap. Both entry points stat their target and hand the
 * statfs type and the device number to LimitOf. LimitOf knows only FAT, met directly or behind
 * FUSE, where the mount table is read to learn the real type.
 */
#include "mediaeng/job/output/DiskLimits.h"
#include "mediaeng/core/EngineTexts.h"
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace mediaeng::job {

namespace {

constexpr long kFatMagic = 0x4d44;         // MSDOS_SUPER_MAGIC: FAT12/16/32 (vfat, msdos)
constexpr long kFuseMagic = 0x65735546;    // FUSE_SUPER_MAGIC: the driver runs as a program

// A FAT disk mounted through FUSE (fusefat, where the kernel has no vfat)
// says only "fuse" to statfs: the type of the mount of its device names it.
bool FatThroughFuse(dev_t device)
{
    // mountinfo's third field gives the device as major:minor, which is the form built here.
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        // The file system type is the first word after the " - " separator, which follows optional
        // fields whose count varies from line to line.
        const size_t dash = line.find(" - ");
        if (numbers != wanted || dash == std::string::npos) continue;
        std::istringstream rest(line.substr(dash + 3));
        std::string type;
        rest >> type;
        // The first line for the device decides the answer; a device with no line gives false.
        return type == "fuse.fusefat" || type == "vfat" || type == "msdos";
    }
    return false;
}

CDiskLimit LimitOf(const struct statfs& fs, dev_t device)
{
    const bool fat = long(fs.f_type) == kFatMagic || (long(fs.f_type) == kFuseMagic && FatThroughFuse(device));
    // 2^32 − 1 = 4294967295 bytes is the cap, shown to the user as "4 GiB"; every other file
    // system gets the default limit of 0, meaning none.
    if (fat) return {(int64_t(1) << 32) - 1, "FAT32", "4 GiB"};
    return {};
}

}  // namespace

CDiskLimit DiskLimitOf(int fd)
{
    struct statfs fs {};
    struct stat st {};
    return ::fstatfs(fd, &fs) == 0 && ::fstat(fd, &st) == 0 ? LimitOf(fs, st.st_dev) : CDiskLimit{};
}

CDiskLimit DiskLimitAt(const std::filesystem::path& folder)
{
    for (std::filesystem::path at = folder;; at = at.parent_path()) {
        struct statfs fs {};
        struct stat st {};
        // An empty path, a relative name with no parent left, is tried as the working folder. The
        // walk stops after it or after the root, so a path where nothing can be statted gives no
        // limit.
        const char* name = at.empty() ? "." : at.c_str();
        if (::statfs(name, &fs) == 0 && ::stat(name, &st) == 0) return LimitOf(fs, st.st_dev);
        if (at.empty() || at == at.root_path()) return {};
    }
}

std::string TooLargeText(const std::filesystem::path& file, const CDiskLimit& limit)
{
    if (limit.largestFile <= 0) return EngineTextUtf8(text::kFileTooLarge, file.filename().string());
    return EngineTextUtf8(text::kFileSystemLimit, file.filename().string(), limit.fileSystem, limit.largestShown);
}

}  // namespace mediaeng::job
