#include "model/edit/CropTurn.h"
#include <array>
#include <cstddef>

namespace {

// Edges in the order left, top, right, bottom.
enum Edge { kLeft, kTop, kRight, kBottom };

// The source edge that lies on edge e of the turned picture. A clockwise
// quarter turn brings the source's left edge to the top; the flips mirror
// the turned picture (as the engine's turn maps its pixels).
int SourceEdge(const PictureTurn& t, int e)
{
    if (t.flipH && (e == kLeft || e == kRight)) e ^= 2;
    if (t.flipV && (e == kTop || e == kBottom)) e ^= 2;
    return ((e - t.quarter) % 4 + 4) % 4;
}

std::array<LONG, 4> EdgesOf(const RECT& m)
{
    return {m.left, m.top, m.right, m.bottom};
}

}  // namespace

RECT MarginsAfterTurn(const RECT& margins, const PictureTurn& from, const PictureTurn& to)
{
    if (from == to) return margins;
    const std::array<LONG, 4> drawn = EdgesOf(margins);
    std::array<LONG, 4> source{};
    for (int e = 0; e < 4; ++e) source[std::size_t(SourceEdge(from, e))] = drawn[std::size_t(e)];
    std::array<LONG, 4> out{};
    for (int e = 0; e < 4; ++e) out[std::size_t(e)] = source[std::size_t(SourceEdge(to, e))];
    return RECT{out[kLeft], out[kTop], out[kRight], out[kBottom]};
}
