#pragma once
// The checks every finished output passes before it is placed, whatever
// route wrote it: it covers each range it was cut from, every picture and
// sound stream it was given holds a packet, and it holds something at all.
// The writer says what it wrote; PlaceFinished alone checks and places, so a
// file cannot reach its final name without passing them. One that fails is
// removed and its reason given in the user's words.
#include "mediaeng/job/output/OutputCoverage.h"
#include "mediaeng/job/output/OutputFolders.h"
#include "mediaeng/job/output/PlacedFile.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "platform/HiddenSibling.h"
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mediaeng::job {

class COutputNamer;

// What a writer put into a finished hidden file.
struct CWrittenFile {
    struct CStream {
        bool video = true;     // else sound
        int64_t packets = 0;
    };
    struct CRange {
        COutputCoverage cover;
        std::wstring source;   // its source's file name, for the words
        double step = 0;       // one packet's length: the slack at the start
    };
    int64_t bytes = 0;        // measured on the hidden file itself
    std::vector<CStream> streams;  // the picture and sound streams it was given
    std::vector<CRange> ranges;    // the ranges it was meant to cover
    int64_t largestBytes = 0;      // a part's limit (0: none)
};

// Empty when written passes every check; else why not, in words (UTF-8).
std::string OutputFault(const CWrittenFile& written);

// PlaceFinished (PlacedFile.h) checks the closed hidden file temp and places
// it under finalPath (which receives the name it took, in the folder where
// it now is; see PlaceOutput), giving the placed file; a file that fails is
// removed and nothing is given. folder: the run's hold on the folder temp
// was made in (none: opened by its path).

}  // namespace mediaeng::job
