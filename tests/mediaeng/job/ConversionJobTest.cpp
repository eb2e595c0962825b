// The job object as the program drives it: the tree filled by name, Run with
// a handler, outputs on disk with the format node's edits and settings.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "engine/ConversionJob.h"
#include "engine/EngineIds.h"
#include "engine/EngineInit.h"
#include "engine/GalleriesMng.h"
#include "engine/OutputFormatEnum.h"
#include "mediaeng/core/EngineObjects.h"
#include "mediaeng/core/FormatTable.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/settings/JobTreeReader.h"
#include "mediaeng/job/encode/FrameGeometry.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using namespace jobtest;

// Each test starts from a newly created conversion job and keeps the job's first format node.
// Tests fill that node by name with Set, add media through AddSource, and run the job with
// RunToEnd. Tests that need a second job re-create both members themselves.
class JobRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Initialisation comes before the job is created from its class id; every test of this
        // fixture goes through it.
        CoInitialize();
        ASSERT_EQ(CoCreate(CLSID_ConversionJob, m_job), S_OK);
        // The format node is where the output settings live; the assertion below ends the test if
        // the new job has none.
        m_format = mediaeng::job::FirstFormatNodeOf(m_job.Get());
        ASSERT_TRUE(m_format);
    }

    // A media source node as the job's "Files" node receives it.
    ComPtr<mediaeng::CEngineNode> AddSource(const fs::path& file, double duration = 2.0)
    {
        // The node carries the properties the job's Files node reads for a source: the path as
        // wide text, the length in seconds (2.0 unless given), and no virtual video. It is
        // returned so a test can set more properties on it later, as IsAudio0 below.
        auto source = MakeComObject<mediaeng::CEngineNode>(L"Source");
        source->Prop(L"FileName", CVariant(Utf8ToWide(file.string())));
        source->Prop(L"DurationByS", CVariant(duration));
        source->Prop(L"IsVirtualVideoFile", CVariant(int32_t{0}));
        source->Prop(L"VirtualDuration", CVariant(0.0));
        ComPtr<IFilesNode> files;
        m_job->GetFilesNode(files.ReleaseAndGetAddressOf());
        files->AddSource(static_cast<IEngineNode*>(source.Get()), 0);
        return source;
    }

    // Writes go to the format node only; values kept on the job itself, such as FilesLeftOut, are
    // set through the job's own IEngineNode.
    void Set(const wchar_t* name, const CVariant& v) { m_format->SetValue(name, v); }

    // A failing Run is returned as it is, before any wait. Otherwise the wait is capped at 60000
    // ms; a wait other than S_OK fails the test but still reads the result. The result starts as
    // E_FAIL, so a result the job never writes reads as a failure.
    HRESULT RunToEnd(CRecordingHandler& handler)
    {
        HRESULT hr = m_job->Run(0, 0, 0, &handler);
        if (FAILED(hr)) return hr;
        EXPECT_EQ(m_job->Wait(60000), S_OK);
        HRESULT result = E_FAIL;
        m_job->GetResult(&result);
        return result;
    }

    ComPtr<IConversionJob> m_job;
    ComPtr<IEngineNode> m_format;
};

TEST_F(JobRun, TreeSettingsReachTheOutput)
{
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteClip(dir / "src" / "A clip.mkv"));
    Set(L"OutputFormatID", CVariant(int32_t{16}));  // MKV
    Set(L"DestinationFolder", CVariant(Utf8ToWide((dir / "out").string())));
    // The output is read below as a_clip_00.mkv: the source name "A clip", with WebSafe and
    // NameCase set, becomes "a_clip", and %n gives "00".
    Set(L"FileNamePattern", CVariant(L"%f_%n"));
    Set(L"WebSafe", CVariant(int32_t{1}));
    Set(L"NameCase", CVariant(int32_t{1}));
    Set(L"Resize", CVariant(L"320 x 240"));
    // Frame-rate ids are frames per second times 1000, so 12500 is 12.5. The 2-second, 50-picture
    // source therefore comes out as 25 pictures.
    Set(L"FrameRateID", CVariant(int32_t{12500}));
    Set(L"Channels", CVariant(int32_t{1}));
    Set(L"SamplingRate", CVariant(int32_t{22050}));
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    LONG state = -1;
    m_job->GetState(&state);
    EXPECT_EQ(state, JOB_DONE);

    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "a_clip_00.mkv");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(info.fps, 12.5, 0.01);
    EXPECT_EQ(info.frames, 25);
    // At half the rate, only every second source picture is kept, so the second output picture
    // carries counter 2, not 1.
    EXPECT_EQ(info.counters.at(1), 2) << ::testing::PrintToString(info.counters);  // every second picture
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
    // Exactly one finished message is expected from a run, never a repeat.
    EXPECT_EQ(handler.Count(MSGF_FINISHED), 1);
}

