/*
 * Turns a key press into a timeline action. TimelineKeyOf maps a key code and its modifiers to a
 * key. TimelineKeyActionFor turns that key into a seek target or a play/pause request, with the
 * target clamped to the media. TimelineFrameLength supplies the frame step that the frame keys
 * use.
 */
#include "controls/timeline/TimelineKeys.h"
#include <algorithm>
#include <cmath>
#include <wx/defs.h>

TimelineKey TimelineKeyOf(int keyCode, int modifiers)
{
    // Shift counts only when it is the sole modifier; Ctrl or Alt, alone or with Shift, makes
    // every key Other.
    const bool shift = modifiers == wxMOD_SHIFT;
    if (modifiers != wxMOD_NONE && !shift)
        return TimelineKey::Other;
    switch (keyCode) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return shift ? TimelineKey::SecondBack : TimelineKey::FrameBack;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return shift ? TimelineKey::SecondForward : TimelineKey::FrameForward;
    // Shift with Home, End or Space has no meaning here, so those combinations fall to Other and
    // are not handled.
    case WXK_HOME: case WXK_NUMPAD_HOME: return shift ? TimelineKey::Other : TimelineKey::Start;
    case WXK_END: case WXK_NUMPAD_END: return shift ? TimelineKey::Other : TimelineKey::End;
    case WXK_SPACE: return shift ? TimelineKey::Other : TimelineKey::PlayPause;
    default: return TimelineKey::Other;
    }
}

TimelineKeyAction TimelineKeyActionFor(TimelineKey key, int64_t position, int64_t duration, int64_t frame)
{
    TimelineKeyAction action;
    // Media with no length (0 or less) takes no keys at all, Space included, so the caller lets
    // the event go on.
    if (key == TimelineKey::Other || duration <= 0)
        return action;
    action.handled = true;
    if (key == TimelineKey::PlayPause) {
        action.playPause = true;
        return action;
    }
    // A frame of 0 or less would leave the position unchanged, so the step is at least one unit.
    const int64_t step = std::max<int64_t>(frame, 1);
    int64_t to = position;
    switch (key) {
    case TimelineKey::FrameBack: to = position - step; break;
    case TimelineKey::FrameForward: to = position + step; break;
    case TimelineKey::SecondBack: to = position - kTimelineSecond; break;
    case TimelineKey::SecondForward: to = position + kTimelineSecond; break;
    case TimelineKey::Start: to = 0; break;
    case TimelineKey::End: to = duration; break;
    default: break;
    }
    // Moves that overshoot stop at the ends. For example, position 100000 with Shift+Left gives
    // -9900000, which is clamped to 0.
    action.position = std::clamp<int64_t>(to, 0, duration);
    // A key at an end is still handled but asks for no seek; Left at 0 stays at 0 with seek false.
    action.seek = action.position != position;
    return action;
}

int64_t TimelineFrameLength(double framesPerSecond)
{
    // Rates past these are a probe's guess, not a frame the user can step to.
    if (!std::isfinite(framesPerSecond) || framesPerSecond < 1.0 || framesPerSecond > 1000.0)
        return kTimelineDefaultFrame;
    // At 25 frames a second this gives 400000 units; at 29.97 it gives 10000000 / 29.97, rounded
    // to 333667.
    return std::llround(static_cast<double>(kTimelineSecond) / framesPerSecond);
}
