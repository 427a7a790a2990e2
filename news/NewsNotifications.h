#pragma once
// The notifications the news lists take and send.

// The pages that arrived (kNewsDidLoaded, kNewsCommentsDidLoaded, kFeedbackDidLoaded) and the
// post the service saved (kWallPostAdded) are the social data layer's, named once there.
#include "people/ContactsNotifications.h"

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
