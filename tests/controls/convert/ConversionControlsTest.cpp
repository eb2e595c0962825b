// The conversion page's controls: the progress panel's percentage and paint,
// the log's colours, links, clearing and lines from other threads, and the
// tray's tooltip rules.
#include "wx/ScopedHandlers.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "controls/ResTestLibrary.h"
#include "controls/convert/ConvertProgressCtrl.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/convert/SystemTray.h"
#include "controls/draw/ThemeColours.h"
#include "platform/LogLinkText.h"
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <thread>
#include <utility>
#include <wx/frame.h>

namespace {

struct FrameOwner {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "conversion", wxDefaultPosition, wxSize(500, 300));
    ~FrameOwner() { frame->Destroy(); }
};

// A 400 x 100 progress panel in the shown frame; null when it cannot be made.
CConvertProgressCtrl* ShownProgress(FrameOwner& owner)
{
    auto* bar = new CConvertProgressCtrl;
    if (!bar->Create(owner.frame)) {
        delete bar;
        return nullptr;
    }
    bar->SetSize(0, 0, 400, 100);
    owner.frame->Show();
    return bar;
}

TEST(ConvertProgress, PercentFollowsTheTableOfCases)
{
    struct Case { int pos, max, expected; } cases[] = {
        {0, 100, 0}, {1, 1000, 1}, {1000, 1000, 100}, {150, 100, 100}, {5, 0, 0}, {50, 200, 25}, {-5, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConvertProgressCtrl::Percent(c.pos, 0, c.max), c.expected) << c.pos << "/" << c.max;
}

TEST(ConvertProgress, PaintsTheFilledPartAndTheFilesLine)
{
    ResTestLibrary res;
    FrameOwner owner;
    CConvertProgressCtrl* bar = ShownProgress(owner);
    ASSERT_NE(bar, nullptr);
    bar->m_nMax = 100;
    bar->m_nPos = 50;
    bar->m_nFilesDone = 3;
    bar->SetText(L"clip.mp4");
    EXPECT_TRUE(bar->FilesLine().EndsWith("  clip.mp4"));
    EXPECT_TRUE(bar->FilesLine().Contains("3"));
    wxImage shot = kmtest::PaintToImage(*bar);
    ASSERT_TRUE(shot.IsOk());
    auto isFill = [](const wxColour& c) { return c.Blue() > 150 && c.Red() < 150; };
    EXPECT_TRUE(isFill(kmtest::PixelAt(shot, 100, 15)));   // left half filled
    EXPECT_FALSE(isFill(kmtest::PixelAt(shot, 370, 15)));  // right half empty
    kmtest::SaveWindowPng(*bar, "conversion-progress");
}

// The percentage reads on the filled bar and on the empty one, and the files
// line on the theme's face (text needs 4.5:1).
TEST(ConvertProgress, ItsTextsReadWhereTheyStand)
{
    ResTestLibrary res;
    FrameOwner owner;
    CConvertProgressCtrl* bar = ShownProgress(owner);
    ASSERT_NE(bar, nullptr);
    bar->m_nMax = 100;
    bar->m_nFilesDone = 2;
    bar->SetEndText(L"2 of 2 files converted.");
    for (const int pos : {0, 100}) {
        SCOPED_TRACE(pos);
        bar->m_nPos = pos;
        bar->Refresh();
        const wxImage shot = kmtest::PaintToImage(*bar);
        ASSERT_TRUE(shot.IsOk());
        // The bar's middle holds the percentage; the files line starts at the
        // left below it. Each is measured against the colour just beside it.
        const wxColour barBack = kmtest::PixelAt(shot, 30, 15);
        const wxColour lineBack = kmtest::PixelAt(shot, shot.GetWidth() - 5, shot.GetHeight() - 3);
        const int middle = shot.GetWidth() / 2;
        double percent = 0, line = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const wxColour c = kmtest::PixelAt(shot, x, y);
                if (std::abs(x - middle) < 30 && y < 30)
                    percent = std::max(percent, KM::Theme::ContrastRatio(c, barBack));
                else if (x < middle && y > 45)
                    line = std::max(line, KM::Theme::ContrastRatio(c, lineBack));
            }
        EXPECT_GE(percent, KM::Theme::kTextContrast) << "the percentage";
        EXPECT_GE(line, KM::Theme::kTextContrast) << "the files line";
    }
}

