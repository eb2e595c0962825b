#pragma once
// The page layer of the main frame: every page is made once and kept; showing
// a page hides the windows of the shown one and shows the other's, placed in
// the client area below the ribbon. The first source page is made with the
// frame, the other source pages once the window has painted (or when first
// needed, if that is sooner); a page of one view is made the first time it is
// shown or asked for, so the window comes up without building pages the user
// may not open.
#include "shell/frame/MainFrmRibbon.h"
#include "shell/frame/PageRegistry.h"
#include <memory>
#include <optional>
#include <vector>

class CKestrelMediaDoc;
struct PageInfo;
class wxPanel;

struct CViewGroup {
    int kind = -1;
    std::vector<wxWindow*> layoutWindows;  // the page's splitters, outer first
    std::vector<wxWindow*> pageWindows;    // the first is the page's main view
    PageViewFactory make = nullptr;        // set until the page's view is made
    std::optional<PageInfo> source;        // a source page's layout, until the page is made
};

class CMainFrmUpdate : public CMainFrmRibbon {
public:
    CMainFrmUpdate(const wxString& title, const wxSize& size);
    ~CMainFrmUpdate() override;

    void ShowViewGroup(int kind);
    void ShowSourceView(bool keep);
    void OnRibbonCategoryChanged();
    void PickFirstFileWhenNoneIsCurrent();

    // The page view that is shown (the main view of the shown page), or null.
    wxWindow* GetActiveView() const { return m_activeView; }
    // The main view of the first page of kind (made now if it was not yet),
    // or null (also when its view could not be made: the page is left out).
    wxWindow* FindMainView(int kind) const;
    const CViewGroup* FindGroup(int kind) const;
    const CViewGroup* ShownGroup() const;
    int LastSourceTypeShown() const { return m_nLastSourceType; }
    wxPanel* GetClientArea() const { return m_client; }
    // The least client area below the ribbon in which every source page made
    // so far shows its list's tools beside a usable preview and properties.
    wxSize SourcePagesLeastSize() const;
    // Makes one source page that is not made yet; false when none is left.
    bool MakeNextSourcePage();

protected:
    // Makes the view of a page that has not been made yet (hidden); a page
    // whose view cannot be made is left empty, and FindGroup takes it out.
    void MakeGroupView(CViewGroup& group) const;
    // The client area with the three source pages, then the other pages.
    void CreateClient();
    void CreateGroups();
    void PlaceShownPage();
    CKestrelMediaDoc* Document() const;
    // A source page was made after the frame: its tools may need a larger least size.
    virtual void OnSourcePageMade() {}

    // Pages whose view could not be made are taken out when first needed.
    mutable std::vector<std::unique_ptr<CViewGroup>> m_groups;

private:
    bool CreateSourcePage(const PageInfo& page);
    void AddSourceGroup(const PageInfo& page);
    // Makes the source page of group and joins its windows to it (hidden).
    void MakeSourceGroup(CViewGroup& group);
    void AddViewGroup(int kind, PageViewFactory make);
    wxWindow* ShownTopWindow() const;
    void DetachPlayerForNewSourceType();
    void ReturnToShownTab();

    wxPanel* m_client = nullptr;
    wxWindow* m_activeView = nullptr;
    int m_nLastSourceType = -1;
};
