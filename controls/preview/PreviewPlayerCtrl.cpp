/*
 * Shows a source entry's current frame, run through the owner's edit chain and fitted to the
 * client box, and below it a strip with play/pause, stop, a seek thumb and the time. A paint gets
 * the frame from the player, and PaintAll runs RenderFrame and then DrawStrip. RenderFrame gives
 * the chain to the runner, reshapes the header, fits the size and scales the picture, or shows a
 * cached still again. The player's sink calls mostly just ask for a repaint or tell the position
 * listener. m_csRender guards the runner and the shown picture, which RenderFrame and GetImageRect
 * share. The mouse either holds a strip button under capture until release or drags the thumb and
 * seeks on release; losing capture cancels both.
 */
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/draw/ThemeColours.h"
#include "controls/draw/FitSize.h"
#include "controls/draw/FocusMark.h"
#include "controls/draw/MediaTimeText.h"
#include "controls/draw/WrapText.h"
#include "controls/ids/CommandIds.h"
#include "model/source/KMFile.h"
#include "platform/Bitmap.h"
#include "player/Player.h"
#include "player/PlayerStrings.h"
#include <cstring>
#include <vector>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace {

// A copy of a record's format block, without its picture: the chain's
// Reshape may replace the block, the copy owns whatever it points to last.
struct WorkingHeader {
    // Owned bytes of the format block; record.pbFormat points into this vector after each Sync.
    std::vector<BYTE> format;
    FRAME_RECORD record{};

    // Copies cbFormat bytes from the player's block, so r.pbFormat must be valid for that length.
    explicit WorkingHeader(const FRAME_RECORD& r) : format(r.pbFormat, r.pbFormat + r.cbFormat) { Sync(); }
    void Sync()
    {
        record.cbFormat = static_cast<DWORD>(format.size());
        record.pbFormat = format.data();
    }
    // After an engine call: copy what the record now points at.
    void Take()
    {
        // If the engine repointed pbFormat, the bytes are copied in so the vector owns them; if it
        // wrote in place, only the length is adopted. Sync then repoints record in case the vector
        // reallocated.
        if (record.pbFormat != format.data())
            format.assign(record.pbFormat, record.pbFormat + record.cbFormat);
        else
            format.resize(record.cbFormat);
        Sync();
    }
    const BITMAPINFOHEADER* Header() const
    {
        // Null for a block shorter than a BITMAPINFOHEADER, so callers never read past its end.
        return format.size() >= sizeof(BITMAPINFOHEADER) ? reinterpret_cast<const BITMAPINFOHEADER*>(format.data())
                                                         : nullptr;
    }
};

wxSize HeaderSize(const BITMAPINFOHEADER* h)
{
    // The height is made positive because a negative biHeight marks a top-down bitmap. A null
    // header gives 0x0, which callers treat as no picture.
    return h ? wxSize(static_cast<int>(h->biWidth), std::abs(static_cast<int>(h->biHeight))) : wxSize();
}

}  // namespace

// Detaches only when the player's control is still this one, so a newer control keeps the player.
CPreviewPlayerCtrl::~CPreviewPlayerCtrl()
{
    // A control that goes away lets go of the player.
    if (CPlayer* player = Player(); player && player->GetCtrl() == this)
        player->Attach(nullptr, nullptr, nullptr);
}

bool CPreviewPlayerCtrl::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // The paint handler clears the whole client area itself, as wxAutoBufferedPaintDC needs.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPreviewPlayerCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPreviewPlayerCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPreviewPlayerCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CPreviewPlayerCtrl::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPreviewPlayerCtrl::OnCaptureLost, this);
    // Stop sent as a command to the control seeks to the start and pauses; the strip's Stop button
    // goes through OnPlayerButton instead.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSeekToStart(); }, KM::Cmd::PlayerStop);
    // Skip lets other handlers see the event; focus changes repaint because the focus mark is
    // drawn in OnPaint.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        Refresh(false);
    });
    auto focusChanged = [this](wxFocusEvent& e) {
        e.Skip();
        Refresh(false);
    };
    Bind(wxEVT_SET_FOCUS, focusChanged);
    Bind(wxEVT_KILL_FOCUS, focusChanged);
    return true;
}

