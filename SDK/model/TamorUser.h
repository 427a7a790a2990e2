#pragma once
// A member's profile. One object per member lives in the local cache's memory; fresher copies
// are merged into it with updateUserWithUser, so every screen keeps holding the same object.
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorRelative.h"

class TamorUser : public TamorObject {
    TAMOR_MODEL_CLASS(TamorUser)

public:
    // Names, photos, sex, id and last-seen time only; the online state is not kept.
    core::Json serialize() const override;
    // Takes the fresher values of another copy of the same member (absent ones keep ours).
    void updateUserWithUser(const TamorUser& fresher);

    TamorValue uid;
    TamorValue first_name;
    TamorValue last_name;
    // The name in other grammatical cases, filled by whoever asks the service for them.
    TamorValue first_name_gen, last_name_gen;
    TamorValue first_name_dat, last_name_dat;
    TamorValue first_name_ins, last_name_ins;
    TamorValue nickname;
    TamorValue screen_name;
    TamorValue sex;
    TamorValue bdate;
    double bdateIntervalSort = 0;  // the birthdays list's sort value
    TamorValue city;
    TamorValue country;
    TamorValue photo;
    TamorValue photo_rec;
    TamorValue photo_medium;
    TamorValue photo_medium_rec;
    TamorValue photo_big;
    TamorList<TamorPhoto> photos;  // set by the profile loaders
    TamorValue online;
    TamorValue online_mobile;
    TamorValue last_seen;  // seconds since 1970, from the "time" of the "last_seen" object
    TamorValue activity;
    std::shared_ptr<TamorAudio> activity_audio;  // the track the member broadcasts
    TamorValue rate;
    core::Json lists;  // as received; null when none
    TamorValue exports;
    TamorValue can_post;
    TamorValue can_see_all_posts;
    TamorValue can_write_private_message;
    TamorValue can_call;
    TamorValue wall_comments;
    TamorValue has_mobile;
    TamorValue mobile_phone;
    TamorValue home_phone;
    TamorValue phone;
    TamorValue relation;
    TamorList<TamorRelative> relatives;
    std::shared_ptr<TamorCounters> counters;
    TamorValue faculty;
    TamorValue faculty_name;
    TamorValue university;
    TamorValue university_name;
    TamorValue graduation;
    TamorValue invited_by;
    TamorValue friendState;  // set by the profile loaders and the profile page
    TamorValue books, movies, music, tv, about, games, interests;
};
