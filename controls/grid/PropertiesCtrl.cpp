/*
 * Lists read-only facts about one media source in a property grid and turns switch-flagged engine
 * values into check boxes that write a stored setting. SetSource clears the grid, then either
 * shows the source's open error or walks its property container. Top-level containers become
 * categories, nested containers become read-only child rows, and engine values go through AddFact.
 * AddFact takes labels and value text from SourceFactText and gives each switch a CSchemaProperty
 * record that points at the stored field. The record is owned by m_records and attached raw as row
 * client data, so rows and records must be dropped together, as ClearRows does. OnPropertyChanged
 * writes a toggled box through its record and sends the change notices.
 */
#include "controls/grid/PropertiesCtrl.h"

#include "controls/grid/GridNotices.h"
#include "controls/grid/PropertyValue.h"
#include "controls/grid/SourceFactText.h"
#include "controls/res/ResourceBridge.h"
#include "controls/ids/WindowMessages.h"
#include "engine/EngineNode.h"
#include "model/source/KMFile.h"
#include "platform/Variant.h"

namespace {

// Takes ownership of b: its text is copied and the BSTR freed here, so callers must not free it
// again; a null BSTR gives an empty string.
wxString TakeBstr(BSTR b)
{
    wxString s = b ? wxString(b) : wxString();
    SysFreeString(b);
    return s;
}

// Calls one BSTR getter through a member pointer; a null object or a failed call gives an empty
// string, and any BSTR handed back with the failure is still freed.
template <class T>
wxString Read(T* object, HRESULT (T::*get)(BSTR*))
{
    BSTR b = nullptr;
    if (!object || FAILED((object->*get)(&b))) {
        SysFreeString(b);
        return wxString();
    }
    return TakeBstr(b);
}

// Entries keep no picture flag: a frame size without video is a picture.
bool IsStill(const CKMFile* source)
{
    return source && source->m_hasFrameSize && !source->m_hasVideo;
}

wxString SchemaRowName()
{
    // Row names only need to differ from each other; one counter shared by every grid of this
    // class gives "s1", "s2" and so on.
    static unsigned long counter = 0;
    return wxString::Format("s%lu", ++counter);
}

}  // namespace

CPropertiesCtrl::CPropertiesCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPropertyGrid(parent, id, pos, size, wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER)
{
    // Every value change is routed to OnPropertyChanged, which ignores rows that carry no record.
    Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& e) { OnPropertyChanged(e.GetProperty()); });
    // A grid without an open editor passes Tab on to the next control
    // instead of keeping it.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // Ctrl or Alt combinations, other keys, and Tab while an in-place editor is open keep
        // their default handling; Shift+Tab moves backward.
        if (e.GetKeyCode() != WXK_TAB || e.ControlDown() || e.AltDown() || GetEditorControl()) {
            e.Skip();
            return;
        }
        Navigate(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
}

// Clearing in the body removes the rows before the member m_records is destroyed, so no row
// outlives the record its client data points to.
CPropertiesCtrl::~CPropertiesCtrl() { Clear(); }

void CPropertiesCtrl::ClearRows()
{
    // An open editor is discarded, not committed, so clearing cannot raise a change for a row
    // whose record is about to be freed.
    if (GetSelection()) {
        EditorsValueWasNotModified();
        ClearSelection(false);
    }
    Clear();
    // Records are freed only after Clear(), because the rows hold raw pointers to them.
    m_records.clear();
}

void CPropertiesCtrl::SetSource(CKMFile* source)
{
    // Freeze and Thaw bracket the whole rebuild so the grid repaints once.
    Freeze();
    ClearRows();
    m_source = source;
    // An open error takes precedence: a source that failed to open lists no facts at all.
    if (source && !source->m_openError.empty()) {
        AddOpenError(source->m_openError);
    } else if (source && source->CurrentSource()) {
        ComPtr<IPropertyContainer> container;
        // Only exactly S_OK counts; S_FALSE or a failure leaves the grid empty.
        if (source->GetPropertyContainer(container.ReleaseAndGetAddressOf()) == S_OK && container)
            BuildRowsFromPropertySet(container.Get(), nullptr);
    }
    Thaw();
}

// In place of the facts: the file cannot be read, and why.
void CPropertiesCtrl::AddOpenError(const std::wstring& reason)
{
    wxPGProperty* category = Append(new wxPropertyCategory(KM::Res::LoadString(kCannotBeRead), SchemaRowName()));
    wxPGProperty* row = AppendIn(category, new wxLongStringProperty(KM::Res::LoadString(kWhy), SchemaRowName(), reason));
    row->ChangeFlag(wxPG_PROP_READONLY, true);
    SetPropertyHelpString(row, reason);
}

// At the top level, only items that are containers become categories; loose values, failed or null
// items are skipped, and a failed count adds nothing.
void CPropertiesCtrl::BuildRowsFromPropertySet(IPropertyContainer* collection, wxPGProperty* parent)
{
    LONG count = 0;
    if (!collection || FAILED(collection->GetCount(&count))) return;
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        if (FAILED(collection->GetAt(i, item.ReleaseAndGetAddressOf())) || !item) continue;
        if (ComPtr<IPropertyContainer> category = item.As<IPropertyContainer>()) AddCategory(category.Get(), parent);
    }
}

