// Every settings grid at a small window size (700x525), from an empty
// settings folder: each row's name fits its column and each value (with its
// button) fits the value column, and no grid reaches past its page.
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "model/project/Project.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/propgrid/propgriddefs.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

// Walks the whole window tree depth-first, so grids nested at any level are found in tree order.
// Only grids shown on screen are kept, which leaves out the grids of pages that are built but
// hidden.
void CollectGrids(wxWindow* window, std::vector<CPropertiesEditCtrl*>& grids)
{
    if (auto* grid = dynamic_cast<CPropertiesEditCtrl*>(window); grid && grid->IsShownOnScreen())
        grids.push_back(grid);
    for (wxWindow* child : window->GetChildren())
        CollectGrids(child, grids);
}

// What does not fit in one grid, one line per row, with the page it is on.
std::string CutRows(CPropertiesEditCtrl& grid, const std::string& page)
{
    std::string cut;
    wxClientDC dc(&grid);
    dc.SetFont(grid.GetFont());
    const int width = grid.GetClientSize().x;
    const int split = grid.GetSplitterPosition();
    // The wxPropertyGrid text gap is counted on both sides of each text, once before it and once
    // after it.
    const int pad = 2 * wxPG_XBEFORETEXT;
    // The grid stays inside its parent's client area (its buttons too).
    const wxRect inParent = grid.GetRect();
    const wxSize parent = grid.GetParent()->GetClientSize();
    // GetRight is x + width - 1, so a 700-wide grid at x 0 in a 700-wide page ends at 699 and
    // passes, while one more pixel of width is reported.
    if (inParent.GetRight() >= parent.x || inParent.GetBottom() >= parent.y + 1)
        cut += page + ": the grid (" + std::to_string(inParent.x) + "," + std::to_string(inParent.y) + " " +
               std::to_string(inParent.width) + "x" + std::to_string(inParent.height) + ") reaches past its page (" +
               std::to_string(parent.x) + "x" + std::to_string(parent.y) + ")\n";
    // wxPG_ITERATE_ALL visits category headings and child rows as well as top-level rows.
    for (auto it = grid.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        wxPGProperty* row = *it;
        if (row->IsCategory()) {
            // A heading is checked against the whole client width, not the name column, because
            // nothing is drawn to its right.
            if (dc.GetTextExtent(row->GetLabel()).x + grid.GetMarginWidth() + pad > width)
                cut += page + ": heading \"" + row->GetLabel().ToStdString() + "\"\n";
            continue;
        }
        // Only depth beyond 2 adds indent, 10 pixels a level: a depth-3 row gets margin + 10 and a
        // depth-2 row gets the margin alone.
        const int indent = grid.GetMarginWidth() + std::max(0, int(row->GetDepth()) - 2) * 10;
        const int name = dc.GetTextExtent(row->GetLabel()).x + indent + pad;
        // The splitter position is the width of the name column, so a name wider than it is
        // reported.
        if (name > split)
            cut += page + ": name \"" + row->GetLabel().ToStdString() + "\" needs " + std::to_string(name) +
                   " of " + std::to_string(split) + "\n";
        const wxString value = row->GetValueAsString();
        const CSchemaProperty* p = CPropertiesEditCtrl::RowProperty(row);
        // Rows without a schema property count as having no button.
        const bool button = p && (p->flags & (SPF_BUTTON | SPF_DROPDOWN | SPF_COLOR));
        // A button row also needs one row height beside its text. For example, a 120-pixel value
        // with a 25-pixel row height needs 145 plus the padding.
        const int needed = dc.GetTextExtent(value).x + pad + (button ? grid.GetRowHeight() : 0);
        // Empty values are never reported, whatever room their button would need.
        if (!value.empty() && needed > width - split)
            cut += page + ": value \"" + value.ToStdString() + "\" of \"" + row->GetLabel().ToStdString() +
                   "\" needs " + std::to_string(needed) + " of " + std::to_string(width - split) + "\n";
    }
    return cut;
}

std::string CutRowsOnScreen(Program& program, const std::string& page)
{
    // Lets the page switched by the last command lay out and show before grids are collected;
    // before that it would not count as shown on screen.
    kmtest::PumpFor(std::chrono::milliseconds(50));
    std::vector<CPropertiesEditCtrl*> grids;
    CollectGrids(program.frame, grids);
    std::string cut;
    for (CPropertiesEditCtrl* grid : grids)
        cut += CutRows(*grid, page);
    return cut;
}

TEST(GridFit, EveryRowOfEveryGridIsReadableWholeInASmallWindow)
{
    // Gives the program an empty settings folder, so every grid shows the values it starts with.
    const fs::path dir = FreshFolder("GridFit");
    const fs::path clip = fixtures::WriteClip(dir / "in" / "clip.mp4", {.width = 320, .height = 240, .seconds = 0.5});
    Program program;
    ASSERT_TRUE(program.started);
    program.frame->Show();
    kmtest::PumpFor(std::chrono::milliseconds(100));
    // A small window a user may make (the first window takes most of the screen).
    program.frame->SetSize(wxSize(700, 525));
    // Stops the test if the frame never reaches 700x525, so the checks below always measure that
    // size.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return program.frame->GetSize() == wxSize(700, 525); }));
    // The dropped clip gives the editing panes a file to show.
    DropFiles(*program.Page<CSourceTypeFileView>(kPageFiles), {clip});

    std::string cut;
    program.ShowTab(kCategoryOutput);
    const std::pair<int, const char*> kinds[] = {{KM::Cmd::ShowVideoOutput, "output (video)"},
                                                 {KM::Cmd::ShowAudioOutput, "output (audio)"},
                                                 {KM::Cmd::ShowImageOutput, "output (image)"}};
    for (const auto& [command, page] : kinds) {
        ASSERT_TRUE(program.frame->DispatchCommand(command));
        cut += CutRowsOnScreen(program, page);
    }
    // Leaves the output page on its video kind after the last kind has been checked.
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowVideoOutput));

    program.ShowTab(kCategoryEditing);
    // Selects the first file and sends the combo's command, so the editing panes show the dropped
    // clip's settings.
    program.frame->GetFileCombo()->SetSelection(0);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::CurrentFileCombo));
    const std::pair<int, const char*> panes[] = {{KM::Cmd::ShowCropPane, "crop"},
                                                 {KM::Cmd::ShowEraserPane, "eraser"},
                                                 {KM::Cmd::ShowFiltersPane, "filters"},
                                                 {KM::Cmd::ShowAdvancedPane, "advanced"},
                                                 {KM::Cmd::ShowWatermarkPane, "watermarks"}};
    for (const auto& [command, page] : panes) {
        ASSERT_TRUE(program.frame->DispatchCommand(command));
        cut += CutRowsOnScreen(program, page);
    }
    // A text watermark's own rows.
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::AddTextWatermark));
    cut += CutRowsOnScreen(program, "watermarks (text)");
    // Every problem from every page is gathered in one string, so a single failure lists them all.
    EXPECT_TRUE(cut.empty()) << cut;
}

}  // namespace
