// The service's HTTP face: token endpoint, method calls, long poll, uploads, pictures and the
// control API. Each handler parses outside the lock, then works on the state under it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Md5.h"
#include "sim/AudioFiles.h"
#include "sim/DocumentFiles.h"
#include "sim/FormBody.h"
#include "sim/MovieFiles.h"
#include "sim/Png.h"
#include "sim/ServiceError.h"
#include "sim/SimulatorImpl.h"
#include "sim/SitePages.h"

namespace sim {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

bool isSecretName(const std::string& name) {
    return name == "password" || name == "client_secret" || name == "access_token" || name == "sig" ||
           name == "captcha_key";
}

// Parameters as recorded for tests: secrets keep their name, not their value.
Json masked(const Json& params) {
    Json out = Json::object();
    for (auto it = params.begin(); it != params.end(); ++it) out[it.key()] = isSecretName(it.key()) ? Json("***") : it.value();
    return out;
}

Json paramsOf(const httplib::Request& req) {
    Json p = Json::object();
    for (const auto& [k, v] : req.params) p[k] = v;
    if (!req.body.empty() && !req.is_multipart_form_data())
        if (auto form = FormBody::parse(req.body))
            for (const auto& [k, v] : form->pairs) p[k] = v;
    return p;
}

void sendJson(httplib::Response& res, const Json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

bool isLoopback(const std::string& addr) { return addr == "127.0.0.1" || addr == "::1" || addr.rfind("::ffff:127.", 0) == 0; }

}  // namespace

Json errorAnswer(int code, const std::string& message, const std::string& method, const Json& params) {
    Json error = {{"error_code", code}, {"error_msg", message}};
    if (!method.empty()) {
        Json request = Json::array({{{"key", "oauth"}, {"value", "1"}}, {{"key", "method"}, {"value", method}}});
        if (params.is_object())
            for (auto it = params.begin(); it != params.end(); ++it)
                if (!isSecretName(it.key()))
                    request.push_back({{"key", it.key()}, {"value", it.value().is_string() ? it.value() : Json(it.value().dump())}});
        error["request_params"] = std::move(request);
    }
    return {{"error", std::move(error)}};
}

namespace {

class Routes {
public:
    explicit Routes(Simulator::Impl& d) : d_(d), s_(d.state) {}

    // The wire failures the control API asked for (delay, drop, HTTP error). False when the
    // call has been answered here.
    bool applyWireRules(const std::string& call, ReceivedCall& rec, httplib::Response& res) {
        std::optional<FailRule> delay, fail;
        {
            std::unique_lock lock(s_.mutex);
            delay = s_.takeRule(call, {FailRule::Kind::Delay});
            if (delay) {
                auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay->seconds);
                s_.changed.wait_until(lock, until, [&] { return s_.stopping; });
            }
            fail = s_.takeRule(call, {FailRule::Kind::Drop, FailRule::Kind::Http});
            if (!fail) return true;
            rec.status = fail->kind == FailRule::Kind::Drop ? 0 : fail->status;
            s_.record(rec);
        }
        if (fail->kind == FailRule::Kind::Drop) {
            // Promise a body and close the connection without it.
            res.set_content_provider(4096, kJson, [](size_t, size_t, httplib::DataSink&) { return false; });
        } else if (fail->json) {
            sendJson(res, errorAnswer(errc::Internal, "Internal server error"), fail->status);
        } else {
            res.status = fail->status;
            res.set_content("Service temporarily unavailable\n", "text/plain");
        }
        return false;
    }

    // A broken answer the control API asked for. False when the call has been answered here.
    bool applyHostile(const std::string& call, ReceivedCall& rec, httplib::Response& res) {
        std::optional<HostileAnswer> hostile;
        {
            std::lock_guard lock(s_.mutex);
            hostile = s_.takeHostile(call);
            if (!hostile) return true;
            rec.status = hostile->reset || hostile->silenceSeconds > 0 ? 0 : hostile->status;
            s_.record(rec);
        }
        hostile->answer(res, [this](double seconds) {
            std::unique_lock lock(s_.mutex);
            auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            return !s_.changed.wait_until(lock, until, [&] { return s_.stopping; });
        });
        return false;
    }

