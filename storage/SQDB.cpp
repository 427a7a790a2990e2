#include "storage/SQDB.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

void sleepBusy() {
    std::this_thread::sleep_for(std::chrono::duration<double>(SQDB::kBusyInterval));
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

SQDB::SQDB() : folder_(documentsPath()) {}

SQDB::SQDB(std::filesystem::path folder) : folder_(std::move(folder)) {}

SQDB::~SQDB() { closeHandle(); }

std::string SQDB::documentsPath() { return core::Paths::documents(); }

std::string SQDB::errorMessage() const { return db_ ? sqlite3_errmsg(db_) : "database is not open"; }

void SQDB::closeHandle() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SQDB::open(const std::string& fileName) {
    closeHandle();
    dbpath_ = (folder_ / fileName).string();
    std::error_code ec;
    bool existed = std::filesystem::exists(dbpath_, ec);
    std::string reason;
    OpenResult r = openAt(&reason);
    if (r == OpenResult::Ok) return existed ? kOpenExisting : kOpenCreated;
    if (!existed || r == OpenResult::Failed) {
        core::logError(reason);
        return kOpenFailed;
    }
    // The file is there but is no database we can use (truncated, garbage, unreadable): keep
    // it for inspection and start over, so the owner rebuilds its tables.
    moveAside(reason);
    r = openAt(&reason);
    if (r == OpenResult::Ok) return kOpenCreated;
    core::logError(reason);
    return kOpenFailed;
}

int SQDB::reopenAfterMovingAside(const std::string& reason) {
    closeHandle();
    if (dbpath_.empty()) return kOpenFailed;
    moveAside(reason);
    std::string why;
    if (openAt(&why) == OpenResult::Ok) return kOpenCreated;
    core::logError(why);
    return kOpenFailed;
}

SQDB::OpenResult SQDB::openAt(std::string* reason) {
    // The member's messages: readable by the owner only. SQLite gives its journal files the
    // mode of the database file, so the file is made (or set) 0600 before it opens it.
    if (dbpath_ != ":memory:") {
        int fd = ::open(dbpath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    int rc = sqlite3_open_v2(dbpath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeHandle();
        return rc == SQLITE_CANTOPEN ? OpenResult::Damaged : OpenResult::Failed;
    }
    OpenResult r = configure();
    if (r != OpenResult::Ok) {
        *reason = r == OpenResult::Damaged && db_ && sqlite3_errcode(db_) == SQLITE_OK ? "integrity check failed"
                                                                                         : errorMessage();
        closeHandle();
    }
    return r;
}

// WAL keeps readers and the writer out of each other's way; NORMAL sync is safe with WAL.
// The integrity check reads every page, so a damaged file is caught here and not mid-session.
// Another process holding a lock is waited for as long as a busy statement would be, and is
// never taken for damage.
SQDB::OpenResult SQDB::configure() {
    sqlite3_busy_timeout(db_, static_cast<int>(kBusyAttempts * kBusyInterval * 1000));
    int failure = SQLITE_OK;
    auto single = [&](const char* sql, std::string* out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && out) {
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                *out = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
        failure = sqlite3_extended_errcode(db_) & 0xff;
        return false;
    };
    std::string mode, check;
    bool ok = single("PRAGMA journal_mode=WAL", &mode) && single("PRAGMA synchronous=NORMAL", nullptr) &&
              single("PRAGMA quick_check", &check);
    sqlite3_busy_timeout(db_, 0);
    if (ok) return check == "ok" ? OpenResult::Ok : OpenResult::Damaged;
    bool damaged = failure == SQLITE_NOTADB || failure == SQLITE_CORRUPT || failure == SQLITE_CANTOPEN ||
                   failure == SQLITE_IOERR;
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
}

void SQDB::moveAside(const std::string& reason) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // Never over an earlier copy set aside in the same second.
    std::string aside = dbpath_ + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = dbpath_ + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::filesystem::rename(dbpath_, aside, ec);
    if (ec) std::filesystem::remove(dbpath_, ec);
    std::filesystem::remove(dbpath_ + "-wal", ec);
    std::filesystem::remove(dbpath_ + "-shm", ec);
    core::logWarning("unreadable database " + dbpath_ + " (" + reason + ") moved to " + aside + " and made anew");
}

bool SQDB::bind(sqlite3_stmt* stmt, const Params& params) {
    int index = 1;
    bool ok = true;
    for (const auto& p : params) {
        int rc = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    return sqlite3_bind_null(stmt, index);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    return sqlite3_bind_int64(stmt, index, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(stmt, index, v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
                } else {
                    // Zero-length blobs bind as empty blobs, not NULL.
                    static const std::uint8_t empty = 0;
                    return sqlite3_bind_blob(stmt, index, v.empty() ? &empty : v.data(), static_cast<int>(v.size()),
                                             SQLITE_STATIC);
                }
            },
            p.value());
        if (rc != SQLITE_OK) {
            core::logError("Blob binding error!");
            ok = false;
        }
        ++index;
    }
    return ok;
}

// Statements are compiled once per text and kept: the owners run the same few statements over
// and over, and compiling costs more than running a small insert. A kept statement is always
// reset with its bindings cleared (release) before anyone else can reach it.
sqlite3_stmt* SQDB::prepare(const std::string& sql, const Params& params, bool logSqlOnError) {
    sqlite3_stmt* stmt = nullptr;
    if (auto it = statements_.find(sql); it != statements_.end()) {
        stmt = it->second;
    } else {
        if (!db_ ||
            sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK ||
            !stmt) {
            if (logSqlOnError) core::logError("error at: " + sql);
            core::logError(errorMessage());
            if (stmt) sqlite3_finalize(stmt);
            return nullptr;
        }
        if (statements_.size() >= kKeptStatements) {
            for (auto& [text, kept] : statements_) sqlite3_finalize(kept);
            statements_.clear();
        }
        statements_.emplace(sql, stmt);
    }
    if (!bind(stmt, params)) {
        release(stmt);
        return nullptr;
    }
    return stmt;
}

void SQDB::release(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

bool SQDB::stepWrite(sqlite3_stmt* stmt, const std::string& sql) {
    int busy = 0;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE || rc == SQLITE_OK) {
            release(stmt);
            return true;
        }
        if (isBusy(rc)) {
            sleepBusy();
            if (++busy == kBusyAttempts) {
                core::logError("timeout for query: " + sql);
                core::logError(errorMessage());
                release(stmt);
                return false;
            }
            sqlite3_reset(stmt);
            continue;
        }
        core::logError("error at: " + sql);
        core::logError(errorMessage());
        release(stmt);
        return false;
    }
}

