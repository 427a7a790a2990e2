// The engine over WPE WebKit with the freedesktop backend exporting frames in shared memory.
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <wayland-server.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/Error.h"
#include "platform/core/Log.h"
#include "platform/core/Url.h"
#include "platform/net/Connection.h"
#include "platform/web/Engine.h"
#include "platform/web/EnginePage.h"
#include "platform/web/GlibPump.h"

namespace web {
namespace {

bool enabledFlag = false;
int state = 0;  // 0 not tried, 1 running, -1 failed
std::string reason;
WebKitWebContext* context = nullptr;
GTlsDatabase* trusted = nullptr;  // the transport's own certificate authorities, when it names some
std::string trustedPath;          // the file they were read from

bool forcedOff() {
    const char* v = std::getenv("TAMOR_WEB_ENGINE");
    return v && (std::string_view(v) == "off" || std::string_view(v) == "0");
}

bool start() {
    if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
        reason = "the engine's backend library could not be loaded";
        return false;
    }
    if (!wpe_fdo_initialize_shm()) {
        reason = "the engine's shared-memory display could not start";
        return false;
    }
    context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return true;
}

uint32_t nowMs() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }

NavigationType toType(WebKitNavigationType t) {
    switch (t) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
        default: return NavigationType::Other;
    }
}

// Whether the certificate chains to one of the transport's own authorities (the simulator's in
// tests and the demo). The engine's system store does not know them; nothing else is let by.
bool trustedByTransport(GTlsCertificate* certificate, const std::string& host) {
    const std::string caFile = net::Connection::caFile();
    if (caFile.empty()) return false;
    if (trusted && trustedPath != caFile) {
        g_object_unref(trusted);
        trusted = nullptr;
    }
    if (!trusted) {
        trustedPath = caFile;
        GError* error = nullptr;
        trusted = g_tls_file_database_new(caFile.c_str(), &error);
        if (!trusted) {
            core::logWarning(std::string("web: cannot read the CA file: ") + (error ? error->message : "?"));
            if (error) g_error_free(error);
            return false;
        }
    }
    GSocketConnectable* identity = g_network_address_new(host.c_str(), 443);
    GTlsCertificateFlags flags = g_tls_database_verify_chain(trusted, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                                             identity, nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr);
    g_object_unref(identity);
    if (flags != 0) core::logWarning("web: the certificate of " + host + " is not trusted (" + std::to_string(flags) + ")");
    return flags == 0;
}

class WpePage;

struct Holder {
    WpePage* page;
    wpe_view_backend_exportable_fdo* exportable;
    static void exported(void* data, wpe_fdo_shm_exported_buffer* buffer);
};

class WpePage final : public EnginePage {
public:
    friend struct Holder;
    WpePage(PageClient& client, int width, int height, double scale) : client_(client), width_(width), height_(height), scale_(scale) {
        build();
        GlibPump::retain();
    }

    ~WpePage() override {
        dismantle();
        GlibPump::release();
    }

    void load(const std::string& url) override {
        // The first request is asked like every other: the engine's own policy call comes too
        // late to keep the page from being told it started.
        if (!client_.pageShouldNavigate(url, NavigationType::Other)) return;
        renewAfterRefusal(url);
        preApproved_ = url;
        webkit_web_view_load_uri(view_, url.c_str());
    }

    void loadHtml(const std::string& html, const std::string& baseUrl) override {
        if (!client_.pageShouldNavigate(baseUrl, NavigationType::Other)) return;
        renewAfterRefusal(baseUrl);
        preApproved_ = baseUrl.empty() ? "about:blank" : baseUrl;
        webkit_web_view_load_html(view_, html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
    }

    void stop() override { webkit_web_view_stop_loading(view_); }
    void reload() override {
        // After a turned-down certificate the view shows that the address failed: a reload tries
        // that address again (the engine would reload the page before it, or nothing).
        if (!refusedUrl_.empty()) {
            const std::string again = refusedUrl_;
            if (!client_.pageShouldNavigate(again, NavigationType::Reload)) return;
            renewAfterRefusal(again);
            preApproved_ = again;
            webkit_web_view_load_uri(view_, again.c_str());
            return;
        }
        webkit_web_view_reload(view_);
    }
    void goBack() override { webkit_web_view_go_back(view_); }
    void goForward() override { webkit_web_view_go_forward(view_); }
    bool canGoBack() const override { return webkit_web_view_can_go_back(view_); }
    bool canGoForward() const override { return webkit_web_view_can_go_forward(view_); }
    bool isLoading() const override { return webkit_web_view_is_loading(view_); }
    std::string title() const override {
        const char* t = webkit_web_view_get_title(view_);
        return t ? t : "";
    }
    std::string url() const override {
        const char* u = webkit_web_view_get_uri(view_);
        return u ? u : "";
    }

    void resize(int width, int height, double scale) override {
        if (width == width_ && height == height_ && scale == scale_) return;
        width_ = width;
        height_ = height;
        if (scale != scale_) {
            scale_ = scale;
            wpe_view_backend_dispatch_set_device_scale_factor(backend_, static_cast<float>(scale_));
        }
        wpe_view_backend_dispatch_set_size(backend_, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_));
    }

