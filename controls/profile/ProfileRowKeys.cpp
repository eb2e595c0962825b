/*
 * Maps navigation keys and typed letters to a row of a profile list, where only non-heading rows
 * are targets. The helpers walk the rows in one direction until they reach a profile.
 * ProfileRowForKey picks the walk for each key and falls back to the starting row when none finds
 * a profile. Index checks in IsProfile make out-of-range and negative rows count as no profile, so
 * empty lists come back unchanged.
 */
#include "controls/profile/ProfileRowKeys.h"
#include <cwctype>
#include <wx/defs.h>

namespace {

bool IsProfile(const std::vector<ProfileRow>& rows, int row)
{
    return row >= 0 && static_cast<size_t>(row) < rows.size() && !rows[static_cast<size_t>(row)].header;
}

// The first profile from row on in step's direction, -1 when none.
int ProfileFrom(const std::vector<ProfileRow>& rows, int row, int step)
{
    // The walk starts at row itself, so a caller steps past the current row by passing from±1.
    for (; row >= 0 && static_cast<size_t>(row) < rows.size(); row += step)
        if (IsProfile(rows, row))
            return row;
    return -1;
}

// The profile at row, else the nearest one in step's direction, else the
// nearest one against it.
int NearestProfile(const std::vector<ProfileRow>& rows, int row, int step)
{
    const int ahead = ProfileFrom(rows, row, step);
    // Used for paging, so a page landing past the last profile in that direction still reaches
    // one.
    return ahead >= 0 ? ahead : ProfileFrom(rows, row, -step);
}

int NextWithLetter(const std::vector<ProfileRow>& rows, int from, wchar_t letter)
{
    const int count = static_cast<int>(rows.size());
    const wint_t wanted = std::towlower(static_cast<wint_t>(letter));
    for (int i = 1; i <= count; ++i) {
        // The search starts after from and wraps round, checking from itself last. With 5 rows and
        // from 3, the order is 4, 0, 1, 2, 3. With from -1, it starts at row 0.
        const int row = ((from < 0 ? -1 : from) + i) % count;
        if (!IsProfile(rows, row))
            continue;
        const std::wstring name = ProfileRowName(rows[static_cast<size_t>(row)]);
        // Matched case-insensitively, on the name without its indent.
        if (!name.empty() && std::towlower(static_cast<wint_t>(name.front())) == wanted)
            return row;
    }
    return -1;
}

}  // namespace

int ProfileRowForKey(const std::vector<ProfileRow>& rows, int from, ProfileRowKey key, int pageRows, wchar_t letter)
{
    // With no rows, last is -1 and every walk finds nothing, so from is returned.
    const int last = static_cast<int>(rows.size()) - 1;
    const int page = pageRows < 1 ? 1 : pageRows;
    int to = -1;
    switch (key) {
    case ProfileRowKey::Up: to = ProfileFrom(rows, from - 1, -1); break;
    case ProfileRowKey::Down: to = ProfileFrom(rows, from + 1, 1); break;
    // The page target is clamped to the list. From 5 with a page of 9, it lands on 0; if row 0 is
    // a heading and none is above it, the walk turns down to row 1.
    case ProfileRowKey::PageUp: to = NearestProfile(rows, std::max(0, from - page), -1); break;
    case ProfileRowKey::PageDown: to = NearestProfile(rows, std::min(last, from + page), 1); break;
    case ProfileRowKey::Home: to = ProfileFrom(rows, 0, 1); break;
    case ProfileRowKey::End: to = ProfileFrom(rows, last, -1); break;
    case ProfileRowKey::Letter: to = NextWithLetter(rows, from, letter); break;
    }
    return to >= 0 ? to : from;
}

std::wstring ProfileRowName(const ProfileRow& row)
{
    // Only spaces count as indent; a text of all spaces gives an empty name.
    const size_t start = row.text.find_first_not_of(L' ');
    return start == std::wstring::npos ? std::wstring() : row.text.substr(start);
}

bool ProfileRowKeyOf(int keyCode, ProfileRowKey& key)
{
    switch (keyCode) {
    // Numpad keys map like the main ones; letters are not handled here and return false.
    case WXK_UP: case WXK_NUMPAD_UP: key = ProfileRowKey::Up; return true;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: key = ProfileRowKey::Down; return true;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: key = ProfileRowKey::PageUp; return true;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: key = ProfileRowKey::PageDown; return true;
    case WXK_HOME: case WXK_NUMPAD_HOME: key = ProfileRowKey::Home; return true;
    case WXK_END: case WXK_NUMPAD_END: key = ProfileRowKey::End; return true;
    default: return false;
    }
}
