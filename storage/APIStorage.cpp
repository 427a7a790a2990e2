#include "storage/APIStorage.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "storage/SQDB.h"
#include "storage/StorageBlob.h"

namespace {

using core::Json;

// The schema, word for word as every earlier version of the client wrote it, so that files
// made by those versions open unchanged.
const char* const kSchema[] = {
    "CREATE TABLE users(uid INTEGER PRIMARY KEY, data BLOB);",
    "CREATE TABLE messages(mid INTEGER PRIMARY KEY, uid INTEGER, read_state INTEGER, delete_state INTEGER, date "
    "INTEGER, data BLOB)",
    "CREATE TABLE chats(uid INTEGER INTEGER PRIMARY KEY, message TEXT(-1), data BLOB)",
    "CREATE INDEX IF NOT EXISTS uid_idx_users ON users(uid);",
    "CREATE INDEX IF NOT EXISTS uid_idx_messages ON messages(uid);",
    "CREATE INDEX IF NOT EXISTS mid_idx_messages ON messages(mid);",
    "CREATE INDEX IF NOT EXISTS date_idx_messages ON messages(date);",
    "CREATE INDEX IF NOT EXISTS uid_idx_chats ON chats(uid);",
};

// The columns each table must have, in order, for a file to be taken as this store's.
const std::pair<const char*, std::vector<std::string>> kTables[] = {
    {"users", {"uid", "data"}},
    {"messages", {"mid", "uid", "read_state", "delete_state", "date", "data"}},
    {"chats", {"uid", "message", "data"}},
};

constexpr const char* kInsertMessage = "REPLACE INTO messages VALUES(?, ?, ?, ?, ?, ?)";
constexpr const char* kInsertUser = "REPLACE INTO users VALUES(?, ?)";
constexpr const char* kPageColumns = "SELECT data, read_state, delete_state FROM messages ";

// Longer id lists go to SQLite in pieces, well under its limit on bound values.
constexpr std::size_t kMaxListedIds = 500;

SQValue bound(const StorageId& id) { return id.has() ? SQValue(static_cast<long long>(id.value())) : SQValue(); }

// "?, ?, ?" for n values.
std::string placeholders(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

// Hands the ids out in pieces: their placeholder list ("?, ?") and their bound values. Stops
// when `each` answers false.
template <class Each>
void forEachIdChunk(const std::vector<std::int64_t>& ids, Each&& each) {
    for (std::size_t from = 0; from < ids.size(); from += kMaxListedIds) {
        std::size_t n = std::min(kMaxListedIds, ids.size() - from);
        SQDB::Params params;
        params.reserve(n);
        for (std::size_t i = 0; i < n; ++i) params.emplace_back(static_cast<long long>(ids[from + i]));
        if (!each(placeholders(n), params)) return;
    }
}

// Rows ready for a job: the column values and the archived dictionary. Serializing and
// archiving happen on the calling thread, so the storage queue, which every write waits for,
// only runs SQL (and no job touches a model object that callers share).
struct MessageRow {
    std::int64_t mid;
    SQValue readState;
    SQValue date;
    SQValue blob;
};

struct UserRow {
    std::int64_t uid;
    SQValue blob;
};

UserRow userRow(std::int64_t uid, const TamorUser& user) { return {uid, SQValue(storageblob::archive(user.serialize()))}; }

std::optional<MessageRow> messageRow(const TamorMessage& m) {
    if (m.mid.empty()) {
        core::logWarning("a message without an id is not cached");
        return std::nullopt;
    }
    return MessageRow{m.mid.toInt64(), bound(StorageId(m.read_state)), bound(StorageId(m.date)),
                      SQValue(storageblob::archive(m.serialize()))};
}

// The rows' blobs move into the statement's values as they are written.
bool writeMessages(SQDB& db, std::int64_t dialogKey, std::vector<MessageRow>& rows) {
    SQDB::Params params(6);
    params[1] = static_cast<long long>(dialogKey);
    params[3] = 0;
    for (auto& r : rows) {
        params[0] = static_cast<long long>(r.mid);
        params[2] = r.readState;
        params[4] = r.date;
        params[5] = std::move(r.blob);
        if (!db.executeQuery(kInsertMessage, params)) return false;
    }
    return true;
}

bool writeUsers(SQDB& db, std::vector<UserRow>& rows) {
    SQDB::Params params(2);
    for (auto& r : rows) {
        params[0] = static_cast<long long>(r.uid);
        params[1] = std::move(r.blob);
        if (!db.executeQuery(kInsertUser, params)) return false;
    }
    return true;
}

// A stored message rebuilt (and laid out) with its marks from the columns; nothing for a row
// whose blob cannot be read.
// The dictionary archived in a row's "data"; nothing (logged) when it cannot be read.
std::optional<Json> dictionaryFromRow(const SQDB::Row& row, const char* what) {
    std::string error;
    auto it = row.find("data");
    auto dict = it == row.end() ? std::nullopt : storageblob::unarchive(*it, &error);
    if (dict && dict->is_object()) return dict;
    core::logWarning(std::string("a cached ") + what +
                     " could not be read: " + (error.empty() ? "not a dictionary" : error));
    return std::nullopt;
}

std::shared_ptr<TamorMessage> messageFromRow(const SQDB::Row& row) {
    auto dict = dictionaryFromRow(row, "message");
    if (!dict) return nullptr;
    auto m = TamorMessage::initWithDictionary(*dict);
    auto column = [&row](const char* name) {
        auto c = row.find(name);
        return c == row.end() ? TamorValue() : TamorValue(*c);
    };
    m->read_state = column("read_state");
    m->delete_state = column("delete_state");
    return m;
}

std::shared_ptr<TamorUser> userFromRow(const SQDB::Row& row) {
    auto dict = dictionaryFromRow(row, "member");
    return dict ? TamorUser::initWithDictionary(*dict) : nullptr;
}

bool hasOwnSchema(SQDB& db, std::string* why) {
    for (const auto& [table, columns] : kTables) {
        auto rows = db.resultsOfQuery(std::string("PRAGMA table_info(") + table + ")");
        std::vector<std::string> found;
        for (const auto& r : rows) found.push_back(core::jsonString(r, "name"));
        if (found != columns) {
            *why = rows.empty() ? std::string("no table ") + table : std::string("table ") + table + " differs";
            return false;
        }
    }
    return true;
}

bool createSchema(SQDB& db) {
    for (const char* statement : kSchema) {
        if (!db.executeQuery(statement)) {
            core::logError(std::string("cannot create the cache's tables: ") + statement);
            return false;
        }
    }
    return true;
}

// "12,34, 56" -> 12, 34, 56; pieces that are no integer are left out.
std::vector<StorageId> splitIds(const std::string& joined) {
    std::vector<StorageId> ids;
    std::size_t from = 0;
    while (from <= joined.size()) {
        std::size_t to = joined.find(',', from);
        if (to == std::string::npos) to = joined.size();
        std::size_t a = from, b = to;
        while (a < b && joined[a] == ' ') ++a;
        while (b > a && joined[b - 1] == ' ') --b;
        long long v = 0;
        auto [end, ec] = std::from_chars(joined.data() + a, joined.data() + b, v);
        if (a < b && ec == std::errc() && end == joined.data() + b) ids.emplace_back(v);
        from = to + 1;
    }
    return ids;
}

std::vector<std::int64_t> values(const std::vector<StorageId>& ids) {
    std::vector<std::int64_t> out;
    for (const auto& id : ids)
        if (id.has()) out.push_back(id.value());
    return out;
}

std::shared_ptr<core::DispatchQueue> processQueue() {
    // Lives for the process: torn down at exit it could run jobs after the main loop is gone.
    static auto* queue = new std::shared_ptr<core::DispatchQueue>(
        std::make_shared<core::DispatchQueue>(APIStorage::kQueueLabel));
    return *queue;
}

void postOnMain(APIStorage::Completion done, bool ok) {
    if (done) core::DispatchQueue::main().async([done = std::move(done), ok] { done(ok); });
}

}  // namespace

std::shared_ptr<APIStorage> APIStorage::sharedStorage() {
    static auto* shared = new std::shared_ptr<APIStorage>(std::make_shared<APIStorage>(SQDB::documentsPath()));
    return *shared;
}

APIStorage::APIStorage(std::string documentsFolder, std::shared_ptr<core::DispatchQueue> queue)
    : queue_(queue ? std::move(queue) : processQueue()),
      store_(std::make_shared<Store>()),
      generation_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
    store_->folder = std::move(documentsFolder);
    openDataBase();
}

