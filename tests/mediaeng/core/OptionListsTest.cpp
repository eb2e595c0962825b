/*
 * Tests the option lists: CListEnumBase items pairing a value with a text, looked up by value or
 * by exact text and corrected by Verify, and the lists built on it for MP2 bitrates, picture
 * sizes, output formats and codecs. The codec lists are checked against the encoders that
 * libavcodec in this build can find, and the codec enumerators are checked for what they add. A
 * last test reads every shipped picture profile and checks its file name against the format
 * written in its text.
 */
#include "engine/AVCodecs.h"
#include "engine/ImageDefSizes.h"
#include "engine/OptionLists.h"
#include "engine/OutputFormatEnum.h"
#include "mediaeng/core/FormatTable.h"
#include "platform/ClassRegistry.h"
#include <gtest/gtest.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
extern "C" {
#include <libavcodec/avcodec.h>
}

// Indices follow insertion order. GetIndex maps a value to its index, or -1 when absent. GetIdW
// matches text exactly, so "48000 hz" finds nothing.
TEST(ListEnumBase, IndexTextAndVerify)
{
    CListEnumBase list;
    list.AddItem(8000, L"8000 Hz");
    list.AddItem(44100, L"44100 Hz");
    list.AddItem(48000, L"48000 Hz");
    EXPECT_EQ(list.GetIndex(44100), 1);
    EXPECT_EQ(list.GetIndex(1), -1);
    EXPECT_EQ(list.GetIdW(L"48000 Hz"), 2);
    EXPECT_EQ(list.GetIdW(L"48000 hz"), -1);
    // 44000 lies 100 from 44100, 4000 from 48000 and 36000 from 8000, so Verify picks 44100.
    int32_t v = 44000;  // nearest held value without a default
    list.Verify(&v);
    EXPECT_EQ(v, 44100);
    v = 48000;
    list.Verify(&v);
    EXPECT_EQ(v, 48000);
    // Once a default is set, a value not in the list becomes the default rather than the nearest
    // one: 47000 gives 8000 although 48000 is 1000 away.
    list.SetDefaultValue(8000);
    v = 47000;
    list.Verify(&v);
    EXPECT_EQ(v, 8000);
}

TEST(ListEnumBase, LongTextIsCutNotOverrun)
{
    CListEnumBase list;
    std::wstring longText(400, L'x');
    // The 400-character text is kept to its first 127 characters.
    list.AddItem(1, longText.c_str());
    EXPECT_EQ(std::wcslen(list.GetItem(0).text), 127u);
}

TEST(OptionLists, Mp2BitratesDependOnChannels)
{
    // The constructor takes a channel count: 32 is offered only for mono, and 384 only for stereo.
    CMP2AudioMiddleBitrateEnum mono(1), stereo(2);
    EXPECT_GE(mono.GetIndex(32), 0);
    EXPECT_LT(stereo.GetIndex(32), 0);
    EXPECT_GE(stereo.GetIndex(384), 0);
    EXPECT_LT(mono.GetIndex(384), 0);
}

TEST(ImageDefSizes, CustomEntryOnlyInKindOne)
{
    // Only kind 1 adds the "Custom..." entry, and IsCustom recognises it by index.
    CImageDefSizes plain(0), withCustom(1);
    EXPECT_EQ(plain.GetIdW(L"Custom..."), -1);
    int custom = withCustom.GetIdW(L"Custom...");
    ASSERT_GE(custom, 0);
    EXPECT_TRUE(withCustom.IsCustom(static_cast<size_t>(custom)));
    EXPECT_STREQ(plain.GetItem(0).text, L"100%");
}

