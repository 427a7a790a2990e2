#pragma once
// The requests the news lists send, as the social data controller offers them. Each load posts
// its notification (NewsNotifications.h) with the finished request after an answer and after a
// failure. An unset argument is not sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TamorRequest;

class NewsFeedSource {
public:
    virtual ~NewsFeedSource() = default;

    // `from` is kept on the request for whoever merges the answer; it is never sent.
    virtual std::shared_ptr<TamorRequest> loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
        std::optional<std::string> from, std::optional<int> offset, std::optional<int> count,
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime) = 0;
    virtual std::shared_ptr<TamorRequest> loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
        std::optional<int> count) = 0;
    virtual std::shared_ptr<TamorRequest> loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
        std::optional<int> count) = 0;
    virtual void setNotificationsAsViewed() = 0;
    virtual void loadUser(std::int64_t uid) = 0;
    // Deletes a wall post; nothing is reported back.
    virtual void deleteWallForPidAndOwner(std::int64_t /*postId*/, std::int64_t /*owner*/) {}
};
