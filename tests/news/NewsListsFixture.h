#pragma once
// The news lists with a recording source and a recording display: pages are made by hand and
// delivered as the social data controller delivers them, through the notifications.
#include <gtest/gtest.h>
#include <algorithm>
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPost.h"
#include "news/NewsNotifications.h"
#include "news/NewsViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

namespace {

using core::Json;

constexpr double kNow = 1'700'000'000;

struct SentCall {
    std::string kind;  // "news", "comments", "feedback"
    std::optional<std::string> from;
    std::optional<int> offset, count;
    std::optional<std::int64_t> start, end;
    std::shared_ptr<TamorRequest> request;
};

class RecordingSource : public NewsFeedSource {
public:
    std::shared_ptr<TamorRequest> loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
        std::optional<std::string> from, std::optional<int> offset, std::optional<int> count,
        std::optional<std::int64_t> start, std::optional<std::int64_t> end) override {
        auto r = std::make_shared<newsfeed_get_req>();
        if (from) r->from = *from;
        if (offset) r->offset = *offset;
        if (count) r->count = *count;
        calls.push_back({"news", from, offset, count, start, end, r});
        return r;
    }
    std::shared_ptr<TamorRequest> loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> start, std::optional<std::int64_t> end, std::optional<int> offset,
        std::optional<int> count) override {
        auto r = std::make_shared<newsfeed_getComments_req>();
        if (offset) r->offset = *offset;
        calls.push_back({"comments", std::nullopt, offset, count, start, end, r});
        return r;
    }
    std::shared_ptr<TamorRequest> loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
        std::optional<std::int64_t> start, std::optional<std::int64_t> end, std::optional<int> offset,
        std::optional<int> count) override {
        auto r = std::make_shared<notifications_get_req>();
        if (offset) r->offset = *offset;
        calls.push_back({"feedback", std::nullopt, offset, count, start, end, r});
        return r;
    }
    void setNotificationsAsViewed() override { ++viewed; }
    void loadUser(std::int64_t) override { ++userLoads; }
    void deleteWallForPidAndOwner(std::int64_t postId, std::int64_t owner) override { deletes.push_back({postId, owner}); }

    std::vector<SentCall> calls;
    int viewed = 0;
    int userLoads = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> deletes;
};

class RecordingDisplay : public NewsListsDisplay {
public:
    void reloadList(NewsList list) override { reloads.push_back(list); }
    double contentOffsetY(NewsList) const override { return offsetY; }
    void setContentOffsetY(NewsList, double y) override {
        offsetY = y;
        offsets.push_back(y);
    }
    void animateTopInset(NewsList, double inset, double, std::function<void()> done) override {
        insets.push_back(inset);
        if (done) done();
    }
    std::vector<NewsList> reloads;
    std::vector<double> offsets, insets;
    double offsetY = 0;
};

// A post item of the news feed; height is its portrait row height.
Json postItem(std::int64_t source, std::int64_t postId, std::int64_t date, int comments = 0, int likes = 0) {
    return {{"type", "post"},      {"source_id", source}, {"post_id", postId}, {"date", date}, {"text", "post"},
            {"comments", {{"count", comments}}}, {"likes", {{"count", likes}}}};
}
[[maybe_unused]] Json photoItem(std::int64_t source, std::int64_t date) {
    return {{"type", "photo"}, {"source_id", source}, {"date", date}, {"photos", {1}}};
}

class NewsLists : public ::testing::Test {
protected:
    void SetUp() override {
        core::Clock::setNow(kNow);
        controller = NewsViewController::create(source);
        controller->setDisplay(display);
    }
    void TearDown() override {
        controller->close();
        core::Clock::setNow(std::nullopt);
    }

    const SentCall& lastCall(const std::string& kind) {
        for (auto it = source->calls.rbegin(); it != source->calls.rend(); ++it)
            if (it->kind == kind) return *it;
        static SentCall none;
        ADD_FAILURE() << "no " << kind << " request";
        return none;
    }
    int callCount(const std::string& kind) const {
        return static_cast<int>(std::count_if(source->calls.begin(), source->calls.end(),
                                              [&](const auto& c) { return c.kind == kind; }));
    }
    // Answers the last news request with items (a failure when items is null).
    void answerNews(const Json& items, const std::function<void(newsfeed_get_res&)>& adjust = nullptr) {
        auto request = lastCall("news").request;
        if (!items.is_null()) {
            auto res = std::make_shared<newsfeed_get_res>();
            res->initWithDictionary({{"response", {{"items", items}, {"profiles", Json::array()}}}});
            if (adjust) adjust(*res);
            request->response = res;
        }
        core::NotificationCenter::defaultCenter().post(kNewsDidLoaded, request);
    }
    void answer(const std::string& kind, const Json& response) {
        auto request = lastCall(kind).request;
        if (!response.is_null()) {
            std::shared_ptr<TamorResponse> res;
            if (kind == "comments") res = std::make_shared<newsfeed_getComments_res>();
            else res = std::make_shared<notifications_get_res>();
            res->initWithDictionary({{"response", response}});
            request->response = res;
        }
        core::NotificationCenter::defaultCenter().post(kind == "comments" ? kNewsCommentsDidLoaded : kFeedbackDidLoaded,
                                                       request);
    }
    std::vector<std::string> newsKeys() const {
        std::vector<std::string> keys;
        for (const auto& item : controller->newsfeeds) keys.push_back(NewsViewController::newsKey(*item));
        return keys;
    }

    std::shared_ptr<RecordingSource> source = std::make_shared<RecordingSource>();
    std::shared_ptr<RecordingDisplay> display = std::make_shared<RecordingDisplay>();
    std::shared_ptr<NewsViewController> controller;
};

}  // namespace
