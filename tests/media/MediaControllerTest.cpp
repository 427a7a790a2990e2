// The media data layer with its requests and transfers captured and answered here: what the
// operations send, the staleness of search answers, the virtual albums, and how the upload
// flows end, get cancelled and keep their own files.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorVideo.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"

namespace {

using core::Json;
using RequestPtr = MediaController::RequestPtr;

class MediaControllerTest : public ::testing::Test {
protected:
    struct Transfer {
        std::string url, part, path;
        std::function<void(std::optional<Json>)> done;
        std::function<void(std::int64_t, std::int64_t)> progress;
    };

    void SetUp() override {
        controller = MediaController::create();
        controller->setRequestSender([this](const RequestPtr& r) { sent.push_back(r); });
        controller->setTransfer([this](const std::string& url, const std::string& part, const std::string& path,
                                       std::function<void(std::optional<Json>)> done,
                                       std::function<void(std::int64_t, std::int64_t)> progress) {
            transfers.push_back({url, part, path, std::move(done), std::move(progress)});
            return std::shared_ptr<TamorHTTPRequestOperation>();
        });
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            // The transport's operations post from the network thread; the engine posts on this one.
            if (!core::RunLoop::isMainThread()) return;
            notes.push_back(n);
        });
        core::Clock::setNow(1000);
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        core::Clock::setNow(std::nullopt);
    }

    static void answer(const RequestPtr& request, const Json& json) {
        request->buildresponse(json);
        request->runProcessingBlock();
        request->runDidFinishBlock();
    }
    static void failInTransport(const RequestPtr& request) {
        request->runDidFailedBlock(core::Error("net", -1001, "timed out"));
    }
    std::vector<core::Notification> named(const std::string& name) const {
        std::vector<core::Notification> out;
        for (const auto& n : notes)
            if (n.name == name) out.push_back(n);
        return out;
    }
    template <class R>
    std::shared_ptr<R> last() const {
        return sent.empty() ? nullptr : std::dynamic_pointer_cast<R>(sent.back());
    }
    static Json params(const RequestPtr& r) { return r->serialize(); }

    std::shared_ptr<MediaController> controller;
    std::vector<RequestPtr> sent;
    std::vector<Transfer> transfers;
    std::vector<core::Notification> notes;
};

Json audios(std::initializer_list<int> aids, int total) {
    Json out = Json::array({total});
    for (int aid : aids) out.push_back({{"aid", aid}, {"owner_id", 1}, {"artist", "A"}, {"title", "T"}});
    return {{"response", out}};
}

TEST_F(MediaControllerTest, PhotoListsPickTheirMethodByAlbumAndOwner) {
    struct Case {
        TamorValue owner, album;
        const char* method;
        Json expected;
    };
    const Case cases[] = {
        {5, TamorValue(), "/method/photos.getAll", {{"owner_id", 5}, {"extended", 1}, {"count", 48}, {"offset", 0}}},
        {5, 0, "/method/photos.getAll", {{"owner_id", 5}, {"extended", 1}, {"count", 48}, {"offset", 0}}},
        {5, "0", "/method/photos.getAll", {{"owner_id", 5}, {"extended", 1}, {"count", 48}, {"offset", 0}}},
        {5, -15, "/method/photos.get",
         {{"uid", 5}, {"aid", -15}, {"v", "4.1"}, {"limit", 48}, {"offset", 0}, {"extended", 1}}},
        {-12, -7, "/method/photos.get",
         {{"gid", 12}, {"aid", -7}, {"v", "4.1"}, {"limit", 48}, {"offset", 0}, {"extended", 1}}},
        // An owner of 0 is a group with id 0.
        {0, 3, "/method/photos.get", {{"gid", 0}, {"aid", 3}, {"v", "4.1"}, {"limit", 48}, {"offset", 0}, {"extended", 1}}},
    };
    for (const auto& c : cases) {
        auto request = controller->loadPhotosForUidInAlbumWithOffsetAndCount(c.owner, c.album, 0, 48);
        EXPECT_EQ(request->getMethodName(), c.method) << c.album.json();
        EXPECT_EQ(params(request), c.expected) << c.album.json();
        answer(request, {{"response", Json::array({0})}});
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back().name, std::string(c.method) == "/method/photos.getAll"
                                         ? kPhotosAllDidFinishLoadingWithStatus
                                         : kPhotosDidFinishLoadingWithStatus);
    }
    auto byId = controller->loadPhotoForPidAndOwnerAndAccessKey(456, -12, TamorValue());
    EXPECT_EQ(params(byId)["photos"], "-12_456");
    failInTransport(byId);
    EXPECT_TRUE(named(kPhotoDidLoaded).empty());
}

