// Files added to the list in the window: the rows are there at once and the
// files are read afterwards, while the window's loop runs; the line under
// the list tells how far it has come and stops it.
#include "shell/views/FileViewFixture.h"
#include "fixtures/MediaFixtures.h"
#include "platform/PathText.h"
#include "controls/ids/CommandIds.h"
#include "model/source/SourceShell.h"
#include "shell/ShellTestSupport.h"
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using shelltest::FileViewTest;

fs::path WriteNoMedia(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) & 0xFF));
    return path;
}

class FileListAdd : public FileViewTest {
protected:
    // A clip, a file no reader takes, another clip: dropped, no event handled yet.
    void DropThree()
    {
        const fs::path a = fixtures::WriteClip(dir / "a.mp4"), c = fixtures::WriteClip(dir / "c.mp4");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(c.empty());
        Drop({WideFromPath(a), WideFromPath(WriteNoMedia(dir / "b.mp4")), WideFromPath(c)});
    }
    bool Red(long row) const { return view->GetList()->GetItemTextColour(row) == wxColour(192, 0, 0); }
    // One idle turn of the window's loop as the list sees it, nothing else
    // run: whether the list asked for another.
    bool Turn()
    {
        wxIdleEvent idle;
        view->ProcessWindowEvent(idle);
        return idle.MoreRequested();
    }
    // Every row is the project's entry at its place, and every entry has one.
    void ExpectRowsMatchEntries()
    {
        wxListCtrl* list = view->GetList();
        ASSERT_EQ(static_cast<uint32_t>(list->GetItemCount()), Files().GetCount());
        for (long row = 0; row < list->GetItemCount(); ++row)
            EXPECT_EQ(view->EntryAt(row), Files().GetAt(static_cast<uint32_t>(row))) << row;
    }
};

// A long add never holds the window: its rows go in a few at a time, one
// idle turn each, and the line counts the whole add meanwhile.
TEST_F(FileListAdd, RowsGoInTurnByTurn)
{
    view->SetRowsPerTurn(2);
    Drop(Clips(7));
    wxListCtrl* list = view->GetList();
    struct Step {
        long rows;
        bool more;
    };
    EXPECT_EQ(list->GetItemCount(), 2);
    for (const Step& step : {Step{4, true}, Step{6, true}, Step{7, false}}) {
        ExpectRowsMatchEntries();
        EXPECT_TRUE(view->IsReadingFacts());
        EXPECT_EQ(view->ReadingText(), L"Reading the new files: 0 of 7");
        EXPECT_EQ(Turn(), step.more) << step.rows;
        EXPECT_EQ(list->GetItemCount(), step.rows);
    }
    ExpectRowsMatchEntries();
    EXPECT_FALSE(Turn());
    EXPECT_EQ(list->GetItemCount(), 7);
    ASSERT_TRUE(AwaitFacts());
    for (long row = 0; row < 7; ++row) EXPECT_TRUE(Red(row)) << row;
    EXPECT_EQ(view->ReadingText(), L"");
}

// While the loop runs an add, the project has an entry only for a listed
// row, and no file is read before its row is in, whatever the worker's pace.
TEST_F(FileListAdd, RowsComeBeforeTheirFacts)
{
    view->SetRowsPerTurn(1);
    Drop(Clips(6));
    bool unlisted = false;
    ASSERT_TRUE(kmtest::PumpUntil([&] {
        if (static_cast<uint32_t>(view->GetList()->GetItemCount()) != Files().GetCount()) unlisted = true;
        return !view->IsReadingFacts();
    }));
    EXPECT_FALSE(unlisted);
    ASSERT_EQ(Files().GetCount(), 6u);
    ExpectRowsMatchEntries();
    for (uint32_t i = 0; i < Files().GetCount(); ++i) EXPECT_FALSE(Files().GetAt(i)->m_openError.empty()) << i;
}

