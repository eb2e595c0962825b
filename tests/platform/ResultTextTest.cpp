// Result codes reach the user in words: each known code has its own cause,
// never a bare number; only a code without words keeps its number.
#include "platform/ResultText.h"
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(ResultText, KnownCodesReadAsTheirCauseWithoutANumber)
{
    const HRESULT known[] = {E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, E_ACCESSDENIED, E_NOTIMPL, E_ABORT,
                             E_POINTER, E_UNEXPECTED, REGDB_E_CLASSNOTREG, CLASS_E_NOAGGREGATION,
                             static_cast<HRESULT>(0x80070002u), static_cast<HRESULT>(0x80070003u),
                             static_cast<HRESULT>(0x80070020u), static_cast<HRESULT>(0x80070070u)};
    const std::wstring unknown = ResultText(static_cast<HRESULT>(0x8123ABCDu));
    std::set<std::wstring> texts;
    for (HRESULT hr : known) {
        const std::wstring text = ResultText(hr);
        EXPECT_FALSE(text.empty()) << std::hex << hr;
        EXPECT_EQ(text.find(L"0x"), std::wstring::npos) << std::hex << hr;
        EXPECT_EQ(text.find(L"8007"), std::wstring::npos) << std::hex << hr;
        EXPECT_NE(text, unknown) << std::hex << hr;
        texts.insert(text);
    }
    EXPECT_GE(texts.size(), 10u);  // a few internal faults share their words
    // A code without words keeps its number, for a report of the fault.
    EXPECT_NE(unknown.find(L"8123ABCD"), std::wstring::npos);
}

}  // namespace