TEST_F(MediaControllerTest, StaleAudioSearchAnswersAreDropped) {
    auto first = controller->searchAudiosWithOffsetAndCount("a", 0, 20);
    core::Clock::setNow(1001);
    auto second = controller->searchAudiosWithOffsetAndCount("ab", 0, 20);
    EXPECT_TRUE(controller->searchingAudio);
    answer(second, audios({1, 2}, 7));
    answer(first, audios({3, 4, 5}, 9));
    ASSERT_EQ(controller->searchAudiosArray.size(), 2u);
    EXPECT_EQ(controller->totalAudioSearchCount, 7);
    EXPECT_FALSE(controller->searchingAudio);

    // A further page that repeats what is listed adds nothing and keeps the total.
    core::Clock::setNow(1002);
    auto more = controller->searchAudiosWithOffsetAndCount("ab", 2, 20);
    answer(more, audios({1, 2}, 99));
    EXPECT_EQ(controller->searchAudiosArray.size(), 2u);
    EXPECT_EQ(controller->totalAudioSearchCount, 7);

    // Clearing overtakes an answer still under way; the flag stays until a later answer.
    core::Clock::setNow(1003);
    auto pending = controller->searchAudiosWithOffsetAndCount("abc", 0, 20);
    core::Clock::setNow(1004);
    EXPECT_EQ(controller->searchAudiosWithOffsetAndCount("", 0, 20), nullptr);
    EXPECT_TRUE(controller->searchAudiosArray.empty());
    answer(pending, audios({8}, 1));
    EXPECT_TRUE(controller->searchAudiosArray.empty());
    EXPECT_TRUE(controller->searchingAudio);

    // A search the transport gave up on ends the searching state and says so.
    core::Clock::setNow(1005);
    auto lost = controller->searchAudiosWithOffsetAndCount("x", 0, 20);
    failInTransport(lost);
    EXPECT_FALSE(controller->searchingAudio);
    EXPECT_TRUE(controller->audioSearchFailed);
    EXPECT_EQ(named(kAudioSearchResultsUpdated).back().value, 0);
}

TEST_F(MediaControllerTest, VideoSearchTotalIsAFurtherPageFlag) {
    auto first = controller->searchVideosWithOffsetAndCount("v", 0, 20);
    EXPECT_EQ(controller->totalVideoSearchCount, 1);
    answer(first, {{"response", Json::array({{{"vid", 1}, {"owner_id", 2}}, {{"vid", 2}, {"owner_id", 2}}})}});
    EXPECT_EQ(controller->searchVideosArray.size(), 2u);
    EXPECT_EQ(controller->totalVideoSearchCount, 1);
    core::Clock::setNow(1001);
    auto again = controller->searchVideosWithOffsetAndCount("v", 2, 20);
    answer(again, {{"response", Json::array({{{"vid", 2}, {"owner_id", 2}}})}});
    EXPECT_EQ(controller->totalVideoSearchCount, 0);
    EXPECT_EQ(params(again).count("auto_complete"), 0u);
}

