#pragma once
// The movie player a video's comments play the video in: a view that streams an MP4 address
// into itself, embedded in the row. The program installs a factory at start; with none
// installed the play button leaves the preview and reports that nothing can play.
#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}

class InCellMoviePlayer {
public:
    virtual ~InCellMoviePlayer() = default;
    // The picture and its embedded controls.
    virtual std::shared_ptr<ui::View> view() = 0;
    // Starts streaming the address; playback begins by itself.
    virtual void playURL(const std::string& url) = 0;
    virtual void stop() = 0;
    // Told once when playback ends; error when the player gave up on the stream.
    virtual void setDidFinish(std::function<void(bool error)> handler) = 0;

    using Factory = std::function<std::shared_ptr<InCellMoviePlayer>()>;
    static void setFactory(Factory factory);
    static bool hasFactory();
    // A new player, or none when no factory is installed.
    static std::shared_ptr<InCellMoviePlayer> create();
};
