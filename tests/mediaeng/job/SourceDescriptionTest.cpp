// What a source means, read once as it opens: each kind of source gives the
// facts its writers carry over (tags kept where its format keeps them, the
// turn and its mirror, the pixel shape, colours, fields and a photo's EXIF).
#include "JobTestUtil.h"
#include "fixtures/LongGopFixtures.h"
#include "fixtures/SignalFixtures.h"
#include "fixtures/SourceMeaningFixtures.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/job/source/SourceDescription.h"

namespace {

using namespace jobtest;
using mediaeng::job::CSourceDescription;

// Opens the file with libavformat, probes its streams, then hands Read the best video and audio
// stream indices; a failure to open or probe yields a default-constructed description.
CSourceDescription Describe(const fs::path& file)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return {};
    mediaeng::av::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return {};
    // av_find_best_stream returns a negative error code when the file has no stream of that kind,
    // so a song reaches Read with a negative video index.
    return CSourceDescription::Read(in.get(), file, av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
                                    av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0));
}

// Gives the value of the entry whose key matches (flags 0: whole key, case ignored), or an empty
// string when the key is absent or tags is null.
std::string Tag(const AVDictionary* tags, const char* key)
{
    const AVDictionaryEntry* e = av_dict_get(tags, key, nullptr, 0);
    return e ? e->value : "";
}

// Each scene sits in its own scope, so SCOPED_TRACE labels its failures and its files' description
// ends before the next scene.
TEST(SourceDescription, EachKindGivesWhatItMeans)
{
    const fs::path dir = TestFolder();
    {
        SCOPED_TRACE("a song in Ogg keeps its tags on its stream: they are the file's");
        const CSourceDescription d =
            Describe(fixtures::WriteTaggedSong(dir / "song.ogg", {{"title", "Night Song"}, {"artist", "Ana"}}, "fra"));
        EXPECT_EQ(Tag(d.FileTags(), "title"), "Night Song");
        EXPECT_EQ(Tag(d.FileTags(), "artist"), "Ana");
        EXPECT_TRUE(d.HasAudio());
        // The song holds only sound, so no video is reported.
        EXPECT_FALSE(d.HasVideo());
    }
    {
        SCOPED_TRACE("a tagged clip with a cover and its sound's language");
        const fs::path clip = fixtures::WriteClip(dir / "clip.mp4");
        const CSourceDescription d =
            Describe(fixtures::WriteTaggedCopy(clip, dir / "tagged.mp4", {{"title", "Harbour"}}, "fra", true));
        EXPECT_EQ(Tag(d.FileTags(), "title"), "Harbour");
        EXPECT_EQ(d.Language(), "fra");
        // ASSERT rather than EXPECT, so CoverParameters is not dereferenced when no cover was
        // found.
        ASSERT_NE(d.Cover(), nullptr);
        EXPECT_EQ(d.CoverParameters()->codec_id, AV_CODEC_ID_PNG);
        // The plain copy was never turned: no display matrix, and a turn of 0.
        EXPECT_EQ(d.DisplayMatrix(), nullptr);
        EXPECT_EQ(d.Turn(), 0);
    }
    {
        SCOPED_TRACE("a phone's portrait clip");
        const fs::path clip = fixtures::WriteClip(dir / "phone.mp4");
        const CSourceDescription d = Describe(fixtures::WriteRotatedCopy(clip, dir / "turned.mp4", 90));
        EXPECT_NE(d.DisplayMatrix(), nullptr);
        EXPECT_EQ(d.Turn(), 90);
        EXPECT_FALSE(d.Mirrored());
    }
    {
        SCOPED_TRACE("a photo keeps its camera's EXIF");
        const CSourceDescription d = Describe(fixtures::WriteExifPhoto(dir / "selfie.jpg", 5));
        EXPECT_FALSE(d.Exif().empty());
        // JPEG stores EXIF in a block whose payload begins with the identifier "Exif", so the
        // bytes kept are the block's payload.
        EXPECT_EQ(d.Exif().compare(0, 4, "Exif"), 0);
    }
    {
        SCOPED_TRACE("a 16:9 disc's wide pixels");
        fixtures::ClipDesc desc;
        desc.width = 720;
        desc.height = 576;
        // 64:45 pixels on a 720x576 picture give 720·64 / (576·45) = 46080 / 25920 = 16:9 on
        // screen.
        desc.sarNum = 64;
        desc.sarDen = 45;
        desc.seconds = 0.2;
        desc.audio = false;
        desc.videoCodec = "mpeg2video";
        const CSourceDescription d = Describe(fixtures::WriteClip(dir / "disc.mkv", desc));
        // av_cmp_q compares the values, so an equal ratio in other terms would also pass.
        EXPECT_EQ(av_cmp_q(d.PixelAspect(), AVRational{64, 45}), 0);
        EXPECT_TRUE(d.Exif().empty());
    }
    {
        SCOPED_TRACE("an HD card in full range, and 576i fields");
        fixtures::ColourCardDesc card;
        card.width = 1280;
        card.height = 720;
        card.matrix = AVCOL_SPC_BT709;
        card.fullRange = true;
        const CSourceDescription hd = Describe(fixtures::WriteColourCard(dir / "card.mkv", card));
        EXPECT_EQ(hd.Colour().matrix, AVCOL_SPC_BT709);
        // In libavutil, AVCOL_RANGE_JPEG is full range, the card's fullRange.
        EXPECT_EQ(hd.Colour().range, AVCOL_RANGE_JPEG);
        EXPECT_FALSE(hd.Interlaced());
        // The progressive card above must not read as interlaced; the woven bar must.
        const CSourceDescription fields = Describe(fixtures::WriteInterlacedBar(dir / "576i.mkv", 720, 576, 3));
        EXPECT_TRUE(fields.Interlaced());
    }
}

}  // namespace
