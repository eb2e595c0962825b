// A file that cannot be written says why in the user's words: a format that
// cannot hold what it was given is not a disk fault, and a disk's largest
// file is named as such.
#include "JobTestUtil.h"
#include "KeptFileDisks.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/output/CopyLowerBound.h"
#include "mediaeng/job/output/OutputFile.h"
#include <cstdlib>
#include <sys/statvfs.h>
extern "C" {
#include <libavformat/avformat.h>
}

namespace keptfilewords {

using namespace jobtest;

// One stream of codec, as a writer would give it.
AVStream* AddStream(mediaeng::job::COutputFile& out, AVMediaType type, AVCodecID codec)
{
    AVStream* st = avformat_new_stream(out.Context(), nullptr);
    st->codecpar->codec_type = type;
    st->codecpar->codec_id = codec;
    if (type == AVMEDIA_TYPE_AUDIO) {
        av_channel_layout_default(&st->codecpar->ch_layout, 2);
        st->codecpar->sample_rate = 44100;
        st->codecpar->bits_per_coded_sample = 16;
        st->codecpar->block_align = 4;
    } else {
        st->codecpar->width = 64;
        st->codecpar->height = 48;
    }
    st->time_base = {1, 44100};
    return st;
}

TEST(KeptFileWords, AFormatThatCannotHoldTheStreamIsNotADiskFault)
{
    const fs::path dir = TestFolder();
    std::string error;
    {
        mediaeng::job::COutputFile out;
        ASSERT_TRUE(out.Create(dir / "song.mp4", "mp4", error)) << error;
        AddStream(out, AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16BE);  // no tag for it in MP4
        EXPECT_FALSE(out.Begin(error));
    }
    EXPECT_NE(error.find("the output format \"mp4\" cannot hold"), std::string::npos) << error;
    EXPECT_EQ(error.find("cannot write the file"), std::string::npos) << error;
    EXPECT_EQ(HiddenFiles(dir), 0) << "the file the format refused is not left";
}

// On a FAT32 disk (KM_FAT32_DIR), a write that would pass 4 GiB fails at
// once, naming the limit; the file is sought there, so nothing near that
// size is written.
TEST(KeptFileWords, AWritePastAFat32DisksLargestFileNamesTheLimit)
{
    const char* fat = std::getenv("KM_FAT32_DIR");
    if (!fat || !*fat) GTEST_SKIP() << "KM_FAT32_DIR names no FAT32 disk to write on";
    const fs::path dir = fs::path(fat) / "KeptFileWords";
    fs::remove_all(dir);
    fs::create_directories(dir);
    mediaeng::job::COutputFile out;
    std::string error;
    ASSERT_TRUE(out.Create(dir / "big.wav", "wav", error)) << error;
    AVStream* st = AddStream(out, AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE);
    ASSERT_TRUE(out.Begin(error)) << error;
    avio_flush(out.Context()->pb);
    avio_seek(out.Context()->pb, (int64_t(1) << 32) - 16, SEEK_SET);
    mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
    ASSERT_GE(av_new_packet(pkt.get(), 4096), 0);
    memset(pkt->data, 0, 4096);
    pkt->pts = pkt->dts = 0;
    pkt->duration = 1024;
    const bool wrote = out.WritePacket(pkt.get(), st, st->time_base) && out.Commit(error);
    EXPECT_FALSE(wrote);
    const std::string said = out.WriteError().empty() ? error : out.WriteError();
    EXPECT_NE(said.find("FAT32"), std::string::npos) << said;
    EXPECT_NE(said.find("4 GiB"), std::string::npos) << said;
    fs::remove_all(dir);
}

// A file larger than the system lets one be is said as that, on every route
// (a picture written by the sink as a video by its writer), not as a full disk.
TEST(KeptFileWords, AFileLargerThanTheSystemAllowsIsSaidAsThatLimit)
{
    struct {
        const char* name;
        bool picture;
        bool sheet;
    } const rows[] = {{"picture", true, false}, {"contact sheet", false, true}, {"video", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = TestFolder() / row.name;
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
        const fs::path source = dir / (row.picture ? "still.png" : "clip.mp4");
        WriteShortSource(source);
        s.sources.push_back(SourceOf(source));
        if (row.picture || row.sheet) SetPictureOutput(s);
        s.operations.image.sheet = row.sheet;
        fs::create_directories(dir / "out");
        CRecordingHandler handler;
        {
            const keptfiledisks::CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.Set());
            RunBatch(s, handler);
        }
        std::string errors;
        for (const auto& l : handler.Lines())
            if (l.flags & MSGF_ERROR) errors += WideToUtf8(l.text) + "\n";
        EXPECT_NE(errors.find("cannot be written: it is larger than the system lets one file be"), std::string::npos)
            << errors;
        for (const char* full : {"is the disk full", "the disk is full"})
            EXPECT_EQ(errors.find(full), std::string::npos) << errors;
        EXPECT_TRUE(fs::is_empty(dir / "out")) << "a file was left";
    }
}

// Only a copy that keeps the whole of every picture and sound stream of its
// sources is bound below by their size: one that leaves a track out or
// copies a range may be far smaller, and is never refused for it.
TEST(KeptFileWords, OnlyACopyOfWholeSourcesIsBoundBelowByTheirSize)
{
    const fs::path clip = fixtures::WriteClip(TestFolder() / "clip.mkv", fixtures::ClipDesc{});
    ASSERT_FALSE(clip.empty());
    AVFormatContext* in = nullptr;
    ASSERT_EQ(avformat_open_input(&in, clip.c_str(), nullptr, nullptr), 0);
    const auto size = int64_t(fs::file_size(clip));
    mediaeng::job::CJobSource whole = SourceOf(clip), cut = SourceOf(clip);
    cut.ranges.push_back({0, 10000000});
    struct {
        const char* name;
        std::vector<mediaeng::job::CJobSource> segments;
        int copied;
        bool bound;
    } const rows[] = {
        {"every stream of the whole source", {whole}, 2, true},
        {"two whole sources joined", {whole, whole}, 2, true},
        {"the sound left out", {whole}, 1, false},
        {"a range", {cut}, 2, false},
        {"a whole source joined to a range", {whole, cut}, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t bound = mediaeng::job::CopyLowerBound(row.segments, in, row.copied);
        if (!row.bound) {
            EXPECT_EQ(bound, 0);
            continue;
        }
        const int64_t all = size * int64_t(row.segments.size());
        EXPECT_GT(bound, all * 9 / 10);
        EXPECT_LE(bound, all);
    }
    avformat_close_input(&in);
}

// A copy "same as source" of a source over 4 GiB onto a FAT32 disk is refused
// before a byte is written, naming the limit. The source is a short clip made
// sparse to 4.5 GiB, so the test stays small.
TEST(KeptFileWords, ACopyLargerThanAFat32DisksLargestFileIsRefusedBeforeItStarts)
{
    const char* fat = std::getenv("KM_FAT32_DIR");
    if (!fat || !*fat) GTEST_SKIP() << "KM_FAT32_DIR names no FAT32 disk to write on";
    const fs::path out = fs::path(fat) / "KeptFileWordsCopy";
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path src = TestFolder() / "big.mkv";
    fixtures::ClipDesc clip;
    clip.seconds = 1;
    ASSERT_FALSE(fixtures::WriteClip(src, clip).empty());
    fs::resize_file(src, (int64_t(9) << 29));  // 4.5 GiB, sparse
    mediaeng::job::CJobSettings settings;
    settings.sources.push_back(SourceOf(src));
    settings.operations.streamCopy = true;
    settings.output.naming.destinationFolder = Utf8ToWide(out.string());
    struct statvfs before {};
    ASSERT_EQ(::statvfs(out.c_str(), &before), 0);

    CRecordingHandler handler;
    RunBatch(settings, handler);
    std::string error;
    for (const auto& l : handler.Lines())
        if (l.flags & MSGF_ERROR) error += WideToUtf8(l.text);
    EXPECT_NE(error.find("big.mkv cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"),
              std::string::npos)
        << error;
    EXPECT_TRUE(fs::is_empty(out)) << "the refused copy left a file";
    struct statvfs after {};
    ASSERT_EQ(::statvfs(out.c_str(), &after), 0);
    EXPECT_EQ(after.f_bfree, before.f_bfree) << "the refused copy wrote on the disk";
    fs::remove_all(out);
    fs::remove(src);
}

}  // namespace keptfilewords
