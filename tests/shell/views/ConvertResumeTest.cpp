// A held run that goes on is the same run: Start after Pause keeps what the
// log and the bar told of it.
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "controls/convert/ConvertProgressCtrl.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "document/KestrelMediaDoc.h"
#include "model/job/RunManager.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include <gtest/gtest.h>

namespace {

TEST(ConvertResume, StartAfterPauseKeepsTheLogAndTheBar)
{
    using namespace KM::Cmd;
    CKestrelMediaApp app;
    ASSERT_TRUE(shelltest::StartProgram(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CConvertView*>(frame->FindMainView(kPageConversion));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(shelltest::AddClipToConvert(*app.GetDocument()->GetProject(),
                                             shelltest::TestFolder("ConvertResume")).empty());
    // The scope lives to the end of the test, covering pause, resume and the final stop.
    shelltest::FakeRunnerScope runner;
    CKestrelMediaDoc& doc = *app.GetDocument();
    // The whole log text is read on each call, since lines reach the log while events are pumped.
    const auto logHas = [&](const wxString& text) { return view->GetLog()->GetValue().Contains(text); };

    ASSERT_TRUE(frame->DispatchCommand(StartConversionFromRibbon));
    ASSERT_EQ(doc.GetRunState(), CRunManager::kRunning);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return logHas("Conversion started on"); })) << view->GetLog()->GetValue();
    // The bar is set by hand, so the check below can show that resuming does not reset it.
    view->SetProgressPos(40);  // the run had gone some way
    ASSERT_TRUE(frame->DispatchCommand(ConversionPause));
    ASSERT_EQ(doc.GetRunState(), CRunManager::kPaused);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return logHas("Conversion paused."); }));

    // The same Start command used while paused goes on with the held run instead of beginning a
    // new one.
    ASSERT_TRUE(frame->DispatchCommand(ConversionStart));
    EXPECT_EQ(doc.GetRunState(), CRunManager::kRunning);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return logHas("Conversion resumed."); })) << view->GetLog()->GetValue();
    const wxString log = view->GetLog()->GetValue();
    EXPECT_TRUE(log.Contains("Conversion started on")) << log;
    EXPECT_TRUE(log.Contains("Conversion paused.")) << log;
    // Find gives each line's first position; paused coming before resumed, with started still
    // there, shows the log was added to and not cleared.
    EXPECT_LT(log.Find("Conversion paused."), log.Find("Conversion resumed.")) << log;
    EXPECT_EQ(view->GetProgress()->m_nPos, 40);

    // The run is stopped before the program ends, so shutdown starts from an idle document.
    doc.StopConversion();
    shelltest::StopProgram(app);
}

}  // namespace