APIStorage::~APIStorage() = default;

bool APIStorage::hasPeerUser(std::int64_t dialogKey) { return dialogKey > 0 || dialogKey <= -2000000001LL; }

void APIStorage::openStore(Store& store) {
    store.db = std::make_unique<SQDB>(store.folder);
    SQDB& db = *store.db;
    int opened = db.open(kFileName);
    if (opened == SQDB::kOpenFailed) return;  // logged; every job then reports its failure
    if (opened == SQDB::kOpenExisting) {
        std::string why;
        if (hasOwnSchema(db, &why)) return;
        opened = db.reopenAfterMovingAside(why);
        if (opened == SQDB::kOpenFailed) return;
    }
    createSchema(db);
}

void APIStorage::openDataBase() {
    queue_->sync([store = store_] { openStore(*store); });
}

void APIStorage::write(std::string what, WriteBody body, Completion done) {
    queue_->async([store = store_, what = std::move(what), body = std::move(body), done = std::move(done)]() mutable {
        bool ok = false;
        SQDB* db = store->db.get();
        if (!db || !db->isOpen()) {
            core::logError("cache write lost (" + what + "): the database is not open");
        } else if (!db->beginTransaction()) {
            core::logError("cache write lost (" + what + "): no transaction");
        } else if (!body(*db)) {
            db->rollbackTransaction();
            core::logError("cache write lost (" + what + "): rolled back");
        } else if (!db->commitTransaction()) {
            core::logError("cache write lost (" + what + "): the commit failed");
        } else {
            ok = true;
        }
        postOnMain(std::move(done), ok);
    });
}

