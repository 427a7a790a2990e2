#include "SDK/methods/PhotosMethods.h"

#include "SDK/methods/AnswerMembers.h"

void photos_get_res::readResponse(const core::Json& r) {
    if (!r.is_array()) return;
    if (!r.empty() && r[0].is_number()) {
        readCountedList(r, count, photos);
    } else {
        photos = readModels<TamorPhoto>(r);
    }
}

void photos_createAlbum_res::readAnswer(const core::Json& answer) {
    const core::Json& r = tamor_answer::member(answer, "response");
    album = TamorPhotoAlbum::initWithDictionary(r);
    if (isSuccess() && !r.is_object()) {
        // Nothing was created, whatever the answer claims: an empty album must not pass as one.
        error_code = -1;
        error_msg = "The answer holds no album";
    }
}

void photos_saveWallPhoto_res::readAnswer(const core::Json& answer) {
    photos.emplace();
    TamorResponse::readAnswer(answer);
}

void photos_saveWallPhoto_res::readResponse(const core::Json& r) { photos = readModels<TamorPhoto>(r); }

void photos_saveMessagesPhoto_res::readResponse(const core::Json& r) {
    if (!r.is_array() || r.empty()) return;
    const core::Json& first = r[0];
    if (!first.is_object()) return;
    const std::pair<const char*, TamorValue*> fields[] = {
        {"id", &id},         {"owner_id", &owner_id},   {"aid", &aid},         {"created", &created},
        {"src", &src},       {"src_big", &src_big},     {"src_xbig", &src_xbig}, {"src_small", &src_small},
        {"src_xxbig", &src_xxbig}, {"pid", &pid},       {"width", &width},     {"height", &height}};
    for (const auto& [key, field] : fields)
        readField(first, key, *field);
}
