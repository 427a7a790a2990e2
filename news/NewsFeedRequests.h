#pragma once
// The news lists' requests sent straight through the API client: the news feed (posts, photos
// and photo tags, up to 10 photos an item), the comments feed (posts, photos and topics with
// their last comment) and the feedback list. Every answer's profiles and groups go into the
// cache before the notification.
#include "news/NewsFeedSource.h"

class NewsFeedRequests : public NewsFeedSource {
public:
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
};
