// Rows removed from the source lists in every way the user has, with the
// pointer and the keys of the X server, and then a click on each row left.
// The pointer is moved, so these run alone.
#include "shell/views/FileViewFixture.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "fixtures/MediaFixtures.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>

namespace {

namespace fs = std::filesystem;
using namespace KM::Cmd;

// Collects wxWidgets' assertions while it lives: one in the list's own code
// is where, on Continue, the program dies.
class AssertRecorder {
public:
    AssertRecorder()
    {
        s_seen.clear();
        m_previous = wxSetAssertHandler(
            [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
                s_seen.push_back(file + ":" + std::to_string(line) + " " + cond + " " + msg);
            });
    }
    ~AssertRecorder() { wxSetAssertHandler(m_previous); }
    static wxString Seen()
    {
        wxString all;
        for (const wxString& one : s_seen)
            all += one + "\n";
        return all;
    }

private:
    wxAssertHandler_t m_previous;
    static inline std::vector<wxString> s_seen;
};

enum class Removal { DeleteKey, RemoveButton, CtrlX, RemoveAll };

struct RemovalCase {
    const char* name;
    int page;                    // kPageFiles or kPageFolder
    std::vector<long> selected;  // clicked, the later ones with Ctrl
    Removal how;
    int rowsLeft;
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class ListRemovalTest : public shelltest::FileViewTest, public ::testing::WithParamInterface<RemovalCase> {
protected:
    void MoveTo(const wxPoint& screen)
    {
        sim.MouseMove(screen);
        kmtest::PumpFor(std::chrono::milliseconds(30));
    }
    void ClickAt(const wxPoint& screen, int modifiers = wxMOD_NONE)
    {
        MoveTo(screen);
        if (modifiers & wxMOD_CONTROL)
            sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        if (modifiers & wxMOD_CONTROL)
            sim.KeyUp(WXK_CONTROL);
        kmtest::PumpFor(std::chrono::milliseconds(50));
    }
    // A point of a row; the clicks after the removal go elsewhere in the
    // row, so the toolkit never takes two of them for a double click.
    wxPoint RowPoint(wxListCtrl& list, long row, int x = 60)
    {
        wxRect r;
        list.GetItemRect(row, r);
        return list.ClientToScreen(wxPoint(r.x + std::min(r.width / 2, x), r.y + r.height / 2));
    }
    // The ribbon button of command on the Source tab, on the screen.
    wxPoint ButtonPoint(int command)
    {
        frame->GetRibbon()->SetActiveCategory(frame->GetCategory(kCategorySource));
        wxRibbonButtonBar* bar = FindBar(frame->GetCategory(kCategorySource), command);
        if (!bar || !kmtest::PumpUntil([&] { return bar->IsShownOnScreen(); }))
            return wxDefaultPosition;
        const wxRect r = bar->GetItemRect(command);
        return bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }
    static wxRibbonButtonBar* FindBar(wxWindow* parent, int command)
    {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(command))
                return bar;
            if (wxRibbonButtonBar* inner = FindBar(child, command))
                return inner;
        }
        return nullptr;
    }
    // The page's list with two rows.
    CBaseFilesView* ShowTwoRows(int page)
    {
        if (page == kPageFiles) {
            Drop(Clips(2));
            return view;
        }
        kmtest::ModalHook hook;  // the folder chooser that opens first is cancelled
        const fs::path root = dir / "root";
        if (fixtures::WriteClip(root / "a.mp4").empty() || fixtures::WriteClip(root / "b.mp4").empty() ||
            !frame->DispatchCommand(SourceFolder))
            return nullptr;
        auto* folder = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
        if (!folder)
            return nullptr;
        folder->GetPathCombo()->SetValue(wxString::FromUTF8(root.string()));
        return folder->OnExecuteCommand(TakeTypedFolder) ? folder : nullptr;
    }

    wxUIActionSimulator sim;
};

TEST_P(ListRemovalTest, ClicksAfterARemovalReachOnlyTheRowsLeft)
{
    const RemovalCase& c = GetParam();
    AssertRecorder asserts;
    CBaseFilesView* page = ShowTwoRows(c.page);
    ASSERT_NE(page, nullptr);
    wxListCtrl* list = page->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->IsShownOnScreen() && list->GetSize().y > 40; }));
    kmtest::PumpFor(std::chrono::milliseconds(100));  // the rows laid out

    for (size_t i = 0; i < c.selected.size(); ++i)
        ClickAt(RowPoint(*list, c.selected[i]), i == 0 ? wxMOD_NONE : wxMOD_CONTROL);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetSelectedItemCount() == int(c.selected.size()); }));
    switch (c.how) {
    case Removal::DeleteKey: sim.Char(WXK_DELETE); break;
    case Removal::CtrlX: sim.Char('x', wxMOD_CONTROL); break;
    case Removal::RemoveButton: {
        const wxPoint button = ButtonPoint(RemoveSources);
        ASSERT_NE(button, wxDefaultPosition);
        ClickAt(button);
        break;
    }
    case Removal::RemoveAll: ASSERT_TRUE(frame->DispatchCommand(RemoveAllSources)); break;
    }
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == c.rowsLeft; }));
    EXPECT_LE(list->GetSelectedItemCount(), list->GetItemCount());
    if (c.rowsLeft == 0) {  // the folder's rows come back when it is read again
        ASSERT_TRUE(frame->DispatchCommand(ReloadFolder));
        ASSERT_EQ(list->GetItemCount(), 2);
    }
    kmtest::PumpFor(std::chrono::milliseconds(100));
    for (long row = list->GetItemCount() - 1; row >= 0; --row) {
        ClickAt(RowPoint(*list, row, 30));
        EXPECT_TRUE(kmtest::PumpUntil([&] { return list->GetSelectedItemCount() == 1; })) << "row " << row;
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), row);
    }
    EXPECT_EQ(AssertRecorder::Seen(), "");
}

const RemovalCase kRemovals[] = {
    {"DeleteOnTheFirstRow", kPageFiles, {0}, Removal::DeleteKey, 1},
    {"DeleteOnTheSecondRow", kPageFiles, {1}, Removal::DeleteKey, 1},
    {"RemoveButtonOnTheFirstRow", kPageFiles, {0}, Removal::RemoveButton, 1},
    {"RemoveButtonOnTheSecondRow", kPageFiles, {1}, Removal::RemoveButton, 1},
    {"CtrlXOnTheFirstRow", kPageFiles, {0}, Removal::CtrlX, 1},
    {"CtrlXOnTheSecondRow", kPageFiles, {1}, Removal::CtrlX, 1},
    {"RemoveAllOfTheFolderWithTheFirstRowSelected", kPageFolder, {0}, Removal::RemoveAll, 0},
    {"RemoveAllOfTheFolderWithBothRowsSelected", kPageFolder, {0, 1}, Removal::RemoveAll, 0},
};
INSTANTIATE_TEST_SUITE_P(EveryWay, ListRemovalTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
