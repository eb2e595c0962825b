/*
 * Preview control whose edit model is an eraser model: the constructor hands a new one to the base
 * and keeps a typed pointer to it, and while the eraser is being edited its step is switched off
 * in the preview chain.
 */
#include "controls/editors/EraserPreviewCtrl.h"
#include <wx/cursor.h>

CEraserPreviewCtrl::CEraserPreviewCtrl()
    : CCropEditCtrl(std::make_unique<CEraserEditModel>()), m_pEraserModel(static_cast<CEraserEditModel*>(&Model()))
{
}

void CEraserPreviewCtrl::SetEraser(CEraserObj* eraser, bool edit)
{
    m_pEraserModel->SetEraserObj(eraser);
    m_pEraserModel->SetEraserEditMode(edit);
    if (!edit)
        SetCursor(wxNullCursor);  // a resize cursor must not outlive the edit
    Redraw();
}

void CEraserPreviewCtrl::AdjustChain(EditChain& chain) const
{
    if (m_pEraserModel->IsEraserEditMode())
        chain.eraser.nType = ERASER_NONE;
}