// At a run's end its counts line stands alone: "Files converted: 3" beside
// "3 of 3 files converted." would say the count twice.
TEST(ConvertProgress, TheEndOfARunSaysTheCountOnce)
{
    ResTestLibrary res;
    FrameOwner owner;
    CConvertProgressCtrl* bar = ShownProgress(owner);
    ASSERT_NE(bar, nullptr);
    bar->m_nFilesDone = 3;
    bar->SetEndText(L"3 of 3 files converted.");
    EXPECT_EQ(bar->FilesLine(), "3 of 3 files converted.");
    bar->SetText(L"");  // the next run: the running count again
    EXPECT_TRUE(bar->FilesLine().Contains("3"));
    EXPECT_FALSE(bar->FilesLine().Contains("of 3"));
}

// A change of the bar is painted at the window's next paint, once for a
// run of changes: painting on the spot waits for the display server at
// every change of a batch, on the window's thread.
TEST(ConvertProgress, ChangesArePaintedAtTheNextPaintOnceForMany)
{
    ResTestLibrary res;
    FrameOwner owner;
    CConvertProgressCtrl* bar = ShownProgress(owner);
    ASSERT_NE(bar, nullptr);
    int paints = 0;
    kmtest::ScopedBind counter(*bar, wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    ASSERT_TRUE(kmtest::PumpUntil([&] { return paints > 0; }));  // the shown frame's first paint
    paints = 0;
    for (int pos = 1; pos <= 50; ++pos) {
        bar->m_nPos = pos;
        bar->RedrawNow();
    }
    bar->SetText(L"clip.mp4");
    bar->SetEndText(L"1 of 1 files converted.");
    EXPECT_EQ(paints, 0);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return paints > 0; }));
}

// Rows of an image that hold ink of the percentage's blue.
std::pair<int, int> BlueRows(const wxImage& image, int fromY, int toY)
{
    int first = -1, last = -1;
    for (int y = fromY; y < toY && y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 120 && image.GetGreen(x, y) < 120) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return {first, last};
}

// The percentage's text box starts 18 px below the top: its ink sits where
// the same text drawn with its top at 18 puts it.
TEST(ConvertProgress, ThePercentageTextStandsWithItsTopEighteenPixelsDown)
{
    ResTestLibrary res;
    FrameOwner owner;
    CConvertProgressCtrl* bar = ShownProgress(owner);
    ASSERT_NE(bar, nullptr);
    bar->m_nPos = 0;  // an empty bar: the text stands on white
    const wxImage shot = kmtest::PaintToImage(*bar);
    ASSERT_TRUE(shot.IsOk());
    const wxImage alone = kmtest::RenderToImage(wxSize(400, 100), [&](wxDC& dc) {
        dc.SetFont(bar->GetFont().Bold());
        dc.SetTextForeground(wxColour(0, 0, 255));
        dc.DrawText("0%", 100, 18);
    });
    const auto expected = BlueRows(alone, 0, 100);
    ASSERT_GE(expected.first, 18);
    EXPECT_EQ(BlueRows(shot, 0, 70), expected);
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = new COutputRichEditCtrl([this](const SLink& l) { clicked.push_back(l); });
        ASSERT_TRUE(log->Create(owner.frame));
        log->SetSize(0, 0, 480, 280);
        owner.frame->Show();
    }
    void Settle(long length)
    {
        ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetLastPosition() == length; })) << log->GetValue();
    }

    FrameOwner owner;
    COutputRichEditCtrl* log = nullptr;
    std::vector<SLink> clicked;
};