void APIStorage::writeStatements(std::string what, std::vector<std::string> statements, SQDB::Params params,
                                 Completion done) {
    write(
        std::move(what),
        [statements = std::move(statements), params = std::move(params)](SQDB& db) {
            for (const auto& sql : statements)
                if (!db.executeQuery(sql, params)) return false;
            return true;
        },
        std::move(done));
}

// ---- drafts

void APIStorage::saveChatDataForUidWithMessageAndAttachments(StorageId dialogKey, std::optional<std::string> message,
                                                             const Json& attachments, Completion done) {
    if (!message && attachments.is_null()) {
        writeStatements("draft", {"DELETE FROM chats WHERE uid = ?"}, {bound(dialogKey)}, std::move(done));
        return;
    }
    writeStatements("draft", {"REPLACE INTO chats VALUES(?, ?, ?)"},
                    {bound(dialogKey), SQValue(message.value_or(std::string())),
                     SQValue(storageblob::archive(attachments))},
                    std::move(done));
}

bool APIStorage::loadChatDataForUidWithMessageAndAttachments(StorageId dialogKey, std::string* message,
                                                             Json* attachments) {
    SQDB::Rows rows;
    queue_->sync([store = store_, key = bound(dialogKey), &rows] {
        if (store->db) rows = store->db->resultsOfQuery("SELECT * FROM chats WHERE uid = ?", {key});
    });
    if (rows.empty()) return false;
    const auto& row = rows.front();
    if (message) *message = core::jsonString(row, "message");
    if (attachments) {
        std::string error;
        auto it = row.find("data");
        auto list = it == row.end() ? std::nullopt : storageblob::unarchive(*it, &error);
        if (!list && it != row.end()) core::logWarning("a cached draft's attachments could not be read: " + error);
        *attachments = list ? std::move(*list) : Json();
    }
    return true;
}

// ---- messages and members

void APIStorage::insertMessagesToChat(const Messages& messages, StorageId dialogKey, Completion done) {
    std::vector<MessageRow> rows;
    std::vector<UserRow> users;
    std::set<std::int64_t> gathered;
    auto gather = [&](std::int64_t uid) {
        if (gathered.count(uid)) return;
        if (auto user = getUser(uid)) {
            gathered.insert(uid);
            users.push_back(userRow(uid, *user));
        }
    };
    rows.reserve(messages.size());
    for (const auto& m : messages) {
        if (!m) continue;
        if (auto row = messageRow(*m)) rows.push_back(std::move(*row));
        if (!m->uid.empty()) gather(m->uid.toInt64());
    }
    std::int64_t key = dialogKey.value();
    if (hasPeerUser(key)) gather(key);
    write(
        "history page",
        [key, rows = std::move(rows), users = std::move(users)](SQDB& db) mutable {
            return writeMessages(db, key, rows) && writeUsers(db, users);
        },
        std::move(done));
}

