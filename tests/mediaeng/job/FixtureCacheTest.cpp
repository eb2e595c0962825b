// The clips a test run shares between its processes: made once for each key,
// whole before anyone copies them, and every test with a copy of its own.
#include "JobTestUtil.h"
#include "fixtures/FixtureCache.h"
#include "fixtures/MediaFixtures.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using jobtest::Bytes;

// A file big enough to be written in many pieces, each piece numbered.
std::string Content()
{
    std::string text;
    // Builds about 1.29 MB of text (the numbers 0 to 199999, one per line), so WritePieces writes
    // it in about 315 pieces of 4096 bytes.
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + '\n';
    return text;
}

bool WritePieces(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Each piece is flushed before the next one, so a partly written file is on disk while the
    // maker runs. A copy taken before the making ends would come out short and fail the
    // comparison.
    for (size_t at = 0; at < text.size(); at += 4096) {
        out.write(text.data() + at, std::streamsize(std::min<size_t>(4096, text.size() - at)));
        out.flush();
    }
    // False if any write or flush failed along the way.
    return bool(out);
}

TEST(FixtureCache, ThreadsAskingAtOnceGetWholeCopiesOfOneMaking)
{
    const fs::path dir = jobtest::TestFolder();
    const std::string text = Content();
    // Atomic because the maker may run on whichever of the eight threads wins.
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    // Uses char rather than bool, so each thread writes a byte of its own. The packed bits of
    // std::vector<bool> would share words between threads.
    std::vector<char> ok(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // All eight threads ask for one shared folder and one key, and each copies to its own
            // destination.
            ok[size_t(i)] = fixtures::CopyFromFixtureCache(dir / "shared", dir / ("copy" + std::to_string(i) + ".bin"), "key",
                                                           [&](const fs::path& temp) {
                                                               ++made;
                                                               return WritePieces(temp, text);
                                                           });
        });
    for (std::thread& t : threads) t.join();
    // Exactly one making across all threads. The rest must wait and copy its result.
    EXPECT_EQ(made.load(), 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(ok[size_t(i)]) << i;
        // Each copy must hold the whole text, not a prefix of it.
        EXPECT_EQ(Bytes(dir / ("copy" + std::to_string(i) + ".bin")), text) << i;
    }
}

TEST(FixtureCache, ACopyChangedInPlaceLeavesTheSharedFileAsItWas)
{
    const fs::path dir = jobtest::TestFolder();
    int made = 0;
    const auto make = [&](const fs::path& temp) {
        ++made;
        return WritePieces(temp, "the clip's bytes");
    };
    ASSERT_TRUE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "a.bin", "key", make));
    {
        // Opening with in|out and no trunc overwrites the first three bytes in place without
        // shortening the file.
        std::fstream change(dir / "a.bin", std::ios::in | std::ios::out | std::ios::binary);
        change << "THE";
    }
    ASSERT_EQ(Bytes(dir / "a.bin"), "THE clip's bytes");
    // The key is already made, so this copy comes from the shared file (made stays 1). It must
    // still read "the", so a.bin cannot share storage with it.
    ASSERT_TRUE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "b.bin", "key", make));
    EXPECT_EQ(Bytes(dir / "b.bin"), "the clip's bytes");
    EXPECT_EQ(made, 1);
}

TEST(FixtureCache, AFailedMakingSharesNothingAndTheNextAskMakesAgain)
{
    const fs::path dir = jobtest::TestFolder();
    // The maker leaves half a file behind and reports failure.
    EXPECT_FALSE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "a.bin", "key", [](const fs::path& temp) {
        WritePieces(temp, "half a cl");
        return false;
    }));
    // A failed making leaves no destination file.
    EXPECT_FALSE(fs::exists(dir / "a.bin"));
    int made = 0;
    // Nothing was kept from the failure, so this ask runs the maker again.
    EXPECT_TRUE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "a.bin", "key", [&](const fs::path& temp) {
        ++made;
        return WritePieces(temp, "a whole clip");
    }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Bytes(dir / "a.bin"), "a whole clip");
    // Only the finished file and its lock stay in the shared folder.
    int files = 0;
    // The half-written temporary from the failed attempt must be gone too.
    for (const auto& e : fs::directory_iterator(dir / "shared")) {
        ++files;
        EXPECT_TRUE(e.path().extension() == ".bin" || e.path().extension() == ".lock") << e.path();
    }
    EXPECT_EQ(files, 2);
}

TEST(FixtureCache, KeysThatDifferGetFilesOfTheirOwn)
{
    const fs::path dir = jobtest::TestFolder();
    const auto make = [](const char* text) {
        return [text](const fs::path& temp) { return WritePieces(temp, text); };
    };
    // Two keys that share the prefix "clip seconds=1" must not collide.
    ASSERT_TRUE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "a.bin", "clip seconds=1", make("one")));
    ASSERT_TRUE(fixtures::CopyFromFixtureCache(dir / "shared", dir / "b.bin", "clip seconds=1.04", make("other")));
    EXPECT_EQ(Bytes(dir / "a.bin"), "one");
    EXPECT_EQ(Bytes(dir / "b.bin"), "other");
}

// Through WriteClip, as every test asks (shared for the run under ctest):
// clips that differ in one parameter each keep it.
TEST(FixtureCache, ClipsThatDifferInOneParameterEachKeepIt)
{
    const fs::path dir = jobtest::TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 1.0;
    desc.audio = false;
    fixtures::ClipDesc later = desc;
    later.firstCounter = 7;
    fixtures::ClipDesc longer = desc;
    longer.seconds = 1.2;
    // Each WriteClip goes through the cache. The fourth call reuses desc's key and must match the
    // first.
    const fixtures::MediaInfo plain = fixtures::ReadMedia(fixtures::WriteClip(dir / "plain.mkv", desc));
    const fixtures::MediaInfo moved = fixtures::ReadMedia(fixtures::WriteClip(dir / "later.mkv", later));
    const fixtures::MediaInfo more = fixtures::ReadMedia(fixtures::WriteClip(dir / "longer.mkv", longer));
    const fixtures::MediaInfo again = fixtures::ReadMedia(fixtures::WriteClip(dir / "again.mkv", desc));
    ASSERT_TRUE(plain.ok && moved.ok && more.ok && again.ok);
    // 1.0 s gives 25 frames and 1.2 s gives 30 (1.2 × 25), so the length is part of the key.
    EXPECT_EQ(plain.frames, 25);
    EXPECT_EQ(more.frames, 30);
    EXPECT_EQ(again.frames, 25);
    ASSERT_FALSE(moved.counters.empty());
    EXPECT_EQ(plain.counters.front(), 0);
    // firstCounter = 7 must survive in later's own clip rather than reuse plain's.
    EXPECT_EQ(moved.counters.front(), 7);
    EXPECT_EQ(again.counters.front(), 0);
}

}  // namespace
