#pragma once
// One output file being written: the muxer writes, through the descriptor
// that created it, a hidden file beside the final name (created exclusively,
// so no other writer shares it), which is put under the final name only when
// the file is complete and has passed its checks, as the naming settings say
// (PlaceFinished, which runs the checks every output passes: the ranges the
// writer says it covered, a packet in every picture and sound stream the
// muxer was given, something written). A file that fails one is removed,
// with the reason in words. Every
// muxer goes this way: a picture muxer that would open its own files
// (image2) is replaced by its one-file form. A file that is not committed (a
// stop, a failure, a full disk) is removed when this object goes, so no
// partial file is ever left under the final name.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/encode/PacketSink.h"
#include "mediaeng/job/output/OutputChecks.h"
#include "mediaeng/job/output/DiskLimits.h"
#include "mediaeng/job/output/OutputFolders.h"
#include "platform/HiddenSibling.h"
#include <filesystem>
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
    // A range of source the file was meant to cover, and what it holds of it;
    // source: that source's file name; step: one packet's length.
    void Covered(const COutputCoverage& cover, const std::wstring& source, double step)
    {
        m_written.ranges.push_back({cover, source, step});
    }
    // The least the file will weigh, where it is known before it starts (a
    // copy of whole sources): a disk whose largest file is smaller refuses it
    // at Begin, before a byte is written.
    void ExpectAtLeast(int64_t bytes) { m_expected = bytes; }
    // A muxer that writes nowhere (a first encoding pass).
    bool CreateNull(std::string& error);
    AVFormatContext* Context() { return m_oc.get(); }
    bool Begin(std::string& error);
    bool WritePacket(AVPacket* pkt, AVStream* stream, AVRational encoderTimeBase) override;
    // Writes the trailer, closes and renames to the final name.
    bool Commit(std::string& error);
    const std::string& WriteError() const { return m_writeError; }
    // What the writing callbacks reach the file by: its descriptor and the
    // largest file its disk holds (0: none a file reaches).
    struct CFdIo {
        int fd = -1;
        int64_t largest = 0;
    };

    // After Commit: what the file weighed, measured while it was hidden.
    int64_t WrittenBytes() const { return m_written.bytes; }
    // Whether Commit refused it for the naming's size limit (never placed).
    bool OverLimit() const { return m_overLimit; }
    std::filesystem::path TempPath() const { return m_temp.Path(); }
    // The name the file was saved under: numbered on when a file took the
    // given name meanwhile and "overwrite" is off.
    const std::filesystem::path& FinalPath() const { return m_final; }
    // After a Commit that placed it: the file placed (else none).
    const CPlacedFile& Placed() const { return m_placed; }

private:
    struct IoFree {
        void operator()(AVIOContext* io) const;
    };
    void CloseMuxer();
    void Discard();
    // The muxer's picture and sound streams, with what each got.
    void NoteStreams();

    // The hidden file, made in the run's hold on its folder (none: by path).
    bool MakeHidden(std::string& error);
    // A write's failure in words: the disk full, the file system's largest
    // file, or another fault of the disk.
    std::string WriteFailureText(int err) const;
    // A muxer's failure: the disk's, or the format refusing what it was given.
    std::string MuxerFailureText(int err) const;

    std::shared_ptr<COutputFolder> m_folder;
    CFdIo m_fdIo;
    CDiskLimit m_limit;
    std::string m_muxer;  // as the settings name it
    CHiddenFile m_temp;
    std::unique_ptr<AVIOContext, IoFree> m_io;
    av::OutputPtr m_oc;
    std::filesystem::path m_final;
    CNamingSettings m_naming;
    COutputNamer* m_namer = nullptr;
    bool m_committed = false;
    std::string m_writeError;
    std::vector<int64_t> m_packets;  // written, by stream index
    CWrittenFile m_written;
    bool m_overLimit = false;
    int64_t m_expected = 0;
    CPlacedFile m_placed;
};

}  // namespace mediaeng::job
