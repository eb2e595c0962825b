// A new user's files in deep folders: at the default window size and
// maximised, each row shows its file's name whole, the column takes the
// list's width, a tip gives the whole path, and the preview takes its share
// of a larger window.
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "platform/TextConv.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <gtest/gtest.h>
#include <set>
#include <wx/display.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

struct Shown {
    wxSize client;
    wxSize preview;
    std::vector<wxString> rows;
};

Shown Look(Program& program, CSourceTypeFileView& view)
{
    kmtest::PumpFor(std::chrono::milliseconds(100));
    const CViewGroup* group = program.frame->FindGroup(kPageFiles);
    Shown shown{program.frame->GetClientArea()->GetClientSize(), group->pageWindows.at(2)->GetSize(), {}};
    wxListCtrl* list = view.GetList();
    for (long r = 0; r < list->GetItemCount(); ++r)
        shown.rows.push_back(list->GetItemText(r));
    return shown;
}

// Every row: its file's name whole at the end, the text inside the column,
// no two rows alike, and the whole path in its tip.
void ExpectReadableRows(CSourceTypeFileView& view, const std::vector<fs::path>& files, const std::string& when)
{
    wxListCtrl* list = view.GetList();
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(files.size())) << when;
    EXPECT_GE(list->GetColumnWidth(0), list->GetClientSize().x - 1) << when;
    std::set<wxString> seen;
    for (long r = 0; r < list->GetItemCount(); ++r) {
        const wxString text = list->GetItemText(r);
        const std::wstring path = Utf8ToWide(files[static_cast<size_t>(r)].string());
        const std::wstring name = Utf8ToWide(files[static_cast<size_t>(r)].filename().string());
        EXPECT_TRUE(text.EndsWith(L"/" + name)) << when << ": " << text;
        EXPECT_LT(list->GetTextExtent(text).x, list->GetColumnWidth(0)) << when << ": " << text;
        EXPECT_TRUE(seen.insert(text).second) << when << ": two rows read " << text;
        EXPECT_EQ(view.RowTip(r), path) << when;
    }
    // The tip shows when the pointer rests on a row: the rows' own window
    // takes it (in its coordinates, which HitTest takes), not the list with
    // its column titles.
    wxPoint over(20, -1);
    for (int y = 0; y < list->GetClientSize().y && over.y < 0; ++y) {
        int flags = 0;
        if (list->HitTest(wxPoint(20, y), flags) == 1)
            over.y = y;
    }
    ASSERT_GE(over.y, 0) << when;
    wxWindow& rows = kmtest::ListMouseWindow(*list);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(over);
    motion.SetEventObject(&rows);
    rows.GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(rows.GetToolTipText().ToStdWstring(), Utf8ToWide(files[1].string())) << when;
}

TEST(NamesAndRoom, FileNamesStayWholeAndThePreviewGrowsWithTheWindow)
{
    const fs::path dir = FreshFolder("NamesAndRoom");
    const fs::path media = dir / "media";
    const fs::path holiday = media / "a rather long folder name for the summer holiday" / "holiday clips";
    const fs::path other = media / "another long folder name for the winter" / "more clips";
    const fixtures::ClipDesc small{.width = 160, .height = 120, .seconds = 0.3};
    const std::vector<fs::path> files = {
        fixtures::WriteClip(holiday / "first clip.mp4", small),
        fixtures::WriteClip(holiday / "second clip.mp4", small),
        fixtures::WriteClip(other / "first clip.mp4", small),
    };
    for (const fs::path& f : files)
        ASSERT_FALSE(f.empty());

    Program program;
    ASSERT_TRUE(program.started);
    program.frame->Show();
    kmtest::PumpFor(std::chrono::milliseconds(100));
    // A small window a user may make (the first window takes most of the screen).
    program.frame->SetSize(wxSize(700, 525));
    ASSERT_TRUE(kmtest::PumpUntil([&] { return program.frame->GetSize() == wxSize(700, 525); }));
    auto* view = program.Page<CSourceTypeFileView>(kPageFiles);
    ASSERT_NE(view, nullptr);
    DropFiles(*view, files);
    const Shown small700 = Look(program, *view);
    ExpectReadableRows(*view, files, "700x525");

    // Without a window manager nothing maximises: the frame then takes the
    // screen as a window manager would.
    program.frame->Maximize();
    kmtest::PumpFor(std::chrono::milliseconds(200));
    if (program.frame->GetSize() == wxSize(700, 525))
        program.frame->SetSize(wxDisplay(0u).GetClientArea());
    const Shown large = Look(program, *view);
    ASSERT_GT(large.client.x, small700.client.x + 200);
    ExpectReadableRows(*view, files, "maximised");
    for (size_t r = 0; r < files.size(); ++r)
        EXPECT_GT(large.rows[r].size(), small700.rows[r].size()) << "a wider column shows more of the folder";

    // The preview keeps its share of the window in both directions; in the
    // small window its row is raised to its least usable height.
    const auto share = [](int part, int whole) { return static_cast<double>(part) / whole; };
    EXPECT_NEAR(share(large.preview.x, large.client.x), share(small700.preview.x, small700.client.x), 0.03);
    EXPECT_NEAR(share(large.preview.y, large.client.y), 0.33, 0.03);
    EXPECT_GE(small700.preview.y, 120);
    EXPECT_GT(large.preview.x, small700.preview.x * 3 / 2);
    EXPECT_GT(large.preview.y, small700.preview.y * 3 / 2);
    EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "names-and-room-maximised"));
}

}  // namespace
