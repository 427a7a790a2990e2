// The numbers of the interactive keyboard: where the finger starts to carry the bottom bar,
// how far it may carry it, the frames on the way and how long a let-go panel takes to close.
#include <gtest/gtest.h>

#include "chat/ChatKeyboardPan.h"

namespace {

ChatFramesInput phonePortrait() {
    ChatFramesInput in;
    in.view = {320, 416};
    in.screenLongSide = 480;
    return in;
}

}  // namespace

TEST(ChatKeyboardPan, TheFingerCarriesTheBarOnlyPastTheThresholdAndNoFurtherThanTheKeyboard) {
    // Phone in portrait, a 216-point keyboard: the threshold is 9 points under the bar's top.
    const double T = chat_pan::threshold(416, 216, 0);
    EXPECT_EQ(T, 159);
    const double limit = chat_pan::limit(false, false, 0, 0);
    const struct {
        double finger, carried;
    } cases[] = {{100, 0}, {159, 0}, {160, 1}, {259, 100}, {375, 216}, {900, 216}};
    for (const auto& c : cases) EXPECT_EQ(chat_pan::carried(c.finger, T, limit), c.carried) << c.finger;
    EXPECT_EQ(chat_pan::limit(false, true, 0, 12), 174);
    EXPECT_EQ(chat_pan::limit(true, true, 352, 0), 352);
    // No keyboard view: its height counts as nothing.
    EXPECT_EQ(chat_pan::threshold(416, 0, 0), 375);
}

TEST(ChatKeyboardPan, CarriedFramesAreTheRestingOnesMovedDown) {
    ChatFramesInput in = phonePortrait();
    // Carried by 100 the keyboard's bar stands at 250 where it rests at 150; the table grows.
    auto f = chat_pan::frames(in, true, 100, 221);
    EXPECT_EQ(f.downView, (ui::Rect{0, 250, 320, 50}));
    EXPECT_EQ(f.chatTable, (ui::Rect{0, 0, 320, 250}));
    EXPECT_EQ(f.attachView, (ui::Rect{0, 511, 320, 221}));  // the closed panel, moved down too
    // The open panel goes down with the bar and keeps its height.
    f = chat_pan::frames(in, false, 40, 221);
    EXPECT_EQ(f.attachView, (ui::Rect{0, 235, 320, 221}));
    EXPECT_EQ(f.downView.y(), 190);
    // Carried by nothing: the frames the screen rests in with the keyboard up.
    in.keyboardUp = true;
    const ChatFrames resting = chatFrames(in);
    f = chat_pan::frames(in, true, 0, 221);
    EXPECT_EQ(f.downView, resting.downView);
    EXPECT_EQ(f.chatTable, resting.chatTable);
    // A two-line input and extra keyboard height in landscape.
    ChatFramesInput land;
    land.landscape = true;
    land.view = {480, 268};
    land.inputHeight = 52;
    land.exSpace = 10;
    f = chat_pan::frames(land, true, 30, 167);
    EXPECT_EQ(f.downView, (ui::Rect{0, 30 + 56 - 10 - 18, 480, 68}));
    EXPECT_EQ(f.chatTable.height(), 30 + 56 - 10 - 18);
    EXPECT_EQ(f.attachView.y(), 293);
}

TEST(ChatKeyboardPan, ALetGoPanelClosesOverWhatIsLeftOfItsWayUnlessItWasNotMoved) {
    const ChatFramesInput in = phonePortrait();
    EXPECT_FALSE(chat_pan::panelCloseFraction(false, false, 195, in));
    EXPECT_DOUBLE_EQ(*chat_pan::panelCloseFraction(false, false, 305, in), 175.0 / 221);
    ChatFramesInput land = in;
    land.landscape = true;
    land.view = {480, 268};
    EXPECT_FALSE(chat_pan::panelCloseFraction(false, true, 101, land));
    EXPECT_DOUBLE_EQ(*chat_pan::panelCloseFraction(false, true, 153, land), 1.0);
    // The tablet's panel rests at V - kb - 5 with kb + 5 of height.
    ChatFramesInput tablet;
    tablet.tablet = true;
    tablet.view = {480, 960};
    tablet.keyboardP = 264;
    EXPECT_FALSE(chat_pan::panelCloseFraction(true, false, 960 - 269, tablet));
    EXPECT_DOUBLE_EQ(*chat_pan::panelCloseFraction(true, false, 960 - 269 + 100, tablet), 169.0 / 269);
    EXPECT_DOUBLE_EQ(*chat_pan::panelCloseFraction(true, false, 2000, tablet), 0.0);
}
