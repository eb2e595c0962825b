// The image output converts its files side by side: the log and the names
// stay those of one file after another, and a stop leaves every file whole
// and accounted for.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "platform/TextConv.h"
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

using namespace jobtest;
using mediaeng::job::CBatchRunner;
using mediaeng::job::CJobSettings;
using mediaeng::job::CMachine;

constexpr uint64_t kLanesBudget = uint64_t(8) << 30;

// Pictures that share one name in folders of their own (s0/p.png, s1/p.png,
// ...), the first one big so that it ends last; the source at `clip` is a
// clip of two pictures. Each source's pictures have a width of their own.
struct PictureBatch {
    CJobSettings settings;
    std::map<int, int> sourceOfWidth;

    PictureBatch(const fs::path& dir, int count, int clip = -1)
    {
        settings.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
        SetPictureOutput(settings);
        settings.operations.split = {true, mediaeng::job::kSplitByCount, 2, 2, 700, 0, false};
        for (int i = 0; i < count; ++i) {
            const fs::path folder = dir / jobtest::NumberedName("s", i);
            int width = i == 0 ? 1920 : 160 + 16 * i;
            fs::path file;
            if (i == clip) {
                fixtures::ClipDesc c;
                c.width = width = 320;
                c.height = 240;
                c.seconds = 2;
                c.fpsNum = 10;
                c.audio = false;
                file = fixtures::WriteClip(folder / "p.mkv", c);
            } else {
                file = fixtures::WritePicture(folder / "p.png", width, width * 3 / 4, i);
            }
            EXPECT_FALSE(file.empty());
            settings.sources.push_back(SourceOf(file));
            sourceOfWidth[width] = i;
        }
    }
};

// Runs the batch on a machine of `cores`; the outputs its "Saved" lines name, in order.
std::vector<std::wstring> RunPicturesOn(const CJobSettings& settings, unsigned cores, CRecordingHandler& handler)
{
    CBatchRunner runner;
    runner.SetMachine({cores, kLanesBudget});
    EXPECT_EQ(runner.Start(settings, &handler), S_OK);
    EXPECT_EQ(runner.Wait(240000), S_OK);
    std::vector<std::wstring> saved;
    for (const auto& l : handler.Lines()) {
        if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);
        if (l.flags & MSGF_FILE_DONE) saved.push_back(l.text);
    }
    return saved;
}

TEST(ImageOutputLanes, NamesAndSavedLinesAreThoseOfOneFileAfterAnother)
{
    const fs::path dir = TestFolder();
    const PictureBatch batch(dir, 8, 3);
    CRecordingHandler one, many;
    const std::vector<std::wstring> alone = RunPicturesOn(batch.settings, 1, one);
    fs::remove_all(dir / "out");
    const std::vector<std::wstring> sideBySide = RunPicturesOn(batch.settings, 6, many);
    EXPECT_EQ(sideBySide, alone);
    ASSERT_EQ(sideBySide.size(), 9u);  // the clip gives two pictures
    // Each output shows its own source's picture, in the batch's order.
    int last = -1;
    for (const std::wstring& output : sideBySide) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(fs::path(WideToUtf8(output)));
        ASSERT_TRUE(info.ok) << WideToUtf8(output);
        ASSERT_EQ(batch.sourceOfWidth.count(info.width), 1u) << info.width;
        const int source = batch.sourceOfWidth.at(info.width);
        EXPECT_GE(source, last) << WideToUtf8(output);
        last = source;
    }
    EXPECT_EQ(many.Count(MSGF_START), 8);
}

// An edit stage that waits (a while at most) until `want` pictures are being
// edited at once, and counts the most it saw.
struct Meeting {
    int want = 1;
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0, most = 0;
    bool gaveUp = false;

    class CStage final : public mediaeng::job::IFrameEditStage {
    public:
        explicit CStage(Meeting& m) : m_meeting(m) {}
        HRESULT Process(mediaeng::av::FramePtr&, double) override
        {
            Meeting& m = m_meeting;
            std::unique_lock<std::mutex> lk(m.mutex);
            m.most = std::max(m.most, ++m.inside);
            m.changed.notify_all();
            if (!m.changed.wait_for(lk, std::chrono::seconds(20), [&] { return m.gaveUp || m.most >= m.want; }))
                m.gaveUp = true;
            --m.inside;
            return S_OK;
        }
        void OutputFormat(int&, int&, AVPixelFormat&) const override {}