    // A picture the control API asked to be broken ("image"). False when answered here.
    bool hostileImage(const httplib::Request& req, httplib::Response& res) {
        ReceivedCall rec;
        rec.kind = "image";
        rec.name = req.path;
        return applyHostile("image", rec, res);
    }

    void method(const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        ReceivedCall rec;
        rec.kind = "method";
        rec.name = name;
        if (!applyWireRules(name, rec, res)) return;
        if (!applyHostile(name, rec, res)) return;
        auto answer = [&](const Json& body) {
            sendJson(res, body);
            std::lock_guard lock(s_.mutex);
            s_.record(rec);
        };
        if (req.body.size() > d_.options.maxFormBytes) {
            rec.errorCode = errc::BadParameter;
            return answer(errorAnswer(rec.errorCode, "Request body too large", name));
        }
        auto form = FormBody::parse(req.body);
        if (!form) {
            rec.errorCode = errc::BadParameter;
            return answer(errorAnswer(rec.errorCode, "Malformed form body", name));
        }
        Json params = form->toJson();
        rec.params = masked(params);
        std::unique_lock lock(s_.mutex);
        Json body = dispatch(name, req.body, *form, params, rec);
        if (auto rewrite = s_.takeRewrite(name)) rewrite->rewriteTexts(body);
        s_.record(rec);
        holdAnswer(name, lock);
        sendJson(res, body);
    }

    // A "late" rule: the call has taken effect, its answer waits (the lock is free meanwhile,
    // so long polls see what the call did before its caller does).
    void holdAnswer(const std::string& call, std::unique_lock<std::mutex>& lock) {
        auto late = s_.takeRule(call, {FailRule::Kind::Late});
        if (!late) return;
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(late->seconds);
        s_.changed.wait_until(lock, until, [&] { return s_.stopping; });
    }

    Json dispatch(const std::string& name, const std::string& raw, const FormBody& form, Json params, ReceivedCall& rec) {
        auto refuse = [&](int code, const std::string& msg) {
            rec.errorCode = code;
            return errorAnswer(code, msg, name, params);
        };
        if (!s_.methods.find(name)) return refuse(errc::UnknownMethod, "Unknown method passed");
        if (isOpenMethod(name)) return dispatchOpen(name, params, rec);
        const std::string* token = form.find("access_token");
        if (!token) return refuse(errc::AuthFailed, "User authorization failed: no access_token passed.");
        auto session = s_.sessions.find(*token);
        if (session == s_.sessions.end() || session->second.revoked)
            return refuse(errc::AuthFailed, "User authorization failed: invalid access_token.");
        rec.uid = session->second.uid;
        if (checkSignature("/method/" + name, raw, session->second.secret) != SignatureCheck::Valid)
            return refuse(errc::BadSignature, "Incorrect signature");
        if (s_.takeRule(name, {FailRule::Kind::Auth})) return refuse(errc::AuthFailed, "User authorization failed: the session has expired.");
        if (auto captcha = checkCaptcha(name, params)) {
            rec.errorCode = errc::CaptchaNeeded;
            Json answer = errorAnswer(errc::CaptchaNeeded, "Captcha needed", name, params);
            answer["error"]["captcha_sid"] = *captcha;
            answer["error"]["captcha_img"] = s_.captchaImageUrl(*captcha);
            return answer;
        }
        for (const char* key : {"access_token", "sig", "captcha_sid", "captcha_key"}) params.erase(key);
        Call call{s_, session->second, Params(params)};
        try {
            Json answer = {{"response", s_.methods.invoke(name, call)}};
            for (auto it = call.extra.begin(); it != call.extra.end(); ++it) answer[it.key()] = it.value();
            return answer;
        } catch (const ServiceError& e) {
            return refuse(e.code, e.what());
        } catch (const std::exception& e) {
            core::logError(std::string("simulator: method ") + name + " failed: " + e.what());
            return refuse(errc::Internal, "Internal server error");
        }
    }

