/*
 * Maps each toolbar resource id to a fixed table of tools and builds a CKMToolbar from that table.
 * Each entry holds a command, an image cell in the resource's 16-pixel strip, a tip string id and,
 * optionally, a check flag. An entry with command 0 becomes a separator. A negative cell makes the
 * tip string the button text. ToolbarHeight gives 0 for a missing toolbar, so pane layouts
 * collapse its row.
 */
#include "shell/panes/PaneToolbars.h"
#include "controls/draw/ThemeColours.h"
#include "controls/ids/CommandIds.h"
#include "controls/res/ResourceBridge.h"
#include "controls/toolbar/KMToolbar.h"
#include <vector>

namespace {

using namespace KM::Cmd;

constexpr PaneTool kTimelineLower[] = {
    {AddRange, 0, 422},        {SetRangeStart, 1, 61425}, {SetRangeEnd, 2, 61426}, {MoveRangeToPosition, 3, 435},
    {0, 0, 0},                 {RemoveRange, 4, 437},     {0, 0, 0},               {ZoomOut, 5, 440},
    {ZoomIn, 6, 441},          {0, 0, 0},                 {PlayerStop, 7, 460},    {PlayPause, 8, 32781, true},
    {RangeBehaviour, 9, 61387, true},  // index 12: its state is the file's "timeline_behavior"
};
constexpr PaneTool kTimelineUpper[] = {
    {AddRange, 0, 422},
    {RemoveRange, 1, 437},
    {MoveRangeToPosition, 2, 435},
};
constexpr PaneTool kWatermarks[] = {
    {AddTextWatermark, 0, 32826},  {AddImageWatermark, 1, 32827}, {AddWatermarkKind2, 2, 32828},
    {AddWatermarkKind3, 3, 32829}, {AddMediaWatermark, 4, 32830}, {0, 0, 0},
    {DeleteWatermark, 5, 32831},   {MoveUp, 6, 32833},            {MoveDown, 7, 32832},
    {0, 0, 0},                     {EditCopy, 8, 57634},          {EditCut, 9, 57635},
    {EditPaste, 10, 57637},
};
constexpr PaneTool kPictureChoice[] = {
    {ShowSourcePicture, -1, 61388, true},  // "Original"
    {ShowResultPicture, -1, 61389, true},  // "Result"
};

}  // namespace

std::span<const PaneTool> PaneToolbarTools(unsigned resourceId)
{
    switch (resourceId) {
    case 387: return kTimelineLower;
    case 509: return kTimelineUpper;
    case 390: return kWatermarks;
    case 395: return kPictureChoice;
    // Unknown ids give an empty span, and CreatePaneToolbar returns nullptr for them.
    default: return {};
    }
}

CKMToolbar* CreatePaneToolbar(wxWindow* parent, unsigned resourceId)
{
    const std::span<const PaneTool> tools = PaneToolbarTools(resourceId);
    if (tools.empty())
        return nullptr;
    // Only the first tool decides text-only mode for the whole bar.
    const bool textOnly = tools.front().cell < 0;
    auto* bar = new CKMToolbar(parent, static_cast<int>(resourceId), wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | (textOnly ? wxTB_TEXT | wxTB_NOICONS : 0));
    std::vector<wxImage> cells = KM::Res::CutImageStrip(KM::Res::LoadImage(resourceId), 16, *wxWHITE);
    for (wxImage& cell : cells)
        KM::Theme::FitIconToBackground(cell, bar->GetBackgroundColour());
    for (const PaneTool& tool : tools) {
        if (tool.command == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxString tip = KM::Res::LoadString(tool.tip);
        // A cell outside the strip, or a text-only tool, gets a blank 16x16 bitmap.
        wxBitmap bitmap = tool.cell >= 0 && static_cast<size_t>(tool.cell) < cells.size()
                              ? wxBitmap(cells[static_cast<size_t>(tool.cell)])
                              : wxBitmap(16, 16);
        const wxString label = tool.cell < 0 ? tip : wxString();
        bar->AddTool(tool.command, label, bitmap, tip, tool.check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    bar->Realize();
    return bar;
}

int ToolbarHeight(const CKMToolbar* toolbar)
{
    return toolbar ? toolbar->GetBestSize().y : 0;
}
