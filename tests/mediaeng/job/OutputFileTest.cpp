// Write failures name the file the user will look for and its folder, never
// the hidden temporary name the output is written under. Every route writes a
// finished file the same way: through a hidden file whose name fits the file
// system, put in place without replacing a file that appeared meanwhile, under
// a name cut to the system's 255 bytes, and refused in words when its path is
// beyond the system's limit.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "fixtures/StillFixtures.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/job/output/OutputPlace.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <climits>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <iterator>
#include <unistd.h>

namespace {

using namespace jobtest;

// Even root cannot create a file in a process's /proc folder.
const fs::path kUnwritable = "/proc/1";

TEST(OutputFile, CreateFailureNamesTheOutputAndItsFolder)
{
    mediaeng::job::COutputFile out;
    std::string error;
    ASSERT_TRUE(out.Create(kUnwritable / "whole.mp4", "mp4", error)) << error;
    EXPECT_FALSE(out.Begin(error));
    EXPECT_NE(error.find("whole.mp4"), std::string::npos) << error;
    EXPECT_NE(error.find(kUnwritable.string()), std::string::npos) << error;
    EXPECT_EQ(error.find(".part"), std::string::npos) << error;
    EXPECT_EQ(error.find(".whole"), std::string::npos) << error;
}

TEST(OutputFile, BatchErrorsOfVideoAndPictureOutputsNameTheOutput)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.4;
    const fs::path clip = fixtures::WriteClip(dir / "whole.mp4", desc);
    ASSERT_FALSE(clip.empty());
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "video");
        mediaeng::job::CJobSettings s;
        mediaeng::job::CJobSource source;
        source.path = Utf8ToWide(clip.string());
        source.duration = 0.4;
        s.sources = {source};
        s.output.naming.destinationFolder = Utf8ToWide(kUnwritable.string());
        if (picture)
            SetPictureOutput(s);
        CRecordingHandler handler;
        mediaeng::job::CBatchRunner runner;
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        ASSERT_EQ(runner.Wait(60000), S_OK);
        EXPECT_EQ(runner.Result(), S_FALSE);
        int errors = 0;
        for (const auto& l : handler.Lines()) {
            if (!(l.flags & MSGF_ERROR)) continue;
            ++errors;
            const std::string text = WideToUtf8(l.text);
            EXPECT_NE(text.find(picture ? "whole.png" : "whole.mp4 in the folder /proc/1"), std::string::npos) << text;
            EXPECT_EQ(text.find(".part"), std::string::npos) << text;
        }
        EXPECT_EQ(errors, 1);
    }
}

