#pragma once
// The root of the model family. Every member is built from one JSON object of the service
// (a static initWithDictionary that never fails: absent or ill-kinded values leave fields
// empty) and, when the local cache or a draft keeps it, turns back into a dictionary of the
// same keys with serialize(), from which initWithDictionary rebuilds it. The classes that show
// as list cells compute their sizes for both orientations in calculateSize().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/core/Archiver.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

// Declares what every model class has: its name for the archive registry and the static
// initWithDictionary that builds it.
#define TAMOR_MODEL_CLASS(Name)                                                  \
public:                                                                          \
    static constexpr const char* kClassName = #Name;                             \
    static std::shared_ptr<Name> initWithDictionary(const core::Json& dict);    \
    const char* className() const override { return kClassName; }               \
                                                                                 \
private:

class TamorObject : public core::Object, public core::Archivable {
public:
    // Plain construction; the root reads nothing from the dictionary.
    static std::shared_ptr<TamorObject> initWithDictionary(const core::Json& dict);

    // The archive dictionary: every non-empty archived field under its key. Null ("nothing")
    // for the root and for classes that are never archived.
    virtual core::Json serialize() const;

    // Cell layout for both orientations; the classes with cells override it and call it as
    // the last step of building. Nothing for the others.
    virtual void calculateSize() {}

    // Keyed archiving of the serialize() dictionary under the class's name, so the archive
    // rebuilds the right class.
    std::string archiveClassName() const override;
    void encodeWithArchiver(core::Archiver& archiver) const override;
    static core::Bytes archivedData(const TamorObject& object);
    // The object an archive holds, or nothing with the reason in error.
    static std::shared_ptr<TamorObject> unarchive(const core::Bytes& data, std::string* error = nullptr);
    // Makes every model class known to the archive registry (done by unarchive as well).
    static void registerArchiveClasses();

    // The class's own name as the archive registry knows it.
    virtual const char* className() const { return "TamorObject"; }
};
