#pragma once
// Puts a finished hidden file (CHiddenFile) under its final name. Only the
// code that decides a file is finished includes this header: the run's
// checks every output passes (mediaeng/job/output/OutputPlace.cpp) and the
// project file's save (platform/Archive.cpp); the tree tests hold every other
// file of the program to that, and CHiddenFile keeps its rename private to
// this class, so nothing else can place a file.
#include "platform/HiddenSibling.h"
#include <string>

class CHiddenPlace {
public:
    // Moves temp to `name` in its folder, once the name still refers to the
    // file created (CHiddenFile::StillOurs): 0, EEXIST when replace is off and
    // a file has that name, CHiddenFile::kNotOurs when another program put
    // something at the hidden name, or another errno.
    static int As(CHiddenFile& temp, const std::string& name, bool replace) { return temp.PlaceAs(name, replace); }
};
