// A split of a large MPEG-TS, whose length the demuxer takes from its last
// packets, plans its parts without reading the whole file first: the run
// reads the file about once, and the parts still hold every picture of its
// content, a gap of its clock cut.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/IrregularSourceFixtures.h"
#include "mediaeng/job/settings/JobOperations.h"
#include "mediaeng/job/source/ReadMeter.h"
#include <algorithm>

namespace splitreads {

using namespace jobtest;

struct ReadCase {
    const char* name;
    double jump;  // seconds the clock jumps forward mid-file (0: none)
    bool copy;
    mediaeng::job::CSplitSettings split;
    // The bytes, in shares of the file, the split may read beyond a whole
    // conversion: each part's opening, and the sound read past a copied
    // part's end; a converted part that starts after a gap reads its way
    // there from the start, where its reader meets the gap.
    double extra;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

// The bytes a run of settings reads from its source.
int64_t BytesRead(const mediaeng::job::CJobSettings& s, CRecordingHandler* log = nullptr)
{
    CRecordingHandler ignored;
    mediaeng::job::CReadMeter meter;
    RunBatch(s, log ? *log : ignored);
    return meter.Bytes();
}

class SplitReadsOnce : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SplitReadsOnce, PartsHoldTheContentFromAboutOneRead)
{
    const ReadCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = fixtures::WriteLargeTs(dir, c.jump);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    const double size = double(fs::file_size(src));
    ASSERT_GT(size, 12e6);  // the fixture is as large as it claims

    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    s.sources = {SourceOf(src)};
    s.operations.split = c.split;
    s.operations.streamCopy = c.copy;
    if (!c.copy) s.output.video.resize = L"160x90";  // the parts' size is not what is measured
    // The same file converted whole, in one piece, is read once.
    mediaeng::job::CJobSettings whole = s;
    whole.operations.split.use = false;
    whole.output.naming.destinationFolder = Utf8ToWide((dir / "whole").string());
    const int64_t once = BytesRead(whole);
    CRecordingHandler handler;
    const int64_t read = BytesRead(s, &handler);
    // Planning the parts reads little of the file: a first read of it all
    // to find its length would add a whole file's bytes.
    EXPECT_LE(double(read), double(once) + c.extra * size) << read << " bytes read, " << once << " whole, of " << size;

    const std::vector<fs::path> files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 2u) << Log(handler.Lines());
    std::vector<int> shown;
    double length = 0;
    for (const fs::path& f : files) {
        const fixtures::MediaInfo m = fixtures::ReadMedia(f);
        ASSERT_TRUE(m.ok) << f << ": " << m.error;
        std::vector<int> part = m.counters;
        while (part.size() > 1 && part[0] == part[1]) part.erase(part.begin());
        shown.insert(shown.end(), part.begin(), part.end());
        length += m.videoDuration;
    }
    std::vector<int> want(size_t(fixtures::kLargeTsSeconds * 25));
    for (size_t i = 0; i < want.size(); ++i) want[i] = int(i % 256);  // the counter has 8 bits
    // A copy is cut at keyframes: the picture at a seam may close one part and open the next.
    if (c.copy) shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_EQ(shown, want);
    EXPECT_NEAR(length, fixtures::kLargeTsSeconds, 0.2);
    for (const auto& l : handler.Lines()) EXPECT_EQ(l.text.find(L"ends early"), std::wstring::npos) << Log(handler.Lines());
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SplitReadsOnce,
    ::testing::Values(ReadCase{"CopiedInTwo", 0, true, {true, mediaeng::job::kSplitByCount, 2, 10, 700, 0, false}, 0.9},
                      ReadCase{"ConvertedInTwoAcrossAGap", 300, false,
                               {true, mediaeng::job::kSplitByCount, 2, 10, 700, 0, false}, 1.5},
                      ReadCase{"ConvertedBy6sAcrossAGap", 300, false,
                               {true, mediaeng::job::kSplitByTime, 2, 6, 700, 0, true}, 1.5}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace splitreads
