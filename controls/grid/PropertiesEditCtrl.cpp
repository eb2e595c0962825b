/*
 * Shows a parameter tree as an editable property grid and writes each edit straight into the field
 * its CSchemaProperty points at. BuildRowsFromParameterTree turns each planned group into a
 * category and each planned row into a grid property. MakeValueRow picks the property kind from
 * the plan's traits and stores the bound CSchemaProperty as the row's client data. Edits reach
 * OnPropertyChanged from the grid's change event, from typed spin text and from button actions; it
 * converts the row value, writes it and sends change notices to Owner(). m_rebuilding silences
 * that path while rows are replaced. Rebuild restores the selection by bound property, since the
 * rows themselves are recreated.
 */
#include "controls/grid/PropertiesEditCtrl.h"
#include <algorithm>

#include "controls/browse/FIO.h"
#include "controls/browse/FileFilters.h"
#include "controls/color/ColorPickerCtrl.h"
#include "controls/draw/FrameSizeText.h"
#include "controls/grid/GridDialogs.h"
#include "controls/grid/GridNotices.h"
#include "controls/grid/GridSpinEditor.h"
#include "controls/grid/GridValueText.h"
#include "controls/grid/PropertyGridProperty.h"
#include "controls/grid/PropertyValue.h"
#include "controls/ids/WindowMessages.h"
#include "controls/level/LevelEditCtrl.h"
#include "engine/AVCodecs.h"
#include "engine/ImageDefSizes.h"
#include "model/edit/FontCatalog.h"
#include "platform/Settings.h"
#include <wx/propgrid/advprops.h>

namespace {

// An option row whose value cell may carry the codec's settings button.
class CSettingsChoiceProperty : public wxEnumProperty {
public:
    // m_grid is the grid that holds this row; the row does not own it.
    CSettingsChoiceProperty(const wxString& label, const wxString& name, wxPGChoices& choices,
                            CPropertiesEditCtrl* grid)
        : wxEnumProperty(label, name, choices), m_grid(grid)
    {
    }
    // A click on the settings button goes to the grid; returning false tells wxPropertyGrid the
    // value did not change, so the click alone raises no change event.
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON) {
            if (CSchemaProperty* p = CPropertiesEditCtrl::RowProperty(this)) m_grid->OnSettingsButton(this, *p);
            return false;
        }
        return wxEnumProperty::OnEvent(grid, primary, event);
    }

private:
    CPropertiesEditCtrl* m_grid;
};

// Gives distinct names "r1", "r2" and so on from a counter shared by every grid of this class; the
// prefix differs from the "s" names of the read-only grid.
wxString EditRowName()
{
    static unsigned long counter = 0;
    return wxString::Format("r%lu", ++counter);
}

wxString Text(const std::wstring& s) { return wxString(s.c_str()); }

// The face names are handed over as a callable rather than a list, so the font catalog is read
// only when the planner calls it.
FontNamesSource SystemFonts()
{
    return [] { return GetFontCatalog().GetFaceNames(); };
}

}  // namespace

// Default construction is for two-step creation; Create must follow before the grid is used.
CPropertiesEditCtrl::CPropertiesEditCtrl() = default;

CPropertiesEditCtrl::CPropertiesEditCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

bool CPropertiesEditCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // Handlers are bound only after the window exists; a failed Create binds nothing.
    if (!wxPropertyGrid::Create(parent, id, pos, size, wxPG_DEFAULT_STYLE)) return false;
    Init();
    return true;
}

CPropertiesEditCtrl::~CPropertiesEditCtrl() = default;

