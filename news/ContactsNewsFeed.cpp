#include "news/ContactsNewsFeed.h"

#include "people/ContactsController.h"

namespace {

std::optional<std::int64_t> wide(std::optional<int> value) {
    if (!value) return std::nullopt;
    return *value;
}

}  // namespace

std::shared_ptr<TamorRequest> ContactsNewsFeed::loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
    std::optional<std::string> from, std::optional<int> offset, std::optional<int> count,
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime) {
    ContactsController::sharedController()->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
        from, wide(offset), wide(count), startTime, endTime);
    return nullptr;
}

std::shared_ptr<TamorRequest> ContactsNewsFeed::loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
    std::optional<int> count) {
    ContactsController::sharedController()->loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
        startTime, endTime, wide(offset), wide(count));
    return nullptr;
}

std::shared_ptr<TamorRequest> ContactsNewsFeed::loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
    std::optional<int> count) {
    ContactsController::sharedController()->loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
        startTime, endTime, wide(offset), wide(count));
    return nullptr;
}

void ContactsNewsFeed::setNotificationsAsViewed() { ContactsController::sharedController()->setNotificationsAsViewed(); }

void ContactsNewsFeed::loadUser(std::int64_t uid) { ContactsController::sharedController()->loadUser(uid); }

void ContactsNewsFeed::deleteWallForPidAndOwner(std::int64_t postId, std::int64_t owner) {
    ContactsController::sharedController()->deleteWallForPidAndOwner(postId, owner);
}
