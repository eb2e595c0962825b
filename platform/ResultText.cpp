/*
 * Turns an HRESULT into a short sentence for the user. The code is looked up in kCauses, the text
 * is loaded from the resource library by its id, and the table's own English text is used when the
 * resource is empty. Codes outside the table get the general text and their number.
 */
#include "platform/ResultText.h"
#include "platform/ResourceLibrary.h"
#include <cwchar>
#include <iterator>

namespace {
// One row of the table; several codes share one text id, and the lookup stops at the first row
// whose code matches.
struct Cause {
    HRESULT code;
    uint32_t textId;
    const wchar_t* text;
};

// The codes that reach the user's lines; texts 7220 on in the resource library.
constexpr Cause kCauses[] = {
    {E_FAIL, 7220, L"the operation failed"},
    {E_INVALIDARG, 7221, L"a setting is not valid"},
    {E_OUTOFMEMORY, 7222, L"there is not enough memory"},
    {E_ACCESSDENIED, 7223, L"access is denied"},
    {E_NOTIMPL, 7224, L"this is not supported"},
    {E_ABORT, 7225, L"it was cancelled"},
    {E_POINTER, 7226, L"an internal error occurred"},
    {E_UNEXPECTED, 7226, L"an internal error occurred"},
    {E_NOINTERFACE, 7226, L"an internal error occurred"},
    {REGDB_E_CLASSNOTREG, 7227, L"a part of the program is missing"},
    {static_cast<HRESULT>(0x80070002u), 7228, L"the file does not exist"},
    {static_cast<HRESULT>(0x80070003u), 7229, L"the folder does not exist"},
    {CLASS_E_NOAGGREGATION, 7226, L"an internal error occurred"},
    {static_cast<HRESULT>(0x80070006u), 7226, L"an internal error occurred"},
    {static_cast<HRESULT>(0x80070020u), 7231, L"another program is using the file"},
    {static_cast<HRESULT>(0x80070050u), 7232, L"the file exists already"},
    {static_cast<HRESULT>(0x80070070u), 7233, L"the disk is full"},
    {static_cast<HRESULT>(0x8007007Bu), 7234, L"the name is not valid"},
    {static_cast<HRESULT>(0x80070015u), 7235, L"the drive is not ready"},
};
}  // namespace

std::wstring ResultText(HRESULT hr)
{
    // These two values hold for any code not in the table; no row uses id 7230.
    uint32_t id = 7230;
    const wchar_t* fallback = L"an unknown error occurred";
    for (const Cause& c : kCauses)
        if (c.code == hr) {
            id = c.textId;
            fallback = c.text;
            break;
        }
    std::wstring text = LoadResString(id);
    // A listed code whose resource string is missing or empty still gets a text, the one from its
    // row.
    if (text.empty()) text = fallback;
    // A code without words of its own keeps its number, for a report of the fault.
    if (id == 7230) {
        wchar_t code[16];
        // The cast to unsigned prints a negative HRESULT as its bit pattern in eight hex digits.
        // For example, 0x12345678 adds " (code 12345678)". Sixteen characters leave room for the
        // digits and the terminator.
        std::swprintf(code, 16, L"%08X", static_cast<unsigned>(hr));
        text += L" (code " + std::wstring(code) + L")";
    }
    return text;
}
