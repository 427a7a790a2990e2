#pragma once
// Where a tapped link goes. Every tappable link of the rich texts and attachment views ends in
// MessagesController::processLink, which asks routeLink for the destination and then opens it.
// The decision is a fixed order of plain string tests, first match wins; it knows the
// service's web site only by its address and its older host name.
#include <cstdint>
#include <string>

#include "SDK/text/FastAttributedStringCustomLink.h"

// The service's web site, configuration with no public default: with no web host set, no
// link is read as a page of the site (each opens as an outside one). The site answers on its
// own host and on that host's "www." and "m." names, and links written with the older host
// are its pages too; whichever of them a link names, a page of the site opens at webHost with
// webHost's scheme (a local service speaks plain http).
struct LinkHosts {
    std::string webHost;     // the site's address with its scheme ("https://host", "http://host:port")
    std::string oldWebHost;  // its older host name ("host"), read as webHost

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
        ScreenName,  // text: the lowercased name; normalized: the lowercased page of the site, for the browser
        Browser,     // text: the link as tapped, or a page of the site at the web host
    };
    Kind kind = Kind::None;
    std::int64_t id = 0;
    std::string text;
    std::string normalized;

    bool operator==(const LinkRoute&) const = default;
};

// canDial: numbers can be handed on to be called (telephone links are ignored elsewhere).
LinkRoute routeLink(const FastAttributedStringCustomLink& link, const LinkHosts& hosts, bool canDial);

// The web host's address without a trailing "/" ("https://host"); a bare host name gets "https".
// Empty when address is empty.
std::string siteAddress(const std::string& address);

// The leading decimal integer of text (leading blanks and one sign allowed), 0 when none.
std::int64_t leadingInteger(const std::string& text);
