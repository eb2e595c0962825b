// A damaged file is said to be damaged, in the program's words, not in the
// error texts of FFmpeg or of the system that its damage happens to provoke.
#include "fixtures/PlaybackTestSupport.h"
#include "fixtures/SourceMeaningFixtures.h"
#include "mediaeng/probe/DamageText.h"
#include "platform/TextConv.h"
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
extern "C" {
#include <libavutil/error.h>
}

namespace fs = std::filesystem;

namespace {

constexpr const char* kDamageWords = "damaged";

// Codes a damaged file provokes read as damage; others keep their own text.
TEST(DamageText, DamageCodesReadAsDamage)
{
    for (const int code : {AVERROR_INVALIDDATA, AVERROR_PATCHWELCOME, AVERROR(EPERM), AVERROR_BUG, AVERROR(ENOMEM)}) {
        EXPECT_TRUE(mediaeng::IsDamageError(code)) << code;
        EXPECT_NE(mediaeng::ReadErrorText(code).find(kDamageWords), std::string::npos) << code;
    }
    for (const int code : {AVERROR(ENOENT), AVERROR(ENOSPC), AVERROR_EXIT}) {
        EXPECT_FALSE(mediaeng::IsDamageError(code)) << code;
        EXPECT_EQ(mediaeng::ReadErrorText(code).find(kDamageWords), std::string::npos) << code;
    }
}

fs::path DamageDir()
{
    const char* dir = std::getenv("KM_TEST_DIR");
    const fs::path d = fs::path(dir ? dir : "/tmp") / "damage-text";
    fs::create_directories(d);
    return d;
}

class GarbledPreview : public ::testing::TestWithParam<const char*> {};

// The preview of a clip whose media data is garbled says the file is damaged.
TEST_P(GarbledPreview, SaysTheFileIsDamaged)
{
    const fs::path clip = fixtures::WriteGarbledClip(DamageDir() / (std::string("garbled") + GetParam()));
    ASSERT_FALSE(clip.empty());
    pbtest::CStillPicture still;
    pbtest::ReadStill(clip, 15'000'000, still);  // 1.5 s, inside the garbled part
    ASSERT_TRUE(FAILED(still.hr));
    const std::string error = WideToUtf8(still.error);
    EXPECT_NE(error.find(kDamageWords), std::string::npos) << error;
    for (const char* theirs : {"Invalid data", "not permitted", "patches welcome", "Not yet implemented"})
        EXPECT_EQ(error.find(theirs), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Clips, GarbledPreview, ::testing::Values(".mp4"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param + 1); });

}  // namespace
