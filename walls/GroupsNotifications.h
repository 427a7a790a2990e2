#pragma once
// What the groups and boards data controller tells the screens.

// The global group search changed (object: the number 1).
inline constexpr const char* kGroupsSearchResultsUpdated = "groupsSearchResultsUpdated";
// A member's own group list arrived or failed (object: the groups.get request).
inline constexpr const char* kGroupsDidFinishLoading = "groupsDidFinishLoading";
// A page of a group's members arrived or failed (object: the groups.getMembers carrier).
inline constexpr const char* kGroupMembersDidFinishLoading = "groupMembersDidFinishLoading";
// A group page's information and counters arrived (object: the cached TamorGroup).
inline constexpr const char* kGroupDidFinishLoading = "groupDidFinishLoading";
// A page of board topics arrived or failed (object: the board.getTopics request).
inline constexpr const char* kGroupTopicsDidFinishLoading = "groupTopicsDidFinishLoading";
// A topic was added (object: the new TamorTopic), or adding it failed (no object).
inline constexpr const char* kGroupTopicDidAdded = "groupTopicDidAdded";
// A page of a topic's comments arrived or failed (object: the board.getComments carrier).
inline constexpr const char* kTopicCommentsDidLoaded = "topicCommentsDidLoaded";
// The service accepted a new topic comment (object: the TamorComment, now with its cid).
inline constexpr const char* kTopicCommentDidAdded = "topicCommentDidAdded";
