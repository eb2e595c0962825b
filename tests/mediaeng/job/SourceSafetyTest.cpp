// Outputs written beside their sources never replace a file the same run
// reads, by any operation and whatever "overwrite" says, whichever path or
// spelling reaches it (a hard link, a linked folder); "overwrite" still
// replaces an older file that is no source. Real conversions, sources and
// watermark files hashed, every saved output decoded.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "platform/TextConv.h"
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace jobtest;

enum class EOp { kPlain, kJoin, kSplit, kStreamCopy, kImage, kImageSequence, kDiscTitle };

struct Row {
    const char* name;
    EOp op;
    bool overwrite;
    std::vector<std::string> sources;  // in run order; "./" spellings stay as given
    std::vector<std::string> others;   // older files in the folder that are no source
    std::vector<std::string> outputs;  // what the folder gains or has replaced
    std::vector<std::pair<std::string, std::string>> links = {};  // hard links made before the run: name, file
    std::vector<std::string> marks = {};  // watermark files: a picture (.png) or a video
    std::vector<std::string> unticked = {};  // shown as sources but left unticked
};

mediaeng::job::CJobSettings SettingsFor(const Row& row)
{
    mediaeng::job::CJobSettings s;  // outputs beside their sources, MP4
    s.output.naming.overwrite = row.overwrite;
    s.operations.streamCopy = row.op == EOp::kStreamCopy;
    s.operations.join.use = row.op == EOp::kJoin;
    if (row.op == EOp::kSplit) {
        s.operations.split.use = true;
        s.operations.split.type = mediaeng::job::kSplitByCount;
        s.operations.split.count = 2;
    }
    if (row.op == EOp::kImage || row.op == EOp::kImageSequence) {
        jobtest::SetPictureOutput(s);
        if (row.op == EOp::kImageSequence) {
            s.operations.split.use = true;
            s.operations.split.type = mediaeng::job::kSplitByCount;
            s.operations.split.count = 2;
        }
    }
    return s;
}

// The run's edits: the watermark files drawn on every picture.
EditChain MarksOf(const fs::path& dir, const Row& row)
{
    EditChain chain;
    for (const std::string& name : row.marks) {
        WatermarkItemDesc d;
        d.kind = fs::path(name).extension() == ".png" ? WATERMARK_PICTURE : WATERMARK_MEDIA;
        d.path = Utf8ToWide((dir / name).string());
        d.width = 32;
        d.height = 24;
        chain.watermarks.push_back({nullptr, d, chain.watermarks.size() + 1});
    }
    return chain;
}

// Every output the log calls saved opens and decodes cleanly.
void ExpectSavedOutputsDecode(const CRecordingHandler& handler)
{
    for (const auto& l : handler.Lines()) {
        if (!(l.flags & MSGF_FILE_DONE)) continue;
        const fixtures::MediaInfo info = fixtures::ReadMedia(fs::path(WideToUtf8(l.text)));
        EXPECT_TRUE(info.ok) << WideToUtf8(l.text) << ": " << info.error;
        EXPECT_EQ(info.decodeErrors, 0) << WideToUtf8(l.text);
    }
}

