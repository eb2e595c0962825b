/*
 * Draws and runs the editing view's column of pane buttons. SetButtons builds one Button per
 * command, taking its 32-pixel image and label from the pane table, and hands the same commands to
 * the CPaneBarKeys member, which keeps the keyboard mark. OnPaint, CommandAt and OnMotion all lay
 * the buttons out through ButtonRect, whose height comes from PaneBarGeometry. Mouse clicks and
 * bar keys both end in Press, which sends the command to the parent as a menu event. SetChecked
 * only marks the active button and never sends a command.
 */
#include "shell/panes/EditPaneBar.h"
#include "controls/draw/ThemeColours.h"
#include "controls/res/ResourceBridge.h"
#include "shell/panes/EditPaneTable.h"
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <algorithm>

int PaneBarGeometry::ButtonHeight(int barHeight, size_t count)
{
    // An empty bar has no share to divide, so it reports the full height.
    if (count == 0) return kButtonHeight;
    // Example: a 300-pixel bar with 6 buttons gives 50, which lies inside 38..64. ShowsLabels(50)
    // is false, so each button shows only its image.
    const int shared = barHeight / static_cast<int>(count);
    return std::clamp(shared, kImageOnlyHeight, kButtonHeight);
}

bool CEditPaneBar::Create(wxWindow* parent)
{
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxFULL_REPAINT_ON_RESIZE))
        return false;
    // The paint background style is needed for wxAutoBufferedPaintDC in OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CEditPaneBar::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CEditPaneBar::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CEditPaneBar::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &CEditPaneBar::OnKeyDown, this);
    // The focus frame is drawn only while the bar has the focus, so gaining or losing it repaints
    // the bar. Skip lets the default focus handling run too.
    auto repaint = [this](wxFocusEvent& e) {
        e.Skip();
        Refresh();
    };
    Bind(wxEVT_SET_FOCUS, repaint);
    Bind(wxEVT_KILL_FOCUS, repaint);
    return true;
}

void CEditPaneBar::SetButtons(const std::vector<int>& commands)
{
    m_commands = commands;
    m_buttons.clear();
    // The strip is cut into 32-pixel cells, and each cell is fitted to the theme's face colour
    // before any button takes it.
    std::vector<wxImage> icons = KM::Res::CutImageStrip(KM::Res::LoadImage(431), 32, *wxWHITE);
    for (wxImage& icon : icons)
        KM::Theme::FitIconToBackground(icon, KM::Theme::ThemeFace());
    for (int command : commands) {
        const EditPaneInfo* pane = PaneByCommand(command);
        // A command with no pane, or a pane icon outside the strip, keeps this blank bitmap. A
        // command with no pane also keeps an empty label.
        Button b{command, wxBitmap(32, 32), wxString()};
        if (pane) {
            if (pane->icon >= 0 && static_cast<size_t>(pane->icon) < icons.size())
                b.icon = wxBitmap(icons[static_cast<size_t>(pane->icon)]);
            b.label = KM::Res::LoadString(pane->label);
        }
        m_buttons.push_back(b);
    }
    // Resets the keyboard mark to the checked button, or to the first when the checked command is
    // not in the new set.
    m_keys.SetCommands(commands, m_checked);
    Refresh();
}

void CEditPaneBar::SetChecked(int command)
{
    // Setting the same command again skips both the mark and the repaint.
    if (m_checked == command)
        return;
    m_checked = command;
    m_keys.MarkCommand(command);
    Refresh();
}

int CEditPaneBar::ButtonHeight() const
{
    return PaneBarGeometry::ButtonHeight(GetClientSize().y, m_buttons.size());
}

wxRect CEditPaneBar::ButtonRect(size_t index) const
{
    const int h = ButtonHeight();
    // Buttons fill the full client width and stack from the top with no gap. Button i starts at i
    // times the shared height.
    return wxRect(0, static_cast<int>(index) * h, GetClientSize().x, h);
}

int CEditPaneBar::CommandAt(const wxPoint& point) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (ButtonRect(i).Contains(point)) return m_buttons[i].command;
    return 0;
}

