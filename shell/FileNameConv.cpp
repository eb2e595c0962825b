#include "shell/FileNameConv.h"
#include "platform/TextConv.h"
#include <cstring>
#include <cwchar>
#include <string>

namespace {
// wxMBConv's contract: with no length the input ends at its NUL, which the
// output then holds too; no room in dst is a failure, no dst asks the size.
template <class Out>
size_t Deliver(const Out& converted, typename Out::value_type* dst, size_t dstLen)
{
    if (dst) {
        if (converted.size() > dstLen) return wxCONV_FAILED;
        std::memcpy(dst, converted.data(), converted.size() * sizeof(typename Out::value_type));
    }
    return converted.size();
}
}  // namespace

size_t CFileNameConv::ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const
{
    if (!src) return wxCONV_FAILED;
    const size_t n = srcLen == wxNO_LEN ? std::strlen(src) + 1 : srcLen;
    return Deliver(Utf8ToWide(std::string_view(src, n)), dst, dstLen);
}

size_t CFileNameConv::FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const
{
    if (!src) return wxCONV_FAILED;
    const size_t n = srcLen == wxNO_LEN ? std::wcslen(src) + 1 : srcLen;
    return Deliver(WideToUtf8(std::wstring_view(src, n)), dst, dstLen);
}

void UseProgramFileNameConv()
{
    static CFileNameConv conv;
    wxConvFileName = &conv;
}