    private:
        Meeting& m_meeting;
    };
};

TEST(ImageOutputLanes, PicturesAreConvertedOneACore)
{
    const fs::path dir = TestFolder();
    CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    for (int i = 0; i < 4; ++i)
        s.sources.push_back(SourceOf(fixtures::WritePicture(dir / jobtest::NumberedName("p", i, ".png"), 160, 120, i)));
    Meeting meeting;
    meeting.want = 4;
    CRecordingHandler handler;
    CBatchRunner runner;
    runner.SetMachine({4, kLanesBudget});
    runner.SetEditFactory([&] { return std::make_unique<Meeting::CStage>(meeting); });
    ASSERT_EQ(runner.Start(s, &handler), S_OK);
    ASSERT_EQ(runner.Wait(240000), S_OK);
    EXPECT_EQ(runner.Result(), S_OK);
    EXPECT_EQ(meeting.most, 4);
    EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 4);
}

// Stops the run at the first "Saved" line, from the worker that sends it.
class StopAtFirstSaved final : public IMsgHandler {
public:
    CRecordingHandler log;
    CBatchRunner* runner = nullptr;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        log.OnTextMessage(text, flags);
        if ((flags & MSGF_FILE_DONE) && !m_stopped) {
            m_stopped = true;
            runner->Stop();
        }
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD id, DWORD value, DWORD extra) override
    {
        return log.OnNotifyMessage(id, value, extra);
    }

private:
    bool m_stopped = false;
};

TEST(ImageOutputLanes, AStopAmongManyLanesLeavesWholeFilesAndCountsEveryOne)
{
    const fs::path dir = TestFolder();
    CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    // The first picture small, so the stop comes while the others are under way.
    const int count = 16;
    for (int i = 0; i < count; ++i) {
        const int width = i == 0 ? 160 : 1920;
        s.sources.push_back(
            SourceOf(fixtures::WritePicture(dir / jobtest::NumberedName("p", i, ".png"), width, width * 3 / 4, i)));
    }
    StopAtFirstSaved handler;
    CBatchRunner runner;
    handler.runner = &runner;
    runner.SetMachine({6, kLanesBudget});
    ASSERT_EQ(runner.Start(s, &handler), S_OK);
    ASSERT_EQ(runner.Wait(240000), S_OK);
    EXPECT_EQ(runner.Result(), E_ABORT);

    EXPECT_EQ(HiddenFiles(dir), 0);
    int saved = 0, told = 0;
    std::wstring last, starts;
    for (const auto& l : handler.log.Lines()) {
        if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);
        if (l.flags & MSGF_START) starts += l.text + L"\n";
        // A file that started is cut off, never "not started".
        if ((l.flags & MSGF_STOP_REPORT) && l.text.find(L"not started") != std::wstring::npos) {
            EXPECT_EQ(starts.find(l.text.substr(0, l.text.find(L": ")) + L"\n"), std::wstring::npos)
                << WideToUtf8(l.text);
        }
        if (l.flags & MSGF_FILE_DONE) {
            ++saved;
            EXPECT_TRUE(fixtures::ReadMedia(fs::path(WideToUtf8(l.text))).ok) << WideToUtf8(l.text);
        }
        if (l.flags & MSGF_STOP_REPORT) ++told;
        if (l.flags & (MSGF_FINISHED | MSGF_ABORTED)) last = l.text;
    }
    EXPECT_GE(saved, 1);
    EXPECT_EQ(saved + told, count) << "every file is saved or named by the stop's report";
    EXPECT_EQ(int(FilesIn(dir / "out").size()), saved);
    EXPECT_NE(last.find(std::to_wstring(saved) + L" of " + std::to_wstring(count)), std::wstring::npos)
        << WideToUtf8(last);
}

}  // namespace
