/*
 * Turns a source path and the naming settings into an output path no other output of the run
 * takes. MakeName expands the pattern and splits off the extension and the text after the source's
 * name. It applies letter case and web-safe rules, then finds the name's base in m_bases, keyed by
 * the number-less path. Give counts up from that base's next number until a candidate is neither a
 * run file, the source itself nor, without overwrite, an existing file, and records it in m_taken.
 * Renumber continues the same base for a name found taken at placing time. One mutex covers the
 * counters and both maps.
 */
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/core/EngineTexts.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <climits>
#include <cwctype>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

std::wstring ApplyCase(const std::wstring& text, int letterCase)
{
    // Only the lower and upper settings change the text; any other value leaves it as it is.
    if (letterCase == kCaseLower) return ToLowerText(text);
    if (letterCase == kCaseUpper) return ToUpperText(text);
    return text;
}

std::wstring StampOf(std::time_t t)
{
    std::tm tm{};
    // localtime_r fills a tm owned by the caller, so namers on several threads share no static
    // storage; the time is local time.
    localtime_r(&t, &tm);
    wchar_t buf[32];
    // The stamp is always 15 characters, well within the 32-character buffer.
    std::wcsftime(buf, 32, L"%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Characters a file name on this system cannot hold.
std::wstring NoSeparators(std::wstring name)
{
    // Turns separators and NUL into underscores, so a token's text cannot add path levels or end
    // the name early.
    for (wchar_t& c : name)
        if (c == L'/' || c == L'\\' || c == 0) c = L'_';
    return name;
}

}  // namespace

COutputNamer::COutputNamer(const CNamingSettings& settings, const std::wstring& formatExtension, std::time_t runStart,
                           CFileSet keepOut)
    : m_settings(settings), m_dupFormat(settings.duplicateFormat), m_extension(formatExtension),
      m_stamp(StampOf(runStart)), m_nextNumber(settings.numericStart), m_taken(std::move(keepOut))
{
    std::wstring test;
    // Tries the duplicate format once; a malformed one is replaced by "%02d", and MakeName reports
    // the replacement by comparing it with the setting.
    if (!FormatNumber(m_dupFormat, 1, test)) m_dupFormat = L"%02d";
}

bool COutputNamer::FormatNumber(const std::wstring& pattern, long long value, std::wstring& out)
{
    // Only the first percent sign is a placeholder; the text before it and after the 'd' is kept
    // as written.
    const size_t pct = pattern.find(L'%');
    if (pct == std::wstring::npos) return false;
    size_t i = pct + 1;
    bool zero = false;
    if (i < pattern.size() && pattern[i] == L'0') zero = true, ++i;
    int width = 0;
    while (i < pattern.size() && std::iswdigit(pattern[i]) && width < 100) width = width * 10 + (pattern[i++] - L'0');
    if (i >= pattern.size() || pattern[i] != L'd' || width > 20) return false;
    const std::wstring rest = pattern.substr(i + 1);
    // A second percent sign after the placeholder makes the pattern invalid.
    if (rest.find(L'%') != std::wstring::npos) return false;
    // Pads the magnitude and then places the sign. For "%04d" and -7: "7" becomes "007", then
    // "-007". For "%4d" and -7: "  7" becomes "  -7", the sign going before the first digit.
    std::wstring digits = std::to_wstring(value < 0 ? -value : value);
    const size_t sign = value < 0 ? 1 : 0;
    if (digits.size() + sign < size_t(width))
        digits.insert(0, size_t(width) - digits.size() - sign, zero ? L'0' : L' ');
    if (sign) digits.insert(zero ? 0 : digits.find_first_not_of(L' '), 1, L'-');
    out = pattern.substr(0, pct) + digits + rest;
    return true;
}

std::wstring COutputNamer::MakeWebSafe(const std::wstring& name)
{
    // to[k] relies on the two strings lining up letter for letter.
    static const std::wstring from = L"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿÑñÇç";
    static const std::wstring to = L"AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOOooooooUUUUuuuuYyyNnCc";
    std::wstring out;
    for (wchar_t c : name) {
        const size_t k = from.find(c);
        if (k != std::wstring::npos) c = to[k];
        // ß becomes two letters, so it cannot sit in the one-to-one table.
        if (c == L'ß') {
            out += L"ss";
            continue;
        }
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                        c == L'.' || c == L'-' || c == L'_';
        if (!ok) c = L'_';
        // Runs of replaced characters collapse into one underscore: "a  b!" gives "a_b_".
        if (c == L'_' && !out.empty() && out.back() == L'_') continue;
        out += c;
    }
    return out;
}

std::wstring COutputNamer::ExpandPattern(const fs::path& source, int index, long long number, size_t* stemEnd) const
{
    *stemEnd = std::wstring::npos;
    // A new name is valid UTF-8 whatever bytes the source's name holds.
    const std::wstring stem = ReadableText(Utf8ToWide(source.stem().string()));
    const std::wstring folder = ReadableText(Utf8ToWide(source.parent_path().filename().string()));
    std::wstring numberText;
    // An invalid numeric format falls back to "%02d"; MakeName warns about it separately.
    if (!FormatNumber(m_settings.numericFormat, number, numberText)) FormatNumber(L"%02d", number, numberText);

    const std::wstring& p = m_settings.pattern;
    // The last dot of the pattern decides whether a "*" stands for the source name or for the
    // extension.
    const size_t lastDot = p.rfind(L'.');
    std::wstring out;
    for (size_t i = 0; i < p.size(); ++i) {
        const wchar_t c = p[i];
        if (c == L'*') {
            const bool isExtension = lastDot != std::wstring::npos && i > lastDot;
            // Pattern "*_%n.*" with source "clip.mov", extension "mp4", format "%02d" and number
            // 1: the first "*" gives "clip" (stemEnd 4), "%n" gives "01", and the last "*" gives
            // "mp4", so the result is "clip_01.mp4".
            out += isExtension ? m_extension : stem;
            if (!isExtension) *stemEnd = out.size();
            continue;
        }
        // A lone percent sign at the end of the pattern is kept literally.
        if (c != L'%' || i + 1 >= p.size()) {
            out += c;
            continue;
        }
        switch (p[++i]) {
        case L'f': out += stem, *stemEnd = out.size(); break;
        case L'e': out += m_extension; break;
        case L'n': out += numberText; break;
        case L'i': out += std::to_wstring(index + 1); break;
        case L'u': out += m_stamp; break;
        case L'p': out += folder; break;
        case L'%': out += L'%'; break;
        // An unknown token is kept as written, percent sign included.
        default: out += L'%'; out += p[i]; break;
        }
    }
    return NoSeparators(out);
}

fs::path COutputNamer::DestinationFor(const fs::path& source) const
{
    // An empty destination setting places each output beside its source.
    if (m_settings.destinationFolder.empty()) return source.parent_path();
    return fs::path(WideToUtf8(m_settings.destinationFolder));
}

bool COutputNamer::IsTaken(const CFileId& candidate, const CFileId* own) const
{
    // Another file of the run may not have been read yet, or be read right now.
    if (m_taken.Contains(candidate) || (own && own->SameFile(candidate))) return true;
    // Run files and the source block a name whatever the overwrite setting says; an existing file
    // blocks it only when overwrite is off.
    return !m_settings.overwrite && candidate.exists;
}

fs::path COutputNamer::Compose(const CBase& base, long long n) const
{
    std::string tail;
    // Builds name, then after, then "_" with the duplicate number, then "." with the extension; n
    // of 0 adds no number. With "%02d" and n 3 the tail starts "_03".
    if (n > 0) {
        std::wstring number;
        FormatNumber(m_dupFormat, n, number);
        tail = WideToUtf8(L"_" + number);
    }
    if (!base.ext.empty()) {
        tail += '.';
        tail += PathFromWide(base.ext).string();
    }
    // The source's name is cut first: what the pattern adds after it (a
    // part's number) stays while it leaves the name some room.
    std::string name = PathFromWide(base.name).string();
    // The text after the source's name joins the protected tail only while the whole tail stays
    // under NAME_MAX; otherwise it is appended to the name and is cut along with it.
    if (const std::string after = base.after.empty() ? "" : PathFromWide(base.after).string();
        after.size() + tail.size() < NAME_MAX)
        tail.insert(0, after);
    else
        name += after;
    // The name gets the bytes the tail leaves: a tail of ".mp4" leaves 251 of 255. CutUtf8 is
    // given that room.
    const size_t room = NAME_MAX > tail.size() ? NAME_MAX - tail.size() : 0;
    return base.folder / (CutUtf8(name, room) + tail);
}

fs::path COutputNamer::Give(CBase& base, const CFileId* own)
{
    fs::path candidate = Compose(base, base.next);
    // Starts at base.next, so each request for a base skips the numbers already given; the search
    // stops at a million.
    for (; base.next < 1000000; candidate = Compose(base, ++base.next)) {
        const CFileId id = CFileId::Of(candidate);
        if (!IsTaken(id, own)) {
            m_taken.Add(id);
            break;
        }
    }
    // Moves past the number just tried, so the base's next request starts after it.
    ++base.next;
    return candidate;
}

fs::path COutputNamer::MakeName(const fs::path& source, int index, std::wstring* warning)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The number is read and advanced under the lock, so each call gets its own value in call
    // order.
    const long long number = m_nextNumber;
    m_nextNumber += m_settings.numericIncrement;
    std::wstring unused;
    if (warning && !FormatNumber(m_settings.numericFormat, 0, unused))
        *warning = EngineText(text::kBadNumberFormat, m_settings.numericFormat);
    // Only fills the warning when the number-format check left it empty, so at most one warning is
    // given per call.
    if (warning && warning->empty() && m_dupFormat != m_settings.duplicateFormat)
        *warning = EngineText(text::kBadDuplicateFormat, m_settings.duplicateFormat);

    size_t stemEnd = 0;
    std::wstring name = ExpandPattern(source, index, number, &stemEnd);
    std::wstring ext;
    const size_t dot = name.rfind(L'.');
    // dot > 0 keeps a leading dot, as in ".hidden", as part of the name.
    if (dot != std::wstring::npos && dot > 0) {
        ext = name.substr(dot + 1);
        name.erase(dot);
    }
    // The format's extension is used when the settings force it or when the expanded name had
    // none.
    if (m_settings.useFormatExtension || ext.empty()) ext = m_extension;
    // A name that is empty, or would stand for a folder itself, falls back to the source's stem.
    if (name.empty() || name == L"." || name == L"..") name = ReadableText(Utf8ToWide(source.stem().string()));
    // For "clip_part2" with stemEnd 4, after is "_part2" and name is "clip"; stemEnd npos leaves
    // after empty.
    std::wstring after = stemEnd < name.size() ? name.substr(stemEnd) : std::wstring();
    name.erase(name.size() - after.size());
    name = ApplyCase(name, m_settings.nameCase);
    after = ApplyCase(after, m_settings.nameCase);
    ext = ApplyCase(ext, m_settings.extensionCase);
    if (m_settings.webSafe) {
        name = MakeWebSafe(name);
        after = MakeWebSafe(after);
        // One underscore where the two parts meet, as in a name made whole.
        if (!name.empty() && name.back() == L'_' && !after.empty() && after.front() == L'_') after.erase(0, 1);
        ext = MakeWebSafe(ext);
    }

    std::error_code ec;
    // Appending "" and taking parent_path drops any trailing separator, so "/out/" and "/out" give
    // one folder and one base.
    CBase fresh{(fs::absolute(DestinationFor(source), ec) / "").lexically_normal().parent_path(), name, ext, 0,
                after};
    const fs::path bare = Compose(fresh, 0);
    const std::string key = bare.string();
    // try_emplace keeps an existing base and its counter; fresh is dropped when the key exists.
    CBase& base = m_bases.try_emplace(key, std::move(fresh)).first->second;
    const CFileId own = CFileId::Of(source);
    const fs::path given = Give(base, &own);
    // Lets Renumber find the base of a name this namer gave.
    m_baseOfName[given.string()] = key;
    return given;
}

fs::path COutputNamer::Renumber(const fs::path& taken)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto known = m_baseOfName.find(taken.string());
    // A path this namer never gave starts a base of its own, keyed by that path.
    const std::string key = known != m_baseOfName.end() ? known->second : taken.string();
    auto [at, added] = m_bases.try_emplace(key);
    CBase& base = at->second;
    if (added) {
        std::wstring ext = WideExtension(taken);
        if (!ext.empty()) ext.erase(0, 1);
        // next starts at 1 because the bare name is already taken; the extension loses its leading
        // dot since Compose adds one.
        base = CBase{taken.parent_path(), WideStem(taken), ext, 1, {}};
    }
    const fs::path given = Give(base, nullptr);
    m_baseOfName[given.string()] = key;
    return given;
}

}  // namespace mediaeng::job