// A watermark video beside its source, named as the source's output would be:
// the run reads it, so the output takes the numbered name.
TEST_F(JobRun, AWatermarkFileIsNeverAnOutputsName)
{
    // No destination folder is set, so the MP4 output would be x.mp4 beside the source. That is
    // the watermark's own path.
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteClip(dir / "x.mkv"));
    Set(L"OutputFormatID", CVariant(int32_t{13}));  // MP4, beside the source
    fixtures::ClipDesc small;
    small.width = 32;
    small.height = 24;
    const fs::path mark = fixtures::WriteClip(dir / "x.mp4", small);
    ASSERT_FALSE(mark.empty());
    // The watermark's bytes are read before the run so they can be compared after it: the run must
    // not overwrite the file it reads.
    std::ifstream in(mark, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ComPtr<IUnknown> marks, item;
    ASSERT_EQ(m_format->GetItem(L"Watermarks", marks.ReleaseAndGetAddressOf()), S_OK);
    // The watermark item is created inside the format node's Watermarks collection and is then
    // given its file path.
    ASSERT_EQ(marks.As<IFilesNode>()->CreateItem(CLSID_WatermarkItem4, item.ReleaseAndGetAddressOf()), S_OK);
    item.As<IEngineNode>()->SetValue(L"PathToFile", CVariant(Utf8ToWide(mark.string())));
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    std::ifstream after(mark, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), {}) == bytes);
    // The output moves aside to the next number rather than taking the watermark's name.
    EXPECT_TRUE(fixtures::ReadMedia(dir / "x_01.mp4", false).ok);
}

// The program tells the job how many of the user's sources it could not hand
// over; the summary and the result count them.
TEST_F(JobRun, SourcesLeftOutCountInTheSummary)
{
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteClip(dir / "src" / "a.mp4"));
    Set(L"OutputFormatID", CVariant(int32_t{13}));  // MP4
    Set(L"DestinationFolder", CVariant(Utf8ToWide((dir / "out").string())));
    // Four sources were left out by the program, plus the one added here, makes five. Because not
    // all of them were converted, the run ends with S_FALSE rather than S_OK.
    ASSERT_EQ(m_job.As<IEngineNode>()->SetValue(L"FilesLeftOut", CVariant(int32_t{4})), S_OK);
    CRecordingHandler handler;
    EXPECT_EQ(RunToEnd(handler), S_FALSE);
    const auto lines = handler.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find(L"1 of 5"), std::wstring::npos) << WideToUtf8(lines.back().text);
}

// The program names the sources it left out (each path ended by a NUL): no
// output takes one of their names.
TEST_F(JobRun, SourcesLeftOutByNameKeepTheirFiles)
{
    // The text file a.mp4 sits where the clip's output would go. Because the program names it as
    // left out, the output takes a_01.mp4 and the file's text is kept.
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteClip(dir / "a.mkv"));
    const fs::path damaged = fixtures::WriteTextFile(dir / "a.mp4", "a recording kept for a repair tool");
    const fs::path other = fixtures::WriteTextFile(dir / "b.mp4", "another");
    Set(L"OutputFormatID", CVariant(int32_t{13}));  // MP4, beside the source
    // Each path is followed by L'\0', the last one too. The std::wstring keeps these embedded
    // NULs, so the value holds both names.
    const std::wstring names = Utf8ToWide(damaged.string()) + L'\0' + Utf8ToWide(other.string()) + L'\0';
    ASSERT_EQ(m_job.As<IEngineNode>()->SetValue(L"FilesLeftOut", CVariant(int32_t{2})), S_OK);
    ASSERT_EQ(m_job.As<IEngineNode>()->SetValue(L"FilesLeftOutNames", CVariant(names)), S_OK);
    CRecordingHandler handler;
    EXPECT_EQ(RunToEnd(handler), S_FALSE);
    EXPECT_EQ(Bytes(damaged), "a recording kept for a repair tool");
    EXPECT_TRUE(fixtures::ReadMedia(dir / "a_01.mp4").ok);
    // One converted out of the one added and the two left out: "1 of 3".
    EXPECT_NE(handler.Lines().back().text.find(L"1 of 3"), std::wstring::npos);
}