TEST_F(LogTest, ALinkShowsItsTextAndKeepsItsTargetAndEachKindHasItsColour)
{
    log->AddMessage(L"Saved " + EncodeLogLink(L"a.mp4", L"/out/a.mp4", 0), 0);
    log->AddMessage(L"\n", 0);
    log->AddMessage(L"careful\n", 1);
    log->AddMessage(L"broken\n", 2);
    const wxString expected = "Saved a.mp4\ncareful\nbroken\n";
    Settle(static_cast<long>(expected.size()));
    EXPECT_EQ(log->GetValue(), expected);
    ASSERT_EQ(log->Links().size(), 1u);
    EXPECT_EQ(log->Links()[0].text, L"a.mp4");
    EXPECT_EQ(log->Links()[0].target, L"/out/a.mp4");
    EXPECT_EQ(log->Links()[0].position, 6);
    ASSERT_NE(log->LinkAt(8), nullptr);
    EXPECT_EQ(log->LinkAt(2), nullptr);

    struct Case { long at; wxColour colour; } colours[] = {
        {1, *wxBLACK}, {13, COutputRichEditCtrl::KindColour(1)}, {21, COutputRichEditCtrl::KindColour(2)},
    };
    for (const Case& c : colours) {
        wxTextAttr attr;
        ASSERT_TRUE(log->GetStyle(c.at, attr));
        EXPECT_EQ(attr.GetTextColour(), c.colour) << c.at;
    }
}

TEST_F(LogTest, ClearingDropsTheLinksButKeepsLinesAddedAfterIt)
{
    log->AddMessage(EncodeLogLink(L"x", L"/x", 0) + L"\n", 0);
    log->PostClear();
    log->AddMessage(L"after\n", 0);
    Settle(6);
    kmtest::PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(log->GetValue(), "after\n");
    EXPECT_TRUE(log->Links().empty());
}

// Clicks as the mouse gives them, at the characters' own pixels: one on the
// link tells the owner, one on plain text or at the end of a drag does not.
TEST_F(LogTest, AClickOnALinkTellsTheOwnerAndOtherClicksDoNot)
{
    log->AddMessage(L"Saved " + EncodeLogLink(L"a.mp4", L"/out/a.mp4", 7), 0);
    log->AddMessage(L"\n", 0);
    log->AddMessage(L"plain words\n", 0);
    Settle(24);
    // The text view lays its lines out when idle.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->PositionToCoords(16).y > log->PositionToCoords(8).y; }));
    const auto at = [&](long position) { return log->PositionToCoords(position) + wxPoint(2, 4); };

    kmtest::Click(*log, at(2));  // "Saved"
    kmtest::Click(*log, at(16));  // the second line
    EXPECT_TRUE(clicked.empty());

    kmtest::Click(*log, at(8));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].text, L"a.mp4");
    EXPECT_EQ(clicked[0].target, L"/out/a.mp4");
    EXPECT_EQ(clicked[0].id, 7);

    // A drag over the link selects text instead.
    kmtest::SendMouse(*log, wxEVT_LEFT_DOWN, at(6), true);
    log->SetSelection(6, 10);
    kmtest::SendMouse(*log, wxEVT_LEFT_UP, at(10));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(LogTest, LinesFromAnotherThreadArriveInOrder)
{
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            log->AddMessage(std::to_wstring(i % 10) + L"\n", 0);
    });
    worker.join();
    Settle(100);
    wxString expected;
    for (int i = 0; i < 50; ++i)
        expected << (i % 10) << "\n";
    EXPECT_EQ(log->GetValue(), expected);
}

