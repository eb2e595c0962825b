#pragma once
#include <filesystem>
#include <string_view>

// ".<name>.<pid><suffix>" beside `target`: a hidden file this process writes
// (or keeps beside the output) and renames over or removes when done.
std::filesystem::path HiddenSibling(const std::filesystem::path& target, std::string_view suffix);

// Creates, empty and exclusively (O_CREAT|O_EXCL), a hidden file beside
// `target` named like HiddenSibling, with a count added when that name is
// already there: no two writers ever share one, even when they reach the
// folder by different paths. Empty path and `err` (an errno) on failure.
std::filesystem::path CreateHiddenSibling(const std::filesystem::path& target, std::string_view suffix, int& err);