// A phone clip is turned upright first; the user's turn and flip, set on the
// upright picture, come on top of it.
TEST_F(JobRun, UsersTurnAndFlipApplyOnTopOfThePhonesRotation)
{
    const fs::path dir = TestFolder();
    const fs::path stored = fixtures::WriteClip(dir / "src" / "stored.mp4");
    // The stored clip is 160 x 120. Its 90-degree rotation tag makes it show as 120 x 160, the
    // size the output must keep in both cases.
    const fs::path phone = fixtures::WriteRotatedCopy(stored, dir / "src" / "phone.mp4", 90);  // shown 120x160
    ASSERT_FALSE(phone.empty());
    AddSource(phone);
    Set(L"OutputFormatID", CVariant(int32_t{13}));  // MP4
    Set(L"DestinationFolder", CVariant(Utf8ToWide((dir / "out").string())));
    // Rotate 2 turns the picture by 180 degrees and FlipH 1 mirrors it. Both act after the phone's
    // own turn, so the marker's two halves end up at the shares listed for each case.
    struct Case {
        int rotate, flipH;
        double redX, redY, blueX, blueY;  // the marker's two halves, as shares of the picture
    } cases[] = {
        {2, 0, 0.9, 0.75, 0.9, 0.25},  // upright, then 180: down the right side, red below
        {0, 1, 0.9, 0.25, 0.9, 0.75},  // upright, then mirrored: down the right side, red on top
    };
    for (const Case& c : cases) {
        // The trace shows 20 for the turn case and 1 for the flip case.
        SCOPED_TRACE(c.rotate * 10 + c.flipH);
        Set(L"Rotate", CVariant(int32_t{c.rotate}));
        Set(L"FlipH", CVariant(int32_t{c.flipH}));
        CRecordingHandler handler;
        ASSERT_EQ(RunToEnd(handler), S_OK);
        const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "phone.mp4");
        ASSERT_TRUE(info.ok) << info.error;
        ASSERT_EQ(info.width, 120);
        ASSERT_EQ(info.height, 160);
        auto colour = [&](double fx, double fy) {
            // The picture is packed RGB, row by row, 3 bytes a pixel. The shares fx and fy pick
            // the column and row, cut down to whole pixels.
            const uint8_t* p = info.firstFrameRgb.data() + (size_t(fy * info.height) * size_t(info.width) + size_t(fx * info.width)) * 3;
            // Red means a strong red byte with little blue; blue is the reverse. Anything else
            // reads as "other".
            return p[0] > 150 && p[2] < 100 ? "red" : p[2] > 150 && p[0] < 100 ? "blue" : "other";
        };
        EXPECT_STREQ(colour(c.redX, c.redY), "red");
        EXPECT_STREQ(colour(c.blueX, c.blueY), "blue");
    }
}

TEST_F(JobRun, CropAndRotationShowInTheOutputSize)
{
    const fs::path dir = TestFolder();
    // The source is 160 x 120, the same size the phone test relies on. The AVI output goes beside
    // it as clip.avi.
    AddSource(fixtures::WriteClip(dir / "clip.mkv"));
    Set(L"OutputFormatID", CVariant(int32_t{1}));  // AVI
    Set(L"DestinationFolder", CVariant(Utf8ToWide(dir.string())));
    Set(L"Crop_Left", CVariant(int32_t{20}));
    Set(L"Crop_Right", CVariant(int32_t{20}));  // 120 x 120 left
    Set(L"Crop_Top", CVariant(int32_t{0}));
    Set(L"Crop_Bottom", CVariant(int32_t{40}));  // 120 x 80
    // Cropping leaves 160 - 20 - 20 = 120 by 120 - 40 = 80. The quarter turn then swaps this to 80
    // x 120. Cropping does not shorten the clip, so all 50 pictures remain.
    Set(L"Rotate", CVariant(int32_t{1}));  // a quarter turn: 80 x 120
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "clip.avi");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.width, 80);
    EXPECT_EQ(info.height, 120);
    EXPECT_EQ(info.frames, 50);
}

