#pragma once
#include <filesystem>
#include <string>

// Renames `from` to `to` only when no file is named `to`: 0, EEXIST when one
// is, or another errno. The check and the rename are one step where the file
// system can (renameat2 RENAME_NOREPLACE, else a hard link and an unlink);
// on one with neither (FAT, exFAT) the name is checked just before.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The same for two names in the folder open as `dir`.
int RenameNoReplaceAt(int dir, const std::string& from, const std::string& to);
