// Every request/response pair of the people, wall, feed and photo groups: what the request
// sends (names, defaults, what never travels) and how sample answers read, empty and odd ones
// included.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/WallMethods.h"

using core::Json;

namespace {

using Check = std::function<void(const std::shared_ptr<TamorResponse>&)>;

struct AnswerCase {
    const char* answer;
    Check check;
};

// A sample answer and what the typed response must hold after reading it.
template <class R>
AnswerCase reads(const char* answer, std::function<void(const R&)> check) {
    return {answer, [check](const std::shared_ptr<TamorResponse>& res) {
                auto typed = std::dynamic_pointer_cast<R>(res);
                ASSERT_TRUE(typed) << "the request builds another response class";
                check(*typed);
            }};
}

struct Pair {
    const char* method;
    std::function<std::shared_ptr<TamorRequest>()> make;
    const char* sent;  // the service's names of every parameter, space-separated
    Json defaults;     // what a new request sends before anything is set
    std::vector<AnswerCase> answers;
};

template <class Req>
std::function<std::shared_ptr<TamorRequest>()> make() {
    return [] { return std::make_shared<Req>(); };
}

std::set<std::string> words(const char* text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

std::set<std::string> keys(const Json& object) {
    std::set<std::string> out;
    for (const auto& [k, v] : object.items()) out.insert(k);
    return out;
}

template <class T>
size_t sizeOf(const TamorList<T>& list) {
    return list ? list->size() : 0;
}

// The scalar answers all read the same way; one sample each for the property they name.
template <class R, TamorValue R::*property>
std::vector<AnswerCase> scalar() {
    return {reads<R>(R"({"response":1})", [](const R& r) { EXPECT_EQ((r.*property).toInt(), 1); }),
            reads<R>(R"({"error":{"error_code":15,"error_msg":"Access denied"}})", [](const R& r) {
                EXPECT_TRUE((r.*property).empty());
                EXPECT_EQ(r.errorCode(), 15);
            })};
}

const char* kError = R"({"error":{"error_code":6,"error_msg":"Too many requests"}})";

std::vector<Pair> catalogue() {
    return {
        // --- friends, members, followers, favourites ---
        {"friends.get", make<friends_get_req>(), "uid lid fields name_case order offset count random timestamp", Json::object(),
         {reads<friends_get_res>(R"({"response":[3,7,"9"]})",
                                 [](const friends_get_res& r) {
                                     ASSERT_TRUE(r.users);
                                     ASSERT_EQ(r.users->size(), 3u);
                                     EXPECT_EQ(std::get<Json>((*r.users)[0]), 3);
                                     EXPECT_EQ(std::get<Json>((*r.users)[2]), "9");  // kept as received
                                 }),
          reads<friends_get_res>(R"({"response":[{"uid":3},{"uid":7},5]})",
                                 [](const friends_get_res& r) {
                                     ASSERT_TRUE(r.users);
                                     ASSERT_EQ(r.users->size(), 2u);  // the first member included, the odd id not
                                     EXPECT_EQ(std::get<std::shared_ptr<TamorUser>>((*r.users)[0])->uid.toInt(), 3);
                                 }),
          reads<friends_get_res>(R"({"response":[]})", [](const friends_get_res& r) { EXPECT_FALSE(r.users); }),
          reads<friends_get_res>(kError, [](const friends_get_res& r) { EXPECT_FALSE(r.users); })}},
        {"friends.getRequests", make<friends_getRequests_req>(), "offset count need_mutual need_messages", Json::object(),
         {reads<friends_getRequests_res>(
             R"({"response":[{"uid":5,"message":"Hi &amp; hello","mutual":{"count":2,"users":[3,4]}},{"uid":6}]})",
             [](const friends_getRequests_res& r) {
                 ASSERT_EQ(sizeOf(r.users), 2u);
                 const TamorFriendRequest& first = *(*r.users)[0];
                 EXPECT_EQ(first.uid.toInt(), 5);
                 EXPECT_EQ(first.message.toString(), "Hi & hello");
                 ASSERT_EQ(first.mutual.size(), 2u);
                 EXPECT_EQ(first.mutual[1].toInt(), 4);
                 EXPECT_TRUE((*r.users)[1]->mutual.empty());
             })}},
        {"friends.getSuggestions", make<friends_getSuggestions_req>(), "offset count filter", Json::object(),
         {reads<friends_getSuggestions_res>(R"({"response":[{"uid":8}]})",
                                            [](const friends_getSuggestions_res& r) { EXPECT_EQ(sizeOf(r.users), 1u); })}},
        {"friends.getMutual", make<friends_getMutual_req>(), "target_uid source_uid", Json::object(),
         {reads<friends_getMutual_res>(R"({"response":[{"uid":8},{"uid":9}]})",
                                       [](const friends_getMutual_res& r) { EXPECT_EQ(sizeOf(r.users), 2u); })}},
        {"friends.getByPhones", make<friends_getByPhones_req>(), "phones fields", Json::object(),
         {reads<friends_getByPhones_res>(R"({"response":[]})", [](const friends_getByPhones_res& r) {
             ASSERT_TRUE(r.users);
             EXPECT_TRUE(r.users->empty());
         })}},
        {"friends.add", make<friends_add_req>(), "uid text", Json::object(), scalar<friends_add_res, &friends_add_res::response>()},
        {"friends.delete", make<friends_delete_req>(), "uid", Json::object(),
         scalar<friends_delete_res, &friends_delete_res::response>()},
        {"friends.deleteAllRequests", make<friends_deleteAllRequests_req>(), "", Json::object(),
         scalar<friends_deleteAllRequests_res, &friends_deleteAllRequests_res::response>()},
        {"users.get", make<users_get_req>(), "uids fields name_case", Json::object(),
         {reads<users_get_res>(R"({"response":[{"uid":1,"first_name":"A","last_name":"B"},{"uid":2}]})",
                               [](const users_get_res& r) {
                                   ASSERT_EQ(sizeOf(r.users), 2u);
                                   EXPECT_EQ((*r.users)[0]->first_name.toString(), "A");
                               }),
          reads<users_get_res>(R"({"response":[]})", [](const users_get_res& r) {
              ASSERT_TRUE(r.users);
              EXPECT_TRUE(r.users->empty());
          })}},
        {"users.search", make<users_search_req>(), "q fields offset count", Json::object(),
         {reads<users_search_res>(R"({"response":[0]})",
                                  [](const users_search_res& r) {
                                      EXPECT_EQ(r.count.toInt(), 0);
                                      EXPECT_FALSE(r.count.empty());
                                      ASSERT_TRUE(r.users);
                                      EXPECT_TRUE(r.users->empty());
                                  }),
          reads<users_search_res>(R"({"response":[]})", [](const users_search_res& r) {
              EXPECT_TRUE(r.count.empty());
              EXPECT_FALSE(r.users);
          })}},
        {"subscriptions.getFollowers", make<subscriptions_getFollowers_req>(), "uid offset count", Json::object(),
         {reads<subscriptions_getFollowers_res>(R"({"response":{"count":41}})",
                                                [](const subscriptions_getFollowers_res& r) {
                                                    EXPECT_EQ(r.count.toInt(), 41);
                                                    ASSERT_TRUE(r.users);
                                                    EXPECT_TRUE(r.users->empty());
                                                }),
          reads<subscriptions_getFollowers_res>(R"({"response":{"count":2,"users":[{"uid":4},{"uid":5}]}})",
                                                [](const subscriptions_getFollowers_res& r) {
                                                    EXPECT_EQ(sizeOf(r.users), 2u);
                                                }),
          reads<subscriptions_getFollowers_res>(R"({"response":[1,2]})", [](const subscriptions_getFollowers_res& r) {
              EXPECT_FALSE(r.users);
              EXPECT_TRUE(r.count.empty());
          })}},
        {"fave.getUsers", make<fave_getUsers_req>(), "fields", Json::object(),
         {reads<fave_getUsers_res>(R"({"response":[]})",
                                   [](const fave_getUsers_res& r) {
                                       EXPECT_TRUE(r.count.empty());
                                       EXPECT_FALSE(r.users);
                                   }),
          reads<fave_getUsers_res>(R"({"response":["3",{"uid":4}]})", [](const fave_getUsers_res& r) {
              EXPECT_EQ(r.count.json(), "3");
              EXPECT_EQ(sizeOf(r.users), 1u);
          })}},

        // --- wall ---
        {"wall.addComment", make<wall_addComment_req>(), "owner_id post_id text reply_to_cid attachments", Json::object(),
         {reads<wall_addComment_res>(R"({"response":{"cid":812}})",
                                     [](const wall_addComment_res& r) { EXPECT_EQ(r.cid.toInt(), 812); })}},
        {"wall.addLike", make<wall_addLike_req>(), "owner_id post_id repost message", Json::object(),
         {reads<wall_addLike_res>(R"({"response":{"likes":10,"reposts":2}})", [](const wall_addLike_res& r) {
             EXPECT_EQ(r.likes.toInt(), 10);
             EXPECT_EQ(r.reposts.toInt(), 2);
             EXPECT_TRUE(r.reposted_post_id.empty());
         })}},
        {"wall.delete", make<wall_delete_req>(), "owner_id post_id", Json::object(), scalar<wall_delete_res, &wall_delete_res::response>()},
        {"wall.deleteComment", make<wall_deleteComment_req>(), "owner_id cid", Json::object(),
         scalar<wall_deleteComment_res, &wall_deleteComment_res::response>()},
        {"wall.deleteLike", make<wall_deleteLike_req>(), "owner_id post_id", Json::object(),
         {reads<wall_deleteLike_res>(R"({"response":{"likes":9}})",
                                     [](const wall_deleteLike_res& r) { EXPECT_EQ(r.likes.toInt(), 9); })}},
        {"wall.get", make<wall_get_req>(), "owner_id offset count filter extended", Json::object(),
         {reads<wall_get_res>(
              R"({"response":{"wall":[2,{"id":11},{"id":10}],"profiles":[{"uid":1},{"uid":2},{"uid":3}]}})",
              [](const wall_get_res& r) {
                  EXPECT_EQ(r.count.toInt(), 2);
                  ASSERT_EQ(sizeOf(r.posts), 2u);
                  EXPECT_EQ((*r.posts)[0]->id.toInt(), 11);
                  EXPECT_EQ(sizeOf(r.profiles), 3u);
                  ASSERT_TRUE(r.groups);
                  EXPECT_TRUE(r.groups->empty());
              }),
          reads<wall_get_res>(R"({"response":{"wall":[]}})",
                              [](const wall_get_res& r) {
                                  EXPECT_TRUE(r.count.empty());
                                  ASSERT_TRUE(r.posts);
                                  EXPECT_TRUE(r.posts->empty());
                              }),
          reads<wall_get_res>(R"({"response":[2,{"id":11}]})", [](const wall_get_res& r) {
              EXPECT_TRUE(r.count.empty());
              EXPECT_FALSE(r.posts);
              EXPECT_FALSE(r.profiles);
              EXPECT_FALSE(r.groups);
          })}},
        {"wall.getComments", make<wall_getComments_req>(),
         "owner_id post_id offset count sort need_likes preview_length v", Json{{"v", "4.4"}},
         {reads<wall_getComments_res>(R"({"response":[3,{"cid":1},{"cid":2}]})", [](const wall_getComments_res& r) {
             EXPECT_EQ(r.count.toInt(), 3);
             EXPECT_EQ(sizeOf(r.comments), 2u);
         })}},
        // Reserved words and the service's singular "attachment" travel under other names.
        {"wall.post", make<wall_post_req>(), "owner_id message attachment services from_group friends_only signed lat long",
         Json::object(),
         {reads<wall_post_res>(R"({"response":{"post_id":45}})",
                               [](const wall_post_res& r) { EXPECT_EQ(r.post_id.toInt(), 45); })}},

        // --- feeds, feedback, notes, pages ---
        // `from` is held for the caller and never sent.
        {"newsfeed.get", make<newsfeed_get_req>(), "source_ids filters start_time end_time offset count max_photos",
         Json::object(),
         {reads<newsfeed_get_res>(
              R"({"response":{"items":[{"type":"post","source_id":5,"post_id":1},{"type":"photo","source_id":5},{"type":"post","source_id":-3}],
                  "profiles":[{"uid":5,"first_name":"Old","last_name":"X"},{"uid":5,"first_name":"New","last_name":"X"}],"groups":[{"gid":3}],
                  "new_from":"5/abc","new_offset":20}})",
              [](const newsfeed_get_res& r) {
                  ASSERT_EQ(sizeOf(r.items), 3u);
                  EXPECT_EQ(sizeOf(r.profiles), 2u);
                  EXPECT_EQ(sizeOf(r.groups), 1u);
                  EXPECT_EQ(r.nw_from.toString(), "5/abc");
                  EXPECT_EQ(r.nw_offset.toInt(), 20);
                  const auto& items = *r.items;
                  ASSERT_TRUE(items[0]->sourceUser);
                  EXPECT_EQ(items[0]->sourceUser->first_name.toString(), "New");  // the later copy wins
                  EXPECT_EQ(items[1]->sourceUser, items[0]->sourceUser);
                  EXPECT_FALSE(items[2]->sourceUser);  // groups are not looked up
                  ASSERT_TRUE(items[0]->post_object);
                  // A photo item becomes a post of its own, its text chosen by the member's sex.
                  ASSERT_TRUE(items[1]->post_object);
                  EXPECT_EQ(items[1]->post_object->from_id.toInt(), 5);
              }),
          reads<newsfeed_get_res>(R"({"response":{"items":[{"type":"post","source_id":5}]}})",
                                  [](const newsfeed_get_res& r) {
                                      EXPECT_EQ(sizeOf(r.items), 1u);
                                      EXPECT_FALSE(r.profiles);
                                      EXPECT_FALSE(r.groups);
                                  }),
          reads<newsfeed_get_res>(R"({"response":[1,2]})", [](const newsfeed_get_res& r) { EXPECT_FALSE(r.items); })}},
        {"newsfeed.getComments", make<newsfeed_getComments_req>(),
         "filters start_time end_time offset count last_comments reposts", Json::object(),
         {reads<newsfeed_getComments_res>(R"({"response":{"items":[{"type":"post","source_id":2,"date":7}]}})",
                                          [](const newsfeed_getComments_res& r) {
                                              ASSERT_EQ(sizeOf(r.items), 1u);
                                              EXPECT_EQ((*r.items)[0]->source_id.toInt(), 2);
                                              ASSERT_TRUE(r.profiles);
                                              ASSERT_TRUE(r.groups);
                                              EXPECT_TRUE(r.profiles->empty() && r.groups->empty());
                                          }),
          reads<newsfeed_getComments_res>(kError, [](const newsfeed_getComments_res& r) {
              EXPECT_FALSE(r.items);
              EXPECT_FALSE(r.profiles);
          })}},
        {"newsfeed.search", make<newsfeed_search_req>(), "q start_time end_time offset count start_id extended v",
         Json{{"v", "4.3"}},
         {reads<newsfeed_search_res>(
             R"({"response":{"items":[{"id":1},{"id":2}],"count":120,"new_from":"x","new_offset":2}})",
             [](const newsfeed_search_res& r) {
                 EXPECT_EQ(sizeOf(r.items), 2u);
                 EXPECT_EQ(r.count.toInt(), 120);
                 EXPECT_EQ(r.nw_from.toString(), "x");
                 EXPECT_EQ(r.nw_offset.toInt(), 2);
                 ASSERT_TRUE(r.profiles);
                 EXPECT_TRUE(r.profiles->empty());
             })}},
        {"notifications.get", make<notifications_get_req>(), "filters start_time end_time offset count", Json::object(),
         {reads<notifications_get_res>(R"({"response":{"items":[2,{"type":"follow"},{"type":"like_post"}],"profiles":[{"uid":4}]}})",
                                       [](const notifications_get_res& r) {
                                           EXPECT_EQ(r.count.toInt(), 2);
                                           ASSERT_EQ(sizeOf(r.items), 2u);
                                           EXPECT_EQ((*r.items)[1]->type.toString(), "like_post");
                                           EXPECT_EQ(sizeOf(r.profiles), 1u);
                                       }),
          reads<notifications_get_res>(R"({"response":{"items":[]}})", [](const notifications_get_res& r) {
              EXPECT_TRUE(r.count.empty());
              ASSERT_TRUE(r.items);
              EXPECT_TRUE(r.items->empty());
          })}},
        {"notifications.markAsViewed", make<notifications_markAsViewed_req>(), "", Json::object(),
         scalar<notifications_markAsViewed_res, &notifications_markAsViewed_res::response>()},
        {"notes.getById", make<notes_getById_req>(), "nid owner_id need_wiki", Json::object(),
         {reads<notes_getById_res>(R"({"response":{"nid":3,"title":"T"}})",
                                   [](const notes_getById_res& r) {
                                       ASSERT_TRUE(r.n);
                                       EXPECT_EQ(r.n->nid.toInt(), 3);
                                   }),
          reads<notes_getById_res>(R"({"response":[{"nid":3}]})", [](const notes_getById_res& r) { EXPECT_FALSE(r.n); })}},
        {"pages.get", make<pages_get_req>(), "pid title gid mid global need_html", Json::object(),
         {reads<pages_get_res>(R"({"response":{"pid":8,"title":"Rules"}})", [](const pages_get_res& r) { EXPECT_TRUE(r.p); }),
          reads<pages_get_res>(R"({"response":"Rules"})", [](const pages_get_res& r) { EXPECT_FALSE(r.p); })}},

