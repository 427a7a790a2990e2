#pragma once
// A player engine of its own for each test: its own relay and index in a temporary folder,
// its own settings, silent output, a fixed shuffle, and the notifications it posts recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AVPlayerCacheLayer.h"
#include "audio/AudioPlayerController.h"
#include "tests/support/TestSupport.h"

namespace playertest {

// A short MP3 tone written into folder; its file:// URL.
std::string writeTone(const std::filesystem::path& folder, const std::string& name, int seconds, int frequency = 440);

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<TamorAudio> makeTrack(std::int64_t aid, std::string url, double duration = 0);
    // A track whose URL is a generated tone file of the given length.
    std::shared_ptr<TamorAudio> toneTrack(std::int64_t aid, int seconds = 1);
    // Runs the main loop until the current player has opened and decoded all of its media.
    bool waitUntilLoaded(double timeout = 20);
    // Advances the manual clock in ticks, running what they post.
    void play(double seconds);
    // The recorded notifications, "name aid" (aid 0 for none), and forgets them.
    std::vector<std::string> takeEvents();
    const media::PlayerItem* item() const;

    testsupport::TempDir dir;
    std::shared_ptr<AVPlayerCacheLayer> relay;
    std::shared_ptr<AudioPlayerController> player;
    std::vector<std::string> events;
    bool recordProgress = false;
};

}  // namespace playertest
