#pragma once
// A thin wrapper over one SQLite database file. It has no lock of its own: each owner calls one
// instance from one serial context (a queue, or under the owner's mutex).
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

struct sqlite3;
struct sqlite3_stmt;

// One value bound to a statement parameter. Outside values always travel this way, never
// pasted into the statement text.
class SQValue {
public:
    using Blob = std::vector<std::uint8_t>;
    SQValue() : v_(nullptr) {}
    SQValue(std::nullptr_t) : v_(nullptr) {}
    SQValue(int v) : v_(static_cast<std::int64_t>(v)) {}
    SQValue(long v) : v_(static_cast<std::int64_t>(v)) {}
    SQValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
    SQValue(double v) : v_(v) {}
    SQValue(std::string v) : v_(std::move(v)) {}
    SQValue(const char* v) : v_(std::string(v)) {}
    SQValue(Blob v) : v_(std::move(v)) {}

    const std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>& value() const { return v_; }

private:
    std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob> v_;
};

class SQDB : public core::Object {
public:
    // A row: column name -> value. INTEGER as a 64-bit integer, FLOAT as a double, TEXT as a
    // string, BLOB as binary; a NULL column is absent.
    using Row = nlohmann::json;
    using Rows = std::vector<Row>;
    using Params = std::vector<SQValue>;

    // Open answers.
    static constexpr int kOpenExisting = 0;
    static constexpr int kOpenFailed = 1;
    static constexpr int kOpenCreated = 2;

    // Files are opened in documentsPath().
    SQDB();
    // Files are opened in the given folder.
    explicit SQDB(std::filesystem::path folder);
    ~SQDB() override;
    SQDB(const SQDB&) = delete;
    SQDB& operator=(const SQDB&) = delete;

    // The documents folder of the data folder.
    static std::string documentsPath();

    // 0: the file existed; 2: it was created (the caller makes its tables); 1: it could not be
    // opened. A file that SQLite cannot read as a database is moved aside and made anew (2).
    int open(const std::string& fileName);
    // For an owner that finds the open file is not its own (a wrong schema): closes it, moves
    // it aside with one log line and opens a new empty file in its place. Answers as open.
    int reopenAfterMovingAside(const std::string& reason);

    // One statement that yields no rows; retried while the database is busy. True on success.
    bool executeQuery(const std::string& sql);
    bool executeQuery(const std::string& sql, const Params& params);
    // One query's rows (never fails: on an error, the rows read so far).
    Rows resultsOfQuery(const std::string& sql);
    Rows resultsOfQuery(const std::string& sql, const Params& params);
    // Several statements through sqlite3_exec, without busy retry.
    bool executeSimpleQuery(const std::string& sql);

    // The first column of the first row; the not-found value when there is no row or it is NULL.
    int getIntEntry(const std::string& sql);
    float getFloatEntry(const std::string& sql);
    nlohmann::json getStringEntry(const std::string& sql);  // null when not found
    nlohmann::json getBlobEntry(const std::string& sql);    // null when not found

    std::int32_t getLastInsertedId();

    // Transactions report failure; a failed COMMIT is rolled back.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

    // Writes one blob (parameter 1), or a text (1) and a blob (2); retried while busy.
    bool bindDataAndData(const std::string& sql, const SQValue::Blob& data);
    bool bindDataWithTextAndData(const std::string& sql, const std::string& text, const SQValue::Blob& data);

    void closeAndDelete();

    const std::string& dbpath() const { return dbpath_; }
    bool isOpen() const { return db_ != nullptr; }

    // How long a busy database is waited for: attempts x interval (11 x 0.1 s).
    static constexpr int kBusyAttempts = 11;
    static constexpr double kBusyInterval = 0.1;

private:
    // The statement for sql with params bound (by reference: they must outlive the step);
    // hand it back with release().
    sqlite3_stmt* prepare(const std::string& sql, const Params& params, bool logSqlOnError);
    static void release(sqlite3_stmt* stmt);
    bool bind(sqlite3_stmt* stmt, const Params& params);
    // Steps a statement that yields no rows, waiting out a busy database.
    bool stepWrite(sqlite3_stmt* stmt, const std::string& sql);
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult openAt(std::string* reason);
    OpenResult configure();
    Rows query(const std::string& sql, const Params& params, std::string* firstColumn);
    nlohmann::json firstValue(const std::string& sql);
    void closeHandle();
    void moveAside(const std::string& reason);
    std::string errorMessage() const;

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    std::string dbpath_;
    static constexpr std::size_t kKeptStatements = 64;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};
