#include "people/RepostRows.h"

#include "platform/core/Seam.h"

namespace {

std::shared_ptr<RepostRows>& installed() {
    static std::shared_ptr<RepostRows> rows;
    return rows;
}

const core::Seam repostRowsSeam{"RepostRows", [] { return RepostRows::shared() != nullptr; }};

}  // namespace

std::shared_ptr<RepostRows> RepostRows::shared() { return installed(); }
void RepostRows::setShared(std::shared_ptr<RepostRows> rows) { installed() = std::move(rows); }
