#pragma once
// What a video picker (the videos list given a delegate) hands back.
#include <memory>

class TamorVideo;

class VideoViewDelegate {
public:
    virtual ~VideoViewDelegate() = default;
    virtual void didSelectVideo(const std::shared_ptr<TamorVideo>& video) = 0;
};
