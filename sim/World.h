#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace sim {

using core::Json;

// One message as the world keeps it, independent of who looks at it.
struct Message {
    std::int64_t mid = 0;
    std::int64_t from = 0;    // the author
    std::int64_t to = 0;      // the other member of a one-to-one dialog; 0 in a chat
    std::int64_t chatId = 0;  // 0 outside chats
    std::int64_t date = 0;
    std::string title;
    std::string body;
    bool read = false;
    Json attachments;                 // array, or null when none
    std::vector<std::int64_t> fwd;    // forwarded message ids
    Json geo;                         // object, or null
    std::set<std::int64_t> deletedFor;  // members who deleted it from their view
};

struct Chat {
    std::int64_t id = 0;
    std::string title;
    std::int64_t admin = 0;
    std::vector<std::int64_t> users;
};

// The simulated service's content: members, friendships, chats and messages, and the media
// collections (kept as given) that later methods read. Not thread-safe: the simulator's one
// lock guards it.
class World {
public:
    // Builds the world from its JSON file's contents. baseUrl replaces "{base}" in every string
    // (image and file addresses); dateShift is added to every message date and last-seen time,
    // and with shiftCollections to the dates of the collections' items too, so a demo world
    // looks recent.
    static std::optional<World> fromJson(const Json& doc, const std::string& baseUrl, std::int64_t dateShift,
                                         std::string& error, bool shiftCollections = false);

    std::int64_t timeBase() const { return timeBase_; }
    std::int64_t demoUid() const { return demoUid_; }

    // Members.
    const Json* member(std::int64_t uid) const;
    Json* mutableMember(std::int64_t uid);
    const std::map<std::int64_t, Json>& members() const { return members_; }
    // The member whose login (or phone) and password match; nullopt otherwise.
    std::optional<std::int64_t> signIn(const std::string& login, const std::string& password) const;
    // A new member (a registration) under the next free id; returns that id.
    std::int64_t addMember(Json member);
    // A profile as the service answers it: uid and names always, then the requested fields the
    // member has. nameCase ("gen", "dat", "ins", ...) picks declined names when the world has them.
    Json profile(std::int64_t uid, const std::vector<std::string>& fields, const std::string& nameCase = {}) const;
    bool areFriends(std::int64_t a, std::int64_t b) const;
    std::vector<std::int64_t> friendsOf(std::int64_t uid) const;
    int pendingFriendRequests(std::int64_t uid) const;
    // Friendships and requests as they change: the senders of the requests to uid, oldest
    // first; whether from asked to; making and ending a friendship; asking and withdrawing.
    std::vector<std::int64_t> requestsTo(std::int64_t uid) const;
    bool hasRequest(std::int64_t from, std::int64_t to) const;
    void setFriends(std::int64_t a, std::int64_t b, bool friends);
    void setRequest(std::int64_t from, std::int64_t to, bool asked);

    // Chats.
    const Chat* chat(std::int64_t chatId) const;
    bool inChat(std::int64_t uid, std::int64_t chatId) const;
    Chat* mutableChat(std::int64_t chatId);
    const std::map<std::int64_t, Chat>& chats() const { return chats_; }
    // Adds a new chat under the next free id.
    Chat& addChat(Chat chat);

    // Messages.
    const Message* message(std::int64_t mid) const;
    Message* mutableMessage(std::int64_t mid);
    const std::map<std::int64_t, Message>& messages() const { return messages_; }
    bool canSee(std::int64_t viewer, const Message& m) const;
    // The dialog key as the viewer's client names it: the peer's id, or the negated chat id.
    std::int64_t dialogKey(std::int64_t viewer, const Message& m) const;
    // The messages of one dialog of the viewer, oldest first. peer > 0 names a member, < 0 a chat.
    std::vector<const Message*> dialog(std::int64_t viewer, std::int64_t key) const;
    // The newest message of each dialog of the viewer, newest first.
    std::vector<const Message*> dialogs(std::int64_t viewer) const;
    // The message object the viewer's client reads. previewLength > 0 cuts the body to that
    // many characters.
    Json render(std::int64_t viewer, const Message& m, int previewLength = 0) const;
    Message& addMessage(Message m);  // assigns the next id
    int unreadCount(std::int64_t viewer) const;

    // Media collections ("photos", "videos", "audio", "documents", "groups", "walls", ...).
    const Json& collection(const std::string& name) const;
    Json& mutableCollection(const std::string& name);
    // The object an attachment reference such as "photo12_345" names, as a message attachment.
    Json attachmentFor(const std::string& reference) const;

private:
    Json renderForwarded(const Message& m, int depth) const;

    std::int64_t timeBase_ = 0;
    std::int64_t demoUid_ = 0;
    std::map<std::int64_t, Json> members_;
    std::set<std::pair<std::int64_t, std::int64_t>> friends_;  // (smaller, larger)
    std::vector<std::pair<std::int64_t, std::int64_t>> requests_;  // (from, to)
    std::map<std::int64_t, Chat> chats_;
    std::map<std::int64_t, Message> messages_;
    std::int64_t nextMid_ = 1;
    Json collections_ = Json::object();
};

}  // namespace sim
