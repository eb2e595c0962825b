/*
 * A draggable bar between two areas of its parent, which a pointer drag moves within the parent's
 * client area. A press starts the drag and captures the mouse; each motion is mapped into the
 * parent's coordinates, clamped by ClampSplitterDrag, written into m_keptValue and shown as a
 * separate feedback window that follows the pointer. Release hides that window, has the owner lay
 * out again through IResizeHandler and stores the kept value in "Settings" under m_profileKey. The
 * bar itself paints a fill and edge lines, and a horizontal bar breaks its top line by the kept
 * value of its partner.
 */
#include "shell/KMSplitterExWnd.h"
#include "controls/draw/ThemeColours.h"
#include "controls/res/ResourceBridge.h"
#include "platform/Settings.h"
#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace {
constexpr unsigned kFill = 0xF2E4D5;
constexpr unsigned kLine = 0xEDD0BA;
constexpr int kBand = 4;  // the drag feedback: from position - 1 to position + 3

// A checker of the gripper's two colours when the picture is missing.
wxBitmap FallbackGripper()
{
    // Two grey and two white pixels on the diagonals, which a bitmap brush tiles into a checker.
    wxImage img(2, 2);
    img.SetRGB(0, 0, 0x80, 0x80, 0x80);
    img.SetRGB(1, 1, 0x80, 0x80, 0x80);
    img.SetRGB(1, 0, 0xFF, 0xFF, 0xFF);
    img.SetRGB(0, 1, 0xFF, 0xFF, 0xFF);
    return wxBitmap(img);
}
}  // namespace

SplitterDrag ClampSplitterDrag(int pointer, int extent, int minimum)
{
    // The minimum wins first and extent - 100 last: with extent 800 and minimum 200, a pointer at
    // 50 gives position 200 and kept 597, and a pointer at 750 gives position 700 and kept 97.
    int position = std::max(pointer, minimum);
    position = std::min(position, extent - 100);
    return {position, extent - position - 3};
}

CKMSplitterExWnd::CKMSplitterExWnd() = default;

CKMSplitterExWnd::~CKMSplitterExWnd()
{
    // The window may go mid-drag, and its capture must not outlive it.
    if (HasCapture()) ReleaseMouse();
    if (m_feedback) m_feedback->Destroy();
}

