#pragma once
// The notifications the profile page takes besides its data controllers' answers.

// The comments screen deleted a post of the member's own wall (value: the post id).
inline constexpr const char* kWallPagePostPerformDelete = "wallPostPerformDelete";
// A repost made on the comments screen, and a post written from the news screen (object: the
// TamorPost); both land on the member's own wall.
inline constexpr const char* kWallPagePostPerformAdd = "wallPostPerformAdd";
inline constexpr const char* kWallPagePostPerformAddFromNews = "wallPostPerformAddFromNews";
// The page deleted a post (object: the TamorPost); the news lists drop it.
inline constexpr const char* kWallPagePostDeletedFromWall = "wallPostPerformDeleteFromWall";
