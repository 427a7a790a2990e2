#include "media/PhotoAnswers.h"

#include "SDK/methods/PhotosMethods.h"

namespace {

template <class Request, class Response>
bool read(const std::shared_ptr<TamorRequest>& request, PhotoPage& page, TamorParam Request::*offset) {
    auto typed = std::dynamic_pointer_cast<Request>(request);
    if (!typed) return false;
    page.offset = ((*typed).*offset).asInt64();
    auto answer = typed->template responseAs<Response>();
    if (!answer || !answer->isSuccess()) return true;
    page.hasCount = !answer->count.empty();
    page.count = answer->count.toInt();
    if (answer->photos) page.photos = &answer->photos;
    return true;
}

}  // namespace

PhotoPage PhotoPage::of(const std::shared_ptr<TamorRequest>& request) {
    PhotoPage page;
    if (read<photos_get_req, photos_get_res>(request, page, &photos_get_req::offset)) return page;
    if (read<photos_getAll_req, photos_getAll_res>(request, page, &photos_getAll_req::offset)) return page;
    read<photos_getUserPhotos_req, photos_getUserPhotos_res>(request, page, &photos_getUserPhotos_req::offset);
    return page;
}