    // A method called before sign-in: the client identity stands in for the session.
    Json dispatchOpen(const std::string& name, Json params, ReceivedCall& rec) {
        auto refuse = [&](int code, const std::string& msg) {
            rec.errorCode = code;
            return errorAnswer(code, msg, name, params);
        };
        bool known = false;
        for (const auto& c : s_.clients)
            if (c.id == core::jsonString(params, "client_id") && c.secret == core::jsonString(params, "client_secret")) known = true;
        if (!known) return refuse(errc::AuthFailed, "Client authorization failed");
        for (const char* key : {"client_secret", "sig"}) params.erase(key);
        static const Session nobody;
        Call call{s_, nobody, Params(params)};
        try {
            return {{"response", s_.methods.invoke(name, call)}};
        } catch (const ServiceError& e) {
            return refuse(e.code, e.what());
        }
    }

    // A captcha request the call must answer first: its sid, or nullopt when the call may go on
    // (it carries the right answer, or no captcha is due).
    std::optional<std::string> checkCaptcha(const std::string& call, const Json& params) {
        std::string sid = core::jsonString(params, "captcha_sid");
        if (!sid.empty()) {
            auto it = s_.captchas.find(sid);
            if (it != s_.captchas.end()) {
                std::string expected = it->second;
                s_.captchas.erase(it);
                if (core::jsonString(params, "captcha_key") == expected) return std::nullopt;
                return s_.newCaptcha(expected);  // a wrong answer gets a fresh picture
            }
        }
        if (auto rule = s_.takeRule(call, {FailRule::Kind::Captcha})) return s_.newCaptcha(rule->captchaKey);
        return std::nullopt;
    }

    void token(const httplib::Request& req, httplib::Response& res) {
        Json params = paramsOf(req);
        ReceivedCall rec;
        rec.kind = "token";
        rec.name = "token";
        rec.params = masked(params);
        if (!applyWireRules("token", rec, res)) return;
        if (!applyHostile("token", rec, res)) return;
        std::lock_guard lock(s_.mutex);
        auto refuse = [&](int status, const std::string& error, const std::string& description, Json extra = Json::object()) {
            rec.status = status;
            Json body = {{"error", error}, {"error_description", description}};
            for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
            s_.record(rec);
            sendJson(res, body, status);
        };
        std::string clientId = core::jsonString(params, "client_id");
        const ClientApp* app = nullptr;
        for (const auto& c : s_.clients)
            if (c.id == clientId && c.secret == core::jsonString(params, "client_secret")) app = &c;
        if (!app) return refuse(401, "invalid_client", "Client authorization failed");
        if (core::jsonString(params, "grant_type") != "password")
            return refuse(400, "unsupported_grant_type", "Only the password grant is supported");
        if (auto captcha = checkCaptcha("token", params))
            return refuse(401, "need_captcha", "Captcha needed",
                          {{"captcha_sid", *captcha}, {"captcha_img", s_.captchaImageUrl(*captcha)}});
        auto uid = s_.world.signIn(core::jsonString(params, "username"), core::jsonString(params, "password"));
        if (!uid) return refuse(401, "invalid_client", "Username or password is incorrect");
        rec.uid = *uid;
        bool validate = core::jsonBool(*s_.world.member(*uid), "needs_validation") ||
                        s_.takeRule("token", {FailRule::Kind::Validation});
        if (validate)
            return refuse(401, "need_validation", "Please confirm your identity",
                          {{"redirect_uri", s_.httpsBaseUrl + "/validate?uid=" + std::to_string(*uid)}});
        const Session& session = s_.newSession(*uid, app->id);
        s_.record(rec);
        sendJson(res, {{"access_token", session.token}, {"expires_in", 0}, {"user_id", *uid}, {"secret", session.secret}});
    }

