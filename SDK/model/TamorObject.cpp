#include "SDK/model/TamorObject.h"

std::shared_ptr<TamorObject> TamorObject::initWithDictionary(const core::Json&) {
    return std::make_shared<TamorObject>();
}

core::Json TamorObject::serialize() const { return nullptr; }

std::string TamorObject::archiveClassName() const { return className(); }

void TamorObject::encodeWithArchiver(core::Archiver& archiver) const {
    core::Json dict = serialize();
    if (!dict.is_object()) return;
    for (auto it = dict.begin(); it != dict.end(); ++it) archiver.encodeJson(it.key(), it.value());
}

core::Bytes TamorObject::archivedData(const TamorObject& object) {
    return core::Archiver::archivedDataWithRootObject(object);
}

std::shared_ptr<TamorObject> TamorObject::unarchive(const core::Bytes& data, std::string* error) {
    registerArchiveClasses();
    auto object = std::dynamic_pointer_cast<TamorObject>(core::Unarchiver::unarchiveObjectWithData(data, error));
    if (!object && error && error->empty()) *error = "archive does not hold a model object";
    return object;
}