bool SQDB::executeQuery(const std::string& sql) { return executeQuery(sql, {}); }

bool SQDB::executeQuery(const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = prepare(sql, params, false);
    if (!stmt) return false;
    return stepWrite(stmt, sql);
}

SQDB::Rows SQDB::resultsOfQuery(const std::string& sql) { return resultsOfQuery(sql, {}); }

SQDB::Rows SQDB::resultsOfQuery(const std::string& sql, const Params& params) { return query(sql, params, nullptr); }

SQDB::Rows SQDB::query(const std::string& sql, const Params& params, std::string* firstColumn) {
    Rows rows;
    sqlite3_stmt* stmt = prepare(sql, params, true);
    if (!stmt) return rows;
    if (firstColumn && sqlite3_column_count(stmt) > 0) {
        const char* name = sqlite3_column_name(stmt, 0);
        if (name) *firstColumn = name;
    }
    int busy = 0;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            Row row = Row::object();
            int n = sqlite3_data_count(stmt);
            for (int i = 0; i < n; ++i) {
                const char* name = sqlite3_column_name(stmt, i);
                if (!name) continue;
                switch (sqlite3_column_type(stmt, i)) {
                    case SQLITE_INTEGER: row[name] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)); break;
                    case SQLITE_FLOAT: row[name] = sqlite3_column_double(stmt, i); break;
                    case SQLITE_TEXT: {
                        const unsigned char* t = sqlite3_column_text(stmt, i);
                        row[name] = std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, i));
                        break;
                    }
                    case SQLITE_BLOB: {
                        auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
                        int len = sqlite3_column_bytes(stmt, i);
                        row[name] = nlohmann::json::binary(b ? std::vector<std::uint8_t>(b, b + len) : std::vector<std::uint8_t>{});
                        break;
                    }
                    default: break;  // NULL: the column is left out
                }
            }
            rows.push_back(std::move(row));
            continue;
        }
        if (rc == SQLITE_DONE) break;
        if (isBusy(rc)) {
            sleepBusy();
            if (++busy == kBusyAttempts) {
                core::logError("timeout for query: " + sql);
                core::logError(errorMessage());
                break;
            }
            continue;
        }
        core::logError("error at: " + sql);
        core::logError(std::to_string(rc) + " " + errorMessage());
        break;
    }
    release(stmt);
    return rows;
}

