/*
 * Extends the framework toolbar with tooltips from a command table and with keyboard access.
 * Realize rewrites the tooltips before layout. EnableKeys pads every button picture, creates the
 * key model and binds the key, focus and size handlers. From then on, key presses, focus changes
 * and UI updates all go through ShowKeys, which moves the focus mark and rebuilds the key-tip
 * badges over the parent. The badges and the frame sides are windows of the parent, not of the
 * bar, so the bar destroys them itself.
 */
#include "controls/toolbar/KMToolbar.h"
#include <algorithm>
#include "controls/ids/CommandIds.h"
#include "controls/toolbar/CommandTips.h"
#include "controls/toolbar/KeyTipBadge.h"
#include "controls/toolbar/ToolBarComboEditBoxButton.h"
#include "controls/draw/ThemeColours.h"
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// Room around each picture of a bar with keys, where the focus mark is drawn
// without touching the picture.
constexpr int kMarkRoom = 2;

// Returns the picture on a transparent canvas 2 * kMarkRoom larger each way: a 16x16 picture gives
// 20x20. With a colour, the outer ring is filled opaque to draw the mark.
wxBitmap Padded(const wxBitmap& picture, const wxColour* mark)
{
    // A missing picture still yields a padded canvas of 16x16 pixels, so the button keeps a size.
    const wxSize size = picture.IsOk() ? picture.GetSize() : wxSize(16, 16);
    wxImage image(size.x + 2 * kMarkRoom, size.y + 2 * kMarkRoom);
    // The new image has no alpha yet; it must be zeroed so that the margin stays transparent.
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    std::fill(alpha, alpha + image.GetWidth() * image.GetHeight(), 0);
    if (picture.IsOk()) {
        wxImage inner = picture.ConvertToImage();
        // The paste composes alpha, so the source needs an alpha channel too.
        if (!inner.HasAlpha())
            inner.InitAlpha();
        image.Paste(inner, kMarkRoom, kMarkRoom, wxIMAGE_ALPHA_BLEND_COMPOSE);
    }
    if (mark) {
        const int w = image.GetWidth(), h = image.GetHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < kMarkRoom || y < kMarkRoom || x >= w - kMarkRoom || y >= h - kMarkRoom) {
                    image.SetRGB(x, y, mark->Red(), mark->Green(), mark->Blue());
                    image.SetAlpha(x, y, 255);
                }
    }
    return wxBitmap(image);
}

// Maps a key to the toolbar's navigation. Left and Up both mean Previous, Right and Down both mean
// Next. Letters and digits become Char, which is matched against key tips. Any modifier makes the
// key Other, so shortcuts pass through untouched.
ToolbarKey ToolbarKeyOf(const wxKeyEvent& event)
{
    if (event.GetModifiers() != wxMOD_NONE)
        return ToolbarKey::Other;
    switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_UP: case WXK_NUMPAD_LEFT: case WXK_NUMPAD_UP: return ToolbarKey::Previous;
    case WXK_RIGHT: case WXK_DOWN: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_DOWN: return ToolbarKey::Next;
    case WXK_HOME: case WXK_NUMPAD_HOME: return ToolbarKey::First;
    case WXK_END: case WXK_NUMPAD_END: return ToolbarKey::Last;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_SPACE: return ToolbarKey::Press;
    default: break;
    }
    const int code = event.GetKeyCode();
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ? ToolbarKey::Char : ToolbarKey::Other;
}

}  // namespace

CKMToolbar::CKMToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxToolBar(parent, id, pos, size, style)
{
}

CKMToolbar::~CKMToolbar()
{
    // The char hook was bound on the parent only once EnableKeys ran. It is unbound here so the
    // parent does not call into a destroyed bar.
    if (m_keys && GetParent())
        GetParent()->Unbind(wxEVT_CHAR_HOOK, &CKMToolbar::OnParentCharHook, this);
    // The badges are children of the parent, so they would outlive the bar unless destroyed here.
    HideTips();
}

bool CKMToolbar::OnUserToolTip(int toolId, wxString& text) const
{
    return KM::ToolbarUserToolTip(KM::Cmd::StockCommandNumber(toolId), text);
}

bool CKMToolbar::Realize()
{
    // Controls get their tips through GiveControlItsTip. Button tools take the table's string, and
    // a tool with no entry keeps its short help.
    for (size_t i = 0; i < GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
        if (!tool || tool->IsSeparator()) continue;
        if (tool->IsControl()) {
            GiveControlItsTip(*tool->GetControl());
            continue;
        }
        wxString text = tool->GetShortHelp();
        if (OnUserToolTip(tool->GetId(), text)) SetToolShortHelp(tool->GetId(), text);
    }
    return wxToolBar::Realize();
}

