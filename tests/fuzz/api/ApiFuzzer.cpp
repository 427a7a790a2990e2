// libFuzzer entry: bytes as a service answer. Parsed as JSON, then read by the response of every
// method of the catalogue, and read as an upload server's answer the way each upload takes it
// (the photos', the albums', the audio's and the document's fields copied into their save
// request, which is then serialized; the video's "size" read as a number).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/DocsMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/methods/InternalMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/PlacesMethods.h"
#include "SDK/methods/PollsMethods.h"
#include "SDK/methods/StatusMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/methods/VoipMethods.h"
#include "SDK/methods/WallMethods.h"
#include "platform/core/Json.h"

namespace {

template <class... Request>
void readWithEveryResponse(const core::Json& answer) {
    (std::make_shared<Request>()->buildresponse(answer), ...);
}

template <class Save>
void readUploadAnswer(const core::Json& answer, std::initializer_list<std::pair<TamorParam Save::*, const char*>> fields) {
    auto save = std::make_shared<Save>();
    for (const auto& [param, key] : fields)
        if (const core::Json* value = core::jsonFind(answer, key)) (*save).*param = *value;
    (void)save->serialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = core::jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer) return 0;
    readWithEveryResponse<
        account_importContacts_req,
        account_registerDevice_req,
        account_setOnline_req,
        account_setSilenceMode_req,
        account_unregisterDevice_req,
        audio_addAlbum_req,
        audio_add_req,
        audio_deleteAlbum_req,
        audio_delete_req,
        audio_editAlbum_req,
        audio_getAlbums_req,
        audio_getById_req,
        audio_getLyrics_req,
        audio_getRecommendations_req,
        audio_getUploadServer_req,
        audio_get_req,
        audio_moveToAlbum_req,
        audio_reorder_req,
        audio_save_req,
        audio_search_req,
        audio_setBroadcast_req,
        auth_checkPhone_req,
        auth_confirm_req,
        auth_login_req,
        auth_signup_req,
        board_addComment_req,
        board_addTopic_req,
        board_closeTopic_req,
        board_deleteComment_req,
        board_deleteTopic_req,
        board_fixTopic_req,
        board_getComments_req,
        board_getTopics_req,
        board_unfixTopic_req,
        docs_delete_req,
        docs_getUploadServer_req,
        docs_get_req,
        docs_save_req,
        execute_req,
        fave_getUsers_req,
        friends_add_req,
        friends_deleteAllRequests_req,
        friends_delete_req,
        friends_getByPhones_req,
        friends_getMutual_req,
        friends_getRequests_req,
        friends_getSuggestions_req,
        friends_get_req,
        getCounters_req,
        groups_getById_req,
        groups_getMembers_req,
        groups_get_req,
        groups_isMember_req,
        groups_join_req,
        groups_leave_req,
        groups_search_req,
        internal_getNotifications_req,
        likes_add_req,
        likes_delete_req,
        likes_getList_req,
        likes_isLiked_req,
        messages_addChatUser_req,
        messages_createChat_req,
        messages_deleteDialog_req,
        messages_delete_req,
        messages_editChat_req,
        messages_getById_req,
        messages_getChatUsers_req,
        messages_getChat_req,
        messages_getDialogs_req,
        messages_getHistory_req,
        messages_getLastActivity_req,
        messages_getLongPollServer_req,
        messages_get_req,
        messages_markAsNew_req,
        messages_markAsRead_req,
        messages_removeChatUser_req,
        messages_restore_req,
        messages_searchDialogs_req,
        messages_search_req,
        messages_send_req,
        messages_setActivity_req,
        newsfeed_getComments_req,
        newsfeed_get_req,
        newsfeed_search_req,
        notes_getById_req,
        notifications_get_req,
        notifications_markAsViewed_req,
        pages_get_req,
        photos_createAlbum_req,
        photos_createComment_req,
        photos_deleteAlbum_req,
        photos_deleteComment_req,
        photos_delete_req,
        photos_editAlbum_req,
        photos_editComment_req,
        photos_edit_req,
        photos_getAlbumsCount_req,
        photos_getAlbums_req,
        photos_getAllComments_req,
        photos_getAll_req,
        photos_getById_req,
        photos_getComments_req,
        photos_getMessagesUploadServer_req,
        photos_getProfileUploadServer_req,
        photos_getProfile_req,
        photos_getUploadServer_req,
        photos_getUserPhotos_req,
        photos_getWallUploadServer_req,
        photos_get_req,
        photos_makeCover_req,
        photos_move_req,
        photos_reorderAlbums_req,
        photos_reorderPhotos_req,
        photos_saveMessagesPhoto_req,
        photos_saveProfilePhoto_req,
        photos_saveWallPhoto_req,
        photos_save_req,
        places_getCityById_req,
        polls_addVote_req,
        polls_getById_req,
        status_set_req,
        subscriptions_getFollowers_req,
        users_get_req,
        users_search_req,
        video_addAlbum_req,
        video_add_req,
        video_createComment_req,
        video_deleteAlbum_req,
        video_deleteComment_req,
        video_delete_req,
        video_editAlbum_req,
        video_editComment_req,
        video_getAlbums_req,
        video_getComments_req,
        video_getUserVideos_req,
        video_get_req,
        video_moveToAlbum_req,
        video_save_req,
        video_search_req,
        voip_hangup_req,
        voip_init_req,
        voip_ping_req,
        voip_received_req,
        voip_reply_req,
        voip_setDevices_req,
        voip_start_req,
        wall_addComment_req,
        wall_addLike_req,
        wall_deleteComment_req,
        wall_deleteLike_req,
        wall_delete_req,
        wall_getComments_req,
        wall_get_req,
        wall_post_req
        >(*answer);
    using Photo = photos_saveMessagesPhoto_req;
    readUploadAnswer<Photo>(*answer, {{&Photo::photo, "photo"}, {&Photo::server, "server"}, {&Photo::hash, "hash"}});
    using Wall = photos_saveWallPhoto_req;
    readUploadAnswer<Wall>(*answer, {{&Wall::photo, "photo"}, {&Wall::server, "server"}, {&Wall::hash, "hash"}});
    using Album = photos_save_req;
    readUploadAnswer<Album>(*answer,
                            {{&Album::photos_list, "photos_list"}, {&Album::server, "server"}, {&Album::hash, "hash"}});
    using Audio = audio_save_req;
    readUploadAnswer<Audio>(*answer, {{&Audio::audio, "audio"}, {&Audio::server, "server"}, {&Audio::hash, "hash"}});
    using Doc = docs_save_req;
    readUploadAnswer<Doc>(*answer, {{&Doc::file, "file"}});
    if (answer->is_object())
        if (const core::Json* size = core::jsonFind(*answer, "size")) (void)core::jsonToInt64(*size);
    return 0;
}
