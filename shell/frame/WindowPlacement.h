#pragma once
// Where the main window opens and what of it is remembered, from the work
// area of its display (the screen less panels and docks) and the stored
// "Workspace" values. Plain numbers: no window is needed to work it out.

struct PlacementRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PlacementRect&) const = default;
};

struct PlacementSize {
    int width = 0, height = 0;
    bool operator==(const PlacementSize&) const = default;
};

struct WindowPlacement {
    PlacementRect rect;      // the window's outer size, centred in the work area
    bool maximized = false;  // maximised once it is shown; rect is then its restored size
};

class CWindowPlacement {
public:
    // least: the size that keeps every page's tools in view.
    CWindowPlacement(const PlacementRect& workArea, const PlacementSize& least);

    // The least size the window may be made, never larger than the work area.
    PlacementSize Least() const;
    // The window for a stored size (values of 0 or less when none is stored):
    // the stored size fitted into the work area, or the first window's size
    // when it is missing or below the least size.
    WindowPlacement Place(const PlacementSize& stored, bool storedMaximized) const;
    // Whether a window of that size is worth remembering: a sliver never is.
    bool ShouldStore(const PlacementSize& size) const;

    // The first pane's share of a splitter from its stored value in
    // ten-thousandths; fallback when nothing valid is stored.
    static double SashShare(int storedTenThousandths, double fallback);
    // A share as it is stored.
    static int StoredShare(double share);
    // The sash position for a share of extent: never 0, which a splitter
    // takes for "the middle", nor past the end.
    static int SashPosition(double share, int extent);

private:
    PlacementSize FirstSize() const;
    PlacementRect Centred(const PlacementSize& size) const;

    PlacementRect m_area;
    PlacementSize m_least;
};
