// A plain batch converts several files side by side: its messages still come
// in the order of the files, from one thread, and a stop ends every file under
// way without leaving a partial output.
#include <algorithm>
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/story/JobMessages.h"
#include "platform/TextConv.h"
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace jobtest;
using mediaeng::job::CBatchRunner;

// Records which thread sends each message, beside what it sends.
class ThreadCheckingHandler final : public IMsgHandler {
public:
    CRecordingHandler lines;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        Note();
        return lines.OnTextMessage(text, flags);
    }
    HRESULT OnNotifyMessage(DWORD id, DWORD value, DWORD extra) override
    {
        Note();
        return lines.OnNotifyMessage(id, value, extra);
    }

private:
    void Note()
    {
        std::lock_guard<std::mutex> lk(mutex);
        threads.insert(std::this_thread::get_id());
    }
};

// Sources of falling length, so later files would end first.
mediaeng::job::CJobSettings FallingBatch(const fs::path& dir, int files)
{
    mediaeng::job::CJobSettings settings;
    for (int i = 0; i < files; ++i) {
        fixtures::ClipDesc desc;
        desc.seconds = 0.4 * (files - i);
        const fs::path clip = fixtures::WriteClip(dir / "src" / jobtest::NumberedName("clip", i, ".mkv"), desc);
        mediaeng::job::CJobSource s;
        s.path = Utf8ToWide(clip.string());
        s.duration = desc.seconds;
        settings.sources.push_back(s);
    }
    settings.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    return settings;
}

// The index of the clip a line names, -1 for none.
int ClipOf(const std::wstring& text)
{
    const size_t at = text.find(L"clip");
    return at == std::wstring::npos ? -1 : int(text[at + 4] - L'0');
}

TEST(BatchSideBySide, LinesComeInTheOrderOfTheFilesFromOneThread)
{
    const fs::path dir = TestFolder();
    const mediaeng::job::CJobSettings settings = FallingBatch(dir, 5);
    ThreadCheckingHandler handler;
    CBatchRunner runner;
    ASSERT_EQ(runner.Start(settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(120000), S_OK);
    EXPECT_EQ(runner.Result(), S_OK);
    EXPECT_EQ(handler.threads.size(), 1u);

    // A file's start is told when it starts, so starts of files side by side
    // may come early; every other line comes in the order of the files, and
    // no line of a file comes before its start.
    std::vector<std::pair<DWORD, int>> got;
    std::vector<int> starts;
    for (const auto& l : handler.lines.Lines()) {
        const int clip = ClipOf(l.text);
        if (l.flags == MSGF_START) {
            starts.push_back(clip);
            continue;
        }
        if (clip >= 0) {
            EXPECT_NE(std::find(starts.begin(), starts.end(), clip), starts.end()) << clip;
        }
        got.emplace_back(l.flags, clip);
    }
    std::vector<std::pair<DWORD, int>> want;
    for (int i = 0; i < 5; ++i) {
        want.emplace_back(MSGF_ENGINE_TEXT, i);
        want.emplace_back(MSGF_FILE_DONE, i);
    }
    want.emplace_back(MSGF_FINISHED, -1);
    EXPECT_EQ(got, want);
    EXPECT_EQ(starts, (std::vector<int>{0, 1, 2, 3, 4}));
    DWORD last = 0;
    for (const auto& e : handler.lines.Events()) {
        if (e.id != MSGE_FILE_POS) continue;
        EXPECT_GE(e.value, last);
        last = e.value;
    }
    EXPECT_EQ(last, mediaeng::job::kProgressScale);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(fixtures::ReadMedia(dir / "out" / jobtest::NumberedName("clip", i, ".mp4")).ok) << i;
}

TEST(BatchSideBySide, StopEndsEveryFileUnderWay)
{
    const fs::path dir = TestFolder();
    const mediaeng::job::CJobSettings settings = FallingBatch(dir, 4);
    ThreadCheckingHandler handler;
    CBatchRunner runner;
    ASSERT_EQ(runner.Start(settings, &handler), S_OK);
    ASSERT_TRUE(handler.lines.WaitFor([](const auto&, const auto& heard) { return heard.size() >= 4; }));
    ASSERT_EQ(runner.Stop(), S_OK);
    ASSERT_EQ(runner.Wait(120000), S_OK);
    EXPECT_EQ(runner.Result(), E_ABORT);
    EXPECT_EQ(handler.lines.Count(MSGF_ABORTED), 1);
    EXPECT_EQ(handler.lines.Count(MSGF_FINISHED), 0);
    EXPECT_EQ(handler.threads.size(), 1u);
    // Starts name the files in order; every file linked exists whole, and
    // nothing else is left in the folder.
    int nextStart = 0, linked = 0;
    for (const auto& l : handler.lines.Lines()) {
        if (l.flags & MSGF_START) {
            EXPECT_EQ(ClipOf(l.text), nextStart++);
        }
        if (l.flags & MSGF_FILE_DONE) {
            ++linked;
            EXPECT_TRUE(fixtures::ReadMedia(WideToUtf8(l.text)).ok);
        }
    }
    int files = 0;
    if (fs::exists(dir / "out"))
        for (auto it = fs::directory_iterator(dir / "out"); it != fs::directory_iterator(); ++it) ++files;
    EXPECT_EQ(files, linked);
}

}  // namespace

