#include <gtest/gtest.h>

#include <cmath>

#include "chat/MessagesViewCell.h"
#include "platform/core/Device.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextRendering.h"
#include "tests/support/SnapshotReference.h"
#include "tests/views/TimeTestSupport.h"

namespace {

class MessagesViewCellTest : public testsupport::FixedTimeTest {
protected:
    void SetUp() override {
        FixedTimeTest::SetUp();
        core::Clock::setNow(at(2025, 6, 15, 16, 0));
    }
    void TearDown() override {
        core::Device::configure(core::DeviceProfile::phone());
        FixedTimeTest::TearDown();
    }
    static void useDevice(core::Idiom idiom, core::Orientation orientation, double longSide = 480) {
        core::DeviceProfile p = idiom == core::Idiom::Tablet ? core::DeviceProfile::tablet() : core::DeviceProfile::phone();
        p.orientation = orientation;
        if (idiom == core::Idiom::Phone) p.screenHeight = longSide;
        core::Device::configure(p);
    }
    static std::shared_ptr<MessagesViewCell> laidOut(const std::function<void(MessagesViewCell&)>& fill) {
        auto cell = MessagesViewCell::create();
        fill(*cell);
        cell->layoutIfNeeded();
        return cell;
    }
};

}  // namespace

TEST_F(MessagesViewCellTest, TimeOfTodayYesterdayOrADate) {
    struct Case {
        double t, now;
        const char* text;
    };
    const Case cases[] = {
        {at(2025, 6, 15, 0, 30), at(2025, 6, 15, 16, 0), "0:30"},
        {at(2025, 6, 15, 9, 5), at(2025, 6, 15, 23, 59), "9:05"},
        {at(2025, 6, 14, 21, 40), at(2025, 6, 15, 16, 0), "Yesterday"},
        {at(2025, 6, 3, 12, 0), at(2025, 6, 15, 16, 0), "3 Jun"},
        // Only a day of the same month reads as yesterday.
        {at(2025, 6, 30, 21, 0), at(2025, 7, 1, 10, 0), "30 Jun"},
        {at(2024, 12, 31, 21, 0), at(2025, 1, 1, 10, 0), "31.12.24"},
        {at(2023, 3, 8, 10, 0), at(2025, 6, 15, 16, 0), "08.03.23"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessagesViewCell::timeText(c.t, c.now), c.text);

    auto cell = MessagesViewCell::create();
    cell->setTime(at(2025, 6, 15, 7, 45));
    EXPECT_EQ(cell->timeLabel->text(), "7:45");
}

TEST_F(MessagesViewCellTest, StylesAndTheOwnAvatarRow) {
    auto cell = MessagesViewCell::create();
    EXPECT_EQ(cell->reuseIdentifier(), "MessagesViewCell");
    EXPECT_TRUE(cell->myMessageBackground->image().hasCaps());

    cell->setCellStyle(MessagesViewCell::CellStyleChat);
    EXPECT_FALSE(cell->groupImage->isHidden());
    EXPECT_EQ(cell->nameLabel->frame(), (ui::Rect{87, 6, 160, 21}));
    cell->setCellStyle(5);
    EXPECT_FALSE(cell->groupImage->isHidden());
    cell->setCellStyle(MessagesViewCell::CellStyleDialog);
    EXPECT_TRUE(cell->groupImage->isHidden());
    EXPECT_EQ(cell->nameLabel->frame(), (ui::Rect{68, 6, 160, 21}));

    const gfx::Color text = gfx::Color::rgb255(94, 94, 94), attachment = gfx::Color::rgb255(67, 91, 122);
    cell->setMessageStyle(MessagesViewCell::MessageStyleAttachment);
    EXPECT_EQ(cell->messageLabel->textColor(), attachment);
    cell->setMessageStyle(3);
    EXPECT_EQ(cell->messageLabel->textColor(), attachment);
    cell->setMessageStyle(MessagesViewCell::MessageStyleText);
    EXPECT_EQ(cell->messageLabel->textColor(), text);

    for (bool out : {true, false}) {
        cell->setIsOut(out);
        EXPECT_EQ(cell->isOut(), out);
        EXPECT_EQ(cell->avatarMyImage->isHidden(), !out);
        EXPECT_EQ(cell->myMessageBackground->isHidden(), !out);
        EXPECT_EQ(cell->messageLabel->numberOfLines(), out ? 1 : 2);
    }
    cell->setOnline(true);
    EXPECT_FALSE(cell->onlineImage->isHidden());
    cell->setOnline(false);
    EXPECT_TRUE(cell->onlineImage->isHidden());
}

TEST_F(MessagesViewCellTest, ColoursFollowTheReadState) {
    const gfx::Color white = gfx::Color::white(), tint = gfx::Color::rgb255(235, 240, 245);
    const gfx::Color grey = gfx::Color::rgb255(224, 224, 224), blue = gfx::Color::rgb255(209, 218, 227);
    struct Case {
        bool out, unread, nextUnread;
        gfx::Color background, separator;
        std::optional<bool> roundShown;  // nullopt: as setIsOut left it
    };
    const Case cases[] = {
        {true, true, false, white, grey, true},    {true, false, true, white, grey, false},
        {false, true, false, tint, blue, {}},      {false, false, true, white, blue, {}},
        {false, false, false, white, grey, {}},
    };
    for (const Case& c : cases) {
        auto cell = MessagesViewCell::create();
        cell->setBackgroundView(std::make_shared<ui::View>());
        cell->setIsOut(c.out);
        const bool roundBefore = !cell->myMessageBackground->isHidden();
        cell->setUnreadedAndPrevUnread(c.unread, c.nextUnread);
        for (const ui::View* v : {static_cast<ui::View*>(cell.get()), cell->contentView().get(),
                                  cell->backgroundView().get(), cell->background.get()})
            EXPECT_EQ(v->backgroundColor(), c.background) << c.out << c.unread << c.nextUnread;
        EXPECT_EQ(cell->sepView->backgroundColor(), c.separator);
        EXPECT_EQ(!cell->myMessageBackground->isHidden(), c.roundShown.value_or(roundBefore));
    }
}

TEST_F(MessagesViewCellTest, LayoutPerDeviceAndOrientation) {
    using core::Idiom;
    using core::Orientation;
    struct Case {
        Idiom idiom;
        Orientation orientation;
        double longSide, width;
    };
    const Case cases[] = {
        {Idiom::Phone, Orientation::Portrait, 480, 320},      {Idiom::Phone, Orientation::LandscapeLeft, 480, 480},
        {Idiom::Phone, Orientation::LandscapeRight, 568, 568}, {Idiom::Tablet, Orientation::Portrait, 0, 480},
        {Idiom::Tablet, Orientation::LandscapeLeft, 0, 480},
    };
    const std::string longText(300, 'w');
    for (const Case& c : cases) {
        useDevice(c.idiom, c.orientation, c.longSide);
        const double w = c.width;

        auto out = laidOut([&](MessagesViewCell& cell) {
            cell.setIsOut(true);
            cell.setMessage("a long outgoing text that goes on and on well past the edge of the row " + longText);
        });
        EXPECT_EQ(out->contentView()->frame().width(), w);
        EXPECT_EQ(out->messageLabel->frame(), (ui::Rect{104, 34, w - 117, 21}));
        EXPECT_EQ(out->myMessageBackground->frame(), (ui::Rect{100, 31, w - 109, 28}));
        // The time keeps its right margin whatever the width.
        EXPECT_EQ(out->timeLabel->frame().maxX(), w - 9);

        auto incoming = laidOut([&](MessagesViewCell& cell) { cell.setMessage("Short"); });
        const ui::Rect one = incoming->messageLabel->frame();
        EXPECT_EQ(one.origin, (ui::Point{68, 26}));
        EXPECT_EQ(one.width(), w - 89);
        EXPECT_GT(one.height(), 0);
        auto twoLines = laidOut([&](MessagesViewCell& cell) { cell.setMessage("word " + longText + " word"); });
        EXPECT_GT(twoLines->messageLabel->frame().height(), one.height());
        EXPECT_LE(twoLines->messageLabel->frame().height(), 42);
    }
}

TEST_F(MessagesViewCellTest, ALongNameIsCutBeforeTheTimeAndTheOnlineMarkFollowsIt) {
    auto cell = laidOut([](MessagesViewCell& c) {
        c.setName("Konstantin Konstantinopolsky-Vasilievsky");
        c.setTime(at(2025, 6, 3, 12, 0));
        c.setOnline(true);
    });
    const double timeWidth = std::ceil(ui::text::lineWidth("3 Jun", cell->timeLabel->font()));
    const ui::Rect name = cell->nameLabel->frame();
    EXPECT_EQ(name.maxX(), 320 - 20 - timeWidth);
    EXPECT_EQ(cell->onlineImage->frame(), (ui::Rect{name.maxX() + 3, 12, 7, 10}));

    cell->setName("Ann");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameLabel->frame().width(), std::ceil(ui::text::lineWidth("Ann", cell->nameLabel->font())));
    EXPECT_EQ(cell->onlineImage->frame().x(), cell->nameLabel->frame().maxX() + 3);
}

