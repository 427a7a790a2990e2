#include "storage/StorageBlob.h"

namespace storageblob {
namespace {

// Holds the value by reference: the archiver copies it once, into the document.
class Root : public core::Archivable {
public:
    explicit Root(const core::Json& value) : value_(value) {}
    std::string archiveClassName() const override { return "Dictionary"; }
    void encodeWithArchiver(core::Archiver& archiver) const override { archiver.encodeJson("data", value_); }

private:
    const core::Json& value_;
};

}  // namespace

core::Bytes archive(const core::Json& value) { return core::Archiver::archivedDataWithRootObject(Root(value)); }

std::optional<core::Json> unarchive(const core::Bytes& bytes, std::string* error) {
    auto u = core::Unarchiver::fromData(bytes, error);
    if (!u) return std::nullopt;
    auto data = u->decodeJson("data");
    if (!data && error) *error = "archive without a data entry";
    return data;
}

std::optional<core::Json> unarchive(const core::Json& column, std::string* error) {
    if (!column.is_binary()) {
        if (error) *error = "no blob";
        return std::nullopt;
    }
    return unarchive(column.get_binary(), error);
}

}  // namespace storageblob
