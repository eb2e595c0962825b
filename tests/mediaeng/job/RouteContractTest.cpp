// The route contract of a run: which route makes each work item, the sink
// that alone places, records and says a file, and the runner that turns an
// item's outcome into the ledger and the log.
#include "JobTestUtil.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/story/RunLedger.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/run/RoutePlan.h"
#include "mediaeng/job/output/OutputChecks.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "platform/HiddenSibling.h"
#include <fstream>
#include <unistd.h>

namespace {

using namespace jobtest;
using mediaeng::job::CJobSettings;
using mediaeng::job::CJobSource;
using mediaeng::job::ERouteKind;

// One row of the plan table: name labels the trace, set changes the four sources' settings,
// sideBySide is what RunsSideBySide must answer, and items lists each planned item's route with
// the indexes of the sources it takes, in plan order.
struct PlanRow {
    const char* name;
    std::function<void(CJobSettings&)> set;
    bool sideBySide;
    std::vector<std::pair<ERouteKind, std::vector<size_t>>> items;
};

// Four sources, the second a still shown as a clip.
CJobSettings FourSources()
{
    CJobSettings s;
    for (int i = 0; i < 4; ++i) s.sources.push_back(SourceOf(NumberedName("/media/in", i, ".mp4")));
    // Making source 1 a still is what leaves item 1 on the transcode route in the split row while
    // the three clips split.
    s.sources[1].virtualVideo = true;
    return s;
}

TEST(RouteContract, EachItemOfTheRunGoesByTheRouteItsSettingsMean)
{
    using K = ERouteKind;
    // In the marked row, sources 1 and 3 become one join placed where source 1 stands, so the plan
    // has three items rather than four; a plain join row instead gives one item holding all four
    // indexes.
    const PlanRow rows[] = {
        {"plain", [](CJobSettings&) {}, true, {{K::kTranscode, {0}}, {K::kTranscode, {1}}, {K::kTranscode, {2}}, {K::kTranscode, {3}}}},
        {"pictures win over a split", [](CJobSettings& s) { SetPictureOutput(s); s.operations.split.use = true; }, true,
         {{K::kPictures, {0}}, {K::kPictures, {1}}, {K::kPictures, {2}}, {K::kPictures, {3}}}},
        {"stream copy", [](CJobSettings& s) { s.operations.streamCopy = true; }, false,
         {{K::kStreamCopy, {0}}, {K::kStreamCopy, {1}}, {K::kStreamCopy, {2}}, {K::kStreamCopy, {3}}}},
        {"split leaves a still whole", [](CJobSettings& s) { s.operations.split.use = true; }, false,
         {{K::kSplit, {0}}, {K::kTranscode, {1}}, {K::kSplit, {2}}, {K::kSplit, {3}}}},
        {"join of all", [](CJobSettings& s) { s.operations.join.use = true; }, false, {{K::kJoin, {0, 1, 2, 3}}}},
        {"marked titles joined in the first one's place",
         [](CJobSettings& s) { s.sources[1].addToJoin = s.sources[3].addToJoin = true; }, false,
         {{K::kTranscode, {0}}, {K::kJoin, {1, 3}}, {K::kTranscode, {2}}}},
    };
    for (const PlanRow& row : rows) {
        SCOPED_TRACE(row.name);
        CJobSettings s = FourSources();
        row.set(s);
        // In this table only the plain and picture rows run their items side by side; stream copy,
        // split and both joins do not.
        EXPECT_EQ(mediaeng::job::RunsSideBySide(s), row.sideBySide);
        std::vector<std::pair<ERouteKind, std::vector<size_t>>> got;
        // Only kind and members are compared, so other fields of a planned item never fail this
        // check.
        for (const auto& item : mediaeng::job::PlanRoutes(s)) got.emplace_back(item.kind, item.members);
        EXPECT_EQ(got, row.items);
    }
    // Default settings hold no sources, so a join asks for nothing and the plan must come back
    // with no item at all.
    CJobSettings none;
    none.operations.join.use = true;
    EXPECT_TRUE(mediaeng::job::PlanRoutes(none).empty()) << "a join of nothing writes nothing";
}

// The sink places a file only when it holds something, never over a file
// the user has, and says it with its sources: the first "Saved", the others
// joined into it.
TEST(RouteContract, TheSinkPlacesSaysAndRecordsOnlyAFileThatHoldsSomething)
{
    const fs::path dir = TestFolder();
    CJobSettings s;
    for (int i = 0; i < 2; ++i) s.sources.push_back(SourceOf(dir / NumberedName("in", i, ".png")));
    // With overwrite off, a name already on disk must be left alone and another name found.
    s.output.naming.overwrite = false;
    s.output.extension = L"png";
    mediaeng::job::CRunLedger ledger(s);
    mediaeng::job::COutputSink sink(s, ledger, 0);
    mediaeng::job::COutputNamer& namer = sink.Namer(L"png", false);

    std::string error;
    fs::path target = dir / "empty.png";
    // No bytes: WriteFile must fail, set the error to the empty-output text, and leave no hidden
    // file behind.
    EXPECT_FALSE(sink.WriteFile("", target, namer, error));
    EXPECT_EQ(error, mediaeng::EngineTextUtf8(mediaeng::text::kOutputEmpty));
    EXPECT_TRUE(FilesIn(dir).empty()) << "nothing placed, no hidden file left";

    std::ofstream(dir / "taken.png") << "the user's";
    target = dir / "taken.png";
    // target is passed by reference: when the name is taken, the sink writes the name it actually
    // used back into it, which the next checks read.
    const mediaeng::job::CPlacedFile placed = sink.WriteFile("picture", target, namer, error);
    ASSERT_TRUE(placed) << error;
    EXPECT_NE(target, dir / "taken.png");
    EXPECT_EQ(Bytes(dir / "taken.png"), "the user's");
    EXPECT_EQ(Bytes(target), "picture");
    // The hidden file the bytes went through must be gone after the file is placed.
    EXPECT_EQ(HiddenFiles(dir), 0);

    std::vector<std::tuple<std::wstring, std::wstring, bool>> said;
    mediaeng::job::CRouteLines lines;
    lines.said = [&](const std::wstring& src, const std::wstring& out, bool joined) { said.emplace_back(src, out, joined); };
    // Members {1, 0} are said in that order: the first listed source gets the not-joined flag,
    // every later one is reported as joined into the same output path.
    sink.Kept(lines, {1, 0}, placed);
    const std::wstring out = Utf8ToWide(target.string());
    EXPECT_EQ(said, (std::vector<std::tuple<std::wstring, std::wstring, bool>>{{s.sources[1].path, out, false},
                                                                               {s.sources[0].path, out, true}}));
    EXPECT_EQ(ledger.ConvertedCount(), 0) << "a source's fate is the runner's to record";
}

// Every finished file, whichever route wrote it, passes the same checks
// before it has its name: a file that fails one is not placed, its hidden
// file is gone, and the reason is in the user's words.
TEST(RouteContract, EveryFinishedFilePassesTheSameChecksBeforeItIsPlaced)
{
    using mediaeng::job::CWrittenFile;
    using mediaeng::EngineTextUtf8;
    namespace text = mediaeng::text;
    // The held coverage runs from 4 to 10 s; late copies it and moves heldFrom to 10, so its row
    // reports the range 4.00 to 10.00 as missed.
    mediaeng::job::COutputCoverage held;
    held.start = 4;
    held.end = 10;
    held.Hold(3.5, 10);
    mediaeng::job::COutputCoverage late = held;
    late.heldFrom = 10;  // two pictures from the next keyframe on
    // Each CWrittenFile gives the byte count, then streams as a flag and a count (a true stream
    // with 0 reports no picture, a false one with 0 reports no sound), then coverage, then an
    // optional size limit; 64 against a limit of 64 passes, 65 fails.
    const struct {
        const char* name;
        CWrittenFile written;
        std::string error;  // empty: placed
    } rows[] = {
        {"holds its streams and its range", {64, {{true, 5}, {false, 9}}, {{held, L"cam.mts", 0.04}}}, ""},
        {"a picture of a few bytes", {7, {}, {}}, ""},
        {"a part within its limit", {64, {}, {}, 64}, ""},
        {"a part over its limit", {65, {}, {}, 64}, EngineTextUtf8(text::kPartOverLimit, L"64")},
        {"empty", {0, {}, {}}, EngineTextUtf8(text::kOutputEmpty)},
        {"no sound though its source has some", {64, {{true, 5}, {false, 0}}, {}},
         EngineTextUtf8(text::kOutputGotNoSound)},
        {"no picture", {64, {{true, 0}}, {}}, EngineTextUtf8(text::kOutputGotNoPicture)},
        {"short of its range", {64, {{true, 2}}, {{late, L"cam.mts", 0.04}}},
         EngineTextUtf8(text::kCopyMissesRange, L"cam.mts", L"4.00", L"10.00")},
        {"nothing of its range", {64, {{true, 5}}, {{mediaeng::job::COutputCoverage{}, L"cam.mts", 0.04}}},
         EngineTextUtf8(text::kCopyHoldsNothing, L"cam.mts")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = TestFolder() / row.name;
        fs::create_directories(dir);
        fs::path target = dir / "out.mp4";
        // The hidden .part file always holds 7 bytes; PlaceFinished judges only what row.written
        // claims, not what is on disk.
        CHiddenFile temp;
        ASSERT_EQ(temp.Create(target, ".part"), 0);
        ASSERT_EQ(::write(temp.Fd(), "written", 7), 7);
        ASSERT_EQ(temp.Close(), 0);
        std::string error;
        // Placement succeeds exactly when the row expects no error, and the error text must match
        // the user's words character for character.
        EXPECT_EQ(bool(mediaeng::job::PlaceFinished(temp, row.written, target, {}, nullptr, error)), row.error.empty());
        EXPECT_EQ(error, row.error);
        // out.mp4 exists only when placed, and no hidden file survives either outcome.
        EXPECT_EQ(fs::exists(dir / "out.mp4"), row.error.empty());
        EXPECT_EQ(HiddenFiles(dir), 0);
    }
}

// A source that broke off is worth a word only on a file that is kept: a
// file that failed says its failure alone, and counts as not converted.
TEST(RouteContract, AnEarlyEndIsSaidOnlyWithAFileThatIsKept)
{
    struct Row {
        const char* name;
        bool ok;
        int warnings, errors;
        const wchar_t* end;
    };
    // Kept: the early-end warning shows with no error and the end says 1 of 1; failed: only the
    // error shows, no warning, and the end says 0 of 1.
    const Row rows[] = {{"kept", true, 1, 0, L"1 of 1"}, {"failed", false, 0, 1, L"0 of 1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = TestFolder();
        CJobSettings s;
        s.sources.push_back(SourceOf(dir / "card.mts"));
        s.output.extension = L"mp4";
        CRecordingHandler handler;
        mediaeng::job::CBatchRunner runner;
        runner.SetFileConverter([&](const CJobSource& source, const mediaeng::job::CJobOutput&, const fs::path& target,
                                    mediaeng::job::IFrameEditStage&, mediaeng::job::CRunControl&,
                                    const std::function<void(double)>&) {
            mediaeng::job::CTranscodeResult r;
            r.ok = row.ok;
            if (row.ok) r.saved = PlaceStandIn(target, "what could be read");
            if (!row.ok) r.error = "read error";
            r.sourceWarnings.push_back({source.path, L"the source ends early"});
            return r;
        });
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        ASSERT_EQ(runner.Wait(60000), S_OK);
        EXPECT_EQ(runner.Result(), S_FALSE);  // shortened, or failed
        EXPECT_EQ(handler.Count(MSGF_WARNING), row.warnings);
        EXPECT_EQ(handler.Count(MSGF_ERROR), row.errors);
        // A file-done line comes only when the converter placed a file.
        EXPECT_EQ(handler.Count(MSGF_FILE_DONE), row.ok ? 1 : 0);
        std::wstring last;
        // The last finished line wins, so the check reads the run's closing summary with its
        // counts.
        for (const auto& l : handler.Lines())
            if (l.flags & MSGF_FINISHED) last = l.text;
        EXPECT_NE(last.find(row.end), std::wstring::npos) << WideToUtf8(last);
    }
}

}  // namespace
