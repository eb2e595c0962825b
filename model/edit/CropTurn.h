#pragma once
// The engine turns and flips a picture before it cuts the crop margins, so
// margins name the edges of the turned picture. When the turn or a flip
// changes after the margins were drawn, the same part of the source is kept
// only if each margin moves to the edge its source edge now lies on.
#include "platform/Types.h"

struct PictureTurn {
    int quarter = 0;  // clockwise quarter turns, 0..3
    bool flipH = false, flipV = false;
    bool operator==(const PictureTurn&) const = default;
};

// Margins drawn on a picture turned by from, as margins of the same source
// part on a picture turned by to.
RECT MarginsAfterTurn(const RECT& margins, const PictureTurn& from, const PictureTurn& to);