TEST_F(JobRun, TrimRangesFromTheGalleryManager)
{
    const fs::path dir = TestFolder();
    // A second source is added without ranges. It shows that ranges set for one gallery item do
    // not reach the other source.
    AddSource(fixtures::WriteClip(dir / "untouched.mkv"));
    auto source = AddSource(fixtures::WriteClip(dir / "clip.mkv"));
    // The ranges as the program hands them over: through the gallery manager.
    ComPtr<IEngineCollection> profiles;
    m_job->GetProfiles(profiles.ReleaseAndGetAddressOf());
    ComPtr<IUnknown> profile;
    profiles->GetItem(0, profile.ReleaseAndGetAddressOf());
    CGalleriesMng galleries;
    galleries.SetProfile(profile.Get());
    galleries.CreateObjects();
    // Both sources show up as gallery items; index 1 is the second source, clip.mkv.
    ASSERT_EQ(galleries.CountItemsAll(), 2);
    CGalleryItemBase* item = galleries.ItemByIndex(1);
    ASSERT_TRUE(item);
    // Times are in 100 ns units. The display time and the new timeline together keep 0.2 to 0.6 s
    // and 1.0 to 1.2 s. At 25 pictures a second, that is frames 5 to 14 and 25 to 29, 15 in all,
    // which the checks below expect.
    item->SetDisplayTime(2'000'000, 6'000'000, 0);
    galleries.SetDisplayTime(item);
    galleries.CreateNewTimeline(item, 10'000'000, 12'000'000);
    Set(L"OutputFormatID", CVariant(int32_t{13}));
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "clip.mp4");
    ASSERT_EQ(info.frames, 15);
    EXPECT_EQ(info.counters.front(), 5);
    EXPECT_EQ(info.counters.back(), 29);
    EXPECT_EQ(fixtures::ReadMedia(dir / "untouched.mp4").frames, 50);
}

TEST_F(JobRun, FiltersAndStreamSwitchesReachTheOutput)
{
    const fs::path dir = TestFolder();
    auto source = AddSource(fixtures::WriteClip(dir / "clip.mkv"));
    // Switching off a source's stream is a property of the source node, not of the format node.
    source->Prop(L"IsAudio0", CVariant(int32_t{0}));  // the only audio stream switched off
    Set(L"OutputFormatID", CVariant(int32_t{13}));
    ComPtr<IUnknown> filters;
    m_format->GetItem(L"Filters", filters.ReleaseAndGetAddressOf());
    ComPtr<IEngineCollection> list;
    // The filters item is reached through its IEngineCollection, and its first entry through
    // IEngineNode. Setting IsImageNegative on that entry inverts the picture.
    filters->QueryInterface(IID_IEngineCollection, reinterpret_cast<void**>(list.ReleaseAndGetAddressOf()));
    ComPtr<IUnknown> first;
    list->GetItem(0, first.ReleaseAndGetAddressOf());
    ComPtr<IEngineNode> item;
    first->QueryInterface(IID_IEngineNode, reinterpret_cast<void**>(item.ReleaseAndGetAddressOf()));
    item->SetValue(L"IsImageNegative", CVariant(int32_t{1}));
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "clip.mp4");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_FALSE(info.hasAudio);
    ASSERT_EQ(info.frames, 50);
    // The source's counters run 0 to 49. Inverting each 8-bit value turns counter i into 255 - i.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(info.counters[i], 255 - i);  // white and black swapped
}

