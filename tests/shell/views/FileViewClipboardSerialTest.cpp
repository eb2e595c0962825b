// The file list's clipboard: cut, copy and paste through the display's own
// clipboard, which every program on the display shares, so these tests run
// with the display to themselves.
#include "shell/views/FileViewFixture.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "platform/PathText.h"
#include "shell/views/ClipboardPaths.h"
#include "shell/views/PathsDropTarget.h"
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

namespace fs = std::filesystem;
class FileViewClipboardSerialTest : public shelltest::FileViewTest {};

TEST_F(FileViewClipboardSerialTest, CutTakesNonAdjacentRowsLastFirstAndPasteBringsThemBack)
{
    const std::vector<std::wstring> clips = Clips(5);
    Drop(clips);
    ASSERT_EQ(view->GetList()->GetItemCount(), 5);
    Select({0, 2, 4});
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditCut));
    ASSERT_EQ(Files().GetCount(), 2u);
    // The row starts with the entry's name (these clips are not media, so the
    // reason follows it).
    EXPECT_EQ(view->RowTip(0).rfind(Files().GetAt(0)->GetDisplayName(), 0), 0u);
    EXPECT_NE(Files().GetAt(0)->GetDisplayName().find(L"Clip1"), std::wstring::npos);
    EXPECT_NE(Files().GetAt(1)->GetDisplayName().find(L"Clip3"), std::wstring::npos);

    // The tests run under an X server, which has a clipboard.
    EXPECT_TRUE(kmtest::PumpUntil([] { return CSourceTypeFileView::ClipboardFiles().size() == 3; }));
    const std::vector<std::wstring> onClipboard = CSourceTypeFileView::ClipboardFiles();
    ASSERT_EQ(onClipboard.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(onClipboard[i], clips[i * 2]);  // capitals kept: the pasted path names the same file
        EXPECT_TRUE(fs::exists(PathFromWide(onClipboard[i])));
    }
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditPaste));
    EXPECT_EQ(Files().GetCount(), 5u);
    EXPECT_EQ(view->GetList()->GetItemCount(), 5);
}

// The copy is a URI list as its standard has it (nothing after the last
// line's CR LF); paste also takes the plain-text paths a terminal or a file
// manager's "copy path" gives, and stays off for any other text.
TEST_F(FileViewClipboardSerialTest, CopyWritesAStandardUriListAndPasteTakesPlainTextPaths)
{
    const std::vector<std::wstring> clips = Clips(2);
    Drop(clips);
    Select({0, 1});
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditCopy));
    std::string written;
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxCustomDataObject list(wxDF_FILENAME);
        ASSERT_TRUE(wxTheClipboard->GetData(list));
        written.assign(static_cast<const char*>(list.GetData()), list.GetSize());
    }
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.find('\0'), std::string::npos) << "nothing follows the last line";
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    EXPECT_EQ(written.rfind("file:///", 0), 0u);
    EXPECT_EQ(PathsFromClipboardText(written), clips);

    const auto putText = [](const wxString& text) {
        wxClipboardLocker lock;
        return !!lock && wxTheClipboard->SetData(new wxTextDataObject(text));  // the clipboard owns it
    };
    const fs::path third = PathFromWide(clips[1]).parent_path() / "Third \u00e9.mp4";
    std::ofstream(third) << "not really a clip";
    ASSERT_TRUE(putText(wxString(clips[0]) + "\n" + wxString::FromUTF8(UriListFromPaths({WideFromPath(third)}))));
    EXPECT_TRUE(view->Commands().State(KM::Cmd::EditPaste).enabled);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditPaste));
    ASSERT_EQ(Files().GetCount(), 4u);
    EXPECT_EQ(Files().GetAt(2)->m_fileName, clips[0]);
    EXPECT_EQ(Files().GetAt(3)->m_fileName, WideFromPath(third));

    ASSERT_TRUE(putText("Clip0.mp4 is the one"));
    EXPECT_FALSE(view->Commands().State(KM::Cmd::EditPaste).enabled);
}

