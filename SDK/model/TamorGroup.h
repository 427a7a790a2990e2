#pragma once
// A community: its names, kind, the member's standing in it, photos and site.
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPhoto.h"

class TamorGroup : public TamorObject {
    TAMOR_MODEL_CLASS(TamorGroup)

public:
    core::Json serialize() const override;

    TamorValue gid;
    TamorValue name;
    TamorValue screen_name;
    TamorValue type;
    TamorValue is_admin;
    TamorValue is_closed;
    TamorValue is_member;
    TamorValue photo;
    TamorValue photo_big;
    TamorValue photo_medium;
    TamorValue city;
    TamorValue can_post;
    TamorValue description;
    TamorValue wiki_page;
    // A URL with a scheme ("http://" put in front of a bare host name); empty when the
    // service's text is no URL.
    TamorValue site;
    // Filled by the group page loader.
    TamorList<TamorPhoto> photos;
    std::shared_ptr<TamorCounters> counters;
    TamorValue status;
    TamorValue can_add_topics;

    // The site as a group page links to it; empty when the text is no URL.
    static std::string normalisedSite(const std::string& site);
};
