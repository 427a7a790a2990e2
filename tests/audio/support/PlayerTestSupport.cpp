#include "tests/audio/support/PlayerTestSupport.h"

#include <fstream>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/NowPlaying.h"
#include "sim/AudioFiles.h"

namespace playertest {

std::string writeTone(const std::filesystem::path& folder, const std::string& name, int seconds, int frequency) {
    std::filesystem::create_directories(folder);
    auto path = folder / name;
    std::ofstream(path, std::ios::binary) << sim::toneMp3(seconds, frequency);
    return "file://" + path.string();
}

void PlayerFixture::SetUp() {
    core::RunLoop::main().setManualClock(true);
    core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
    media::NowPlayingCenter::defaultCenter().resetForTesting();
    relay = std::make_shared<AVPlayerCacheLayer>(dir.path() / "Private Documents");
    AudioPlayerController::Config config;
    config.relay = relay;
    config.indexFolder = dir.path() / "Documents";
    config.deviceSink = false;
    config.shuffleSeed = 7;
    player = AudioPlayerController::create(config);
    auto& center = core::NotificationCenter::defaultCenter();
    for (const char* name : {kMediaInitialized, kAudioDidStartPlaying, kAudioDidStopPlaying, kAudioProgressDidChanged}) {
        center.addObserver(this, name, [this, name](const core::Notification& n) {
            if (!recordProgress && std::string(name) == kAudioProgressDidChanged) return;
            auto track = n.objectAs<TamorAudio>();
            events.push_back(std::string(name) + " " + std::to_string(track ? track->aid.toInt64() : 0));
        });
    }
}

void PlayerFixture::TearDown() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    player.reset();
    relay->stopProxyLayer();
    core::RunLoop::main().runUntil([] { return false; }, 0.05);  // posts still on their way
    core::UserDefaults::setStandard(nullptr);
    core::RunLoop::main().setManualClock(false);
}

std::shared_ptr<TamorAudio> PlayerFixture::makeTrack(std::int64_t aid, std::string url, double duration) {
    auto t = std::make_shared<TamorAudio>();
    t->aid = aid;
    t->owner_id = 5;
    t->artist = "Artist " + std::to_string(aid);
    t->title = "Title " + std::to_string(aid);
    t->duration = duration;
    t->url = std::move(url);
    return t;
}

std::shared_ptr<TamorAudio> PlayerFixture::toneTrack(std::int64_t aid, int seconds) {
    return makeTrack(aid, writeTone(dir.path() / "tracks", std::to_string(aid) + ".mp3", seconds));
}

const media::PlayerItem* PlayerFixture::item() const {
    return player->player() ? player->player()->currentItem().get() : nullptr;
}

bool PlayerFixture::waitUntilLoaded(double timeout) {
    return core::RunLoop::main().runUntil(
        [&] {
            auto* i = item();
            return i && (i->isFullyBuffered() || i->status() == media::PlayerItemStatus::Failed);
        },
        timeout);
}

void PlayerFixture::play(double seconds) {
    auto& loop = core::RunLoop::main();
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
        loop.advance(0.1);
        loop.runOnce(0);
        loop.runOnce(0);
    }
    loop.runUntil([] { return false; }, 0.02);
}

std::vector<std::string> PlayerFixture::takeEvents() {
    auto out = std::move(events);
    events.clear();
    return out;
}

}  // namespace playertest