TEST_F(JobRun, DisplayAspectIsKeptOrSet)
{
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteWideAspectClip(dir / "wide.mp4"));
    Set(L"OutputFormatID", CVariant(int32_t{16}));
    Set(L"DestinationFolder", CVariant(Utf8ToWide((dir / "kept").string())));
    CRecordingHandler handler;
    ASSERT_EQ(RunToEnd(handler), S_OK);
    EXPECT_NEAR(fixtures::ReadMedia(dir / "kept" / "wide.mkv", false).displayAspect, 16.0 / 9.0, 0.01);

    // Creating the second job into m_job lets go of the first one. The format node is fetched
    // again because the old one belonged to that first job. The same handler is used for both
    // runs.
    ASSERT_EQ(CoCreate(CLSID_ConversionJob, m_job), S_OK);
    m_format = mediaeng::job::FirstFormatNodeOf(m_job.Get());
    AddSource(dir / "wide.mp4");
    Set(L"OutputFormatID", CVariant(int32_t{16}));
    Set(L"DestinationFolder", CVariant(Utf8ToWide((dir / "square").string())));
    // Without AspectRatioType the wide source keeps its 16:9 display shape; with type 1 the output
    // is shown at 4:3.
    Set(L"AspectRatioType", CVariant(int32_t{1}));  // 4:3
    ASSERT_EQ(RunToEnd(handler), S_OK);
    EXPECT_NEAR(fixtures::ReadMedia(dir / "square" / "wide.mkv", false).displayAspect, 4.0 / 3.0, 0.01);
}

// The program lets go of the job when the end of the run is reported, on the
// engine's thread; nothing may touch the job after that.
class ReleasingHandler final : public IMsgHandler {
public:
    // The handler lives on the test's stack, so its reference count is fixed at 1 and Release
    // never deletes it. The job member is the reference the handler lets go of.
    ComPtr<IConversionJob> job;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t*, DWORD flags) override
    {
        // On the finished flag, the job reference is dropped first, then the release is signalled
        // under the mutex. A waiter woken by this signal therefore never still sees the job held.
        if (flags & MSGF_FINISHED) {
            job = nullptr;
            std::lock_guard<std::mutex> lk(m_mutex);
            m_released = true;
            m_changed.notify_all();
        }
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    // Waits up to five minutes; it returns false if the release was never signalled in that time.
    bool WaitReleased()
    {
        std::unique_lock<std::mutex> lk(m_mutex);
        return m_changed.wait_for(lk, std::chrono::minutes(5), [&] { return m_released; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// Whether a thread of this process has the name (the worker names its own).
bool ThreadNamed(const std::string& name)
{
    // Linux lists each thread of the process under /proc/self/task, with its name in "comm". The
    // error_code makes an unreadable directory count as no thread found.
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name) return true;
    }
    return false;
}

TEST_F(JobRun, JobReleasedFromItsFinalMessage)
{
    const fs::path dir = TestFolder();
    AddSource(fixtures::WriteClip(dir / "clip.mkv"));
    Set(L"OutputFormatID", CVariant(int32_t{13}));
    ReleasingHandler handler;
    handler.job = m_job;
    // The handler receives the job's messages and holds a reference to it before the test drops
    // its own.
    ASSERT_EQ(m_job->Run(0, 0, 0, &handler), S_OK);
    m_job = nullptr;  // the handler holds the last reference
    ASSERT_TRUE(handler.WaitReleased());
    // The worker's last steps run after the job is gone: wait until its thread
    // has ended (AddressSanitizer judges what it touched on the way).
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);  // a hang only
    // Polls every 2 ms until no thread carries the worker's name, or the five-minute guard has
    // passed.
    while (ThreadNamed("km-convert") && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(ThreadNamed("km-convert"));
    EXPECT_TRUE(fs::exists(dir / "clip.mp4"));
}

TEST_F(JobRun, NoFormatChosenIsAnErrorLine)
{
    // No OutputFormatID is set on the format node. Run itself must fail, and the handler must get
    // exactly one error line.
    AddSource(fixtures::WriteClip(TestFolder() / "clip.avi"));
    CRecordingHandler handler;
    EXPECT_TRUE(FAILED(m_job->Run(0, 0, 0, &handler)));
    EXPECT_EQ(handler.Count(MSGF_ERROR), 1);
}

// Every video and audio format of the engine's list, with its default codecs,
// gives a file that opens and holds the streams it should.
TEST(JobFormats, EveryListedFormatConverts)
{
    CoInitialize();
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.4;
    const fs::path src = fixtures::WriteClip(dir / "src.mkv", desc);
    for (const mediaeng::FormatInfo& f : mediaeng::AllFormats()) {
        // Only formats in the video or audio categories are run; every other category is passed
        // over.
        if (!(f.categories & (FMTCAT_VIDEO | FMTCAT_AUDIO))) continue;
        ComPtr<IConversionJob> job;
        // A new job for each format, so no setting carries over from one format to the next.
        ASSERT_EQ(CoCreate(CLSID_ConversionJob, job), S_OK);
        auto source = MakeComObject<mediaeng::CEngineNode>(L"Source");
        source->Prop(L"FileName", CVariant(Utf8ToWide(src.string())));
        ComPtr<IFilesNode> files;
        job->GetFilesNode(files.ReleaseAndGetAddressOf());
        files->AddSource(static_cast<IEngineNode*>(source.Get()), 0);
        ComPtr<IEngineNode> format = mediaeng::job::FirstFormatNodeOf(job.Get());
        format->SetValue(L"OutputFormatID", CVariant(int32_t{f.id}));
        format->SetValue(L"DestinationFolder", CVariant(Utf8ToWide((dir / "out").string())));
        // The format's title is used as the file name, so each format's output has its own name in
        // the shared out folder. It is read back as title.extension.
        format->SetValue(L"FileNamePattern", CVariant(Utf8ToWide(std::string(f.title))));
        CRecordingHandler handler;
        ASSERT_EQ(job->Run(0, 0, 0, &handler), S_OK) << f.title;
        ASSERT_EQ(job->Wait(60000), S_OK);
        HRESULT result = E_FAIL;
        job->GetResult(&result);
        std::string log;
        for (const auto& l : handler.Lines()) log += WideToUtf8(l.text) + "\n";
        EXPECT_EQ(result, S_OK) << f.title << "\n" << log;
        // Setting KM_SHOW_LOG prints each format's message lines, whether or not the run
        // succeeded.
        if (std::getenv("KM_SHOW_LOG")) std::printf("%s\n%s", f.title, log.c_str());
        const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / (std::string(f.title) + "." + f.extension));
        EXPECT_TRUE(info.ok) << f.title << ": " << info.error;
        // A format is expected to hold video only if it lists video tags. Audio is expected from
        // every format, since the source has sound.
        EXPECT_EQ(info.hasVideo, !f.videoTags.empty()) << f.title;
        EXPECT_TRUE(info.hasAudio) << f.title;
    }
}

// A shipped video profile's frame settings, read from its file.
struct ShippedVideoProfile {
    // Values the profile file does not give stay 0 or empty.
    std::string name;
    int format = 0, resizeType = 0, aspect = 0;
    std::wstring size;
};

void PrintTo(const ShippedVideoProfile& p, std::ostream* os) { *os << p.name; }

// Collects every .vlprofile file under the shipped Video profiles, in any subfolder. Each file is
// read as ';'-separated key:value entries. Line ends are removed from each entry, and entries
// without a colon are skipped. std::stoi throws on a value that does not start with a number.
// Sorting by name keeps the test order the same from run to run.
std::vector<ShippedVideoProfile> ShippedVideoProfiles()
{
    std::vector<ShippedVideoProfile> list;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KM_SOURCE_DIR) / "resources/profiles/Video")) {
        if (e.path().extension() != ".vlprofile") continue;
        ShippedVideoProfile p;
        p.name = e.path().stem().string();
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line, ';');) {
            line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }), line.end());
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string key = line.substr(0, colon);
            const std::string value = line.substr(colon + 1);
            if (key == "video_file.file_format") p.format = std::stoi(value);
            if (key == "video_file.image_size") p.size = Utf8ToWide(value);
            if (key == "video_file.resize_type") p.resizeType = std::stoi(value);
            if (key == "video_file.aspect_ratio") p.aspect = std::stoi(value);
        }
        list.push_back(p);
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

