#pragma once
// The news lists' requests as the people data layer sends them: the news feed, the comments
// feed, the feedback list, marking notifications viewed and the member's own profile. The
// layer caches each answer's members and groups before it announces the answer.
#include "news/NewsFeedSource.h"

class ContactsNewsFeed : public NewsFeedSource {
public:
    // The layer's methods announce their answers rather than return them: these return null.
    std::shared_ptr<TamorRequest> loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
        std::optional<std::string> from, std::optional<int> offset, std::optional<int> count,
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime) override;
    std::shared_ptr<TamorRequest> loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
        std::optional<int> count) override;
    std::shared_ptr<TamorRequest> loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
        std::optional<int> count) override;
    void setNotificationsAsViewed() override;
    void loadUser(std::int64_t uid) override;
    void deleteWallForPidAndOwner(std::int64_t postId, std::int64_t owner) override;
};
