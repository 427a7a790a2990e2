#pragma once
// A track as the cache index stores it.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

struct CachedAudio : core::Object {
    std::int64_t aid = 0;
    std::int64_t owner_id = 0;
    std::string artist;
    std::string title;
    std::int64_t duration = 0;
    std::string url;
    std::optional<std::int64_t> lyrics_id;

    // From a row of the index (columns read by name).
    static std::shared_ptr<CachedAudio> initWithDictionary(const nlohmann::json& row);
};
