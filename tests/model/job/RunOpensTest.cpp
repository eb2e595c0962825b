// Between Convert and the run's start each source is opened at most once:
// what the list already opened is handed over as it is, and an entry never
// opened (a loaded project's) is opened once, by the transfer.
#include "TransferFixture.h"
#include "platform/KeepAwake.h"
#include <gtest/gtest.h>

using namespace jobfakes;

namespace {

struct OpensCase {
    const char* name;
    bool openedByTheList;  // the list read every entry before Convert
};

class RunOpens : public ::testing::TestWithParam<OpensCase> {};

TEST_P(RunOpens, EachSourceIsOpenedOnce)
{
    TestProject project;
    SourceFactory factory(project.log);
    MessageRecorder messages;
    project.outputs[CParametersTransfer::kVideoOutput].is_create = 1;
    constexpr int kFiles = 50;
    for (int i = 0; i < kFiles; ++i) {
        CKMFile* entry = project.InputFiles().AddFile(L"/m/f" + std::to_wstring(i) + L".mp4");
        if (GetParam().openedByTheList) {
            entry->m_owner = &project.InputFiles();
            ASSERT_EQ(S_OK, entry->OpenMediaSource(entry->m_fileName));
        }
    }
    const size_t before = factory.made.size();

    ASSERT_EQ(S_OK, project.Run());
    ASSERT_NE(nullptr, project.lastJob);
    EXPECT_EQ(static_cast<size_t>(kFiles), project.lastJob->files->items.size());
    EXPECT_EQ(static_cast<size_t>(kFiles), factory.made.size());
    if (GetParam().openedByTheList) {
        EXPECT_EQ(before, factory.made.size()) << "a source was made again";
    }
    for (const ComPtr<Node>& source : factory.made) EXPECT_EQ(1, source->opens) << source->Path();
    project.Stop();
    CKeepAwake::Release();
}

INSTANTIATE_TEST_SUITE_P(, RunOpens,
                         ::testing::Values(OpensCase{"ReadByTheList", true}, OpensCase{"LoadedProject", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