CPlayer* CPreviewPlayerCtrl::Player() const
{
    return CPlayer::Instance();
}

void CPreviewPlayerCtrl::SetItem(CKMFile* entry)
{
    m_pItem = entry;
    // Only entries with video or sound get a strip. A height of 0 hides it, empties ThumbRect and
    // makes strip clicks fall through.
    const bool strip = entry && (entry->m_hasVideo || entry->m_hasAudio);
    m_nStripHeight = strip ? kStripHeight : 0;
    // Attaches even for a null entry, so the player always reports to the control showing now.
    if (CPlayer* player = Player())
        player->Attach(this, this, entry);
    m_attached = true;
    UpdateButtons(0);
    Redraw();
}

int64_t CPreviewPlayerCtrl::Duration() const
{
    if (!m_pItem) return 0;
    // The content's length once the player has read it.
    CPlayer* player = Player();
    // Without a player the probed duration is used.
    return player ? player->ShownLength(m_pItem) : m_pItem->m_duration;
}

SeekTrack CPreviewPlayerCtrl::Track() const
{
    const wxSize size = GetClientSize();
    // m_nTimeWidth is 60 until the first strip paint measures the time text.
    return MakeSeekTrack(0, size.x, m_nTimeWidth);
}

wxRect CPreviewPlayerCtrl::PlayRect() const
{
    const int b = GetClientSize().y;
    // A 22x22 square 5 px from the left whose bottom edge is 5 px above the client's; with a
    // client height of 300 it covers y 273 to 294.
    return wxRect(5, b - 27, 22, 22);
}

wxRect CPreviewPlayerCtrl::StopRect() const
{
    const int b = GetClientSize().y;
    // Stop sits one pixel right of Play, which ends at x 27.
    return wxRect(28, b - 27, 22, 22);
}

void CPreviewPlayerCtrl::UpdateButtons(int n)
{
    CPlayer* player = Player();
    // n is the play state from OnPlayStateChanged, or 0 from every other caller.
    m_faces = ButtonFaces(n, m_pItem != nullptr, player && player->IsConverting(), player ? player->PlayState() : 0,
                          player && player->IsPlaying(), player && player->IsRewinding());
}

// ------------------------------------------------------------ sink

void CPreviewPlayerCtrl::OnFrame(FRAME_RECORD*)
{
    // The frame is in the entry's record, which the paint handler draws with
    // the play position: ask for a repaint. Nothing is drawn from here (a
    // client DC draws nothing under GTK 3 on Wayland).
    if (IsBeingDeleted() || !IsShownOnScreen())
        return;
    // Repaints without erasing; nothing is queued while the window is being deleted or is not on
    // screen.
    Refresh(false);
}

void CPreviewPlayerCtrl::OnPlayEnd()
{
    // The player is told of the end before the listener hears and the control repaints.
    if (CPlayer* player = Player())
        player->MarkPlayEnded();
    NotifyPosition();
    Redraw();
}

void CPreviewPlayerCtrl::OnPositionChanged()
{
    // The player moved the position, so the listener is told as well as the picture repainted.
    NotifyPosition();
    Refresh(false);
}

void CPreviewPlayerCtrl::OnPositionChanged(int)
{
    // A move reported by another control only repaints; the listener is not told back.
    Redraw();
}

void CPreviewPlayerCtrl::OnPaused()
{
    NotifyPosition();
    Redraw();
}

void CPreviewPlayerCtrl::NotifyPosition()
{
    // The listener always gets reason 0.
    if (m_pPosListener)
        m_pPosListener->OnPositionChanged(0);
}

void CPreviewPlayerCtrl::OnPlayStateChanged(int state)
{
    UpdateButtons(state);
    Redraw();
}

void CPreviewPlayerCtrl::Redraw()
{
    Refresh(false);
}

