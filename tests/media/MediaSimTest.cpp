// The media data layer against the simulator through the shared API client: the albums
// script, paging an album past its first 48 photos, likes and their count, photo comments, a
// new album with a photo uploaded into it, and deleting photos and albums.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorLikes.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "views/LoadingView.h"

namespace {

using core::Json;
using RequestPtr = MediaController::RequestPtr;

constexpr std::int64_t kOwner = 1;
constexpr std::int64_t kLongAlbum = 300201;  // the demo member's album of 60 photos

class MediaSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            // The transport's operations post from the network thread; the engine posts on this one.
            if (!core::RunLoop::isMainThread()) return;
            notes.push_back(n);
        });
        controller = MediaController::create();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        controller.reset();
        enginetest::forgetSession(*sim_);
    }

    core::Notification waitFor(const std::string& name) { return enginetest::waitForPost(notes, name); }
    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }
    std::shared_ptr<photos_getAlbums_res> albumsOf(std::int64_t owner) {
        auto execute = controller->loadMorePhotoAlbumsForUid(owner);
        TamorAPIController::Instance()->bindRequestToGuid(execute, guid);
        auto carrier = waitFor(kPhotoAlbumsDidFinishLoadingWithStatus).objectAs<photos_getAlbums_req>();
        EXPECT_TRUE(carrier && carrier->senderGUID == guid);
        auto answer = execute->responseAs<execute_res>();
        EXPECT_TRUE(answer && !core::jsonHas(answer->JSON, "execute_errors")) << (answer ? answer->JSON.dump() : "");
        return carrier ? carrier->responseAs<photos_getAlbums_res>() : nullptr;
    }
    std::shared_ptr<TamorPhoto> photoById(std::int64_t pid, std::int64_t owner) {
        controller->loadPhotoForPidAndOwnerAndAccessKey(pid, owner, TamorValue());
        auto request = waitFor(kPhotoDidLoaded).objectAs<photos_getById_req>();
        auto answer = request ? request->responseAs<photos_getById_res>() : nullptr;
        return answer && answer->photos && !answer->photos->empty() ? answer->photos->front() : nullptr;
    }

    testsupport::TempDir dir;
    const std::string guid = "media-screen";
    std::shared_ptr<MediaController> controller;
    std::vector<core::Notification> notes;
};

TEST_F(MediaSim, AlbumsOfTheMemberComeVirtualFirst) {
    auto mine = albumsOf(kOwner);
    ASSERT_TRUE(mine && mine->albums);
    ASSERT_GE(mine->albums->size(), 5u);
    const auto& list = *mine->albums;
    EXPECT_EQ(list[0]->aid.toInt64(), 0);
    EXPECT_EQ(list[1]->aid.toInt64(), MediaController::kTaggedAlbum);
    EXPECT_EQ(list[2]->aid.toInt64(), MediaController::kWallAlbum);
    EXPECT_EQ(list[3]->aid.toInt64(), MediaController::kSavedAlbum);
    EXPECT_EQ(list[0]->size.toInt64(), callAs(kOwner, "photos.getAll", {{"owner_id", kOwner}, {"count", 1}})[0]);
    EXPECT_FALSE(list[0]->thumb_src.emptyText());
    bool sawLong = false;
    for (size_t i = 4; i < list.size(); ++i) {
        EXPECT_GT(list[i]->aid.toInt64(), 0);
        sawLong |= list[i]->aid.toInt64() == kLongAlbum;
    }
    EXPECT_TRUE(sawLong);

    // A member with photos but none saved, on the wall or tagged: all photos, then the albums.
    auto theirs = albumsOf(4);
    ASSERT_TRUE(theirs && theirs->albums);
    EXPECT_EQ(theirs->albums->front()->aid.toInt64(), 0);
    for (size_t i = 1; i < theirs->albums->size(); ++i) EXPECT_GT((*theirs->albums)[i]->aid.toInt64(), 0);
}

TEST_F(MediaSim, AnAlbumPagesToItsFortyNinthPhoto) {
    auto first = controller->loadPhotosForUidInAlbumWithOffsetAndCount(kOwner, kLongAlbum, 0, 48);
    ASSERT_EQ(waitFor(kPhotosDidFinishLoadingWithStatus).object, first);
    auto page1 = first->responseAs<photos_get_res>();
    ASSERT_TRUE(page1 && page1->photos);
    EXPECT_EQ(page1->count.toInt(), 60);
    ASSERT_EQ(page1->photos->size(), 48u);
    ASSERT_TRUE(page1->photos->front()->likes);

    auto second = controller->loadPhotosForUidInAlbumWithOffsetAndCount(kOwner, kLongAlbum, 48, 48);
    ASSERT_EQ(waitFor(kPhotosDidFinishLoadingWithStatus).object, second);
    auto page2 = second->responseAs<photos_get_res>();
    ASSERT_TRUE(page2 && page2->photos);
    ASSERT_EQ(page2->photos->size(), 12u);
    for (const auto& p : *page1->photos) EXPECT_NE(p->pid, page2->photos->front()->pid);

    auto all = controller->loadPhotosForUidInAlbumWithOffsetAndCount(kOwner, 0, 0, 48);
    ASSERT_EQ(waitFor(kPhotosAllDidFinishLoadingWithStatus).object, all);
    auto tagged = controller->loadPhotosUserForUidWithOffsetAndCount(kOwner, 0, 48);
    ASSERT_EQ(waitFor(kPhotosUserDidFinishLoadingWithStatus).object, tagged);
    auto with = tagged->responseAs<photos_getUserPhotos_res>();
    ASSERT_TRUE(with && with->photos);
    EXPECT_FALSE(with->photos->empty());
}