    void longPoll(const httplib::Request& req, httplib::Response& res) {
        Json params = paramsOf(req);
        ReceivedCall rec;
        rec.kind = "longpoll";
        rec.name = req.path;
        rec.params = params;
        std::unique_lock lock(s_.mutex);
        auto reply = [&](const Json& body, int status = 200) {
            s_.record(rec);
            sendJson(res, body, status);
        };
        if (core::jsonString(params, "act") != "a_check") {
            rec.status = 400;
            return reply(errorAnswer(errc::BadParameter, "act must be a_check"), 400);
        }
        lock.unlock();
        if (!applyHostile("longpoll", rec, res)) return;
        lock.lock();
        std::string key = core::jsonString(params, "key");
        auto keyIt = s_.longPollKeys.find(key);
        if (keyIt == s_.longPollKeys.end()) return reply({{"failed", 2}});
        std::int64_t uid = keyIt->second;
        rec.uid = uid;
        if (s_.longPollFailures > 0) {
            --s_.longPollFailures;
            if (s_.longPollFailure == 2) {
                s_.longPollKeys.erase(keyIt);
                return reply({{"failed", 2}});
            }
            return reply({{"failed", 1}, {"ts", s_.events.ts()}});
        }
        auto ts = Params(params).optInteger("ts");
        if (!ts || s_.events.isStale(uid, *ts)) return reply({{"failed", 1}, {"ts", s_.events.ts()}});
        double wait = std::clamp(core::jsonDouble(params, "wait", 25), 0.0, d_.options.maxLongPollWait);
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        s_.changed.wait_until(lock, until, [&] {
            return s_.stopping || s_.events.hasSince(uid, *ts) || s_.longPollKeys.count(key) == 0 || s_.longPollFailures > 0;
        });
        if (s_.longPollKeys.count(key) == 0) return reply({{"failed", 2}});
        reply({{"ts", s_.events.ts()}, {"updates", s_.events.since(uid, *ts)}});
    }

    void upload(const httplib::Request& req, httplib::Response& res) {
        std::string kind = req.matches[1];
        std::string ticket = req.matches[2];
        ReceivedCall rec;
        rec.kind = "upload";
        rec.name = kind;
        // The control API fails uploads by the name "upload.<kind>".
        if (!applyWireRules("upload." + kind, rec, res)) return;
        std::lock_guard lock(s_.mutex);
        auto reply = [&](const Json& body, int status = 200) {
            rec.status = status;
            s_.record(rec);
            sendJson(res, body, status);
        };
        auto t = s_.uploadTickets.find(ticket);
        if (t == s_.uploadTickets.end() || t->second.first != kind)
            return reply(errorAnswer(errc::BadParameter, "Unknown upload address"), 404);
        rec.uid = t->second.second;
        std::vector<std::string> fields = kind == "photo"   ? std::vector<std::string>{"photo"}
                                          : kind == "album" ? std::vector<std::string>{"file1", "file2", "file3", "file4", "file5"}
                                          : kind == "video" ? std::vector<std::string>{"video_file"}
                                                            : std::vector<std::string>{"file"};
        Json stored = Json::array();
        std::int64_t size = 0;
        for (const auto& field : fields) {
            if (!req.has_file(field)) continue;
            httplib::MultipartFormData file = req.get_file_value(field);
            StoredUpload u{SimState::randomHex(8), kind, rec.uid, field, file.filename, file.content_type, file.content};
            size += static_cast<std::int64_t>(u.bytes.size());
            stored.push_back({{"photo", u.id}, {"field", field}, {"size", u.bytes.size()}});
            rec.params[field] = {{"filename", u.fileName}, {"size", u.bytes.size()}};
            s_.uploads[u.id] = std::move(u);
        }
        std::string first = stored.empty() ? std::string() : core::jsonString(stored[0], "photo");
        std::string hash = core::md5Hex(first + kind);
        if (kind == "photo") return reply({{"server", 1}, {"photo", stored.empty() ? "[]" : stored.dump()}, {"hash", hash}});
        if (kind == "album") return reply({{"server", 1}, {"photos_list", stored.empty() ? "[]" : stored.dump()}, {"hash", hash}});
        if (stored.empty()) return reply(errorAnswer(errc::BadParameter, "No file was sent"), 400);
        if (kind == "video") return reply({{"size", size}, {"video_hash", hash}});
        if (kind == "audio") return reply({{"server", 1}, {"audio", first}, {"hash", hash}});
        reply({{"file", first + "|" + hash}});
    }

