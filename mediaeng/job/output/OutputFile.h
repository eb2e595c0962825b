#pragma once
// One output file being written: the muxer writes, through the descriptor
// that created it, a hidden file beside the final name (created exclusively,
// so no other writer shares it), which is put under the final name only when
// the file is complete and has passed its checks, as the naming settings say
// (PlaceOutput). The checks every output passes: something was written;
// every picture and sound stream the muxer was given holds a packet; then
// the checks its route adds (what the file must cover). A file that fails
// one is removed, with the reason in words. Every
// muxer goes this way: a picture muxer that would open its own files
// (image2) is replaced by its one-file form. A file that is not committed (a
// stop, a failure, a full disk) is removed when this object goes, so no
// partial file is ever left under the final name.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/encode/PacketSink.h"
#include "platform/HiddenSibling.h"
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mediaeng::job {

class COutputNamer;

class COutputFile final : public IPacketSink {
public:
    ~COutputFile() override;
    // Prepares the muxer for finalPath (folder created when missing); streams
    // are then added to Context() before Begin. A path beyond the system's
    // limit is refused here, before anything is written.
    bool Create(const std::filesystem::path& finalPath, const std::string& muxer, std::string& error);
    // Whether the final rename replaces a file of that name (the default) or
    // keeps it and numbers the output by namer's rule (the namer that gave
    // the name, if any).
    void SetNaming(const CNamingSettings& naming, COutputNamer* namer = nullptr)
    {
        m_naming = naming;
        m_namer = namer;
    }
    // A check the finished file must pass before it is placed: given the
    // hidden file's path once it is closed, false with the reason in words.
    using Check = std::function<bool(const std::filesystem::path& written, std::string& error)>;
    void AddCheck(Check check) { m_checks.push_back(std::move(check)); }
    // A muxer that writes nowhere (a first encoding pass).
    bool CreateNull(std::string& error);
    AVFormatContext* Context() { return m_oc.get(); }
    bool Begin(std::string& error);
    bool WritePacket(AVPacket* pkt, AVStream* stream, AVRational encoderTimeBase) override;
    // Writes the trailer, closes and renames to the final name.
    bool Commit(std::string& error);
    const std::string& WriteError() const { return m_writeError; }
    std::filesystem::path TempPath() const { return m_temp.Path(); }
    // The name the file was saved under: numbered on when a file took the
    // given name meanwhile and "overwrite" is off.
    const std::filesystem::path& FinalPath() const { return m_final; }

private:
    struct IoFree {
        void operator()(AVIOContext* io) const;
    };
    void CloseMuxer();
    void Discard();
    // The first picture or sound stream that got no packet, as the user's words; empty when none.
    std::string MissingStream() const;
    // The route's checks on the closed hidden file; error gets the first failure's words.
    bool PassesChecks(std::string& error);

    CHiddenFile m_temp;
    std::unique_ptr<AVIOContext, IoFree> m_io;
    av::OutputPtr m_oc;
    std::filesystem::path m_final;
    CNamingSettings m_naming;
    COutputNamer* m_namer = nullptr;
    bool m_committed = false;
    std::string m_writeError;
    std::vector<int64_t> m_packets;  // written, by stream index
    std::vector<Check> m_checks;
};

}  // namespace mediaeng::job