TEST_F(MediaSim, ALikeReachesTheServiceAndTheCountIsItsOwn) {
    const std::int64_t owner = 35, pid = 456001;
    auto before = photoById(pid, owner);
    ASSERT_TRUE(before && before->likes);
    const auto count = before->likes->count.toInt64();
    controller->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(pid, owner, "photo", TamorValue());
    waitFor(kLikeDidAdded);
    auto liked = photoById(pid, owner);
    ASSERT_TRUE(liked && liked->likes);
    EXPECT_EQ(liked->likes->count.toInt64(), count + 1);
    EXPECT_EQ(liked->likes->user_likes.toInt(), 1);

    auto execute = controller->loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(pid, owner, "photo", 0, 50,
                                                                                          false);
    auto likers = waitFor(kLikeListDidLoaded).objectAs<likes_getList_req>();
    ASSERT_TRUE(likers);
    auto list = likers->responseAs<likes_getList_res>();
    ASSERT_TRUE(list && list->users);
    EXPECT_EQ(list->count.toInt64(), count + 1);
    EXPECT_EQ(list->users->size(), static_cast<size_t>(count + 1));

    controller->deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(pid, owner, "photo", TamorValue());
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return callAs(kOwner, "likes.isLiked", {{"type", "photo"}, {"owner_id", owner}, {"item_id", pid}}) == 0; },
        15));
}

TEST_F(MediaSim, PhotoCommentIsAddedAndItsPageBringsTheAuthors) {
    const std::int64_t owner = 35, pid = 456001;
    auto comment = std::make_shared<TamorComment>();
    comment->text = "Lovely light";
    controller->addPhotoCommentForPidAndOwnerWithComment(pid, owner, comment);
    EXPECT_EQ(waitFor(kPhotoCommentAdded).object, comment);
    EXPECT_FALSE(comment->cid.empty());

    controller->loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(pid, owner, 0, 20);
    auto carrier = waitFor(kPhotosCommentsDidLoaded).objectAs<photos_getComments_req>();
    ASSERT_TRUE(carrier);
    auto page = carrier->responseAs<photos_getComments_res>();
    ASSERT_TRUE(page && page->comments && !page->comments->empty());
    EXPECT_EQ(page->comments->front()->cid, comment->cid);
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(kOwner));
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(owner));
}

TEST_F(MediaSim, NewAlbumTakesAnUploadedPhotoWithProgressAndLosesItAgain) {
    controller->createPhotoAlbumWithNameWithDescriptionAndPrivacyAndGid("Harbour", "", 0, TamorValue());
    auto created = waitFor(kPhotoAlbumDidCreated).objectAs<photos_createAlbum_req>();
    ASSERT_TRUE(created);
    auto album = created->responseAs<photos_createAlbum_res>();
    ASSERT_TRUE(album && album->isSuccess() && album->album);
    const TamorValue aid = album->album->aid;

    const std::string path = (dir.path() / "harbour_full.jpg").string();
    std::ofstream(path, std::ios::binary) << gfx::Image::blank({640, 480}).encodeJPEG(1.0);
    auto overlay = LoadingView::sharedLoadingView();
    overlay->show();
    controller->uploadPhotoToAlbumAndGroup(path, aid, TamorValue());
    auto saved = waitFor(kPhotoAlbumDidFinishUploading).objectAs<photos_save_res>();
    // The overlay showed the body's progress up to the whole of it.
    EXPECT_EQ(overlay->progressLabel->text(), "100%");
    overlay->hide();
    ASSERT_TRUE(saved && saved->isSuccess() && saved->photos && saved->photos->size() == 1);
    auto photo = saved->photos->front();
    EXPECT_EQ(photo->aid, aid);
    EXPECT_EQ(photo->owner_id.toInt64(), kOwner);
    EXPECT_EQ(callAs(kOwner, "photos.get", {{"aid", aid.json()}})[0], 1);

    controller->deletePhotoWithPidAndOid(photo->pid, kOwner);
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return callAs(kOwner, "photos.get", {{"aid", aid.json()}})[0] == 0; }, 15));
    controller->deletePhotoAlbumWithAid(aid);
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return callAs(kOwner, "photos.getAlbums", {{"aids", aid.json()}}).empty(); }, 15));

    // A refused creation still answers, with the service's error for the form to show.
    controller->createPhotoAlbumWithNameWithDescriptionAndPrivacyAndGid("", "", 0, TamorValue());
    auto refused = waitFor(kPhotoAlbumDidCreated).objectAs<photos_createAlbum_req>();
    ASSERT_TRUE(refused);
    ASSERT_TRUE(refused->response);
    EXPECT_FALSE(refused->response->isSuccess());
}

}  // namespace
