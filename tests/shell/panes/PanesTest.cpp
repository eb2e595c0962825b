// The edit panes on the editing page: the timeline's range commands, the
// watermark list's edits, the filters' engine object, dropping the project on
// New, and an edit from each pane reaching the converted file.
#include "controls/small/ListDropDownCtrl.h"
#include "platform/PathText.h"
#include "shell/panes/EditingPageFixture.h"
#include "wx/ScopedHandlers.h"
#include "wx/WxTestSupport.h"
#include "controls/editors/CropEditCtrl.h"
#include "controls/format/ListViewFrame.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/grid/PropertiesFrameCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/WindowMessages.h"
#include "controls/res/ResourceBridge.h"
#include "model/output/OutputIds.h"
#include "model/output/SplitType.h"
#include "model/source/KMFile.h"
#include "document/KestrelMediaDoc.h"
#include "shell/panes/AdvancedPane.h"
#include "shell/panes/CropPane.h"
#include "shell/panes/FileNavigation.h"
#include "shell/panes/FiltersPane.h"
#include "shell/panes/TimelineCommands.h"
#include "shell/panes/TimelinePane.h"
#include "shell/panes/WatermarkPane.h"
#include "platform/TextConv.h"
#include <wx/choice.h>
#include "player/Player.h"
#include <clocale>
#include <fstream>

namespace {

using namespace KM::Cmd;
namespace fs = std::filesystem;
// Times count ten million ticks a second, 100 ns each, so 100 * kSecond is the entries' 100-second
// duration.
constexpr int64_t kSecond = 10'000'000;

// Defaulted == lets whole vectors of ranges be compared with EXPECT_EQ and printed on failure.
struct Range {
    int64_t start, end;
    bool operator==(const Range&) const = default;
};
// Start and end of each timeline, in list order.
std::vector<Range> Ranges(CKMFile& file)
{
    std::vector<Range> out;
    for (uint32_t i = 0; i < file.m_timelines.GetCount(); ++i)
        out.push_back({file.m_timelines.GetAt(i)->m_startTime, file.m_timelines.GetAt(i)->m_endTime});
    return out;
}

// Each case runs on a fresh 100-second entry: whether the command is offered, then what the ranges
// are after it is applied.
TEST(TimelineCommands, OnAHundredSecondEntry)
{
    struct Case {
        const char* what;
        std::vector<Range> before;
        int64_t position;
        int command;
        bool enabled;
        std::vector<Range> after;
    } cases[] = {
        {"add on a file without ranges adds the whole file first", {}, 30 * kSecond, AddRange, true,
         {{0, 100 * kSecond}, {30 * kSecond, 100 * kSecond}}},
        {"add at the very end keeps a tenth of a second", {}, 100 * kSecond, AddRange, true,
         {{0, 100 * kSecond}, {100 * kSecond - kMinimumRange, 100 * kSecond}}},
        {"start before the end", {{10 * kSecond, 50 * kSecond}}, 20 * kSecond, SetRangeStart, true,
         {{20 * kSecond, 50 * kSecond}}},
        {"start at the end is not offered", {{10 * kSecond, 50 * kSecond}}, 50 * kSecond, SetRangeStart, false,
         {{10 * kSecond, 50 * kSecond}}},
        {"end after the start", {{10 * kSecond, 50 * kSecond}}, 70 * kSecond, SetRangeEnd, true,
         {{10 * kSecond, 70 * kSecond}}},
        {"end at the start is not offered", {{10 * kSecond, 50 * kSecond}}, 10 * kSecond, SetRangeEnd, false,
         {{10 * kSecond, 50 * kSecond}}},
        {"end past the duration is not offered", {{10 * kSecond, 50 * kSecond}}, 101 * kSecond, SetRangeEnd, false,
         {{10 * kSecond, 50 * kSecond}}},
        {"move keeps the length", {{10 * kSecond, 30 * kSecond}}, 60 * kSecond, MoveRangeToPosition, true,
         {{60 * kSecond, 80 * kSecond}}},
        {"move near the end ends at the duration", {{10 * kSecond, 30 * kSecond}}, 95 * kSecond,
         MoveRangeToPosition, true, {{95 * kSecond, 100 * kSecond}}},
        {"move to the very end is not left empty", {{10 * kSecond, 30 * kSecond}}, 100 * kSecond,
         MoveRangeToPosition, true, {{100 * kSecond - kMinimumRange, 100 * kSecond}}},
        {"remove with one range is not offered", {{10 * kSecond, 30 * kSecond}}, 0, RemoveRange, false,
         {{10 * kSecond, 30 * kSecond}}},
        {"remove the current of two", {{0, 30 * kSecond}, {40 * kSecond, 60 * kSecond}}, 0, RemoveRange, true,
         {{0, 30 * kSecond}}},
    };
    // A fresh file for each case, so no case sees another's ranges.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKMFilePtr file = CKMFile::Create();
        file->m_duration = 100 * kSecond;
        for (const Range& r : c.before) {
            CTimelineObj* range = file->m_timelines.CreateItem();
            range->m_startTime = r.start;
            range->m_endTime = r.end;
        }
        // The last range is made current, or 0 when there is none: two ranges give 1, none gives
        // max(-1, 0) = 0.
        file->m_currentTimeline = std::max(static_cast<int>(c.before.size()) - 1, 0);
        file->m_currentPosition = c.position;
        // The second field, 5, sits between 0 and 9, the values at which the zoom checks below
        // refuse ZoomIn or ZoomOut.
        EXPECT_EQ(IsTimelineCommandEnabled(c.command, {file.get(), 5}), c.enabled);
        // The command is applied even when not offered; those cases' after lists equal their
        // before lists, so applying it changes nothing.
        ApplyRangeCommand(c.command, *file);
        EXPECT_EQ(Ranges(*file), c.after);
    }
    // Zoom ends, and nothing without a file or a duration.
    CKMFilePtr file = CKMFile::Create();
    file->m_duration = 100 * kSecond;
    // Trace: 9 refuses ZoomOut but allows ZoomIn, and 0 refuses ZoomIn.
    EXPECT_FALSE(IsTimelineCommandEnabled(ZoomOut, {file.get(), 9}));
    EXPECT_TRUE(IsTimelineCommandEnabled(ZoomIn, {file.get(), 9}));
    EXPECT_FALSE(IsTimelineCommandEnabled(ZoomIn, {file.get(), 0}));
    // No file means nothing is offered, and 426 shows the same for a zero duration.
    EXPECT_FALSE(IsTimelineCommandEnabled(AddRange, {nullptr, 5}));
    file->m_duration = 0;
    EXPECT_FALSE(IsTimelineCommandEnabled(AddRange, {file.get(), 5}));
}

