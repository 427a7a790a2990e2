// The pairs against the simulator: each request serialised as the client sends it, answered by
// the simulator from its world, and read by its response class.
#include <gtest/gtest.h>

#include <cstring>

#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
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
#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;
using simtest::Pairs;

class CatalogueOnSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.started) << f.startError;
        ASSERT_TRUE(f.signIn());
    }

    // Sends the request as the client does (its parameters form-encoded and signed) and reads
    // the answer with the request's own response class.
    template <class Res>
    std::shared_ptr<Res> send(TamorRequest& req) {
        Pairs pairs;
        const Json params = req.serialize();
        for (const auto& [k, v] : params.items()) pairs.emplace_back(k, core::jsonToString(v));
        std::string method = req.getMethodName().substr(std::strlen("/method/"));
        auto res = std::dynamic_pointer_cast<Res>(req.buildresponse(f.call(method, pairs)));
        EXPECT_NE(res, nullptr) << method;
        return res;
    }

    // Posts one file part to an upload address the simulator gave and returns its JSON answer.
    Json upload(const std::string& url, const std::string& part, const std::string& name, const std::string& bytes,
                const std::string& type) {
        std::string path = url.substr(f.sim.baseUrl().size());
        httplib::MultipartFormDataItems items = {{part, bytes, name, type}};
        auto res = f.http->Post(path.c_str(), items);
        if (!res) return {{"transport_error", true}};
        return Json::parse(res->body);
    }

    // Sign in as another member in place of the current one.
    void switchTo(const std::string& login, const std::string& password) { ASSERT_TRUE(f.signIn(login, password)); }

    simtest::SimFixture f;
};


}  // namespace

TEST_F(CatalogueOnSim, GroupsAndBoards) {
    groups_get_req mine;
    mine.extended = 1;
    auto groups = send<groups_get_res>(mine);
    EXPECT_EQ(groups->count.toInt(), 5);
    EXPECT_EQ(ids(groups->groups, &TamorGroup::gid), (Ids{30001, 30002, 30003, 30004, 30005}));
    EXPECT_EQ((*groups->groups)[0]->is_member.toInt(), 1);

    groups_search_req search;
    search.q = "КИНО";  // case does not matter, in Cyrillic either
    auto found = send<groups_search_res>(search);
    EXPECT_EQ(ids(found->groups, &TamorGroup::gid), (Ids{30001}));
    search.q = "no such community";
    found = send<groups_search_res>(search);
    EXPECT_EQ(found->count.toInt(), 0);
    ASSERT_TRUE(found->groups);
    EXPECT_TRUE(found->groups->empty());

    groups_join_req join;
    join.gid = 30006;
    EXPECT_EQ(send<groups_join_res>(join)->response.toInt(), 1);
    groups_isMember_req member;
    member.gid = 30006;
    EXPECT_EQ(send<groups_isMember_res>(member)->member.toInt(), 1);
    groups_leave_req leave;
    leave.gid = 30006;
    send<groups_leave_res>(leave);
    member.extended = 1;
    auto after = send<groups_isMember_res>(member);
    EXPECT_EQ(after->member.json(), 0);
    EXPECT_EQ(after->request.json(), 0);

    groups_getById_req byId;
    byId.gids = "30008,1,30006";
    EXPECT_EQ(ids(send<groups_getById_res>(byId)->groups, &TamorGroup::gid), (Ids{30008, 30006}));

    groups_getMembers_req members;
    members.gid = 30004;
    members.count = 3;
    auto list = send<groups_getMembers_res>(members);
    EXPECT_GT(list->count.toInt(), 3);
    ASSERT_TRUE(list->users);  // ids, which only a script turns into profiles
    EXPECT_TRUE(list->users->empty());

    // Topics with previews and their authors; then a topic of our own with one more comment.
    board_getTopics_req topics;
    topics.gid = 30001;
    topics.extended = 1;
    topics.preview = 1;
    topics.preview_length = 10;
    auto t = send<board_getTopics_res>(topics);
    ASSERT_TRUE(t->topics);
    EXPECT_EQ(t->count.toInt(), static_cast<int>(t->topics->size()));
    EXPECT_FALSE((*t->topics)[0]->first_comment.emptyText());
    EXPECT_TRUE(t->profiles && !t->profiles->empty());
    EXPECT_EQ(t->can_add_topics.toInt(), 1);

    board_addTopic_req add;
    add.gid = 30001;
    add.title = "Test topic";
    add.text = "First words";
    auto tid = send<board_addTopic_res>(add)->tid.toInt64();
    ASSERT_GT(tid, 0);
    board_addComment_req comment;
    comment.gid = 30001;
    comment.tid = tid;
    comment.text = "Second words";
    auto cid = send<board_addComment_res>(comment)->cid.toInt64();
    board_getComments_req read;
    read.gid = 30001;
    read.tid = tid;
    read.extended = 1;
    auto comments = send<board_getComments_res>(read);
    EXPECT_EQ(comments->count.toInt(), 2);
    ASSERT_EQ(comments->comments ? comments->comments->size() : 0u, 2u);
    EXPECT_EQ((*comments->comments)[1]->text.toString(), "Second words");
    EXPECT_EQ(comments->poll, nullptr);
    ASSERT_TRUE(comments->profiles);
    EXPECT_EQ((*comments->profiles)[0]->uid.toInt(), 1);

    board_deleteComment_req del;
    del.gid = 30001;
    del.tid = tid;
    del.cid = cid;
    EXPECT_EQ(send<board_deleteComment_res>(del)->response.toInt(), 1);

    // A topic with a poll carries it; closing someone else's board is refused.
    read.tid = 1;
    auto withPoll = send<board_getComments_res>(read);
    ASSERT_NE(withPoll->poll, nullptr);
    EXPECT_EQ(withPoll->poll->poll_id.toInt(), 1);
    board_closeTopic_req close;
    close.gid = 30001;
    close.tid = 1;
    EXPECT_EQ(send<board_closeTopic_res>(close)->errorCode(), 15);
    board_fixTopic_req fix;  // the demo member runs community 30004
    fix.gid = 30004;
    fix.tid = 8;
    EXPECT_EQ(send<board_fixTopic_res>(fix)->response.toInt(), 1);
}

