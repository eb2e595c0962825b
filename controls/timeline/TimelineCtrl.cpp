/*
 * Implements the ruler window as a thin host around CTimelineDragModel. Mouse, cursor, timer and
 * key events become client POINTs passed to the model, and the model calls back through the
 * ITimelineHost overrides for size, scrolling, capture, the 100 ms timer, redraws and change
 * notices. Draw lays out the pane background, the caption band and the bordered interior, then
 * paints the scale area through a memory DC inside the interior's one-pixel border. Colours come
 * from the shared draw objects or design constants, each fitted to the theme's grounds.
 */
#include "controls/timeline/TimelineCtrl.h"
#include "controls/draw/FocusMark.h"
#include "controls/draw/MemDC.h"
#include "controls/draw/ThemeColours.h"
#include "controls/draw/SharedDrawObjects.h"
#include "controls/res/ResourceBridge.h"
#include "controls/timeline/TaskPaneLook.h"
#include "controls/timeline/TimelineKeys.h"
#include "controls/timeline/TimelinePlayer.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/KMFile.h"
#include "model/source/PropertyAccess.h"
#include <chrono>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>

using namespace Timeline;

namespace {
constexpr int kTimerId = 1;

wxColour Ref(unsigned colorref)
{
    return KM::Res::ColourFromRef(colorref);
}

wxRect ToWx(const RECT& r)
{
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// One frame of the entry's pictures, from the rate its probe found.
int64_t SourceFrameLength(CKMFile* entry)
{
    ComPtr<IUnknown> source;
    if (!entry || entry->GetSource(source.ReleaseAndGetAddressOf()) != S_OK)
        return kTimelineDefaultFrame;
    CVariant rate;
    GetSourcePropertyValue(source.Get(), sourcekey::FrameRate, &rate);
    // An empty rate goes in as 0.0, and TimelineFrameLength decides what that gives.
    return TimelineFrameLength(rate.vt == VT_EMPTY ? 0.0 : rate.AsDouble());
}

uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    // The count is cut to 32 bits and wraps; GetAutoScrollSpeed subtracts unsigned ticks, which
    // stays right across one wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A vertical gradient, start colour at the bottom, as the ruler's bands have it.
void FillGradient(wxDC& dc, const wxRect& r, const wxColour& start, const wxColour& finish)
{
    // Empty rectangles are skipped, e.g. the grey past the media's end when that end maps right of
    // the area, so that w - xd is negative.
    if (r.width > 0 && r.height > 0) dc.GradientFillLinear(r, start, finish, wxNORTH);
}

// A light colour of the ruler's design over the theme's list ground.
wxColour Ground(const wxColour& designed, double amount = KM::Theme::kGroundTrace)
{
    // The theme's list ground is read afresh on each call; callers raise amount, to two or three
    // traces, for lines and the band.
    return KM::Theme::GroundFor(designed, KM::Theme::ThemeWindowBackground(), amount);
}

wxColour Ground(unsigned colorref)
{
    return Ground(Ref(colorref));
}
}  // namespace

CTimelineCtrl* CTimelineCtrl::Create(wxWindow* parent, wxWindowID id, const CSharedDrawObjects* draw)
{
    return new CTimelineCtrl(parent, id, draw);
}

// m_ownDraw is declared before m_draw, so it exists when m_draw is set to it for a null draw
// argument.
CTimelineCtrl::CTimelineCtrl(wxWindow* parent, wxWindowID id, const CSharedDrawObjects* draw)
    : CScroolImplWnd(parent, id),
      m_ownDraw(draw ? nullptr : std::make_unique<CSharedDrawObjects>()),
      m_draw(draw ? draw : m_ownDraw.get()),
      m_model(*this, CAppTimelinePlayer::Get()),
      m_timer(this, kTimerId),
      m_clock(SteadyMilliseconds),
      m_frameLength(kTimelineDefaultFrame)
{
    // wxAutoBufferedPaintDC needs the paint background style; the system erase is skipped, so
    // every pixel comes from Draw.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTimelineCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CTimelineCtrl::OnSize, this);
    Bind(wxEVT_SET_CURSOR, &CTimelineCtrl::OnSetCursor, this);
    Bind(wxEVT_LEFT_DOWN, &CTimelineCtrl::OnLeftDown, this);
    // A double click goes to the same handler, so the second press of a quick pair still starts a
    // drag.
    Bind(wxEVT_LEFT_DCLICK, &CTimelineCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CTimelineCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CTimelineCtrl::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTimelineCtrl::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CTimelineCtrl::OnTimer, this, kTimerId);
    Bind(wxEVT_KEY_DOWN, &CTimelineCtrl::OnKeyDown, this);
    // The focus mark comes and goes with the keys.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { e.Skip(); Refresh(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { e.Skip(); Refresh(); });
}

CTimelineCtrl::~CTimelineCtrl()
{
    // Stopped here so that no tick reaches OnTimer once destruction has begun.
    m_timer.Stop();
}

void CTimelineCtrl::SetItem(CKMFile* entry)
{
    m_model.SetItem(entry);
    m_frameLength = SourceFrameLength(entry);
}

void CTimelineCtrl::OnPositionChanged(int)
{
    m_model.OnPositionChanged();
}

void CTimelineCtrl::RedrawNow()
{
    // Painting at once rather than on the next idle lets each drag step show before the next mouse
    // event.
    Refresh(false);
    Update();
}

RECT CTimelineCtrl::ClientRect() const
{
    const wxSize size = GetClientSize();
    // Origin at 0,0: the model's rectangles and the mouse points share client coordinates.
    return RECT{0, 0, size.x, size.y};
}

void CTimelineCtrl::Capture()
{
    // wx keeps captures on a stack, so a second CaptureMouse would need a second release; the
    // checks keep it to one.
    if (!HasCapture()) CaptureMouse();
}

void CTimelineCtrl::Release()
{
    if (HasCapture()) ReleaseMouse();
}

void CTimelineCtrl::RangeChanged()
{
    if (m_onChange) m_onChange();
}

void CTimelineCtrl::PositionChanged()
{
    if (m_positionListener) m_positionListener->OnPositionChanged(0);
}

wxString CTimelineCtrl::CaptionText() const
{
    CKMFile* item = m_model.Item();
    // With an entry the caption shows start, end and length, e.g. start 10 s and end 25 s give a
    // 15 s length.
    if (!item) return KM::Res::LoadString(kNoItemCaptionId);
    const int64_t start = item->GetStartTime(), end = item->GetEndTime();
    return wxString::Format("Timeline: %s - %s [%s]", TimeText(start), TimeText(end), TimeText(end - start));
}

void CTimelineCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, GetClientRect());
}

