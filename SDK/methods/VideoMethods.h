#pragma once
// Videos and video albums: lists, search, adding, deleting, uploading, and the comments on a
// video.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorVideo.h"

TAMOR_NAMED_SCALAR_RESPONSE(video_add_res, vid)
TAMOR_REQUEST(video_add_req, "video.add", video_add_res, vid, oid)

TAMOR_FIELDS_RESPONSE(video_addAlbum_res, album_id)
TAMOR_REQUEST(video_addAlbum_req, "video.addAlbum", video_addAlbum_res, title, gid)

TAMOR_NAMED_SCALAR_RESPONSE(video_createComment_res, cid)
TAMOR_REQUEST(video_createComment_req, "video.createComment", video_createComment_res, vid, owner_id, message)

TAMOR_SCALAR_RESPONSE(video_delete_res)
TAMOR_REQUEST(video_delete_req, "video.delete", video_delete_res, vid, oid)

TAMOR_SCALAR_RESPONSE(video_deleteAlbum_res)
TAMOR_REQUEST(video_deleteAlbum_req, "video.deleteAlbum", video_deleteAlbum_res, album_id, gid)

TAMOR_SCALAR_RESPONSE(video_deleteComment_res)
TAMOR_REQUEST(video_deleteComment_req, "video.deleteComment", video_deleteComment_res, cid, owner_id)

TAMOR_SCALAR_RESPONSE(video_editAlbum_res)
TAMOR_REQUEST(video_editAlbum_req, "video.editAlbum", video_editAlbum_res, album_id, gid, title)

TAMOR_SCALAR_RESPONSE(video_editComment_res)
TAMOR_REQUEST(video_editComment_req, "video.editComment", video_editComment_res, cid, owner_id, message)

TAMOR_COUNTED_LIST_RESPONSE(video_get_res, TamorVideo, videos)
TAMOR_REQUEST(video_get_req, "video.get", video_get_res, videos, uid, gid, aid, offset, count, width, access_key,
              extended)

TAMOR_COUNTED_LIST_RESPONSE(video_getAlbums_res, TamorAlbum, albums)
TAMOR_REQUEST(video_getAlbums_req, "video.getAlbums", video_getAlbums_res, uid, gid, offset, count)

// Filled as the carrier of a script that asks for the comments with their authors; its own
// `v` and `sort` go out only when it is sent as itself.
TAMOR_COUNTED_LIST_RESPONSE(video_getComments_res, TamorComment, comments)
class video_getComments_req : public TamorRequest {
public:
    video_getComments_req() { v = "4.4"; }
    TAMOR_PP_EACH(TAMOR_PARAM_MEMBER, vid, owner_id, offset, count, sort, v)
    TAMOR_METHOD("video.getComments", video_getComments_res)
};

TAMOR_COUNTED_LIST_RESPONSE(video_getUserVideos_res, TamorVideo, videos)
TAMOR_REQUEST(video_getUserVideos_req, "video.getUserVideos", video_getUserVideos_res, uid, offset, count)

TAMOR_SCALAR_RESPONSE(video_moveToAlbum_res)
TAMOR_REQUEST(video_moveToAlbum_req, "video.moveToAlbum", video_moveToAlbum_res, vids, album_id, gid)

TAMOR_FIELDS_RESPONSE(video_save_res, upload_url, vid, owner_id, name, description)
TAMOR_REQUEST(video_save_req, "video.save", video_save_res, gid, name, description, privacy_view, privacy_comment,
              dialog_id, is_private)

TAMOR_PLAIN_LIST_RESPONSE(video_search_res, TamorVideo, videos)
TAMOR_REQUEST(video_search_req, "video.search", video_search_res, q, sort, hd, offset, count)