        // --- photo listing and albums ---
        {"photos.get", make<photos_get_req>(), "uid gid aid pids extended limit offset feed feed_type v", Json::object(),
         {reads<photos_get_res>(R"({"response":[12,{"pid":1},{"pid":2}]})",
                                [](const photos_get_res& r) {
                                    EXPECT_EQ(r.count.toInt(), 12);
                                    EXPECT_EQ(sizeOf(r.photos), 2u);
                                }),
          reads<photos_get_res>(R"({"response":[{"pid":1},{"pid":2}]})",
                                [](const photos_get_res& r) {
                                    EXPECT_TRUE(r.count.empty());
                                    ASSERT_EQ(sizeOf(r.photos), 2u);
                                    EXPECT_EQ((*r.photos)[0]->pid.toInt(), 1);
                                }),
          reads<photos_get_res>(R"({"response":[]})",
                                [](const photos_get_res& r) {
                                    EXPECT_TRUE(r.count.empty());
                                    ASSERT_TRUE(r.photos);
                                    EXPECT_TRUE(r.photos->empty());
                                }),
          reads<photos_get_res>(R"({"response":[0]})",
                                [](const photos_get_res& r) {
                                    EXPECT_EQ(r.count.json(), 0);
                                    ASSERT_TRUE(r.photos);
                                    EXPECT_TRUE(r.photos->empty());
                                }),
          reads<photos_get_res>(R"({"response":{"count":3}})", [](const photos_get_res& r) {
              EXPECT_TRUE(r.count.empty());
              EXPECT_FALSE(r.photos);
          })}},
        {"photos.getAll", make<photos_getAll_req>(), "owner_id offset count extended", Json::object(),
         {reads<photos_getAll_res>(R"({"response":[]})",
                                   [](const photos_getAll_res& r) {
                                       EXPECT_TRUE(r.count.empty());
                                       EXPECT_FALSE(r.photos);
                                   }),
          reads<photos_getAll_res>(R"({"response":[5]})", [](const photos_getAll_res& r) {
              EXPECT_EQ(r.count.toInt(), 5);
              ASSERT_TRUE(r.photos);
              EXPECT_TRUE(r.photos->empty());
          })}},
        // `owner_id` and `pid` stay on the request.
        {"photos.getById", make<photos_getById_req>(), "photos extended access_key", Json::object(),
         {reads<photos_getById_res>(R"({"response":[{"pid":4,"owner_id":1}]})",
                                    [](const photos_getById_res& r) { EXPECT_EQ(sizeOf(r.photos), 1u); })}},
        {"photos.getProfile", make<photos_getProfile_req>(), "uid gid extended offset limit", Json::object(),
         {reads<photos_getProfile_res>(R"({"response":[{"pid":4}]})",
                                       [](const photos_getProfile_res& r) { EXPECT_EQ(sizeOf(r.photos), 1u); })}},
        {"photos.getUserPhotos", make<photos_getUserPhotos_req>(), "uid offset count sort extended", Json::object(),
         {reads<photos_getUserPhotos_res>(R"({"response":[5]})",
                                          [](const photos_getUserPhotos_res& r) {
                                              EXPECT_EQ(r.count.toInt(), 5);
                                              EXPECT_EQ(sizeOf(r.photos), 0u);
                                              EXPECT_TRUE(r.photos);
                                          }),
          reads<photos_getUserPhotos_res>(R"({"response":[]})",
                                          [](const photos_getUserPhotos_res& r) { EXPECT_FALSE(r.photos); })}},
        {"photos.getAlbums", make<photos_getAlbums_req>(), "uid gid aids need_covers", Json::object(),
         {reads<photos_getAlbums_res>(R"({"response":[{"aid":7,"title":"Trip","size":3}]})",
                                      [](const photos_getAlbums_res& r) {
                                          ASSERT_EQ(sizeOf(r.albums), 1u);
                                          EXPECT_EQ((*r.albums)[0]->title.toString(), "Trip");
                                      }),
          reads<photos_getAlbums_res>(R"({"response":[]})",
                                      [](const photos_getAlbums_res& r) {
                                          ASSERT_TRUE(r.albums);
                                          EXPECT_TRUE(r.albums->empty());
                                      }),
          reads<photos_getAlbums_res>(kError, [](const photos_getAlbums_res& r) { EXPECT_FALSE(r.albums); })}},
        {"photos.getAlbumsCount", make<photos_getAlbumsCount_req>(), "uid gid", Json::object(),
         {reads<photos_getAlbumsCount_res>(R"({"response":7})",
                                           [](const photos_getAlbumsCount_res& r) { EXPECT_EQ(r.count.toInt(), 7); })}},
        {"photos.createAlbum", make<photos_createAlbum_req>(), "title description privacy comment_privacy gid", Json::object(),
         {reads<photos_createAlbum_res>(R"({"response":{"aid":90,"title":"New"}})",
                                        [](const photos_createAlbum_res& r) {
                                            EXPECT_TRUE(r.isSuccess());
                                            ASSERT_TRUE(r.album);
                                            EXPECT_EQ(r.album->aid.toInt(), 90);
                                        }),
          // A failure still gives an album, but never looks like a success.
          reads<photos_createAlbum_res>(kError,
                                        [](const photos_createAlbum_res& r) {
                                            EXPECT_FALSE(r.isSuccess());
                                            EXPECT_EQ(r.errorCode(), 6);
                                            ASSERT_TRUE(r.album);
                                            EXPECT_TRUE(r.album->aid.empty());
                                            EXPECT_TRUE(r.album->title.empty());
                                        }),
          reads<photos_createAlbum_res>(R"({"response":1})", [](const photos_createAlbum_res& r) {
              EXPECT_FALSE(r.isSuccess());
              ASSERT_TRUE(r.album);
              EXPECT_TRUE(r.album->aid.empty());
          })}},
        {"photos.editAlbum", make<photos_editAlbum_req>(), "aid title description privacy comment_privacy", Json::object(),
         scalar<photos_editAlbum_res, &photos_editAlbum_res::response>()},
        {"photos.deleteAlbum", make<photos_deleteAlbum_req>(), "aid", Json::object(),
         scalar<photos_deleteAlbum_res, &photos_deleteAlbum_res::response>()},
        {"photos.reorderAlbums", make<photos_reorderAlbums_req>(), "aid oid before after", Json::object(),
         scalar<photos_reorderAlbums_res, &photos_reorderAlbums_res::response>()},
        {"photos.reorderPhotos", make<photos_reorderPhotos_req>(), "pid oid before after", Json::object(),
         scalar<photos_reorderPhotos_res, &photos_reorderPhotos_res::response>()},
        {"photos.move", make<photos_move_req>(), "pid oid target_aid", Json::object(),
         scalar<photos_move_res, &photos_move_res::response>()},
        {"photos.makeCover", make<photos_makeCover_req>(), "pid oid aid", Json::object(),
         scalar<photos_makeCover_res, &photos_makeCover_res::response>()},
        {"photos.edit", make<photos_edit_req>(), "owner_id pid caption", Json::object(),
         scalar<photos_edit_res, &photos_edit_res::response>()},
        {"photos.delete", make<photos_delete_req>(), "pid oid", Json::object(),
         scalar<photos_delete_res, &photos_delete_res::response>()},

