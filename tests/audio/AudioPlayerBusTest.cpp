// The player as the desktop's media controls see it: on a session bus of the test's own, a
// desktop's controls call in while the player plays.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/RunLoop.h"
#include "platform/media/NowPlaying.h"
#include "platform/media/SessionBusPlayer.h"
#include "tests/audio/support/PlayerTestSupport.h"

extern char** environ;

namespace {

using playertest::PlayerFixture;

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

// A bus daemon of the test's own, stopped with the test.
class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
        const bool spawned =
            posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (!spawned) pid_ = -1;
        // The daemon prints its address once it listens.
        char c;
        while (spawned && read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(out[0]);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// What a desktop's controls do: calls on a connection of their own, from a thread of their
// own, while the main loop serves the player.
class Controls {
public:
    Controls(std::string address, std::string name) : address_(std::move(address)), name_(std::move(name)) {}

    bool call(const char* method) {
        return onTheirThread([&](GDBusConnection* bus) {
            GVariant* reply = g_dbus_connection_call_sync(bus, name_.c_str(), kPath, kPlayer, method, nullptr, nullptr,
                                                          G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply) g_variant_unref(reply);
            return reply != nullptr;
        });
    }
    std::string status() {
        std::string status;
        onTheirThread([&](GDBusConnection* bus) {
            GVariant* value = get(bus, "PlaybackStatus");
            if (value) status = g_variant_get_string(value, nullptr);
            if (value) g_variant_unref(value);
            return value != nullptr;
        });
        return status;
    }
    std::string title() {
        std::string title;
        onTheirThread([&](GDBusConnection* bus) {
            GVariant* metadata = get(bus, "Metadata");
            const char* text = nullptr;
            if (metadata && g_variant_lookup(metadata, "xesam:title", "&s", &text)) title = text;
            if (metadata) g_variant_unref(metadata);
            return metadata != nullptr;
        });
        return title;
    }

private:
    GVariant* get(GDBusConnection* bus, const char* property) {
        GVariant* reply = g_dbus_connection_call_sync(bus, name_.c_str(), kPath, "org.freedesktop.DBus.Properties", "Get",
                                                      g_variant_new("(ss)", kPlayer, property), G_VARIANT_TYPE("(v)"),
                                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!reply) return nullptr;
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }
    bool onTheirThread(const std::function<bool(GDBusConnection*)>& work) {
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread thread([&] {
            GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
                address_.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, nullptr);
            if (bus) {
                ok = work(bus);
                g_dbus_connection_close_sync(bus, nullptr, nullptr);
                g_object_unref(bus);
            }
            done = true;
            core::RunLoop::main().post([] {});  // wakes the loop that waits for it
        });
        core::RunLoop::main().runUntil([&] { return done.load(); }, 20);
        thread.join();
        return ok;
    }

    std::string address_;
    std::string name_;
};

class AudioPlayerBusTest : public PlayerFixture {};

TEST_F(AudioPlayerBusTest, PlayPauseFromTheBusPausesThePlayerAndTheBusShowsTheTrack) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "no bus daemon could be started";
    auto published = media::SessionBusPlayer::start("tamortest", "Tamor", bus.address());
    ASSERT_TRUE(published);
    EXPECT_EQ(published->busName(), "org.mpris.MediaPlayer2.tamortest");
    Controls controls(bus.address(), published->busName());

    player->setAudioListAndSongNumber({toneTrack(1, 5), toneTrack(2, 5)}, 0);
    ASSERT_TRUE(waitUntilLoaded());
    play(0.3);
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(controls.status(), "Playing");
    EXPECT_EQ(controls.title(), player->willPlayingAudio()->title.toString());

    ASSERT_TRUE(controls.call("PlayPause"));
    EXPECT_FALSE(player->isPlaying()) << "play/pause from the bus did not pause the player";
    EXPECT_EQ(controls.status(), "Paused");
    // Pause while paused stays paused; Play plays.
    ASSERT_TRUE(controls.call("Pause"));
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(controls.call("Play"));
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(controls.call("Next"));
    EXPECT_EQ(player->willPlayingAudio()->aid.toInt64(), 2);
    EXPECT_EQ(controls.title(), player->willPlayingAudio()->title.toString());

    // A second copy of the program takes a name of its own.
    auto second = media::SessionBusPlayer::start("tamortest", "Tamor", bus.address());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->busName(), "org.mpris.MediaPlayer2.tamortest.instance" + std::to_string(getpid()));
}

TEST(SessionBusPlayerTest, WithoutABusThereIsNoPlayerAndNothingElseHappens) {
    EXPECT_FALSE(media::SessionBusPlayer::start("tamortest", "Tamor", "unix:path=/nonexistent/bus"));
}

}  // namespace
