// A frame sink that takes the picture stage's blocks instead of copying them:
// every frame still shows its own picture, whatever block the sink hands back.
#include "fixtures/MediaFixtures.h"
#include "fixtures/PlaybackTestSupport.h"
#include <gtest/gtest.h>
#include <deque>
#include <mutex>

using mediaeng::playback::MEDIA_GRAPH_GRAB;
using mediaeng::playback::MEDIA_GRAPH_PLAYBACK;

using namespace pbtest;

namespace {

// Writes the default clip on first use and reuses the file after that, so both tests read the same
// pictures.
fs::path TakeClip()
{
    fs::path file = TestDir() / "take.mp4";
    if (!fs::exists(file)) {
        std::string error;
        EXPECT_FALSE(fixtures::WriteClip(file, {}, &error).empty()) << error;
    }
    return file;
}

// Records each taken frame and keeps its block; hands back, in turn, nothing,
// a block of another size and the block of an earlier frame.
class CTakingSink : public CRecordingSink, public IFrameTake {
public:
    // Answers IFrameTake itself and leaves every other interface to the recording sink, so a graph
    // asking for the take path gets the same object that records the frames.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IFrameTake) {
            *out = static_cast<IFrameTake*>(this);
            return S_OK;
        }
        return CRecordingSink::QueryInterface(iid, out);
    }
    // Reference counts are not kept: the sink lives on the stack or inside its owner, which must
    // outlive the graph.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT TakeFrame(DWORD formatSize, BYTE* format, CPaddedBuffer& data, REFERENCE_TIME* time) override
    {
        // Records the picture before the block is moved away, so what is recorded comes from this
        // frame's own data.
        DrawFrame(formatSize, format, static_cast<DWORD>(data.size()), data.data(), time, 0);
        std::lock_guard<std::mutex> lk(m_mutex);
        CPaddedBuffer back;
        // Cycles by take count: take 0 hands back an empty block, take 1 a block of 16 bytes, and
        // take 2 the oldest kept block (take 0's); the caller must cope with each.
        if (m_takes % 3 == 1) {
            EXPECT_TRUE(back.Resize(16));
        }
        if (m_takes % 3 == 2 && !m_kept.empty()) {
            back = std::move(m_kept.front());
            m_kept.pop_front();
        }
        // Every taken block is kept, and one is popped every third take, so the queue grows by two
        // every three takes and no block handed out is freed under the caller.
        m_kept.push_back(std::move(data));
        data = std::move(back);
        ++m_takes;
        return S_OK;
    }
    int Takes()
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        return m_takes;
    }

private:
    std::mutex m_mutex;
    std::deque<CPaddedBuffer> m_kept;
    int m_takes = 0;
};

// Answers IFrameTake beside the grabber's callback, as a sink that counts
// frames without copying them does.
class CTakingGrabber : public CComObjectBase<ISampleGrabberCB, IFrameTake> {
public:
    // Both callbacks count, so a non-zero count shows the graph fed samples instead of handing
    // frames to be taken.
    HRESULT SampleCB(double, IMediaSample*) override { return ++m_samples, S_OK; }
    HRESULT BufferCB(double, BYTE*, LONG) override { return ++m_samples, S_OK; }
    HRESULT TakeFrame(DWORD formatSize, BYTE* format, CPaddedBuffer& data, REFERENCE_TIME* time) override
    {
        return m_sink.TakeFrame(formatSize, format, data, time);
    }
    // Held by value; its AddRef and Release do nothing, so it lives exactly as long as the
    // grabber.
    CTakingSink m_sink;
    std::atomic<int> m_samples{0};
};

}  // namespace

TEST(FrameTake, PlaybackHandsEachFrameItsOwnBlockAndShowsEveryPictureRight)
{
    CTakingSink sink;  // outlives the graph
    ComPtr<IGraphBuilder> graph = OpenGraph(TakeClip(), MEDIA_GRAPH_PLAYBACK);
    ASSERT_TRUE(graph);
    HookSink(graph.Get(), &sink);
    // 200 ms to 600 ms in 100 ns units; at 25 frames a second that is frames 5 to 14, ten frames.
    ASSERT_EQ(Seek(graph.Get(), 200 * 10000, 600 * 10000), S_OK);
    ASSERT_EQ(graph.As<IMediaControl>()->Run(), S_OK);
    ASSERT_EQ(WaitEvent(graph.Get(), kHangGuard), EC_COMPLETE);
    ClearGraphFull(graph.Get());
    const auto frames = sink.Frames();
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(sink.Takes(), 10) << "every frame is handed to be taken";
    // Counters run from 5 upward even after empty, short or reused blocks were handed back, so
    // each frame was drawn from its own data.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].counter, int(5 + i));
}

TEST(FrameTake, AGrabCallbackThatTakesBlocksGetsEveryFrameInsteadOfSamples)
{
    ComPtr<CTakingGrabber> cb = MakeComObject<CTakingGrabber>();
    ComPtr<IGraphBuilder> graph = OpenGraph(TakeClip(), MEDIA_GRAPH_GRAB);
    ASSERT_TRUE(graph);
    ComPtr<IBaseFilter> grabber;
    ASSERT_EQ(graph->FindFilterByName(L"Grabber", grabber.ReleaseAndGetAddressOf()), S_OK);
    grabber.As<ISampleGrabber>()->SetCallback(cb.Get(), 0);
    // 0 to 400 ms: frames 0 to 9.
    ASSERT_EQ(Seek(graph.Get(), 0, 400 * 10000), S_OK);
    ASSERT_EQ(graph.As<IMediaControl>()->Run(), S_OK);
    ASSERT_EQ(WaitEvent(graph.Get(), kHangGuard), EC_COMPLETE);
    // Detaching first leaves the grabber without a pointer to cb before the graph is cleared and
    // the test's reference goes.
    grabber.As<ISampleGrabber>()->SetCallback(nullptr, 0);
    ClearGraphFull(graph.Get());
    const auto frames = cb->m_sink.Frames();
    ASSERT_EQ(frames.size(), 10u);
    // No samples at all: every frame reached the callback through TakeFrame alone.
    EXPECT_EQ(cb->m_samples, 0);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].counter, int(i));
}
