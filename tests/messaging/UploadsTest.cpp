// Message photo and video uploads with recorded service requests and a real upload server on
// loopback: the file arrives as its form part, progress reaches the caller, each way an upload
// can fail is reported, and answers for an upload that is no longer wanted are ignored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>

#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "messaging/ChatNotifications.h"
#include "platform/core/RunLoop.h"
#include "tests/messaging/ChatsTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

using core::Json;

class Uploads : public enginetest::Chats {
protected:
    void SetUp() override {
        Chats::SetUp();
        for (const char* part : {"photo", "video_file"}) {
            server.http.Post(std::string("/") + part, [this, part](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                ++hits;
                received = req.has_file(part) ? req.get_file_value(part).content : std::string();
                res.status = replyStatus;
                res.set_content(replyBody, "application/json");
            });
        }
        server.start();
        photoPath = writeFile("picture.jpg", 200000);
        videoPath = writeFile("clip.mp4", 300000);
    }

    std::string writeFile(const std::string& name, std::size_t size) {
        std::string path = (dir.path() / name).string();
        content.assign(size, '\0');
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void serverReplies(int status, const Json& body) {
        std::lock_guard lock(mutex);
        replyStatus = status;
        replyBody = body.is_string() ? body.get<std::string>() : body.dump();
    }
    bool runUntil(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 20); }
    std::size_t countOf(const char* name) const { return objects(name).size(); }
    std::string receivedFile() {
        std::lock_guard lock(mutex);
        return received;
    }

    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::atomic<int> hits{0};
    std::string received;
    int replyStatus = 200;
    std::string replyBody = "{}";
    std::string content;  // of the last file written; both files hold the same pattern
    std::string photoPath, videoPath;
};

const Json kPhotoStored = {{"server", 7}, {"photo", "[{\"photo\":\"ab12\"}]"}, {"hash", "h1"}};

TEST_F(Uploads, APhotoGoesUpWithProgressAndIsSaved) {
    serverReplies(200, kPhotoStored);
    engine->uploadImage(photoPath);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<photos_getMessagesUploadServer_req>(sent[0]));
    answer(sent[0], {{"upload_url", server.url("/photo")}});
    ASSERT_TRUE(runUntil([&] { return sent.size() == 2; }));
    EXPECT_EQ(receivedFile().size(), 200000u);

    auto save = std::dynamic_pointer_cast<photos_saveMessagesPhoto_req>(sent[1]);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->serialize(), (Json{{"server", 7}, {"photo", "[{\"photo\":\"ab12\"}]"}, {"hash", "h1"}}));
    answer(save, Json::array({{{"id", "photo1_5"}, {"pid", 5}, {"owner_id", 1}, {"src_big", "http://x/b.jpg"}}}));

    auto posted = objects(kImageDidUploaded);
    ASSERT_EQ(posted.size(), 1u);
    auto saved = std::dynamic_pointer_cast<photos_saveMessagesPhoto_res>(posted[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pid.toInt64(), 5);

    auto progress = this->posted(kPhotoMessageUploadingProgressChanged);
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].get<double>(), progress[i].get<double>());
    EXPECT_DOUBLE_EQ(progress.back().get<double>(), 1.0);
    // A finished upload stays the current one until the next upload or a cancel.
    EXPECT_TRUE(engine->uploadingImage);
    EXPECT_TRUE(engine->wallUploadOperation);
}