TEST_F(MediaControllerTest, AlbumsListPutsTheVirtualAlbumsFirst) {
    TamorAPIController::Instance()->user_id = 1;
    auto photo = [](int pid) { return Json{{"pid", pid}, {"owner_id", 1}, {"src", "s" + std::to_string(pid)}}; };
    struct Case {
        std::int64_t owner;
        Json result;
        std::vector<std::int64_t> aids;  // 0 for the all-photos album
        std::string taggedTitle;
    };
    const Case cases[] = {
        {1,
         {{"albums", Json::array({{{"aid", 300001}, {"title", "Trip"}, {"size", 3}}})},
          {"albums2", Json::array({2, photo(11)})},
          {"albums5", Json::array({1, photo(12)})},
          {"albums4", Json::array({5, photo(13)})},
          {"albums3", Json::array({40, photo(14), photo(15)})}},
         {0, -100, -7, -15, 300001},
         core::Strings::localized("PhotosWithMe")},
        // Someone else with only real albums and photos: no saved, wall or tagged album.
        {4,
         {{"albums", Json::array({{{"aid", 7}}})},
          {"albums2", Json::array({0})},
          {"albums5", Json::array()},
          {"albums4", "nope"},
          {"albums3", Json::array({2, photo(1)})}},
         {0, 7},
         ""},
        // Parts of the wrong kind are left out; the list is never absent.
        {-3, {{"albums", Json::object()}, {"albums3", Json::object()}}, {}, ""},
    };
    for (const auto& c : cases) {
        auto execute = controller->loadMorePhotoAlbumsForUid(c.owner);
        const std::string code = params(execute)["code"];
        EXPECT_EQ(code.find("getUserPhotos") != std::string::npos, c.owner > 0) << code;
        execute->senderGUID = "albums-screen";
        answer(execute, {{"response", c.result}});
        auto carrier = named(kPhotoAlbumsDidFinishLoadingWithStatus).back().objectAs<photos_getAlbums_req>();
        ASSERT_TRUE(carrier);
        EXPECT_EQ(carrier->senderGUID, "albums-screen");
        auto albums = carrier->responseAs<photos_getAlbums_res>();
        ASSERT_TRUE(albums && albums->albums);
        std::vector<std::int64_t> aids;
        for (const auto& a : *albums->albums) aids.push_back(a->aid.toInt64());
        EXPECT_EQ(aids, c.aids) << c.owner;
        for (const auto& a : *albums->albums) {
            if (a->aid.toInt64() <= 0) {
                EXPECT_EQ(a->owner_id.toInt64(), c.owner);
            }
            if (a->aid.toInt64() == -100) {
                EXPECT_EQ(a->title.toString(), c.taggedTitle);
            }
        }
        if (c.owner == 1) {
            EXPECT_EQ(albums->albums->front()->size.toInt(), 40);
            EXPECT_EQ(albums->albums->front()->thumb_src.toString(), "s14");
        }
    }
}

TEST_F(MediaControllerTest, RefusedLikesAndCommentsAreNotAnnounced) {
    controller->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(5, 1, "photo", TamorValue());
    answer(sent.back(), {{"error", {{"error_code", 15}, {"error_msg", "Access denied"}}}});
    EXPECT_TRUE(named(kLikeDidAdded).empty());
    controller->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(5, 1, "photo", TamorValue());
    answer(sent.back(), {{"response", {{"likes", 3}}}});
    EXPECT_EQ(named(kLikeDidAdded).size(), 1u);

    auto comment = std::make_shared<TamorComment>();
    comment->text = "hello";
    controller->addPhotoCommentForPidAndOwnerWithComment(5, 1, comment);
    EXPECT_EQ(params(sent.back())["message"], "hello");
    answer(sent.back(), {{"error", {{"error_code", 100}, {"error_msg", "bad"}}}});
    EXPECT_TRUE(named(kPhotoCommentAdded).empty());
    controller->addPhotoCommentForPidAndOwnerWithComment(5, 1, comment);
    answer(sent.back(), {{"response", 42}});
    ASSERT_EQ(named(kPhotoCommentAdded).size(), 1u);
    EXPECT_EQ(comment->cid.toInt(), 42);
}

TEST_F(MediaControllerTest, AlbumPhotoUploadEndsWithTheSaveAnswerOrNothing) {
    controller->uploadPhotoToAlbumAndGroup("/tmp/a_full.jpg", 77, 9);
    auto first = last<photos_getUploadServer_req>();
    ASSERT_TRUE(first);
    EXPECT_EQ(params(first), (Json{{"aid", 77}, {"gid", 9}}));
    answer(first, {{"response", {{"upload_url", "https://up.example/x"}, {"aid", 77}}}});
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].part, "file1");
    EXPECT_EQ(transfers[0].path, "/tmp/a_full.jpg");
    transfers[0].done(Json{{"server", 3}, {"photos_list", "[{\"photo\":\"x\"}]"}, {"hash", "h"}});
    auto save = last<photos_save_req>();
    ASSERT_TRUE(save);
    EXPECT_EQ(params(save), (Json{{"aid", 77}, {"gid", 9}, {"server", 3}, {"photos_list", "[{\"photo\":\"x\"}]"}, {"hash", "h"}}));
    answer(save, {{"response", Json::array({{{"pid", 1}, {"aid", 77}, {"owner_id", -9}}})}});
    auto ended = named(kPhotoAlbumDidFinishUploading);
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_TRUE(ended[0].objectAs<photos_save_res>());

    // No address: the flow ends at once with nothing and forgets its file.
    controller->uploadPhotoToAlbumAndGroup("/tmp/b_full.jpg", 77, TamorValue());
    answer(sent.back(), {{"error", {{"error_code", 15}, {"error_msg", "no"}}}});
    EXPECT_EQ(transfers.size(), 1u);
    EXPECT_FALSE(named(kPhotoAlbumDidFinishUploading).back().object);
    EXPECT_FALSE(controller->uploadingPhoto);
}

