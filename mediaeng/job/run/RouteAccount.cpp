#include "mediaeng/job/run/RouteAccount.h"
#include "mediaeng/core/EngineText.h"
#include "mediaeng/core/EngineTexts.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <algorithm>

namespace mediaeng::job {

namespace {
bool EndedEarly(const CRouteOutcome& o, const std::wstring& source)
{
    return o.shortened || std::any_of(o.sourceWarnings.begin(), o.sourceWarnings.end(),
                                      [&](const CSourceWarning& w) { return w.source == source; });
}

// A failed item: each of its sources gets the error on a line of its own (a
// join's others would otherwise end at their "Converting"), and the files
// kept of one before the failure (a split's first parts) are said kept.
void SayFailure(const CJobSettings& settings, const CRunLedger& ledger, const CRouteLines& lines,
                const std::vector<size_t>& members, const std::string& error)
{
    const std::wstring reason = Utf8ToWide(error);
    for (size_t i : members) {
        const std::wstring& source = settings.sources[i].path;
        lines.error(source, reason);
        std::wstring names;
        for (const std::wstring& file : ledger.KeptOf(i))
            names += (names.empty() ? L"" : L", ") + WideFileName(PathFromWide(file));
        if (!names.empty()) lines.warning(source, EngineText(text::kKeptBeforeFailure, names));
    }
}
}  // namespace

bool AccountRoute(const CJobSettings& settings, CRunLedger& ledger, COutputSink& sink, const CRouteLines& lines,
                  const std::vector<size_t>& members, const CRouteOutcome& o)
{
    if (members.empty()) return o.end == ERouteEnd::kStopped;
    const std::wstring& first = settings.sources[members.front()].path;
    for (const std::wstring& w : o.warnings) lines.warning(first, w);
    if (o.end == ERouteEnd::kDone)
        for (const CSourceWarning& w : o.sourceWarnings) lines.warning(w.source, w.text);
    switch (o.end) {
    case ERouteEnd::kLater:
        return false;
    case ERouteEnd::kStopped:
        for (size_t i : members) ledger.Stopped(i);
        return true;
    case ERouteEnd::kFailed:
        for (size_t i : members) ledger.Failed(i);
        SayFailure(settings, ledger, lines, members, o.error);
        return false;
    case ERouteEnd::kDone:
        break;
    }
    if (o.file) sink.Kept(lines, members, o.file);
    for (size_t i : members) ledger.Converted(i, EndedEarly(o, settings.sources[i].path));
    return false;
}

}  // namespace mediaeng::job
