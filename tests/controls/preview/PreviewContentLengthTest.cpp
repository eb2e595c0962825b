// The preview's seek bar spans the content of a source whose clock jumped
// forward by 300 s, not the clock's 302 s: the thumb stands where the shown
// time lies within the content, and a press on the bar seeks to the content
// time under it.
#include "controls/preview/PreviewGeometry.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "fixtures/IrregularSourceFixtures.h"
#include "fixtures/TestEnvironment.h"
#include "model/source/KMFile.h"
#include "platform/PathText.h"
#include "player/Player.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace previewlength {

namespace fs = std::filesystem;

// The player's posts run on the window thread, as the program's do.
class WindowPoster : public IUiPoster {
public:
    void Post(std::function<void()> task) override { wxTheApp->CallAfter(std::move(task)); }
};

constexpr int64_t kSecond = 10000000;

TEST(PreviewContentLength, TheSeekBarSpansTheContentOfAJumpingClock)
{
    const fs::path dir = kmtest::TestDir() / "preview-length";
    fs::create_directories(dir);
    const fs::path file = fixtures::WriteClockJumpTs(dir, 300.0);
    ASSERT_FALSE(file.empty());
    CKMFilePtr entry = CKMFile::Create(WideFromPath(file), 0);
    ASSERT_EQ(entry->OpenMediaSource(WideFromPath(file)), S_OK);

    WindowPoster poster;
    CPlayer player(poster);
    CPlayer::SetInstance(&player);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(440, 340));
    auto* panel = new wxPanel(frame);
    auto* preview = new CPreviewPlayerCtrl;
    ASSERT_TRUE(preview->Create(panel));
    preview->SetSize(0, 0, 400, 300);
    frame->Show();
    preview->SetItem(entry.get());
    // The still shown as the entry comes is read by a graph of the source.
    ASSERT_TRUE(kmtest::PumpUntil([&] {
        preview->Refresh(false);
        preview->Update();
        return preview->HasShownPicture();
    }));

    const SeekTrack track = preview->Track();
    ASSERT_GT(track.length, 100);
    entry->m_currentPosition = kSecond * 3 / 2;
    // The content lasts 2 s and a picture (25 fps).
    const int thumb = preview->ThumbRect().x - 1;
    EXPECT_GE(thumb, ThumbX(track, kSecond * 3 / 2, kSecond * 21 / 10)) << "1.5 s of 2 s of content";
    EXPECT_LE(thumb, ThumbX(track, kSecond * 3 / 2, kSecond * 19 / 10)) << "1.5 s of 2 s of content";

    // A press and release on the bar a quarter from its right end.
    const wxPoint at(track.x0 + track.length * 3 / 4, 300 - 15);
    kmtest::SendMouse(*preview, wxEVT_LEFT_DOWN, at, true);
    kmtest::SendMouse(*preview, wxEVT_LEFT_UP, at);
    EXPECT_NEAR(double(entry->m_currentPosition) / kSecond, 1.5, 0.1);
    EXPECT_LE(entry->m_currentPosition, 2 * kSecond);

    preview->SetItem(nullptr);
    delete frame;
    CPlayer::SetInstance(nullptr);
}

}  // namespace previewlength
