#pragma once
// Tab and Shift+Tab walk a page's controls in the order it gives (its reading
// order), then go on to the window's next control before or after the page.
// wxGTK leaves Tab to the toolkit's own walk, which sends no navigation event
// and may leave a row of controls for whatever comes after it; so the page
// hears Tab first (its char hook) and moves the focus itself.
#include <vector>
#include <wx/window.h>

class wxKeyEvent;

// The stop to go to from stop at (-1: none of them) going forward or back,
// among stops of which canFocus says which can take the focus now; -1 when
// the walk leaves the page.
int NextTabStop(const std::vector<bool>& canFocus, int at, bool forward);

class CPageTabChain {
public:
    // page: the window whose Tab is walked; stops: its controls in order. A
    // stop keeps Tab while one of its own children has the focus (an open
    // editor of a grid).
    CPageTabChain(wxWindow& page, std::vector<wxWindow*> stops);
    ~CPageTabChain();
    CPageTabChain(const CPageTabChain&) = delete;
    CPageTabChain& operator=(const CPageTabChain&) = delete;

private:
    void OnCharHook(wxKeyEvent& event);
    // The stop holding focus, -1 when none; inner is set when the focus is on
    // a child of the stop rather than the stop itself.
    int StopOf(wxWindow* focus, bool& inner) const;

    wxWindow& m_page;
    std::vector<wxWindow*> m_stops;
};
