#include "platform/media/SessionBusPlayer.h"

#include <gio/gio.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/NowPlaying.h"

namespace media {
namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kNamePrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
constexpr int kCallTimeoutMs = 2000;

constexpr const char* kIntrospection = R"(<node>
 <interface name="org.mpris.MediaPlayer2">
  <method name="Raise"/>
  <method name="Quit"/>
  <property name="CanQuit" type="b" access="read"/>
  <property name="CanRaise" type="b" access="read"/>
  <property name="HasTrackList" type="b" access="read"/>
  <property name="Identity" type="s" access="read"/>
  <property name="SupportedUriSchemes" type="as" access="read"/>
  <property name="SupportedMimeTypes" type="as" access="read"/>
 </interface>
 <interface name="org.mpris.MediaPlayer2.Player">
  <method name="Next"/>
  <method name="Previous"/>
  <method name="Pause"/>
  <method name="PlayPause"/>
  <method name="Stop"/>
  <method name="Play"/>
  <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
  <method name="SetPosition"><arg direction="in" name="TrackId" type="o"/><arg direction="in" name="Position" type="x"/></method>
  <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
  <signal name="Seeked"><arg name="Position" type="x"/></signal>
  <property name="PlaybackStatus" type="s" access="read"/>
  <property name="Rate" type="d" access="readwrite"/>
  <property name="Metadata" type="a{sv}" access="read"/>
  <property name="Volume" type="d" access="readwrite"/>
  <property name="Position" type="x" access="read"/>
  <property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/>
  <property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/>
  <property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/>
  <property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
 </interface>
</node>)";

// The properties of the player that follow what plays, announced together on every change.
constexpr const char* kChangingProperties[] = {"PlaybackStatus", "Metadata", "CanGoNext", "CanGoPrevious", "CanPlay",
                                               "CanPause"};

// Said once per process: a program without a session bus works on, without desktop controls.
void sayOnce(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    core::logInfo("media keys: " + why + "; the desktop's media controls will not reach the player");
}

std::string describe(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// The session bus the desktop runs, without starting one: the environment's address, or the
// user's bus socket where the service manager keeps it.
std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            gchar* escaped = g_dbus_address_escape_value(path.c_str());
            std::string address = std::string("unix:path=") + escaped;
            g_free(escaped);
            return address;
        }
    }
    return {};
}

GVariant* emptyStrings() { return g_variant_new_strv(nullptr, 0); }

}  // namespace

struct SessionBusPlayer::Impl {
    GMainContext* context = nullptr;
    bool acquired = false;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint rootRegistration = 0;
    guint playerRegistration = 0;
    core::RunLoop::SourceId wakeSource = 0;
    std::string busName;
    std::string identity;

    ~Impl() {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        if (wakeSource) core::RunLoop::main().removeFdSource(wakeSource);
        if (connection) {
            if (rootRegistration) g_dbus_connection_unregister_object(connection, rootRegistration);
            if (playerRegistration) g_dbus_connection_unregister_object(connection, playerRegistration);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (node) g_dbus_node_info_unref(node);
        if (context) {
            // Calls that came but were not dispatched go with the context.
            while (acquired && g_main_context_iteration(context, FALSE)) {
            }
            if (acquired) g_main_context_release(context);
            g_main_context_unref(context);
        }
    }

    // Whatever the bus's worker handed to this context: method calls and property reads.
    void pump() {
        while (g_main_context_iteration(context, FALSE)) {
        }
    }

    GVariant* metadata() const {
        auto& center = NowPlayingCenter::defaultCenter();
        const auto info = center.nowPlayingInfo();
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
        if (!info) {
            g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(kNoTrack));
            return g_variant_builder_end(&builder);
        }
        const std::string track = "/org/tamor/Track" + std::to_string(center.updateCount());
        g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(track.c_str()));
        g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(info->title.c_str()));
        const char* artists[] = {info->artist.c_str()};
        g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, 1));
        if (info->lyrics) g_variant_builder_add(&builder, "{sv}", "xesam:asText", g_variant_new_string(info->lyrics->c_str()));
        return g_variant_builder_end(&builder);
    }

    GVariant* property(const std::string& interface, const std::string& name) const {
        auto& center = NowPlayingCenter::defaultCenter();
        if (interface == kRootInterface) {
            if (name == "Identity") return g_variant_new_string(identity.c_str());
            if (name == "SupportedUriSchemes" || name == "SupportedMimeTypes") return emptyStrings();
            return g_variant_new_boolean(FALSE);  // CanQuit, CanRaise, HasTrackList
        }
        if (name == "PlaybackStatus") {
            switch (center.playbackState()) {
            case PlaybackState::Playing: return g_variant_new_string("Playing");
            case PlaybackState::Paused: return g_variant_new_string("Paused");
            case PlaybackState::Stopped: break;
            }
            return g_variant_new_string("Stopped");
        }
        if (name == "Metadata") return metadata();
        if (name == "Position") return g_variant_new_int64(0);
        if (name == "Rate" || name == "Volume" || name == "MinimumRate" || name == "MaximumRate") return g_variant_new_double(1.0);
        if (name == "CanControl") return g_variant_new_boolean(TRUE);
        if (name == "CanSeek") return g_variant_new_boolean(FALSE);
        return g_variant_new_boolean(center.nowPlayingInfo().has_value());  // CanGoNext, CanGoPrevious, CanPlay, CanPause
    }

    void announceChange() const {
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        for (const char* name : kChangingProperties) g_variant_builder_add(&changed, "{sv}", name, property(kPlayerInterface, name));
        GVariantBuilder invalidated;
        g_variant_builder_init(&invalidated, G_VARIANT_TYPE("as"));
        GError* error = nullptr;
        if (!g_dbus_connection_emit_signal(connection, nullptr, kObjectPath, "org.freedesktop.DBus.Properties",
                                           "PropertiesChanged",
                                           g_variant_new("(sa{sv}as)", kPlayerInterface, &changed, &invalidated), &error))
            core::logWarning("media keys: the change of the track could not be announced: " + describe(error));
    }

    static void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer) {
        const std::string name = method;
        int subtype = RemoteControlEvent::None;
        if (std::string(interface) == kPlayerInterface) {
            const bool playing = NowPlayingCenter::defaultCenter().playbackState() == PlaybackState::Playing;
            if (name == "PlayPause") subtype = RemoteControlEvent::TogglePlayPause;
            else if (name == "Play") subtype = playing ? RemoteControlEvent::None : RemoteControlEvent::Play;
            else if (name == "Pause" || name == "Stop") subtype = playing ? RemoteControlEvent::Pause : RemoteControlEvent::None;
            else if (name == "Next") subtype = RemoteControlEvent::NextTrack;
            else if (name == "Previous") subtype = RemoteControlEvent::PreviousTrack;
        }
        // Raise and Quit are not offered (CanRaise and CanQuit are false), nor is seeking.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (subtype != RemoteControlEvent::None)
            NowPlayingCenter::defaultCenter().deliverRemoteControlEvent(RemoteControlEvent::RemoteControl, subtype);
    }

    static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* name,
                                 GError**, gpointer user) {
        return static_cast<const Impl*>(user)->property(interface, name);
    }

    // Rate and Volume stay at 1: the player offers neither.
    static gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                                GError**, gpointer) {
        return TRUE;
    }

    bool registerObject(const char* interface, guint& registration) {
        static const GDBusInterfaceVTable vtable = {&Impl::methodCall, &Impl::getProperty, &Impl::setProperty, {}};
        GError* error = nullptr;
        registration = g_dbus_connection_register_object(connection, kObjectPath,
                                                         g_dbus_node_info_lookup_interface(node, interface), &vtable,
                                                         this, nullptr, &error);
        if (registration == 0) sayOnce(std::string("cannot publish ") + interface + ": " + describe(error));
        return registration != 0;
    }

    // True when the name is ours.
    bool requestName(const std::string& name) {
        constexpr guint32 kDoNotQueue = 4, kPrimaryOwner = 1, kAlreadyOwner = 4;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", name.c_str(), kDoNotQueue),
                                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                      nullptr, &error);
        if (!reply) {
            sayOnce("cannot take the name " + name + ": " + describe(error));
            return false;
        }
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        return answer == kPrimaryOwner || answer == kAlreadyOwner;
    }
};

