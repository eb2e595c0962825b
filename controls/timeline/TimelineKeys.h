#pragma once
// The timeline ruler's keys, without a window: Left and Right move the play
// position by a frame, Shift+Left and Shift+Right by a second, Home and End
// to the ends of the media, Space plays or pauses. Times are 100-ns units.
#include <cstdint>

enum class TimelineKey { FrameBack, FrameForward, SecondBack, SecondForward, Start, End, PlayPause, Other };

TimelineKey TimelineKeyOf(int keyCode, int modifiers);

struct TimelineKeyAction {
    bool handled = false;
    bool seek = false;       // go to position
    int64_t position = 0;
    bool playPause = false;  // play when paused, pause when playing
};

// position: the play position now; frame: one frame's length (> 0).
TimelineKeyAction TimelineKeyActionFor(TimelineKey key, int64_t position, int64_t duration, int64_t frame);

inline constexpr int64_t kTimelineSecond = 10'000'000;
// A frame's length when the source's rate is not known: 25 frames a second.
inline constexpr int64_t kTimelineDefaultFrame = kTimelineSecond / 25;

// One frame's length at framesPerSecond (rounded to the nearest unit); the
// default for a rate that is unknown (0), no number or outside 1 to 1000.
int64_t TimelineFrameLength(double framesPerSecond);
