// Stop answers inside every loop that makes pictures: a picture repeated up
// to a late timestamp, a still held for its length, a slideshow of stills.
// Counted in packets and media time, never in wall time.
#include "JobTestUtil.h"
#include "mediaeng/job/encode/ConstantRate.h"
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/job/encode/VideoEncoder.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace jobtest;
using mediaeng::job::CConstantRate;
using mediaeng::job::CRunControl;
using mediaeng::job::CVideoEncoder;

// Counts the packets it is given and asks the run to stop at the stopAt'th.
class CStoppingSink final : public mediaeng::job::IPacketSink {
public:
    CStoppingSink(CRunControl& control, int stopAt) : m_control(control), m_stopAt(stopAt) {}
    bool WritePacket(AVPacket*, AVStream*, AVRational) override
    {
        if (++packets == m_stopAt) m_control.RequestStop();
        return true;
    }
    int packets = 0;

private:
    CRunControl& m_control;
    int m_stopAt;
};

mediaeng::av::FramePtr HeldPicture()
{
    mediaeng::av::FramePtr f = mediaeng::av::MakeFrame();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = 160;
    f->height = 120;
    if (mediaeng::av::AllocFrameBuffer(f.get()) < 0) return nullptr;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? 60 : 120); ++y) std::fill_n(f->data[p] + y * f->linesize[p], p ? 80 : 160, uint8_t(128));
    return f;
}

