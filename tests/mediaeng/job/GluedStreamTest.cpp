// Two recordings glued end to end with `cat`, the second's clock starting
// again from zero: the output holds both, one after the other, and says
// nothing false about the file's end.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include <algorithm>
#include <fstream>

namespace gluedstream {

using namespace jobtest;

struct GluedCase {
    const char* name;
    const char* kind;     // the recordings' extension
    const char* muxer;    // the output's
    const wchar_t* extension;
    bool pictures = false;  // the recordings are clips with pictures, and so is the output
};

std::ostream& operator<<(std::ostream& os, const GluedCase& c) { return os << c.name; }

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

fs::path Glue(const fs::path& dir, const GluedCase& c, double first, double second)
{
    const std::string kind = c.kind;
    fixtures::ClipDesc d;
    d.video = c.pictures;
    d.seconds = first;
    const fs::path a = fixtures::WriteClip(dir / ("a." + kind), d);
    d.seconds = second;
    const fs::path b = fixtures::WriteClip(dir / ("b." + kind), d);
    if (a.empty() || b.empty()) return {};
    const fs::path glued = dir / ("glued." + kind);
    std::ofstream out(glued, std::ios::binary);
    out << std::ifstream(a, std::ios::binary).rdbuf() << std::ifstream(b, std::ios::binary).rdbuf();
    return out ? glued : fs::path();
}

class GluedRecordings : public ::testing::TestWithParam<GluedCase> {};

TEST_P(GluedRecordings, AreConvertedOneAfterTheOther)
{
    const GluedCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = Glue(dir, c, 2.0, 3.0);
    ASSERT_FALSE(src.empty());
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    s.sources = {SourceOf(src)};
    s.output.muxer = c.muxer;
    s.output.extension = c.extension;
    s.output.video.enabled = c.pictures;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK) << Log(handler.Lines());
    const std::vector<fs::path> files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u) << Log(handler.Lines());
    const fixtures::MediaInfo m = fixtures::ReadMedia(files.front());
    ASSERT_TRUE(m.ok) << m.error;
    EXPECT_NEAR(m.audioDuration, 5.0, 0.1) << Log(handler.Lines());
    EXPECT_GT(fixtures::PeakLevelDb(files.front()), -30.0);
    if (c.pictures) {
        // The first recording's pictures, then the second's from its first;
        // the first's sound runs on past its last picture by less than a
        // frame, which that picture covers.
        EXPECT_NEAR(m.videoDuration, 5.0, 0.1);
        std::vector<int> shown = m.counters;
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        std::vector<int> want;
        for (int i = 0; i < 50; ++i) want.push_back(i);
        for (int i = 0; i < 75; ++i) want.push_back(i);
        EXPECT_EQ(shown, want);
        EXPECT_LE(m.counters.size(), want.size() + 1);
    }
    for (const auto& l : handler.Lines()) EXPECT_EQ(l.text.find(L"ends early"), std::wstring::npos) << WideToUtf8(l.text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GluedRecordings,
    ::testing::Values(GluedCase{"FlacToMp3", "flac", "mp3", L"mp3"}, GluedCase{"FlacToWav", "flac", "wav", L"wav"},
                      GluedCase{"FlacToM4a", "flac", "ipod", L"m4a"},
                      GluedCase{"TsToMp4", "ts", "mp4", L"mp4", true}),
    [](const ::testing::TestParamInfo<GluedCase>& info) { return std::string(info.param.name); });

}  // namespace gluedstream
