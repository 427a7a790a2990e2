#pragma once
// The names under which the media data layer announces its answers. Unless said otherwise the
// object is the finished request, or the carrier request of a composite call, whose senderGUID
// is the one its caller bound; a request without a response is a transport failure.

// Audio.
inline constexpr const char* kAudiosDidFinishLoadingWithStatus = "audiosDidFinishLoadingWithStatus";
inline constexpr const char* kAudioRecomendationDidFinishLoadingWithStatus =
    "audioRecomendationDidFinishLoadingWithStatus";
// Object: the number 1 after results were applied, 0 after a search that failed.
inline constexpr const char* kAudioSearchResultsUpdated = "audioSearchResultsUpdated";
inline constexpr const char* kAlbumsDidFinishLoadingWithStatus = "albumsDidFinishLoadingWithStatus";

// Video.
inline constexpr const char* kVideosDidFinishLoadingWithStatus = "videosDidFinishLoadingWithStatus";
inline constexpr const char* kVideosProfileDidFinishLoadingWithStatus = "videosProfileDidFinishLoadingWithStatus";
inline constexpr const char* kVideoSearchResultsUpdated = "videoSearchResultsUpdated";
inline constexpr const char* kVideoAlbumsDidFinishLoadingWithStatus = "videoAlbumsDidFinishLoadingWithStatus";

// Photos and albums.
inline constexpr const char* kPhotosDidFinishLoadingWithStatus = "photosDidFinishLoadingWithStatus";
inline constexpr const char* kPhotosAllDidFinishLoadingWithStatus = "photosAllDidFinishLoadingWithStatus";
inline constexpr const char* kPhotosUserDidFinishLoadingWithStatus = "photosUserDidFinishLoadingWithStatus";
inline constexpr const char* kPhotosProfileDidFinishLoadingWithStatus = "photosProfileDidFinishLoadingWithStatus";
// Posted only when the photo arrived.
inline constexpr const char* kPhotoDidLoaded = "photoDidLoaded";
inline constexpr const char* kPhotoAlbumsDidFinishLoadingWithStatus = "photoAlbumsDidFinishLoadingWithStatus";
// Object: the photos.createAlbum request, or none when the transport gave up.
inline constexpr const char* kPhotoAlbumDidCreated = "photoAlbumDidCreated";

// Likes and photo comments.
// Posted only when the service took the like.
inline constexpr const char* kLikeDidAdded = "likeDidAdded";
inline constexpr const char* kLikeListDidLoaded = "likeListDidLoaded";
inline constexpr const char* kPhotosCommentsDidLoaded = "photosCommentsDidLoaded";
// Object: the TamorComment with the cid the service gave; posted only on success.
inline constexpr const char* kPhotoCommentAdded = "photoCommentAdded";

// Uploads. Object: the save call's response on success, none when the flow failed; the video
// flow carries the first call's response (video_save_res).
inline constexpr const char* kPhotoAlbumDidFinishUploading = "photoAlbumDidFinishUploading";
inline constexpr const char* kPhotoWallDidFinishUploading = "photoWallDidFinishUploading";
// Object: a number from 0 to 1.
inline constexpr const char* kPhotoWallUploadingProgressChanged = "photoWallUploadingProgressChanged";
inline constexpr const char* kAudioDidFinishUploading = "audioDidFinishUploading";
inline constexpr const char* kVideoDidFinishUploading = "videoDidFinishUploading";