TEST(StopAnswers, ARepeatedPictureLooksAtStopBeforeEveryFrame)
{
    const fs::path dir = TestFolder();
    // An hour of one picture at 25 fps: 90000 frames were it not stopped.
    const struct {
        const char* name;
        bool late;  // a picture an hour late (Show), else one held for an hour (HoldTo)
    } rows[] = {{"a picture an hour late", true}, {"a still held for an hour", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        mediaeng::job::COutputFile out;
        std::string error;
        ASSERT_TRUE(out.Create(dir / "x.mkv", "matroska", error)) << error;
        mediaeng::job::CVideoOutput settings;
        settings.encoder = "mpeg4";
        CVideoEncoder enc;
        std::vector<std::wstring> warnings;
        ASSERT_TRUE(enc.Open(out.Context(), settings, mediaeng::job::CVideoInput{160, 120}, warnings, error)) << error;
        CRunControl control;
        constexpr int kStopAt = 10;
        CStoppingSink sink(control, kStopAt);
        CConstantRate rate(enc, sink, &control);

        ASSERT_TRUE(rate.Show(HeldPicture(), 0, error)) << error;
        const bool went = row.late ? rate.Show(HeldPicture(), 3600, error) : rate.HoldTo(3600, error);
        EXPECT_FALSE(went);
        EXPECT_TRUE(error.empty()) << error;  // a stop is no failure
        // The frame being encoded when the stop came is the last one.
        EXPECT_GE(sink.packets, kStopAt);
        EXPECT_LE(rate.Seconds() * 25, kStopAt + 32);
    }
    EXPECT_FALSE(fs::exists(dir / "x.mkv"));
}

// A paused repeat waits, and a stop while paused ends it.
TEST(StopAnswers, ARepeatedPictureHoldsWhilePaused)
{
    const fs::path dir = TestFolder();
    mediaeng::job::COutputFile out;
    std::string error;
    ASSERT_TRUE(out.Create(dir / "x.mkv", "matroska", error)) << error;
    mediaeng::job::CVideoOutput settings;
    settings.encoder = "mpeg4";
    CVideoEncoder enc;
    std::vector<std::wstring> warnings;
    ASSERT_TRUE(enc.Open(out.Context(), settings, mediaeng::job::CVideoInput{160, 120}, warnings, error)) << error;
    CRunControl control;
    // The fifth packet pauses the run; the test stops it once the repeat waits.
    struct CPausingSink final : mediaeng::job::IPacketSink {
        explicit CPausingSink(CRunControl& c) : control(c) {}
        bool WritePacket(AVPacket*, AVStream*, AVRational) override
        {
            if (++packets == 5) control.SetPaused(true);
            return true;
        }
        CRunControl& control;
        std::atomic<int> packets{0};
    } sink(control);
    CConstantRate rate(enc, sink, &control);
    ASSERT_TRUE(rate.Show(HeldPicture(), 0, error)) << error;
    std::thread repeat([&] { rate.HoldTo(3600, error); });
    // The pause is seen by the repeat before its next frame; the stop ends it.
    while (!control.IsPaused()) std::this_thread::yield();
    const int atPause = sink.packets;
    control.RequestStop();
    repeat.join();
    EXPECT_LE(sink.packets - atPause, 32);  // frames in the encoder's threads at most
    EXPECT_LT(rate.Seconds(), 2.0);
}

// A profile's frame rate beyond what players show is brought down, with a
// warning, before any frame is made.
TEST(StopAnswers, AnUnboundedProfileFrameRateIsBoundedWithAWarning)
{
    const fs::path dir = TestFolder();
    mediaeng::job::COutputFile out;
    std::string error;
    ASSERT_TRUE(out.Create(dir / "x.mkv", "matroska", error)) << error;
    mediaeng::job::CVideoOutput settings;
    settings.encoder = "mpeg4";
    settings.frameRateNum = 2147483647;
    settings.frameRateDen = 1000;
    CVideoEncoder enc;
    std::vector<std::wstring> warnings;
    ASSERT_TRUE(enc.Open(out.Context(), settings, mediaeng::job::CVideoInput{160, 120}, warnings, error)) << error;
    EXPECT_EQ(av_q2d(enc.FrameRate()), double(CVideoEncoder::kMaxFrameRate));
    ASSERT_EQ(warnings.size(), 1u);
}

// Routes whose pictures repeat one picture for a long time: Stop asked while
// the output grows ends the run, stopped, with nothing kept.
TEST(StopAnswers, EveryRouteThatHoldsAPictureEndsOnStop)
{
    enum class ERoute { kStill, kSlideshow };
    const struct {
        const char* name;
        ERoute route;
    } rows[] = {{"a still made a clip", ERoute::kStill}, {"a slideshow of three stills", ERoute::kSlideshow}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = TestFolder() / (row.route == ERoute::kStill ? "still" : "show");
        fs::create_directories(dir);
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
        for (int i = 0; i < (row.route == ERoute::kStill ? 1 : 3); ++i) {
            mediaeng::job::CJobSource src;
            src.path = Utf8ToWide(fixtures::WritePicture(dir / NumberedName("p", i, ".png"), 160, 120, i).string());
            src.virtualVideo = true;
            src.virtualDuration = 1e6;  // eleven days of one picture
            s.sources.push_back(src);
        }
        s.operations.join.use = row.route == ERoute::kSlideshow;
        s.operations.join.imageSeconds = 1000000;
        CRecordingHandler handler;
        mediaeng::job::CBatchRunner runner;
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        // The hidden output holds many repeats of the first picture: the hold is under way.
        const auto partBytes = [&] {
            std::error_code ec;
            uintmax_t n = 0;
            for (const auto& e : fs::directory_iterator(dir / "out", ec)) n += e.is_regular_file(ec) ? e.file_size(ec) : 0;
            return n;
        };
        for (int i = 0; i < 60000 && partBytes() < 32 * 1024 && runner.Wait(0) == S_FALSE; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_GE(partBytes(), 32u * 1024) << "the hold never started";
        ASSERT_EQ(runner.Stop(), S_OK);
        ASSERT_EQ(runner.Wait(120000), S_OK) << "Stop was not answered";
        EXPECT_EQ(runner.Result(), E_ABORT);
        EXPECT_EQ(handler.Count(MSGF_ABORTED), 1);
        EXPECT_TRUE(fs::is_empty(dir / "out"));
    }
}

}  // namespace