TEST_F(CatalogueOnSim, AudioListsSearchFilesAndUpload) {
    audio_get_req mine;
    auto list = send<audio_get_res>(mine);
    ASSERT_TRUE(list->audios);
    ASSERT_EQ(list->audios->size(), 9u);
    for (const auto& a : *list->audios) EXPECT_EQ(a->owner_id.toInt(), 1);

    audio_getAlbums_req albums;
    auto al = send<audio_getAlbums_res>(albums);
    EXPECT_EQ(al->count.toInt(), 2);
    audio_get_req inAlbum;
    inAlbum.album_id = (*al->albums)[0]->album_id.json();
    EXPECT_FALSE(send<audio_get_res>(inAlbum)->audios->empty());

    audio_search_req search;
    search.q = "quiet harbour";
    auto found = send<audio_search_res>(search);
    EXPECT_EQ(found->count.toInt(), 1);
    ASSERT_EQ(found->audios ? found->audios->size() : 0u, 1u);
    auto track = (*found->audios)[0];
    EXPECT_EQ(track->title.toString(), "Quiet Harbour");

    audio_getById_req byId;
    byId.audios = track->owner_id.toString() + "_" + track->aid.toString() + ",1_1";
    EXPECT_EQ(ids(send<audio_getById_res>(byId)->audios, &TamorAudio::aid), (Ids{track->aid.toInt64()}));

    // A track with lyrics.
    std::shared_ptr<TamorAudio> withLyrics;
    for (const auto& a : *list->audios)
        if (!a->lyrics_id.empty()) withLyrics = a;
    ASSERT_NE(withLyrics, nullptr);
    audio_getLyrics_req lyrics;
    lyrics.lyrics_id = withLyrics->lyrics_id.json();
    EXPECT_NE(send<audio_getLyrics_res>(lyrics)->text.toString().find(withLyrics->title.toString()), std::string::npos);

    // Every track's link is a file the simulator serves as MP3.
    auto file = f.http->Get(track->url.toString().substr(f.sim.baseUrl().size()).c_str());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->get_header_value("Content-Type"), "audio/mpeg");
    ASSERT_GT(file->body.size(), 1000u);
    bool id3 = file->body.compare(0, 3, "ID3") == 0;
    bool frame = static_cast<unsigned char>(file->body[0]) == 0xFF && (static_cast<unsigned char>(file->body[1]) & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frame);

    // Adding someone's track gives a copy of our own that plays the same.
    audio_add_req add;
    add.aid = track->aid.json();
    add.oid = track->owner_id.json();
    auto newAid = send<audio_add_res>(add)->response.toInt64();
    EXPECT_EQ(send<audio_get_res>(mine)->audios->size(), 10u);
    audio_delete_req del;
    del.aid = newAid;
    del.oid = 1;
    EXPECT_EQ(send<audio_delete_res>(del)->response.toInt(), 1);
    del.aid = track->aid.json();
    del.oid = track->owner_id.json();
    EXPECT_EQ(send<audio_delete_res>(del)->errorCode(), 15);

    // The upload road: server, file part "file", then save with what the upload answered.
    audio_getUploadServer_req server;
    auto url = send<audio_getUploadServer_res>(server)->upload_url.toString();
    std::string bytes = "\xFF\xFB\x18\xC0" + std::string(140, '\0');
    Json answer = upload(url, "file", "Band - Song.mp3", bytes, "audio/mpeg");
    audio_save_req save;
    for (TamorParam* p : {&save.server, &save.audio, &save.hash})
        if (const Json* v = core::jsonFind(answer, p->wireName())) *p = *v;
    auto saved = send<audio_save_res>(save);
    ASSERT_EQ(saved->audios ? saved->audios->size() : 0u, 1u);
    auto mineNow = (*saved->audios)[0];
    EXPECT_EQ(mineNow->artist.toString(), "Band");
    EXPECT_EQ(mineNow->title.toString(), "Song");
    auto back = f.http->Get(mineNow->url.toString().substr(f.sim.baseUrl().size()).c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body, bytes);
    save.hash = "0000";
    EXPECT_EQ(send<audio_save_res>(save)->errorCode(), 100);
}

