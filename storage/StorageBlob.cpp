#include "storage/StorageBlob.h"

namespace storageblob {
namespace {

// Points at the value: the archiver copies it into the document, or takes it when the caller
// gave it away.
class Root : public core::Archivable {
public:
    explicit Root(const core::Json& value) : copy_(&value) {}
    explicit Root(core::Json* value) : take_(value) {}
    std::string archiveClassName() const override { return "Dictionary"; }
    void encodeWithArchiver(core::Archiver& archiver) const override {
        if (take_) archiver.encodeJson("data", std::move(*take_));
        else archiver.encodeJson("data", *copy_);
    }

private:
    const core::Json* copy_ = nullptr;
    core::Json* take_ = nullptr;
};

}  // namespace

core::Bytes archive(const core::Json& value) {
    return core::Archiver::archivedDataWithRootObject(Root(value));
}

core::Bytes archive(core::Json&& value) { return core::Archiver::archivedDataWithRootObject(Root(&value)); }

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
