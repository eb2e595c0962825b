/*
 * Dialog for the join-images settings: three controls are bound straight to integer properties of
 * the settings, and the rows and columns fields are enabled only while the join value is non-zero.
 */
#include "shell/dialogs/JoinImageDlg.h"

#include "controls/res/ResourceBridge.h"
#include "model/output/OutputIds.h"
#include "model/schema/PropertiesImpl.h"
#include "shell/dialogs/FieldValidators.h"

namespace {
int32_t* JoinIntField(CPropertiesImpl& s, int32_t id)
{
    CSchemaProperty* p = s.FindProperty(id);
    // A missing property gives null, which is passed on to BindIntField as such.
    return p ? p->IntValue() : nullptr;
}
}  // namespace

CJoinImageDlg::CJoinImageDlg(wxWindow* parent, CPropertiesImpl& settings) : m_settings(settings)
{
    KM::Res::LoadDialog(*this, parent, kTemplateId);
    SetId(kTemplateId);
    BindIntField(*this, 1012, JoinIntField(settings, OUTPUT_PROP_IMAGES_ROWS));
    BindIntField(*this, 1013, JoinIntField(settings, OUTPUT_PROP_IMAGES_COLS));
    BindIntField(*this, 1014, JoinIntField(settings, OUTPUT_PROP_JOIN_IMAGES));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Copies the check box into the setting at once, so UpdateEnables reads the new value
        // rather than the one last transferred.
        if (wxWindow* box = FindWindow(1014); box && box->GetValidator()) box->GetValidator()->TransferFromWindow();
        UpdateEnables();
    }, 1014);
}

bool CJoinImageDlg::TransferDataToWindow()
{
    const bool ok = wxDialog::TransferDataToWindow();
    // Runs after the base transfer so the enables follow the values just loaded.
    UpdateEnables();
    return ok;
}

void CJoinImageDlg::UpdateEnables()
{
    const int32_t* join = JoinIntField(m_settings, OUTPUT_PROP_JOIN_IMAGES);
    for (int id : {1012, 1013})
        if (wxWindow* w = FindWindow(id)) w->Enable(join && *join != 0);
}
