#pragma once
// The largest file a disk's file system can hold, where it has a limit a
// video reaches (FAT32: 4 GiB less a byte), so an output that would pass it
// fails at once, or is refused before it starts, naming the limit instead of
// a bare "Operation not permitted" after hours of writing.
#include <cstdint>
#include <filesystem>
#include <string>

namespace mediaeng::job {

struct CDiskLimit {
    int64_t largestFile = 0;        // bytes; 0: none a file reaches
    const char* fileSystem = "";    // its name, for the words
    const char* largestShown = "";  // largestFile in the words
};

// Of the file system a descriptor's file is on.
CDiskLimit DiskLimitOf(int fd);
// Of the file system folder is on (or the nearest folder of its path that exists).
CDiskLimit DiskLimitAt(const std::filesystem::path& folder);

// Why file cannot be written: it would pass limit (or, with no limit known,
// the system's own largest file); UTF-8.
std::string TooLargeText(const std::filesystem::path& file, const CDiskLimit& limit);

}  // namespace mediaeng::job
