#pragma once
// The visual editors' hit tests. Ranges are half open, as a RECT is: its left
// and top edges lie inside it, its right and bottom edges outside.
#include "platform/Types.h"

namespace EditHit {

inline bool InRange(LONG v, LONG lo, LONG hi) { return v >= lo && v < hi; }

inline bool Contains(const RECT& r, POINT p) { return InRange(p.x, r.left, r.right) && InRange(p.y, r.top, r.bottom); }

}  // namespace EditHit
