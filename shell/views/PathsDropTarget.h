#pragma once
// A drop target for dragged files that reads the drag's URI list with the
// clipboard's reader (ClipboardPaths.h): a list that Paste takes is taken by
// a drop, and one that Paste refuses is refused, whoever wrote it.
#include <wx/dnd.h>
#include <string_view>
#include <string>
#include <vector>

class CPathsDropTarget : public wxDropTarget {
public:
    CPathsDropTarget();

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    // The bytes of a dropped URI list, as the toolkit hands them over; false
    // when they name no file or the drop is not taken.
    bool DropUriList(wxCoord x, wxCoord y, std::string_view bytes);

protected:
    virtual bool OnDropPaths(wxCoord x, wxCoord y, const std::vector<std::wstring>& paths) = 0;
};
