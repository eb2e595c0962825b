// FFmpeg's own log never reaches the terminal: what it warns of while a file
// converts is told once per file in the program's words, FFmpeg's own text
// kept for a details view; the rest is dropped.
#include "engine/EngineInit.h"
#include "fixtures/MediaFixtures.h"
#include "mediaeng/av/FfmpegLog.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "platform/TextConv.h"
#include "fixtures/TestEnvironment.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

namespace fs = std::filesystem;
using mediaeng::av::CFfmpegLogCapture;

// What reaches standard error while fn runs.
template <class Fn>
std::string CaptureStderr(Fn fn)
{
    const fs::path name = kmtest::TestDir() / "FfmpegLog" / "stderr.txt";
    fs::create_directories(name.parent_path());
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file) return "(no capture)";
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(file), 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FfmpegLog, NothingReachesTheTerminalOnceTheEngineIsUp)
{
    EngineInitialize();
    AVFormatContext* demuxer = avformat_alloc_context();
    const std::string out = CaptureStderr([&] {
        av_log(nullptr, AV_LOG_INFO, "encoder statistics\n");
        av_log(nullptr, AV_LOG_WARNING, "a warning\n");
        av_log(demuxer, AV_LOG_ERROR, "moov atom not found\n");
    });
    avformat_free_context(demuxer);
    EXPECT_EQ(out, "");
}

TEST(FfmpegLog, AFilesWarningsBecomeItsLinesInWordsOnceEachAndAFewAtMost)
{
    EngineInitialize();
    CFfmpegLogCapture capture;
    AVFormatContext* demuxer = avformat_alloc_context();
    demuxer->iformat = av_find_input_format("mov");  // a file being read
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
    AVCodecContext* encoder = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MPEG4));
    ASSERT_TRUE(decoder && encoder);
    {
        CFfmpegLogCapture::Scope scope(capture);
        av_log(demuxer, AV_LOG_ERROR, "moov atom not found\n");
        av_log(demuxer, AV_LOG_ERROR, "moov atom not found\n");
        av_log(demuxer, AV_LOG_INFO, "stream notes\n");  // a note, not a warning
        // Our own output's notes are not the file's.
        av_log(encoder, AV_LOG_WARNING, "too many threads/slices (9), reducing to 8\n");
        av_log(nullptr, AV_LOG_WARNING, "no one's\n");
        for (int i = 0; i < 10; ++i) av_log(decoder, AV_LOG_WARNING, "damaged packet %d\n", i);
    }
    av_log(demuxer, AV_LOG_WARNING, "after the file\n");  // no file's: dropped
    avformat_free_context(demuxer);
    avcodec_free_context(&decoder);
    avcodec_free_context(&encoder);
    EXPECT_EQ(capture.TakeSaid(), std::vector<mediaeng::av::FfmpegSaid>{mediaeng::av::FfmpegSaid::DamagedPart});
    const std::vector<std::wstring> lines = capture.TakeDetails();
    ASSERT_EQ(lines.size(), CFfmpegLogCapture::kMaxLines);
    EXPECT_EQ(lines[0], L"Reading the file: moov atom not found.");
    EXPECT_EQ(lines[1], L"Decoding the file: damaged packet 0.");
    EXPECT_EQ(lines[4], L"Decoding the file: damaged packet 3.");
    EXPECT_TRUE(capture.TakeDetails().empty());
    EXPECT_TRUE(capture.TakeSaid().empty());
}

// A decoder decodes on threads of its own, which join no capture: a decoder
// tied to the file's capture is heard from them, and only while it lives.
TEST(FfmpegLog, ATiedDecoderIsHeardFromItsOwnThreads)
{
    EngineInitialize();
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
    ASSERT_NE(decoder, nullptr);
    std::vector<std::wstring> lines;
    std::string out;
    {
        CFfmpegLogCapture capture;
        {
            CFfmpegLogCapture::Scope scope(capture);
            mediaeng::av::TieDecoderToCapture(decoder);
        }
        out = CaptureStderr([&] {
            std::thread([&] { av_log(decoder, AV_LOG_ERROR, "error while decoding MB 3 7\n"); }).join();
        });
        lines = capture.TakeDetails();
    }
    // The capture is gone: the tie leads nowhere.
    out += CaptureStderr([&] { std::thread([&] { av_log(decoder, AV_LOG_ERROR, "later\n"); }).join(); });
    avcodec_free_context(&decoder);
    EXPECT_EQ(lines, std::vector<std::wstring>{L"Decoding the file: error while decoding MB 3 7."});
    EXPECT_EQ(out, "");
}

// A length worked out from the bitrate, said for every stream and every read
// (567 times in one batch), and damage met again and again: each is told once,
// in words; FFmpeg's text is no line of the log.
TEST(FfmpegLog, AGuessedLengthAndADamagedPartAreToldOnceInWords)
{
    EngineInitialize();
    CFfmpegLogCapture capture;
    AVFormatContext* demuxer = avformat_alloc_context();
    demuxer->iformat = av_find_input_format("mp3");
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_MP3));
    ASSERT_NE(decoder, nullptr);
    {
        CFfmpegLogCapture::Scope scope(capture);
        for (int i = 0; i < 567; ++i) av_log(demuxer, AV_LOG_WARNING, "Estimating duration from bitrate, this may be inaccurate\n");
        av_log(demuxer, AV_LOG_WARNING, "start time for stream 0 is not set in estimate_timings_from_pts\n");
        for (int i = 0; i < 40; ++i) av_log(decoder, AV_LOG_ERROR, "Header missing\n");
    }
    avformat_free_context(demuxer);
    avcodec_free_context(&decoder);
    using mediaeng::av::FfmpegSaid;
    EXPECT_EQ(capture.TakeSaid(), (std::vector<FfmpegSaid>{FfmpegSaid::GuessedLength, FfmpegSaid::DamagedPart}));
    EXPECT_EQ(capture.TakeDetails().size(), 3u);  // each of FFmpeg's texts once, for a details view
}

// A cut-off file converts; its log says in words what happened, FFmpeg's
// own text stays out of it and off the terminal.
TEST(FfmpegLog, ConvertingABrokenFileKeepsTheTerminalQuiet)
{
    EngineInitialize();
    const fs::path dir = kmtest::TestDir() / "FfmpegLogBroken";
    fs::remove_all(dir);
    const fs::path cut = fixtures::WriteTruncatedClip(dir / "cut.mp4", 0.4);
    ASSERT_FALSE(cut.empty());
    const fs::path target = dir / "out.mkv";
    mediaeng::job::CTranscodeResult result;
    const std::string out = CaptureStderr([&] {
        mediaeng::job::CJobSource source;
        source.path = Utf8ToWide(cut.string());
        mediaeng::job::CJobOutput output;
        output.muxer = "matroska";
        mediaeng::job::CPassThroughEdit edit;
        mediaeng::job::CRunControl control;
        mediaeng::job::CFileTranscoder transcoder(source, output, edit, control);
        result = transcoder.Run(target, {});
    });
    EXPECT_EQ(out, "") << "ok " << result.ok << " " << result.error;
    for (const std::wstring& w : result.warnings) {
        EXPECT_EQ(w.find(L"Reading the file:"), std::wstring::npos) << WideToUtf8(w);
        EXPECT_EQ(w.find(L"Decoding the file:"), std::wstring::npos) << WideToUtf8(w);
    }
    EXPECT_FALSE(result.ffmpegDetails.empty());
}

}  // namespace