// A name whose bytes are not UTF-8 (a Latin-1 "café" from an old disk) goes
// on the clipboard as its own bytes, and Cut then Paste brings back the same
// file: its row is no red "does not exist" row.
TEST_F(FileViewClipboardSerialTest, CopyAndCutKeepTheBytesOfANameThatIsNotUtf8)
{
    const fs::path cafe = dir / "caf\xe9.mp4";
    std::ofstream(cafe) << "not really a clip";
    const std::wstring name = WideFromPath(cafe);
    Drop({name});
    ASSERT_EQ(Files().GetCount(), 1u);
    Select({0});
    const auto rawClipboard = [] {
        wxClipboardLocker lock;
        wxCustomDataObject list(wxDF_FILENAME);
        if (!lock || !wxTheClipboard->GetData(list))
            return std::string();
        return std::string(static_cast<const char*>(list.GetData()), list.GetSize());
    };
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditCopy));
    EXPECT_TRUE(kmtest::PumpUntil([&] { return !rawClipboard().empty(); }));
    const std::string written = rawClipboard();
    EXPECT_NE(written.find("caf%E9.mp4"), std::string::npos) << written;
    EXPECT_EQ(written.find("%EF%BF%BD"), std::string::npos) << written;

    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditCut));
    ASSERT_EQ(Files().GetCount(), 0u);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditPaste));
    ASSERT_EQ(Files().GetCount(), 1u);
    EXPECT_EQ(Files().GetAt(0)->m_fileName, name);
    EXPECT_TRUE(Files().GetAt(0)->m_openError.empty() || fs::exists(PathFromWide(Files().GetAt(0)->m_fileName)));
    // The row and its error text show U+FFFD, never the byte itself.
    Files().GetAt(0)->m_openError = L"caf\xDCE9.mp4 cannot be read";
    EXPECT_EQ(view->RowTip(0).find(L'\xDCE9'), std::wstring::npos);
}

// Paste and a drop read a list the same way, whoever wrote it: wxWidgets'
// own file data (a NUL after the list), a file manager's URI list, a
// terminal's plain path.
TEST_F(FileViewClipboardSerialTest, PasteAndADropTakeTheSameListsWhoeverWroteThem)
{
    const std::vector<std::wstring> clips = Clips(1);
    wxFileDataObject own;
    own.AddFile(wxString(clips[0]));
    std::string ownBytes(own.GetDataSize(), '\0');
    ASSERT_TRUE(own.GetDataHere(ownBytes.data()));
    ASSERT_EQ(ownBytes.back(), '\0') << "wxWidgets' own list ends in a NUL";
    const struct {
        const char* writer;
        std::string bytes;
    } lists[] = {
        {"wxWidgets' file data", ownBytes},
        {"a file manager", UriListFromPaths(clips)},
        {"a terminal", WideToUtf8(clips[0]) + "\n"},
    };
    auto* target = dynamic_cast<CPathsDropTarget*>(view->GetList()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    for (const auto& list : lists) {
        SCOPED_TRACE(list.writer);
        ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::RemoveAllSources));
        {
            wxClipboardLocker lock;
            ASSERT_TRUE(!!lock);
            auto data = std::make_unique<wxCustomDataObject>(wxDF_FILENAME);
            data->SetData(list.bytes.size(), list.bytes.data());
            ASSERT_TRUE(wxTheClipboard->SetData(data.release()));  // the clipboard owns it
        }
        // The display takes the new data in a turn of the event loop.
        EXPECT_TRUE(kmtest::PumpUntil([&] { return CSourceTypeFileView::ClipboardFiles() == clips; }));
        ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::EditPaste));
        ASSERT_EQ(Files().GetCount(), 1u) << "paste";
        EXPECT_EQ(Files().GetAt(0)->m_fileName, clips[0]);
        EXPECT_TRUE(target->DropUriList(10, 10, list.bytes));
        ASSERT_EQ(Files().GetCount(), 2u) << "drop";
        EXPECT_EQ(Files().GetAt(1)->m_fileName, clips[0]);
    }
}

}  // namespace