TEST(FileNavigation, NeighboursStopAtTheEnds)
{
    CKMFilePtr a = CKMFile::Create(), b = CKMFile::Create();
    // Three items and the chosen index; the third item has no entry.
    const FileChoice choice{{a.get(), b.get(), nullptr}, 0};
    EXPECT_EQ(NeighbourEntry(choice, 1), b.get());
    // Neighbours do not wrap: one before the first is null, not the last.
    EXPECT_EQ(NeighbourEntry(choice, -1), nullptr);
    EXPECT_EQ(NeighbourEntry({choice.entries, 1}, 1), nullptr);  // an item without an entry
    // From the last item, +1 runs off the end and gives null.
    EXPECT_EQ(NeighbourEntry({choice.entries, 2}, 1), nullptr);
    // An index of -1 gives null, not the first entry.
    EXPECT_EQ(NeighbourEntry({choice.entries, -1}, 1), nullptr);
    EXPECT_EQ(IndexOfEntry(choice, b.get()), 1);
    // null is not looked up among the entries; it gives -1 even though the third item holds null.
    EXPECT_EQ(IndexOfEntry(choice, nullptr), -1);
}

using PanesTest = EditingPageFixture;

TEST_F(PanesTest, AFileChosenOnTheRibbonIsTheOneTheActivePaneShows)
{
    // An empty path means the clip could not be written.
    const fs::path second = fixtures::WriteClip(dir / "second.mp4");
    ASSERT_FALSE(second.empty());
    // The second file is added before the page is shown, so the combo lists two files.
    CKMFile* other = app.GetDocument()->GetProject()->InputFiles().AddFile(Utf8ToWide(second.string()));
    ShowEditing();
    ASSERT_TRUE(Run(ShowTimelinePane));
    auto* pane = view->PaneOf<CTimelinePane>(kTimelineKey);
    wxChoice* combo = frame->GetFileCombo();
    ASSERT_EQ(combo->GetCount(), 2u);
    // SetSelection sends no event in wx, so the choice event is built and processed by hand, as a
    // user's pick would send it.
    combo->SetSelection(1);
    wxCommandEvent choice(wxEVT_CHOICE, combo->GetId());
    choice.SetEventObject(combo);
    choice.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(app.GetDocument()->GetCurrentFile(), other);
    // Both the preview and the ruler of the active pane must show the chosen file.
    EXPECT_EQ(pane->Preview()->GetItem(), other);
    EXPECT_EQ(pane->Ruler()->GetItem(), other);
}