        // --- photo uploads and comments ---
        {"photos.getUploadServer", make<photos_getUploadServer_req>(), "aid gid", Json::object(),
         {reads<photos_getUploadServer_res>(R"({"response":{"upload_url":"http://u/1","aid":7}})",
                                            [](const photos_getUploadServer_res& r) {
                                                EXPECT_EQ(r.upload_url.toString(), "http://u/1");
                                                EXPECT_EQ(r.aid.toInt(), 7);
                                            }),
          reads<photos_getUploadServer_res>(R"({"response":"http://u/1"})", [](const photos_getUploadServer_res& r) {
              EXPECT_TRUE(r.upload_url.empty());
          })}},
        {"photos.getWallUploadServer", make<photos_getWallUploadServer_req>(), "uid gid", Json::object(),
         {reads<photos_getWallUploadServer_res>(R"({"response":{"upload_url":"http://u/1","aid":7}})",
                                                [](const photos_getWallUploadServer_res& r) {
                                                    EXPECT_EQ(r.upload_url.toString(), "http://u/1");
                                                })}},
        {"photos.getMessagesUploadServer", make<photos_getMessagesUploadServer_req>(), "", Json::object(),
         {reads<photos_getMessagesUploadServer_res>(R"({"response":{"upload_url":"http://u/2"}})",
                                                    [](const photos_getMessagesUploadServer_res& r) {
                                                        EXPECT_EQ(r.upload_url.toString(), "http://u/2");
                                                    })}},
        {"photos.getProfileUploadServer", make<photos_getProfileUploadServer_req>(), "", Json::object(),
         {reads<photos_getProfileUploadServer_res>(R"({"response":{"upload_url":"http://u/3"}})",
                                                   [](const photos_getProfileUploadServer_res& r) {
                                                       EXPECT_EQ(r.upload_url.toString(), "http://u/3");
                                                   })}},
        {"photos.save", make<photos_save_req>(), "aid gid server photos_list hash caption", Json::object(),
         {reads<photos_save_res>(R"({"response":[{"pid":1},{"pid":2}]})",
                                 [](const photos_save_res& r) { EXPECT_EQ(sizeOf(r.photos), 2u); }),
          reads<photos_save_res>(kError, [](const photos_save_res& r) { EXPECT_FALSE(r.photos); })}},
        {"photos.saveWallPhoto", make<photos_saveWallPhoto_req>(), "server photo hash uid gid", Json::object(),
         {reads<photos_saveWallPhoto_res>(R"({"response":[{"pid":1,"owner_id":5}]})",
                                          [](const photos_saveWallPhoto_res& r) { EXPECT_EQ(sizeOf(r.photos), 1u); }),
          reads<photos_saveWallPhoto_res>(kError, [](const photos_saveWallPhoto_res& r) {
              ASSERT_TRUE(r.photos);
              EXPECT_TRUE(r.photos->empty());
              EXPECT_EQ(r.errorCode(), 6);
          })}},
        {"photos.saveMessagesPhoto", make<photos_saveMessagesPhoto_req>(), "server photo hash", Json::object(),
         {reads<photos_saveMessagesPhoto_res>(
              R"({"response":[{"id":"photo5_77","pid":77,"aid":-3,"owner_id":5,"created":100,"width":640,"height":480,
                  "src_small":"s","src":"m","src_big":"b","src_xbig":"x","src_xxbig":"xx"},{"id":"photo5_78","pid":78}]})",
              [](const photos_saveMessagesPhoto_res& r) {
                  EXPECT_EQ(r.id.toString(), "photo5_77");  // the first photo only
                  EXPECT_EQ(r.pid.toInt(), 77);
                  EXPECT_EQ(r.aid.toInt(), -3);
                  EXPECT_EQ(r.owner_id.toInt(), 5);
                  EXPECT_EQ(r.created.toInt(), 100);
                  EXPECT_EQ(r.width.toInt(), 640);
                  EXPECT_EQ(r.height.toInt(), 480);
                  EXPECT_EQ(r.src_small.toString() + r.src.toString() + r.src_big.toString() + r.src_xbig.toString() +
                                r.src_xxbig.toString(),
                            "smbxxx");
              }),
          reads<photos_saveMessagesPhoto_res>(R"({"response":[]})",
                                              [](const photos_saveMessagesPhoto_res& r) { EXPECT_TRUE(r.id.empty()); }),
          reads<photos_saveMessagesPhoto_res>(R"({"response":{"id":"photo5_77"}})",
                                              [](const photos_saveMessagesPhoto_res& r) { EXPECT_TRUE(r.id.empty()); })}},
        {"photos.saveProfilePhoto", make<photos_saveProfilePhoto_req>(), "server photo hash", Json::object(),
         {reads<photos_saveProfilePhoto_res>(
             R"({"response":{"photo_hash":"h","photo_src":"a","photo_src_big":"b","photo_src_small":"c"}})",
             [](const photos_saveProfilePhoto_res& r) {
                 EXPECT_EQ(r.photo_hash.toString() + r.photo_src.toString() + r.photo_src_big.toString() +
                               r.photo_src_small.toString(),
                           "habc");
             })}},
        {"photos.getComments", make<photos_getComments_req>(), "owner_id pid offset count sort v", Json{{"v", "4.4"}},
         {reads<photos_getComments_res>(R"({"response":[3,{"cid":1},{"cid":2},{"cid":3}]})",
                                        [](const photos_getComments_res& r) {
                                            EXPECT_EQ(r.count.toInt(), 3);
                                            EXPECT_EQ(sizeOf(r.comments), 3u);
                                        }),
          reads<photos_getComments_res>(R"({"response":[0]})",
                                        [](const photos_getComments_res& r) {
                                            EXPECT_EQ(r.count.json(), 0);
                                            EXPECT_TRUE(r.comments);
                                        }),
          reads<photos_getComments_res>(R"({"response":[]})", [](const photos_getComments_res& r) {
              EXPECT_TRUE(r.count.empty());
              EXPECT_FALSE(r.comments);
          })}},
        {"photos.getAllComments", make<photos_getAllComments_req>(), "owner_id aid offset count", Json::object(),
         {reads<photos_getAllComments_res>(R"({"response":[{"cid":1}]})",
                                           [](const photos_getAllComments_res& r) { EXPECT_EQ(sizeOf(r.comments), 1u); })}},
        {"photos.createComment", make<photos_createComment_req>(), "owner_id pid message reply_to_cid", Json::object(),
         scalar<photos_createComment_res, &photos_createComment_res::cid>()},
        {"photos.editComment", make<photos_editComment_req>(), "owner_id pid cid message", Json::object(),
         scalar<photos_editComment_res, &photos_editComment_res::response>()},
        {"photos.deleteComment", make<photos_deleteComment_req>(), "owner_id pid cid", Json::object(),
         scalar<photos_deleteComment_res, &photos_deleteComment_res::response>()},
    };
}

}  // namespace

