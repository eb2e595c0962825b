// A source split into parts is one file converted: the bar's count of files
// converted and the log's end line give the same number, that of the
// sources.
#include "shell/panes/EditingPageFixture.h"
#include "wx/WxTestSupport.h"
#include "controls/convert/ConvertProgressCtrl.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "model/output/OutputIds.h"
#include "model/output/SplitType.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"

namespace {

using SplitRunCountTest = EditingPageFixture;

TEST_F(SplitRunCountTest, TheBarCountsTheSourcesAsTheLogsEndLineDoes)
{
    CVideoFileAdvObj& adv = Project().GetVideoOutput()->m_adv;
    adv.adv_operation = ADV_OPERATION_SPLIT;
    adv.adv_enable_split = 1;
    adv.adv_split_type = SPLIT_BY_COUNT;
    adv.adv_split_count_part = 2;
    ASSERT_EQ(ConvertInto("out").size(), 2u) << "two parts of the one source";
    auto* conversion = dynamic_cast<CConvertView*>(frame->FindMainView(kPageConversion));
    ASSERT_NE(conversion, nullptr);
    const CRunSummary& summary = app.GetDocument()->GetRunSummary();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return conversion->GetLog()->GetValue().Contains(summary.Text()); }))
        << conversion->GetLog()->GetValue();
    EXPECT_EQ(summary.converted, 1) << summary.Text();
    EXPECT_EQ(conversion->GetProgress()->m_nFilesDone, summary.converted);
}

}  // namespace
