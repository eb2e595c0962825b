// The keys of New, Open, Save and Save As, pressed on the X server as the
// user presses them over the window. The pointer is moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "document/KestrelMediaDoc.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace {

using windowtest::WithProgram;

TEST(FrameKeysSerialTest, CtrlNOSAndShiftCtrlSGiveNewOpenSaveAndSaveAs)
{
    WithProgram([&](CMainFrame& frame) {
        CKestrelMediaDoc& doc = *CKestrelMediaApp::Get()->GetDocument();
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        wxListCtrl* list = files->GetList();
        wxUIActionSimulator sim;
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *list));

        const struct {
            const char* what;
            int key;
            int modifiers;
        } choosers[] = {{"Ctrl+O: Open", 'o', wxMOD_CONTROL},
                        {"Ctrl+S: Save of an untitled project", 's', wxMOD_CONTROL},
                        {"Shift+Ctrl+S: Save As", 's', wxMOD_CONTROL | wxMOD_SHIFT}};
        for (const auto& c : choosers) {
            SCOPED_TRACE(c.what);
            kmtest::ModalHook hook;
            hook.AnswerDialog("filedialog", wxID_CANCEL);
            sim.Char(c.key, c.modifiers);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 1; })) << "a chooser opens";
            EXPECT_EQ(hook.Pending(), 0) << "the project chooser";
        }

        // Ctrl+N on a changed project asks first; No gives a new project.
        doc.SetModifiedFlag(true);
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_NO);
        sim.Char('n', wxMOD_CONTROL);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 1 && !doc.IsModified(); })) << "Ctrl+N: New";
    });
}

}  // namespace