    void controlRoute(const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) return sendJson(res, {{"error", "the control API answers loopback only"}}, 403);
        Json body = Json::object();
        if (!req.body.empty()) {
            auto parsed = core::jsonParse(req.body);
            if (!parsed || !parsed->is_object()) return sendJson(res, {{"error", "the body must be a JSON object"}}, 400);
            body = std::move(*parsed);
        }
        for (const auto& [k, v] : req.params) body[k] = v;
        Json answer = d_.control(req.matches[1], body);
        sendJson(res, answer, core::jsonHas(answer, "error") ? 400 : 200);
    }

private:
    Simulator::Impl& d_;
    SimState& s_;
};

const char* const kValidationCode = "1234";

std::string digitsOnly(std::string text) {
    for (char ch : text)
        if (ch < '0' || ch > '9') return "";
    return text;
}

std::string validatePage(const std::string& uid, bool wrongCode) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Confirm your identity</title></head><body>"
           "<h1>Confirm your identity</h1><p>This sign-in needs a further check. Enter the code we sent you.</p>" +
           std::string(wrongCode ? "<p id=\"error\">That code is not right. Try again.</p>" : "") +
           "<form method=\"post\" action=\"/validate/confirm\"><input type=\"hidden\" name=\"uid\" value=\"" + uid +
           "\"><input id=\"code\" name=\"code\" type=\"text\" inputmode=\"numeric\" autofocus "
           "style=\"font-size:20px;width:8em\"> <input id=\"send\" type=\"submit\" value=\"Confirm\" style=\"font-size:20px\"></form>"
           "<p><a href=\"/validate/confirm?uid=" + uid + "\">It is me, confirm</a></p>"
           "<p><a href=\"/blank.html?fail=1\">Cancel</a></p></body></html>";
}

void confirmValidation(SimState& state, std::int64_t uid) {
    std::unique_lock lock(state.mutex);
    if (Json* m = state.world.mutableMember(uid)) (*m)["needs_validation"] = false;
}

// The named page of resources/sim/pages (the route admits only plain names).
void servePageFile(const std::string& name, const std::string& ext, httplib::Response& res) {
    std::ifstream in(std::string(TAMOR_RESOURCES_DIR) + "/sim/pages/" + name + "." + ext, std::ios::binary);
    std::ostringstream body;
    if (!in || !(body << in.rdbuf())) {
        res.status = 404;
        res.set_content("<!DOCTYPE html><html><head><title>Not found</title></head><body><p>No such page.</p></body></html>",
                        "text/html; charset=utf-8");
        return;
    }
    res.set_content(body.str(), ext == "css" ? "text/css; charset=utf-8" : "text/html; charset=utf-8");
}

