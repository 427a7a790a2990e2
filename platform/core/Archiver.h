#pragma once
// Keyed archiving: an object writes its values under keys into an Archiver, which produces one
// CBOR document; an Unarchiver reads the document back and hands out the values by key.
// Each archived object carries its class name, and a registry of class name -> factory rebuilds
// the right class when the archive is read. Reading damaged or truncated bytes is an error that
// the caller sees; it never crashes or throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

using Bytes = std::vector<std::uint8_t>;

class Archiver;
class Unarchiver;

class Archivable {
public:
    virtual ~Archivable() = default;
    // The name the registry knows the class by.
    virtual std::string archiveClassName() const = 0;
    virtual void encodeWithArchiver(Archiver& archiver) const = 0;
};

using ArchivablePtr = std::shared_ptr<Archivable>;

class Archiver {
public:
    void encodeInt64(std::string_view key, std::int64_t value);
    void encodeDouble(std::string_view key, double value);
    void encodeBool(std::string_view key, bool value);
    void encodeString(std::string_view key, std::string_view value);
    void encodeBytes(std::string_view key, const Bytes& value);
    // Any JSON value, kinds kept (integer, floating, bool, string, list, dictionary, null).
    void encodeJson(std::string_view key, const nlohmann::json& value);
    void encodeJson(std::string_view key, nlohmann::json&& value);
    void encodeNull(std::string_view key);
    // A nested object (nothing stored when object is empty) and a list of them.
    void encodeObject(std::string_view key, const Archivable* object);
    void encodeObjects(std::string_view key, const std::vector<ArchivablePtr>& objects);

    // The whole document with root as its top object.
    static Bytes archivedDataWithRootObject(const Archivable& root);

private:
    static nlohmann::json encodeNode(const Archivable& object);
    nlohmann::json values_ = nlohmann::json::object();
};

class Unarchiver {
public:
    // Reads the document; on damaged bytes gives nothing and, when error is given, says why.
    static std::optional<Unarchiver> fromData(const Bytes& data, std::string* error = nullptr);
    // Reads the document and rebuilds its top object through the registry.
    static ArchivablePtr unarchiveObjectWithData(const Bytes& data, std::string* error = nullptr);

    const std::string& className() const { return className_; }
    bool containsValueForKey(std::string_view key) const;
    std::vector<std::string> allKeys() const;

    // Each gives nothing when the key is absent or holds another kind of value. An integer
    // is also accepted where a double is asked for.
    std::optional<std::int64_t> decodeInt64(std::string_view key) const;
    std::optional<double> decodeDouble(std::string_view key) const;
    std::optional<bool> decodeBool(std::string_view key) const;
    std::optional<std::string> decodeString(std::string_view key) const;
    std::optional<Bytes> decodeBytes(std::string_view key) const;
    std::optional<nlohmann::json> decodeJson(std::string_view key) const;
    bool decodeIsNull(std::string_view key) const;
    // Nested objects; an unknown class name or a damaged node gives nothing (with the reason
    // in error when given).
    ArchivablePtr decodeObject(std::string_view key, std::string* error = nullptr) const;
    std::optional<std::vector<ArchivablePtr>> decodeObjects(std::string_view key, std::string* error = nullptr) const;

    // All values as one JSON dictionary (byte strings become lists of numbers).
    nlohmann::json valuesAsJson() const { return values_; }

private:
    Unarchiver(std::string className, nlohmann::json values)
        : className_(std::move(className)), values_(std::move(values)) {}
    static std::optional<Unarchiver> fromNode(const nlohmann::json& node, std::string* error);
    static ArchivablePtr build(const nlohmann::json& node, std::string* error);
    static ArchivablePtr rebuild(const Unarchiver& u, std::string* error);
    const nlohmann::json* find(std::string_view key) const;

    std::string className_;
    nlohmann::json values_;
};

// Class name -> factory. Registering a name again replaces its factory. Safe from any thread.
class ArchiveRegistry {
public:
    using Factory = std::function<ArchivablePtr(const Unarchiver&)>;
    static void registerClass(const std::string& className, Factory factory);
    static Factory factoryFor(const std::string& className);
};

}  // namespace core
