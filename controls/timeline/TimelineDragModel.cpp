/*
 * Keeps the ruler's drag logic apart from the window: it reads size, scroll and a millisecond
 * clock through ITimelineHost and writes the entry's start, end and resume position directly. A
 * press hit-tests the point and records a drag mode, the time under the mouse and its content x.
 * Moves and the release dispatch on that mode, and only the release seeks the player and tells the
 * listener. Near or past the visible edges the host's timer scrolls at a speed that grows with
 * elapsed seconds and replays the drag. The zoom index is read from and saved to the settings
 * store.
 */
#include "controls/timeline/TimelineDragModel.h"
#include "controls/timeline/TimelinePlayer.h"
#include "model/source/KMFile.h"
#include "model/util/RoundNearest.h"
#include "platform/Settings.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Timeline;

namespace {
// Auto-scroll speed, px a tick, by whole seconds since it began.
constexpr int kSpeeds[] = {20, 20, 40, 40, 80, 160, 320, 1600, 3200, 4000, 4800, 8000, 16000};
constexpr int kSpeedCount = static_cast<int>(std::size(kSpeeds));

bool Contains(const RECT& r, POINT p)
{
    // Half-open: the right and bottom edges lie outside.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

CTimelineDragModel::CTimelineDragModel(ITimelineHost& host, ITimelinePlayer& player)
    : m_host(host),
      m_player(&player),
      m_zoomIndex(ClampZoomIndex(CSettingsStore::Instance().GetInt(L"Settings", L"ZoomID", kDefaultZoom)))
{
    m_step = kZoomSteps[m_zoomIndex];
}

int CTimelineDragModel::Offset() const
{
    // Content pixels scrolled: scroll position times scale, rounded. Adding it to a screen x gives
    // a content x.
    return static_cast<int>(std::trunc(RoundNearest(m_host.GetScrollPosition() * m_host.GetScrollScale())));
}

RECT CTimelineDragModel::Visible() const
{
    RECT r = m_host.ClientRect();
    // The visible area leaves out the caption band; its left edge stays at the client's left.
    r.top += kCaptionHeight;
    return r;
}

int64_t CTimelineDragModel::Duration() const
{
    return m_item ? m_item->m_duration : 0;
}

int CTimelineDragModel::ContentWidth() const
{
    return Timeline::ContentWidth(m_item != nullptr, Duration(), m_step);
}

std::optional<RECT> CTimelineDragModel::CurrentRangeRect(const RECT& area) const
{
    if (!m_item) return std::nullopt;
    return Scale().RangeRect(m_item->GetStartTime(), m_item->GetEndTime(), area);
}

std::optional<RECT> CTimelineDragModel::ThumbRect(const RECT& area) const
{
    if (!m_item) return std::nullopt;
    return Scale().ThumbRect(m_item->m_resumePosition, m_item->m_duration, area);
}

void CTimelineDragModel::ScrollTo(double contentPx)
{
    // A zero or negative scale is taken as 1, so the division cannot blow up; targets left of 0
    // become 0.
    const double scale = m_host.GetScrollScale() > 0 ? m_host.GetScrollScale() : 1.0;
    m_host.SetScrollPosition(std::max(0.0, contentPx) / scale);
}

void CTimelineDragModel::SetItem(CKMFile* entry)
{
    // Only a different, non-null entry is set to its current play position and scrolled to it; the
    // same entry again, or null, only updates the scroll bars and redraws.
    const bool changed = entry && entry != m_item;
    if (changed) entry->m_resumePosition = entry->m_currentPosition;
    m_item = entry;
    m_host.UpdateScrollBars();
    if (changed) EnsurePositionVisible();
    m_host.RedrawNow();
}

void CTimelineDragModel::OnPositionChanged()
{
    // During a drag the player's position changes are ignored, so the view does not move under the
    // mouse.
    if (m_dragMode != kHitNone) return;
    EnsurePositionVisible();
    m_host.RedrawNow();
}

void CTimelineDragModel::EnsurePositionVisible()
{
    if (m_dragMode != kHitNone) return;
    const RECT v = Visible();
    const std::optional<RECT> thumb = ThumbRect(v);
    if (!thumb) return;
    // The cursor comes to stand 80 px from the left edge.
    if (v.left > thumb->left || v.right < thumb->left) ScrollTo(Offset() + thumb->left - kStepPixels);
}

int CTimelineDragModel::HitTest(POINT p)
{
    // A disabled window hits nothing; during a drag the drag's own mode wins, so the target cannot
    // change mid-drag.
    if (!m_host.IsWindowEnabled()) return kHitNone;
    if (m_dragMode != kHitNone) return m_dragMode;
    const RECT client = m_host.ClientRect();
    // The ruler strip runs from under the caption down to row 38, across the full width.
    if (Contains(RECT{client.left, client.top + kCaptionHeight, client.right, 38}, p)) return kHitRuler;
    const RECT v = Visible();
    if (const std::optional<RECT> band = CurrentRangeRect(v)) {
        // The edge zones are 4 px wide, from 1 px outside to 3 px inside, and are tested before
        // the body. A band under 4 px wide is taken by its start, which is tested first.
        if (Contains(RECT{band->left - 1, band->top, band->left + 3, band->bottom}, p)) {
            // The edges store edge x minus mouse x and the body stores mouse x minus left edge;
            // DragRange subtracts the body's offset, and the edge drags pass theirs to
            // TimeAtMouse.
            m_grabOffset = band->left - p.x;
            return kHitStart;
        }
        if (Contains(RECT{band->right - 3, band->top, band->right + 1, band->bottom}, p)) {
            m_grabOffset = band->right - p.x;
            return kHitEnd;
        }
        if (Contains(*band, p)) {
            m_grabOffset = p.x - band->left;
            return kHitRange;
        }
    }
    if (const std::optional<RECT> thumb = ThumbRect(v)) {
        // The thumb is hit over the whole visible height, not only within its rectangle.
        if (Contains(RECT{thumb->left, v.top, thumb->right, v.bottom}, p)) {
            // Grabbed by its line, so a click leaves the cursor where it is.
            m_grabOffset = thumb->left + 4 - p.x;
            return kHitCursor;
        }
    }
    return kHitNone;
}

CTimelineDragModel::ECursor CTimelineDragModel::CursorAt(POINT p)
{
    switch (HitTest(p)) {
    case kHitStart:
    case kHitEnd: return ECursor::SizeWE;
    case kHitRange:
    case kHitCursor:
    case kHitRuler: return ECursor::Hand;
    default: break;
    }
    const RECT client = m_host.ClientRect();
    // With no hit, for instance in a disabled window, the ruler strip still shows the hand.
    return Contains(RECT{client.left, client.top + kCaptionHeight, client.right, 38}, p) ? ECursor::Hand
                                                                                         : ECursor::Arrow;
}

void CTimelineDragModel::OnButtonDown(POINT p)
{
    const int code = HitTest(p);
    // During a drag HitTest returns the current mode, so any further press, such as a double
    // click, is ignored.
    if (code == kHitNone || code == m_dragMode) return;
    m_dragMode = code;
    // m_grabTime is the time PanScale keeps under the mouse; m_downContentX lets Unmoved tell a
    // click from a drag even after scrolling.
    m_grabTime = Scale().TimeAtMouse(m_grabOffset, p.x);
    m_downContentX = p.x + Offset();
    m_host.Capture();
}

void CTimelineDragModel::OnMouseMove(POINT p)
{
    if (m_dragMode == kHitRuler) PanScale(p);
    else DragByMode(false, p);
}

void CTimelineDragModel::OnButtonUp(POINT p)
{
    if (m_dragMode == kHitNone) {
        // A click outside every target moves the play cursor there.
        m_grabOffset = 0;
        DragCursor(true, p);
        return;
    }
    if (m_dragMode == kHitRuler) PanScale(p);
    else DragByMode(true, p);
    // EndDrag comes after the final step, because Unmoved needs the mode still set.
    EndDrag();
}

void CTimelineDragModel::OnCaptureLost()
{
    if (m_dragMode == kHitNone) return;
    EndDrag();
    m_host.RedrawNow();
}

void CTimelineDragModel::EndDrag()
{
    StopAutoScroll();
    m_dragMode = kHitNone;
    m_host.Release();
}

void CTimelineDragModel::DragByMode(bool final, POINT p)
{
    switch (m_dragMode) {
    case kHitStart: DragStart(final, p); break;
    case kHitEnd: DragEnd(final, p); break;
    case kHitRange: DragRange(final, p); break;
    case kHitCursor: DragCursor(final, p); break;
    default: break;
    }
}

bool CTimelineDragModel::Unmoved(POINT p) const
{
    // A release at the press's content x keeps the old value, so clicking an edge or the band
    // seeks without moving it; auto-scroll counts as movement.
    return m_dragMode != kHitNone && p.x + Offset() == m_downContentX;
}

void CTimelineDragModel::DragStart(bool final, POINT p)
{
    if (!m_item || !m_host.IsWindowShown()) return;
    CheckAutoScroll(p);
    const int64_t end = m_item->GetEndTime();
    int64_t t = Unmoved(p) ? m_item->GetStartTime() : Scale().TimeAtMouse(m_grabOffset, p.x);
    // Up to the end itself is allowed (an empty range); past it stops short.
    if (t > end) t = std::max<int64_t>(0, end - kMinRangeLength);
    m_item->SetStartTime(t);
    m_host.RangeChanged();
    if (final) {
        m_player->Seek(t);
        m_host.PositionChanged();
        EnsurePositionVisible();
    }
    m_host.RedrawNow();
}

void CTimelineDragModel::DragEnd(bool final, POINT p)
{
    if (!m_item || !m_host.IsWindowShown()) return;
    CheckAutoScroll(p);
    const int64_t start = m_item->GetStartTime();
    int64_t t = Unmoved(p) ? m_item->GetEndTime() : Scale().TimeAtMouse(m_grabOffset, p.x);
    // An end before the start jumps to start plus kMinRangeLength, and the duration cap below may
    // pull it back under that.
    if (t < start) t = start + kMinRangeLength;
    if (t > Duration()) t = Duration();
    if (final) {
        m_player->Seek(t);
        m_host.PositionChanged();
        EnsurePositionVisible();
    }
    m_item->SetEndTime(t);
    m_host.RangeChanged();
    m_host.RedrawNow();
}

void CTimelineDragModel::DragRange(bool final, POINT p)
{
    if (!m_item) return;
    CheckAutoScroll(p);
    const int64_t oldStart = m_item->GetStartTime(), oldEnd = m_item->GetEndTime();
    const int64_t len = oldEnd - oldStart;
    int64_t s = oldStart, e = oldEnd;
    if (!Unmoved(p)) {
        // The content x of the band's new left edge, less kMargin, floored at 0.
        s = Scale().TimeAtX(std::max(0, p.x - m_grabOffset + Offset() - kMargin));
        e = s + len;
        if (s < 0) {
            s = 0;
            e = len;
        }
        // The length is kept: with len 10 s and duration 60 s, a start of 55 s becomes 50 s with
        // the end at 60 s.
        if (e > Duration()) {
            e = Duration();
            s = Duration() - len;
        }
    }
    m_item->SetStartTime(s);
    m_item->SetEndTime(e);
    m_host.RangeChanged();
    if (final) {
        const std::optional<RECT> band = CurrentRangeRect(Visible());
        // The release seeks to the nearer band edge, e.g. with the mouse at x 120 over a band at
        // 100 to 300 it seeks the start.
        const bool nearStart = !band || std::abs(band->left - p.x) < std::abs(p.x - band->right);
        m_player->Seek(nearStart ? s : e);
        m_host.PositionChanged();
        EnsurePositionVisible();
    }
    m_host.RedrawNow();
}

void CTimelineDragModel::DragCursor(bool final, POINT p)
{
    if (!m_item) return;
    CheckAutoScroll(p);
    int64_t t = Unmoved(p) ? m_item->m_resumePosition : Scale().TimeAtMouse(m_grabOffset, p.x);
    // Clamped to 0 through the duration; a negative duration counts as 0.
    t = std::clamp<int64_t>(t, 0, std::max<int64_t>(0, Duration()));
    m_item->m_resumePosition = t;
    // Each move redraws, but only the release seeks and tells the listener.
    m_host.RedrawNow();
    if (final) {
        m_player->Seek(t);
        m_host.PositionChanged();
    }
}

void CTimelineDragModel::MoveCursorTo(int64_t position)
{
    if (!m_item) return;
    const int64_t t = std::clamp<int64_t>(position, 0, std::max<int64_t>(0, Duration()));
    m_item->m_resumePosition = t;
    m_player->Seek(t);
    m_host.PositionChanged();
    EnsurePositionVisible();
    m_host.RedrawNow();
}

void CTimelineDragModel::TogglePlay()
{
    if (!m_item) return;
    if (m_player->IsPlaying())
        m_player->Pause();
    else
        m_player->Play();
}

void CTimelineDragModel::PanScale(POINT p)
{
    CheckAutoScroll(p);
    // The time that lay under the mouse at button-down stays under it.
    const double grabbed = static_cast<double>(m_grabTime * kStepPixels) / static_cast<double>(m_step);
    ScrollTo(grabbed - (m_grabOffset + p.x - kMargin) + Visible().left);
    m_host.RedrawNow();
}

void CTimelineDragModel::CheckAutoScroll(POINT p)
{
    const RECT v = Visible();
    // Auto-scroll starts within 16 px of the right edge or beyond it, or left of the visible area
    // while scrolled. It stops once the mouse is back between the left edge and 16 px short of the
    // right. Left of the area with nothing scrolled, a running scroll goes on.
    if (p.x > v.right - 16 || (p.x < v.left && Offset() != 0)) {
        if (!m_autoScroll) StartAutoScroll();
    } else if (p.x >= v.left && p.x <= v.right && m_autoScroll) {
        StopAutoScroll();
    }
}

void CTimelineDragModel::StartAutoScroll()
{
    // The start tick is taken on the first timer tick, not here.
    m_autoScrollStart = kTickUnset;
    m_host.StartTimer();
    m_autoScroll = true;
}

void CTimelineDragModel::StopAutoScroll()
{
    // Also when not marked active: a drag never leaves the timer running.
    m_host.StopTimer();
    m_autoScroll = false;
}

int CTimelineDragModel::GetAutoScrollSpeed(POINT cursor)
{
    // Left of the client area scrolls back; anywhere else scrolls forward.
    const int sign = cursor.x < m_host.ClientRect().left ? -1 : 1;
    // E.g. 2.5 s after the first tick, seconds is 2 and the speed kSpeeds[2]; past the table the
    // last speed holds.
    if (m_autoScrollStart == kTickUnset) m_autoScrollStart = m_host.TickCount();
    const uint32_t seconds = (m_host.TickCount() - m_autoScrollStart) / 1000u;
    const int speed = seconds < static_cast<uint32_t>(kSpeedCount) ? kSpeeds[seconds] : kSpeeds[kSpeedCount - 1];
    return speed * sign;
}

void CTimelineDragModel::OnTimer(POINT cursor)
{
    const int s = GetAutoScrollSpeed(cursor);
    // Other drags scroll s px here, then replay the drag at the cursor; a ruler pan scrolls
    // through PanScale instead.
    if (m_dragMode != kHitRuler) ScrollTo(static_cast<double>(Visible().left) + Offset() + s);
    if (m_dragMode == kHitRuler) {
        // The grabbed time shifts by s pixels' worth of time, m_step per kStepPixels px, and
        // PanScale then scrolls to keep it under the mouse.
        m_grabTime = static_cast<int64_t>(std::trunc(m_grabTime - static_cast<double>(m_step) * s / kStepPixels));
        PanScale(cursor);
    } else {
        DragByMode(false, cursor);
    }
}

void CTimelineDragModel::ZoomOut()
{
    // A higher index zooms out; both ends clamp to the table.
    SetZoom(std::min(m_zoomIndex + 1, kZoomCount - 1));
}

void CTimelineDragModel::ZoomIn()
{
    SetZoom(std::max(m_zoomIndex - 1, 0));
}

void CTimelineDragModel::SetZoom(int index)
{
    m_zoomIndex = index;
    CSettingsStore::Instance().SetInt(L"Settings", L"ZoomID", index);
    SetZoomStep(kZoomSteps[index]);
}

void CTimelineDragModel::SetZoomStep(int64_t step)
{
    // The current range keeps its place on the screen.
    const RECT k = m_host.ClientRect();
    // The range's rectangle before and after the step (the whole client without an entry). If its
    // left edge was on screen the view moves by that edge's shift, else by the right edge's: a
    // left edge at 100 that moves to 160 scrolls 60 px to stay at 100.
    const RECT a = CurrentRangeRect(k).value_or(k);
    m_step = step;
    m_host.UpdateScrollBars();
    const RECT b = CurrentRangeRect(k).value_or(k);
    const int width = k.right - k.left;
    if (a.left > 0 && a.left < width) ScrollTo(Offset() + b.left - a.left);
    else if (a.right > 0 && a.right < width) ScrollTo(Offset() + b.right - a.right);
    m_host.RedrawNow();
}