    const gfx::Image& frame() const override { return frame_; }
    std::uint64_t frameCount() const override { return frames_; }

    // The engine takes positions in device pixels.
    void click(double px, double py) override {
        const int x = int(px * scale_), y = int(py * scale_);
        wpe_input_pointer_event e{wpe_input_pointer_event_type_motion, nowMs(), int(x), int(y), 0, 0, 0};
        wpe_view_backend_dispatch_pointer_event(backend_, &e);
        e = {wpe_input_pointer_event_type_button, nowMs(), int(x), int(y), 1, 1, wpe_input_pointer_modifier_button1};
        wpe_view_backend_dispatch_pointer_event(backend_, &e);
        e = {wpe_input_pointer_event_type_button, nowMs(), int(x), int(y), 1, 0, 0};
        wpe_view_backend_dispatch_pointer_event(backend_, &e);
    }

    void scroll(double px, double py, double dx, double dy) override {
        const int x = int(px * scale_), y = int(py * scale_);
        // A precise two-axis motion moves the page by the finger's own distance; the one-axis
        // kind counts as a wheel notch and jumps a whole line, whatever the distance. A finger's
        // drag moves the page the other way from the wheel's delta.
        wpe_input_axis_2d_event e{};
        e.base.type = static_cast<wpe_input_axis_event_type>(wpe_input_axis_event_type_mask_2d | wpe_input_axis_event_type_motion_smooth);
        e.base.time = nowMs();
        if (dx != 0 || dy != 0) {
            lastMotionMs_ = e.base.time;
        } else if (lastMotionMs_ != 0) {
            // The engine turns the end of a drag into a coast, at the speed of the motions it
            // was given in a short window before the end, and it stops coasting by how far each
            // of its frames moved: the busier the machine, the fewer its frames and the further
            // the page goes. The page stays where the finger left it: the end is dated after that
            // window, where the engine finds no motion to carry on.
            e.base.time = std::max(e.base.time, lastMotionMs_ + kCoastWindowMs);
            lastMotionMs_ = 0;
        }
        e.base.x = x;
        e.base.y = y;
        e.x_axis = dx * scale_;
        e.y_axis = dy * scale_;
        wpe_view_backend_dispatch_axis_event(backend_, &e.base);
    }

    void typeText(const std::string& utf8) override {
        const char* p = utf8.c_str();
        while (*p) {
            gunichar c = g_utf8_get_char_validated(p, -1);
            if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
            key(wpe_unicode_to_key_code(c));
            p = g_utf8_next_char(p);
        }
    }

    void pressKey(const std::string& name) override {
        if (name == "BackSpace") key(WPE_KEY_BackSpace);
        else if (name == "Return") key(WPE_KEY_Return);
        else if (name == "Tab") key(WPE_KEY_Tab);
    }

    void runScript(const std::string& script, std::function<void(std::string)> done) override {
        auto* box = new std::function<void(std::string)>(std::move(done));
        webkit_web_view_run_javascript(view_, script.c_str(), nullptr, [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::function<void(std::string)>> callback(static_cast<std::function<void(std::string)>*>(data));
            std::string answer;
            if (WebKitJavascriptResult* r = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
                JSCValue* value = webkit_javascript_result_get_js_value(r);
                if (char* s = jsc_value_to_string(value)) {
                    answer = s;
                    g_free(s);
                }
                webkit_javascript_result_unref(r);
            }
            (*callback)(answer);
        }, box);
    }

private:
    // Makes the engine's view for this page, at the page's size and scale.
    void build() {
        static const wpe_view_backend_exportable_fdo_client exportClient = {
            nullptr, nullptr,
            [](void* data, wpe_fdo_shm_exported_buffer* buffer) { Holder::exported(data, buffer); },
            nullptr, nullptr};
        holder_ = new Holder{this, nullptr};
        // The engine's view size is in points; the device scale makes its frames' pixels.
        exportable_ = wpe_view_backend_exportable_fdo_create(&exportClient, holder_, uint32_t(width_), uint32_t(height_));
        holder_->exportable = exportable_;
        backend_ = wpe_view_backend_exportable_fdo_get_view_backend(exportable_);
        // The exportable goes with the engine's view, which may outlive this page a little;
        // frames arriving after the page is gone find no page in the holder.
        auto* viewBackend = webkit_web_view_backend_new(backend_, [](gpointer data) {
            auto* holder = static_cast<Holder*>(data);
            wpe_view_backend_exportable_fdo_destroy(holder->exportable);
            delete holder;
        }, holder_);
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context", context, nullptr));
        wpe_view_backend_dispatch_set_device_scale_factor(backend_, static_cast<float>(scale_));
        wpe_view_backend_add_activity_state(backend_, wpe_view_activity_state_visible | wpe_view_activity_state_focused |
                                                          wpe_view_activity_state_in_window);
        WebKitSettings* settings = webkit_web_view_get_settings(view_);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);