TEST_F(PanesTest, TheRulerAndTheRangeListFollowEachOtherAndTheFile)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowTimelinePane));
    auto* pane = view->PaneOf<CTimelinePane>(kTimelineKey);
    ASSERT_EQ(pane->Ruler()->GetItem(), entry);
    // AddRange adds its range from the current position, here the middle, and makes it current at
    // index 1.
    entry->m_currentPosition = entry->m_duration / 2;
    ASSERT_TRUE(Run(AddRange));  // a second range from the middle
    ASSERT_EQ(entry->m_currentTimeline, 1);
    // The second range's caption is kept so the switch to the first can be seen.
    const wxString second = pane->Ruler()->CaptionText();

    // A click on the first row makes it current: the ruler's caption follows.
    CListDropDownCtrl* rows = pane->RangeList()->GetList();
    // Row 0 is selected and focused as a click would leave it; OnRowClick then reads that
    // selection.
    rows->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    pane->RangeList()->OnRowClick();
    EXPECT_EQ(entry->m_currentTimeline, 0);
    EXPECT_NE(pane->Ruler()->CaptionText(), second);

    // Dragging the band's end on the ruler marks the project and rewrites the row.
    app.GetDocument()->SetModifiedFlag(false);
    const wxString before = rows->GetItemText(0);
    const int64_t end = entry->GetEndTime();
    // The drag model is driven directly with points, no real mouse.
    CTimelineDragModel& ruler = pane->Ruler()->Model();
    // The current range's rectangle in the visible span; empty when the band is not in view.
    const std::optional<RECT> band = ruler.CurrentRangeRect(ruler.Visible());
    ASSERT_TRUE(band);
    // The band is wider than 30 px, so a 20 px drag left from its right edge stays inside it.
    ASSERT_GT(band->right - band->left, 30);
    const LONG y = (band->top + band->bottom) / 2;
    // Pressed one pixel inside the band's right edge to take its end, then moved and released 20
    // px to the left.
    ruler.OnButtonDown(POINT{band->right - 1, y});
    ruler.OnMouseMove(POINT{band->right - 21, y});
    ruler.OnButtonUp(POINT{band->right - 21, y});
    EXPECT_LT(entry->GetEndTime(), end);
    EXPECT_TRUE(app.GetDocument()->IsModified());
    // The row's text is rewritten with the new end.
    EXPECT_NE(rows->GetItemText(0), before);
}

// The pane's listener seen from outside: the entry's position at each
// notice, passed on to the ruler.
struct PositionTap : IPossitionChangeNotify {
    PositionTap(IPossitionChangeNotify* next, CKMFile* entry) : next(next), entry(entry) {}
    // The entry's position is recorded before the notice goes on, so the list holds what the ruler
    // is told each time.
    void OnPositionChanged(int reason) override
    {
        seen.push_back(entry->m_currentPosition);
        next->OnPositionChanged(reason);
    }
    void OnPositionRedraw() override { next->OnPositionRedraw(); }
    IPossitionChangeNotify* next;
    CKMFile* entry;
    std::vector<int64_t> seen;
};

