#pragma once
// Sends the phone numbers of the address book to the service's contact import, at most once
// every 182 days; the whole import starts when the object is made (the Friends tab makes one).
// Only numbers written as "+" and eleven digits (once spaces, brackets and dashes are gone)
// are sent, joined with ",", in address-book order, duplicates kept. The time of the import
// ("phoneBookLast" in the settings) is recorded when the service has taken the numbers, or at
// once when there was nothing to send; a refused or lost import is tried again next time.
// The address book is read off the main thread (a large card file must not hold up the first
// screen), and the rest goes on back on it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AddressBook.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Object.h"

class PhoneBook : public core::Object {
public:
    static constexpr const char* kLastKey = "phoneBookLast";
    static constexpr double kInterval = 15724800;  // 182 days

    // Sends the text and reports whether the service took it.
    using Importer = std::function<void(const std::string& contacts, std::function<void(bool accepted)> done)>;
    // What reads the address book: nullopt when there is none.
    using Source = std::function<std::optional<core::AddressBook>()>;

    // The address book of the settings, read on the answer-processing queue, and the social
    // data layer's import.
    static std::shared_ptr<PhoneBook> init();
    // With readQueue the source runs there and the import follows on the main queue; without
    // one, all of it runs now.
    static std::shared_ptr<PhoneBook> initWithSourceAndImporter(Source source, Importer importer,
                                                               core::DispatchQueue* readQueue = nullptr);

    // Due when never imported, or more than 182 days ago.
    static bool isDue(double last, double now);
    // The number as sent, or nullopt when it is not "+" and eleven digits once cleaned.
    static std::optional<std::string> cleanedNumber(std::string_view value);
    // The accepted numbers of the people, joined with ",".
    static std::string contactsText(const std::vector<core::VCardPerson>& people);

    PhoneBook() = default;

private:
    static void run(const Source& source, const Importer& importer, core::DispatchQueue* readQueue);
    static void importBook(const std::optional<core::AddressBook>& book, const Importer& importer, double now);
};
