// The catalogue's requests sent to the simulator as the client sends them, and its answers read
// back through the response classes.
#include <gtest/gtest.h>

#include "SDK/model/TamorAttachment.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/WallMethods.h"
#include "tests/sim/SimTestSupport.h"

using core::Json;

namespace {

class CatalogueOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started) << sim.startError;
        ASSERT_TRUE(sim.signIn());
    }

    // Sends the request's parameters as the form encoding writes them and reads the answer.
    template <class R>
    std::shared_ptr<R> send(TamorRequest& req) {
        simtest::Pairs pairs;
        const Json params = req.serialize();
        for (const auto& [name, value] : params.items()) pairs.emplace_back(name, core::jsonToString(value));
        std::string path = req.getMethodName();
        const std::string prefix = "/method/";
        EXPECT_EQ(path.rfind(prefix, 0), 0u);
        Json answer = sim.call(path.substr(prefix.size()), pairs);
        auto res = std::dynamic_pointer_cast<R>(req.buildresponse(answer));
        EXPECT_TRUE(res) << answer.dump();
        return res;
    }

    // Posts one file to an upload address as a multipart form and returns the JSON answer.
    Json upload(const std::string& url, const std::string& part) {
        std::string path = url.substr(sim.sim.baseUrl().size());
        httplib::MultipartFormDataItems items = {{part, std::string("\x89PNG fake picture"), "photo.png", "image/png"}};
        auto res = sim.http->Post(path.c_str(), items);
        if (!res) return {};
        auto j = core::jsonParse(res->body);
        return j ? *j : Json();
    }

    simtest::SimFixture sim;
};

TEST_F(CatalogueOnSimulator, FriendsComeAsIdsOrAsProfilesAndUsersByIds) {
    friends_get_req ids;
    auto bare = send<friends_get_res>(ids);
    ASSERT_TRUE(bare->isSuccess());
    ASSERT_TRUE(bare->users);
    ASSERT_FALSE(bare->users->empty());
    EXPECT_TRUE(std::holds_alternative<Json>(bare->users->front()));

    friends_get_req full;
    full.fields = "photo_rec,sex";
    full.count = 5;
    auto profiles = send<friends_get_res>(full);
    ASSERT_TRUE(profiles->users);
    ASSERT_EQ(profiles->users->size(), 5u);
    auto first = std::get<std::shared_ptr<TamorUser>>(profiles->users->front());
    EXPECT_EQ(first->uid.json(), std::get<Json>(bare->users->front()));
    EXPECT_FALSE(first->first_name.emptyText());

    users_get_req get;
    get.uids = first->uid.toString() + ",1";
    auto users = send<users_get_res>(get);
    ASSERT_EQ(users->users ? users->users->size() : 0, 2u);
    EXPECT_EQ((*users->users)[1]->uid.toInt(), 1);
}

TEST_F(CatalogueOnSimulator, APostWrittenOnTheWallIsReadBackFirstWithItsAuthor) {
    wall_post_req post;
    post.owner_id = sim.uid;
    post.message = "Hello from the tests";
    post.attachments = "photo35_456001";
    post.signed_ = 1;
    post.friends_only = 0;
    auto written = send<wall_post_res>(post);
    ASSERT_TRUE(written->isSuccess()) << written->error_msg.toString();
    ASSERT_FALSE(written->post_id.empty());

    wall_get_req get;
    get.owner_id = sim.uid;
    get.offset = 0;
    get.count = 3;
    get.extended = 1;
    auto wall = send<wall_get_res>(get);
    ASSERT_TRUE(wall->posts);
    ASSERT_EQ(wall->posts->size(), 3u);
    EXPECT_GT(wall->count.toInt(), 3);
    const TamorPost& newest = *wall->posts->front();
    EXPECT_EQ(newest.id.toInt64(), written->post_id.toInt64());
    EXPECT_EQ(newest.text.toString(), "Hello from the tests");
    ASSERT_TRUE(newest.attachments && !newest.attachments->empty());
    ASSERT_TRUE(newest.attachments->front()->photo);
    EXPECT_EQ(newest.attachments->front()->photo->pid.toInt64(), 456001);
    ASSERT_TRUE(wall->profiles);
    bool authorListed = false;
    for (const auto& u : *wall->profiles) authorListed |= u->uid.toInt64() == sim.uid;
    EXPECT_TRUE(authorListed);

    // A stranger's closed wall refuses the post.
    wall_post_req denied;
    denied.owner_id = 5;  // not a friend of the demo member
    denied.message = "x";
    auto refused = send<wall_post_res>(denied);
    EXPECT_FALSE(refused->isSuccess());
    EXPECT_TRUE(refused->post_id.empty());
}

