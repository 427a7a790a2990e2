#include "app/Options.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// "UID:REST" with a positive member id and a non-empty rest.
std::optional<std::pair<std::int64_t, std::string>> memberAndText(const std::string& v) {
    const auto colon = v.find(':');
    char* end = nullptr;
    const std::string uid = v.substr(0, colon == std::string::npos ? 0 : colon);
    const long long member = std::strtoll(uid.c_str(), &end, 10);
    if (uid.empty() || *end || member <= 0 || colon + 1 >= v.size()) return std::nullopt;
    return std::make_pair(static_cast<std::int64_t>(member), v.substr(colon + 1));
}

// "OWNER_POSTID": a wall owner (a member, or a group negated) and a post id above 0.
std::optional<std::pair<std::int64_t, std::int64_t>> wallPost(const std::string& v) {
    const auto underscore = v.find('_', 1);
    if (underscore == std::string::npos) return std::nullopt;
    const std::string owner = v.substr(0, underscore), post = v.substr(underscore + 1);
    char* end = nullptr;
    const long long o = std::strtoll(owner.c_str(), &end, 10);
    if (owner.empty() || *end || o == 0) return std::nullopt;
    const long long p = std::strtoll(post.c_str(), &end, 10);
    if (post.empty() || *end || p <= 0) return std::nullopt;
    return std::make_pair(static_cast<std::int64_t>(o), static_cast<std::int64_t>(p));
}

}  // namespace