// A control shows its own tip: the table's string for its command, else the
// combo-box button's string.
void CKMToolbar::GiveControlItsTip(wxControl& control) const
{
    // A combo button is looked up by its command, since its window id may be a generated one.
    const auto* combo = dynamic_cast<const CToolBarComboEditBoxButton*>(&control);
    wxString text = control.GetToolTipText();
    if (OnUserToolTip(combo ? combo->GetCommand() : control.GetId(), text)) {
        if (!text.empty()) control.SetToolTip(text);
    } else if (combo && combo->GetTipText(text) && !text.empty()) {
        control.SetToolTip(text);
    }
}

void CKMToolbar::FitControlToWidth(wxControl& control, int minWidth, int maxWidth)
{
    // A bar that is not laid out yet (width 0) is left alone.
    const int width = GetClientSize().x;
    if (width <= 0)
        return;
    const int current = control.GetSize().x;
    // others is the width of the rest of the tools. With a client width of 400, a best width of
    // 500 and a control 200 wide, others is 300 and the control would get 100, raised to minWidth
    // if that is larger.
    const int others = GetBestSize().x - current;
    // If maxWidth is below minWidth, minWidth serves as both bounds.
    const int wanted = std::clamp(width - others, minWidth, std::max(minWidth, maxWidth));
    // Stopping when the width is already right avoids a new layout on every call.
    if (wanted == current)
        return;
    control.SetMinSize(wxSize(wanted, -1));
    control.SetSize(wxSize(wanted, -1));
    InvalidateBestSize();
    // The best size is invalidated first so that the next GetBestSize measures the control's new
    // width.
    Realize();
}

void CKMToolbar::EnableKeys()
{
    // Only button tools count; separators and controls take no key.
    std::vector<int> commands;
    std::vector<std::wstring> labels;
    m_pictures.clear();
    for (size_t i = 0; i < GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
        if (!tool || !tool->IsButton())
            continue;
        commands.push_back(tool->GetId());
        labels.push_back(tool->GetShortHelp().ToStdWstring());
        // m_pictures keeps the order of the commands given to SetButtons, and ShowMark indexes it
        // by position in Commands().
        m_pictures.push_back(tool->GetNormalBitmap());
    }
    m_keys = std::make_unique<CToolbarKeys>();
    m_keys->SetButtons(commands, labels);
    if (!TextOnly()) {
        for (size_t i = 0; i < commands.size(); ++i)
            SetToolNormalBitmap(commands[i], Padded(m_pictures[i], nullptr));
        InvalidateBestSize();
        // The base Realize is called directly: the pictures changed, but the tooltips were already
        // set.
        wxToolBar::Realize();
    }
#ifdef __WXGTK__
    // The toolkit's bar takes no focus of its own: its outer widget, where
    // the keys are heard, takes it for the whole bar.
    if (auto* widget = static_cast<GtkWidget*>(GetHandle())) {
        gtk_widget_set_can_focus(widget, TRUE);
    }
#endif
    Bind(wxEVT_KEY_DOWN, &CKMToolbar::OnKeyDown, this);
    if (wxWindow* parent = GetParent())
        parent->Bind(wxEVT_CHAR_HOOK, &CKMToolbar::OnParentCharHook, this);
    Bind(wxEVT_SET_FOCUS, &CKMToolbar::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CKMToolbar::OnFocus, this);
    // While tips are shown, they are rebuilt after the layout settles, because resizing moves the
    // buttons under them.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (!m_tips.empty())
            CallAfter([this] { ShowKeys(); });
    });
}

bool CKMToolbar::AcceptsFocus() const
{
    // The bar is a Tab stop only when it has keys and at least one button can be pressed.
    if (!m_keys)
        return false;
    const std::vector<bool> enabled = EnabledButtons();
    return std::find(enabled.begin(), enabled.end(), true) != enabled.end();
}

std::vector<bool> CKMToolbar::EnabledButtons() const
{
    // The result is in Commands() order and is empty before EnableKeys.
    std::vector<bool> enabled;
    if (m_keys)
        for (int command : m_keys->Commands())
            enabled.push_back(GetToolEnabled(command));
    return enabled;
}