        g_signal_connect(view_, "decide-policy", G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer self) -> gboolean {
                             return static_cast<WpePage*>(self)->decide(d, t);
                         }), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer self) {
                             static_cast<WpePage*>(self)->loadChanged(e);
                         }), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) -> gboolean {
                             static_cast<WpePage*>(self)->loadFailed(error);
                             return TRUE;
                         }), this);
        g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(+[](WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer self) -> gboolean {
                             return static_cast<WpePage*>(self)->tlsFailed(uri, certificate);
                         }), this);
        // The engine's page process can end on its own (its media pipeline is not always sound
        // without its GL video sink): the frame shown would stay frozen, so the page says it stopped.
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                             const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                   ? "it crashed"
                                               : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory"
                                                                                                    : "ended by us";
                             core::logWarning(std::string("web: the page's process ended (") + why + ")");
                             static_cast<WpePage*>(self)->client_.pageDidStop();
                         }), this);
        g_signal_connect(view_, "notify::title", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             static_cast<WpePage*>(self)->client_.pageDidChange();
                         }), this);
    }

    // Lets the engine's view go; frames it still sends find no page.
    void dismantle() {
        g_signal_handlers_disconnect_by_data(view_, this);
        webkit_web_view_stop_loading(view_);
        holder_->page = nullptr;
        g_object_unref(view_);
        view_ = nullptr;
        holder_ = nullptr;
        exportable_ = nullptr;
        backend_ = nullptr;
    }

    // After the engine's view has turned down a certificate, its next load to that host may be
    // cancelled inside the engine before it connects, with no word about the certificate: a
    // member trying again would see the address fail for nothing. The load goes to a fresh view
    // instead; the last frame stays shown until the new view draws.
    void renewAfterRefusal(const std::string& url) {
        if (refusedUrl_.empty()) return;
        auto refused = core::Url::parse(refusedUrl_);
        auto parsed = core::Url::parse(url);
        refusedUrl_.clear();
        if (!refused || !parsed || parsed->host() != refused->host()) return;
        dismantle();
        build();
    }

    void key(uint32_t keyval) {
        wpe_input_xkb_keymap_entry* entries = nullptr;
        uint32_t count = 0;
        uint32_t hardware = 0;
        wpe_input_xkb_context_get_entries_for_key_code(wpe_input_xkb_context_get_default(), keyval, &entries, &count);
        if (count) hardware = entries[0].hardware_key_code;
        free(entries);
        wpe_input_keyboard_event e{nowMs(), keyval, hardware, true, 0};
        wpe_view_backend_dispatch_keyboard_event(backend_, &e);
        e.pressed = false;
        wpe_view_backend_dispatch_keyboard_event(backend_, &e);
    }

    gboolean decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the engine's default
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        std::string url = webkit_uri_request_get_uri(request);
        // Only the main frame's navigations are the page's; a frame inside it loads freely.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !webkit_navigation_action_is_redirect(action) &&
            !preApproved_.empty() && url == preApproved_) {
            preApproved_.clear();
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        preApproved_.clear();
        bool allowed = client_.pageShouldNavigate(url, toType(webkit_navigation_action_get_navigation_type(action)),
                                                  webkit_navigation_action_is_user_gesture(action));
        if (!allowed) {
            webkit_policy_decision_ignore(decision);
        } else if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // One page per view: a link meant for a new window opens here.
            webkit_policy_decision_ignore(decision);
            webkit_web_view_load_uri(view_, url.c_str());
        } else {
            webkit_policy_decision_use(decision);
        }
        return TRUE;
    }

    void loadChanged(WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_STARTED) {
            failedThisLoad_ = false;
            refusedUrl_.clear();  // another page is on its way: a reload is for that one
            client_.pageDidStart();
        } else if (event == WEBKIT_LOAD_FINISHED) {
            if (!failedThisLoad_) client_.pageDidFinish();
        }
    }

    void loadFailed(GError* error) {
        failedThisLoad_ = true;
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
            client_.pageDidFail(core::kUrlErrorDomain, -999, "cancelled");
            return;
        }
        if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
            client_.pageDidFail("WebKitErrorDomain", 102, "Frame load interrupted");
            return;
        }
        client_.pageDidFail(g_quark_to_string(error->domain), error->code, error->message ? error->message : "");
    }

    gboolean tlsFailed(const char* uri, GTlsCertificate* certificate) {
        auto parsed = core::Url::parse(uri ? uri : "");
        std::string host = parsed ? parsed->host() : "";
        if (!host.empty() && trustedByTransport(certificate, host)) {
            webkit_web_context_allow_tls_certificate_for_host(context, certificate, host.c_str());
            // This load ends as failed without a word to the client; the same address loads
            // again once the engine has finished with it.
            failedThisLoad_ = true;
            struct Again {
                WebKitWebView* view;
                std::string uri;
            };
            g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, [](gpointer data) -> gboolean {
                auto* again = static_cast<Again*>(data);
                webkit_web_view_load_uri(again->view, again->uri.c_str());
                return G_SOURCE_REMOVE;
            }, new Again{WEBKIT_WEB_VIEW(g_object_ref(view_)), uri}, [](gpointer data) {
                auto* again = static_cast<Again*>(data);
                g_object_unref(again->view);
                delete again;
            });
            return TRUE;
        }
        failedThisLoad_ = true;
        refusedUrl_ = uri ? uri : "";
        client_.pageDidFail(core::kUrlErrorDomain, -1202, "The certificate for this server is invalid.");
        return TRUE;
    }

    void exported(wpe_fdo_shm_exported_buffer* buffer) {
        wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
        const int32_t w = wl_shm_buffer_get_width(shm);
        const int32_t h = wl_shm_buffer_get_height(shm);
        const int32_t stride = wl_shm_buffer_get_stride(shm);
        const uint32_t format = wl_shm_buffer_get_format(shm);
        if (w > 0 && h > 0 && (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888)) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_surface_flush(surface);
            unsigned char* dst = cairo_image_surface_get_data(surface);
            const int dstStride = cairo_image_surface_get_stride(surface);
            wl_shm_buffer_begin_access(shm);
            auto* src = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
            for (int32_t y = 0; y < h; ++y) std::memcpy(dst + y * dstStride, src + y * stride, std::size_t(w) * 4);
            if (format == WL_SHM_FORMAT_XRGB8888)  // the unused byte is opaque alpha for us
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) dst[y * dstStride + x * 4 + 3] = 0xff;
            wl_shm_buffer_end_access(shm);
            cairo_surface_mark_dirty(surface);
            frame_ = gfx::Image::fromSurface(surface, scale_);
            cairo_surface_destroy(surface);
            ++frames_;
        }
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(exportable_, buffer);
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(exportable_);
        client_.pageDidChange();
    }

    // Longer than the span of motion the engine measures a coast's speed over.
    static constexpr uint32_t kCoastWindowMs = 250;

    PageClient& client_;
    int width_, height_;
    double scale_;
    Holder* holder_ = nullptr;
    wpe_view_backend_exportable_fdo* exportable_ = nullptr;
    wpe_view_backend* backend_ = nullptr;
    WebKitWebView* view_ = nullptr;
    gfx::Image frame_;
    std::uint64_t frames_ = 0;
    std::string preApproved_;
    bool failedThisLoad_ = false;
    std::string refusedUrl_;  // the address whose certificate this view last turned down
    uint32_t lastMotionMs_ = 0;  // when the drag under way last moved the page; 0 between drags
};

void Holder::exported(void* data, wpe_fdo_shm_exported_buffer* buffer) {
    auto* holder = static_cast<Holder*>(data);
    if (holder && holder->page) {
        holder->page->exported(buffer);
        return;
    }
    if (holder) {
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(holder->exportable, buffer);
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(holder->exportable);
    }
}

}  // namespace

void Engine::enable() { enabledFlag = true; }

bool Engine::enabled() { return enabledFlag && !forcedOff(); }

bool Engine::available() {
    if (state == 0) {
        if (!enabled()) return false;
        state = start() ? 1 : -1;
        if (state < 0) core::logWarning("web: the web engine cannot start (" + reason + "); pages show as text");
    }
    return state > 0 && !forcedOff();
}

std::string Engine::unavailableReason() {
    if (forcedOff()) return "switched off";
    if (!enabledFlag) return "not enabled in this process";
    return state < 0 ? reason : "";
}

std::unique_ptr<EnginePage> EnginePage::create(PageClient& client, int width, int height, double scale) {
    if (!Engine::available()) return nullptr;
    return std::make_unique<WpePage>(client, std::max(1, width), std::max(1, height), scale > 0 ? scale : 1);
}

}  // namespace web
