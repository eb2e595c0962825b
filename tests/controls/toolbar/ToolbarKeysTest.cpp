// A toolbar's keys without windows: the focus mark walks the buttons that can
// be pressed, Enter presses the marked one, a key tip presses its own.
#include "controls/toolbar/ToolbarKeys.h"
#include <gtest/gtest.h>

namespace {

// Five buttons, the second and the fourth disabled.
CToolbarKeys FiveButtons()
{
    CToolbarKeys keys;
    // Texts pair with ids by position, and each tip is a letter of its text not yet taken: "Stop"
    // finds S taken by "Set the start", so it gets T.
    keys.SetButtons({10, 20, 30, 40, 50}, {L"Add a range", L"Set the start", L"Set the end", L"Zoom in", L"Stop"});
    return keys;
}
// Indexed by button position, not id: buttons 20 and 40 cannot be pressed.
const std::vector<bool> kEnabled = {true, false, true, false, true};

TEST(ToolbarKeys, EveryButtonGetsATipOfItsOwnFromItsText)
{
    const CToolbarKeys keys = FiveButtons();
    EXPECT_EQ(keys.Tip(0), L"A");
    EXPECT_EQ(keys.Tip(1), L"S");
    EXPECT_EQ(keys.Tip(2), L"E") << "the end's first letter is taken by the start";
    EXPECT_EQ(keys.Tip(3), L"Z");
    EXPECT_EQ(keys.Tip(4), L"T");
}

TEST(ToolbarKeys, TheMarkWalksOnlyTheButtonsThatCanBePressedRoundTheEnds)
{
    // The steps run in order on one object, each starting where the previous left the mark, which
    // begins at 0.
    const struct {
        const char* what;
        ToolbarKey key;
        size_t mark;  // afterwards
    } steps[] = {
        {"Next over a disabled button", ToolbarKey::Next, 2},
        {"Next again", ToolbarKey::Next, 4},
        {"Next round the end", ToolbarKey::Next, 0},
        {"Previous round the start", ToolbarKey::Previous, 4},
        {"Previous over a disabled button", ToolbarKey::Previous, 2},
        {"First", ToolbarKey::First, 0},
        {"Last", ToolbarKey::Last, 4},
    };
    CToolbarKeys keys = FiveButtons();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const ToolbarKeyAction action = keys.Key(s.key, kEnabled);
        EXPECT_TRUE(action.handled);
        // A press of 0 means no button was pressed; moving the mark presses nothing.
        EXPECT_EQ(action.press, 0);
        EXPECT_EQ(keys.Mark(), s.mark);
    }
}

TEST(ToolbarKeys, EnterPressesTheMarkedButtonAndATipItsOwn)
{
    CToolbarKeys keys = FiveButtons();
    // The mark goes from 0 over disabled 1 to 2, so Press gives id 30.
    keys.Key(ToolbarKey::Next, kEnabled);
    EXPECT_EQ(keys.Key(ToolbarKey::Press, kEnabled).press, 30);

    // Lower-case 't' matches tip "T" of button 50 at position 4.
    const ToolbarKeyAction tip = keys.Key(ToolbarKey::Char, kEnabled, L't');
    EXPECT_TRUE(tip.handled);
    EXPECT_EQ(tip.press, 50) << "a tip is typed in either case";
    EXPECT_EQ(keys.Mark(), 4u) << "the pressed button takes the mark";

    // 's' is the tip of disabled button 20: handled, yet nothing pressed.
    const ToolbarKeyAction disabled = keys.Key(ToolbarKey::Char, kEnabled, L's');
    EXPECT_TRUE(disabled.handled);
    EXPECT_EQ(disabled.press, 0) << "a disabled button's tip presses nothing";
    EXPECT_FALSE(keys.Key(ToolbarKey::Char, kEnabled, L'q').handled) << "no button has that tip";
}

TEST(ToolbarKeys, AMarkOnAButtonThatBecameDisabledMovesOn)
{
    CToolbarKeys keys = FiveButtons();
    // The mark at 0 is now disabled; it moves to the first enabled position, 2.
    keys.KeepMarkOnEnabled({false, false, true, true, true});
    EXPECT_EQ(keys.Mark(), 2u);
    EXPECT_EQ(keys.Key(ToolbarKey::Press, {false, false, false, true, true}).press, 0)
        << "a marked button that cannot be pressed is not pressed";
    // A default-constructed object has no buttons, so an empty enabled list fits it.
    CToolbarKeys none;
    EXPECT_FALSE(none.Key(ToolbarKey::Next, {}).handled) << "a bar without buttons takes no key";
}

}  // namespace