// A drag of the preview's seek thumb seeks once, at the release, and tells
// the ruler beside it then, which paints the new position; also when the
// player's graph is already open and paused (the second drag).
TEST_F(PanesTest, ASeekDragOnThePreviewMovesTheRulersLineAtTheRelease)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowTimelinePane));
    auto* pane = view->PaneOf<CTimelinePane>(kTimelineKey);
    CPreviewPlayerCtrl* preview = pane->Preview();
    ASSERT_EQ(preview->GetItem(), entry);
    ASSERT_GT(entry->m_duration, 0);
    // The preview tells the ruler directly; the tap is put between them below.
    ASSERT_EQ(preview->m_pPosListener, pane->Ruler());
    PositionTap tap(preview->m_pPosListener, entry);
    // The preview's listener now points at the tap, which passes each notice on to the ruler.
    const kmtest::ScopedSet tapped(*preview, preview->m_pPosListener, &tap);
    std::vector<int64_t> painted;  // the entry's position at each paint of the ruler
    // Each ruler paint records the entry's position; Skip lets the ruler still paint.
    const kmtest::ScopedBind hook(*pane->Ruler(), wxEVT_PAINT, [&](wxPaintEvent& e) {
        painted.push_back(entry->m_currentPosition);
        e.Skip();
    });
    // An empty thumb rectangle means the strip is not laid out yet.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !preview->ThumbRect().IsEmpty(); }));
    kmtest::PaintNow(*preview);  // measures the strip's time text
    // Two drags, to 75 % and then 25 %; the second is made with the graph the first opened.
    for (double to : {0.75, 0.25}) {
        SCOPED_TRACE(to);
        const wxRect thumb = preview->ThumbRect();
        const SeekTrack track = preview->Track();
        const wxPoint from(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
        // The target spans the track minus its margins: with x0 = 10 and x1 = 213, 75 % gives 10 +
        // 6 + 190 * 0.75, that is 158.
        const wxPoint target(track.x0 + 6 + static_cast<int>((track.x1 - track.x0 - 13) * to), from.y);
        // Down and two moves with the button held, then the release without it.
        kmtest::SendMouse(*preview, wxEVT_LEFT_DOWN, from, true);
        kmtest::SendMouse(*preview, wxEVT_MOTION, (from + target) / 2, true);
        kmtest::SendMouse(*preview, wxEVT_MOTION, target, true);
        // Cleared just before the release, so seen holds only what the release sent.
        tap.seen.clear();
        kmtest::SendMouse(*preview, wxEVT_LEFT_UP, target);
        // Read right after the release, before any pump.
        const int64_t sought = entry->m_currentPosition;
        // Within 5 % of the duration of where the thumb was dropped.
        EXPECT_NEAR(static_cast<double>(sought) / entry->m_duration, to, 0.05);
        ASSERT_FALSE(tap.seen.empty()) << "the ruler is told at the release";
        EXPECT_EQ(tap.seen.back(), sought);
        // The paint may come later than the notice, so it is waited for.
        EXPECT_TRUE(kmtest::PumpUntil([&] { return !painted.empty() && painted.back() == sought; }))
            << "the ruler paints the new position";
    }
}

TEST_F(PanesTest, TimelineCommandsReachTheCurrentFileAndRefuseAFailedOne)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowTimelinePane));
    auto* pane = view->PaneOf<CTimelinePane>(kTimelineKey);
    entry->m_currentPosition = entry->m_duration / 2;
    // A second range from the middle, as in the ruler test above.
    ASSERT_TRUE(Run(AddRange));
    EXPECT_EQ(entry->m_timelines.GetCount(), 2u);
    EXPECT_EQ(pane->RangeList()->GetList()->GetItemCount(), 2);
    // RemoveRange removes the current range and puts the position at the start of the one left.
    ASSERT_TRUE(Run(RemoveRange));
    EXPECT_EQ(entry->m_timelines.GetCount(), 1u);
    EXPECT_EQ(entry->m_currentPosition, entry->GetStartTime());
    // 469 on the first file does nothing but is handled.
    EXPECT_TRUE(Run(469));
    // The current file is still the first one.
    EXPECT_EQ(app.GetDocument()->GetCurrentFile(), entry);

    // A file the engine could not read is never played.
    const fs::path broken = dir / "broken.mp4";
    { std::ofstream(broken) << "not a video"; }
    CKMFile* bad = Project().InputFiles().AddFile(WideFromPath(broken));
    app.GetDocument()->SetCurrentFile(bad);
    wxUpdateUIEvent ui(PlayPause);
    // true means the view handled the update; the command is still greyed.
    EXPECT_TRUE(view->OnUpdateCommand(PlayPause, ui));
    EXPECT_FALSE(ui.GetEnabled());
    // The command is handled but plays nothing; no player at all also passes.
    EXPECT_TRUE(Run(PlayPause));
    EXPECT_FALSE(CPlayer::Instance() && CPlayer::Instance()->IsPlaying());
}

