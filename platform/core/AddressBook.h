#pragma once
// The device's address book, read from the desktop: the people of a vCard file named by the
// setting "addressBookFile", or of every ".vcf" file (in name order) of the folder named by
// "addressBookFolder" when no file is set. With neither set there is no address book, as on a
// device without contacts; a source that cannot be read gives none either, with the reason.
// A source the reader refused is remembered (its files' names, sizes and modification times,
// under "addressBookRefused") and not read again until it changes. Any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/VCard.h"

namespace core {

class AddressBook {
public:
    static constexpr const char* kFileKey = "addressBookFile";
    static constexpr const char* kFolderKey = "addressBookFolder";
    static constexpr const char* kRefusedKey = "addressBookRefused";

    // From the standard settings; nullopt when no source is set (error left empty) or when
    // one cannot be read (error says which and why).
    static std::optional<AddressBook> create(std::string& error);
    static std::optional<AddressBook> fromFile(const std::string& path, std::string& error);
    static std::optional<AddressBook> fromFolder(const std::string& path, std::string& error);

    const std::vector<VCardPerson>& people() const { return people_; }

private:
    explicit AddressBook(std::vector<VCardPerson> people) : people_(std::move(people)) {}
    std::vector<VCardPerson> people_;
};

}  // namespace core