// An outside player: the video's movie (the simulator's test movie). Stopped (before the first
// play, paused or at the end) a cover hides the picture with a play control on it; a tap on the
// control plays, a tap on the playing movie pauses, and with autoplay=1 it starts by itself. An
// embedding page hears its state and time as messages, as outside players tell them.
std::string playerPage(const std::string& video, bool autoplay) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
           "<title>Player</title><style>html,body{margin:0;height:100%;background:#000;overflow:hidden}"
           "video{display:block;width:100%;height:100%;object-fit:contain}"
           "#cover{position:absolute;left:0;top:0;right:0;bottom:0;background:#1b2230}#cover.hidden{display:none}"
           "#play{position:absolute;left:50%;top:50%;width:64px;height:64px;margin:-32px 0 0 -32px;padding:0;border:0;"
           "border-radius:32px;background:#3d6fb6}"
           "#play::after{content:'';position:absolute;left:24px;top:18px;border-style:solid;border-width:14px 0 14px 22px;"
           "border-color:transparent transparent transparent #fff}</style></head><body>"
           "<video id=\"movie\" muted playsinline preload=\"auto\" src=\"/static/video/" + video + "_360.mp4\"></video>"
           "<div id=\"cover\"><button id=\"play\" aria-label=\"Play\"></button></div>"
           "<script>const v=document.getElementById('movie'),b=document.getElementById('play'),c=document.getElementById('cover');"
           "function state(){return v.ended?'ended':v.paused?'paused':'playing';}"
           "function tell(){document.title=state();if(parent!==window)parent.postMessage({player:state(),currentTime:v.currentTime},'*');}"
           "function start(){v.play().catch(e=>{document.title='error: '+e;});}"
           "b.addEventListener('click',start);"
           "v.addEventListener('click',()=>{if(!v.paused)v.pause();});"
           "v.addEventListener('playing',()=>{c.classList.add('hidden');tell();});"
           "for(const e of ['pause','ended'])v.addEventListener(e,()=>{c.classList.remove('hidden');tell();});"
           "v.addEventListener('timeupdate',tell);" +
           std::string(autoplay ? "start();" : "") + "</script></body></html>";
}

}  // namespace

