// A disc's titles: the name the log gives them is the lists' own, and their
// outputs are named after the disc as a folder's and an image's alike.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/job/source/JobInput.h"
#include "platform/DiscTitleName.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <fstream>

namespace {

using namespace jobtest;

// movie.iso and a folder "My.Movie" (chosen as itself or as its VIDEO_TS) give
// their title 3 the same kind of name: the disc's name without an image's
// ending, then "_title3".
TEST(DiscTitleNaming, TitlesOfAnImageAndOfAFolderWithADotAreNamedAlike)
{
    const fs::path dir = TestFolder();
    std::ofstream(dir / "movie.iso") << "not read here";
    fs::create_directories(dir / "My.Movie" / "VIDEO_TS");
    const struct {
        fs::path disc;
        const char* expected;
    } cases[] = {
        {dir / "movie.iso", "movie_title3.avi"},
        {dir / "My.Movie", "My.Movie_title3.avi"},
        {dir / "My.Movie" / "VIDEO_TS", "My.Movie_title3.avi"},
        {dir / "My.Movie" / "VIDEO_TS" / "", "My.Movie_title3.avi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disc.string());
        const fs::path title = mediaeng::MakeDvdTitlePath(c.disc.string(), 3);
        mediaeng::job::CNamingSettings s;
        s.destinationFolder = WideFromPath(dir / "out");
        mediaeng::job::COutputNamer namer(s, L"avi", 0);
        EXPECT_EQ(namer.MakeName(mediaeng::job::NamingPathOf(title), 0).filename().string(), c.expected);
    }
}

// The log names a title by the lists' rule (model/source's ShownSourceName
// is the same function): titles count from 1, with at most three digits.
TEST(DiscTitleNaming, TheLogNamesATitleAsTheListsDo)
{
    const wchar_t* names[] = {L"dvdtitle:2:/m/disc.iso", L"dvdtitle:0:/m/disc.iso", L"dvdtitle:1234:/m/d",
                              L"dvdtitle:7:/m/My Disc/VIDEO_TS", L"/m/plain.mp4"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(WideToUtf8(name));
        CRecordingHandler handler;
        mediaeng::job::CJobMessages(&handler).FileStart(name);
        const auto lines = handler.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, L"Converting " + ShownDiscTitleName(name));
    }
    EXPECT_EQ(ShownDiscTitleName(L"dvdtitle:2:/m/disc.iso"), DiscTitleName(L"/m/disc.iso", 2));
    EXPECT_EQ(ShownDiscTitleName(L"dvdtitle:0:/m/disc.iso"), L"dvdtitle:0:/m/disc.iso");
}

}  // namespace