// A file that took the output's name while it was written: replaced only when
// "overwrite" is on; else kept, and the output numbered past it.
TEST(OutputFile, FinalRenameKeepsAFileThatAppearedUnlessOverwriting)
{
    const fs::path dir = TestFolder();
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const struct {
        bool overwrite;
        std::vector<std::string> taken;
        std::string savedAs;
    } cases[] = {
        {true, {"x.mp4"}, "x.mp4"},
        {false, {"x.mp4"}, "x_001.mp4"},
        {false, {"x.mp4", "x_001.mp4"}, "x_002.mp4"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path sub = dir / std::to_string(n++);
        fs::create_directories(sub);
        for (const std::string& name : c.taken) std::ofstream(sub / name) << "someone's " << name;
        fs::path target = sub / "x.mp4";
        CHiddenFile temp;
        ASSERT_EQ(temp.Create(target, ".part"), 0);
        ASSERT_EQ(::write(temp.Fd(), "output", 6), 6);
        mediaeng::job::CNamingSettings naming;
        naming.overwrite = c.overwrite;
        naming.duplicateFormat = L"%03d";
        ASSERT_EQ(mediaeng::job::PlaceOutput(temp, target, naming), 0);
        EXPECT_EQ(target, sub / c.savedAs);
        EXPECT_EQ(bytes(target), "output");
        for (const std::string& name : c.taken) {
            if (name != c.savedAs) {
                EXPECT_EQ(bytes(sub / name), "someone's " + name);
            }
        }
        EXPECT_EQ(HiddenFiles(sub), 0);
    }
}

enum class ERoute { kPlain, kPicture, kStillCopy };

const char* RouteName(ERoute r)
{
    return r == ERoute::kPlain ? "plain" : r == ERoute::kPicture ? "picture" : "still copy";
}

// The source's extension and the output's, which have the same length.
std::pair<std::string, std::string> ExtensionsOf(ERoute r)
{
    if (r == ERoute::kStillCopy) return {".jpg", ".jpg"};
    return {".mkv", r == ERoute::kPicture ? ".png" : ".mp4"};
}

fs::path WriteSourceFor(ERoute route, const fs::path& file)
{
    if (route == ERoute::kStillCopy) return fixtures::WriteStill(file, {.width = 64, .height = 48, .counter = 5});
    fixtures::ClipDesc c;
    c.seconds = 0.4;
    c.audio = route == ERoute::kPlain;
    return fixtures::WriteClip(file, c);
}

mediaeng::job::CJobSettings SettingsFor(ERoute route, const fs::path& source, const fs::path& out)
{
    mediaeng::job::CJobSettings s;
    s.sources = {SourceOf(source)};
    s.output.naming.destinationFolder = WideFromPath(out);
    s.output.naming.overwrite = false;
    if (route == ERoute::kPicture) SetPictureOutput(s);
    s.operations.streamCopy = route == ERoute::kStillCopy;
    return s;
}

// A folder path of exactly `bytes` bytes under base, made of parts of at most 200.
fs::path FolderOfLength(const fs::path& base, size_t bytes)
{
    fs::path dir = base;
    while (dir.native().size() + 1 < bytes) {
        const size_t left = bytes - dir.native().size() - 1;  // after the separator
        size_t part = std::min<size_t>(200, left);
        if (left - part == 1) --part;  // the next part needs a separator and a letter
        dir /= std::string(part, 'd');
    }
    return dir;
}

// The log line that names file, if any.
std::string LineNaming(const CRecordingHandler& handler, const std::string& file)
{
    for (const auto& l : handler.Lines())
        if (WideToUtf8(l.text).find(file) != std::string::npos) return WideToUtf8(l.text);
    return {};
}

// Names of 250 and 255 bytes and one of the bytes 0x80-0xFF (whose readable
// form is longer than a name can be), on every route: written under the name
// cut to fit, whole, and nothing hidden left beside it.
TEST(FinishedFile, LongNamesAreWrittenUnderANameThatFits)
{
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high += char(b);
    const struct {
        const char* what;
        std::string stem;
        bool taken;  // a file has the output's name already: numbered, and cut before the number
    } names[] = {
        {"250 bytes", std::string(246, 'a'), false},
        {"255 bytes", std::string(251, 'b'), false},
        {"255 bytes, numbered", std::string(251, 'c'), true},
        {"bytes 0x80-0xFF", high, false},
    };
    const fs::path dir = TestFolder();
    int n = 0;
    for (ERoute route : {ERoute::kPlain, ERoute::kPicture, ERoute::kStillCopy}) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(RouteName(route)) + ", " + name.what);
            const fs::path sub = dir / std::to_string(n++);
            const auto [srcExt, outExt] = ExtensionsOf(route);
            const fs::path source = WriteSourceFor(route, sub / (name.stem + srcExt));
            ASSERT_FALSE(source.empty());
            const fs::path out = sub / "out";
            const std::string readable = WideToUtf8(ReadableText(WideFromPath(fs::path(name.stem))));
            std::string expected = CutUtf8(readable, NAME_MAX - outExt.size()) + outExt;
            if (name.taken) {
                fs::create_directories(out);
                std::ofstream(out / expected) << "someone's";
                expected = CutUtf8(readable, NAME_MAX - outExt.size() - 3) + "_01" + outExt;
            }
            CRecordingHandler handler;
            RunBatch(SettingsFor(route, source, out), handler);
            for (const auto& l : handler.Lines())
                if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);
            ASSERT_LE(expected.size(), size_t(NAME_MAX));
            EXPECT_TRUE(fs::exists(out / expected)) << expected;
            EXPECT_NE(LineNaming(handler, expected), "");
            const fixtures::MediaInfo info = fixtures::ReadMedia(out / expected);
            EXPECT_TRUE(info.ok) << info.error;
            EXPECT_EQ(info.decodeErrors, 0);
            EXPECT_EQ(HiddenFiles(sub), 0);
            if (name.taken) {
                EXPECT_EQ(Bytes(out / (CutUtf8(readable, NAME_MAX - outExt.size()) + outExt)), "someone's");
            }
        }
    }
}

