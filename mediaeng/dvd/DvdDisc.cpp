#include "engine/MsgMng.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "platform/DiscTitleName.h"
#include "mediaeng/dvd/CheckProcess.h"
#include "mediaeng/dvd/TableCheck.h"
#include <atomic>
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unistd.h>
extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;
}

namespace mediaeng {

namespace {

struct IfoCloser {
    void operator()(ifo_handle_t* h) const { ifoClose(h); }
};
using IfoPtr = std::unique_ptr<ifo_handle_t, IfoCloser>;

void DropLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger{&DropLog};

int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

double TimeSeconds(const dvd_time_t& t)
{
    const int rateBits = (t.frame_u & 0xC0) >> 6;
    const double fps = rateBits == 1 ? 25.0 : rateBits == 3 ? 30000.0 / 1001.0 : 0.0;
    const int frames = Bcd(t.frame_u & 0x3F);
    return Bcd(t.hour) * 3600.0 + Bcd(t.minute) * 60.0 + Bcd(t.second) + (fps > 0 ? frames / fps : 0.0);
}

// The program chain a title starts with; null when the tables do not hold it.
pgc_t* TitlePgc(const ifo_handle_t* vts, int vtsTitle)
{
    const vts_ptt_srpt_t* ptt = vts->vts_ptt_srpt;
    const pgcit_t* pgcit = vts->vts_pgcit;
    if (!ptt || !pgcit || vtsTitle < 1 || vtsTitle > ptt->nr_of_srpts) return nullptr;
    const ttu_t& ttu = ptt->title[vtsTitle - 1];
    if (ttu.nr_of_ptts < 1 || !ttu.ptt) return nullptr;
    const int pgcn = ttu.ptt[0].pgcn;
    if (pgcn < 1 || pgcn > pgcit->nr_of_pgci_srp) return nullptr;
    return pgcit->pgci_srp[pgcn - 1].pgc;
}

void ReadPicture(const ifo_handle_t* vts, DvdTitleInfo& t)
{
    const video_attr_t& v = vts->vtsi_mat->vts_video_attr;
    const bool pal = v.video_format == 1;
    static const int kWidths[] = {720, 704, 352, 352};
    t.width = kWidths[v.picture_size & 3];
    t.height = (pal ? 576 : 480) / (v.picture_size == 3 ? 2 : 1);
    t.aspect = v.display_aspect_ratio == 3 ? 16.0 / 9.0 : 4.0 / 3.0;
    t.frameRate = pal ? 25.0 : 30000.0 / 1001.0;
    t.audioStreams = vts->vtsi_mat->nr_of_vts_audio_streams;
}

// At most this many checks run at once; a disc names up to 99 title sets.
constexpr size_t kChecksAtOnce = 8;

struct CheckSettings {
    std::string program;  // empty: beside the running program
    std::chrono::milliseconds time{std::chrono::seconds(20)};  // for a whole disc
    bool missingSaid = false;  // the log has said that program cannot run
};

std::mutex g_checkLock;
CheckSettings g_check;

std::string ProgramBesideThis()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path beside = self.parent_path() / "km-dvd-check";
    return access(beside.c_str(), X_OK) == 0 ? beside.string() : std::string();
}

CheckSettings CurrentCheck()
{
    std::lock_guard<std::mutex> lock(g_checkLock);
    CheckSettings s = g_check;
    if (s.program.empty()) s.program = ProgramBesideThis();
    return s;
}

// Without the checker no disc can be read safely: the log says so once, not
// for every disc and title that is refused.
void SayCheckerCannotRun(const std::string& program)
{
    {
        std::lock_guard<std::mutex> lock(g_checkLock);
        if (g_check.missingSaid) return;
        g_check.missingSaid = true;
    }
    CMsgMng::SendText(EngineText(text::kDvdCheckerCannotRun, program.empty() ? "km-dvd-check" : program.c_str()),
                      MSGF_WARNING);
}

enum class TablesChecked { Done, Damaged, NotChecked };

// libdvdread trusts the disc's tables; a damaged table can make it free
// memory twice or read past a buffer. Tables are therefore first read by the
// km-dvd-check program: the disc table by one check, then the title sets side
// by side, each by its own, so a damaged set costs only its own titles. All of
// them share the disc's one deadline: a checker that hangs on every set costs
// that time once. *readable gets the sets that opened (the program opens no
// other: a set whose open fails may leave libdvdread's memory behind) and
// *leftOut those the titles name that did not (*missing those of them that
// are not on the disc at all, *unchecked those whose check could not start).
TablesChecked CheckTables(const std::string& path, std::vector<int>* readable, std::vector<int>* leftOut,
                          std::vector<int>* missing, std::vector<int>* unchecked)
{
    using namespace dvdcheck;
    const CheckSettings check = CurrentCheck();
    const auto deadline = CheckTimeNow() + check.time;
    const CheckResult listed = RunChecks(check.program, {{"list", path}}, deadline, 1).front();
    if (listed.outcome == ChildCheck::NotRun) {
        SayCheckerCannotRun(check.program);
        return TablesChecked::NotChecked;
    }
    if (listed.outcome == ChildCheck::Failed) return TablesChecked::Damaged;
    std::vector<std::vector<std::string>> sets;
    for (uint8_t n : listed.bytes) sets.push_back({"set", path, std::to_string(n)});
    const std::vector<CheckResult> opened = RunChecks(check.program, sets, deadline, kChecksAtOnce);
    for (size_t i = 0; i < opened.size(); ++i) {
        const int n = listed.bytes[i];
        // A set whose check could not even start is not read unchecked either.
        const bool answered = opened[i].outcome == ChildCheck::Passed && !opened[i].bytes.empty();
        if (answered && !(opened[i].bytes.front() & kMissingSet)) {
            readable->push_back(n);
        } else {
            leftOut->push_back(n);
            if (answered) missing->push_back(n);
            if (opened[i].outcome == ChildCheck::NotRun) unchecked->push_back(n);
        }
    }
    return TablesChecked::Done;
}

}  // namespace

