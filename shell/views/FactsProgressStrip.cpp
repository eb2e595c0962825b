/*
 * Shows a one-line panel with a reading-progress label and a stop button. SetProgress shows it
 * while done < total and hides it otherwise, and it asks the parent to lay out again each time the
 * panel appears or disappears.
 */
#include "shell/views/FactsProgressStrip.h"
#include "controls/ids/StringIds.h"
#include "controls/res/ResourceBridge.h"
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CFactsProgressStrip::CFactsProgressStrip(wxWindow* parent, std::function<void()> onStop)
    : wxPanel(parent, wxID_ANY), m_onStop(std::move(onStop))
{
    m_text = new wxStaticText(this, wxID_ANY, wxString());
    m_stop = new wxButton(this, wxID_ANY, KM::Res::LoadString(KM::Str::StopReadingFiles), wxDefaultPosition,
                          wxDefaultSize, wxBU_EXACTFIT);
    // A null stop callback leaves the button with no effect.
    m_stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_onStop) m_onStop();
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    row->Add(m_stop, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizer(row);
    // Starts hidden until the first SetProgress call with done < total.
    Hide();
}

void CFactsProgressStrip::SetProgress(size_t done, size_t total)
{
    // Example: 3 of 10 shows "reading" with those numbers; 10 of 10, or 0 of 0, hides the line.
    const bool reading = done < total;
    if (reading) {
        const wxString text = wxString::Format(KM::Res::LoadString(KM::Str::ReadingNewFiles), static_cast<int>(done),
                                               static_cast<int>(total));
        // The label is replaced only when its text differs.
        if (m_text->GetLabel() != text) m_text->SetLabel(text);
    }
    if (reading != IsShown()) {
        Show(reading);
        // The page lays the list out again around the line.
        if (GetParent()) GetParent()->SendSizeEvent();
    }
}

wxString CFactsProgressStrip::GetText() const
{
    // While hidden, the last label is not reported.
    return IsShown() ? m_text->GetLabel() : wxString();
}