bool CKMSplitterExWnd::Create(wxWindow* parent, IResizeHandler* handler, const std::wstring& profileKey,
                              int defaultValue)
{
    if (!wxWindow::Create(parent, kChildId, wxDefaultPosition, wxSize(4, 4), wxCLIP_SIBLINGS | wxWANTS_CHARS))
        return false;
    // wxAutoBufferedPaintDC in OnPaint needs the paint background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_handler = handler;
    m_profileKey = profileKey;
    m_keptValue = CSettingsStore::Instance().GetInt(L"Settings", profileKey, defaultValue);
    m_gripper = KM::Res::LoadBitmap(kGripperBitmapId);
    if (!m_gripper.IsOk()) m_gripper = FallbackGripper();
    // Read when Create runs; the set-cursor handler below reads m_movesInX on each event, so an
    // owner that changes it afterwards still gets the right cursor.
    SetCursor(wxCursor(m_movesInX ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    Bind(wxEVT_PAINT, &CKMSplitterExWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CKMSplitterExWnd::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CKMSplitterExWnd::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CKMSplitterExWnd::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CKMSplitterExWnd::OnCaptureLost, this);
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
        e.SetCursor(wxCursor(m_movesInX ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    });
    return true;
}

void CKMSplitterExWnd::Draw(wxDC& dc)
{
    wxRect r(GetClientSize());
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The designed blue on a light theme; the theme's face on a dark one.
    const wxColour face = KM::Theme::ThemeFace();
    dc.SetBrush(wxBrush(KM::Theme::GroundFor(KM::Res::ColourFromRef(kFill), face)));
    dc.DrawRectangle(r);
    dc.SetPen(wxPen(KM::Theme::GroundFor(KM::Res::ColourFromRef(kLine), face, 3 * KM::Theme::kGroundTrace), 1));
    int left = r.GetLeft(), top = r.GetTop(), right = r.GetRight() + 1, bottom = r.GetBottom() + 1;
    if (m_movesInX) {
        dc.DrawLine(left + 1, top, left + 1, bottom);
        dc.DrawLine(right - 2, top, right - 2, bottom);
        return;
    }
    // With no partner p is -1, so the split points fall just inside the right edge.
    int p = m_partner ? m_partner->m_keptValue : -1;
    int h = bottom - top;
    dc.DrawPoint(right - p - 9 + h, top);
    dc.DrawPoint(right - p - 5, top);
    // The line at top + 1 stops at right - p - 5 and starts again at right - p - 9 + h, the place
    // that depends on the partner's kept value.
    dc.DrawLine(left, top + 1, right - p - 5, top + 1);
    dc.DrawLine(right - p - 9 + h, top + 1, right, top + 1);
    dc.DrawLine(left, bottom - 2, right, bottom - 2);
}

void CKMSplitterExWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

// A client DC blitted onto from a buffer leaks inside GTK 3's cairo when the
// window is not on screen yet; a paint now does the same without it.
void CKMSplitterExWnd::RedrawNow()
{
    Refresh(false);
    Update();
}

void CKMSplitterExWnd::BeginDrag()
{
    m_dragging = true;
}

void CKMSplitterExWnd::DragTo(const wxPoint& p)
{
    if (!m_dragging || !GetParent()) return;
    wxSize parent = GetParent()->GetClientSize();
    SplitterDrag d = m_movesInX ? ClampSplitterDrag(p.x, parent.x, m_minimum) : ClampSplitterDrag(p.y, parent.y, m_minimum);
    // The kept value changes during the drag, so the owner's layout in EndDrag reads the last
    // clamped value.
    m_keptValue = d.kept;
    ShowFeedback(d.position);
}

void CKMSplitterExWnd::EndDrag()
{
    if (m_dragging) {
        HideFeedback();
        // Runs before the value is stored.
        if (m_handler) m_handler->OnResize();  // the owner lays out again
        m_lastDrawn = -1;
        CSettingsStore::Instance().SetInt(L"Settings", m_profileKey, m_keptValue);
    }
    m_dragging = false;
}

void CKMSplitterExWnd::ShowFeedback(int position)
{
    m_lastDrawn = position;
    if (!m_feedback) {
        // A sibling of the bar, created on the first drag and reused afterwards, so the band can
        // be drawn over the areas beside the bar.
        m_feedback = new wxWindow(GetParent(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        m_feedback->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_feedback->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_feedback);
            dc.SetPen(*wxTRANSPARENT_PEN);
            // The gripper bitmap serves as a brush, so it is tiled across the band.
            dc.SetBrush(wxBrush(m_gripper));
            dc.DrawRectangle(wxRect(m_feedback->GetClientSize()));
        });
    }
    wxRect bar = GetRect();
    if (m_movesInX)
        m_feedback->SetSize(position - 1, bar.y, kBand, bar.height);
    else
        m_feedback->SetSize(bar.x, position - 1, bar.width, kBand);
    m_feedback->Show();
    m_feedback->Raise();
    m_feedback->Refresh();
}

void CKMSplitterExWnd::HideFeedback()
{
    if (m_feedback) m_feedback->Hide();
}

void CKMSplitterExWnd::OnLeftDown(wxMouseEvent&)
{
    BeginDrag();
    // Capture keeps motion and button-up events coming when the pointer leaves the thin bar.
    if (!HasCapture()) CaptureMouse();
}

void CKMSplitterExWnd::OnMotion(wxMouseEvent& event)
{
    if (!m_dragging || !GetParent()) return;
    // The event's position is in the bar's client coordinates; going through screen coordinates
    // turns it into the parent's, which DragTo expects.
    DragTo(GetParent()->ScreenToClient(ClientToScreen(event.GetPosition())));
}

void CKMSplitterExWnd::OnLeftUp(wxMouseEvent&)
{
    EndDrag();
    if (HasCapture()) ReleaseMouse();
}

void CKMSplitterExWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The drag is over without a button-up: nothing is kept.
    HideFeedback();
    m_dragging = false;
}
