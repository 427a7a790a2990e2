#include "media/MediaScripts.h"

#include "SDK/api/ScriptLiteral.h"
#include "messaging/MessagesController.h"

namespace media_script {

namespace {

using tamor_script::number;
using tamor_script::quote;

std::string num(std::int64_t v) { return number(v); }
// A number as a quoted text, the form in which these methods take their paging.
std::string text(std::int64_t v) { return quote(number(v)); }

const std::string& shortFields() {
    static const std::string fields = quote(MessagesController::kUserFields);
    return fields;
}

}  // namespace

std::string photoAlbums(std::int64_t owner) {
    const bool member = owner > 0;
    const std::string who = member ? "\"uid\": " + num(owner) : "\"gid\": " + num(-owner);
    std::string code = "return {";
    code += "\"albums\": API.photos.getAlbums({\"need_covers\": \"1\", " + who + "}), ";
    code += "\"albums2\": API.photos.get({" + who +
            ", \"aid\": \"saved\", \"offset\": \"0\", \"limit\": \"1\", \"extended\": \"1\", \"v\": \"4.1\"}), ";
    code += "\"albums5\": API.photos.get({" + who +
            ", \"aid\": \"wall\", \"offset\": \"0\", \"limit\": \"1\", \"extended\": \"1\", \"v\": \"4.1\"}), ";
    code += "\"albums3\": API.photos.getAll({\"extended\": \"1\", \"owner_id\": " + num(owner) +
            ", \"count\": \"4\", \"offset\": \"0\"})";
    if (member)
        code += ", \"albums4\": API.photos.getUserPhotos({\"extended\": \"1\", \"uid\": " + num(owner) +
                ", \"count\": \"1\", \"offset\": \"0\"})";
    code += "};";
    return code;
}

std::string photoComments(std::int64_t pid, std::int64_t owner, std::int64_t offset, std::int64_t count) {
    std::string code = "var c = API.photos.getComments({\"pid\": " + text(pid) + ", \"owner_id\": " + text(owner) +
                       ", \"offset\": " + text(offset) + ", \"count\": " + text(count) +
                       ", \"need_likes\": \"1\", \"sort\": \"desc\", \"preview_length\": \"0\"});\n";
    code += "return {\"comments\": c, ";
    code += "\"users\": API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": c@.from_id}), ";
    code += "\"owneru\": API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": " + num(owner) + "})[0], ";
    code += "\"ownerg\": API.groups.getById({\"gid\": " + num(-owner) +
            ", \"extended\": \"1\", \"fields\": "
            "\"can_post,place,wiki_page,city,country,description,start_date,finish_date,site\"})[0]};";
    return code;
}

std::string likers(std::int64_t item, std::int64_t owner, const std::string& type, std::int64_t offset,
                   std::int64_t count, bool friendsOnly) {
    std::string code = "var l = API.likes.getList({\"count\": " + text(count) + ", \"offset\": " + text(offset) +
                       ", \"item_id\": " + text(item) + ", \"owner_id\": " + text(owner) +
                       ", \"type\": " + quote(type) + ", \"friends_only\": " + (friendsOnly ? "\"1\"" : "\"0\"") +
                       "});\n";
    code += "return {\"count\": l.count, \"users\": API.getProfiles({\"fields\": " + shortFields() +
            ", \"uids\": l.users})};";
    return code;
}

}  // namespace media_script