std::set<std::string> NamesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(SourceSafety, NoOutputReplacesASourceOfTheRun)
{
    const Row rows[] = {
        // x.mkv's output would be x.mp4, the other source.
        {"overwrite on", EOp::kPlain, true, {"x.mkv", "x.mp4"}, {}, {"x_01.mp4", "x_02.mp4"}},
        {"overwrite off", EOp::kPlain, false, {"x.mkv", "x.mp4"}, {}, {"x_01.mp4", "x_02.mp4"}},
        {"another spelling of the folder", EOp::kPlain, true, {"x.mkv", "sub/../x.mp4"}, {}, {"x_01.mp4", "x_02.mp4"}},
        {"join", EOp::kJoin, true, {"x.mkv", "x.mp4"}, {}, {"x_01.mp4"}},
        // The first part's name is the other source's.
        // The parts' number runs on through the batch.
        {"split", EOp::kSplit, true, {"x.mkv", "x_00.mp4"}, {}, {"x_00_01.mp4", "x_01.mp4", "x_00_02.mp4", "x_00_03.mp4"}},
        // The copy keeps the container: x.mp4's own name is taken, its numbered form is the other source.
        {"stream copy", EOp::kStreamCopy, true, {"x.mp4", "x_01.mp4"}, {}, {"x_02.mp4", "x_01_01.mp4"}},
        {"image", EOp::kImage, true, {"x.mp4", "x.png"}, {}, {"x_01.png", "x_02.png"}},
        // A still picture is one picture: its own name, numbered on.
        {"image sequence", EOp::kImageSequence, true, {"x.mp4", "x_00.png"}, {}, {"x_00_01.png", "x_01.png", "x_00_02.png"}},
        // Older files that no source is: replaced, or kept when overwrite is off.
        {"overwrite replaces an older output", EOp::kPlain, true, {"x.mkv"}, {"x.mp4"}, {"x.mp4"}},
        {"overwrite off keeps an older output", EOp::kPlain, false, {"x.mkv"}, {"x.mp4"}, {"x_01.mp4"}},
        // A second name of another source, where an output would go.
        {"hard link", EOp::kPlain, true, {"a.mkv", "b.mkv"}, {}, {"a_01.mp4", "b.mp4"}, {{"a.mp4", "b.mkv"}}},
        {"hard link, overwrite off", EOp::kPlain, false, {"a.mkv", "b.mkv"}, {}, {"a_01.mp4", "b.mp4"},
         {{"a.mp4", "b.mkv"}}},
        {"hard link, join", EOp::kJoin, true, {"a.mkv", "b.mkv"}, {}, {"a_01.mp4"}, {{"a.mp4", "b.mkv"}}},
        {"hard link, split", EOp::kSplit, true, {"a.mkv", "b.mkv"}, {},
         {"a_00_01.mp4", "a_01.mp4", "b_02.mp4", "b_03.mp4"}, {{"a_00.mp4", "b.mkv"}}},
        {"hard link, stream copy", EOp::kStreamCopy, true, {"a.mp4", "b.mp4"}, {}, {"a_02.mp4", "b_01.mp4"},
         {{"a_01.mp4", "b.mp4"}}},
        {"hard link, image", EOp::kImage, false, {"a.mp4", "b.png"}, {}, {"a_01.png", "b_01.png"}, {{"a.png", "b.png"}}},
        // One file listed twice, once through a linked folder ("link" is the folder itself).
        {"linked folder", EOp::kPlain, true, {"x.mkv", "link/x.mkv"}, {}, {"x.mp4", "x_01.mp4"}},
        {"linked folder, overwrite off", EOp::kPlain, false, {"x.mkv", "link/x.mkv"}, {}, {"x.mp4", "x_01.mp4"}},
        {"linked folder, stream copy", EOp::kStreamCopy, true, {"x.mp4", "link/x.mp4"}, {}, {"x_01.mp4", "x_02.mp4"}},
        {"linked folder, image", EOp::kImage, true, {"x.mp4", "link/x.mp4"}, {}, {"x.png", "x_01.png"}},
        // Watermark files beside the sources, named as an output would be.
        {"picture watermark", EOp::kImage, true, {"x.mp4"}, {}, {"x_01.png"}, {}, {"x.png"}},
        {"video watermark", EOp::kPlain, true, {"x.mkv"}, {}, {"x_01.mp4"}, {}, {"x.mp4"}},
        {"video watermark, split", EOp::kSplit, false, {"x.mkv"}, {}, {"x_00_01.mp4", "x_01.mp4"}, {}, {"x_00.mp4"}},
        // Files the Sources pages show unticked are the user's too.
        {"unticked file", EOp::kPlain, true, {"x.mkv"}, {}, {"x_01.mp4"}, {}, {}, {"x.mp4"}},
        {"unticked file, join", EOp::kJoin, true, {"x.mkv", "y.mkv"}, {}, {"x_01.mp4"}, {}, {}, {"x.mp4"}},
        {"unticked file, split", EOp::kSplit, true, {"x.mkv"}, {}, {"x_00_01.mp4", "x_01.mp4"}, {}, {}, {"x_00.mp4"}},
        {"unticked file, stream copy", EOp::kStreamCopy, true, {"x.mp4"}, {}, {"x_02.mp4"}, {}, {}, {"x_01.mp4"}},
        {"unticked file, image", EOp::kImage, true, {"x.mp4"}, {}, {"x_01.png"}, {}, {}, {"x.png"}},
    };
    const fs::path root = TestFolder();
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = root / std::to_string(n++);
        fs::create_directories(dir / "sub");
        fs::create_directory_symlink(".", dir / "link");
        std::map<fs::path, std::string> before;
        mediaeng::job::CJobSettings s = SettingsFor(row);
        for (const std::string& name : row.sources) {
            const fs::path file = (dir / name).lexically_normal();
            if (!fs::exists(file)) WriteShortSource(file);  // a file listed twice is written once
            before[file] = Bytes(file);
            mediaeng::job::CJobSource src;
            src.path = Utf8ToWide((dir / name).string());
            s.sources.push_back(src);
        }
        for (const std::string& name : row.others) std::ofstream(dir / name) << "an older output";
        for (const auto& [name, file] : row.links) fs::create_hard_link(dir / file, dir / name);
        for (const std::string& name : row.marks) {
            WriteShortSource(dir / name);
            before[dir / name] = Bytes(dir / name);
        }
        for (const std::string& name : row.unticked) {
            WriteShortSource(dir / name);
            before[dir / name] = Bytes(dir / name);
            s.shownFiles.push_back(Utf8ToWide((dir / name).string()));
        }
        const EditChain chain = MarksOf(dir, row);
        s.alsoReads = mediaeng::job::WatermarkFiles(chain);
        std::set<std::string> expected = NamesIn(dir);

        CRecordingHandler handler;
        mediaeng::job::CBatchRunner runner;
        runner.SetEditFactory([chain] { return mediaeng::job::MakeEditStage(chain); });
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        ASSERT_EQ(runner.Wait(120000), S_OK);
        EXPECT_EQ(runner.Result(), S_OK);
        for (const auto& l : handler.Lines())
            if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);

        for (const auto& [file, bytes] : before) EXPECT_TRUE(Bytes(file) == bytes) << file << " was written over";
        for (const auto& [name, file] : row.links)
            EXPECT_TRUE(fs::equivalent(dir / name, dir / file)) << name << " no longer names " << file;
        ExpectSavedOutputsDecode(handler);
        for (const std::string& name : row.outputs) {
            expected.insert(name);
            const fixtures::MediaInfo info = fixtures::ReadMedia(dir / name, false);
            EXPECT_TRUE(info.ok) << name << ": " << info.error;
        }
        EXPECT_EQ(NamesIn(dir), expected);
    }
}