void APIStorage::insertMessageToChat(const std::shared_ptr<TamorMessage>& message, StorageId dialogKey,
                                     Completion done) {
    std::vector<MessageRow> rows;
    std::vector<UserRow> users;
    if (message) {
        if (auto row = messageRow(*message)) rows.push_back(std::move(*row));
        if (!message->uid.empty()) {
            std::int64_t uid = message->uid.toInt64();
            if (auto user = getUser(uid)) users.push_back(userRow(uid, *user));
        }
    }
    write(
        "message",
        [key = dialogKey.value(), rows = std::move(rows), users = std::move(users)](SQDB& db) mutable {
            return writeMessages(db, key, rows) && writeUsers(db, users);
        },
        std::move(done));
}

void APIStorage::cacheUsers(const Users& users, Completion done) {
    std::vector<UserRow> rows;
    for (const auto& u : users)
        if (u && !u->uid.empty()) rows.push_back(userRow(u->uid.toInt64(), *u));
    write(
        "members", [rows = std::move(rows)](SQDB& db) mutable { return writeUsers(db, rows); }, std::move(done));
}

void APIStorage::loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(StorageId dialogKey, StorageId offset,
                                                                      StorageId count, StorageId mid,
                                                                      StorageId minDate) {
    auto page = std::make_shared<APIStorageHistoryPage>();
    const std::int64_t key = dialogKey.value();
    page->info["uid"] = key;
    if (offset) page->info["offset"] = offset.value();
    if (count) page->info["count"] = count.value();
    if (mid) page->info["mid"] = mid.value();
    if (minDate) page->info["minDate"] = minDate.value();
    // Not kept alive by its own loads (and usable when not held by a shared pointer).
    std::weak_ptr<core::Object> weak = weak_from_this();
    const std::uint64_t generation = generation_->load();

    queue_->async([store = store_, page, key, offset, count, mid, minDate, weak, generation,
                   current = generation_] {
        Users users;
        if (SQDB* db = store->db.get()) {
            // A missing count reads to the end (LIMIT -1).
            const long long limit = count ? count.value() : -1;
            SQDB::Rows rows =
                mid ? db->resultsOfQuery(std::string(kPageColumns) +
                                             "WHERE uid = ? AND mid < ? AND mid > 0 ORDER BY mid DESC LIMIT ?",
                                         {static_cast<long long>(key), bound(mid), limit})
                    : db->resultsOfQuery(std::string(kPageColumns) +
                                             "WHERE uid = ? AND mid > 0 ORDER BY mid DESC LIMIT ?, ?",
                                         {static_cast<long long>(key), static_cast<long long>(offset.value()), limit});
            std::optional<double> smallestDate;
            std::vector<std::int64_t> uids;
            std::set<std::int64_t> seen;
            auto collect = [&](const TamorValue& uid) {
                if (uid.empty()) return;
                if (seen.insert(uid.toInt64()).second) uids.push_back(uid.toInt64());
            };
            for (const auto& row : rows) {
                auto m = messageFromRow(row);
                if (!m) continue;
                double date = m->date.toDouble();
                if (!smallestDate || date < *smallestDate) smallestDate = date;
                collect(m->uid);
                if (m->attachments)
                    for (const auto& a : *m->attachments)
                        if (a && a->mess) collect(a->mess->uid);
                page->result.push_back(std::move(m));
            }

            // Failed messages dated from the page's oldest message up to the minimum date. The
            // lower bound is inclusive so that one dated in the same second as the oldest
            // message shows with this page; the next page's minimum date (that oldest date)
            // excludes it there, so it shows once.
            const long long from = static_cast<long long>(smallestDate.value_or(0));
            SQDB::Rows failed =
                db->resultsOfQuery(std::string(kPageColumns) + "WHERE uid = ? AND date < ? AND date >= ? AND mid < 0",
                                   {static_cast<long long>(key), static_cast<long long>(minDate.value()), from});
            for (const auto& row : failed)
                if (auto m = messageFromRow(row)) page->result.push_back(std::move(m));

            forEachIdChunk(uids, [&](const std::string& list, const SQDB::Params& params) {
                for (const auto& row : db->resultsOfQuery("SELECT data FROM users WHERE uid IN (" + list + ")", params))
                    if (auto u = userFromRow(row)) users.push_back(std::move(u));
                return true;
            });
            if (hasPeerUser(key) && !seen.count(key)) {  // the peer, unless already read above
                auto rows = db->resultsOfQuery("SELECT data FROM users WHERE uid = ?", {static_cast<long long>(key)});
                for (const auto& row : rows)
                    if (auto u = userFromRow(row)) users.push_back(std::move(u));
            }
        }
        core::DispatchQueue::main().async([page, users = std::move(users), weak, generation, current] {
            // What a load read before a logout belongs to the account that left.
            const bool stale = current->load() != generation;
            if (stale) page->result.clear();
            if (auto storage = std::static_pointer_cast<APIStorage>(weak.lock()); storage && !stale)
                for (const auto& u : users) storage->addUser(u);
            core::NotificationCenter::defaultCenter().post(kMessagesForChatDidFinishLoadingCache, page, page->info);
        });
    });
}

