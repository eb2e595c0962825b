// A large photo chosen on the file list is read while the window goes on:
// the window handles its events and paints the busy sign meanwhile, then the
// photo itself.
#include "shell/views/FileViewFixture.h"
#include "wx/WxTestSupport.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "fixtures/StillFixtures.h"
#include "platform/Sync.h"
#include "player/Player.h"
#include "shell/views/SourceTypeFileViewPreview.h"
#include <atomic>
#include <wx/app.h>
#include <memory>

namespace {

using shelltest::FileViewTest;
namespace fs = std::filesystem;

TEST_F(FileViewTest, ALargePhotoIsReadWhileTheWindowAnswers)
{
    fixtures::StillDesc desc;
    desc.width = 4000;
    desc.height = 3000;
    desc.progressive = true;
    desc.ramp = true;  // grey from black at the left to white at the right
    const fs::path photo = fixtures::WriteStill(dir / "photo.jpg", desc);
    ASSERT_FALSE(photo.empty());
    auto* preview = dynamic_cast<CSourceTypeFileViewPreview*>(frame->FindGroup(kPageFiles)->pageWindows[2]);
    ASSERT_NE(preview, nullptr);
    CPreviewPlayerCtrl* ctrl = preview->GetPlayerCtrl();
    CPlayer* player = CPlayer::Instance();
    ASSERT_NE(player, nullptr);

    // The first read waits until the window has handled an event posted to
    // it once the read was due, and has painted.
    struct Probe {
        CEvent handled;
        std::atomic<bool> asked{false};
        bool pictureWhileReading = true;
    };
    auto probe = std::make_shared<Probe>();
    struct HookScope {
        CPlayer* player;
        ~HookScope() { player->SetBeforePictureRead(nullptr); }
    } scope{player};
    player->SetBeforePictureRead([probe, ctrl] {
        if (probe->asked.exchange(true))
            return;
        wxTheApp->CallAfter([probe, ctrl] {
            ctrl->Refresh(false);
            ctrl->Update();
            probe->pictureWhileReading = ctrl->ShownPicture().IsOk();
            EXPECT_TRUE(kmtest::SaveWindowPng(*ctrl, "photo-being-read"));
            probe->handled.Set();
        });
        probe->handled.Wait(120000);  // bounds a hang only
    });

    Drop({Utf8ToWide(photo.string())});
    view->GetList()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return ctrl->GetItem() == Files().GetAt(0); }));
    ctrl->SetSize(400, 300);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return probe->handled.IsSet(); }, std::chrono::seconds(120)));
    EXPECT_FALSE(probe->pictureWhileReading);

    ASSERT_TRUE(kmtest::PumpUntil([&] {
        ctrl->Refresh(false);
        return ctrl->ShownPicture().IsOk();
    }, std::chrono::seconds(120))) << WideToUtf8(player->PictureError(ctrl->GetItem()));
    // 4:3 in the 390 x 290 box of a picture (no strip).
    const wxImage& shown = ctrl->ShownPicture();
    EXPECT_NEAR(shown.GetWidth(), 387, 1);
    EXPECT_EQ(shown.GetHeight(), 290);
    for (double at : {0.25, 0.5, 0.75}) {
        const int x = static_cast<int>(at * shown.GetWidth());
        const wxColour c = kmtest::PixelAt(shown, x, shown.GetHeight() / 2);
        EXPECT_NEAR(c.Green(), at * 255, 24) << "at " << at;
        EXPECT_NEAR(c.Red(), c.Green(), 12);
        EXPECT_NEAR(c.Blue(), c.Green(), 12);
    }
    EXPECT_TRUE(kmtest::SaveWindowPng(*ctrl, "photo-read"));
}

}  // namespace
