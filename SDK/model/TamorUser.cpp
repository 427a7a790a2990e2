#include "SDK/model/TamorUser.h"

#include "SDK/model/ModelReading.h"

using namespace model;

namespace {
void takeIfSet(TamorValue& mine, const TamorValue& fresher) {
    if (!fresher.empty()) mine = fresher;
}

// Names and photo URLs are archived as texts whatever kind they arrived in.
void putText(core::Json& out, const char* key, const TamorValue& value) {
    if (!value.empty()) out[key] = value.toString();
}
}  // namespace

std::shared_ptr<TamorUser> TamorUser::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorUser>();
    o->activity = readText(dict, "activity");
    o->sex = readValue(dict, "sex");
    o->uid = readValue(dict, "uid");
    o->city = readValue(dict, "city");
    o->rate = readValue(dict, "rate");
    o->bdate = readValue(dict, "bdate");
    o->photo_rec = readValue(dict, "photo_rec");
    o->photo = readValue(dict, "photo");
    if (o->photo_rec.empty()) o->photo_rec = o->photo;
    o->online = readValue(dict, "online");
    o->country = readValue(dict, "country");
    o->exports = readValue(dict, "exports");
    o->can_post = readValue(dict, "can_post");
    o->nickname = readText(dict, "nickname");
    o->relation = readValue(dict, "relation");
    o->last_name = readText(dict, "last_name");
    o->photo_big = readValue(dict, "photo_big");
    o->first_name = readText(dict, "first_name");
    o->has_mobile = readValue(dict, "has_mobile");
    o->screen_name = readText(dict, "screen_name");
    o->photo_medium = readValue(dict, "photo_medium");
    o->wall_comments = readValue(dict, "wall_comments");
    o->photo_medium_rec = readValue(dict, "photo_medium_rec");
    o->can_see_all_posts = readValue(dict, "can_see_all_posts");
    o->can_write_private_message = readValue(dict, "can_write_private_message");
    o->mobile_phone = readValue(dict, "mobile_phone");
    o->home_phone = readValue(dict, "home_phone");
    if (const core::Json* seen = objectAt(dict, "last_seen")) o->last_seen = readValue(*seen, "time");
    o->lists = readRawArray(dict, "lists");
    o->phone = readValue(dict, "phone");
    o->faculty = readValue(dict, "faculty");
    o->faculty_name = readText(dict, "faculty_name");
    o->graduation = readValue(dict, "graduation");
    o->university = readValue(dict, "university");
    o->invited_by = readValue(dict, "invited_by");
    o->university_name = readText(dict, "university_name");
    o->can_call = readValue(dict, "can_call");
    o->relatives = readList<TamorRelative>(dict, "relatives");
    o->books = readText(dict, "books");
    o->movies = readText(dict, "movies");
    o->music = readText(dict, "music");
    o->tv = readText(dict, "tv");
    o->about = readText(dict, "about");
    o->games = readText(dict, "games");
    o->interests = readText(dict, "interests");
    o->online_mobile = readValue(dict, "online_mobile");
    o->counters = readObject<TamorCounters>(dict, "counters");
    // A profile with a single name shows it as its last name.
    if (o->last_name.emptyText()) {
        o->last_name = o->first_name;
        o->first_name = TamorValue(std::string());
    }
    return o;
}

core::Json TamorUser::serialize() const {
    core::Json d = core::Json::object();
    if (!sex.empty()) d["sex"] = sex.toInt();
    if (!uid.empty()) d["uid"] = uid.toInt();
    putText(d, "photo_rec", photo_rec);
    putText(d, "photo", photo);
    putText(d, "last_name", last_name);
    putText(d, "photo_big", photo_big);
    putText(d, "first_name", first_name);
    putText(d, "photo_medium", photo_medium);
    putText(d, "photo_medium_rec", photo_medium_rec);
    if (!last_seen.empty()) d["last_seen"] = core::Json{{"time", last_seen.toDouble()}};
    return d;
}

void TamorUser::updateUserWithUser(const TamorUser& fresher) {
    // uid and bdateIntervalSort stay as they are.
    takeIfSet(first_name, fresher.first_name);
    takeIfSet(last_name, fresher.last_name);
    takeIfSet(photo_rec, fresher.photo_rec);
    takeIfSet(photo_medium_rec, fresher.photo_medium_rec);
    takeIfSet(online, fresher.online);
    takeIfSet(can_write_private_message, fresher.can_write_private_message);
    if (!fresher.last_seen.empty() && fresher.last_seen.toDouble() > last_seen.toDouble()) last_seen = fresher.last_seen;
    takeIfSet(has_mobile, fresher.has_mobile);
    if (fresher.phone.isString() ? !fresher.phone.emptyText() : !fresher.phone.empty()) phone = fresher.phone;
    takeIfSet(mobile_phone, fresher.mobile_phone);
    takeIfSet(home_phone, fresher.home_phone);
    takeIfSet(activity, fresher.activity);
    takeIfSet(sex, fresher.sex);
    takeIfSet(city, fresher.city);
    takeIfSet(bdate, fresher.bdate);
    takeIfSet(rate, fresher.rate);
    if (!fresher.lists.is_null()) lists = fresher.lists;
    takeIfSet(photo, fresher.photo);
    takeIfSet(country, fresher.country);
    takeIfSet(can_post, fresher.can_post);
    takeIfSet(exports, fresher.exports);
    if (fresher.counters) counters = fresher.counters;
    takeIfSet(nickname, fresher.nickname);
    takeIfSet(relation, fresher.relation);
    takeIfSet(photo_big, fresher.photo_big);
    takeIfSet(screen_name, fresher.screen_name);
    takeIfSet(photo_medium, fresher.photo_medium);
    takeIfSet(wall_comments, fresher.wall_comments);
    takeIfSet(can_see_all_posts, fresher.can_see_all_posts);
    // The faculty's name follows its id, so that the two never disagree.
    if (!fresher.faculty.empty()) {
        if (!fresher.faculty_name.empty()) faculty_name = fresher.faculty_name;
        else if (!(fresher.faculty == faculty)) faculty_name = TamorValue();
        faculty = fresher.faculty;
    }
    takeIfSet(graduation, fresher.graduation);
    takeIfSet(university, fresher.university);
    takeIfSet(university_name, fresher.university_name);
    takeIfSet(first_name_gen, fresher.first_name_gen);
    takeIfSet(last_name_gen, fresher.last_name_gen);
    takeIfSet(first_name_ins, fresher.first_name_ins);
    takeIfSet(last_name_ins, fresher.last_name_ins);
    takeIfSet(friendState, fresher.friendState);
    takeIfSet(first_name_dat, fresher.first_name_dat);
    takeIfSet(last_name_dat, fresher.last_name_dat);
    takeIfSet(invited_by, fresher.invited_by);
    takeIfSet(books, fresher.books);
    takeIfSet(movies, fresher.movies);
    takeIfSet(music, fresher.music);
    takeIfSet(tv, fresher.tv);
    takeIfSet(about, fresher.about);
    takeIfSet(games, fresher.games);
    takeIfSet(interests, fresher.interests);
    takeIfSet(can_call, fresher.can_call);
    takeIfSet(online_mobile, fresher.online_mobile);
    if (fresher.photos) photos = fresher.photos;
    if (fresher.relatives) relatives = fresher.relatives;
    // Always taken: a copy without a broadcast track clears ours.
    activity_audio = fresher.activity_audio;
}