SessionBusPlayer::SessionBusPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SessionBusPlayer::~SessionBusPlayer() = default;

const std::string& SessionBusPlayer::busName() const { return impl_->busName; }

std::unique_ptr<SessionBusPlayer> SessionBusPlayer::start(const std::string& name, const std::string& identity,
                                                          const std::string& busAddress) {
    const std::string address = busAddress.empty() ? sessionBusAddress() : busAddress;
    if (address.empty()) {
        sayOnce("no session bus");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->identity = identity;
    // The bus's calls are dispatched in a context of our own, which the main run loop iterates
    // when the context's wake-up descriptor says that something came.
    impl->context = g_main_context_new();
    impl->acquired = g_main_context_acquire(impl->context);
    if (!impl->acquired) {
        sayOnce("the bus's dispatch context could not be taken");
        return nullptr;
    }
    GError* error = nullptr;
    impl->connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!impl->connection) {
        sayOnce("the session bus cannot be reached (" + describe(error) + ")");
        return nullptr;
    }
    impl->node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (!impl->node) {
        sayOnce("the player's description is not valid (" + describe(error) + ")");
        return nullptr;
    }
    g_main_context_push_thread_default(impl->context);
    const bool registered = impl->registerObject(kRootInterface, impl->rootRegistration) &&
                            impl->registerObject(kPlayerInterface, impl->playerRegistration);
    g_main_context_pop_thread_default(impl->context);
    if (!registered) return nullptr;

    // A second copy of the program takes a name of its own, as the desktop's controls expect.
    const std::string wanted = kNamePrefix + name;
    const std::string instance = wanted + ".instance" + std::to_string(::getpid());
    if (impl->requestName(wanted)) impl->busName = wanted;
    else if (impl->requestName(instance)) impl->busName = instance;
    else {
        sayOnce("neither " + wanted + " nor " + instance + " could be had");
        return nullptr;
    }

    // The context's one descriptor is its wake-up: written whenever the bus's worker hands it a call.
    gint priority = 0;
    g_main_context_prepare(impl->context, &priority);
    GPollFD fds[4];
    gint timeout = 0;
    const gint count = g_main_context_query(impl->context, priority, &timeout, fds, 4);
    g_main_context_check(impl->context, priority, fds, std::min<gint>(count, 4));
    if (count < 1) {
        sayOnce("the bus's dispatch context has nothing to wait on");
        return nullptr;
    }
    Impl* raw = impl.get();
    impl->wakeSource = core::RunLoop::main().addFdSource(fds[0].fd, POLLIN, [raw](short) { raw->pump(); });
    core::NotificationCenter::defaultCenter().addObserver(raw, kNowPlayingDidChangeNotification,
                                                          [raw](const core::Notification&) { raw->announceChange(); });
    // Calls that came while the name was being taken.
    raw->pump();
    core::logInfo("media keys: the player is on the session bus as " + impl->busName);
    return std::unique_ptr<SessionBusPlayer>(new SessionBusPlayer(std::move(impl)));
}

}  // namespace media
