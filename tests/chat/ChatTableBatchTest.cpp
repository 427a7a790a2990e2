#include <gtest/gtest.h>

#include "chat/ChatTableBatch.h"

// What a batch must add up to: the table's counts before, changed as the batch says, equal
// the data source's counts after. Cases the chat's handlers produce, and faults they could.
TEST(ChatTableBatch, ValidatesAgainstTheCountsAfter) {
    using C = ChatTableBatch::Counts;
    struct Case {
        const char* name;
        C before;
        std::function<void(ChatTableBatch&)> change;
        C after;
        bool valid;
    };
    const Case cases[] = {
        {"new message today", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.insertRow({2, 0}); b.reloadRow({3, 0}); },
         {0, 0, 4, 1}, true},
        {"new day", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.insertSection(2); b.reloadRow({3, 0}); },
         {0, 0, 2, 3, 1}, true},
        {"peer offline and typing", {0, 0, 3, 1},
         [](ChatTableBatch& b) { b.insertRow({0, 0}); b.insertRow({1, 0}); }, {1, 1, 3, 1}, true},
        {"typing stops", {1, 1, 3, 1}, [](ChatTableBatch& b) { b.deleteRow({1, 0}); }, {1, 0, 3, 1}, true},
        {"row inserted twice over", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.insertRow({2, 0}); b.insertRow({2, 1}); },
         {0, 0, 4, 1}, false},
        {"data changed without a row", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.reloadRow({3, 0}); }, {0, 0, 4, 1},
         false},
        {"section missing", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.insertRow({2, 0}); }, {0, 0, 1, 3, 1}, false},
        {"deleted row that was not there", {0, 0, 3, 1}, [](ChatTableBatch& b) { b.deleteRow({0, 0}); },
         {0, 0, 3, 1}, false},
        {"reload of a deleted row", {1, 2, 1}, [](ChatTableBatch& b) { b.deleteRow({1, 0}); b.reloadRow({1, 0}); },
         {1, 1, 1}, false},
        {"insert past the end", {0, 0, 1}, [](ChatTableBatch& b) { b.insertRow({1, 1}); }, {0, 1, 1}, false},
    };
    for (const Case& c : cases) {
        ChatTableBatch batch(c.before);
        c.change(batch);
        EXPECT_EQ(batch.validate(c.after).empty(), c.valid) << c.name << ": " << batch.validate(c.after);
    }
}
