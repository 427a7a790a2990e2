#pragma once
// Told by the comments screen when a post's counters change there, so that the list the post
// came from can show the new numbers. Both are optional.
#include <memory>

class TamorPost;

class CommentsViewControllerDelegate {
public:
    virtual ~CommentsViewControllerDelegate() = default;
    virtual void postLikeCountDidChanged(const std::shared_ptr<TamorPost>& /*post*/) {}
    virtual void postCommentCountDidChanged(const std::shared_ptr<TamorPost>& /*post*/) {}
};