TEST_F(PanesTest, WatermarkListEditsSelectTheRightWatermark)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowWatermarkPane));
    auto* pane = view->PaneOf<CWatermarkPane>(kWatermarkKey);
    CWatermarksObj& list = Project().GetCurrentOutput()->m_watermarks;
    // The watermark the editor has chosen.
    auto selected = [&] { return pane->Editor()->Selected(); };
    // Position of a watermark in the list, or -1 when it is not there.
    auto index = [&](CWatermarkObj* w) {
        for (DWORD i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i) == w) return static_cast<int>(i);
        return -1;
    };
    // The view is asked for the command's state as the menu and toolbar would ask.
    auto enabled = [&](int command) {
        wxUpdateUIEvent ui(command);
        view->OnUpdateCommand(command, ui);
        return ui.GetEnabled();
    };
    // An empty list has nothing to delete, and nothing has been copied to paste.
    EXPECT_FALSE(enabled(DeleteWatermark));
    EXPECT_FALSE(enabled(EditPaste));
    ASSERT_TRUE(Run(AddTextWatermark));
    ASSERT_TRUE(Run(AddWatermarkKind2));
    ASSERT_TRUE(Run(AddWatermarkKind3));
    ASSERT_EQ(list.GetCount(), 3u);
    // Each add chooses the new watermark, so the third one is the last, at index 2.
    CWatermarkObj* third = selected();
    EXPECT_EQ(index(third), 2);
    // The grid shows the properties of the chosen watermark.
    EXPECT_EQ(pane->Settings()->Grid().GetTree(), static_cast<CPropertiesImpl*>(third));
    // Down at the end and up at the start are not offered.
    EXPECT_FALSE(enabled(MoveDown));
    // MoveDown is run though not offered; the watermark stays at index 2.
    ASSERT_TRUE(Run(MoveDown));
    EXPECT_EQ(index(third), 2);
    ASSERT_TRUE(Run(MoveUp));
    ASSERT_TRUE(Run(MoveUp));
    EXPECT_EQ(index(third), 0);
    EXPECT_FALSE(enabled(MoveUp));
    EXPECT_EQ(selected(), third);
    // Delete selects the one that followed.
    CWatermarkObj* next = list.GetAt(1);
    ASSERT_TRUE(Run(DeleteWatermark));
    EXPECT_EQ(selected(), next);
    EXPECT_EQ(list.GetCount(), 2u);
    // Cut, then paste twice: two copies at the end.
    const int32_t kind = next->watermark_id;
    ASSERT_TRUE(Run(EditCut));
    EXPECT_EQ(list.GetCount(), 1u);
    // Each paste appends one, so the count goes 1, 2, 3, and the last pasted is chosen.
    ASSERT_TRUE(Run(EditPaste));
    ASSERT_TRUE(Run(EditPaste));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(1)->watermark_id, kind);
    EXPECT_EQ(list.GetAt(2)->watermark_id, kind);
    EXPECT_EQ(selected(), list.GetAt(2));
    EXPECT_TRUE(app.GetDocument()->IsModified());
    // A picture watermark whose dialog is cancelled adds nothing.
    pane->m_chooseFile = [](bool) { return std::wstring(); };
    ASSERT_TRUE(Run(AddImageWatermark));
    EXPECT_EQ(list.GetCount(), 3u);
    // Reset of an empty list leaves the document as it was.
    ASSERT_TRUE(Run(ResetEditPane));
    EXPECT_EQ(list.GetCount(), 0u);
    app.GetDocument()->SetModifiedFlag(false);
    ASSERT_TRUE(Run(ResetEditPane));
    EXPECT_FALSE(app.GetDocument()->IsModified());
}

// Release gives the count left after it, so AddRange then Release reads the count unchanged: held
// by 3, AddRef makes 4, and Release returns 3.
int RefCount(IUnknown* object)
{
    object->AddRef();
    return static_cast<int>(object->Release());
}

// The preview's picture once painted with what it shows now.
wxImage Painted(CPreviewPlayerCtrl& preview)
{
    // Repaints on each try until the preview has a picture, for up to 30 seconds, as the first
    // picture may take a while to decode.
    EXPECT_TRUE(kmtest::PumpUntil([&] {
        preview.Refresh(false);
        preview.Update();
        return preview.ShownPicture().IsOk();
    }, std::chrono::seconds(30)));
    // wxImage shares its data, so a deep copy keeps the result from changing with later paints.
    return preview.ShownPicture().Copy();
}

// Pixels that differ between two pictures of one size.
size_t Changed(const wxImage& a, const wxImage& b)
{
    // SIZE_MAX when the first picture is not usable or the sizes differ.
    if (!a.IsOk() || a.GetSize() != b.GetSize())
        return SIZE_MAX;
    size_t n = 0;
    // Three bytes a pixel, RGB; a pixel counts once if any of its channels differs.
    for (int i = 0, end = a.GetWidth() * a.GetHeight() * 3; i < end; i += 3)
        n += a.GetData()[i] != b.GetData()[i] || a.GetData()[i + 1] != b.GetData()[i + 1] ||
             a.GetData()[i + 2] != b.GetData()[i + 2];
    return n;
}