TEST_F(CatalogueOnSim, VideoListsCommentsAndUpload) {
    video_get_req mine;
    mine.extended = 1;
    auto list = send<video_get_res>(mine);
    EXPECT_EQ(list->count.toInt(), 5);
    EXPECT_EQ(ids(list->videos, &TamorVideo::vid).size(), 5u);
    EXPECT_FALSE((*list->videos)[0]->player.emptyText());

    video_getAlbums_req albums;
    auto al = send<video_getAlbums_res>(albums);
    EXPECT_EQ(al->count.toInt(), 1);
    video_get_req inAlbum;
    inAlbum.aid = (*al->albums)[0]->album_id.json();
    EXPECT_EQ(send<video_get_res>(inAlbum)->count.toInt(), 2);

    // One video by its reference, as the messaging engine asks before playing it.
    video_get_req one;
    one.videos = "30_165002";
    one.extended = 1;
    EXPECT_EQ(ids(send<video_get_res>(one)->videos, &TamorVideo::vid), (Ids{165002}));

    video_search_req search;
    search.q = "timelapse";
    EXPECT_EQ(ids(send<video_search_res>(search)->videos, &TamorVideo::vid), (Ids{165004}));
    search.q = "nothing like this";
    auto none = send<video_search_res>(search);
    ASSERT_TRUE(none->videos);
    EXPECT_TRUE(none->videos->empty());

    video_getComments_req comments;  // its default "v" goes out too and changes nothing
    comments.vid = 165002;
    comments.owner_id = 30;
    EXPECT_EQ(send<video_getComments_res>(comments)->count.toInt(), 4);
    video_createComment_req write;
    write.vid = 165002;
    write.owner_id = 30;
    write.message = "Nice one";
    auto cid = send<video_createComment_res>(write)->cid.toInt64();
    auto five = send<video_getComments_res>(comments);
    EXPECT_EQ(five->count.toInt(), 5);
    EXPECT_EQ(five->comments->back()->message.toString(), "Nice one");
    video_deleteComment_req del;
    del.cid = cid;
    del.owner_id = 30;
    EXPECT_EQ(send<video_deleteComment_res>(del)->response.toInt(), 1);

    video_add_req add;
    add.vid = 165002;
    add.oid = 30;
    EXPECT_GT(send<video_add_res>(add)->vid.toInt64(), 165105);
    EXPECT_EQ(send<video_get_res>(mine)->count.toInt(), 6);

    // The upload road: save gives the address and the video's identity; the upload server
    // answers the size it got.
    video_save_req save;
    save.name = "Holiday";
    save.privacy_view = 3;
    auto s = send<video_save_res>(save);
    EXPECT_EQ(s->owner_id.toInt(), 1);
    EXPECT_GT(s->vid.toInt64(), 0);
    EXPECT_EQ(s->name.toString(), "Holiday");
    Json answer = upload(s->upload_url.toString(), "video_file", "clip.mp4", std::string(2048, 'v'), "video/mp4");
    EXPECT_EQ(core::jsonInt(answer, "size"), 2048);
}

