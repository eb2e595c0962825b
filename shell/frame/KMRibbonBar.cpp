/*
 * Main-frame ribbon bar with themed colours and a page-switch flag held around every tab change.
 * Its art is CKMRibbonArt, recoloured from the desktop theme at creation and on each system colour
 * change, with flat tab backgrounds and every label colour adjusted to be readable on each
 * background listed for it in RibbonLabels. Tab changes from the user (the changing, then the
 * changed event) and from SetActiveCategory both end in RunChange, which calls the handler with
 * the flag set and clears the flag afterwards.
 */
#include "shell/frame/KMRibbonBar.h"
#include "shell/BaseView.h"
#include "shell/frame/KMRibbonArt.h"
#include "controls/draw/ThemeColours.h"
#include <vector>
#include <wx/ribbon/art.h>
#include <wx/settings.h>

namespace {

// Each label colour of the art and the backgrounds it is drawn on.
struct LabelOnBackgrounds {
    // Art colour id of the label.
    int label;
    // Art colour ids of every background the label is drawn on.
    std::vector<int> backgrounds;
    // Least contrast ratio the label must reach against each of those backgrounds.
    double minRatio;
};

const std::vector<LabelOnBackgrounds>& RibbonLabels()
{
    // Built once, at the first call, and shared by every later call.
    static const std::vector<LabelOnBackgrounds> labels{
        {wxRIBBON_ART_TAB_LABEL_COLOUR,
         {wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_TAB_HOVER_LABEL_COLOUR,
         {wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
          wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_TAB_ACTIVE_LABEL_COLOUR,
         {wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
          wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_PANEL_LABEL_COLOUR,
         {wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR, wxRIBBON_ART_PANEL_LABEL_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR,
         {wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR, wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_PANEL_MINIMISED_LABEL_COLOUR,
         {wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR,
         {wxRIBBON_ART_PAGE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_TOP_GRADIENT_COLOUR,
          wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR,
          wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_COLOUR,
          wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
          wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR},
         KM::Theme::kTextContrast},
        {wxRIBBON_ART_BUTTON_BAR_LABEL_HIGHLIGHT_COLOUR,
         {wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
          wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR},
         KM::Theme::kTextContrast},
        // A turned-off button's label is dimmer, yet still to be read.
        {wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR,
         {wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR},
         KM::Theme::kIconContrast},
    };
    return labels;
}

}  // namespace

CKMRibbonBar::CKMRibbonBar(wxWindow* parent, wxWindowID id)
    : wxRibbonBar(parent, id, wxDefaultPosition, wxDefaultSize,
                  wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_FLOW_HORIZONTAL)
{
    // Installed before ApplyThemeColours runs, which recolours whatever art provider the bar
    // holds.
    SetArtProvider(new CKMRibbonArt);
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGING, &CKMRibbonBar::OnPageChanging, this);
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, &CKMRibbonBar::OnPageChanged, this);
    // A desktop theme change redoes the colours and repaints; Skip lets other handlers see the
    // event too.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        ApplyThemeColours();
        Refresh();
        event.Skip();
    });
    ApplyThemeColours();
}

void CKMRibbonBar::ApplyThemeColours()
{
    wxRibbonArtProvider* art = GetArtProvider();
    // With no art provider, nothing is changed.
    if (!art)
        return;
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    // The scheme sets the art's colours from face, highlight and text; the steps below override
    // the tab backgrounds and the labels, so they must come after it.
    art->SetColourScheme(KM::Theme::ThemeFace(), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), text);
    // Tabs are flat: the scheme's gradients run from light to dark behind a
    // tab's label, and no colour of text reads all along them. The shown tab
    // has the page's colour, a hovered one a shade off the row's.
    const wxColour face = KM::Theme::ThemeFace();
    const wxColour page = art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
    // A shade lighter (125) on a dark face, darker (93) on a light one; 100 would leave the face
    // unchanged.
    const wxColour hover = face.ChangeLightness(KM::Theme::IsDark(face) ? 125 : 93);
    for (int id : {wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR})
        art->SetColour(id, face);
    for (int id : {wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                   wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_GRADIENT_COLOUR})
        art->SetColour(id, hover);
    for (int id : {wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                   wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_GRADIENT_COLOUR})
        art->SetColour(id, page);
    // Runs after the tab backgrounds are set, so each label is checked against the colours that
    // are actually drawn.
    for (const LabelOnBackgrounds& entry : RibbonLabels()) {
        std::vector<wxColour> backgrounds;
        for (int id : entry.backgrounds)
            backgrounds.push_back(art->GetColour(id));
        // The disabled label starts from the art's own dimmer colour; every other label starts
        // from the button text colour.
        const wxColour wanted = entry.label == wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR
                                    ? art->GetColour(entry.label) : text;
        // Each label gets a colour near the wanted one that meets the entry's ratio on all its
        // backgrounds; the disabled label uses the icon contrast instead of the text contrast.
        art->SetColour(entry.label, KM::Theme::ReadableOnAll(wanted, backgrounds, entry.minRatio));
    }
}

void CKMRibbonBar::SetActiveCategory(wxRibbonPage* page)
{
    // Set before SetActivePage so views hidden and shown by the switch already see the flag.
    CBaseView::SetPageSwitching(true);
    SetActivePage(page);
    RunChange();
}

wxRect CKMRibbonBar::TabRect(size_t index) const
{
    // An index out of range, or a tab not shown, gives an empty rectangle.
    if (index >= m_pages.GetCount() || !m_pages.Item(index).shown)
        return {};
    return m_pages.Item(index).rect;
}

void CKMRibbonBar::OnPageChanging(wxRibbonBarEvent& event)
{
    // Raised on changing, so the flag is already up while the old page hides; RunChange clears it
    // after the changed event.
    CBaseView::SetPageSwitching(true);
    event.Skip();
}

void CKMRibbonBar::OnPageChanged(wxRibbonBarEvent& event)
{
    RunChange();
    event.Skip();
}

void CKMRibbonBar::RunChange()
{
    // Set again because both paths end here; cleared after the handler, so the flag is up only for
    // the change itself.
    CBaseView::SetPageSwitching(true);
    if (m_onChanged)
        m_onChanged();
    CBaseView::SetPageSwitching(false);
}
