#include "SDK/model/TamorFriendRequest.h"

#include "SDK/model/CellLayout.h"
#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorFriendRequest> TamorFriendRequest::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorFriendRequest>();
    o->message = readText(dict, "message");
    o->uid = readValue(dict, "uid");
    if (const core::Json* mutual = objectAt(dict, "mutual"))
        if (const core::Json* users = core::jsonArrayIf(*mutual, "users"))
            for (const auto& id : *users) o->mutual.emplace_back(id);
    o->calculateSize();
    return o;
}

void TamorFriendRequest::calculateSize() {
    if (message.emptyText()) return;
    static const gfx::Font font("Helvetica", 13);
    const ColumnWidths w = narrowTextWidths();
    const std::string text = message.toString();
    heightPortrait = sizeWithFont(text, font, w.portrait).height;
    heightLandscape = sizeWithFont(text, font, w.landscape).height;
}