// A destination folder near the system's path limit: an output whose path
// fits is written there; one whose path does not is refused in words, and
// nothing is written.
TEST(FinishedFile, AFolderNearThePathLimitWorksOrIsRefusedInWords)
{
    const fs::path dir = TestFolder();
    int n = 0;
    for (ERoute route : {ERoute::kPlain, ERoute::kPicture, ERoute::kStillCopy}) {
        const auto [srcExt, outExt] = ExtensionsOf(route);
        for (bool fits : {true, false}) {
            SCOPED_TRACE(std::string(RouteName(route)) + (fits ? ", fits" : ", beyond the limit"));
            const fs::path sub = dir / std::to_string(n++);
            const fs::path source = WriteSourceFor(route, sub / ("s" + srcExt));
            ASSERT_FALSE(source.empty());
            // "/s.mp4": 6 bytes after the folder; PATH_MAX counts the closing zero.
            const fs::path out = FolderOfLength(sub / "o", PATH_MAX - 1 - 6 - (fits ? 8 : -2));
            fs::create_directories(out);
            CRecordingHandler handler;
            RunBatch(SettingsFor(route, source, out), handler);
            std::string errors;
            for (const auto& l : handler.Lines())
                if (l.flags & MSGF_ERROR) errors += WideToUtf8(l.text) + "\n";
            if (fits) {
                EXPECT_EQ(errors, "");
                EXPECT_TRUE(fixtures::ReadMedia(out / ("s" + outExt)).ok);
            } else {
                EXPECT_NE(errors.find("its path is longer than"), std::string::npos) << errors;
            }
            EXPECT_EQ(FilesIn(out).size(), fits ? 1u : 0u);
        }
    }
}

// A still picture copied as it is: a file that took its name while it was
// written is kept ("overwrite" off), and on a full disk an older file of that
// name keeps its bytes and nothing broken is left.
TEST(FinishedFile, AStillCopyNeverWritesStraightToItsName)
{
    const fs::path dir = TestFolder();
    const fs::path still = fixtures::WriteStill(dir / "in" / "photo.jpg", {.width = 640, .height = 480, .counter = 9});
    ASSERT_FALSE(still.empty());
    const fs::path target = dir / "out" / "photo.jpg";
    fs::create_directories(target.parent_path());

    // Taken meanwhile: the copy's muxer is ready when the other file appears.
    {
        mediaeng::job::COutputFile out;
        std::string error;
        ASSERT_TRUE(out.Create(target, "image2", error)) << error;
        mediaeng::job::CNamingSettings keep;
        keep.overwrite = false;
        out.SetNaming(keep);
        mediaeng::job::CJobInput in;
        ASSERT_TRUE(in.Open(still.string(), error)) << error;
        ASSERT_GE(avformat_find_stream_info(in.get(), nullptr), 0);
        AVStream* st = avformat_new_stream(out.Context(), nullptr);
        ASSERT_GE(avcodec_parameters_copy(st->codecpar, in->streams[0]->codecpar), 0);
        st->codecpar->codec_tag = 0;
        ASSERT_TRUE(out.Begin(error)) << error;
        std::ofstream(target) << "someone's";
        mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
        ASSERT_GE(av_read_frame(in.get(), pkt.get()), 0);
        ASSERT_TRUE(out.WritePacket(pkt.get(), st, in->streams[0]->time_base)) << out.WriteError();
        ASSERT_TRUE(out.Commit(error)) << error;
        EXPECT_TRUE(Bytes(target) == "someone's");
        EXPECT_TRUE(Bytes(out.FinalPath()) == Bytes(still));
        EXPECT_NE(out.FinalPath(), target);
    }

    // A full disk (a file size limit stands in): the older file is untouched.
    fs::remove_all(target.parent_path());
    fs::create_directories(target.parent_path());
    const std::string older(4096, 'o');
    std::ofstream(target) << older;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    mediaeng::job::CRunControl control;
    const mediaeng::job::CTranscodeResult r = mediaeng::job::CStreamCopy(control).Run({SourceOf(still)}, target);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_GT(fs::file_size(still), 2048u);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(Bytes(target) == older);
    EXPECT_EQ(HiddenFiles(target.parent_path()), 0);
    EXPECT_EQ(FilesIn(target.parent_path()).size(), 1u);
}

}  // namespace

