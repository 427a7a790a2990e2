#pragma once
// The process-wide data layer for audio lists, videos, photos, photo albums, likes and photo
// comments, and the uploads of photos, audio files and videos. Each operation builds one
// request of the method catalogue, sends it through the API client and, when the answer (or
// the transport's final failure) arrives on the main thread, announces it under the names in
// MediaNotifications.h. Operations with a result return the request for the caller to bind to
// its GUID; for composite calls that is the execute request, while the notification carries a
// carrier request of the main method (never sent) with the parsed result and the same
// senderGUID.
//
// Owners are member ids, or group ids negated: a positive owner is sent as uid, anything else
// as gid with the sign reversed. Service errors reach the observers like any answer (error_code
// in the response). Main thread only, apart from the processing steps that the API client runs
// on its JSON queue, which touch only their own answer and carrier.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorValue.h"
#include "platform/core/Object.h"

class TamorAudio;
class TamorVideo;
class TamorComment;
class TamorHTTPRequestOperation;

class MediaController : public core::Object {
public:
    using RequestPtr = std::shared_ptr<TamorRequest>;
    using RequestSender = std::function<void(const RequestPtr& request)>;
    // Runs one multipart transfer: the flow's upload address, its part name and the file; the
    // answer, or none on failure, goes to done, and progress (sent, expected) to progress.
    using Transfer = std::function<std::shared_ptr<TamorHTTPRequestOperation>(
        const std::string& uploadURL, const std::string& partName, const std::string& path,
        std::function<void(std::optional<core::Json> answer)> done,
        std::function<void(std::int64_t sent, std::int64_t expected)> progress)>;

    static constexpr const char* kAlbumPhotoPart = "file1";
    static constexpr const char* kWallPhotoPart = "photo";
    static constexpr const char* kAudioPart = "file";
    static constexpr const char* kVideoPart = "video_file";
    // Virtual albums the albums list shows ahead of the real ones.
    static constexpr std::int64_t kSavedAlbum = -15;
    static constexpr std::int64_t kWallAlbum = -7;
    static constexpr std::int64_t kTaggedAlbum = -100;

    // The one instance of the process, made on first use.
    static std::shared_ptr<MediaController> sharedController();
    // A separate instance in the state of a fresh start (tests).
    static std::shared_ptr<MediaController> create();

    // Where requests go: the API client unless set (tests capture them here).
    void setRequestSender(RequestSender sender) { requestSender_ = std::move(sender); }
    // How files are transferred: a multipart POST through the API client unless set.
    void setTransfer(Transfer transfer) { transfer_ = std::move(transfer); }

    // --- The global searches: results in arrival order, each item once.
    std::vector<std::shared_ptr<TamorAudio>> searchAudiosArray;
    std::map<std::int64_t, std::shared_ptr<TamorAudio>> searchAudioUids;
    double lastSearchTime = 0;
    int totalAudioSearchCount = 0;
    bool searchingAudio = false;
    // The last audio search failed in the transport; cleared by the next applied answer.
    bool audioSearchFailed = false;
    std::vector<std::shared_ptr<TamorVideo>> searchVideosArray;
    std::map<std::int64_t, std::shared_ptr<TamorVideo>> searchVideoUids;
    double lastSearchTimeVideo = 0;
    // 1 while further result pages may follow, 0 once a page added nothing.
    int totalVideoSearchCount = 0;
    bool searchingVideo = false;
    bool videoSearchFailed = false;

    // --- Upload state: the file of the upload started last of each kind.
    std::optional<std::string> uploadingPhoto;
    std::shared_ptr<TamorHTTPRequestOperation> wallUploadOperation;
    std::optional<std::string> uploadingAudio;
    std::optional<std::string> uploadingVideo;