TEST(OutputFormatEnum, CategoriesSelectFormats)
{
    // Collects the item ids a category value selects, in list order.
    auto ids = [](DWORD cat) {
        std::vector<int32_t> out;
        COutputFormatEnum list(cat);
        for (size_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetItem(i).id);
        return out;
    };
    auto has = [](const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    // Only membership is checked: id 100 appears in both the video and audio lists but not in the
    // picture list.
    auto video = ids(0x12), audio = ids(0x30), image = ids(0x04);
    EXPECT_TRUE(has(video, 1) && has(video, 16) && has(video, 100) && !has(video, 19) && !has(video, 22));
    EXPECT_TRUE(has(audio, 19) && has(audio, 20) && has(audio, 100) && !has(audio, 1));
    EXPECT_TRUE(has(image, 22) && has(image, 23) && !has(image, 100));
    EXPECT_EQ(COutputFormatEnum::GetShortTitle(16), L"MKV");
    // An unknown id gives an empty title and a description id of 0 instead of failing.
    EXPECT_EQ(COutputFormatEnum::GetShortTitle(999), L"");
    EXPECT_EQ(COutputFormatEnum::GetLongDescID(999), 0u);
    COutputFormatEnum v(0x12);
    EXPECT_STREQ(v.GetItem(0).name, "AVI");
}

// Every listed codec has an encoder in this build, and a format whose codecs
// are all missing offers none.
TEST(AVCodecs, ListsOfferOnlyAvailableEncoders)
{
    // For every known format, both codec lists are checked; a factory that returns null, which the
    // loop skips, offers no list of that kind for the format.
    for (const mediaeng::FormatInfo& f : mediaeng::AllFormats()) {
        for (bool video : {true, false}) {
            std::unique_ptr<CAVCodecsBase> list;
            if (video) list = CreateVideoCodecsForFormat(f.id);
            else list = CreateAudioCodecsForFormat(f.id);
            if (!list) continue;
            for (size_t i = 0; i < list->GetCount(); ++i) {
                // An item's value is a codec id. A null lookup, or an empty encoder name from
                // AvailableEncoder, means the list offers something this build cannot encode.
                const mediaeng::CodecInfo* c = video ? mediaeng::FindVideoCodec(list->GetItem(i).value)
                                                     : mediaeng::FindAudioCodec(list->GetItem(i).value);
                ASSERT_NE(c, nullptr);
                std::string enc = mediaeng::AvailableEncoder(*c);
                ASSERT_FALSE(enc.empty()) << f.title;
                EXPECT_NE(avcodec_find_encoder_by_name(enc.c_str()), nullptr);
            }
        }
    }
    // AMR-NB is listed for 3GP only when the build has its encoder.
    C3GPAudioCodecs amr;
    // The two booleans must agree: AMR-NB is listed exactly when its encoder exists.
    EXPECT_EQ(amr.GetIdW(L"AMR-NB") >= 0, avcodec_find_encoder_by_name("libopencore_amrnb") != nullptr);
}

TEST(AVCodecs, DefaultCodecAndCapabilities)
{
    CMP4VideoCodecs mp4;
    wchar_t buf[512];
    // The default codec is the first item's text, copied into a buffer that holds 512 characters.
    mp4.GetDefaultCodec(buf, 512);
    ASSERT_GT(mp4.GetCount(), 0u);
    EXPECT_STREQ(buf, mp4.GetItem(0).text);
    CFLASHVideoCodecs flash(0);
    int screen = flash.GetIdW(L"Screen video");
    // Guarded because the list may not offer screen video in this build.
    if (screen >= 0) {
        EXPECT_FALSE(flash.IsMultyPass(screen, -1));
        EXPECT_FALSE(flash.IsBitrate(screen));
    }
    // Indices out of range, here -1 and 1000, answer false rather than failing.
    EXPECT_FALSE(flash.IsBitrate(-1));
    EXPECT_FALSE(flash.IsBitrate(1000));
    CWMVAudioCodecs wma;
    ASSERT_GT(wma.GetCount(), 0u);
    EXPECT_GE(wma.GetItem(0).value, 512);
    EXPECT_EQ(wma.InitAudioFormat(wma.GetItem(0).value, 0), S_OK);
    ASSERT_GT(wma.GetWaveCount(), 0u);
    WAVEFORMATEX w;
    // It starts at 5, so reading 0 afterwards shows that GetWave wrote it.
    int32_t extra = 5;
    // GetWave fills w and returns its average bytes per second.
    EXPECT_EQ(wma.GetWave(&w, 0, &extra), w.nAvgBytesPerSec);
    EXPECT_EQ(extra, 0);
    CMP3AudioCodecs mp3;
    // MP3 refuses value 1 and leaves no wave formats behind.
    EXPECT_NE(mp3.InitAudioFormat(1, 0), S_OK);
    EXPECT_EQ(mp3.GetWaveCount(), 0u);
}

TEST(AVCodecs, EnumeratorsAddNothingTheBuildCannotEncode)
{
    ComPtr<ICodecExternal> codecs;
    ASSERT_EQ(CoCreate(CLSID_AVIVideoCodecEnum, codecs), S_OK);
    LONG n = 0;
    codecs->GetCount(&n);
    EXPECT_GT(n, 0);
    CAVIVideoCodecs list;
    const size_t before = list.GetCount();
    // After Clear, FetchCodec must rebuild exactly the built-in count, and a second fetch must add
    // nothing more.
    list.Clear();
    EXPECT_EQ(list.FetchCodec(codecs.Get()), S_OK);
    EXPECT_EQ(list.GetCount(), before);  // what the enumerator names, nothing else
    EXPECT_EQ(list.FetchCodec(codecs.Get()), S_OK);
    EXPECT_EQ(list.GetCount(), before);  // no duplicates
    EXPECT_EQ(list.FetchCodec(nullptr), E_POINTER);
    ComPtr<ICodecExternal> wma;
    ASSERT_EQ(CoCreate(CLSID_WMVAudioCodecEnum, wma), S_OK);
    BSTR name = nullptr;
    LONG tag = 0;
    // Index 99 lies past the enumerator's codecs and is rejected as an invalid argument.
    EXPECT_EQ(wma->GetCodec(99, &name, &tag), E_INVALIDARG);
}

// A shipped picture profile says which format it writes, in brackets, and
// promises nothing a picture output does not make: one picture per source
// frame taken, never an animation.
TEST(ShippedProfiles, EachPictureProfileNamesTheFormatItWrites)
{
    namespace fs = std::filesystem;
    // Counting the files makes the final check fail when the folder holds no profiles at all.
    int seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KM_SOURCE_DIR) / "resources" / "profiles" / "Image")) {
        if (e.path().extension() != ".vlprofile") continue;
        ++seen;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "image_file.file_format:";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        // std::stoi skips leading spaces and stops at the first non-digit, so text such as
        // "image_file.file_format: 22" followed by a newline gives 22.
        const mediaeng::FormatInfo* format = mediaeng::FindFormat(std::stoi(text.substr(at + key.size())));
        ASSERT_NE(format, nullptr);
        const std::string title = format->title;
        // For a format titled T, the file name must contain "(T)".
        EXPECT_NE(name.find("(" + title + ")"), std::string::npos) << "writes " << title;
        std::string lower = name;
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("anim"), std::string::npos);
    }
    EXPECT_GT(seen, 0);
}