void Simulator::Impl::installRoutes(httplib::Server& server) {
    auto routes = std::make_shared<Routes>(*this);
    // A held long poll keeps its worker; 16 serve a client's poll and its calls several times over.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_payload_max_length(options.maxBodyBytes);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10);
    server.set_write_timeout(10);

    server.Post("/method/([A-Za-z0-9_.]+)", [routes](const auto& req, auto& res) { routes->method(req, res); });
    server.Get("/method/([A-Za-z0-9_.]+)", [](const auto& req, auto& res) {
        sendJson(res, errorAnswer(errc::BadParameter, "Method calls are sent by POST", req.matches[1]));
    });
    for (const char* path : {"/token/", "/token"}) {
        server.Get(path, [routes](const auto& req, auto& res) { routes->token(req, res); });
        server.Post(path, [routes](const auto& req, auto& res) { routes->token(req, res); });
    }
    server.Get("/im/([A-Za-z0-9]+)", [routes](const auto& req, auto& res) { routes->longPoll(req, res); });
    server.Post("/upload/([a-z]+)/([0-9a-f]+)", [routes](const auto& req, auto& res) { routes->upload(req, res); });
    server.Get("/captcha/([0-9]+)\\.png", [this](const httplib::Request& req, httplib::Response& res) {
        std::string key;
        {
            std::lock_guard lock(state.mutex);
            auto it = state.captchas.find(req.matches[1]);
            if (it == state.captchas.end()) return sendJson(res, errorAnswer(errc::BadParameter, "No such captcha"), 404);
            key = it->second;
        }
        res.set_content(captchaPng(key), "image/png");
    });
    server.Get("/static/img/([A-Za-z0-9_-]+)/([0-9]{1,4})x([0-9]{1,4})\\.png", [routes](const httplib::Request& req, httplib::Response& res) {
        if (!routes->hostileImage(req, res)) return;
        res.set_content(placeholderPng(std::stoi(req.matches[2]), std::stoi(req.matches[3]), req.matches[1]), "image/png");
    });
    // The static map service: a drawn tile for any place, of the size asked ("100x50"), at the
    // scale asked.
    server.Get("/maps/api/staticmap", [](const httplib::Request& req, httplib::Response& res) {
        int width = 100, height = 50;
        std::sscanf(req.get_param_value("size").c_str(), "%dx%d", &width, &height);
        const int scale = std::clamp(std::atoi(req.get_param_value("scale").c_str()), 1, 4);
        res.set_content(mapTilePng(width * scale, height * scale), "image/png");
    });
    server.Get("/static/audio/([0-9]{1,15})\\.mp3", [this](const httplib::Request& req, httplib::Response& res) {
        serveAudioFile(state, std::stoll(req.matches[1]), res);
    });
    server.Get("/static/doc/([0-9]{1,15})(?:\\.([A-Za-z0-9]{1,8}))?", [this](const httplib::Request& req, httplib::Response& res) {
        serveDocumentFile(state, std::stoll(req.matches[1]), req.matches[2], res);
    });
    server.Get("/static/video/(([0-9]{1,15})_([0-9]{2,4}))\\.(mp4|m3u8|ts)", [](const httplib::Request& req, httplib::Response& res) {
        serveMovieFile(req.matches[1], std::stoi(req.matches[3]), req.matches[4], res);
    });
    // The statistics page a client fetches twice a day; the visit is recorded as kind "page".
    server.Get("/counters.php", [this](const httplib::Request& req, httplib::Response& res) {
        ReceivedCall rec;
        rec.kind = "page";
        rec.name = req.path;
        {
            std::unique_lock lock(state.mutex);
            state.record(rec);
        }
        res.set_content("<!DOCTYPE html><html><head><title>Counters</title></head><body></body></html>",
                        "text/html; charset=utf-8");
    });
    // The validation a sign-in may ask for: a page with a form for the code the member was sent
    // (and, for a browser that cannot post forms, a link that confirms at once), after which
    // the browser goes on to the success address and the member signs in again.
    server.Get("/validate", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(validatePage(digitsOnly(req.get_param_value("uid")), false), "text/html; charset=utf-8");
    });
    server.Get("/validate/confirm", [this](const httplib::Request& req, httplib::Response& res) {
        confirmValidation(state, std::atoll(req.get_param_value("uid").c_str()));
        res.set_redirect("/blank.html?success=1");
    });
    server.Post("/validate/confirm", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string uid = digitsOnly(req.get_param_value("uid"));
        if (req.get_param_value("code") != kValidationCode) {
            res.set_content(validatePage(uid, true), "text/html; charset=utf-8");
            return;
        }
        confirmValidation(state, std::atoll(uid.c_str()));
        res.set_redirect("/blank.html?success=1", 303);
    });
    // Pages that need a real browser engine: a style sheet with an image, and a video player
    // page whose script starts the movie of a video.
    server.Get("/pages/([a-z]{1,32})\\.(html|css)", [](const httplib::Request& req, httplib::Response& res) {
        servePageFile(req.matches[1], req.matches[2], res);
    });
    server.Get("/player/(-?[0-9]{1,15})_([0-9]{1,15})", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(playerPage(req.matches[2], req.get_param_value("autoplay") == "1"), "text/html; charset=utf-8");
    });
    server.Get("/blank.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!DOCTYPE html><html><head><title></title></head><body></body></html>", "text/html; charset=utf-8");
    });
    server.Get("/_sim/([a-z]+)", [routes](const auto& req, auto& res) { routes->controlRoute(req, res); });
    // The service's web site: every other page a member's link can name. The service's own
    // paths keep answering in the service's error shape.
    server.Get("/(?!(?:method|token|im|upload|captcha|static|maps|pages|player|validate|_sim)(?:/|$)).*",
               [this](const httplib::Request& req, httplib::Response& res) {
                   SitePage page;
                   {
                       std::lock_guard lock(state.mutex);
                       page = sitePage(state.world.collection("site_pages"), req.path);
                   }
                   res.status = page.status;
                   res.set_content(page.html, "text/html; charset=utf-8");
               });
    server.Post("/_sim/([a-z]+)", [routes](const auto& req, auto& res) { routes->controlRoute(req, res); });

    // Whatever the library answers by itself (unknown path, body over the limit, broken
    // multipart) still reaches the client in the service's error shape.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        int code = res.status == 404 ? errc::UnknownMethod : res.status == 413 || res.status == 400 ? errc::BadParameter : errc::Unknown;
        std::string message = res.status == 404   ? "Unknown path"
                              : res.status == 413 ? "Request body too large"
                              : res.status == 400 ? "Malformed request"
                                                  : "Request failed";
        res.set_content(errorAnswer(code, message).dump(), kJson);
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        sendJson(res, errorAnswer(errc::Internal, "Internal server error"), 500);
    });
}

}  // namespace sim