TEST_F(CatalogueOnSim, CallSignallingBetweenTwoMembers) {
    f.sim.withState([](sim::SimState& s) { s.rtmpUrl = "rtmp://127.0.0.1:19350/voip"; });
    const std::string calleeLogin = "id2@tamor.example", calleePassword = "pass-2";

    // The called member's long poll, opened before the call.
    switchTo(calleeLogin, calleePassword);
    Json lp = f.call("messages.getLongPollServer")["response"];
    std::string callee = f.accessToken;

    switchTo("demo@tamor.example", "demo-pass-2024");
    voip_start_req start;
    start.user_id = 2;
    auto started = send<voip_start_res>(start);
    auto callId = started->id.toInt64();
    ASSERT_GT(callId, 0);
    EXPECT_FALSE(started->near_stream.emptyText());
    voip_init_req init;
    auto media = send<voip_init_res>(init);
    EXPECT_EQ(media->server.json(), "rtmp://127.0.0.1:19350/voip");
    ASSERT_EQ(media->params.json().size(), 2u);
    EXPECT_EQ(media->params.json()[0], "u1");

    voip_ping_req ping;
    ping.call_id = callId;
    EXPECT_EQ(send<voip_ping_res>(ping)->code.json(), "");  // nothing yet

    // The called side learns of the call from its long poll, acknowledges and answers it.
    switchTo(calleeLogin, calleePassword);
    std::string address = lp["server"];
    httplib::Client poll("http://" + address.substr(0, address.find('/')));
    auto events = poll.Get((address.substr(address.find('/')) + "?act=a_check&key=" + lp["key"].get<std::string>() +
                            "&ts=" + core::jsonToString(lp["ts"]) + "&wait=1&mode=2")
                               .c_str());
    ASSERT_TRUE(events);
    Json incoming;
    const Json answer = Json::parse(events->body);
    for (const auto& u : answer["updates"])
        if (u[0] == 110) incoming = u[2];
    ASSERT_TRUE(incoming.is_object()) << events->body;
    EXPECT_EQ(incoming["call_id"], callId);
    EXPECT_EQ(incoming["from_id"], 1);

    voip_received_req received;
    received.call_id = callId;
    received.from_id = 1;
    auto ack = send<voip_received_res>(received);
    EXPECT_EQ(ack->id.toInt64(), callId);
    EXPECT_EQ(ack->from_id.toInt(), 1);
    EXPECT_EQ(ack->far_stream.json(), started->near_stream.json());
    voip_reply_req reply;
    reply.call_id = callId;
    reply.from_id = 1;
    auto answered = send<voip_reply_res>(reply);
    EXPECT_EQ(answered->far_stream.json(), started->near_stream.json());
    EXPECT_EQ(answered->rtmp_server.json(), "rtmp://127.0.0.1:19350/voip");
    EXPECT_FALSE(answered->hash.emptyText());

    // The caller's next ping holds both events; the reply names the stream to play.
    switchTo("demo@tamor.example", "demo-pass-2024");
    auto news = send<voip_ping_res>(ping);
    EXPECT_EQ(news->code.json(), "received,reply");
    EXPECT_EQ(news->stream.json(), answered->near_stream.json());
    EXPECT_EQ(news->call_id.toInt64(), callId);
    voip_setDevices_req camera;
    camera.call_id = callId;
    camera.from_id = 1;
    camera.camera = 1;
    EXPECT_EQ(send<voip_setDevices_res>(camera)->response.toInt(), 1);

    // The called member hangs up; the caller hears of it.
    switchTo(calleeLogin, calleePassword);
    voip_hangup_req hangup;
    hangup.call_id = callId;
    hangup.from_id = 1;
    hangup.reason = "hangup";
    EXPECT_EQ(send<voip_hangup_res>(hangup)->response.toInt(), 1);
    switchTo("demo@tamor.example", "demo-pass-2024");
    EXPECT_EQ(send<voip_ping_res>(ping)->code.json(), "hangup");

    // Nobody else reaches the call.
    switchTo("id4@tamor.example", "pass-4");
    EXPECT_EQ(send<voip_ping_res>(ping)->errorCode(), 15);
}

