#pragma once
// What the openers of a topic's thread and of the new topic form are told.
#include <memory>

class TamorTopic;

// The opener of a topic's thread: told of every change of the topic's comment count (sent
// and deleted comments); the topic object is the opener's own.
class TopicCommentsViewControllerDelegate {
public:
    virtual ~TopicCommentsViewControllerDelegate() = default;
    virtual void topicCommentCountDidChanged(const std::shared_ptr<TamorTopic>& topic) = 0;
};

// The opener of the new topic form: handed the topic once the service has made it.
class TopicCreateViewControllerDelegate {
public:
    virtual ~TopicCreateViewControllerDelegate() = default;
    virtual void topicDidCreated(const std::shared_ptr<TamorTopic>& topic) = 0;
};
