// A damaged file is refused when it is added, saying what is wrong, or
// converted as far as it reads: cut off or bit-flipped files of every kind
// never answer with FFmpeg's or the system's error texts, a picture too large to decode
// says its size and the limit, an animation whose first picture does not
// decode is refused when it is added, and a whole file is not called damaged.
#include "ProbeFacts.h"
#include "engine/MediaSourceGraph.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/StreamChoiceFixtures.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "platform/ClassRegistry.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
extern "C" {
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
}

namespace damagedsourcetest {

namespace fs = std::filesystem;
using probetest::Opened;

// Makes an empty folder for the running test alone, under KM_TEST_DIR or the system temporary
// folder. Each call wipes what an earlier run left there, so a stale file cannot pass for a new
// one.
fs::path Folder()
{
    const char* base = std::getenv("KM_TEST_DIR");
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have names like "Kinds/DamagedSource" and "IsRefused.../mp4_CutTo60".
    // Each '/' is swapped for '_' so the name stays one folder level.
    std::string name = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().c_str()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Bytes(const fs::path& file)
{
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& file, const std::string& bytes)
{
    // Truncates first, so writing shorter bytes over a longer file leaves none of the old tail.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Ten 64x48 pictures in an animated GIF.
fs::path WriteAnimation(const fs::path& file)
{
    // Returns an empty path on any failure, which callers check with ASSERT_FALSE(file.empty()).
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    AVFormatContext* raw = nullptr;
    if (!codec || avformat_alloc_output_context2(&raw, nullptr, "gif", file.c_str()) < 0) return {};
    mediaeng::av::OutputPtr out(raw);
    mediaeng::av::CodecCtxPtr enc(avcodec_alloc_context3(codec));
    enc->width = 64;
    enc->height = 48;
    enc->pix_fmt = AV_PIX_FMT_RGB8;
    // At 1/10 s a picture, the ten pictures last one second.
    enc->time_base = AVRational{1, 10};
    AVStream* st = avformat_new_stream(out.get(), nullptr);
    if (!st || avcodec_open2(enc.get(), codec, nullptr) < 0 ||
        avcodec_parameters_from_context(st->codecpar, enc.get()) < 0)
        return {};
    st->time_base = enc->time_base;
    if (avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out.get(), nullptr) < 0) return {};
    mediaeng::av::FramePtr frame = mediaeng::av::MakeFrame();
    mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
    frame->width = 64, frame->height = 48, frame->format = AV_PIX_FMT_RGB8;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return {};
    // The loop runs eleven times. Passes 0 to 9 send a picture; pass 10 sends nullptr to flush the
    // encoder. Each pass drains every packet that is ready, so the trailer is written only after
    // the last packet.
    for (int n = 0; n <= 10; ++n) {
        if (n < 10) {
            // The encoder may still hold a reference to the last picture's buffer, so the frame is
            // made writable before it is drawn over.
            if (av_frame_make_writable(frame.get()) < 0) return {};
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) frame->data[0][y * frame->linesize[0] + x] = uint8_t((x * 4 + y + n * 16) & 0xFF);
            frame->pts = n;
        }
        if (avcodec_send_frame(enc.get(), n < 10 ? frame.get() : nullptr) < 0) return {};
        while (avcodec_receive_packet(enc.get(), pkt.get()) == 0) {
            av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            if (av_interleaved_write_frame(out.get(), pkt.get()) < 0) return {};
        }
    }
    return av_write_trailer(out.get()) < 0 ? fs::path() : file;
}

// GIF, JPG and PNG get their own writers. Audio kinds turn video off, and ogg also takes
// libvorbis. mp4, mkv and ts keep the ClipDesc as it is made.
fs::path WriteKind(const fs::path& dir, const std::string& kind)
{
    fixtures::ClipDesc d;
    if (kind == "gif") return WriteAnimation(dir / "clip.gif");
    if (kind == "jpg" || kind == "png") return fixtures::WritePicture(dir / ("picture." + kind), 160, 120, 7);
    if (kind == "ogg" || kind == "flac" || kind == "mp3" || kind == "wav") {
        d.video = false;
        if (kind == "ogg") d.audioCodec = "libvorbis";
    }
    return fixtures::WriteClip(dir / ("clip." + kind), d);
}

enum class EDamage { CutTo60, CutTo15, CutTo3, FlippedMiddle, FlippedEarly };

void Damage(const fs::path& file, EDamage how)
{
    // The Cut cases keep a leading share of the bytes. For a 1000-byte file, CutTo60 keeps 600,
    // CutTo15 keeps 150 and CutTo3 keeps max(30, 24) = 30. A 500-byte file cut to 3% would give
    // 15, so it keeps 24.
    std::string b = Bytes(file);
    const size_t size = b.size();
    switch (how) {
    case EDamage::CutTo60: b.resize(size * 60 / 100); break;
    case EDamage::CutTo15: b.resize(size * 15 / 100); break;
    case EDamage::CutTo3: b.resize(std::max<size_t>(size * 3 / 100, 24)); break;
    case EDamage::FlippedMiddle:
        // Toggles every 7th byte between 40% and 60% of the file. For 1000 bytes these are 400,
        // 407, …, 596.
        for (size_t i = size * 40 / 100; i < size * 60 / 100; i += 7) b[i] = char(b[i] ^ 0x5A);
        break;
    case EDamage::FlippedEarly:
        // Toggles every 5th byte between 5% and 20% of the file. For 1000 bytes these are 50, 55,
        // …, 195.
        for (size_t i = size * 5 / 100; i < size * 20 / 100; i += 5) b[i] = char(b[i] ^ 0xA5);
        break;
    }
    Put(file, b);
}

Opened OpenSource(const fs::path& path)
{
    Opened o;
    // Uses EXPECT, not ASSERT, because gtest's ASSERT needs a void function and this one returns
    // the Opened.
    EXPECT_EQ(CoCreate(CLSID_MediaSource, o.source), S_OK);
    o.source->SetValue(L"FileName", CVariant(WideFromPath(path)));
    ComPtr<IMediaSourceGraph> graph = ComPtr<IEngineNode>(o.source).As<IMediaSourceGraph>();
    EXPECT_TRUE(graph);
    o.hr = graph->Open(nullptr);
    // The last error text is read whether Open failed or not. Callers look at it only when hr
    // failed.
    CErrorMng reader;
    reader.IsLastError(&o.error);
    return o;
}

// Texts of FFmpeg and of the system that damage provokes.
constexpr const char* kTheirWords[] = {"Invalid data", "Invalid argument", "End of file", "Input/output error",
                                       "Cannot allocate memory", "Operation not permitted", "patches welcome",
                                       "Not yet implemented", "Bug detected", "Internal bug"};

void ExpectOurWords(const std::string& text, const char* where)
{
    // Every foreign phrase found is its own failure, tagged with where the text came from.
    for (const char* theirs : kTheirWords) EXPECT_EQ(text.find(theirs), std::string::npos) << where << ": " << text;
}

struct DamageCase {
    const char* kind;
    EDamage damage;
};

// gtest calls this to print a case's parameter in failure messages, as kind and damage number.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.kind << "/" << int(c.damage); }

class DamagedSource : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSource, IsRefusedOrConvertedInTheProgramsWords)
{
    // The outcome must take one of two paths: refused when added, or converted.
    const DamageCase& c = GetParam();
    const fs::path dir = Folder();
    const fs::path file = WriteKind(dir, c.kind);
    ASSERT_FALSE(file.empty());
    Damage(file, c.damage);

