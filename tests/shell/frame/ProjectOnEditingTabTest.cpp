// A project opened while the Editing tab is shown is shown there at once:
// its files fill the ribbon's file choice and the first is the current file.
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include "model/project/Project.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include <gtest/gtest.h>
#include <wx/choice.h>

namespace {

TEST(ProjectOnEditingTab, AnOpenedProjectFillsTheFileChoice)
{
    // The program is started here without a fixture, so it is stopped at the end of the body.
    CKestrelMediaApp app;
    ASSERT_TRUE(shelltest::StartProgram(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    const auto dir = shelltest::TestFolder("ProjectOnEditingTab");
    const auto clip = fixtures::WriteClip(dir / "clip.mp4");
    ASSERT_FALSE(clip.empty());
    // A project holding one real clip is saved, then replaced by an empty one; the loop runs for
    // 50 ms so the new project's notices pass before the tab changes.
    const std::wstring saved = Utf8ToWide((dir / "two.km").string());
    CKestrelMediaDoc& doc = *app.GetDocument();
    doc.GetProject()->InputFiles().AddFile(Utf8ToWide(clip.string()));
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    doc.OnNewDocument();
    kmtest::PumpFor(std::chrono::milliseconds(50));  // the new project's notices

    // The Editing tab is shown and its page waited for; the file choice starts empty.
    frame->GetRibbon()->SetActiveCategory(frame->GetCategory(kCategoryEditing));
    ASSERT_EQ(frame->ActiveCategoryPosition(), kCategoryEditing);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->ShownGroup() && frame->ShownGroup()->kind == kPageEditing; }));
    EXPECT_EQ(frame->GetFileCombo()->GetCount(), 0u);

    // Opening the saved project while Editing is shown must make its first file current; on a
    // timeout the failure message gives how many entries the choice holds.
    ASSERT_TRUE(app.OpenProject(saved));
    ASSERT_TRUE(kmtest::PumpUntil([&] { return doc.GetCurrentFile() != nullptr; }))
        << "file choice holds " << frame->GetFileCombo()->GetCount();
    // The choice holds the project's one file, selected, and the Editing tab stays active.
    EXPECT_EQ(frame->GetFileCombo()->GetCount(), 1u);
    EXPECT_EQ(frame->GetFileCombo()->GetSelection(), 0);
    EXPECT_EQ(doc.GetCurrentFile(), doc.GetProject()->InputFiles().GetAt(0));
    EXPECT_EQ(frame->ActiveCategoryPosition(), kCategoryEditing);
    shelltest::StopProgram(app);
}

}  // namespace
