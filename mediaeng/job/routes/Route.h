#pragma once
// The contract every route of a run keeps (a plain transcode, a stream copy,
// a split, a join, the disc titles marked for one file, pictures and contact
// sheets). A route makes the files of one work item: one source, or the
// sources joined into one file. The runner owns the loop: it picks the
// routes, names each item's start, hands it a context, looks at Stop between
// items and turns each outcome into the ledger and the messages. A route
// names, writes and places its files through the sink (COutputSink), which
// alone records a kept file and says "Saved", and only of a file placed (a
// CPlacedFile, which placing alone makes); the route itself only says
// warnings, and tells how the item ended.
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "mediaeng/job/encode/FrameEditStage.h"
#include "mediaeng/job/settings/RunControl.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mediaeng::job {

class COutputSink;

enum class ERouteEnd {
    kDone,     // every file of it written
    kFailed,   // an error ended it; `error` says why
    kStopped,  // a stop cut it short; what was kept is in the ledger already
    kLater,    // its fate is decided with others' (a still joined into a sheet not yet written)
};

struct CRouteOutcome {
    ERouteEnd end = ERouteEnd::kDone;
    std::string error;                           // kFailed: why, in the user's words (UTF-8)
    std::vector<std::wstring> warnings;          // on the item's first source
    std::vector<CSourceWarning> sourceWarnings;  // a source that ended early: said only with a kept file
    CPlacedFile file;                            // kDone: the one file the sink is to record (none, or said already)
    bool shortened = false;                      // its source ended before the range asked

    static CRouteOutcome Failed(std::string why)
    {
        CRouteOutcome o;
        o.end = ERouteEnd::kFailed;
        o.error = std::move(why);
        return o;
    }
    static CRouteOutcome Stopped()
    {
        CRouteOutcome o;
        o.end = ERouteEnd::kStopped;
        return o;
    }
    // A writer's result: the file it placed, if any, is the one recorded.
    static CRouteOutcome Of(CTranscodeResult r);
};

// The "Saved" and "joined into" lines of a kept file: anyone may say where
// they go, only the sink says them (of a file placed), so no route can say
// a file saved by itself.
class CSaidLine {
public:
    using Say = std::function<void(const std::wstring& source, const std::wstring& output, bool joined)>;
    CSaidLine() = default;
    // Made from anything a Say is made from, as the function it holds.
    template <typename F>
        requires std::is_constructible_v<Say, F>
    CSaidLine(F say) : m_say(std::move(say)) {}

private:
    friend class COutputSink;
    void operator()(const std::wstring& source, const std::wstring& output, bool joined) const
    {
        if (m_say) m_say(source, output, joined);
    }
    Say m_say;
};

// Where an item's lines go: its place in the ordered report when files run
// side by side, the batch's messages otherwise.
struct CRouteLines {
    std::function<void(const std::wstring& source, const std::wstring& text)> warning;
    std::function<void(const std::wstring& source, const std::wstring& reason)> error;
    CSaidLine said;
};

// What a route may use for one item.
struct CRouteContext {
    using EditFactory = std::function<std::unique_ptr<IFrameEditStage>()>;

    const CJobSettings& settings;
    CRunControl& control;
    COutputSink& sink;
    CRouteLines lines;
    std::vector<size_t> members;  // the item's sources: places in settings.sources, the first speaks
    // Their paths, made once from the settings' text.
    std::vector<std::filesystem::path> paths;
    std::function<void(double)> progress;  // share of the item done, 0 to 1
    EditFactory makeEdit;                  // never null: pictures unchanged without a factory
    // The fate of other sources, decided by this item (a sheet of stills written).
    std::function<void(const std::vector<size_t>& members, const CRouteOutcome&)> settle;

    size_t First() const { return members.front(); }
    const CJobSource& Source() const { return settings.sources[members.front()]; }
    void Warn(const std::wstring& text) const { lines.warning(Source().path, text); }
};

class IRoute {
public:
    virtual ~IRoute() = default;
    // On the runner's thread, in the run's order, before Run: what must be
    // done one item after another (taking the output's names).
    virtual void Prepare(CRouteContext&) {}
    // Makes the item's files; on a lane's thread when items run side by side.
    virtual CRouteOutcome Run(CRouteContext& ctx) = 0;
};

}  // namespace mediaeng::job
