/*
 * Turns mouse input on the preview into watermark selection, moves and resizes, leaving the
 * geometry to m_model, which calls back into this control. A press may start a drag and capture
 * the mouse; moves feed the model and reset the cursor; release or lost capture ends the drag,
 * which reports the change. Each paint refreshes the model's view and records before drawing the
 * selection frame and handles, so hit tests use what was last painted.
 */
#include "controls/editors/WatermarkCtrl.h"
#include "controls/editors/EditorWx.h"
#include "model/edit/WatermarksObj.h"
#include <wx/cursor.h>
#include <wx/dc.h>

CWatermarkCtrl::CWatermarkCtrl()
{
    m_model.SetCallback(this);
}

bool CWatermarkCtrl::Create(wxWindow* parent, wxWindowID id)
{
    if (!CPreviewPlayerEditCtrl::Create(parent, id))
        return false;
    Bind(wxEVT_LEFT_DOWN, &CWatermarkCtrl::OnMouseDown, this);
    Bind(wxEVT_MOTION, &CWatermarkCtrl::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CWatermarkCtrl::OnMouseUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWatermarkCtrl::OnCaptureLost, this);
    return true;
}

void CWatermarkCtrl::SetWatermarks(CWatermarksObj* list)
{
    m_model.SetSource(list);
    Reload();
}

void CWatermarkCtrl::Reload()
{
    // A drag in progress is ended first, releasing capture, so it cannot act on records about to
    // be dropped.
    if (m_model.DragMode() != CWatermarkEditModel::kNone) {
        if (HasCapture())
            ReleaseMouse();
        EndDrag();
    }
    const WatermarkId kept = m_model.SelectedId();
    // Records are refilled from MarkRecords at the next paint; the old selection survives only if
    // its id is still in the list.
    m_model.SetRecords({});
    SetSelection(kept);
    Redraw();
}

void CWatermarkCtrl::SetSelection(WatermarkId id)
{
    CWatermarksObj* list = m_model.Source();
    m_model.SetSelection(list && list->FindById(id) ? id : kNoWatermarkId);
    Redraw();
}

void CWatermarkCtrl::SyncView()
{
    m_model.SetView(ToRect(m_rcImage), m_dScale, ToRect(GetClientRect()));
    m_model.SetEnabled(IsEnabled());
}

// Runs inside the paint, after the chain has drawn the watermarks.
void CWatermarkCtrl::DrawOverlay(wxDC& dc, const wxRect&)
{
    // The view is synced before the records are replaced, so the selection marks use the current
    // image rectangle and scale.
    SyncView();
    // No picture shown: nothing drawn on it to select.
    m_model.SetRecords(HasShownPicture() ? MarkRecords() : std::vector<WATERMARK_RECORD>{});
    const WATERMARK_RECORD* selected = m_model.SelectedRecord();
    if (!selected)
        return;
    // The selection's marks do not grey out with the window.
    m_marks.DrawFrame(dc, CWatermarkEditModel::SelectionLines(selected->rc), true);
    m_marks.DrawHandles(dc, CWatermarkEditModel::SelectionHandles(selected->rc), true);
}

void CWatermarkCtrl::OnWatermarkSelected(CWatermarkObj* watermark)
{
    if (m_pCallback)
        m_pCallback->OnWatermarkSelected(watermark);
}

void CWatermarkCtrl::OnWatermarkChanged(CWatermarkObj* watermark)
{
    // The owner hears first, then the plain change handler runs.
    if (m_pCallback)
        m_pCallback->OnWatermarkChanged(watermark);
    if (m_onChange)
        m_onChange();
}

void CWatermarkCtrl::OnMouseDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // Synced before the hit test so a press after a resize, with no paint in between, uses current
    // geometry.
    SyncView();
    // Presses in the bottom strip, StripHeight pixels high, are passed on untouched for the base
    // control.
    if (p.y >= GetClientSize().y - StripHeight()) {
        event.Skip();
        return;
    }
    bool capture = false;
    if (m_model.OnButtonDown(POINT{p.x, p.y}, &capture))
        Redraw();
    if (capture) {
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    event.Skip();
}

void CWatermarkCtrl::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // Only the enabled state is refreshed here; geometry comes from the last paint or press.
    m_model.SetEnabled(IsEnabled());
    if (m_model.OnMouseMove(POINT{p.x, p.y}))
        Redraw();
    SetCursor(wxCursor(ToStockCursor(m_model.CursorAt(POINT{p.x, p.y}))));
    event.Skip();
}

void CWatermarkCtrl::OnMouseUp(wxMouseEvent& event)
{
    if (m_model.DragMode() == CWatermarkEditModel::kNone) {
        event.Skip();
        return;
    }
    if (HasCapture())
        ReleaseMouse();
    EndDrag();
}

void CWatermarkCtrl::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    // Capture is already gone, so only the model's drag is ended.
    if (m_model.DragMode() != CWatermarkEditModel::kNone)
        EndDrag();
    event.Skip();
}

void CWatermarkCtrl::EndDrag()
{
    m_model.OnButtonUp();  // tells OnWatermarkChanged
    Redraw();
}