namespace {

// A finished file is placed only when it holds what it is meant to: a packet
// in every picture and sound stream it was given, and the range its writer
// was to cover; else it is removed with the reason in words.
TEST(FinishedFile, IsPlacedOnlyWhenItPassesItsChecks)
{
    const fs::path dir = TestFolder();
    const fs::path clip = fixtures::WriteClip(dir / "in" / "clip.mkv");
    const std::string refused = mediaeng::EngineTextUtf8(mediaeng::text::kCopyStartsLate, L"clip.mkv", L"4.00", L"3.00");
    const struct {
        const char* name;
        bool audioPackets;
        bool covered;
        std::string error;  // empty: placed
    } rows[] = {
        {"every check passes", true, true, ""},
        {"a sound stream got no packet", false, true, mediaeng::EngineTextUtf8(mediaeng::text::kOutputGotNoSound)},
        {"it begins after the range asked", true, false, refused},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path target = dir / "out" / "x.mkv";
        fs::remove_all(target.parent_path());
        mediaeng::job::COutputFile out;
        std::string error;
        ASSERT_TRUE(out.Create(target, "matroska", error)) << error;
        mediaeng::job::COutputCoverage cover;
        cover.start = 3;
        cover.end = 5;
        cover.Hold(row.covered ? 3 : 4, 5);
        out.Covered(cover, L"clip.mkv", 0.04);
        mediaeng::job::CJobInput in;
        ASSERT_TRUE(in.Open(clip.string(), error)) << error;
        ASSERT_GE(avformat_find_stream_info(in.get(), nullptr), 0);
        std::vector<AVStream*> streams;
        for (unsigned i = 0; i < in->nb_streams; ++i) {
            AVStream* st = avformat_new_stream(out.Context(), nullptr);
            ASSERT_GE(avcodec_parameters_copy(st->codecpar, in->streams[i]->codecpar), 0);
            st->codecpar->codec_tag = 0;
            streams.push_back(st);
        }
        ASSERT_TRUE(out.Begin(error)) << error;
        mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
        for (int n = 0; n < 20 && av_read_frame(in.get(), pkt.get()) >= 0; ++n) {
            const AVStream* from = in->streams[pkt->stream_index];
            if (row.audioPackets || from->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
                ASSERT_TRUE(out.WritePacket(pkt.get(), streams[size_t(pkt->stream_index)], from->time_base));
            }
            av_packet_unref(pkt.get());
        }
        EXPECT_EQ(out.Commit(error), row.error.empty());
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(fs::exists(target), row.error.empty());
        EXPECT_EQ(HiddenFiles(target.parent_path()), 0);
    }
}

}  // namespace

// A packet whose time goes back is refused by the muxer before it writes a
// byte: that is the source's damage, said as such, not a fault of the disk.
TEST(FinishedFile, TimesThatGoBackAreSaidAsDamageNotADiskFault)
{
    const fs::path dir = TestFolder();
    const fs::path still = fixtures::WriteStill(dir / "in" / "photo.jpg", {.width = 64, .height = 48, .counter = 1});
    ASSERT_FALSE(still.empty());
    fs::create_directories(dir / "out");
    mediaeng::job::COutputFile out;
    std::string error;
    ASSERT_TRUE(out.Create(dir / "out" / "clip.mkv", "matroska", error)) << error;
    mediaeng::job::CJobInput in;
    ASSERT_TRUE(in.Open(still.string(), error)) << error;
    ASSERT_GE(avformat_find_stream_info(in.get(), nullptr), 0);
    AVStream* st = avformat_new_stream(out.Context(), nullptr);
    ASSERT_GE(avcodec_parameters_copy(st->codecpar, in->streams[0]->codecpar), 0);
    st->codecpar->codec_tag = 0;
    ASSERT_TRUE(out.Begin(error)) << error;
    mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
    ASSERT_GE(av_read_frame(in.get(), pkt.get()), 0);
    const AVRational ms{1, 1000};
    mediaeng::av::PacketPtr again = mediaeng::av::MakePacket();
    ASSERT_GE(av_packet_ref(again.get(), pkt.get()), 0);
    pkt->pts = pkt->dts = 5000;
    ASSERT_TRUE(out.WritePacket(pkt.get(), st, ms)) << out.WriteError();
    again->pts = again->dts = 1000;
    EXPECT_FALSE(out.WritePacket(again.get(), st, ms));
    EXPECT_NE(out.WriteError().find("damaged"), std::string::npos) << out.WriteError();
    EXPECT_EQ(out.WriteError().find("Invalid argument"), std::string::npos) << out.WriteError();
}
