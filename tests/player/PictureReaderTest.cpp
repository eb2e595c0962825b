// A picture file's preview is read on the reader's thread: the caller never
// waits for it, a picture read once is served again until its file changes,
// and a failed read tells why and is read again when the file is selected
// again.
#include "PlayerTestSupport.h"
#include "engine/MsgMng.h"
#include "platform/PathText.h"
#include "platform/Sync.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace ptest;

namespace {

// A picture file's source whose read waits at a gate the test opens.
class CGatedPicture : public CFakeSource {
public:
    HRESULT ReadFrame(REFERENCE_TIME, void* record, BYTE** format, DWORD* dataSize, BYTE** data) override
    {
        started.Set();
        gate.Wait();
        ++reads;
        if (failure) {
            CErrorMng().SetError(L"The file ends before its picture does.");
            return E_FAIL;
        }
        std::free(*format);
        std::free(*data);
        const std::vector<BYTE> header = MakeFormat(2, 2);
        *format = static_cast<BYTE*>(std::malloc(header.size()));
        std::memcpy(*format, header.data(), header.size());
        static_cast<FRAME_RECORD*>(record)->cbFormat = static_cast<DWORD>(header.size());
        *dataSize = 16;
        *data = static_cast<BYTE*>(std::calloc(16, 1));
        return S_OK;
    }
    CEvent gate{true};  // stays open once set
    CEvent started{true};
    std::atomic<int> reads{0};
    std::atomic<bool> failure{false};
};

struct PictureRig {
    CQueuePoster poster;
    CPlayer player{poster};
    CRecordingCtrl ctrl{player};
    ComPtr<CGatedPicture> source = MakeComObject<CGatedPicture>();
    std::filesystem::path file;
    CKMFilePtr entry;

    explicit PictureRig(const char* name)
    {
        file = std::filesystem::temp_directory_path() / name;
        std::ofstream(file) << "picture";
        entry = CKMFile::Create(WideFromPath(file), 0);
        entry->SetSource(source.Get());
        entry->m_hasFrameSize = 1;
        player.Attach(&ctrl, &ctrl, entry.get());
    }
    ~PictureRig()
    {
        source->gate.Set();
        player.Attach(nullptr, nullptr, nullptr);
        std::filesystem::remove(file);
    }
    FRAME_RECORD* Paint()
    {
        FRAME_RECORD* r = nullptr;
        player.GetFrame(entry.get(), &r);
        return r;
    }
    bool ReadDone()
    {
        return poster.DrainUntil([&] { return player.PictureState(entry.get()) != CPictureReader::State::Reading; });
    }
};

TEST(PictureReader, TheReadRunsApartAndItsPictureIsKeptUntilTheFileChanges)
{
    PictureRig rig("km-picture-reader-kept.jpg");
    ASSERT_EQ(rig.source->started.Wait(), WAIT_OBJECT_0) << "the selection starts the read";
    // The read is held: the caller goes on, told the picture is being read.
    EXPECT_EQ(rig.Paint(), nullptr);
    EXPECT_EQ(rig.player.PictureState(rig.entry.get()), CPictureReader::State::Reading);
    rig.poster.Drain();
    EXPECT_EQ(rig.player.PictureState(rig.entry.get()), CPictureReader::State::Reading);

    rig.source->gate.Set();
    ASSERT_TRUE(rig.ReadDone());
    EXPECT_EQ(rig.player.PictureState(rig.entry.get()), CPictureReader::State::Ready);
    EXPECT_EQ(std::count(rig.ctrl.messages.begin(), rig.ctrl.messages.end(), kMsgGrabReady), 1)
        << "the window is told to paint";
    FRAME_RECORD* r = rig.Paint();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cbData, 16u);

    // Shown again, and after another file: no second read.
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_NE(rig.Paint(), nullptr);
    rig.player.Attach(&rig.ctrl, &rig.ctrl, nullptr);
    rig.player.Attach(&rig.ctrl, &rig.ctrl, rig.entry.get());
    EXPECT_NE(rig.Paint(), nullptr);
    EXPECT_EQ(rig.source->reads.load(), 1);

    // The file is written again: its picture is read again.
    std::ofstream(rig.file, std::ios::app) << " and more";
    EXPECT_EQ(rig.Paint(), nullptr);
    ASSERT_TRUE(rig.ReadDone());
    EXPECT_NE(rig.Paint(), nullptr);
    EXPECT_EQ(rig.source->reads.load(), 2);
}

TEST(PictureReader, AFailedReadSaysWhyAndIsReadAgainOnTheNextSelection)
{
    PictureRig rig("km-picture-reader-failed.jpg");
    rig.source->failure = true;
    rig.source->gate.Set();
    ASSERT_TRUE(rig.ReadDone());
    EXPECT_EQ(rig.player.PictureState(rig.entry.get()), CPictureReader::State::Failed);
    EXPECT_EQ(rig.player.PictureError(rig.entry.get()), L"The file ends before its picture does.");
    // Paints do not read it again.
    EXPECT_EQ(rig.Paint(), nullptr);
    rig.poster.Drain();
    EXPECT_EQ(rig.source->reads.load(), 1);

    rig.source->failure = false;
    rig.player.Attach(&rig.ctrl, &rig.ctrl, rig.entry.get());  // selected again
    ASSERT_TRUE(rig.ReadDone());
    EXPECT_EQ(rig.source->reads.load(), 2);
    EXPECT_NE(rig.Paint(), nullptr);
}

}  // namespace