// Adds a profile as the test parameter on top of the JobRun fixture, so these tests use its
// helpers.
class ProfileShape : public JobRun, public ::testing::WithParamInterface<ShippedVideoProfile> {};

// Portrait, 4:3 and 16:9 sources through a shipped profile: without bars the
// output shows the source's shape, whole; with bars it shows the profile's.
TEST_P(ProfileShape, NoBarsKeepTheSourcesShapeAndBarsTheProfiles)
{
    const ShippedVideoProfile& p = GetParam();
    const fs::path dir = TestFolder();
    struct Source {
        const char* name;
        int width, height;
    } sources[] = {{"portrait", 108, 192}, {"four-three", 160, 120}, {"wide", 192, 108}};
    // Three source shapes, each with and without bars: six jobs a profile, each new. Each source
    // is 0.2 s with no sound, five pictures at 25 a second.
    for (const Source& src : sources) {
        for (const bool bars : {false, true}) {
            const std::string name = std::string(src.name) + (bars ? "-bars" : "");
            SCOPED_TRACE(name);
            fixtures::ClipDesc desc;
            desc.width = src.width;
            desc.height = src.height;
            desc.seconds = 0.2;
            desc.audio = false;
            ASSERT_EQ(CoCreate(CLSID_ConversionJob, m_job), S_OK);
            m_format = mediaeng::job::FirstFormatNodeOf(m_job.Get());
            AddSource(fixtures::WriteClip(dir / (name + ".mkv"), desc), desc.seconds);
            Set(L"OutputFormatID", CVariant(int32_t{p.format}));
            Set(L"Resize", CVariant(p.size));
            Set(L"ResizeType", CVariant(int32_t{p.resizeType}));
            Set(L"AspectRatioType", CVariant(int32_t{p.aspect}));
            Set(L"CreateLitterbox", CVariant(int32_t{bars ? 1 : 0}));
            const fs::path out = dir / name;
            Set(L"DestinationFolder", CVariant(Utf8ToWide(out.string())));
            CRecordingHandler handler;
            ASSERT_EQ(RunToEnd(handler), S_OK);
            const std::vector<fs::path> files = FilesIn(out);
            ASSERT_EQ(files.size(), 1u);
            const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
            ASSERT_TRUE(info.ok) << info.error;
            ASSERT_EQ(info.frames, 5);
            int tw = 0, th = 0;
            // The profile's size text is resolved against this source's size into the target width
            // and height.
            ASSERT_TRUE(mediaeng::job::ParseResizeText(p.size, src.width, src.height, tw, th));
            // When the profile sets an aspect id, that id gives the profile's shape (id 2 is
            // 16:9); otherwise the shape is the target's width over height.
            const double profileShape = p.aspect ? mediaeng::job::AspectFromId(p.aspect) : double(tw) / th;
            const double sourceShape = double(src.width) / src.height;
            // Sizes the codec forces (H.263) keep the shape only as near as their pixel shape is stored.
            const double slack = info.videoCodec == "h263" ? 0.05 : 0.02;
            // With bars and a fitting resize, the output is shown in the profile's shape. H.263
            // outputs are not held to this check. Without bars, a fitting resize keeps the
            // source's shape. Other resize types are only checked for giving a file of five
            // pictures.
            if (bars && p.resizeType == mediaeng::job::kResizeFit && info.videoCodec != "h263") {
                EXPECT_NEAR(info.displayAspect / profileShape, 1.0, slack) << info.width << "x" << info.height;
            } else if (p.resizeType == mediaeng::job::kResizeFit) {
                EXPECT_NEAR(info.displayAspect / sourceShape, 1.0, slack) << info.width << "x" << info.height;
                // Counter 0 in the first output picture means no bar covers the source's marker.
                EXPECT_EQ(info.counters.front(), 0);  // the whole picture, no bars
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProfileShape, ::testing::ValuesIn(ShippedVideoProfiles()),
                         [](const ::testing::TestParamInfo<ShippedVideoProfile>& i) {
                             std::string n;
                             // Every character that is not a letter or digit becomes '_', so each
                             // test name takes only characters gtest accepts.
                             for (const char c : i.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(JobTreeValues, FrameRatesAndAspects)
{
    int num = 0, den = 0;
    // The id is frames per second times 1000. 29970 gives 30000/1001, and 30000 * 1000 / 1001
    // truncates to 29970. 23976 likewise gives 24000/1001.
    mediaeng::job::FrameRateFromId(29970, num, den);
    EXPECT_EQ(num * 1000 / den, 29970);
    EXPECT_EQ(den, 1001);
    mediaeng::job::FrameRateFromId(23976, num, den);
    EXPECT_EQ(num, 24000);
    mediaeng::job::FrameRateFromId(25000, num, den);
    EXPECT_EQ(double(num) / den, 25.0);
    // Id 0 gives a numerator of 0, and AspectFromId returns 0 for an id it does not know, such as
    // 9.
    mediaeng::job::FrameRateFromId(0, num, den);
    EXPECT_EQ(num, 0);
    EXPECT_DOUBLE_EQ(mediaeng::job::AspectFromId(2), 16.0 / 9.0);
    EXPECT_EQ(mediaeng::job::AspectFromId(9), 0);
}

}  // namespace