// The open dialog's choice is listed as a drop is: a turn at a time, each
// entry made as its row goes in, the first new row picked.
TEST_F(FileListAdd, TheOpenDialogsFilesGoInTurnByTurn)
{
    shelltest::ScriptedFileBrowser browser;
    view->SetRowsPerTurn(2);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::AddFiles));  // cancelled: nothing
    EXPECT_EQ(view->GetList()->GetItemCount(), 0);
    EXPECT_FALSE(view->IsAddingRows());
    browser.chosen = Clips(7);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::AddFiles));
    EXPECT_EQ(view->GetList()->GetItemCount(), 2);
    ExpectRowsMatchEntries();
    EXPECT_TRUE(view->IsAddingRows());
    EXPECT_EQ(view->ReadingText(), L"Reading the new files: 0 of 7");
    EXPECT_EQ(view->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    while (Turn()) {
    }
    EXPECT_EQ(view->GetList()->GetItemCount(), 7);
    ExpectRowsMatchEntries();
    EXPECT_EQ(Files().GetAt(6)->m_fileName, browser.chosen[6]);
    EXPECT_TRUE(app.GetDocument()->IsModified());
}

// A new width fits the names in sight at once and the others a turn at a
// time: measuring every name of a long list at once held the window.
TEST_F(FileListAdd, ANewWidthFitsTheRowsInSightAtOnceAndTheRestInTurns)
{
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4");
    ASSERT_FALSE(clip.empty());
    // The folder is what a narrow column cuts.
    const fs::path folder = dir / std::string(60, 'f');
    fs::create_directories(folder);
    std::vector<std::wstring> paths;
    for (int i = 0; i < 60; ++i) {
        const fs::path copy = folder / (std::to_string(i) + ".mp4");
        fs::copy_file(clip, copy);
        paths.push_back(WideFromPath(copy));
    }
    Drop(paths);
    ASSERT_TRUE(AwaitFacts());
    while (Turn()) {
    }
    wxListCtrl* list = view->GetList();
    const long last = list->GetItemCount() - 1;
    ASSERT_EQ(last, 59);
    ASSERT_LT(list->GetCountPerPage() + 1, last);
    std::vector<wxString> wide;
    for (long row = 0; row <= last; ++row) wide.push_back(list->GetItemText(row));
    // Each name is cut shorter in half the width.
    const auto refitted = [&](long row) { return list->GetItemText(row) != wide[size_t(row)]; };
    view->SetRowsPerTurn(5);
    list->SetSize(wxSize(list->GetSize().x / 2, list->GetSize().y));
    EXPECT_TRUE(refitted(list->GetTopItem()));
    EXPECT_FALSE(refitted(last));
    EXPECT_TRUE(view->IsFittingRows());
    int turns = 0;
    while (Turn()) ++turns;
    EXPECT_GE(turns, 10);
    EXPECT_FALSE(view->IsFittingRows());
    for (long row = 0; row <= last; ++row) EXPECT_TRUE(refitted(row)) << row;
}

// Stop in the middle of an add: no more rows go in and the entries still
// without one leave the project, so the list and the project agree.
TEST_F(FileListAdd, AStopWhileRowsGoInKeepsTheListAndTheProjectTheSame)
{
    view->SetRowsPerTurn(2);
    Drop(Clips(7));
    ASSERT_TRUE(Turn());
    ASSERT_EQ(view->GetList()->GetItemCount(), 4);
    view->StopReadingFacts();
    EXPECT_FALSE(view->IsReadingFacts());
    EXPECT_FALSE(view->IsAddingRows());
    EXPECT_EQ(view->ReadingText(), L"");
    ExpectRowsMatchEntries();
    EXPECT_EQ(Files().GetCount(), 4u);
    EXPECT_FALSE(Turn());
    ASSERT_TRUE(AwaitFacts());
    EXPECT_EQ(view->GetList()->GetItemCount(), 4);
    ExpectRowsMatchEntries();
    EXPECT_TRUE(app.GetDocument()->IsModified());
}