void CPreviewPlayerCtrl::ResetButtons()
{
    UpdateButtons(0);
    Redraw();
}

void CPreviewPlayerCtrl::OnPlayerMessage(unsigned msg, uintptr_t, intptr_t)
{
    // Only the grab-ready message is handled; all others are ignored.
    if (msg == kMsgGrabReady)
        Redraw();
}

// ------------------------------------------------------------ painting

void CPreviewPlayerCtrl::OnPaint(wxPaintEvent&)
{
    // The buffered DC avoids flicker; the record stays the player's and is only read here.
    wxAutoBufferedPaintDC dc(this);
    FRAME_RECORD* record = nullptr;
    if (CPlayer* player = Player(); player && m_pItem)
        player->GetFrame(m_pItem, &record);
    PaintAll(dc, record);
    // The keys are here (an editor's keys edit the picture): the edge shows it.
    if (HasFocus())
        KM::DrawFocusMark(dc, GetClientRect(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void CPreviewPlayerCtrl::PaintAll(wxDC& dc, FRAME_RECORD* record)
{
    const wxRect client = GetClientRect();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    RenderFrame(dc, record, client);
    if (m_nStripHeight)
        DrawStrip(dc, client);
}

void CPreviewPlayerCtrl::SetChainSource(ChainSource source)
{
    // The next paint asks the new source for its chain.
    m_chainSource = std::move(source);
    Redraw();
}

void CPreviewPlayerCtrl::TakeChain()
{
    // The owner's chain, then the subclass's adjustment, is handed to the runner; callers hold
    // m_csRender.
    EditChain chain = OwnerChain();
    AdjustChain(chain);
    m_chain.SetChain(chain);
}

void CPreviewPlayerCtrl::MakeShown(FRAME_RECORD* record, const wxRect& place, const wxSize& out)
{
    // Counts every attempt, including ones where ShowSized fails.
    ++m_shownMade;
    // The old picture and marks are dropped first, so a failed ShowSized leaves nothing shown.
    m_shown.Clear();
    m_markRecords.clear();
    FRAME_RECORD shown{};
    if (FAILED(m_chain.ShowSized(*record, place.width, place.height, shown)))
        return;
    // The filters and the watermarks run on the shown size, as the
    // conversion runs them on its own.
    const double scale = out.x > place.width ? static_cast<double>(out.x) / place.width : 1.0;
    // RECT's right and bottom are exclusive while wxRect's GetRight and GetBottom are inclusive,
    // hence the +1.
    m_chain.FinishShown(shown, RECT{place.x, place.y, place.GetRight() + 1, place.GetBottom() + 1}, scale);
    m_markRecords = m_chain.MarkRecords();
    // The surface is filled only when a full header and pixel data came back.
    if (shown.pbFormat && shown.cbFormat >= sizeof(BITMAPINFOHEADER) && shown.pbData)
        m_shown.Fill(*reinterpret_cast<const BITMAPINFOHEADER*>(shown.pbFormat), shown.pbData, shown.cbData);
}

void CPreviewPlayerCtrl::RenderFrame(wxDC& dc, FRAME_RECORD* record, const wxRect& client)
{
    std::lock_guard lock(m_csRender);
    // The box keeps 5 px on each side and leaves the strip's height free below.
    const int boxW = client.width - 10;
    const int boxH = client.height - m_nStripHeight - 10;
    const auto nothingShown = [this] {
        m_shown.Clear();
        m_markRecords.clear();
        m_shownStill.reset();
    };
    if (!record || !record->pbData || !record->cbData)
        nothingShown();
    if (record && record->pbData && record->cbData) {
        TakeChain();
        // The shape first, from the header alone; then the picture at the
        // shown size, read straight from the player's record.
        WorkingHeader work(*record);
        // The stored size is read before Reshape, which may turn or crop the header; ShownAspect
        // needs both sizes.
        const wxSize source = HeaderSize(work.Header());
        m_chain.Reshape(work.record);
        work.Take();
        const BITMAPINFOHEADER* h = work.Header();
        if (!h)
            return nothingShown();
        const wxSize out = HeaderSize(h);
        const FitSize fit = FitSizeKeepAspect(out.x, out.y, boxW, boxH, ShownAspect(source, out));
        if (fit.width <= 0 || fit.height <= 0)
            return nothingShown();
        // Centred in the client above the strip: with a client 400x300, a strip of 30 and a fit of
        // 320x180, place is x 40 and y 45.
        const wxRect place(client.x + (client.width - fit.width) / 2,
                           client.y + (client.height - fit.height - m_nStripHeight) / 2, fit.width, fit.height);
        const bool still = CPlayerImpl::IsPicture(m_pItem);
        // Any change of entry, data pointer, size, place or chain makes the still anew.
        const StillKey key{m_pItem, record->pbData, record->cbData, place, m_chain.Chain()};
        // Video frames are always made anew; a still is remade only when its key differs.
        if (!still || m_shownStill != key) {
            m_shownStill.reset();
            MakeShown(record, place, out);
            // The key is kept only on success, so a failed still is tried again at the next paint.
            if (still && m_shown.IsOk())
                m_shownStill = key;
        }
        if (!m_shown.IsOk())
            return;
        const wxSize size = m_shown.GetSize();
        // Recentred from the made bitmap's own size, which may differ from the fit size.
        m_shownRect = wxRect(client.x + (client.width - size.x) / 2,
                             client.y + (client.height - size.y - m_nStripHeight) / 2, size.x, size.y);
        m_shown.Paint(dc, m_shownRect.GetTopLeft());
        return;
    }
    // The shown picture is already cleared; no frame, placeholder or notice is drawn.
    if (record)
        return;  // a record without data: nothing is drawn
    // No record at all: the entry's probed size, if any, shapes an empty frame.
    const bool probed = m_pItem && m_pItem->m_width > 0 && m_pItem->m_height > 0;
    // An unprobed or missing entry gets a 640x480 box with aspect 0.
    const FitSize fit = probed ? FitSizeKeepAspect(m_pItem->m_width, m_pItem->m_height, boxW, boxH, m_pItem->m_aspectRatio)
                               : FitSizeKeepAspect(640, 480, boxW, boxH, 0);
    // An entry that could not be probed shows its open error instead of a frame.
    if (m_pItem && !probed) {
        DrawOpenError(dc, wxRect(client.x + 5, client.y + 5, boxW, boxH));
        return;
    }
    m_shownRect = wxRect(client.x + (client.width - fit.width) / 2,
                         client.y + (client.height - fit.height - m_nStripHeight) / 2, fit.width, fit.height);
    // A picture file still being read or failed shows its notice in the frame's place.
    if (DrawPictureNotice(dc))
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(probed ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_shownRect).Inflate(1));
    // Without an entry a placeholder icon of at most 64x64 sits 10 px in from the frame's
    // top-left, only when more than 32 px are free each way.
    if (!m_pItem) {
        wxRect inner = m_shownRect;
        inner.x += 10;
        inner.y += 10;
        inner.width -= 10;
        inner.height -= 10;
        if (inner.width > 32 && inner.height > 32)
            m_placeholder.Draw(dc, wxRect(inner.GetTopLeft(), wxSize(std::min(inner.width, 64), std::min(inner.height, 64))));
    }
}

// A file that cannot be read says so where its picture would be, and why.
void CPreviewPlayerCtrl::DrawOpenError(wxDC& dc, const wxRect& box)
{
    if (m_pItem)
        DrawWrapped(dc, box, m_pItem->m_openError, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

// A picture file whose picture is not in yet: in its place, framed, the
// words that it is being read, or why it could not be.
bool CPreviewPlayerCtrl::DrawPictureNotice(wxDC& dc)
{
    CPlayer* player = Player();
    if (!player || !CPlayerImpl::IsPicture(m_pItem))
        return false;
    std::wstring text;
    // Ready returns false so the normal frame is drawn.
    switch (player->PictureState(m_pItem)) {
    case CPictureReader::State::Ready:
        return false;
    case CPictureReader::State::Reading:
        text = PlayerText(IDS_PICTURE_READING);
        break;
    case CPictureReader::State::Failed:
        text = player->PictureError(m_pItem);
        break;
    }
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(m_shownRect);
    DrawWrapped(dc, wxRect(m_shownRect).Deflate(6), text, window);
    return true;
}

void CPreviewPlayerCtrl::DrawWrapped(wxDC& dc, const wxRect& box, const std::wstring& text, const wxColour& background)
{
    // Nothing is drawn for empty text or a box without width.
    if (text.empty() || box.width <= 0)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(KM::Theme::ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), background));
    const auto measure = [&dc](const std::wstring& s) { return dc.GetTextExtent(s).x; };
    const std::vector<std::wstring> lines = WrapText(text, box.width, measure);
    const int lineHeight = dc.GetCharHeight();
    // Centred vertically; lines taller than the box start at its top and run past its bottom.
    int y = box.y + std::max(0, (box.height - lineHeight * static_cast<int>(lines.size())) / 2);
    for (const std::wstring& line : lines) {
        dc.DrawText(line, box.x + std::max(0, (box.width - measure(line)) / 2), y);
        y += lineHeight;
    }
}

void CPreviewPlayerCtrl::DrawButton(wxDC& dc, const wxRect& r, KM::CBitmapDC& face)
{
    // Black pixels of the face are left transparent.
    face.DrawTransparent(dc, r.x, r.y, 22, 22, *wxBLACK);
}

void CPreviewPlayerCtrl::DrawStrip(wxDC& dc, const wxRect& client)
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Measured at each strip paint and kept for Track and ThumbRect between paints.
    m_nTimeWidth = dc.GetTextExtent("00:00:00.00").x;
    const int b = client.GetBottom() + 1;
    const SeekTrack track = MakeSeekTrack(client.x, client.GetRight() + 1, m_nTimeWidth);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBrush(wxBrush(KM::Theme::ReadableOn(wxColour(0x28, 0x3D, 0x59), face, KM::Theme::kIconContrast)));
    // The bar runs from x 52, right of the buttons, to the track's start of the time text, 5 px
    // high; a negative width is clamped to 0.
    dc.DrawRectangle(client.x + 52, b - 18, std::max(track.x1 - client.x - 52, 0), 5);
    int64_t position = 0;
    if (m_pItem) {
        // While dragging, the drag position wins, so the thumb follows the mouse.
        position = m_llDragPos >= 0 ? m_llDragPos : m_pItem->m_currentPosition;
        const int x = ThumbX(track, position, Duration());
        // Magenta pixels of the thumb are left transparent.
        m_thumb.DrawTransparent(dc, x + 1, b - 22, 13, 13, wxColour(255, 0, 255));
    }
    dc.SetTextForeground(KM::Theme::ReadableOn(wxColour(0x3E, 0x6A, 0xAA), face));
    dc.DrawLabel(FormatMediaTime(position), wxRect(track.x1, b - 24, client.GetRight() - track.x1, 17),
                 wxALIGN_CENTER);
    const bool playDown = m_nButtonDown == KM::Cmd::PlayPause;
    if (m_faces.playVisible)
        DrawButton(dc, PlayRect(), !m_faces.playEnabled || playDown ? m_playPressed : m_play);
    // Play and Pause share one rectangle; m_faces decides which is visible.
    if (m_faces.pauseVisible)
        DrawButton(dc, PlayRect(), playDown ? m_pausePressed : m_pause);
    if (m_faces.stopVisible)
        DrawButton(dc, StopRect(), !m_faces.stopEnabled ? m_stopDisabled
                                   : m_nButtonDown == KM::Cmd::PlayerStop ? m_stopPressed : m_stop);
}

// The stored picture turns and is cropped, but its pixels keep their shape.
double CPreviewPlayerCtrl::ShownAspect(const wxSize& source, const wxSize& out) const
{
    const double aspect = m_pItem ? m_pItem->m_aspectRatio : 0.0;
    // rotateDegrees / 90 gives quarter turns, so 270 degrees gives 3.
    return TransformedAspect(aspect, source.x, source.y, m_chain.Chain().rotateDegrees / 90, out.x, out.y);
}

bool CPreviewPlayerCtrl::GetImageRect(wxRect& rect, double& scale)
{
    // rect comes in as the client rectangle and goes out as the picture's place.
    const wxRect client = rect;
    int w = 0, h = 0;
    wxSize source;
    FRAME_RECORD* record = nullptr;
    // The frame is fetched before the lock is taken.
    if (CPlayer* player = Player(); player && m_pItem)
        player->GetFrame(m_pItem, &record);
    std::lock_guard lock(m_csRender);
    TakeChain();
    // Shapes the header as RenderFrame does, so both agree on the picture's place.
    if (record && record->pbData) {
        WorkingHeader work(*record);
        source = HeaderSize(work.Header());
        m_chain.Reshape(work.record);
        work.Take();
        const wxSize out = HeaderSize(work.Header());
        w = out.x;
        h = out.y;
    } else if (m_pItem && m_pItem->m_width > 0 && m_pItem->m_height > 0) {
        w = m_pItem->m_width;
        h = m_pItem->m_height;
        source = wxSize(w, h);
    }
    // Returns false here with rect and scale left as passed in.
    if (w <= 0 || h <= 0)
        return false;
    const FitSize fit =
        FitSizeKeepAspect(w, h, client.width - 10, client.height - m_nStripHeight - 10, ShownAspect(source, wxSize(w, h)));
    if (fit.width <= 0 || fit.height <= 0) {
        scale = 1.0;
        return false;
    }
    rect = wxRect(client.x + (client.width - fit.width) / 2, client.y + (client.height - fit.height - m_nStripHeight) / 2,
                  fit.width, fit.height);
    // Source pixels per screen pixel, at least 1: an output 1920 wide fitted to 960 gives 2.0.
    scale = w > fit.width ? static_cast<double>(w) / fit.width : 1.0;
    return true;
}

// ------------------------------------------------------------ commands and mouse

void CPreviewPlayerCtrl::OnPlayerButton(int command)
{
    CPlayer* player = Player();
    if (!player)
        return;
    // A busy cursor shows while the player stops, pauses or plays.
    wxBusyCursor wait;
    if (command == KM::Cmd::PlayerStop) {
        player->Stop();
        // The entry's position is set to 0 before the player is told it stopped.
        if (m_pItem)
            m_pItem->m_currentPosition = 0;
        player->OnStopped();
    } else if (command == KM::Cmd::PlayPause) {
        // Pauses only while playing forward; a rewind or a halt starts play.
        if (player->IsPlaying() && !player->IsRewinding())
            player->Pause();
        else
            player->Play();
    } else {
        // Other commands return without repainting.
        return;
    }
    UpdateButtons(0);
    Redraw();
}

// The command sent to the control itself: back to the start and paused,
// where the strip's Stop button stops the playback.
void CPreviewPlayerCtrl::OnSeekToStart()
{
    if (CPlayer* player = Player()) {
        player->Seek(0);
        player->Pause();
    }
    NotifyPosition();
}

// Over the seek thumb (or while it is dragged) the hand. Elsewhere only the
// hand this control set goes back to the arrow: an editor deriving from it
// has set its own cursor for the point before passing the move on.
void CPreviewPlayerCtrl::UpdateCursor(const wxPoint& p)
{
    // The hand shows while dragging or over the thumb.
    if (m_bDragging || ThumbRect().Contains(p))
        SetCursor(m_handCursor);
    else
        DropHandCursor();
}

void CPreviewPlayerCtrl::DropHandCursor()
{
    // Only the hand set here is reset, leaving a subclass's cursor alone.
    if (GetCursor().IsSameAs(m_handCursor))
        SetCursor(wxNullCursor);
}

wxRect CPreviewPlayerCtrl::ThumbRect() const
{
    if (!m_pItem || !m_nStripHeight)
        return {};
    const int b = GetClientSize().y;
    const int64_t position = m_llDragPos >= 0 ? m_llDragPos : m_pItem->m_currentPosition;
    const int x = ThumbX(Track(), position, Duration());
    // A two-corner wxRect includes both corners, so the thumb's hit area is 11x15.
    return wxRect(wxPoint(x + 1, b - 23), wxPoint(x + 11, b - 9));
}

void CPreviewPlayerCtrl::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    if (m_nStripHeight) {
        // Play/pause is tested before stop and the seek bar.
        if ((m_faces.playVisible || m_faces.pauseVisible) && PlayRect().Contains(p)) {
            // A press is recorded only when it can act; a click on a disabled button is swallowed
            // without a drag.
            if (m_faces.playEnabled || m_faces.pauseVisible) {
                m_nButtonDown = KM::Cmd::PlayPause;
                CaptureMouse();
                Redraw();  // the pressed face
            }
            return;
        }
        if (m_faces.stopVisible && StopRect().Contains(p)) {
            if (m_faces.stopEnabled) {
                m_nButtonDown = KM::Cmd::PlayerStop;
                CaptureMouse();
                Redraw();
            }
            return;
        }
    }
    const int b = GetClientSize().y;
    // The seek bar's hit area spans the strip's width 17 px high, so a click anywhere on it moves
    // the thumb to the mouse.
    const wxRect bar(6, b - 24, GetClientSize().x - 11, 17);
    if (!m_pItem || !m_nStripHeight || !bar.Contains(p))
        return;
    m_bDragging = true;
    if (CPlayer* player = Player())
        player->BeginSeekDrag();
    m_llDragPos = PositionFromX(Track(), p.x, Duration());
    SetCursor(m_handCursor);
    // Capture keeps moves and the release coming when the mouse leaves the window.
    CaptureMouse();
    Redraw();
}

