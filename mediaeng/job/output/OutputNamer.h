#pragma once
// Builds the output file name of each source from the naming settings: the
// pattern's tokens, "*" wildcards, letter case, web-safe names, the numeric
// variable and duplicate numbering. It remembers the names it gave in this run
// so two outputs of one batch never share a name, and never names an output
// after its own source or any other file the run reads, whatever "overwrite"
// says: such a name takes the duplicate numbering. A name is cut (before the
// number and the extension, on a whole character) to fit the file system's
// 255 bytes. Numbering a name again continues where the name's numbering
// stopped, so naming stays linear in the number of sources; the file that
// finally takes the name is numbered by the same rule (Renumber). Safe to
// call from several threads.
//
// Pattern tokens: %f source name without extension, %e the format's extension,
// %n the numeric variable, %i the source's position in the batch (1, 2, ...),
// %u the date and time the run started (YYYYMMDD-HHMMSS), %p the name of the
// source's folder, %% a percent sign. "*" stands for the source name, and after
// the last dot for the format's extension ("*.*" is the source name with the
// format's extension). A name too long is cut in the source's name, so what
// the pattern puts after it (a part's number) stays.
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/SameFile.h"
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace mediaeng::job {

class COutputFolders;

class COutputNamer {
public:
    // keepOut: the files the run reads (RunFiles).
    COutputNamer(const CNamingSettings& settings, const std::wstring& formatExtension, std::time_t runStart,
                 CFileSet keepOut = {});

    // The final path for source number index (0-based) of the batch; the name
    // is reserved for this run. warning receives a text when a setting had to
    // be replaced (a malformed number format).
    std::filesystem::path MakeName(const std::filesystem::path& source, int index, std::wstring* warning = nullptr);

    // The next name after `taken` by this namer's duplicate numbering, for an
    // output that finds its name taken by a file that appeared meanwhile; the
    // name is reserved for this run.
    std::filesystem::path Renumber(const std::filesystem::path& taken);

    // The run's folders, which the files this namer names are made in (none:
    // each file's folder is opened by its path).
    void SetFolders(COutputFolders* folders) { m_folders = folders; }
    COutputFolders* Folders() const { return m_folders; }

    // The folder outputs of source go to.
    std::filesystem::path DestinationFor(const std::filesystem::path& source) const;

    // Formats value with a printf-like "%0Nd" pattern (literal text around it
    // allowed); false when the pattern is not of that form.
    static bool FormatNumber(const std::wstring& pattern, long long value, std::wstring& out);
    static std::wstring MakeWebSafe(const std::wstring& name);

private:
    // A name before its duplicate number: where it goes, what it says, and
    // the next number to try (0: the name as it is).
    struct CBase {
        std::filesystem::path folder;
        std::wstring name, ext;
        long long next = 0;
        std::wstring after;  // what follows the source's name (kept when the name is cut)
    };

    // stemEnd: where the last copy of the source's name ends in the result
    // (npos: it holds none).
    std::wstring ExpandPattern(const std::filesystem::path& source, int index, long long number,
                               size_t* stemEnd) const;
    std::filesystem::path Compose(const CBase& base, long long n) const;
    // The first free name of base from its next number on, reserved.
    std::filesystem::path Give(CBase& base, const CFileId* own);
    bool IsTaken(const CFileId& candidate, const CFileId* own) const;

    CNamingSettings m_settings;
    COutputFolders* m_folders = nullptr;
    std::wstring m_dupFormat;
    std::wstring m_extension;
    std::wstring m_stamp;
    long long m_nextNumber;
    std::mutex m_lock;
    CFileSet m_taken;                                  // the run's files and the names given
    std::map<std::string, CBase> m_bases;             // by the path of the bare name
    std::map<std::string, std::string> m_baseOfName;  // a name given -> its base
};

}  // namespace mediaeng::job