TEST_F(PanesTest, AWatermarkTextEditedInTheGridShowsInThePreviewAtOnce)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowWatermarkPane));
    auto* pane = view->PaneOf<CWatermarkPane>(kWatermarkKey);
    CPreviewPlayerCtrl& preview = *pane->Preview();
    // The picture before any watermark, the base for both counts.
    const wxImage plain = Painted(preview);
    ASSERT_TRUE(Run(AddTextWatermark));
    CWatermarkObj* mark = pane->Editor()->Selected();
    ASSERT_NE(mark, nullptr);
    const wxImage longText = Painted(preview);
    const size_t before = Changed(plain, longText);
    ASSERT_GT(before, 20u) << "the default text shows";
    ASSERT_EQ(preview.MarkRecords().size(), 1u);
    // The width of the default text's rectangle, for the check after one letter.
    const RECT wide = preview.MarkRecords()[0].rc;

    // One letter typed into the grid's text row: the next paint shows it, on
    // the same page.
    CPropertiesEditCtrl& grid = pane->Settings()->Grid();
    // The grid row of the watermark's property 6; the check after the change shows it sets the
    // text.
    wxPGProperty* row = grid.FindRow(mark->FindProperty(6));
    ASSERT_NE(row, nullptr);
    // The value goes through the grid as an edit, not straight into the watermark.
    grid.ChangePropertyValue(row, wxVariant(wxString("I")));
    EXPECT_EQ(mark->text, L"I");
    const wxImage oneLetter = Painted(preview);
    const size_t after = Changed(plain, oneLetter);
    EXPECT_GT(after, 0u);
    // The one-letter change must be under a third of the default text's: with before at 900, after
    // must be under 300.
    EXPECT_LT(after * 3, before) << "one letter changes far fewer pixels than the default text";
    ASSERT_EQ(preview.MarkRecords().size(), 1u);
    EXPECT_LT(preview.MarkRecords()[0].rc.right - preview.MarkRecords()[0].rc.left, (wide.right - wide.left) / 3);
}

TEST_F(PanesTest, ACropMarginEditedInTheGridShowsInThePreviewAtOnce)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowCropPane));
    auto* pane = view->PaneOf<CCropPane>(kCropKey);
    CPreviewPlayerCtrl& preview = *pane->Preview();
    CCropObj& crop = *Project().GetCurrentCrop();
    CPropertiesEditCtrl& grid = pane->Settings()->Grid();
    // The crop pane shows the whole picture under its frame while the frame
    // is edited: the result shows on the picture shown without the frame.
    ASSERT_TRUE(Run(ShowResultPicture));
    // The uncut picture, taken with the result shown.
    const wxImage uncut = Painted(preview);
    // The row of property 0 in group 0; the check below shows it sets crop_left.
    wxPGProperty* row = grid.FindRow(crop.FindProperty(0, crop.FindGroup(0)));
    ASSERT_NE(row, nullptr);
    // Half the picture's width is cut from the left.
    grid.ChangePropertyValue(row, wxVariant(static_cast<long>(uncut.GetWidth() / 2)));
    ASSERT_EQ(crop.crop_left, uncut.GetWidth() / 2);
    const wxImage cut = Painted(preview);
    // The cut picture is smaller than the uncut one in area.
    EXPECT_LT(cut.GetWidth() * cut.GetHeight(), uncut.GetWidth() * uncut.GetHeight());
}

TEST_F(PanesTest, AGridChangeRebuildsTheFilterWithBalancedReferences)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowFiltersPane));
    // Changes the brightness, tells the view the grid changed, then shows another pane and comes
    // back, so each preview drops and takes the filter object again.
    auto changeAndSwitch = [&](int i) {
        Project().GetCurrentOutput()->m_filters.brightness = 10 * i;
        KM::SendWindowMessage(view, KM::WM_KM_GRID_CHANGED);
        ASSERT_TRUE(Run(ShowCropPane));
        ASSERT_TRUE(Run(ShowFiltersPane));
    };
    changeAndSwitch(1);  // each pane's preview now holds the object once
    IUnknown* filter = nullptr;
    // The out parameter carries a reference of its own, released at the end.
    ASSERT_TRUE(SUCCEEDED(Project().GetCurrentFilters(&filter)) && filter);
    // The count after the first round, when each preview holds the object once.
    const int held = RefCount(filter);
    for (int i = 2; i < 5; ++i)
        changeAndSwitch(i);
    // Three more rebuilds leave the count as it was: none keep or drop a reference.
    EXPECT_EQ(RefCount(filter), held);
    filter->Release();
}

