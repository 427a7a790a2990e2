#pragma once
// The process-wide local store. Two halves:
//  - memory caches of members, communities, cities, countries and screen names, so that one
//    member or community is one object in the whole process (the canonical object); callers
//    use them on the main thread (a lock keeps the dictionaries whole if one does not);
//  - the SQLite file "database3.bd" in the documents folder, which keeps messages, members and
//    per-dialog drafts across restarts. Every statement runs on one serial queue, each write as
//    one transaction; writes are asynchronous, history reads answer by notification and only
//    the draft read waits for the queue.
//
// Dialog keys: the peer's member id for a one-to-one dialog, the chat id negated for a chat
// (so -1 ... -2000000000 are chat keys). For any other key the member cached under the key
// itself is stored and loaded with the dialog's messages.
//
// A write that fails (the database stays busy past the waits, a statement or the commit
// fails) is rolled back whole, logged, and reported through the optional completion, which
// runs on the main queue with true on success.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DispatchQueue.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"
#include "storage/SQDB.h"
#include "storage/StorageId.h"

class TamorCity;
class TamorCountry;
class TamorGroup;
class TamorMessage;
class TamorUser;

// "messagesForChatDidFinishLoadingCache": the answer of a history load. The notification's
// object is an APIStorageHistoryPage; its user info is `info`.
inline constexpr const char* kMessagesForChatDidFinishLoadingCache = "messagesForChatDidFinishLoadingCache";
// "userBecomeOnline" / "userBecomeOffline": the value is the member's uid (a number).
inline constexpr const char* kUserBecomeOnline = "userBecomeOnline";
inline constexpr const char* kUserBecomeOffline = "userBecomeOffline";

class APIStorageHistoryPage : public core::Object {
public:
    // "uid" (the dialog key), and "offset", "count", "mid", "minDate" each when it was given.
    core::Json info = core::Json::object();
    // The page, newest first, then the failed messages of its date range.
    std::vector<std::shared_ptr<TamorMessage>> result;
};

class APIStorage : public core::Object {
public:
    using Completion = std::function<void(bool ok)>;
    using Messages = std::vector<std::shared_ptr<TamorMessage>>;
    using Users = std::vector<std::shared_ptr<TamorUser>>;

    static constexpr const char* kFileName = "database3.bd";
    static constexpr const char* kQueueLabel = "com.tamor.api.storage.queue";
    // How long before the offline event a member who went offline by time-out was last seen.
    static constexpr double kOfflineTimeoutShift = 900;

    // The one store of the process, on "database3.bd" in the documents folder and the
    // process-wide storage queue; made (and the file opened) by the first call.
    static std::shared_ptr<APIStorage> sharedStorage();

    // A store on "database3.bd" in the given folder, opened at once on the calling thread.
    // Without a queue it uses the process-wide storage queue. Make it with std::make_shared.
    explicit APIStorage(std::string documentsFolder, std::shared_ptr<core::DispatchQueue> queue = nullptr);
    ~APIStorage() override;
    APIStorage(const APIStorage&) = delete;
    APIStorage& operator=(const APIStorage&) = delete;

    // Opens (or creates, with its tables and indexes) the file with a new wrapper. A file
    // that is no database, or not this store's, is moved aside and made anew.
    void openDataBase();

    // Drafts. Save: text or attachments given replaces the dialog's draft (a missing text is
    // stored empty); both missing deletes it. Load waits for every job queued before it and
    // answers false, leaving both outputs untouched, when the dialog has no draft.
    void saveChatDataForUidWithMessageAndAttachments(StorageId dialogKey, std::optional<std::string> message,
                                                     const core::Json& attachments, Completion done = nullptr);
    bool loadChatDataForUidWithMessageAndAttachments(StorageId dialogKey, std::string* message,
                                                     core::Json* attachments);

    // A page of history, or one message (a new one, or a failed one with its negative mid and
    // cache-only keys), with the members of the memory cache who wrote them (and the dialog's
    // peer). Messages and members are serialized and archived now, as they stand; the job only
    // writes. A message without a mid is skipped with a log line.
    void insertMessagesToChat(const Messages& messages, StorageId dialogKey, Completion done = nullptr);
    void insertMessageToChat(const std::shared_ptr<TamorMessage>& message, StorageId dialogKey,
                             Completion done = nullptr);
    void cacheUsers(const Users& users, Completion done = nullptr);