// New lines go in beside those the view has laid out already: it keeps its
// buffer from batch to batch. A buffer taken away and given back (what
// freezing a text control does on GTK) makes the view lay out the whole log
// again, at every batch of a long run.
TEST_F(LogTest, BatchesOfLinesKeepTheViewsBufferSoOnlyNewLinesAreLaidOut)
{
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(log->GetHandle()));
    ASSERT_TRUE(GTK_IS_TEXT_VIEW(view));
    int bufferChanges = 0;
    const gulong handler = g_signal_connect_swapped(view, "notify::buffer",
                                                    G_CALLBACK(+[](int* changes) { ++*changes; }), &bufferChanges);
    kmtest::ScopedUndo disconnect([view, handler] { g_signal_handler_disconnect(view, handler); });
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)  // ten batches and more
            log->AddMessage(std::to_wstring(i % 10) + L"\n", i % 3);
    });
    worker.join();
    Settle(400);
    EXPECT_EQ(bufferChanges, 0);
}

TEST(SystemTray, NothingHappensBeforeTheIconIsMadeAndTipsAreCut)
{
    std::vector<int> commands;
    CSystemTray tray([&](int c) { commands.push_back(c); });
    EXPECT_FALSE(tray.SetTooltipText(L"50 %"));  // not enabled yet
    EXPECT_TRUE(tray.RemoveIcon());
    EXPECT_TRUE(tray.IsHidden());
    if (tray.Create(wxIcon())) {
        EXPECT_FALSE(tray.IsHidden());
        EXPECT_TRUE(tray.SetTooltipText(std::wstring(300, L'x')));
        EXPECT_EQ(tray.GetTooltipText().size(), CSystemTray::kMaxTip);
        EXPECT_TRUE(tray.RemoveIcon());
    } else {
        EXPECT_FALSE(tray.IsAvailable() && !tray.IsHidden());
        EXPECT_TRUE(tray.IsHidden());
    }
    EXPECT_EQ(tray.OnDoubleClick(), KM::Cmd::TrayRestore);
    EXPECT_EQ(commands, std::vector<int>{KM::Cmd::TrayRestore});
}

// Stands in for the notification area: says whether it has one and whether
// an icon goes in, and keeps what it shows.
class FakeTrayHost : public ITrayIconHost {
public:
    FakeTrayHost(bool available, bool adds) : m_available(available), m_adds(adds) {}
    bool IsAvailable() const override { return m_available; }
    bool SetIcon(const wxIcon&, const std::wstring& tip) override
    {
        if (!m_adds)
            return false;
        shown = true;
        tips.push_back(tip);
        return true;
    }
    bool RemoveIcon() override { return !(shown = false); }

    bool shown = false;
    std::vector<std::wstring> tips;

private:
    bool m_available, m_adds;
};

TEST(SystemTray, TheIconGoesInOnlyWhereItCanAndItsMenuCommandsArrive)
{
    FakeTrayHost* host = nullptr;
    CSystemTray::HostFactory previous = CSystemTray::SetHostFactory([&](CSystemTray&) {
        auto made = std::make_unique<FakeTrayHost>(true, true);
        host = made.get();
        return made;
    });
    {
        std::vector<int> commands;
        CSystemTray tray([&](int c) { commands.push_back(c); });
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(tray.Create(wxIcon()));
        EXPECT_FALSE(tray.IsHidden());
        EXPECT_TRUE(tray.SetTooltipText(L"42 %"));
        EXPECT_EQ(host->tips.back(), L"42 %");
        EXPECT_EQ(tray.OnMenuCommand(KM::Cmd::TrayStopAndExit), KM::Cmd::TrayStopAndExit);
        EXPECT_EQ(tray.OnMenuCommand(12345), 0);
        EXPECT_EQ(commands, std::vector<int>{KM::Cmd::TrayStopAndExit});
        EXPECT_TRUE(tray.RemoveIcon());
        EXPECT_FALSE(host->shown);
    }
    CSystemTray::SetHostFactory([](CSystemTray&) { return std::make_unique<FakeTrayHost>(true, false); });
    {
        CSystemTray tray([](int) {});
        EXPECT_FALSE(tray.Create(wxIcon()));  // a notification area that refused the icon
        EXPECT_TRUE(tray.IsHidden());
    }
    CSystemTray::SetHostFactory(std::move(previous));
}

}  // namespace
