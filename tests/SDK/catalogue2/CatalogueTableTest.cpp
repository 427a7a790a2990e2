// Every request/response pair of the group, board, audio, video, call signalling, counter,
// notice, place, poll, status, document and like methods: its path, the exact parameters it
// sends, and its answer read from samples in the service's shapes, odd ones included.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/DocsMethods.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/methods/InternalMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PlacesMethods.h"
#include "SDK/methods/PollsMethods.h"
#include "SDK/methods/StatusMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/methods/VoipMethods.h"
#include "tests/SDK/catalogue2/ListIds.h"

using core::Json;

namespace {

// One sample: a pair's request, the wire names of its parameters in declaration order, what it
// sends before anything is set, and one answer with what the response must hold.
struct Row {
    std::string method;
    std::string params;  // blank-separated wire names
    Json defaults;
    std::function<std::shared_ptr<TamorRequest>()> make;
    const char* answer;
    std::function<void(const TamorResponse&)> check;
};

template <class Req, class Res>
Row row(const char* method, const char* params, const char* answer, std::function<void(const Res&)> check,
        Json defaults = Json::object()) {
    return Row{method, params, std::move(defaults), [] { return std::make_shared<Req>(); }, answer,
               [check](const TamorResponse& r) {
                   const auto* typed = dynamic_cast<const Res*>(&r);
                   ASSERT_NE(typed, nullptr) << "wrong response class";
                   check(*typed);
               }};
}

template <class T>
size_t sizeOf(const TamorList<T>& list) {
    return list ? list->size() : static_cast<size_t>(-1);  // -1: no list at all
}
constexpr size_t kNoList = static_cast<size_t>(-1);


std::vector<Row> groupRows() {
    return {
        row<groups_get_req, groups_get_res>("groups.get", "uid fields filter extended",
                                            R"({"response":[2,{"gid":10,"name":"A"},7,{"gid":11}]})",
                                            [](const groups_get_res& r) {
                                                EXPECT_EQ(r.count.json(), 2);
                                                EXPECT_EQ(ids(r.groups, &TamorGroup::gid), (Ids{10, 11}));
                                                EXPECT_EQ((*r.groups)[0]->name.toString(), "A");
                                            }),
        row<groups_get_req, groups_get_res>("groups.get", "uid fields filter extended", R"({"response":[0]})",
                                            [](const groups_get_res& r) {
                                                EXPECT_EQ(r.count.json(), 0);
                                                EXPECT_EQ(sizeOf(r.groups), 0u);
                                            }),
        row<groups_get_req, groups_get_res>("groups.get", "uid fields filter extended", R"({"response":[]})",
                                            [](const groups_get_res& r) {
                                                EXPECT_TRUE(r.count.empty());
                                                EXPECT_EQ(sizeOf(r.groups), 0u);
                                            }),
        row<groups_search_req, groups_search_res>("groups.search", "q offset count", R"({"response":[]})",
                                                  [](const groups_search_res& r) {
                                                      EXPECT_TRUE(r.count.empty());
                                                      EXPECT_EQ(sizeOf(r.groups), 0u);
                                                  }),
        row<groups_search_req, groups_search_res>("groups.search", "q offset count", R"({"response":{"count":1}})",
                                                  [](const groups_search_res& r) {
                                                      EXPECT_TRUE(r.count.empty());
                                                      EXPECT_EQ(sizeOf(r.groups), kNoList);
                                                  }),
        row<groups_getById_req, groups_getById_res>("groups.getById", "gid gids fields",
                                                    R"({"response":[{"gid":3},{"gid":4}]})",
                                                    [](const groups_getById_res& r) {
                                                        EXPECT_EQ(ids(r.groups, &TamorGroup::gid), (Ids{3, 4}));
                                                    }),
        row<groups_getById_req, groups_getById_res>("groups.getById", "gid gids fields", R"({"response":[]})",
                                                    [](const groups_getById_res& r) { EXPECT_EQ(sizeOf(r.groups), 0u); }),
        row<groups_getMembers_req, groups_getMembers_res>(
            "groups.getMembers", "gid sort offset count", R"({"response":{"count":40,"users":[{"uid":5},{"uid":6}]}})",
            [](const groups_getMembers_res& r) {
                EXPECT_EQ(r.count.json(), 40);
                EXPECT_EQ(ids(r.users, &TamorUser::uid), (Ids{5, 6}));
            }),
        row<groups_getMembers_req, groups_getMembers_res>("groups.getMembers", "gid sort offset count",
                                                          R"({"response":{"count":"7"}})",
                                                          [](const groups_getMembers_res& r) {
                                                              EXPECT_EQ(r.count.json(), "7");
                                                              EXPECT_EQ(sizeOf(r.users), kNoList);
                                                          }),
        row<groups_isMember_req, groups_isMember_res>("groups.isMember", "gid uid extended", R"({"response":1})",
                                                      [](const groups_isMember_res& r) {
                                                          EXPECT_EQ(r.member.json(), 1);
                                                          EXPECT_TRUE(r.request.empty());
                                                      }),
        row<groups_isMember_req, groups_isMember_res>("groups.isMember", "gid uid extended",
                                                      R"({"response":{"member":0,"request":1}})",
                                                      [](const groups_isMember_res& r) {
                                                          EXPECT_EQ(r.member.json(), 0);
                                                          EXPECT_EQ(r.request.json(), 1);
                                                      }),
        row<groups_join_req, groups_join_res>("groups.join", "gid not_sure", R"({"response":1})",
                                              [](const groups_join_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<groups_leave_req, groups_leave_res>("groups.leave", "gid", R"({"response":1})",
                                                [](const groups_leave_res& r) { EXPECT_EQ(r.response.json(), 1); }),
    };
}

std::vector<Row> boardRows() {
    const char* topicParams = "gid tids offset count extended order preview preview_length";
    const char* commentParams = "gid tid offset count extended";
    return {
        row<board_getTopics_req, board_getTopics_res>(
            "board.getTopics", topicParams,
            R"({"response":{"topics":[9,{"tid":1,"title":"Rules"},{"tid":2}],"profiles":[{"uid":4}],"default_order":1,"can_add_topics":0}})",
            [](const board_getTopics_res& r) {
                EXPECT_EQ(r.count.json(), 9);
                EXPECT_EQ(ids(r.topics, &TamorTopic::tid), (Ids{1, 2}));
                EXPECT_EQ(ids(r.profiles, &TamorUser::uid), (Ids{4}));
                EXPECT_EQ(r.default_order.json(), 1);
                EXPECT_EQ(r.can_add_topics.json(), 0);
            }),
        row<board_getTopics_req, board_getTopics_res>("board.getTopics", topicParams,
                                                      R"({"response":{"topics":[5],"profiles":[]}})",
                                                      [](const board_getTopics_res& r) {
                                                          EXPECT_EQ(r.count.json(), 5);
                                                          EXPECT_EQ(sizeOf(r.topics), 0u);
                                                          EXPECT_EQ(sizeOf(r.profiles), kNoList);
                                                      }),
        row<board_getTopics_req, board_getTopics_res>("board.getTopics", topicParams,
                                                      R"({"response":{"default_order":2,"can_add_topics":1}})",
                                                      [](const board_getTopics_res& r) {
                                                          EXPECT_TRUE(r.count.empty());
                                                          EXPECT_EQ(sizeOf(r.topics), kNoList);
                                                          EXPECT_EQ(r.default_order.json(), 2);
                                                          EXPECT_EQ(r.can_add_topics.json(), 1);
                                                      }),
        row<board_getTopics_req, board_getTopics_res>("board.getTopics", topicParams, R"({"response":[3,{"tid":1}]})",
                                                      [](const board_getTopics_res& r) {
                                                          EXPECT_TRUE(r.count.empty());
                                                          EXPECT_EQ(sizeOf(r.topics), kNoList);
                                                      }),
        row<board_getComments_req, board_getComments_res>(
            "board.getComments", commentParams,
            R"({"response":{"comments":[2,{"id":7,"text":"hi"},{"id":8}],"profiles":[{"uid":1},{"uid":2}]}})",
            [](const board_getComments_res& r) {
                EXPECT_EQ(r.count.json(), 2);
                ASSERT_EQ(sizeOf(r.comments), 2u);
                EXPECT_EQ((*r.comments)[0]->text.toString(), "hi");
                EXPECT_EQ(ids(r.profiles, &TamorUser::uid), (Ids{1, 2}));
                EXPECT_EQ(r.poll, nullptr);
            }),
        // a poll without comments
        row<board_getComments_req, board_getComments_res>(
            "board.getComments", commentParams,
            R"({"response":{"poll":{"poll_id":31,"question":"When?","answers":[]},"comments":[]}})",
            [](const board_getComments_res& r) {
                ASSERT_NE(r.poll, nullptr);
                EXPECT_EQ(r.poll->poll_id.json(), 31);
                EXPECT_TRUE(r.count.empty());
                EXPECT_EQ(sizeOf(r.comments), kNoList);
            }),
        row<board_getComments_req, board_getComments_res>("board.getComments", commentParams,
                                                          R"({"response":{"poll":"31","comments":"x"}})",
                                                          [](const board_getComments_res& r) {
                                                              EXPECT_EQ(r.poll, nullptr);
                                                              EXPECT_EQ(sizeOf(r.comments), kNoList);
                                                          }),
        row<board_addTopic_req, board_addTopic_res>("board.addTopic", "gid title text", R"({"response":77})",
                                                    [](const board_addTopic_res& r) { EXPECT_EQ(r.tid.json(), 77); }),
        row<board_addComment_req, board_addComment_res>("board.addComment", "gid tid text attachments",
                                                        R"({"response":"501"})",
                                                        [](const board_addComment_res& r) { EXPECT_EQ(r.cid.json(), "501"); }),
        row<board_deleteTopic_req, board_deleteTopic_res>("board.deleteTopic", "gid tid", R"({"response":1})",
                                                          [](const board_deleteTopic_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<board_deleteComment_req, board_deleteComment_res>(
            "board.deleteComment", "gid tid cid", R"({"response":1})",
            [](const board_deleteComment_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<board_closeTopic_req, board_closeTopic_res>("board.closeTopic", "gid tid", R"({"response":1})",
                                                        [](const board_closeTopic_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<board_fixTopic_req, board_fixTopic_res>("board.fixTopic", "gid tid", R"({"response":1})",
                                                    [](const board_fixTopic_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<board_unfixTopic_req, board_unfixTopic_res>("board.unfixTopic", "gid tid", R"({"response":0})",
                                                        [](const board_unfixTopic_res& r) { EXPECT_EQ(r.response.json(), 0); }),
    };
}

std::vector<Row> audioRows() {
    const char* tracks = R"({"response":[{"aid":3,"owner_id":1,"artist":"A","url":"http://x/3.mp3"},{"aid":4}]})";
    auto twoTracks = [](const auto& r) {
        EXPECT_EQ(ids(r.audios, &TamorAudio::aid), (Ids{3, 4}));
        EXPECT_EQ((*r.audios)[0]->url.toString(), "http://x/3.mp3");
    };
    return {
        row<audio_add_req, audio_add_res>("audio.add", "aid oid gid", R"({"response":4123})",
                                          [](const audio_add_res& r) { EXPECT_EQ(r.response.json(), 4123); }),
        row<audio_addAlbum_req, audio_addAlbum_res>("audio.addAlbum", "title gid", R"({"response":{"album_id":12}})",
                                                    [](const audio_addAlbum_res& r) { EXPECT_EQ(r.album_id.json(), 12); }),
        row<audio_delete_req, audio_delete_res>("audio.delete", "aid oid", R"({"response":1})",
                                                [](const audio_delete_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<audio_deleteAlbum_req, audio_deleteAlbum_res>("audio.deleteAlbum", "album_id gid", R"({"response":1})",
                                                          [](const audio_deleteAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<audio_editAlbum_req, audio_editAlbum_res>("audio.editAlbum", "album_id gid title", R"({"response":1})",
                                                      [](const audio_editAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<audio_get_req, audio_get_res>("audio.get", "uid gid album_id aids need_user offset count", tracks, twoTracks),
        row<audio_get_req, audio_get_res>("audio.get", "uid gid album_id aids need_user offset count", R"({"response":[]})",
                                          [](const audio_get_res& r) { EXPECT_EQ(sizeOf(r.audios), 0u); }),
        row<audio_getAlbums_req, audio_getAlbums_res>("audio.getAlbums", "uid gid offset count",
                                                      R"({"response":[5,{"album_id":1,"title":"Road"}]})",
                                                      [](const audio_getAlbums_res& r) {
                                                          EXPECT_EQ(r.count.json(), 5);
                                                          EXPECT_EQ(ids(r.albums, &TamorAlbum::album_id), (Ids{1}));
                                                      }),
        row<audio_getAlbums_req, audio_getAlbums_res>("audio.getAlbums", "uid gid offset count", R"({"response":[]})",
                                                      [](const audio_getAlbums_res& r) {
                                                          EXPECT_TRUE(r.count.empty());
                                                          EXPECT_EQ(sizeOf(r.albums), kNoList);
                                                      }),
        row<audio_getById_req, audio_getById_res>("audio.getById", "audios", tracks, twoTracks),
        row<audio_getLyrics_req, audio_getLyrics_res>("audio.getLyrics", "lyrics_id",
                                                      R"({"response":{"lyrics_id":9,"text":"La la\nla"}})",
                                                      [](const audio_getLyrics_res& r) { EXPECT_EQ(r.text.json(), "La la\nla"); }),
        row<audio_getLyrics_req, audio_getLyrics_res>("audio.getLyrics", "lyrics_id", R"({"response":"La la"})",
                                                      [](const audio_getLyrics_res& r) { EXPECT_TRUE(r.text.empty()); }),
        row<audio_getLyrics_req, audio_getLyrics_res>("audio.getLyrics", "lyrics_id", R"({"response":[{"text":"x"}]})",
                                                      [](const audio_getLyrics_res& r) { EXPECT_TRUE(r.text.empty()); }),
        row<audio_getRecommendations_req, audio_getRecommendations_res>(
            "audio.getRecommendations", "uid target_audio offset count", tracks, twoTracks),
        row<audio_getUploadServer_req, audio_getUploadServer_res>(
            "audio.getUploadServer", "", R"({"response":{"upload_url":"http://u/audio/1"}})",
            [](const audio_getUploadServer_res& r) { EXPECT_EQ(r.upload_url.json(), "http://u/audio/1"); }),
        row<audio_moveToAlbum_req, audio_moveToAlbum_res>("audio.moveToAlbum", "aids album_id gid", R"({"response":1})",
                                                          [](const audio_moveToAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<audio_reorder_req, audio_reorder_res>("audio.reorder", "aid oid after before", R"({"response":1})",
                                                  [](const audio_reorder_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<audio_save_req, audio_save_res>("audio.save", "server audio hash artist title", tracks, twoTracks),
        row<audio_save_req, audio_save_res>("audio.save", "server audio hash artist title", R"({"response":{"aid":3}})",
                                            [](const audio_save_res& r) { EXPECT_EQ(sizeOf(r.audios), kNoList); }),
        // the total is taken as it comes, whatever the number of tracks
        row<audio_search_req, audio_search_res>("audio.search", "q auto_complete sort lyrics offset count",
                                                R"({"response":[120,{"aid":7},{"aid":5},{"aid":6}]})",
                                                [](const audio_search_res& r) {
                                                    EXPECT_EQ(r.count.json(), 120);
                                                    EXPECT_EQ(ids(r.audios, &TamorAudio::aid), (Ids{7, 5, 6}));
                                                }),
        row<audio_setBroadcast_req, audio_setBroadcast_res>("audio.setBroadcast", "enabled", R"({"response":1})",
                                                            [](const audio_setBroadcast_res& r) { EXPECT_EQ(r.response.json(), 1); }),
    };
}

std::vector<Row> videoRows() {
    const char* getParams = "videos uid gid aid offset count width access_key extended";
    return {
        row<video_add_req, video_add_res>("video.add", "vid oid", R"({"response":"165009"})",
                                          [](const video_add_res& r) { EXPECT_EQ(r.vid.json(), "165009"); }),
        row<video_addAlbum_req, video_addAlbum_res>("video.addAlbum", "title gid", R"({"response":{"album_id":3}})",
                                                    [](const video_addAlbum_res& r) { EXPECT_EQ(r.album_id.json(), 3); }),
        row<video_createComment_req, video_createComment_res>(
            "video.createComment", "vid owner_id message", R"({"response":{"cid":4}})",
            [](const video_createComment_res& r) { EXPECT_EQ(r.cid.json(), (Json{{"cid", 4}})); }),
        row<video_delete_req, video_delete_res>("video.delete", "vid oid", R"({"response":1})",
                                                [](const video_delete_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<video_deleteAlbum_req, video_deleteAlbum_res>("video.deleteAlbum", "album_id gid", R"({"response":1})",
                                                          [](const video_deleteAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<video_deleteComment_req, video_deleteComment_res>(
            "video.deleteComment", "cid owner_id", R"({"response":1})",
            [](const video_deleteComment_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<video_editAlbum_req, video_editAlbum_res>("video.editAlbum", "album_id gid title", R"({"response":1})",
                                                      [](const video_editAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<video_editComment_req, video_editComment_res>("video.editComment", "cid owner_id message", R"({"response":1})",
                                                          [](const video_editComment_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<video_get_req, video_get_res>("video.get", getParams,
                                          R"({"response":[1,{"vid":165001,"owner_id":4,"title":"Summer","player":"http://p"}]})",
                                          [](const video_get_res& r) {
                                              EXPECT_EQ(r.count.json(), 1);
                                              EXPECT_EQ(ids(r.videos, &TamorVideo::vid), (Ids{165001}));
                                              EXPECT_EQ((*r.videos)[0]->title.toString(), "Summer");
                                          }),
        row<video_get_req, video_get_res>("video.get", getParams, R"({"response":[]})",
                                          [](const video_get_res& r) {
                                              EXPECT_TRUE(r.count.empty());
                                              EXPECT_EQ(sizeOf(r.videos), kNoList);
                                          }),
        row<video_getAlbums_req, video_getAlbums_res>("video.getAlbums", "uid gid offset count",
                                                      R"({"response":[2,{"album_id":8},{"album_id":9}]})",
                                                      [](const video_getAlbums_res& r) {
                                                          EXPECT_EQ(r.count.json(), 2);
                                                          EXPECT_EQ(ids(r.albums, &TamorAlbum::album_id), (Ids{8, 9}));
                                                      }),
        row<video_getComments_req, video_getComments_res>(
            "video.getComments", "vid owner_id offset count sort v", R"({"response":[3,{"id":1},{"id":2},{"id":3}]})",
            [](const video_getComments_res& r) {
                EXPECT_EQ(r.count.json(), 3);
                EXPECT_EQ(sizeOf(r.comments), 3u);
            },
            Json{{"v", "4.4"}}),
        row<video_getUserVideos_req, video_getUserVideos_res>(
            "video.getUserVideos", "uid offset count", R"({"response":[0]})",
            [](const video_getUserVideos_res& r) {
                EXPECT_EQ(r.count.json(), 0);
                EXPECT_EQ(sizeOf(r.videos), 0u);
            }),
        row<video_moveToAlbum_req, video_moveToAlbum_res>("video.moveToAlbum", "vids album_id gid", R"({"response":1})",
                                                          [](const video_moveToAlbum_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        // an answer without "name" and "description" still gives the upload address and identity
        row<video_save_req, video_save_res>(
            "video.save", "gid name description privacy_view privacy_comment dialog_id is_private",
            R"({"response":{"upload_url":"http://u/video/ab","vid":165010,"owner_id":1}})",
            [](const video_save_res& r) {
                EXPECT_EQ(r.upload_url.json(), "http://u/video/ab");
                EXPECT_EQ(r.vid.json(), 165010);
                EXPECT_EQ(r.owner_id.json(), 1);
                EXPECT_TRUE(r.name.empty());
                EXPECT_TRUE(r.description.empty());
            }),
        row<video_save_req, video_save_res>("video.save",
                                            "gid name description privacy_view privacy_comment dialog_id is_private",
                                            R"({"response":["http://u/video/ab"]})",
                                            [](const video_save_res& r) { EXPECT_TRUE(r.upload_url.empty()); }),
        row<video_search_req, video_search_res>("video.search", "q sort hd offset count", R"({"response":[]})",
                                                [](const video_search_res& r) { EXPECT_EQ(sizeOf(r.videos), 0u); }),
        row<video_search_req, video_search_res>("video.search", "q sort hd offset count",
                                                R"({"response":[{"vid":1},{"vid":2}]})",
                                                [](const video_search_res& r) {
                                                    EXPECT_EQ(ids(r.videos, &TamorVideo::vid), (Ids{1, 2}));
                                                }),
    };
}

std::vector<Row> voipRows() {
    return {
        row<voip_start_req, voip_start_res>("voip.start", "user_id video",
                                            R"({"response":{"id":5001,"near_stream":"c5001_1","extra":1}})",
                                            [](const voip_start_res& r) {
                                                EXPECT_EQ(r.id.json(), 5001);
                                                EXPECT_EQ(r.near_stream.json(), "c5001_1");
                                            }),
        // fewer than two connect arguments are kept as they came
        row<voip_init_req, voip_init_res>("voip.init", "", R"({"response":{"server":"rtmp://h:1935/voip","params":["u1"]}})",
                                          [](const voip_init_res& r) {
                                              EXPECT_EQ(r.server.json(), "rtmp://h:1935/voip");
                                              EXPECT_EQ(r.params.json(), Json::array({"u1"}));
                                          }),
        row<voip_received_req, voip_received_res>(
            "voip.received", "call_id from_id",
            R"({"response":{"id":5001,"from_id":4,"to_id":1,"far_stream":"c5001_4","rtmp_server":"rtmp://h/voip","hash":"ab"}})",
            [](const voip_received_res& r) {
                EXPECT_EQ(r.id.json(), 5001);
                EXPECT_EQ(r.from_id.json(), 4);
                EXPECT_EQ(r.to_id.json(), 1);
                EXPECT_EQ(r.far_stream.json(), "c5001_4");
                EXPECT_EQ(r.rtmp_server.json(), "rtmp://h/voip");
                EXPECT_EQ(r.hash.json(), "ab");
            }),
        row<voip_reply_req, voip_reply_res>(
            "voip.reply", "call_id from_id",
            R"({"response":{"id":5001,"from_id":4,"to_id":1,"near_stream":"n","far_stream":"f","rtmp_server":"rtmp://h/voip","hash":"ab"}})",
            [](const voip_reply_res& r) {
                EXPECT_EQ(r.near_stream.json(), "n");
                EXPECT_EQ(r.far_stream.json(), "f");
                EXPECT_EQ(r.hash.json(), "ab");
                EXPECT_EQ(r.to_id.json(), 1);
            }),
        row<voip_reply_req, voip_reply_res>("voip.reply", "call_id from_id", R"({"error":{"error_code":15}})",
                                            [](const voip_reply_res& r) {
                                                EXPECT_EQ(r.errorCode(), 15);
                                                EXPECT_TRUE(r.rtmp_server.empty());
                                            }),
        row<voip_ping_req, voip_ping_res>("voip.ping", "call_id", R"({"response":[]})",
                                          [](const voip_ping_res& r) {
                                              EXPECT_EQ(r.code.json(), "");
                                              EXPECT_TRUE(r.uid.empty() && r.call_id.empty() && r.stream.empty());
                                          }),
        row<voip_ping_req, voip_ping_res>("voip.ping", "call_id", R"({"response":{"code":"reply"}})",
                                          [](const voip_ping_res& r) { EXPECT_TRUE(r.code.empty()); }),
        row<voip_setDevices_req, voip_setDevices_res>("voip.setDevices", "call_id camera from_id", R"({"response":1})",
                                                      [](const voip_setDevices_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<voip_hangup_req, voip_hangup_res>("voip.hangup", "call_id from_id reason", R"({"response":1})",
                                              [](const voip_hangup_res& r) { EXPECT_EQ(r.response.json(), 1); }),
    };
}

std::vector<Row> singleRows() {
    return {
        row<getCounters_req, getCounters_res>("getCounters", "api_id v format test_mode",
                                              R"({"response":{"messages":3,"friends":1,"videos":0}})",
                                              [](const getCounters_res& r) {
                                                  EXPECT_EQ(r.messages.json(), 3);
                                                  EXPECT_EQ(r.friends.json(), 1);
                                                  EXPECT_EQ(r.videos.json(), 0);
                                                  EXPECT_TRUE(r.photos.empty());
                                              }),
        row<internal_getNotifications_req, internal_getNotifications_res>(
            "internal.getNotifications", "device os app_version locale",
            R"({"response":[{"link":"http://a","message":"first"},{"link":"http://b","message":"second"}]})",
            [](const internal_getNotifications_res& r) {
                EXPECT_EQ(r.link.json(), "http://a");
                EXPECT_EQ(r.message.json(), "first");
            }),
        row<internal_getNotifications_req, internal_getNotifications_res>(
            "internal.getNotifications", "device os app_version locale", R"({"response":["x",{"link":"http://b","message":"m"}]})",
            [](const internal_getNotifications_res& r) { EXPECT_TRUE(r.link.empty() && r.message.empty()); }),
        row<internal_getNotifications_req, internal_getNotifications_res>(
            "internal.getNotifications", "device os app_version locale", R"({"response":[]})",
            [](const internal_getNotifications_res& r) { EXPECT_TRUE(r.link.empty() && r.message.empty()); }),
        row<places_getCityById_req, places_getCityById_res>("places.getCityById", "cids",
                                                            R"({"response":[{"cid":1,"name":"Moscow"},{"cid":2}]})",
                                                            [](const places_getCityById_res& r) {
                                                                EXPECT_EQ(ids(r.cities, &TamorCity::cid), (Ids{1, 2}));
                                                                EXPECT_EQ((*r.cities)[0]->name.toString(), "Moscow");
                                                            }),
        row<places_getCityById_req, places_getCityById_res>("places.getCityById", "cids", R"({"response":[]})",
                                                            [](const places_getCityById_res& r) { EXPECT_EQ(sizeOf(r.cities), 0u); }),
        row<polls_getById_req, polls_getById_res>(
            "polls.getById", "owner_id poll_id",
            R"({"response":{"poll_id":31,"owner_id":-2,"question":"When?","votes":3,"answers":[{"id":1,"text":"Now","votes":3}]}})",
            [](const polls_getById_res& r) {
                ASSERT_NE(r.poll, nullptr);
                EXPECT_EQ(r.poll->poll_id.json(), 31);
                EXPECT_EQ(r.poll->question.json(), "When?");
                EXPECT_EQ(sizeOf(r.poll->answers), 1u);
            }),
        row<polls_getById_req, polls_getById_res>("polls.getById", "owner_id poll_id", R"({"response":[{"poll_id":31}]})",
                                                  [](const polls_getById_res& r) { EXPECT_EQ(r.poll, nullptr); }),
        row<polls_addVote_req, polls_addVote_res>("polls.addVote", "owner_id poll_id answer_id", R"({"response":1})",
                                                  [](const polls_addVote_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<status_set_req, status_set_res>("status.set", "text audio", R"({"response":1})",
                                            [](const status_set_res& r) { EXPECT_EQ(r.response.json(), 1); }),
    };
}

std::vector<Row> docsAndLikesRows() {
    const char* listParams = "type owner_id item_id filter friends_only count offset page_url";
    return {
        row<docs_get_req, docs_get_res>("docs.get", "oid offset count",
                                        R"({"response":[3,{"did":1,"title":"a.pdf"},{"did":2},{"did":3}]})",
                                        [](const docs_get_res& r) {
                                            EXPECT_EQ(r.count.json(), 3);
                                            EXPECT_EQ(ids(r.documents, &TamorDocument::did), (Ids{1, 2, 3}));
                                        }),
        row<docs_get_req, docs_get_res>("docs.get", "oid offset count", R"({"response":[0]})",
                                        [](const docs_get_res& r) {
                                            EXPECT_EQ(r.count.json(), 0);
                                            EXPECT_EQ(sizeOf(r.documents), 0u);
                                        }),
        row<docs_get_req, docs_get_res>("docs.get", "oid offset count", R"({"response":[]})",
                                        [](const docs_get_res& r) {
                                            EXPECT_TRUE(r.count.empty());
                                            EXPECT_EQ(sizeOf(r.documents), kNoList);
                                        }),
        row<docs_delete_req, docs_delete_res>("docs.delete", "did oid", R"({"response":1})",
                                              [](const docs_delete_res& r) { EXPECT_EQ(r.response.json(), 1); }),
        row<docs_getUploadServer_req, docs_getUploadServer_res>(
            "docs.getUploadServer", "", R"({"response":{"upload_url":"http://u/doc/1"}})",
            [](const docs_getUploadServer_res& r) { EXPECT_EQ(r.upload_url.json(), "http://u/doc/1"); }),
        row<docs_save_req, docs_save_res>("docs.save", "file", R"({"response":[{"did":9,"title":"x.txt"},{"did":10}]})",
                                          [](const docs_save_res& r) {
                                              ASSERT_NE(r.document, nullptr);
                                              EXPECT_EQ(r.document->did.json(), 9);
                                          }),
        row<docs_save_req, docs_save_res>("docs.save", "file", R"({"response":["x.txt",{"did":10}]})",
                                          [](const docs_save_res& r) { EXPECT_EQ(r.document, nullptr); }),
        row<docs_save_req, docs_save_res>("docs.save", "file", R"({"response":{"did":10}})",
                                          [](const docs_save_res& r) { EXPECT_EQ(r.document, nullptr); }),
        row<likes_add_req, likes_add_res>("likes.add", "type owner_id item_id access_key", R"({"response":{"likes":12}})",
                                          [](const likes_add_res& r) { EXPECT_EQ(r.likes.json(), 12); }),
        row<likes_delete_req, likes_delete_res>("likes.delete", "type owner_id item_id access_key",
                                                R"({"response":{"likes":11}})",
                                                [](const likes_delete_res& r) { EXPECT_EQ(r.likes.json(), 11); }),
        row<likes_getList_req, likes_getList_res>("likes.getList", listParams, R"({"response":{"count":null,"users":[]}})",
                                                  [](const likes_getList_res& r) {
                                                      EXPECT_EQ(r.count.json(), 0);
                                                      EXPECT_EQ(sizeOf(r.users), 0u);
                                                  }),
        row<likes_getList_req, likes_getList_res>("likes.getList", listParams, R"({"response":{"count":2,"users":"no"}})",
                                                  [](const likes_getList_res& r) {
                                                      EXPECT_EQ(r.count.json(), 2);
                                                      EXPECT_EQ(sizeOf(r.users), 0u);
                                                  }),
        row<likes_getList_req, likes_getList_res>("likes.getList", listParams,
                                                  R"({"response":{"count":2,"users":[{"uid":3},{"uid":8}]}})",
                                                  [](const likes_getList_res& r) {
                                                      EXPECT_EQ(ids(r.users, &TamorUser::uid), (Ids{3, 8}));
                                                  }),
        row<likes_getList_req, likes_getList_res>("likes.getList", listParams, R"({"response":[2]})",
                                                  [](const likes_getList_res& r) {
                                                      EXPECT_TRUE(r.count.empty());
                                                      EXPECT_EQ(sizeOf(r.users), kNoList);
                                                  }),
        row<likes_isLiked_req, likes_isLiked_res>("likes.isLiked", "type owner_id item_id user_id", R"({"response":0})",
                                                  [](const likes_isLiked_res& r) { EXPECT_EQ(r.response.json(), 0); }),
    };
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

TEST(CatalogueSecondHalf, EveryPairSendsItsParametersAndReadsItsAnswer) {
    std::vector<Row> rows;
    for (auto part : {groupRows, boardRows, audioRows, videoRows, voipRows, singleRows, docsAndLikesRows}) {
        auto more = part();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    for (const auto& r : rows) {
        SCOPED_TRACE(r.method + " " + r.answer);
        auto req = r.make();
        EXPECT_EQ(req->getMethodName(), "/method/" + r.method);
        // Nothing set: only what the class sets at creation goes out.
        EXPECT_EQ(req->serialize(), r.defaults);

        // Every parameter under its service name: a number, then a text, alternately.
        std::vector<std::string> sent;
        Json expected = Json::object();
        int n = 0;
        for (TamorParam* p : req->params()) {
            ASSERT_NE(p->wireName(), nullptr);
            sent.push_back(p->wireName());
            Json v = n % 2 ? Json("t" + std::to_string(n)) : Json(100 + n);
            *p = v;
            expected[p->wireName()] = v;
            ++n;
        }
        EXPECT_EQ(sent, words(r.params));
        EXPECT_EQ(req->serialize(), expected);

        auto res = req->buildresponse(Json::parse(r.answer));
        ASSERT_NE(res, nullptr);
        r.check(*res);
    }
}

TEST(CatalogueSecondHalf, CallEventsFoldIntoOneCodeAndTheLastReply) {
    struct Case {
        const char* events;
        const char* code;
        const char* stream;  // nullptr: unset
        const char* uid;     // the last event's, as JSON; nullptr: unset
    };
    const Case cases[] = {
        {R"([{"uid":4,"custom":{"call_id":9,"code":"received"}},
             {"uid":4,"custom":{"call_id":9,"code":"reply","stream":"s4","hash":"h","far_id":"f","prefer":"p"}}])",
         "received,reply", "s4", "4"},
        // a hang-up after the reply keeps the reply's fields
        {R"([{"uid":4,"custom":{"call_id":9,"code":"reply","stream":"s4"}},{"uid":5,"custom":{"call_id":9,"code":"hangup"}}])",
         "reply,hangup", "s4", "5"},
        // letter case matters: no reply, but the code still joins
        {R"([{"uid":4,"custom":{"code":"Reply","stream":"s4"}}])", "Reply", nullptr, "4"},
        // a later reply replaces an earlier one
        {R"([{"custom":{"code":"reply","stream":"a"}},{"custom":{"code":"reply","stream":"b"}}])", "reply,reply", "b",
         nullptr},
        // an event without a code still takes its place between commas
        {R"([{"uid":1,"custom":{"code":"received"}},{"uid":2,"custom":{}},{"uid":3,"custom":{"code":"hangup"}}])",
         "received,,hangup", nullptr, "3"},
        // what is not an event object adds nothing and must not stop the reading
        {R"([7,"x",null,{"uid":2,"custom":"reply"},{"uid":3,"custom":{"code":"received"}}])", "received", nullptr, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        voip_ping_req req;
        auto res = std::dynamic_pointer_cast<voip_ping_res>(
            req.buildresponse(Json{{"response", Json::parse(c.events)}}));
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->code.json(), c.code);
        EXPECT_EQ(res->stream.json(), c.stream ? Json(c.stream) : Json());
        EXPECT_EQ(res->uid.json(), c.uid ? Json::parse(c.uid) : Json());
    }

    voip_ping_req req;
    auto full = std::dynamic_pointer_cast<voip_ping_res>(req.buildresponse(Json::parse(
        R"({"response":[{"uid":4,"custom":{"call_id":9,"code":"reply","stream":"s4","hash":"h","far_id":"f","prefer":"p"}}]})")));
    EXPECT_EQ(full->call_id.json(), 9);
    EXPECT_EQ(full->hash.json(), "h");
    EXPECT_EQ(full->far_id.json(), "f");
    EXPECT_EQ(full->prefer.json(), "p");
}
