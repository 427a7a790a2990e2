#pragma once
// Small text and device helpers shared by the whole client. Every function is safe to call
// from any thread and none fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SDK/text/FastAttributedStringCustomLink.h"

class TamorPhoto;

class TamorUtilities {
public:
    // The hardware model string of the device ("iPhone3,1"), read once per process.
    static std::string machineName();

    // HTML references decoded; with br, every "<br>" and then every "<br/>" becomes "\n".
    // An empty text gives nothing.
    static std::optional<std::string> replaceHTMLSymbols(std::string_view text);
    static std::optional<std::string> replaceHTMLSymbolsWithBr(std::string_view text, bool br);

    // 32 lower-case hex digits of the MD5 of the text's bytes up to its first zero byte.
    static std::string GetMD5Hash(std::string_view text);

    // A new GUID in its 36-character text form.
    static std::string generateGUID();

    // Replaces each mention markup ("[id5|Ann]", "[club7|Cats]", "[id5:bp-1_2|Ann]") by its
    // display name and, when links is given, appends one link per mention and per hashtag, in
    // the order they are found. Ranges are UTF-16 units of the returned text.
    static std::string parseUsersAndGroupsToArray(std::string_view text,
                                                  std::vector<FastAttributedStringCustomLink>* links);

    // One of the photo's image URLs for the quality setting (0 normal, 1 high, 2 highest).
    static std::string srcForPhotoWithQuality(const TamorPhoto& photo, int quality);

    // The photo URLs srcForPhotoWithQuality chooses among.
    struct PhotoSources {
        std::string src_big, src_xbig, src_xxbig, src_xxxbig;
    };
    // The choice itself, for a device that is or is not one of the older, slower models.
    static std::string chooseSourceWithQuality(const PhotoSources& sources, int quality, bool olderDevice);
    // Whether a hardware model string names one of the older models.
    static bool isOlderDevice(std::string_view machine);

    // Letter-by-letter Latin <-> Cyrillic spelling of a lower-case text; a character with no
    // spelling is dropped.
    static std::string translitStringToRus(std::string_view text, bool toRus);
};
