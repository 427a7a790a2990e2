#pragma once
// The names under which the social data layer announces its answers. Unless said otherwise
// the object is the finished request, or the carrier request of a composite call, whose
// senderGUID is the one its caller bound.

// People.
inline constexpr const char* kFriendsDidLoaded = "friendsDidLoaded";
inline constexpr const char* kRequestsDidLoaded = "requestsDidLoaded";
inline constexpr const char* kSuggestionsDidLoaded = "suggestionsDidLoaded";
// Object: the cached TamorUser, or none when the profile could not be loaded.
inline constexpr const char* kUserDidLoaded = "userDidLoaded";
// Object: the TamorUser, posted before the request goes out.
inline constexpr const char* kFriendsDidAdded = "friendsDidAdded";
inline constexpr const char* kFriendsDidDeleted = "friendsDidDeleted";
// Value: the number 1; the results are in the controller's search fields.
inline constexpr const char* kUsersDidSearch = "usersDidSearch";
inline constexpr const char* kMutualFriendsDidLoaded = "mutualFriendsDidLoaded";
inline constexpr const char* kFollowersDidLoaded = "followersDidLoaded";
inline constexpr const char* kFavoritesDidFinishLoading = "favoritesDidFinishLoading";

// Walls, news, comments and polls.
inline constexpr const char* kWallDidLoaded = "wallDidLoaded";
inline constexpr const char* kWallCommentsDidLoaded = "wallCommentsDidLoaded";
// Object: the TamorPost the service saved, carrying its new id.
inline constexpr const char* kWallPostAdded = "wallPostAdded";
// Object: the TamorComment the service saved, carrying its new cid.
inline constexpr const char* kWallCommentAdded = "wallCommentAdded";
inline constexpr const char* kNewsDidLoaded = "newsDidLoaded";
inline constexpr const char* kNewsCommentsDidLoaded = "newsCommentsDidLoaded";
inline constexpr const char* kWallRepostsCommentsDidLoaded = "wallRepostsCommentsDidLoaded";
inline constexpr const char* kFeedbackDidLoaded = "feedbackDidLoaded";
inline constexpr const char* kPollInfoDidLoaded = "pollInfoDidLoaded";
