#pragma once
// One output file being written: the muxer on a temporary name beside the
// final one (created exclusively, so no other writer shares it), renamed only
// when the file is complete, as the naming settings say (PlaceOutput). A file that is not
// committed (a stop, a failure, a full disk) is removed when this object goes,
// so no partial file is ever left under the final name.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/transcode/PacketSink.h"
#include <filesystem>
#include <string>

namespace mediaeng::job {

class COutputFile final : public IPacketSink {
public:
    ~COutputFile() override;
    // Prepares the muxer for finalPath (folder created when missing); streams
    // are then added to Context() before Begin.
    bool Create(const std::filesystem::path& finalPath, const std::string& muxer, std::string& error);
    // Whether the final rename replaces a file of that name (the default) or
    // keeps it and numbers the output.
    void SetNaming(const CNamingSettings& naming) { m_naming = naming; }
    // A muxer that writes nowhere (a first encoding pass).
    bool CreateNull(std::string& error);
    AVFormatContext* Context() { return m_oc.get(); }
    bool Begin(std::string& error);
    bool WritePacket(AVPacket* pkt, AVStream* stream, AVRational encoderTimeBase) override;
    // Writes the trailer, closes and renames to the final name.
    bool Commit(std::string& error);
    const std::string& WriteError() const { return m_writeError; }
    const std::filesystem::path& TempPath() const { return m_temp; }
    // The name the file was saved under: numbered on when a file took the
    // given name meanwhile and "overwrite" is off.
    const std::filesystem::path& FinalPath() const { return m_final; }

private:
    void Discard();

    av::OutputPtr m_oc;
    std::filesystem::path m_final, m_temp;
    CNamingSettings m_naming;
    bool m_opened = false;
    bool m_committed = false;
    std::string m_writeError;
};

}  // namespace mediaeng::job
