#pragma once
// Which row of a profile chooser a key takes the choice to. Group headings
// are no profiles: every key steps over them, so each profile can be reached
// by keys in the list and in the drop-down alike.
#include "controls/profile/ProfileRows.h"
#include <string>
#include <vector>

enum class ProfileRowKey { Up, Down, PageUp, PageDown, Home, End, Letter };

// The row key leads to from row from, pageRows rows to a page, letter the
// typed one for Letter (the next profile whose name starts with it, round
// from the end). from itself when the key leads to no other profile.
int ProfileRowForKey(const std::vector<ProfileRow>& rows, int from, ProfileRowKey key, int pageRows = 1,
                     wchar_t letter = 0);

// The profile's name as the box shows it: without the indent of its group.
std::wstring ProfileRowName(const ProfileRow& row);

// Translates a key code: false when the code is none of the keys above
// (a letter is given as Letter with its character).
bool ProfileRowKeyOf(int keyCode, ProfileRowKey& key);