TEST_F(PanesTest, TheFiltersResetLevelTextIgnoresTheLocale)
{
    ShowEditing();
    // Copied into a string, as the next setlocale call may reuse the buffer the returned pointer
    // points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // scripts/setup generates de_DE.UTF-8.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        << "no locale with a decimal comma";
    // The result is kept and the locale put back before any assert, so a failure cannot leave the
    // decimal comma behind.
    const bool reset = Run(ShowFiltersPane) && Run(ResetEditPane);
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(reset);
    // The level text keeps a dot whatever the locale.
    EXPECT_EQ(Project().GetCurrentOutput()->m_filters.level, L"0:1.00:255");
}

TEST_F(PanesTest, NewProjectLeavesNoPaneHoldingTheOldOne)
{
    ShowEditing();
    // Every pane is shown once, so each has bound to the project.
    for (const EditPaneInfo& info : EditPanes())
        ASSERT_TRUE(Run(info.command));
    ASSERT_TRUE(Run(ShowCropPane));
    auto* crop = view->PaneOf<CCropPane>(kCropKey);
    // Before New, the crop editor holds a chain source.
    ASSERT_TRUE(crop->Editor()->HasChainSource());
    app.GetDocument()->SetModifiedFlag(false);
    ASSERT_TRUE(app.GetDocument()->OnNewDocument());
    // After New, each pane holds nothing of the old project.
    EXPECT_FALSE(crop->Editor()->HasChainSource());
    EXPECT_EQ(crop->Settings()->Grid().GetTree(), nullptr);
    EXPECT_EQ(view->PaneOf<CAdvancedPane>(kAdvancedKey)->Grid()->GetTree(), nullptr);
    EXPECT_EQ(view->PaneOf<CWatermarkPane>(kWatermarkKey)->Editor()->List(), nullptr);
    EXPECT_EQ(view->PaneOf<CTimelinePane>(kTimelineKey)->Ruler()->GetItem(), nullptr);
    // The new project binds afresh.
    view->OnInitialUpdate();
    ASSERT_NE(Project().GetCurrentCrop(), nullptr);
    Project().GetCurrentCrop()->crop_left = 7;
    // The editor reads the new crop object live: a value set on the model shows at once in its
    // chain.
    EXPECT_EQ(crop->Editor()->OwnerChain().crop.left, 7);
}

// ---- edits reaching the converted file ----

double DarkShare(const std::vector<uint8_t>& rgb)
{
    // Share of pixels whose three channels are all under 40, or 0 for no pixels: 12 bytes with one
    // dark pixel give 1/4.
    size_t dark = 0;
    // i + 2 < size leaves out any partial pixel at the end.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        dark += rgb[i] < 40 && rgb[i + 1] < 40 && rgb[i + 2] < 40;
    return rgb.empty() ? 0 : static_cast<double>(dark) / static_cast<double>(rgb.size() / 3);
}

TEST_F(PanesTest, CropReachesTheConvertedFile)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowCropPane));
    // 40 is cut from the left; the check below expects a width of 120.
    Project().GetCurrentCrop()->crop_left = 40;
    KM::SendWindowMessage(view, KM::WM_KM_GRID_CHANGED);
    // The files the conversion wrote.
    const auto files = ConvertInto("out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.width, 120, 2);
}

TEST_F(PanesTest, AWatermarkReachesTheConvertedFile)
{
    ShowEditing();
    const fixtures::MediaInfo source = fixtures::ReadMedia(clip);
    ASSERT_TRUE(source.ok);
    ASSERT_TRUE(Run(ShowWatermarkPane));
    ASSERT_TRUE(Run(AddWatermarkKind2));  // a filled shape, black by default
    const auto files = ConvertInto("out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    // The dark share must rise by more than 0.1 over the source's first frame.
    EXPECT_GT(DarkShare(info.firstFrameRgb), DarkShare(source.firstFrameRgb) + 0.1);
}

TEST_F(PanesTest, AColourFilterReachesTheConvertedFile)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowFiltersPane));
    Project().GetCurrentOutput()->m_filters.grayscale = 1;
    KM::SendWindowMessage(view, KM::WM_KM_GRID_CHANGED);
    const auto files = ConvertInto("out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    int spread = 0;
    // One pixel in seven is sampled, 21 bytes apart.
    for (size_t i = 0; i + 2 < info.firstFrameRgb.size(); i += 3 * 7) {
        const int r = info.firstFrameRgb[i], g = info.firstFrameRgb[i + 1], b = info.firstFrameRgb[i + 2];
        // The largest gap between any two channels of a sampled pixel.
        spread = std::max({spread, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
    }
    // A grey frame keeps every gap under 12.
    EXPECT_LT(spread, 12);
}

TEST_F(PanesTest, ASplitChosenOnTheAdvancedPaneGivesItsPartCount)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowAdvancedPane));
    auto* pane = view->PaneOf<CAdvancedPane>(kAdvancedKey);
    // Cleared so the mark set by the operation change can be seen.
    app.GetDocument()->SetModifiedFlag(false);
    pane->OnFormatChanged(ADV_OPERATION_SPLIT);
    EXPECT_TRUE(app.GetDocument()->IsModified());
    CVideoFileAdvObj& adv = Project().GetVideoOutput()->m_adv;
    EXPECT_EQ(pane->GetCurrentFormat(), ADV_OPERATION_SPLIT);
    // Split by count into two parts, so the conversion writes two files.
    adv.adv_enable_split = 1;
    adv.adv_split_type = SPLIT_BY_COUNT;
    adv.adv_split_count_part = 2;
    const auto files = ConvertInto("out");
    EXPECT_EQ(files.size(), 2u);
}

