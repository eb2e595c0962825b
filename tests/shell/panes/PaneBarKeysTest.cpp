// The pane bar's keys: the mark moves round the buttons, starts on the
// checked one, follows a new set, and Enter or Space presses what it is on.
#include "shell/panes/EditPaneTable.h"
#include "shell/panes/PaneBarKeys.h"
#include <gtest/gtest.h>

namespace {

// The mark's moves run over the six buttons of the full bar, and only Press gives a command to
// press.
TEST(PaneBarKeysTest, ArrowsGoRoundTheButtonsAndPressTheMarkedOne)
{
    const std::vector<int> all = BarCommands(kBarAll);
    ASSERT_EQ(all.size(), 6u);
    CPaneBarKeys keys;
    // The second argument is the checked command, so the mark starts at index 2.
    keys.SetCommands(all, all[2]);
    EXPECT_EQ(keys.FocusCommand(), all[2]) << "the mark starts on the checked button";

    // Each step is a key, the index the mark should be on after it, and whether the key presses.
    // From 2: Next goes to 3, Press presses all[3], Last goes to 5, Next wraps to 0, Previous
    // wraps to 5, First goes to 0, Previous wraps to 5, Press presses all[5].
    const struct {
        PaneBarKey key;
        size_t focus;
        bool pressed;
    } steps[] = {
        {PaneBarKey::Next, 3, false},     {PaneBarKey::Press, 3, true}, {PaneBarKey::Last, 5, false},
        {PaneBarKey::Next, 0, false},     {PaneBarKey::Previous, 5, false}, {PaneBarKey::First, 0, false},
        {PaneBarKey::Previous, 5, false}, {PaneBarKey::Press, 5, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const PaneBarKeyAction a = keys.Key(steps[i].key);
        EXPECT_TRUE(a.handled);
        EXPECT_EQ(keys.Focus(), steps[i].focus);
        // press holds the pressed command, or 0 when the key only moved the mark.
        EXPECT_EQ(a.press, steps[i].pressed ? all[steps[i].focus] : 0);
    }
    EXPECT_FALSE(keys.Key(PaneBarKey::Other).handled) << "other keys go on to the window";
}

TEST(PaneBarKeysTest, TheMarkFollowsTheCheckedButtonAndANewSet)
{
    const std::vector<int> all = BarCommands(kBarAll);
    const std::vector<int> audio = BarCommands(kBarAudio);
    CPaneBarKeys keys;
    // 0 matches no button, so the mark falls to index 0.
    keys.SetCommands(all, 0);
    EXPECT_EQ(keys.Focus(), 0u) << "nothing checked: the first button";
    keys.MarkCommand(all[4]);
    EXPECT_EQ(keys.FocusCommand(), all[4]) << "a click moves the mark";
    // Changing the set drops the mark set by the click and starts from the checked button of the
    // new set.
    keys.SetCommands(audio, audio[1]);
    EXPECT_EQ(keys.FocusCommand(), audio[1]) << "a new set: the checked button";
    keys.SetCommands(audio, all[2]);
    EXPECT_EQ(keys.Focus(), 0u) << "a checked pane the set lacks: the first button";

    // A default-made bar has no commands at all.
    CPaneBarKeys none;
    EXPECT_FALSE(none.Key(PaneBarKey::Press).handled) << "an empty bar takes no keys";
}

TEST(PaneBarKeysTest, CtrlDigitsNameTheButtonsTopDown)
{
    const std::vector<int> image = BarCommands(kBarImage);
    // Digit d names the button at index d - 1, counted from the top.
    for (int digit = 1; digit <= static_cast<int>(image.size()); ++digit)
        EXPECT_EQ(CPaneBarKeys::ByDigit(image, digit), image[static_cast<size_t>(digit - 1)]);
    // 0 and one past the last button both name nothing, so they give 0.
    EXPECT_EQ(CPaneBarKeys::ByDigit(image, 0), 0);
    EXPECT_EQ(CPaneBarKeys::ByDigit(image, static_cast<int>(image.size()) + 1), 0) << "no sixth image pane";
}

}  // namespace
