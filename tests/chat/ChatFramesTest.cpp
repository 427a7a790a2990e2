#include <gtest/gtest.h>

#include "chat/ChatFrames.h"

namespace {

struct Case {
    const char* name;
    ChatFramesInput in;
    ui::Rect downView, chatTable, attachView;
};

ChatFramesInput phone(bool landscape, bool panel, bool keyboard, double h = 34, double ex = 0) {
    ChatFramesInput in;
    in.landscape = landscape;
    in.panelOpen = panel;
    in.keyboardUp = keyboard;
    in.inputHeight = h;
    in.view = landscape ? ui::Size{480, 268} : ui::Size{320, 416};
    in.screenLongSide = 480;
    in.exSpace = ex;
    return in;
}

ChatFramesInput tablet(bool landscape, bool panel, bool keyboard) {
    ChatFramesInput in;
    in.tablet = true;
    in.landscape = landscape;
    in.panelOpen = panel;
    in.keyboardUp = keyboard;
    in.view = landscape ? ui::Size{480, 748} : ui::Size{480, 1004};
    in.screenLongSide = 1024;
    in.keyboardP = 264;
    in.keyboardL = 352;
    return in;
}

}  // namespace

// Every device, orientation and state against the numbers worked out by hand.
TEST(ChatFrames, BottomBarTableAndPanelForEachCase) {
    const Case cases[] = {
        {"phone portrait", phone(false, false, false), {0, 366, 320, 50}, {0, 0, 320, 366}, {0, 411, 320, 221}},
        {"phone portrait keyboard", phone(false, false, true), {0, 150, 320, 50}, {0, 0, 320, 150}, {0, 195, 320, 221}},
        {"phone portrait taller keyboard", phone(false, false, true, 34, 36), {0, 114, 320, 50}, {0, 0, 320, 114},
         {0, 195, 320, 221}},
        {"phone portrait panel", phone(false, true, true), {0, 150, 320, 50}, {0, 0, 320, 150}, {0, 195, 320, 221}},
        {"phone portrait three lines", phone(false, false, false, 70), {0, 330, 320, 86}, {0, 0, 320, 330},
         {0, 411, 320, 221}},
        {"phone landscape", phone(true, false, false), {0, 218, 480, 50}, {0, 0, 480, 218}, {0, 263, 480, 167}},
        {"phone landscape keyboard", phone(true, false, true), {0, 56, 480, 50}, {0, 0, 480, 56}, {0, 101, 480, 167}},
        {"phone landscape panel", phone(true, true, false), {0, 56, 480, 50}, {0, 0, 480, 56}, {0, 101, 480, 167}},
        {"tablet portrait", tablet(false, false, false), {0, 954, 480, 50}, {0, 40, 480, 914}, {0, 999, 480, 221}},
        {"tablet portrait keyboard", tablet(false, false, true), {0, 690, 480, 50}, {0, 40, 480, 650},
         {0, 735, 480, 269}},
        {"tablet landscape panel", tablet(true, true, false), {0, 346, 480, 50}, {0, 40, 480, 306}, {0, 391, 480, 357}},
    };
    for (const Case& c : cases) {
        ChatFrames f = chatFrames(c.in);
        EXPECT_EQ(f.downView, c.downView) << c.name;
        EXPECT_EQ(f.chatTable, c.chatTable) << c.name;
        EXPECT_EQ(f.attachView, c.attachView) << c.name;
        // The history always ends where the bottom bar begins.
        EXPECT_EQ(f.chatTable.maxY(), f.downView.y()) << c.name;
    }
}

TEST(ChatFrames, InputClipAndBackgroundFollowTheWidthAndHeight) {
    struct Width {
        ChatFramesInput in;
        double w;
    };
    for (const Width& c : {Width{phone(false, false, false), 210}, Width{phone(true, false, false), 370},
                           Width{tablet(true, false, false), 370}}) {
        ChatFrames f = chatFrames(c.in);
        EXPECT_EQ(f.inputWidth, c.w);
        EXPECT_EQ(f.clippingView, (ui::Rect{39, 17, c.w, 26}));
        EXPECT_EQ(f.messageBackground, (ui::Rect{42, 16, c.w - 5, 29}));
    }
    ChatFrames three = chatFrames(phone(false, false, false, 70));
    EXPECT_EQ(three.clippingView, (ui::Rect{39, 17, 210, 62}));
    EXPECT_EQ(three.messageBackground, (ui::Rect{42, 16, 205, 65}));
}
