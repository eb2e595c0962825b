#pragma once
// The keys always have a window in the frame. The toolkit leaves the frame
// with none when the window that had them is hidden (another page shown by a
// click on its tab), turned off (a run's end) or when nothing took them yet
// (the start); the frame's keys (the ribbon's path, Ctrl+S, Ctrl+V) then reach
// nothing. A click on a ribbon tab (or the start) gives the ribbon bar the
// keys, where no mark shows them, though the page shown is another. Once the
// events of such a change are handled, the shown page gives the keys to its
// first control, and the focus mark is drawn. (Shift+Tab may still take the
// keys to the bar: it goes there on purpose.)
#include <functional>
#include <wx/weakref.h>
#include <wx/window.h>

class wxIdleEvent;
class wxTopLevelWindow;

class CFrameFocus {
public:
    // shownPage: the page on screen now (may be null between pages); ribbon:
    // the bar that keeps the keys only while ribbonKeysOn says its key path
    // is on (a window on it, the file choice, keeps them always).
    CFrameFocus(wxTopLevelWindow& frame, std::function<wxWindow*()> shownPage, wxWindow& ribbon,
                std::function<bool()> ribbonKeysOn);
    ~CFrameFocus();
    CFrameFocus(const CFrameFocus&) = delete;
    CFrameFocus& operator=(const CFrameFocus&) = delete;

    // True when the keys of the frame reach none of its windows, or the bar
    // without its key path just after another page was shown.
    bool KeysLost(bool pageChanged) const;
    // Gives the keys to the shown page when they are lost; true when it did.
    bool Restore();

private:
    void OnIdle(wxIdleEvent& event);

    wxTopLevelWindow& m_frame;
    std::function<wxWindow*()> m_shownPage;
    wxWindow& m_ribbon;
    std::function<bool()> m_ribbonKeysOn;
    wxWeakRef<wxWindow> m_lastPage;  // the page shown at the last look
};
