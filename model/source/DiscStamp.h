#pragma once
// What a disc's files are like on disk: their names, sizes and modification
// times. Two equal stamps mean the disc has not changed in between, so its
// titles need not be read again (each read starts a checking process per
// title set). A drive, or a path that cannot be read, has no stamp: it is
// always read again.
#include <cstdint>
#include <string>
#include <vector>

struct CDiscStamp {
    struct Entry {
        std::string name;
        uintmax_t size = 0;
        int64_t modified = 0;  // nanoseconds of the file clock
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;

    bool Known() const { return !entries.empty(); }
    bool operator==(const CDiscStamp&) const = default;

    // An image file, a disc folder (the files beside it and in its
    // VIDEO_TS), or a disc's IFO file (its folder).
    static CDiscStamp Of(const std::wstring& discPath);
};