TEST_F(FileListAdd, RowsComeAtOnceAndTheirFactsWhileTheWindowRuns)
{
    ASSERT_NO_FATAL_FAILURE(DropThree());
    wxListCtrl* list = view->GetList();
    // The drop has returned without reading a file: every row is there by
    // name, none marked, and the line says what is under way.
    ASSERT_EQ(list->GetItemCount(), 3);
    for (long row = 0; row < 3; ++row) {
        EXPECT_EQ(0, view->EntryAt(row)->m_infoRead) << row;
        EXPECT_FALSE(Red(row)) << row;
    }
    EXPECT_TRUE(view->IsReadingFacts());
    EXPECT_EQ(view->ReadingText(), L"Reading the new files: 0 of 3");

    ASSERT_TRUE(AwaitFacts());
    // Each row keeps the facts it shows, not its file open.
    for (long row : {0L, 2L}) {
        EXPECT_EQ(1, view->EntryAt(row)->m_infoRead) << row;
        EXPECT_GT(view->EntryAt(row)->m_duration, 0) << row;
        EXPECT_FALSE(view->EntryAt(row)->HasOwnSource()) << row;
    }
    EXPECT_FALSE(Red(0));
    EXPECT_TRUE(Red(1));
    EXPECT_FALSE(view->EntryAt(1)->m_openError.empty());
    EXPECT_FALSE(Red(2));
    EXPECT_EQ(view->ReadingText(), L"");
}

// A stop keeps every row, and each entry is either read or untouched: the
// untouched are opened when they are picked, as a loaded project's are.
TEST_F(FileListAdd, AStoppedAddKeepsEveryRowAndAnUnreadFileOpensWhenPicked)
{
    ASSERT_NO_FATAL_FAILURE(DropThree());
    view->StopReadingFacts();
    EXPECT_FALSE(view->IsReadingFacts());
    EXPECT_EQ(view->ReadingText(), L"");
    // What the worker had read by then is dropped with the stop.
    kmtest::PumpFor(std::chrono::milliseconds(50));
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 3);
    ASSERT_EQ(Files().GetCount(), 3u);
    for (long row = 0; row < 3; ++row) {
        EXPECT_EQ(view->EntryAt(row), Files().GetAt(static_cast<uint32_t>(row)));
        EXPECT_EQ(0, view->EntryAt(row)->m_infoRead) << row;
        EXPECT_FALSE(Red(row)) << row;
    }
    list->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == Files().GetAt(2); }));
    EXPECT_EQ(1, Files().GetAt(2)->m_infoRead);
}

// A row whose facts were read opens its file when it is picked, for the
// preview and the properties, and only the picked one.
TEST_F(FileListAdd, APickedRowOpensItsFileAndTheOthersStayClosed)
{
    ASSERT_NO_FATAL_FAILURE(DropThree());
    ASSERT_TRUE(AwaitFacts());
    wxListCtrl* list = view->GetList();
    list->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == Files().GetAt(2); }));
    EXPECT_TRUE(Files().GetAt(2)->HasOwnSource());
    EXPECT_FALSE(Files().GetAt(0)->HasOwnSource());
}

}  // namespace

// A tab switch back to the list keeps its rows as they stand, and an add
// under way goes on in turns: listing every file anew at each switch held
// the window for seconds with a long list.
TEST_F(FileListAdd, APageShownAgainKeepsItsRowsAndTheAddsTurns)
{
    view->SetRowsPerTurn(2);
    Drop(Clips(7));
    ASSERT_TRUE(Turn());
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 4);
    list->SetItemText(0, "shown before the switch");
    CBaseView::SetPageSwitching(true);
    view->OnInitialUpdate();
    CBaseView::SetPageSwitching(false);
    EXPECT_EQ(list->GetItemText(0), "shown before the switch");
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_TRUE(view->IsAddingRows());
    ExpectRowsMatchEntries();
    while (Turn()) {
    }
    EXPECT_EQ(list->GetItemCount(), 7);
    ExpectRowsMatchEntries();
}
