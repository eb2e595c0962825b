// Pictures taken by time from MPEG program streams shorter than a second.
#include "JobTestUtil.h"
#include "fixtures/LongGopFixtures.h"
#include "fixtures/ShortProgramStreamFixtures.h"

namespace shortps {

using namespace jobtest;

// The parameter is the container's file extension with its dot; the instantiation names each case
// by skipping the dot, so ".mpg" runs as "mpg".
class ShortProgramStream : public ::testing::TestWithParam<const char*> {};

// A picture a second gives the one at 0 s: the clip's first picture.
TEST_P(ShortProgramStream, PictureAtTheStartIsItsFirstPicture)
{
    const fs::path dir = TestFolder();
    std::string error;
    // An empty path means the fixture could not write the clip, and error then holds its reason
    // for the assertion's message.
    const fs::path clip = fixtures::WriteShortProgramStream(dir / (std::string("short") + GetParam()), &error);
    ASSERT_FALSE(clip.empty()) << error;
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(clip, fixtures::kShortProgramStreamSeconds)};
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, false};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    EXPECT_EQ(handler.Count(MSGF_ERROR), 0);
    // No line of the log may carry the error or warning flag; each offending line prints its own
    // text.
    for (const auto& line : handler.Lines())
        EXPECT_EQ(line.flags & (MSGF_ERROR | MSGF_WARNING), 0u) << WideToUtf8(line.text);
    const auto files = FilesIn(dir / "out");
    // A clip shorter than a second gives exactly one picture.
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_EQ(info.counters.size(), 1u);
    // The expected counter is read from the clip itself, as the one shown at 0 s, rather than
    // fixed in the test.
    EXPECT_EQ(info.counters[0], fixtures::CounterShownAt(fixtures::ShownPictures(clip), 0.0));
}

INSTANTIATE_TEST_SUITE_P(Containers, ShortProgramStream, ::testing::Values(".mpg", ".vob"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param + 1); });

}  // namespace shortps
