#pragma once
// Audio tracks and albums: lists, search, adding, deleting, ordering, uploading, lyrics and the
// broadcast of the playing track.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorAudio.h"

TAMOR_SCALAR_RESPONSE(audio_add_res)
TAMOR_REQUEST(audio_add_req, "audio.add", audio_add_res, aid, oid, gid)

TAMOR_FIELDS_RESPONSE(audio_addAlbum_res, album_id)
TAMOR_REQUEST(audio_addAlbum_req, "audio.addAlbum", audio_addAlbum_res, title, gid)

TAMOR_SCALAR_RESPONSE(audio_delete_res)
TAMOR_REQUEST(audio_delete_req, "audio.delete", audio_delete_res, aid, oid)

TAMOR_SCALAR_RESPONSE(audio_deleteAlbum_res)
TAMOR_REQUEST(audio_deleteAlbum_req, "audio.deleteAlbum", audio_deleteAlbum_res, album_id, gid)

TAMOR_SCALAR_RESPONSE(audio_editAlbum_res)
TAMOR_REQUEST(audio_editAlbum_req, "audio.editAlbum", audio_editAlbum_res, album_id, gid, title)

TAMOR_PLAIN_LIST_RESPONSE(audio_get_res, TamorAudio, audios)
TAMOR_REQUEST(audio_get_req, "audio.get", audio_get_res, uid, gid, album_id, aids, need_user, offset, count)

TAMOR_COUNTED_LIST_RESPONSE(audio_getAlbums_res, TamorAlbum, albums)
TAMOR_REQUEST(audio_getAlbums_req, "audio.getAlbums", audio_getAlbums_res, uid, gid, offset, count)

TAMOR_PLAIN_LIST_RESPONSE(audio_getById_res, TamorAudio, audios)
TAMOR_REQUEST(audio_getById_req, "audio.getById", audio_getById_res, audios)

TAMOR_FIELDS_RESPONSE(audio_getLyrics_res, text)
TAMOR_REQUEST(audio_getLyrics_req, "audio.getLyrics", audio_getLyrics_res, lyrics_id)

TAMOR_PLAIN_LIST_RESPONSE(audio_getRecommendations_res, TamorAudio, audios)
TAMOR_REQUEST(audio_getRecommendations_req, "audio.getRecommendations", audio_getRecommendations_res, uid,
              target_audio, offset, count)

TAMOR_FIELDS_RESPONSE(audio_getUploadServer_res, upload_url)
TAMOR_PLAIN_REQUEST(audio_getUploadServer_req, "audio.getUploadServer", audio_getUploadServer_res)

TAMOR_SCALAR_RESPONSE(audio_moveToAlbum_res)
TAMOR_REQUEST(audio_moveToAlbum_req, "audio.moveToAlbum", audio_moveToAlbum_res, aids, album_id, gid)

TAMOR_SCALAR_RESPONSE(audio_reorder_res)
TAMOR_REQUEST(audio_reorder_req, "audio.reorder", audio_reorder_res, aid, oid, after, before)

TAMOR_PLAIN_LIST_RESPONSE(audio_save_res, TamorAudio, audios)
TAMOR_REQUEST(audio_save_req, "audio.save", audio_save_res, server, audio, hash, artist, title)

TAMOR_COUNTED_LIST_RESPONSE(audio_search_res, TamorAudio, audios)
TAMOR_REQUEST(audio_search_req, "audio.search", audio_search_res, q, auto_complete, sort, lyrics, offset, count)

TAMOR_SCALAR_RESPONSE(audio_setBroadcast_res)
TAMOR_REQUEST(audio_setBroadcast_req, "audio.setBroadcast", audio_setBroadcast_res, enabled)