CDvdDisc::~CDvdDisc()
{
    if (m_reader) DVDClose(m_reader);
}

namespace {
std::atomic<unsigned> g_reads{0};
}

unsigned CDvdDisc::ReadCount()
{
    return g_reads.load();
}

std::shared_ptr<CDvdDisc> CDvdDisc::Open(const std::string& given, std::string* error)
{
    ++g_reads;
    std::error_code ec;
    // A disc chosen by one of its IFO files is read from the folder it lies in.
    std::string path = given;
    const std::filesystem::path p(given);
    std::string ext = p.extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if ((ext == ".IFO" || ext == ".BUP") && std::filesystem::is_regular_file(p, ec)) path = p.parent_path().string();
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        if (error) *error = EngineTextUtf8(text::kNoSuchFile);
        return nullptr;
    }
    std::vector<int> readable, leftOut, missing, unchecked;
    switch (CheckTables(path, &readable, &leftOut, &missing, &unchecked)) {
    case TablesChecked::Done:
        break;
    case TablesChecked::Damaged:
        if (error) *error = EngineTextUtf8(text::kDamagedDiscTables);
        return nullptr;
    case TablesChecked::NotChecked:
        if (error) *error = EngineTextUtf8(text::kDiscTablesNotChecked);
        return nullptr;
    }
    std::shared_ptr<CDvdDisc> disc(new CDvdDisc());
    disc->m_readableSets = std::move(readable);
    disc->m_leftOutSets = std::move(leftOut);
    disc->m_missingSets = std::move(missing);
    disc->m_uncheckedSets = std::move(unchecked);
    disc->m_path = path;
    disc->m_reader = DVDOpen2(nullptr, &kQuietLogger, path.c_str());
    if (!disc->m_reader) {
        if (error) *error = EngineTextUtf8(text::kNotADvd);
        return nullptr;
    }
    if (!disc->ReadTitles(error)) return nullptr;
    return disc;
}

bool CDvdDisc::ReadTitles(std::string* error)
{
    IfoPtr vmg(ifoOpen(m_reader, 0));
    if (!vmg || !vmg->tt_srpt) {
        if (error) *error = EngineTextUtf8(text::kNoTitleTable);
        return false;
    }
    const tt_srpt_t* srpt = vmg->tt_srpt;
    // Only the sets the child process read without harm (see CheckTables).
    const std::vector<int>& checked = m_readableSets;
    for (int i = 0; srpt->title && i < srpt->nr_of_srpts; ++i) {
        const title_info_t& ti = srpt->title[i];
        if (std::find(checked.begin(), checked.end(), int{ti.title_set_nr}) == checked.end()) continue;
        IfoPtr vts(ifoOpen(m_reader, ti.title_set_nr));
        if (!vts || !vts->vtsi_mat) continue;
        const pgc_t* pgc = TitlePgc(vts.get(), ti.vts_ttn);
        if (!pgc || !pgc->cell_playback) continue;
        DvdTitleInfo t;
        t.number = i + 1;
        t.titleSet = ti.title_set_nr;
        t.duration = TimeSeconds(pgc->playback_time);
        ReadPicture(vts.get(), t);
        for (int c = 0; c < pgc->nr_of_cells; ++c) {
            const cell_playback_t& cell = pgc->cell_playback[c];
            // Of an angle block only the first angle plays.
            if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL) continue;
            if (cell.last_sector < cell.first_sector) continue;
            t.cells.push_back({cell.first_sector, cell.last_sector});
        }
        if (!t.cells.empty()) m_titles.push_back(std::move(t));
    }
    if (m_titles.empty()) {
        if (error) *error = EngineTextUtf8(text::kNoPlayableTitle);
        return false;
    }
    return true;
}

void SetDvdCheckProgram(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_checkLock);
    g_check.program = path;
    g_check.missingSaid = false;  // said of the program named before
}

void SetDvdCheckTime(std::chrono::milliseconds time)
{
    std::lock_guard<std::mutex> lock(g_checkLock);
    g_check.time = time;
}

std::string MakeDvdTitlePath(const std::string& disc, int title)
{
    return MakeDiscTitlePath(disc, title);
}

bool ParseDvdTitlePath(const std::string& path, std::string* disc, int* title)
{
    return ParseDiscTitlePath(path, disc, title);
}

}  // namespace mediaeng