void CEditPaneBar::OnLeftUp(wxMouseEvent& event)
{
    Press(CommandAt(event.GetPosition()));
}

void CEditPaneBar::Press(int command)
{
    if (!command)
        return;
    // The mark moves first, so after a click the arrow keys continue from the clicked button.
    m_keys.MarkCommand(command);
    wxCommandEvent click(wxEVT_MENU, command);
    click.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(click);
}

void CEditPaneBar::OnKeyDown(wxKeyEvent& event)
{
    PaneBarKey key = PaneBarKey::Other;
    // Any modifier turns the key into Other, so Tab and Ctrl combinations are never the bar's and
    // reach the parent through Skip.
    if (event.GetModifiers() == wxMOD_NONE) {
        switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_LEFT:
        case WXK_NUMPAD_UP:
        case WXK_NUMPAD_LEFT: key = PaneBarKey::Previous; break;
        case WXK_DOWN:
        case WXK_RIGHT:
        case WXK_NUMPAD_DOWN:
        case WXK_NUMPAD_RIGHT: key = PaneBarKey::Next; break;
        case WXK_HOME:
        case WXK_NUMPAD_HOME: key = PaneBarKey::First; break;
        case WXK_END:
        case WXK_NUMPAD_END: key = PaneBarKey::Last; break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_SPACE: key = PaneBarKey::Press; break;
        default: break;
        }
    }
    const PaneBarKeyAction action = m_keys.Key(key);
    if (!action.handled) {
        event.Skip();
        return;
    }
    // The repaint draws the moved focus frame. Press does nothing for the 0 that a pure move
    // returns.
    Refresh();
    Press(action.press);
}

// Buttons without their label name themselves when the pointer rests on them.
void CEditPaneBar::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    wxString tip;
    if (!PaneBarGeometry::ShowsLabels(ButtonHeight()))
        for (size_t i = 0; i < m_buttons.size(); ++i)
            if (ButtonRect(i).Contains(event.GetPosition())) tip = m_buttons[i].label;
    // Comparing first avoids setting the same tooltip again on every mouse move.
    if (GetToolTipText() != tip) SetToolTip(tip);
}

void CEditPaneBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const bool labels = PaneBarGeometry::ShowsLabels(ButtonHeight());
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // A pale selection colour on a light theme; a trace of it on a dark one.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // The checked face is mixed from the face and highlight colours instead of the plain
    // highlight, and the text colour below is chosen against it.
    const wxColour checkedFace = KM::Theme::IsDark(face) ? KM::Theme::Mix(face, highlight, 0.35)
                                                         : highlight.ChangeLightness(170);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        const wxRect r = ButtonRect(i).Deflate(2);
        if (b.command == m_checked) {
            dc.SetBrush(wxBrush(checkedFace));
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(r);
        }
        if (HasFocus() && b.command == m_keys.FocusCommand())
            wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(r).Deflate(2));
        if (!labels) {
            dc.DrawBitmap(b.icon, r.x + (r.width - 32) / 2, r.y + (r.height - 32) / 2, true);
            continue;
        }
        // With labels, the image sits 2 pixels below the top and the text starts at 34, just under
        // the 32-pixel image.
        dc.DrawBitmap(b.icon, r.x + (r.width - 32) / 2, r.y + 2, true);
        wxString label = b.label;
        // Long labels are cut to the bar's width.
        while (label.length() > 3 && dc.GetTextExtent(label).x > r.width - 4)
            label = label.Left(label.length() - 2) + wxString::FromUTF8("…");
        // Each pass drops two characters and adds one ellipsis, so the label shrinks by one
        // character. Example: a 10-character label becomes 8 characters plus the ellipsis. The
        // loop stops at 3 characters even if the label is still too wide.
        const wxSize text = dc.GetTextExtent(label);
        dc.SetTextForeground(KM::Theme::ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT),
                                                   b.command == m_checked ? checkedFace : face));
        dc.DrawText(label, r.x + (r.width - text.x) / 2, r.y + 34);
    }
}