void CKMToolbar::PressTool(int command)
{
    const wxToolBarToolBase* tool = FindById(command);
    // Unknown or disabled commands are ignored, as a click would ignore them.
    if (!tool || !tool->IsEnabled())
        return;
    if (tool->CanBeToggled())
        ToggleTool(command, !GetToolState(command));
    // OnLeftClick receives the state after the toggle, as it does for a mouse click.
    OnLeftClick(command, GetToolState(command));
}

void CKMToolbar::UpdateWindowUI(long flags)
{
    wxToolBar::UpdateWindowUI(flags);
    // Badges are rebuilt only when the enabled set differs from the one they were drawn for, not
    // on every UI update.
    if (m_keys && HasFocus() && EnabledButtons() != m_tipsFor)
        ShowKeys();
}

void CKMToolbar::OnKeyDown(wxKeyEvent& event)
{
    const ToolbarKey key = ToolbarKeyOf(event);
    const std::vector<bool> enabled = EnabledButtons();
    // The mark is first moved onto an enabled button, so the key acts from a button that can be
    // pressed.
    m_keys->KeepMarkOnEnabled(enabled);
    const ToolbarKeyAction action = m_keys->Key(key, enabled, static_cast<wchar_t>(event.GetKeyCode()));
    if (!action.handled) {
        // Unhandled keys go on to the default handling, for example Tab leaving the bar.
        event.Skip();
        return;
    }
    // The mark and tips are redrawn before the press, which may move the focus elsewhere.
    ShowKeys();
    if (action.press)
        PressTool(action.press);
}

// The toolkit's Tab walk passes over the bar (it takes the focus only when
// given it, and hands it on from there): Tab on the control before the bar
// among its siblings, or Shift+Tab on the one after it, gives the bar the keys.
void CKMToolbar::OnParentCharHook(wxKeyEvent& event)
{
    // The hook skips by default, so Tab keeps its normal handling unless the bar claims it below.
    event.Skip();
    const int modifiers = event.GetModifiers();
    if (event.GetKeyCode() != WXK_TAB || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) || HasFocus() ||
        !IsShownOnScreen() || !IsEnabled() || !AcceptsFocus())
        return;
    wxWindow* parent = GetParent();
    wxWindow* focus = FindFocus();
    // The focused window may sit deep inside a sibling, so it is raised to the parent's direct
    // child for comparison.
    while (focus && focus->GetParent() != parent)
        focus = focus->GetParent();
    if (!focus)
        return;
    const bool forward = modifiers == wxMOD_NONE;
    wxWindow* neighbour = nullptr;  // the stop before (Tab) or after (Shift+Tab) the bar
    bool past = false;
    // Going forward, neighbour ends as the last focusable child before the bar; going back, it is
    // the first focusable child after it. With children [edit, bar, list], Tab in edit or
    // Shift+Tab in list claims the focus.
    for (wxWindow* child : parent->GetChildren()) {
        if (child == this) {
            past = true;
            if (forward)
                break;
            continue;
        }
        if (!child->IsShownOnScreen() || !child->IsEnabled() || !child->CanAcceptFocusFromKeyboard())
            continue;
        if (forward)
            neighbour = child;
        else if (past) {
            neighbour = child;
            break;
        }
    }
    // Tab from any other control is left to the toolkit.
    if (neighbour != focus)
        return;
    // Skip(false) keeps the toolkit from also moving the focus past the bar.
    event.Skip(false);
    SetFocus();
}

void CKMToolbar::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    // After the toolkit's own handling: the focus may move on at once.
    CallAfter([this] { ShowKeys(); });
}

void CKMToolbar::ShowKeys()
{
    if (!m_keys)
        return;
    // Without the focus the mark is cleared (0) and no tips are shown.
    const bool focused = HasFocus();
    if (focused)
        m_keys->KeepMarkOnEnabled(EnabledButtons());
    ShowMark(focused ? m_keys->MarkCommand() : 0);
    // Tips are always destroyed and recreated, since the mark, the enabled states or the button
    // positions may have changed.
    HideTips();
    if (focused)
        ShowTips();
}

