// Every model class, known to the archive registry by its name.
#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorAnswer.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorGeoPlace.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNote.h"
#include "SDK/model/TamorPage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPhotoAlbum.h"
#include "SDK/model/TamorPoll.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorPostSource.h"
#include "SDK/model/TamorRelative.h"
#include "SDK/model/TamorReply.h"
#include "SDK/model/TamorReposts.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/model/attachment_graffiti.h"
#include "SDK/model/attachment_link.h"
#include "SDK/model/attachment_note.h"
#include "SDK/model/attachment_page.h"

#include <mutex>

namespace {
template <class... T>
void registerAll() {
    (core::ArchiveRegistry::registerClass(T::kClassName,
                                          [](const core::Unarchiver& u) -> core::ArchivablePtr {
                                              return T::initWithDictionary(u.valuesAsJson());
                                          }),
     ...);
}
}  // namespace

void TamorObject::registerArchiveClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerAll<TamorAlbum,
                    TamorAnswer,
                    TamorAttachment,
                    TamorAudio,
                    TamorChat,
                    TamorCity,
                    TamorComment,
                    TamorComments,
                    TamorCounters,
                    TamorCountry,
                    TamorDocument,
                    TamorGeo,
                    TamorGeoPlace,
                    TamorGroup,
                    TamorLikes,
                    TamorMessage,
                    TamorNewsfeed,
                    TamorNote,
                    TamorPage,
                    TamorPhoto,
                    TamorPhotoAlbum,
                    TamorPoll,
                    TamorPost,
                    TamorPostSource,
                    TamorRelative,
                    TamorReply,
                    TamorReposts,
                    TamorTopic,
                    TamorUser,
                    TamorVideo,
                    attachment_graffiti,
                    attachment_link,
                    attachment_note,
                    attachment_page>();
    });
}
