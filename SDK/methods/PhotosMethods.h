#pragma once
// Photos and albums: listing, album and photo changes, uploads and their saving, and the
// comments on a photo.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPhotoAlbum.h"

// --- listing ---

// Reads both [total, photo, ...] and a bare array of photos: a leading number is the total.
class photos_get_res : public TamorResponse {
public:
    TamorList<TamorPhoto> photos;
    TamorValue count;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(photos_get_req, "photos.get", photos_get_res, uid, gid, aid, pids, extended, limit, offset, feed,
              feed_type, v)

TAMOR_COUNTED_LIST_RESPONSE(photos_getAll_res, TamorPhoto, photos)
TAMOR_REQUEST(photos_getAll_req, "photos.getAll", photos_getAll_res, owner_id, offset, count, extended)

// `owner_id` and `pid` name the photo for the request's users; the service takes "photos".
TAMOR_PLAIN_LIST_RESPONSE(photos_getById_res, TamorPhoto, photos)
class photos_getById_req : public TamorRequest {
public:
    TamorParam photos{this, "photos"};
    TamorParam extended{this, "extended"};
    TamorParam access_key{this, "access_key"};
    TamorParam owner_id{this, nullptr};
    TamorParam pid{this, nullptr};
    TAMOR_METHOD("photos.getById", photos_getById_res)
};

TAMOR_PLAIN_LIST_RESPONSE(photos_getProfile_res, TamorPhoto, photos)
TAMOR_REQUEST(photos_getProfile_req, "photos.getProfile", photos_getProfile_res, uid, gid, extended, offset, limit)

TAMOR_COUNTED_LIST_RESPONSE(photos_getUserPhotos_res, TamorPhoto, photos)
TAMOR_REQUEST(photos_getUserPhotos_req, "photos.getUserPhotos", photos_getUserPhotos_res, uid, offset, count, sort,
              extended)

TAMOR_PLAIN_LIST_RESPONSE(photos_getAlbums_res, TamorPhotoAlbum, albums)
TAMOR_REQUEST(photos_getAlbums_req, "photos.getAlbums", photos_getAlbums_res, uid, gid, aids, need_covers)

TAMOR_NAMED_SCALAR_RESPONSE(photos_getAlbumsCount_res, count)
TAMOR_REQUEST(photos_getAlbumsCount_req, "photos.getAlbumsCount", photos_getAlbumsCount_res, uid, gid)

// --- album and photo changes ---

// `album` is always there, also after a failure, where its fields are all unset; a caller must
// look at isSuccess() before taking it as the new album. An answer that is no error yet holds
// no album object is reported as a failure too.
class photos_createAlbum_res : public TamorResponse {
public:
    std::shared_ptr<TamorPhotoAlbum> album;

protected:
    void readAnswer(const core::Json& answer) override;
};
TAMOR_REQUEST(photos_createAlbum_req, "photos.createAlbum", photos_createAlbum_res, title, description, privacy,
              comment_privacy, gid)

TAMOR_SCALAR_RESPONSE(photos_editAlbum_res)
TAMOR_REQUEST(photos_editAlbum_req, "photos.editAlbum", photos_editAlbum_res, aid, title, description, privacy,
              comment_privacy)

TAMOR_SCALAR_RESPONSE(photos_deleteAlbum_res)
TAMOR_REQUEST(photos_deleteAlbum_req, "photos.deleteAlbum", photos_deleteAlbum_res, aid)

TAMOR_SCALAR_RESPONSE(photos_reorderAlbums_res)
TAMOR_REQUEST(photos_reorderAlbums_req, "photos.reorderAlbums", photos_reorderAlbums_res, aid, oid, before, after)

TAMOR_SCALAR_RESPONSE(photos_reorderPhotos_res)
TAMOR_REQUEST(photos_reorderPhotos_req, "photos.reorderPhotos", photos_reorderPhotos_res, pid, oid, before, after)

TAMOR_SCALAR_RESPONSE(photos_move_res)
TAMOR_REQUEST(photos_move_req, "photos.move", photos_move_res, pid, oid, target_aid)

TAMOR_SCALAR_RESPONSE(photos_makeCover_res)
TAMOR_REQUEST(photos_makeCover_req, "photos.makeCover", photos_makeCover_res, pid, oid, aid)

TAMOR_SCALAR_RESPONSE(photos_edit_res)
TAMOR_REQUEST(photos_edit_req, "photos.edit", photos_edit_res, owner_id, pid, caption)

TAMOR_SCALAR_RESPONSE(photos_delete_res)
TAMOR_REQUEST(photos_delete_req, "photos.delete", photos_delete_res, pid, oid)

// --- uploads ---

TAMOR_FIELDS_RESPONSE(photos_getUploadServer_res, upload_url, aid)
TAMOR_REQUEST(photos_getUploadServer_req, "photos.getUploadServer", photos_getUploadServer_res, aid, gid)

TAMOR_FIELDS_RESPONSE(photos_getWallUploadServer_res, upload_url)
TAMOR_REQUEST(photos_getWallUploadServer_req, "photos.getWallUploadServer", photos_getWallUploadServer_res, uid, gid)

TAMOR_FIELDS_RESPONSE(photos_getMessagesUploadServer_res, upload_url)
TAMOR_PLAIN_REQUEST(photos_getMessagesUploadServer_req, "photos.getMessagesUploadServer",
                    photos_getMessagesUploadServer_res)

TAMOR_FIELDS_RESPONSE(photos_getProfileUploadServer_res, upload_url)
TAMOR_PLAIN_REQUEST(photos_getProfileUploadServer_req, "photos.getProfileUploadServer",
                    photos_getProfileUploadServer_res)

// The save parameters are copied unchanged from the upload server's answer, whatever their kind.
TAMOR_PLAIN_LIST_RESPONSE(photos_save_res, TamorPhoto, photos)
TAMOR_REQUEST(photos_save_req, "photos.save", photos_save_res, aid, gid, server, photos_list, hash, caption)

// `photos` exists even after an error answer, as an empty list.
class photos_saveWallPhoto_res : public TamorResponse {
public:
    TamorList<TamorPhoto> photos;

protected:
    void readAnswer(const core::Json& answer) override;
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(photos_saveWallPhoto_req, "photos.saveWallPhoto", photos_saveWallPhoto_res, server, photo, hash, uid,
              gid)

// The first saved photo as plain fields; the chat screen makes its own photo object of them.
class photos_saveMessagesPhoto_res : public TamorResponse {
public:
    TamorValue id, pid, aid, owner_id, created, width, height;
    TamorValue src_small, src, src_big, src_xbig, src_xxbig;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(photos_saveMessagesPhoto_req, "photos.saveMessagesPhoto", photos_saveMessagesPhoto_res, server, photo,
              hash)

TAMOR_FIELDS_RESPONSE(photos_saveProfilePhoto_res, photo_hash, photo_src, photo_src_big, photo_src_small)
TAMOR_REQUEST(photos_saveProfilePhoto_req, "photos.saveProfilePhoto", photos_saveProfilePhoto_res, server, photo,
              hash)

// --- comments ---

TAMOR_COUNTED_LIST_RESPONSE(photos_getComments_res, TamorComment, comments)
class photos_getComments_req : public TamorRequest {
public:
    photos_getComments_req() { v = "4.4"; }
    TamorParam owner_id{this, "owner_id"};
    TamorParam pid{this, "pid"};
    TamorParam offset{this, "offset"};
    TamorParam count{this, "count"};
    TamorParam sort{this, "sort"};
    TamorParam v{this, "v"};
    TAMOR_METHOD("photos.getComments", photos_getComments_res)
};

TAMOR_PLAIN_LIST_RESPONSE(photos_getAllComments_res, TamorComment, comments)
TAMOR_REQUEST(photos_getAllComments_req, "photos.getAllComments", photos_getAllComments_res, owner_id, aid, offset,
              count)

TAMOR_NAMED_SCALAR_RESPONSE(photos_createComment_res, cid)
TAMOR_REQUEST(photos_createComment_req, "photos.createComment", photos_createComment_res, owner_id, pid, message,
              reply_to_cid)

TAMOR_SCALAR_RESPONSE(photos_editComment_res)
TAMOR_REQUEST(photos_editComment_req, "photos.editComment", photos_editComment_res, owner_id, pid, cid, message)

TAMOR_SCALAR_RESPONSE(photos_deleteComment_res)
TAMOR_REQUEST(photos_deleteComment_req, "photos.deleteComment", photos_deleteComment_res, owner_id, pid, cid)