namespace {

// Pictures (alone, from a clip, joined into sheets) and sound files, each
// batch on many lanes at once: every file converted and said once.
TEST(BatchSideBySide, PictureAndSoundBatchesOnManyLanes)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings pictures;
    SetPictureOutput(pictures);
    pictures.operations.split = {true, mediaeng::job::kSplitByCount, 2, 2, 700, 0, false};
    for (int i = 0; i < 12; ++i) {
        const fs::path file = dir / "src" / jobtest::NumberedName("p", i, i % 5 == 4 ? ".mkv" : ".png");
        WriteShortSource(file);
        pictures.sources.push_back(SourceOf(file));
    }
    mediaeng::job::CJobSettings sound;
    sound.output.muxer = "wav";
    sound.output.extension = L"wav";
    sound.output.video.enabled = false;
    sound.output.audio.encoder = "pcm_s16le";
    fixtures::ClipDesc track;
    track.video = false;
    track.seconds = 1;
    for (int i = 0; i < 12; ++i) {
        const fs::path file = fixtures::WriteClip(dir / "src" / jobtest::NumberedName("t", i, ".flac"), track);
        ASSERT_FALSE(file.empty());
        sound.sources.push_back(SourceOf(file, track.seconds));
        sound.sources.back().videoStream = -1;
    }
    struct Run {
        const char* what;
        mediaeng::job::CJobSettings settings;
        int saved;
    };
    mediaeng::job::CJobSettings sheets = pictures;
    sheets.operations.image.sheet = true;
    sheets.operations.image.rows = 2;
    sheets.operations.image.cols = 1;
    // 10 still pictures and 2 clips of 2 pictures each; as sheets of two,
    // the stills between the clips make 2, 2 and 1 sheets, each clip one.
    const Run runs[] = {{"pictures", pictures, 10 + 2 * 2}, {"sheets", sheets, 5 + 2}, {"sound", sound, 12}};
    int n = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        mediaeng::job::CJobSettings s = run.settings;
        s.output.naming.destinationFolder = Utf8ToWide((dir / jobtest::NumberedName("out", n++)).string());
        ThreadCheckingHandler handler;
        CBatchRunner runner;
        runner.SetMachine({8, uint64_t(8) << 30});
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        ASSERT_EQ(runner.Wait(240000), S_OK);
        EXPECT_EQ(runner.Result(), S_OK);
        EXPECT_EQ(handler.threads.size(), 1u);
        EXPECT_EQ(handler.lines.Count(MSGF_FILE_DONE), run.saved);
        EXPECT_EQ(handler.lines.Count(MSGF_ERROR), 0);
        EXPECT_EQ(int(FilesIn(fs::path(WideToUtf8(s.output.naming.destinationFolder))).size()), run.saved);
    }
}

}  // namespace
