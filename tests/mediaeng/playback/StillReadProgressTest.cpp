// A still read whose way to its time is long and slow is still read: its time
// limit runs from the last picture decoded, not from the read's start.
#include "engine/MediaInput.h"
#include "fixtures/LongGopFixtures.h"
#include "fixtures/PlaybackTestSupport.h"
#include "mediaeng/playback/PlaybackGraphBuilder.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
extern "C" {
#include <libavformat/avformat.h>
}

using mediaeng::playback::CPlaybackInput;
using mediaeng::playback::ReadPictureAt;

using namespace pbtest;
using namespace std::chrono_literals;

namespace {

// Each read of the file after its streams are probed is held for a while, as
// a loaded machine or a slow disk holds it; the held reads are counted.
struct ReadHold {
    std::chrono::milliseconds each;
    std::atomic<int> held{0};
};

class CHeldFileInput : public CMediaInput {
public:
    ~CHeldFileInput() override
    {
        avformat_close_input(&m_fmt);
        if (m_io) av_freep(&m_io->buffer);
        avio_context_free(&m_io);
        if (m_file) std::fclose(m_file);
    }
    static HRESULT Open(const fs::path& path, ReadHold& hold, std::unique_ptr<CMediaInput>& out)
    {
        auto in = std::make_unique<CHeldFileInput>();
        in->m_hold = &hold;
        in->m_file = std::fopen(path.c_str(), "rb");
        constexpr int kBuffer = 1024;  // small, so a held read stands for little of the file
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
        if (!in->m_file || !buffer) return av_free(buffer), E_FAIL;
        in->m_io = avio_alloc_context(buffer, kBuffer, 0, in.get(), &Read, nullptr, &Seek);
        in->m_fmt = avformat_alloc_context();
        if (!in->m_io || !in->m_fmt) return av_free(in->m_io ? nullptr : buffer), E_OUTOFMEMORY;
        in->m_fmt->pb = in->m_io;
        if (avformat_open_input(&in->m_fmt, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(in->m_fmt, nullptr) < 0)
            return E_FAIL;
        in->m_holding = true;
        out = std::move(in);
        return S_OK;
    }
    AVFormatContext* Format() const override { return m_fmt; }
    double DurationSeconds() const override { return double(m_fmt->duration) / AV_TIME_BASE; }

private:
    static int Read(void* opaque, uint8_t* buf, int size)
    {
        auto* me = static_cast<CHeldFileInput*>(opaque);
        if (me->m_holding) {
            std::this_thread::sleep_for(me->m_hold->each);
            ++me->m_hold->held;
        }
        const size_t n = std::fread(buf, 1, size_t(size), me->m_file);
        return n ? int(n) : AVERROR_EOF;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* me = static_cast<CHeldFileInput*>(opaque);
        if (whence & AVSEEK_SIZE) {
            const long at = std::ftell(me->m_file);
            std::fseek(me->m_file, 0, SEEK_END);
            const long size = std::ftell(me->m_file);
            std::fseek(me->m_file, at, SEEK_SET);
            return size;
        }
        return std::fseek(me->m_file, long(offset), whence & ~AVSEEK_FORCE) == 0 ? std::ftell(me->m_file) : -1;
    }

    AVFormatContext* m_fmt = nullptr;
    AVIOContext* m_io = nullptr;
    std::FILE* m_file = nullptr;
    ReadHold* m_hold = nullptr;
    std::atomic<bool> m_holding{false};
};

}  // namespace

// The picture 9.62 s into a clip whose only keyframe before it is at 0 takes
// some 240 pictures to reach; with every read held, the whole read lasts
// several time limits while no gap between two pictures comes near one.
TEST(ReadPicture, AReadThatKeepsDecodingOutlastsItsTimeLimit)
{
    const fs::path clip = fixtures::WriteLongGopClip(TestDir() / "held.mkv");
    ASSERT_FALSE(clip.empty());
    constexpr DWORD kLimitMs = 400;
    ReadHold hold{20ms};
    CPlaybackInput input;
    input.url = clip.string();
    input.openInput = [&](std::unique_ptr<CMediaInput>& out) { return CHeldFileInput::Open(clip, hold, out); };
    constexpr REFERENCE_TIME kAt = 962 * kSecond / 100;  // inside picture 240, clear of its edges
    WithWatchdog(120s, [&] {
        DWORD formatSize = 0, dataSize = 0;
        BYTE *format = nullptr, *data = nullptr;
        std::wstring error;
        ASSERT_EQ(ReadPictureAt(input, kAt, &formatSize, &format, &dataSize, &data, &error, kLimitMs), S_OK)
            << WideToUtf8(error);
        // The reads held add up to more than three limits: a limit counted
        // from the start would have ended this read.
        EXPECT_GT(hold.held.load() * hold.each, 3 * std::chrono::milliseconds(kLimitMs));
        // The same picture as a read of the file that nothing holds.
        CPlaybackInput free;
        free.url = clip.string();
        DWORD freeFormatSize = 0, freeDataSize = 0;
        BYTE *freeFormat = nullptr, *freeData = nullptr;
        ASSERT_EQ(ReadPictureAt(free, kAt, &freeFormatSize, &freeFormat, &freeDataSize, &freeData), S_OK);
        EXPECT_EQ(CounterOfDib(format, data), CounterOfDib(freeFormat, freeData));
        for (BYTE* block : {format, data, freeFormat, freeData}) std::free(block);
    });
}
