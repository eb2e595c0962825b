/*
 * Maps toolbar keys onto a focus mark over the button list. SetButtons stores commands and key
 * tips and resets the mark; KeepMarkOnEnabled and Key move the mark through Step, which walks
 * round the list to the next enabled button. Key returns whether the key was the bar's and which
 * command, if any, is pressed.
 */
#include "controls/toolbar/ToolbarKeys.h"
#include "controls/toolbar/KeyTipLetters.h"
#include <algorithm>

namespace {

bool IsEnabled(const std::vector<bool>& enabled, size_t i)
{
    // A flag list shorter than the button list counts the missing buttons as disabled.
    return i < enabled.size() && enabled[i];
}

}  // namespace

void CToolbarKeys::SetButtons(std::vector<int> commands, const std::vector<std::wstring>& labels)
{
    m_commands = std::move(commands);
    std::vector<std::wstring> texts(labels);
    // Labels are padded or cut to one per command, so a tip's index is its button's index.
    texts.resize(m_commands.size());
    m_tips = KM::ChooseKeyTips(texts);
    m_mark = 0;
}

int CToolbarKeys::Step(size_t at, bool forward, const std::vector<bool>& enabled) const
{
    const size_t count = m_commands.size();
    for (size_t n = 1; n <= count; ++n) {
        // Going backward adds count first, so the index never goes below zero: count 4, at 0, n 1
        // gives (0+4-1)%4 = 3.
        const size_t i = forward ? (at + n) % count : (at + count - n % count) % count;
        if (IsEnabled(enabled, i))
            return static_cast<int>(i);
    }
    return -1;
}

void CToolbarKeys::KeepMarkOnEnabled(const std::vector<bool>& enabled)
{
    if (m_commands.empty() || IsEnabled(enabled, m_mark))
        return;
    if (const int next = Step(m_mark, true, enabled); next >= 0)
        m_mark = static_cast<size_t>(next);
}

ToolbarKeyAction CToolbarKeys::Key(ToolbarKey key, const std::vector<bool>& enabled, wchar_t ch)
{
    if (m_commands.empty() || key == ToolbarKey::Other)
        return {};
    const size_t count = m_commands.size();
    int to = -1;
    switch (key) {
    case ToolbarKey::Previous: to = Step(m_mark, false, enabled); break;
    case ToolbarKey::Next: to = Step(m_mark, true, enabled); break;
    // Stepping forward from the last button reaches the first enabled one, counting from index 0;
    // Last does the same backward from index 0.
    case ToolbarKey::First: to = Step(count - 1, true, enabled); break;
    case ToolbarKey::Last: to = Step(0, false, enabled); break;
    case ToolbarKey::Press:
        // Press on a disabled mark is still the bar's, but presses nothing.
        return {true, IsEnabled(enabled, m_mark) ? MarkCommand() : 0};
    case ToolbarKey::Char: {
        const auto it = std::find(m_tips.begin(), m_tips.end(), KM::KeyTipOf(ch));
        if (it == m_tips.end())
            return {};
        const size_t i = static_cast<size_t>(it - m_tips.begin());
        if (!IsEnabled(enabled, i))
            return {true, 0};  // a disabled button's tip does nothing, but is still the bar's
        m_mark = i;
        return {true, m_commands[i]};
    }
    case ToolbarKey::Other: break;
    }
    if (to >= 0)
        m_mark = static_cast<size_t>(to);
    return {true, 0};
}