// Four rows as the dialogs list fills them: an unread private dialog with a member online, the
// member's own unread message, a chat of four whose last message is a photo, and a read row
// with a long name.
TEST_F(MessagesViewCellTest, RowsMatchTheReference) {
    auto list = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 4 * MessagesViewCell::kRowHeight});
    list->setBackgroundColor(gfx::Color::white());
    auto avatar = [](ui::ImageView& view, const ui::Rect& frame, int r, int g, int b) {
        view.setFrame(frame);
        view.setHidden(false);
        view.setImage(gfx::Image());
        view.setBackgroundColor(gfx::Color::rgb255(r, g, b));
    };
    auto add = [&](int row, const std::function<void(MessagesViewCell&)>& fill) {
        auto cell = MessagesViewCell::create();
        cell->setFrame({0, row * MessagesViewCell::kRowHeight, 320, MessagesViewCell::kRowHeight});
        fill(*cell);
        list->addSubview(cell);
        cell->layoutIfNeeded();
    };
    add(0, [&](MessagesViewCell& c) {
        avatar(*c.avatar1Image, {9, 9, 50, 50}, 200, 120, 90);
        c.setCellStyle(0);
        c.setName("Ann Petrova");
        c.setOnline(true);
        c.setTime(at(2025, 6, 15, 14, 5));
        c.setMessage("Are we still on for tonight? I found the place you wrote about last week.");
        c.setUnreadedAndPrevUnread(true, false);
    });
    add(1, [&](MessagesViewCell& c) {
        avatar(*c.avatar1Image, {9, 9, 50, 50}, 90, 140, 200);
        avatar(*c.avatarMyImage, {68, 31, 28, 28}, 120, 180, 120);
        c.setCellStyle(0);
        c.setName("Boris");
        c.setTime(at(2025, 6, 14, 22, 0));
        c.setIsOut(true);
        c.setMessage("See you there, and bring the book with you please");
        c.setUnreadedAndPrevUnread(true, false);
    });
    add(2, [&](MessagesViewCell& c) {
        avatar(*c.avatar1Image, {9, 9, 24, 24}, 230, 180, 60);
        avatar(*c.avatar2Image, {35, 9, 24, 24}, 60, 170, 170);
        avatar(*c.avatar3Image, {9, 35, 24, 24}, 170, 90, 170);
        avatar(*c.avatar4Image, {35, 35, 24, 24}, 110, 110, 110);
        c.setCellStyle(1);
        c.setName("Weekend trip");
        c.setTime(at(2025, 6, 2, 10, 0));
        c.setMessageStyle(1);
        c.setMessage("Photo");
        c.setUnreadedAndPrevUnread(false, false);
    });
    add(3, [&](MessagesViewCell& c) {
        avatar(*c.avatar1Image, {9, 9, 50, 50}, 150, 100, 60);
        c.setCellStyle(0);
        c.setName("Konstantin Konstantinopolsky-Vasilievsky");
        c.setOnline(true);
        c.setTime(at(2024, 11, 20, 10, 0));
        c.setMessage("ok");
        c.setUnreadedAndPrevUnread(false, false);
    });
    testsupport::expectMatchesReference(ui::snapshotImage(*list, 2), "tests/chat/data/dialog-rows.png");
}