void CTimelineCtrl::Draw(wxDC& dc, const wxRect& k)
{
    // The pane fill is placed relative to the owner's last layout height, e.g. with
    // m_ownerRect.height 150 it starts 20 px above the client top; it runs to the client bottom.
    const int top = k.y + 130 - m_ownerRect.height;
    TaskPaneLook::FillPaneBackground(dc, wxRect(k.x, top, k.width, k.GetBottom() + 1 - top));
    DrawCaption(dc, k);
    const wxRect u(k.x, k.y + CTimelineDragModel::kCaptionHeight, k.width, k.height - CTimelineDragModel::kCaptionHeight);
    TaskPaneLook::FillGroupInterior(dc, u);
    TaskPaneLook::DrawGroupBorder(dc, u);
    // Deflate(1) keeps the one-pixel border out of the scale; an interior under three pixels tall
    // leaves nothing to draw.
    const wxRect scaleArea = wxRect(u).Deflate(1);
    if (scaleArea.width <= 0 || scaleArea.height <= 0) return;
    {
        // mem's coordinates start at the scale area's corner, so the scale is drawn at 0,0; the
        // block ends mem before the focus mark is drawn on dc.
        KM::CMemDC mem(dc, scaleArea);
        DrawScaleArea(mem, wxRect(0, 0, scaleArea.width, scaleArea.height));
    }
    // The focus handlers repaint on both focus changes, so the mark follows the focus.
    if (HasFocus())
        KM::DrawFocusMark(dc, scaleArea, TaskPaneLook::CurrentPalette().interior);
}

