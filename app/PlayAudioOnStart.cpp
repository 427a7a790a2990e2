#include "app/PlayAudioOnStart.h"

#include <cstdio>
#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "audio/AudioPlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

namespace app {

namespace {

constexpr double kReportAfter = 3.0;

void report(const std::shared_ptr<AudioPlayerController>& player) {
    if (!player->player()) {
        core::logInfo("audio: stopped");
        return;
    }
    char line[160];
    std::snprintf(line, sizeof line, "audio: position %.1f s of %.0f s", player->player()->currentTime(),
                  player->willPlayingAudio() ? player->willPlayingAudio()->duration.toDouble() : 0.0);
    std::string cache = player->cacheText().empty() ? "" : ", cache: " + player->cacheText();
    core::logInfo(line + cache);
}

void play(const std::shared_ptr<TamorAudio>& track) {
    auto player = AudioPlayerController::sharedController();
    core::logInfo("audio: " + track->artist.toString() + " - " + track->title.toString());
    auto& center = core::NotificationCenter::defaultCenter();
    static int token;
    center.addObserver(&token, kAudioDidStartPlaying, [track](const core::Notification& n) {
        if (n.objectAs<TamorAudio>() != track) return;
        core::NotificationCenter::defaultCenter().removeObserver(&token);
        core::logInfo("audio: playing");
        core::RunLoop::main().addTimer(kReportAfter, 0, [] { report(AudioPlayerController::sharedController()); });
    });
    player->setAudioListAndSongNumber({track}, 0);
}

}  // namespace

void playAudioOnStart(std::int64_t aid) {
    auto api = TamorAPIController::Instance();
    if (!api->isSignedIn()) {
        core::logError("--play-audio: not signed in, nothing played");
        return;
    }
    auto request = std::make_shared<audio_get_req>();
    request->uid = api->user_id;
    request->setDidFinishBlock([aid](const std::shared_ptr<TamorRequest>& r) {
        auto res = r->responseAs<audio_get_res>();
        if (res && res->audios)
            for (const auto& track : *res->audios)
                if (track && track->aid.toInt64() == aid) return play(track);
        core::logError("--play-audio: the member has no track " + std::to_string(aid));
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        core::logError("--play-audio: the member's tracks could not be loaded: " + error.description());
    });
    api->sendRequest(request);
}

}  // namespace app
