#include "shell/StartupDecision.h"
#include "model/config/ConfigMng.h"
#include "platform/TextConv.h"
#include <string_view>

StartupDecision DecideStartupDocument(const StartupInputs& in, const ConfigFileTest& isConfigFile)
{
    StartupDecision d;
    if (!in.commandLineFile.empty()) {
        // The user named it: it is opened (and a failure said) whatever it is.
        d.kind = StartupDecision::Kind::OpenCommandLine;
        d.path = in.commandLineFile;
        return d;
    }
    if (!in.loadRecentDoc || in.recentFile.empty()) return d;
    bool isProject = isConfigFile ? isConfigFile(in.recentFile) : CConfigMng::IsConfigFile(in.recentFile);
    if (isProject) {
        d.kind = StartupDecision::Kind::OpenRecent;
        d.path = in.recentFile;
    }
    return d;
}

namespace {
// The toolkit's own options that take the next argument as their value
// ("--display :1"); the toolkit reads them, they name no file.
bool TakesAValue(std::string_view option)
{
    constexpr std::string_view kWithValue[] = {"--display", "--screen", "--name", "--class", "--gtk-module",
                                               "--gdk-debug", "--gdk-no-debug", "--gtk-debug", "--gtk-no-debug"};
    for (std::string_view o : kWithValue)
        if (option == o) return true;
    return false;
}
}  // namespace

std::wstring CommandLineFile(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (argv[i][0] != '-') return Utf8ToWide(argv[i]);
        if (TakesAValue(argv[i])) ++i;
    }
    return {};
}