TEST_F(Uploads, EachPhotoFailureIsReportedWithNoObject) {
    struct Case {
        const char* name;
        int status;
        Json body;
        bool answerSave;  // the transfer succeeds and the save request fails
    } cases[] = {
        {"no photo arrived", 200, {{"server", 7}, {"photo", "[]"}, {"hash", "h"}}, false},
        {"not json", 200, "<html>busy</html>", false},
        {"upload server error", 500, {{"error", "full"}}, false},
        {"save refused", 200, kPhotoStored, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        objectNotes.clear();
        serverReplies(c.status, c.body);
        engine->uploadImage(photoPath);
        answer(sent[0], {{"upload_url", server.url("/photo")}});
        ASSERT_TRUE(runUntil([&] { return countOf(kImageDidUploaded) > 0 || sent.size() == 2; }));
        if (c.answerSave) {
            ASSERT_EQ(sent.size(), 2u);
            fail(sent[1]);
        } else {
            EXPECT_EQ(sent.size(), 1u);
            EXPECT_FALSE(engine->uploadingImage);
        }
        EXPECT_EQ(objects(kImageDidUploaded), std::vector<core::ObjectPtr>{nullptr});
    }
}

TEST_F(Uploads, AFailureBeforeTheTransferIsReported) {
    const std::string pipePath = (dir.path() / "pipe.jpg").string();
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::function<void(const std::shared_ptr<TamorRequest>&, const std::string&)> reply;
    } cases[] = {
        {"address request failed", photoPath, [](const auto& r, const auto&) { fail(r); }},
        {"address refused", photoPath,
         [](const auto& r, const auto&) {
             r->buildresponse(Json{{"error", {{"error_code", 15}, {"error_msg", "no"}}}});
             r->runDidFinishBlock();
         }},
        {"file missing", photoPath + ".gone", [](const auto& r, const std::string& url) { answer(r, {{"upload_url", url}}); }},
        {"a pipe, not a file", pipePath, [](const auto& r, const std::string& url) { answer(r, {{"upload_url", url}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        objectNotes.clear();
        engine->uploadImage(c.path);
        c.reply(sent[0], server.url("/photo"));
        EXPECT_EQ(objects(kImageDidUploaded), std::vector<core::ObjectPtr>{nullptr});
    }
    EXPECT_EQ(hits, 0);
}

TEST_F(Uploads, AnswersForAPhotoNoLongerWantedAreIgnored) {
    // Cancelled while the address was fetched.
    engine->uploadImage(photoPath);
    engine->cancelUpload();
    answer(sent[0], {{"upload_url", server.url("/photo")}});
    // Replaced by a newer upload before its address came.
    engine->uploadImage(photoPath);
    engine->uploadImage(photoPath);
    answer(sent[1], {{"upload_url", server.url("/photo")}});
    EXPECT_FALSE(engine->wallUploadOperation);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(objectNotes.empty());

    // Cancelled while the photo was being saved.
    serverReplies(200, kPhotoStored);
    answer(sent[2], {{"upload_url", server.url("/photo")}});
    ASSERT_TRUE(runUntil([&] { return sent.size() == 4; }));
    engine->cancelUpload();
    EXPECT_FALSE(engine->wallUploadOperation);
    answer(sent[3], Json::array({{{"pid", 5}, {"owner_id", 1}}}));
    EXPECT_EQ(countOf(kImageDidUploaded), 0u);
}

TEST_F(Uploads, AVideoGoesUpForItsDialog) {
    engine->uploadVideoToDialog(videoPath, 2000000003);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<video_save_req>(sent[0]));
    EXPECT_EQ(sent[0]->serialize(), (Json{{"privacy_view", 3}, {"dialog_id", 2000000003}}));
    engine->uploadVideoToDialog(videoPath, std::nullopt);
    EXPECT_EQ(sent[1]->serialize(), Json::object());

    serverReplies(200, {{"size", 300000}});
    answer(sent[1], {{"upload_url", server.url("/video_file")}, {"vid", 55}, {"owner_id", 1}});
    ASSERT_TRUE(runUntil([&] { return !posted(kVideoDidUploaded).empty(); }));
    EXPECT_EQ(posted(kVideoDidUploaded), std::vector<Json>{(Json{{"owner", 1}, {"vid", 55}})});
    EXPECT_EQ(receivedFile().size(), 300000u);
    EXPECT_FALSE(posted(kPhotoMessageUploadingProgressChanged).empty());
    // The first upload was replaced by the second: its address is not used.
    answer(sent[0], {{"upload_url", server.url("/video_file")}, {"vid", 54}, {"owner_id", 1}});
    EXPECT_EQ(hits, 1);
}

TEST_F(Uploads, EachVideoFailureIsReportedWithNoObject) {
    struct Case {
        const char* name;
        int status;
        Json body;
    } cases[] = {
        {"size 0", 200, {{"size", 0}}},
        {"no size", 200, {{"video_hash", "x"}}},
        {"not an object", 200, Json::array({1})},
        {"upload server error", 503, {{"error", "busy"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        notes.clear();
        serverReplies(c.status, c.body);
        engine->uploadVideoToDialog(videoPath, 5);
        answer(sent[0], {{"upload_url", server.url("/video_file")}, {"vid", 55}, {"owner_id", 1}});
        ASSERT_TRUE(runUntil([&] { return !posted(kVideoDidUploaded).empty(); }));
        EXPECT_EQ(posted(kVideoDidUploaded), std::vector<Json>{nullptr});
        EXPECT_FALSE(engine->uploadingVideo);
    }
    sent.clear();
    notes.clear();
    engine->uploadVideoToDialog(videoPath, 5);
    fail(sent[0]);
    EXPECT_EQ(posted(kVideoDidUploaded), std::vector<Json>{nullptr});
}

TEST_F(Uploads, ACancelledVideoIsNotSentWhenItsSaveAnswerComesLate) {
    engine->uploadVideoToDialog(videoPath, 5);
    engine->cancelUpload();
    answer(sent[0], {{"upload_url", server.url("/video_file")}, {"vid", 55}, {"owner_id", 1}});
    EXPECT_FALSE(engine->wallUploadOperation);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(notes.empty());
}

}  // namespace
