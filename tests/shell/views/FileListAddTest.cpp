// Files added to the list in the window: the rows are there at once and the
// files are read afterwards, while the window's loop runs; the line under
// the list tells how far it has come and stops it.
#include "shell/views/FileViewFixture.h"
#include "fixtures/MediaFixtures.h"
#include "platform/PathText.h"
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
};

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
