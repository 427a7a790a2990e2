#pragma once
// One page of photos as the grid and the viewer read it from whichever list request brought it
// (an album, all photos, tagged photos or a feed): its offset, the total the service reported
// and the photos. A request without a response (a transport failure) or with a service error
// brings no photos.
#include <cstdint>
#include <memory>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorPhoto.h"

struct PhotoPage {
    std::int64_t offset = 0;
    bool hasCount = false;
    int count = 0;
    const TamorList<TamorPhoto>* photos = nullptr;  // null: the answer had no photo list

    static PhotoPage of(const std::shared_ptr<TamorRequest>& request);
};
