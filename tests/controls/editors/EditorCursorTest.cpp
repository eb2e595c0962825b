// The cursor each editor window shows under the mouse: over every handle of
// the crop and eraser frames and of a selected watermark, and inside them,
// the window's own cursor (read back from the toolkit) is the editor's choice,
// not the preview strip's arrow.
#include "EditorWindowFixture.h"
#include "controls/editors/CropEditCtrl.h"
#include "controls/editors/EditorWx.h"
#include "controls/editors/EraserPreviewCtrl.h"
#include "controls/editors/WatermarkCtrl.h"
#include "model/edit/CropObj.h"
#include "model/edit/EditChainBuilder.h"
#include "model/edit/EraserObj.h"
#include "model/edit/WatermarksObj.h"
#include <algorithm>
#include <functional>
#include <gtk/gtk.h>
#include <wx/cursor.h>

namespace {

using edtest::EditorWindow;

// The toolkit's cursor type of the window; the default (arrow) when the
// window has no cursor of its own.
GdkCursorType ShownCursor(const wxWindow& window)
{
    const wxCursor& cursor = window.GetCursor();
    if (!cursor.IsOk() || !cursor.GetCursor())
        return GDK_LEFT_PTR;
    return gdk_cursor_get_cursor_type(cursor.GetCursor());
}

GdkCursorType Expected(EEditCursor choice)
{
    if (choice == EEditCursor::Arrow)
        return GDK_LEFT_PTR;
    return gdk_cursor_get_cursor_type(wxCursor(ToStockCursor(choice)).GetCursor());
}

template <class Editor>
void Move(EditorWindow<Editor>& w, wxPoint at)
{
    w.Mouse(wxEVT_MOTION, at);
}

// Every handle of the crop-style frame (centre of each 10 x 10 handle) and
// the frame's middle: the window shows the cursor of the hit there.
template <class Editor>
void ExpectFrameCursors(EditorWindow<Editor>& w)
{
    CCropEditModel& model = w.editor->Model();
    const RECT rc = model.GetCropRect(model.ImageRect());
    const std::vector<POINT> handles = CCropEditModel::HandlePoints(rc);
    ASSERT_EQ(handles.size(), 8u);
    std::vector<EEditCursor> seen;
    for (const POINT h : handles) {
        const wxPoint at(h.x + 5, h.y + 5);
        Move(w, at);
        const EEditCursor choice = model.CursorAt(POINT{at.x, at.y});
        seen.push_back(choice);
        EXPECT_NE(choice, EEditCursor::Arrow) << "a handle at " << at.x << "," << at.y;
        EXPECT_EQ(ShownCursor(*w.editor), Expected(choice)) << "handle at " << at.x << "," << at.y;
    }
    for (EEditCursor kind : {EEditCursor::SizeNWSE, EEditCursor::SizeNESW, EEditCursor::SizeNS, EEditCursor::SizeWE})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), kind), 2) << "two handles of each direction";
    const wxPoint middle((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    Move(w, middle);
    EXPECT_EQ(ShownCursor(*w.editor), Expected(EEditCursor::SizeAll)) << "inside the frame";
    // Over the seek bar's empty track and beside the picture: the arrow again.
    Move(w, wxPoint(3, 3));
    EXPECT_EQ(ShownCursor(*w.editor), GDK_LEFT_PTR);
}

TEST(EditorCursors, CropFrameHandlesAndInsideShowTheirCursors)
{
    CKMFilePtr entry = edtest::OpenPicture("cursor-crop.png", 320, 240);
    EditorWindow<CCropEditCtrl> w({400, 300}, entry.get());
    CCropObj crop;
    crop.crop_left = 40;
    crop.crop_top = 30;
    crop.crop_right = 60;
    crop.crop_bottom = 50;
    w.editor->SetCrop(&crop, true);
    ASSERT_TRUE(w.Shown());
    ExpectFrameCursors(w);
}

// A resize cursor left from the edit would promise a drag that does not come:
// the result shown, or the editor disabled, shows the arrow everywhere.
// edit(true / false) switches the editor between editing and "Result".
template <class Editor>
void ExpectArrowWhereNothingCanBeDragged(EditorWindow<Editor>& w, const std::function<void(bool)>& edit)
{
    edit(true);
    ASSERT_TRUE(w.Shown());
    CCropEditModel& model = w.editor->Model();
    const RECT rc = model.GetCropRect(model.ImageRect());
    const wxPoint corner(rc.left + 1, rc.top + 1), moved = corner + wxPoint(6, 6);
    const wxPoint middle((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    w.Drag(corner, moved);  // an edit that ends on the frame's corner
    ASSERT_NE(ShownCursor(*w.editor), GDK_LEFT_PTR);

    edit(false);
    EXPECT_EQ(ShownCursor(*w.editor), GDK_LEFT_PTR) << "at once, before the mouse moves";
    for (const wxPoint at : {corner, moved, middle}) {
        Move(w, at);
        EXPECT_EQ(ShownCursor(*w.editor), GDK_LEFT_PTR) << "result at " << at.x << "," << at.y;
    }

    edit(true);
    Move(w, moved);
    ASSERT_NE(ShownCursor(*w.editor), GDK_LEFT_PTR);
    w.editor->Disable();
    for (const wxPoint at : {moved, middle}) {
        Move(w, at);
        EXPECT_EQ(ShownCursor(*w.editor), GDK_LEFT_PTR) << "disabled at " << at.x << "," << at.y;
    }
}

TEST(EditorCursors, TheCropAndEraserShowTheArrowOverAPictureThatCannotBeDragged)
{
    {
        CKMFilePtr entry = edtest::OpenPicture("cursor-crop-result.png", 320, 240);
        EditorWindow<CCropEditCtrl> w({400, 300}, entry.get());
        CCropObj crop;
        crop.crop_left = 40;
        crop.crop_top = 30;
        ExpectArrowWhereNothingCanBeDragged(w, [&](bool edit) { w.editor->SetCrop(&crop, edit); });
    }
    CKMFilePtr entry = edtest::OpenPicture("cursor-eraser-result.png", 320, 240);
    EditorWindow<CEraserPreviewCtrl> w({400, 300}, entry.get());
    CEraserObj eraser;
    eraser.eraser_type = ERASER_BLUR;
    eraser.eraser_left = 60;
    eraser.eraser_top = 40;
    eraser.eraser_right = 220;
    eraser.eraser_bottom = 160;
    ExpectArrowWhereNothingCanBeDragged(w, [&](bool edit) { w.editor->SetEraser(&eraser, edit); });
}

TEST(EditorCursors, EraserFrameHandlesAndInsideShowTheirCursors)
{
    CKMFilePtr entry = edtest::OpenPicture("cursor-eraser.png", 320, 240);
    EditorWindow<CEraserPreviewCtrl> w({400, 300}, entry.get());
    CEraserObj eraser;
    eraser.eraser_type = ERASER_BLUR;
    eraser.eraser_left = 60;
    eraser.eraser_top = 40;
    eraser.eraser_right = 220;
    eraser.eraser_bottom = 160;
    w.editor->SetEraser(&eraser, true);
    ASSERT_TRUE(w.Shown());
    ExpectFrameCursors(w);
}

TEST(EditorCursors, AWatermarksHandlesAndInsideShowTheirCursors)
{
    CKMFilePtr entry = edtest::OpenPicture("cursor-watermark.png", 320, 240);
    EditorWindow<CWatermarkCtrl> w({400, 300}, entry.get());
    CWatermarksObj list;
    CWatermarkObj* shape = list.AddWatermarkKind2();  // a shape: corner handles too
    shape->placement = 0;
    shape->x = 60;
    shape->y = 50;
    shape->width = 120;
    shape->height = 80;
    w.editor->SetWatermarks(&list);
    w.editor->SetChainSource([&list] { return BuildEditChain({.watermarks = &list}); });
    ASSERT_TRUE(w.Shown());
    RECT rc{};
    for (const WATERMARK_RECORD& r : w.editor->Model().Records())
        if (r.key == shape->GetId())
            rc = r.rc;
    ASSERT_GT(rc.right, rc.left);
    const wxPoint inside((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    w.Mouse(wxEVT_LEFT_DOWN, inside);  // selects it
    w.Mouse(wxEVT_LEFT_UP, inside);
    ASSERT_EQ(w.editor->SelectedId(), shape->GetId());
    const int midX = (rc.left + rc.right) / 2, midY = (rc.top + rc.bottom) / 2;
    const struct {
        wxPoint at;
        EEditCursor cursor;
    } cases[] = {
        {inside, EEditCursor::Hand},
        {{rc.left - 5, rc.top - 5}, EEditCursor::SizeNWSE},
        {{rc.right + 5, rc.bottom + 5}, EEditCursor::SizeNWSE},
        {{rc.right + 5, rc.top - 5}, EEditCursor::SizeNESW},
        {{rc.left - 5, rc.bottom + 5}, EEditCursor::SizeNESW},
        {{midX, rc.top - 10}, EEditCursor::SizeNS},
        {{midX, rc.bottom + 9}, EEditCursor::SizeNS},
        {{rc.left - 10, midY}, EEditCursor::SizeWE},
        {{rc.right + 9, midY}, EEditCursor::SizeWE},
        {{3, 3}, EEditCursor::Arrow},
    };
    for (const auto& c : cases) {
        Move(w, c.at);
        EXPECT_EQ(w.editor->Model().CursorAt(POINT{c.at.x, c.at.y}), c.cursor) << c.at.x << "," << c.at.y;
        EXPECT_EQ(ShownCursor(*w.editor), Expected(c.cursor)) << c.at.x << "," << c.at.y;
    }
}

}  // namespace