void CPreviewPlayerCtrl::OnMotion(wxMouseEvent& event)
{
    if (!m_nButtonDown)
        UpdateCursor(event.GetPosition());
    // A held button blocks drag motion.
    if (!m_bDragging || m_nButtonDown)
        return;
    m_llDragPos = PositionFromX(Track(), event.GetPosition().x, Duration());
    Redraw();
}

void CPreviewPlayerCtrl::OnLeftUp(wxMouseEvent& event)
{
    if (m_nButtonDown) {
        // Cleared before OnPlayerButton so its repaint shows the normal face.
        const int command = m_nButtonDown;
        m_nButtonDown = 0;
        if (HasCapture())
            ReleaseMouse();
        const wxRect r = command == KM::Cmd::PlayerStop ? StopRect() : PlayRect();
        // Fires only when released over the button pressed.
        if (r.Contains(event.GetPosition()))
            OnPlayerButton(command);
        else
            Redraw();  // the normal face again
        return;
    }
    if (!m_bDragging)
        return;
    // Taken from the release point before EndDrag resets m_llDragPos.
    const int64_t target = PositionFromX(Track(), event.GetPosition().x, Duration());
    EndDrag();
    if (CPlayer* player = Player())
        player->Seek(target);
    NotifyPosition();  // the ruler's line follows the thumb
    Redraw();
}

void CPreviewPlayerCtrl::EndDrag()
{
    m_bDragging = false;
    m_llDragPos = -1;
    if (CPlayer* player = Player())
        player->EndSeekDrag();
    if (HasCapture())
        ReleaseMouse();
    // The hand goes only after capture is released.
    DropHandCursor();
}

// Losing the mouse ends a drag without a seek.
void CPreviewPlayerCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Clears button and drag state without seeking; capture is already gone, so it is not
    // released.
    m_nButtonDown = 0;
    m_bDragging = false;
    m_llDragPos = -1;
    if (CPlayer* player = Player())
        player->EndSeekDrag();
    Redraw();
}