    const Opened opened = OpenSource(file);
    // A refusal must avoid foreign error texts and must also name damage or a cut.
    if (FAILED(opened.hr)) {
        const std::string error = WideToUtf8(opened.error);
        ExpectOurWords(error, "when added");
        EXPECT_TRUE(error.find("damaged") != std::string::npos || error.find("cut off") != std::string::npos)
            << "says what is wrong: " << error;
        return;
    }
    mediaeng::job::CJobSource src;
    src.path = Utf8ToWide(file.string());
    mediaeng::job::CJobOutput out;
    mediaeng::job::CPassThroughEdit edit;
    mediaeng::job::CRunControl control;
    const mediaeng::job::CTranscodeResult r =
        mediaeng::job::CFileTranscoder(src, out, edit, control).Run(dir / "out.mp4", {});
    // A file taken when added converts what it holds: one that cannot is red at once.
    EXPECT_TRUE(r.ok) << r.error;
    ExpectOurWords(r.error, "converting");
    for (const std::wstring& w : r.warnings) ExpectOurWords(WideToUtf8(w), "a warning");
}

std::vector<DamageCase> AllCases()
{
    std::vector<DamageCase> cases;
    // Ten kinds by five damages make fifty cases.
    for (const char* kind : {"mp4", "mkv", "ts", "ogg", "gif", "jpg", "png", "flac", "mp3", "wav"})
        for (EDamage d : {EDamage::CutTo60, EDamage::CutTo15, EDamage::CutTo3, EDamage::FlippedMiddle, EDamage::FlippedEarly})
            cases.push_back({kind, d});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info)
{
    // Indexed by the enum's value, so this list must keep EDamage's order.
    static const char* const kDamage[] = {"CutTo60", "CutTo15", "CutTo3", "FlippedMiddle", "FlippedEarly"};
    return std::string(info.param.kind) + "_" + kDamage[int(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSource, ::testing::ValuesIn(AllCases()), CaseName);

// Only a file of a kind the readers know is called damaged: text named as
// a video is no media file at all.
TEST(DamagedSourcePicture, TextNamedAsVideoIsNoMediaFile)
{
    const fs::path dir = Folder();
    // Both texts go to the same notes.mp4. Put truncates, so the second fully replaces the first.
    for (const char* text : {"this is no video at all", "Dear friend, this is no video."}) {
        const fs::path file = dir / "notes.mp4";
        Put(file, text);
        const Opened opened = OpenSource(file);
        ASSERT_TRUE(FAILED(opened.hr));
        EXPECT_NE(WideToUtf8(opened.error).find("is not a media file"), std::string::npos) << WideToUtf8(opened.error);
    }
}

// A picture whose header states a size the decoders refuse: its own header
// made to say so, the rest of it as it was.
void StateSize(const fs::path& file, uint32_t width, uint32_t height)
{
    std::string b = Bytes(file);
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    // Under the PNG layout, the IHDR width and height sit at bytes 16 and 20. The chunk's CRC
    // covers its 4-byte type and 13 data bytes from byte 12, and is stored at byte 29. It is
    // recomputed so the header still checks and only the size is refused.
    if (file.extension() == ".png") {
        AV_WB32(p + 16, width);
        AV_WB32(p + 20, height);
        const uint32_t crc = av_crc(av_crc_get_table(AV_CRC_32_IEEE_LE), UINT32_MAX, p + 12, 17) ^ UINT32_MAX;
        AV_WB32(p + 29, crc);
    } else {
        // Walks the JPEG segments from just after the start marker. Each step skips the 2 marker
        // bytes plus the segment's stated length. The walk stops at the first baseline or
        // progressive frame header, whose height and width follow its length and precision bytes.
        for (size_t at = 2; at + 9 < b.size(); at += 2 + AV_RB16(p + at + 2))
            if (p[at + 1] == 0xC0 || p[at + 1] == 0xC2) {
                AV_WB16(p + at + 5, height);
                AV_WB16(p + at + 7, width);
                break;
            }
    }
    Put(file, b);
}

TEST(DamagedSourcePicture, TooLargeSaysItsSizeAndTheLimit)
{
    const fs::path dir = Folder();
    const struct {
        const char* name;
        uint32_t width, height;
    } pictures[] = {{"huge.jpg", 60000, 60000}, {"huge.png", 40000, 40000}};
    // A 64x48 picture is written, then only its header is made to claim the large size.
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const fs::path file = fixtures::WritePicture(dir / p.name, 64, 48, 3);
        ASSERT_FALSE(file.empty());
        StateSize(file, p.width, p.height);
        const Opened opened = OpenSource(file);
        ASSERT_TRUE(FAILED(opened.hr));
        const std::string error = WideToUtf8(opened.error);
        // For the JPEG this gives "60000 x 60000".
        const std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
        EXPECT_NE(error.find(size), std::string::npos) << error;
        EXPECT_NE(error.find("268 million"), std::string::npos) << error;
    }
}

// An animation whose first picture cannot be read shows nothing: it is red
// in the list at once, not only when the run reaches it.
TEST(DamagedSourcePicture, AnimationWithoutAFirstPictureIsRefusedWhenAdded)
{
    const fs::path dir = Folder();
    const fs::path file = WriteAnimation(dir / "clip.gif");
    ASSERT_FALSE(file.empty());
    // The untouched animation must open first, so a later refusal comes from the damage alone.
    ASSERT_TRUE(SUCCEEDED(OpenSource(file).hr)) << "the whole animation is taken";
    std::string b = Bytes(file);
    // The search starts past the header and a 256-entry colour table. A 0x2C byte inside the table
    // is then not taken for the descriptor.
    const size_t image = b.find('\x2C', 13 + 3 * 256);  // the first image's descriptor, after the colour table
    ASSERT_NE(image, std::string::npos);
    // Keeps the descriptor and the byte after it. Everything from there to the end of the file
    // becomes 0xFF.
    for (size_t i = image + 11; i < b.size(); ++i) b[i] = char(0xFF);  // its pictures' data, and all after
    Put(file, b);
    const Opened opened = OpenSource(file);
    ASSERT_TRUE(FAILED(opened.hr));
    EXPECT_NE(WideToUtf8(opened.error).find("damaged"), std::string::npos) << WideToUtf8(opened.error);
}

// A whole song with its cover in MP4 is not said to be damaged.
TEST(DamagedSourcePicture, SongWithCoverIsNotCalledDamaged)
{
    const fs::path dir = Folder();
    std::string error;
    const fs::path song = fixtures::WriteSongWithCover(dir / "song.mp3", &error);
    ASSERT_FALSE(song.empty()) << error;
    // The song goes to M4A with its cover: the file then read back.
    mediaeng::job::CJobSource src;
    src.path = Utf8ToWide(song.string());
    mediaeng::job::CJobOutput m4a;
    // "ipod" is FFmpeg's muxer for M4A files. With video off, the cover must travel as the file's
    // cover, which hasCover checks.
    m4a.muxer = "ipod";
    m4a.video.enabled = false;
    mediaeng::job::CPassThroughEdit edit;
    mediaeng::job::CRunControl control;
    const fs::path withCover = dir / "song.m4a";
    mediaeng::job::CTranscodeResult r = mediaeng::job::CFileTranscoder(src, m4a, edit, control).Run(withCover, {});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(fixtures::ReadMedia(withCover, false).hasCover);

    src.path = Utf8ToWide(withCover.string());
    // The M4A with its cover is converted again, with the same settings. Only this second run's
    // warnings are checked for "damaged".
    r = mediaeng::job::CFileTranscoder(src, m4a, edit, control).Run(dir / "again.m4a", {});
    ASSERT_TRUE(r.ok) << r.error;
    for (const std::wstring& w : r.warnings) EXPECT_EQ(w.find(L"damaged"), std::wstring::npos) << WideToUtf8(w);
}

}  // namespace damagedsourcetest
