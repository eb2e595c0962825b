// A source's name, whatever its bytes (accents, '#', a newline, bytes that
// are no UTF-8 from an old disk, a disc's title), reaches the name of its
// output and the log lines whole: the output's name reads it, the log shows
// the very name the source has.
#include "JobTestUtil.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/story/JobMessages.h"
#include "platform/LogLinkText.h"
#include "platform/PathText.h"
#include <fstream>

namespace {

using namespace jobtest;

struct SourceNameCase {
    const char* what;
    fs::path source;       // as the engine opens it
    fs::path naming;       // what its outputs are named after, byte for byte
    std::wstring output;   // the output's file name
    std::wstring shown;    // the source as the log names it
};

std::vector<SourceNameCase> SourceNameCases(const fs::path& dir)
{
    std::ofstream(dir / "f\xe9te.iso") << "not read here";
    const fs::path title = mediaeng::MakeDvdTitlePath((dir / "f\xe9te.iso").string(), 2);
    auto plain = [&](const char* what, const fs::path& source, const wchar_t* output) {
        return SourceNameCase{what, source, source, output, WideFromPath(source)};
    };
    return {
        plain("accents", dir / "\xc3\x89t\xc3\xa9" / "caf\xc3\xa9.mp4", L"caf\u00e9.avi"),
        plain("hash", dir / "clip #2.mp4", L"clip #2.avi"),
        plain("newline", dir / "two\nlines.mp4", L"two\nlines.avi"),
        plain("not UTF-8", dir / "f\xe9te \xff.mp4", L"f\u00e9te \u00ff.avi"),
        {"disc title not UTF-8", title, dir / "f\xe9te_title2.vob", L"f\u00e9te_title2.avi",
         WideFromPath(dir / "f\xe9te.iso") + L"#2"},
    };
}

TEST(SourceNameBytes, TheOutputsNameAndTheLogKeepTheSourcesName)
{
    const fs::path dir = TestFolder();
    for (const SourceNameCase& c : SourceNameCases(dir)) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mediaeng::job::NamingPathOf(c.source).native(), c.naming.native());

        mediaeng::job::CNamingSettings s;
        s.destinationFolder = WideFromPath(dir / "out");
        mediaeng::job::COutputNamer namer(s, L"avi", 0);
        EXPECT_EQ(WideFileName(namer.MakeName(mediaeng::job::NamingPathOf(c.source), 0)), c.output);

        // The source as the run's settings hold it, the escaped bytes and all.
        const std::wstring source = WideFromPath(c.source);
        CRecordingHandler handler;
        mediaeng::job::CJobMessages msg(&handler);
        msg.SetRunSources({source});
        msg.FileStart(source);
        msg.FileSaved(source, WideFromPath(dir / "out" / "x_01.avi"));
        msg.FileWarning(source, L"a word");
        const auto lines = handler.Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(ParseLogLine(lines[0].text).at(0).text, L"Converting " + c.shown);
        const std::wstring from = ParseLogLine(lines[1].text).at(0).text;
        EXPECT_EQ(from, L"Saved (from " + WideFileName(PathFromWide(c.shown)) + L") ");
        EXPECT_EQ(ParseLogLine(lines[3].text).at(0).text, WideFileName(PathFromWide(c.shown)) + L": a word");
        if (c.source == c.naming) {
            EXPECT_EQ(PathFromWide(c.shown).native(), c.source.native()) << "the log names the very file";
        }
    }
}

// Through a run: the route names the output after the path it was handed.
TEST(SourceNameBytes, ARunNamesItsOutputAfterASourceOfAnyBytes)
{
    const fs::path dir = TestFolder();
    const fs::path in = dir / "in" / "f\xe9te #1\xff.mts";
    fs::create_directories(in.parent_path());
    fs::create_directories(dir / "out");
    std::ofstream(in) << "read by the stand-in converter only";
    mediaeng::job::CJobSettings s;
    s.sources.push_back(SourceOf(in));
    s.output.extension = L"mp4";
    s.output.naming.destinationFolder = WideFromPath(dir / "out");
    fs::path sourceSeen;
    mediaeng::job::CBatchRunner runner;
    runner.SetFileConverter([&](const mediaeng::job::CJobSource& source, const mediaeng::job::CJobOutput&,
                                const fs::path& target, mediaeng::job::IFrameEditStage&, mediaeng::job::CRunControl&,
                                const std::function<void(double)>&) {
        sourceSeen = PathFromWide(source.path);
        mediaeng::job::CTranscodeResult r;
        r.ok = true;
        r.saved = PlaceStandIn(target);
        return r;
    });
    CRecordingHandler handler;
    ASSERT_EQ(runner.Start(s, &handler), S_OK);
    ASSERT_EQ(runner.Wait(60000), S_OK);
    EXPECT_EQ(runner.Result(), S_OK);
    EXPECT_EQ(sourceSeen.native(), in.native());
    const std::vector<fs::path> outputs = FilesIn(dir / "out");
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(WideFileName(outputs[0]), L"f\u00e9te #1\u00ff.mp4");
    EXPECT_EQ(Bytes(outputs[0]), "converted");
    std::wstring start;
    for (const auto& l : handler.Lines())
        if (l.flags & MSGF_START) start = ParseLogLine(l.text).at(0).text;
    EXPECT_EQ(start, L"Converting " + WideFromPath(in));
    EXPECT_EQ(Bytes(in), "read by the stand-in converter only");
}

}  // namespace
