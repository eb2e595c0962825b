#pragma once
// The line under a file list while it reads its new files: how far it has
// come, and a button that stops it.
#include <cstddef>
#include <functional>
#include <wx/panel.h>

class wxStaticText;
class wxButton;

class CFactsProgressStrip : public wxPanel {
public:
    CFactsProgressStrip(wxWindow* parent, std::function<void()> onStop);
    // Shown while done < total; hidden once the reading ends.
    void SetProgress(size_t done, size_t total);
    wxString GetText() const;

private:
    wxStaticText* m_text = nullptr;
    wxButton* m_stop = nullptr;
    std::function<void()> m_onStop;
};