// The operation list's band and the grid speak of the output at hand: no
// operation's words before one is chosen, and an extraction's rows speak of
// pictures, not of parts.
TEST_F(PanesTest, TheAdvancedPaneDescribesOnlyWhatIsChosenInTheWordsOfTheOutput)
{
    // For each output kind, which string the band shows before an operation is chosen.
    const struct {
        bool video;
        unsigned noneText;  // what the band says before an operation is chosen
    } cases[] = {{true, 61392}, {false, 391}};
    ShowEditing();
    ASSERT_TRUE(Run(ShowAdvancedPane));
    auto* pane = view->PaneOf<CAdvancedPane>(kAdvancedKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video ? "video output" : "image output");
        // Only one output is made at a time: the video output for the first case, the image output
        // for the second.
        Project().GetVideoOutput()->SetValue(L"is_create", CVariant(int32_t{c.video ? 1 : 0}));
        Project().GetImageOutput()->SetValue(L"is_create", CVariant(int32_t{c.video ? 0 : 1}));
        // No operation chosen on either output.
        Project().GetVideoOutput()->m_adv.adv_operation = ADV_OPERATION_NONE;
        Project().GetImageOutput()->m_adv.adv_operation = ADV_OPERATION_NONE;
        // Rebinding makes the pane read the output just set.
        pane->BindCurrentFile();
        wxString title, description;
        pane->Operations()->GetSelectionText(title, description);
        EXPECT_EQ(description, KM::Res::LoadString(c.noneText));
    }
    // The image output, a series of pictures taken by time, chosen with a click.
    CImageFileAdvObj& adv = Project().GetImageOutput()->m_adv;
    // Set before the click, so the grid built for the extraction reads them.
    adv.adv_image_extract_mode = 1;
    adv.adv_split_type = SPLIT_BY_TIME;
    wxListCtrl* operations = pane->Operations()->GetList();
    // The image output lists one operation.
    ASSERT_EQ(operations->GetItemCount(), 1);
    // The click chooses it, and the output's operation becomes the extraction.
    kmtest::ClickListRow(*operations, 0);
    ASSERT_EQ(adv.adv_operation, ADV_OPERATION_EXTRACT);
    wxString title, description;
    pane->Operations()->GetSelectionText(title, description);
    EXPECT_EQ(description, KM::Res::LoadString(392));
    std::vector<wxString> labels;
    // Only the rows shown count, so hidden rows are not collected.
    for (auto it = pane->Grid()->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
        labels.push_back((*it)->GetLabel());
    EXPECT_NE(std::find(labels.begin(), labels.end(), KM::Res::LoadString(61418)), labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), KM::Res::LoadString(61405)), labels.end()) << "Split's label";
}

}  // namespace

namespace {

TEST_F(PanesTest, EachPanesContextMenuCarriesItsCommands)
{
    // Each pair is a menu resource and a command that menu must carry.
    const struct { unsigned menu; int command; } cases[] = {
        {405, KM::Cmd::AddRange},      {405, KM::Cmd::RemoveRange},   {406, KM::Cmd::ResetEditPane},
        {407, KM::Cmd::EditCut},       {407, KM::Cmd::EditPaste},     {408, KM::Cmd::ResetEditPane},
        {409, KM::Cmd::ResetEditPane}, {410, KM::Cmd::ResetEditPane},
    };
    for (const auto& c : cases) {
        // The menu is owned here; null when it cannot be loaded.
        std::unique_ptr<wxMenu> menu = KM::Res::LoadMenu(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        // Found by command id, anywhere in the menu.
        EXPECT_NE(menu->FindItem(c.command), nullptr) << c.menu << " " << c.command;
    }
}

}  // namespace
