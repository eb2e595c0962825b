#pragma once
// Where the bar stands when a run finishes. The engine moves the bar past
// every file it is done with, converted or not; a run that left files out
// would end at 100 % beside "0 of 1 files converted". The bar at the end
// shows the converted share instead.
#include <optional>

// The bar's position for a run that converted `converted` of `total` files on
// a bar of `range`; none when every file was converted (the bar stays where
// the engine put it) or nothing was counted. Short of the range whenever a
// file was not converted.
std::optional<int> FinishedBarPos(int range, int converted, int total);
