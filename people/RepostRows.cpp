#include "people/RepostRows.h"

namespace {

std::shared_ptr<RepostRows>& installed() {
    static std::shared_ptr<RepostRows> rows;
    return rows;
}

}  // namespace

std::shared_ptr<RepostRows> RepostRows::shared() { return installed(); }
void RepostRows::setShared(std::shared_ptr<RepostRows> rows) { installed() = std::move(rows); }
