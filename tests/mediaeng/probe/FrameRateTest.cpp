// A video's frame rate under one rule: a rate a damaged header states is
// unknown rather than shown or used, and the facts show the rate the
// pictures are converted at.
#include "ProbeFacts.h"
#include "engine/MediaSourceGraph.h"
#include "fixtures/MediaFixtures.h"
#include "mediaeng/av/FrameRate.h"
#include "platform/ClassRegistry.h"
#include "platform/PathText.h"
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace frameratetest {

namespace fs = std::filesystem;
using probetest::Fact;

struct RateCase {
    const char* name;
    AVRational guessed, average;
    double fps;  // 0: unknown
};

std::ostream& operator<<(std::ostream& os, const RateCase& c) { return os << c.name; }

class ChosenFrameRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ChosenFrameRate, IsKnownOnlyWhenBelievable)
{
    const RateCase& c = GetParam();
    const AVRational r = mediaeng::av::ChooseFrameRate(c.guessed, c.average);
    if (c.fps == 0) {
        EXPECT_FALSE(mediaeng::av::KnownFrameRate(r)) << r.num << "/" << r.den;
    } else {
        ASSERT_TRUE(mediaeng::av::KnownFrameRate(r)) << r.num << "/" << r.den;
        EXPECT_NEAR(av_q2d(r), c.fps, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ChosenFrameRate,
    ::testing::Values(RateCase{"Alike", {30, 1}, {30, 1}, 30}, RateCase{"NtscFilm", {24000, 1001}, {0, 1}, 23.976},
                      RateCase{"OnlyMeasured", {0, 0}, {24, 1}, 24},
                      RateCase{"DamagedBase", {2147483647, 1000}, {30000, 1001}, 29.97},
                      RateCase{"DamagedAlone", {2147483647, 1000}, {0, 0}, 0},
                      RateCase{"ZeroDenominator", {1, 0}, {1, 0}, 0}, RateCase{"Negative", {-25, 1}, {0, 1}, 0},
                      RateCase{"AboveAnyCamera", {241, 1}, {0, 0}, 0},
                      RateCase{"BelowAnySlideshow", {1, 200}, {0, 0}, 0},
                      RateCase{"BaseFromTheClock", {90000, 1}, {25, 1}, 25},
                      RateCase{"BaseFarBelow", {1, 1}, {25, 1}, 25},
                      RateCase{"FieldRate", {50, 1}, {25, 1}, 50},
                      RateCase{"MeasuredDamaged", {25, 1}, {30000, 1}, 25}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

fs::path Dir()
{
    const char* base = std::getenv("KM_TEST_DIR");
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(t->test_suite_name()) + "." + t->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().c_str()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A 25 fps Matroska clip whose header states another length of a picture
// (its DefaultDuration, nanoseconds), as a damaged or careless muxer leaves it.
bool StatePictureLength(const fs::path& file, uint32_t nanoseconds)
{
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string id("\x23\xE3\x83\x84", 4);  // DefaultDuration, 4 bytes long
    const size_t at = b.find(id);
    if (at == std::string::npos) return false;
    for (int i = 0; i < 4; ++i) b[at + 4 + size_t(i)] = char((nanoseconds >> (8 * (3 - i))) & 0xFF);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
    return true;
}

TEST(FrameRateFacts, DamagedHeaderRateIsNotShown)
{
    const fs::path dir = Dir();
    // The pictures run at 25 fps. A stated 500 fps is all the file says of
    // its rate (it is taken as the measured one too): unknown. Beside a
    // billion, the clock's own rate is found.
    const struct {
        uint32_t stated;
        double shown;  // 0: no rate
    } cases[] = {{2'000'000u, 0}, {1u, 25}, {40'000'000u, 25}};
    for (const auto& [stated, shown] : cases) {
        SCOPED_TRACE(stated);
        const fs::path clip = fixtures::WriteClip(dir / ("clip" + std::to_string(stated) + ".mkv"));
        ASSERT_FALSE(clip.empty());
        ASSERT_TRUE(StatePictureLength(clip, stated));
        ComPtr<IEngineNode> source;
        ASSERT_EQ(CoCreate(CLSID_MediaSource, source), S_OK);
        source->SetValue(L"FileName", CVariant(WideFromPath(clip)));
        ASSERT_EQ(source.As<IMediaSourceGraph>()->Open(nullptr), S_OK);
        EXPECT_NEAR(Fact(source.Get(), L"FrameRate").AsDouble(), shown, 0.01);
    }
}

}  // namespace frameratetest
