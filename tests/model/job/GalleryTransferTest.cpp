/*
 * Checks how moving the file list into a conversion job treats the engine's gallery data. With
 * splitting on, the profile's GalleryData and each source's GalleryData are reset with
 * Update(0,0,1), and a single warning is raised when any entry has trim ranges. With splitting
 * off, each trim range becomes a gallery item with its source index and times in seconds. A scale
 * test builds real jobs with lists of different lengths and counts how often each source was asked
 * for its identity.
 */
#include "TransferFixture.h"
#include "model/job/JobTreeAccess.h"
#include "model/source/PropertyAccess.h"
#include "platform/ClassRegistry.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace jobfakes;
using Lines = std::vector<std::wstring>;

namespace {

// Trim times are in the entries' units of 10,000,000 per second: a range 10000000..20000000 shows
// up in the gallery as 1.0..2.0.
void AddRanges(CKMFile* entry, std::initializer_list<std::pair<int64_t, int64_t>> ranges)
{
    entry->m_timelines.RemoveAt(-1);
    for (const auto& [start, end] : ranges) {
        CTimelineObj* range = entry->m_timelines.CreateItem();
        range->m_startTime = start;
        range->m_endTime = end;
    }
}

// Every test starts with video output on and three list entries, a, b and c.
class GalleryTransfer : public ::testing::Test {
protected:
    GalleryTransfer() : factory(project.log)
    {
        project.outputs[CParametersTransfer::kVideoOutput].is_create = 1;
        for (const wchar_t* f : {L"/m/a.mp4", L"/m/b.mp4", L"/m/c.mp4"}) project.InputFiles().AddFile(f);
    }
    TestProject project;
    SourceFactory factory;
    MessageRecorder messages;
};

// Two of the three entries have trims, yet only one warning comes out. The reset calls go first to
// the profile and then to each source in list order.
TEST_F(GalleryTransfer, SplitResetsGalleryDataAndWarnsOnceAboutTrims)
{
    project.advanced[CParametersTransfer::kVideoOutput].adv_enable_split = 1;
    AddRanges(project.InputFiles().GetAt(0), {{0, 10000000}});
    AddRanges(project.InputFiles().GetAt(2), {{0, 10000000}, {20000000, 30000000}});
    project.AttachJob();
    EXPECT_EQ(S_OK, project.TransferInputs());

    Lines calls;
    for (const std::wstring& l : project.log->lines)
        if (l.find(L"Update(") != std::wstring::npos) calls.push_back(l);
    EXPECT_EQ((Lines{L"P0|GalleryData|Update(0,0,1)", L"S0|GalleryData|Update(0,0,1)",
                     L"S1|GalleryData|Update(0,0,1)", L"S2|GalleryData|Update(0,0,1)"}),
              calls);
    EXPECT_EQ(1, messages.Count(MSGF_WARNING));
}

// Splitting with every entry's ranges emptied must not warn.
TEST_F(GalleryTransfer, SplitWithoutTrimsDoesNotWarn)
{
    project.advanced[CParametersTransfer::kVideoOutput].adv_enable_split = 1;
    for (uint32_t i = 0; i < 3; ++i) AddRanges(project.InputFiles().GetAt(i), {});
    project.AttachJob();
    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ(0, messages.Count(MSGF_WARNING));
}

// The ranges the engine's gallery data holds: (source index, start, end).
std::vector<std::tuple<int, double, double>> GalleryRanges(IConversionJob* job)
{
    // Follows the first profile's GalleryData property to its child node, then its "Items"
    // collection. For each item it reads SourceIndex, StartTime and EndTime.
    std::vector<std::tuple<int, double, double>> out;
    ComPtr<IEngineCollection> profiles = GetProfilesNode(job);
    ComPtr<IUnknown> profile;
    profiles->GetItem(0, profile.ReleaseAndGetAddressOf());
    ComPtr<IEngineProperty> data = GetNamedProperty(profile.Get(), L"GalleryData", nullptr);
    ComPtr<IUnknown> holder;
    data->GetChildNode(holder.ReleaseAndGetAddressOf());
    ComPtr<IUnknown> items;
    holder.As<IEngineNode>()->GetItem(L"Items", items.ReleaseAndGetAddressOf());
    ComPtr<IEngineCollection> ranges = items.As<IEngineCollection>();
    LONG count = 0;
    ranges->GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> range;
        ranges->GetItem(i, range.ReleaseAndGetAddressOf());
        out.emplace_back(GetSourceProperty(range.Get(), L"SourceIndex").AsInt(),
                         GetSourceProperty(range.Get(), L"StartTime").AsDouble(),
                         GetSourceProperty(range.Get(), L"EndTime").AsDouble());
    }
    return out;
}

