#pragma once
// Between open lists of the same owner: a video or a document deleted in one list leaves the
// others too. Object: the TamorVideo or TamorDocument.
inline constexpr const char* kVideoDidDeleted = "videoDidDeleted";
inline constexpr const char* kDocumentDidDeleted = "documentDidDeleted";
