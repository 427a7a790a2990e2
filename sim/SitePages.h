#pragma once
// The service's web site as the simulator serves it: the pages of the world's "site_pages"
// collection (each a "path", a "title" and its "html"; a path ending in "/" serves every page
// under it), and a readable "not found" page for any other path.
#include <string>

#include "platform/core/Json.h"

namespace sim {

struct SitePage {
    int status = 200;
    std::string html;
};

// The page at path (the request's path, without its query) from the world's collection.
SitePage sitePage(const core::Json& pages, const std::string& path);

}  // namespace sim
