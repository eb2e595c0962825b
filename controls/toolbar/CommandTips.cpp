/*
 * Gives toolbar commands and ribbon elements their tooltip text from the string resources. A fixed
 * table pairs command numbers with string ids. The toolbar looks a command up in it, and ribbon
 * and combo-box tips load strings straight by number.
 */
#include "controls/toolbar/CommandTips.h"
#include "controls/res/ResourceBridge.h"

namespace KM {

namespace {
struct TipRow {
    int command;
    int stringId;
};
// Timeline, folder and DVD toolbars.
constexpr TipRow kToolbarTips[] = {
    {431, 422}, {432, 61425}, {433, 61426}, {434, 435}, {436, 437},  {438, 440},  {439, 441},
    {445, 444}, {446, 447},   {448, 449},   {450, 451}, {523, 525}, {32784, 443}, {32786, 442},
};
}  // namespace

int ToolbarTipStringId(int command)
{
    // The table is searched in order; a command that is not in it gives 0.
    for (const TipRow& row : kToolbarTips)
        if (row.command == command) return row.stringId;
    // 0 means no entry, and callers treat it as not in the table.
    return 0;
}

bool ToolbarUserToolTip(int command, wxString& text)
{
    int id = ToolbarTipStringId(command);
    // A command outside the table returns false, so the caller keeps its own text.
    if (id == 0) return false;
    // A command of the table returns true even when its string is missing; text then stays as it
    // was passed in.
    if (Res::HasString(static_cast<unsigned>(id))) text = Res::LoadString(static_cast<unsigned>(id));
    return true;
}

wxString RibbonElementTips::HelpText() const
{
    // Either part alone is returned as it is; with both, the tooltip comes first and the
    // description goes on a new line.
    if (description.empty()) return tooltip;
    if (tooltip.empty()) return description;
    return tooltip + "\n" + description;
}

RibbonElementTips GetRibbonElementTips(int command, int descriptionId)
{
    RibbonElementTips tips;
    // The command number itself serves as the tooltip's string id; 0 or a negative number leaves
    // the text empty.
    if (command > 0) tips.tooltip = Res::LoadString(static_cast<unsigned>(command));
    if (descriptionId > 0) tips.description = Res::LoadString(static_cast<unsigned>(descriptionId));
    return tips;
}

wxString ComboButtonTip(int command)
{
    // A command of 0 or less has no tip, so the result is an empty string.
    return command > 0 ? Res::LoadString(static_cast<unsigned>(command)) : wxString();
}

}  // namespace KM