// ---- deletes and marks

void APIStorage::deleteMessage(StorageId mid, Completion done) {
    writeStatements("delete message", {"DELETE FROM messages WHERE mid = ?"}, {bound(mid)}, std::move(done));
}

void APIStorage::deleteMessages(const std::vector<StorageId>& mids, Completion done) {
    write(
        "delete messages",
        [ids = values(mids)](SQDB& db) {
            bool ok = true;
            forEachIdChunk(ids, [&](const std::string& list, const SQDB::Params& params) {
                ok = db.executeQuery("DELETE FROM messages WHERE mid IN (" + list + ")", params);
                return ok;
            });
            return ok;
        },
        std::move(done));
}

void APIStorage::deleteMessages(const std::string& midsJoined, Completion done) {
    deleteMessages(splitIds(midsJoined), std::move(done));
}

void APIStorage::deleteMessagesForChat(StorageId dialogKey, Completion done) {
    writeStatements("delete dialog", {"DELETE FROM messages WHERE uid = ?", "DELETE FROM chats WHERE uid = ?"},
                    {bound(dialogKey)}, std::move(done));
}

void APIStorage::deleteMessagesForChatWithMaxMid(StorageId dialogKey, StorageId maxMid, Completion done) {
    writeStatements("delete older messages", {"DELETE FROM messages WHERE uid = ? AND mid > 0 AND mid < ?"},
                    {bound(dialogKey), bound(maxMid)}, std::move(done));
}

void APIStorage::deleteAllMessages(Completion done) {
    writeStatements("delete all messages", {"DELETE FROM messages WHERE 1", "DELETE FROM chats WHERE 1"}, {},
                    std::move(done));
}

void APIStorage::markMessageAsDeletedDeleted(StorageId mid, StorageId deleted, Completion done) {
    writeStatements("delete mark", {"UPDATE messages SET delete_state = ? WHERE mid = ?"}, {bound(deleted), bound(mid)},
                    std::move(done));
}

void APIStorage::markMessageAsReadReaded(StorageId mid, StorageId readed, Completion done) {
    writeStatements("read mark", {"UPDATE messages SET read_state = ? WHERE mid = ?"}, {bound(readed), bound(mid)},
                    std::move(done));
}

// ---- memory caches

void APIStorage::setUserOnlineByTimeout(StorageId uid, bool online, bool byTimeout) {
    auto user = getUser(uid);
    if (!user) return;
    user->online = TamorValue(online ? 1 : 0);
    if (!online) {
        double seen = core::Clock::now() - (byTimeout ? kOfflineTimeoutShift : 0);
        user->last_seen = TamorValue(static_cast<std::int64_t>(seen));
    }
}

