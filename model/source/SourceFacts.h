#pragma once
// What a list row keeps of its media source once the source was read: the
// few facts it shows and the run needs, so the source itself can be let go
// and opened again only when something needs it (preview, edit, run).
#include "platform/Unknown.h"
#include <cstdint>

struct CSourceFacts {
    int32_t width = 0;  // display width when the source gives an aspect ratio
    int32_t height = 0;
    bool aspectGiven = false;
    double aspectRatio = 0.0;
    int32_t hasVideo = 0;
    int32_t hasAudio = 0;
    int32_t hasFrameSize = 0;
    int64_t duration = -1;  // 100-ns units; -1: not given (or no number that fits)
    int32_t subFiles = 0;   // titles the source lists; more than one splits it
};

// Reads the facts of an opened media source (any thread; takes the schema
// lock for each read as the property access does).
CSourceFacts ReadSourceFacts(IUnknown* source);