// Uses a real conversion job. The unrelated source is added first and so takes index 0, which puts
// the list's sources at 1..3. Entry a's three ranges all map to source 1, b has no ranges and adds
// nothing, and c's 0..5000000 becomes 0.0..0.5 on source 3. The reset and the release at the end
// keep the job from outliving the test's objects.
TEST_F(GalleryTransfer, WithoutSplitEachTrimRangeBecomesAGalleryTimeline)
{
    CoInitialize();
    ASSERT_EQ(S_OK, CoCreate(CLSID_ConversionJob, project.m_job));
    // A source already in the job that no entry stands for is left alone.
    ComPtr<Node> stranger = MakeSource(project.log, L"X");
    GetFilesNode(project.m_job.Get())->AddSource(static_cast<IEngineNode*>(stranger.Get()), 0);
    AddRanges(project.InputFiles().GetAt(0), {{10000000, 20000000}, {30000000, 40000000}, {50000000, 60000000}});
    AddRanges(project.InputFiles().GetAt(1), {});
    AddRanges(project.InputFiles().GetAt(2), {{0, 5000000}});

    EXPECT_EQ(S_OK, project.TransferInputs());
    using R = std::tuple<int, double, double>;
    EXPECT_EQ((std::vector<R>{R{1, 1.0, 2.0}, R{1, 3.0, 4.0}, R{1, 5.0, 6.0}, R{3, 0.0, 0.5}}),
              GalleryRanges(project.m_job.Get()));
    EXPECT_EQ(0, messages.Count(MSGF_WARNING));
    project.ResetMontageData();
    project.m_job = nullptr;
}

// The most times any one source was asked who it is while a list of count
// files, each with a trim range, went into a real job.
int MostIdentityQueries(int count)
{
    TestProject project;
    SourceFactory factory(project.log);
    MessageRecorder messages;
    project.outputs[CParametersTransfer::kVideoOutput].is_create = 1;
    for (int i = 0; i < count; ++i) {
        CKMFile* entry = project.InputFiles().AddFile(L"/m/f" + std::to_wstring(i) + L".mp4");
        AddRanges(entry, {{0, 5000000}});
    }
    CoInitialize();
    // -1 marks a job that could not be created or a transfer that failed. The caller asserts that
    // the 4-file count is positive, so such a failure cannot pass as equal counts.
    if (FAILED(CoCreate(CLSID_ConversionJob, project.m_job))) return -1;
    if (project.TransferInputs() != S_OK) return -1;
    int most = 0;
    // Takes the highest count over every source the factory made, not an average, so a single
    // source queried once per list entry would show up.
    for (const ComPtr<Node>& source : factory.made) most = std::max(most, source->identityQueries);
    project.ResetMontageData();
    project.m_job = nullptr;
    return most;
}

// Matching the gallery's items to their entries costs each source the same
// few look-ups whether the list holds four files or hundreds: a walk of the
// list per item made the Convert command's wait grow with the list's square.
TEST(GalleryTransferScale, EachSourceIsLookedUpAsOftenInALongListAsInAShortOne)
{
    // The counts for 40 and 400 files must equal the count for 4. A cost that grew with the length
    // of the list would fail here.
    const int few = MostIdentityQueries(4);
    ASSERT_GT(few, 0);
    for (int count : {40, 400}) EXPECT_EQ(few, MostIdentityQueries(count)) << count << " files";
}

}  // namespace