std::shared_ptr<TamorUser> APIStorage::addUser(const std::shared_ptr<TamorUser>& user) {
    if (!user || user->uid.empty()) return user;  // nothing to file it under
    const std::int64_t uid = user->uid.toInt64();
    std::shared_ptr<TamorUser> cached;
    {
        std::lock_guard lock(cacheMutex_);
        auto [it, added] = usersStorage_.try_emplace(uid, user);
        if (added) return user;
        cached = it->second;
    }
    if (cached == user) return cached;
    const bool wasOnline = cached->online.toInt() != 0;
    cached->updateUserWithUser(*user);
    // A copy without an online value (a member rebuilt from the cache, or from an answer that
    // does not carry it) says nothing about the member's state.
    if (user->online.empty()) return cached;
    const bool isOnline = user->online.toInt() != 0;
    if (wasOnline && !isOnline) core::NotificationCenter::defaultCenter().postValue(kUserBecomeOffline, uid);
    if (!wasOnline && isOnline) core::NotificationCenter::defaultCenter().postValue(kUserBecomeOnline, uid);
    return cached;
}

template <class Map>
typename Map::mapped_type APIStorage::lookUp(const Map& map, const StorageId& id) const {
    if (!id) return nullptr;
    std::lock_guard lock(cacheMutex_);
    auto it = map.find(id.value());
    return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<TamorUser> APIStorage::getUser(StorageId uid) const { return lookUp(usersStorage_, uid); }

void APIStorage::addDativeNames(const std::vector<std::shared_ptr<TamorUser>>& named) {
    for (const auto& n : named) {
        if (!n || n->uid.empty()) continue;
        auto user = getUser(n->uid);
        if (!user) {
            auto bare = std::make_shared<TamorUser>();
            bare->uid = n->uid;
            user = addUser(bare);
        }
        user->first_name_dat = n->first_name;
        user->last_name_dat = n->last_name;
    }
}

std::shared_ptr<TamorGroup> APIStorage::addGroup(const std::shared_ptr<TamorGroup>& group) {
    if (!group || group->gid.empty()) return group;
    std::shared_ptr<TamorGroup> cached;
    {
        std::lock_guard lock(cacheMutex_);
        auto [it, added] = groupsStorage_.try_emplace(group->gid.toInt64(), group);
        if (added) return group;
        cached = it->second;
    }
    if (cached == group) return cached;
    for (auto field : {&TamorGroup::name, &TamorGroup::is_admin, &TamorGroup::is_member, &TamorGroup::photo,
                       &TamorGroup::photo_big, &TamorGroup::photo_medium, &TamorGroup::screen_name, &TamorGroup::type,
                       &TamorGroup::city, &TamorGroup::can_post, &TamorGroup::wiki_page, &TamorGroup::site,
                       &TamorGroup::description}) {
        if (!((*group).*field).empty()) (*cached).*field = (*group).*field;
    }
    return cached;
}

std::shared_ptr<TamorGroup> APIStorage::getGroup(StorageId gid) const { return lookUp(groupsStorage_, gid); }

void APIStorage::addCity(const std::shared_ptr<TamorCity>& city) {
    if (!city) return;
    std::lock_guard lock(cacheMutex_);
    citiesStorage_[city->cid.toInt64()] = city;
}

std::shared_ptr<TamorCity> APIStorage::getCity(StorageId cid) const { return lookUp(citiesStorage_, cid); }

void APIStorage::addCountry(const std::shared_ptr<TamorCountry>& country) {
    if (!country) return;
    std::lock_guard lock(cacheMutex_);
    countriesStorage_[country->cid.toInt64()] = country;
}

std::shared_ptr<TamorCountry> APIStorage::getCountry(StorageId cid) const {
    return lookUp(countriesStorage_, cid);
}

void APIStorage::setUidForDomain(StorageId uid, const std::string& domain) {
    if (!uid) return;
    std::lock_guard lock(cacheMutex_);
    domainsStorage_[domain] = uid.value();
}

std::optional<std::int64_t> APIStorage::getUidForDomain(const std::string& domain) const {
    std::lock_guard lock(cacheMutex_);
    auto it = domainsStorage_.find(domain);
    if (it == domainsStorage_.end()) return std::nullopt;
    return it->second;
}

void APIStorage::cleanUp() {
    {
        std::lock_guard lock(cacheMutex_);
        usersStorage_.clear();
        groupsStorage_.clear();
    }
    generation_->fetch_add(1);
    // Jobs run in order and each takes the wrapper when it runs, so everything queued before
    // this one finishes on the old file and nothing queued after can reach it.
    queue_->async([store = store_] {
        if (store->db) store->db->closeAndDelete();
        openStore(*store);
    });
}