// A disc title is named beside its disc; a file of that name that the run
// also converts is kept.
TEST(SourceSafety, DiscTitleKeepsOffAFileOfItsName)
{
    if (!fixtures::HasDvdAuthor()) GTEST_SKIP() << "dvdauthor is not installed";
    const fs::path dir = TestFolder();
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    ASSERT_FALSE(disc.empty()) << error;
    const fs::path beside = disc.parent_path();  // where the title's output goes
    const std::string stem = disc.filename().string() + "_title1";
    const fs::path clip = beside / (stem + ".mp4");
    WriteShortSource(clip);
    const std::string bytes = Bytes(clip);

    mediaeng::job::CJobSettings s;
    mediaeng::job::CJobSource title, file;
    title.path = Utf8ToWide(mediaeng::MakeDvdTitlePath(disc.string(), 1));
    file.path = Utf8ToWide(clip.string());
    s.sources = {title, file};
    CRecordingHandler handler;
    mediaeng::job::CBatchRunner runner;
    ASSERT_EQ(runner.Start(s, &handler), S_OK);
    ASSERT_EQ(runner.Wait(120000), S_OK);
    EXPECT_EQ(runner.Result(), S_OK);
    EXPECT_TRUE(Bytes(clip) == bytes);
    for (const std::string& name : {stem + "_01.mp4", stem + "_02.mp4"})
        EXPECT_TRUE(fixtures::ReadMedia(beside / name, false).ok) << name;
}

}  // namespace
