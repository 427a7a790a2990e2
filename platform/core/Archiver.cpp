#include "platform/core/Archiver.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace core {
namespace {

using Json = nlohmann::json;

constexpr const char* kClassKey = "class";
constexpr const char* kValuesKey = "values";
// Deeper documents are refused before the recursive parts of the CBOR reader can exhaust the
// stack on crafted input; real archives are a handful of levels deep.
constexpr std::size_t kMaxDepth = 256;

// Builds the document like the library's own DOM builder, but refuses to nest too deep.
class BoundedDomParser {
public:
    explicit BoundedDomParser(Json& result) : dom_(result, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return ++depth_ <= kMaxDepth && dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() { --depth_; return dom_.end_object(); }
    bool start_array(std::size_t n) { return ++depth_ <= kMaxDepth && dom_.start_array(n); }
    bool end_array() { --depth_; return dom_.end_array(); }
    bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) {
        message_ = ex.what();
        return dom_.parse_error(pos, token, ex);
    }

    bool tooDeep() const { return depth_ > kMaxDepth; }
    const std::string& message() const { return message_; }

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t depth_ = 0;
    std::string message_;
};

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

struct Registry {
    std::shared_mutex mutex;
    std::map<std::string, ArchiveRegistry::Factory, std::less<>> factories;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void Archiver::encodeInt64(std::string_view key, std::int64_t value) { values_[std::string(key)] = value; }
void Archiver::encodeDouble(std::string_view key, double value) { values_[std::string(key)] = value; }
void Archiver::encodeBool(std::string_view key, bool value) { values_[std::string(key)] = value; }
void Archiver::encodeString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}
void Archiver::encodeBytes(std::string_view key, const Bytes& value) {
    values_[std::string(key)] = Json::binary(value);
}
void Archiver::encodeJson(std::string_view key, const Json& value) { values_[std::string(key)] = value; }
void Archiver::encodeJson(std::string_view key, Json&& value) { values_[std::string(key)] = std::move(value); }
void Archiver::encodeNull(std::string_view key) { values_[std::string(key)] = nullptr; }

void Archiver::encodeObject(std::string_view key, const Archivable* object) {
    if (object) values_[std::string(key)] = encodeNode(*object);
}

void Archiver::encodeObjects(std::string_view key, const std::vector<ArchivablePtr>& objects) {
    Json list = Json::array();
    for (const auto& o : objects)
        list.push_back(o ? encodeNode(*o) : Json());
    values_[std::string(key)] = std::move(list);
}

Json Archiver::encodeNode(const Archivable& object) {
    Archiver inner;
    object.encodeWithArchiver(inner);
    return Json{{kClassKey, object.archiveClassName()}, {kValuesKey, std::move(inner.values_)}};
}

Bytes Archiver::archivedDataWithRootObject(const Archivable& root) { return Json::to_cbor(encodeNode(root)); }

std::optional<Unarchiver> Unarchiver::fromData(const Bytes& data, std::string* error) {
    Json document;
    BoundedDomParser parser(document);
    bool ok = false;
    try {
        ok = Json::sax_parse(data, &parser, nlohmann::json::input_format_t::cbor, true);
    } catch (const std::exception& e) {
        setError(error, std::string("unreadable archive: ") + e.what());
        return std::nullopt;
    }
    if (!ok || document.is_discarded()) {
        setError(error, parser.tooDeep() ? "archive nested too deeply"
                                         : "unreadable archive: " + parser.message());
        return std::nullopt;
    }
    return fromNode(document, error);
}

std::optional<Unarchiver> Unarchiver::fromNode(const Json& node, std::string* error) {
    const auto cls = node.is_object() ? node.find(kClassKey) : node.end();
    const auto values = node.is_object() ? node.find(kValuesKey) : node.end();
    if (!node.is_object() || cls == node.end() || !cls->is_string() || values == node.end() ||
        !values->is_object()) {
        setError(error, "archive node without class and values");
        return std::nullopt;
    }
    return Unarchiver(cls->get<std::string>(), *values);
}

ArchivablePtr Unarchiver::rebuild(const Unarchiver& u, std::string* error) {
    auto factory = ArchiveRegistry::factoryFor(u.className());
    if (!factory) {
        setError(error, "unknown archived class " + u.className());
        return nullptr;
    }
    ArchivablePtr object = factory(u);
    if (!object) setError(error, "archived " + u.className() + " could not be rebuilt");
    return object;
}

ArchivablePtr Unarchiver::build(const Json& node, std::string* error) {
    auto u = fromNode(node, error);
    return u ? rebuild(*u, error) : nullptr;
}

ArchivablePtr Unarchiver::unarchiveObjectWithData(const Bytes& data, std::string* error) {
    auto u = fromData(data, error);
    return u ? rebuild(*u, error) : nullptr;
}

const Json* Unarchiver::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

bool Unarchiver::containsValueForKey(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string> Unarchiver::allKeys() const {
    std::vector<std::string> keys;
    for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
    return keys;
}

std::optional<std::int64_t> Unarchiver::decodeInt64(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
    if (v->is_number_unsigned() && v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->get<std::uint64_t>());
    return std::nullopt;
}

std::optional<double> Unarchiver::decodeDouble(std::string_view key) const {
    const Json* v = find(key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> Unarchiver::decodeBool(std::string_view key) const {
    const Json* v = find(key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> Unarchiver::decodeString(std::string_view key) const {
    const Json* v = find(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<Bytes> Unarchiver::decodeBytes(std::string_view key) const {
    const Json* v = find(key);
    if (!v || !v->is_binary()) return std::nullopt;
    const auto& b = v->get_binary();
    return Bytes(b.begin(), b.end());
}

std::optional<Json> Unarchiver::decodeJson(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    return *v;
}

bool Unarchiver::decodeIsNull(std::string_view key) const {
    const Json* v = find(key);
    return v && v->is_null();
}

ArchivablePtr Unarchiver::decodeObject(std::string_view key, std::string* error) const {
    const Json* v = find(key);
    if (!v) {
        setError(error, "no object under " + std::string(key));
        return nullptr;
    }
    return build(*v, error);
}

std::optional<std::vector<ArchivablePtr>> Unarchiver::decodeObjects(std::string_view key, std::string* error) const {
    const Json* v = find(key);
    if (!v || !v->is_array()) {
        setError(error, "no list under " + std::string(key));
        return std::nullopt;
    }
    std::vector<ArchivablePtr> out;
    out.reserve(v->size());
    for (const Json& node : *v) {
        if (node.is_null()) {
            out.push_back(nullptr);
            continue;
        }
        ArchivablePtr o = build(node, error);
        if (!o) return std::nullopt;
        out.push_back(std::move(o));
    }
    return out;
}

void ArchiveRegistry::registerClass(const std::string& className, Factory factory) {
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    r.factories[className] = std::move(factory);
}

ArchiveRegistry::Factory ArchiveRegistry::factoryFor(const std::string& className) {
    auto& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.factories.find(className);
    return it == r.factories.end() ? Factory() : it->second;
}

}  // namespace core
