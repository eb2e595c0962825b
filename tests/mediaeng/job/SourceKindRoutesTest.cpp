// Source kinds on the routes the other suites leave out: a copy of a file
// whose clock lies, pictures of interlaced video, pictures of colour cards in
// each matrix and range, and a conversion of a picture stream that changes
// its size. Each output holds what its source means.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/SignalFixtures.h"
#include "fixtures/SizeChangeFixture.h"
#include "mediaeng/av/AvHandles.h"
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixfmt.h>
}
#include <cmath>
#include <functional>

namespace sourcekinds {

using namespace jobtest;

enum class Route { Copy, Convert, Picture };

struct KindCase {
    const char* name;
    Route route;
    std::function<fs::path(const fs::path& dir)> source;
    bool damaged;  // the file is kept as damaged, saying so: the run did not wholly succeed
    // Checks the one output; the log's lines say what the run reported.
    std::function<void(const fs::path& output, const std::vector<CRecordingHandler::Line>& lines)> check;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

bool Said(const std::vector<CRecordingHandler::Line>& lines, const wchar_t* words)
{
    for (const auto& l : lines)
        if (l.text.find(words) != std::wstring::npos) return true;
    return false;
}

// How long after the file's start its last packet is shown, seconds; what a
// player takes for its length.
double LastShownTime(const fs::path& file)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return NAN;
    mediaeng::av::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return NAN;
    const double start = in->start_time != AV_NOPTS_VALUE ? double(in->start_time) / AV_TIME_BASE : 0;
    double last = 0;
    mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
    while (av_read_frame(in.get(), pkt.get()) >= 0) {
        if (pkt->pts != AV_NOPTS_VALUE)
            last = std::max(last, double(pkt->pts) * av_q2d(in->streams[pkt->stream_index]->time_base) - start);
        av_packet_unref(pkt.get());
    }
    return last;
}

fs::path LateStampTs(const fs::path& dir, double late)
{
    fixtures::ClipDesc d;
    d.videoCodec = "mpeg2video";  // no reordering: the late picture is the one whose stamp moved
    const fs::path clip = fixtures::WriteClip(dir / "clip.ts", d);
    return clip.empty() ? clip : fixtures::WriteLateStampCopy(clip, dir / "late.ts", 1.0, late);
}

fs::path Card(const fs::path& dir, int format, int matrix, bool full, int width, int height)
{
    fixtures::ColourCardDesc d;
    d.width = width;
    d.height = height;
    d.pixelFormat = format;
    d.matrix = matrix;
    d.fullRange = full;
    return fixtures::WriteColourCard(dir / "card.mkv", d);
}

// The card's quarters in a picture file: red, green, blue and white as made.
void ExpectCardColours(const fs::path& picture)
{
    const fixtures::MediaInfo m = fixtures::ReadMedia(picture);
    ASSERT_TRUE(m.ok) << m.error;
    const auto at = [&](int x, int y) { return m.firstFrameRgb.data() + (size_t(y) * m.width + x) * 3; };
    const int qx = m.width / 4, qy = m.height / 4;
    const struct {
        const char* name;
        const uint8_t* got;
        uint8_t want[3];
    } patches[] = {{"red", at(qx, qy), {200, 40, 40}},
                   {"green", at(3 * qx, qy), {40, 200, 40}},
                   {"blue", at(qx, 3 * qy), {40, 40, 200}},
                   {"white", at(3 * qx, 3 * qy), {255, 255, 255}}};
    for (const auto& p : patches)
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p.got[ch], p.want[ch], 6) << p.name << " channel " << ch;
}

class SourceKindRoutes : public ::testing::TestWithParam<KindCase> {};

TEST_P(SourceKindRoutes, OutputHoldsWhatTheSourceMeans)
{
    const KindCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty());
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    s.operations.streamCopy = c.route == Route::Copy;
    if (c.route == Route::Picture) SetPictureOutput(s);
    s.sources = {SourceOf(src)};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), c.damaged ? S_FALSE : S_OK);
    const std::vector<fs::path> files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u);
    c.check(files[0], handler.Lines());
}

constexpr int kSd = AVCOL_SPC_SMPTE170M;
constexpr int kHd = AVCOL_SPC_BT709;

INSTANTIATE_TEST_SUITE_P(
    Kinds, SourceKindRoutes,
    ::testing::Values(
        // One timestamp an hour late: the copy keeps the clip's length and says the file is damaged.
        KindCase{"CopyOfLateTimestamp", Route::Copy, [](const fs::path& d) { return LateStampTs(d, 3600.0); }, true,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>& lines) {
                     EXPECT_LT(LastShownTime(out), 2.5);
                     EXPECT_TRUE(Said(lines, L"clock jumps"));
                 }},
        // A picture of interlaced video is woven: no combs on a moving edge.
        KindCase{"PictureOfInterlaced", Route::Picture,
                 [](const fs::path& d) { return fixtures::WriteInterlacedBar(d / "576i.mkv", 720, 576, 9); }, false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) {
                     EXPECT_LT(fixtures::MeanRowDifference(out), 1.0);
                 }},
        KindCase{"PictureOfBt601Sd", Route::Picture,
                 [](const fs::path& d) { return Card(d, AV_PIX_FMT_YUV420P, kSd, false, 320, 240); }, false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) { ExpectCardColours(out); }},
        KindCase{"PictureOfBt709Hd", Route::Picture,
                 [](const fs::path& d) { return Card(d, AV_PIX_FMT_YUV420P, kHd, false, 1280, 720); }, false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) { ExpectCardColours(out); }},
        KindCase{"PictureOfTenBitHd", Route::Picture,
                 [](const fs::path& d) { return Card(d, AV_PIX_FMT_YUV420P10LE, kHd, false, 1280, 720); }, false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) { ExpectCardColours(out); }},
        KindCase{"PictureOfFullRangeSd", Route::Picture,
                 [](const fs::path& d) { return Card(d, AV_PIX_FMT_YUV420P, kSd, true, 320, 240); }, false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) { ExpectCardColours(out); }},
        // A channel switch: every picture of both sizes comes out, at the first's size.
        KindCase{"ConvertSizeChange", Route::Convert,
                 [](const fs::path& d) {
                     return fixtures::WriteSizeChangeTs(d / "switch.ts", {320, 240, 1.0}, {176, 144, 1.0});
                 },
                 false,
                 [](const fs::path& out, const std::vector<CRecordingHandler::Line>&) {
                     const fixtures::MediaInfo info = fixtures::ReadMedia(out);
                     ASSERT_TRUE(info.ok) << info.error;
                     EXPECT_EQ(info.width, 320);
                     EXPECT_NEAR(info.frames, 50, 1);
                     ASSERT_FALSE(info.counters.empty());
                     EXPECT_EQ(info.counters.back(), info.frames - 1);
                 }}),
    [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

}  // namespace sourcekinds
