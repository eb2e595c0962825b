// The properties of a still picture tell no bitrate: it plays for no time.
// A clip's properties still do.
#include "controls/grid/PropertiesCtrl.h"
#include "engine/EngineInit.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/StillFixtures.h"
#include "model/source/KMFile.h"
#include "platform/ClassRegistry.h"
#include "platform/PathText.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

// True if any row, category or not, carries the label.
bool HasRow(CPropertiesCtrl& grid, const wxString& label)
{
    for (auto it = grid.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == label)
            return true;
    return false;
}

TEST(StillFacts, APictureShowsNoBitrateAClipDoes)
{
    CoInitialize();
    const auto dir = kmtest::TestDir();
    // A 1600 by 1200 progressive picture is written as the still case.
    fixtures::StillDesc big;
    big.width = 1600;
    big.height = 1200;
    big.progressive = true;
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool bitrate;
    } const cases[] = {
        {"picture", fixtures::WriteStill(dir / "still-facts.jpg", big), false},
        {"clip", fixtures::WriteClip(dir / "still-facts.mp4"), true},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "facts", wxDefaultPosition, wxSize(360, 480));
    auto* grid = new CPropertiesCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(340, 460));
    frame->Show();
    // One grid serves both cases; the source is cleared after each so the next case starts from no
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        CKMFilePtr entry = CKMFile::Create(WideFromPath(c.file), 0);
        ASSERT_EQ(entry->OpenMediaSource(WideFromPath(c.file)), S_OK);
        grid->SetSource(entry.get());
        EXPECT_TRUE(HasRow(*grid, "General"));
        // The General category shows for both cases, and the Bitrate row only for the clip.
        EXPECT_EQ(HasRow(*grid, "Bitrate"), c.bitrate);
        grid->SetSource(nullptr);
    }
    delete frame;
}

}  // namespace