bool SQDB::executeSimpleQuery(const std::string& sql) {
    if (!db_) {
        core::logError("error at " + sql);
        core::logError(errorMessage());
        return false;
    }
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    core::logError("error at " + sql);
    core::logError(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
}

nlohmann::json SQDB::firstValue(const std::string& sql) {
    std::string column;
    Rows rows = query(sql, {}, &column);
    if (rows.empty()) return nullptr;
    auto it = rows.front().find(column);
    return it == rows.front().end() ? nlohmann::json() : *it;
}

int SQDB::getIntEntry(const std::string& sql) {
    auto v = firstValue(sql);
    if (v.is_null()) return INT_MAX;
    if (v.is_number()) return static_cast<int>(v.get<std::int64_t>());
    if (v.is_string()) return std::atoi(v.get<std::string>().c_str());
    return 0;
}

float SQDB::getFloatEntry(const std::string& sql) {
    auto v = firstValue(sql);
    if (v.is_null()) return FLT_MAX;
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return std::strtof(v.get<std::string>().c_str(), nullptr);
    return 0;
}

nlohmann::json SQDB::getStringEntry(const std::string& sql) { return firstValue(sql); }

nlohmann::json SQDB::getBlobEntry(const std::string& sql) { return firstValue(sql); }

std::int32_t SQDB::getLastInsertedId() {
    return db_ ? static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_)) : 0;
}

bool SQDB::beginTransaction() {
    if (executeQuery("BEGIN")) return true;
    core::logError("BEGIN failed");
    return false;
}

bool SQDB::commitTransaction() {
    if (executeQuery("COMMIT")) return true;
    core::logError("COMMIT failed; rolling back");
    rollbackTransaction();
    return false;
}

void SQDB::rollbackTransaction() {
    if (db_ && !sqlite3_get_autocommit(db_)) executeQuery("ROLLBACK");
}

bool SQDB::bindDataAndData(const std::string& sql, const SQValue::Blob& data) {
    const Params params{SQValue(data)};
    sqlite3_stmt* stmt = prepare(sql, params, false);
    if (!stmt) {
        core::logError("Error bindData");
        return false;
    }
    return stepWrite(stmt, sql);
}

bool SQDB::bindDataWithTextAndData(const std::string& sql, const std::string& text, const SQValue::Blob& data) {
    const Params params{SQValue(text), SQValue(data)};
    sqlite3_stmt* stmt = prepare(sql, params, false);
    if (!stmt) {
        core::logError("Error bindData");
        return false;
    }
    return stepWrite(stmt, sql);
}

void SQDB::closeAndDelete() {
    closeHandle();
    if (dbpath_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(dbpath_, ec);
    if (ec) core::logError(ec.message());
    std::filesystem::remove(dbpath_ + "-wal", ec);
    std::filesystem::remove(dbpath_ + "-shm", ec);
}
