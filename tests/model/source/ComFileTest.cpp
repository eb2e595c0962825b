/*
 * Tests CComFile against a fake engine source. The first test checks that a held object's facts
 * are read once and cached, and read again only after another object is assigned. The second maps
 * sets of container items to the image, video and audio-only flags. It also checks what an empty
 * CComFile answers.
 */
#include "FakeEngine.h"
#include "model/source/ComFile.h"
#include <gtest/gtest.h>

namespace {

// The fake derives from several engine interfaces, so it is cast to IEngineNode first to pick one
// IUnknown base without ambiguity.
IUnknown* AsUnknown(const ComPtr<fakes::CFakeSource>& s) { return static_cast<IEngineNode*>(s.Get()); }

// Stored size 720x576 is shown at 1024x576 with a 16:9 aspect, so the stored and display sizes
// differ and the test can tell GetResolution from GetDisplayResolution.
ComPtr<fakes::CFakeSource> WidescreenVideo()
{
    ComPtr<fakes::CFakeSource> s = fakes::MakeSource();
    s->SetVideo(10.0, 720, 576);
    s->containerItems[L"DisplayWidth"] = CVariant(int32_t{1024});
    s->containerItems[L"DisplayHeight"] = CVariant(int32_t{576});
    s->containerItems[L"AspectRatio"] = CVariant(16.0 / 9.0);
    return s;
}

}  // namespace

// The facts are read once for an object, however often they are asked for,
// and again when another object is held.
TEST(ComFile, FetchParamsTwiceForTheSameObjectReadsThePropertiesOnce)
{
    ComPtr<fakes::CFakeSource> video = WidescreenVideo();
    CComFile file(AsUnknown(video));
    EXPECT_EQ(file.FetchParams(), S_OK);
    // This is the lookup count after the first fetch; the second FetchParams and the getters below
    // must not add to it.
    const int reads = video->itemReads.load();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(file.FetchParams(), S_OK);
    int32_t w = 0, h = 0, dw = 0, dh = 0;
    double aspect = 0;
    file.GetResolution(&w, &h);
    file.GetDisplayResolution(&dw, &dh);
    file.GetAspectRatio(&aspect);
    EXPECT_TRUE(file.IsVideoFile());
    EXPECT_EQ(video->itemReads.load(), reads);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(dw, 1024);
    EXPECT_EQ(dh, 576);
    EXPECT_DOUBLE_EQ(aspect, 16.0 / 9.0);

    ComPtr<fakes::CFakeSource> other = fakes::MakeSource();
    other->SetVideo(1.0, 320, 240);
    // Assigning a new object must drop the cache: no FetchParams follows, so the getters alone
    // must trigger the read of the new source.
    file = AsUnknown(other);
    file.GetResolution(&w, &h);
    file.GetAspectRatio(&aspect);
    EXPECT_GT(other->itemReads.load(), 0);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_DOUBLE_EQ(aspect, 1.0);  // none given
}

// Which of the three kinds an object is, from its streams.
TEST(ComFile, KindFlagsFollowTheStreams)
{
    struct Case {
        const char* what;
        std::vector<const wchar_t*> items;
        BOOL image, video, audioOnly;
    };
    const Case cases[] = {
        {"video with sound", {L"Video", L"Audio", L"Width", L"Height"}, 0, 1, 0},
        {"picture", {L"Width", L"Height"}, 1, 0, 0},
        {"sound only", {L"Audio"}, 0, 0, 1},
        {"nothing", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<fakes::CFakeSource> s = fakes::MakeSource();
        // Only the presence of each name matters; every value is the integer 1.
        for (const wchar_t* name : c.items) s->containerItems[name] = CVariant(int32_t{1});
        CComFile file;
        // Here the object arrives wrapped in a ComPtr<IUnknown> rather than as a raw pointer.
        file = ComPtr<IUnknown>(AsUnknown(s));
        EXPECT_EQ(file.IsImageFile(), c.image);
        EXPECT_EQ(file.IsVideoFile(), c.video);
        EXPECT_EQ(file.IsAudioFile(), c.audioOnly);
    }
    CComFile empty;  // no object: nothing read, nothing set
    int32_t w = -1, h = -1;
    // Even with no object, GetResolution succeeds and writes zeros over the -1 sentinels.
    EXPECT_EQ(empty.GetResolution(&w, &h), S_OK);
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(empty.IsVideoFile());
}
