#pragma once
// The notifications the news lists take and send.

// A news, comments-feed or feedback page arrived or failed (object: the finished request).
inline constexpr const char* kNewsDidLoaded = "newsDidLoaded";
inline constexpr const char* kNewsCommentsDidLoaded = "newsCommentsDidLoaded";
inline constexpr const char* kFeedbackDidLoaded = "feedbackDidLoaded";
// The service saved a new post on the member's wall (object: the post).
inline constexpr const char* kWallPostAdded = "wallPostAdded";
// A wall screen deleted a post (object: the deleted TamorPost).
inline constexpr const char* kWallPostPerformDeleteFromWall = "wallPostPerformDeleteFromWall";
// The network is reachable again (posted by the API client).
inline constexpr const char* kNetworkAvailable = "networkAvailable";
// The application became active again; the platform layer names its application
// notifications "ui.<name>".
inline constexpr const char* kApplicationDidBecomeActive = "ui.applicationDidBecomeActive";
// The news tab's composer sent a post (object: the TamorPost); the wall screens add it.
inline constexpr const char* kWallPostPerformAddFromNews = "wallPostPerformAddFromNews";
// The member deleted a post in the news tab (object: the post's id).
inline constexpr const char* kWallPostPerformDelete = "wallPostPerformDelete";