void CTimelineCtrl::DrawCaption(wxDC& dc, const wxRect& k)
{
    TaskPaneLook::DrawGroupCaption(dc, wxRect(k.x, k.y, k.width, CTimelineDragModel::kCaptionHeight), CaptionText(),
                                   m_draw->m_fontBold);
}

void CTimelineCtrl::DrawScaleArea(wxDC& dc, const wxRect& r)
{
    const int w = r.width, h = r.height;
    const RECT area{0, 0, w, h};
    const wxColour ground = KM::Theme::ThemeWindowBackground();
    TaskPaneLook::FillGroupInterior(dc, r);
    // A 10 px gradient strip along the top of the scale, both design colours brought onto the list
    // ground.
    FillGradient(dc, wxRect(0, 0, w, 10), Ground(0xFFE0C8), Ground(0xFFEADB));
    DrawScale(dc, r);
    // A separating line at row 50, with twice the ground trace.
    dc.SetPen(wxPen(Ground(m_draw->m_penLight.GetColour(), 2 * KM::Theme::kGroundTrace)));
    dc.DrawLine(1, 50, w - 2, 50);

    const CTimelineScale scale = m_model.Scale();
    if (const std::optional<RECT> band = m_model.CurrentRangeRect(area)) {
        // The band runs from row 51, just under that line, to the bottom; only its x edges come
        // from the model.
        const wxRect b(band->left, 51, band->right - band->left, h - 51);
        // The band's bottom colour is used as designed, and only its top is grounded, with three
        // traces.
        FillGradient(dc, b, KM::Res::ColourFromRef(0x2C946A), Ground(KM::Res::ColourFromRef(0xC7E5D9), 3 * KM::Theme::kGroundTrace));
        dc.SetPen(wxPen(Ground(m_draw->m_brushSelection.GetColour(), 3 * KM::Theme::kGroundTrace)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(b);
    }
    CKMFile* item = m_model.Item();
    if (item && item->m_duration != 0) {
        // Past the clip's end: a grey that darkens downwards from the ground.
        const int xd = scale.TimeToX(item->m_duration, area);
        const wxColour grey = KM::Res::ColourFromRef(0x828282);
        // On a dark ground the grey is half mixed with the ground rather than used as it is.
        FillGradient(dc, wxRect(xd, 51, w - xd, h - 51), KM::Theme::IsDark(ground) ? KM::Theme::Mix(ground, grey, 0.5) : grey,
                     Ground(0xFAFAFA));
        dc.SetPen(wxPen(Ground(m_draw->m_penFaint.GetColour())));
        dc.DrawLine(xd, 40, w, 40);
    }
    if (const std::optional<RECT> thumb = m_model.ThumbRect(area)) {
        const wxRect t = ToWx(*thumb);
        // Pixels of the given colour in the thumb bitmap are left out, so only its shape covers
        // the ruler.
        m_thumb.DrawTransparent(dc, t.x, t.y, t.width, t.height, wxColour(255, 0, 255));
        // The line is 4 px right of the thumb's left edge, the point HitTest's grab offset aims
        // at, and runs from row 43 down.
        const int xm = thumb->left + 4;
        dc.SetPen(wxPen(KM::Theme::ReadableOn(wxColour(255, 0, 0), ground, KM::Theme::kIconContrast)));
        dc.DrawLine(xm, 43, xm, h);
    }
}

void CTimelineCtrl::DrawScale(wxDC& dc, const wxRect& r)
{
    CKMFile* item = m_model.Item();
    // Dark marks and text with a non-zero duration; grey ones without an entry or with duration 0.
    const bool live = item && item->m_duration != 0;
    // The marks lie on the interior: the theme's list ground on a dark theme.
    const wxColour interior = TaskPaneLook::CurrentPalette().interior;
    dc.SetPen(wxPen(KM::Theme::ReadableOn((live ? m_draw->m_penBlack : m_draw->m_penGray).GetColour(), interior,
                                          KM::Theme::kIconContrast)));
    dc.SetTextForeground(KM::Theme::ReadableOn(live ? m_draw->m_clrText : m_draw->m_clrGray, interior));
    dc.SetFont(m_draw->m_fontNormal);
    dc.SetBackgroundMode(wxTRANSPARENT);
    std::vector<CTimelineScale::Label> labels;
    std::vector<CTimelineScale::Tick> ticks;
    // r starts at 0, so this is its width; Marks fills labels and ticks for it.
    m_model.Scale().Marks(r.GetRight() + 1, labels, ticks);
    for (const CTimelineScale::Label& label : labels) {
        const wxString text(label.text);
        const int tw = dc.GetTextExtent(text).x;
        // The first label starts 3 px left of its x rather than being centred; the others are
        // centred, e.g. a 40 px label at x 200 starts at 180.
        dc.DrawText(text, label.first ? label.x - 3 : label.x - tw / 2, CTimelineScale::kLabelTop);
    }
    for (const CTimelineScale::Tick& tick : ticks) dc.DrawLine(tick.x, tick.top, tick.x, CTimelineScale::kTickBottom);
}

void CTimelineCtrl::OnSize(wxSizeEvent& event)
{
    // The scroll bars follow the new client width before the repaint.
    CScroolImplWnd::UpdateScrollBars();
    Refresh(false);
    event.Skip();
}

void CTimelineCtrl::OnSetCursor(wxSetCursorEvent& event)
{
    // HitTest also records a grab offset; OnButtonDown repeats the test, so this query leaves no
    // stale offset. During a drag the drag's own mode comes back, so the shape holds off the
    // target.
    switch (m_model.CursorAt(POINT{event.GetX(), event.GetY()})) {
    case CTimelineDragModel::ECursor::SizeWE: event.SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    case CTimelineDragModel::ECursor::Hand: event.SetCursor(wxCursor(wxCURSOR_HAND)); break;
    default: event.SetCursor(*wxSTANDARD_CURSOR); break;
    }
}

void CTimelineCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_model.OnButtonDown(POINT{event.GetX(), event.GetY()});
    // Skipped so that default handling of the click still runs.
    event.Skip();
}

void CTimelineCtrl::OnMotion(wxMouseEvent& event)
{
    m_model.OnMouseMove(POINT{event.GetX(), event.GetY()});
    event.Skip();
}

void CTimelineCtrl::OnLeftUp(wxMouseEvent& event)
{
    m_model.OnButtonUp(POINT{event.GetX(), event.GetY()});
    event.Skip();
}

void CTimelineCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // A lost capture ends the drag without the final seek a button-up would make.
    m_model.OnCaptureLost();
}

void CTimelineCtrl::OnKeyDown(wxKeyEvent& event)
{
    CKMFile* entry = m_model.Item();
    const TimelineKey key = TimelineKeyOf(event.GetKeyCode(), event.GetModifiers());
    const TimelineKeyAction action =
        entry ? TimelineKeyActionFor(key, entry->m_resumePosition, entry->m_duration, m_frameLength) : TimelineKeyAction{};
    // Unhandled keys, including every key while no entry is shown, are skipped so other handlers
    // see them.
    if (!action.handled) {
        event.Skip();
        return;
    }
    // Play/pause comes first; a seek goes through MoveCursorTo, which clamps to the duration and
    // tells the player and the listener.
    if (action.playPause)
        m_model.TogglePlay();
    else if (action.seek)
        m_model.MoveCursorTo(action.position);
}

void CTimelineCtrl::OnTimer(wxTimerEvent&)
{
    // The timer event carries no position, so the mouse is read and made client-relative; under
    // capture it may lie outside the window.
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_model.OnTimer(POINT{p.x, p.y});
}
