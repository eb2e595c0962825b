#include "shell/frame/RibbonButtonLook.h"
#include <wx/ribbon/buttonbar.h>

void DropLookOfDisabledButton(wxRibbonButtonBar& bar, int command)
{
    wxRibbonButtonBarButtonBase* button = bar.GetItemById(command);
    if (!button || (bar.GetHoveredItem() != button && bar.GetActiveItem() != button))
        return;
    // A move outside every button is the bar's own way to let go of both looks.
    wxMouseEvent away(wxEVT_MOTION);
    away.SetPosition(wxPoint(-1, -1));
    away.SetEventObject(&bar);
    bar.GetEventHandler()->ProcessEvent(away);
}
