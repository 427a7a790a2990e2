#pragma once
// Every reader of the model family, by class name, for the tests that feed all of them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNote.h"
#include "SDK/model/TamorPage.h"
#include "SDK/model/TamorPhotoAlbum.h"
#include "SDK/model/TamorPostSource.h"
#include "SDK/model/TamorRelative.h"
#include "SDK/model/TamorReply.h"
#include "SDK/model/TamorReposts.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"

namespace modeltest {

using Reader = std::function<std::shared_ptr<TamorObject>(const core::Json&)>;

template <class... T>
std::vector<std::pair<const char*, Reader>> readersOf() {
    return {{T::kClassName, [](const core::Json& d) -> std::shared_ptr<TamorObject> { return T::initWithDictionary(d); }}...};
}

inline const std::vector<std::pair<const char*, Reader>>& allReaders() {
    static const auto readers =
        readersOf<TamorAlbum, TamorAnswer, TamorAttachment, TamorAudio, TamorChat, TamorCity, TamorComment,
                  TamorComments, TamorCounters, TamorCountry, TamorDocument, TamorGeo, TamorGeoPlace, TamorGroup,
                  TamorLikes, TamorMessage, TamorNote, TamorPage, TamorPhoto, TamorPhotoAlbum, TamorPoll, TamorPost,
                  TamorPostSource, TamorRelative, TamorReply, TamorReposts, TamorTopic, TamorUser, TamorVideo,
                  attachment_graffiti, attachment_link, attachment_note, attachment_page>();
    return readers;
}

// Builds the object with every reader, archives it and reads the archive back: what a value
// from the network goes through on its way into the cache. False when an archive of ours
// could not be read back.
inline bool readEverything(const core::Json& dict) {
    for (const auto& [name, read] : allReaders()) {
        auto object = read(dict);
        core::Json archived = object->serialize();
        if (archived.is_object()) {
            std::string error;
            auto back = TamorObject::unarchive(TamorObject::archivedData(*object), &error);
            if (!back) return false;
            (void)back->serialize();
        }
    }
    return true;
}

}  // namespace modeltest
