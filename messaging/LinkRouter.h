#pragma once
// Where a tapped link goes. Every tappable link of the rich texts and attachment views ends in
// MessagesController::processLink, which asks routeLink for the destination and then opens it.
// The decision is a fixed order of plain string tests, first match wins; it knows the
// service's web site only by its two host names.
#include <cstdint>
#include <string>

#include "SDK/text/FastAttributedStringCustomLink.h"

// The service's web site by its two host names, both configuration with no public default:
// with no web host set, no link is read as a page of the site (each opens as an outside one).
struct LinkHosts {
    std::string webHost;     // the service's web site ("host" or "host:port")
    std::string oldWebHost;  // its older address, read as webHost

    // The hosts the configuration names, which new engines start with (empty until set; set
    // and read on the main thread).
    static LinkHosts configured();
    static void setConfigured(LinkHosts hosts);
};

struct LinkRoute {
    enum class Kind {
        None,        // not a routed link, or an empty one
        Member,      // id: the member
        Community,   // id: the community (positive)
        NewsSearch,  // text: the hashtag, "#" included
        System,      // text: the address handed to the system (mail)
        Phone,       // text: the number to confirm and dial
        Video,       // text: "<owner_id>_<vid>"
        ScreenName,  // text: the lowercased name; normalized: the lowercased link kept for the browser
        Browser,     // text: the link as tapped
    };
    Kind kind = Kind::None;
    std::int64_t id = 0;
    std::string text;
    std::string normalized;

    bool operator==(const LinkRoute&) const = default;
};

// isPhone: the device can dial (telephone links are ignored elsewhere).
LinkRoute routeLink(const FastAttributedStringCustomLink& link, const LinkHosts& hosts, bool isPhone);

// The leading decimal integer of text (leading blanks and one sign allowed), 0 when none.
std::int64_t leadingInteger(const std::string& text);