std::string usage() {
    return "usage: tamor [options]\n"
           "  --service URL          the service to talk to (default: a built-in simulator)\n"
           "  --config FILE          service addresses and client identities (JSON)\n"
           "  --ca-file FILE         an extra certificate authority to trust (a local simulator's)\n"
           "  --data-dir DIR         where settings, the session and caches live\n"
           "  --idiom phone|tablet   the device to behave as (default phone)\n"
           "  --orientation portrait|landscape\n"
           "  --snapshots DIR        write a PNG of each window there\n"
           "  --run-for SECONDS      exit after this long (default: until Ctrl-C)\n"
           "  --username NAME --password PASS   sign in\n"
           "  --logout               forget the stored session\n"
           "  --send UID:TEXT        send TEXT to member UID once signed in, and log the outcome\n"
           "  --upload-photo UID:PATH  send the picture at PATH to member UID as an attachment,\n"
           "                         logging the upload's progress and the outcome\n"
           "  --call UID             place a call to member UID once signed in and log its states\n"
           "  --media-server URL     the RTMP server the built-in simulator names for calls\n"
           "  --call-seconds N       hang the --call call up after N seconds of talking\n"
           "  --call-audio-in WAV    a call's microphone from a wave file instead of the sound device\n"
           "  --call-audio-out WAV   what a call plays into a wave file instead of the sound device\n"
           "  --camera FORMAT:INPUT  a call's camera through that FFmpeg input instead of the\n"
           "                         machine's (once for each camera, the back one first)\n"
           "  --comments OWNER_POSTID  open the comments screen of that wall post once signed in\n"
           "                         and log how many of its comments the first page brought\n"
           "  --play-audio AID       play the member's track AID through the audio player, logging\n"
           "                         its title, when it plays and its position a few seconds later\n"
           "  --window               open a desktop window (the default when a display is named)\n"
           "  --no-window            run without a window\n"
           "  --scale 1|2            window pixels per point (default 1)\n"
           "  --tour DIR             play the scripted tour of the screens on the built-in\n"
           "                         simulator, write a picture of each step into DIR, and exit\n"
           "  --crawl DIR            tap every control of every screen within reach on the built-in\n"
           "                         simulator, write what each tap did to DIR/crawl.md, and exit\n"
           "                         non-zero on a tap that does nothing or a window no tap leaves\n"
           "  --help                 this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--logout") {
            o.logout = true;
        } else if (a == "--service") {
            if (!value(o.service)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.config)) return std::nullopt;
        } else if (a == "--ca-file") {
            if (!value(o.caFile)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--snapshots") {
            if (!value(o.snapshots)) return std::nullopt;
        } else if (a == "--username") {
            if (!value(o.username)) return std::nullopt;
        } else if (a == "--password") {
            if (!value(o.password)) return std::nullopt;
        } else if (a == "--idiom") {
            if (!value(o.idiom)) return std::nullopt;
            if (o.idiom != "phone" && o.idiom != "tablet") {
                error = "--idiom takes phone or tablet";
                return std::nullopt;
            }
        } else if (a == "--orientation") {
            if (!value(o.orientation)) return std::nullopt;
            if (o.orientation != "portrait" && o.orientation != "landscape") {
                error = "--orientation takes portrait or landscape";
                return std::nullopt;
            }
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--no-window") {
            o.noWindow = true;
        } else if (a == "--scale") {
            std::string v;
            if (!value(v)) return std::nullopt;
            if (v != "1" && v != "2") {
                error = "--scale takes 1 or 2";
                return std::nullopt;
            }
            o.scale = v == "1" ? 1 : 2;
        } else if (a == "--tour") {
            if (!value(o.tour)) return std::nullopt;
        } else if (a == "--crawl") {
            if (!value(o.crawl)) return std::nullopt;
        } else if (a == "--run-for") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.runFor = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(o.runFor) || o.runFor < 0) {
                error = "--run-for takes a number of seconds";
                return std::nullopt;
            }
        } else if (a == "--call") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const long long uid = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || uid <= 0) {
                error = "--call takes a member id";
                return std::nullopt;
            }
            o.call = uid;
        } else if (a == "--media-server") {
            if (!value(o.mediaServer)) return std::nullopt;
        } else if (a == "--call-seconds") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.callSeconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(o.callSeconds) || o.callSeconds < 0) {
                error = "--call-seconds takes a number of seconds";
                return std::nullopt;
            }
        } else if (a == "--call-audio-in") {
            if (!value(o.callAudioIn)) return std::nullopt;
        } else if (a == "--call-audio-out") {
            if (!value(o.callAudioOut)) return std::nullopt;
        } else if (a == "--camera") {
            std::string v;
            if (!value(v)) return std::nullopt;
            const auto colon = v.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == v.size()) {
                error = "--camera takes an input format, a colon and what it opens";
                return std::nullopt;
            }
            o.cameras.emplace_back(v.substr(0, colon), v.substr(colon + 1));
        } else if (a == "--send") {
            std::string v;
            if (!value(v)) return std::nullopt;
            o.send = memberAndText(v);
            if (!o.send) {
                error = "--send takes a member id, a colon and the text";
                return std::nullopt;
            }
        } else if (a == "--upload-photo") {
            std::string v;
            if (!value(v)) return std::nullopt;
            o.uploadPhoto = memberAndText(v);
            if (!o.uploadPhoto) {
                error = "--upload-photo takes a member id, a colon and the path of a picture";
                return std::nullopt;
            }
        } else if (a == "--comments") {
            std::string v;
            if (!value(v)) return std::nullopt;
            o.comments = wallPost(v);
            if (!o.comments) {
                error = "--comments takes a wall owner id, an underscore and a post id";
                return std::nullopt;
            }
        } else if (a == "--play-audio") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            long long aid = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || aid <= 0) {
                error = "--play-audio takes a track id";
                return std::nullopt;
            }
            o.playAudio = aid;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.username.empty() != o.password.empty()) {
        error = "--username and --password go together";
        return std::nullopt;
    }
    if (o.window && o.noWindow) {
        error = "--window and --no-window exclude each other";
        return std::nullopt;
    }
    if (!o.tour.empty() && (!o.service.empty() || !o.config.empty())) {
        error = "--tour plays on the built-in simulator, without --service or --config";
        return std::nullopt;
    }
    if (!o.crawl.empty() && (!o.service.empty() || !o.config.empty() || !o.tour.empty())) {
        error = "--crawl runs alone on the built-in simulator, without --tour, --service or --config";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