TEST(Catalogue, EveryPairSendsItsParametersAndReadsItsAnswers) {
    std::set<std::string> seen;
    for (const Pair& pair : catalogue()) {
        SCOPED_TRACE(pair.method);
        EXPECT_TRUE(seen.insert(pair.method).second) << "listed twice";
        auto req = pair.make();
        EXPECT_EQ(req->getMethodName(), std::string("/method/") + pair.method);
        EXPECT_EQ(req->repeatCount, 10);
        // A new request sends only its defaults.
        EXPECT_EQ(req->serialize(), pair.defaults);

        // Every property set: exactly the service's names go out, each with its own value.
        int n = 0;
        for (TamorParam* p : req->params()) *p = "value" + std::to_string(n++);
        Json sent = req->serialize();
        EXPECT_EQ(keys(sent), words(pair.sent));
        n = 0;
        for (TamorParam* p : req->params()) {
            std::string value = "value" + std::to_string(n++);
            if (p->wireName()) {
                EXPECT_EQ(sent[p->wireName()], value) << p->wireName();
            }
        }

        for (const AnswerCase& a : pair.answers) {
            SCOPED_TRACE(a.answer);
            auto parsed = core::jsonParse(a.answer);
            ASSERT_TRUE(parsed);
            a.check(req->buildresponse(*parsed));
        }
    }
}

TEST(Catalogue, WallPostSendsRenamedPropertiesAndNothingForAMissingPlace) {
    wall_post_req post;
    post.owner_id = -20;
    post.message = "Hello";
    post.attachments = "photo1_456001,doc1_445001";
    post.signed_ = 1;
    post.friends_only = 0;
    EXPECT_EQ(post.serialize(), (Json{{"owner_id", -20},
                                      {"message", "Hello"},
                                      {"attachment", "photo1_456001,doc1_445001"},
                                      {"signed", 1},
                                      {"friends_only", 0}}));
    post.lat = 55.75;
    post.longt = 37.62;
    Json withPlace = post.serialize();
    EXPECT_EQ(withPlace["long"], 37.62);
    EXPECT_FALSE(withPlace.contains("longt"));
}