void CPropertiesEditCtrl::Init()
{
    // The extra editors are registered once per process, by the first grid to run Init.
    static bool registered = false;
    if (!registered) {
        wxPropertyGrid::RegisterAdditionalEditors();
        registered = true;
    }
    Bind(wxEVT_PG_CHANGED, &CPropertiesEditCtrl::OnChanged, this);
    Bind(wxEVT_TEXT, &CPropertiesEditCtrl::OnEditorText, this);
    Bind(wxEVT_KEY_DOWN, &CPropertiesEditCtrl::OnGridKeyDown, this);
    Bind(wxEVT_CHAR, &CPropertiesEditCtrl::OnGridChar, this);
    // The refit is deferred with CallAfter so that it reads the client width after the resize has
    // been applied.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] { FitNameColumn(); });
    });
    // The log's clear message asks every window; a grid answers 0.
    Bind(EVT_KM_LOG_CLEAR, [](KM::CWindowMessageEvent& e) { e.SetResult(0); });
}

void CPropertiesEditCtrl::OnGridKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool opens = event.GetModifiers() == wxMOD_NONE &&
                       (code == WXK_F2 || code == WXK_RETURN || code == WXK_NUMPAD_ENTER);
    // The key is left to the grid when it has modifiers, comes from a child editor, or the row
    // does not open as text.
    if (!opens || event.GetEventObject() != this || !OpenValue(nullptr))
        event.Skip();
}

void CPropertiesEditCtrl::OnGridChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    // Control characters, Delete and Ctrl or Alt combinations are passed on; Shift alone still
    // counts as typing.
    const bool printable = c != WXK_NONE && c >= 32 && c != WXK_DELETE &&
                           (event.GetModifiers() == wxMOD_NONE || event.GetModifiers() == wxMOD_SHIFT);
    const wxString typed(c);
    if (!printable || event.GetEventObject() != this || !OpenValue(&typed))
        event.Skip();
}

// Only a value typed as text opens: a choice, a check box or a button row
// keeps the grid's own keys.
bool CPropertiesEditCtrl::OpenValue(const wxString* typed)
{
    wxPGProperty* row = GetSelection();
    // SelectProperty(row, true) opens the row's editor; rows that are read-only, already being
    // edited or cannot be selected are left to the grid's own keys.
    if (!row || IsEditorFocused() || row->HasFlag(wxPG_PROP_READONLY) || !SelectProperty(row, true))
        return false;
    // Only a text editor qualifies; choice, check box and button rows yield another control or
    // none, and the key is passed on.
    auto* editor = dynamic_cast<wxTextCtrl*>(GetEditorControl());
    if (!editor || !editor->IsEditable())
        return false;
    editor->SetFocus();
    if (typed) {
        // The typed character replaces the old text, with the caret after it, as if typed into an
        // emptied field.
        editor->SetValue(*typed);
        editor->SetInsertionPointEnd();
    } else {
        editor->SelectAll();
    }
    return true;
}

wxEvtHandler* CPropertiesEditCtrl::Owner() const
{
    return m_owner ? m_owner : static_cast<wxEvtHandler*>(GetParent());
}

// Rows built here carry their bound CSchemaProperty as client data; category rows carry none and
// give null.
CSchemaProperty* CPropertiesEditCtrl::RowProperty(const wxPGProperty* row)
{
    return row ? static_cast<CSchemaProperty*>(row->GetClientData()) : nullptr;
}