    // --- Audio
    RequestPtr loadAudiosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album, int offset,
                                                         int count);
    RequestPtr loadAudioRecomentationForUidWithOffsetAndCount(const TamorValue& uid, int offset, int count);
    // Null for an empty query, which empties the results at once.
    RequestPtr searchAudiosWithOffsetAndCount(const std::string& query, int offset, int count);
    void deleteAudioWithAidAndOid(const TamorValue& aid, const TamorValue& oid);
    void addAudioWithAidAndOidToGroup(const TamorValue& aid, const TamorValue& oid, const TamorValue& gid);
    void placeAudioWithAidAndOidAfterAidOrBefore(const TamorValue& aid, const TamorValue& oid, const TamorValue& after,
                                                 const TamorValue& before);
    RequestPtr loadMoreAlbumsForUidWithOffsetAndCount(const TamorValue& owner, int offset, int count);

    // --- Video
    RequestPtr loadVideosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album, int offset,
                                                         int count);
    RequestPtr loadVideosProfileForUidWithOffsetAndCount(const TamorValue& uid, int offset, int count);
    RequestPtr searchVideosWithOffsetAndCount(const std::string& query, int offset, int count);
    void deleteVideoWithVidAndOid(const TamorValue& vid, const TamorValue& oid);
    void addVideoWithVidAndOid(const TamorValue& vid, const TamorValue& oid);
    RequestPtr loadMoreVideoAlbumsForUidWithOffsetAndCount(const TamorValue& owner, int offset, int count);

    // --- Photos and albums
    // An album that reads as 0 (or none) asks for all the owner's photos.
    RequestPtr loadPhotosForUidInAlbumWithOffsetAndCount(const TamorValue& owner, const TamorValue& album, int offset,
                                                         int count);
    RequestPtr loadPhotosForUidWithFeedAndFeedTypeWithOffsetAndCount(const TamorValue& owner, const TamorValue& feed,
                                                                     const TamorValue& feedType, int offset, int count);
    RequestPtr loadPhotoForPidAndOwnerAndAccessKey(const TamorValue& pid, const TamorValue& owner,
                                                   const TamorValue& accessKey);
    RequestPtr loadPhotosProfileForUidWithOffsetAndCount(const TamorValue& owner, const TamorValue& offset,
                                                         const TamorValue& count);
    RequestPtr loadPhotosUserForUidWithOffsetAndCount(const TamorValue& uid, int offset, int count);
    void deletePhotoWithPidAndOid(const TamorValue& pid, const TamorValue& oid);
    void placePhotoWithPidAndOidAfterPidOrBefore(const TamorValue& pid, const TamorValue& oid, const TamorValue& after,
                                                 const TamorValue& before);
    void placePhotoAlbumWithAidAndOidAfterAidOrBefore(const TamorValue& aid, const TamorValue& oid,
                                                      const TamorValue& after, const TamorValue& before);
    void movePhotoWithPidAndOidToAlbum(const TamorValue& pid, const TamorValue& oid, const TamorValue& album);
    void makePhotoWithPidAndOidCoverToAlbum(const TamorValue& pid, const TamorValue& oid, const TamorValue& album);
    // The real albums with the virtual ones ahead of them, in one call.
    RequestPtr loadMorePhotoAlbumsForUid(const TamorValue& owner);
    void createPhotoAlbumWithNameWithDescriptionAndPrivacyAndGid(const std::string& name,
                                                                 const std::string& description,
                                                                 const TamorValue& privacy, const TamorValue& gid);
    void deletePhotoAlbumWithAid(const TamorValue& aid);

    // --- Likes and photo comments
    void addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& item, const TamorValue& owner,
                                                       const std::string& type, const TamorValue& accessKey);
    void deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& item, const TamorValue& owner,
                                                          const std::string& type, const TamorValue& accessKey);
    RequestPtr loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(const TamorValue& item,
                                                                          const TamorValue& owner,
                                                                          const std::string& type, int offset,
                                                                          int count, bool friendsOnly);
    RequestPtr loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid, const TamorValue& owner,
                                                                 int offset, int count);
    void addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                  const std::shared_ptr<TamorComment>& comment);
    void deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner, const TamorValue& pid);

    // --- Uploads: signed call for an address, multipart POST of the file, signed save call.
    // Each flow carries its own file from start to end, so two flows at once never send each
    // other's file; the fields above only say which upload started last.
    void uploadPhotoToAlbumAndGroup(const std::string& path, const TamorValue& album, const TamorValue& group);
    // The wall photo's answers and progress carry requester in their user info
    // (message_uploads::kRequesterKey).
    void uploadPhotoToWallToUid(const std::string& path, const TamorValue& owner, const std::string& requester = "");
    void cancelWallUpload();
    void uploadAudio(const std::string& path);
    void uploadVideoToGroupWithPrivacy(const std::string& path, const TamorValue& group, const TamorValue& privacy);

    // Logout: forgets the search results.
    void cleanUp();

    MediaController() = default;

    // One multipart transfer as the flows here run it (the documents list posts its own file
    // through it too); none when the file cannot be read (done has then been told).
    std::shared_ptr<TamorHTTPRequestOperation> transfer(
        const std::string& uploadURL, const std::string& partName, const std::string& path,
        std::function<void(std::optional<core::Json> answer)> done,
        std::function<void(std::int64_t sent, std::int64_t expected)> progress);

private:
    void send(const RequestPtr& request);
    void audioSearchDidAnswer(const RequestPtr& request);
    void videoSearchDidAnswer(const RequestPtr& request);
    void searchDidFail(const RequestPtr& request, bool video);
    void albumPhotoDidTransfer(const std::optional<core::Json>& answer, const RequestPtr& first);
    void wallPhotoDidTransfer(const std::optional<core::Json>& answer, const RequestPtr& first,
                              std::uint64_t flow, const core::Json& tag);
    bool wallFlowCurrent(std::uint64_t flow) const;

    RequestSender requestSender_;
    Transfer transfer_;
    // Wall photo flows are numbered as they start; a cancel retires every flow started so far.
    std::uint64_t wallFlow_ = 0;
    std::uint64_t wallCancelledThrough_ = 0;
};