// A picture button carries the mark in its picture; a text button, whose
// picture is not shown, is framed.
void CKMToolbar::ShowMark(int mark)
{
    // The mark colour is the theme's text colour adjusted to stay readable on the bar's
    // background.
    const wxColour colour =
        KM::Theme::ReadableOn(KM::Theme::ThemeText(), GetBackgroundColour(), KM::Theme::kIconContrast);
    if (TextOnly()) {
        const wxRect button = mark ? ButtonRect(mark) : wxRect();
        // A button with no known rectangle, or a bar with no parent, has its frame hidden.
        if (button.IsEmpty() || !GetParent())
            m_markFrame.Hide();
        else if (button != m_markFrame.Around())
            m_markFrame.Show(*GetParent(), button, colour);
        // The frame may refuse a rectangle that is too small; m_markShown then stays 0.
        m_markShown = m_markFrame.Around().IsEmpty() ? 0 : mark;
        return;
    }
    // A picture bar redraws only when the mark moves.
    if (mark == m_markShown)
        return;
    const std::vector<int>& commands = m_keys->Commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        // The old button gets its plain padded picture back, and the new one gets the coloured
        // ring.
        if (commands[i] == m_markShown)
            SetToolNormalBitmap(commands[i], Padded(m_pictures[i], nullptr));
        if (commands[i] == mark)
            SetToolNormalBitmap(commands[i], Padded(m_pictures[i], &colour));
    }
    m_markShown = mark;
}

void CKMToolbar::HideTips()
{
    // Weak references skip badges that were already destroyed, for example together with the
    // parent.
    for (wxWeakRef<wxWindow>& tip : m_tips)
        if (tip)
            tip->Destroy();
    m_tips.clear();
}

void CKMToolbar::ShowTips()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    const std::vector<int>& commands = m_keys->Commands();
    const std::vector<bool> enabled = EnabledButtons();
    // Remembered so that UpdateWindowUI can tell when the enabled states change.
    m_tipsFor = enabled;
    for (size_t i = 0; i < commands.size(); ++i) {
        const wxRect button = ButtonRect(commands[i]);
        // Buttons with no known rectangle get no badge; on other platforms than GTK that means
        // none at all.
        if (button.IsEmpty())
            continue;
        // A badge is highlighted only on the marked button, and only while that button is enabled;
        // a disabled button's badge is greyed.
        auto* badge = new CKeyTipBadge(parent, m_keys->Tip(i), enabled[i] && commands[i] == m_keys->MarkCommand(),
                                       !enabled[i]);
        // A button 24 wide at x 40 ends at 63, so a badge 14 wide goes at x 50. A badge wider than
        // its button starts at the button's left edge.
        const wxSize size = badge->GetSize();
        // Over the lower right of its own button, inside it.
        badge->Move(std::max(button.x, button.GetRight() + 1 - size.x),
                    std::max(button.y, button.GetBottom() + 1 - size.y));
        // Raise puts the badge above its siblings, which include the bar.
        badge->Raise();
        m_tips.emplace_back(badge);
    }
}

std::vector<wxString> CKMToolbar::ShownTips() const
{
    std::vector<wxString> tips;
    // Entries whose windows were destroyed drop out through the cast.
    for (const wxWeakRef<wxWindow>& tip : m_tips)
        if (const auto* badge = dynamic_cast<const CKeyTipBadge*>(tip.get()))
            tips.push_back(badge->Tip());
    return tips;
}

std::vector<wxString> CKMToolbar::GreyedTips() const
{
    std::vector<wxString> tips;
    for (const wxWeakRef<wxWindow>& tip : m_tips)
        if (const auto* badge = dynamic_cast<const CKeyTipBadge*>(tip.get()); badge && badge->Greyed())
            tips.push_back(badge->Tip());
    return tips;
}

int CKMToolbar::FramedCommand() const
{
    // Picture bars carry the mark in their pictures, so they report 0.
    return TextOnly() ? m_markShown : 0;
}

wxRect CKMToolbar::ButtonRect(int command) const
{
#ifdef __WXGTK__
    // Assumes a tool's position in the bar matches the GtkToolbar's item index.
    const int pos = GetToolPos(command);
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    // The bar's own widget may be a container wrapping the GtkToolbar; the toolbar inside it is
    // used then.
    GtkWidget* bar = widget && GTK_IS_BIN(widget) && !GTK_IS_TOOLBAR(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
    if (pos < 0 || !bar || !GTK_IS_TOOLBAR(bar))
        return {};
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), pos);
    // Unmapped items, such as hidden or overflowed ones, have no rectangle on screen.
    if (!item || !gtk_widget_get_mapped(GTK_WIDGET(item)))
        return {};
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(item), widget, 0, 0, &x, &y))
        return {};
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(item), &a);
    // The item's offset within the bar, plus the bar's position, gives coordinates in the parent's
    // client area.
    const wxPoint origin = GetPosition();
    return wxRect(origin.x + x, origin.y + y, a.width, a.height);
#else
    (void)command;
    // There is no way to find a button's rectangle off GTK, so it is always empty there.
    return {};
#endif
}