wxPGProperty* CPropertiesEditCtrl::FindRow(const CSchemaProperty* property) const
{
    if (!property) return nullptr;
    // Linear search over every row, children and categories included; the first row bound to
    // property wins.
    for (wxPropertyGridConstIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        if (RowProperty(*it) == property) return const_cast<wxPGProperty*>(*it);
    return nullptr;
}

void CPropertiesEditCtrl::ShowFieldValue(wxPGProperty* row, const CSchemaProperty& p)
{
    // i is null when the field is not an integer; a check box then shows unchecked and a number
    // row shows 0.
    const int32_t* i = p.IntValue();
    if (auto* b = dynamic_cast<wxBoolProperty*>(row)) {
        b->SetValue(wxVariant(i && *i != 0));
    } else if (auto* n = dynamic_cast<wxIntProperty*>(row)) {
        n->SetValue(wxVariant(static_cast<long>(i ? *i : 0)));
    } else if (dynamic_cast<wxEditEnumProperty*>(row)) {
        row->SetValue(wxVariant(Text(FormatPropertyText(p))));
    } else if (auto* e = dynamic_cast<wxEnumProperty*>(row)) {
        // A fixed list selects an entry only on an exact text match; otherwise the cell is left
        // unspecified rather than showing a wrong choice.
        const int index = e->GetChoices().Index(Text(FormatPropertyText(p)));
        if (index >= 0)
            e->SetChoiceSelection(index);
        else
            e->SetValueToUnspecified();
    } else if (row->GetChildCount() == 0) {
        row->SetValue(wxVariant(Text(FormatPropertyText(p))));
    }
}

std::optional<CVariant> CPropertiesEditCtrl::RowValue(wxPGProperty* row, const CSchemaProperty& p)
{
    if (dynamic_cast<wxBoolProperty*>(row)) return CVariant(static_cast<int32_t>(row->GetValue().GetBool() ? 1 : 0));
    if (dynamic_cast<wxIntProperty*>(row)) {
        const long v = row->GetValue().GetLong();
        // Out-of-range numbers are refused only when the field is a spin and its range is valid;
        // with min 1, max 100 and 150 typed, the result is nullopt and the caller shows the field
        // again.
        if (p.minimum <= p.maximum && (p.flags & SPF_SPIN) && (v < p.minimum || v > p.maximum)) return std::nullopt;
        return CVariant(static_cast<int32_t>(v));
    }
    // Every other row kind is parsed from its text by TextToValue, which may also refuse.
    return TextToValue(p, row->GetValueAsString().ToStdWstring());
}

wxPGProperty* CPropertiesEditCtrl::MakeValueRow(const GridRowPlan& plan)
{
    CSchemaProperty& p = *plan.property;
    const GridRowTraits& t = plan.traits;
    const wxString label = Text(p.name);
    wxPGProperty* row = nullptr;
    // The switch flag outranks every trait: a switch is always a check box.
    if (p.flags & SPF_SWITCH) {
        row = new wxBoolProperty(label, EditRowName());
        row->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    } else if (t.spin && p.IntValue()) {
        row = new wxIntProperty(label, EditRowName());
        row->SetEditor(CGridSpinEditor::Get());
        row->SetAttribute(wxPG_ATTR_MIN, static_cast<long>(t.spinMin));
        row->SetAttribute(wxPG_ATTR_MAX, static_cast<long>(t.spinMax));
    } else if (t.dropButton || t.browseButton) {
        row = new CPropertyGridProperty(label, &p, this);
        row->SetName(EditRowName());
        row->SetEditor(wxPGEditor_TextCtrlAndButton);
    } else if (!t.options.empty()) {
        wxPGChoices choices;
        for (const std::wstring& o : t.options) choices.Add(Text(o));
        // Options that must not be typed, or that carry a codec settings button, use the fixed
        // list; only the latter also gets the choice-and-button editor.
        if (t.noTyping || t.settingsButton) {
            row = new CSettingsChoiceProperty(label, EditRowName(), choices, this);
            if (t.settingsButton) row->SetEditor(wxPGEditor_ChoiceAndButton);
        } else {
            row = new wxEditEnumProperty(label, EditRowName(), choices);
        }
    } else {
        row = new wxStringProperty(label, EditRowName());
        if (t.noTyping) row->ChangeFlag(wxPG_PROP_READONLY, true);
    }
    // The binding is not owned: the tree's properties must outlive the rows, and RowProperty,
    // FindRow and the change path all read it back.
    row->SetClientData(&p);
    ShowFieldValue(row, p);
    return row;
}

void CPropertiesEditCtrl::AddRow(wxPGProperty* parent, const GridRowPlan& plan)
{
    wxPGProperty* row;
    // A composite becomes a read-only header row bound to the composite property, with one value
    // row per child; each child can be greyed on its own.
    if (plan.composite) {
        row = new wxStringProperty(Text(plan.property->name), EditRowName(), wxS("<composed>"));
        row->SetClientData(plan.property);
        AppendIn(parent, row);
        row->ChangeFlag(wxPG_PROP_READONLY, true);
        for (const GridRowPlan& child : plan.children) {
            wxPGProperty* c = AppendIn(row, MakeValueRow(child));
            if (child.readOnly) EnableProperty(c, false);
        }
    } else {
        row = AppendIn(parent, MakeValueRow(plan));
    }
    if (plan.readOnly) EnableProperty(row, false);
}

void CPropertiesEditCtrl::BuildRowsFromParameterTree(CPropertiesImpl* tree, void* context, bool editable)
{
    // Tree and context are kept for Rebuild and for the dialogs that OnClickButton opens.
    m_tree = tree;
    m_context = context;
    // Any open editor is closed before Clear, so no edit outlives its row.
    if (GetSelection()) {
        EditorsValueWasNotModified();  // end the in-place edit without committing it
        ClearSelection(false);
    }
    Freeze();
    Clear();
    if (tree) {
        // States are updated before PlanGridRows runs, so the plan is built from the refreshed
        // states.
        tree->UpdateStates();
        for (const GridGroupPlan& g : PlanGridRows(*tree, editable, SystemFonts())) {
            wxPGProperty* category = Append(new wxPropertyCategory(Text(g.group->name), EditRowName()));
            for (const GridRowPlan& row : g.rows) AddRow(category, row);
        }
    }
    Thaw();
    FitNameColumn();
}

void CPropertiesEditCtrl::Rebuild(bool commitEdit)
{
    // A pending edit is committed while m_rebuilding is still false, so it goes through
    // OnPropertyChanged and reaches its field.
    if (commitEdit && GetSelection() && IsEditorsValueModified()) CommitChangesFromEditor();
    // The selection is remembered by bound property, because the row objects are destroyed by the
    // rebuild.
    const CSchemaProperty* selected = RowProperty(GetSelection());
    // Change events raised while rows are cleared and re-added must not write fields or notify the
    // owner.
    m_rebuilding = true;
    BuildRowsFromParameterTree(m_tree, m_context, true);
    m_rebuilding = false;
    // When nothing was selected, or the property has no row any more, the selection stays empty.
    if (wxPGProperty* row = FindRow(selected)) SelectProperty(row, false);
    FitNameColumn();
}

void CPropertiesEditCtrl::FitNameColumn()
{
    const int width = GetClientSize().x;
    // A zero width before layout, or an empty grid, leaves the splitter where it is.
    if (width <= 0 || GetRoot()->GetChildCount() == 0) return;
    // SetSplitterLeft fits the splitter to the labels; that position plus 4 pixels is then
    // clamped, so at width 600 a fit of 150 becomes 210 and a fit of 500 becomes 396.
    SetSplitterLeft(true);
    const int fit = GetSplitterPosition() + 4;
    // The names whole where the values keep a third of the width.
    SetSplitterPosition(std::clamp(fit, width * 35 / 100, width * 66 / 100));
}

void CPropertiesEditCtrl::RefreshValues()
{
    wxPGProperty* selected = GetSelection();
    // Every bound row gets its field's value; categories have no binding and are skipped.
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        if (CSchemaProperty* p = RowProperty(*it)) ShowFieldValue(*it, *p);
    if (selected) {
        // The open editor now shows the field's value; its old text must not
        // be committed over the new value later.
        RefreshEditor();
        EditorsValueWasNotModified();
    }
    Refresh();
}

void CPropertiesEditCtrl::Notify(const CSchemaProperty* property, wxPGProperty* row, bool hasContext)
{
    // Which notices are sent depends on the property and on whether a context is set.
    for (const GridNotice& n : ChangeNotices(property, hasContext))
        KM::SendWindowMessage(Owner(), n.message, n.wParam, reinterpret_cast<intptr_t>(row));
}

void CPropertiesEditCtrl::OnChanged(wxPropertyGridEvent& event)
{
    if (wxPGProperty* row = event.GetProperty()) OnPropertyChanged(row);
}

void CPropertiesEditCtrl::OnPropertyChanged(wxPGProperty* row)
{
    if (m_rebuilding || !row) return;
    CSchemaProperty* p = RowProperty(row);
    // A row with no binding writes nothing but still notifies, with a null property.
    if (!p) {
        Notify(nullptr, row, false);
        return;
    }
    // A composite header writes nothing itself; it only notifies.
    if (p->nestedGroup) {  // the composite text changed its children
        Notify(p, row, m_context != nullptr);
        return;
    }
    // m_sizeDialogOpen keeps a change raised while the frame size dialog is up from opening it a
    // second time.
    if ((p->flags & SPF_FRAME_SIZE) && p->StringValue() && !m_sizeDialogOpen) {
        const wxString text = row->GetValueAsString();
        CImageDefSizes sizes(1);
        const int index = sizes.GetIdW(text.ToStdWstring().c_str());
        if (index >= 0 && sizes.IsCustom(static_cast<size_t>(index))) {
            // The dialog starts from the field's stored text, not the row's, so a cancel returns
            // the row to the stored size.
            CommitFrameSize(row, *p, Text(*p->StringValue()));
            return;
        }
    }
    const std::optional<CVariant> value = RowValue(row, *p);
    if (!value) {  // no value for this row: show the field again
        ShowFieldValue(row, *p);
        return;
    }
    // The field is written before the notices, so receivers read the new value.
    WritePropertyValue(*value, *p);
    Notify(p, row, m_context != nullptr);
}

void CPropertiesEditCtrl::CommitFrameSize(wxPGProperty* row, const CSchemaProperty& property, const wxString& previous)
{
    IGridDialogs* dialogs = GetGridDialogs();
    FrameSizeText size = ParseFrameSizeText(previous.ToStdWstring());
    m_sizeDialogOpen = true;
    // A missing dialog service counts as a cancel.
    const bool ok = dialogs && dialogs->EditFrameSize(this, size);
    m_sizeDialogOpen = false;
    if (!ok) {  // cancelled: the row shows the previous text, the field never changed
        ShowFieldValue(row, property);
        return;
    }
    // A percent size becomes text such as "50%", any other size "1280 x 720"; that text then goes
    // through the normal change path to be converted.
    const wxString text = size.kind == FrameSizeText::Percent ? wxString::Format("%d%%", size.value)
                                                              : wxString::Format("%d x %d", size.width, size.height);
    row->SetValue(wxVariant(text));
    OnPropertyChanged(row);
    RefreshProperty(row);
}

void CPropertiesEditCtrl::OnEditorText(wxCommandEvent& event)
{
    event.Skip();
    wxPGProperty* row = GetSelection();
    CSchemaProperty* p = RowProperty(row);
    if (m_rebuilding || !p || !(p->flags & SPF_SPIN) || !p->IntValue()) return;
    // Text that is no value for the field returns nothing, and the field keeps its value until the
    // typing makes sense.
    const auto value = SpinTextValue(*p, event.GetString().ToStdWstring(), *p->IntValue());
    if (!value) return;
    // Every typed digit takes effect at once; the editor keeps its caret.
    row->SetValue(wxVariant(static_cast<long>(*value)), nullptr, 0);
    OnPropertyChanged(row);
}

void CPropertiesEditCtrl::OnSettingsButton(wxPGProperty* row, CSchemaProperty& property)
{
    // Only options sourced from video codecs have a settings dialog; any other source, or a
    // disabled button, does nothing.
    auto codecs = std::dynamic_pointer_cast<CVideoCodecsBase>(property.optionSource);
    if (!codecs || !property.buttonEnabled) return;
    // The selected option's text is mapped back to the codec's index before its dialog opens.
    const int index = codecs->GetIdW(row->GetValueAsString().ToStdWstring().c_str());
    codecs->ShowDialog(index, this);
    OnPropertyChanged(row);
}

void CPropertiesEditCtrl::OnClickButton(CPropertyGridProperty& row)
{
    CSchemaProperty& p = *row.Schema();
    // Every button result takes the same path as a typed edit, and then the cell is redrawn.
    const auto setText = [&](const wxString& text) {
        row.SetValue(wxVariant(text));
        OnPropertyChanged(&row);
        RefreshProperty(&row);
    };
    if (p.flags & SPF_BUTTON) {
        switch (p.buttonKind) {
        case SPB_MEDIA_FILE:
        case SPB_IMAGE_FILE:
        case SPB_AUDIO_FILE: {
            std::wstring path = row.GetValueAsString().ToStdWstring();
            // path starts from the row's text and receives the choice; a cancelled dialog changes
            // nothing.
            if (CFIO::OpenMediaFile(FilterForButton(p.buttonKind), path, this)) setText(Text(path));
            return;
        }
        case SPB_FOLDER: {
            std::wstring path = row.GetValueAsString().ToStdWstring();
            // An empty row starts from the stored default folder, and a chosen folder becomes the
            // new default.
            if (path.empty()) path = CSettingsStore::Instance().GetString(L"Settings", L"DefDir", L"");
            // Only a return of exactly 1 counts as a choice.
            if (CFIO::BrowseForFolder(path, this) == 1) {
                CSettingsStore::Instance().SetString(L"Settings", L"DefDir", path);
                setText(Text(path));
            }
            return;
        }
        case SPB_JOIN_IMAGES: {
            IGridDialogs* dialogs = GetGridDialogs();
            // After the dialog edits the tree, the row shows the formatted text of the property
            // that FindProperty returns for that id.
            if (m_tree && dialogs && dialogs->EditJoinImages(this, *m_tree))
                if (CSchemaProperty* joined = m_tree->FindProperty(40))
                    setText(Text(FormatPropertyText(*joined)));
            return;
        }
        case SPB_FILE_NAME_BUILDER: {
            IGridDialogs* dialogs = GetGridDialogs();
            if (m_tree && dialogs && dialogs->EditFileNamePattern(this, *m_tree))
                if (CSchemaProperty* pattern = m_tree->FindProperty(13))
                    if (const std::wstring* s = pattern->StringValue()) setText(Text(*s));
            return;
        }
        // Button kinds not handled above fall through to the drop-down and colour pop-ups.
        default: break;
        }
    }
    // Pop-ups open under the row's value cell.
    const wxRect rowRect = GetPropertyRect(&row, &row);
    // The anchor runs from just right of the splitter to the row's right edge, so the pop-up
    // covers the value column only.
    const wxRect anchor(GetSplitterPosition() + 1, rowRect.y, rowRect.GetRight() - GetSplitterPosition(), rowRect.height);
    if (p.flags & SPF_DROPDOWN) {
        CLevelEditCtrl& popup = row.EnsureLevelPopup(this);
        // A second click on the button closes a pop-up that is already open.
        if (popup.IsShown()) {
            popup.HidePopup();
            return;
        }
        popup.Slider().SetCallback(&row);
        popup.ShowPopup(anchor, POPUP_BELOW);
        popup.Slider().SetLevelText(row.GetValueAsString().ToStdWstring());
    } else if (p.flags & SPF_COLOR) {
        CColorPickerCtrl& popup = row.EnsureColorPopup(this);
        if (popup.IsShown()) {
            popup.HidePopup();
            return;
        }
        const int32_t* color = p.IntValue();
        popup.ShowPopup(anchor, POPUP_BELOW);
        // Only the low 24 bits, the RGB part of a COLORREF, are kept; a field that is not an
        // integer shows black.
        popup.Picker().SetColor(color ? static_cast<COLORREF>(*color) & 0xFFFFFF : 0);
        popup.Picker().SetCallback(&row);
        popup.Picker().SetFocus();
    }
}