TEST_F(MediaControllerTest, TwoPhotoFlowsAtOnceSendTheirOwnFiles) {
    controller->uploadPhotoToAlbumAndGroup("/tmp/album.jpg", 77, TamorValue());
    auto albumFirst = sent.back();
    controller->uploadPhotoToWallToUid("/tmp/wall.jpg", -5);
    auto wallFirst = last<photos_getWallUploadServer_req>();
    EXPECT_EQ(params(wallFirst), (Json{{"gid", 5}}));
    EXPECT_EQ(controller->uploadingPhoto, "/tmp/wall.jpg");
    answer(albumFirst, {{"response", {{"upload_url", "https://up.example/a"}}}});
    answer(wallFirst, {{"response", {{"upload_url", "https://up.example/w"}}}});
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].path, "/tmp/album.jpg");
    EXPECT_EQ(transfers[1].path, "/tmp/wall.jpg");
    EXPECT_EQ(transfers[1].part, "photo");
    transfers[1].progress(50, 200);
    EXPECT_EQ(named(kPhotoWallUploadingProgressChanged).back().value, 0.25);
}

TEST_F(MediaControllerTest, CancelledWallUploadStaysSilentUnlessACallFailsInTheTransport) {
    // Before the address arrives: no transfer, no notice.
    controller->uploadPhotoToWallToUid("/tmp/w1.jpg", 1);
    auto first = sent.back();
    controller->cancelWallUpload();
    answer(first, {{"response", {{"upload_url", "https://up.example/w"}}}});
    EXPECT_TRUE(transfers.empty());
    EXPECT_TRUE(named(kPhotoWallDidFinishUploading).empty());

    // During the transfer: nothing at all.
    controller->uploadPhotoToWallToUid("/tmp/w2.jpg", 1);
    answer(sent.back(), {{"response", {{"upload_url", "https://up.example/w"}}}});
    ASSERT_EQ(transfers.size(), 1u);
    controller->cancelWallUpload();
    transfers[0].done(Json{{"server", 1}, {"photo", "p"}, {"hash", "h"}});
    EXPECT_FALSE(last<photos_saveWallPhoto_req>());
    EXPECT_TRUE(named(kPhotoWallDidFinishUploading).empty());

    // After the transfer: a saved photo is not announced, a lost save call is.
    controller->uploadPhotoToWallToUid("/tmp/w3.jpg", 1);
    answer(sent.back(), {{"response", {{"upload_url", "https://up.example/w"}}}});
    transfers.back().done(Json{{"server", 1}, {"photo", "p"}, {"hash", "h"}});
    auto save = last<photos_saveWallPhoto_req>();
    ASSERT_TRUE(save);
    EXPECT_EQ(params(save)["uid"], 1);
    controller->cancelWallUpload();
    answer(save, {{"response", Json::array()}});
    EXPECT_TRUE(named(kPhotoWallDidFinishUploading).empty());
    failInTransport(save);
    ASSERT_EQ(named(kPhotoWallDidFinishUploading).size(), 1u);
    EXPECT_FALSE(named(kPhotoWallDidFinishUploading)[0].object);
}

TEST_F(MediaControllerTest, VideoIsSavedFirstAndSentSecond) {
    controller->uploadVideoToGroupWithPrivacy("/tmp/v.mp4", TamorValue(), TamorValue());
    auto first = last<video_save_req>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(params(first).empty());
    answer(first, {{"response", {{"upload_url", "https://up.example/v"}, {"vid", 9}, {"owner_id", 1}}}});
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].part, "video_file");
    transfers[0].done(Json::object());
    ASSERT_EQ(sent.size(), 1u);
    auto video = named(kVideoDidFinishUploading).back().objectAs<video_save_res>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->vid.toInt(), 9);

    controller->uploadVideoToGroupWithPrivacy("/tmp/g.mp4", 12, 2);
    EXPECT_EQ(params(sent.back()), (Json{{"gid", 12}, {"privacy_view", 2}, {"privacy_comment", 2}}));
}

}  // namespace