TEST_F(CatalogueOnSimulator, TheNewsFeedJoinsItsItemsToTheirSources) {
    newsfeed_get_req req;
    req.count = 10;
    req.from = "1";
    auto feed = send<newsfeed_get_res>(req);
    ASSERT_TRUE(feed->isSuccess());
    ASSERT_TRUE(feed->items);
    ASSERT_EQ(feed->items->size(), 10u);
    EXPECT_FALSE(feed->nw_offset.empty());
    for (const auto& item : *feed->items) {
        // Posts, and the photos a friend added, which the feed mixes in among them by date.
        const std::string type = item->type.toString();
        EXPECT_TRUE(type == "post" || type == "photo") << type;
        ASSERT_TRUE(item->sourceUser) << item->source_id.toInt64();
        EXPECT_EQ(item->sourceUser->uid.toInt64(), item->source_id.toInt64());
        if (type == "post") {
            EXPECT_TRUE(item->post_object);
        }
    }
    // The never-sent property did not reach the service.
    Json received = sim.sim.control("received", {{"since", 0}});
    bool sawFrom = false;
    for (const auto& call : received["calls"])
        if (call.value("name", "") == "newsfeed.get") sawFrom |= call["params"].contains("from");
    EXPECT_FALSE(sawFrom);
}

TEST_F(CatalogueOnSimulator, AlbumsAndTheirPhotosAreListed) {
    photos_getAlbums_req albumsReq;
    albumsReq.uid = sim.uid;
    albumsReq.need_covers = 1;
    auto albums = send<photos_getAlbums_res>(albumsReq);
    ASSERT_TRUE(albums->albums);
    ASSERT_FALSE(albums->albums->empty());
    const auto& album = albums->albums->front();
    EXPECT_FALSE(album->thumb_src.emptyText());

    photos_get_req photosReq;
    photosReq.uid = sim.uid;
    photosReq.aid = album->aid.toInt64();
    photosReq.v = "4.1";
    auto photos = send<photos_get_res>(photosReq);
    ASSERT_TRUE(photos->photos);
    EXPECT_EQ(photos->count.toInt(), album->size.toInt());
    EXPECT_EQ(static_cast<int>(photos->photos->size()), album->size.toInt());
    for (const auto& p : *photos->photos) EXPECT_EQ(p->aid.json(), album->aid.json());
}

TEST_F(CatalogueOnSimulator, PhotosUploadedForAWallAndForAMessageAreSaved) {
    photos_getWallUploadServer_req wallServer;
    wallServer.uid = sim.uid;
    auto server = send<photos_getWallUploadServer_res>(wallServer);
    ASSERT_FALSE(server->upload_url.emptyText());
    Json uploaded = upload(server->upload_url.toString(), "photo");
    ASSERT_TRUE(uploaded.is_object()) << uploaded.dump();

    photos_saveWallPhoto_req save;
    save.server = uploaded["server"];
    save.photo = uploaded["photo"];
    save.hash = uploaded["hash"];
    save.uid = sim.uid;
    auto saved = send<photos_saveWallPhoto_res>(save);
    ASSERT_TRUE(saved->isSuccess()) << saved->error_msg.toString();
    ASSERT_EQ(saved->photos->size(), 1u);
    EXPECT_EQ(saved->photos->front()->owner_id.toInt64(), sim.uid);

    // The same upload answer with a forged hash is refused, and the list still exists.
    save.hash = "0123";
    auto forged = send<photos_saveWallPhoto_res>(save);
    EXPECT_FALSE(forged->isSuccess());
    ASSERT_TRUE(forged->photos);
    EXPECT_TRUE(forged->photos->empty());

    photos_getMessagesUploadServer_req messageServer;
    auto mserver = send<photos_getMessagesUploadServer_res>(messageServer);
    Json mupload = upload(mserver->upload_url.toString(), "photo");
    photos_saveMessagesPhoto_req msave;
    msave.server = mupload["server"];
    msave.photo = mupload["photo"];
    msave.hash = mupload["hash"];
    auto mphoto = send<photos_saveMessagesPhoto_res>(msave);
    ASSERT_TRUE(mphoto->isSuccess()) << mphoto->error_msg.toString();
    EXPECT_EQ(mphoto->id.toString(), "photo" + std::to_string(sim.uid) + "_" + mphoto->pid.toString());
    EXPECT_FALSE(mphoto->src_big.emptyText());
}

}  // namespace
