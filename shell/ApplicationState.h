#pragma once
// The application's active state as the application's delegate posts it on the default centre
// (no object): screens that draw continuously stop while the application is not active.
inline constexpr const char* kApplicationWillResignActiveNotification = "applicationWillResignActive";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "applicationDidBecomeActive";