    // Up to `count` messages of the dialog with positive mids, newest first: below `mid` when
    // one is given, else from `offset` (0 when missing; a missing count reads to the end).
    // Then the failed messages (negative mids) dated from the page's oldest message up to,
    // not including, `minDate`; with an empty page, every failed message older than
    // `minDate`. Their members are merged into the memory cache and the page is posted as
    // "messagesForChatDidFinishLoadingCache" on the main queue. A load queued before cleanUp
    // answers an empty result and merges no members.
    void loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(StorageId dialogKey, StorageId offset, StorageId count,
                                                              StorageId mid, StorageId minDate);

    void deleteMessage(StorageId mid, Completion done = nullptr);
    void deleteMessages(const std::vector<StorageId>& mids, Completion done = nullptr);
    // The mids as a text joined by ","; pieces that are no number are left out.
    void deleteMessages(const std::string& midsJoined, Completion done = nullptr);
    // Every message of the dialog and its draft.
    void deleteMessagesForChat(StorageId dialogKey, Completion done = nullptr);
    // The dialog's messages with mids between 0 and `maxMid`, both excluded.
    void deleteMessagesForChatWithMaxMid(StorageId dialogKey, StorageId maxMid, Completion done = nullptr);
    void deleteAllMessages(Completion done = nullptr);
    void markMessageAsDeletedDeleted(StorageId mid, StorageId deleted, Completion done = nullptr);
    void markMessageAsReadReaded(StorageId mid, StorageId readed, Completion done = nullptr);

    // Memory caches. addUser/addGroup answer the canonical object (the argument when it is
    // new; the cached one, merged, otherwise).
    void setUserOnlineByTimeout(StorageId uid, bool online, bool byTimeout);
    std::shared_ptr<TamorUser> addUser(const std::shared_ptr<TamorUser>& user);
    std::shared_ptr<TamorUser> getUser(StorageId uid) const;
    // Members named in the dative case (what a reply line shows, "to whom"): their names become
    // the cached members' dative names; a member not cached yet is cached from the id alone.
    void addDativeNames(const std::vector<std::shared_ptr<TamorUser>>& named);
    std::shared_ptr<TamorGroup> addGroup(const std::shared_ptr<TamorGroup>& group);
    std::shared_ptr<TamorGroup> getGroup(StorageId gid) const;
    void addCity(const std::shared_ptr<TamorCity>& city);
    std::shared_ptr<TamorCity> getCity(StorageId cid) const;
    void addCountry(const std::shared_ptr<TamorCountry>& country);
    std::shared_ptr<TamorCountry> getCountry(StorageId cid) const;
    void setUidForDomain(StorageId uid, const std::string& domain);
    std::optional<std::int64_t> getUidForDomain(const std::string& domain) const;

    // Logout: the members and communities are forgotten now (cities, countries and screen
    // names stay); on the queue, after every job queued before, the file is deleted and made
    // anew, so jobs queued after it see an empty store.
    void cleanUp();

    // The storage queue (tests wait on it with drain()).
    core::DispatchQueue& queue() const { return *queue_; }

private:
    // What the queue's jobs work on; only the storage queue touches it after construction.
    struct Store {
        std::string folder;
        std::unique_ptr<SQDB> db;
    };
    using WriteBody = std::function<bool(SQDB&)>;

    // Queues one write transaction; `what` names it in the log.
    void write(std::string what, WriteBody body, Completion done);
    // The same for statements that all take the same values.
    void writeStatements(std::string what, std::vector<std::string> statements, std::vector<SQValue> params,
                         Completion done);
    static void openStore(Store& store);
    static bool hasPeerUser(std::int64_t dialogKey);
    template <class Map>
    typename Map::mapped_type lookUp(const Map& map, const StorageId& id) const;

    std::shared_ptr<core::DispatchQueue> queue_;
    std::shared_ptr<Store> store_;
    // Bumped by cleanUp: answers of loads queued before it carry an older number.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_;

    mutable std::mutex cacheMutex_;
    std::map<std::int64_t, std::shared_ptr<TamorUser>> usersStorage_;
    std::map<std::int64_t, std::shared_ptr<TamorGroup>> groupsStorage_;
    std::map<std::int64_t, std::shared_ptr<TamorCity>> citiesStorage_;
    std::map<std::int64_t, std::shared_ptr<TamorCountry>> countriesStorage_;
    std::map<std::string, std::int64_t> domainsStorage_;
};
