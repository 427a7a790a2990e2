#include <gtest/gtest.h>

#include <memory>

#include "SDK/model/TamorMessage.h"
#include "chat/ChatHistoryIndex.h"

// The table is upside down: the newest day is section 2 and its newest message row 0. Walk
// every message of a small history both ways.
TEST(ChatHistoryIndex, RowsAndSectionsMapBothWays) {
    // Three days, oldest first, of 2, 3 and 1 messages.
    const std::vector<int> days{2, 3, 1};
    const int k = static_cast<int>(days.size());
    struct Expect {
        int day, message, section, row;
    };
    const Expect table[] = {
        {2, 0, 2, 0},  // the newest message: lowest on screen
        {1, 2, 3, 0}, {1, 1, 3, 1}, {1, 0, 3, 2},
        {0, 1, 4, 0}, {0, 0, 4, 1},  // the oldest message: highest
    };
    for (const Expect& e : table) {
        const int n = days[static_cast<std::size_t>(e.day)];
        EXPECT_EQ(chat_index::sectionForDay(k, e.day), e.section);
        EXPECT_EQ(chat_index::rowForMessage(n, e.message), e.row);
        EXPECT_EQ(chat_index::dayForSection(k, e.section), e.day);
        EXPECT_EQ(chat_index::messageForRow(n, e.row), e.message);
    }
    EXPECT_EQ(chat_index::numberOfSections(k), 6);
    EXPECT_EQ(chat_index::historySection(k), 5);
    EXPECT_FALSE(chat_index::isDaySection(k, 1));
    EXPECT_TRUE(chat_index::isDaySection(k, 4));
    EXPECT_FALSE(chat_index::isDaySection(k, 5));
    EXPECT_FALSE(chat_index::isDaySection(0, 2));  // no days: section 2 is the history row
    // Typing rows show the newest record lowest.
    EXPECT_EQ(chat_index::typingRecordForRow(3, 0), 2);
    EXPECT_EQ(chat_index::typingRecordForRow(3, 2), 0);
}

TEST(ChatHistoryIndex, DayKeysSortAsDatesAndMessagesByMidOrDate) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(chatDayKey(0), "1970_01_01");
    EXPECT_EQ(chatDayKey(1700000000), "2023_11_14");
    EXPECT_TRUE(valueComparator(chatDayKey(1700000000), chatDayKey(1700000000 + 86400 * 40)));

    auto msg = [](std::int64_t mid, double date, bool ignore = false) {
        auto m = std::make_shared<TamorMessage>();
        m->mid = mid;
        m->date = date;
        m->ignoreMidSort = ignore;
        return m;
    };
    struct Order {
        std::shared_ptr<TamorMessage> a, b;
        bool aFirst;
    };
    const Order orders[] = {
        {msg(90, 200), msg(100, 100), true},        // by mid though the dates disagree
        {msg(100, 100), msg(90, 200), false},
        {msg(0, 100), msg(90, 200), true},           // a mid of 0: by date
        {msg(-3, 300), msg(90, 200), false},         // a failed message: by date
        {msg(100, 100, true), msg(90, 200), true},   // asked to sort by date
        {msg(100, 300), msg(90, 200, true), false},
    };
    for (const Order& o : orders) EXPECT_EQ(messageOrderComparator(*o.a, *o.b), o.aFirst);
}
