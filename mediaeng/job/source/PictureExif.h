#pragma once
// A photo's EXIF block (camera, date, exposure...) carried from a JPEG to the
// JPEG made of it. The picture is written standing upright, so the block's
// orientation says so.
#include <filesystem>
#include <string>

namespace mediaeng::job {

// The EXIF block of a JPEG file (its APP1 segment's content, from "Exif"),
// its orientation set to upright; empty when the file is no JPEG or has none.
std::string UprightExifOf(const std::filesystem::path& file);

// The JPEG with the block as its APP1 segment, after the start marker and any
// JFIF segment; the JPEG unchanged when the block is empty or too big.
std::string WithExif(const std::string& jpeg, const std::string& exif);

}  // namespace mediaeng::job