TEST_F(CatalogueOnSim, CountersNoticesPlacesPollsAndStatus) {
    getCounters_req counters;
    counters.format = "JSON";
    counters.v = "2.0";
    auto c = send<getCounters_res>(counters);
    EXPECT_GT(c->messages.toInt(), 0);
    EXPECT_FALSE(c->friends.empty());

    internal_getNotifications_req notices;
    notices.device = "Linux";
    auto none = send<internal_getNotifications_res>(notices);
    EXPECT_TRUE(none->isSuccess());
    EXPECT_TRUE(none->message.empty());
    f.sim.withState([](sim::SimState& s) {
        s.world.mutableCollection("notices") = Json::array({{{"link", "http://news"}, {"message", "Update me"}}, {{"message", "later"}}});
    });
    auto one = send<internal_getNotifications_res>(notices);
    EXPECT_EQ(one->message.json(), "Update me");
    EXPECT_EQ(one->link.json(), "http://news");

    places_getCityById_req cities;
    cities.cids = "1000,1,77";
    auto found = send<places_getCityById_res>(cities);
    EXPECT_EQ(ids(found->cities, &TamorCity::cid), (Ids{1000, 1}));
    EXPECT_EQ((*found->cities)[0]->name.toString(), "London");

    polls_getById_req poll;
    poll.owner_id = -30001;
    poll.poll_id = 1;
    auto p = send<polls_getById_res>(poll);
    ASSERT_NE(p->poll, nullptr);
    EXPECT_EQ(p->poll->answer_id.toInt(), 0);
    auto votesBefore = p->poll->votes.toInt();
    polls_addVote_req vote;
    vote.owner_id = -30001;
    vote.poll_id = 1;
    vote.answer_id = 11;
    EXPECT_EQ(send<polls_addVote_res>(vote)->response.toInt(), 1);
    EXPECT_EQ(send<polls_addVote_res>(vote)->response.toInt(), 0);  // once only
    p = send<polls_getById_res>(poll);
    EXPECT_EQ(p->poll->answer_id.toInt(), 11);
    EXPECT_EQ(p->poll->votes.toInt(), votesBefore + 1);

    status_set_req status;
    status.text = "В отпуске 🌴";
    EXPECT_EQ(send<status_set_res>(status)->response.toInt(), 1);
    Json me = f.call("users.get", {{"uids", "1"}, {"fields", "activity"}});
    EXPECT_EQ(me["response"][0]["activity"], "В отпуске 🌴");
}

TEST_F(CatalogueOnSim, DocumentsAndLikes) {
    docs_get_req docs;
    auto list = send<docs_get_res>(docs);
    EXPECT_EQ(list->count.toInt(), 3);
    EXPECT_EQ(list->documents->size(), 3u);

    // The upload road: the server, one part "file", and its "file" answer passed on as it came.
    docs_getUploadServer_req server;
    Json answer = upload(send<docs_getUploadServer_res>(server)->upload_url.toString(), "file", "plan.txt", "step one",
                         "text/plain");
    docs_save_req save;
    save.file = answer["file"];
    auto saved = send<docs_save_res>(save);
    ASSERT_NE(saved->document, nullptr);
    EXPECT_EQ(saved->document->title.toString(), "plan.txt");
    EXPECT_EQ(saved->document->size.toInt(), 8);
    EXPECT_EQ(send<docs_get_res>(docs)->count.toInt(), 4);
    docs_delete_req del;
    del.did = saved->document->did.json();
    del.oid = 1;
    EXPECT_EQ(send<docs_delete_res>(del)->response.toInt(), 1);
    save.file = "forged|0000";
    EXPECT_EQ(send<docs_save_res>(save)->errorCode(), 100);

    // Liking a video, then reading who liked it through a script, as the media screens do.
    likes_add_req like;
    like.type = "video";
    like.owner_id = 30;
    like.item_id = 165002;
    EXPECT_EQ(send<likes_add_res>(like)->likes.toInt(), 3);
    likes_isLiked_req liked;
    liked.type = "video";
    liked.owner_id = 30;
    liked.item_id = 165002;
    EXPECT_EQ(send<likes_isLiked_res>(liked)->response.toInt(), 1);

    likes_getList_req carrier;
    execute_req script;
    script.code =
        "var l = API.likes.getList({\"type\":\"video\",\"owner_id\":30,\"item_id\":165002,\"count\":10,\"offset\":0});"
        "return {\"count\": l.count, \"users\": API.users.get({\"uids\": l.users, \"fields\": \"photo\"})};";
    auto ex = send<execute_res>(script);
    auto who = std::dynamic_pointer_cast<likes_getList_res>(carrier.buildresponse({{"response", ex->JSON["response"]}}));
    EXPECT_EQ(who->count.toInt(), 3);
    EXPECT_EQ(ids(who->users, &TamorUser::uid), (Ids{1, 31, 25}));

    likes_delete_req unlike;
    unlike.type = "video";
    unlike.owner_id = 30;
    unlike.item_id = 165002;
    EXPECT_EQ(send<likes_delete_res>(unlike)->likes.toInt(), 2);
    EXPECT_EQ(send<likes_isLiked_res>(liked)->response.toInt(), 0);
}
