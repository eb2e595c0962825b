#include "controls/toolbar/KMToolbar.h"
#include <algorithm>
#include "controls/ids/CommandIds.h"
#include "controls/toolbar/CommandTips.h"
#include "controls/toolbar/ToolBarComboEditBoxButton.h"

CKMToolbar::CKMToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxToolBar(parent, id, pos, size, style)
{
}

bool CKMToolbar::OnUserToolTip(int toolId, wxString& text) const
{
    return KM::ToolbarUserToolTip(KM::Cmd::StockCommandNumber(toolId), text);
}

bool CKMToolbar::Realize()
{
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
    const int width = GetClientSize().x;
    if (width <= 0)
        return;
    const int current = control.GetSize().x;
    const int others = GetBestSize().x - current;
    const int wanted = std::clamp(width - others, minWidth, std::max(minWidth, maxWidth));
    if (wanted == current)
        return;
    control.SetMinSize(wxSize(wanted, -1));
    control.SetSize(wxSize(wanted, -1));
    InvalidateBestSize();
    Realize();
}
