// libFuzzer entry: bytes as text from outside, through each text reader: URLs (parsed, resolved
// against a base and as a reference, their query items), the link and phone detector, both HTML
// entity decoders, the vCard reader and the web view's page reader.
#include <cstdint>
#include <string_view>

#include "SDK/util/HtmlEntities.h"
#include "platform/core/DataDetector.h"
#include "platform/core/Url.h"
#include "platform/core/VCard.h"
#include "platform/ui/HtmlPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    static const core::Url base = *core::Url::parse("https://example.test/a/b/c?q=1#f");
    if (auto url = core::Url::parse(text)) {
        (void)url->string();
        (void)url->user();
        (void)url->password();
        (void)url->host();
        (void)url->decodedPath();
        (void)url->queryItems();
        (void)url->lastPathComponent();
        (void)url->pathExtension();
        (void)url->resolved(base).string();
        (void)base.resolved(*url).string();
    }
    (void)core::parseQuery(text);
    (void)core::percentEscape(core::percentUnescape(text));

    static const core::DataDetector detector(core::DataDetector::Link | core::DataDetector::PhoneNumber);
    (void)detector.matches(text);

    (void)ui::decodeHtmlEntities(text);
    (void)tamor::html::unescapeEntities(text);

    std::string error;
    (void)core::parseVCards(text, error);

    const ui::HtmlPage page = ui::HtmlPage::parse(text);
    (void)page.text();
    (void)ui::HtmlPage::fromPlainText(text).text();
    return 0;
}
