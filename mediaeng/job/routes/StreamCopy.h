#pragma once
// "Same as source": the chosen video and audio streams copied packet by packet,
// without decoding, into a container of the source's own kind. A kept range
// starts at the keyframe at or before its start (a copy cannot begin between
// keyframes; the log says where it begins) and ends at its end. Several
// sources or ranges follow one another in one output when their streams are
// alike, so a trim or a join of a long file takes seconds.
#include "mediaeng/job/routes/FileTranscoder.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/RunControl.h"
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mediaeng::job {

class CStreamCopy {
public:
    // naming: whether the final rename may replace an older file ("overwrite");
    // namer: the one that gave the output's name, which numbers it on.
    explicit CStreamCopy(CRunControl& control, const CNamingSettings& naming = {}, COutputNamer* namer = nullptr)
        : m_control(control), m_naming(naming), m_namer(namer)
    {
    }

    // Copies every segment (a source with its ranges; none: the whole file) in
    // order into finalPath. Warnings carry the keyframe cuts.
    CTranscodeResult Run(const std::vector<CJobSource>& segments, const std::filesystem::path& finalPath,
                         const std::function<void(double)>& progress = {});

    // The muxer and extension (no dot) of a source's own container; empty
    // muxer when no muxer writes it.
    static void ContainerOf(const std::wstring& sourcePath, std::string& muxer, std::wstring& extension);

private:
    struct Impl;
    CRunControl& m_control;
    CNamingSettings m_naming;
    COutputNamer* m_namer;
};

}  // namespace mediaeng::job