void CPropertiesCtrl::AddCategory(IPropertyContainer* category, wxPGProperty* parent)
{
    const wxString name = FactLabel(Read(category, &IPropertyContainer::GetName).ToStdWstring());
    // A top-level category becomes a grid category; a nested one becomes a read-only string row
    // showing "<composed>", with its entries as children.
    wxPGProperty* row = parent ? static_cast<wxPGProperty*>(new wxStringProperty(name, SchemaRowName(), wxS("<composed>")))
                               : new wxPropertyCategory(name, SchemaRowName());
    row = parent ? AppendIn(parent, row) : Append(row);
    row->ChangeFlag(wxPG_PROP_READONLY, true);
    LONG children = 0;
    // The category row stays even when its children cannot be counted.
    if (FAILED(category->GetCount(&children))) return;
    for (LONG c = 0; c < children; ++c) {
        ComPtr<IUnknown> child;
        if (FAILED(category->GetAt(c, child.ReleaseAndGetAddressOf())) || !child) continue;
        // The value interface is tested first, so an item exposing both interfaces becomes a fact,
        // not a category.
        if (child.As<IEngineValue>())
            AddFact(child.Get(), row);
        else if (ComPtr<IPropertyContainer> nested = child.As<IPropertyContainer>())
            AddCategory(nested.Get(), row);  // a category in a category: a child row
    }
}

void CPropertiesCtrl::AddFact(IUnknown* item, wxPGProperty* category)
{
    ComPtr<IEngineValue> value = ComPtr<IUnknown>(item).As<IEngineValue>();
    DWORD flags = 0;
    value->GetFlags(&flags);
    ComPtr<IUnknown> linked;
    // When the linked object is an IEngineProperty, it supplies the display text and settings key
    // and receives the stored value.
    value->GetLinkedObject(linked.ReleaseAndGetAddressOf());
    ComPtr<IEngineProperty> settings = linked.As<IEngineProperty>();
    const std::wstring key = Read(value.Get(), &IEngineValue::GetName).ToStdWstring();
    const wxString name = FactLabel(key);
    // Facts hidden for this kind of source add no row; for a still picture that is the bitrate.
    if (!FactShown(key, IsStill(m_source))) return;
    // Non-switch values become read-only text rows with no record behind them.
    if (!(flags & EPF_SWITCH)) {
        const wxString raw = settings ? Read(settings.Get(), &IEngineProperty::GetDisplayText)
                                      : Read(value.Get(), &IEngineValue::GetDisplayText);
        // Linked settings show their own text; the facts read as a user reads them.
        const wxString text = settings ? raw : wxString(FactValue(key, raw.ToStdWstring()));
        wxPGProperty* row = AppendIn(category, new wxStringProperty(name, SchemaRowName(), text));
        row->SetHelpString(Read(value.Get(), &IEngineValue::GetDescription));
        row->ChangeFlag(wxPG_PROP_READONLY, true);
        return;
    }
    auto record = std::make_unique<CSchemaProperty>();
    record->name = name.ToStdWstring();
    record->type = SCHEMA_TYPE_INT;
    record->flags = SPF_SWITCH;
    record->engineBacked = 1;
    record->engineProperty = settings ? ComPtr<IUnknown>(static_cast<IUnknown*>(settings.Get())) : ComPtr<IUnknown>();
    record->sourceEntry = m_source;
    // The settings key comes from the linked property when there is one, else from the value
    // itself.
    record->keyPrefix = (settings ? Read(settings.Get(), &IEngineProperty::GetSettingsKey)
                                  : Read(value.Get(), &IEngineValue::GetSettingsKey)).ToStdWstring();
    void* member = nullptr;
    // FindParam resolves the key to the address of the stored field; record->value points straight
    // at it, so a toggle writes the setting in place.
    if (m_source) m_source->FindParam(record->keyPrefix, &member);
    if (!member) return;  // no stored setting behind the switch: nothing to show or write
    record->value = member;
    // The engine starts from the stored setting.
    if (settings) settings->SetValue(::GetPropertyValue(*record));
    // The box starts checked when the stored integer is nonzero.
    auto* row = new wxBoolProperty(name, SchemaRowName(), *record->IntValue() != 0);
    row->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    // record.get() stays valid after the move below, because moving a unique_ptr does not move the
    // record itself.
    row->SetClientData(record.get());
    AppendIn(category, row);
    m_records.push_back(std::move(record));
}

void CPropertiesCtrl::OnPropertyChanged(wxPGProperty* row)
{
    auto* record = row ? static_cast<CSchemaProperty*>(row->GetClientData()) : nullptr;
    if (!record) return;
    // The check box is written as int32 1 or 0, whatever the row's variant held.
    WritePropertyValue(CVariant(static_cast<int32_t>(row->GetValue().GetBool() ? 1 : 0)), *record);
    // Notices go to the set owner, else to the parent window; the row pointer travels as the
    // message's last argument.
    wxEvtHandler* owner = m_owner ? m_owner : static_cast<wxEvtHandler*>(GetParent());
    for (const GridNotice& n : ChangeNotices(record, false))
        KM::SendWindowMessage(owner, n.message, n.wParam, reinterpret_cast<intptr_t>(row));
}
